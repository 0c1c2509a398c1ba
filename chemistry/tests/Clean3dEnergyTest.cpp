// The energy evaluation: the edge cases of each term kind, the non-bonded
// pair and its switch, the pair list's rebuilds, and coincident atoms.

#include "ForceFieldTestSupport.h"

#include "datamodel/molecule/Molecule.h"
#include "tests/support/PointExpectations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace ForceFieldTest;
using PointExpectations::ExpectPointNear;

// Outputs of one pair evaluation. The two energies start at zero, so a result reads the same
// whether the call sets them or adds to them.
struct PairResult {
    double vdw = 0;
    double elec = 0;
    Vector3d force1;
    Vector3d force2;
};

// Wraps CalculateNonbondPair with fixed constants. The tests below show 6.0 acting as the distance
// where the electrostatic switch reaches zero, 0.1 as the van der Waals well depth and 322.0 as
// the Coulomb factor.
PairResult Pair(const Vector3d& p1, const Vector3d& p2, double radiusSum, double q1, double q2)
{
    PairResult result;
    Clean3d::CalculateNonbondPair(p1, p2, 6.0, radiusSum, q1, q2, 0.1, 322.0, result.vdw, result.elec, result.force1,
                                  result.force2);
    return result;
}

TEST(Clean3dEnergy, NonbondPair)
{
    // At the radius sum: the well depth and no force.
    PairResult atMinimum = Pair({0, 0, 0}, {3.5, 0, 0}, 3.5, 0, 0);
    // Here x6 = (radiusSum / r)^6 = 1, so the van der Waals energy 0.1 * (x6 * x6 - 2 * x6) is
    // -0.1. That is the bottom of the well, so its slope, and with it the force, vanishes.
    EXPECT_NEAR(atMinimum.vdw, -0.1, 1e-12);
    EXPECT_EQ(atMinimum.elec, 0.0);
    EXPECT_NEAR(atMinimum.force1.x, 0.0, 1e-12);

    // Opposite charges at 3 A, then in the switching range and past it.
    const struct {
        double distance;
        double switched;
    } rows[] = {{3.0, 1.0}, {5.0, 1.0}, {5.5, 0.5}, {5.9, 0.01 * (6 + 11.8 - 15)}, {6.0, 0.0}, {8.0, 0.0}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.distance);
        // Moving only along z from (1, 2, 3) keeps x and y equal, so any x force must come out
        // exactly zero.
        const PairResult charged = Pair({1, 2, 3}, {1, 2, 3 + row.distance}, 3.0, 1.0, -1.0);
        // The same geometry with the first charge zeroed gives the van der Waals part alone, as a
        // reference.
        const PairResult neutral = Pair({1, 2, 3}, {1, 2, 3 + row.distance}, 3.0, 0.0, -1.0);
        EXPECT_NEAR(charged.elec, -322.0 / row.distance * row.switched, 1e-9);
        // The van der Waals energy must not depend on the charges at any of the distances.
        EXPECT_NEAR(charged.vdw, neutral.vdw, 1e-15);
        EXPECT_EQ(neutral.elec, 0.0);
        // Forces are opposite and along the line.
        EXPECT_EQ(charged.force1.x, 0.0);
        // Exact equality: the two forces are negatives of each other, not just close.
        EXPECT_EQ(charged.force1.z, -charged.force2.z);
    }
    // A spot value: 322 * (1 * -1) / 3 = -107.333..., unswitched at 3.
    EXPECT_NEAR(Pair({0, 0, 0}, {3, 0, 0}, 3.0, 1.0, -1.0).elec, -107.333333, 1e-6);
    // The force is the slope of the energy, switch included.
    for (const double r : {4.0, 5.2, 5.5, 5.95, 7.0}) {
        SCOPED_TRACE(r);
        const double h = 1e-6;
        const PairResult here = Pair({0, 0, 0}, {r, 0, 0}, 3.0, 0.4, -0.7);
        const PairResult plus = Pair({0, 0, 0}, {r + h, 0, 0}, 3.0, 0.4, -0.7);
        const PairResult minus = Pair({0, 0, 0}, {r - h, 0, 0}, 3.0, 0.4, -0.7);
        // Central difference of the total pair energy with h = 1e-6. Moving the second atom along
        // +x raises r, so its x force is minus this slope.
        const double slope = (plus.vdw + plus.elec - minus.vdw - minus.elec) / (2 * h);
        EXPECT_NEAR(here.force2.x, -slope, 1e-7);
    }
}

