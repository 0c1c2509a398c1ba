// Fusing rings and fragments onto bonds: six-rings onto benzene and onward to
// naphthalene, anthracene, phenanthrene and pyrene, checked against RDKit's
// counts for those molecules (data/sketch/fused_rings.txt) and against their
// geometry; the bond type, hydrogens turned into ring atoms, the orientation of
// fragments, and the calls that must change nothing.

#include "AtomTestSupport.h"
#include "SketchTestSupport.h"
#include "tests/support/PointExpectations.h"

#include "datamodel/molecule/Molecule.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;
using namespace SketchTest;
using PointExpectations::ExpectPointNear;

constexpr double ringBond = 1.39;
constexpr float overlap = 0.5f;

struct FusionCounts {
    std::string formula;
    int atoms = 0;
    int bonds = 0;
    int rings = 0;
    int ringBonds = 0;
    int aromaticBonds = 0;
};

std::map<std::string, FusionCounts> ReadFixture()
{
    std::ifstream in(ZYL_TEST_DATA_DIR "/sketch/fused_rings.txt");
    std::map<std::string, FusionCounts> molecules;
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string name;
        FusionCounts counts;
        fields >> name >> counts.formula >> counts.atoms >> counts.bonds >> counts.rings >> counts.ringBonds >>
            counts.aromaticBonds;
        molecules[name] = counts;
    }
    return molecules;
}

std::vector<Bond*> BondsOf(const Object& parent)
{
    std::vector<Bond*> bonds;
    for (int i = 0; i < parent.GetNumChildren(); ++i)
        if (Object* child = parent.GetChild(i); child->IsA(Bond::classType))
            bonds.push_back(static_cast<Bond*>(child));
    return bonds;
}

// Benzene in the xy-plane, and the fused rings grown from it as the
// sprout-ring command grows them: a regular ring of the bond's length fused
// onto the bond, then hydrogens for the bond's atoms and the new atoms.
class FusedRings : public testing::Test {
protected:
    void SetUp() override
    {
        molecule = new Molecule(&root);
        OrdCollection bonds;
        Atom3d::CreateRing(molecule, 6, ringBond, Point3d(0, 0, 0), Point3d(0, 0, 0), true, benzene, bonds);
        for (int i = 0; i < 6; ++i)
            AtomAt(benzene, i)->UpdateHydrogens(Atom::AllAtoms, true);
    }

    // The ring bond from benzene atom i to atom i + 1.
    Bond* BenzeneBond(int i) const { return AtomAt(benzene, i)->FindBond(AtomAt(benzene, (i + 1) % 6)); }

    // Fuses a ring onto the bond; returns the ring atoms that were not merged.
    OrdCollection FuseRingOnto(Bond* bond, float distance = overlap)
    {
        auto* a1 = static_cast<Atom*>(bond->GetAtom1());
        auto* a2 = static_cast<Atom*>(bond->GetAtom2());
        OrdCollection ring;
        OrdCollection ringBonds;
        Atom3d::CreateRing(molecule, 6, bond->GetLength(), Point3d(0, 0, 0), Point3d(0, 0, 0), true, ring,
                           ringBonds);
        bond->FuseRing(ring, distance, 0, 1);
        a1->UpdateHydrogens(Atom::AllAtoms, true);
        a2->UpdateHydrogens(Atom::AllAtoms, true);
        for (int i = 0; i < ring.GetSize(); ++i)
            AtomAt(ring, i)->UpdateHydrogens(Atom::AllAtoms, true);
        return ring;
    }

