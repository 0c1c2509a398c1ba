// Walks along the bond graph: orders, depths and parents against a plain walk
// of index lists, stop sets, walks within a set, replay and copies, and a long
// chain.

#include "AtomTestSupport.h"

#include "datamodel/objects/AtomIterator.h"
#include "datamodel/objects/BondIterator.h"
#include "datamodel/objects/SetCollection.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;

// One entry per visit, kept in three parallel lists so that two walks compare in one step.
struct Walk {
    std::vector<const Object*> objects;
    std::vector<int> depths;
    std::vector<const Object*> parents;
    bool operator==(const Walk&) const = default;
};

// Drains the iterator until GetNext returns null, reading depth and parent after each step.
Walk Replay(GraphIterator& iterator)
{
    Walk walk;
    while (Object* object = iterator.GetNext()) {
        walk.objects.push_back(object);
        walk.depths.push_back(iterator.GetDepth());
        walk.parents.push_back(iterator.GetParent());
    }
    return walk;
}

// The walk of the rules over lists of neighbours, with maps in place of marks.
Walk PlainWalk(const std::map<const Object*, std::vector<const Object*>>& neighbours, const Object* start,
               bool breadthFirst, const std::set<const Object*>& stops, bool includeStop)
{
    // Depth -1 means found but not yet visited, and a missing entry means not yet found. The start
    // has no parent.
    std::map<const Object*, const Object*> parent{{start, nullptr}};
    std::map<const Object*, int> depth{{start, -1}};
    // Breadth-first appends to the back, which makes a queue; depth-first pushes to the front,
    // which makes a stack.
    std::deque<const Object*> work{start};
    Walk walk;
    while (!work.empty()) {
        const Object* object = work.front();
        work.pop_front();
        // An object can sit in the work list more than once, so entries already visited are
        // dropped.
        if (depth[object] >= 0)
            continue;
        const bool stop = stops.count(object) != 0;
        // An excluded stop object is neither visited nor expanded, and its depth stays -1, so each
        // later entry for it is dropped here again.
        if (stop && !includeStop)
            continue;
        // Depth is the parent's plus one, and the start is 0.
        depth[object] = parent[object] == nullptr ? 0 : depth[parent[object]] + 1;
        walk.objects.push_back(object);
        walk.depths.push_back(depth[object]);
        walk.parents.push_back(parent[object]);
        // An included stop object is visited, but its neighbours are not followed.
        if (stop)
            continue;
        for (const Object* next : neighbours.at(object)) {
            // A new neighbour takes this object as its parent. A visited one is skipped. A
            // neighbour found but not yet visited gets this object as its parent only in
            // depth-first order, since the latest push is popped first; breadth-first keeps the
            // first finder, which is no farther away.
            if (!depth.count(next)) {
                depth[next] = -1;
                parent[next] = object;
            } else if (depth[next] >= 0) {
                continue;
            } else if (!breadthFirst) {
                parent[next] = object;
            }
            if (breadthFirst)
                work.push_back(next);
            else
                work.push_front(next);
        }
    }
    return walk;
}

std::map<const Object*, std::vector<const Object*>> AtomNeighbours(const std::vector<Atom3d*>& atoms)
{
    std::map<const Object*, std::vector<const Object*>> neighbours;
    for (const Atom3d* atom : atoms)
        for (int i = 0; i < atom->GetNumAttached(); ++i)
            neighbours[atom].push_back(atom->GetAttached(i));
    // Gives every atom an entry, even one with nothing attached, so that neighbours.at finds it.
    for (const Atom3d* atom : atoms)
        neighbours[atom];
    return neighbours;
}

std::map<const Object*, std::vector<const Object*>> BondNeighbours(const std::vector<Atom3d*>& atoms)
{
    std::map<const Object*, std::vector<const Object*>> neighbours;
    for (const Atom3d* atom : atoms)
        for (int i = 0; i < atom->GetNumBonds(); ++i) {
            const Bond* bond = atom->GetBond(i);
            // A bond's neighbours are all bonds at either of its atoms, the bond itself included.
            // A list already filled from the bond's other atom is not built again.
            std::vector<const Object*>& list = neighbours[bond];
            if (!list.empty())
                continue;
            for (const Bondable* end : {bond->GetAtom1(), bond->GetAtom2()})
                for (int j = 0; j < end->GetNumBonds(); ++j)
                    list.push_back(end->GetBond(j));
        }
    return neighbours;
}

