/*
 * Looks up each identifier and keeps only live atoms. It refreshes the ring flags of all their
 * molecules in one pass, then cleans fragments, recording each cleaned fragment's members in a
 * single set.
 */
#include "commands/FragmentClean.h"

#include "chemistry/CleanAtoms.h"
#include "commands/RingFlags.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/SetCollection.h"

using namespace Orlun_MolecularDataModel;

void FragmentClean::Clean(const std::vector<uint32_t>& oids)
{
    std::vector<Object*> atoms;
    for (const uint32_t oid : oids)
        if (Object* object = Object::GetObject(oid); object != nullptr && object->IsA(Atom::classType))
            atoms.push_back(object);
    RingFlags::Update(atoms);
    SetCollection cleaned;
    for (Object* atom : atoms) {
        // When two edited atoms share a fragment, the second is already in cleaned, so the
        // fragment is not cleaned twice.
        if (cleaned.IsMember(atom))
            continue;
        SetCollection fragment;
        static_cast<Atom*>(atom)->GetFragment(&fragment, nullptr, nullptr, nullptr, false);
        cleaned.Add(fragment);
        const OrdCollection fragmentAtoms(fragment);
        CleanAtoms clean;
        clean.SetApplyTo(&fragmentAtoms, nullptr);
        clean.Clean();
    }
}
