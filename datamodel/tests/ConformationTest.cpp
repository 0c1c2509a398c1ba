// Conformations: points that follow their atoms, rotatable bonds and torsion
// turns, deletion of the conformations with any member of the reference (live,
// after a keyed reload, after a checkpoint copy), drawing that leaves the model
// as it was, and the stored forms, damaged ones included.

#include "AtomTestSupport.h"
#include "KeyedArchiveSupport.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/Conformation.h"
#include "datamodel/objects/TreeRoot.h"
#include "platform/CArchive.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/PointExpectations.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;
using namespace KeyedTest;
using PointExpectations::ExpectPointNear;

// Returns only the direct children of reference that are Conformations, in child order. Tests
// index the result as [0] and [1] in the order the conformations were created.
std::vector<Conformation*> ConformationsOf(const Object& reference)
{
    std::vector<Conformation*> found;
    for (int i = 0; i < reference.GetNumChildren(); ++i)
        if (reference.GetChild(i)->IsA(Conformation::classType))
            found.push_back(static_cast<Conformation*>(reference.GetChild(i)));
    return found;
}

// A point of its own for each atom, away from the atoms' positions.
Point3d Shifted(const Point3d& p, int i)
{
    // The offset changes with i and always has z 2.0. For i = 2 it is (2.5, -0.5, 2.0), so no
    // point coincides with its atom's position.
    return p + Point3d(0.5 + i, -0.25 * i, 2.0);
}

// atoms carbons under molecule in general positions, bonded by edges (atom
// pairs, the first atom of each pair becoming the bond's first atom).
std::vector<Atom3d*> Build(Object& molecule, int atoms, const std::vector<std::pair<int, int>>& edges)
{
    std::vector<Atom3d*> made;
    for (int i = 0; i < atoms; ++i)
        made.push_back(NewAtom(molecule, "C", 1.5 * i, (i % 2) * 1.1 + 0.05 * i, 0.3 * ((i * 7) % 5)));
    for (const auto& [a, b] : edges)
        made[static_cast<size_t>(a)]->MakeBond(made[static_cast<size_t>(b)], Bond::Single);
    return made;
}

// Pairs i with i+1 for i from from up to to-1; ChainEdges(0, 3) gives (0,1), (1,2), (2,3). It is
// empty when to is not above from.
std::vector<std::pair<int, int>> ChainEdges(int from, int to)
{
    std::vector<std::pair<int, int>> edges;
    for (int i = from; i < to; ++i)
        edges.emplace_back(i, i + 1);
    return edges;
}

std::vector<std::pair<int, int>> RingEdges(int from, int size)
{
    // RingEdges(20, 6) chains 20 through 25 and then closes the ring with (25, 20).
    std::vector<std::pair<int, int>> edges = ChainEdges(from, from + size - 1);
    edges.emplace_back(from + size - 1, from);
    return edges;
}

std::vector<std::pair<int, int>> Join(std::vector<std::pair<int, int>> a, const std::vector<std::pair<int, int>>& b)
{
    // a is taken by value, so the caller's vector is untouched and the joined copy is returned.
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// ---- Points

TEST(Conformation, HoldsTheAtomsPositionsAndAppliesEachPointToItsAtom)
{
    Object molecule;
    const auto atoms = Build(molecule, 10, ChainEdges(0, 9));
    Conformation conformation(&molecule);
    EXPECT_EQ(conformation.GetReference(), &molecule);
    EXPECT_EQ(conformation.GetDisplayStyle(), 1);
    ASSERT_EQ(conformation.GetNumAtoms(), 10);
    // A chain of 10 atoms has 9 bonds, all counted by the conformation.
    EXPECT_EQ(conformation.GetNumBonds(), 9);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(conformation.GetAtom(i), atoms[static_cast<size_t>(i)]);
        EXPECT_EQ(conformation.GetIndex(atoms[static_cast<size_t>(i)]), i);
        ExpectPointNear(conformation.GetXYZ(i), atoms[static_cast<size_t>(i)]->GetXYZ());
    }

    std::vector<Point3d> before;
    for (const Atom3d* atom : atoms)
        before.push_back(atom->GetXYZ());
    // SetXYZ changes only the conformation's stored point; the atom moves only when
    // ApplyConformationToReference runs.
    conformation.SetXYZ(atoms[3], Point3d(9, 8, 7));
    EXPECT_EQ(atoms[3]->GetXYZ(), before[3]);
    conformation.ApplyConformationToReference();
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(atoms[static_cast<size_t>(i)]->GetXYZ(), i == 3 ? Point3d(9, 8, 7) : before[static_cast<size_t>(i)]);
}