TEST(Clean3dEnergy, CoincidentPairCountsAsApartAlongX)
{
    // A separation of 0.005 is evaluated as if it were 0.1. That gives x6 = (0.3 / 0.1)^6 = 729,
    // and an electrostatic energy of 322 * 0.25 / 0.1 = 805.
    const PairResult together = Pair({1, 1, 1}, {1, 1, 1.005}, 0.3, 0.5, 0.5);
    const double x6 = std::pow(0.3 / 0.1, 6);
    EXPECT_NEAR(together.vdw, 0.1 * (x6 * x6 - 2 * x6), 1e-9);
    EXPECT_NEAR(together.elec, 322.0 * 0.25 / 0.1, 1e-9);
    // The atoms differ only in z, yet the force comes out along x: positive on atom 1 and exactly
    // negated on atom 2.
    EXPECT_GT(together.force1.x, 0.0);
    EXPECT_TRUE(std::isfinite(together.force1.z));
    EXPECT_EQ(together.force1.x, -together.force2.x);

    // The form on points adds to the forces given.
    Point3d force1(1, 0, 0);
    Point3d force2(0, 1, 0);
    double vdw = 0;
    double elec = 0;
    Clean3d::CalculateNonbondPair(Point3d(0, 0, 0), Point3d(0, 0, 3), 6.0, 3.0, 1.0, 1.0, 0.1, 322.0, vdw, elec,
                                  force1, force2);
    EXPECT_NEAR(vdw, -0.1, 1e-6);
    EXPECT_NEAR(elec, 322.0 / 3, 1e-4);
    // Only z changes. The van der Waals slope is zero at the radius sum, so the added force is the
    // Coulomb slope 322 / 3^2, pushing the like charges apart along z.
    ExpectPointNear(force1, Point3d(1, 0, -322.0 / 9), 1e-4);
    ExpectPointNear(force2, Point3d(0, 1, 322.0 / 9), 1e-4);
}

// count phosphorus atoms in a zigzag chain (radius 1.9 each, no hydrogens).
std::vector<Atom3d*> PhosphorusChain(Object& parent, int count)
{
    std::vector<Atom3d*> atoms;
    for (int i = 0; i < count; ++i) {
        // Positions are x = 1.8 i, y alternating 0 and 1.3, and z = 0.1 i^2, so atom 2 sits at
        // (3.6, 0, 0.4). Each atom bonds singly to the previous one.
        atoms.push_back(NewAtom(parent, "P", 1.8 * i, (i % 2) * 1.3, 0.1 * i * i));
        if (i > 0)
            atoms[static_cast<size_t>(i) - 1]->MakeBond(atoms.back(), Bond::Single);
    }
    // Every atom is set to sp3, which gives the chain's torsion the barrier 3 checked below.
    SetHybridizations(atoms, Atom::Sp3);
    return atoms;
}

TEST(Clean3dEnergy, OneFourPairsComeCloserWithoutCharges)
{
    Object root;
    const std::vector<Atom3d*> chain = PhosphorusChain(root, 4);
    chain[0]->SetCharge(0.5);
    chain[3]->SetCharge(-0.5);
    OpenClean clean;
    clean.SetApplyTo(&root);
    // With bonds, angles and torsions off, only non-bonded pairs contribute. In a four-atom chain
    // the 1-2 and 1-3 pairs are excluded, which leaves 0-3 as the one pair.
    clean.SetDoBondEnergy(false);
    clean.SetDoAngleEnergy(false);
    clean.SetDoTorsionEnergy(false);
    clean.Evaluate(0);
    ASSERT_EQ(clean.GetNumPairs(), 1);
    // Radius 1.9 each (as the float the atom keeps): the sum 3.8 becomes 2.85.
    const PairResult expected = Pair(clean.m_positions[0], clean.m_positions[3], 2 * double(1.9f) * 0.75, 0, -0.5);
    // The expected pair is built with 0 as the first charge. The 1-4 pair keeps its scaled van der
    // Waals part but has no electrostatic part, despite the charges 0.5 and -0.5.
    EXPECT_NEAR(clean.GetEnergy().GetVDWEnergy(), expected.vdw, 1e-12);
    EXPECT_EQ(clean.GetEnergy().GetElectrostaticEnergy(), 0.0);
    // The force on atom 0 matches as well, so the scaled pair also enters the gradient.
    EXPECT_NEAR(clean.m_forces[0].x, expected.force1.x, 1e-12);
}

