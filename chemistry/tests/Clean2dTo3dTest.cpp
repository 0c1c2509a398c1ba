// The conversion of flat sketches to 3-D: scaling, scattering, the wedge
// lifts with their partner hydrogens or neighbours, the tetrahedral hint, the
// staged clean-up and the hydrogens it made, which never stay.

#include "ForceFieldTestSupport.h"

#include "chemistry/Clean2dTo3d.h"
#include "chemistry/Vector3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace ForceFieldTest;

class OpenClean2dTo3d : public Clean2dTo3d {
public:
    using Clean2dTo3d::CorrectScaling;
    using Clean2dTo3d::SproutHydrogensOnChiralAtoms;
};

double SignedVolume(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& d)
{
    const Vector3d u = Vector3d(b) - Vector3d(a);
    const Vector3d v = Vector3d(c) - Vector3d(a);
    const Vector3d w = Vector3d(d) - Vector3d(a);
    return Dot(u, Cross(v, w));
}

int CountAtoms(const Object& parent, int atomicNumber)
{
    int count = 0;
    DescendentIterator walk(&parent, Atom3d::classType, false);
    while (Object* atom = walk.GetNext())
        count += static_cast<Atom3d*>(atom)->GetAtomicNumber() == atomicNumber ? 1 : 0;
    return count;
}

OrdCollection AtomsOf(const Object& parent)
{
    OrdCollection atoms;
    DescendentIterator walk(&parent, Atom3d::classType, false);
    while (Object* atom = walk.GetNext())
        atoms.Add(atom);
    return atoms;
}

// A carbon with three heavy neighbours (F, Cl and a methyl carbon) drawn flat
// with bonds of 1.0, the wedge on the bond to fluorine, no hydrogen on the
// centre. The methyl carries its hydrogens.
struct Centre {
    Molecule* molecule = nullptr;
    Atom3d* carbon = nullptr;
    Atom3d* fluorine = nullptr;
    Atom3d* chlorine = nullptr;
    Atom3d* methyl = nullptr;
};

Centre MakeCentre(Object& root, Bond::WedgeType wedge)
{
    Centre c;
    c.molecule = new Molecule(&root);
    c.carbon = NewAtom(*c.molecule, "C");
    c.fluorine = NewAtom(*c.molecule, "F", 1, 0);
    c.chlorine = NewAtom(*c.molecule, "Cl", -0.5, 0.866);
    c.methyl = NewAtom(*c.molecule, "C", -0.5, -0.866);
    c.carbon->MakeBond(c.fluorine, Bond::Single)->SetWedge(wedge);
    c.carbon->MakeBond(c.chlorine, Bond::Single);
    c.carbon->MakeBond(c.methyl, Bond::Single);
    c.methyl->UpdateHydrogens(Atom::AllAtoms, true);
    for (int b = 0; b < c.methyl->GetNumBonds(); ++b) {
        Bondable* h = c.methyl->GetAttached(b);
        if (h != c.carbon)
            h->SetXYZ(Point3d(h->GetXYZ().GetX(), h->GetXYZ().GetY(), 0));
    }
    return c;
}

Atom3d* HydrogenOn(const Atom3d* atom)
{
    for (int b = 0; b < atom->GetNumBonds(); ++b) {
        Bondable* n = atom->GetAttached(b);
        if (static_cast<Atom3d*>(n)->GetAtomicNumber() == 1)
            return static_cast<Atom3d*>(n);
    }
    return nullptr;
}

TEST(Clean2dTo3d, ASketchIsScaledToBondsOf1Point6)
{
    Object root;
    auto* molecule = new Molecule(&root);
    Atom3d* a = NewAtom(*molecule, "C", 1, 1);
    Atom3d* b = NewAtom(*molecule, "C", 2, 1);
    a->MakeBond(b, Bond::Single);
    OrdCollection atoms = AtomsOf(*molecule);
    OpenClean2dTo3d to3d;
    to3d.CorrectScaling(&atoms);
    EXPECT_EQ(a->GetXYZ(), Point3d(1.6, 1.6, 0));
    EXPECT_EQ(b->GetXYZ(), Point3d(3.2, 1.6, 0));
}

