// The chemistry of atoms: valence and hydrogens, lone pairs, donors and
// acceptors, valence directions, adding and removing hydrogens, and the R/S
// configuration by the ranking of substituents.

#include "AtomTestSupport.h"

#include "datamodel/objects/OrdCollection.h"
#include "tests/support/PointExpectations.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;
using PointExpectations::ExpectPointNear;

// count neighbours of element symbol around centre, along the fixed sp3
// directions scaled to length.
std::vector<Atom3d*> Surround(Object& root, Atom3d* centre, const std::vector<const char*>& symbols,
                              double length = 1.5)
{
    // These are four fixed sp3 directions, each used as is and scaled by length. The index wraps
    // with i % 4, so a fifth neighbour reuses the first direction and lands on the same spot as
    // the first one, which is what the five-hydrogen rows rely on.
    const Point3d directions[] = {Point3d(1, 0, 0), Point3d(-0.3338, 0.9426, 0), Point3d(-0.3338, -0.4713, 0.8164),
                                  Point3d(-0.3338, -0.4713, -0.8164)};
    std::vector<Atom3d*> atoms;
    for (size_t i = 0; i < symbols.size(); ++i) {
        // Each new atom sits at centre + direction * length. For example, a centre at (5, 0, 0)
        // with length 1.0 puts the first neighbour at (6, 0, 0).
        const Point3d p = centre->GetXYZ() + directions[i % 4] * length;
        atoms.push_back(NewAtom(root, symbols[i], p.GetX(), p.GetY(), p.GetZ()));
        // Bonds are made in the order of symbols, so bond i and attached atom i are symbols[i].
        // Later tests index GetBond(i) and GetAttached(i) on this.
        centre->MakeBond(atoms.back(), Bond::Single);
    }
    // The new atoms are returned in the order of symbols, so callers can pick out a given
    // substituent by its index.
    return atoms;
}

// The static_cast does no check, so only atoms may be passed. The element type is compared with
// atomic number 1.
bool IsHydrogen(const Bondable* object)
{
    return static_cast<const Atom*>(object)->GetElementType() == 1;
}

TEST(AtomChemistry, ValenceAndHydrogensToAddOrDelete)
{
    // Each row describes one centre atom bonded to carbons only, together with the counts expected
    // for it.
    const struct {
        const char* name;
        const char* element;
        int charge;
        std::vector<double> orders; // bond orders to carbons
        bool lonePairMark;
        int used, valence, toAdd, toDelete, lonePairs;
    } rows[] = {
        {"methane carbon", "C", 0, {1, 1, 1, 1}, false, 4, 4, 0, 0, 0},
        {"carbon with two bonds", "C", 0, {1, 1}, false, 2, 4, 2, 0, 0},
        {"carbanion", "C", -1, {1, 1, 1}, false, 3, 3, 0, 0, 1},
        {"ammonium", "N", 1, {}, false, 0, 4, 4, 0, 3},
        {"amine", "N", 0, {1, 1, 1}, false, 3, 3, 0, 0, 1},
        {"marked nitrogen with four bonds", "N", 0, {1, 1, 1, 1}, true, 4, 3, 0, 0, 0},
        {"unmarked nitrogen with four bonds", "N", 0, {1, 1, 1, 1}, false, 4, 3, 0, 1, 0},
        {"hydroxide", "O", -1, {}, false, 0, 1, 1, 0, 5},
        {"ether oxygen", "O", 0, {1, 1}, false, 2, 2, 0, 0, 2},
        {"carbonyl oxygen", "O", 0, {2}, false, 2, 2, 0, 0, 2},
        {"chloride with a bond", "Cl", 0, {1}, false, 1, 1, 0, 0, 3},
        // 3.1 counts as 4, 3.05 as 3.
        {"sum 3.1", "C", 0, {1.1, 1, 1}, false, 4, 4, 0, 0, 0},
        {"sum 3.05", "C", 0, {1.05, 1, 1}, false, 3, 4, 1, 0, 0},
        // Only the numerator counts, within -2 .. 2.
        {"charge +5", "N", 5, {}, false, 0, 5, 5, 0, 0},
        {"charge -5", "O", -5, {1, 1}, false, 2, 0, 0, 2, 7},
    };
    // Each row gets its own root, so atoms and bonds from one row never add to the next row's
    // counts.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Object root;
        Atom3d* atom = NewAtom(root, row.element);
        for (double order : row.orders) {
            // Double is chosen only for order 2. SetOrder then overwrites the order with the table
            // value, so fractional orders such as 1.1 or 1.05 reach the valence sum.
            Bond* bond = atom->MakeBond(NewAtom(root, "C"), order == 2 ? Bond::Double : Bond::Single);
            bond->SetOrder(order);
        }
        // The hybridization is set after bonding, so every row is judged with four sigma positions
        // whatever its bonds are.
        atom->SetHybridization(Atom::Sp3);
        // A zero charge is left unset rather than set to 0. The table's note says only the first
        // argument (the numerator) counts, clamped to -2 .. 2.
        if (row.charge != 0)
            atom->SetFormalCharge(row.charge, 1);
        // The "nLP" property is only set for the row that tests it. Its presence alone is what
        // changes the result.
        if (row.lonePairMark)
            atom->SetProperty("nLP");
        // The bond orders are summed. For "sum 3.1" the sum 1.1 + 1 + 1 = 3.1 is expected to count
        // as 4, while 3.05 counts as 3 and so leaves one hydrogen to add.
        EXPECT_EQ(atom->GetValenceUsed(), row.used);
        // With the charge clamped, "charge +5" on nitrogen behaves as +2, giving a valence of 3 +
        // 2 = 5. "charge -5" on oxygen behaves as -2, giving 2 - 2 = 0, so both carbons are in
        // excess.
        EXPECT_EQ(atom->GetValence(), row.valence);
        EXPECT_EQ(atom->GetNumHydrogensToAdd(), row.toAdd);
        // Four bonds on an unmarked nitrogen of valence 3 give one to delete. With "nLP" set, the
        // same atom is expected to keep all four bonds.
        EXPECT_EQ(atom->GetNumHydrogensToDelete(), row.toDelete);
        // Satisfied is expected exactly when nothing is to be added or deleted, so the marked
        // nitrogen counts as satisfied despite using 4 against a valence of 3.
        EXPECT_EQ(atom->IsValenceSatisfied(), row.toAdd == 0 && row.toDelete == 0);
        EXPECT_EQ(atom->GetNumLonePairs(), row.lonePairs);
    }
}

