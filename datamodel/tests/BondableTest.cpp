// Objects that carry bonds: neighbours, making and fusing bonds, fragments and
// paths, and what an atom passes on to its bonds.

#include "AtomTestSupport.h"

#include "datamodel/objects/FilterId.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/SetCollection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;

std::vector<const Object*> Members(const BaseCollection& collection)
{
    std::vector<const Object*> members;
    for (POSITION pos = collection.GetStartPosition(); pos != nullptr;)
        members.push_back(collection.GetNext(pos));
    return members;
}

TEST(Bondable, NeighboursFollowTheBondOrder)
{
    Object root;
    Atom3d* a = NewAtom(root, "C");
    Atom3d* b = NewAtom(root, "C");
    Atom3d* c = NewAtom(root, "O");
    Atom3d* d = NewAtom(root, "N");
    // Bonds are made to b, c and d in that order, and the neighbour indices below follow that
    // making order.
    Bond* ab = a->MakeBond(b, Bond::Single);
    Bond* ac = a->MakeBond(c, Bond::Double);
    a->MakeBond(d, Bond::Single);

    ASSERT_EQ(a->GetNumBonds(), 3);
    EXPECT_EQ(a->GetNumAttached(), 3);
    EXPECT_EQ(a->GetAttached(0), b);
    EXPECT_EQ(a->GetAttached(1), c);
    EXPECT_EQ(a->GetAttached(2), d);
    EXPECT_EQ(c->GetAttached(0), a);
    // GetAttachedPosition gives the neighbour's index among the bonds, or -1 when the two atoms
    // are not bonded.
    EXPECT_EQ(a->GetAttachedPosition(c), 1);
    EXPECT_EQ(b->GetAttachedPosition(c), -1);
    // The array overload fills at most the count it is given and returns how many it wrote: here
    // two of a's three neighbours, in bond order.
    const Bondable* two[2] = {nullptr, nullptr};
    EXPECT_EQ(a->GetAttached(two, 2), 2);
    EXPECT_EQ(two[1], c);

    OrdCollection all;
    a->GetAttached(all);
    EXPECT_EQ(Members(all), (std::vector<const Object*>{b, c, d}));
    c->SetID(7);
    OrdCollection filtered;
    // FilterId(7, include) keeps only the neighbour whose ID is 7, so c alone passes, and the
    // collection keeps bond order.
    a->GetAttached(filtered, FilterId(7, Filter::include));
    EXPECT_EQ(Members(filtered), (std::vector<const Object*>{c}));

    EXPECT_EQ(a->FindBond(b), ab);
    EXPECT_EQ(c->FindBond(a), ac);
    EXPECT_TRUE(a->IsBonded(c));
    EXPECT_FALSE(b->IsBonded(c));
    // A terminal atom has exactly one bond: b has one, a has three.
    EXPECT_FALSE(a->IsTerminal());
    EXPECT_TRUE(b->IsTerminal());

    // In a ring: two bonds at least, one of them flagged.
    EXPECT_FALSE(a->IsInRing());
    ab->SetIsInRing(true);
    // b carries the flagged bond but has only that one bond, so the two-bond rule keeps it out of
    // the ring.
    EXPECT_TRUE(a->IsInRing());
    EXPECT_FALSE(b->IsInRing());
}

TEST(Bondable, MakeBondRetypesAnExistingBond)
{
    Object root;
    Atom3d* a = NewAtom(root, "C");
    Atom3d* b = NewAtom(root, "C");
    Bond* bond = a->MakeBond(b, Bond::Single);
    // Making the bond again from the other end returns the same Bond and changes its type in
    // place, so no second bond is added.
    EXPECT_EQ(b->MakeBond(a, Bond::Double), bond);
    EXPECT_EQ(bond->GetType(), Bond::Double);
    EXPECT_EQ(a->GetNumBonds(), 1);

    // A bond to an image of b in the next cell is another bond, found from
    // either end with the offsets seen from there.
    Bond* periodic = a->MakeBond(b, LatticeOffset(1, 0, 0), Bond::Single);
    ASSERT_NE(periodic, nullptr);
    EXPECT_NE(periodic, bond);
    // From b's side the same image lies at offset -1, so this names the periodic bond made above
    // and retypes it to Triple.
    EXPECT_EQ(b->MakeBond(a, LatticeOffset(-1, 0, 0), Bond::Triple), periodic);
    EXPECT_EQ(periodic->GetType(), Bond::Triple);
    EXPECT_EQ(a->GetNumBonds(), 2);
}