TEST(Conformation, OutOfRangeIndicesAndNullsReadTheOriginAndChangeNothing)
{
    Object molecule;
    const auto atoms = Build(molecule, 3, ChainEdges(0, 2));
    Object elsewhere;
    Atom3d* stranger = NewAtom(elsewhere, "O", 1, 1, 1);
    Conformation conformation(&molecule);
    for (int index : {-1, 3, 1000})
        EXPECT_EQ(conformation.GetXYZ(index), Point3d());
    EXPECT_EQ(conformation.GetXYZ(static_cast<const Atom*>(nullptr)), Point3d());
    EXPECT_EQ(conformation.GetXYZ(stranger), Point3d());
    EXPECT_EQ(conformation.GetIndex(stranger), -1);
    EXPECT_EQ(conformation.GetIndex(static_cast<const Bond*>(nullptr)), -1);
    EXPECT_EQ(conformation.GetAtom(3), nullptr);
    EXPECT_EQ(conformation.GetBond(-1), nullptr);
    // A snapshot of all points; the writes that follow use invalid targets and must leave it
    // equal.
    Point3d::Array points;
    conformation.GetXYZ(points);
    for (int index : {-1, 3})
        conformation.SetXYZ(index, Point3d(5, 5, 5));
    conformation.SetXYZ(stranger, Point3d(5, 5, 5));
    Point3d::Array after;
    conformation.GetXYZ(after);
    EXPECT_EQ(after, points);

    // With no reference there are no atoms, no bond can turn, and Display adds no spheres or
    // lines.
    Conformation orphan(nullptr);
    EXPECT_EQ(orphan.GetReference(), nullptr);
    EXPECT_EQ(orphan.GetNumAtoms(), 0);
    EXPECT_FALSE(orphan.IsBondRotatable(0));
    orphan.IncrementBondTorsion(0, 90);
    DisplayList3D list;
    orphan.Display(list);
    EXPECT_EQ(list.GetNumOpaqueSpheres() + list.GetNumLines(), 0);
}

TEST(Conformation, AssignmentTakesPointsOnlyFromTheSameReference)
{
    Object molecule;
    const auto atoms = Build(molecule, 3, ChainEdges(0, 2));
    Object other;
    Build(other, 3, ChainEdges(0, 2));
    Conformation a(&molecule);
    Conformation b(&molecule);
    Conformation foreign(&other);
    b.SetXYZ(1, Point3d(4, 4, 4));
    // Assigning from a conformation with the same reference copies its points.
    a = b;
    EXPECT_EQ(a.GetXYZ(1), Point3d(4, 4, 4));
    // Assigning from one with a different reference leaves a's points as they were.
    a = foreign;
    EXPECT_EQ(a.GetXYZ(1), Point3d(4, 4, 4));
}

// ---- Atoms added below the reference

TEST(Conformation, AtomsAddedLaterTakeTheirPositionsAndTheOthersKeepTheirPoints)
{
    Object molecule;
    Object* first = new Object(&molecule);
    Object* second = new Object(&molecule);
    Atom3d* a = NewAtom(*first, "C", 0, 0, 0);
    Atom3d* b = NewAtom(*first, "C", 1.5, 0, 0);
    Atom3d* c = NewAtom(*second, "C", 3, 0, 0);
    a->MakeBond(b, Bond::Single);
    // Atoms are gathered from nested groups in tree order, giving a, b (first group) and then c
    // (second group).
    Conformation conformation(&molecule);
    conformation.SetXYZ(a, Point3d(10, 0, 0));
    conformation.SetXYZ(b, Point3d(11, 0, 0));
    conformation.SetXYZ(c, Point3d(12, 0, 0));

    // A hydrogen between the first group's atoms and the second's in tree order.
    Atom3d* h = NewAtom(*first, "H", 1.5, 1, 0);
    b->MakeBond(h, Bond::Single);
    ASSERT_EQ(conformation.GetNumAtoms(), 4);
    EXPECT_EQ(conformation.GetIndex(h), 2);
    // Two bonds now: a-b and b-h.
    EXPECT_EQ(conformation.GetNumBonds(), 2);
    EXPECT_EQ(conformation.GetXYZ(a), Point3d(10, 0, 0));
    EXPECT_EQ(conformation.GetXYZ(b), Point3d(11, 0, 0));
    EXPECT_EQ(conformation.GetXYZ(h), Point3d(1.5, 1, 0));
    EXPECT_EQ(conformation.GetXYZ(c), Point3d(12, 0, 0));

    // An atom moved out of the reference takes its point with it.
    c->SetParent(nullptr);
    EXPECT_EQ(conformation.GetNumAtoms(), 3);
    EXPECT_EQ(conformation.GetIndex(c), -1);
    EXPECT_EQ(conformation.GetXYZ(b), Point3d(11, 0, 0));
    // Once detached, c belongs to no tree, so the test deletes it.
    delete c;
}

