/*
 * Implements a pharmacophore sphere placed on a single object. The constructors choose that
 * object, and PlaceOn sets the radius, exclusion flag, colour and label from it and makes it the
 * only monitored item. Calculate copies that item's position into the stored Geometric position,
 * and GetXYZ recalculates before reading it, so the sphere follows its object. The radius and the
 * flag travel through both the binary Serialize form and the keyed property form; both read paths
 * pass the radius through ValidRadius and mark the feature for recalculation.
 */
#include "datamodel/monitors/LocationFeature.h"

#include "datamodel/molecule/Atom.h"
#include "datamodel/monitors/CentroidFeature.h"
#include "datamodel/monitors/PointFeature.h"
#include "datamodel/monitors/PointOffsetFeature.h"
#include "datamodel/monitors/WireSphere.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

#include <cmath>

namespace Orlun_MolecularDataModel {

IMPLEMENT_FEATURE_CLASS_OWN_COPY(LocationFeature, GeometryMonitor)

namespace {

const char radiusKey[] = "LocationFeature Radius";
const char isExcludedKey[] = "LocationFeature Is Excluded";
constexpr int circleSegments = 24;

// A radius that is NaN, infinite, zero or negative falls back to defaultRadius; for example, -2
// reads as 1.6.
float ValidRadius(float radius)
{
    return std::isfinite(radius) && radius > 0.0f ? radius : LocationFeature::defaultRadius;
}

} // namespace

// PlaceOn gives an excluded sphere this colour instead of its object's colour.
const Color LocationFeature::ExcludedColor(0, 255, 255, 0);

LocationFeature::LocationFeature(Object* parent, const OrdCollection& selection, float radius, bool isExcluded)
    : GeometryMonitor(parent)
{
    OrdCollection list;
    // The first object that ExtractObjects yields becomes the sphere's object; if it yields none,
    // the sphere has no item.
    ExtractObjects(selection, list, 1);
    PlaceOn(list.GetSize() > 0 ? static_cast<Geometric*>(list.GetAt(0)) : nullptr, radius, isExcluded);
}

LocationFeature::LocationFeature(Object* parent, Geometric* object, float radius, bool isExcluded)
    : GeometryMonitor(parent)
{
    PlaceOn(object, radius, isExcluded);
}

void LocationFeature::PlaceOn(Geometric* object, float radius, bool isExcluded)
{
    // The radius argument is stored first so that a PointFeature's blob radius can replace it
    // below. An excluded sphere keeps the "Excluded" label and colour even when it has an object,
    // because the object's colour and label are only taken in the else branch.
    m_radius = radius;
    m_isExcluded = isExcluded;
    if (isExcluded) {
        SetLabel("Excluded");
        SetColor(ExcludedColor);
    } else if (object != nullptr) {
        SetColor(object->GetColor());
        SetLabel(object->GetLabel());
    }
    // For a PointFeature the sphere takes the blob radius, whatever radius was passed in.
    if (object != nullptr && object->IsA(PointFeature::classType))
        m_radius = static_cast<const PointFeature*>(object)->GetBlobRadius();
    // With no object the sphere watches nothing; Calculate then leaves the position unchanged and
    // NormalDisplay draws nothing.
    if (object != nullptr)
        AddMonitoredItem(object);
}

Base* LocationFeature::ShallowCopy() const
{
    return ShallowCopyOK() ? new LocationFeature(*this) : nullptr;
}

long LocationFeature::ApplyFilters(OrdCollection& selection)
{
    // The loop runs backwards so that RemoveAt never shifts an entry that has not been checked
    // yet. Null entries and objects of other classes are dropped; for example, [atom, other,
    // point] becomes [atom, point] and the function returns 2.
    for (int i = selection.GetSize() - 1; i >= 0; --i) {
        const Object* object = selection.GetAt(i);
        const bool kept = object != nullptr &&
                          (object->IsA(PointFeature::classType) || object->IsA(CentroidFeature::classType) ||
                           object->IsA(Atom::classType) || object->IsA(PointOffsetFeature::classType));
        if (!kept)
            selection.RemoveAt(i);
    }
    return selection.GetSize();
}

bool LocationFeature::CanCreate(const OrdCollection& selection)
{
    // A copy is filtered so the caller's selection stays unchanged. ExtractObjects must succeed
    // and must yield at least one object.
    OrdCollection kept(selection);
    ApplyFilters(kept);
    OrdCollection list;
    return ExtractObjects(kept, list, 0) && list.GetSize() > 0;
}

bool LocationFeature::SuggestedValue(const OrdCollection&, std::string& text)
{
    // The selection is ignored, so every selection gets the same suggested radius.
    text = "1.5";
    return true;
}

void LocationFeature::SetIsExcluded(bool isExcluded)
{
    // Unlike PlaceOn, this changes only the label and the flag. A sphere created as excluded
    // therefore keeps ExcludedColor after it is un-excluded.
    SetLabel(isExcluded ? "Excluded" : "Location");
    m_isExcluded = isExcluded;
}

Object* LocationFeature::GetObjectA() const
{
    return GetItem(0);
}

Point3d LocationFeature::GetXYZ() const
{
    Recalculate();
    return Geometric::GetXYZ();
}

void LocationFeature::SetXYZ(const Point3d&) {}

Point3d LocationFeature::GetAnnotationXYZ() const
{
    // The annotation sits 0.1 past the sphere's surface along x; for example, centre (1,2,3) with
    // radius 1.5 gives (2.6,2,3).
    return GetXYZ() + Point3d(m_radius + 0.1f, 0.0f, 0.0f);
}

void LocationFeature::Calculate()
{
    // The recalculation flag is cleared even when there is no item to read from.
    if (GetNumItemsMonitoring() > 0)
        Geometric::SetXYZ(GetItemPosition(0));
    SetNeedsRecalc(false);
}

void LocationFeature::NormalDisplay(DisplayList3D& list)
{
    if (GetNumItemsMonitoring() == 0)
        return;
    // GetXYZ recalculates first, so the wire sphere, with 24 segments per circle, is drawn at the
    // object's current position.
    AddWireSphere(list, GetXYZ(), m_radius, circleSegments, GetDrawColor(), GetOID());
}

int LocationFeature::GetProperties(ObjectProperty::Array& properties) const
{
    // The base entries come first and Radius is appended after them. The return value is the total
    // size, which includes any entries that were already in properties on entry.
    GeometryMonitor::GetProperties(properties);
    properties.push_back(GetPropertyAsObjectProperty("Radius"));
    return static_cast<int>(properties.size());
}

ObjectProperty LocationFeature::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, "Radius"))
        return ObjectProperty("Radius", m_radius, ObjectProperty::Readable | ObjectProperty::Writable,
                              ObjectProperty::PlainProperty);
    return GeometryMonitor::GetPropertyAsObjectProperty(name);
}