    void ExpectMolecule(const std::string& name)
    {
        SCOPED_TRACE(name);
        static const std::map<std::string, FusionCounts> fixture = ReadFixture();
        ASSERT_EQ(fixture.count(name), 1u);
        const FusionCounts& expected = fixture.at(name);
        const std::vector<Atom*> atoms = AtomsOf(*molecule);
        const std::vector<Bond*> bonds = BondsOf(*molecule);

        std::string formula = molecule->CalculateMolFormula();
        formula.erase(std::remove(formula.begin(), formula.end(), ' '), formula.end());
        EXPECT_EQ(formula, expected.formula);
        EXPECT_EQ(static_cast<int>(atoms.size()), expected.atoms);
        EXPECT_EQ(static_cast<int>(bonds.size()), expected.bonds);
        // One fragment: the independent cycles are bonds - atoms + 1.
        EXPECT_EQ(static_cast<int>(bonds.size() - atoms.size()) + 1, expected.rings);
        EXPECT_EQ(std::count_if(bonds.begin(), bonds.end(), [](const Bond* b) { return b->IsInRing(); }),
                  expected.ringBonds);
        EXPECT_EQ(std::count_if(bonds.begin(), bonds.end(),
                                [](const Bond* b) { return b->GetType() == Bond::Aromatic; }),
                  expected.aromaticBonds);

        for (const Atom* atom : atoms)
            EXPECT_NEAR(atom->GetXYZ().GetZ(), 0.0, 1e-4) << atom->GetLabel() << " out of the plane";
        for (const Bond* bond : bonds) {
            const bool toHydrogen = IsHydrogen(bond->GetAtom1()) || IsHydrogen(bond->GetAtom2());
            EXPECT_NEAR(bond->GetLength(), toHydrogen ? 1.0 : ringBond, 0.05) << bond->GetLabel();
        }
        for (size_t i = 0; i < atoms.size(); ++i)
            for (size_t j = i + 1; j < atoms.size(); ++j)
                EXPECT_GE(Distance(atoms[i]->GetXYZ(), atoms[j]->GetXYZ()), overlap)
                    << atoms[i]->GetLabel() << " on " << atoms[j]->GetLabel();
    }

    Object root;
    Molecule* molecule = nullptr;
    OrdCollection benzene;
};

TEST_F(FusedRings, Benzene)
{
    ExpectMolecule("benzene");
}

TEST_F(FusedRings, Naphthalene)
{
    const OrdCollection added = FuseRingOnto(BenzeneBond(0));
    EXPECT_EQ(added.GetSize(), 4);
    ExpectMolecule("naphthalene");
}

TEST_F(FusedRings, Anthracene)
{
    FuseRingOnto(BenzeneBond(0));
    // Onto the bond of the two atoms furthest from the shared ones.
    FuseRingOnto(BenzeneBond(3));
    ExpectMolecule("anthracene");
}

TEST_F(FusedRings, Phenanthrene)
{
    FuseRingOnto(BenzeneBond(0));
    FuseRingOnto(BenzeneBond(2));
    ExpectMolecule("phenanthrene");
}

TEST_F(FusedRings, PyreneClosesTheBayOfPhenanthrene)
{
    FuseRingOnto(BenzeneBond(0));
    FuseRingOnto(BenzeneBond(2));
    // Onto the bond between the two shared atoms at the bay: two ring atoms
    // land on the bay carbons and are merged into them.
    const OrdCollection added = FuseRingOnto(BenzeneBond(1));
    EXPECT_EQ(added.GetSize(), 2);
    ExpectMolecule("pyrene");
}

TEST_F(FusedRings, OverlapZeroMergesOnlyTheBondAtoms)
{
    FuseRingOnto(BenzeneBond(0));
    FuseRingOnto(BenzeneBond(2));
    const OrdCollection added = FuseRingOnto(BenzeneBond(1), 0.0f);
    EXPECT_EQ(added.GetSize(), 4);
}