TEST(Conformation, HydrogensAddedAfterTheConformationKeepTheirPointsThroughSaveAndReload)
{
    auto root = std::make_unique<TreeRoot>();
    auto* molecule = new Object(root.get());
    Object* first = new Object(molecule);
    Object* second = new Object(molecule);
    Atom3d* a = NewAtom(*first, "C", 0, 0, 0);
    Atom3d* b = NewAtom(*second, "C", 1.5, 0, 0);
    a->MakeBond(b, Bond::Single);
    auto* conformation = new Conformation(molecule);
    Atom3d* h1 = NewAtom(*first, "H", -1, 0, 0);
    Atom3d* h2 = NewAtom(*second, "H", 2.5, 0, 0);
    a->MakeBond(h1, Bond::Single);
    b->MakeBond(h2, Bond::Single);
    int i = 0;
    for (Atom3d* atom : {a, b, h1, h2}) {
        // Labels let each atom be found again in the reloaded tree, where the pointers differ.
        atom->SetLabel("atom" + std::to_string(i));
        conformation->SetXYZ(atom, Shifted(atom->GetXYZ(), i++));
    }

    std::unique_ptr<Base> back(ReadKeyed(WriteKeyed(*root)));
    ASSERT_NE(back, nullptr);
    auto* readMolecule = static_cast<Object*>(back.get())->GetChild(0);
    const auto read = ConformationsOf(*readMolecule);
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read[0]->GetNumAtoms(), 4);
    i = 0;
    for (Atom3d* atom : {a, b, h1, h2}) {
        const auto* readAtom = static_cast<const Atom*>(readMolecule->FindDescendent(atom->GetLabel()));
        ASSERT_NE(readAtom, nullptr);
        // The tolerance allows for points being stored as floats in the keyed form.
        ExpectPointNear(read[0]->GetXYZ(readAtom), Shifted(atom->GetXYZ(), i++), 1e-5);
    }
}

// ---- Rotatable bonds

struct RotatableCase {
    // Used as the generated test's name suffix.
    const char* name;
    int atoms;
    std::vector<std::pair<int, int>> edges;
    // The bond to turn, given as the atom indices of its two ends.
    std::pair<int, int> bond;
    // The atoms that move with the bond (its atom on that side included).
    std::set<int> moving;
};

class RotatableBond : public testing::TestWithParam<RotatableCase> {};

// A bond is rotatable exactly when its row lists moving atoms. After a 90 degree turn, atoms
// displaced by more than 1e-4 are compared with that set, minus both bond atoms, since they lie on
// the axis.
TEST_P(RotatableBond, TurnsTheSmallerSideOfABridgeBetweenTwoAtomsAtLeast)
{
    const RotatableCase& c = GetParam();
    Object molecule;
    const auto atoms = Build(molecule, c.atoms, c.edges);
    Conformation conformation(&molecule);
    const int bond = conformation.GetIndex(
        atoms[static_cast<size_t>(c.bond.first)]->FindBond(atoms[static_cast<size_t>(c.bond.second)]));
    ASSERT_GE(bond, 0);
    EXPECT_EQ(conformation.IsBondRotatable(bond), !c.moving.empty());

    Point3d::Array before;
    conformation.GetXYZ(before);
    conformation.IncrementBondTorsion(bond, 90);
    std::set<int> moved;
    for (int i = 0; i < c.atoms; ++i)
        if (Distance(conformation.GetXYZ(i), before[static_cast<size_t>(i)]) > 1e-4)
            moved.insert(i);
    // The bond's own atom on the moving side lies on the axis.
    std::set<int> expected = c.moving;
    expected.erase(c.bond.first);
    expected.erase(c.bond.second);
    EXPECT_EQ(moved, expected);
    for (int i = 0; i < c.atoms; ++i)
        EXPECT_EQ(atoms[static_cast<size_t>(i)]->GetXYZ(), before[static_cast<size_t>(i)]) << "atoms never move";
}

