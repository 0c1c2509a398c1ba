// Shape features: spheres from a molecule's atoms, the creation test, the
// mesh that follows moves, the tolerance property and both stored forms.

#include "AtomTestSupport.h"
#include "StoredFormsSupport.h"

#include "core/DisplayList3D.h"
#include "core/Matrix4x4.h"
#include "datamodel/monitors/ShapeFeature.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "platform/CArchive.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;

// Adds the atoms in the given order. The result is returned by value.
OrdCollection ShapeCollection(const std::vector<Atom3d*>& atoms)
{
    OrdCollection items;
    for (Atom3d* atom : atoms)
        items.Add(atom);
    return items;
}

// In methane only the carbon gets a sphere; its four bonded hydrogens are left out. A hydrogen
// bonded to oxygen keeps its own sphere of 1.2, as the second entry.
TEST(ShapeFeatureTest, SpheresLeaveOutHydrogensOnCarbon)
{
    TreeRoot root;
    Object* methane = new Object(&root);
    Atom3d* carbon = NewAtom(*methane, "C");
    std::vector<Atom3d*> atoms = {carbon};
    for (int i = 0; i < 4; ++i) {
        atoms.push_back(NewAtom(*methane, "H", i == 0 ? 1.1 : -0.4, i == 1 ? 1.0 : 0.0, i > 1 ? 1.0 : 0.0));
        carbon->MakeBond(atoms.back(), Bond::Single);
    }
    ShapeFeature shape(&root, ShapeCollection(atoms));
    ASSERT_EQ(shape.GetRadii().size(), 1u);
    EXPECT_NEAR(shape.GetRadii()[0], 2.269f, 1e-5f);
    // A feature built from atoms gets "Shape" as its label.
    EXPECT_EQ(shape.GetLabel(), "Shape");

    Object* water = new Object(&root);
    Atom3d* oxygen = NewAtom(*water, "O", 5, 0, 0);
    Atom3d* hydrogen = NewAtom(*water, "H", 6, 0, 0);
    oxygen->MakeBond(hydrogen, Bond::Single);
    ShapeFeature hydroxyl(&root, ShapeCollection({oxygen, hydrogen}));
    ASSERT_EQ(hydroxyl.GetRadii().size(), 2u);
    EXPECT_FLOAT_EQ(hydroxyl.GetRadii()[1], 1.2f);
}

// CanCreate takes a selection only if it holds all the atoms of a molecule. An empty selection,
// two of a chain's four atoms, or the molecule object itself are all refused.
TEST(ShapeFeatureTest, CanCreateOnWholeMoleculesOnly)
{
    TreeRoot root;
    Object* molecule = new Object(&root);
    std::vector<Atom3d*> chain = NewChain(*molecule, 4);
    const struct {
        const char* name;
        std::vector<Atom3d*> atoms;
        bool expected;
    } rows[] = {
        {"nothing", {}, false},
        {"half", {chain[0], chain[1]}, false},
        {"all", chain, true},
    };
    for (const auto& row : rows)
        EXPECT_EQ(ShapeFeature::CanCreate(ShapeCollection(row.atoms)), row.expected) << row.name;
    OrdCollection noAtoms;
    noAtoms.Add(molecule);
    EXPECT_FALSE(ShapeFeature::CanCreate(noAtoms));
}

TEST(ShapeFeatureTest, MovesCarryTheMeshOnce)
{
    TreeRoot root;
    // A single sphere of radius 2 at the origin. GetXYZ comes from the mesh, so it is only
    // compared within 0.06.
    auto* shape = new ShapeFeature(&root, {Point3d(0, 0, 0)}, {2.0f});
    const Point3d before = shape->GetXYZ();
    EXPECT_NEAR(before.Length(), std::sqrt(4.2), 0.06);
    const Point3d delta(3, -1, 2);
    // A translation must move both the mesh position and the base Geometric position by delta
    // exactly once. Moving either one twice would put it 2·delta away.
    shape->Translate(delta);
    EXPECT_NEAR(shape->GetXYZ().Distance(before + delta), 0.0, 1e-4);
    // The position follows the mesh, moved once.
    EXPECT_NEAR(shape->Geometric::GetXYZ().Distance(before + delta), 0.0, 1e-4);
    // A 90° turn about the z axis must turn the stored position the same way the matrix turns the
    // point.
    shape->Transform(Matrix4x4(Point3d(0, 0, 1), 90.0));
    const Point3d turned = Point3d(before + delta) * Matrix4x4(Point3d(0, 0, 1), 90.0);
    EXPECT_NEAR(shape->GetXYZ().Distance(turned), 0.0, 1e-3);

    DisplayList3D list;
    shape->NormalDisplay(list);
    EXPECT_EQ(list.GetNumDots(), 0);
    DisplayList3D draft;
    draft.SetRenderMode(DisplayList3D::Fast);
    shape->NormalDisplay(draft);
    // In fast mode the feature draws one dot per six mesh vertices, rounded up. For example, 13
    // vertices give (13 + 5) / 6 = 3 dots. Normal mode draws none.
    EXPECT_EQ(draft.GetNumDots(), (shape->GetMesh().GetNumVertices() + 5) / 6);
}