TEST(Bondable, MakeBondRefusesBondsThatCannotBeStored)
{
    Object root;
    Object elsewhere;
    Atom3d* a = NewAtom(root, "C");
    Atom3d* b = NewAtom(root, "C");
    Atom3d loose1(nullptr, "C");
    Atom3d loose2(nullptr, "C");
    // A null partner, the atom itself, and an image of itself in the next cell are all refused.
    EXPECT_EQ(a->MakeBond(nullptr, Bond::Single), nullptr);
    EXPECT_EQ(a->MakeBond(a, Bond::Single), nullptr);
    EXPECT_EQ(a->MakeBond(a, LatticeOffset(1, 0, 0), Bond::Single), nullptr);
    // Without a common ancestor a bond would have no parent.
    EXPECT_EQ(loose1.MakeBond(&loose2, Bond::Single), nullptr);
    // a sits under root but loose1 has no parent, so the two share no ancestor.
    EXPECT_EQ(a->MakeBond(&loose1, Bond::Single), nullptr);
    // Nor may it live in another tree than its atoms, whatever the kind of root.
    EXPECT_EQ(a->MakeBond(&elsewhere, b, Bond::Single), nullptr);
    TreeNode top1;
    TreeNode top2;
    auto* molecule = new Object(&top1);
    auto* other = new Object(&top2);
    Atom3d* m1 = NewAtom(*molecule, "C");
    // m1's tree ends at top1 while other hangs under top2, so the bond is refused. The second atom
    // is still made under molecule, but nothing is added under other.
    EXPECT_EQ(m1->MakeBond(other, NewAtom(*molecule, "C"), Bond::Single), nullptr);
    EXPECT_EQ(other->GetNumChildren(), 0);
    EXPECT_EQ(a->GetNumBonds() + loose1.GetNumBonds() + loose2.GetNumBonds(), 0);
    EXPECT_EQ(elsewhere.GetNumChildren(), 0);

    // No parent given: the common ancestor.
    Bond* bond = a->MakeBond(static_cast<Object*>(nullptr), b, Bond::Single);
    ASSERT_NE(bond, nullptr);
    EXPECT_EQ(bond->GetParent(), &root);
    Object* group = new Object(&root);
    Atom3d* c = NewAtom(*group, "C");
    // a sits in root and c in group, so their common ancestor, and the bond's parent, is root.
    EXPECT_EQ(a->MakeBond(c, Bond::Single)->GetParent(), &root);
    // An explicit parent in the same tree is accepted even though b lies outside group.
    EXPECT_EQ(c->MakeBond(group, b, Bond::Single)->GetParent(), group);
}

TEST(Bondable, DeletingAnAtomDeletesItsBonds)
{
    auto root = std::make_unique<Object>();
    const std::vector<Atom3d*> chain = NewChain(*root, 3);
    // A chain of three atoms has two bonds, and NewChain puts both bonds under root too, so root
    // has 5 children.
    EXPECT_EQ(root->GetNumChildren(), 5);
    // The bond is kept by OID rather than by pointer, because it is freed below and
    // Base::GetObject then returns null for it.
    const uint32_t bond = chain[0]->GetBond(0)->GetOID();
    delete chain[1];
    EXPECT_EQ(Base::GetObject(bond), nullptr);
    EXPECT_EQ(chain[0]->GetNumBonds(), 0);
    EXPECT_EQ(chain[2]->GetNumBonds(), 0);
    // Deleting the middle atom takes both of its bonds with it, leaving only the two end atoms.
    EXPECT_EQ(root->GetNumChildren(), 2);

    // A whole structure, atoms and bonds in any order among the children.
    const auto graph = NewRandomGraph(*root, 30, 60, 7);
    graph[3]->MakeBond(graph[4], Bond::Single);
    new Atom3d(root.get(), "O");
    // Destroying the root frees 30 random atoms, 60 bonds, one extra bond and one bondless atom,
    // with atoms and bonds interleaved in any order; the test passes if this teardown completes.
    root.reset();
}

