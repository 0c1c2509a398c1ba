// The sketch builders of atoms: ideal chain and ring coordinates against their
// closed forms, building chains and rings, sprouting, ring closure by
// distance, and fusing rings and chains onto atoms.

#include "AtomTestSupport.h"
#include "SketchTestSupport.h"
#include "tests/support/PointExpectations.h"

#include "datamodel/objects/AtomIterator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <tuple>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;
using namespace SketchTest;
using PointExpectations::ExpectPointNear;

// Pi written out as a literal, so the ring tests can compute the regular-polygon closed forms
// without a library constant.
constexpr double sketchPi = 3.14159265358979323846;

// Counts the atoms of `parent` that IsHydrogen accepts. The hydrogen-bookkeeping tests use it to
// check the total after a sprout, fusion or ring closure.
int CountHydrogens(const Object& parent)
{
    const std::vector<Atom*> atoms = AtomsOf(parent);
    return static_cast<int>(std::count_if(atoms.begin(), atoms.end(), IsHydrogen));
}

// Two bonded carbons with their hydrogens.
std::pair<Atom3d*, Atom3d*> NewEthane(Object& parent, const Point3d& at)
{
    // The second carbon lies 1.54 toward -x. The bond is made before either atom fills its
    // hydrogens, so each carbon gets three (RingOnAtom asserts this) instead of four.
    Atom3d* first = NewAtom(parent, "C", at.GetX(), at.GetY(), at.GetZ());
    Atom3d* second = NewAtom(parent, "C", at.GetX() - 1.54, at.GetY(), at.GetZ());
    first->MakeBond(second, Bond::Single);
    first->UpdateHydrogens(Atom::AllAtoms, true);
    second->UpdateHydrogens(Atom::AllAtoms, true);
    return {first, second};
}

TEST(ChainCoords, ZigZagAlongX)
{
    Point3d::Array points;
    Atom3d::GetChainCoords(1.54, 4, points);
    ASSERT_EQ(points.size(), 4u);
    // Each step is 0.866 × 1.54 = 1.33364 along x, and y alternates between 0 and 0.5 × 1.54 =
    // 0.77. The chain therefore starts at the origin and zig-zags upward first.
    const Point3d expected[] = {{0, 0, 0}, {1.33364, 0.77, 0}, {2.66728, 0, 0}, {4.00092, 0.77, 0}};
    for (size_t i = 0; i < points.size(); ++i)
        ExpectPointNear(points[i], expected[i], 1e-5);
}

TEST(ChainCoords, ByLengthFitsTheBondsThatFit)
{
    // (0.866 L / 2 + length) / 0.866 L points: 5.5 / 1.3337 + 0.5 = 4.62, so 4.
    Point3d::Array byLength;
    Atom3d::GetChainCoords(1.54, 5.5, byLength);
    Point3d::Array byCount;
    Atom3d::GetChainCoords(1.54, 4, byCount);
    // Equal arrays show that the length form does more than produce four points: it produces
    // exactly the zig-zag that the count form gives.
    EXPECT_EQ(byLength, byCount);
}

TEST(RingCoords, RegularPolygonsAgainstTheCircumradius)
{
    struct Case {
        double side;
        int n;
    };
    // The cases cover a triangle, a pentagon, a hexagon and an octagon with differing sides, so
    // the check does not depend on n = 6, where the radius equals the side.
    for (const Case c : {Case{1.4, 6}, Case{1.54, 5}, Case{1.5, 3}, Case{1.39, 8}}) {
        SCOPED_TRACE(c.n);
        Point3d::Array points;
        Atom3d::GetRingCoords(c.side, c.n, points);
        ASSERT_EQ(points.size(), static_cast<size_t>(c.n));
        // Circumradius of a regular n-gon of side s. For s = 1.4 and n = 6, sin(pi / 6) = 0.5,
        // which gives 1.4.
        const double radius = c.side / (2.0 * std::sin(sketchPi / c.n));
        ExpectPointNear(points[0], Point3d(0, radius, 0), 1e-5);
        for (int k = 0; k < c.n; ++k) {
            const Point3d& p = points[static_cast<size_t>(k)];
            // Vertex k sits at angle 2 pi k / n measured from +y toward +x. The ring therefore
            // starts at the top and runs clockwise when seen from +z.
            ExpectPointNear(p, Point3d(radius * std::sin(2 * sketchPi * k / c.n), radius * std::cos(2 * sketchPi * k / c.n), 0),
                            1e-5);
            // The (k + 1) % n index also checks the closing side from the last vertex back to the
            // first.
            EXPECT_NEAR(Distance(p, points[static_cast<size_t>((k + 1) % c.n)]), c.side, 1e-5);
        }
    }
}

