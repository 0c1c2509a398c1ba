// The mouse tools on a real view: gestures driven through the tools' event
// handlers, and through the window's own mouse events, checked against the
// document, its selection and its undo history.

#include "app/shell/ApplicationServices.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CRotateTool.h"
#include "app/shell/CSelectTool.h"
#include "app/shell/CTorsionTool.h"
#include "app/shell/CTranslateTool.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/CViewerStatusBar.h"
#include "app/shell/CommandIds.h"
#include "app/shell/CViewerView.h"
#include "app/shell/CZoomTool.h"
#include "app/shell/RegisterFileFormats.h"
#include "app/shell/tests/FocusView.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/monitors/DihedralMonitor.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DataModelOptions.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"
#include "renderer/CRenderWGL.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Flag for the held left button, passed with every simulated press and move; releases pass only
// the extra flags, since the button is no longer down at that point.
constexpr unsigned left = CMouseTool::leftButton;

// Calls the rotation maths directly, with no view, and checks closed-form results. As the checks
// read it, x and y hold the turn about an axis lying in the screen and z the turn about the
// screen's normal, all in degrees.
TEST(RotationFromDragTest, ClosedForms)
{
    // Centre to rim of a track ball: 90 degrees about an axis in the screen.
    const Point3d ball = CRotateTool::ComputeRotationFromDrag(true, 200, 150, 100, 300, 150, 200, 150, 0);
    // Only the length of the in-plane part is checked, so the axis may point either way within the
    // screen.
    EXPECT_NEAR(std::hypot(ball.GetX(), ball.GetY()), 90.0, 1e-3);
    EXPECT_NEAR(ball.GetZ(), 0.0, 1e-6);
    // Across the smaller side of a track surface: about 200 degrees.
    const Point3d across = CRotateTool::ComputeRotationFromDrag(false, 200, 150, 0, 10, 300, 10, 0, 0);
    EXPECT_NEAR(across.GetX(), 200.0, 1e-6);
    // Exactly zero rather than near zero: a purely horizontal drag puts nothing into the other
    // in-plane component.
    EXPECT_EQ(across.GetY(), 0.0);
    // Shift: a quarter turn about the screen's z axis, either way.
    constexpr unsigned shift = CMouseTool::shiftKey;
    const Point3d quarter = CRotateTool::ComputeRotationFromDrag(false, 200, 150, 0, 200, 100, 250, 150, shift);
    // The same gesture with start and end swapped, so z must change sign and keep its size.
    const Point3d back = CRotateTool::ComputeRotationFromDrag(false, 200, 150, 0, 250, 150, 200, 100, shift);
    EXPECT_NEAR(std::abs(quarter.GetZ()), 90.0, 1e-3);
    EXPECT_NEAR(back.GetZ(), -quarter.GetZ(), 1e-6);
    // With Shift the result has no in-plane part at all, exactly.
    EXPECT_EQ(quarter.GetX(), 0.0);
    // Within 10 pixels of the centre nothing turns.
    const Point3d near = CRotateTool::ComputeRotationFromDrag(false, 200, 150, 0, 205, 150, 250, 150, shift);
    EXPECT_EQ(near.GetZ(), 0.0);
    // A window too small to measure turns nothing, and makes no NaN.
    for (const bool trackBall : {true, false}) {
        // A degenerate size for both the track ball and the track surface. EXPECT_EQ against 0.0
        // also catches NaN, because NaN compares unequal to everything.
        const Point3d none = CRotateTool::ComputeRotationFromDrag(trackBall, 0, 0, 0, 2, 1, 0, 0, 0);
        EXPECT_EQ(none.GetX(), 0.0);
        EXPECT_EQ(none.GetY(), 0.0);
        EXPECT_EQ(none.GetZ(), 0.0);
    }
}