TEST(Bondable, FuseKeepsTheNeighboursTypesAndRingFlags)
{
    Object root;
    Atom3d* fused = NewAtom(root, "C");
    Atom3d* n1 = NewAtom(root, "C");
    Atom3d* n2 = NewAtom(root, "O");
    Atom3d* n3 = NewAtom(root, "C");
    fused->MakeBond(n1, Bond::Single);
    fused->MakeBond(n2, Bond::Double)->SetIsInRing(true);
    fused->MakeBond(n3, Bond::Aromatic)->SetIsInRing(true);
    Atom3d* free = NewAtom(root, "C");
    // The OID is taken now because Fuse destroys fused.
    const uint32_t fusedOID = fused->GetOID();

    // free takes over every bond of fused, and fused itself is deleted.
    free->Fuse(fused);
    EXPECT_EQ(Base::GetObject(fusedOID), nullptr);
    ASSERT_EQ(free->GetNumBonds(), 3);
    const Bondable* neighbours[] = {n1, n2, n3};
    const Bond::BondType types[] = {Bond::Single, Bond::Double, Bond::Aromatic};
    const bool rings[] = {false, true, true};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(free->GetAttached(i), neighbours[i]);
        EXPECT_EQ(free->GetBond(i)->GetType(), types[i]);
        EXPECT_EQ(free->GetBond(i)->IsInRing(), rings[i]);
        // Each neighbour still has a single bond, now to free rather than a second one.
        EXPECT_EQ(neighbours[i]->GetNumBonds(), 1);
    }
    // Fusing an atom with itself is a no-op.
    free->Fuse(free);
    EXPECT_EQ(free->GetNumBonds(), 3);
}

TEST(Bondable, FusingABondedAtomMakesNoBondToItself)
{
    Object root;
    const std::vector<Atom3d*> chain = NewChain(root, 3);
    // In the chain 0-1-2, fusing 1 into 0 would turn bond 0-1 into a bond from 0 to itself, so it
    // is dropped. Root then holds atoms 0 and 2 and bond 0-2: 3 children, down from 5.
    chain[0]->Fuse(chain[1]);
    ASSERT_EQ(chain[0]->GetNumBonds(), 1);
    EXPECT_EQ(chain[0]->GetAttached(0), chain[2]);
    EXPECT_EQ(root.GetNumChildren(), 3);
}

// Ethanol: C1 with three hydrogens, C2 with two, the oxygen with one.
struct Ethanol {
    Object root;
    Atom3d* c1 = NewAtom(root, "C");
    Atom3d* c2 = NewAtom(root, "C");
    Atom3d* o = NewAtom(root, "O");
    Atom3d* ho = nullptr;
    Bond* co = nullptr;
    std::vector<Atom3d*> carbonSide;

    Ethanol()
    {
        c1->MakeBond(c2, Bond::Single);
        co = c2->MakeBond(o, Bond::Single);
        ho = NewAtom(root, "H");
        o->MakeBond(ho, Bond::Single);
        carbonSide = {c1, c2};
        // c1 is listed three times and c2 twice, which gives each carbon its hydrogens. carbonSide
        // ends with 7 atoms: both carbons and 5 hydrogens.
        for (Atom3d* carbon : {c1, c1, c1, c2, c2}) {
            carbonSide.push_back(NewAtom(root, "H"));
            carbon->MakeBond(carbonSide.back(), Bond::Single);
        }
    }
};

TEST(Bondable, AFragmentStopsAtItsStopAtoms)
{
    Ethanol ethanol;
    SetCollection stop;
    stop.Add(ethanol.o);
    for (bool include : {false, true}) {
        SCOPED_TRACE(include);
        SetCollection atoms;
        SetCollection bonds;
        // Walking from c1 with o as a stop atom gives the 7 carbon-side atoms, plus o when stops
        // are included. The 7 bonds are c1-c2, the five C-H bonds, and c-o, which is recorded on
        // the way into o even when o is left out; o-H is never reached.
        ethanol.c1->GetFragment(&atoms, &bonds, &stop, nullptr, include);
        EXPECT_EQ(atoms.GetSize(), include ? 8 : 7);
        for (Atom3d* atom : ethanol.carbonSide)
            EXPECT_TRUE(atoms.IsMember(atom));
        EXPECT_EQ(atoms.IsMember(ethanol.o), include);
        EXPECT_FALSE(atoms.IsMember(ethanol.ho));
        EXPECT_TRUE(bonds.IsMember(ethanol.co));
        EXPECT_EQ(bonds.GetSize(), 7);
    }
    // A stop bond is not crossed.
    SetCollection stopBonds;
    stopBonds.Add(ethanol.co);
    SetCollection atoms;
    // A stop bond is neither crossed nor, with includeStops false, recorded, so o and its hydrogen
    // stay out and 7 atoms remain.
    ethanol.c1->GetFragment(&atoms, nullptr, nullptr, &stopBonds, false);
    EXPECT_EQ(atoms.GetSize(), 7);
    // With no stops the walk reaches the hydroxyl hydrogen through o; an atom with no bonds is in
    // no fragment with c1.
    EXPECT_TRUE(ethanol.c1->IsInSameFragment(ethanol.ho));
    Atom3d* apart = NewAtom(ethanol.root, "O");
    EXPECT_FALSE(ethanol.c1->IsInSameFragment(apart));
}