TEST(ShapeFeatureTest, ToleranceTakesNumbersOnly)
{
    TreeRoot root;
    ShapeFeature shape(&root, {Point3d(0, 0, 0)}, {2.0f});
    // The default tolerance is shown with two decimals.
    EXPECT_EQ(shape.GetPropertyAsString("Similarity Tolerance"), "0.50");
    EXPECT_TRUE(shape.SetPropertyFromString("Similarity Tolerance", "0.75"));
    EXPECT_DOUBLE_EQ(shape.GetSimilarityTolerance(), 0.75);
    // Text that is not a number is refused and the previous value of 0.75 stays.
    EXPECT_FALSE(shape.SetPropertyFromString("Similarity Tolerance", "abc"));
    EXPECT_DOUBLE_EQ(shape.GetSimilarityTolerance(), 0.75);

    // A German decimal comma in the process locale changes nothing.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "the test locale de_DE.UTF-8 is missing; the set-up script generates it";
    const bool taken = shape.SetPropertyFromString("Similarity Tolerance", "1.25");
    const std::string text = shape.GetPropertyAsString("Similarity Tolerance");
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_TRUE(taken);
    EXPECT_EQ(text, "1.25");
}

TEST(ShapeFeatureTest, StoredFormsKeepTheSpheres)
{
    TreeRoot root;
    // Two spheres, moved after construction and given a non-default tolerance, so the read-back
    // proves that the positions, the radii, the tolerance and the moved position are all stored.
    auto* shape = new ShapeFeature(&root, {Point3d(1, 2, 3), Point3d(4, 2, 3)}, {1.5f, 2.0f});
    shape->SetSimilarityTolerance(0.25);
    shape->Translate(Point3d(1, 0, 0));
    const StoredFormsTest::ReadBack back(root);
    // One child per stored form. Each is checked against the same original.
    const std::vector<Object*> children = back.FirstChildren();
    ASSERT_EQ(children.size(), 2u);
    for (const Object* child : children) {
        ASSERT_TRUE(child->IsA(ShapeFeature::classType));
        const auto* read = static_cast<const ShapeFeature*>(child);
        EXPECT_EQ(read->GetPositions(), shape->GetPositions());
        EXPECT_EQ(read->GetRadii(), shape->GetRadii());
        EXPECT_DOUBLE_EQ(read->GetSimilarityTolerance(), 0.25);
        EXPECT_NEAR(read->GetXYZ().Distance(shape->GetXYZ()), 0.0, 1e-4);
    }
}

// Radii fewer than positions: the read fails instead of reading past them.
TEST(ShapeFeatureTest, UnequalArraysFailTheRead)
{
    TreeRoot root;
    // Two positions but only one radius.
    new ShapeFeature(&root, {Point3d(1, 2, 3), Point3d(4, 2, 3)}, {1.5f});
    const auto legacy = StoredFormsTest::WriteLegacy(root);
    EXPECT_THROW(StoredFormsTest::ReadLegacy(legacy), CArchiveException);
    const auto keyed = KeyedTest::WriteKeyed(root);
    // The delete sits inside EXPECT_THROW, so a read that returned instead of throwing would not
    // leave the object behind.
    EXPECT_THROW(delete KeyedTest::ReadKeyed(keyed), CArchiveException);
}

} // namespace
} // namespace Orlun_MolecularDataModel