// The working set of root, with only its torsions evaluated.
void ApplyToTorsionsOnly(OpenClean& clean, Object& root)
{
    // The terms are built here. The torsion switch is left untouched, and the tests rely on it
    // being on when the instance is made.
    clean.SetApplyTo(&root);
    clean.SetDoBondEnergy(false);
    clean.SetDoAngleEnergy(false);
    clean.SetDoNonbondEnergy(false);
}

// Every force component against a central difference of the energy.
void ExpectForcesAreTheGradient(OpenClean& clean)
{
    // Cycle 1 falls on no multiple of 20. The forces are copied, so later calls cannot change what
    // is compared.
    clean.Evaluate(1);
    const std::vector<Vector3d> forces = clean.m_forces;
    for (size_t atom = 0; atom < forces.size(); ++atom) {
        for (double Vector3d::*axis : {&Vector3d::x, &Vector3d::y, &Vector3d::z}) {
            const double expected = clean.DifferenceForce(atom, axis);
            // The tolerance is 1e-5 relative, with a floor of 1e-5 absolute: an expected force of
            // 50 allows 5e-4.
            EXPECT_NEAR(forces[atom].*axis, expected, 1e-5 * std::max(1.0, std::fabs(expected)))
                << "atom " << atom;
        }
    }
}

TEST(Clean3dEnergy, FlatTrigonalCentreAndStaggeredChain)
{
    Object root;
    // Phosgene in the plane z = 0.
    Atom3d* carbon = NewAtom(root, "C");
    carbon->MakeBond(NewAtom(root, "O", 0, 1.2), Bond::Double);
    carbon->MakeBond(NewAtom(root, "Cl", 1.5, -0.9), Bond::Single);
    carbon->MakeBond(NewAtom(root, "Cl", -1.5, -0.9), Bond::Single);
    carbon->SetHybridization(Atom::Sp2);
    OpenClean clean;
    ApplyToTorsionsOnly(clean, root);
    clean.Evaluate(0);
    // One out-of-plane term for each arrangement around the sp2 carbon; in the plane each
    // contributes nothing.
    ASSERT_EQ(clean.m_torsionTerms.size(), 3u);
    EXPECT_NEAR(clean.GetEnergy().GetTorsionEnergy(), 0.0, 1e-8);
    // Out of the plane: three times 1/2 V phi^2, in the energy and in the
    // forces, which are its gradient.
    carbon->SetXYZ(Point3d(0, 0, 0.3));
    // Reapplying loads the moved carbon's coordinates into the working positions before the next
    // evaluation.
    clean.SetApplyTo(&root);
    const double three = clean.Evaluate(0);
    EXPECT_GT(clean.GetEnergy().GetTorsionEnergy(), 0.1);
    const std::vector<Vector3d> threeForces = clean.m_forces;
    ExpectForcesAreTheGradient(clean);
    // Only the first term is kept. The three terms must be equal, so the energy and every force
    // drop to a third.
    clean.m_torsionTerms.resize(1);
    const double one = clean.Evaluate(0);
    EXPECT_NEAR(three, 3 * one, 1e-12 * three);
    for (size_t atom = 0; atom < threeForces.size(); ++atom) {
        const Vector3d difference = threeForces[atom] - 3.0 * clean.m_forces[atom];
        EXPECT_LE(difference.Length(), 1e-12 * threeForces[atom].Length()) << "atom " << atom;
        // Every atom, the oxygen and the chlorines included, feels a force from the lifted centre.
        EXPECT_GT(threeForces[atom].Length(), 0.0) << "atom " << atom;
    }

    // An sp3-sp3 torsion at 180 degrees: n 3 gives 0.
    Object chainRoot;
    const std::vector<Atom3d*> chain = PhosphorusChain(chainRoot, 4);
    // Planar anti geometry: atoms 0 and 3 lie on opposite sides of the 1-2 axis, a dihedral of 180
    // degrees.
    chain[0]->SetXYZ(Point3d(0, 1.3, 0));
    chain[1]->SetXYZ(Point3d(0, 0, 0));
    chain[2]->SetXYZ(Point3d(1.8, 0, 0));
    chain[3]->SetXYZ(Point3d(1.8, -1.3, 0));
    OpenClean torsion;
    ApplyToTorsionsOnly(torsion, chainRoot);
    torsion.Evaluate(0);
    ASSERT_EQ(torsion.m_torsionTerms.size(), 1u);
    // Barrier 3 means periodicity 3 with a positive sign, so K(1 + cos 3phi) at 180 degrees is K(1
    // - 1) = 0.
    EXPECT_FLOAT_EQ(torsion.m_torsionTerms[0].GetBarrier(), 3.0f);
    EXPECT_NEAR(torsion.GetEnergy().GetTorsionEnergy(), 0.0, 1e-9);
    // Eclipsed: 2 V.
    chain[3]->SetXYZ(Point3d(1.8, 1.3, 0));
    torsion.SetApplyTo(&chainRoot);
    torsion.Evaluate(0);
    // At phi = 0 the same form gives K(1 + 1) = 2K.
    EXPECT_NEAR(torsion.GetEnergy().GetTorsionEnergy(), 2 * torsion.m_torsionTerms[0].GetConstant(), 1e-9);
}

