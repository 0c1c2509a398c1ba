/*
 * Builds the coefficients from a point and a normal; d = -normal·point puts the given point on the
 * plane.
 */
#include "core/Plane.h"

namespace Orlun_MolecularDataModel {

void Plane::Set(const Point3d& point, const Point3d& normal)
{
    m_a = normal.GetX();
    m_b = normal.GetY();
    m_c = normal.GetZ();
    m_d = -normal.Dot(point);
}

void Plane::GetABCD(double& a, double& b, double& c, double& d) const
{
    a = m_a;
    b = m_b;
    c = m_c;
    d = m_d;
}

} // namespace Orlun_MolecularDataModel