// Fixture that opens a structure into a document, a main frame and one maximised view. It gives
// helpers to pick tools, count undo entries, re-find atoms after undo, and drive gestures through
// a tool's handlers.
class MouseToolTest : public testing::Test {
protected:
    // Files are named relative to the build's ZYL_PDB_DIR.
    CViewerView* Open(const std::string& name) { return OpenPath(std::string(ZYL_PDB_DIR) + "/" + name); }
    CViewerView* OpenPath(const std::string& path)
    {
        // The formats are registered into io before the document is built on it.
        RegisterFileFormats(io);
        doc = std::make_unique<CViewerDoc>(io);
        // EXPECT rather than ASSERT, since a helper returning a pointer cannot use ASSERT. A
        // failed open is reported, and the test goes on.
        EXPECT_TRUE(doc->OnOpenDocument(path));
        frame = std::make_unique<CMainFrame>();
        view = new CViewerView(*doc);
        frame->GetMdiArea()->addSubWindow(view)->showMaximized();
        frame->show();
        // Making the frame active and focusing the view lets key and real mouse events reach the
        // view.
        QApplication::setActiveWindow(frame.get());
        FocusView(view);
        // Opening may leave the document marked modified. Clearing the flag lets IsModified checks
        // see only the gesture under test.
        doc->SetModifiedFlag(false);
        return view;
    }
    void TearDown() override
    {
        // The select and rotate modes are static and shared by every test. They go back to 1 and 0
        // so a test that switches to box selection (mode 0) does not leak into the next one.
        CMouseTool::SetSelectMode(1);
        CMouseTool::SetRotateMode(0);
        // The frame goes first: the view inside it was built on *doc and must go before the
        // document it refers to.
        frame.reset();
        doc.reset();
    }
    // Activates the tool on the view and returns the view's current tool, so the reference is to
    // whatever the view now holds.
    CMouseTool& Tool(unsigned id)
    {
        view->ActivateTool(id);
        return *view->GetCurrentTool();
    }
    // The undo history's length: each test measures how many steps a gesture recorded by comparing
    // it before and after.
    std::size_t Entries() { return doc->GetProcessor().UndoEntries().size(); }
    // Through the document, which updates the views.
    void Undo() { doc->OnCmdMsg(CommandIds::editUndo, nullptr); }
    void Redo() { doc->OnCmdMsg(CommandIds::editRedo, nullptr); }
    // Undo and redo rebuild the tree: atoms are found again by their place.
    Atom* NthAtom(int index)
    {
        // Walks index + 1 atoms in tree order. Index -1 runs the loop zero times and gives
        // nullptr, matching IndexOf's "not found".
        DescendentIterator atoms(&Root(), Atom::classType, false);
        Object* object = nullptr;
        for (int i = 0; i <= index; ++i)
            object = atoms.GetNext();
        return static_cast<Atom*>(object);
    }
    int IndexOf(const Atom* atom)
    {
        DescendentIterator atoms(&Root(), Atom::classType, false);
        int index = 0;
        while (Object* object = atoms.GetNext()) {
            if (object == atom)
                return index;
            ++index;
        }
        // -1 when the atom is no longer in the tree.
        return -1;
    }
    TreeRoot& Root() { return *doc->GetChemDoc().GetTreeRoot(); }
    // Counts selected atoms only; selected residues, chains or bonds do not count.
    int Selected() { return Root().GetNumSelected(Atom::classType, TreeRoot::allObjects); }
    // The first atom whose screen position lies well inside the window, and
    // that point.
    Atom* AtomOnScreen(CPoint& point)
    {
        DescendentIterator atoms(&Root(), Atom::classType, false);
        // The renderer's size is the one screen coordinates are measured in.
        const CSize& size = view->GetRenderer()->GetWindowSize();
        while (Object* object = atoms.GetNext()) {
            Point3d screen = static_cast<Atom*>(object)->GetXYZ();
            // ModelToScreen converts its argument in place, so the copy is turned into screen
            // coordinates.
            view->GetRenderer()->ModelToScreen(screen);
            point = CPoint(static_cast<int>(std::lround(screen.GetX())), static_cast<int>(std::lround(screen.GetY())));
            unsigned id = 0;
            // The point must be at least 40 pixels from every edge. Picking there with tolerance 4
            // must also return this very atom, so a click at point lands on it and not on a
            // neighbour drawn in front.
            if (point.x > 40 && point.y > 40 && point.x < size.cx - 40 && point.y < size.cy - 40 &&
                view->PickNearest(point.x, point.y, 4, id) && id == object->GetOID())
                return static_cast<Atom*>(object);
        }
        // No atom qualifies; the callers assert on this.
        return nullptr;
    }
    // A press at from, moves in steps to to, a release there.
    void Drag(CMouseTool& tool, CPoint from, CPoint to, int moves, unsigned flags = 0)
    {
        // Each move is interpolated with integer division, so the last move lands exactly on to.
        // For example, from (100,100) to (160,130) in 6 moves steps 10 pixels right and 5 down
        // each time. With zero moves it is a plain click.
        tool.OnLButtonDown(left | flags, from.x, from.y);
        for (int i = 1; i <= moves; ++i)
            tool.OnMouseMove(left | flags, from.x + (to.x - from.x) * i / moves, from.y + (to.y - from.y) * i / moves);
        // The release carries only flags: the left bit is gone once the button is up.
        tool.OnLButtonUp(flags, to.x, to.y);
    }
    // A copy, so later changes to the document's matrix do not alter the saved value.
    Matrix4x4 MatrixNow() { return *doc->GetChemDoc().GetMatrix(); }
    // Compares all 16 cells, row cell/4 and column cell%4. The cell number goes into the failure
    // message.
    static void ExpectSameMatrix(const Matrix4x4& a, const Matrix4x4& b, double tolerance = 1e-6)
    {
        for (int cell = 0; cell < 16; ++cell)
            EXPECT_NEAR(a.Get(cell / 4, cell % 4), b.Get(cell / 4, cell % 4), tolerance) << cell;
    }

    // Declared before doc, so io is destroyed after the document built on it.
    MoleculeIO io;
    std::unique_ptr<CViewerDoc> doc;
    std::unique_ptr<CMainFrame> frame;
    CViewerView* view = nullptr;
};

// For each tool, the status bar's first pane must show the last part of the tool's prompt.
TEST_F(MouseToolTest, ChoosingAToolShowsItsHintInTheStatusBar)
{
    Open("1orc.pdb");
    for (const unsigned id : {CSelectTool::toolId, CRotateTool::toolId, CTranslateTool::toolId, CZoomTool::toolId,
                              CTorsionTool::toolId}) {
        SCOPED_TRACE(id);
        const std::string prompt = Tool(id).GetPrompt();
        // The hint is everything after the second newline. For "a\nb\nc" the newlines are at 1 and
        // 3, giving "c". With fewer than two newlines, npos + 1 wraps to 0 and the whole prompt is
        // taken.
        const std::string hint = prompt.substr(prompt.find('\n', prompt.find('\n') + 1) + 1);
        EXPECT_FALSE(hint.empty());
        EXPECT_EQ(frame->GetStatusBar()->GetPaneText(0), hint);
    }
}

// A rotate drag of 6 moves must record one entry, mark the document, and release capture and the
// moving state. Undoing it must bring back the matrix.
TEST_F(MouseToolTest, ARotateDragIsOneUndoStep)
{
    Open("1orc.pdb");
    CMouseTool& rotate = Tool(CRotateTool::toolId);
    const Matrix4x4 before = MatrixNow();
    const std::size_t entries = Entries();
    Drag(rotate, CPoint(100, 100), CPoint(160, 130), 6);
    EXPECT_EQ(Entries(), entries + 1);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(view->HasCapture());
    EXPECT_FALSE(view->IsMoving());
    Undo();
    ExpectSameMatrix(MatrixNow(), before);
}

// For each tool: a click on empty space, a click on an atom with a small tremor, and an
// out-and-back drag.
TEST_F(MouseToolTest, ClicksSelectAndDragsEndingNearTheStartDoNot)
{
    Open("1orc.pdb");
    for (const unsigned id : {CRotateTool::toolId, CTranslateTool::toolId, CZoomTool::toolId, CSelectTool::toolId}) {
        SCOPED_TRACE(id);
        // Undo rebuilds the tree: the atom is found afresh.
        CPoint point;
        // Found afresh in each round, because the previous round's Undo rebuilt the tree.
        Atom* atom = AtomOnScreen(point);
        ASSERT_NE(atom, nullptr);
        CMouseTool& tool = Tool(id);
        // Empty space first: nothing selected stays so, with no entry.
        const std::size_t entries = Entries();
        // A click at (2,2), in the corner away from the atoms chosen inside the 40-pixel margin.
        Drag(tool, CPoint(2, 2), CPoint(2, 2), 0);
        EXPECT_EQ(Selected(), 0);
        EXPECT_EQ(Entries(), entries);
        // A click with a tremor of two moves selects.
        Drag(tool, point, CPoint(point.x + 2, point.y + 1), 2);
        EXPECT_TRUE(atom->IsSelected());
        EXPECT_EQ(Selected(), 1);
        EXPECT_EQ(Entries(), entries + 1);
        // Empty space clears.
        Drag(tool, CPoint(2, 2), CPoint(2, 2), 0);
        EXPECT_EQ(Selected(), 0);
        // A drag of many moves back near its start selects nothing.
        if (id != CSelectTool::toolId) {
            const std::size_t before = Entries();
            tool.OnLButtonDown(left, point.x, point.y);
            for (int step = 1; step <= 6; ++step)
                tool.OnMouseMove(left, point.x + (step <= 3 ? step * 10 : (6 - step) * 10), point.y);
            tool.OnLButtonUp(0, point.x + 1, point.y);
            EXPECT_EQ(Selected(), 0);
            // Only a floor: the drag may itself record a view change, so only "no entry removed"
            // is asserted.
            ASSERT_GE(Entries(), before);
        }
        // Takes back the latest entry before the next tool, so the next round starts from the same
        // document.
        Undo();
    }
}

