/*
 * Holds one point per listed atom of a reference and forwards every atom and bond query to the
 * ConformationInfo that all conformations of that reference share. Reads and writes of points call
 * Synchronize first, so that the info's UpdateInfo can remap m_points to the current atom list
 * before an index is used. Loading and copying leave a hint, m_pointsInTreeOrder or
 * m_pendingAtoms, which the next UpdateInfo uses once to pair points with atoms. Drawing moves the
 * atoms to the points, draws the reference's children, then puts atoms, selection and visibility
 * back from snapshots taken beforehand.
 */
#include "datamodel/molecule/Conformation.h"

#include "core/DisplayList3D.h"
#include "core/Matrix4x4.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/ConformationInfo.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/NoModifyScope.h"
#include "datamodel/objects/PropertyStorageArchive.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS_OWN_COPY(Conformation, Object)

namespace {

// The same key is written by the storing branch and matched by the array-size and element branches
// of GetSetObjectProperties.
const char pointsKey[] = "Conformation Points";

// Restores the caller's event notification however the scope is left.
class NotifyRestorer {
public:
    // The flag is captured at construction, so every early return of NormalDisplay still leaves
    // the caller's setting in place when the destructor runs.
    NotifyRestorer() : m_notify(TreeNode::GetEventNotify()) {}
    ~NotifyRestorer() { TreeNode::SetEventNotify(m_notify); }
    NotifyRestorer(const NotifyRestorer&) = delete;
    NotifyRestorer& operator=(const NotifyRestorer&) = delete;
    // The flag as it was before the scope; NormalDisplay turns it back on for the apply step
    // alone.
    bool GetCallerNotify() const { return m_notify; }

private:
    bool m_notify;
};

// A node and the flag to give it back.
struct NodeFlag {
    Object* node;
    bool flag;
};

} // namespace

// No info and no points; a read fills m_points, and AttachToParent registers with the parent
// afterwards.
Conformation::Conformation() = default;

Conformation::Conformation(Object* reference) : Object(reference)
{
    SetDisplayStyle(1);
    // Add registers this conformation and counts one use of the reference's info, creating the
    // info on first use.
    if (reference != nullptr)
        m_info = ConformationInfo::Add(reference, this);
    // GetNumAtoms runs the info's UpdateInfo, so the points are taken from the freshly built list;
    // without a reference the count is 0 and the points stay empty.
    UpdateCoords();
}

Conformation::Conformation(const Conformation& other) : Object(other)
{
    // The other's points are brought to the current atom list first, so the copy holds exactly one
    // point per listed atom.
    other.Synchronize();
    m_points = other.m_points;
    // The copy registers with the same reference and so shares the other's info and list order.
    if (Object* reference = other.GetReference())
        m_info = ConformationInfo::Add(reference, this);
}

Conformation::~Conformation()
{
    // Remove unregisters this conformation and gives back one use; the last Remove of a reference
    // deletes its info.
    if (m_info != nullptr)
        ConformationInfo::Remove(m_info->GetReference(), this);
}

Conformation& Conformation::operator=(const Conformation& other)
{
    // Points are copied only between conformations sharing one info, because only then do indices
    // name the same atoms; in every other case the call changes nothing, the Object part included.
    if (this != &other && m_info != nullptr && m_info == other.m_info) {
        other.Synchronize();
        m_points = other.m_points;
    }
    return *this;
}

void Conformation::Synchronize() const
{
    // Although const, this may rewrite m_points: UpdateInfo remaps the points of every registered
    // conformation of the reference when the list is dirty.
    if (m_info != nullptr)
        m_info->UpdateInfo();
}

// ---- Atoms and points

Object* Conformation::GetReference() const
{
    return m_info != nullptr ? m_info->GetReference() : nullptr;
}

int Conformation::GetNumAtoms() const
{
    return m_info != nullptr ? m_info->GetNumAtoms() : 0;
}

Atom* Conformation::GetAtom(int index) const
{
    return m_info != nullptr ? m_info->GetAtom(index) : nullptr;
}

int Conformation::GetIndex(const Atom* atom) const
{
    return m_info != nullptr ? m_info->GetIndex(atom) : -1;
}

int Conformation::GetNumBonds() const
{
    return m_info != nullptr ? m_info->GetNumBonds() : 0;
}

Bond* Conformation::GetBond(int index) const
{
    return m_info != nullptr ? m_info->GetBond(index) : nullptr;
}

int Conformation::GetIndex(const Bond* bond) const
{
    return m_info != nullptr ? m_info->GetIndex(bond) : -1;
}