TEST(Clean2dTo3d, ASketchAtOnePointIsScattered)
{
    Object root;
    auto* molecule = new Molecule(&root);
    std::vector<Atom3d*> chain;
    for (int i = 0; i < 5; ++i) {
        chain.push_back(NewAtom(*molecule, "C", 2, 3, 0));
        if (i > 0)
            chain[static_cast<size_t>(i) - 1]->MakeBond(chain.back(), Bond::Single);
    }
    OrdCollection atoms = AtomsOf(*molecule);
    OpenClean2dTo3d to3d;
    to3d.CorrectScaling(&atoms);
    int apart = 0;
    for (Atom3d* atom : chain) {
        const Point3d p = atom->GetXYZ();
        EXPECT_GE(p.GetX(), 2.0);
        EXPECT_LE(p.GetX(), 7.0);
        EXPECT_GE(p.GetY(), 3.0);
        EXPECT_LE(p.GetY(), 8.0);
        EXPECT_EQ(p.GetZ(), 0.0);
        apart += Distance(p, chain[0]->GetXYZ()) > 0.01 ? 1 : 0;
    }
    EXPECT_EQ(apart, 4);
}

TEST(Clean2dTo3d, ASingleAtomStaysWhereItIs)
{
    // No scaling and no terms: only the jitter of each stage (0.0005 A at
    // most a coordinate) moves it.
    Object root;
    auto* molecule = new Molecule(&root);
    Atom3d* atom = NewAtom(*molecule, "O", 0.5, 0.25);
    Clean2dTo3d to3d;
    to3d.SetApplyTo(molecule);
    EXPECT_TRUE(to3d.Clean());
    EXPECT_LT(Distance(atom->GetXYZ(), Point3d(0.5, 0.25, 0)), 0.003);
}

TEST(Clean2dTo3d, AWedgeLiftsItsEndAndPutsAHydrogenOpposite)
{
    // Rows: the wedge value and the side its end goes to.
    const struct {
        Bond::WedgeType wedge;
        double lift;
    } rows[] = {{Bond::SolidWedge, 1}, {Bond::HashedWedge, -1}, {Bond::EitherWedge, 1}};
    for (const auto& row : rows) {
        Object root;
        Centre c = MakeCentre(root, row.wedge);
        OrdCollection atoms = AtomsOf(*c.molecule);
        OpenClean2dTo3d to3d;
        to3d.SproutHydrogensOnChiralAtoms(&atoms);
        EXPECT_EQ(c.fluorine->GetXYZ().GetZ(), row.lift) << row.wedge;
        Atom3d* made = HydrogenOn(c.carbon);
        ASSERT_NE(made, nullptr);
        EXPECT_EQ(made->GetParent(), c.molecule);
        EXPECT_EQ(made->GetXYZ(), Point3d(0, 0, -row.lift)) << row.wedge;
    }
}

TEST(Clean2dTo3d, TheCleanUpKeepsTheWedgesHandednessAndDropsTheHydrogenItMade)
{
    for (const Bond::WedgeType wedge : {Bond::SolidWedge, Bond::HashedWedge}) {
        Object root;
        Centre c = MakeCentre(root, wedge);
        const int hydrogens = CountAtoms(*c.molecule, 1);
        Clean2dTo3d to3d;
        to3d.SetApplyTo(c.molecule);
        EXPECT_EQ(CountAtoms(*c.molecule, 1), hydrogens + 1);
        EXPECT_TRUE(to3d.Clean());
        EXPECT_EQ(CountAtoms(*c.molecule, 1), hydrogens);
        EXPECT_EQ(HydrogenOn(c.carbon), nullptr);
        // Looking from the side away from the missing hydrogen, F, Cl and C
        // run counter-clockwise for an up wedge drawn this way.
        const double volume =
            SignedVolume(c.carbon->GetXYZ(), c.fluorine->GetXYZ(), c.chlorine->GetXYZ(), c.methyl->GetXYZ());
        EXPECT_GT(std::fabs(volume), 0.5);
        EXPECT_EQ(volume > 0, wedge == Bond::SolidWedge) << wedge;
        EXPECT_NEAR(Distance(c.carbon->GetXYZ(), c.fluorine->GetXYZ()), 1.36, 0.15);
    }
}

TEST(Clean2dTo3d, AHydrogenAlreadyThereIsMovedOppositeAndKept)
{
    Object root;
    Centre c = MakeCentre(root, Bond::SolidWedge);
    Atom3d* hydrogen = NewAtom(*c.molecule, "H", 0.3, 0.3);
    c.carbon->MakeBond(hydrogen, Bond::Single);
    OrdCollection atoms = AtomsOf(*c.molecule);
    OpenClean2dTo3d to3d;
    to3d.SproutHydrogensOnChiralAtoms(&atoms);
    EXPECT_EQ(hydrogen->GetXYZ(), Point3d(0, 0, -1));
    EXPECT_EQ(CountAtoms(*c.molecule, 1), 4);
}

