/*
 * Tests the view commands: fitting and centring on atoms and screen annotations, rotation,
 * translation and zoom, merging runs into one undo entry, and the script words that build rotate,
 * zoom and the view switches. A shared Scene of four atoms and two Pin2d annotations gives boxes
 * with known numbers. A fit maps the box's middle to the view origin through the document matrix,
 * moves annotations in screen space and sets the view size. ViewOf applies that matrix to a model
 * point, so a point the view centres on comes out at the origin.
 */
#include "commands/CmdCenter.h"
#include "commands/CmdFitView.h"
#include "commands/CmdRotate.h"
#include "commands/CmdSetSyncedView.h"
#include "commands/CmdSetUpdateView.h"
#include "commands/CmdStereo.h"
#include "commands/CmdTranslate.h"
#include "commands/CmdZoom.h"
#include "core/DisplayList3D.h"
#include "core/DotPrimitive.h"
#include "core/ExtentBox.h"
#include "core/LineSegmentPrimitive.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/Geometric2d.h"
#include "datamodel/objects/TreeRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// An annotation whose extents are one pickable screen point, its position.
class Pin2d : public Geometric2d {
public:
    // The position is set at construction, so each pin sits at a known screen point before any
    // fit.
    Pin2d(Object* parent, double x, double y) : Geometric2d(parent) { SetXY(Point2d(x, y)); }
    void DisplayExtents(DisplayList3D& list) override
    {
        // A zero-length segment from the position to itself, tagged with the object's id, is the
        // only thing drawn, so the extents are that single point.
        list.Add(LineSegmentPrimitive(GetXY(), GetXY(), Color(), 1, GetOID()));
    }
};

// Compares each axis within 1e-4 and names the point in any failure message.
void ExpectPointNear(const Point3d& actual, const Point3d& expected, const char* what)
{
    EXPECT_NEAR(actual.GetX(), expected.GetX(), 1e-4) << what;
    EXPECT_NEAR(actual.GetY(), expected.GetY(), 1e-4) << what;
    EXPECT_NEAR(actual.GetZ(), expected.GetZ(), 1e-4) << what;
}

// Compares element by element within 1e-9 and prints the row and column that differ.
void ExpectSameMatrix(const Matrix4x4& actual, const Matrix4x4& expected)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(actual.Get(i, j), expected.Get(i, j), 1e-9) << i << "," << j;
}

Point3d ViewOf(const ChemDoc& doc, const Point3d& p)
{
    // The point as a row vector times the document's view matrix.
    return p * *doc.GetMatrix();
}

// Four atoms, three of them in a cluster at one corner of a 10 x 4 box, and
// two annotations.
struct Scene {
    Scene()
    {
        auto* molecule = new Molecule(doc.GetTreeRoot());
        for (const Point3d& p : {Point3d(0, 0, 0), Point3d(10, 4, 0), Point3d(0.5, 0, 0), Point3d(0, 0.5, 0)}) {
            atoms.push_back(new Atom3d(molecule, "C"));
            atoms.back()->SetXYZ(p);
        }
        pins.push_back(new Pin2d(doc.GetTreeRoot(), 10, 10));
        pins.push_back(new Pin2d(doc.GetTreeRoot(), 30, 50));
        // A fit that keeps the size leaves exactly 77, which the tests below check for.
        doc.SetViewSize(77.0);
    }

    ChemDoc doc;
    std::vector<Atom3d*> atoms;
    std::vector<Pin2d*> pins;
};

class ViewDoc : public testing::Test, public Scene {};

} // namespace

TEST_F(ViewDoc, FitWithOnlyAtomsSelectedLeavesTheAnnotations)
{
    atoms[0]->Select(false);
    atoms[1]->Select(false);
    ASSERT_TRUE(CmdFitView().Do(&doc));
    ExpectPointNear(ViewOf(doc, Point3d(5, 2, 0)), Point3d::origin, "middle of the box");
    // The box is (0,0)-(10,4), and the size is its longest side 10 plus 5; every fit here sets the
    // longest side plus 5 (40 → 45, 46 → 51, 50 → 55).
    EXPECT_FLOAT_EQ(doc.GetViewSize(), 15.0f);
    // With only atoms selected, the unselected pins stay where they are.
    EXPECT_EQ(pins[0]->GetXY().GetX(), 10.0);
}