TEST(AtomChemistry, TheValenceCountsSigmaPositions)
{
    Object root;
    Atom3d* c = NewAtom(root, "C");
    Atom3d* n = NewAtom(root, "N");
    const struct {
        Atom::HybridizationType hybridization;
        int carbon, nitrogen;
    } rows[] = {{Atom::Sp3, 4, 3}, {Atom::Sp2, 3, 3}, {Atom::Sp, 2, 3}, {Atom::Octahedral, 4, 3}};
    for (const auto& row : rows) {
        c->SetHybridization(row.hybridization);
        n->SetHybridization(row.hybridization);
        EXPECT_EQ(c->GetValence(), row.carbon) << row.hybridization;
        EXPECT_EQ(n->GetValence(), row.nitrogen) << row.hybridization;
    }
    // Never below 0.
    c->SetHybridization(Atom::Sp);
    c->SetFormalCharge(-2, 1);
    // Hydrogen has a valence of 1, and a -2 charge would take it to -1. The expected 0 shows the
    // result is floored at zero.
    Atom3d* h = NewAtom(root, "H");
    h->SetFormalCharge(-2, 1);
    EXPECT_EQ(h->GetValence(), 0);
}

// Charged atoms on both sides of carbon, metals of the d and f blocks and
// ring atoms marked "nLP" (a lone pair or an empty orbital in the ring): the
// sigma positions, the hydrogens lacking or in excess, and what updating the
// hydrogens adds or deletes.
TEST(AtomChemistry, ChargedAtomsMetalsAndMarkedRingAtoms)
{
    // These short aliases keep the table rows on one line each.
    constexpr Bond::BondType A = Bond::Aromatic;
    constexpr Bond::BondType S = Bond::Single;
    const struct {
        const char* name;
        const char* element;
        int charge;
        std::vector<Bond::BondType> carbons; // bonded first
        int hydrogens;                       // bonded after the carbons
        Atom::HybridizationType hybridization;
        bool ringShareMark;
        int valence, toAdd, toDelete, updated, hydrogensAfter;
    } rows[] = {
        {"boron", "B", 0, {}, 0, Atom::Sp3, false, 3, 3, 0, 3, 3},
        {"borohydride", "B", -1, {}, 4, Atom::Sp3, false, 4, 0, 0, 0, 4},
        {"neutral boron with four hydrogens", "B", 0, {}, 4, Atom::Sp3, false, 3, 0, 1, -1, 3},
        {"boron cation", "B", 1, {}, 0, Atom::Sp3, false, 2, 2, 0, 2, 2},
        {"aluminate", "Al", -1, {}, 0, Atom::Sp3, false, 4, 4, 0, 4, 4},
        {"sodium ion", "Na", 1, {}, 0, Atom::Sp3, false, 0, 0, 0, 0, 0},
        {"lithium ion with a hydrogen", "Li", 1, {}, 1, Atom::Sp3, false, 0, 0, 1, -1, 0},
        {"magnesium ion with two hydrogens", "Mg", 2, {}, 2, Atom::Sp3, false, 0, 0, 2, -2, 0},
        {"carbocation with three bonds", "C", 1, {S, S, S}, 0, Atom::Sp3, false, 3, 0, 0, 0, 0},
        {"carbocation with four hydrogens", "C", 1, {}, 4, Atom::Sp3, false, 3, 0, 1, -1, 3},
        {"carbanion with four hydrogens", "C", -1, {}, 4, Atom::Sp3, false, 3, 0, 1, -1, 3},
        {"vinyl cation", "C", 1, {Bond::Double}, 0, Atom::Sp2, false, 2, 1, 0, 1, 1},
        {"carbon dication", "C", 2, {}, 0, Atom::Sp3, false, 2, 2, 0, 2, 2},
        // The metals take none and keep what they have.
        // The charge counts within -2 .. 2: iron(III) 3 + 2.
        {"iron(III)", "Fe", 3, {}, 0, Atom::Sp3, false, 5, 0, 0, 0, 0},
        {"copper(I)", "Cu", 1, {}, 0, Atom::Sp3, false, 3, 0, 0, 0, 0},
        {"hexahydridoferrate", "Fe", -4, {}, 6, Atom::Sp3, false, 1, 0, 0, 0, 6},
        {"cerium with five hydrogens", "Ce", 0, {}, 5, Atom::Sp3, false, 3, 0, 0, 0, 5},
        // The marked atom's aromatic bonds use one valence less; its pi share
        // takes no sigma position.
        {"cyclopentadienide carbon", "C", -1, {A, A}, 0, Atom::Sp2, true, 3, 1, 0, 1, 1},
        {"tropylium carbon", "C", 1, {A, A}, 0, Atom::Sp2, true, 3, 1, 0, 1, 1},
        {"tropylium carbon with its hydrogen", "C", 1, {A, A}, 1, Atom::Sp2, true, 3, 0, 0, 0, 1},
        {"pyrrole nitrogen", "N", 0, {A, A}, 0, Atom::Sp2, true, 3, 1, 0, 1, 1},
        {"furan oxygen", "O", 0, {A, A}, 0, Atom::Sp2, true, 2, 0, 0, 0, 0},
        {"ring-fusion carbon", "C", 0, {A, A, A}, 0, Atom::Sp2, false, 3, 0, 0, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Object root;
        Atom3d* atom = NewAtom(root, row.element);
        // Carbons come first and hydrogens after, so bond indices 0 .. carbons-1 are the carbon
        // bonds that the loop below retypes.
        std::vector<const char*> neighbours(row.carbons.size(), "C");
        neighbours.insert(neighbours.end(), static_cast<size_t>(row.hydrogens), "H");
        // Surround makes every bond Single. The types from the table are applied only afterwards.
        Surround(root, atom, neighbours, 1.1);
        // Bond i is the bond to carbon i because Surround bonds in list order.
        for (size_t i = 0; i < row.carbons.size(); ++i)
            atom->GetBond(static_cast<int>(i))->SetType(row.carbons[i]);
        // The hybridization and charge are set after the bonds exist, as in the first table.
        atom->SetHybridization(row.hybridization);
        if (row.charge != 0)
            atom->SetFormalCharge(row.charge, 1);
        if (row.ringShareMark)
            atom->SetProperty("nLP");
        // For example, "neutral boron with four hydrogens" has a valence of 3, so one hydrogen is
        // in excess. UpdateHydrogens then returns -1 and leaves 3.
        EXPECT_EQ(atom->GetValence(), row.valence);
        EXPECT_EQ(atom->GetNumHydrogensToAdd(), row.toAdd);
        EXPECT_EQ(atom->GetNumHydrogensToDelete(), row.toDelete);
        // Sprouting only counts additions, so a row whose update deletes (a negative number)
        // expects 0 here.
        EXPECT_EQ(atom->GetNumHydrogensToSprout(), row.updated > 0 ? row.updated : 0);
        // A positive return means hydrogens were added and a negative one means they were deleted.
        // The metal rows expect 0 and keep hydrogens beyond their valence, such as cerium's five.
        EXPECT_EQ(atom->UpdateHydrogens(Atom::AllAtoms, true), row.updated);
        EXPECT_EQ(atom->GetNumHydrogens(), row.hydrogensAfter);
        // After the update, every row is expected to be satisfied, including metals left with more
        // hydrogens than their valence.
        EXPECT_TRUE(atom->IsValenceSatisfied());
    }
}

TEST(AtomChemistry, AHugeBondOrderStaysACount)
{
    Object root;
    Atom3d* atom = NewAtom(root, "C");
    // An order of 3e38 is far beyond any int. The checks below only require the used valence to
    // stay a large positive count, not a wrapped or negative one.
    atom->MakeBond(NewAtom(root, "C"), Bond::Single)->SetOrder(3e38);
    EXPECT_GT(atom->GetValenceUsed(), 1000000);
    // With a used valence far above 4, nothing is to be added, and the excess to delete is
    // expected to be huge as well.
    EXPECT_EQ(atom->GetNumHydrogensToAdd(), 0);
    EXPECT_GT(atom->GetNumHydrogensToDelete(), 1000000);
}

TEST(AtomChemistry, DonorsAndAcceptors)
{
    Object root;
    Atom3d* o = NewAtom(root, "O");
    // Each molecule is placed further along x (5, 9, 12, 15, 20) so that separate molecules do not
    // overlap.
    std::vector<Atom3d*> hs = Surround(root, o, {"H", "H"}, 1.0);
    Atom3d* c = NewAtom(root, "C", 5, 0, 0);
    Atom3d* ch = Surround(root, c, {"H"}, 1.0)[0];
    Atom3d* f = NewAtom(root, "F", 9, 0, 0);
    Atom3d* loneF = NewAtom(root, "F", 12, 0, 0);
    Atom3d* n = NewAtom(root, "N", 15, 0, 0);
    Surround(root, n, {"H", "H", "H", "H"}, 1.0);
    // Four hydrogens on nitrogen with a +1 charge fill its valence of 4, so no lone pair is left
    // for accepting.
    n->SetFormalCharge(1, 1);
    // The carbon-fluorine bond is made after Surround, so the carbon's bond 0 is its hydrogen.
    // This fluorine is bonded while loneF stays unbonded.
    c->MakeBond(f, Bond::Single);

    EXPECT_TRUE(o->IsHeteroatom());
    EXPECT_FALSE(c->IsHeteroatom());
    EXPECT_FALSE(f->IsHeteroatom());

    EXPECT_TRUE(o->IsHBondAcceptor());
    // The two fluorines differ only in having a bond, and only the bonded one is expected to
    // accept.
    EXPECT_TRUE(f->IsHBondAcceptor());
    EXPECT_FALSE(loneF->IsHBondAcceptor());
    EXPECT_FALSE(n->IsHBondAcceptor()); // no lone pair left
    EXPECT_FALSE(c->IsHBondAcceptor());

    // The active hydrogens of water give; the oxygen needs none and gives not.
    EXPECT_TRUE(hs[0]->IsHBondDonor());
    EXPECT_FALSE(o->IsHBondDonor());
    // A hydrogen on carbon is expected not to donate, unlike the hydrogens on oxygen.
    EXPECT_FALSE(ch->IsHBondDonor());
    EXPECT_FALSE(c->IsHBondDonor());
    // A hidden, deactivated hydrogen lends its role to the oxygen.
    hs[0]->Deactivate();
    EXPECT_FALSE(hs[0]->IsHBondDonor());
    EXPECT_TRUE(o->IsHBondDonor());
    // An oxygen lacking a hydrogen gives.
    Atom3d* hydroxyl = NewAtom(root, "O", 20, 0, 0);
    // This oxygen has one carbon and no hydrogen, so it lacks one. That lacking hydrogen is what
    // makes it count as a donor.
    hydroxyl->MakeBond(NewAtom(root, "C", 21.4, 0, 0), Bond::Single);
    EXPECT_TRUE(hydroxyl->IsHBondDonor());
}

TEST(AtomChemistry, HydrogensAreTheHydrogenNeighboursInBondOrder)
{
    Object root;
    Atom3d* c = NewAtom(root, "C");
    // The oxygen at bond index 1 splits the hydrogens, so the expected order 0, 2, 3 shows that
    // GetHydrogens skips non-hydrogens while keeping bond order.
    std::vector<Atom3d*> around = Surround(root, c, {"H", "O", "H", "H"});
    EXPECT_EQ(c->GetNumHydrogens(), 3);
    OrdCollection hydrogens;
    // The return value and the collection size are both expected to equal the count from
    // GetNumHydrogens.
    EXPECT_EQ(c->GetHydrogens(hydrogens), 3);
    ASSERT_EQ(hydrogens.GetNumItems(), 3);
    EXPECT_EQ(hydrogens.GetAt(0), around[0]);
    EXPECT_EQ(hydrogens.GetAt(1), around[2]);
    EXPECT_EQ(hydrogens.GetAt(2), around[3]);
}

TEST(AtomChemistry, ALoneAtomSproutsTheFixedSet)
{
    const struct {
        Atom::HybridizationType hybridization;
        std::vector<Point3d> expected;
    } rows[] = {
        {Atom::Sp, {Point3d(1, 0, 0), Point3d(-1, 0, 0)}},
        {Atom::Sp2, {Point3d(1, 0, 0), Point3d(-0.5, 0.866, 0), Point3d(-0.5, -0.866, 0)}},
        {Atom::Sp3,
         {Point3d(1, 0, 0), Point3d(-0.3338, 0.9426, 0), Point3d(-0.3338, -0.4713, 0.8164),
          Point3d(-0.3338, -0.4713, -0.8164)}},
        {Atom::Octahedral, {}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.hybridization);
        Object root;
        // The atom sits at (5, 5, 5), yet the expected vectors are the bare unit directions, so
        // the sprout vectors are relative to the atom.
        Atom3d* atom = NewAtom(root, "C", 5, 5, 5);
        atom->SetHybridization(row.hybridization);
        // The array is prefilled with one junk point, so matching the expected size shows the call
        // replaces the contents rather than appending to them.
        Point3d::Array directions{Point3d(9, 9, 9)};
        // The return value is the number of directions. Octahedral yields none.
        ASSERT_EQ(atom->GetValenceSproutVectors(directions), static_cast<int>(row.expected.size()));
        ASSERT_EQ(directions.size(), row.expected.size());
        for (size_t i = 0; i < directions.size(); ++i)
            ExpectPointNear(directions[i], row.expected[i]);
    }
}

TEST(AtomChemistry, AMethylSproutsAntiToItsNeighboursNeighbour)
{
    Object root;
    Atom3d* c1 = NewAtom(root, "C", 0, 0, 0);
    Atom3d* c2 = NewAtom(root, "C", 1.54, 0, 0);
    Atom3d* c3 = NewAtom(root, "C", 2.05, 1.45, 0.2);
    c2->MakeBond(c3, Bond::Single);
    Surround(root, c1, {"H"}, 1.0);
    // The order of bonds is H, then c2, then H, H, so the heavy neighbour is bond 1, not bond 0.
    c1->MakeBond(c2, Bond::Single);
    Surround(root, c1, {"H", "H"}, 1.0);
    c1->SetHybridization(Atom::Sp3);

    Point3d::Array directions;
    // Four directions are expected: the one to c2 plus three free ones.
    ASSERT_EQ(c1->GetValenceSproutVectors(directions), 4);
    // The heavy neighbour first, as the vector to it.
    ExpectPointNear(directions[0], c2->GetXYZ() - c1->GetXYZ(), 1e-6);
    // Angle and Dihedral take absolute points, so each direction is shifted by the atom's
    // position.
    const Point3d origin = c1->GetXYZ();
    for (int i = 1; i < 4; ++i) {
        // Free directions are unit vectors, while directions[0] keeps the 1.54 length of the bond
        // to c2.
        EXPECT_NEAR(directions[static_cast<size_t>(i)].Length(), 1.0, 1e-4);
        EXPECT_NEAR(Angle(origin + directions[static_cast<size_t>(i)], origin, c2->GetXYZ()), 109.5, 0.1);
    }
    // The first free direction is expected to be anti (about 180 degrees) to c3 across the c1-c2
    // bond, which is the staggered placement.
    EXPECT_NEAR(std::abs(Dihedral(origin + directions[1], origin, c2->GetXYZ(), c3->GetXYZ())), 180.0, 0.1);
}

TEST(AtomChemistry, FreeDirectionsBesideTwoOrThreeNeighbours)
{
    // sp2 with two neighbours at 120 degrees: the third in their plane.
    Object root;
    Atom3d* sp2 = NewAtom(root, "C");
    Atom3d* a = NewAtom(root, "C", 1.4, 0, 0);
    // The neighbours lie at 0 and 120 degrees in the xy plane around the origin.
    Atom3d* b = NewAtom(root, "C", -0.7, 1.2124, 0);
    sp2->MakeBond(a, Bond::Single);
    sp2->MakeBond(b, Bond::Single);
    sp2->SetHybridization(Atom::Sp2);
    Point3d::Array directions;
    ASSERT_EQ(sp2->GetValenceSproutVectors(directions), 3);
    // The first two entries are the neighbour directions. The free one is expected at 240 degrees,
    // that is (-0.5, -0.866, 0).
    ExpectPointNear(directions[2], Point3d(-0.5, -0.866, 0), 1e-3);

    // sp3 with two neighbours: two more, tetrahedral among themselves.
    sp2->SetHybridization(Atom::Sp3);
    // The same two neighbours now leave two free directions for sp3.
    ASSERT_EQ(sp2->GetValenceSproutVectors(directions), 4);
    EXPECT_NEAR(Angle(directions[2], Point3d::origin, directions[3]), 109.5, 0.01);
    EXPECT_NEAR(Angle(directions[2], Point3d::origin, directions[0]),
                Angle(directions[3], Point3d::origin, directions[0]), 0.01);
    // The two new directions are expected to be mirror images through the plane: equal angles to
    // the first neighbour and opposite z.
    EXPECT_NEAR(directions[2].GetZ(), -directions[3].GetZ(), 1e-5);
    // This check shows the two new directions really leave the plane rather than both collapsing
    // onto z = 0.
    EXPECT_GT(std::abs(directions[2].GetZ()), 0.5);

    // sp3 with three neighbours in a flat drawing: the fourth leaves the plane.
    Atom3d* c = NewAtom(root, "C", -0.7, -1.2124, 0);
    sp2->MakeBond(c, Bond::Single);
    ASSERT_EQ(sp2->GetValenceSproutVectors(directions), 4);
    // The fourth direction is expected along z, but its sign is not fixed, so only the absolute
    // value is compared.
    ExpectPointNear(Point3d(0, 0, std::abs(directions[3].GetZ())), Point3d(0, 0, 1), 1e-5);

    // sp with one neighbour: straight on.
    Object line;
    Atom3d* sp = NewAtom(line, "C");
    // No hybridization is set here. The expected two directions come with the triple bond alone.
    sp->MakeBond(NewAtom(line, "C", 0, 1.2, 0), Bond::Triple);
    ASSERT_EQ(sp->GetValenceSproutVectors(directions), 2);
    // The neighbour lies at +y, so the free direction is straight opposite it, at -y.
    ExpectPointNear(directions[1], Point3d(0, -1, 0));
}

TEST(AtomChemistry, UpdatingHydrogens)
{
    // Case owns the root, so every atom built into the tree is destroyed with it at the end of
    // each row.
    struct Case {
        Object root;
        Atom3d* atom = nullptr;
    };
    const struct {
        const char* name;
        // These are captureless lambdas, which convert to this plain function pointer.
        void (*build)(Case&);
        Atom::HydrogenSet set;
        int returned;
        int hydrogens; // afterwards
    } rows[] = {
        {"lone carbon", [](Case& c) { c.atom = NewAtom(c.root, "C"); }, Atom::AllAtoms, 4, 4},
        {"lone nitrogen", [](Case& c) { c.atom = NewAtom(c.root, "N"); }, Atom::AllAtoms, 3, 3},
        {"ammonium", [](Case& c) { c.atom = NewAtom(c.root, "N"); c.atom->SetFormalCharge(1, 1); }, Atom::AllAtoms, 4,
         4},
        {"carbon, all but carbon", [](Case& c) { c.atom = NewAtom(c.root, "C"); }, Atom::AllButCarbon, 0, 0},
        {"oxygen, carbon only", [](Case& c) { c.atom = NewAtom(c.root, "O"); }, Atom::CarbonOnly, 0, 0},
        {"oxygen, all but carbon", [](Case& c) { c.atom = NewAtom(c.root, "O"); }, Atom::AllButCarbon, 2, 2},
        {"marked nitrogen", [](Case& c) { c.atom = NewAtom(c.root, "N"); c.atom->SetProperty("nLP"); },
         Atom::AllAtoms, 4, 4},
        {"hydrogen", [](Case& c) { c.atom = NewAtom(c.root, "H"); }, Atom::AllAtoms, 0, 0},
        {"carbon with five hydrogens",
         [](Case& c) {
             c.atom = NewAtom(c.root, "C");
             Surround(c.root, c.atom, {"H", "H", "H", "H", "H"}, 1.0);
             c.atom->SetHybridization(Atom::Sp3);
         },
         Atom::AllAtoms, -1, 4},
        // A stale Sp gives a valence of 2: still only the one in excess goes.
        {"carbon with five hydrogens, stale Sp",
         [](Case& c) {
             c.atom = NewAtom(c.root, "C");
             Surround(c.root, c.atom, {"H", "H", "H", "H", "H"}, 1.0);
             c.atom->SetHybridization(Atom::Sp);
         },
         Atom::AllAtoms, -1, 4},
        // 4 - 5 bonds: no room, and nothing was deleted either.
        {"molybdenum with five bonds",
         [](Case& c) {
             c.atom = NewAtom(c.root, "Mo");
             Surround(c.root, c.atom, {"Cl", "Cl", "Cl", "Cl", "Cl"}, 2.3);
             c.atom->SetHybridization(Atom::Sp3);
         },
         Atom::AllAtoms, 0, 0},
        {"tungsten with five bonds",
         [](Case& c) {
             c.atom = NewAtom(c.root, "W");
             Surround(c.root, c.atom, {"C", "C", "C", "C", "C"}, 2.1);
             c.atom->SetHybridization(Atom::Sp3);
         },
         Atom::AllAtoms, 0, 0},
        {"an atom outside any tree", [](Case& c) { c.atom = new Atom3d(nullptr, "C"); }, Atom::AllAtoms, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Case c;
        row.build(c);
        // The bond count is taken before updating, so additions can be checked as new bonds.
        const int bondsBefore = c.atom->GetNumBonds();
        EXPECT_EQ(c.atom->UpdateHydrogens(row.set, true), row.returned);
        EXPECT_EQ(c.atom->GetNumHydrogens(), row.hydrogens);
        // Deletions return a negative value, so the bond-count and repeat checks are only made for
        // additions.
        if (row.returned >= 0) {
            EXPECT_EQ(c.atom->GetNumBonds(), bondsBefore + row.returned);
            // Called again, nothing is left to do.
            EXPECT_EQ(c.atom->UpdateHydrogens(row.set, true), 0);
            EXPECT_EQ(c.atom->GetNumHydrogens(), row.hydrogens);
        }
        // An atom made with a null parent is not owned by any root, so the test deletes it itself.
        if (c.atom->GetParent() == nullptr)
            delete c.atom;
    }
}

TEST(AtomChemistry, NewHydrogensSitAlongTheFreeDirections)
{
    Object root;
    // The carbon lives in a child group, not directly under root, so the parent check below can
    // tell the two apart.
    Object* group = new Object(&root);
    Atom3d* c = NewAtom(*group, "C", 1, 2, 3);
    c->SetDisplayStyle(Atom::Stick);
    // Four hydrogens are expected from a lone carbon.
    ASSERT_EQ(c->UpdateHydrogens(Atom::AllAtoms, true), 4);
    const Point3d fixed[] = {Point3d(1, 0, 0), Point3d(-0.3338, 0.9426, 0), Point3d(-0.3338, -0.4713, 0.8164),
                             Point3d(-0.3338, -0.4713, -0.8164)};
    for (int i = 0; i < 4; ++i) {
        // The new hydrogens are attached in sprout order, so attached atom i matches fixed[i].
        const auto* h = static_cast<Atom3d*>(c->GetAttached(i));
        EXPECT_EQ(h->GetElementType(), 1);
        // New hydrogens are expected to go under the atom's own parent and to copy its display
        // style.
        EXPECT_EQ(h->GetParent(), group);
        EXPECT_EQ(h->GetDisplayStyle(), Atom::Stick);
        EXPECT_EQ(c->GetBond(i)->GetType(), Bond::Single);
        // Each hydrogen is expected at the fixed direction, unscaled, from the carbon, that is at
        // unit distance.
        ExpectPointNear(h->GetXYZ(), c->GetXYZ() + fixed[i], 1e-5);
    }
    // Without add, hydrogens are only placed again.
    c->GetAttached(2)->SetXYZ(Point3d(50, 50, 50));
    // With add false, no hydrogen is added or deleted (return 0), yet the moved hydrogen is put
    // back on its direction.
    EXPECT_EQ(c->UpdateHydrogens(Atom::AllAtoms, false), 0);
    ExpectPointNear(c->GetAttached(2)->GetXYZ(), c->GetXYZ() + fixed[2], 1e-5);
}

TEST(AtomChemistry, TheLastBondedHydrogensGoFirst)
{
    Object root;
    Atom3d* c = NewAtom(root, "C");
    std::vector<Atom3d*> hs = Surround(root, c, {"H", "H", "H", "H", "H"}, 1.0);
    // The OID is kept because the pointer will dangle once the atom is deleted.
    const uint32_t last = hs.back()->GetOID();
    c->SetHybridization(Atom::Sp3);
    EXPECT_EQ(c->UpdateHydrogens(Atom::AllAtoms, true), -1);
    // A null lookup shows the fifth hydrogen was destroyed, not just unbonded.
    EXPECT_EQ(Object::GetObject(last), nullptr);
    // The four hydrogens bonded first are expected to stay, in their original order.
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(c->GetAttached(i), hs[static_cast<size_t>(i)]);
}

TEST(AtomChemistry, RemovingHydrogensWhateverTheSet)
{
    Object root;
    Atom3d* c = NewAtom(root, "C");
    Surround(root, c, {"H", "O", "H", "H"});
    // The set argument is AllButCarbon, yet the hydrogens on this carbon are still expected to go.
    c->RemoveHydrogens(Atom::AllButCarbon);
    ASSERT_EQ(c->GetNumBonds(), 1);
    EXPECT_FALSE(IsHydrogen(c->GetAttached(0)));
    // The hydrogens and their bonds are gone from the tree, leaving only the carbon, the oxygen
    // and their bond.
    EXPECT_EQ(root.GetNumChildren(), 3); // the carbon, the oxygen, their bond
}

TEST(AtomChemistry, AHydrogenAboveTheAtomIsNotDeleted)
{
    // A hydrogen that holds the atom in the tree would take the atom with it.
    Object root;
    Atom3d* h = NewAtom(root, "H");
    // The carbon is created as a child of the hydrogen, so destroying the hydrogen would destroy
    // the carbon too.
    Atom3d* c = NewAtom(*h, "C");
    c->MakeBond(h, Bond::Single);
    c->RemoveHydrogens(Atom::AllAtoms);
    // The bond to the parent hydrogen is expected to remain.
    EXPECT_EQ(c->GetNumBonds(), 1);
}

// A stereocentre with F, Cl, Br and H at the corners of a tetrahedron.
struct Chfclbr {
    Chfclbr()
    {
        c = NewAtom(root, "C");
        // around holds F, Cl, Br and H, in that order, at the four fixed sp3 corners 1.5 from the
        // centre.
        around = Surround(root, c, {"F", "Cl", "Br", "H"});
    }
    // The root owns every atom of the fixture, so all are destroyed with it.
    Object root;
    Atom3d* c = nullptr;
    std::vector<Atom3d*> around;
};

TEST(AtomChemistry, ChiralityFromTheRankingOfTheSubstituents)
{
    Chfclbr centre;
    // Br, Cl, F, with H away: Br -> Cl -> F runs clockwise here.
    EXPECT_EQ(centre.c->GetChirality(true), Atom::R);
    EXPECT_EQ(centre.c->GetChiralityAsString(), "R");
    // Swapping two neighbours' places inverts it.
    const Point3d f = centre.around[0]->GetXYZ();
    centre.around[0]->SetXYZ(centre.around[1]->GetXYZ());
    centre.around[1]->SetXYZ(f);
    EXPECT_EQ(centre.c->GetChirality(true), Atom::S);
    EXPECT_EQ(centre.c->GetChiralityAsString(), "S");
}

TEST(AtomChemistry, AFlatCentreHasNoConfiguration)
{
    // The z of 1e-7 lifts one corner just off the plane, and it is still expected to give
    // Undetermined.
    for (double z : {0.0, 1e-7}) {
        SCOPED_TRACE(z);
        Object root;
        Atom3d* c = NewAtom(root, "C");
        const char* symbols[] = {"F", "Cl", "Br", "H"};
        // The four corners form a square in the xy plane around the carbon.
        const Point3d corners[] = {Point3d(1.5, 0, z), Point3d(0, 1.5, 0), Point3d(-1.5, 0, 0), Point3d(0, -1.5, 0)};
        for (int i = 0; i < 4; ++i) {
            Atom3d* a = NewAtom(root, symbols[i], corners[i].GetX(), corners[i].GetY(), corners[i].GetZ());
            c->MakeBond(a, Bond::Single);
        }
        EXPECT_EQ(c->GetChirality(true), Atom::Undetermined);
        EXPECT_EQ(c->GetChiralityAsString(), "?");
    }
    // Coincident neighbours.
    Chfclbr centre;
    // Cl is placed exactly on Br, and after that on the centre itself. Both positions are expected
    // to give Undetermined.
    centre.around[1]->SetXYZ(centre.around[2]->GetXYZ());
    EXPECT_EQ(centre.c->GetChirality(true), Atom::Undetermined);
    centre.around[1]->SetXYZ(centre.c->GetXYZ());
    EXPECT_EQ(centre.c->GetChirality(true), Atom::Undetermined);
}

TEST(AtomChemistry, WhatIsNoStereocentre)
{
    Object root;
    // Three bonds.
    Atom3d* three = NewAtom(root, "C");
    Surround(root, three, {"F", "Cl", "Br"});
    // Three bonds are too few to form a stereocentre.
    EXPECT_EQ(three->GetChirality(true), Atom::NotStereocentre);
    // Two hydrogens: no ranking at all.
    Atom3d* twoH = NewAtom(root, "C", 10, 0, 0);
    Surround(root, twoH, {"F", "Cl", "H", "H"});
    EXPECT_EQ(twoH->GetChirality(true), Atom::NotStereocentre);
    // NotStereocentre reads as an empty string, while Undetermined reads as "?".
    EXPECT_EQ(twoH->GetChiralityAsString(), "");
    // Two identical methyls, each with its hydrogens.
    Atom3d* centre = NewAtom(root, "C", 20, 0, 0);
    std::vector<Atom3d*> around = Surround(root, centre, {"H", "F", "C", "C"});
    // Each methyl gets three hydrogens, so the two carbon branches match at every level and cannot
    // be ranked apart.
    Surround(root, around[2], {"H", "H", "H"}, 1.0);
    Surround(root, around[3], {"H", "H", "H"}, 1.0);
    EXPECT_EQ(centre->GetChirality(true), Atom::NotStereocentre);
}

// Appends below parent a branch of three carbons per atom, depth levels deep.
void Branch(Object& root, Atom3d* parent, int depth)
{
    // Depth 0 ends the recursion.
    if (depth == 0)
        return;
    // Each level triples the count of atoms. Depth 5 adds 3 + 9 + 27 + 81 + 243 = 363 carbons
    // below the parent.
    for (int i = 0; i < 3; ++i) {
        // Siblings share x and differ in y, and z holds the depth. The positions only need to
        // differ.
        Atom3d* child = NewAtom(root, "C", parent->GetXYZ().GetX() + 1.5, i, depth);
        parent->MakeBond(child, Bond::Single);
        Branch(root, child, depth - 1);
    }
}

TEST(AtomChemistry, TheRankingGivesUpOnTreesTooLargeOrTooDeep)
{
    // Two identical branches that grow past 255 nodes before they differ.
    Object large;
    Atom3d* c = NewAtom(large, "C");
    std::vector<Atom3d*> around = Surround(large, c, {"H", "F", "C", "C"});
    // Both branches are built identically, so the ranking never finds a difference before growing
    // past its limit.
    Branch(large, around[2], 5);
    Branch(large, around[3], 5);
    EXPECT_EQ(c->GetChirality(true), Atom::Undetermined);
    EXPECT_EQ(c->GetChiralityAsString(), "?");

    // Two chains that differ only beyond the 39th level.
    Object deep;
    c = NewAtom(deep, "C");
    around = Surround(deep, c, {"H", "F", "C", "C"});
    for (int chain = 2; chain < 4; ++chain) {
        Atom3d* end = around[static_cast<size_t>(chain)];
        // Each chain gets 40 carbons after its first, and then a halogen that differs between the
        // chains.
        for (int i = 0; i < 40; ++i) {
            Atom3d* next = NewAtom(deep, "C", end->GetXYZ().GetX() + 1.5, chain, 0);
            end->MakeBond(next, Bond::Single);
            end = next;
        }
        // The halogen has no coordinates given. Only its element matters for ranking here.
        end->MakeBond(NewAtom(deep, chain == 2 ? "Cl" : "Br"), Bond::Single);
    }
    EXPECT_EQ(c->GetChirality(true), Atom::Undetermined);
    // Within 39 levels they are told apart.
    Object shallow;
    c = NewAtom(shallow, "C");
    around = Surround(shallow, c, {"H", "F", "C", "C"});
    for (int chain = 2; chain < 4; ++chain) {
        Atom3d* end = around[static_cast<size_t>(chain)];
        // With 30 added carbons instead of 40, the Cl and Br fall within the depth the ranking
        // reaches.
        for (int i = 0; i < 30; ++i) {
            Atom3d* next = NewAtom(shallow, "C", end->GetXYZ().GetX() + 1.5, chain, 0);
            end->MakeBond(next, Bond::Single);
            end = next;
        }
        end->MakeBond(NewAtom(shallow, chain == 2 ? "Cl" : "Br"), Bond::Single);
    }
    // Only a result is required here, not which of R or S it is.
    EXPECT_NE(c->GetChirality(true), Atom::Undetermined);
}

TEST(AtomChemistry, ReadingTheConfigurationStoresItQuietly)
{
    Chfclbr centre;
    // The modified mark is cleared and an event counter is registered, so both can show that
    // storing stays silent.
    centre.root.ClearModified();
    int events = 0;
    // Every tree-node event increments the int passed as data, here events.
    centre.root.RegisterEvent(
        TreeNode::classType, TreeNode::eventAny, [](Event& e) { ++*static_cast<int*>(e.GetData()); }, true, &events);
    // Without a stored value, a plain read calculates and stores nothing.
    EXPECT_EQ(centre.c->GetChirality(false), Atom::R);
    EXPECT_FALSE(centre.c->HasProperty("Chirality"));
    // The property text recalculates and stores, without event or mark.
    EXPECT_EQ(centre.c->GetPropertyAsString("Chirality"), "R");
    int32_t stored = 0;
    EXPECT_TRUE(centre.c->GetProperty("Chirality", stored));
    EXPECT_EQ(stored, Atom::R);
    EXPECT_EQ(events, 0);
    EXPECT_FALSE(centre.root.IsModified());
    // Notification is expected to be on again after the quiet store.
    EXPECT_TRUE(TreeNode::GetEventNotify());
    // The counter is unregistered before the atoms are moved, so the moves below fire no counting.
    centre.root.UnregisterAllEvents();

    // The stored value holds for plain reads after the atoms moved.
    const Point3d f = centre.around[0]->GetXYZ();
    centre.around[0]->SetXYZ(centre.around[1]->GetXYZ());
    centre.around[1]->SetXYZ(f);
    // The plain read returns the stored R even though the swap now makes the centre S.
    EXPECT_EQ(centre.c->GetChirality(false), Atom::R);
    // Passing true recalculates the configuration and, as the next read shows, stores the new
    // value.
    EXPECT_EQ(centre.c->GetChirality(true), Atom::S);
    EXPECT_EQ(centre.c->GetChirality(false), Atom::S);
}

TEST(AtomChemistry, MarksAreKeptApartFromTheConfiguration)
{
    Chfclbr centre;
    centre.c->SetChiralityExt(Atom::MarkStar);
    // The mark is written after the configuration letter.
    EXPECT_EQ(centre.c->GetChiralityAsString(), "R*");
    centre.c->SetChiralityExt(Atom::MarkQuestion);
    EXPECT_EQ(centre.c->GetChiralityAsString(), "R?");
    // Setting ProR is expected to leave the stored ChiralityPlus mark at MarkQuestion.
    centre.c->SetChiralityExt(Atom::ProR);
    int32_t mark = 0;
    EXPECT_TRUE(centre.c->GetProperty("ChiralityPlus", mark));
    EXPECT_EQ(mark, Atom::MarkQuestion);
}

} // namespace
} // namespace Orlun_MolecularDataModel
