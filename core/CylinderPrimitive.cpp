/*
 * Moves a cylinder's two ends by rotation, by matrix or by offset, and archives the cylinder after
 * its lit fields.
 */
#include "core/CylinderPrimitive.h"

#include "core/Matrix4x4.h"
#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

void CylinderPrimitive::Rotate(const Point3d& axis, const Point3d& point, double angle)
{
    // Both rotations build one matrix and hand it to Transform, so every move shares one path.
    Transform(Matrix4x4(axis, point, angle));
}

void CylinderPrimitive::Rotate(const Point3d& axis, double angle)
{
    Transform(Matrix4x4(axis, angle));
}

void CylinderPrimitive::Transform(const Matrix4x4& m)
{
    // Only the points change; each end keeps its colour, and the radius is not scaled.
    m_end1.SetPoint(m_end1.GetPoint() * m);
    m_end2.SetPoint(m_end2.GetPoint() * m);
}

void CylinderPrimitive::Translate(const Point3d& v)
{
    m_end1.SetPoint(m_end1.GetPoint() + v);
    m_end2.SetPoint(m_end2.GetPoint() + v);
}

void CylinderPrimitive::Serialize(CArchive& ar)
{
    LitPrimitive::Serialize(ar);
    m_end1.Serialize(ar);
    m_end2.Serialize(ar);
    if (ar.IsLoading())
        ar >> m_radius;
    else
        ar << m_radius;
}

} // namespace Orlun_MolecularDataModel