TEST_F(ViewDoc, FitWithOnlyAnnotationsSelected)
{
    pins[0]->Select(false);
    pins[1]->Select(false);
    ASSERT_TRUE(CmdFitView().Do(&doc));
    // The pins span (10,10)-(30,50) with middle (20,30), so pin 0 moves to x = 10 - 20 = -10 and
    // pin 1 to y = 50 - 30 = 20.
    EXPECT_EQ(pins[0]->GetXY().GetX(), -10.0);
    EXPECT_EQ(pins[1]->GetXY().GetY(), 20.0);
    EXPECT_FLOAT_EQ(doc.GetViewSize(), 45.0f);
    // Only annotations were selected, so the view matrix still maps a model point to itself.
    ExpectPointNear(ViewOf(doc, Point3d(1, 2, 3)), Point3d(1, 2, 3), "the model stays");
}

TEST_F(ViewDoc, FitWithOneAnnotationSelectedKeepsTheSize)
{
    pins[1]->Select(false);
    ASSERT_TRUE(CmdFitView().Do(&doc));
    // A single point gives an empty box: pin 1 at (30,50) moves to the origin, unselected pin 0
    // shifts by the same 30 to -20, and the size stays 77.
    EXPECT_EQ(pins[1]->GetXY().GetX(), 0.0);
    EXPECT_EQ(pins[1]->GetXY().GetY(), 0.0);
    EXPECT_EQ(pins[0]->GetXY().GetX(), -20.0);
    EXPECT_FLOAT_EQ(doc.GetViewSize(), 77.0f);
}

// Both kinds, or neither: one box over the atoms and the annotations together,
// and the annotations move by its middle.
TEST_F(ViewDoc, FitWithBothKindsOrNothingSelected)
{
    for (const bool both : {true, false}) {
        SCOPED_TRACE(both);
        Scene fresh;
        if (both) {
            fresh.atoms[1]->Select(false);
            fresh.pins[1]->Select(false);
        }
        ASSERT_TRUE(CmdFitView().Do(&fresh.doc));
        // Selected: the atom at (10, 4) and the pin at (30, 50); else everything.
        const Point3d middle = both ? Point3d(20, 27, 0) : Point3d(15, 25, 0);
        ExpectPointNear(ViewOf(fresh.doc, middle), Point3d::origin, "middle");
        // With both kinds the box is (10,4)-(30,50), whose longest side 46 gives 51; with nothing
        // selected it is (0,0)-(30,50), whose longest side 50 gives 55.
        EXPECT_FLOAT_EQ(fresh.doc.GetViewSize(), both ? 51.0f : 55.0f);
        EXPECT_EQ(fresh.pins[1]->GetXY().GetX(), 30.0 - middle.GetX());
        // Unselected pin 0 stays at 10 when atoms share the selection, but with nothing selected
        // every pin shifts, giving 10 - 15 = -5.
        EXPECT_EQ(fresh.pins[0]->GetXY().GetX(), both ? 10.0 : 10.0 - middle.GetX());
    }
}

// Atoms and bonds are measured from their coordinates, every other object by
// drawing its extents: the box is the one of drawing them all.
TEST_F(ViewDoc, MeasuredExtentsAreTheDrawnOnes)
{
    atoms[0]->MakeBond(atoms[2], Bond::Single);
    atoms[0]->MakeBond(atoms[3], Bond::Double);
    atoms[3]->Select(false);
    pins[1]->Select(false);
    // A 30-degree turn about X makes the 3D dots pass through a matrix that is not the identity,
    // the same one they are widened with below.
    doc.SetMatrix(Matrix4x4(X, 30.0));
    const struct {
        bool with3d;
        bool with2d;
    } kinds[] = {{true, false}, {false, true}, {true, true}};
    for (const bool selectedOnly : {false, true}) {
        for (const auto& kind : kinds) {
            SCOPED_TRACE(std::to_string(selectedOnly) + std::to_string(kind.with3d) + std::to_string(kind.with2d));
            DisplayList3D list;
            list.SetRenderMode(DisplayList3D::Fast);
            doc.DisplayExtents(list, selectedOnly);
            ExtentBox drawn;
            DisplayList3D::DotArray dots;
            if (kind.with3d) {
                // 3D pick dots are widened through the view matrix, while 2D ones are taken as
                // screen points.
                list.GetPickDots(dots);
                for (const DotPrimitive& dot : dots)
                    drawn.Widen(dot.GetCoord(), *doc.GetMatrix());
            }
            if (kind.with2d) {
                list.GetPickDots2D(dots);
                for (const DotPrimitive& dot : dots)
                    drawn.Widen(dot.GetCoord());
            }
            ExtentBox measured;
            doc.WidenByExtents(measured, kind.with3d, kind.with2d, selectedOnly);
            Point3d drawnMin;
            Point3d drawnMax;
            Point3d min;
            Point3d max;
            // GetBox fills min and max and returns a point compared as the mean; the corners must
            // match exactly and the mean within 1e-4.
            ExpectPointNear(measured.GetBox(min, max), drawn.GetBox(drawnMin, drawnMax), "mean");
            for (int axis = 0; axis < 3; ++axis) {
                EXPECT_EQ(min[axis], drawnMin[axis]);
                EXPECT_EQ(max[axis], drawnMax[axis]);
            }
        }
    }
}