std::string LocationFeature::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, "Radius"))
        return NumberText::Format("%.1f", m_radius);
    return GeometryMonitor::GetPropertyAsString(name);
}

bool LocationFeature::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (!EqualsNoCase(name, "Radius"))
        return GeometryMonitor::SetPropertyFromString(name, value);
    float radius = 0.0f;
    // Unparsable text, zero and negative values are refused and leave the radius unchanged.
    if (!ObjectProperty::ScanFloat(value, radius) || radius <= 0.0f)
        return false;
    SetRadius(radius);
    return true;
}

void LocationFeature::Serialize(CArchive& ar)
{
    GeometryMonitor::Serialize(ar);
    if (ar.IsStoring()) {
        // The flag is written as the single byte 1 or 0; on reading, any non-zero byte counts as
        // true.
        ar << m_radius << static_cast<uint8_t>(m_isExcluded ? 1 : 0);
        return;
    }
    uint8_t isExcluded = 0;
    ar >> m_radius >> isExcluded;
    m_radius = ValidRadius(m_radius);
    m_isExcluded = isExcluded != 0;
    // The position comes from the item, so it is marked stale and recomputed on the next access.
    SetNeedsRecalc(true);
}

void LocationFeature::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                             Storage* storage)
{
    // The count mode adds this class's two keys to the count that the base reports.
    if (mode == modeCount) {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        index += 2;
    } else if (mode == modeValue && ar.IsStoring()) {
        // When storing, the base writes its keys first, followed by the radius and the flag, which
        // are the two keys counted above.
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        Storage::WriteProperty(ar, index, radiusKey, Storage::FloatStorage, m_radius);
        Storage::WriteProperty(ar, index, isExcludedKey, Storage::BoolStorage, m_isExcluded);
    } else if (mode == modeValue && key == radiusKey) {
        m_radius = ValidRadius(storage->GetNumber<float>());
    } else if (mode == modeValue && key == isExcludedKey) {
        m_isExcluded = storage->GetNumber<bool>();
    } else {
        // All other modes and keys go to the base. Once a load reaches modeAfter, the position is
        // marked stale so that it follows the restored item.
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        if (mode == modeAfter && !ar.IsStoring())
            SetNeedsRecalc(true);
    }
}

} // namespace Orlun_MolecularDataModel