TEST(Clean3dEnergy, ABarrierOutsideTheTableAddsNothing)
{
    Object root;
    PhosphorusChain(root, 4);
    OpenClean clean;
    ApplyToTorsionsOnly(clean, root);
    ASSERT_EQ(clean.m_torsionTerms.size(), 1u);
    // Barriers that are not integers, exceed 6 in size, are huge, or are NaN select no cosine. The
    // energy and every force then stay exactly zero.
    for (const float barrier : {2.5f, 7.0f, -7.0f, 1e9f, -0.5f, NAN}) {
        SCOPED_TRACE(barrier);
        clean.m_torsionTerms[0].SetBarrier(barrier);
        EXPECT_EQ(clean.Evaluate(0), 0.0);
        for (const Vector3d& force : clean.m_forces)
            EXPECT_EQ(force.Length2(), 0.0);
    }
    // Integer barriers of size 1 and 6, at either sign, give a positive energy for the built
    // geometry.
    for (const float barrier : {-6.0f, -1.0f, 1.0f, 6.0f}) {
        SCOPED_TRACE(barrier);
        clean.m_torsionTerms[0].SetBarrier(barrier);
        EXPECT_GT(clean.Evaluate(0), 0.0);
    }
}

TEST(Clean3dEnergy, EveryPeriodicityGivesItsCosine)
{
    Object root;
    const std::vector<Atom3d*> chain = PhosphorusChain(root, 4);
    // The chain's one torsion with every barrier, +-1 .. +-6, so that the
    // terms worked side by side have differing periodicities.
    const std::vector<float> barriers = {1, -2, 3, -4, 5, -6, -1, 2, -3, 4, -5, 6};
    // For four dihedral angles, atom 3 is turned about the 1-2 axis away from the eclipsed
    // position, so phi is the dihedral itself.
    for (const double phi : {0.4, 1.3, 2.2, 2.9}) {
        SCOPED_TRACE(phi);
        chain[0]->SetXYZ(Point3d(0, 1.3, 0));
        chain[1]->SetXYZ(Point3d(0, 0, 0));
        chain[2]->SetXYZ(Point3d(1.8, 0, 0));
        chain[3]->SetXYZ(Point3d(1.8, 1.3 * std::cos(phi), 1.3 * std::sin(phi)));
        OpenClean clean;
        ApplyToTorsionsOnly(clean, root);
        ASSERT_EQ(clean.m_torsionTerms.size(), 1u);
        // The built term is copied to reuse its four atom ids. The list is then refilled with
        // twelve variants of it.
        const TorsionTerm term = clean.m_torsionTerms[0];
        clean.m_torsionTerms.clear();
        double expected = 0;
        for (size_t k = 0; k < barriers.size(); ++k) {
            TorsionTerm copy = term;
            copy.SetBarrier(barriers[k]);
            // The constants run 0.5, 0.75, ... 3.25 and differ per term, so a mix-up between terms
            // would show in the sum.
            copy.SetConstant(0.5f + 0.25f * static_cast<float>(k));
            clean.m_torsionTerms.push_back(copy);
            const double n = std::fabs(barriers[k]);
            const double phase = barriers[k] > 0 ? 1.0 : -1.0;
            // The sign gives the phase and the size gives the periodicity. At phi = 0.4, barrier
            // -2 with K = 0.75 adds 0.75 * (1 - cos 0.8), about 0.23.
            expected += copy.GetConstant() * (1 + phase * std::cos(n * phi));
        }
        EXPECT_NEAR(clean.Evaluate(1), expected, 1e-5);
        ExpectForcesAreTheGradient(clean);
    }
}

