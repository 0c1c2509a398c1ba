#pragma once
// The plane a x + b y + c z + d = 0, used for clipping planes. Not stored.

#include "core/Point3d.h"

namespace Orlun_MolecularDataModel {

class Plane {
public:
    Plane() = default;
    Plane(const Point3d& point, const Point3d& normal) { Set(point, normal); }
    Plane(const Plane&) = default;
    Plane& operator=(const Plane&) = default;
    virtual ~Plane() = default;

    // (a, b, c) is the normal as given (not normalised); the point lies on the plane.
    void Set(const Point3d& point, const Point3d& normal);
    void GetABCD(double& a, double& b, double& c, double& d) const;

private:
    double m_a = 0.0;
    double m_b = 0.0;
    double m_c = 0.0;
    double m_d = 0.0;
};

} // namespace Orlun_MolecularDataModel
