/*
 * Checks and performs the fusion of two fragments picked by the selection. IsSuitable and Do both
 * read the selected atoms and bonds through GetSelection, and for two bonds both call
 * GetBondObjects to decide which ends of the second bond meet which atoms of the first. Do runs
 * IsSuitable again before changing anything. It then merges the second molecule into the first,
 * collects the moving atom's fragment, hands it to FuseChain for two atoms or FuseFragment for two
 * bonds, and refreshes the ring flags last.
 */
#include "commands/CmdFuse.h"

#include "commands/RingFlags.h"
#include "commands/SeededRandom.h"
#include "commands/SelectedBonds.h"
#include "core/Random.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/SetCollection.h"
#include "datamodel/objects/TreeRoot.h"

using namespace Orlun_MolecularDataModel;
using SelectedBonds::AtomOf;

namespace {

bool IsHydrogen(const Atom* atom)
{
    return atom->GetAtomicNumber() == 1;
}

// The nearest ancestor that is a Molecule; null for an atom outside any molecule, which IsSuitable
// rejects.
Object* MoleculeOf(const Object* object)
{
    return object->FindAncestor(FilterType(Molecule::classType, Filter::include));
}

// One of the molecules lies below the other: merging would delete both.
bool Nested(const Object* a, const Object* b)
{
    for (const Object* up = a->GetParent(); up != nullptr; up = up->GetParent())
        if (up == b)
            return true;
    for (const Object* up = b->GetParent(); up != nullptr; up = up->GetParent())
        if (up == a)
            return true;
    return false;
}

int AtomChildren(const Object* parent)
{
    return parent != nullptr ? parent->GetNumChildren(Atom::classType) : 0;
}

// The selected atoms and bonds, in tree order.
void GetSelection(const ChemDoc* doc, OrdCollection& atoms, OrdCollection& bonds)
{
    TreeRoot* root = doc->GetTreeRoot();
    root->GetSelectionSet(atoms, Atom::classType, TreeRoot::allObjects);
    root->GetSelectionSet(bonds, Bond::classType, TreeRoot::allObjects);
}

// Of the selected atoms p and q, one bonded to end other than partner; null when neither is.
Atom* SelectedNeighbour(const Bondable* end, const Bondable* partner, Atom* p, Atom* q)
{
    // Tries p before q, so when both are bonded to end, p is returned; excluding partner keeps the
    // bond's own other end from counting as a neighbour.
    for (Atom* candidate : {p, q})
        if (candidate != partner && end->IsBonded(candidate))
            return candidate;
    return nullptr;
}

} // namespace

// Each new command starts from the default seed, and copies carry the same value into Do.
CmdFuse::CmdFuse() : m_seed(RandomInteger::GetDefaultSeed()) {}

CmdFuse::~CmdFuse() = default;

Command* CmdFuse::Create(const char*)
{
    return new CmdFuse;
}

Command* CmdFuse::Copy() const
{
    return new CmdFuse(*this);
}

bool CmdFuse::DisplayWaitCursor(ChemDoc*) const
{
    return true;
}

std::string CmdFuse::GetName() const
{
    return "Fuse";
}

std::string CmdFuse::GetMenuName(const ChemDoc* doc) const
{
    if (doc != nullptr && doc->GetTreeRoot()->GetNumSelected(Bond::classType, TreeRoot::allObjects) == 2)
        return "&Fuse Bonds";
    return "&Fuse Atoms";
}