TEST(RingCoords, ByRadiusFitsTheSidesThatFit)
{
    Point3d::Array byRadius;
    Atom3d::GetRingCoords(1.4, 1.4, byRadius);
    Point3d::Array byCount;
    Atom3d::GetRingCoords(1.4, 6, byCount);
    // Equal arrays show that radius 1.4 with side 1.4 selects n = 6, the hexagon whose
    // circumradius equals its side.
    EXPECT_EQ(byRadius, byCount);
    // A circle of radius 2 takes 8 sides of 1.54 (2 pi / 0.7774 + 0.5 = 8.58).
    Atom3d::GetRingCoords(1.54, 2.0, byRadius);
    EXPECT_EQ(byRadius.size(), 8u);
}

TEST(SketchCoords, DegenerateInputsGiveNoPoints)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        const char* name;
        void (*get)(double, double, Point3d::Array&);
        double a;
        double b;
    };
    // The count overloads take an int. Each captureless lambda casts the count and converts to the
    // shared function-pointer type, so one table can drive all four forms.
    auto chainByCount = [](double l, double n, Point3d::Array& out) {
        Atom3d::GetChainCoords(l, static_cast<int>(n), out);
    };
    auto chainByLength = [](double l, double length, Point3d::Array& out) { Atom3d::GetChainCoords(l, length, out); };
    auto ringByCount = [](double l, double n, Point3d::Array& out) {
        Atom3d::GetRingCoords(l, static_cast<int>(n), out);
    };
    auto ringByRadius = [](double l, double radius, Point3d::Array& out) { Atom3d::GetRingCoords(l, radius, out); };
    const Case cases[] = {
        {"chain of 0", chainByCount, 1.5, 0},
        {"chain of -3", chainByCount, 1.5, -3},
        {"chain length below two points", chainByLength, 1.5, 1.0},
        {"chain of bond 0", chainByLength, 0.0, 10.0},
        {"chain of negative bond", chainByLength, -1.5, -10.0},
        {"chain of bond NaN", chainByLength, nan, 10.0},
        {"chain of infinite length", chainByLength, 1.5, inf},
        {"chain beyond an int", chainByLength, 1e-300, 1.0},
        {"ring of 0", ringByCount, 1.5, 0},
        {"ring of 1", ringByCount, 1.5, 1},
        {"ring of 2", ringByCount, 1.5, 2},
        {"ring of radius 0", ringByRadius, 1.5, 0.0},
        {"ring of negative radius", ringByRadius, 1.5, -2.0},
        {"ring of radius NaN", ringByRadius, 1.5, nan},
        {"ring of bond 0", ringByRadius, 0.0, 1.4},
        {"ring of negative bond", ringByRadius, -1.4, 1.4},
        {"ring of two sides", ringByRadius, 2.8, 1.4},
        {"ring beyond an int", ringByRadius, 1e-300, 1.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The output starts with one point, so an empty result proves that each degenerate call
        // clears the array rather than only leaving it untouched.
        Point3d::Array points{Point3d(1, 2, 3)};
        c.get(c.a, c.b, points);
        EXPECT_TRUE(points.empty());
    }
}

