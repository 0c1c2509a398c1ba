/*
 * Keeps an exclusion sphere's centre and radius. With a monitored item, the centre is recomputed
 * lazily from item 0's position. Without one, it is wherever SetXYZ or a read put it. GetXYZ
 * recalculates first, so drawing, the label and storing all see the current centre. Both stored
 * forms, the object archive and the keyed properties, check the radius when reading and mark the
 * sphere stale, so the next GetXYZ follows its atom again.
 */
#include "datamodel/monitors/ExclusionFeature.h"

#include "datamodel/molecule/Atom.h"
#include "datamodel/monitors/WireSphere.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

#include <cmath>

namespace Orlun_MolecularDataModel {

IMPLEMENT_FEATURE_CLASS_OWN_COPY(ExclusionFeature, GeometryMonitor)

namespace {

const char radiusKey[] = "ExclusionFeature Radius";
constexpr int circleSegments = 12;

float ValidRadius(float radius)
{
    return std::isfinite(radius) && radius > 0.0f ? radius : ExclusionFeature::defaultRadius;
}

} // namespace

const Color ExclusionFeature::ExclusionColor(127, 127, 127, 0);

ExclusionFeature::ExclusionFeature(Object* parent) : GeometryMonitor(parent)
{
    SetColor(ExclusionColor);
}

ExclusionFeature::ExclusionFeature(Object* parent, const OrdCollection& selection, float radius)
    : GeometryMonitor(parent), m_radius(radius)
{
    SetColor(ExclusionColor);
    // An empty selection leaves a free sphere. Only the first object is offered, and
    // GeometryMonitor::AddMonitoredItem drops it unless it is a Geometric.
    if (selection.GetSize() > 0)
        AddMonitoredItem(selection.GetAt(0));
}

ExclusionFeature::ExclusionFeature(Object* parent, Geometric* object, float radius)
    : GeometryMonitor(parent), m_radius(radius)
{
    SetColor(ExclusionColor);
    AddMonitoredItem(object);
}

Base* ExclusionFeature::ShallowCopy() const
{
    return ShallowCopyOK() ? new ExclusionFeature(*this) : nullptr;
}

// Counts atoms rather than checking the selection size. One atom plus non-atom objects passes; two
// atoms fail.
bool ExclusionFeature::CanCreate(const OrdCollection& selection)
{
    int atoms = 0;
    for (int i = 0; i < selection.GetSize(); ++i)
        if (const Object* object = selection.GetAt(i); object != nullptr && object->IsA(Atom::classType))
            ++atoms;
    return atoms == 1;
}

bool ExclusionFeature::SuggestedValue(const OrdCollection&, std::string& text)
{
    text = "3.0";
    return true;
}

Point3d ExclusionFeature::GetXYZ() const
{
    Recalculate();
    return Geometric::GetXYZ();
}

void ExclusionFeature::SetXYZ(const Point3d& position)
{
    // While an item is watched, the centre belongs to Calculate, so a move request is ignored
    // instead of being overwritten at the next recalculation.
    if (GetNumItemsMonitoring() == 0)
        Geometric::SetXYZ(position);
}

Point3d ExclusionFeature::GetAnnotationXYZ() const
{
    // The label sits just outside the sphere on +x: a radius of 3.0 puts it at centre + (3.05, 0,
    // 0).
    return GetXYZ() + Point3d(m_radius + 0.05f, 0.0f, 0.0f);
}

std::string ExclusionFeature::GetAnnotation() const
{
    return GetPropertyAsString("Radius");
}

void ExclusionFeature::Calculate()
{
    // Geometric::SetXYZ is called directly because this class's SetXYZ override refuses positions
    // while an item is monitored. With no item, the centre keeps its last value.
    if (GetNumItemsMonitoring() > 0)
        Geometric::SetXYZ(GetItemPosition(0));
    SetNeedsRecalc(false);
}

bool ExclusionFeature::ShouldDeleteMonitor() const
{
    // Answers false whatever happens to the watched item.
    return false;
}

void ExclusionFeature::NormalDisplay(DisplayList3D& list)
{
    // Goes through GetXYZ, so a stale centre is recomputed before the sphere is drawn.
    AddWireSphere(list, GetXYZ(), m_radius, circleSegments, GetDrawColor(), GetOID());
}

int ExclusionFeature::GetProperties(ObjectProperty::Array& properties) const
{
    GeometryMonitor::GetProperties(properties);
    properties.push_back(GetPropertyAsObjectProperty("Radius"));
    return static_cast<int>(properties.size());
}

ObjectProperty ExclusionFeature::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, "Radius"))
        return ObjectProperty("Radius", m_radius, ObjectProperty::Readable | ObjectProperty::Writable,
                              ObjectProperty::PlainProperty);
    return GeometryMonitor::GetPropertyAsObjectProperty(name);
}

std::string ExclusionFeature::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, "Radius"))
        return NumberText::Format("%.1f", m_radius);
    return GeometryMonitor::GetPropertyAsString(name);
}

bool ExclusionFeature::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (!EqualsNoCase(name, "Radius"))
        return GeometryMonitor::SetPropertyFromString(name, value);
    float radius = 0.0f;
    // Unreadable, zero or negative text is refused and the current radius is kept.
    if (!ObjectProperty::ScanFloat(value, radius) || radius <= 0.0f)
        return false;
    SetRadius(radius);
    return true;
}

void ExclusionFeature::Serialize(CArchive& ar)
{
    GeometryMonitor::Serialize(ar);
    if (ar.IsStoring()) {
        // GetXYZ recalculates first, so a following sphere stores its current centre.
        ar << GetXYZ() << m_radius;
        return;
    }
    Point3d position;
    ar >> position >> m_radius;
    // Takes effect only for a free sphere. A sphere with an item is placed by the recalculation
    // marked below.
    SetXYZ(position);
    m_radius = ValidRadius(m_radius);
    SetNeedsRecalc(true);
}

void ExclusionFeature::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                              Storage* storage)
{
    if (mode == modeCount) {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        // One more entry, the radius key, on top of the monitor's count.
        ++index;
    } else if (mode == modeValue && ar.IsStoring()) {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        // Written after the monitor's entries, matching the single index added in modeCount.
        Storage::WriteProperty(ar, index, radiusKey, Storage::FloatStorage, m_radius);
    } else if (mode == modeValue && key == radiusKey) {
        m_radius = ValidRadius(storage->GetNumber<float>());
    } else {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        // When a keyed read finishes, the centre is marked stale so it follows any item that was
        // read in.
        if (mode == modeAfter && !ar.IsStoring())
            SetNeedsRecalc(true);
    }
}

} // namespace Orlun_MolecularDataModel