TEST(FitView, WithoutDotsTheViewSizeIs10)
{
    ChemDoc doc;
    // An empty molecule draws no dots, so the fit keeps the matrix and the size falls back to 10.
    new Molecule(doc.GetTreeRoot());
    Matrix4x4 matrix(X, 30.0);
    doc.SetMatrix(matrix);
    ASSERT_TRUE(CmdFitView().Do(&doc));
    ExpectSameMatrix(*doc.GetMatrix(), matrix);
    EXPECT_FLOAT_EQ(doc.GetViewSize(), 10.0f);
}

TEST_F(ViewDoc, CenterTakesTheMeanFitTheMiddle)
{
    for (Pin2d* pin : pins)
        pin->SetInvisible(false);
    ASSERT_TRUE(CmdCenter().Do(&doc));
    // The mean of the four atoms is x = (0+10+0.5+0)/4 = 2.625 and y = (0+4+0+0.5)/4 = 1.125, so
    // centring uses the mean rather than the box middle, and it keeps the size.
    ExpectPointNear(ViewOf(doc, Point3d(2.625, 1.125, 0)), Point3d::origin, "mean of the atoms");
    EXPECT_FLOAT_EQ(doc.GetViewSize(), 77.0f);
    // Hidden annotations stay where they are.
    EXPECT_EQ(pins[0]->GetXY().GetX(), 10.0);
}

TEST(RotateWords, AnglesAreReducedAndTheSecondNegated)
{
    const struct {
        const char* words;
        double x, y, z;
        int absolute;
    } cases[] = {
        {"10 20 30", 10, -20, 30, 0}, {"370 0 0 true", 10, 0, 0, 1}, {"-400 0 0 TRUE", -40, 0, 0, 1},
        {"nan 5 x", 0, -5, 0, 0},     {"1 2 3 yes", 1, -2, 3, 0},     {"", 0, 0, 0, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.words);
        // Create negates the second angle and reduces angles past a full turn (370 → 10, -400 →
        // -40). Unreadable words such as nan or x count as 0, and only true or TRUE makes the
        // rotation absolute.
        std::unique_ptr<Command> made(CmdRotate::Create(row.words));
        const auto& rotate = dynamic_cast<const CmdRotate&>(*made);
        const CmdRotate expected(static_cast<float>(row.x), static_cast<float>(row.y), static_cast<float>(row.z),
                                 row.absolute);
        ExpectSameMatrix(rotate.GetRotation(), expected.GetRotation());
        // The expected rotation is the product of the X, Y and Z rotations by the stored angles,
        // in that order.
        ExpectSameMatrix(expected.GetRotation(), Matrix4x4(X, row.x) * Matrix4x4(Y, row.y) * Matrix4x4(Z, row.z));
        EXPECT_EQ(rotate.GetAbsolute(), row.absolute);
    }
}

TEST(Rotate, AbsoluteReplacesTheViewsRotationAndKeepsNothingElse)
{
    ChemDoc doc;
    doc.SetMatrix(Matrix4x4(Y, 50.0) * Matrix4x4(Z, 20.0));
    ASSERT_TRUE(CmdRotate(10.0f, 0.0f, 0.0f, 1).Do(&doc));
    // The earlier Y and Z turns are dropped and only the X rotation remains.
    ExpectSameMatrix(*doc.GetMatrix(), Matrix4x4(X, 10.0));

    // The default rotation changes nothing.
    ASSERT_TRUE(CmdRotate().Do(&doc));
    ExpectSameMatrix(*doc.GetMatrix(), Matrix4x4(X, 10.0));
}