TEST(GraphIterator, AChainAndARingBreadthFirst)
{
    Object root;
    const auto chain = NewChain(root, 5);
    // Whatever the slots hold before, the walk starts from cleared marks.
    int junk = 7;
    chain[3]->SetTempData(&junk, false);
    AtomIterator walk(chain[0], GraphIterator::BreadthFirst, nullptr, false);
    // The count is known before the first GetNext: all 5 atoms of the chain.
    EXPECT_EQ(walk.GetNumToVisit(), 5);
    const Walk expected{{chain[0], chain[1], chain[2], chain[3], chain[4]},
                        {0, 1, 2, 3, 4},
                        {nullptr, chain[0], chain[1], chain[2], chain[3]}};
    EXPECT_EQ(Replay(walk), expected);

    Object ringRoot;
    const auto ring = NewChain(ringRoot, 6);
    ring[5]->MakeBond(ring[0], Bond::Single);
    AtomIterator around(ring[0], GraphIterator::BreadthFirst, nullptr, false);
    // From ring[0] the two neighbours are at depth 1, then two at depth 2, and ring[3], opposite,
    // at depth 3.
    EXPECT_EQ(Replay(around).depths, (std::vector<int>{0, 1, 1, 2, 2, 3}));
}

TEST(GraphIterator, AStopAtomEndsTheWalkThere)
{
    Object root;
    const auto chain = NewChain(root, 5);
    SetCollection stop;
    stop.Add(chain[2]);
    AtomIterator without(chain[0], GraphIterator::BreadthFirst, &stop, false);
    // Without inclusion the walk halts before chain[2]. With inclusion chain[2] is visited, but
    // chain[3] beyond it is not.
    EXPECT_EQ(Replay(without).objects, (std::vector<const Object*>{chain[0], chain[1]}));
    AtomIterator with(chain[0], GraphIterator::DepthFirst, &stop, true);
    EXPECT_EQ(Replay(with).objects, (std::vector<const Object*>{chain[0], chain[1], chain[2]}));
    // A start in the stop set gives nothing, unless included.
    EXPECT_EQ(AtomIterator(chain[2], GraphIterator::BreadthFirst, &stop, false).GetNumToVisit(), 0);
    EXPECT_EQ(AtomIterator(chain[2], GraphIterator::BreadthFirst, &stop, true).GetNumToVisit(), 1);

    // On a ring the stop atom is reached from both sides: it is visited once.
    Object ringRoot;
    const auto ring = NewChain(ringRoot, 6);
    ring[5]->MakeBond(ring[0], Bond::Single);
    SetCollection opposite;
    opposite.Add(ring[3]);
    for (auto traverse : {GraphIterator::BreadthFirst, GraphIterator::DepthFirst}) {
        AtomIterator twice(ring[0], traverse, &opposite, true);
        const Walk walk = Replay(twice);
        // Every atom is still reached: the ones past ring[3] come round the other side of the
        // ring.
        EXPECT_EQ(walk.objects.size(), 6u);
        EXPECT_EQ(std::count(walk.objects.begin(), walk.objects.end(), ring[3]), 1);
    }
}

