/*
 * Draws an arrow whose ends come from monitored items or from the stored points m_e1 and m_e2,
 * picked by how many items are monitored. GetEnds is the one place that choice is made; Calculate
 * puts the monitor at the middle of the two ends and NormalDisplay draws from them. Both points
 * are written to the keyed form whatever the item count.
 */
#include "datamodel/monitors/VectorMonitor.h"

#include "core/DisplayList3D.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/PropertyStorageArchive.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_FEATURE_CLASS_OWN_COPY(VectorMonitor, GeometryMonitor)

namespace {

const char e1Key[] = "VectorMonitor E1";
const char e2Key[] = "VectorMonitor E2";
// Cone radius five times the shaft's.
constexpr float coneRadius = 0.5f;
constexpr float shaftRadius = 0.1f;

void WritePoint(CArchive& ar, int& index, const char* key, const Point3d& point)
{
    PropertyStorageArchive stored;
    stored.WriteEmbeddedArchive([&point](CArchive& inner) { inner << point; });
    Storage::WriteProperty(ar, index, key, stored);
}

Point3d ReadPoint(CArchive& ar, const Storage& storage)
{
    Point3d point;
    storage.GetArchive().ReadEmbeddedArchive(ar, [&point](CArchive& inner) { inner >> point; });
    return point;
}

} // namespace

// a is added first, so GetEnds makes it the head, where the cone points, and b the tail.
VectorMonitor::VectorMonitor(Object* parent, Object* a, Object* b) : GeometryMonitor(parent)
{
    AddMonitoredItem(a);
    AddMonitoredItem(b);
}

// E1 is the head and the one item b the tail.
VectorMonitor::VectorMonitor(Object* parent, const Point3d& e1, Object* b) : GeometryMonitor(parent), m_e1(e1)
{
    AddMonitoredItem(b);
}

VectorMonitor::VectorMonitor(Object* parent, const Point3d& e1, const Point3d& e2)
    : GeometryMonitor(parent), m_e1(e1), m_e2(e2)
{
}

Base* VectorMonitor::ShallowCopy() const
{
    // Null when ShallowCopyOK refuses.
    return ShallowCopyOK() ? new VectorMonitor(*this) : nullptr;
}

bool VectorMonitor::CanCreate(const OrdCollection& selection)
{
    int count = 0;
    // Only non-null Geometric entries count, and the same object listed twice counts twice; three
    // entries with one null still give two.
    for (int i = 0; i < selection.GetSize(); ++i)
        if (const Object* object = selection.GetAt(i); object != nullptr && object->IsA(Geometric::classType))
            ++count;
    return count >= 2;
}

bool VectorMonitor::SuggestedValue(const OrdCollection&, std::string&)
{
    return true;
}

void VectorMonitor::GetEnds(Point3d& head, Point3d& tail) const
{
    // Beyond two items only the first two are used.
    switch (GetNumItemsMonitoring()) {
    case 0:
        head = m_e1;
        tail = m_e2;
        break;
    case 1:
        head = m_e1;
        tail = GetItemPosition(0);
        break;
    default:
        head = GetItemPosition(0);
        tail = GetItemPosition(1);
        break;
    }
}

Point3d VectorMonitor::GetXYZ() const
{
    Recalculate();
    return Geometric::GetXYZ();
}

void VectorMonitor::SetXYZ(const Point3d&) {}

void VectorMonitor::Calculate()
{
    Point3d head;
    Point3d tail;
    GetEnds(head, tail);
    // Head (0,0,0) and tail (2,0,0) give (1,0,0).
    Geometric::SetXYZ(MidPoint(head, tail));
    SetNeedsRecalc(false);
}

void VectorMonitor::NormalDisplay(DisplayList3D& list)
{
    Point3d head;
    Point3d tail;
    GetEnds(head, tail);
    // Neck a tenth of the way from the tail: tail (0,0,0) and head (10,0,0) put it at (1,0,0), so
    // the cone takes nine tenths; the ends are read directly, with no Recalculate.
    const Point3d neck = tail + 0.1 * (head - tail);
    const Color color = GetDrawColor();
    list.Add(ConePrimitive(neck, head, color, coneRadius, GetOID()));
    list.Add(CylinderPrimitive(tail, color, neck, color, shaftRadius, GetOID()));
}

void VectorMonitor::FastDisplay(DisplayList3D& list)
{
    NormalDisplay(list);
}

void VectorMonitor::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                           Storage* storage)
{
    if (mode == modeCount) {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        // Two slots for the E1 and E2 keys.
        index += 2;
    } else if (mode == modeValue && ar.IsStoring()) {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        WritePoint(ar, index, e1Key, m_e1);
        WritePoint(ar, index, e2Key, m_e2);
    } else if (mode == modeValue && key == e1Key) {
        // Its own keys are read here without calling the base; all other keys and modes go to
        // GeometryMonitor.
        m_e1 = ReadPoint(ar, *storage);
    } else if (mode == modeValue && key == e2Key) {
        m_e2 = ReadPoint(ar, *storage);
    } else {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
    }
}

} // namespace Orlun_MolecularDataModel
