// The working set of the clean-up and the terms built for it: which atoms
// take part, how molecules are numbered, fixed atoms, the term lists and the
// pair flags.

#include "ForceFieldTestSupport.h"

#include "datamodel/molecule/Assembly.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/OrdCollection.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace ForceFieldTest;

// A chain of count carbons under parent (zigzag, 1.54 apart), hydrogens added.
std::vector<Atom3d*> Alkane(Molecule& molecule, int count, double shift = 0)
{
    std::vector<Atom3d*> atoms;
    for (int i = 0; i < count; ++i) {
        // Steps of 1.26 in x and 0.89 in y make each bond sqrt(1.26^2 + 0.89^2), about 1.54, long.
        atoms.push_back(NewAtom(molecule, "C", shift + 1.26 * i, (i % 2) * 0.89, 0));
        if (i > 0)
            atoms[static_cast<size_t>(i) - 1]->MakeBond(atoms.back(), Bond::Single);
    }
    // Hydrogens are added through the molecule; only the carbons are returned.
    molecule.AddHydrogens(Atom::AllAtoms);
    return atoms;
}

TEST(CleanAtoms, HydrogensOnCarbonStayOut)
{
    Object root;
    auto* molecule = new Molecule(&root);
    // Ethanol: C-C-O with its hydrogens.
    Atom3d* c1 = NewAtom(*molecule, "C", 0, 0, 0);
    Atom3d* c2 = NewAtom(*molecule, "C", 1.5, 0, 0);
    Atom3d* o = NewAtom(*molecule, "O", 2.0, 1.4, 0);
    c1->MakeBond(c2, Bond::Single);
    c2->MakeBond(o, Bond::Single);
    molecule->AddHydrogens(Atom::AllAtoms);
    // Three hydrogens on c1, two on c2 and one on the oxygen.
    ASSERT_EQ(c1->GetNumHydrogens() + c2->GetNumHydrogens() + o->GetNumHydrogens(), 6);

    OpenClean clean;
    clean.SetApplyTo(molecule);
    // The five hydrogens on carbon stay out. The set holds C, C, O and the hydroxyl hydrogen, the
    // heavy atoms first.
    ASSERT_EQ(clean.GetNumAtoms(), 4);
    EXPECT_EQ(clean.IndexOf(c1), 0);
    EXPECT_EQ(clean.IndexOf(c2), 1);
    EXPECT_EQ(clean.IndexOf(o), 2);
    // The oxygen's second attached atom is taken as its hydrogen, since c2 was bonded to it first.
    Atom3d* hydroxyl = static_cast<Atom3d*>(o->GetAttached(1));
    EXPECT_EQ(clean.IndexOf(hydroxyl), 3);
    // Over the four atoms: bonds C-C, C-O and O-H; angles C-C-O and C-O-H; and one torsion,
    // C-C-O-H.
    EXPECT_EQ(clean.m_bondTerms.size(), 3u);
    EXPECT_EQ(clean.m_angleTerms.size(), 2u);
    EXPECT_EQ(clean.m_torsionTerms.size(), 1u);
}

TEST(CleanAtoms, TheHydrogenOfAStereogenicCarbonTakesPartWhenKept)
{
    Object root;
    auto* molecule = new Molecule(&root);
    // CHFClBr.
    Atom3d* centre = NewAtom(*molecule, "C");
    Atom3d* hydrogen = NewAtom(*molecule, "H", 0, 0, 1.1);
    centre->MakeBond(hydrogen, Bond::Single);
    centre->MakeBond(NewAtom(*molecule, "F", 1.3, 0, -0.4), Bond::Single);
    centre->MakeBond(NewAtom(*molecule, "Cl", -0.9, 1.3, -0.5), Bond::Single);
    centre->MakeBond(NewAtom(*molecule, "Br", -0.9, -1.4, -0.6), Bond::Single);

    // Both settings are tried on one molecule. When kept, the hydrogen enters as a fifth atom;
    // when not, it is skipped like any carbon hydrogen, and IndexOf gives a negative value.
    for (const bool keep : {true, false}) {
        OpenClean clean;
        clean.SetKeepStereogenicCenters(keep);
        clean.SetApplyTo(molecule);
        EXPECT_TRUE(clean.IsStereogenicCarbon(centre));
        EXPECT_EQ(clean.SkipCarbonHydrogen(hydrogen), !keep);
        EXPECT_EQ(clean.GetNumAtoms(), keep ? 5 : 4);
        EXPECT_EQ(clean.IndexOf(hydrogen) >= 0, keep);
    }
}

