/*
 * Draws a torsion monitor as a rotatable bond: a curved arrow around the central bond, made of an
 * arc and a cone tip. NormalDisplay recalculates the torsion, updates the end points from the four
 * item positions, and then builds the arc from the bond's mid-point.
 */
#include "datamodel/monitors/RotatableBondMonitor.h"

#include "core/DisplayList3D.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS_OWN_COPY(RotatableBondMonitor, TorsionMonitor)

namespace {

constexpr double arrowSweep = 220.0;

} // namespace

RotatableBondMonitor::RotatableBondMonitor(Object* parent, Geometric* a, Geometric* b, Geometric* c, Geometric* d)
    : TorsionMonitor(parent, a, b, c, d)
{
}

RotatableBondMonitor::RotatableBondMonitor(Object* parent, const OrdCollection& selection)
    : TorsionMonitor(parent, selection)
{
}

Base* RotatableBondMonitor::ShallowCopy() const
{
    return ShallowCopyOK() ? new RotatableBondMonitor(*this) : nullptr;
}

std::string RotatableBondMonitor::GetCommonName() const
{
    return "Rotatable Bond";
}

void RotatableBondMonitor::NormalDisplay(DisplayList3D& list)
{
    // Draws nothing unless all four items are present.
    if (!HasFourItems())
        return;
    Recalculate();
    Clean();
    const Point3d p1 = GetItemPosition(1);
    const Point3d p2 = GetItemPosition(2);
    UpdateEndPoints(GetItemPosition(0), p1, p2, GetItemPosition(3));
    const Point3d m = MidPoint(p1, p2);
    // The axis flips with the sign of the torsion angle, so the arrow turns the same way as the
    // angle.
    const Point3d axis = GetAngle() >= 0.0 ? p2 - p1 : p1 - p2;
    const Point3d end1 = GetEndPoint1();
    const Point3d tangent = Normalize(axis.Cross(end1 - m));
    const Color color = GetDrawColor();
    const unsigned id = GetOID();
    // The arc sweeps 220 degrees in 55 segments (220 × 0.25).
    list.Add(ArcPrimitive(m, axis, end1, arrowSweep, static_cast<int>(arrowSweep * 0.25), color, 1, id));
    // The cone's base sits 0.15 back along the tangent and its point is at end1.
    list.Add(ConePrimitive(end1 + tangent * 0.15, end1, color, 0.1, id));
}

} // namespace Orlun_MolecularDataModel
