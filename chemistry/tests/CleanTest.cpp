// The clean-up's descent and write-back: what moves and what keeps its bytes,
// flat centres, hydrogens on carbon, the energy property, the cycle limit,
// and real ligands relaxed from a disturbed start.

#include "ForceFieldTestSupport.h"

#include "chemistry/Vector3d.h"
#include "core/Random.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"
#include "tests/support/V2000Reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace ForceFieldTest;

// Positions come in descendent-walk order, so two calls on the same unchanged tree line up index
// by index.
std::vector<Point3d> PositionsOf(const Object& parent)
{
    std::vector<Point3d> positions;
    DescendentIterator walk(&parent, Atom3d::classType, false);
    while (Object* atom = walk.GetNext())
        positions.push_back(static_cast<Atom3d*>(atom)->GetXYZ());
    return positions;
}

// Compares the coordinates rounded to float, byte by byte; a change too small to alter a float is
// not seen, and any change that alters one is.
bool SameBytes(const Point3d& a, const Point3d& b)
{
    const float first[3] = {static_cast<float>(a.GetX()), static_cast<float>(a.GetY()), static_cast<float>(a.GetZ())};
    const float second[3] = {static_cast<float>(b.GetX()), static_cast<float>(b.GetY()), static_cast<float>(b.GetZ())};
    return std::memcmp(first, second, sizeof first) == 0;
}

// Neopentane-like: a centre carbon with four carbons, all in the plane z = 0,
// each outer carbon with a further carbon so that the picks have heavy
// degree 1 and 2. Hydrogens added.
struct FlatCentre {
    Molecule* molecule = nullptr;
    Atom3d* centre = nullptr;
    std::vector<Atom3d*> neighbours;
};

// The four neighbours lie 1.5 from the centre along plus and minus x and y, in z = 0, so the
// centre is planar before hydrogens are added.
FlatCentre MakeFlatCentre(Object& root)
{
    FlatCentre flat;
    flat.molecule = new Molecule(&root);
    flat.centre = NewAtom(*flat.molecule, "C");
    const double reach[4][2] = {{1.5, 0}, {0, 1.5}, {-1.5, 0}, {0, -1.5}};
    for (const auto& r : reach) {
        Atom3d* n = NewAtom(*flat.molecule, "C", r[0], r[1], 0);
        flat.centre->MakeBond(n, Bond::Single);
        flat.neighbours.push_back(n);
    }
    // The first neighbour grows a chain: heavy degree 2.
    flat.neighbours[0]->MakeBond(NewAtom(*flat.molecule, "C", 3.0, 0.5, 0), Bond::Single);
    flat.molecule->AddHydrogens(Atom::AllAtoms);
    return flat;
}

TEST(Clean, AnObjectWithoutAtomsIsDoneAtOnce)
{
    Object root;
    auto* molecule = new Molecule(&root);
    OpenClean clean;
    clean.SetApplyTo(molecule);
    EXPECT_TRUE(clean.Clean());
    EXPECT_FALSE(molecule->HasProperty("Clean Energy"));
}

// Every atom is fixed, so the descent ends at cycle 8, which is the ninth evaluation counting from
// 0; the total stays 0, and each position keeps its float bytes.
TEST(Clean, AllFixedStopsAtTheNinthEvaluationWithoutMoving)
{
    Object root;
    auto* molecule = new Molecule(&root);
    const std::vector<Atom3d*> ring = Ring(*molecule, "C", 6, Atom::Sp3);
    const std::vector<Point3d> before = PositionsOf(*molecule);
    OrdCollection all;
    all.Add(molecule);
    OpenClean clean;
    // Passing the same collection as both the move set and the fixed set fixes every atom it
    // holds.
    clean.SetApplyTo(&all, &all);
    EXPECT_TRUE(clean.Clean());
    EXPECT_EQ(clean.GetEnergy().GetCycle(), 8);
    EXPECT_EQ(clean.GetEnergy().GetTotalEnergy(), 0.0);
    const std::vector<Point3d> after = PositionsOf(*molecule);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_TRUE(SameBytes(before[i], after[i])) << i;
}

