#include "chemistry/CleanAtoms.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/SetCollection.h"

#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

// Calls visit on every Atom3d below each object of the collection, the
// object itself included, depth first.
template <typename Visit>
void ForEachAtom(const OrdCollection& objects, Visit visit)
{
    for (int i = 0; i < objects.GetSize(); ++i) {
        const Object* object = objects.GetAt(i);
        if (object == nullptr)
            continue;
        DescendentIterator walk(object, Atom3d::classType, true);
        while (Object* atom = walk.GetNext())
            visit(static_cast<Atom3d*>(atom));
    }
}

} // namespace

CleanAtoms::CleanAtoms() = default;

CleanAtoms::~CleanAtoms() = default;

void CleanAtoms::SetApplyTo(const OrdCollection* move, const OrdCollection* fixed)
{
    ClearArrays();
    std::vector<Atom3d*> collected;
    if (move != nullptr) {
        // Every collected atom and its neighbours are marked as outside the
        // set: a neighbour's scratch word is read to find its number.
        ForEachAtom(*move, [&collected](Atom3d* atom) {
            collected.push_back(atom);
            SetIndex(atom, -1);
            for (int b = 0; b < atom->GetNumBonds(); ++b)
                SetIndex(atom->GetAttached(b), -1);
        });
    }
    if (!collected.empty()) {
        SetCollection fixedAtoms(47, 50);
        if (fixed != nullptr)
            ForEachAtom(*fixed, [&fixedAtoms](Atom3d* atom) { fixedAtoms.Add(atom); });
        InitArrays(static_cast<int>(collected.size()));
        for (Atom3d* atom : collected) {
            // An atom reached twice (below two objects to move) enters once.
            if (GetIndex(atom) >= 0 || SkipCarbonHydrogen(atom))
                continue;
            AddAtom(atom, fixedAtoms.IsMember(atom));
        }
    }
    Setup();
}

void CleanAtoms::SetApplyTo(Object* object)
{
    OrdCollection move;
    move.Add(object);
    SetApplyTo(&move, nullptr);
}

} // namespace Orlun_MolecularDataModel