TEST(CreateRing, AromaticHexagonAroundTheOrigin)
{
    Object root;
    OrdCollection atoms;
    OrdCollection bonds;
    const Point3d origin(1, 2, 3);
    // Passing a zero normal leaves the ring in the plane z = origin.z. Because a hexagon's
    // circumradius equals its side, every atom lies 1.39 from the origin.
    Atom3d::CreateRing(&root, 6, 1.39, origin, Point3d(0, 0, 0), true, atoms, bonds);
    ASSERT_EQ(atoms.GetSize(), 6);
    ASSERT_EQ(bonds.GetSize(), 6);
    for (int i = 0; i < 6; ++i) {
        const Atom3d* atom = AtomAt(atoms, i);
        EXPECT_EQ(atom->GetElementSymbol(), "C");
        EXPECT_NEAR(atom->GetXYZ().GetZ(), 3.0, 1e-6);
        EXPECT_NEAR(Distance(atom->GetXYZ(), origin), 1.39, 1e-5);
        const auto* bond = static_cast<const Bond*>(bonds[i]);
        EXPECT_EQ(bond->GetType(), Bond::Aromatic);
        EXPECT_TRUE(bond->IsInRing());
        // Bond i joins atoms i and (i + 1) % 6, so the collections keep ring order, including the
        // closing bond 5–0.
        EXPECT_TRUE(bond->FindBond(atom, AtomAt(atoms, (i + 1) % 6)));
    }
}

TEST(CreateRing, NormalTurnsThePlane)
{
    Object root;
    OrdCollection atoms;
    OrdCollection bonds;
    // A normal along x that is not unit length still puts every atom on the plane x = 0. With the
    // aromatic flag false, the bonds are Single.
    Atom3d::CreateRing(&root, 5, 1.5, Point3d(0, 0, 0), Point3d(2, 0, 0), false, atoms, bonds);
    ASSERT_EQ(atoms.GetSize(), 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(AtomAt(atoms, i)->GetXYZ().GetX(), 0.0, 1e-6);
        EXPECT_EQ(static_cast<const Bond*>(bonds[i])->GetType(), Bond::Single);
    }
}

TEST(CreateChain, TurnedOntoTheDirectionAndMirrored)
{
    Object root;
    OrdCollection atoms;
    OrdCollection bonds;
    const Point3d origin(1, 1, 1);
    Atom3d::CreateChain(&root, 4, 1.54, origin, Point3d(0, 0, 5), true, atoms, bonds);
    ASSERT_EQ(atoms.GetSize(), 4);
    ASSERT_EQ(bonds.GetSize(), 3);
    // The first chain atom sits exactly on the origin; the direction only turns the rest.
    ExpectPointNear(AtomAt(atoms, 0)->GetXYZ(), origin);
    // The zig-zag steps by 0.866 L and 0.5 L: bonds of 0.99998 L.
    for (int i = 1; i < 4; ++i)
        EXPECT_NEAR(Distance(AtomAt(atoms, i - 1)->GetXYZ(), AtomAt(atoms, i)->GetXYZ()), 1.54, 1e-4);
    // +x went onto +z; the mirrored zig-zag steps to -y first.
    EXPECT_NEAR(AtomAt(atoms, 3)->GetXYZ().GetZ() - 1.0, 4.00092, 1e-5);
    EXPECT_LT(AtomAt(atoms, 1)->GetXYZ().GetY(), 1.0);
}

TEST(CreateChainAndRing, BadCallsCreateNothing)
{
    Object root;
    OrdCollection atoms;
    OrdCollection bonds;
    for (int n : {0, 1, 2}) {
        // The atoms collection is never cleared between calls. Each size check therefore shows
        // that this call added nothing, and the final size of 1 comes only from the last call.
        Atom3d::CreateRing(&root, n, true, atoms, bonds);
        EXPECT_EQ(atoms.GetSize(), 0);
    }
    Atom3d::CreateRing(nullptr, 6, false, atoms, bonds);
    EXPECT_EQ(atoms.GetSize(), 0);
    Atom3d::CreateChain(nullptr, 4, atoms, bonds);
    EXPECT_EQ(atoms.GetSize(), 0);
    // No children under root also shows that the failed ring calls created no atoms outside the
    // collection.
    EXPECT_EQ(root.GetNumChildren(), 0);
    // One atom needs no bond, so a chain of 1 is valid and yields an empty bond list.
    Atom3d::CreateChain(&root, 1, atoms, bonds);
    EXPECT_EQ(atoms.GetSize(), 1);
    EXPECT_EQ(bonds.GetSize(), 0);
}