TEST_F(FusedRings, SharedAtomsKeepOneBondOfTheLargerType)
{
    struct Case {
        Bond::BondType bond;
        bool aromaticRing;
        Bond::BondType expected;
    };
    for (const Case c : {Case{Bond::Single, true, Bond::Aromatic}, Case{Bond::Double, true, Bond::Double},
                         Case{Bond::Aromatic, false, Bond::Aromatic}, Case{Bond::Single, false, Bond::Single}}) {
        SCOPED_TRACE(c.expected);
        Object parent;
        Atom3d* a1 = NewAtom(parent, "C");
        Atom3d* a2 = NewAtom(parent, "C", 1.4, 0, 0);
        Bond* bond = a1->MakeBond(a2, c.bond);
        OrdCollection ring;
        OrdCollection bonds;
        Atom3d::CreateRing(&parent, 6, 1.4, Point3d(5, 5, 5), Point3d(0, 0, 0), c.aromaticRing, ring, bonds);
        bond->FuseRing(ring, overlap, 0, 1);
        EXPECT_EQ(bond->GetType(), c.expected);
        EXPECT_TRUE(bond->IsInRing());
        EXPECT_EQ(a1->GetNumBonds(), 2);
        EXPECT_EQ(a2->GetNumBonds(), 2);
        EXPECT_EQ(ring.GetSize(), 4);
    }
}

TEST(FuseRingOnBond, HydrogenOfTheBondTakesTheRingAtomsElement)
{
    Object root;
    Atom3d* carbon = NewAtom(root, "C");
    carbon->UpdateHydrogens(Atom::AllAtoms, true);
    Bond* bond = carbon->GetBond(0);
    ASSERT_TRUE(bond->GetAtom2()->IsA(Atom::classType));
    auto* hydrogen = static_cast<Atom*>(bond->GetAtom2());
    OrdCollection ring;
    OrdCollection bonds;
    Atom3d::CreateRing(&root, 6, 1.4, Point3d(5, 5, 5), Point3d(0, 0, 0), false, ring, bonds);
    AtomAt(ring, 1)->ChangeElement("N");
    bond->FuseRing(ring, overlap, 0, 1);
    EXPECT_EQ(hydrogen->GetElementSymbol(), "N");
    EXPECT_EQ(hydrogen->GetNumBonds(), 2);
    for (const Atom* atom : AtomsOf(root))
        EXPECT_TRUE(!IsHydrogen(atom) || atom->GetNumBonds() == 1);
}

// A ring atom that lands on an existing hydrogen is merged into it, and the
// hydrogen takes the ring atom's element: no hydrogen is left with three bonds.
TEST(FuseRingOnBond, RingAtomLandingOnAHydrogenMakesItACarbon)
{
    // a1 - a2 - n in the xy-plane; the ring lands on the side away from n.
    auto build = [](Object& parent, const Point3d* hydrogenAt, OrdCollection& ring) {
        Atom3d* a1 = NewAtom(parent, "C");
        Atom3d* a2 = NewAtom(parent, "C", 1.4, 0, 0);
        Atom3d* n = NewAtom(parent, "C", 2.1, 1.212, 0);
        Bond* bond = a1->MakeBond(a2, Bond::Single);
        a2->MakeBond(n, Bond::Single);
        Atom3d* hydrogen = nullptr;
        if (hydrogenAt != nullptr) {
            hydrogen = NewAtom(parent, "H", hydrogenAt->GetX(), hydrogenAt->GetY(), hydrogenAt->GetZ());
            n->MakeBond(hydrogen, Bond::Single);
        }
        OrdCollection bonds;
        Atom3d::CreateRing(&parent, 6, 1.4, Point3d(9, 9, 9), Point3d(0, 0, 0), false, ring, bonds);
        bond->FuseRing(ring, overlap, 0, 1);
        return hydrogen;
    };
    Point3d landing;
    {
        Object parent;
        OrdCollection ring;
        build(parent, nullptr, ring);
        ASSERT_EQ(ring.GetSize(), 4);
        landing = AtomAt(ring, 1)->GetXYZ();
    }
    Object parent;
    OrdCollection ring;
    Atom3d* merged = build(parent, &landing, ring);
    EXPECT_EQ(ring.GetSize(), 3);
    EXPECT_EQ(merged->GetElementSymbol(), "C");
    EXPECT_EQ(merged->GetNumBonds(), 3);
    for (const Atom* atom : AtomsOf(parent))
        EXPECT_TRUE(!IsHydrogen(atom) || atom->GetNumBonds() == 1);
}