// With zero cycles there is one evaluation, and no coordinate moves; the stored property equals
// that evaluation's total, which is positive for the strained flat centre.
TEST(Clean, ZeroCyclesEvaluatesOnceAndMovesNothing)
{
    Object root;
    FlatCentre flat = MakeFlatCentre(root);
    const std::vector<Point3d> heavy = {flat.centre->GetXYZ(), flat.neighbours[0]->GetXYZ(),
                                        flat.neighbours[1]->GetXYZ(), flat.neighbours[2]->GetXYZ(),
                                        flat.neighbours[3]->GetXYZ()};
    OpenClean clean;
    clean.SetApplyTo(flat.molecule);
    clean.SetNumCycles(0);
    EXPECT_TRUE(clean.Clean());
    // Neither jitter nor the flat-centre lift.
    EXPECT_TRUE(SameBytes(flat.centre->GetXYZ(), heavy[0]));
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(SameBytes(flat.neighbours[i]->GetXYZ(), heavy[i + 1])) << i;
    float stored = 0;
    ASSERT_TRUE(flat.molecule->GetProperty("Clean Energy", stored));
    EXPECT_FLOAT_EQ(stored, static_cast<float>(clean.GetEnergy().GetTotalEnergy()));
    EXPECT_GT(stored, 0.0f);
}

TEST(Clean, NoPropertyWhenNotAsked)
{
    Object root;
    FlatCentre flat = MakeFlatCentre(root);
    OpenClean clean;
    clean.SetApplyTo(flat.molecule);
    // With the property update off, the run still takes place, but no "Clean Energy" is written.
    clean.UpdateProperty(false);
    clean.SetNumCycles(10);
    clean.Clean();
    EXPECT_FALSE(flat.molecule->HasProperty("Clean Energy"));
}

TEST(Clean, AFlatCentreEndsTetrahedral)
{
    Object root;
    FlatCentre flat = MakeFlatCentre(root);
    Point3d normal;
    OpenClean clean;
    clean.SetApplyTo(flat.molecule);
    // The drawn centre is flat before the run and no longer flat after it; the angles check that
    // it came out close to tetrahedral, each within 8 of 109.5.
    ASSERT_TRUE(clean.IsFlatCenter(flat.centre, normal));
    clean.Clean();
    EXPECT_FALSE(clean.IsFlatCenter(flat.centre, normal));
    // Each pair of neighbours about 109.5 degrees apart.
    for (size_t i = 0; i < 4; ++i) {
        for (size_t j = i + 1; j < 4; ++j) {
            const double angle =
                Angle(flat.neighbours[i]->GetXYZ(), flat.centre->GetXYZ(), flat.neighbours[j]->GetXYZ());
            EXPECT_NEAR(angle, 109.5, 8.0) << i << " " << j;
        }
    }
}