TEST(Clean2dTo3d, WithoutAHydrogenAChainNeighbourGoesOpposite)
{
    // A quaternary centre: no hydrogen to put opposite the wedge; the
    // terminal neighbour goes instead. With none of heavy degree 1 or 2, no
    // neighbour moves.
    for (const bool terminal : {true, false}) {
        Object root;
        auto* molecule = new Molecule(&root);
        Atom3d* centre = NewAtom(*molecule, "C");
        std::vector<Atom3d*> around;
        const double place[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
        for (const auto& p : place) {
            around.push_back(NewAtom(*molecule, "C", p[0], p[1]));
            centre->MakeBond(around.back(), Bond::Single);
        }
        centre->GetBond(0)->SetWedge(Bond::SolidWedge);
        if (!terminal) {
            // Every neighbour but the wedge's end with two more heavy atoms.
            for (size_t i = 1; i < 4; ++i) {
                around[i]->MakeBond(NewAtom(*molecule, "O", 3.0 * place[i][0] + 1, 3.0 * place[i][1]), Bond::Single);
                around[i]->MakeBond(NewAtom(*molecule, "O", 3.0 * place[i][0] - 1, 3.0 * place[i][1]), Bond::Single);
            }
        }
        OrdCollection atoms = AtomsOf(*molecule);
        OpenClean2dTo3d to3d;
        to3d.SproutHydrogensOnChiralAtoms(&atoms);
        EXPECT_EQ(around[0]->GetXYZ().GetZ(), 1.0);
        // The scan takes the first terminal neighbour.
        EXPECT_EQ(around[1]->GetXYZ().GetZ(), terminal ? -1.0 : 0.0);
        EXPECT_EQ(around[2]->GetXYZ().GetZ(), 0.0);
        EXPECT_EQ(around[3]->GetXYZ().GetZ(), 0.0);
    }
}

TEST(Clean2dTo3d, AFlatCentreWithoutWedgesGetsATetrahedralHint)
{
    Object root;
    auto* molecule = new Molecule(&root);
    Atom3d* centre = NewAtom(*molecule, "C");
    std::vector<Atom3d*> around;
    const double place[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
    for (const auto& p : place) {
        around.push_back(NewAtom(*molecule, "C", p[0], p[1]));
        centre->MakeBond(around.back(), Bond::Single);
    }
    OrdCollection atoms = AtomsOf(*molecule);
    OpenClean2dTo3d to3d;
    to3d.SproutHydrogensOnChiralAtoms(&atoms);
    const double expected[4] = {0.3, 0.3, -0.3, -0.3};
    for (size_t i = 0; i < 4; ++i)
        EXPECT_FLOAT_EQ(static_cast<float>(around[i]->GetXYZ().GetZ()), static_cast<float>(expected[i])) << i;
}

TEST(Clean2dTo3d, HydrogensItMadeNeverStay)
{
    // Gone after Clean (above), after destruction alone, and after a second
    // SetApplyTo; one the user deleted first is no trouble.
    Object root;
    Centre c = MakeCentre(root, Bond::SolidWedge);
    const int hydrogens = CountAtoms(*c.molecule, 1);
    {
        Clean2dTo3d to3d;
        to3d.SetApplyTo(c.molecule);
        ASSERT_EQ(CountAtoms(*c.molecule, 1), hydrogens + 1);
    }
    EXPECT_EQ(CountAtoms(*c.molecule, 1), hydrogens);
    {
        Clean2dTo3d to3d;
        to3d.SetApplyTo(c.molecule);
        for (Atom3d* atom : {c.fluorine, c.chlorine, c.methyl, c.carbon})
            atom->SetXYZ(Point3d(atom->GetXYZ().GetX(), atom->GetXYZ().GetY(), 0));
        to3d.SetApplyTo(c.molecule);
        EXPECT_EQ(CountAtoms(*c.molecule, 1), hydrogens + 1);
        delete HydrogenOn(c.carbon);
    }
    EXPECT_EQ(CountAtoms(*c.molecule, 1), hydrogens);
}

// A flat carbon with hydrogens; a second carbon with its own when given.
Atom3d* CarbonWithHydrogens(Molecule& molecule, int hydrogens, double x = 0.0)
{
    Atom3d* carbon = NewAtom(molecule, "C", x, 0);
    for (int i = 0; i < hydrogens; ++i) {
        const double turn = 2.0 * M_PI * i / hydrogens;
        carbon->MakeBond(NewAtom(molecule, "H", x + std::cos(turn), std::sin(turn)), Bond::Single);
    }
    return carbon;
}

// Hydrogens on carbon stay out of the clean-up and are placed again at its
// end. A read keeps the atoms its file holds: a carbon short of hydrogens
// gets none, and one with too many keeps them.
TEST(Clean2dTo3d, HydrogensOfCarbonArePlacedAgainNeverAddedOrDeleted)
{
    const struct {
        const char* name;
        void (*make)(Molecule&);
        bool everyHydrogenPlaced; // 1.0 from its carbon
    } rows[] = {
        {"methylidyne", [](Molecule& m) { CarbonWithHydrogens(m, 1); }, true},
        {"ethane",
         [](Molecule& m) { CarbonWithHydrogens(m, 3)->MakeBond(CarbonWithHydrogens(m, 3, 1.5), Bond::Single); },
         true},
        // Four free directions for five hydrogens.
        {"carbon with five hydrogens", [](Molecule& m) { CarbonWithHydrogens(m, 5); }, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Object root;
        auto* molecule = new Molecule(&root);
        row.make(*molecule);
        const int carbons = CountAtoms(*molecule, 6);
        const int hydrogens = CountAtoms(*molecule, 1);
        Clean2dTo3d to3d;
        to3d.SetApplyTo(molecule);
        to3d.Clean();
        EXPECT_EQ(CountAtoms(*molecule, 6), carbons);
        EXPECT_EQ(CountAtoms(*molecule, 1), hydrogens);
        if (!row.everyHydrogenPlaced)
            continue;
        DescendentIterator walk(molecule, Atom3d::classType, false);
        while (Object* object = walk.GetNext()) {
            const auto* atom = static_cast<Atom3d*>(object);
            if (atom->GetAtomicNumber() == 1) {
                EXPECT_NEAR(Distance(atom->GetXYZ(), atom->GetAttached(0)->GetXYZ()), 1.0, 1e-4);
            }
        }
    }
}

// Atoms at the corners of an icosahedron about a centre atom bonded to all,
// neighbouring corners bonded: a metal cluster, about the most bonds per atom
// a drawn molecule has.
void MakeCentredCluster(Molecule& molecule)
{
    const double phi = (1.0 + std::sqrt(5.0)) / 2.0;
    std::vector<Atom3d*> corners;
    for (const double a : {-1.0, 1.0})
        for (const double b : {-phi, phi}) {
            corners.push_back(NewAtom(molecule, "Au", 0, a, b));
            corners.push_back(NewAtom(molecule, "Au", a, b, 0));
            corners.push_back(NewAtom(molecule, "Au", b, 0, a));
        }
    Atom3d* centre = NewAtom(molecule, "Au");
    for (size_t i = 0; i < corners.size(); ++i) {
        centre->MakeBond(corners[i], Bond::Single);
        for (size_t j = i + 1; j < corners.size(); ++j)
            if (Distance(corners[i]->GetXYZ(), corners[j]->GetXYZ()) < 2.01)
                corners[i]->MakeBond(corners[j], Bond::Single);
    }
}

// Thirty atoms at one point, each bonded to every other.
void MakeStackedAtoms(Molecule& molecule)
{
    std::vector<Atom3d*> atoms;
    for (int i = 0; i < 30; ++i) {
        atoms.push_back(NewAtom(molecule, "C"));
        for (int j = 0; j < i; ++j)
            atoms[static_cast<size_t>(j)]->MakeBond(atoms.back(), Bond::Single);
    }
}

// A flat zig-zag chain of two thousand carbons.
void MakeLongChain(Molecule& molecule)
{
    Atom3d* last = nullptr;
    for (int i = 0; i < 2000; ++i) {
        Atom3d* atom = NewAtom(molecule, "C", 5 + 1.25 * i, i % 2 == 0 ? 0.0 : 0.72);
        if (last != nullptr)
            last->MakeBond(atom, Bond::Single);
        last = atom;
    }
}

TEST(Clean2dTo3d, OnlyMoleculesWithFarMoreTermsThanADrawnOneAreOutOfReach)
{
    const struct {
        const char* name;
        void (*make)(Molecule&);
        bool withinReach;
    } rows[] = {
        {"neopentane skeleton",
         [](Molecule& m) {
             Atom3d* centre = NewAtom(m, "C");
             for (int i = 0; i < 4; ++i)
                 centre->MakeBond(NewAtom(m, "C", i, 1), Bond::Single);
         },
         true},
        {"centred icosahedral cluster", MakeCentredCluster, true},
        {"long chain", MakeLongChain, true},
        {"stacked atoms bonded to one another", MakeStackedAtoms, false},
        // Ordinary atoms bring down the terms per atom, not the work.
        {"stacked atoms bonded to one another beside a long chain",
         [](Molecule& m) {
             MakeStackedAtoms(m);
             MakeLongChain(m);
         },
         false},
    };
    for (const auto& row : rows) {
        Object root;
        auto* molecule = new Molecule(&root);
        row.make(*molecule);
        EXPECT_EQ(Clean2dTo3d::IsWithinReach(molecule), row.withinReach) << row.name;
    }
}

} // namespace
} // namespace Orlun_MolecularDataModel