TEST(SproutAtom, OxygenReplacesAHydrogenOfMethane)
{
    Object root;
    Atom3d* carbon = NewAtom(root, "C");
    carbon->UpdateHydrogens(Atom::AllAtoms, true);
    ASSERT_EQ(carbon->GetNumHydrogens(), 4);
    auto* hydrogen = static_cast<Atom3d*>(carbon->GetAttached(0));
    const Point3d along = Normalize(hydrogen->GetXYZ() - carbon->GetXYZ());

    // The symbol form is called on the terminal hydrogen, which is replaced. The oxygen lands on
    // the C–H line at 1.54 from the carbon; the expected point assumes the carbon sits at the
    // origin.
    Atom3d* oxygen = hydrogen->SproutAtom("O", Bond::Single, true, true);
    ASSERT_NE(oxygen, nullptr);
    EXPECT_EQ(oxygen->GetElementSymbol(), "O");
    ExpectPointNear(oxygen->GetXYZ(), along * 1.54, 1e-5);
    EXPECT_TRUE(carbon->IsBonded(oxygen));
    EXPECT_EQ(carbon->GetNumHydrogens(), 3);
    EXPECT_EQ(oxygen->GetNumHydrogens(), 1);
    // 3 on the carbon + 1 on the oxygen = 4. The replaced hydrogen is gone and the oxygen's new
    // one has been added.
    EXPECT_EQ(CountHydrogens(root), 4);
}

TEST(SproutAtom, AtAPositionKeepsHydrogensWhenAskedNotToUpdate)
{
    Object root;
    Atom3d* carbon = NewAtom(root, "C");
    carbon->SetDisplayStyle(Atom::Stick);
    // The positional form places the nitrogen exactly at the given point. With both trailing flags
    // false, no hydrogens are added to either atom.
    Atom3d* nitrogen = carbon->SproutAtom(Point3d(1.47, 0, 0), "N", Bond::Double, false, false);
    ASSERT_NE(nitrogen, nullptr);
    EXPECT_EQ(nitrogen->GetParent(), &root);
    EXPECT_EQ(nitrogen->GetDisplayStyle(), Atom::Stick);
    // The new atom takes its parent and display style from the atom it sprouts from. The double
    // bond turns the carbon Sp2.
    EXPECT_EQ(carbon->FindBond(nitrogen)->GetType(), Bond::Double);
    EXPECT_EQ(carbon->GetHybridization(), Atom::Sp2);
    EXPECT_EQ(CountHydrogens(root), 0);
}

TEST(SproutAtom, BadCallsChangeNothing)
{
    Object root;
    std::vector<Atom3d*> chain = NewChain(root, 3);
    // The symbol form needs a terminal atom.
    EXPECT_EQ(chain[1]->SproutAtom("O", Bond::Single, true, true), nullptr);
    // The child count stays at what the three-atom chain produced, so the refused sprout added
    // nothing.
    EXPECT_EQ(root.GetNumChildren(), 5);
    // An atom without a parent has nowhere to put the new one.
    Atom3d loose(nullptr, "C");
    // With no parent, the positional form also returns nullptr and leaves the atom without bonds.
    EXPECT_EQ(loose.SproutAtom(Point3d(1.5, 0, 0), "C", Bond::Single, true, true), nullptr);
    EXPECT_EQ(loose.GetNumBonds(), 0);
}

TEST(FindOverlaps, WithinTheDistanceAndTheDepth)
{
    Object root;
    std::vector<Atom3d*> chain = NewChain(root, 6); // 1.5 apart along x
    NewAtom(root, "C", 1.0, 0.5, 0);                // close, but not in the chain's fragment
    OrdCollection found;
    // Depth 0 means no depth limit. A reach of 3.1 takes chain[1] at 1.5 and chain[2] at 3.0 but
    // not chain[3] at 4.5. The loose atom, about 1.12 away, is missed because it is not bonded.
    chain[0]->FindOverlaps(3.1, 0, found);
    ASSERT_EQ(found.GetSize(), 2);
    EXPECT_EQ(found[0], chain[1]);
    EXPECT_EQ(found[1], chain[2]);
    found.RemoveAll();
    // Depth 1 keeps only direct neighbours, so chain[2] is dropped even though it is in reach.
    chain[0]->FindOverlaps(3.1, 1, found);
    ASSERT_EQ(found.GetSize(), 1);
    EXPECT_EQ(found[0], chain[1]);
    found.RemoveAll();
    // A reach of zero finds nothing, not even bonded neighbours.
    chain[0]->FindOverlaps(0.0, 0, found);
    EXPECT_EQ(found.GetSize(), 0);
}