TEST(FuseRingOnBond, BadIndicesChangeNothing)
{
    Object root;
    Atom3d* a1 = NewAtom(root, "C");
    Atom3d* a2 = NewAtom(root, "C", 1.4, 0, 0);
    Bond* bond = a1->MakeBond(a2, Bond::Single);
    OrdCollection ring;
    OrdCollection bonds;
    Atom3d::CreateRing(&root, 6, 1.4, Point3d(5, 5, 5), Point3d(0, 0, 0), true, ring, bonds);
    const std::vector<Point3d> before = Positions(root);
    const int children = root.GetNumChildren();
    struct Case {
        int index;
        int idx;
    };
    for (const Case c : {Case{0, 0}, Case{3, 3}, Case{-1, 1}, Case{0, 6}, Case{6, 0}}) {
        SCOPED_TRACE(testing::Message() << c.index << ", " << c.idx);
        bond->FuseRing(ring, overlap, c.index, c.idx);
        EXPECT_EQ(ring.GetSize(), 6);
        EXPECT_EQ(root.GetNumChildren(), children);
        EXPECT_EQ(Positions(root), before);
        EXPECT_EQ(bond->GetType(), Bond::Single);
    }
    // Nor does a ring that holds an atom of the bond.
    ring.SetAt(3, a2);
    bond->FuseRing(ring, overlap, 0, 1);
    EXPECT_EQ(root.GetNumChildren(), children);
}

// Ethane, and elsewhere a propane f2 - f1 - end whose bond f1 - f2 is laid
// onto ethane's bond.
struct FragmentScene {
    FragmentScene()
    {
        a1 = NewAtom(root, "C");
        a2 = NewAtom(root, "C", 1.54, 0, 0);
        bond = a1->MakeBond(a2, Bond::Single);
        f1 = NewAtom(root, "C", 10, 10, 10);
        f2 = NewAtom(root, "C", 10, 11.54, 10);
        end = NewAtom(root, "C", 11.33, 9.23, 10);
        f1->MakeBond(f2, Bond::Single);
        f1->MakeBond(end, Bond::Single);
        for (Atom3d* atom : {a1, a2, f1, f2, end})
            atom->UpdateHydrogens(Atom::AllAtoms, true);
        for (Atom3d* atom : {f1, f2, end})
            fragment.Add(atom);
        for (Atom3d* atom : {f1, f2, end})
            for (int i = 0; i < atom->GetNumBonds(); ++i)
                if (IsHydrogen(atom->GetAttached(i)))
                    fragment.Add(atom->GetAttached(i));
    }

    Object root;
    Atom3d* a1 = nullptr;
    Atom3d* a2 = nullptr;
    Bond* bond = nullptr;
    Atom3d* f1 = nullptr;
    Atom3d* f2 = nullptr;
    Atom3d* end = nullptr;
    OrdCollection fragment;
};

TEST(FragmentOnBond, WithoutReferencesMakesPropane)
{
    FragmentScene scene;
    ASSERT_EQ(scene.fragment.GetSize(), 11);
    const double angle = Angle(scene.f2->GetXYZ(), scene.f1->GetXYZ(), scene.end->GetXYZ());
    const double length = Distance(scene.f1->GetXYZ(), scene.end->GetXYZ());
    scene.bond->FuseFragment(scene.fragment, 0.0f, nullptr, nullptr, nullptr, nullptr);
    // f1, f2 and their hydrogens are gone: end and its hydrogens stay.
    ASSERT_EQ(scene.fragment.GetSize(), 4);
    EXPECT_EQ(scene.fragment[0], scene.end);
    EXPECT_TRUE(scene.a1->IsBonded(scene.end));
    EXPECT_NEAR(Distance(scene.a1->GetXYZ(), scene.end->GetXYZ()), length, 1e-4);
    EXPECT_NEAR(Angle(scene.a2->GetXYZ(), scene.a1->GetXYZ(), scene.end->GetXYZ()), angle, 0.1);
    EXPECT_EQ(scene.a1->GetNumHydrogens(), 2);
    EXPECT_EQ(scene.a2->GetNumHydrogens(), 3);
    EXPECT_EQ(scene.end->GetNumHydrogens(), 3);
    EXPECT_EQ(static_cast<int>(AtomsOf(scene.root).size()), 11);
    EXPECT_EQ(static_cast<int>(BondsOf(scene.root).size()), 10);
}

