/*
 * Tests for the commands that move the selection: rotation, translation and torsion. They cover
 * how script arguments are parsed, including angle wrapping and independence from the user's
 * locale; the centre a rotation turns about; hidden atoms; hydrogens placed again; and moving or
 * widening a text box. Drag tests run several steps, merge them into one stored command as an undo
 * entry would hold them, then restore the checkpoint from before the drag and replay the stored
 * copy, which must reproduce the positions the steps left.
 */
#include "commands/CmdRotateSelection.h"
#include "commands/CmdTorsion.h"
#include "commands/CmdTranslateSelection.h"
#include "commands/tests/BuiltMolecules.h"
#include "datamodel/graphics/TextBoxAnnotation.h"
#include "datamodel/objects/OrdCollection.h"

#include <gtest/gtest.h>

#include <clocale>
#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;
using namespace BuiltMolecules;

namespace {

// Copies of the coordinates, so positions from before a move can be compared with those after it.
std::vector<Point3d> PositionsOf(const std::vector<Atom3d*>& atoms)
{
    std::vector<Point3d> positions;
    for (const Atom3d* atom : atoms)
        positions.push_back(atom->GetXYZ());
    return positions;
}

// The mean on each axis; callers always pass a non-empty list, since an empty one would give 0/0.
Point3d MeanOf(const std::vector<Point3d>& points)
{
    double sum[3] = {0.0, 0.0, 0.0};
    for (const Point3d& p : points)
        for (int axis = 0; axis < 3; ++axis)
            sum[axis] += p[axis];
    const double n = static_cast<double>(points.size());
    return Point3d(sum[0] / n, sum[1] / n, sum[2] / n);
}

// The size assertion returns only from this helper; after it, each pair must lie within the
// tolerance, and the atom's index goes into the failure message.
void ExpectNear(const std::vector<Point3d>& actual, const std::vector<Point3d>& expected, double tolerance)
{
    ASSERT_EQ(actual.size(), expected.size());
    for (size_t i = 0; i < actual.size(); ++i)
        EXPECT_LT(Distance(actual[i], expected[i]), tolerance) << "atom " << i;
}

// Every atom of the document, in tree order.
std::vector<Atom3d*> AtomsOf(ChemDoc& doc)
{
    std::vector<Atom3d*> atoms;
    doc.GetTreeRoot()->VisitDescendents([&](Object& object) {
        if (object.IsA(Atom3d::classType))
            atoms.push_back(static_cast<Atom3d*>(&object));
        return false;
    });
    return atoms;
}

// A view turned and shifted, so that view space differs from model space.
Matrix4x4 SomeView()
{
    Matrix4x4 view = Matrix4x4(Point3d(1.0, 2.0, 0.5), 40.0);
    view.Set(3, 0, 3.0);
    view.Set(3, 1, -2.0);
    view.Set(3, 2, 7.0);
    return view;
}

// Runs each step of a drag on doc, merging every later step into a copy of
// the first: the undo entry that the drag leaves.
template <typename Step, size_t count>
std::unique_ptr<Command> RunDrag(ChemDoc& doc, const Step (&steps)[count])
{
    // Each step is copied before it runs, so the const step array is never changed. The first
    // run's copy becomes the stored command, and every later run must merge into it.
    std::unique_ptr<Command> stored;
    for (const Step& step : steps) {
        std::unique_ptr<Command> run(step.Copy());
        EXPECT_TRUE(run->Do(&doc));
        if (stored == nullptr)
            stored.reset(run->Copy());
        else
            EXPECT_TRUE(stored->Merge(run.get()));
    }
    return stored;
}

} // namespace

// 370 wraps to 10 and -30 keeps its sign; "abc" and missing numbers give 0. -725 becomes -5, 720
// becomes 0 and 10.5 stays, so each angle is reduced within one turn while keeping its sign.
TEST(CmdRotateSelection, ScriptAnglesKeepTheirSignWithinATurn)
{
    const struct {
        const char* args;
        Point3d angles;
    } cases[] = {{"370 -30 abc", Point3d(10, -30, 0)}, {"-725 720 10.5", Point3d(-5, 0, 10.5)}, {"", Point3d()}};
    for (const auto& c : cases) {
        std::unique_ptr<Command> command(CmdRotateSelection::Create(c.args));
        const auto& rotate = dynamic_cast<const CmdRotateSelection&>(*command);
        EXPECT_EQ(rotate.GetAngles(), c.angles) << c.args;
        EXPECT_FALSE(rotate.GetFlag());
        EXPECT_EQ(rotate.GetName(), "Rotate ");
    }
}