// What one merged undo entry holds must replay both runs.
TEST(ViewMerges, MergedCommandsReplayBothRuns)
{
    // Runs the two commands in turn on one document, then replays a copy of the first with the
    // second merged in on a second document from the same start; both must end with the same
    // matrix and view size.
    const auto twoRuns = [](Command& first, Command& second) {
        ChemDoc start;
        start.SetMatrix(Matrix4x4(Y, 15.0) * Matrix4x4(X, -35.0));
        ChemDoc both;
        // Both documents start from one checkpoint whose matrix combines two rotations.
        both.RestoreCheckpoint(&start);
        ASSERT_TRUE(first.Do(&both));
        ASSERT_TRUE(second.Do(&both));
        // The copy is taken after the first command ran, and the second is merged into it, as one
        // undo entry would hold them.
        std::unique_ptr<Command> stored(first.Copy());
        ASSERT_TRUE(stored->Merge(&second));
        ChemDoc replayed;
        replayed.RestoreCheckpoint(&start);
        ASSERT_TRUE(stored->Do(&replayed));
        ExpectSameMatrix(*replayed.GetMatrix(), *both.GetMatrix());
        EXPECT_FLOAT_EQ(replayed.GetViewSize(), both.GetViewSize());
    };
    CmdRotate absolute1(10, 20, 0, 1), absolute2(0, 40, 5, 1);
    twoRuns(absolute1, absolute2);
    CmdRotate relative1(10, 20, 0, 0), relative2(0, 40, 5, 0);
    twoRuns(relative1, relative2);
    CmdTranslate shift1(1, 2, 3), shift2(-4, 0.5f, 1);
    twoRuns(shift1, shift2);
    CmdZoom zoom1(12), zoom2(30);
    twoRuns(zoom1, zoom2);

    CmdRotate relative(10, 0, 0, 0);
    // A relative rotate absorbs neither an absolute rotate nor a zoom.
    EXPECT_FALSE(relative.Merge(&absolute1));
    EXPECT_FALSE(relative.Merge(&zoom1));
}

TEST(ZoomWords, OnlyAFinitePositiveSizeChangesTheView)
{
    const struct {
        const char* words;
        bool runs;
        float size;
    } cases[] = {
        {"25", true, 25.0f}, {"2.5e1 ", true, 25.0f}, {"abc", false, 0}, {"0", false, 0},
        {"-3", false, 0},    {"inf", false, 0},       {"nan", false, 0}, {"", false, 0},
    };
    for (const auto& row : cases) {
        SCOPED_TRACE(row.words);
        ChemDoc doc;
        doc.SetViewSize(40.0);
        std::unique_ptr<Command> zoom(CmdZoom::Create(row.words));
        // Create always returns a command. Only a finite positive size, even 2.5e1 with a trailing
        // space, lets Do succeed, and a failed Do leaves the size at 40.
        EXPECT_EQ(zoom->Do(&doc), row.runs);
        EXPECT_FLOAT_EQ(doc.GetViewSize(), row.runs ? row.size : 40.0f);
    }
}

TEST(ViewSwitches, ScriptWords)
{
    const struct {
        const char* words;
        int on;
    } synced[] = {{"OFF", 0}, {"off", 0}, {"no", 1}, {"", 1}};
    for (const auto& row : synced) {
        // Only OFF or off turns sync or update off; no and an empty line leave them on.
        std::unique_ptr<Command> command(CmdSetSyncedView::Create(row.words));
        EXPECT_EQ(dynamic_cast<CmdSetSyncedView&>(*command).GetOn(), row.on) << row.words;
        std::unique_ptr<Command> update(CmdSetUpdateView::Create(row.words));
        EXPECT_EQ(dynamic_cast<CmdSetUpdateView&>(*update).GetOn(), row.on) << row.words;
    }
    const struct {
        const char* words;
        bool on;
    } stereo[] = {{"TRUE", true}, {"true", true}, {"yes", false}, {"", false}};
    for (const auto& row : stereo) {
        // Only TRUE or true turns stereo on; yes and an empty line leave it off.
        std::unique_ptr<Command> command(CmdStereo::Create(row.words));
        EXPECT_EQ(dynamic_cast<CmdStereo&>(*command).GetOn(), row.on) << row.words;
    }
}
