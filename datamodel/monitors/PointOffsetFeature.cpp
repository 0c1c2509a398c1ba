/*
 * Places a point at an offset from the first of two watched objects, heading towards the second,
 * or along the normal of a normal monitor when that is the second item. Watch puts a normal
 * monitor second, Calculate derives the point and stores it as the geometric position, and
 * GetPoint recalculates before each read, so the drawn ball, annotation and reported position
 * follow the items. The offset and its per-cent flag are kept in both the archive form and the
 * keyed property store, and changing either through its setter marks the monitor stale.
 */
#include "datamodel/monitors/PointOffsetFeature.h"

#include "core/DisplayList3D.h"
#include "datamodel/monitors/NormalMonitor.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

#include <utility>

namespace Orlun_MolecularDataModel {

IMPLEMENT_FEATURE_CLASS_OWN_COPY(PointOffsetFeature, GeometryMonitor)

namespace {

const char offsetKey[] = "PointOffsetFeature Offset";
const char isPercentKey[] = "PointOffsetFeature Is Percent";
constexpr float ballRadius = 0.3f;

} // namespace

PointOffsetFeature::PointOffsetFeature(Object* parent, Geometric* a, Geometric* b, float offset, bool isPercent)
    : GeometryMonitor(parent), m_offset(offset), m_isPercent(isPercent)
{
    SetLabel("PointOffset");
    Watch(a, b);
}

PointOffsetFeature::PointOffsetFeature(Object* parent, const OrdCollection& selection, float offset, bool isPercent)
    : GeometryMonitor(parent)
{
    OrdCollection list;
    // When the selection does not yield exactly two objects, the feature keeps offset 0, no
    // per-cent flag, no label and no items.
    if (!ExtractObjects(selection, list, 2) || list.GetSize() != 2)
        return;
    m_offset = offset;
    m_isPercent = isPercent;
    SetLabel("PointOffset");
    Watch(static_cast<Geometric*>(list.GetAt(0)), static_cast<Geometric*>(list.GetAt(1)));
}

void PointOffsetFeature::Watch(Geometric* a, Geometric* b)
{
    // Only the first argument is tested: a normal monitor there trades places with b, so HasNormal
    // can look at item 1; if both are normal monitors, b ends up first.
    if (a != nullptr && a->IsA(NormalMonitor::classType))
        std::swap(a, b);
    AddMonitoredItem(a);
    AddMonitoredItem(b);
}

Base* PointOffsetFeature::ShallowCopy() const
{
    return ShallowCopyOK() ? new PointOffsetFeature(*this) : nullptr;
}

bool PointOffsetFeature::CanCreate(const OrdCollection& selection)
{
    OrdCollection list;
    return ExtractObjects(selection, list, 2) && list.GetSize() == 2;
}

bool PointOffsetFeature::SuggestedValue(const OrdCollection&, std::string& text)
{
    text = "2.0";
    return true;
}

Point3d PointOffsetFeature::GetPoint() const
{
    // Recalculate runs before the stored position is read, so the result reflects the items'
    // current places.
    Recalculate();
    return Geometric::GetXYZ();
}

Point3d PointOffsetFeature::GetXYZ() const
{
    return GetPoint();
}

void PointOffsetFeature::SetXYZ(const Point3d&) {}

float PointOffsetFeature::GetOffset() const
{
    return m_offset;
}

void PointOffsetFeature::SetOffset(float offset)
{
    m_offset = offset;
    MarkStale();
}

bool PointOffsetFeature::GetIsPercent() const
{
    return m_isPercent;
}

void PointOffsetFeature::SetIsPercent(bool isPercent)
{
    m_isPercent = isPercent;
    MarkStale();
}

bool PointOffsetFeature::HasNormal() const
{
    const Object* item = GetItem(1);
    return item != nullptr && item->IsA(NormalMonitor::classType);
}

void PointOffsetFeature::Calculate()
{
    // With fewer than two items, the last computed position stays as it is.
    if (GetNumItemsMonitoring() < 2)
        return;
    const Point3d p = GetItemPosition(0);
    // With a normal, the target lies one normal length beyond p, so d is the normal itself.
    const Point3d t = HasNormal() ? p + static_cast<const NormalMonitor*>(GetItem(1))->GetNormal() : GetItemPosition(1);
    const Point3d d = t - p;
    // Example: with p at (0,0,0), the target at (4,0,0) and offset 0.5 as a fraction, the distance
    // is 0.5 × 4 = 2, and the point is p plus ChangeLength(d, 2). Offset 2 without the flag gives
    // the same distance.
    const double distance = m_isPercent ? m_offset * d.Length() : m_offset;
    Geometric::SetXYZ(p + ChangeLength(d, distance));
    SetNeedsRecalc(false);
}

Point3d PointOffsetFeature::GetAnnotationXYZ() const
{
    return GetPoint() + Point3d(0.0f, 0.0f, 0.4f);
}

std::string PointOffsetFeature::GetAnnotation() const
{
    const std::string value = NumberText::Format("%.2f%s", m_offset, m_isPercent ? "%" : "");
    return GetLabel().empty() ? value : GetLabel() + ":" + value;
}

void PointOffsetFeature::NormalDisplay(DisplayList3D& list)
{
    list.Add(SpherePrimitive(GetPoint(), ballRadius, GetDrawColor(), GetOID()));
}

void PointOffsetFeature::FastDisplay(DisplayList3D& list)
{
    NormalDisplay(list);
}

ObjectProperty PointOffsetFeature::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, "Offset"))
        return ObjectProperty("Offset", m_offset, ObjectProperty::Readable | ObjectProperty::Writable,
                              ObjectProperty::PlainProperty);
    if (EqualsNoCase(name, "Is Percent"))
        return ObjectProperty("Is Percent", m_isPercent, ObjectProperty::Readable | ObjectProperty::Writable,
                              ObjectProperty::BooleanProperty);
    return GeometryMonitor::GetPropertyAsObjectProperty(name);
}