// The local walk keeps the order and the depths of a breadth-first AtomIterator.
TEST(FindOverlaps, KeepsTheOrderOfTheBreadthFirstWalk)
{
    for (uint32_t seed : {3u, 17u, 40u}) {
        SCOPED_TRACE(seed);
        Object root;
        std::vector<Atom3d*> atoms = NewRandomGraph(root, 60, 90, seed);
        for (int depth : {0, 1, 2, 4}) {
            std::vector<Object*> expected;
            // The reference walk starts at atoms[0] in breadth-first order. Its results are
            // filtered the same way FindOverlaps is expected to filter: the start atom is
            // excluded, and depth 0 keeps everything.
            AtomIterator walk(atoms[0], GraphIterator::BreadthFirst, nullptr, false);
            for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext())
                if (object != atoms[0] && (depth == 0 || walk.GetDepth() <= depth))
                    expected.push_back(object);
            OrdCollection found;
            // A reach of 1e6 covers the whole graph, so only the depth limit and the walk order
            // decide what is found.
            atoms[0]->FindOverlaps(1e6, depth, found);
            ASSERT_EQ(found.GetSize(), static_cast<int>(expected.size())) << "depth " << depth;
            for (int i = 0; i < found.GetSize(); ++i)
                EXPECT_EQ(found[i], expected[static_cast<size_t>(i)]);
        }
    }
}

class RingClosure : public testing::Test {
protected:
    // Six carbons with their hydrogens on a hexagon of side `side`: the two
    // ends lie `side` apart.
    void BuildBentChain(double side)
    {
        Point3d::Array points;
        // Only consecutive atoms are bonded, which leaves the hexagon's sixth side between
        // chain[5] and chain[0] open. Hydrogens are filled after all bonds exist: 2 on each inner
        // carbon and 3 on each end, 14 in all.
        Atom3d::GetRingCoords(side, 6, points);
        for (const Point3d& point : points) {
            chain.push_back(NewAtom(root, "C", point.GetX(), point.GetY(), point.GetZ()));
            if (chain.size() > 1)
                chain[chain.size() - 2]->MakeBond(chain.back(), Bond::Single);
        }
        for (Atom3d* atom : chain)
            atom->UpdateHydrogens(Atom::AllAtoms, true);
    }

    Object root;
    std::vector<Atom3d*> chain;
};

TEST_F(RingClosure, EndsWithinReachAreBonded)
{
    BuildBentChain(1.6);
    // chain[0] is five bonds from chain[5], so a depth of 8 reaches it and a side of 1.6 lies
    // within reach.
    chain[5]->FuseOverlaps(Bond::Single, 8, true);
    ASSERT_TRUE(chain[5]->IsBonded(chain[0]));
    EXPECT_EQ(chain[0]->GetNumHydrogens(), 2);
    EXPECT_EQ(chain[5]->GetNumHydrogens(), 2);
    // Closing the ring costs each end one hydrogen: 14 − 2 = 12.
    EXPECT_EQ(CountHydrogens(root), 12);
}

TEST_F(RingClosure, ReachIsTheSquaredSumOfTheRadiiTimes1Point2)
{
    // sqrt(1.2) x (0.77 + 0.77) = 1.687: 1.75 is beyond reach.
    BuildBentChain(1.75);
    // 1.75 is above 1.687, so the ends are not fused even though the depth allows it.
    chain[5]->FuseOverlaps(Bond::Single, 8, true);
    EXPECT_FALSE(chain[5]->IsBonded(chain[0]));
}