TEST(CmdRotateSelection, ScriptNumbersIgnoreTheUserLocale)
{
    // The current locale is saved so it can be restored straight after parsing, before any
    // expectation can fail.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // This locale uses a comma as the decimal separator, which is what the test needs.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the test locale de_DE.UTF-8 is missing; the set-up script generates it";
    std::unique_ptr<Command> rotate(CmdRotateSelection::Create("10.5 0 0"));
    std::unique_ptr<Command> translate(CmdTranslateSelection::Create("1.25 2,5 -3"));
    std::setlocale(LC_ALL, previous.c_str());
    EXPECT_EQ(dynamic_cast<CmdRotateSelection&>(*rotate).GetAngles(), Point3d(10.5, 0, 0));
    // "2,5" is not read as 2.5 under this locale: the offset's y is 0, and the z of -3 is still
    // parsed.
    EXPECT_EQ(dynamic_cast<CmdTranslateSelection&>(*translate).GetOffset(), Point3d(1.25, 0, -3));
}

// With nothing selected, each molecule turns about its own centre: each mean stays within 1e-4,
// the first atoms move by more than 0.5, and bond distances are kept.
TEST(CmdRotateSelection, WithNothingSelectedEachMoleculeTurnsAboutItsOwnCentre)
{
    ChemDoc doc;
    doc.SetMatrix(SomeView());
    // Centrosymmetric: the atoms and the bonds' midpoints share one centre.
    const std::vector<Atom3d*> first = Carbons(doc, ZigZag(6));
    const std::vector<Atom3d*> second = Carbons(doc, Polygon(6, Point3d(10, -4, 3)), true);
    const std::vector<Point3d> firstBefore = PositionsOf(first);
    const std::vector<Point3d> secondBefore = PositionsOf(second);

    CmdRotateSelection rotate(30.0f, -20.0f, 45.0f, false);
    ASSERT_TRUE(rotate.Do(&doc));

    EXPECT_LT(Distance(MeanOf(PositionsOf(first)), MeanOf(firstBefore)), 1e-4);
    EXPECT_LT(Distance(MeanOf(PositionsOf(second)), MeanOf(secondBefore)), 1e-4);
    EXPECT_GT(Distance(first[0]->GetXYZ(), firstBefore[0]), 0.5);
    EXPECT_GT(Distance(second[0]->GetXYZ(), secondBefore[0]), 0.5);
    // A rigid turn: distances stay.
    EXPECT_NEAR(Distance(first[0]->GetXYZ(), first[5]->GetXYZ()), Distance(firstBefore[0], firstBefore[5]), 1e-4);
}

// An empty tree makes Do return false.
TEST(CmdRotateSelection, AnEmptyTreeIsNothingToTurn)
{
    ChemDoc doc;
    CmdRotateSelection rotate(10.0f, 0.0f, 0.0f, false);
    EXPECT_FALSE(rotate.Do(&doc));
}

// A hydrogen that is selected but deactivated keeps its exact position and is left out of the
// centre, so the carbons' mean is still fixed after a 90 degree turn.
TEST(CmdRotateSelection, AHiddenHydrogenNeitherCountsNorMoves)
{
    ChemDoc doc;
    const std::vector<Atom3d*> carbons = Carbons(doc, ZigZag(4));
    auto* hydrogen = new Atom3d(carbons[0]->GetParent(), "H");
    hydrogen->SetXYZ(Point3d(-20, 15, 8));
    carbons[0]->MakeBond(hydrogen, Bond::Single);
    // The atoms and, through them, their bonds; the chain is centrosymmetric,
    // so its centre is the carbons' mean.
    for (Atom3d* carbon : carbons)
        carbon->Select(false);
    hydrogen->Select(false);
    hydrogen->Deactivate();
    const std::vector<Point3d> before = PositionsOf(carbons);

    CmdRotateSelection rotate(0.0f, 0.0f, 90.0f, false);
    ASSERT_TRUE(rotate.Do(&doc));

    EXPECT_EQ(hydrogen->GetXYZ(), Point3d(-20, 15, 8));
    // The carbons turned about their own centre, which the hydrogen would shift.
    EXPECT_GT(Distance(carbons[0]->GetXYZ(), before[0]), 0.5);
    EXPECT_LT(Distance(MeanOf(PositionsOf(carbons)), MeanOf(before)), 1e-4);
}

