/*
 * Measures and draws the angle at the vertex of three positioned objects. The constructors
 * register each item for move events, and ExtractObjects and ReorderObjects put the vertex in the
 * middle and the nearer end first. Calculate derives the angle and a label point from the items,
 * rotated by the orientation. GetAngle and NormalDisplay call Recalculate before using the cached
 * value. Both places that set the orientation keep it in 0 to 2, since it indexes both the items
 * and the name table.
 */
#include "datamodel/monitors/AngleMonitor.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/Bondable.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cctype>

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS_OWN_COPY(AngleMonitor, GeometryMonitor)

namespace {

const char orientationKey[] = "AngleMonitor Orientation";
const char* const orientationNames[3] = {"First Angle", "Second Angle", "Third Angle"};

// Objects that are not Bondable never count as bonded.
bool AreBonded(const Object* a, const Object* b)
{
    return a->IsA(Bondable::classType) && b->IsA(Bondable::classType) &&
           static_cast<const Bondable*>(a)->IsBonded(static_cast<const Bondable*>(b));
}

Point3d PositionOf(const Object* object)
{
    return static_cast<const Geometric*>(object)->GetXYZ();
}

} // namespace

AngleMonitor::AngleMonitor(Object* parent, Geometric* a, Geometric* b, Geometric* c) : GeometryMonitor(parent)
{
    // If any item is null, none of them is registered.
    if (a == nullptr || b == nullptr || c == nullptr)
        return;
    // Registration order fixes item order: a, b and c become items 0, 1 and 2.
    for (Geometric* item : {a, b, c})
        RegisterTreeEvent(item, Geometric::classType, eventMoved, false, nullptr);
}

AngleMonitor::AngleMonitor(Object* parent, const OrdCollection& selection) : GeometryMonitor(parent)
{
    OrdCollection list;
    if (!ExtractObjects(selection, list))
        return;
    for (int i = 0; i < list.GetSize(); ++i)
        RegisterTreeEvent(list.GetAt(i), Geometric::classType, eventMoved, false, nullptr);
}

Base* AngleMonitor::ShallowCopy() const
{
    return ShallowCopyOK() ? new AngleMonitor(*this) : nullptr;
}

bool AngleMonitor::CanCreate(const OrdCollection& selection)
{
    OrdCollection list;
    return GeometryMonitor::ExtractObjects(selection, list, 4) && list.GetSize() == 3;
}

bool AngleMonitor::ExtractObjects(const OrdCollection& selection, OrdCollection& list)
{
    if (!GeometryMonitor::ExtractObjects(selection, list, 4) || list.GetSize() != 3)
        return false;
    ReorderObjects(list);
    return true;
}

void AngleMonitor::ReorderObjects(OrdCollection& list)
{
    int bonds[3] = {0, 0, 0};
    // Counts bonds among the three; e.g. selecting B, A, C from the chain A-B-C gives counts 2, 1,
    // 1.
    for (int i = 0; i < 3; ++i)
        for (int j = i + 1; j < 3; ++j)
            if (AreBonded(list.GetAt(i), list.GetAt(j))) {
                ++bonds[i];
                ++bonds[j];
            }
    // Starts at 1 and moves only on a strictly larger count, so ties keep the middle object; in
    // the example B at index 0 wins and swaps with A, giving A, B, C.
    int vertex = 1;
    for (int i = 0; i < 3; ++i)
        if (bonds[i] > bonds[vertex])
            vertex = i;
    if (vertex != 1) {
        Object* moved = list.GetAt(vertex);
        list.SetAt(vertex, list.GetAt(1));
        list.SetAt(1, moved);
    }
    // With the vertex at 1, the end nearer the vertex moves to index 0; equal distances leave the
    // order alone.
    if (Distance(PositionOf(list.GetAt(1)), PositionOf(list.GetAt(2))) <
        Distance(PositionOf(list.GetAt(0)), PositionOf(list.GetAt(1)))) {
        Object* first = list.GetAt(0);
        list.SetAt(0, list.GetAt(2));
        list.SetAt(2, first);
    }
}

void AngleMonitor::SetAngle(double angle)
{
    m_angle = angle;
}

void AngleMonitor::Calculate()
{
    // Cleared first so that both the early return and the full path leave the monitor marked
    // current.
    SetNeedsRecalc(false);
    if (GetNumItemsMonitoring() < 3) {
        SetAngle(0.0);
        return;
    }
    // The orientation rotates the items: for orientation 2, a is item 2, the vertex v is item 0
    // and c is item 1.
    const Point3d a = GetItemPosition(m_orientation);
    const Point3d v = GetItemPosition((m_orientation + 1) % 3);
    const Point3d c = GetItemPosition((m_orientation + 2) % 3);
    SetAngle(Angle(a, v, c));
    // The sum of the two unit arms bisects the angle; the label point sits on it at the shorter
    // arm's length plus 0.05 from v.
    const Point3d bisector = Normalize(c - v) + Normalize(a - v);
    const double arm = std::min(Distance(a, v), Distance(v, c)) + 0.05;
    SetXYZ(v + ChangeLength(bisector, arm));
}