// Each double-click at the same point selects one level further up: first the atom's parent, then
// that parent's parent.
TEST_F(MouseToolTest, DoubleClicksClimbOneLevelEach)
{
    Open("1orc.pdb");
    CPoint point;
    Atom* atom = AtomOnScreen(point);
    ASSERT_NE(atom, nullptr);
    Object* residue = atom->GetParent();
    ASSERT_NE(residue, nullptr);
    Object* chain = residue->GetParent();
    CMouseTool& tool = Tool(CSelectTool::toolId);
    for (Object* expected : {residue, chain}) {
        // Qt's order: press, release, double-click, release.
        tool.OnLButtonDown(left, point.x, point.y);
        tool.OnLButtonUp(0, point.x, point.y);
        tool.OnLButtonDblClk(left, point.x, point.y);
        // The release ending the double-click has no drag: it keeps the climb.
        tool.OnLButtonUp(0, point.x, point.y);
        EXPECT_TRUE(expected->IsSelected());
    }
}

// One wheel notch of 120 scales the view size by exp(0.12). A Shift notch the other way scales it
// by exp(-0.012), a tenth of the step.
TEST_F(MouseToolTest, WheelAndPageKeysZoomWithinTheValidSizes)
{
    Open("1orc.pdb");
    CMouseTool& tool = Tool(CRotateTool::toolId);
    ChemDoc& chemDoc = doc->GetChemDoc();
    const double size = chemDoc.GetViewSize();
    const std::size_t entries = Entries();
    tool.OnMouseWheel(0, 120, 10, 10);
    // For example, a size of 100 becomes about 112.75, then about 111.40 after the Shift notch.
    EXPECT_NEAR(chemDoc.GetViewSize(), size * std::exp(0.12), 1e-3 * size);
    tool.OnMouseWheel(CMouseTool::shiftKey, -120, 10, 10);
    EXPECT_NEAR(chemDoc.GetViewSize(), size * std::exp(0.12 - 0.012), 1e-3 * size);
    // The wheel's turns merge into one entry.
    EXPECT_EQ(Entries(), entries + 1);
    // Some 700 notches would overflow a float: the size stops at the limit.
    for (int notch = 0; notch < 800; ++notch)
        tool.OnMouseWheel(0, 120, 10, 10);
    // Compared at float precision against the data model's limit.
    EXPECT_FLOAT_EQ(chemDoc.GetViewSize(), static_cast<float>(DataModelOptions::GetMaximumViewSize()));
    // 2000 Page Down repeats with a single key-up: the size must stop at the lower limit.
    for (int notch = 0; notch < 2000; ++notch)
        tool.OnKeyDown(CMouseTool::keyPageDown, 1, 0);
    tool.OnKeyUp(CMouseTool::keyPageDown, 1, 0);
    EXPECT_FLOAT_EQ(chemDoc.GetViewSize(), static_cast<float>(DataModelOptions::GetMinimumViewSize()));
    // The matrix must still hold a finite number after the extremes.
    EXPECT_TRUE(std::isfinite(chemDoc.GetMatrix()->Get(0, 0)));
}

// Arrow-key repeats merge into one entry. With Ctrl, a rotate drag turns the selected atoms and
// leaves the view matrix alone; undo and redo then restore each state.
TEST_F(MouseToolTest, KeyRepeatMergesAndCtrlTurnsTheSelectionExactlyBackAndForth)
{
    Open("1orc.pdb");
    CMouseTool& tool = Tool(CRotateTool::toolId);
    const Matrix4x4 before = MatrixNow();
    const std::size_t entries = Entries();
    for (int i = 0; i < 5; ++i)
        tool.OnKeyDown(CMouseTool::keyLeft, 1, 0);
    tool.OnKeyUp(CMouseTool::keyLeft, 1, 0);
    EXPECT_EQ(Entries(), entries + 1);
    Undo();
    ExpectSameMatrix(MatrixNow(), before);

    // Ctrl turns the selected atoms.
    CPoint point;
    Atom* atom = AtomOnScreen(point);
    ASSERT_NE(atom, nullptr);
    // Mode 0 makes a select drag draw a box.
    CMouseTool::SetSelectMode(0);
    // The returned reference is not kept; the tool is read back from the view below.
    Tool(CSelectTool::toolId);
    const CSize size = view->GetRenderer()->GetWindowSize();
    // A box from the top-left corner over the left half of the view, full height.
    Drag(*view->GetCurrentTool(), CPoint(0, 0), CPoint(size.cx / 2, size.cy), 8);
    ASSERT_GT(Selected(), 3);
    CMouseTool& rotate = Tool(CRotateTool::toolId);
    const Point3d start = atom->GetXYZ();
    const std::size_t afterSelect = Entries();
    // With Ctrl the drag turns the selected atoms: one entry, and the matrix is unchanged.
    Drag(rotate, CPoint(200, 200), CPoint(260, 240), 8, CMouseTool::controlKey);
    EXPECT_EQ(Entries(), afterSelect + 1);
    const Point3d turned = atom->GetXYZ();
    ExpectSameMatrix(MatrixNow(), before);
    // The index is taken before the undo, because undo rebuilds the tree and the atom pointer no
    // longer refers to the document's atom.
    const int index = IndexOf(atom);
    Undo();
    const Atom* undone = NthAtom(index);
    ASSERT_NE(undone, nullptr);
    EXPECT_NEAR(undone->GetXYZ().GetX(), start.GetX(), 1e-4);
    EXPECT_NEAR(undone->GetXYZ().GetY(), start.GetY(), 1e-4);
    Redo();
    const Atom* again = NthAtom(index);
    ASSERT_NE(again, nullptr);
    EXPECT_NEAR(again->GetXYZ().GetX(), turned.GetX(), 1e-4);
    EXPECT_NEAR(again->GetXYZ().GetZ(), turned.GetZ(), 1e-4);
}