// Three steps of a drag, merged as the processor merges them, and the merged
// command replayed on the state before the drag, as redo does.
TEST(CmdRotateSelection, AMergedDragReplaysItsSteps)
{
    // The drag is tried with everything selected, nothing selected, and a mix of atoms and a whole
    // molecule.
    enum class Selected { all, nothing, part };
    for (const Selected selected : {Selected::all, Selected::nothing, Selected::part}) {
        SCOPED_TRACE(static_cast<int>(selected));
        ChemDoc doc;
        doc.SetMatrix(SomeView());
        const std::vector<Atom3d*> chain = Carbons(doc, ZigZag(6));
        Molecule* ring = nullptr;
        Carbons(doc, Polygon(5, Point3d(-6, 2, 1)), true, &ring);
        if (selected == Selected::all) {
            doc.GetTreeRoot()->Select(true);
        } else if (selected == Selected::part) {
            // Some atoms with their bonds, and a molecule whose atoms stay.
            for (size_t i = 0; i < 3; ++i)
                chain[i]->Select(false);
            ring->Select(false);
        }
        // The checkpoint is taken after the selection is made, so each replay starts from the same
        // selection.
        const std::unique_ptr<ChemDoc> before(doc.CreateCheckpoint());

        const CmdRotateSelection steps[] = {{5.0f, 10.0f, 0.0f, false}, {-3.0f, 7.0f, 2.0f, true},
                                            {12.0f, 0.0f, -6.0f, false}};
        const std::unique_ptr<Command> stored = RunDrag(doc, steps);
        const std::vector<Point3d> afterDrag = PositionsOf(AtomsOf(doc));
        // The merged angles are the sums of the steps: 5-3+12=14, 10+7+0=17 and 0+2-6=-4. The
        // merged flag is false even though the middle step had it set.
        EXPECT_EQ(dynamic_cast<CmdRotateSelection&>(*stored).GetAngles(), Point3d(14, 17, -4));
        EXPECT_FALSE(dynamic_cast<CmdRotateSelection&>(*stored).GetFlag());

        for (int replay = 0; replay < 2; ++replay) {
            doc.RestoreCheckpoint(before.get());
            // Each replay runs a fresh copy, so the stored command stays unrun and can be replayed
            // a second time.
            std::unique_ptr<Command> redo(stored->Copy());
            ASSERT_TRUE(redo->Do(&doc));
            // Positions are floats: the steps and the whole turn round apart.
            ExpectNear(PositionsOf(AtomsOf(doc)), afterDrag, 1e-4);
        }
    }
}

TEST(CmdTranslateSelection, FewMovedAtomsHaveTheirHydrogensPlacedAgain)
{
    // The selected carbon moves exactly 2 in x. With 3 carbons selected, its hydrogen is placed
    // again at distance 1.0 from it; with 25 selected, the hydrogen stays exactly where it was.
    for (const int selected : {3, 25}) {
        SCOPED_TRACE(std::to_string(selected) + " carbons selected");
        ChemDoc doc;
        const std::vector<Atom3d*> carbons = Carbons(doc, ZigZag(30));
        for (Atom3d* carbon : carbons)
            carbon->UpdateHydrogens(Atom::AllAtoms, true);
        for (int i = 0; i < selected; ++i)
            carbons[static_cast<size_t>(i)]->Select(false);
        OrdCollection hydrogens;
        carbons[1]->GetHydrogens(hydrogens);
        ASSERT_GT(hydrogens.GetSize(), 0);
        auto* hydrogen = static_cast<Atom3d*>(hydrogens[0]);
        const Point3d hydrogenBefore = hydrogen->GetXYZ();
        const Point3d carbonBefore = carbons[1]->GetXYZ();

        CmdTranslateSelection translate(2.0f, 0.0f, 0.0f);
        ASSERT_TRUE(translate.Do(&doc));

        EXPECT_EQ(carbons[1]->GetXYZ(), carbonBefore + Point3d(2, 0, 0));
        if (selected < 20) {
            EXPECT_NEAR(Distance(hydrogen->GetXYZ(), carbons[1]->GetXYZ()), 1.0, 1e-4);
        } else {
            EXPECT_EQ(hydrogen->GetXYZ(), hydrogenBefore);
        }
    }
}