TEST_F(RingClosure, NothingBeyondTheDepthNorWithoutHydrogens)
{
    BuildBentChain(1.6);
    // Depth 4 stops one bond short of chain[0], five bonds away.
    chain[5]->FuseOverlaps(Bond::Single, 4, true);
    EXPECT_FALSE(chain[5]->IsBonded(chain[0]));
    // The same depth that closed the ring before fails once chain[5] has lost its hydrogens.
    chain[5]->RemoveHydrogens(Atom::AllAtoms);
    chain[5]->FuseOverlaps(Bond::Single, 8, true);
    EXPECT_FALSE(chain[5]->IsBonded(chain[0]));
}

// The centre of the atoms of ring and atom.
Point3d RingCentre(const OrdCollection& ring, const Atom3d* atom)
{
    // After a fusion, the ring collection holds five atoms and the atom itself is the sixth
    // vertex. The mean over all six is therefore the hexagon's centre.
    Point3d centre = atom->GetXYZ();
    for (int i = 0; i < ring.GetSize(); ++i)
        centre += AtomAt(ring, i)->GetXYZ();
    return centre / (ring.GetSize() + 1);
}

class RingOnAtom : public testing::Test {
protected:
    // Ethane along x with its hydrogens, and a benzene ring elsewhere.
    void SetUp() override
    {
        std::tie(methyl, other) = NewEthane(root, Point3d(0, 0, 0));
        // The ring lies far from the ethane and is tilted by its normal, so the fusion has to both
        // move and turn it.
        Atom3d::CreateRing(&root, 6, 1.39, Point3d(10, 10, 10), Point3d(1, 1, 0), true, ring, bonds);
    }

    Object root;
    Atom3d* methyl = nullptr;
    Atom3d* other = nullptr;
    OrdCollection ring;
    OrdCollection bonds;
};

TEST_F(RingOnAtom, BenzeneOntoAMethylOfEthane)
{
    ASSERT_EQ(methyl->GetNumHydrogens(), 3);
    Atom3d* neighbours[] = {AtomAt(ring, 1), AtomAt(ring, 5)};
    // The ring grows away from the first two neighbours: the other carbon and a hydrogen.
    const Point3d away = -Normalize(Normalize(methyl->GetAttached(0)->GetXYZ() - methyl->GetXYZ()) +
                                    Normalize(methyl->GetAttached(1)->GetXYZ() - methyl->GetXYZ()));
    // Ring atom 0 is merged onto the methyl carbon and leaves the collection. Its neighbours in
    // ring order, atoms 1 and 5, become bonded to the methyl.
    methyl->FuseRing(ring, 0);

    ASSERT_EQ(ring.GetSize(), 5);
    EXPECT_TRUE(methyl->IsBonded(other));
    // The carbon now has three heavy-atom bonds: the other carbon and the two aromatic ring bonds.
    EXPECT_EQ(methyl->GetNumHydrogens(), 0);
    EXPECT_EQ(methyl->GetNumBonds(), 3);
    EXPECT_EQ(methyl->GetValenceUsed(), 4);
    // The best fit of the ring's three points onto the atom's (two triangles
    // of other shapes) leaves the ring atom close to the atom, not on it.
    for (Atom3d* neighbour : neighbours) {
        EXPECT_EQ(methyl->FindBond(neighbour)->GetType(), Bond::Aromatic);
        EXPECT_NEAR(Distance(methyl->GetXYZ(), neighbour->GetXYZ()), 1.39, 0.005);
    }
    ExpectPointNear(Normalize(RingCentre(ring, methyl) - methyl->GetXYZ()), away, 0.03);
    // Only the other carbon's three hydrogens remain. The methyl's were removed and the ring had
    // none.
    EXPECT_EQ(CountHydrogens(root), 3);
}

