/*
 * Tracks two items, computes their distance in Calculate and places the label anchor next to their
 * midpoint. SetDistance moves geometry until the pair is the given distance apart. Item 0 moves
 * alone when neither item is bondable or both fragments are the same set; otherwise one side's
 * fragment, gathered by CollectFragment, is shifted by TranslateFrag. The distance is a writable
 * text property, and writing it goes through a range check and then SetDistance.
 */
#include "datamodel/monitors/DistanceMonitor.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/Bondable.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/SetCollection.h"
#include "platform/NumberText.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS_OWN_COPY(DistanceMonitor, GeometryMonitor)

namespace {

constexpr double maxDistance = 100000.0;

// The fragment of from, walked up to and including stop when there is one.
void CollectFragment(const Bondable* from, Bondable* stop, SetCollection& fragment)
{
    // The stop set holds only stop and is passed only when stop is non-null.
    SetCollection stops(47, 50);
    if (stop != nullptr)
        stops.Add(stop);
    from->GetFragment(&fragment, nullptr, stop != nullptr ? &stops : nullptr, nullptr, true);
}

bool SameMembers(const SetCollection& a, const SetCollection& b)
{
    // Equal counts plus a subset test mean the two sets have exactly the same members.
    return a.GetNumItems() == b.GetNumItems() && a.IsSubset(b);
}

} // namespace

DistanceMonitor::DistanceMonitor(Object* parent, Geometric* a, Geometric* b) : GeometryMonitor(parent)
{
    RegisterTreeEvent(a, Geometric::classType, eventMoved, false, nullptr);
    RegisterTreeEvent(b, Geometric::classType, eventMoved, false, nullptr);
}

DistanceMonitor::DistanceMonitor(Object* parent, const OrdCollection& selection) : GeometryMonitor(parent)
{
    OrdCollection list;
    if (!ExtractObjects(selection, list, 3))
        return;
    // Only the first two extracted objects become items, even if the list is longer.
    for (int i = 0; i < 2 && i < list.GetSize(); ++i)
        RegisterTreeEvent(list.GetAt(i), Geometric::classType, eventMoved, false, nullptr);
}

Base* DistanceMonitor::ShallowCopy() const
{
    return ShallowCopyOK() ? new DistanceMonitor(*this) : nullptr;
}

bool DistanceMonitor::CanCreate(const OrdCollection& selection)
{
    OrdCollection list;
    return ExtractObjects(selection, list, 3) && list.GetSize() == 2;
}

void DistanceMonitor::Calculate()
{
    SetNeedsRecalc(false);
    // With fewer than two items, the label anchor stays where it was.
    if (GetNumItemsMonitoring() < 2) {
        m_distance = 0.0f;
        return;
    }
    const Point3d p0 = GetItemPosition(0);
    const Point3d p1 = GetItemPosition(1);
    m_distance = static_cast<float>(Distance(p0, p1));
    SetXYZ(MidPoint(p0, p1) + 0.2 * (p0 - p1).Normal());
}

float DistanceMonitor::GetDistance() const
{
    Recalculate();
    return m_distance;
}

bool DistanceMonitor::SetDistance(double distance)
{
    if (GetNumItemsMonitoring() < 2)
        return false;
    auto* item0 = static_cast<Geometric*>(GetItem(0));
    auto* item1 = static_cast<Geometric*>(GetItem(1));
    const Point3d p0 = item0->GetXYZ();
    const Point3d p1 = item1->GetXYZ();
    // Coincident items give no direction to move along.
    if (p0 == p1)
        return false;
    Bondable* b0 = item0->IsA(Bondable::classType) ? static_cast<Bondable*>(item0) : nullptr;
    Bondable* b1 = item1->IsA(Bondable::classType) ? static_cast<Bondable*>(item1) : nullptr;
    SetCollection fragment0(47, 50);
    SetCollection fragment1(47, 50);
    // Each fragment is walked with the other item as its stop.
    if (b0 != nullptr)
        CollectFragment(b0, b1, fragment0);
    if (b1 != nullptr)
        CollectFragment(b1, b0, fragment1);
    // Joined also other than through each other (a ring): only item 0 moves.
    if (b0 != nullptr && b1 != nullptr && SameMembers(fragment0, fragment1))
        b0 = b1 = nullptr;
    if (b0 == nullptr && b1 == nullptr) {
        // Only item 0 moves, along the line from item 1. Example: with p1 at the origin, p0 at
        // (3,0,0) and a distance of 2, item 0 goes to (2,0,0).
        item0->SetXYZ(p1 + ChangeLength(p0 - p1, distance));
    } else if (b1 == nullptr) {
        // Only item 0 is bondable, so its whole fragment, walked without a stop, shifts by the
        // offset item 0 needs.
        TranslateFrag(fragment0, p1 + ChangeLength(p0 - p1, distance) - p0);
    } else {
        if (b0 != nullptr)
            fragment1.Remove(b0);
        // Item 1's side moves along the line from item 0, which stays fixed.
        TranslateFrag(fragment1, p0 + ChangeLength(p1 - p0, distance) - p1);
    }
    return true;
}

void DistanceMonitor::TranslateFrag(SetCollection& objects, const Point3d& delta)
{
    for (POSITION pos = objects.GetStartPosition(); pos != nullptr;) {
        Object* object = objects.GetNext(pos);
        // Null and non-Geometric members of the set are skipped.
        if (object != nullptr && object->IsA(Geometric::classType)) {
            auto* geometric = static_cast<Geometric*>(object);
            geometric->SetXYZ(geometric->GetXYZ() + delta);
        }
    }
}

std::string DistanceMonitor::GetAnnotation() const
{
    // The lower-case "distance" matches because the comparison ignores case.
    return GetPropertyAsString("distance");
}

void DistanceMonitor::NormalDisplay(DisplayList3D& list)
{
    if (GetNumItemsMonitoring() < 2 || !CheckAllObjects(CheckDisplayed))
        return;
    Recalculate();
    const Color color = GetDrawColor();
    list.Add(LinePrimitive(GetItemPosition(1), GetItemPosition(0), color, 1, GetOID()));
    DisplayLabel(list, color);
}

int DistanceMonitor::GetProperties(ObjectProperty::Array& properties) const
{
    Geometric::GetProperties(properties);
    properties.push_back(GetPropertyAsObjectProperty("Distance"));
    return static_cast<int>(properties.size());
}

ObjectProperty DistanceMonitor::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, "Distance"))
        return ObjectProperty("Distance", GetPropertyAsString("Distance"),
                              ObjectProperty::Readable | ObjectProperty::Writable, ObjectProperty::PlainProperty);
    return GeometryMonitor::GetPropertyAsObjectProperty(name);
}

std::string DistanceMonitor::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, "Distance"))
        return NumberText::Format("%.2f", GetDistance());
    return GeometryMonitor::GetPropertyAsString(name);
}

bool DistanceMonitor::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (name.empty())
        return false;
    if (!EqualsNoCase(name, "Distance"))
        return GeometryMonitor::SetPropertyFromString(name, value);
    double distance = 0.0;
    // Exactly one number must be read. The test !(distance > 0.0) also rejects 0, negatives and
    // NaN. Example: "0" and "150000" both fail.
    if (ObjectProperty::ScanReals(value, &distance, 1) != 1 || distance > maxDistance || !(distance > 0.0))
        return false;
    // Passing the range check is not enough: coincident or missing items still make SetDistance
    // fail.
    return SetDistance(distance);
}

} // namespace Orlun_MolecularDataModel