Point3d Conformation::GetXYZ(int index) const
{
    Synchronize();
    // Both bounds are checked because the points can be shorter than the list; with 5 atoms, index
    // 5 or -1 returns the default point.
    if (index < 0 || index >= GetNumAtoms() || static_cast<size_t>(index) >= m_points.size())
        return Point3d();
    return m_points[static_cast<size_t>(index)];
}

Point3d Conformation::GetXYZ(const Atom* atom) const
{
    return atom != nullptr ? GetXYZ(GetIndex(atom)) : Point3d();
}

void Conformation::GetXYZ(Point3d::Array& points) const
{
    Synchronize();
    // The array grows but never shrinks: with 10 entries and 4 points, entries 0 to 3 are
    // overwritten and 4 to 9 keep their values.
    if (points.size() < m_points.size())
        points.resize(m_points.size());
    std::copy(m_points.begin(), m_points.end(), points.begin());
}

void Conformation::SetXYZ(int index, const Point3d& point)
{
    Synchronize();
    if (index >= 0 && index < GetNumAtoms() && static_cast<size_t>(index) < m_points.size())
        m_points[static_cast<size_t>(index)] = point;
}

void Conformation::SetXYZ(const Atom* atom, const Point3d& point)
{
    if (atom != nullptr)
        SetXYZ(GetIndex(atom), point);
}

void Conformation::UpdateCoords()
{
    // GetNumAtoms brings the list up to date, so GetAtom(i) below is non-null for each i < count.
    const int count = GetNumAtoms();
    m_points.resize(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i)
        m_points[static_cast<size_t>(i)] = GetAtom(i)->GetXYZ();
}

std::vector<Conformation::AtomPlace> Conformation::GetAtomPlaces() const
{
    // Positions are left at their defaults; each caller fills in the position it needs.
    std::vector<AtomPlace> places(static_cast<size_t>(GetNumAtoms()));
    for (size_t i = 0; i < places.size(); ++i) {
        places[i].atom = GetAtom(static_cast<int>(i));
        // The identifier is kept so that MoveAtoms can tell whether the atom still exists before
        // dereferencing it.
        places[i].oid = places[i].atom->GetOID();
    }
    return places;
}

void Conformation::MoveAtoms(const std::vector<AtomPlace>& places)
{
    // Listeners of each move may delete atoms.
    for (const AtomPlace& place : places)
        if (GetObject(place.oid) == place.atom)
            place.atom->SetXYZ(place.position);
}

void Conformation::ApplyConformationToReference() const
{
    Synchronize();
    std::vector<AtomPlace> places = GetAtomPlaces();
    // Only atoms that have a point move: 12 atoms and 10 points move atoms 0 to 9.
    const size_t count = std::min(places.size(), m_points.size());
    places.resize(count);
    for (size_t i = 0; i < count; ++i)
        places[i].position = m_points[i];
    MoveAtoms(places);
}

void Conformation::ApplyReferenceToConformation()
{
    UpdateCoords();
}

// ---- Rotatable bonds

bool Conformation::IsBondRotatable(int bond) const
{
    return m_info != nullptr && m_info->IsBondRotatable(bond);
}

void Conformation::IncrementBondTorsion(int bond, float degrees)
{
    if (m_info == nullptr)
        return;
    // The indices of the atoms on the smaller side, starting with that side's end of the bond;
    // empty for a bond that is not rotatable.
    const std::vector<int32_t> moving = m_info->GetSmallestPath(bond);
    if (moving.empty())
        return;
    const Bond* turned = m_info->GetBond(bond);
    const Atom* movingAtom = m_info->GetAtom(moving.front());
    // The other end of the bond stays fixed and serves as the centre of the turn.
    const auto* fixedAtom = static_cast<const Atom*>(turned->GetAtom1() == movingAtom ? turned->GetAtom2()
                                                                                        : turned->GetAtom1());
    const int fixed = m_info->GetIndex(fixedAtom);
    Synchronize();
    const size_t count = m_points.size();
    if (fixed < 0 || static_cast<size_t>(fixed) >= count)
        return;
    // Every index is checked against the points before any point moves, so the turn is applied
    // whole or not at all.
    for (int32_t index : moving)
        if (static_cast<size_t>(index) >= count)
            return;
    const Point3d center = m_points[static_cast<size_t>(fixed)];
    Matrix4x4 rotation;
    // The axis runs from the fixed end to the moving end through the fixed atom, so turning by 120
    // moves only the smaller side's points and leaves both bond ends on the axis.
    rotation.SetRotation(m_points[static_cast<size_t>(moving.front())] - center, center, degrees);
    for (int32_t index : moving)
        m_points[static_cast<size_t>(index)] = m_points[static_cast<size_t>(index)] * rotation;
}