TEST(Clean3dEnergy, CoincidentAtomsStayFinite)
{
    Object root;
    auto* molecule = new Molecule(&root);
    // A chain with an sp2 branch point: bonds, angles, torsions, an
    // out-of-plane term and non-bonded pairs.
    const std::vector<Atom3d*> atoms = PhosphorusChain(*molecule, 6);
    // The nitrogen gives atom 2 three neighbours; together with sp2 this adds out-of-plane terms.
    atoms[2]->MakeBond(NewAtom(*molecule, "N", 3.6, 2, 0), Bond::Single);
    atoms[2]->SetHybridization(Atom::Sp2);
    // Only the six chain atoms are charged; the nitrogen keeps its own charge.
    for (Atom3d* atom : atoms)
        atom->SetCharge(0.2);
    OpenClean clean;
    clean.SetApplyTo(molecule);
    ASSERT_EQ(clean.GetNumAtoms(), 7);

    // Every atom on one point, then each atom on its neighbour along the chain.
    std::vector<std::vector<Vector3d>> layouts = {std::vector<Vector3d>(7, Vector3d(1, 2, 3))};
    // Layout 0 stacks all seven atoms on one point. Layout i, for i from 1 to 6, starts from the
    // built positions and puts atom i on atom i - 1, giving seven layouts in all.
    for (size_t i = 1; i < clean.m_positions.size(); ++i) {
        layouts.push_back(clean.m_positions);
        layouts.back()[i] = layouts.back()[i - 1];
    }
    for (size_t layout = 0; layout < layouts.size(); ++layout) {
        for (int kind = 0; kind < 5; ++kind) {
            SCOPED_TRACE(testing::Message() << "layout " << layout << ", kind " << kind);
            // Kinds 0 to 3 enable one term type each, and kind 4 enables all of them. The
            // positions are set after the switches, for 35 evaluations in total.
            clean.SetDoBondEnergy(kind == 0 || kind == 4);
            clean.SetDoAngleEnergy(kind == 1 || kind == 4);
            clean.SetDoTorsionEnergy(kind == 2 || kind == 4);
            clean.SetDoNonbondEnergy(kind == 3 || kind == 4);
            clean.m_positions = layouts[layout];
            const double energy = clean.Evaluate(0);
            EXPECT_TRUE(std::isfinite(energy));
            for (const Vector3d& force : clean.m_forces)
                EXPECT_TRUE(std::isfinite(force.Length2()));
        }
    }
    // A bond of length 0 keeps its energy and pushes nothing.
    clean.SetDoAngleEnergy(false);
    clean.SetDoTorsionEnergy(false);
    clean.SetDoNonbondEnergy(false);
    clean.SetDoBondEnergy(true);
    clean.m_positions = layouts[0];
    // With every distance 0, each bond term keeps K * d0^2, its value at r = 0. The forces are
    // exactly zero, since there is no direction to push along.
    double expected = 0;
    for (const BondTerm& term : clean.m_bondTerms)
        expected += double(term.GetConstant()) * term.GetDistance() * term.GetDistance();
    EXPECT_NEAR(clean.Evaluate(0), expected, 1e-9);
    for (const Vector3d& force : clean.m_forces)
        EXPECT_EQ(force.Length2(), 0.0);
}

TEST(Clean3dEnergy, PairListBuiltWhenMissing)
{
    Object root;
    PhosphorusChain(root, 5);
    // A new instance evaluated at cycle 0 gives the reference pair count and energy.
    const auto fresh = [&root] {
        OpenClean clean;
        clean.SetApplyTo(&root);
        const double energy = clean.Evaluate(0);
        return std::pair(clean.GetNumPairs(), energy);
    };
    const auto [pairs, energy] = fresh();
    ASSERT_GT(pairs, 0);

    OpenClean clean;
    clean.SetApplyTo(&root);
    // The first evaluation falls on no multiple of 20.
    EXPECT_EQ(clean.Evaluate(7), energy);
    // The list is built because none exists yet, and the count matches the fresh one exactly.
    EXPECT_EQ(clean.GetNumPairs(), pairs);
    // A new, larger working set: the old pairs are gone, the new ones found.
    (new Atom3d(&root, "Br"))->SetXYZ(Point3d(0, 0, 3));
    const auto [morePairs, moreEnergy] = fresh();
    ASSERT_GT(morePairs, pairs);
    // Reapplying to the grown set must drop the old list. Cycle 13 is no rebuild cycle, yet the
    // pairs match a fresh build.
    clean.SetApplyTo(&root);
    EXPECT_EQ(clean.Evaluate(13), moreEnergy);
    EXPECT_EQ(clean.GetNumPairs(), morePairs);
}