TEST(CmdTranslateSelection, ASelectedMoleculeAndItsAtomsMoveOnce)
{
    ChemDoc doc;
    Molecule* molecule = nullptr;
    const std::vector<Atom3d*> carbons = Carbons(doc, ZigZag(4), false, &molecule);
    // The molecule and its atoms are both selected, yet each atom must move by the offset once,
    // not twice.
    molecule->Select(true);
    const std::vector<Point3d> before = PositionsOf(carbons);

    CmdTranslateSelection translate(Point3d(1.0, -2.0, 0.5));
    ASSERT_TRUE(translate.Do(&doc));

    for (size_t i = 0; i < carbons.size(); ++i)
        EXPECT_EQ(carbons[i]->GetXYZ(), before[i] + Point3d(1.0, -2.0, 0.5));
}

TEST(CmdTranslateSelection, ATextBoxIsWidenedOrMoved)
{
    // The 3D offset of (1,1,1) plays no part here. With resize set, the box at (10,20) grows from
    // 40 to 45 wide and stays put; without it, the box moves by (5,-3) to (15,17) and keeps its
    // width of 40.
    for (const bool resize : {true, false}) {
        ChemDoc doc;
        auto* box = new TextBoxAnnotation(doc.GetTreeRoot());
        box->SetXY(Point2d(10, 20));
        box->SetBoxWidth(40.0f);
        box->Select(false);
        CmdTranslateSelection translate(1.0f, 1.0f, 1.0f);
        translate.Set2DTranslation(Point2d(5, -3), Point2d(7, 7), resize);
        ASSERT_TRUE(translate.Do(&doc));
        EXPECT_EQ(box->GetBoxWidth(), resize ? 45.0f : 40.0f);
        EXPECT_EQ(box->GetXY().GetX(), resize ? 10.0 : 15.0);
        EXPECT_EQ(box->GetXY().GetY(), resize ? 20.0 : 17.0);
    }
}

TEST(CmdTranslateSelection, MergedOffsetsAdd)
{
    CmdTranslateSelection first(1.0f, 2.0f, 3.0f);
    first.Set2DTranslation(4.0f, 5.0f);
    CmdTranslateSelection second(0.5f, -1.0f, 0.0f);
    second.Set2DTranslation(-1.0f, 1.0f);
    // Offsets add in both spaces: (1,2,3)+(0.5,-1,0)=(1.5,1,3) and (4,5)+(-1,1)=(3,6); a rotation
    // is not merged into a translation.
    ASSERT_TRUE(first.Merge(&second));
    EXPECT_EQ(first.GetOffset(), Point3d(1.5, 1.0, 3.0));
    EXPECT_EQ(first.GetOffset2D().GetX(), 3.0);
    EXPECT_EQ(first.GetOffset2D().GetY(), 6.0);
    const CmdRotateSelection other(1.0f, 0.0f, 0.0f, false);
    EXPECT_FALSE(first.Merge(&other));
}

namespace {

// Butane's carbons; the torsion turns the last one about the middle bond.
struct Butane {
    // Declared before carbons so that it is constructed first, since the initialiser of carbons
    // builds the atoms into it.
    ChemDoc doc;
    std::vector<Atom3d*> carbons = Carbons(doc, {Point3d(0, 1, 0), Point3d(0, 0, 0), Point3d(1.5, 0, 0),
                                                 Point3d(1.8, 0.9, 0.8)});

    // Turns carbons[3] alone about the line through carbons[1] along the bond from carbons[1] to
    // carbons[2].
    CmdTorsion Torsion(double angle) const
    {
        OIV::Array moved;
        moved.push_back(OIV(carbons[3]));
        return CmdTorsion(carbons[2]->GetXYZ() - carbons[1]->GetXYZ(), carbons[1]->GetXYZ(), moved, angle);
    }
    double Dihedral() const
    {
        return TorsionAngle(carbons[0]->GetXYZ(), carbons[1]->GetXYZ(), carbons[2]->GetXYZ(),
                                        carbons[3]->GetXYZ());
    }
};

} // namespace