TEST_F(RingOnAtom, OntoAnAtomBetweenTwoNeighbours)
{
    // The ring's plane is at right angles to the plane of the atom and its two
    // first neighbours, and grows away from them; within a few degrees, as the
    // best fit of the ring's three points onto the atom's (two triangles of
    // other shapes) tilts it a little.
    Atom3d* centre = NewAtom(root, "C", 20, 0, 0);
    Atom3d* left = NewAtom(root, "C", 19, -1, 0);
    Atom3d* right = NewAtom(root, "C", 21, -1, 0);
    centre->MakeBond(left, Bond::Single);
    centre->MakeBond(right, Bond::Single);
    OrdCollection second;
    // Index 2 shows that any ring atom can be the one merged, not only the first.
    Atom3d::CreateRing(&root, 6, 1.39, Point3d(0, 30, 0), Point3d(0, 0, 1), false, second, bonds);
    centre->FuseRing(second, 2);
    ASSERT_EQ(second.GetSize(), 5);
    for (int i = 0; i < second.GetSize(); ++i) {
        // The atom and its neighbours lie in the plane z = 0 and are symmetric about x = 20. The
        // ring therefore stays near the plane x = 20, on the +y side away from the neighbours at y
        // = -1.
        EXPECT_NEAR(AtomAt(second, i)->GetXYZ().GetX(), 20.0, 0.25);
        EXPECT_GT(AtomAt(second, i)->GetXYZ().GetY(), 0.5);
    }
}

TEST_F(RingOnAtom, CollinearNeighboursGiveAFixedOrientation)
{
    // Any plane through the line of the neighbours would do: the ring grows
    // along the perpendicular of the first bond that Point3d::Normal gives,
    // at right angles to that line (within the tilt of the fit, as above).
    Atom3d* centre = NewAtom(root, "C", 0, 20, 0);
    centre->MakeBond(NewAtom(root, "C", -1.5, 20, 0), Bond::Single);
    centre->MakeBond(NewAtom(root, "C", 1.5, 20, 0), Bond::Single);
    OrdCollection second;
    // The ring starts out tilted about a normal (0, 1, 1), so its final plane comes from the
    // fusion alone.
    Atom3d::CreateRing(&root, 6, 1.39, Point3d(5, 5, 5), Point3d(0, 1, 1), false, second, bonds);
    centre->FuseRing(second, 0);
    ASSERT_EQ(second.GetSize(), 5);
    for (int i = 0; i < second.GetSize(); ++i)
        EXPECT_NEAR(AtomAt(second, i)->GetXYZ().GetX(), 0.0, 0.25);
    // (-1, 0, 0) is the direction of the first bond from the centre. The ring centre should point
    // opposite to the normal that Point3d gives for it.
    ExpectPointNear(Normalize(RingCentre(second, centre) - centre->GetXYZ()), -Point3d(-1, 0, 0).Normal(), 0.1);
}

TEST_F(RingOnAtom, IndexOutsideTheRingChangesNothing)
{
    const std::vector<Point3d> before = Positions(root);
    // -1 and 6 are just outside the indices 0–5. The snapshot of every position in root shows that
    // no atom moved, and the ring size shows that none was removed.
    for (int index : {-1, 6}) {
        methyl->FuseRing(ring, index);
        EXPECT_EQ(ring.GetSize(), 6);
        EXPECT_EQ(Positions(root), before);
    }
}

class ChainOnAtom : public RingOnAtom {
protected:
    // A chain of n carbons elsewhere.
    void MakeChain(int n)
    {
        // Its three atoms follow the six ring atoms and the ethane under root, and fusing a chain
        // never touches the ring.
        Atom3d::CreateChain(&root, n, 1.54, Point3d(-10, 5, 0), Point3d(0, 1, 0), false, chain, chainBonds);
    }

    OrdCollection chain;
    OrdCollection chainBonds;
};

TEST_F(ChainOnAtom, FirstAtomLandsOnTheAtomAlongAFreeValence)
{
    MakeChain(3);
    Atom3d* second = AtomAt(chain, 1);
    Atom3d* third = AtomAt(chain, 2);
    // Chain atom 0 is merged onto the methyl, so chain[1] becomes bonded to it and the chain keeps
    // its bond lengths.
    methyl->FuseChain(chain, 0, 0);
    ASSERT_EQ(chain.GetSize(), 2);
    EXPECT_TRUE(methyl->IsBonded(second));
    EXPECT_NEAR(Distance(methyl->GetXYZ(), second->GetXYZ()), 1.54, 1e-4);
    EXPECT_NEAR(Distance(second->GetXYZ(), third->GetXYZ()), 1.54, 1e-4);
    // Tetrahedral at the methyl carbon: the new bond takes a hydrogen's place.
    EXPECT_NEAR(Angle(other->GetXYZ(), methyl->GetXYZ(), second->GetXYZ()), 109.5, 1.0);
    // The new bond takes the place of one hydrogen: 3 − 1 = 2.
    EXPECT_EQ(methyl->GetNumHydrogens(), 2);
}