// The same rectangle, drawn as a box and then as a lasso, must select every atom that rectangle
// picks. Escape during a later band selects nothing and ends the capture.
TEST_F(MouseToolTest, BoxAndLassoSelectWhatTheyEncloseAndEscCancels)
{
    Open("1orc.pdb");
    const CSize size = view->GetRenderer()->GetWindowSize();
    OIDArray expected;
    // Picked before any selection, to serve as the expected set for both modes.
    view->PickInRectangle(0, 0, size.cx / 2, size.cy, expected);
    ASSERT_FALSE(expected.empty());
    for (const int mode : {0, 1}) {
        SCOPED_TRACE(mode);
        CMouseTool::SetSelectMode(mode);
        CMouseTool& tool = Tool(CSelectTool::toolId);
        const std::size_t entries = Entries();
        if (mode == 0) {
            Drag(tool, CPoint(0, 0), CPoint(size.cx / 2, size.cy), 5);
        } else {
            // The lasso: the same rectangle walked round.
            tool.OnLButtonDown(left, 0, 0);
            // The lasso walks the rectangle's corners. It ends one pixel above the bottom-left
            // corner, next to its start at (0,0).
            tool.OnMouseMove(left, size.cx / 2, 0);
            tool.OnMouseMove(left, size.cx / 2, size.cy);
            tool.OnMouseMove(left, 0, size.cy);
            tool.OnMouseMove(left, 0, size.cy - 1);
            tool.OnLButtonUp(0, 0, size.cy - 1);
        }
        EXPECT_EQ(Entries(), entries + 1);
        EXPECT_GT(Selected(), 0);
        // Only ids that still resolve to atoms are checked; other picked objects are skipped.
        for (uint32_t oid : expected) {
            const Object* object = Object::GetObject(oid);
            if (object != nullptr && object->IsA(Atom::classType)) {
                EXPECT_TRUE(object->IsSelected());
            }
        }
        EXPECT_TRUE(doc->IsModified());
        // Esc ends a band without selecting.
        tool.OnLButtonDown(left, size.cx - 5, 5);
        tool.OnMouseMove(left, size.cx - 50, 50);
        tool.OnMouseMove(left, size.cx - 60, 60);
        // Escape arrives as a character mid-drag, before the release.
        tool.OnChar(CMouseTool::keyEscape, 1, 0);
        tool.OnLButtonUp(0, size.cx - 60, 60);
        // Still the count from the finished selection: the cancelled band added no entry.
        EXPECT_EQ(Entries(), entries + 1);
        EXPECT_FALSE(view->HasCapture());
        // Takes back the selection, so the next mode starts with nothing selected.
        Undo();
    }
}

// With the select tool, dragging a selected atom moves it, and each drag is its own undo step.
// Losing focus mid-move still marks the document modified.
TEST_F(MouseToolTest, EachSelectionMoveIsAnUndoStepOfItsOwn)
{
    Open("1orc.pdb");
    CPoint point;
    Atom* atom = AtomOnScreen(point);
    ASSERT_NE(atom, nullptr);
    CMouseTool& tool = Tool(CSelectTool::toolId);
    // A click with no moves selects the atom under point.
    Drag(tool, point, point, 0);
    ASSERT_TRUE(atom->IsSelected());
    const Point3d start = atom->GetXYZ();
    const std::size_t entries = Entries();
    // Cleared after the selecting click, so the check below sees the move alone.
    doc->SetModifiedFlag(false);
    Drag(tool, point, CPoint(point.x + 20, point.y), 4);
    const Point3d first = atom->GetXYZ();
    EXPECT_GT(std::abs(first.GetX() - start.GetX()) + std::abs(first.GetY() - start.GetY()), 0.1);
    EXPECT_TRUE(doc->IsModified());
    Drag(tool, CPoint(point.x + 20, point.y), CPoint(point.x + 20, point.y + 20), 4);
    // Two moves gave two entries, not one merged entry.
    EXPECT_EQ(Entries(), entries + 2);
    const int index = IndexOf(atom);
    // Undoes only the second move, so the atom must be back where the first move left it.
    Undo();
    const Atom* back = NthAtom(index);
    ASSERT_NE(back, nullptr);
    EXPECT_NEAR(back->GetXYZ().GetX(), first.GetX(), 1e-4);
    EXPECT_NEAR(back->GetXYZ().GetY(), first.GetY(), 1e-4);

    // Losing the focus mid-move still counts as a change of the document.
    CPoint again;
    // Re-found because the undo rebuilt the tree; only the point is kept.
    AtomOnScreen(again);
    Drag(tool, again, again, 0);
    doc->SetModifiedFlag(false);
    tool.OnLButtonDown(left, again.x, again.y);
    tool.OnMouseMove(left, again.x + 10, again.y);
    // Focus is lost between a move and any release.
    tool.OnKillFocus(true);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(view->HasCapture());
}

// Delete removes the selected atom. With nothing selected, Backspace records nothing.
TEST_F(MouseToolTest, DeleteRemovesTheSelection)
{
    Open("1orc.pdb");
    CPoint point;
    Atom* atom = AtomOnScreen(point);
    ASSERT_NE(atom, nullptr);
    const uint32_t oid = atom->GetOID();
    CMouseTool& tool = Tool(CSelectTool::toolId);
    Drag(tool, point, point, 0);
    tool.OnKeyDown(CMouseTool::keyDelete, 1, 0);
    // After the delete, the id no longer resolves to an object.
    EXPECT_EQ(Object::GetObject(oid), nullptr);
    // Nothing selected: nothing more goes.
    const std::size_t entries = Entries();
    tool.OnKeyDown(CMouseTool::keyBackspace, 1, 0);
    EXPECT_EQ(Entries(), entries);
}

