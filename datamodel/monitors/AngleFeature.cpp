/*
 * An angle monitor carrying a lower and an upper bound in degrees, for a pharmacophore query.
 * Measurement, drawing and orientation come from AngleMonitor. This class adds a "Range" property,
 * archives the two bounds after the monitor's form, and suggests a starting range ten degrees
 * either side of the measured angle.
 */
#include "datamodel/monitors/AngleFeature.h"

#include "datamodel/monitors/FeatureRange.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_FEATURE_CLASS_OWN_COPY(AngleFeature, AngleMonitor)

namespace {

const char lowerKey[] = "AngleFeature Lower";
const char upperKey[] = "AngleFeature Upper";

} // namespace

AngleFeature::AngleFeature(Object* parent, Geometric* a, Geometric* b, Geometric* c, float lower, float upper)
    : AngleMonitor(parent, a, b, c), m_lower(lower), m_upper(upper)
{
}

AngleFeature::AngleFeature(Object* parent, const OrdCollection& selection, float lower, float upper)
    : AngleMonitor(parent, selection), m_lower(lower), m_upper(upper)
{
}

Base* AngleFeature::ShallowCopy() const
{
    return ShallowCopyOK() ? new AngleFeature(*this) : nullptr;
}

bool AngleFeature::CanCreate(const OrdCollection& selection)
{
    return AngleMonitor::CanCreate(selection);
}

bool AngleFeature::SuggestedValue(const OrdCollection& selection, std::string& text)
{
    OrdCollection list;
    // ExtractObjects puts the vertex at index 1, so Angle measures at the middle object; e.g. a
    // measured 104.5 gives "94.50 - 114.50".
    ExtractObjects(selection, list);
    if (list.GetSize() != 3)
        return false;
    const double a = Angle(static_cast<const Geometric*>(list.GetAt(0))->GetXYZ(),
                           static_cast<const Geometric*>(list.GetAt(1))->GetXYZ(),
                           static_cast<const Geometric*>(list.GetAt(2))->GetXYZ());
    text = NumberText::Format("%0.2f - %0.2f", a - 10.0, a + 10.0);
    return true;
}

std::string AngleFeature::GetAnnotation() const
{
    // Empty, so no measured value is drawn as a label for a constraint.
    return std::string();
}

int AngleFeature::GetProperties(ObjectProperty::Array& properties) const
{
    AngleMonitor::GetProperties(properties);
    properties.push_back(GetPropertyAsObjectProperty("Range"));
    return static_cast<int>(properties.size());
}

ObjectProperty AngleFeature::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, "Range"))
        return FeatureRange::Property(GetPropertyAsString("Range"));
    return AngleMonitor::GetPropertyAsObjectProperty(name);
}

std::string AngleFeature::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, "Range"))
        return NumberText::Format("%.f - %.f", m_lower, m_upper);
    return AngleMonitor::GetPropertyAsString(name);
}

bool AngleFeature::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (EqualsNoCase(name, "Range"))
        return FeatureRange::Read(value, m_lower, m_upper);
    return AngleMonitor::SetPropertyFromString(name, value);
}

void AngleFeature::Serialize(CArchive& ar)
{
    AngleMonitor::Serialize(ar);
    // The bounds follow the monitor's form, so loading must read them in the same place.
    FeatureRange::Serialize(ar, m_lower, m_upper);
}

void AngleFeature::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                             Storage* storage)
{
    // The bound keys and fields go to FeatureRange::GetSetKeyed along with a lambda that runs
    // AngleMonitor's keyed handling, orientation key included, with the same arguments.
    FeatureRange::GetSetKeyed(ar, mode, index, key, storage, lowerKey, upperKey, m_lower, m_upper, [&] {
        AngleMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
    });
}

} // namespace Orlun_MolecularDataModel