TEST(CleanAtoms, AnAtomReachedTwiceEntersOnce)
{
    Object root;
    auto* molecule = new Molecule(&root);
    const std::vector<Atom3d*> carbons = Alkane(*molecule, 4);
    auto* group = new Assembly(molecule);
    // The nitrogen lives in an assembly inside the molecule. It is made after the hydrogens were
    // added, so it carries none.
    Atom3d* inGroup = NewAtom(*group, "N", 0, 3, 0);
    carbons[1]->MakeBond(inGroup, Bond::Single);

    // carbons[2] is listed twice, along with the molecule that contains it, the group and a null
    // entry.
    OrdCollection move;
    move.Add(carbons[2]);
    move.Add(molecule);
    move.Add(group);
    move.Add(nullptr);
    move.Add(carbons[2]);
    OpenClean clean;
    clean.SetApplyTo(&move, nullptr);
    // Four carbons and the nitrogen: the repeats and the null entry add nothing, and the first
    // listed atom takes index 0.
    ASSERT_EQ(clean.GetNumAtoms(), 5);
    EXPECT_EQ(clean.IndexOf(carbons[2]), 0);
    std::set<const Atom3d*> distinct;
    for (int i = 0; i < clean.GetNumAtoms(); ++i)
        distinct.insert(static_cast<const Atom3d*>(clean.m_atoms[static_cast<size_t>(i)]));
    EXPECT_EQ(distinct.size(), 5u);
    // Three C-C bonds and the C-N bond.
    EXPECT_EQ(clean.m_bondTerms.size(), 4u);
}

TEST(CleanAtoms, MoleculesAreNumberedInOrderOfFirstAppearance)
{
    Object root;
    auto* first = new Molecule(&root);
    Alkane(*first, 3);
    Atom3d* loose = NewAtom(root, "O", 20, 0, 0);
    auto* second = new Molecule(&root);
    // The second molecule has two carbons starting at x = 40.
    Alkane(*second, 2, 40);

    OrdCollection move;
    move.Add(second);
    move.Add(loose);
    move.Add(first);
    OpenClean clean;
    clean.SetApplyTo(&move, nullptr);
    ASSERT_EQ(clean.GetNumAtoms(), 6);
    // Two molecules are found, and the energy keeps one slot for each.
    EXPECT_EQ(clean.m_numMolecules, 2);
    EXPECT_EQ(clean.GetEnergy().GetNumMolecules(), 2);
    // The second molecule came first; the loose atom shares slot 0.
    const std::vector<int> expected = {0, 0, 0, 1, 1, 1};
    // Atoms follow the listed order: the two carbons of second, the loose oxygen, then the three
    // carbons of first.
    EXPECT_EQ(clean.m_moleculeIndex, expected);
}

TEST(CleanAtoms, AtomsUnderNoMoleculeHaveASlot)
{
    Object root;
    Atom3d* a = NewAtom(root, "O");
    Atom3d* b = NewAtom(root, "O", 1.2);
    a->MakeBond(b, Bond::Double);
    OpenClean clean;
    clean.SetApplyTo(&root);
    ASSERT_EQ(clean.GetNumAtoms(), 2);
    // No molecule is found, yet the energy keeps one slot. The O=O bond energy books there, and
    // slot 0 then holds the whole total.
    EXPECT_EQ(clean.m_numMolecules, 0);
    ASSERT_EQ(clean.GetEnergy().GetNumMolecules(), 1);
    clean.Evaluate(0);
    EXPECT_GT(clean.GetEnergy().GetBondEnergy(0), 0.0);
    EXPECT_EQ(clean.GetEnergy().GetTotalEnergy(), clean.GetEnergy().GetTotalEnergy(0));
}

