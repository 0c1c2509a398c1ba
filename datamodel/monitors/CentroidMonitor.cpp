/*
 * Holds the mean position of the monitored items as its Geometric position, recomputed by
 * Calculate when stale and read through GetCenter. It draws a ball of radius 0.3 there in both
 * display modes.
 */
#include "datamodel/monitors/CentroidMonitor.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/OrdCollection.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS_OWN_COPY(CentroidMonitor, GeometryMonitor)

namespace {

constexpr float ballRadius = 0.3f;

} // namespace

CentroidMonitor::CentroidMonitor(Object* parent) : GeometryMonitor(parent) {}

CentroidMonitor::CentroidMonitor(Object* parent, const OrdCollection& selection) : GeometryMonitor(parent)
{
    for (int i = 0; i < selection.GetSize(); ++i)
        AddMonitoredItem(selection.GetAt(i));
}

Base* CentroidMonitor::ShallowCopy() const
{
    return ShallowCopyOK() ? new CentroidMonitor(*this) : nullptr;
}

bool CentroidMonitor::CanCreate(const OrdCollection& selection)
{
    int atoms = 0;
    for (int i = 0; i < selection.GetSize(); ++i)
        if (const Object* object = selection.GetAt(i); object != nullptr && object->IsA(Atom::classType))
            ++atoms;
    // Only atoms count, though other objects may be present: one atom with any number of non-atoms
    // gives false.
    return atoms >= 2;
}

bool CentroidMonitor::SuggestedValue(const OrdCollection&, std::string&)
{
    return false;
}

void CentroidMonitor::SetMovable(bool movable)
{
    m_movable = movable;
}

Point3d CentroidMonitor::GetCenter() const
{
    Recalculate();
    // The base getter reads the stored mean; this class's GetXYZ would call back here.
    return Geometric::GetXYZ();
}

Point3d CentroidMonitor::GetXYZ() const
{
    return GetCenter();
}

void CentroidMonitor::SetXYZ(const Point3d& position)
{
    if (GetNumItemsMonitoring() == 0 && m_movable)
        Geometric::SetXYZ(position);
}

Point3d CentroidMonitor::GetAnnotationXYZ() const
{
    // The label sits 0.3 above the centre along z.
    return GetCenter() + Point3d(0.0f, 0.0f, 0.3f);
}

void CentroidMonitor::Calculate()
{
    const int count = GetNumItemsMonitoring();
    // With no items, the last position stays. Items at (0,0,0) and (2,4,0) give (1,2,0).
    if (count > 0) {
        Point3d sum;
        for (int i = 0; i < count; ++i)
            sum += GetItemPosition(i);
        // Uses the base setter, as this class's SetXYZ ignores moves while items exist.
        Geometric::SetXYZ(sum / count);
    }
    SetNeedsRecalc(false);
}

void CentroidMonitor::DisplayBall(DisplayList3D& list) const
{
    list.Add(SpherePrimitive(GetCenter(), ballRadius, GetDrawColor(), GetOID()));
}

void CentroidMonitor::NormalDisplay(DisplayList3D& list)
{
    DisplayBall(list);
}

void CentroidMonitor::FastDisplay(DisplayList3D& list)
{
    DisplayBall(list);
}

} // namespace Orlun_MolecularDataModel
