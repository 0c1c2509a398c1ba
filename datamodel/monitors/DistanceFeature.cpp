/*
 * Adds a lower and an upper bound, stored as floats, to a distance monitor. The bounds are read
 * and written together as one "Range" property through FeatureRange. Serialize writes them after
 * the monitor's own data, and GetSetObjectProperties keeps them under their own keys. Changing the
 * distance shifts both bounds with it, and no annotation text is produced.
 */
#include "datamodel/monitors/DistanceFeature.h"

#include "datamodel/monitors/FeatureRange.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_FEATURE_CLASS_OWN_COPY(DistanceFeature, DistanceMonitor)

namespace {

// These key names identify stored bound values, so changing them stops earlier stored values from
// being found.
const char lowerKey[] = "DistanceFeature Lower Bound";
const char upperKey[] = "DistanceFeature Upper Bound";

} // namespace

DistanceFeature::DistanceFeature(Object* parent, Geometric* a, Geometric* b, float lower, float upper)
    : DistanceMonitor(parent, a, b), m_lower(lower), m_upper(upper)
{
}

DistanceFeature::DistanceFeature(Object* parent, const OrdCollection& selection, float lower, float upper)
    : DistanceMonitor(parent, selection), m_lower(lower), m_upper(upper)
{
}

Base* DistanceFeature::ShallowCopy() const
{
    return ShallowCopyOK() ? new DistanceFeature(*this) : nullptr;
}

bool DistanceFeature::CanCreate(const OrdCollection& selection)
{
    return DistanceMonitor::CanCreate(selection);
}

bool DistanceFeature::SuggestedValue(const OrdCollection& selection, std::string& text)
{
    OrdCollection list;
    // The extraction's return value is not used; the size check decides. Example: a distance of
    // 3.40 gives "2.90 - 3.90".
    ExtractObjects(selection, list, 2);
    if (list.GetSize() != 2)
        return false;
    const double d = Distance(static_cast<const Geometric*>(list.GetAt(0))->GetXYZ(),
                              static_cast<const Geometric*>(list.GetAt(1))->GetXYZ());
    text = NumberText::Format("%.2f - %.2f", d - 0.5, d + 0.5);
    return true;
}

bool DistanceFeature::SetDistance(double distance)
{
    // When the base refuses, for example because the items coincide, the bounds stay unchanged.
    if (!DistanceMonitor::SetDistance(distance))
        return false;
    // The interval keeps its width around the new distance, computed in double and then narrowed.
    // Example: 2.0 to 3.0 with a new distance of 4.0 gives half 0.5, so 3.5 to 4.5.
    const double half = (m_upper - m_lower) * 0.5;
    m_upper = static_cast<float>(distance + half);
    m_lower = static_cast<float>(distance - half);
    return true;
}

std::string DistanceFeature::GetAnnotation() const
{
    return std::string();
}

int DistanceFeature::GetProperties(ObjectProperty::Array& properties) const
{
    DistanceMonitor::GetProperties(properties);
    // "Range" is appended after all of the monitor's properties, including "Distance".
    properties.push_back(GetPropertyAsObjectProperty("Range"));
    return static_cast<int>(properties.size());
}

ObjectProperty DistanceFeature::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, "Range"))
        return FeatureRange::Property(GetPropertyAsString("Range"));
    return DistanceMonitor::GetPropertyAsObjectProperty(name);
}

std::string DistanceFeature::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, "Range"))
        return NumberText::Format("%.1f - %.1f", m_lower, m_upper);
    return DistanceMonitor::GetPropertyAsString(name);
}

bool DistanceFeature::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (EqualsNoCase(name, "Range"))
        return FeatureRange::Read(value, m_lower, m_upper);
    return DistanceMonitor::SetPropertyFromString(name, value);
}

void DistanceFeature::Serialize(CArchive& ar)
{
    DistanceMonitor::Serialize(ar);
    // The range follows the monitor's data, so a load must read in the same order.
    FeatureRange::Serialize(ar, m_lower, m_upper);
}

void DistanceFeature::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                             Storage* storage)
{
    // The two keys go to FeatureRange, and the lambda passes the same arguments on to
    // DistanceMonitor's handler.
    FeatureRange::GetSetKeyed(ar, mode, index, key, storage, lowerKey, upperKey, m_lower, m_upper, [&] {
        DistanceMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
    });
}

} // namespace Orlun_MolecularDataModel
