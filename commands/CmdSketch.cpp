/*
 * Static helpers that sketching commands call around an edit. Before the edit, UpdateHydrogenInfo
 * gathers for each atom whether its hydrogens must be rebuilt and shown; afterwards,
 * UpdateHydrogens rebuilds them and sets their activity to match. Selections are read as
 * identifiers, and RemovePreviousStep turns stored references into identifiers before deleting
 * anything, so each object is looked up again after earlier deletions.
 */
#include "commands/CmdSketch.h"

#include "chemistry/RingPerception.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <algorithm>

using namespace Orlun_MolecularDataModel;

namespace {

bool IsHydrogen(const Bondable* object)
{
    // Only an atom with atomic number 1 counts; no other bondable ever does.
    return object->IsA(Atom::classType) && static_cast<const Atom*>(object)->GetAtomicNumber() == 1;
}

} // namespace

void CmdSketch::UpdateHydrogenInfo(Atom* atom, bool& update, bool& show)
{
    // Once show is set, the atom is not examined; here both flags only ever move from false to
    // true.
    if (show)
        return;
    // A hydrogen itself asks for a rebuild, and for showing when it is active.
    if (IsHydrogen(atom)) {
        update = true;
        if (atom->IsActive())
            show = true;
        return;
    }
    // For any other atom, an attached hydrogen asks for a rebuild and the first active one also
    // asks for showing; a carbon with three inactive hydrogens gives update true and show
    // unchanged.
    for (int i = 0; i < atom->GetNumBonds(); ++i) {
        Bondable* neighbour = atom->GetAttached(i);
        if (neighbour == nullptr || !IsHydrogen(neighbour))
            continue;
        update = true;
        if (neighbour->IsActive()) {
            show = true;
            return;
        }
    }
}

void CmdSketch::UpdateHydrogens(Atom* atom, bool update, bool show)
{
    if (!update)
        return;
    // Rebuilds first, so the loop below sets the activity of the hydrogens attached after the
    // rebuild.
    atom->UpdateHydrogens(Atom::AllAtoms, true);
    for (int i = 0; i < atom->GetNumBonds(); ++i) {
        Bondable* neighbour = atom->GetAttached(i);
        if (neighbour == nullptr || !IsHydrogen(neighbour))
            continue;
        // Showing activates every hydrogen; otherwise the active ones are deactivated, so all of
        // them end in the same state.
        if (show)
            neighbour->Activate();
        else if (neighbour->IsActive())
            neighbour->Deactivate();
    }
}

std::vector<uint32_t> CmdSketch::SelectedIds(TreeRoot& root, unsigned classType)
{
    OrdCollection selected;
    root.GetSelectionSet(selected, classType, TreeRoot::allObjects);
    std::vector<uint32_t> ids;
    for (int i = 0; i < selected.GetSize(); ++i)
        ids.push_back(selected.GetAt(i)->GetOID());
    return ids;
}

void CmdSketch::UnSelectAll(TreeRoot& root)
{
    root.UnSelect(false);
    DescendentIterator walk(&root, false);
    // Only a selected node has a flag to clear; an inactive one may carry it
    // unseen. A named collection asked would unselect all its members again.
    while (Object* object = walk.GetNext())
        if (object->IsSelected() || !object->IsActive())
            object->UnSelect(false);
}

Object* CmdSketch::FindAncestorOfType(const Object* object, unsigned classType)
{
    // Starts at the parent, so the object itself never matches, even when it is of the class.
    for (Object* ancestor = object->GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent())
        if (ancestor->IsA(classType))
            return ancestor;
    return nullptr;
}

Object* CmdSketch::FindContainer(const Object* object)
{
    Object* molecule = FindAncestorOfType(object, Molecule::classType);
    // An object outside any molecule gets its parent, which is null for an object without one.
    return molecule != nullptr ? molecule : object->GetParent();
}

void CmdSketch::PerceiveRings(const std::vector<Object*>& containers)
{
    std::vector<Object*> done;
    for (Object* container : containers) {
        // Nulls and repeats are skipped, so a container named by several edited atoms is perceived
        // only once.
        if (container == nullptr || std::find(done.begin(), done.end(), container) != done.end())
            continue;
        done.push_back(container);
        RingPerception perception;
        perception.SetApplyPerception(true);
        // Ring flags are set again while aromaticity is left as it is.
        perception.SetApplyAromaticity(false);
        perception.SetApplyTo(container);
        perception.Perceive();
    }
}

void CmdSketch::RemovePreviousStep(const TreeRoot& root, const OIV::Array& previous)
{
    // Identifiers first: the references are tree paths, which deletions shift.
    OIDArray ids;
    previous.GetObjects(root, ids);
    uint32_t lastParent = 0;
    for (uint32_t id : ids)
        if (auto* atom = dynamic_cast<Atom*>(Object::GetObject(id))) {
            // Hydrogens go first, while the atom still exists; lastParent ends as the parent of
            // the last atom resolved, or 0 when there is none.
            atom->RemoveHydrogens(Atom::AllAtoms);
            lastParent = atom->GetParent() != nullptr ? atom->GetParent()->GetOID() : 0;
        }
    for (uint32_t id : ids)
        delete Object::GetObject(id);
    Object* parent = Object::GetObject(lastParent);
    // Only an emptied parent that has a parent of its own is deleted, which spares the tree root;
    // for example, a molecule emptied by the step is removed.
    if (parent != nullptr && parent->GetNumChildren() == 0 && parent->GetParent() != nullptr)
        delete parent;
}