const RotatableCase rotatableCases[] = {
    {"terminal", 4, ChainEdges(0, 3), {0, 1}, {}},
    {"ring", 6, RingEdges(0, 6), {0, 1}, {}},
    // The ring's walks cover 12 of 26 atoms: no ring test by counts catches it.
    {"ringBesideALargerFragment", 26, Join(ChainEdges(0, 19), RingEdges(20, 6)), {20, 21}, {}},
    {"fourAndFour", 8, ChainEdges(0, 7), {3, 4}, {0, 1, 2, 3}},
    {"threeOnTheSecondAtomsSide", 8, ChainEdges(0, 7), {4, 5}, {5, 6, 7}},
    {"threeOnTheFirstAtomsSide", 8, ChainEdges(0, 7), {2, 3}, {0, 1, 2}},
    {"ringSubstituent", 8, Join(RingEdges(0, 6), {{0, 6}, {6, 7}}), {0, 6}, {6, 7}},
    // Five ring atoms against a ring and the linking atom.
    {"bondBetweenTwoRings", 12, Join(Join(RingEdges(0, 5), RingEdges(6, 5)), {{0, 11}, {11, 6}}), {0, 11},
     {0, 1, 2, 3, 4}},
};

// Each instance takes its row's name as its test name.
INSTANTIATE_TEST_SUITE_P(Table, RotatableBond, testing::ValuesIn(rotatableCases),
                         [](const testing::TestParamInfo<RotatableCase>& info) { return info.param.name; });

TEST(Conformation, ABondIndexOutsideTheBondsTurnsNothing)
{
    Object molecule;
    Build(molecule, 8, ChainEdges(0, 7));
    Conformation conformation(&molecule);
    Point3d::Array before;
    conformation.GetXYZ(before);
    // The 8-chain has bonds 0 to 6, so 7 is one past the end.
    for (int bond : {-1, 7, 100}) {
        EXPECT_FALSE(conformation.IsBondRotatable(bond));
        conformation.IncrementBondTorsion(bond, 45);
    }
    Point3d::Array after;
    conformation.GetXYZ(after);
    EXPECT_EQ(after, before);
}

