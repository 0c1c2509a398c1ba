/*
 * Records each atom of a collection together with its identifier, so that later steps can test
 * whether the atom still exists before touching it. Null or non-atom members keep their place as
 * empty entries and clear the all-atoms flag. Get rechecks existence by looking the identifier up
 * again, and KeepExisting rebuilds a collection from the atoms that remain.
 */
#include "datamodel/molecule/FusedAtoms.h"

#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/OrdCollection.h"

namespace Orlun_MolecularDataModel {

FusedAtoms::FusedAtoms(const OrdCollection& collection)
{
    m_entries.reserve(static_cast<size_t>(collection.GetSize()));
    for (int i = 0; i < collection.GetSize(); ++i) {
        Object* object = collection.GetAt(i);
        if (object == nullptr || !object->IsA(Atom::classType)) {
            m_allAtoms = false;
            // An empty entry keeps indices aligned, so index i still names the collection's i-th
            // member.
            m_entries.push_back({nullptr, 0});
            continue;
        }
        m_entries.push_back({static_cast<Atom*>(object), object->GetOID()});
    }
}

Atom* FusedAtoms::Get(int index) const
{
    if (index < 0 || index >= GetSize())
        return nullptr;
    const Entry& entry = m_entries[static_cast<size_t>(index)];
    // Only pointers are compared, never dereferenced, so an atom whose identifier no longer
    // resolves to the same address gives null without being read.
    return entry.atom != nullptr && Base::GetObject(entry.oid) == entry.atom ? entry.atom : nullptr;
}

int FusedAtoms::Find(const Bondable* object) const
{
    for (int i = 0; i < GetSize(); ++i)
        if (m_entries[static_cast<size_t>(i)].atom == object)
            return i;
    return -1;
}

void FusedAtoms::KeepExisting(OrdCollection& collection) const
{
    collection.RemoveAll();
    for (int i = 0; i < GetSize(); ++i)
        if (Atom* atom = Get(i))
            collection.Add(atom);
}

void FusedAtoms::Merge(Atom& target, Atom& atom, bool perceive)
{
    // Read before the element changes, since the removal and the later re-creation of hydrogens
    // both depend on this earlier count.
    const bool hadHydrogens = target.GetNumHydrogens() > 0;
    const uint32_t oid = atom.GetOID();
    target.ChangeElement(atom.GetElementSymbol());
    if (hadHydrogens)
        target.RemoveHydrogens(Atom::AllAtoms);
    // A hydrogen bonded to target has gone with the others.
    if (Base::GetObject(oid) == &atom)
        target.Fuse(&atom);
    if (perceive)
        target.SetHybridization(Atom::Perceive);
    if (hadHydrogens)
        target.UpdateHydrogens(Atom::AllAtoms, true);
}

} // namespace Orlun_MolecularDataModel
