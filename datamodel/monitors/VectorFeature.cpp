/*
 * Gives the vector features their shared arrow: a tail and a head PointFeature plus an anchor,
 * each held by object identifier and resolved to a live object on every use. Calculate asks the
 * subclass's LocateEnds for the ends; when it answers, the points are placed there and locked,
 * otherwise they are freed and the head is kept at m_length from the tail. The head is the
 * feature's own position. The binary form reads and links everything at once, while the keyed form
 * buffers the three references in m_links from modeBefore until modeReadComplete, when
 * RegisterLinks takes them.
 */
#include "datamodel/monitors/VectorFeature.h"

#include "core/DisplayList3D.h"
#include "datamodel/monitors/PointFeature.h"
#include "datamodel/objects/ObjectProperty.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/PropertyStorageArchive.h"
#include "datamodel/objects/PropertyStorageObject.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

namespace Orlun_MolecularDataModel {

namespace {

// Share of the tail-to-head span drawn as shaft: tail (0,0,0) and head (2,0,0) put the neck, where
// cylinder meets cone, at (1.4,0,0).
constexpr double shaftShare = 0.7;
constexpr double shaftRadius = 0.1;
constexpr double coneRadius = 0.2;
// Must equal the WriteProperty calls in WriteVectorKeys (two positions, three references, one
// length), since modeCount reserves this many slots.
constexpr int vectorKeyCount = 6;

// An attached point: immovable by the user, placed by the feature.
void PlaceFixed(PointFeature* point, const Point3d& position)
{
    // GetTailEnd and GetHeadEnd give null once a point is gone or is not a PointFeature, so
    // callers pass their results unchecked.
    if (point == nullptr)
        return;
    point->SetMovable(false);
    // Qualified call: Geometric's own SetXYZ, not any PointFeature override.
    point->Geometric::SetXYZ(position);
}

// Free points: the tail read where it is, the head pulled back onto the line
// from the tail through it at length. Missing points are skipped.
void FollowFree(PointFeature* tailPoint, PointFeature* headPoint, double length, Point3d& tail, Point3d& head)
{
    // The tail is read first because the head is measured from it; with no tail point, tail keeps
    // the value the caller passed in.
    if (tailPoint != nullptr) {
        tail = tailPoint->GetXYZ();
        tailPoint->SetMovable(true);
    }
    if (headPoint != nullptr) {
        headPoint->SetMovable(true);
        // Tail (0,0,0), head dragged to (3,0,0), length 1.5: the head is written back at
        // (1.5,0,0).
        head = tail + ChangeLength(headPoint->GetXYZ() - tail, length);
        headPoint->Geometric::SetXYZ(head);
    }
}

// A position of the keyed form, as a block. An empty block leaves the point unchanged.
void WritePosition(CArchive& ar, int& index, const char* key, const Point3d& point)
{
    // The point goes into its own embedded archive, so ReadPosition can spot an empty block by its
    // length.
    PropertyStorageArchive stored;
    stored.WriteEmbeddedArchive([&point](CArchive& inner) { inner << point; });
    Storage::WriteProperty(ar, index, key, stored);
}

void ReadPosition(CArchive& ar, const Storage& storage, Point3d& point)
{
    if (storage.GetArchive().GetLength() == 0)
        return;
    storage.GetArchive().ReadEmbeddedArchive(ar, [&point](CArchive& inner) { inner >> point; });
}

// Any Object class may come back; callers narrow it with Keep.
Object* ReadReference(CArchive& ar)
{
    return static_cast<Object*>(ar.ReadObject(&Object::runtimeClass));
}

} // namespace

VectorFeature::VectorFeature(Object* parent, double length, const char* label, const Color& color)
    : GeometryMonitor(parent), m_length(length)
{
    // MakeEnds builds the end labels from GetLabel, so the label must be set here before any
    // subclass makes its points.
    SetLabel(label);
    SetColor(color);
}

// Identifiers are copied as they are, so the copy still names the original's points and anchor
// until DeepenShallowCopy swaps them.
VectorFeature::VectorFeature(const VectorFeature& other)
    : GeometryMonitor(other), m_length(other.m_length), m_tailPoint(other.m_tailPoint),
      m_headPoint(other.m_headPoint), m_anchor(other.m_anchor), m_head(other.m_head), m_tail(other.m_tail)
{
}

std::pair<PointFeature*, PointFeature*> VectorFeature::MakeEnds(const EndNames& names, const Point3d& tail,
                                                                const Point3d& head, bool fixed)
{
    // Both points start with an empty selection and this feature as parent; the head is made first
    // but returned second.
    auto* headPoint = new PointFeature(this, OrdCollection());
    auto* tailPoint = new PointFeature(this, OrdCollection());
    headPoint->SetLabel(GetLabel() + names.headSuffix);
    tailPoint->SetLabel(GetLabel() + names.tailSuffix);
    headPoint->SetType(names.headType);
    tailPoint->SetType(names.tailType);
    // Kept before the points are placed so that Calculate and the getters already see these ends.
    m_head = head;
    m_tail = tail;
    if (fixed) {
        PlaceFixed(headPoint, m_head);
        PlaceFixed(tailPoint, m_tail);
    } else {
        headPoint->Geometric::SetXYZ(m_head);
        tailPoint->Geometric::SetXYZ(m_tail);
    }
    return {tailPoint, headPoint};
}

void VectorFeature::AdoptEnds(const EndNames& names, PointFeature* tail, PointFeature* head, bool takeLength)
{
    // Reparented first, so both points hang under the feature before the length is measured and
    // the types are set.
    if (tail != nullptr)
        tail->SetParent(this);
    if (head != nullptr)
        head->SetParent(this);
    // Needs both points: tail (0,0,0) and head (0,3,4) make the length 5; with either missing the
    // length stays as it was.
    if (takeLength && tail != nullptr && head != nullptr)
        m_length = Distance(tail->GetXYZ(), head->GetXYZ());
    if (head != nullptr)
        head->SetType(names.headType);
    if (tail != nullptr)
        tail->SetType(names.tailType);
}

void VectorFeature::WatchObjects(PointFeature* tail, PointFeature* head, Object* anchor)
{
    // All three are cleared first, so a null argument leaves 0 rather than an earlier identifier.
    m_tailPoint = m_headPoint = m_anchor = 0;
    auto watch = [this](Object* object, uint32_t& oid) {
        if (object == nullptr)
            return;
        oid = object->GetOID();
        // Registers for eventMoved on the object, so its moves reach the feature.
        RegisterTreeEvent(object, Geometric::classType, eventMoved, false, nullptr);
    };
    watch(tail, m_tailPoint);
    watch(head, m_headPoint);
    watch(anchor, m_anchor);
}

void VectorFeature::DeepenShallowCopy()
{
    // The base part is deepened first; then each end and the anchor is replaced by its copy, and
    // Keep drops a copy that is not a PointFeature.
    GeometryMonitor::DeepenShallowCopy();
    // Copied only with every object it watches: each has its copy, or none
    // when it is not copied (a plane whose atoms were left behind).
    auto copyOf = [](Base* original) { return original != nullptr ? original->Copy() : nullptr; };
    RegisterLinks(Keep<PointFeature>(copyOf(GetTailEnd())), Keep<PointFeature>(copyOf(GetHeadEnd())),
                  copyOf(GetAnchor()));
}

PointFeature* VectorFeature::GetTailEnd() const
{
    // Null when the identifier is 0, the object no longer exists, or it is not a PointFeature.
    return Resolve<PointFeature>(m_tailPoint);
}

PointFeature* VectorFeature::GetHeadEnd() const
{
    return Resolve<PointFeature>(m_headPoint);
}

Point3d VectorFeature::GetTailPosition() const
{
    Recalculate();
    return m_tail;
}

Point3d VectorFeature::GetHeadPosition() const
{
    Recalculate();
    return m_head;
}

double VectorFeature::GetLength() const
{
    return m_length;
}

void VectorFeature::SetLength(double length)
{
    m_length = length;
    // The new length shows only on the next recalculation, and only while the ends are free; when
    // LocateEnds answers, the length is not used.
    MarkStale();
}

void VectorFeature::Calculate()
{
    PointFeature* tailPoint = GetTailEnd();
    PointFeature* headPoint = GetHeadEnd();
    // LocateEnds is given m_tail and m_head to fill; on true both points are locked at them.
    if (LocateEnds(m_tail, m_head)) {
        PlaceFixed(tailPoint, m_tail);
        PlaceFixed(headPoint, m_head);
    } else {
        FollowFree(tailPoint, headPoint, m_length, m_tail, m_head);
    }
    // The feature's own position is the head, which GetXYZ returns.
    Geometric::SetXYZ(m_head);
    SetNeedsRecalc(false);
}

Point3d VectorFeature::GetXYZ() const
{
    Recalculate();
    return Geometric::GetXYZ();
}

void VectorFeature::SetXYZ(const Point3d&) {}

Point3d VectorFeature::GetAnnotationXYZ() const
{
    // A head at (1,2,3) puts the annotation at (1,2,3.4).
    return GetHeadPosition() + Point3d(0.0f, 0.0f, 0.4f);
}

bool VectorFeature::ShouldDeleteMonitor() const
{
    // False in every case, so losing the ends or the anchor never deletes the feature by this
    // test.
    return false;
}

void VectorFeature::NormalDisplay(DisplayList3D& list)
{
    Recalculate();
    const Point3d tail = GetTailPosition();
    const Point3d head = GetHeadPosition();
    const Color color = GetDrawColor();
    const Point3d neck = tail + shaftShare * (head - tail);
    // Shaft of radius 0.1 from tail to neck, cone of radius 0.2 from neck to head, both tagged
    // with this feature's identifier.
    list.Add(CylinderPrimitive(tail, color, neck, color, shaftRadius, GetOID()));
    list.Add(ConePrimitive(neck, head, color, coneRadius, GetOID()));
}

ObjectProperty VectorFeature::GetPropertyAsObjectProperty(const std::string& name) const
{
    // Name matched without regard to case; the property is readable and writable.
    if (EqualsNoCase(name, "Length"))
        return ObjectProperty("Length", m_length, ObjectProperty::Readable | ObjectProperty::Writable,
                              ObjectProperty::PlainProperty);
    return GeometryMonitor::GetPropertyAsObjectProperty(name);
}

int VectorFeature::GetProperties(ObjectProperty::Array& properties) const
{
    GeometryMonitor::GetProperties(properties);
    properties.push_back(GetPropertyAsObjectProperty("Length"));
    return static_cast<int>(properties.size());
}

std::string VectorFeature::GetPropertyAsString(const std::string& name) const
{
    // Three decimals: a length of 1.5 reads "1.500".
    if (EqualsNoCase(name, "Length"))
        return NumberText::Format("%.3f", m_length);
    return GeometryMonitor::GetPropertyAsString(name);
}

bool VectorFeature::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (EqualsNoCase(name, "Length")) {
        double length = 0.0;
        // Exactly one number must scan; otherwise false is returned and the length is left alone.
        if (ObjectProperty::ScanReals(value, &length, 1) != 1)
            return false;
        SetLength(length);
        return true;
    }
    return GeometryMonitor::SetPropertyFromString(name, value);
}