TEST(CleanAtoms, TwoMoleculesAreBookedApart)
{
    Object root;
    auto* first = new Molecule(&root);
    Alkane(*first, 5);
    auto* second = new Molecule(&root);
    // Starting at x = 4, the second chain overlaps the first one's x range of 0 to 5.04, so pairs
    // between the molecules exist.
    Alkane(*second, 3, 4.0);
    // The first atom of each molecule is moved off the built geometry.
    for (Atom3d* atom : {static_cast<Atom3d*>(first->GetChild(0)), static_cast<Atom3d*>(second->GetChild(0))})
        atom->SetXYZ(atom->GetXYZ() + Point3d(0.1, 0.2, 0.3));

    // Evaluates a fresh instance on one object and returns its energy by value.
    const auto energyOf = [](Object* object) {
        OpenClean clean;
        clean.SetApplyTo(object);
        clean.Evaluate(0);
        return clean.GetEnergy();
    };
    const CleanEnergy alone1 = energyOf(first);
    const CleanEnergy alone2 = energyOf(second);
    const CleanEnergy both = energyOf(&root);
    ASSERT_EQ(both.GetNumMolecules(), 2);
    // The bonded terms book to their molecule; the non-bonded pairs between
    // the molecules book half to each.
    EXPECT_NEAR(both.GetBondEnergy(0), alone1.GetBondEnergy(0), 1e-9);
    EXPECT_NEAR(both.GetAngleEnergy(1), alone2.GetAngleEnergy(0), 1e-9);
    EXPECT_NEAR(both.GetTorsionEnergy(0), alone1.GetTorsionEnergy(0), 1e-9);
    EXPECT_NEAR(both.GetTorsionEnergy(1), alone2.GetTorsionEnergy(0), 1e-9);
    // Each molecule alone gives only its internal pairs, so this difference is the van der Waals
    // energy of the cross pairs. It must be split half into each slot.
    const double between = both.GetVDWEnergy() - alone1.GetVDWEnergy() - alone2.GetVDWEnergy();
    EXPECT_NE(between, 0.0);
    EXPECT_NEAR(both.GetVDWEnergy(0) - alone1.GetVDWEnergy(0), between / 2, 1e-9);
    EXPECT_NEAR(both.GetVDWEnergy(1) - alone2.GetVDWEnergy(0), between / 2, 1e-9);
}

TEST(CleanAtoms, FixedAtoms)
{
    Object root;
    auto* molecule = new Molecule(&root);
    const std::vector<Atom3d*> carbons = Alkane(*molecule, 4);

    // All fixed: no terms and no energy.
    {
        OrdCollection all;
        all.Add(molecule);
        OpenClean clean;
        // The same collection serves as the set and as the fixed atoms. All four carbons count,
        // but every term and pair joins fixed atoms only and is dropped.
        clean.SetApplyTo(&all, &all);
        EXPECT_EQ(clean.GetNumAtoms(), 4);
        EXPECT_TRUE(clean.m_bondTerms.empty());
        EXPECT_TRUE(clean.m_angleTerms.empty());
        EXPECT_TRUE(clean.m_torsionTerms.empty());
        EXPECT_EQ(clean.Evaluate(0), 0.0);
        EXPECT_EQ(clean.GetNumPairs(), 0);
    }
    // The first two fixed: the bond between them goes, the rest stays.
    {
        OrdCollection all;
        all.Add(molecule);
        OrdCollection held;
        held.Add(carbons[0]);
        held.Add(carbons[1]);
        OpenClean clean;
        clean.SetApplyTo(&all, &held);
        // One fixed flag per atom, in set order.
        EXPECT_EQ(clean.m_fixed, std::vector<uint8_t>({1, 1, 0, 0}));
        ASSERT_EQ(clean.m_bondTerms.size(), 2u);
        // The bond 0-1 between the fixed carbons is gone, so the first remaining bond is 1-2.
        EXPECT_EQ(clean.m_bondTerms[0].GetId1(), 1);
        EXPECT_EQ(clean.m_bondTerms[0].GetId2(), 2);
        // Both angles and the torsion include a free atom, so they stay.
        EXPECT_EQ(clean.m_angleTerms.size(), 2u);
        EXPECT_EQ(clean.m_torsionTerms.size(), 1u);
        // With its bond term gone, the pair 0-1 carries no flag. The pair 0-2 keeps its 1-3 flag
        // from the surviving angle.
        EXPECT_EQ(clean.GetPairFlags(0, 1), 0);
        EXPECT_EQ(clean.GetPairFlags(0, 2), Clean3d::OneThree);
    }
}