bool CmdFuse::GetBondObjects(const OrdCollection& atoms, const OrdCollection& bonds, Bond*& firstBond,
                             Bond*& secondBond, Atom*& firstEnd, Atom*& secondEnd, Atom*& firstReference,
                             Atom*& secondReference) const
{
    // Every output is cleared first, so each false return below leaves them null.
    firstBond = secondBond = nullptr;
    firstEnd = secondEnd = firstReference = secondReference = nullptr;
    if (bonds.GetSize() != 2 || (atoms.GetSize() != 0 && atoms.GetSize() != 2))
        return false;
    auto* bond1 = static_cast<Bond*>(bonds[0]);
    auto* bond2 = static_cast<Bond*>(bonds[1]);
    Atom* a1 = AtomOf(bond1->GetAtom1());
    Atom* a2 = AtomOf(bond1->GetAtom2());
    Atom* b1 = AtomOf(bond2->GetAtom1());
    Atom* b2 = AtomOf(bond2->GetAtom2());
    if (a1 == nullptr || a2 == nullptr || b1 == nullptr || b2 == nullptr)
        return false;
    // With no atoms selected, the second bond lands in stored order: b1 on a1 and b2 on a2, with
    // no reference atoms.
    if (atoms.GetSize() == 0) {
        firstBond = bond1;
        secondBond = bond2;
        firstEnd = b1;
        secondEnd = b2;
        return true;
    }
    auto* p = static_cast<Atom*>(atoms[0]);
    auto* q = static_cast<Atom*>(atoms[1]);
    const auto onFirst = [&](const Atom* atom) { return atom == a1 || atom == a2; };
    const auto onSecond = [&](const Atom* atom) { return atom == b1 || atom == b2; };
    // The selected atom that lies on the first bond when the other one lies on the second; null
    // when the two atoms are not one on each bond.
    Atom* selectedOnFirst = onFirst(p) && onSecond(q) ? p : onFirst(q) && onSecond(p) ? q : nullptr;
    if (selectedOnFirst != nullptr) {
        Atom* selectedOnSecond = selectedOnFirst == p ? q : p;
        // Example: with a2 and b1 selected, firstEnd becomes b1 and secondEnd b2, and the swap
        // below turns them into b2 and b1, so b1 lands on a2.
        firstEnd = selectedOnSecond;
        secondEnd = selectedOnSecond == b1 ? b2 : b1;
        // The selected ends land on each other.
        if (selectedOnFirst == a2)
            std::swap(firstEnd, secondEnd);
        firstBond = bond1;
        secondBond = bond2;
        return true;
    }
    // Otherwise the atoms are read as neighbours: a selected atom bonded to a1 or a2 becomes the
    // first reference, and when both ends have one, the one at a2 wins.
    Atom* reference1 = SelectedNeighbour(a1, a2, p, q);
    if (Atom* found = SelectedNeighbour(a2, a1, p, q))
        reference1 = found;
    Atom* reference2 = nullptr;
    // The end of the second bond that has a selected neighbour becomes firstEnd; when b1 and b2
    // both have one, b2 and its neighbour win.
    if (Atom* found = SelectedNeighbour(b1, b2, p, q)) {
        firstEnd = b1;
        secondEnd = b2;
        reference2 = found;
    }
    if (Atom* found = SelectedNeighbour(b2, b1, p, q)) {
        firstEnd = b2;
        secondEnd = b1;
        reference2 = found;
    }
    // Both bonds need a reference and the two must be different atoms; otherwise the partly set
    // ends are cleared again before the false return.
    if (reference1 == nullptr || reference2 == nullptr || reference1 == reference2) {
        firstEnd = secondEnd = nullptr;
        return false;
    }
    firstBond = bond1;
    secondBond = bond2;
    firstReference = reference1;
    secondReference = reference2;
    return true;
}