TEST(Clean3dEnergy, PairsServeUntilTheNextRebuild)
{
    Object root;
    Atom3d* a = NewAtom(root, "O");
    Atom3d* b = NewAtom(root, "O", 5.5);
    a->SetCharge(1.0);
    b->SetCharge(-1.0);
    OpenClean clean;
    clean.SetApplyTo(&root);
    clean.Evaluate(0);
    ASSERT_EQ(clean.GetNumPairs(), 1);
    // Opposite unit charges at 5.5 give -322 / 5.5 times the switch factor 0.5, about -29.27.
    EXPECT_NEAR(clean.GetEnergy().GetElectrostaticEnergy(), -322.0 / 5.5 * 0.5, 1e-9);

    // Moved to 8 A: the stale pair still counts, switched off; its van der
    // Waals term goes on.
    clean.m_positions[1] = Vector3d(8, 0, 0);
    // Cycle 19 does not rebuild, so the pair stays listed although the atoms are now 8 apart, past
    // the cutoff of 6.
    clean.Evaluate(19);
    EXPECT_EQ(clean.GetNumPairs(), 1);
    EXPECT_EQ(clean.GetEnergy().GetElectrostaticEnergy(), 0.0);
    // The reference uses radius sum 3.0 and no charges, since beyond the switch only the van der
    // Waals part remains.
    const PairResult vdwOnly = Pair({0, 0, 0}, {8, 0, 0}, 3.0, 0, 0);
    EXPECT_NEAR(clean.GetEnergy().GetVDWEnergy(), vdwOnly.vdw, 1e-12);
    EXPECT_NEAR(clean.m_forces[1].x, vdwOnly.force2.x, 1e-12);
    // The 20th cycle looks again.
    clean.Evaluate(20);
    // Rebuilt at cycle 20, the list drops the pair at distance 8, and every non-bonded energy with
    // it.
    EXPECT_EQ(clean.GetNumPairs(), 0);
    EXPECT_EQ(clean.GetEnergy().GetVDWEnergy(), 0.0);
}

TEST(Clean3dEnergy, PairsFarFromTheOriginAreFound)
{
    Object root;
    // With coordinates in the thousands, the pair search must work far from the origin.
    NewAtom(root, "O", 9000, -7000, 12000);
    NewAtom(root, "O", 9003, -7000, 12000);
    OpenClean clean;
    clean.SetApplyTo(&root);
    clean.Evaluate(0);
    EXPECT_EQ(clean.GetNumPairs(), 1);
    // At distance 3 the oxygen pair sits at its radius sum of 3.0, giving the well depth -0.1.
    EXPECT_NEAR(clean.GetEnergy().GetVDWEnergy(), -0.1, 1e-9);
}

TEST(Clean3dEnergy, ChargedHydrogensHaveNoNonbondTerms)
{
    Object root;
    Atom3d* hydrogen = NewAtom(root, "H");
    Atom3d* oxygen = NewAtom(root, "O", 2.5);
    oxygen->SetCharge(-0.8);
    // At hydrogen charges 0.5 and 0.6 the total is exactly 0, so the hydrogen-oxygen pair is not
    // evaluated at all.
    for (const double charge : {0.5, 0.6}) {
        hydrogen->SetCharge(charge);
        OpenClean clean;
        clean.SetApplyTo(&root);
        EXPECT_EQ(clean.Evaluate(0), 0.0);
    }
    hydrogen->SetCharge(0.45);
    OpenClean clean;
    clean.SetApplyTo(&root);
    // At 0.45 the pair is kept, and the opposite charges make the energy negative.
    EXPECT_LT(clean.Evaluate(0), 0.0);
}

} // namespace
} // namespace Orlun_MolecularDataModel