TEST(Clean, TheFlatCentreFixMovesNoAtomBesideTheSet)
{
    // Only the centre is cleaned: its neighbours, outside the set, stay put.
    Object root;
    FlatCentre flat = MakeFlatCentre(root);
    std::vector<Point3d> before;
    for (Atom3d* n : flat.neighbours)
        before.push_back(n->GetXYZ());
    OpenClean clean;
    clean.SetApplyTo(flat.centre);
    clean.Clean();
    for (size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(SameBytes(flat.neighbours[i]->GetXYZ(), before[i])) << i;
    // With its neighbours held in the plane, the centre's z stays within 0.01 of 0.
    EXPECT_LT(std::fabs(flat.centre->GetXYZ().GetZ()), 0.01);
}

TEST(Clean, FixedAtomsAndTheHydrogensOfFixedCarbonsKeepTheirBytes)
{
    // Butane; only the first carbon moves: the rest and every hydrogen of a
    // fixed carbon keep their bytes, the moving carbon's hydrogens are placed
    // again.
    Object root;
    auto* molecule = new Molecule(&root);
    std::vector<Atom3d*> carbons;
    for (int i = 0; i < 4; ++i) {
        carbons.push_back(NewAtom(*molecule, "C", 1.26 * i, (i % 2) * 0.89, 0));
        if (i > 0)
            carbons[static_cast<size_t>(i) - 1]->MakeBond(carbons.back(), Bond::Single);
    }
    molecule->AddHydrogens(Atom::AllAtoms);
    // The first carbon is moved off its drawn spot after its hydrogens were placed, which gives
    // the run a strain to relieve.
    carbons[0]->SetXYZ(Point3d(-0.5, 0.3, 0.4));
    const std::vector<Point3d> before = PositionsOf(*molecule);

    OrdCollection move;
    move.Add(molecule);
    OrdCollection fixed;
    DescendentIterator walk(molecule, Atom3d::classType, false);
    std::vector<bool> isFixed;
    while (Object* atom = walk.GetNext()) {
        const auto* a = static_cast<Atom3d*>(atom);
        // An atom counts as on the first carbon if it is that carbon or has exactly one bond, and
        // that bond goes to it.
        const bool onFirst = a == carbons[0] || (a->GetNumBonds() == 1 && a->GetAttached(0) == carbons[0]);
        // isFixed is filled in the same walk order that PositionsOf uses, so its indices match
        // before and after.
        isFixed.push_back(!onFirst);
        if (!onFirst)
            fixed.Add(atom);
    }
    OpenClean clean;
    clean.SetApplyTo(&move, &fixed);
    clean.Clean();
    const std::vector<Point3d> after = PositionsOf(*molecule);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) {
        if (isFixed[i]) {
            EXPECT_TRUE(SameBytes(before[i], after[i])) << i;
        }
    }
    // The freed carbon must end near a C-C length of 1.53 from the fixed carbon next to it.
    EXPECT_NEAR(Distance(carbons[0]->GetXYZ(), carbons[1]->GetXYZ()), 1.53, 0.1);
}

TEST(Clean, TheHydrogensOfCarbonArePlacedAgain)
{
    // Ethane drawn with its hydrogens far off; CHFClBr whose hydrogen is left
    // out when stereogenic centres are not kept. Rows: keep stereogenic
    // centres, whether the stereogenic hydrogen ends 1.0 from its carbon (as
    // placed) or at the minimised C-H length.
    for (const bool keep : {true, false}) {
        Object root;
        auto* molecule = new Molecule(&root);
        Atom3d* methyl = NewAtom(*molecule, "C");
        Atom3d* other = NewAtom(*molecule, "C", 1.5, 0.2, 0.1);
        methyl->MakeBond(other, Bond::Single);
        molecule->AddHydrogens(Atom::AllAtoms);
        auto* halo = new Molecule(&root);
        Atom3d* centre = NewAtom(*halo, "C", 10, 0, 0);
        // The hydrogen starts 1.6 above its carbon, far from both the 1.0 placement length and the
        // minimised one.
        Atom3d* hydrogen = NewAtom(*halo, "H", 10, 0, 1.6);
        centre->MakeBond(hydrogen, Bond::Single);
        centre->MakeBond(NewAtom(*halo, "F", 11.3, 0, -0.4), Bond::Single);
        centre->MakeBond(NewAtom(*halo, "Cl", 9.1, 1.3, -0.5), Bond::Single);
        centre->MakeBond(NewAtom(*halo, "Br", 9.1, -1.4, -0.6), Bond::Single);
        for (int b = 0; b < methyl->GetNumBonds(); ++b) {
            Bondable* h = methyl->GetAttached(b);
            // Each methyl hydrogen is moved 0.7 along every axis, about 1.21 in all, while the
            // bond to the other carbon is left alone.
            if (h != other)
                h->SetXYZ(h->GetXYZ() + Point3d(0.7, 0.7, 0.7));
        }

        OrdCollection move;
        move.Add(molecule);
        move.Add(halo);
        OpenClean clean;
        clean.SetKeepStereogenicCenters(keep);
        clean.SetApplyTo(&move, nullptr);
        clean.Clean();
        for (int b = 0; b < methyl->GetNumBonds(); ++b) {
            Bondable* h = methyl->GetAttached(b);
            if (h != other) {
                // Every methyl hydrogen ends 1.0 from its carbon to within 1e-4, whichever setting
                // is used.
                EXPECT_NEAR(Distance(h->GetXYZ(), methyl->GetXYZ()), 1.0, 1e-4) << keep;
            }
        }
        const double length = Distance(hydrogen->GetXYZ(), centre->GetXYZ());
        if (keep) {
            // When stereogenic centres are kept, this hydrogen goes through the minimisation
            // instead of being placed, so its length differs from 1.0 by more than 0.02.
            EXPECT_GT(std::fabs(length - 1.0), 0.02);
        } else {
            EXPECT_NEAR(length, 1.0, 1e-4);
        }
    }
}

