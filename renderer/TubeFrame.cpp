#include "renderer/TubeFrame.h"

using Orlun_MolecularDataModel::Matrix4x4;
using Orlun_MolecularDataModel::Point3d;

namespace {

void SetRow(Matrix4x4& m, int row, const Point3d& p, double w)
{
    m.Set(row, 0, p.GetX());
    m.Set(row, 1, p.GetY());
    m.Set(row, 2, p.GetZ());
    m.Set(row, 3, w);
}

} // namespace

bool HalfTubeFrame(const Point3d& end1, const Point3d& end2, const Point3d& towardsViewer, Matrix4x4& frame)
{
    const Point3d axis = end2 - end1;
    if (axis.Length() == 0.0)
        return false;
    const Point3d a = Orlun_MolecularDataModel::Normalize(axis);
    const Point3d b = Orlun_MolecularDataModel::Normalize(towardsViewer);
    // Cross() falls back on a perpendicular of a when the product vanishes:
    // the axis runs towards the viewer, or the viewer sits on the tube.
    Point3d c = a.Cross(b);
    c.Normalize();
    const Point3d d = c.Cross(a);
    // d, the side facing the viewer, becomes local +y; local x is -c.
    SetRow(frame, 0, -c, 0.0);
    SetRow(frame, 1, d, 0.0);
    SetRow(frame, 2, a, 0.0);
    SetRow(frame, 3, end1, 1.0);
    return true;
}

bool AxisFrame(const Point3d& end1, const Point3d& end2, Matrix4x4& frame)
{
    const Point3d axis = end2 - end1;
    if (axis.Length() == 0.0)
        return false;
    frame.SetRotation(axis);
    SetRow(frame, 3, end1, 1.0);
    return true;
}
