/*
 * Deletes objects from the tree in one of three modes set by the constructor: every object of a
 * class, a given list of objects, or the current selection. Do first gathers object identifiers,
 * then looks each one up again before deleting it. An atom loses its lone hydrogens before it
 * goes, and the root entry empties the tree instead of being deleted. With no class, no list and
 * no selection, the whole tree is emptied.
 */
#include "commands/CmdDelete.h"

#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include "core/OIDArray.h"

using namespace Orlun_MolecularDataModel;

namespace {

constexpr ElementType hydrogen = static_cast<ElementType>(1);

// Deletes the hydrogens bonded to atom and to nothing else, the last bond first.
void DeleteLoneHydrogens(Atom& atom)
{
    // Runs from the last bond down and rereads the count at each step, because deleting a hydrogen
    // may shorten the atom's bond list.
    for (int i = atom.GetNumBonds() - 1; i >= 0; --i) {
        if (i >= atom.GetNumBonds())
            continue;
        const Bond* bond = atom.GetBond(i);
        Bondable* other = bond->GetAtom1() == &atom ? bond->GetAtom2() : bond->GetAtom1();
        // Skips a missing partner, a bond back to the atom itself, and partners that are not
        // atoms.
        if (other == nullptr || other == &atom || !other->IsA(Atom::classType))
            continue;
        const auto* hydrogenAtom = static_cast<const Atom*>(other);
        if (hydrogenAtom->GetNumBonds() == 1 && hydrogenAtom->GetElementType() == hydrogen)
            delete other;
    }
}

} // namespace

CmdDelete::CmdDelete() = default;

// Only this constructor turns on class mode.
CmdDelete::CmdDelete(unsigned classType) : m_classType(classType), m_byClass(1) {}

CmdDelete::CmdDelete(Object* object)
{
    if (object != nullptr)
        m_objects.push_back(OIV(object));
}

CmdDelete::CmdDelete(OrdCollection* objects)
{
    if (objects != nullptr)
        m_objects = *objects;
}

// Any argument text is ignored.
Command* CmdDelete::Create(const char*)
{
    return new CmdDelete;
}

Command* CmdDelete::Copy() const
{
    return new CmdDelete(*this);
}

bool CmdDelete::Do(ChemDoc* doc)
{
    if (doc == nullptr || doc->GetTreeRoot() == nullptr)
        return false;
    TreeRoot& root = *doc->GetTreeRoot();
    if (m_byClass == 0 && m_objects.empty() && !root.IsAnySelected()) {
        root.Empty();
        return true;
    }
    // Identifiers first: an object deleted earlier in the run, with an
    // ancestor, is then recognised as gone.
    OIDArray oids;
    if (m_byClass != 0) {
        OrdCollection objects;
        // Selected objects of the class take priority; when none is selected, every descendant of
        // the class is deleted.
        if (root.GetNumSelected(m_classType, TreeRoot::allObjects) > 0)
            root.GetSelectionSet(objects, m_classType, TreeRoot::allObjects);
        else
            objects.Add(DescendentIterator(&root, m_classType, false));
        for (int i = 0; i < objects.GetSize(); ++i)
            oids.push_back(objects.GetAt(i)->GetOID());
    } else if (!m_objects.empty()) {
        m_objects.GetObjects(root, oids);
    } else {
        root.GetSelectionSetOIDArray(oids);
    }
    for (const uint32_t oid : oids) {
        Object* object = Object::GetObject(oid);
        if (object == nullptr)
            continue;
        if (object == &root) {
            // The tree view's top item: the document's contents, not its root.
            root.Empty();
            continue;
        }
        // Hydrogens bonded only to this atom go first, while the atom still holds its bonds.
        if (object->IsA(Atom::classType))
            DeleteLoneHydrogens(*static_cast<Atom*>(object));
        delete object;
    }
    return true;
}

std::string CmdDelete::GetName() const
{
    return "Delete";
}

bool CmdDelete::IsSuitable(ChemDoc* doc) const
{
    if (doc == nullptr || doc->GetTreeRoot() == nullptr)
        return false;
    TreeRoot& root = *doc->GetTreeRoot();
    if (m_byClass != 0)
        return root.GetNumSelected(m_classType, TreeRoot::allObjects) > 0 || root.HasDescendent(m_classType);
    return root.IsAnySelected();
}