int PointOffsetFeature::GetProperties(ObjectProperty::Array& properties) const
{
    Geometric::GetProperties(properties);
    properties.push_back(GetPropertyAsObjectProperty("Offset"));
    properties.push_back(GetPropertyAsObjectProperty("Is Percent"));
    return static_cast<int>(properties.size());
}

std::string PointOffsetFeature::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, "Offset"))
        return NumberText::Format("%.1f", m_offset);
    if (EqualsNoCase(name, "Is Percent"))
        return m_isPercent ? "True" : "False";
    return GeometryMonitor::GetPropertyAsString(name);
}

bool PointOffsetFeature::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (EqualsNoCase(name, "Offset")) {
        float offset = 0.0f;
        // Text that does not scan leaves the offset unchanged and reports failure.
        if (!ObjectProperty::ScanFloat(value, offset))
            return false;
        SetOffset(offset);
        return true;
    }
    if (EqualsNoCase(name, "Is Percent")) {
        // Any value other than "True", in any case, clears the flag, and the call still succeeds.
        SetIsPercent(EqualsNoCase(value, "True"));
        return true;
    }
    return GeometryMonitor::SetPropertyFromString(name, value);
}

void PointOffsetFeature::Serialize(CArchive& ar)
{
    GeometryMonitor::Serialize(ar);
    if (ar.IsStoring()) {
        // The flag goes out as one byte; on reading, any nonzero byte counts as true.
        ar << m_offset << static_cast<uint8_t>(m_isPercent ? 1 : 0);
        return;
    }
    uint8_t isPercent = 0;
    ar >> m_offset >> isPercent;
    m_isPercent = isPercent != 0;
}

void PointOffsetFeature::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                                Storage* storage)
{
    if (mode == modeCount) {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        // Two entries follow the base ones, the offset and then the per-cent flag, in the order
        // written below. Loaded values are taken by key without marking the monitor stale.
        index += 2;
    } else if (mode == modeValue && ar.IsStoring()) {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        Storage::WriteProperty(ar, index, offsetKey, Storage::FloatStorage, m_offset);
        Storage::WriteProperty(ar, index, isPercentKey, Storage::BoolStorage, m_isPercent);
    } else if (mode == modeValue && key == offsetKey) {
        m_offset = storage->GetNumber<float>();
    } else if (mode == modeValue && key == isPercentKey) {
        m_isPercent = storage->GetNumber<bool>();
    } else {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
    }
}

} // namespace Orlun_MolecularDataModel