TEST(Clean, EachMoleculeGetsItsOwnEnergy)
{
    // An atom under no molecule comes first: both molecules still get their
    // totals.
    Object root;
    // The loose oxygen hangs straight from the root, not from a molecule, and it is the first
    // entry of the move set.
    Atom3d* loose = NewAtom(root, "O", -20, 0, 0);
    auto* first = new Molecule(&root);
    Ring(*first, "C", 6, Atom::Sp3);
    auto* second = new Molecule(&root);
    for (Atom3d* atom : Ring(*second, "C", 5, Atom::Sp3))
        atom->SetXYZ(atom->GetXYZ() + Point3d(30, 0, 0));
    // The first ring strained, the second not.
    static_cast<Atom3d*>(first->GetChild(0))->SetXYZ(static_cast<Atom3d*>(first->GetChild(0))->GetXYZ() +
                                                     Point3d(0, 0, 0.5));

    OrdCollection move;
    move.Add(loose);
    move.Add(first);
    move.Add(second);
    OpenClean clean;
    clean.SetApplyTo(&move, nullptr);
    clean.SetNumCycles(0);
    clean.Clean();
    float e1 = 0;
    float e2 = 0;
    ASSERT_TRUE(first->GetProperty("Clean Energy", e1));
    ASSERT_TRUE(second->GetProperty("Clean Energy", e2));
    // Energy slot 0 matches the first molecule and slot 1 matches the second, so the loose atom
    // takes no slot.
    EXPECT_FLOAT_EQ(e1, static_cast<float>(clean.GetEnergy().GetTotalEnergy(0)));
    EXPECT_FLOAT_EQ(e2, static_cast<float>(clean.GetEnergy().GetTotalEnergy(1)));
    EXPECT_NE(e1, e2);
}

TEST(Clean, NoCoordinateMovesMoreThanHalfAnAngstromAStep)
{
    Object root;
    auto* molecule = new Molecule(&root);
    Ring(*molecule, "C", 3, Atom::Sp3);
    OpenClean clean;
    clean.SetApplyTo(molecule);
    // SetApplyTo fills the working positions, so they can be read before any Clean; forces are set
    // for all three atoms so that UpdateCoords has one per position.
    const Vector3d start = clean.m_positions[0];
    const Vector3d startSecond = clean.m_positions[1];
    clean.m_forces.assign(3, Vector3d());
    clean.m_forces[0] = {1e6, -1e6, 3.0};
    clean.m_forces[1] = {0.2, -0.4, 0.0};
    clean.UpdateCoords(1.0);
    // With step 1.0, components of 1e6, -1e6 and 3.0 move by 0.5, -0.5 and 0.5, each held to 0.5
    // in size, while the second atom's 0.2 and -0.4 pass through unchanged.
    EXPECT_DOUBLE_EQ(clean.m_positions[0].x - start.x, 0.5);
    EXPECT_DOUBLE_EQ(clean.m_positions[0].y - start.y, -0.5);
    EXPECT_DOUBLE_EQ(clean.m_positions[0].z - start.z, 0.5);
    EXPECT_DOUBLE_EQ(clean.m_positions[1].x - startSecond.x, 0.2);
    EXPECT_DOUBLE_EQ(clean.m_positions[1].y - startSecond.y, -0.4);
}

