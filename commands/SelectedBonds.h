#pragma once
// What the commands that edit each selected bond share.

#include "core/OIDArray.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/TreeRoot.h"

namespace SelectedBonds {

using namespace Orlun_MolecularDataModel;

// The atom at a bond's end; null for any other bondable.
inline Atom* AtomOf(Bondable* end)
{
    return end != nullptr && end->IsA(Atom::classType) ? static_cast<Atom*>(end) : nullptr;
}

inline bool AnySelected(const ChemDoc* doc)
{
    return doc != nullptr && doc->GetTreeRoot()->IsAnySelected(FilterType(Bond::classType, Filter::include));
}

// Calls edit on each selected bond that still exists when its turn comes: an
// edit may delete bonds selected after it.
template <typename Edit>
void ForEach(ChemDoc& doc, Edit edit)
{
    OIDArray oids;
    doc.GetTreeRoot()->GetSelectionSetOIDArray(oids);
    for (const uint32_t oid : oids) {
        Object* object = Object::GetObject(oid);
        if (object != nullptr && object->IsA(Bond::classType))
            edit(*static_cast<Bond*>(object));
    }
}

} // namespace SelectedBonds