TEST(FragmentOnBond, FragmentReferenceEndsInTheHalfPlaneOfTheBondReference)
{
    // f2 onto a1 and f1 onto a2, turned so that end (beside f1) lies on the
    // side of ref1 (beside a1), from either side of that plane.
    for (double side : {1.0, -1.0}) {
        SCOPED_TRACE(side);
        FragmentScene scene;
        Atom3d* ref1 = NewAtom(scene.root, "C", 0.5, 0.5, 1.5);
        scene.a1->MakeBond(ref1, Bond::Single);
        scene.end->SetXYZ(Point3d(10.5, 9.5, 10 + side));
        scene.bond->FuseFragment(scene.fragment, 0.0f, scene.f2, scene.f1, ref1, scene.end);
        ASSERT_EQ(scene.fragment.GetSize(), 4);
        const Point3d at = scene.a1->GetXYZ();
        const Point3d axis = Normalize(scene.a2->GetXYZ() - at);
        auto across = [&](const Point3d& p) {
            const Point3d v = p - at;
            return Normalize(v - axis * v.Dot(axis));
        };
        ExpectPointNear(across(scene.end->GetXYZ()), across(ref1->GetXYZ()), 1e-4);
    }
}

TEST(FragmentOnBond, BadCallsChangeNothing)
{
    FragmentScene scene;
    const std::vector<Point3d> before = Positions(scene.root);
    const int children = scene.root.GetNumChildren();
    OrdCollection one;
    one.Add(scene.f1);
    scene.bond->FuseFragment(one, 0.0f, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(one.GetSize(), 1);
    // The same atom for both ends; an end outside the fragment; an atom of
    // the bond in the fragment.
    scene.bond->FuseFragment(scene.fragment, 0.0f, scene.f1, scene.f1, nullptr, nullptr);
    scene.bond->FuseFragment(scene.fragment, 0.0f, scene.f1, scene.a2, nullptr, nullptr);
    OrdCollection withBondAtom(scene.fragment);
    withBondAtom.Add(scene.a1);
    scene.bond->FuseFragment(withBondAtom, 0.0f, nullptr, nullptr, nullptr, nullptr);
    EXPECT_EQ(scene.fragment.GetSize(), 11);
    EXPECT_EQ(scene.root.GetNumChildren(), children);
    EXPECT_EQ(Positions(scene.root), before);
}

TEST(FragmentOnBond, SaturatedAtomTakesAReproducibleRandomDirection)
{
    // a2 has four heavy neighbours and no hydrogen: the direction on the
    // bond's side is random.
    auto run = [](uint32_t seed) {
        SeedScope scope(seed);
        Object root;
        Atom3d* a1 = NewAtom(root, "C", 1, 1, 1);
        Atom3d* a2 = NewAtom(root, "C");
        Bond* bond = a1->MakeBond(a2, Bond::Single);
        const Point3d corners[] = {{-1, -1, 1}, {-1, 1, -1}, {1, -1, -1}};
        for (const Point3d& corner : corners)
            a2->MakeBond(NewAtom(root, "C", corner.GetX(), corner.GetY(), corner.GetZ()), Bond::Single);
        Atom3d* f1 = NewAtom(root, "C", 10, 10, 10);
        Atom3d* f2 = NewAtom(root, "C", 11.54, 10, 10);
        Atom3d* oxygen = NewAtom(root, "O", 10, 11.4, 10);
        f1->MakeBond(f2, Bond::Single);
        f1->MakeBond(oxygen, Bond::Single);
        OrdCollection fragment;
        for (Atom3d* atom : {f1, f2, oxygen})
            fragment.Add(atom);
        bond->FuseFragment(fragment, 0.0f, nullptr, nullptr, nullptr, nullptr);
        return Positions(root);
    };
    EXPECT_EQ(run(5), run(5));
    EXPECT_NE(run(5), run(6));
}

} // namespace
} // namespace Orlun_MolecularDataModel