void VectorFeature::SerializeVector(CArchive& ar)
{
    // Order: tail and head positions, tail, head and anchor references, then the length; the
    // loading branch reads them back in the same order.
    if (ar.IsStoring()) {
        ar << m_tail << m_head;
        ar.WriteObject(GetTailEnd());
        ar.WriteObject(GetHeadEnd());
        ar.WriteObject(GetAnchor());
        ar << m_length;
        return;
    }
    ar >> m_tail >> m_head;
    // A reference of the wrong class becomes null through Keep; the anchor is passed unfiltered
    // and RegisterLinks checks its class.
    auto* tail = Keep<PointFeature>(ReadReference(ar));
    auto* head = Keep<PointFeature>(ReadReference(ar));
    Object* anchor = ReadReference(ar);
    ar >> m_length;
    // The binary form links at once, unlike the keyed form, which waits for modeReadComplete.
    RegisterLinks(tail, head, anchor);
}

void VectorFeature::PreProcess(bool storing)
{
    // A fresh buffer of three nulls for each exchange; when loading it stays empty until
    // ReadVectorKey fills it.
    m_links = std::make_unique<Links>();
    // Storing recalculates first, so the written positions and references are current.
    if (storing)
        Recalculate();
    if (storing)
        *m_links = {GetTailEnd(), GetHeadEnd(), GetAnchor()};
}

