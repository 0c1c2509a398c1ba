/*
 * Watches one object by its identifier through tree events and cleans the visible molecules below
 * it when they change. SetApplyTo registers EventCallBack with this object as the event's data and
 * marks the set for building. The callback only raises two flags: m_rebuild for edits to the
 * structure, m_changed for any edit that calls for a run. Clean reads the flags, builds the
 * working set again through CleanAtoms::SetApplyTo, and runs CleanAtoms::Clean with event
 * notification off. The watched object is found again from its identifier on every call, so an
 * object that is gone yields no node.
 */
#include "chemistry/CleanAuto.h"

#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/Event.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/OrdCollection.h"

namespace Orlun_MolecularDataModel {

namespace {

// The process-wide notification switch as it was, back when the scope ends
// however it ends.
class EventNotifyOff {
public:
    EventNotifyOff() : m_was(TreeNode::GetEventNotify()) { TreeNode::SetEventNotify(false); }
    ~EventNotifyOff() { TreeNode::SetEventNotify(m_was); }
    EventNotifyOff(const EventNotifyOff&) = delete;
    EventNotifyOff& operator=(const EventNotifyOff&) = delete;

private:
    bool m_was;
};

// An identifier of 0 stands for no object, and an object that is not a TreeNode counts as not
// found.
TreeNode* FindNode(uint32_t oid)
{
    Base* object = oid != 0 ? Base::GetObject(oid) : nullptr;
    return object != nullptr && object->IsA(TreeNode::classType) ? static_cast<TreeNode*>(object) : nullptr;
}

} // namespace

CleanAuto::CleanAuto() = default;

CleanAuto::~CleanAuto()
{
    StopWatching();
}

void CleanAuto::StopWatching()
{
    if (TreeNode* watched = FindNode(m_watched))
        watched->UnregisterEvent(TreeNode::classType, TreeNode::eventAny, EventCallBack, true, this);
    m_watched = 0;
}

void CleanAuto::SetApplyTo(const OrdCollection* move, const OrdCollection*)
{
    SetApplyTo(move != nullptr && move->GetSize() > 0 ? move->GetAt(0) : nullptr);
}

void CleanAuto::SetApplyTo(Object* object)
{
    // Both tests are needed: the identifier must match, and the object now found under it must be
    // this very object, before the registration and working set are kept.
    if (object != nullptr && object->GetOID() == m_watched && FindNode(m_watched) == object)
        return;
    StopWatching();
    // The old working set is dropped here, and the new one is built only by the next Clean because
    // m_rebuild is set.
    ClearArrays();
    if (object == nullptr)
        return;
    m_watched = object->GetOID();
    object->RegisterEvent(TreeNode::classType, TreeNode::eventAny, EventCallBack, true, this);
    m_rebuild = true;
}

// Selection changes never count. Of Object-class events, only a bond's count. A Geometric move of
// an atom sets m_changed alone, and a move of anything else is ignored. Every other event sets
// both flags.
void CleanAuto::EventCallBack(Event& event)
{
    auto* self = static_cast<CleanAuto*>(event.GetData());
    const unsigned type = event.GetClassType();
    TreeNode* node = event.GetTreeNode(true);
    if (type == TreeNode::classType && event.GetEventType() == TreeNode::eventSelectionChanged)
        return;
    if (type == Object::classType) {
        // Of an object's own events only a bond's change the structure.
        if (node == nullptr || !node->IsA(Bond::classType))
            return;
    } else if (type == Geometric::classType && event.GetEventType() == Geometric::eventMoved) {
        // A moved atom changes the geometry, not the atom set.
        if (node != nullptr && node->IsA(Atom::classType))
            self->m_changed = true;
        return;
    }
    self->m_rebuild = true;
    self->m_changed = true;
}

void CleanAuto::Rebuild(Object& watched)
{
    OrdCollection molecules;
    // Only visible molecules enter, and nothing is passed as fixed.
    DescendentIterator walk(&watched, Molecule::classType, false);
    while (Object* molecule = walk.GetNext()) {
        if (molecule->IsVisible())
            molecules.Add(molecule);
    }
    CleanAtoms::SetApplyTo(&molecules, nullptr);
}

bool CleanAuto::Clean()
{
    TreeNode* node = FindNode(m_watched);
    if (node == nullptr || !node->IsA(Object::classType))
        return false;
    auto& watched = static_cast<Object&>(*node);
    // Atoms moved or deleted since the last run are seen only by building the
    // set again: every run that moves atoms starts from the document.
    if (m_rebuild || m_changed) {
        Rebuild(watched);
        m_rebuild = false;
    }
    // When m_rebuild alone is set, as right after SetApplyTo, the set is built and the call
    // returns false without moving any atom.
    if (!m_changed)
        return false;
    // The process-wide switch is off for the run so that the clean's own atom moves are not
    // reported back as edits; the guard restores it even if the clean throws.
    EventNotifyOff quiet;
    // The cycle count is set again before every run.
    SetNumCycles(autoCycles);
    CleanAtoms::Clean();
    // The flag is cleared only after the run has finished.
    m_changed = false;
    return true;
}

} // namespace Orlun_MolecularDataModel
