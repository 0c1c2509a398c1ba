#pragma once
// A box widened point by point, with the points' sum for their centre.

#include "core/Matrix4x4.h"
#include "core/Point3d.h"

#include <cstdint>

namespace Orlun_MolecularDataModel {

class ExtentBox {
public:
    // A point at no finite place bounds nothing.
    void Widen(const Point3d& point);
    // The point under matrix; a point at no finite place before it bounds
    // nothing either.
    void Widen(const Point3d& point, const Matrix4x4& matrix);
    // The box and the points' mean; all the origin when no point counted.
    Point3d GetBox(Point3d& min, Point3d& max) const;

private:
    Point3d m_min = Point3d::maximum;
    Point3d m_max = Point3d::minimum;
    // Summed in doubles: the points are floats and may be millions.
    double m_sum[3] = {0.0, 0.0, 0.0};
    int64_t m_counted = 0;
};

} // namespace Orlun_MolecularDataModel