// Five cycles are too few for the flat centre: Clean returns false, and the last cycle recorded is
// 4.
TEST(Clean, TheCycleLimitStopsTheDescent)
{
    Object root;
    FlatCentre flat = MakeFlatCentre(root);
    OpenClean clean;
    clean.SetApplyTo(flat.molecule);
    clean.SetNumCycles(5);
    EXPECT_FALSE(clean.Clean());
    EXPECT_EQ(clean.GetEnergy().GetCycle(), 4);
}

// Root mean square distance over the atoms marked heavy, with positions compared index by index.
double HeavyRmsd(const std::vector<Point3d>& a, const std::vector<Point3d>& b, const std::vector<bool>& heavy)
{
    double sum = 0;
    int count = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        if (!heavy[i])
            continue;
        sum += Distance(a[i], b[i]) * Distance(a[i], b[i]);
        ++count;
    }
    return std::sqrt(sum / count);
}

TEST(Clean, LigandsRelaxFromADisturbedStart)
{
    Object root;
    const std::vector<V2000Reader::Record> records =
        V2000Reader::ReadFile(std::string(ZYL_TEST_DATA_DIR) + "/cdk2.sdf", root);
    ASSERT_EQ(records.size(), 47u);
    // The generator is seeded with 7 and the offsets are drawn in x, y, z order, so each run of
    // the test sees the same disturbance.
    RandomInteger draw(7);
    for (const V2000Reader::Record& record : records) {
        const std::vector<Point3d> input = PositionsOf(*record.molecule);
        std::vector<bool> heavy;
        for (Atom3d* atom : record.atoms) {
            heavy.push_back(atom->GetAtomicNumber() != 1);
            auto offset = [&draw] { return (draw() / 32767.0 - 0.5) * 0.6; };
            const double dx = offset();
            const double dy = offset();
            const double dz = offset();
            atom->SetXYZ(atom->GetXYZ() + Point3d(dx, dy, dz));
        }
        // A zero-cycle run moves nothing and only evaluates, so its total is the energy of the
        // disturbed start.
        OpenClean first;
        first.SetApplyTo(record.molecule);
        first.SetNumCycles(0);
        first.Clean();
        const double start = first.GetEnergy().GetTotalEnergy();

        OpenClean clean;
        clean.SetApplyTo(record.molecule);
        clean.Clean();
        EXPECT_LT(clean.GetEnergy().GetTotalEnergy(), start) << record.name;
        EXPECT_LE(HeavyRmsd(input, PositionsOf(*record.molecule), heavy), 1.0) << record.name;
    }
}

TEST(Clean, TheSameStateCleansToTheSameBytes)
{
    // Two copies of a ligand, with draws from the shared generator between
    // the two clean-ups.
    Object first;
    Object second;
    const std::string path = std::string(ZYL_TEST_DATA_DIR) + "/cdk2.sdf";
    const std::vector<V2000Reader::Record> a = V2000Reader::ReadFile(path, first);
    const std::vector<V2000Reader::Record> b = V2000Reader::ReadFile(path, second);
    {
        CleanAtoms clean;
        clean.SetApplyTo(a[3].molecule);
        clean.Clean();
    }
    // Draws from a separately made sequence between the two runs must not change the second
    // result: both copies of record 3 must clean to the same float bytes.
    UniformRandomSequence shared;
    for (int i = 0; i < 17; ++i)
        shared();
    {
        CleanAtoms clean;
        clean.SetApplyTo(b[3].molecule);
        clean.Clean();
    }
    const std::vector<Point3d> pa = PositionsOf(*a[3].molecule);
    const std::vector<Point3d> pb = PositionsOf(*b[3].molecule);
    ASSERT_EQ(pa.size(), pb.size());
    for (size_t i = 0; i < pa.size(); ++i)
        EXPECT_TRUE(SameBytes(pa[i], pb[i])) << i;
}

} // namespace
} // namespace Orlun_MolecularDataModel