TEST(CleanAtoms, TermsAndPairFlagsOfAChain)
{
    Object root;
    auto* molecule = new Molecule(&root);
    Alkane(*molecule, 4);
    OpenClean clean;
    clean.SetApplyTo(molecule);
    ASSERT_EQ(clean.GetNumAtoms(), 4);
    ASSERT_EQ(clean.m_bondTerms.size(), 3u);
    ASSERT_EQ(clean.m_angleTerms.size(), 2u);
    ASSERT_EQ(clean.m_torsionTerms.size(), 1u);
    const TorsionTerm& torsion = clean.m_torsionTerms[0];
    // The torsion is stored from atom 3 down to atom 0.
    EXPECT_EQ(torsion.GetId1(), 3);
    EXPECT_EQ(torsion.GetId2(), 2);
    EXPECT_EQ(torsion.GetId3(), 1);
    EXPECT_EQ(torsion.GetId4(), 0);
    EXPECT_EQ(clean.m_angleTerms[1].GetId1(), 1);
    EXPECT_EQ(clean.m_angleTerms[1].GetId2(), 2);
    EXPECT_EQ(clean.m_angleTerms[1].GetId3(), 3);
    // The flags are symmetric in their indices. A self pair, or an index outside 0..3, negative or
    // too large, yields 0.
    EXPECT_EQ(clean.GetPairFlags(0, 1), Clean3d::Bonded);
    EXPECT_EQ(clean.GetPairFlags(2, 0), Clean3d::OneThree);
    EXPECT_EQ(clean.GetPairFlags(1, 3), Clean3d::OneThree);
    EXPECT_EQ(clean.GetPairFlags(0, 3), Clean3d::OneFour);
    EXPECT_EQ(clean.GetPairFlags(3, 3), 0);
    EXPECT_EQ(clean.GetPairFlags(-1, 2), 0);
    EXPECT_EQ(clean.GetPairFlags(2, 99), 0);
}

TEST(CleanAtoms, PairFlagsInSmallRings)
{
    Object root;
    {
        OpenClean clean;
        auto* three = new Molecule(&root);
        Ring(*three, "C", 3, Atom::Sp3);
        clean.SetApplyTo(three);
        EXPECT_EQ(clean.m_bondTerms.size(), 3u);
        EXPECT_EQ(clean.m_angleTerms.size(), 3u);
        EXPECT_TRUE(clean.m_torsionTerms.empty());
        // In a three-ring each pair is bonded and is also the two ends of an angle through the
        // third atom; the ring has no torsion.
        for (const auto& [i, j] : {std::pair(0, 1), std::pair(1, 2), std::pair(0, 2)})
            EXPECT_EQ(clean.GetPairFlags(i, j), Clean3d::Bonded | Clean3d::OneThree | Clean3d::OneThreeBonded);
    }
    {
        OpenClean clean;
        auto* four = new Molecule(&root);
        Ring(*four, "C", 4, Atom::Sp3);
        clean.SetApplyTo(four);
        EXPECT_EQ(clean.m_bondTerms.size(), 4u);
        EXPECT_EQ(clean.m_angleTerms.size(), 4u);
        EXPECT_EQ(clean.m_torsionTerms.size(), 4u);
        // In a four-ring the neighbours are bonded and are also the two ends of the torsion
        // running the other way round. The diagonals are plain 1-3 pairs.
        for (const auto& [i, j] : {std::pair(0, 1), std::pair(1, 2), std::pair(2, 3), std::pair(0, 3)})
            EXPECT_EQ(clean.GetPairFlags(i, j), Clean3d::Bonded | Clean3d::OneFour | Clean3d::OneFourBonded);
        EXPECT_EQ(clean.GetPairFlags(0, 2), Clean3d::OneThree);
        EXPECT_EQ(clean.GetPairFlags(1, 3), Clean3d::OneThree);
    }
}