// A translate drag changes the matrix's cell (3,0). A 60-pixel downward zoom drag enlarges the
// view size. Each drag is one entry.
TEST_F(MouseToolTest, TranslateAndZoomDragsAreOneStepEach)
{
    Open("1orc.pdb");
    const Matrix4x4 before = MatrixNow();
    const double size = doc->GetChemDoc().GetViewSize();
    const std::size_t entries = Entries();
    Drag(Tool(CTranslateTool::toolId), CPoint(100, 100), CPoint(150, 120), 6);
    EXPECT_EQ(Entries(), entries + 1);
    EXPECT_NE(MatrixNow().Get(3, 0), before.Get(3, 0));
    Drag(Tool(CZoomTool::toolId), CPoint(100, 100), CPoint(100, 160), 6);
    EXPECT_GT(doc->GetChemDoc().GetViewSize(), size);
    EXPECT_EQ(Entries(), entries + 2);
}

// Real Qt mouse events sent to the view: a box select from near the corner over the top-left
// quarter. A tool command sent during the drag is ignored.
TEST_F(MouseToolTest, RealMouseEventsBoxSelectAndCommandsWaitForTheRelease)
{
    Open("1orc.pdb");
    CMouseTool::SetSelectMode(0);
    view->OnCmdMsg(CSelectTool::toolId);
    ASSERT_EQ(view->GetCurrentTool()->GetToolId(), CSelectTool::toolId);
    const CSize size = view->GetRenderer()->GetWindowSize();
    // Screen points here are in the renderer's pixels and Qt events in logical pixels, so each
    // point is divided by the ratio. At a ratio of 2, (400,300) is sent as (200,150).
    const qreal ratio = view->devicePixelRatioF();
    // The global position is mapped from the same logical point, so both describe one place.
    const auto send = [&](QEvent::Type type, CPoint at, Qt::MouseButton button, Qt::MouseButtons buttons) {
        const QPointF local(at.x / ratio, at.y / ratio);
        QMouseEvent event(type, local, view->mapToGlobal(local), button, buttons, Qt::NoModifier);
        QApplication::sendEvent(view, &event);
    };
    OIDArray expected;
    // The expected atoms come from the same rectangle, picked before the drag.
    view->PickInRectangle(0, 0, size.cx / 2, size.cy / 2, expected);
    send(QEvent::MouseButtonPress, CPoint(1, 1), Qt::LeftButton, Qt::LeftButton);
    EXPECT_TRUE(view->HasCapture());
    // A command during the drag is swallowed.
    view->OnCmdMsg(CRotateTool::toolId);
    EXPECT_EQ(view->GetCurrentTool()->GetToolId(), CSelectTool::toolId);
    for (int step = 1; step <= 5; ++step)
        send(QEvent::MouseMove, CPoint(size.cx / 2 * step / 5, size.cy / 2 * step / 5), Qt::NoButton, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, CPoint(size.cx / 2, size.cy / 2), Qt::LeftButton, Qt::NoButton);
    EXPECT_FALSE(view->HasCapture());
    std::set<uint32_t> atoms;
    for (uint32_t oid : expected) {
        const Object* object = Object::GetObject(oid);
        if (object != nullptr && object->IsA(Atom::classType)) {
            atoms.insert(oid);
            EXPECT_TRUE(object->IsSelected());
        }
    }
    // Equality shows that nothing outside the rectangle was selected: exactly the distinct atoms
    // picked.
    EXPECT_EQ(Selected(), static_cast<int>(atoms.size()));
}