TEST(GraphIterator, ALoneBondAndEmptyWalks)
{
    Object root;
    const auto pair = NewChain(root, 2);
    // A bond whose atoms have no other bonds: one visit at depth 0 with no parent, and further
    // calls keep returning null.
    BondIterator bonds(pair[0]->GetBond(0), GraphIterator::BreadthFirst, nullptr, false);
    ASSERT_EQ(bonds.GetNumToVisit(), 1);
    EXPECT_EQ(bonds.GetNext(), pair[0]->GetBond(0));
    EXPECT_EQ(bonds.GetDepth(), 0);
    EXPECT_EQ(bonds.GetParent(), nullptr);
    EXPECT_EQ(bonds.GetNext(), nullptr);
    EXPECT_EQ(bonds.GetNext(), nullptr);
    // A null start atom gives a walk with nothing to visit.
    EXPECT_EQ(AtomIterator(static_cast<const Atom*>(nullptr), GraphIterator::BreadthFirst, nullptr, false)
                  .GetNumToVisit(),
              0);
    Atom3d* lone = NewAtom(root, "C");
    AtomIterator alone(lone, GraphIterator::DepthFirst, nullptr, false);
    EXPECT_EQ(Replay(alone).objects, (std::vector<const Object*>{lone}));
}

TEST(GraphIterator, ResetReplaysAndCopiesContinue)
{
    Object root;
    const auto atoms = NewRandomGraph(root, 10, 14, 3);
    AtomIterator walk(atoms[0], GraphIterator::DepthFirst, nullptr, false);
    const Walk first = Replay(walk);
    // After Reset the same walk comes again, with the same depths and parents.
    walk.Reset();
    EXPECT_EQ(Replay(walk), first);
    walk.Reset();
    walk.GetNext();
    walk.GetNext();
    // A copy taken partway through continues from the same point, with the same next object and
    // depth.
    std::unique_ptr<Iterator> copy(walk.Copy());
    EXPECT_EQ(copy->GetNext(), walk.GetNext());
    EXPECT_EQ(static_cast<GraphIterator&>(*copy).GetDepth(), walk.GetDepth());
}

TEST(GraphIterator, RandomGraphsWalkAsThePlainWalk)
{
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        Object root;
        const auto atoms = NewRandomGraph(root, 14, 20, seed);
        const auto atomNeighbours = AtomNeighbours(atoms);
        const auto bondNeighbours = BondNeighbours(atoms);
        SetCollection stopAtoms;
        SetCollection stopBonds;
        std::set<const Object*> stopAtomSet;
        std::set<const Object*> stopBondSet;
        // Stop atoms at indices 1, 6 and 11, and for each one with bonds its first bond as a stop
        // bond.
        for (int i = 1; i < 14; i += 5) {
            stopAtoms.Add(atoms[static_cast<size_t>(i)]);
            stopAtomSet.insert(atoms[static_cast<size_t>(i)]);
            if (atoms[static_cast<size_t>(i)]->GetNumBonds() > 0) {
                stopBonds.Add(atoms[static_cast<size_t>(i)]->GetBond(0));
                stopBondSet.insert(atoms[static_cast<size_t>(i)]->GetBond(0));
            }
        }
        for (auto traverse : {GraphIterator::BreadthFirst, GraphIterator::DepthFirst}) {
            const bool breadth = traverse == GraphIterator::BreadthFirst;
            for (bool include : {false, true}) {
                SCOPED_TRACE(::testing::Message() << seed << " " << breadth << " " << include);
                AtomIterator free(atoms[0], traverse, nullptr, false);
                EXPECT_EQ(Replay(free), PlainWalk(atomNeighbours, atoms[0], breadth, {}, false));
                AtomIterator stopped(atoms[0], traverse, &stopAtoms, include);
                EXPECT_EQ(Replay(stopped), PlainWalk(atomNeighbours, atoms[0], breadth, stopAtomSet, include));
                // The bond walk needs a bond to start from.
                if (atoms[0]->GetNumBonds() == 0)
                    continue;
                const Bond* start = atoms[0]->GetBond(0);
                BondIterator bonds(start, traverse, &stopBonds, include);
                EXPECT_EQ(Replay(bonds), PlainWalk(bondNeighbours, start, breadth, stopBondSet, include));
            }
        }
    }
}