// The fragment walk as a plain recursion.
void RecursiveFragment(const Bondable* object, std::vector<const Object*>& atoms, std::vector<const Object*>& bonds,
                       const std::set<const Object*>& stopAtoms, const std::set<const Object*>& stopBonds,
                       bool includeStops)
{
    // Adds o only if it is not already in the list, so each atom or bond appears once, in
    // first-reached order.
    auto add = [](std::vector<const Object*>& list, const Object* o) {
        if (std::find(list.begin(), list.end(), o) == list.end())
            list.push_back(o);
    };
    // A stop atom ends this branch; it is listed only when includeStops is set.
    if (stopAtoms.count(object)) {
        if (includeStops)
            add(atoms, object);
        return;
    }
    add(atoms, object);
    for (int i = 0; i < object->GetNumBonds(); ++i) {
        const Bond* bond = object->GetBond(i);
        // A stop bond is never crossed, and is recorded only when includeStops is set.
        if (stopBonds.count(bond)) {
            if (includeStops)
                add(bonds, bond);
            continue;
        }
        // A bond already in the list was crossed before, which ends cycles. A revisited atom can
        // still scan its other bonds, so the walk is a depth-first search by bonds.
        if (std::find(bonds.begin(), bonds.end(), bond) == bonds.end()) {
            bonds.push_back(bond);
            RecursiveFragment(object->GetAttached(i), atoms, bonds, stopAtoms, stopBonds, includeStops);
        }
    }
}

TEST(Bondable, TheFragmentWalkKeepsTheOrderOfTheRecursion)
{
    // Forty random graphs of 12 atoms and 18 bonds. Even seeds stop at atom seed % 12; multiples
    // of 3 stop atoms[5]'s first bond; stops are included when seed % 5 is 0 or 1. Seed 6, for
    // example, has both kinds of stop and includes them.
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        Object root;
        const auto atoms = NewRandomGraph(root, 12, 18, seed);
        SetCollection stopAtoms;
        SetCollection stopBonds;
        std::set<const Object*> stopAtomSet;
        std::set<const Object*> stopBondSet;
        if (seed % 2 == 0) {
            stopAtoms.Add(atoms[seed % 12]);
            stopAtomSet.insert(atoms[seed % 12]);
        }
        if (seed % 3 == 0 && atoms[5]->GetNumBonds() > 0) {
            stopBonds.Add(atoms[5]->GetBond(0));
            stopBondSet.insert(atoms[5]->GetBond(0));
        }
        const bool include = seed % 5 < 2;
        SetCollection walkedAtoms;
        SetCollection walkedBonds;
        atoms[0]->GetFragment(&walkedAtoms, &walkedBonds, &stopAtoms, &stopBonds, include);
        std::vector<const Object*> expectedAtoms;
        std::vector<const Object*> expectedBonds;
        RecursiveFragment(atoms[0], expectedAtoms, expectedBonds, stopAtomSet, stopBondSet, include);
        // Members compares iteration order as well as contents, so GetFragment must list atoms and
        // bonds in the recursion's order.
        EXPECT_EQ(Members(walkedAtoms), expectedAtoms);
        EXPECT_EQ(Members(walkedBonds), expectedBonds);
    }
}

// Reference for HasPathOfLength, where n counts the atoms on the walk, both ends included. With n
// of 0 or 1 only from itself matches. Reaching to early ends the walk and succeeds only when
// allowShorter is set. Otherwise each neighbour is tried with n - 1, including the one just come
// from.
bool RecursivePath(const Bondable* from, const Bondable* to, int n, bool allowShorter)
{
    if (n <= 1)
        return from == to;
    if (from == to)
        return allowShorter;
    for (int i = 0; i < from->GetNumBonds(); ++i)
        if (RecursivePath(from->GetAttached(i), to, n - 1, allowShorter))
            return true;
    return false;
}

