/*
 * Measures the normal of a plane monitor at a point: item 0 is the plane, item 1 the point, and
 * Calculate places the monitor's position m_length along the plane's normal from the point's
 * projection onto the plane. Getters call Recalculate before reading the cached normal or
 * position. The length is kept in the legacy archive after the monitor's form, as a keyed float
 * property and as "Length".
 */
#include "datamodel/monitors/NormalMonitor.h"

#include "core/DisplayList3D.h"
#include "datamodel/monitors/PlaneMonitor.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS_OWN_COPY(NormalMonitor, GeometryMonitor)

namespace {

const char lengthKey[] = "NormalMonitor Normal Length";
constexpr float rodRadius = 0.1f;
constexpr float tipRadius = 0.2f;

} // namespace

// Plane first, then point, as GetPlane and Calculate expect; a null argument is skipped, which
// moves the other into slot 0 and leaves nothing measured.
NormalMonitor::NormalMonitor(Object* parent, PlaneMonitor* plane, Geometric* point) : GeometryMonitor(parent)
{
    AddMonitoredItem(plane);
    AddMonitoredItem(point);
}

NormalMonitor::NormalMonitor(Object* parent, const OrdCollection& selection) : GeometryMonitor(parent)
{
    Object* plane = nullptr;
    Object* point = nullptr;
    for (int i = 0; i < selection.GetSize(); ++i) {
        Object* object = selection.GetAt(i);
        if (object == nullptr)
            continue;
        // The plane test comes first because a plane monitor is itself a Geometric; a later match
        // of either kind replaces an earlier one.
        if (object->IsA(PlaneMonitor::classType))
            plane = object;
        else if (object->IsA(Geometric::classType))
            point = object;
    }
    AddMonitoredItem(plane);
    AddMonitoredItem(point);
}

// The normal is computed again by the copy.
NormalMonitor::NormalMonitor(const NormalMonitor& other) : GeometryMonitor(other), m_length(other.m_length) {}

Base* NormalMonitor::ShallowCopy() const
{
    return ShallowCopyOK() ? new NormalMonitor(*this) : nullptr;
}

bool NormalMonitor::CanCreate(const OrdCollection& selection)
{
    if (selection.GetSize() != 2)
        return false;
    // Unlike the constructor, a null entry fails here rather than being skipped; two planes give
    // counts 2 and 0 and fail, a plane with a point gives 1 and 1.
    int planes = 0;
    int points = 0;
    for (int i = 0; i < 2; ++i) {
        const Object* object = selection.GetAt(i);
        if (object == nullptr)
            return false;
        if (object->IsA(PlaneMonitor::classType))
            ++planes;
        else if (object->IsA(Geometric::classType))
            ++points;
    }
    return planes == 1 && points == 1;
}

bool NormalMonitor::SuggestedValue(const OrdCollection&, std::string&)
{
    return true;
}

const PlaneMonitor* NormalMonitor::GetPlane() const
{
    const Object* item = GetItem(0);
    return item != nullptr && item->IsA(PlaneMonitor::classType) ? static_cast<const PlaneMonitor*>(item) : nullptr;
}

const Point3d& NormalMonitor::GetNormal() const
{
    Recalculate();
    return m_normal;
}

void NormalMonitor::SetNormalLength(float length)
{
    m_length = length;
    MarkStale();
}

float NormalMonitor::GetNormalLength() const
{
    return m_length;
}

Point3d NormalMonitor::GetXYZ() const
{
    Recalculate();
    return Geometric::GetXYZ();
}

void NormalMonitor::SetXYZ(const Point3d&) {}

Point3d NormalMonitor::GetAnnotationXYZ() const
{
    return GetXYZ() + ChangeLength(GetNormal() * m_length, 0.2);
}

void NormalMonitor::Calculate()
{
    const PlaneMonitor* plane = GetPlane();
    // Without a plane at item 0 or a second item, the normal becomes zero and the position keeps
    // its last value; clearing the flag keeps the next getter from recomputing.
    if (plane == nullptr || GetNumItemsMonitoring() < 2) {
        m_normal = Point3d();
        SetNeedsRecalc(false);
        return;
    }
    const Point3d c = plane->GetXYZ();
    m_normal = plane->GetNormal();
    double distance = 0.0;
    int side = 0;
    // The plane is given by its centre and a point one normal away; the distance and side outputs
    // are not used.
    const Point3d foot = GetItemPosition(1).ProjectToPlane(c, c + m_normal, distance, side);
    // Geometric::SetXYZ, since this class's own SetXYZ ignores its input; a foot (1,0,0), normal
    // (0,0,1) and length 2 give a position (1,0,2).
    Geometric::SetXYZ(foot + m_normal * m_length);
    SetNeedsRecalc(false);
}

void NormalMonitor::DisplayTip(DisplayList3D& list, bool fast) const
{
    // The same test Calculate uses, so nothing is drawn from the zero normal it sets.
    if (GetPlane() == nullptr || GetNumItemsMonitoring() < 2)
        return;
    const Color color = GetDrawColor();
    const Point3d tip = GetXYZ();
    const Point3d base = tip - GetNormal() * m_length;
    // Fast mode draws a line of width 1, full mode a rod of radius 0.1; both end in a ball of
    // radius 0.2.
    if (fast)
        list.Add(LinePrimitive(base, tip, color, 1, GetOID()));
    else
        list.Add(CylinderPrimitive(base, color, tip, color, rodRadius, GetOID()));
    list.Add(SpherePrimitive(tip, tipRadius, color, GetOID()));
}

void NormalMonitor::NormalDisplay(DisplayList3D& list)
{
    DisplayTip(list, false);
}

void NormalMonitor::FastDisplay(DisplayList3D& list)
{
    DisplayTip(list, true);
}

ObjectProperty NormalMonitor::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, "Length"))
        return ObjectProperty("Length", m_length, ObjectProperty::Readable | ObjectProperty::Writable,
                              ObjectProperty::PlainProperty);
    return GeometryMonitor::GetPropertyAsObjectProperty(name);
}

int NormalMonitor::GetProperties(ObjectProperty::Array& properties) const
{
    Geometric::GetProperties(properties);
    properties.push_back(GetPropertyAsObjectProperty("Length"));
    return static_cast<int>(properties.size());
}

std::string NormalMonitor::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, "Length"))
        return NumberText::Format("%.1f", m_length);
    return GeometryMonitor::GetPropertyAsString(name);
}

bool NormalMonitor::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (!EqualsNoCase(name, "Length"))
        return GeometryMonitor::SetPropertyFromString(name, value);
    float length = 0.0f;
    // Unreadable text returns false and leaves the length as it was.
    if (!ObjectProperty::ScanFloat(value, length))
        return false;
    SetNormalLength(length);
    return true;
}

void NormalMonitor::Serialize(CArchive& ar)
{
    GeometryMonitor::Serialize(ar);
    // The float follows the monitor's form, so reading and writing must keep this order.
    if (ar.IsStoring())
        ar << m_length;
    else
        ar >> m_length;
}

void NormalMonitor::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                           Storage* storage)
{
    if (mode == modeCount) {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        ++index;
    } else if (mode == modeValue && ar.IsStoring()) {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        Storage::WriteProperty(ar, index, lengthKey, Storage::FloatStorage, m_length);
    } else if (mode == modeValue && key == lengthKey) {
        // Reached only when reading, as storing is handled above; other keys fall through to the
        // base.
        m_length = storage->GetNumber<float>();
    } else {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
    }
}

} // namespace Orlun_MolecularDataModel