bool CmdFuse::IsSuitable(const ChemDoc* doc) const
{
    if (doc == nullptr)
        return false;
    OrdCollection atoms;
    OrdCollection bonds;
    GetSelection(doc, atoms, bonds);
    if (atoms.GetSize() == 2 && bonds.GetSize() == 0) {
        auto* a = static_cast<Atom*>(atoms[0]);
        auto* b = static_cast<Atom*>(atoms[1]);
        const Object* parentA = a->GetParent();
        const Object* parentB = b->GetParent();
        // Two atoms under one parent need more than three atom children there (4 passes, 3 fails);
        // under different parents, each parent needs at least two.
        const bool enoughAtoms = parentA == parentB ? AtomChildren(parentA) > 3
                                                    : AtomChildren(parentA) >= 2 && AtomChildren(parentB) >= 2;
        const Object* moleculeA = MoleculeOf(a);
        const Object* moleculeB = MoleculeOf(b);
        return !a->IsBonded(b) && !a->IsInSameFragment(b) && moleculeA != nullptr && moleculeB != nullptr &&
               moleculeA != moleculeB && !Nested(moleculeA, moleculeB) && !IsHydrogen(a) && !IsHydrogen(b) && enoughAtoms;
    }
    Bond* firstBond = nullptr;
    Bond* secondBond = nullptr;
    Atom* ends[2] = {nullptr, nullptr};
    Atom* references[2] = {nullptr, nullptr};
    if (!GetBondObjects(atoms, bonds, firstBond, secondBond, ends[0], ends[1], references[0], references[1]))
        return false;
    // The bond's atoms take the ends' places: a hydrogen cannot land on a hydrogen.
    Atom* target1 = AtomOf(firstBond->GetAtom1());
    Atom* target2 = AtomOf(firstBond->GetAtom2());
    // Only the first bond's atom1 and ends[0] are compared for fragment and molecule, because
    // ends[0] is the atom Do fuses onto that atom.
    const Object* moleculeA = MoleculeOf(target1);
    const Object* moleculeB = MoleculeOf(ends[0]);
    return !target1->IsInSameFragment(ends[0]) && moleculeA != nullptr && moleculeB != nullptr &&
           !Nested(moleculeA, moleculeB) && !(IsHydrogen(target1) && IsHydrogen(ends[0])) && !(IsHydrogen(target2) && IsHydrogen(ends[1]));
}

bool CmdFuse::Do(ChemDoc* doc)
{
    if (!IsSuitable(doc))
        return false;
    // Built from the kept seed and alive until Do returns, across the fusion calls below.
    const SeededRandom random(m_seed);
    OrdCollection atoms;
    OrdCollection bonds;
    GetSelection(doc, atoms, bonds);
    Atom* a = nullptr;
    Atom* b = nullptr;
    Bond* firstBond = nullptr;
    Bond* secondBond = nullptr;
    Atom* ends[2] = {nullptr, nullptr};
    Atom* references[2] = {nullptr, nullptr};
    if (bonds.GetSize() == 0) {
        a = static_cast<Atom*>(atoms[0]);
        b = static_cast<Atom*>(atoms[1]);
        // b's fragment is the one passed for fusing; when only b is in a ring, the swap makes that
        // ring atom a, so its fragment is not the one passed.
        if (!a->IsInRing() && b->IsInRing())
            std::swap(a, b);
    } else {
        GetBondObjects(atoms, bonds, firstBond, secondBond, ends[0], ends[1], references[0], references[1]);
        a = AtomOf(firstBond->GetAtom1());
        b = ends[0];
    }
    Object* moleculeA = MoleculeOf(a);
    Object* moleculeB = MoleculeOf(b);
    if (moleculeA != moleculeB) {
        // Molecules are merged first, so the moved atoms already sit in moleculeA when the
        // fragment is fused; equal molecules are left alone.
        moleculeB->MoveChildren(moleculeA);
        delete moleculeB;
    }
    SetCollection fragmentSet;
    // The fragment is copied into an ordered collection so that b's position in it can be passed
    // to FuseChain as index.
    b->GetFragment(&fragmentSet, nullptr, nullptr, nullptr, false);
    OrdCollection fragment(fragmentSet);
    if (firstBond == nullptr) {
        int index = -1;
        for (int i = 0; i < fragment.GetSize() && index < 0; ++i)
            if (fragment[i] == b)
                index = i;
        a->FuseChain(fragment, 0.0f, index);
    } else {
        firstBond->FuseFragment(fragment, 0.0f, ends[0], ends[1], references[0], references[1]);
    }
    // Ring flags are brought up to date from a after the new bonds are made.
    RingFlags::Update({a});
    return true;
}