double AngleMonitor::GetAngle() const
{
    // Recalculate first so that a moved item is reflected before the cached m_angle is returned.
    Recalculate();
    return m_angle;
}

std::string AngleMonitor::GetAnnotation() const
{
    return GetPropertyAsString("angle");
}

void AngleMonitor::NormalDisplay(DisplayList3D& list)
{
    // Nothing is drawn unless all three items exist and each passes CheckDisplayed.
    if (GetNumItemsMonitoring() < 3 || !CheckAllObjects(CheckDisplayed))
        return;
    Recalculate();
    Point3d a = GetItemPosition(m_orientation);
    const Point3d v = GetItemPosition((m_orientation + 1) % 3);
    Point3d c = GetItemPosition((m_orientation + 2) % 3);
    // The normal is taken before any swap, so when a and c trade places the sweep is negated to
    // cover the same angle.
    const Point3d normal = CrossProduct(a - v, c - v);
    // The arc starts on the shorter arm.
    double sign = 1.0;
    if (Distance(c, v) < Distance(a, v)) {
        std::swap(a, c);
        sign = -1.0;
    }
    // About one segment per four degrees, at least one; e.g. 109.5 degrees gives 27.
    const int segments = std::max(1, static_cast<int>(m_angle * 0.25));
    const Color color = GetDrawColor();
    const unsigned id = GetOID();
    // Drawn in order: first arm, arc, label, second arm, each tagged with the monitor's
    // identifier.
    list.Add(LinePrimitive(a, v, color, 1, id));
    list.Add(ArcPrimitive(v, normal, a, m_angle * sign, segments, color, 1, id));
    DisplayLabel(list, color);
    list.Add(LinePrimitive(v, c, color, 1, id));
}

void AngleMonitor::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                          Storage* storage)
{
    if (mode == modeCount) {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        // One extra key, for the orientation.
        ++index;
    } else if (mode == modeValue && ar.IsStoring()) {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        Storage::WriteProperty(ar, index, orientationKey, Storage::IntStorage, static_cast<int32_t>(m_orientation));
    } else if (mode == modeValue && key == orientationKey) {
        const int32_t orientation = storage->GetNumber<int32_t>();
        // Any other value would index past the items.
        m_orientation = orientation >= 0 && orientation <= 2 ? orientation : 0;
        // Marked for recalculation, because the vertex and the ends change with the orientation.
        SetNeedsRecalc(true);
    } else {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
    }
}

int AngleMonitor::GetProperties(ObjectProperty::Array& properties) const
{
    Geometric::GetProperties(properties);
    properties.push_back(GetPropertyAsObjectProperty("Angle"));
    properties.push_back(GetPropertyAsObjectProperty("Orientation"));
    return static_cast<int>(properties.size());
}

ObjectProperty AngleMonitor::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, "Angle"))
        return ObjectProperty("Angle", GetAngle(), ObjectProperty::Readable, ObjectProperty::PlainProperty);
    if (EqualsNoCase(name, "Orientation")) {
        // m_orientation indexes the names directly, so its 0 to 2 range matters here.
        ObjectProperty orientation("Orientation", std::string(orientationNames[m_orientation]),
                                   ObjectProperty::Readable | ObjectProperty::Writable,
                                   ObjectProperty::ChoiceProperty);
        orientation.SetAllValues({orientationNames[0], orientationNames[1], orientationNames[2]});
        return orientation;
    }
    return GeometryMonitor::GetPropertyAsObjectProperty(name);
}

std::string AngleMonitor::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, "Angle"))
        return NumberText::Format("%.1f", GetAngle());
    if (EqualsNoCase(name, "Orientation"))
        return orientationNames[m_orientation];
    return GeometryMonitor::GetPropertyAsString(name);
}

bool AngleMonitor::SetPropertyFromString(const std::string& name, const std::string& value)
{
    // Empty names and "Angle" are refused, because the angle is read-only.
    if (name.empty() || EqualsNoCase(name, "Angle"))
        return false;
    if (!EqualsNoCase(name, "Orientation"))
        return GeometryMonitor::SetPropertyFromString(name, value);
    std::string lower = value;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    // Compared by prefix after lower-casing, so "Second Angle" and "second" both give 1; anything
    // else gives 0.
    if (lower.compare(0, 5, "first") == 0)
        m_orientation = 0;
    else if (lower.compare(0, 6, "second") == 0)
        m_orientation = 1;
    else if (lower.compare(0, 5, "third") == 0)
        m_orientation = 2;
    else
        m_orientation = 0;
    // As in the keyed loader, a change makes the next read recompute.
    SetNeedsRecalc(true);
    return true;
}

} // namespace Orlun_MolecularDataModel