// ---- Copies

bool Conformation::ShallowCopyOK() const
{
    const TreeNode* copyRoot = GetCopyRoot();
    const Object* reference = GetReference();
    // A conformation is copied only when a copy is underway and its reference exists.
    if (reference == nullptr || copyRoot == nullptr)
        return false;
    Synchronize();
    // The reference must be the copy root or lie beneath it, so that the copy of the reference is
    // made by the same copy.
    return static_cast<size_t>(GetNumAtoms()) >= m_points.size() &&
           (reference == copyRoot || reference->HasAncestor(copyRoot));
}

Base* Conformation::ShallowCopy() const
{
    // The copy constructor registers the copy with the original reference until DeepenShallowCopy
    // moves it to the reference's copy.
    return ShallowCopyOK() ? new Conformation(*this) : nullptr;
}

void Conformation::DeepenShallowCopy()
{
    Object::DeepenShallowCopy();
    if (m_info == nullptr)
        return;
    // The points belong to the copies of the atoms: the copy's atom list is
    // built later, from a tree that the copy may change first.
    ConformationInfo* original = m_info;
    Object* reference = original->GetReference();
    std::vector<uint32_t> atoms;
    atoms.reserve(m_points.size());
    // The identifiers of the copies of the listed atoms, in the original list order, become the
    // pending atoms that UpdateInfo maps the points through.
    for (int i = 0; i < original->GetNumAtoms(); ++i)
        if (const Base* copy = original->GetAtom(i)->Copy())
            atoms.push_back(copy->GetOID());
    // Leaving the original's info may delete it, so the reference was taken from it first.
    ConformationInfo::Remove(reference, this);
    m_info = nullptr;
    // Without a copy of the reference, m_info stays null and the copy has no atoms.
    if (auto* copy = static_cast<Object*>(reference->Copy())) {
        m_pendingAtoms = std::move(atoms);
        m_info = ConformationInfo::Add(copy, this);
        // The flag forces the next query to build the copy's list and consume m_pendingAtoms.
        m_info->m_atomsDirty = true;
    }
}

// ---- Drawing

void Conformation::Display(DisplayList3D& list)
{
    if (m_info == nullptr)
        return;
    NoModifyScope noModify;
    // The list is brought up to date before drawing so that the points match the current atoms.
    m_info->UpdateInfo();
    Object::Display(list);
}

void Conformation::NormalDisplay(DisplayList3D& list)
{
    NoModifyScope noModify;
    NotifyRestorer notify;
    TreeNode::SetEventNotify(false);
    Object* reference = GetReference();
    if (reference == nullptr)
        return;
    // The identifier tells afterwards whether listeners deleted this conformation.
    const uint32_t oid = GetOID();

    // The atoms as they are, to be put back.
    std::vector<AtomPlace> snapshot = GetAtomPlaces();
    for (AtomPlace& place : snapshot)
        place.position = place.atom->GetXYZ();

    // Listeners hear the atoms move to the points; they may delete atoms, and
    // with them every conformation of the reference.
    TreeNode::SetEventNotify(notify.GetCallerNotify());
    ApplyConformationToReference();
    TreeNode::SetEventNotify(false);
    // After its own deletion nothing of this object may be touched; MoveAtoms is static, so
    // putting the atoms back uses only the snapshot.
    if (GetObject(oid) != this) {
        MoveAtoms(snapshot);
        return;
    }

    // The subtree is drawn selected when this conformation is, and visible.
    // Nothing hears of it, and nothing changes the tree until it is undone.
    std::vector<Object*> subtree;
    DescendentIterator walk(reference, true);
    while (Object* object = walk.GetNext())
        subtree.push_back(object);
    std::vector<NodeFlag> selection;
    // Each node whose flag may change is recorded, ancestors first, then the subtree, before the
    // reference is selected.
    if (IsSelected() && !reference->IsSelected()) {
        for (Object* up = reference->GetParent(); up != nullptr; up = up->GetParent())
            selection.push_back({up, up->IsSelected()});
        for (Object* node : subtree)
            selection.push_back({node, node->IsSelected()});
        reference->Select(true);
    }
    std::vector<Object*> hidden;
    for (Object* node : subtree)
        if (!node->IsVisible())
            hidden.push_back(node);
    // A single SetVisible on the reference makes the recorded hidden nodes visible for the
    // drawing.
    if (!hidden.empty())
        reference->SetVisible(true);

    for (int i = 0; i < reference->GetNumChildren(); ++i) {
        Object* child = reference->GetChild(i);
        // Conformations are skipped so that neither this one nor its siblings are drawn again
        // inside this drawing.
        if (child != nullptr && !child->IsA(Conformation::classType))
            child->DisplayAll(list, false);
    }

    // The atoms go back before selection and visibility are restored.
    MoveAtoms(snapshot);
    if (!selection.empty()) {
        // Unselecting a node unselects its ancestors: first take back what was
        // selected for the drawing, then select again what was selected before.
        for (auto it = selection.rbegin(); it != selection.rend(); ++it)
            if (!it->flag && it->node->IsSelected())
                it->node->UnSelect(false);
        for (const NodeFlag& entry : selection)
            if (entry.flag && !entry.node->IsSelected())
                entry.node->Select(false);
    }
    // Last first: a bond is visible by its atoms.
    for (auto it = hidden.rbegin(); it != hidden.rend(); ++it)
        (*it)->SetInvisible(false);
}