TEST(Bondable, PathsOfALength)
{
    Object root;
    const auto pair = NewChain(root, 2);
    EXPECT_TRUE(pair[0]->HasPathOfLength(pair[0], 1, false));
    EXPECT_FALSE(pair[0]->HasPathOfLength(pair[1], 1, true));
    // For the pair, n=2 steps from 0 to 1 and succeeds. With n=3 the walk meets atom 1 after one
    // step with n=2 left, so it returns allowShorter: false here, true on the next line.
    EXPECT_TRUE(pair[0]->HasPathOfLength(pair[1], 2, false));
    EXPECT_FALSE(pair[0]->HasPathOfLength(pair[1], 3, false));
    // The walk reaches the other atom with a step to spare.
    EXPECT_TRUE(pair[0]->HasPathOfLength(pair[1], 3, true));
    // Stepping back along a bond counts; passing the other atom ends a walk.
    const auto chain = NewChain(root, 3);
    // 0-1-0-1-2 is a walk of 5 atoms. In a chain, atoms 0 and 2 need an even number of steps, so
    // n=4 fails: 0-1-2 reaches 2 too early, and no other walk ends there.
    EXPECT_TRUE(chain[0]->HasPathOfLength(chain[2], 5, false));
    EXPECT_FALSE(chain[0]->HasPathOfLength(chain[2], 4, false));

    // Fifteen random graphs of 8 atoms and 11 bonds are compared with the reference for every pair
    // of atoms, for n from 0 to 6 and both flags. ASSERT stops at the first mismatch and prints
    // the seed, n and flag.
    for (uint32_t seed = 1; seed <= 15; ++seed) {
        Object graph;
        const auto atoms = NewRandomGraph(graph, 8, 11, seed);
        for (const Atom3d* from : atoms)
            for (const Atom3d* to : atoms)
                for (int n = 0; n <= 6; ++n)
                    for (bool shorter : {false, true})
                        ASSERT_EQ(from->HasPathOfLength(to, n, shorter), RecursivePath(from, to, n, shorter))
                            << seed << " " << n << " " << shorter;
    }
}

TEST(Bondable, ActivationAndClippingReachTheBonds)
{
    Object root;
    const auto pair = NewChain(root, 2);
    Bond* bond = pair[0]->GetBond(0);
    // Deactivating an atom deactivates its bonds, and activating it again restores them.
    pair[0]->Deactivate();
    EXPECT_FALSE(bond->IsObjectActive());
    pair[0]->Activate();
    EXPECT_TRUE(bond->IsObjectActive());

    // Clipped exactly when both atoms are.
    pair[0]->SetClipped(true);
    EXPECT_FALSE(bond->IsClipped());
    pair[1]->SetClipped(true);
    EXPECT_TRUE(bond->IsClipped());
    pair[0]->SetClipped(false);
    EXPECT_FALSE(bond->IsClipped());
}

TEST(Bondable, VisibleBonds)
{
    Object root;
    Atom3d* lone = NewAtom(root, "C");
    EXPECT_TRUE(lone->HasNoVisibleBonds());
    const auto pair = NewChain(root, 2);
    EXPECT_FALSE(pair[0]->HasNoVisibleBonds());
    // Once the partner is made invisible, the bond no longer counts as visible for pair[0].
    pair[1]->SetInvisible(false);
    EXPECT_TRUE(pair[0]->HasNoVisibleBonds());
    pair[1]->SetVisible(false);
    // The partner is visible again, but an inactive bond does not count as visible either.
    pair[0]->GetBond(0)->Deactivate();
    EXPECT_TRUE(pair[0]->HasNoVisibleBonds());
}

TEST(Bondable, SelectingBothAtomsSelectsTheirBond)
{
    Object root;
    const auto chain = NewChain(root, 3);
    Bond* first = chain[0]->GetBond(0);
    Bond* second = chain[2]->GetBond(0);
    chain[0]->Select(false);
    EXPECT_FALSE(first->IsSelected());
    // The bond is selected only once both of its atoms are; bond 1-2 stays clear because chain[2]
    // is not selected.
    chain[1]->Select(false);
    EXPECT_TRUE(first->IsSelected());
    EXPECT_FALSE(second->IsSelected());
    // Unselecting an atom leaves the bond selected.
    chain[0]->UnSelect(false);
    EXPECT_TRUE(first->IsSelected());

    first->UnSelect(false);
    chain[1]->UnSelect(false);
    chain[0]->Select(false);
    // Selecting an atom that is selected already changes nothing.
    chain[1]->Select(false);
    // Both atoms are now selected; the bond is cleared by hand so that the repeated Select of
    // chain[1] can be shown not to set it again.
    first->UnSelect(false);
    chain[1]->Select(false);
    EXPECT_FALSE(first->IsSelected());
}