TEST(CleanAtoms, TrigonalCentresGetThreeOutOfPlaneTerms)
{
    Object root;
    auto* molecule = new Molecule(&root);
    // Phosgene, then benzene with its hydrogens.
    Atom3d* carbon = NewAtom(*molecule, "C");
    Atom3d* oxygen = NewAtom(*molecule, "O", 0, 1.2);
    carbon->MakeBond(oxygen, Bond::Double);
    carbon->MakeBond(NewAtom(*molecule, "Cl", 1.5, -0.9), Bond::Single);
    carbon->MakeBond(NewAtom(*molecule, "Cl", -1.5, -0.9), Bond::Single);
    auto* benzene = new Molecule(&root);
    const std::vector<Atom3d*> ring = Ring(*benzene, "C", 6, Atom::Sp2);
    for (size_t i = 0; i < ring.size(); i += 2)
        ring[i]->FindBond(ring[i + 1])->SetType(Bond::Double);
    benzene->AddHydrogens(Atom::AllAtoms);
    SetHybridizations(ring, Atom::Sp2);
    carbon->SetHybridization(Atom::Sp2);
    ASSERT_EQ(ring[0]->GetNumHydrogens(), 1);

    OrdCollection move;
    move.Add(molecule);
    move.Add(benzene);
    OpenClean clean;
    clean.SetApplyTo(&move, nullptr);
    // Four phosgene atoms and six ring carbons; the ring hydrogens, being on carbon, stay out.
    ASSERT_EQ(clean.GetNumAtoms(), 10);
    int outOfPlane = 0;
    // Out-of-plane terms are told apart by a barrier of 0. All three found belong to the phosgene
    // carbon, with ids 0 to 3 and constant 40, and none to the benzene carbons.
    for (const TorsionTerm& term : clean.m_torsionTerms) {
        if (term.GetBarrier() != 0.0f)
            continue;
        ++outOfPlane;
        EXPECT_EQ(term.GetId1(), 0);
        EXPECT_EQ(term.GetId2(), 1);
        EXPECT_EQ(term.GetId3(), 2);
        EXPECT_EQ(term.GetId4(), 3);
        EXPECT_FLOAT_EQ(term.GetConstant(), 40.0f);
    }
    EXPECT_EQ(outOfPlane, 3);
}

TEST(CleanAtoms, NeighboursOutsideTheSetTakeNoPart)
{
    Object root;
    auto* molecule = new Molecule(&root);
    const std::vector<Atom3d*> carbons = Alkane(*molecule, 2);
    Atom3d* outside = NewAtom(root, "N", -1.4, 0, 0);
    carbons[0]->MakeBond(outside, Bond::Single);
    // A stale scratch word that reads as atom 0.
    outside->SetTempData(nullptr, false);
    OpenClean clean;
    clean.SetApplyTo(molecule);
    // The bond to the nitrogen outside the molecule adds no atom, angle or torsion, even with that
    // scratch value in place.
    EXPECT_EQ(clean.GetNumAtoms(), 2);
    EXPECT_EQ(clean.m_bondTerms.size(), 1u);
    EXPECT_TRUE(clean.m_angleTerms.empty());
    EXPECT_TRUE(clean.m_torsionTerms.empty());
}

TEST(CleanAtoms, NothingToMove)
{
    Object root;
    OpenClean clean;
    clean.SetApplyTo(&root);
    EXPECT_EQ(clean.GetNumAtoms(), 0);
    EXPECT_EQ(clean.Evaluate(0), 0.0);
    // A null set behaves like an empty one: no atoms, and zero energy at any cycle.
    clean.SetApplyTo(nullptr, nullptr);
    EXPECT_EQ(clean.GetNumAtoms(), 0);
    EXPECT_EQ(clean.Evaluate(3), 0.0);
}

} // namespace
} // namespace Orlun_MolecularDataModel