// ---- Persistence

void Conformation::AttachToParent()
{
    Object* parent = GetParent();
    // A conformation that already has an info, or has no parent, is left as it is.
    if (parent == nullptr || m_info != nullptr)
        return;
    m_info = ConformationInfo::Add(parent, this);
    // The hint makes the next UpdateInfo pair point j with atom j of the parent's tree order; the
    // forced update does it now.
    m_pointsInTreeOrder = true;
    m_info->m_atomsDirty = true;
    m_info->UpdateInfo();
}

void Conformation::Serialize(CArchive& ar)
{
    Object::Serialize(ar);
    if (ar.IsStoring())
        WriteLegacy(ar);
    else
        ReadLegacy(ar);
}

void Conformation::WriteLegacy(CArchive& ar)
{
    Synchronize();
    // A 32-bit count, then the points in list order; ReadLegacy reads the same layout.
    ar << static_cast<uint32_t>(m_points.size());
    for (const Point3d& point : m_points)
        ar << point;
}

void Conformation::ReadLegacy(CArchive& ar)
{
    uint32_t count = 0;
    ar >> count;
    // The check runs before resize, so a damaged count can ask for no more points than the archive
    // can still hold.
    ar.EnsureBytesLeft(count, 3 * sizeof(float)); // a point takes three floats at least
    m_points.resize(count);
    for (Point3d& point : m_points)
        ar >> point;
    // The parent holds the atoms once every object of the read is linked.
    ar.AfterObjectsRead([this, oid = GetOID()] {
        if (GetObject(oid) == this)
            AttachToParent();
    });
}

void Conformation::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                          Storage* storage)
{
    if (mode == modeValue && ar.IsStoring()) {
        Object::GetSetObjectProperties(ar, mode, index, key, storage);
        Synchronize();
        const int property = Storage::WriteArrayProperty(ar, index, pointsKey, static_cast<int>(m_points.size()));
        for (const Point3d& point : m_points) {
            PropertyStorageArchive value;
            value.WriteEmbeddedArchive([&](CArchive& inner) { inner << point; });
            Storage::WriteElement(ar, property, value);
        }
        return;
    }
    if (mode == modeArraySize && key == pointsKey) {
        // The array starts as index default points; the element calls fill it in.
        m_points.assign(static_cast<size_t>(index), Point3d());
        return;
    }
    if (mode == modeValue && key == pointsKey) {
        // An element past the stored count (a damaged file) is dropped.
        Point3d point;
        storage->GetArchive().ReadEmbeddedArchive(ar, [&](CArchive& inner) { inner >> point; });
        if (index >= 0 && static_cast<size_t>(index) < m_points.size())
            m_points[static_cast<size_t>(index)] = point;
        return;
    }
    Object::GetSetObjectProperties(ar, mode, index, key, storage);
    switch (mode) {
    case modeCount:
        // One more property is counted here for this class.
        ++index;
        break;
    case modeDropLinks:
        // The link to the reference is dropped here; modeReadComplete attaches again.
        if (m_info != nullptr)
            ConformationInfo::Remove(m_info->GetReference(), this);
        m_info = nullptr;
        break;
    case modeReadComplete:
        // The tree's links have just been checked: the parent's subtree is no loop.
        AttachToParent();
        break;
    default:
        break;
    }
}

} // namespace Orlun_MolecularDataModel