TEST_F(ChainOnAtom, OneAtomChainIsMovedOntoTheAtomAndMerged)
{
    NewAtom(root, "O", 7, 7, 7);
    OrdCollection single;
    // The last child of root is the oxygen just created.
    single.Add(root.GetChild(root.GetNumChildren() - 1));
    methyl->FuseChain(single, 0, 0);
    EXPECT_EQ(single.GetSize(), 0);
    EXPECT_EQ(methyl->GetElementSymbol(), "O");
    // The methyl carbon takes the oxygen's element but keeps its own position and its bond to the
    // other carbon. It ends with one hydrogen, and the merged oxygen leaves the collection.
    ExpectPointNear(methyl->GetXYZ(), Point3d(0, 0, 0));
    EXPECT_TRUE(methyl->IsBonded(other));
    EXPECT_EQ(methyl->GetNumHydrogens(), 1);
}

TEST_F(ChainOnAtom, IndexOutsideTheChainChangesNothing)
{
    MakeChain(3);
    const std::vector<Point3d> before = Positions(root);
    for (int index : {-1, 3}) {
        methyl->FuseChain(chain, 0, index);
        EXPECT_EQ(chain.GetSize(), 3);
        EXPECT_EQ(Positions(root), before);
    }
}

TEST_F(ChainOnAtom, ChainAtomsGoneWithTheHydrogensLeaveTheCollection)
{
    // A fragment with hydrogens: the fused atom's hydrogens are deleted.
    Atom3d* ethyl = NewAtom(root, "C", -20, 0, 0);
    ethyl->MakeBond(NewAtom(root, "C", -21.54, 0, 0), Bond::Single);
    ethyl->UpdateHydrogens(Atom::AllAtoms, true);
    OrdCollection fragment;
    fragment.Add(ethyl);
    // GetAttached appends the other carbon and ethyl's three hydrogens, giving five entries with
    // ethyl first.
    ethyl->GetAttached(fragment);
    ASSERT_EQ(fragment.GetSize(), 5);
    methyl->FuseChain(fragment, 0, 0);
    // The other carbon is all that is left.
    ASSERT_EQ(fragment.GetSize(), 1);
    EXPECT_TRUE(methyl->IsBonded(static_cast<Atom*>(fragment[0])));
}

TEST_F(ChainOnAtom, SaturatedAtomTakesAReproducibleRandomDirection)
{
    std::vector<Point3d> results[3];
    const uint32_t seeds[] = {11, 11, 12};
    for (int run = 0; run < 3; ++run) {
        // Each run builds its own parent under a fixed seed. Two runs with seed 11 must give
        // identical positions, while seed 12 must differ.
        SeedScope seed(seeds[run]);
        Object parent;
        Atom3d* centre = NewAtom(parent, "C");
        const Point3d corners[] = {{1, 1, 1}, {-1, -1, 1}, {-1, 1, -1}, {1, -1, -1}};
        for (const Point3d& corner : corners)
            centre->MakeBond(NewAtom(parent, "C", corner.GetX(), corner.GetY(), corner.GetZ()), Bond::Single);
        OrdCollection atoms;
        // chainBonds is a fixture member and keeps growing across runs. Only the positions under
        // each run's own parent are compared.
        Atom3d::CreateChain(&parent, 3, 1.54, Point3d(5, 5, 5), Point3d(0, 0, 0), false, atoms, chainBonds);
        centre->FuseChain(atoms, 0, 0);
        results[run] = Positions(parent);
    }
    EXPECT_EQ(results[0], results[1]);
    EXPECT_NE(results[0], results[2]);
}

} // namespace
} // namespace Orlun_MolecularDataModel
