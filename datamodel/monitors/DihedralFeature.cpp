/*
 * Adds an allowed interval of the dihedral angle, lower to upper in degrees, to a dihedral monitor
 * used in a pharmacophore. The interval appears as the "Range" property, follows the monitor's
 * archive form, and is stored under two keyed properties. FeatureRange does the parsing, property
 * building and keyed storage. No measurement text is shown.
 */
#include "datamodel/monitors/DihedralFeature.h"

#include "datamodel/monitors/FeatureRange.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_FEATURE_CLASS_OWN_COPY(DihedralFeature, DihedralMonitor)

namespace {

const char lowerKey[] = "DihedralMonitor Lower";
const char upperKey[] = "DihedralMonitor Upper";

} // namespace

DihedralFeature::DihedralFeature(Object* parent, const OrdCollection& selection, float lower, float upper)
    : DihedralMonitor(parent, selection), m_lower(lower), m_upper(upper)
{
}

Base* DihedralFeature::ShallowCopy() const
{
    return ShallowCopyOK() ? new DihedralFeature(*this) : nullptr;
}

bool DihedralFeature::CanCreate(const OrdCollection& selection)
{
    return DihedralMonitor::CanCreate(selection);
}

bool DihedralFeature::SuggestedValue(const OrdCollection& selection, std::string& text)
{
    OrdCollection list;
    ExtractObjects(selection, list);
    // Exactly four objects must remain after extraction, one per dihedral point.
    if (list.GetSize() != 4)
        return false;
    Point3d p[4];
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<const Geometric*>(list.GetAt(i))->GetXYZ();
    const double t = Dihedral(p[0], p[1], p[2], p[3]);
    // A dihedral of 60 gives "50.00 - 70.00", ten degrees each side.
    text = NumberText::Format("%0.2f - %0.2f", t - 10.0, t + 10.0);
    return true;
}

std::string DihedralFeature::GetAnnotation() const
{
    return std::string();
}

int DihedralFeature::GetProperties(ObjectProperty::Array& properties) const
{
    DihedralMonitor::GetProperties(properties);
    properties.push_back(GetPropertyAsObjectProperty("Range"));
    return static_cast<int>(properties.size());
}

ObjectProperty DihedralFeature::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, "Range"))
        return FeatureRange::Property(GetPropertyAsString("Range"));
    return DihedralMonitor::GetPropertyAsObjectProperty(name);
}

std::string DihedralFeature::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, "Range"))
        return NumberText::Format("%.1f - %.1f", m_lower, m_upper);
    return DihedralMonitor::GetPropertyAsString(name);
}

bool DihedralFeature::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (EqualsNoCase(name, "Range"))
        return FeatureRange::Read(value, m_lower, m_upper);
    return DihedralMonitor::SetPropertyFromString(name, value);
}

void DihedralFeature::Serialize(CArchive& ar)
{
    DihedralMonitor::Serialize(ar);
    // The interval follows the monitor's archive form, so reading must take the same order.
    FeatureRange::Serialize(ar, m_lower, m_upper);
}

void DihedralFeature::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                             Storage* storage)
{
    // The lambda lets FeatureRange run the monitor's own handling alongside the two range keys.
    FeatureRange::GetSetKeyed(ar, mode, index, key, storage, lowerKey, upperKey, m_lower, m_upper, [&] {
        DihedralMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
    });
}

} // namespace Orlun_MolecularDataModel