// Breadth-first depths are shortest distances: each parent is bonded and one level shallower, and
// no bond spans two levels.
TEST(GraphIterator, BreadthFirstDepthsAreDistances)
{
    Object root;
    const auto atoms = NewRandomGraph(root, 40, 60, 99);
    AtomIterator walk(atoms[0], GraphIterator::BreadthFirst, nullptr, false);
    std::map<const Object*, int> depth;
    while (Object* object = walk.GetNext()) {
        depth[object] = walk.GetDepth();
        if (walk.GetParent() != nullptr) {
            EXPECT_EQ(walk.GetDepth(), depth.at(walk.GetParent()) + 1);
            EXPECT_TRUE(static_cast<const Bondable*>(object)->IsBonded(static_cast<const Bondable*>(walk.GetParent())));
        }
    }
    // No bond joins depths more than one apart.
    for (const auto& [object, d] : depth) {
        const auto* atom = static_cast<const Bondable*>(object);
        for (int i = 0; i < atom->GetNumAttached(); ++i)
            EXPECT_LE(std::abs(depth.at(atom->GetAttached(i)) - d), 1);
    }
}

TEST(GraphIterator, AWalkWithinASet)
{
    // Two chains a0-a1-a2-a3 and b0-b1; the set holds a0, a1, a3 and b0, b1.
    Object root;
    const auto a = NewChain(root, 4);
    const auto b = NewChain(root, 2);
    SetCollection set;
    for (Atom3d* atom : {a[0], a[1], a[3], b[1], b[0]})
        set.Add(atom);
    // Only the a0-a1 bond goes in the set; the b0-b1 bond is left out.
    set.Add(a[0]->GetBond(0));
    // The outside atom's slot holds another walk's mark, or anything else: it
    // is never read.
    int foreign = 12345;
    a[2]->SetTempData(&foreign, false);

    AtomIterator all(set, GraphIterator::BreadthFirst, nullptr);
    // With no start, each part of the set is walked in the set's order. a3 begins anew because its
    // only bond leads to a2, outside the set. b0 is reached from b1, though their bond is not in
    // the set, so an atom walk follows any bond between two member atoms.
    EXPECT_EQ(Replay(all), (Walk{{a[0], a[1], a[3], b[1], b[0]}, {0, 1, 0, 0, 1}, {nullptr, a[0], nullptr, nullptr, b[1]}}));
    EXPECT_EQ(a[2]->GetTempData(), &foreign);

    AtomIterator fromA1(set, GraphIterator::DepthFirst, a[1]);
    // a3 cannot be reached through a2, and the b chain is not joined to a1.
    EXPECT_EQ(Replay(fromA1).objects, (std::vector<const Object*>{a[1], a[0]}));
    // A start outside the set walks nowhere.
    EXPECT_EQ(AtomIterator(set, GraphIterator::BreadthFirst, a[2]).GetNumToVisit(), 0);

    // The bonds of the set: only a0-a1.
    BondIterator bonds(set, GraphIterator::BreadthFirst, nullptr);
    // The b0-b1 bond is not in the set and is not walked, though both its atoms are members.
    EXPECT_EQ(Replay(bonds).objects, (std::vector<const Object*>{a[0]->GetBond(0)}));
}

TEST(GraphIterator, ALongChainUnderTheSanitizers)
{
    constexpr int length = 200000;
    auto root = std::make_unique<Object>();
    const auto chain = NewChain(*root, length);
    for (auto traverse : {GraphIterator::BreadthFirst, GraphIterator::DepthFirst}) {
        // Starting in the middle of a chain of 200000 atoms, the deepest atom is chain[0], 100000
        // steps away; chain[199999] is 99999 steps away.
        AtomIterator atoms(chain[length / 2], traverse, nullptr, false);
        EXPECT_EQ(atoms.GetNumToVisit(), length);
        int deepest = 0;
        while (atoms.GetNext() != nullptr)
            deepest = std::max(deepest, atoms.GetDepth());
        EXPECT_EQ(deepest, length / 2);
    }
    BondIterator bonds(chain[0]->GetBond(0), GraphIterator::BreadthFirst, nullptr, false);
    // A chain of 200000 atoms has 199999 bonds, and each one is counted.
    EXPECT_EQ(bonds.GetNumToVisit(), length - 1);
    // The whole chain is destroyed here, so that tearing it down runs within the test as well.
    root.reset();
}

} // namespace
} // namespace Orlun_MolecularDataModel