// The angle in degrees that p turned to q about the axis through centre.
double TurnAbout(const Point3d& axis, const Point3d& centre, const Point3d& p, const Point3d& q)
{
    // The axis is normalised; its length must not be zero.
    const double length = std::sqrt(axis.GetX() * axis.GetX() + axis.GetY() * axis.GetY() + axis.GetZ() * axis.GetZ());
    const double n[3] = {axis.GetX() / length, axis.GetY() / length, axis.GetZ() / length};
    // Takes the offset of v from centre and removes its part along the axis, leaving its
    // projection on the plane normal to the axis.
    const auto flat = [&](const Point3d& v, double out[3]) {
        const double w[3] = {v.GetX() - centre.GetX(), v.GetY() - centre.GetY(), v.GetZ() - centre.GetZ()};
        const double along = w[0] * n[0] + w[1] * n[1] + w[2] * n[2];
        for (int i = 0; i < 3; ++i)
            out[i] = w[i] - along * n[i];
    };
    double a[3];
    double b[3];
    flat(p, a);
    flat(q, b);
    const double cross[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
    const double sine = cross[0] * n[0] + cross[1] * n[1] + cross[2] * n[2];
    const double cosine = a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    // atan2 of the axial part of the cross product and the dot product gives the signed angle in
    // (-180, 180]. The lengths of a and b cancel, so they need not be normalised. For axis z,
    // centre at the origin, p (1,0,0) and q (0,1,0): sine 1, cosine 0, 90 degrees.
    return std::atan2(sine, cosine) * 180.0 / M_PI;
}

// Adds helpers to find a bond under the cursor and to count dihedral monitors in the tree.
class TorsionToolTest : public MouseToolTest {
protected:
    // A bond whose midpoint is well inside the window and picks alone;
    // turnable: both atoms carry another bond.
    Bond* BondOnScreen(bool turnable, CPoint& point)
    {
        DescendentIterator bonds(&Root(), Bond::classType, false);
        const CSize& size = view->GetRenderer()->GetWindowSize();
        while (Object* object = bonds.GetNext()) {
            auto* bond = static_cast<Bond*>(object);
            // A bond is turnable when both of its atoms have at least two bonds. With turnable
            // false, a bond with a one-bond atom is sought instead.
            const int fewest = std::min(bond->GetAtom1()->GetNumBonds(), bond->GetAtom2()->GetNumBonds());
            if ((fewest >= 2) != turnable)
                continue;
            Point3d middle = bond->GetAtom1()->GetXYZ() + bond->GetAtom2()->GetXYZ();
            middle *= 0.5;
            view->GetRenderer()->ModelToScreen(middle);
            point = CPoint(static_cast<int>(std::lround(middle.GetX())), static_cast<int>(std::lround(middle.GetY())));
            // 100 pixels from every edge, so a drag of up to 100 pixels stays inside.
            if (point.x < 100 || point.y < 100 || point.x > size.cx - 100 || point.y > size.cy - 100)
                continue;
            OIDArray ids;
            view->PickObjects(point.x, point.y, 4, ids);
            int bondsHit = 0;
            bool self = false;
            // A set, so each id counts once even if picking returns it repeatedly.
            for (uint32_t oid : std::set<uint32_t>(ids.begin(), ids.end())) {
                const Object* hit = Object::GetObject(oid);
                bondsHit += hit != nullptr && hit->IsA(Bond::classType) ? 1 : 0;
                self = self || oid == bond->GetOID();
            }
            // The press point must hit exactly one bond, and that bond must be this one.
            if (bondsHit == 1 && self)
                return bond;
        }
        return nullptr;
    }
    // Counts dihedral monitors anywhere under the root.
    int Monitors()
    {
        DescendentIterator walk(&Root(), DihedralMonitor::classType, false);
        int count = 0;
        while (walk.GetNext() != nullptr)
            ++count;
        return count;
    }
};

// A press on a bond with a one-bond atom does not start a turn, and its release selects. A press
// and release on a turnable bond with no move puts up a monitor and then removes it, recording
// nothing.
TEST_F(TorsionToolTest, ATerminalBondAndAStillPressTurnNothing)
{
    Open("1orc.pdb");
    CMouseTool& tool = Tool(CTorsionTool::toolId);
    auto& torsion = static_cast<CTorsionTool&>(tool);
    CPoint point;
    ASSERT_NE(BondOnScreen(false, point), nullptr);
    tool.OnLButtonDown(left, point.x, point.y);
    EXPECT_FALSE(torsion.IsTurning());
    // A plain click: it selects.
    tool.OnLButtonUp(0, point.x, point.y);
    EXPECT_TRUE(Root().IsAnySelected());
    const std::size_t entries = Entries();
    ASSERT_NE(BondOnScreen(true, point), nullptr);
    tool.OnLButtonDown(left, point.x, point.y);
    // The press alone starts the turn and puts up a monitor.
    EXPECT_TRUE(torsion.IsTurning());
    EXPECT_EQ(Monitors(), 1);
    tool.OnLButtonUp(0, point.x, point.y);
    EXPECT_FALSE(torsion.IsTurning());
    // The press recorded nothing and its monitor went.
    EXPECT_EQ(Monitors(), 0);
    EXPECT_FALSE(view->HasCapture());
    EXPECT_EQ(Entries(), entries);
}

// A Ctrl drag of 40 pixels turns one side of a bond by 40 x 700 / smaller-side degrees and keeps a
// dihedral monitor. Shift at the press turns the other side, and one undo restores it all.
TEST_F(TorsionToolTest, ADragTurnsTheSmallerSideByItsAngleAndCtrlKeepsTheMonitor)
{
    Open("1orc.pdb");
    CMouseTool& tool = Tool(CTorsionTool::toolId);
    CPoint point;
    Bond* bond = BondOnScreen(true, point);
    ASSERT_NE(bond, nullptr);
    const CSize& size = view->GetRenderer()->GetWindowSize();
    const int smaller = std::min(size.cx, size.cy);
    std::vector<Point3d> before;
    DescendentIterator atoms(&Root(), Atom::classType, false);
    while (Object* object = atoms.GetNext())
        before.push_back(static_cast<Atom*>(object)->GetXYZ());
    const Point3d first = bond->GetAtom1()->GetXYZ();
    const Point3d second = bond->GetAtom2()->GetXYZ();
    const std::size_t entries = Entries();
    // Ctrl is held from the press to the release.
    Drag(tool, point, CPoint(point.x - 40, point.y), 4, CMouseTool::controlKey);
    // The turn, then the kept monitor: the bond's plain dihedral monitor on
    // the tree root.
    EXPECT_EQ(Entries(), entries + 2);
    ASSERT_EQ(Monitors(), 1);
    DescendentIterator kept(&Root(), DihedralMonitor::classType, false);
    const auto* monitor = static_cast<DihedralMonitor*>(kept.GetNext());
    // The exact class is checked, not just IsA.
    EXPECT_EQ(monitor->GetClassType(), DihedralMonitor::classType);
    EXPECT_EQ(monitor->GetParent(), &Root());
    EXPECT_EQ(monitor->GetMeasuredBond(), bond);
    EXPECT_FALSE(monitor->IsSelected());
    // For example, 40 degrees when the smaller side is 700 pixels, or 80 when it is 350. It must
    // stay under 180, so the absolute value from atan2 names the turn without ambiguity.
    const double expected = 40 * 700.0 / smaller;
    ASSERT_LT(expected, 180.0);
    int moved = 0;
    int index = 0;
    DescendentIterator after(&Root(), Atom::classType, false);
    while (Object* object = after.GetNext()) {
        const Point3d now = static_cast<Atom*>(object)->GetXYZ();
        const Point3d& then = before[index++];
        // Atoms that moved less than 1e-4 count as still.
        if (std::hypot(now.GetX() - then.GetX(), now.GetY() - then.GetY(), now.GetZ() - then.GetZ()) < 1e-4)
            continue;
        ++moved;
        // Every moved atom turned by the drag's angle about the bond, either
        // way round as the moving side decides.
        const double turn = std::abs(TurnAbout(second - first, first, then, now));
        EXPECT_NEAR(turn, expected, 0.05);
        // A turn about the bond keeps each atom's distance to the bond's first atom.
        EXPECT_NEAR(std::hypot(now.GetX() - first.GetX(), now.GetY() - first.GetY(), now.GetZ() - first.GetZ()) -
                        std::hypot(then.GetX() - first.GetX(), then.GetY() - first.GetY(), then.GetZ() - first.GetZ()),
                    0.0, 1e-3);
    }
    EXPECT_GT(moved, 0);
    // Only the smaller side moves, so at most half of the atoms.
    EXPECT_LE(moved, static_cast<int>(before.size()) / 2);
    // Undo takes the kept monitor away, then the turn.
    Undo();
    EXPECT_EQ(Monitors(), 0);
    Redo();
    EXPECT_EQ(Monitors(), 1);
    Undo();
    Undo();

    // Shift at the press turns the other side, whatever Shift does later.
    view->repaint();
    Bond* again = BondOnScreen(true, point);
    ASSERT_NE(again, nullptr);
    doc->SetModifiedFlag(false);
    // Shift is held at the press. The moves hold it only at even steps, and the release has no
    // flags.
    tool.OnLButtonDown(left | CMouseTool::shiftKey, point.x, point.y);
    for (int i = 1; i <= 4; ++i)
        tool.OnMouseMove(left | (i % 2 == 0 ? CMouseTool::shiftKey : 0), point.x - 10 * i, point.y);
    tool.OnLButtonUp(0, point.x - 40, point.y);
    // The drag's own monitor went, yet the turn marks the document modified.
    EXPECT_EQ(Monitors(), 0);
    EXPECT_TRUE(doc->IsModified());
    int movedOther = 0;
    index = 0;
    DescendentIterator shifted(&Root(), Atom::classType, false);
    while (Object* object = shifted.GetNext()) {
        const Point3d now = static_cast<Atom*>(object)->GetXYZ();
        const Point3d& then = before[index++];
        movedOther += std::abs(now.GetX() - then.GetX()) + std::abs(now.GetY() - then.GetY()) +
                              std::abs(now.GetZ() - then.GetZ()) >= 1e-4
                          ? 1
                          : 0;
    }
    // The other side is at least as large as the side that turned first.
    EXPECT_GE(movedOther, moved);
    // One undo entry: the steps merged although Shift changed between them.
    Undo();
    DescendentIterator undone(&Root(), Atom::classType, false);
    index = 0;
    while (Object* object = undone.GetNext()) {
        const Point3d now = static_cast<Atom*>(object)->GetXYZ();
        EXPECT_NEAR(now.GetX(), before[index++].GetX(), 1e-3);
    }
}

// The dihedral a-b-c-d in degrees.
double DihedralOf(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& d)
{
    // The signed turn from a to d about the axis b to c, through b: the dihedral a-b-c-d.
    return TurnAbout(c - b, b, a, d);
}

// The angle from a to b, folded into (-180, 180].
double AngleBetween(double a, double b)
{
    // fmod keeps the sign of b - a, so the value lies in (-360, 360) before folding. For a = 170
    // and b = -170: -340 becomes 20. A difference of -180 becomes 180.
    double turn = std::fmod(b - a, 360.0);
    if (turn > 180.0)
        turn -= 360.0;
    if (turn <= -180.0)
        turn += 360.0;
    return turn;
}

// A small molecule in a 700 x 700 view, where a drag of n pixels turns by n
// degrees; its dihedral and RDKit's turns of it from torsion.txt.
class SmallTorsionTest : public TorsionToolTest {
protected:
    // One record from torsion.txt: the signed turn and every atom's position after it, in tree
    // order.
    struct Turned {
        double turn = 0;
        std::vector<Point3d> atoms;
    };

    void SetUp() override
    {
        OpenPath(std::string(ZYL_APP_DATA_DIR) + "/torsion/butylcyclopropylbenzene.mol");
        // Un-maximised so the fixed size can apply.
        frame->GetMdiArea()->currentSubWindow()->showNormal();
        view->setFixedSize(700, 700);
        QElapsedTimer waited;
        waited.start();
        // The renderer learns its size through events. Events are processed for up to 10 seconds
        // until it reports 700 by 700, so that one pixel of drag equals one degree.
        while (view->GetRenderer()->GetWindowSize() != CSize(700, 700) && waited.elapsed() < 10000)
            QApplication::processEvents();
        ASSERT_EQ(view->GetRenderer()->GetWindowSize(), CSize(700, 700));
        view->repaint();

        std::ifstream in(std::string(ZYL_APP_DATA_DIR) + "/torsion/torsion.txt");
        std::string line;
        // The first line of the file is skipped.
        std::getline(in, line);
        in >> dihedral[0] >> dihedral[1] >> dihedral[2] >> dihedral[3] >> start;
        std::string word;
        double value = 0;
        while (in >> word >> value) {
            Turned turned;
            turned.turn = value;
            in >> word >> value;
            // Positions are re-read from the tree for each record, so every record holds exactly
            // as many points as the molecule has atoms.
            for (std::size_t i = 0; i < Positions().size(); ++i) {
                double x = 0, y = 0, z = 0;
                in >> x >> y >> z;
                turned.atoms.emplace_back(x, y, z);
            }
            rdkit.push_back(turned);
        }
        // Exactly two records; the test picks between them by the sign of the turn.
        ASSERT_EQ(rdkit.size(), 2u);
    }
    // Positions in tree order, the order the file's records use.
    std::vector<Point3d> Positions()
    {
        std::vector<Point3d> positions;
        DescendentIterator atoms(&Root(), Atom::classType, false);
        while (Object* atom = atoms.GetNext())
            positions.push_back(static_cast<Atom*>(atom)->GetXYZ());
        return positions;
    }
    double DihedralNow()
    {
        const std::vector<Point3d> at = Positions();
        // The stored atom numbers are 1-based, hence the - 1.
        return DihedralOf(at[dihedral[0] - 1], at[dihedral[1] - 1], at[dihedral[2] - 1], at[dihedral[3] - 1]);
    }
    std::vector<double> BondLengths()
    {
        std::vector<double> lengths;
        DescendentIterator bonds(&Root(), Bond::classType, false);
        while (Object* bond = bonds.GetNext())
            lengths.push_back(static_cast<Bond*>(bond)->GetLength());
        return lengths;
    }
    // The bond between the atoms of 0-based indices one and two.
    Bond* BondBetween(int one, int two)
    {
        const Atom* first = NthAtom(one);
        const Atom* second = NthAtom(two);
        DescendentIterator bonds(&Root(), Bond::classType, false);
        while (Object* object = bonds.GetNext()) {
            auto* bond = static_cast<Bond*>(object);
            if ((bond->GetAtom1() == first && bond->GetAtom2() == second) ||
                (bond->GetAtom1() == second && bond->GetAtom2() == first))
                return bond;
        }
        return nullptr;
    }
    // Taken by value because ModelToScreen converts in place.
    CPoint ScreenPoint(Point3d model)
    {
        view->GetRenderer()->ModelToScreen(model);
        return CPoint(static_cast<int>(std::lround(model.GetX())), static_cast<int>(std::lround(model.GetY())));
    }
    CPoint Middle(const Bond& bond)
    {
        Point3d middle = bond.GetAtom1()->GetXYZ() + bond.GetAtom2()->GetXYZ();
        middle *= 0.5;
        return ScreenPoint(middle);
    }
    // The bonds picked at point, each once.
    std::set<uint32_t> BondsAt(CPoint point)
    {
        OIDArray ids;
        // Uses the application's picking tolerance, unlike the fixed 4 used elsewhere.
        view->PickObjects(point.x, point.y, GetPickingTolerance(), ids);
        std::set<uint32_t> bonds;
        for (uint32_t oid : ids) {
            const Object* hit = Object::GetObject(oid);
            if (hit != nullptr && hit->IsA(Bond::classType))
                bonds.insert(oid);
        }
        return bonds;
    }

    // 1-based atom numbers, as read from the file.
    std::array<int, 4> dihedral{};
    double start = 0;
    std::vector<Turned> rdkit;
};

// A press on a terminal bond, on a three-ring bond, or on a point where bonds crowd must start no
// turn. The drag after it then moves no atom, records nothing and leaves no monitor.
TEST_F(SmallTorsionTest, TerminalThreeRingAndCrowdedPressesTurnNothing)
{
    CMouseTool& tool = Tool(CTorsionTool::toolId);
    auto& torsion = static_cast<CTorsionTool&>(tool);
    const std::vector<Point3d> before = Positions();
    // C1 and its first hydrogen; a bond of the cyclopropane; the atom C2,
    // where its three bonds meet.
    Bond* terminal = nullptr;
    // Stops at the first one-bond atom that is bonded to atom 0. A one-bond atom bonded elsewhere
    // gives nullptr and the search goes on.
    for (int i = 0; i < static_cast<int>(before.size()) && terminal == nullptr; ++i) {
        if (NthAtom(i)->GetNumBonds() == 1)
            terminal = BondBetween(0, i);
    }
    ASSERT_NE(terminal, nullptr);
    Bond* ring = BondBetween(10, 11);
    ASSERT_NE(ring, nullptr);
    const double size = doc->GetChemDoc().GetViewSize();
    const struct {
        const char* what;
        // Zoomed out this many times: the bonds crowd together.
        double zoom;
        Bond* bond;
        std::size_t bondsPicked;
    } rows[] = {{"terminal", 1, terminal, 1}, {"three-ring", 1, ring, 1}, {"two bonds", 30, nullptr, 2}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        doc->GetChemDoc().SetViewSize(size * row.zoom);
        // The matrix is updated so that the screen points below follow the new size. Each of the
        // first two rows sets the size back to its original value.
        view->ViewChanged(Command::updateViewMatrix);
        // Where C2's bonds meet.
        const CPoint press = row.bond != nullptr ? Middle(*row.bond) : ScreenPoint(NthAtom(1)->GetXYZ());
        ASSERT_GE(BondsAt(press).size(), row.bondsPicked);
        const std::size_t entries = Entries();
        tool.OnLButtonDown(left, press.x, press.y);
        EXPECT_FALSE(torsion.IsTurning());
        for (int i = 1; i <= 4; ++i)
            tool.OnMouseMove(left, press.x - 20 * i, press.y);
        tool.OnLButtonUp(0, press.x - 80, press.y);
        EXPECT_EQ(Positions().size(), before.size());
        const std::vector<Point3d> after = Positions();
        for (std::size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i].Distance(before[i]), 0.0) << i;
        EXPECT_EQ(Entries(), entries);
        EXPECT_EQ(Monitors(), 0);
    }
}