void VectorFeature::PostProcess(bool storing)
{
    // Keys that never came leave null entries, which RegisterLinks receives as missing objects.
    if (!storing && m_links != nullptr)
        RegisterLinks(Keep<PointFeature>((*m_links)[0]), Keep<PointFeature>((*m_links)[1]), (*m_links)[2]);
    m_links.reset();
}

void VectorFeature::WriteVectorKeys(CArchive& ar, int& index)
{
    const KeyNames& keys = GetKeyNames();
    // Written in KeyNames order, six properties in all to match vectorKeyCount; with no buffer the
    // references are written as null.
    WritePosition(ar, index, keys.tailPosition, m_tail);
    WritePosition(ar, index, keys.headPosition, m_head);
    const char* const objectKeys[] = {keys.tail, keys.head, keys.anchor};
    for (size_t i = 0; i < 3; ++i) {
        PropertyStorageObject reference(m_links != nullptr ? (*m_links)[i] : nullptr);
        Storage::WriteProperty(ar, index, objectKeys[i], reference);
    }
    Storage::WriteProperty(ar, index, keys.length, Storage::DoubleStorage, m_length);
}

bool VectorFeature::ReadVectorKey(CArchive& ar, const std::string& key, const Storage* storage)
{
    const KeyNames& keys = GetKeyNames();
    // Keys compare exactly, unlike the case-free property names; reference keys that arrive with
    // no buffer fall through to return false, and the caller hands them to GeometryMonitor.
    if (key == keys.tailPosition)
        ReadPosition(ar, *storage, m_tail);
    else if (key == keys.headPosition)
        ReadPosition(ar, *storage, m_head);
    else if ((key == keys.tail || key == keys.head || key == keys.anchor) && m_links != nullptr)
        (*m_links)[key == keys.tail ? 0 : key == keys.head ? 1 : 2] = storage->GetObject();
    else if (key == keys.length)
        m_length = storage->GetNumber<double>();
    else
        return false;
    return true;
}

void VectorFeature::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                           Storage* storage)
{
    // Count mode: the monitor's keys plus this class's six.
    if (mode == modeCount) {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        index += vectorKeyCount;
    } else if (mode == modeBefore) {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        PreProcess(ar.IsStoring());
    } else if (mode == modeValue && ar.IsStoring()) {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        WriteVectorKeys(ar, index);
    } else if (mode != modeValue || !ReadVectorKey(ar, key, storage)) {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        // The objects are taken once the whole archive stands, as the items are.
        if (mode == modeAfter && ar.IsStoring())
            PostProcess(true);
        else if (mode == modeReadComplete)
            PostProcess(false);
        else if (mode == modeDropLinks)
            m_links.reset();
    }
}

} // namespace Orlun_MolecularDataModel