// The dihedral angle a-b-c-d in degrees, in (-180, 180].
double DihedralOf(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& d)
{
    auto sub = [](const Point3d& p, const Point3d& q) {
        return std::array<double, 3>{p.GetX() - q.GetX(), p.GetY() - q.GetY(), p.GetZ() - q.GetZ()};
    };
    auto cross = [](const std::array<double, 3>& u, const std::array<double, 3>& v) {
        return std::array<double, 3>{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    };
    auto dot = [](const std::array<double, 3>& u, const std::array<double, 3>& v) {
        return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
    };
    const auto b1 = sub(b, a);
    const auto b2 = sub(c, b);
    const auto b3 = sub(d, c);
    const auto n1 = cross(b1, b2);
    const auto n2 = cross(b2, b3);
    const double length = std::sqrt(dot(b2, b2));
    const auto m1 = cross(n1, {b2[0] / length, b2[1] / length, b2[2] / length});
    return std::atan2(dot(m1, n2), dot(n1, n2)) * 180 / std::numbers::pi;
}

double AngleApart(double a, double b)
{
    // Shortest distance on the circle. For 170 and -70: 240 mod 360 is 240, and min(240, 120)
    // gives 120, so a turn that crosses ±180 still reads as 120.
    const double d = std::fmod(std::fabs(a - b), 360.0);
    return std::min(d, 360 - d);
}

// Three turns of 120 degrees add up to 360, so every point must come back to its start within
// 1e-4.
TEST(Conformation, ThreeTurnsOf120DegreesTurnTheTorsionAndRestoreEveryPoint)
{
    Object molecule;
    Build(molecule, 8, ChainEdges(0, 7));
    Conformation conformation(&molecule);
    const int bond = conformation.GetIndex(conformation.GetAtom(3)->FindBond(conformation.GetAtom(4)));
    Point3d::Array start;
    conformation.GetXYZ(start);
    auto torsion = [&] {
        return DihedralOf(conformation.GetXYZ(2), conformation.GetXYZ(3), conformation.GetXYZ(4),
                          conformation.GetXYZ(5));
    };
    double previous = torsion();
    for (int turn = 0; turn < 3; ++turn) {
        conformation.IncrementBondTorsion(bond, 120);
        const double now = torsion();
        EXPECT_NEAR(AngleApart(now, previous), 120, 1e-3);
        previous = now;
        // Bond lengths across the turned bond stay.
        EXPECT_NEAR(Distance(conformation.GetXYZ(3), conformation.GetXYZ(4)), Distance(start[3], start[4]), 1e-5);
    }
    for (int i = 0; i < 8; ++i)
        ExpectPointNear(conformation.GetXYZ(i), start[static_cast<size_t>(i)], 1e-4);
}

TEST(Conformation, BondsAddedLaterAreSeenByTheRotatableTest)
{
    Object molecule;
    const auto atoms = Build(molecule, 6, ChainEdges(0, 5));
    Conformation conformation(&molecule);
    const int bond = conformation.GetIndex(atoms[2]->FindBond(atoms[3]));
    // Bond 2-3 splits the 6-chain into two sides of three atoms.
    EXPECT_TRUE(conformation.IsBondRotatable(bond));
    atoms[5]->MakeBond(atoms[0], Bond::Single); // closes a ring through the bond
    // The rotatable test uses the current bonds, so the ring closed after construction is noticed.
    EXPECT_FALSE(conformation.IsBondRotatable(bond));
}

// ---- Deletion

enum class ConformationStage { live, afterKeyedReload, afterCheckpointCopy };

struct DeletionCase {
    std::string name;
    // Whether the structure is used as built, after a keyed write and read, or as a TreeCopy.
    ConformationStage stage;
    // Deletes a member of the structure (the molecule is child 0 of root).
    std::function<void(Object& root)> remove;
    // Whether the molecule's conformations go.
    bool conformationsGo;
};

Object& MoleculeOf(Object& root)
{
    // After the reference is deleted, child 0 is the second molecule, so callers check the child
    // count first.
    return *root.GetChild(0);
}

Atom* AtomOf(Object& root, int index)
{
    // Casts without a type check, so index must name an atom child of the molecule.
    return static_cast<Atom*>(MoleculeOf(root).GetChild(index));
}

// root: a molecule of a five-atom chain with two conformations, a hydrogen
// added after them, and a second molecule with a conformation of its own.
std::unique_ptr<Object> MakeStructure()
{
    auto root = std::make_unique<TreeRoot>();
    auto* molecule = new Object(root.get());
    const auto atoms = Build(*molecule, 5, ChainEdges(0, 4));
    // The second conformation is turned 60 degrees about bond 1, so its points differ from the
    // first's.
    new Conformation(molecule);
    auto* second = new Conformation(molecule);
    second->IncrementBondTorsion(1, 60);
    // The hydrogen comes after both conformations, so each must pick it up, giving 6 atoms.
    Atom3d* h = NewAtom(*molecule, "H", 6, 1, 0);
    atoms[4]->MakeBond(h, Bond::Single);
    auto* other = new Object(root.get());
    Build(*other, 3, ChainEdges(0, 2));
    new Conformation(other);
    return root;
}

std::unique_ptr<Object> Staged(std::unique_ptr<Object> root, ConformationStage stage)
{
    switch (stage) {
    case ConformationStage::live:
        return root;
    case ConformationStage::afterKeyedReload:
        // The reloaded root replaces the built one, which is freed when root goes out of scope.
        return std::unique_ptr<Object>(static_cast<Object*>(ReadKeyed(WriteKeyed(*root))));
    case ConformationStage::afterCheckpointCopy:
        return std::unique_ptr<Object>(root->TreeCopy());
    }
    // Reached only for a stage value outside the enum.
    return nullptr;
}

class ConformationDeletion : public testing::TestWithParam<DeletionCase> {};

TEST_P(ConformationDeletion, DeletingAMemberOfTheReferenceDeletesItsConformations)
{
    const DeletionCase& c = GetParam();
    auto root = Staged(MakeStructure(), c.stage);
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(ConformationsOf(MoleculeOf(*root)).size(), 2u);
    ASSERT_EQ(ConformationsOf(MoleculeOf(*root))[0]->GetNumAtoms(), 6);
    c.remove(*root);
    // Deleting the reference leaves one root child, so the count check on the molecule is skipped.
    if (root->GetNumChildren() == 2) {
        EXPECT_EQ(ConformationsOf(MoleculeOf(*root)).size(), c.conformationsGo ? 0u : 2u);
    }
    // The other molecule's conformation is untouched and works.
    Object& other = *root->GetChild(root->GetNumChildren() - 1);
    const auto others = ConformationsOf(other);
    ASSERT_EQ(others.size(), 1u);
    EXPECT_EQ(others[0]->GetNumAtoms(), 3);
    others[0]->ApplyConformationToReference();
    // Any remaining conformations must still apply and turn after the deletion; the loop is empty
    // when they went.
    for (Conformation* left : ConformationsOf(MoleculeOf(*root))) {
        left->ApplyConformationToReference();
        left->IncrementBondTorsion(1, 30);
    }
}

std::vector<DeletionCase> DeletionCases()
{
    std::vector<DeletionCase> cases;
    const std::pair<const char*, ConformationStage> stages[] = {
        {"Live", ConformationStage::live}, {"AfterKeyedReload", ConformationStage::afterKeyedReload},
        {"AfterCheckpointCopy", ConformationStage::afterCheckpointCopy}};
    for (const auto& [suffix, stage] : stages) {
        auto name = [suffix = suffix](const char* what) { return std::string(what) + suffix; };
        cases.push_back({name("AnAtom"), stage, [](Object& root) { delete AtomOf(root, 2); }, true});
        cases.push_back({name("AHydrogenAddedAfter"), stage,
                         [](Object& root) { delete MoleculeOf(root).GetChild(MoleculeOf(root).GetNumChildren() - 2); },
                         true});
        // Deletes a bond of the second chain atom; losing a bond also removes the conformations.
        cases.push_back({name("ABond"), stage, [](Object& root) { delete AtomOf(root, 1)->GetBond(0); },
                         true});
        cases.push_back({name("TheReference"), stage, [](Object& root) { delete &MoleculeOf(root); },
                         true});
        cases.push_back({name("AnUnlistedChild"), stage,
                         [](Object& root) { delete new Object(&MoleculeOf(root)); }, false});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, ConformationDeletion, testing::ValuesIn(DeletionCases()),
                         [](const testing::TestParamInfo<DeletionCase>& info) { return info.param.name; });

TEST(Conformation, AConformationMovedAwayFromItsReferenceIsDeletedWithIt)
{
    Object root;
    auto* molecule = new Object(&root);
    Build(*molecule, 3, ChainEdges(0, 2));
    auto* conformation = new Conformation(molecule);
    // Reparented to root, the conformation still refers to the molecule and is deleted with it. A
    // null OID lookup shows that it is gone.
    conformation->SetParent(&root);
    const uint32_t oid = conformation->GetOID();
    delete molecule;
    EXPECT_EQ(Base::GetObject(oid), nullptr);
}

TEST(Conformation, ADeletedInfoNeverActsForTheInfoMadeAfterIt)
{
    // The second molecule's info is likely made where the first one's was.
    Object first;
    const auto firstAtoms = Build(first, 3, ChainEdges(0, 2));
    // The first conformation is deleted at once, before the second is created.
    delete new Conformation(&first);
    Object second;
    Build(second, 3, ChainEdges(0, 2));
    new Conformation(&second);
    // Deleting an atom of the first molecule must not reach the second molecule's conformation.
    delete firstAtoms[1];
    EXPECT_EQ(ConformationsOf(second).size(), 1u);
}

// ---- Copies

TEST(Conformation, ACopyFollowsTheCopyOfItsReferenceAndAloneIsNone)
{
    auto root = MakeStructure();
    Object& molecule = MoleculeOf(*root);
    Conformation* original = ConformationsOf(molecule)[1];
    // Copy on its own returns null; only a TreeCopy of the reference carries conformations.
    EXPECT_EQ(original->Copy(), nullptr) << "no copy without the reference";

    std::unique_ptr<Object> copy(root->TreeCopy());
    Object& copiedMolecule = MoleculeOf(*copy);
    const auto copies = ConformationsOf(copiedMolecule);
    ASSERT_EQ(copies.size(), 2u);
    EXPECT_EQ(copies[1]->GetReference(), &copiedMolecule);
    ASSERT_EQ(copies[1]->GetNumAtoms(), 6);
    for (int i = 0; i < 6; ++i) {
        // Each copied conformation's atoms belong to the copied tree, not the original.
        EXPECT_EQ(copies[1]->GetAtom(i)->GetRoot(), copy.get());
        EXPECT_EQ(copies[1]->GetXYZ(i), original->GetXYZ(i));
    }
    // The copies share an info of their own.
    copies[1]->SetXYZ(0, Point3d(1, 2, 3));
    // Editing the copy leaves the original's point unchanged.
    EXPECT_NE(original->GetXYZ(0), Point3d(1, 2, 3));
}

TEST(Conformation, ACopyEditedBeforeItsFirstUseKeepsEachPointWithItsAtom)
{
    auto root = MakeStructure();
    Conformation* original = ConformationsOf(MoleculeOf(*root))[1];
    std::unique_ptr<Object> copy(root->TreeCopy());
    Object& copiedMolecule = MoleculeOf(*copy);
    // An atom inserted before the others, then the first use.
    auto* inserted = new Atom3d(nullptr, "N");
    // The nitrogen is inserted at child 0 of the copied molecule before the copy is first read, so
    // it takes index 0 and shifts the others by one.
    inserted->SetParentAt(&copiedMolecule, 0);
    const Conformation* copied = ConformationsOf(copiedMolecule)[1];
    ASSERT_EQ(copied->GetNumAtoms(), 7);
    EXPECT_EQ(copied->GetIndex(inserted), 0);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(copied->GetXYZ(i + 1), original->GetXYZ(i));
}

// ---- Drawing

struct DrawnState {
    std::vector<Point3d> positions;
    std::vector<bool> selected;
    std::vector<bool> visible;
    std::vector<bool> modified;
    // The defaulted comparison compares every vector element by element.
    bool operator==(const DrawnState&) const = default;
};

DrawnState StateOf(Object& root)
{
    DrawnState state;
    // A depth-first walk with an explicit stack. Children are pushed in order and popped in
    // reverse, and the order is the same each time, so two snapshots line up.
    std::vector<Object*> pending{&root};
    while (!pending.empty()) {
        Object* node = pending.back();
        pending.pop_back();
        state.selected.push_back(node->IsSelected());
        state.visible.push_back(node->IsVisible());
        state.modified.push_back(node->IsModified());
        // Only Geometric nodes contribute positions.
        if (node->IsA(Geometric::classType))
            state.positions.push_back(static_cast<Geometric*>(node)->GetXYZ());
        for (int i = 0; i < node->GetNumChildren(); ++i)
            pending.push_back(node->GetChild(i));
    }
    return state;
}

struct DrawingCase {
    const char* name;
    std::function<void(Object& molecule, Conformation& conformation)> prepare;
    bool drawnSelected;
};

class ConformationDrawing : public testing::TestWithParam<DrawingCase> {};

TEST_P(ConformationDrawing, DrawsTheAtomsAtItsPointsAndLeavesTheModelAsItWas)
{
    const DrawingCase& c = GetParam();
    TreeRoot root;
    auto* molecule = new Object(&root);
    const auto atoms = Build(*molecule, 5, ChainEdges(0, 4));
    for (Atom3d* atom : atoms)
        atom->SetDisplayStyle(Atom::CPK);
    auto* conformation = new Conformation(molecule);
    for (int i = 0; i < 5; ++i)
        conformation->SetXYZ(i, Shifted(atoms[static_cast<size_t>(i)]->GetXYZ(), i));
    c.prepare(*molecule, *conformation);
    // Modified flags are cleared before the snapshot, so any that Display sets would show up as a
    // difference.
    root.ClearModified();
    const DrawnState before = StateOf(root);

    DisplayList3D list;
    conformation->Display(list);

    EXPECT_EQ(StateOf(root), before);
    ASSERT_EQ(list.GetNumOpaqueSpheres(), 5);
    for (int s = 0; s < 5; ++s) {
        const SpherePrimitive& sphere = list.GetOpaqueSphere(s);
        // A sphere's ID leads back through Base::GetObject to its atom, which gives the
        // conformation index.
        const int i = conformation->GetIndex(static_cast<Atom*>(Base::GetObject(sphere.GetID())));
        ASSERT_GE(i, 0);
        ExpectPointNear(sphere.GetCenter(), conformation->GetXYZ(i), 1e-5);
        // The sphere uses the selection colour exactly when the row expects it.
        EXPECT_EQ(sphere.GetColor().GetRGB() == Color::Selected().GetRGB(), c.drawnSelected);
    }
}

const DrawingCase drawingCases[] = {
    {"Plain", [](Object&, Conformation&) {}, false},
    {"SelectedWithOneAtomSelected",
     [](Object& molecule, Conformation& conformation) {
         conformation.Select(false);
         molecule.GetChild(1)->Select(false);
     },
     true},
    {"SelectedWithTheWholeTreeSelected",
     [](Object& molecule, Conformation&) { molecule.GetRoot()->Select(true); }, true},
    {"WithAHiddenAtom",
     [](Object& molecule, Conformation&) { molecule.GetChild(2)->SetInvisible(false); }, false},
    {"WithAHiddenReference",
     [](Object& molecule, Conformation& conformation) {
         molecule.SetInvisible(true);
         conformation.SetVisible(false);
     },
     false},
};

INSTANTIATE_TEST_SUITE_P(Table, ConformationDrawing, testing::ValuesIn(drawingCases),
                         [](const testing::TestParamInfo<DrawingCase>& info) { return info.param.name; });

TEST(Conformation, DrawingLetsListenersHearTheMoveToThePoints)
{
    Object molecule;
    const auto atoms = Build(molecule, 2, ChainEdges(0, 1));
    auto* conformation = new Conformation(&molecule);
    conformation->SetXYZ(0, Point3d(7, 7, 7));
    // Static so the captureless lambda can reach it; it is reset because a static outlives each
    // run.
    static int heard;
    heard = 0;
    atoms[0]->RegisterEvent(Geometric::classType, Geometric::eventMoved, [](Event&) { ++heard; }, false);
    DisplayList3D list;
    conformation->Display(list);
    // Display moves the atoms to the points and back, but the listener hears only the first move.
    EXPECT_EQ(heard, 1) << "the move to the point, not the move back";
    // Event notification is on again after drawing.
    EXPECT_TRUE(TreeNode::GetEventNotify());
}

// ---- Stored forms

TEST(Conformation, TheKeyedFormKeepsThePointsAsFloats)
{
    auto root = MakeStructure();
    const Conformation* original = ConformationsOf(MoleculeOf(*root))[1];
    std::unique_ptr<Base> back(ReadKeyed(WriteKeyed(*root)));
    ASSERT_NE(back, nullptr);
    Object& molecule = MoleculeOf(static_cast<Object&>(*back));
    const auto read = ConformationsOf(molecule);
    ASSERT_EQ(read.size(), 2u);
    EXPECT_EQ(read[1]->GetReference(), &molecule);
    // The reloaded conformation keeps the display style 1 seen on a fresh one.
    EXPECT_EQ(read[1]->GetDisplayStyle(), 1);
    ASSERT_EQ(read[1]->GetNumAtoms(), original->GetNumAtoms());
    for (int i = 0; i < original->GetNumAtoms(); ++i)
        EXPECT_EQ(read[1]->GetXYZ(i), original->GetXYZ(i));
    // Keyed points are embedded archives of three floats.
    const Bytes bytes = WriteKeyed(*root);
    // Find looks for the key's text in the written bytes.
    EXPECT_NE(Find(bytes, Text("Conformation Points")), std::string::npos);
}

TEST(Conformation, TheLegacyFormKeepsThePoints)
{
    Object molecule;
    Build(molecule, 4, ChainEdges(0, 3));
    auto* conformation = new Conformation(&molecule);
    conformation->IncrementBondTorsion(1, 75);
    const Bytes bytes = ArchiveBytes::Store([&](CArchive& ar) { ar.WriteObject(&molecule); }, 8);
    std::unique_ptr<Object> back;
    ArchiveBytes::Load(bytes, [&](CArchive& ar) { back.reset(static_cast<Object*>(ar.ReadObject(&Object::runtimeClass))); },
                       8);
    ASSERT_NE(back, nullptr);
    const auto read = ConformationsOf(*back);
    ASSERT_EQ(read.size(), 1u);
    ASSERT_EQ(read[0]->GetNumAtoms(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(read[0]->GetXYZ(i), conformation->GetXYZ(i));
    // Cut short, among the points or after them, the read fails and leaves nothing.
    const uint32_t from = NextOID();
    for (size_t cut : {size_t{4}, size_t{20}, size_t{40}}) {
        // Drops 4, 20 or 40 bytes from the end of the stored form.
        const Bytes shorter(bytes.begin(), bytes.end() - static_cast<std::ptrdiff_t>(cut));
        EXPECT_THROW(
            ArchiveBytes::Load(shorter, [](CArchive& ar) { delete ar.ReadObject(&Object::runtimeClass); }, 8),
            CArchiveException);
    }
    EXPECT_EQ(AliveSince(from), 0);
}

// A stored conformation whose point count differs from its parent's atoms:
// written under one molecule, then moved under another before saving.
TEST(Conformation, PointCountsUnlikeTheAtomCountLoadCleanly)
{
    // One pass stores more points than the target has atoms (6 against 4), the other fewer (3
    // against 5).
    for (const auto& [points, atoms] : {std::pair{6, 4}, std::pair{3, 5}}) {
        auto root = std::make_unique<TreeRoot>();
        auto* written = new Object(root.get());
        Build(*written, points, ChainEdges(0, points - 1));
        auto* target = new Object(root.get());
        const auto targetAtoms = Build(*target, atoms, ChainEdges(0, atoms - 1));
        auto* conformation = new Conformation(written);
        for (int i = 0; i < points; ++i)
            conformation->SetXYZ(i, Point3d(100 + i, 0, 0));
        conformation->SetParent(target);
        std::unique_ptr<Base> back(ReadKeyed(WriteKeyed(*root)));
        ASSERT_NE(back, nullptr);
        Object& readTarget = *static_cast<Object*>(back.get())->GetChild(1);
        const auto read = ConformationsOf(readTarget);
        ASSERT_EQ(read.size(), 1u);
        ASSERT_EQ(read[0]->GetNumAtoms(), atoms);
        for (int i = 0; i < atoms; ++i)
            EXPECT_EQ(read[0]->GetXYZ(i), i < points ? Point3d(100 + i, 0, 0) : targetAtoms[static_cast<size_t>(i)]->GetXYZ());
        // The loaded conformation must still apply, turn and draw.
        read[0]->ApplyConformationToReference();
        read[0]->IncrementBondTorsion(1, 30);
        DisplayList3D list;
        read[0]->Display(list);
    }
}

} // namespace
} // namespace Orlun_MolecularDataModel