// A 90-pixel drag on the file's dihedral bond must turn it by 90 degrees and match the file's
// record of the same sign, keeping every bond length. With Shift the other side turns by the same
// dihedral change.
TEST_F(SmallTorsionTest, ANinetyDegreeDragTurnsAsRdkitDoesAndShiftTurnsTheOtherSide)
{
    CMouseTool& tool = Tool(CTorsionTool::toolId);
    const std::vector<Point3d> before = Positions();
    const std::vector<double> lengths = BondLengths();
    ASSERT_NEAR(DihedralNow(), start, 1e-3);
    Bond* bond = BondBetween(dihedral[1] - 1, dihedral[2] - 1);
    ASSERT_NE(bond, nullptr);
    const CPoint press = Middle(*bond);
    // Exactly that one bond is picked at its midpoint.
    ASSERT_EQ(BondsAt(press), std::set<uint32_t>{bond->GetOID()});

    // 90 pixels to the left in steps: one undo entry turning by 90 degrees.
    const std::size_t entries = Entries();
    Drag(tool, press, CPoint(press.x - 90, press.y), 6);
    EXPECT_EQ(Entries(), entries + 1);
    const double turn = AngleBetween(start, DihedralNow());
    EXPECT_NEAR(std::abs(turn), 90.0, 1e-3);
    // Every atom where RDKit put it turning the same way: the smaller side
    // moved, the bond lengths kept.
    const Turned& same = turn > 0 ? rdkit[0] : rdkit[1];
    ASSERT_EQ(same.turn > 0, turn > 0);
    const std::vector<Point3d> turned = Positions();
    std::vector<bool> moved;
    for (std::size_t i = 0; i < turned.size(); ++i) {
        EXPECT_NEAR(turned[i].Distance(same.atoms[i]), 0.0, 2e-3) << i;
        // The atoms that record moves are the side that turned, for comparison with the Shift
        // drag.
        moved.push_back(before[i].Distance(same.atoms[i]) > 1e-3);
    }
    const std::vector<double> turnedLengths = BondLengths();
    for (std::size_t i = 0; i < lengths.size(); ++i)
        EXPECT_NEAR(turnedLengths[i], lengths[i], 1e-6) << i;

    // Shift at the press: the same drag turns the other side about the
    // reversed axis, which changes the dihedral alike.
    Undo();
    ASSERT_NEAR(DihedralNow(), start, 1e-3);
    // Same press point and path, with Shift held throughout.
    Drag(tool, press, CPoint(press.x - 90, press.y), 6, CMouseTool::shiftKey);
    EXPECT_NEAR(AngleBetween(start, DihedralNow()), turn, 1e-3);
    const std::vector<Point3d> shifted = Positions();
    int otherMoved = 0;
    for (std::size_t i = 0; i < shifted.size(); ++i) {
        const double distance = shifted[i].Distance(before[i]);
        // Atoms of the first side must stay put, and some of the rest must move.
        if (moved[i])
            EXPECT_LT(distance, 1e-5) << i;
        else
            otherMoved += distance > 1e-3 ? 1 : 0;
    }
    EXPECT_GT(otherMoved, 0);
    for (std::size_t i = 0; i < lengths.size(); ++i)
        EXPECT_NEAR(BondLengths()[i], lengths[i], 1e-6) << i;
}

} // namespace