// Steps of 10 and 15 degrees change the dihedral by 25. The merged command stores 25, and
// replaying it from the checkpoint must put carbons[3] back at the position after the drag and
// keep the bond's length.
TEST(CmdTorsion, MergedStepsTurnTheDihedralByTheirSum)
{
    Butane butane;
    const double before = butane.Dihedral();
    const std::unique_ptr<ChemDoc> start(butane.doc.CreateCheckpoint());
    CmdTorsion first = butane.Torsion(10.0);
    CmdTorsion second = butane.Torsion(15.0);
    ASSERT_TRUE(first.Do(&butane.doc));
    ASSERT_TRUE(second.Do(&butane.doc));
    const Point3d afterDrag = butane.carbons[3]->GetXYZ();
    EXPECT_NEAR(std::fabs(butane.Dihedral() - before), 25.0, 1e-3);

    std::unique_ptr<Command> stored(first.Copy());
    ASSERT_TRUE(stored->Merge(&second));
    EXPECT_EQ(dynamic_cast<CmdTorsion&>(*stored).GetAngle(), 25.0);
    butane.doc.RestoreCheckpoint(start.get());
    Butane& replayed = butane;
    // After the restore, the atoms are read again from the document's tree, so every check below
    // looks at what the restore left there.
    replayed.carbons = AtomsOf(butane.doc);
    ASSERT_TRUE(stored->Do(&butane.doc));
    EXPECT_LT(Distance(replayed.carbons[3]->GetXYZ(), afterDrag), 1e-4);
    // The bond lengths stay.
    EXPECT_NEAR(Distance(replayed.carbons[2]->GetXYZ(), replayed.carbons[3]->GetXYZ()),
                Distance(Point3d(1.5, 0, 0), Point3d(1.8, 0.9, 0.8)), 1e-5);
}

TEST(CmdTorsion, AZeroTurnChangesNothing)
{
    Butane butane;
    CmdTorsion torsion = butane.Torsion(0.0);
    ASSERT_TRUE(torsion.Do(&butane.doc));
    // A zero angle leaves the moved atom at exactly its starting coordinates.
    EXPECT_EQ(butane.carbons[3]->GetXYZ(), Point3d(1.8, 0.9, 0.8));
}

TEST(CmdTorsion, OnlyTheSameAtomsAboutTheSameAxisMerge)
{
    Butane butane;
    CmdTorsion torsion = butane.Torsion(10.0);
    OIV::Array other;
    other.push_back(OIV(butane.carbons[0]));
    const CmdTorsion otherAtoms(butane.carbons[2]->GetXYZ() - butane.carbons[1]->GetXYZ(),
                                butane.carbons[1]->GetXYZ(), other, 5.0);
    const CmdTorsion otherAxis(Point3d(0, 0, 1), butane.carbons[1]->GetXYZ(), OIV::Array(), 5.0);
    // A different set of atoms, or a different axis, refuses the merge, and the angle stays at 10.
    EXPECT_FALSE(torsion.Merge(&otherAtoms));
    EXPECT_FALSE(torsion.Merge(&otherAxis));
    EXPECT_EQ(torsion.GetAngle(), 10.0);
}

TEST(CmdTorsion, AnAtomNoLongerThereIsSkipped)
{
    Butane butane;
    CmdTorsion torsion = butane.Torsion(30.0);
    // The moved atom is deleted before Do, which must still succeed.
    delete butane.carbons[3];
    EXPECT_TRUE(torsion.Do(&butane.doc));
}

// Three steps of a translation drag, merged, replayed on the state before.
TEST(CmdTranslateSelection, AMergedDragReplaysItsSteps)
{
    // Two of the four carbons are selected; the three steps are merged, and the replay from the
    // checkpoint must come within 1e-5 of the positions after the drag.
    ChemDoc doc;
    const std::vector<Atom3d*> carbons = Carbons(doc, ZigZag(4));
    for (size_t i = 0; i < 2; ++i)
        carbons[i]->Select(false);
    const std::unique_ptr<ChemDoc> before(doc.CreateCheckpoint());
    const CmdTranslateSelection steps[] = {{0.1f, 0.2f, 0.3f}, {-0.7f, 0.0f, 1.1f}, {0.25f, -0.5f, 0.0f}};
    const std::unique_ptr<Command> stored = RunDrag(doc, steps);
    const std::vector<Point3d> afterDrag = PositionsOf(AtomsOf(doc));
    doc.RestoreCheckpoint(before.get());
    std::unique_ptr<Command> redo(stored->Copy());
    ASSERT_TRUE(redo->Do(&doc));
    ExpectNear(PositionsOf(AtomsOf(doc)), afterDrag, 1e-5);
}