TEST(Bondable, CopiesKeepTheBondOrderAndOnlyInnerBonds)
{
    // The bonds of a are made in one order and lie in the tree in the other.
    Object root;
    Object* molecule = new Object(&root);
    Object* early = new Object(molecule);
    Atom3d* a = NewAtom(*molecule, "C");
    Atom3d* b = NewAtom(*molecule, "N");
    Atom3d* c = NewAtom(*molecule, "O");
    // Children of molecule are early(0), a(1), b(2), c(3), late(4). Bond a-b is made first but
    // lives in late; a-c is made second and lives in early.
    Object* late = new Object(molecule);
    a->MakeBond(late, b, Bond::Single);
    a->MakeBond(early, c, Bond::Double);
    std::unique_ptr<Object> copy(molecule->TreeCopy());
    const auto* a2 = static_cast<const Atom3d*>(copy->GetChild(1));
    ASSERT_EQ(a2->GetNumBonds(), 2);
    // The copy keeps a's bond order, b then c, and not the tree order of the bonds. The Double
    // bond's parent is the copy of early.
    EXPECT_EQ(a2->GetAttached(0), copy->GetChild(2));
    EXPECT_EQ(a2->GetAttached(1), copy->GetChild(3));
    EXPECT_EQ(a2->GetBond(1)->GetType(), Bond::Double);
    EXPECT_EQ(a2->GetBond(1)->GetParent(), copy->GetChild(0));

    // A copied subtree that holds one atom of a bond holds no bond.
    Object* group = new Object(&root);
    Atom3d* inside = NewAtom(*group, "C");
    // This bond's parent is root, the common ancestor, so a copy of group does not hold it; the
    // bond to H lives in group and is copied.
    inside->MakeBond(a, Bond::Single);
    inside->MakeBond(group, NewAtom(*group, "H"), Bond::Single);
    std::unique_ptr<Object> part(group->TreeCopy());
    const auto* inside2 = static_cast<const Atom3d*>(part->GetChild(0));
    ASSERT_EQ(inside2->GetNumBonds(), 1);
    EXPECT_EQ(inside2->GetAttached(0), part->GetChild(1));
}

TEST(Bondable, ALongChainIsWalkedAndFreed)
{
    constexpr int length = 100000;
    auto root = std::make_unique<Object>();
    const auto chain = NewChain(*root, length);
    SetCollection atoms;
    SetCollection bonds;
    // 100000 atoms and 99999 bonds are gathered in one walk; the fragment and path queries must
    // handle the full chain length as well.
    chain.front()->GetFragment(&atoms, &bonds, nullptr, nullptr, false);
    EXPECT_EQ(atoms.GetSize(), length);
    EXPECT_EQ(bonds.GetSize(), length - 1);
    EXPECT_TRUE(chain.front()->IsInSameFragment(chain.back()));
    // chain[0] to chain[40] along the chain is 41 atoms. With 40 atoms the walk ends at chain[39],
    // so it fails even with allowShorter.
    EXPECT_TRUE(chain.front()->HasPathOfLength(chain[40], 41, false));
    EXPECT_FALSE(chain.front()->HasPathOfLength(chain[40], 40, true));
    root.reset();
}

TEST(Bondable, ALongChainIsCopied)
{
    // Longer than a recursion along the bonds could follow.
    constexpr int length = 30000;
    Object root;
    NewChain(root, length);
    std::unique_ptr<Object> copy(root.TreeCopy());
    // 30000 atoms plus 29999 bonds.
    ASSERT_EQ(copy->GetNumChildren(), 2 * length - 1);
    const auto* first = static_cast<const Atom3d*>(copy->GetChild(0));
    EXPECT_EQ(first->GetAttached(0), copy->GetChild(1));
    // The indices put atom0 and atom1 first, then each bond followed by its next atom, so atom k
    // (k >= 1) is child 2k-1. Child 2*length-3 is therefore the last atom.
    EXPECT_TRUE(first->IsInSameFragment(static_cast<const Atom3d*>(copy->GetChild(2 * length - 3))));
}

} // namespace
} // namespace Orlun_MolecularDataModel
