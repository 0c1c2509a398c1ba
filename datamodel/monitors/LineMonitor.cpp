/*
 * Fits a straight line through the positions of the watched items, extends it by 1.0 at each end,
 * and draws it as a rod, or as a thin line in fast display. The ends and centre are computed
 * lazily: each getter calls Recalculate before it reads the stored values. Calculate stores the
 * ends and writes their midpoint as the inherited Geometric position, so that position follows the
 * items and a position set from outside is ignored.
 */
#include "datamodel/monitors/LineMonitor.h"

#include "core/DisplayList3D.h"
#include "core/Matrix3x3.h"
#include "datamodel/objects/OrdCollection.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS_OWN_COPY(LineMonitor, GeometryMonitor)

namespace {

constexpr float rodRadius = 0.1f;

// Counts the non-null entries that are Geometric; CanCreate and SuggestedValue both decide on this
// count and ignore anything else in the selection.
int CountGeometric(const OrdCollection& selection)
{
    int count = 0;
    for (int i = 0; i < selection.GetSize(); ++i)
        if (const Object* object = selection.GetAt(i); object != nullptr && object->IsA(Geometric::classType))
            ++count;
    return count;
}

} // namespace

// Each entry goes to AddMonitoredItem, which drops null entries and those that CanMonitor refuses;
// no Geometric filter is applied here.
LineMonitor::LineMonitor(Object* parent, const OrdCollection& selection) : GeometryMonitor(parent)
{
    for (int i = 0; i < selection.GetSize(); ++i)
        AddMonitoredItem(selection.GetAt(i));
}

// The ends are computed again by the copy.
LineMonitor::LineMonitor(const LineMonitor& other) : GeometryMonitor(other) {}

Base* LineMonitor::ShallowCopy() const
{
    return ShallowCopyOK() ? new LineMonitor(*this) : nullptr;
}

bool LineMonitor::CanCreate(const OrdCollection& selection)
{
    return CountGeometric(selection) >= 2;
}

bool LineMonitor::SuggestedValue(const OrdCollection& selection, std::string& text)
{
    const int count = CountGeometric(selection);
    if (count <= 1)
        return false;
    if (count > 2)
        text = "0.5";
    return true;
}

Point3d LineMonitor::GetP0() const
{
    Recalculate();
    return m_p0;
}

Point3d LineMonitor::GetP1() const
{
    Recalculate();
    return m_p1;
}

Point3d LineMonitor::GetCenter() const
{
    Recalculate();
    // The centre is the position that Calculate stored through Geometric::SetXYZ, which is the
    // midpoint of the extended ends.
    return Geometric::GetXYZ();
}

Point3d LineMonitor::GetXYZ() const
{
    return GetCenter();
}

// Ignored, because Calculate overwrites the position from the items on the next recalculation.
void LineMonitor::SetXYZ(const Point3d&) {}

Point3d LineMonitor::GetAnnotationXYZ() const
{
    // The annotation is shifted from the centre by 0.2 times Normal of P1 − P0, and each getter
    // recalculates first.
    return GetXYZ() + 0.2 * Normal(GetP1() - GetP0());
}

std::string LineMonitor::GetAnnotation() const
{
    return GetLabel();
}

void LineMonitor::Calculate()
{
    // Positions are collected in item order, and BestFittingLine receives all of them.
    Point3d::Array points;
    for (int i = 0; i < GetNumItemsMonitoring(); ++i)
        points.push_back(GetItemPosition(i));
    Matrix3x3::BestFittingLine(points, m_p0, m_p1);
    // d has length 1.0 along p0→p1, so each end moves out by 1.0; for example, fitted ends (0,0,0)
    // and (2,0,0) become (-1,0,0) and (3,0,0), with centre (1,0,0).
    const Point3d d = ChangeLength(m_p1 - m_p0, 1.0);
    m_p0 -= d;
    m_p1 += d;
    Geometric::SetXYZ(MidPoint(m_p0, m_p1));
    // Clearing the flag marks the cached ends and centre as current for later getters.
    SetNeedsRecalc(false);
}

void LineMonitor::NormalDisplay(DisplayList3D& list)
{
    const Color color = GetDrawColor();
    // The rod has radius 0.1 and the same colour at both ends.
    list.Add(CylinderPrimitive(GetP0(), color, GetP1(), color, rodRadius, GetOID()));
}

void LineMonitor::FastDisplay(DisplayList3D& list)
{
    list.Add(LinePrimitive(GetP0(), GetP1(), GetDrawColor(), 1, GetOID()));
}

} // namespace Orlun_MolecularDataModel
