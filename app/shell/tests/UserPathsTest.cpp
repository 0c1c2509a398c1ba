// The window as a user reaches it: every command on a menu, a toolbar or a
// key, found by walking the window's widgets; the mouse tools chosen with
// their buttons and dragged with the mouse; a held key; the Window menu.
// Everything goes through Qt's own events.

#include "app/shell/CChildFrame.h"
#include "app/shell/CDMTreeView.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CMouseTool.h"
#include "app/shell/CRotateTool.h"
#include "app/shell/CSelectTool.h"
#include "app/shell/CTorsionTool.h"
#include "app/shell/CTranslateTool.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/CViewerView.h"
#include "app/shell/CZoomTool.h"
#include "app/shell/CommandIcons.h"
#include "app/shell/CommandIds.h"
#include "app/shell/DocTemplate.h"
#include "app/shell/DocumentMenuIds.h"
#include "app/shell/RegisterFileFormats.h"
#include "app/shell/tests/FocusView.h"
#include "app/shell/tests/ClickPaths.h"
#include "app/shell/tests/SettleEvents.h"
#include "app/shell/CViewerStatusBar.h"
#include "commands/CmdFitView.h"
#include "core/OIDArray.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/MoleculeIO.h"
#include "renderer/CRenderWGL.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QKeySequence>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;
namespace Ids = DocumentMenuIds;

namespace {

// Every action a user reaches: the menu bar's items through their submenus
// (filled as when they open), the visible toolbars' buttons, and the items
// that have a key.
std::multimap<unsigned, QAction*> UserPathActions(CMainFrame& frame)
{
    std::multimap<unsigned, QAction*> found;
    std::function<void(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) {
        for (QAction* action : actions) {
            if (!action->isVisible() || action->isSeparator())
                continue;
            if (QMenu* menu = action->menu()) {
                emit menu->aboutToShow();
                walk(menu->actions());
            } else if (const unsigned id = action->data().toUInt(); id != 0) {
                found.emplace(id, action);
            }
        }
    };
    walk(frame.menuBar()->actions());
    for (QToolBar* toolbar : frame.findChildren<QToolBar*>()) {
        if (toolbar->isVisible())
            walk(toolbar->actions());
    }
    for (QAction* action : frame.findChildren<QAction*>()) {
        if (!action->shortcut().isEmpty() && action->data().toUInt() != 0)
            found.emplace(action->data().toUInt(), action);
    }
    return found;
}

// The menu bar's item of id.
QAction* UserPathMenuItem(CMainFrame& frame, unsigned id)
{
    std::function<QAction*(const QList<QAction*>&)> walk = [&](const QList<QAction*>& actions) -> QAction* {
        for (QAction* action : actions) {
            if (QMenu* menu = action->menu()) {
                emit menu->aboutToShow();
                if (QAction* found = walk(menu->actions()))
                    return found;
            } else if (action->data().toUInt() == id && action->isVisible()) {
                return action;
            }
        }
        return nullptr;
    };
    return walk(frame.menuBar()->actions());
}

// A drag with the left button through steps moves.
void UserPathDrag(QWidget* widget, QPoint from, QPoint to, int steps)
{
    QTest::mousePress(widget, Qt::LeftButton, Qt::NoModifier, from);
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(widget, from + (to - from) * i / steps);
    QTest::mouseRelease(widget, Qt::LeftButton, Qt::NoModifier, to);
}

// The atoms' centres on the view's screen, by the renderer's projection.
std::vector<std::pair<Atom*, QPointF>> UserPathProjectedAtoms(CViewerView& view)
{
    std::vector<std::pair<Atom*, QPointF>> atoms;
    DescendentIterator walk(view.GetDocument().GetChemDoc().GetTreeRoot(), Atom::classType, false);
    while (Object* object = walk.GetNext()) {
        auto* atom = static_cast<Atom*>(object);
        Point3d screen = atom->GetXYZ();
        view.GetRenderer()->ModelToScreen(screen);
        atoms.emplace_back(atom, QPointF(screen.GetX(), screen.GetY()));
    }
    return atoms;
}

// The place of atom in the tree's walk, which stays through an undo.
int UserPathIndexOf(CViewerView& view, const Bondable* atom)
{
    int index = 0;
    for (const auto& [each, point] : UserPathProjectedAtoms(view)) {
        if (each == atom)
            return index;
        ++index;
    }
    return -1;
}

// The dihedral a-b-c-d in degrees.
double UserPathDihedral(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& d)
{
    const Point3d ab = b - a;
    const Point3d bc = c - b;
    const Point3d cd = d - c;
    const Point3d n1 = CrossProduct(ab, bc);
    const Point3d n2 = CrossProduct(bc, cd);
    const double y = DotProduct(CrossProduct(n1, n2), bc) / bc.Length();
    return std::atan2(y, DotProduct(n1, n2)) * 180.0 / M_PI;
}

// Records the hints the document sends its views.
class UserPathHints : public CViewerDoc::View {
public:
    void OnUpdate(int hint) override { hints.push_back(hint); }
    std::vector<int> hints;
};

class UserPaths : public testing::Test {
protected:
    UserPaths()
    {
        RegisterFileFormats(io);
        frame.SetHierarchyTemplate(hierarchies.get());
        frame.resize(900, 700);
        frame.show();
        QApplication::setActiveWindow(&frame);
    }
    ~UserPaths() override
    {
        for (const QPointer<CViewerDoc>& doc : docs) {
            if (doc != nullptr)
                doc->OnCloseDocument();
        }
        SettleEvents(20);
    }

    // Opens the file in a new 3-D window, which gets the focus.
    CViewerView* Open(const std::string& name)
    {
        CViewerDoc* doc = molecules->OpenDocumentFile(std::string(ZYL_PDB_DIR) + "/" + name, io, *frame.GetMdiArea());
        EXPECT_NE(doc, nullptr);
        if (doc == nullptr)
            return nullptr;
        docs.emplace_back(doc);
        auto* view = static_cast<CViewerView*>(frame.GetActiveFrame()->widget());
        FocusView(view);
        return view;
    }

    // Clicks the toolbar button of id, as the idle turn then shows it.
    void Click(unsigned id)
    {
        QToolButton* button = ShownToolButton(frame, id);
        ASSERT_NE(button, nullptr) << id;
        QTest::mouseClick(button, Qt::LeftButton);
        frame.UpdateAllCommandUI();
    }

    // With the select tool, a click on an atom drawn away from the view's
    // edges; where it clicked, null when no atom is drawn there or none
    // ended selected.
    QPoint SelectCentralAtom(CViewerView& view)
    {
        Click(CSelectTool::toolId);
        for (const auto& [atom, point] : UserPathProjectedAtoms(view)) {
            if (view.rect().adjusted(100, 100, -100, -100).contains(point.toPoint())) {
                QTest::mouseClick(&view, Qt::LeftButton, Qt::NoModifier, point.toPoint());
                return view.GetDocument().IsAnySelected() ? point.toPoint() : QPoint();
            }
        }
        return {};
    }

    static std::size_t Entries(CViewerView& view) { return view.GetDocument().GetProcessor().UndoEntries().size(); }

    CViewerDoc::MoleculeIO io;
    std::unique_ptr<DocTemplate> molecules = DocTemplate::Create(129);
    std::unique_ptr<DocTemplate> hierarchies = DocTemplate::Create(200);
    CMainFrame frame;
    std::vector<QPointer<CViewerDoc>> docs;
};

TEST_F(UserPaths, EveryCommandOfTheViewsIsOnAMenuAToolbarOrAKey)
{
    CViewerView* view = Open("1orc.pdb");
    ASSERT_NE(view, nullptr);
    frame.UpdateAllCommandUI();
    // enabled: with a molecule in the 3-D view and nothing selected (the
    // dialogs' items are left to the application's tests).
    const struct {
        unsigned id;
        bool enabled;
    } commands[] = {
        // The 3-D view's commands and the mouse tools.
        {CViewerView::idSpin, true}, {CViewerView::idFitToScreen, true}, {CViewerView::idCenter, true},
        {CViewerView::idAnimate, false}, {CViewerView::idStart, false}, {CViewerView::idStop, false},
        {CViewerView::idPause, false}, {CViewerView::idStepBack, false}, {CViewerView::idStepForward, false},
        {CViewerView::idRewind, false}, {CViewerView::idFastForward, false}, {CViewerView::idSlowDown, false},
        {CViewerView::idSpeedUp, false}, {CViewerView::idSplitScreenStereo, true}, {CSelectTool::toolId, true},
        {CRotateTool::toolId, true}, {CTranslateTool::toolId, true}, {CZoomTool::toolId, true},
        {CTorsionTool::toolId, true}, {CViewerView::idPrint, true},
        // The hierarchy view's.
        {CDMTreeView::idDisplayBonds, false}, {CDMTreeView::idVisibilityMode, false},
        {CDMTreeView::idSelectMode, false},
        // The main window's and its toolbars'.
        {CommandIds::fileSendMail, true}, {CommandIds::fullScreen, true}, {CommandIds::newHierarchyWindow, true}, {CommandIds::customize, true},
        {CommandIds::newStereoWindow, false}, {CommandIds::statusBar, true}, {60101, true}, {60102, true},
        {60103, true}, {60104, true}, {60105, true},
        // The document's.
        {Ids::editCut, false}, {Ids::editDelete, false}, {Ids::pasteFromLocation, false}, {Ids::selectAll, true},
        {Ids::unselectAll, true}, {Ids::selectFilter, false}, {Ids::group, false}, {Ids::properties, false},
        {Ids::displayStyle, false}, {Ids::color, false}, {Ids::resetRotation, true}, {Ids::displayAll, true},
        {Ids::displayFilter, false}, {Ids::showAll, false}, {Ids::show, false}, {Ids::hide, false},
        {Ids::showOnly, false}, {Ids::selectParent, false}, {Ids::selectInvert, false},
        {Ids::visibilityParent, true}, {Ids::visibilityInvert, true}, {Ids::hydrogensAdd, false},
        {Ids::labelsAdd, false}, {Ids::measure, false}, {Ids::monitorHBond, true}, {Ids::monitorBump, true},
        {Ids::surfaceAdd, false}, {Ids::crystalBuilder, false}, {Ids::elementProperties, false},
        {Ids::featureShape, false}, {Ids::tileMolecules, false}, {CommandIds::enterCommand, false},
    };
    const std::multimap<unsigned, QAction*> reachable = UserPathActions(frame);
    for (const auto& command : commands) {
        const auto [first, last] = reachable.equal_range(command.id);
        EXPECT_NE(first, last) << command.id << " is out of reach";
        if (command.enabled) {
            EXPECT_TRUE(std::any_of(first, last, [](const auto& found) { return found.second->isEnabled(); }))
                << command.id << " is disabled";
        }
    }
    // Fit to Screen has its key.
    QAction* fit = UserPathMenuItem(frame, CViewerView::idFitToScreen);
    ASSERT_NE(fit, nullptr);
    EXPECT_FALSE(fit->shortcut().isEmpty());
}

TEST_F(UserPaths, ToolbarButtonsShowPicturesAndTheirTextAsTip)
{
    for (unsigned id : std::initializer_list<unsigned>{
             CSelectTool::toolId, CRotateTool::toolId, CTranslateTool::toolId, CZoomTool::toolId,
             CTorsionTool::toolId, CViewerView::idFitToScreen, CViewerView::idCenter, CViewerView::idSpin,
             CViewerView::idStart, CViewerView::idStop, CommandIds::fileOpen}) {
        QToolButton* button = ShownToolButton(frame, id);
        ASSERT_NE(button, nullptr) << id;
        EXPECT_FALSE(button->icon().isNull()) << id;
        EXPECT_FALSE(button->toolTip().isEmpty()) << id;
        EXPECT_NE(button->toolTip().toUInt(), id) << "a bare number";
    }
}

TEST_F(UserPaths, EachToolIsChosenByItsButtonAndShowsItsHint)
{
    CViewerView* view = Open("1orc.pdb");
    ASSERT_NE(view, nullptr);
    for (unsigned id : {CSelectTool::toolId, CTranslateTool::toolId, CZoomTool::toolId, CTorsionTool::toolId,
                        CRotateTool::toolId}) {
        Click(id);
        ASSERT_NE(view->GetCurrentTool(), nullptr);
        EXPECT_EQ(view->GetCurrentTool()->GetToolId(), id);
        EXPECT_TRUE(ShownToolButton(frame, id)->isChecked()) << id;
        const std::string prompt = view->GetCurrentTool()->GetPrompt();
        EXPECT_NE(frame.GetStatusBar()->GetPaneText(0), "");
        EXPECT_TRUE(prompt.ends_with(frame.GetStatusBar()->GetPaneText(0))) << prompt;
    }
}

// The cursor is the drawn one of resource: the same picture and hot spot.
void ExpectCursor(const QCursor& cursor, unsigned resource)
{
    const QCursor drawn = CommandCursor(resource);
    ASSERT_EQ(drawn.shape(), Qt::BitmapCursor) << resource;
    EXPECT_EQ(cursor.shape(), Qt::BitmapCursor) << resource;
    EXPECT_EQ(cursor.pixmap().toImage(), drawn.pixmap().toImage()) << resource;
    EXPECT_EQ(cursor.hotSpot(), drawn.hotSpot()) << resource;
}

TEST_F(UserPaths, EachToolShowsItsCursorThroughADrag)
{
    CViewerView* view = Open("1orc.pdb");
    ASSERT_NE(view, nullptr);
    for (unsigned id : {CRotateTool::toolId, CTranslateTool::toolId, CZoomTool::toolId, CTorsionTool::toolId}) {
        Click(id);
        QTest::mouseMove(view, QPoint(40, 40));
        ExpectCursor(view->cursor(), id);
        QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(40, 40));
        for (int i = 1; i <= 3; ++i) {
            QTest::mouseMove(view, QPoint(40 + 10 * i, 40 + 5 * i));
            ExpectCursor(view->cursor(), id);
        }
        QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(70, 55));
        ExpectCursor(view->cursor(), id);
    }
    // Select keeps the system's arrow.
    Click(CSelectTool::toolId);
    QTest::mouseMove(view, QPoint(40, 40));
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
}

// Atoms well inside the shape are selected, those well outside are not.
void ExpectSelectedInside(CViewerView& view, const std::function<double(QPointF)>& inside)
{
    int in = 0;
    int out = 0;
    for (const auto& [atom, point] : UserPathProjectedAtoms(view)) {
        const double depth = inside(point);
        // An atom's pick dots lie within a few pixels of its centre.
        if (std::abs(depth) < 5.0)
            continue;
        EXPECT_EQ(atom->IsSelected(), depth > 0) << point.x() << "," << point.y();
        (depth > 0 ? in : out) += 1;
    }
    EXPECT_GT(in, 10);
    EXPECT_GT(out, 10);
}

TEST_F(UserPaths, BoxAndLassoSelectTheAtomsTheirShapeHolds)
{
    CViewerView* view = Open("1orc.pdb");
    ASSERT_NE(view, nullptr);
    Click(CSelectTool::toolId);
    const int w = view->width();
    const int h = view->height();

    // Box: from the centre to the top left quarter's corner.
    CMouseTool::SetSelectMode(0);
    std::size_t entries = Entries(*view);
    const QPoint corner(w / 5, h / 5);
    const QPoint centre(w / 2, h / 2);
    UserPathDrag(view, corner, centre, 6);
    EXPECT_EQ(Entries(*view), entries + 1);
    ExpectSelectedInside(*view, [&](QPointF p) {
        return std::min({p.x() - corner.x(), centre.x() - p.x(), p.y() - corner.y(), centre.y() - p.y()});
    });

    // Lasso: a triangle, first point again at the end.
    CMouseTool::SetSelectMode(1);
    const QPointF a(w * 0.2, h * 0.8);
    const QPointF b(w * 0.5, h * 0.15);
    const QPointF c(w * 0.8, h * 0.8);
    entries = Entries(*view);
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, a.toPoint());
    for (const auto& [from, to] : {std::pair(a, b), std::pair(b, c)}) {
        for (int i = 1; i <= 5; ++i)
            QTest::mouseMove(view, (from + (to - from) * i / 5).toPoint());
    }
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, c.toPoint());
    EXPECT_EQ(Entries(*view), entries + 1);
    // The signed distance to the nearest edge, positive inside.
    const auto side = [](QPointF from, QPointF to, QPointF p) {
        const QPointF edge = to - from;
        return (edge.x() * (p.y() - from.y()) - edge.y() * (p.x() - from.x())) / std::hypot(edge.x(), edge.y());
    };
    ExpectSelectedInside(*view, [&](QPointF p) { return std::min({side(a, b, p), side(b, c, p), side(c, a, p)}); });
    CMouseTool::SetSelectMode(1);
}

TEST_F(UserPaths, TranslateAndZoomDragsFollowTheMouse)
{
    CViewerView* view = Open("1orc.pdb");
    ASSERT_NE(view, nullptr);
    ChemDoc& chem = view->GetDocument().GetChemDoc();
    const CSize& size = view->GetRenderer()->GetWindowSize();
    const int smaller = std::min(size.cx, size.cy);

    // Translate: moves from the third on shift the model by the mouse's way.
    Click(CTranslateTool::toolId);
    Point3d origin;
    view->GetRenderer()->ModelToScreen(origin);
    std::size_t entries = Entries(*view);
    const QPoint from(200, 200);
    UserPathDrag(view, from, from + QPoint(60, 30), 6);
    EXPECT_EQ(Entries(*view), entries + 1);
    Point3d moved;
    view->GetRenderer()->ModelToScreen(moved);
    // Moves 1 and 2 (to 10 and 20 pixels right) only record the point.
    EXPECT_NEAR(moved.GetX() - origin.GetX(), 40.0, 1.0);
    EXPECT_NEAR(moved.GetY() - origin.GetY(), 20.0, 1.0);

    // Zoom: each step scales the view size by exp(dy * 1.5 / smaller side).
    Click(CZoomTool::toolId);
    const double before = chem.GetViewSize();
    entries = Entries(*view);
    UserPathDrag(view, from, from + QPoint(0, -60), 6);
    EXPECT_EQ(Entries(*view), entries + 1);
    EXPECT_NEAR(chem.GetViewSize(), before * std::exp(-40 * 1.5 / smaller), before * 1e-4);
}

TEST_F(UserPaths, RotateAndTorsionDragsAreOneUndoStepEach)
{
    CViewerView* view = Open("1orc.pdb");
    ASSERT_NE(view, nullptr);
    Click(CRotateTool::toolId);
    const double* matrix = *view->GetDocument().GetChemDoc().GetMatrix();
    const std::vector<double> start(matrix, matrix + 16);
    std::size_t entries = Entries(*view);
    UserPathDrag(view, QPoint(150, 150), QPoint(260, 200), 8);
    EXPECT_EQ(Entries(*view), entries + 1);
    EXPECT_NE(std::vector<double>(matrix, matrix + 16), start);

    // Bonds whose atoms both have other bonds, each alone under the pointer,
    // with room for a drag to the left: where to press, and the atoms of the
    // dihedral about the bond by their place in the tree's walk.
    Click(CTorsionTool::toolId);
    struct Twist {
        QPoint press;
        std::array<int, 4> ends;
    };
    std::vector<Twist> twists;
    const auto neighbour = [](Bondable* atom, const Bondable* other) {
        for (int i = 0; i < atom->GetNumBonds(); ++i) {
            if (atom->GetAttached(i) != other)
                return atom->GetAttached(i);
        }
        return static_cast<Bondable*>(nullptr);
    };
    DescendentIterator bonds(view->GetDocument().GetChemDoc().GetTreeRoot(), Bond::classType, false);
    while (Object* object = bonds.GetNext()) {
        auto* bond = static_cast<Bond*>(object);
        if (bond->GetAtom1()->GetNumBonds() < 2 || bond->GetAtom2()->GetNumBonds() < 2)
            continue;
        Point3d middle = bond->GetAtom1()->GetXYZ() + bond->GetAtom2()->GetXYZ();
        middle *= 0.5;
        view->GetRenderer()->ModelToScreen(middle);
        const QPoint point(static_cast<int>(middle.GetX()), static_cast<int>(middle.GetY()));
        if (!view->rect().adjusted(130, 20, -20, -20).contains(point))
            continue;
        OIDArray hits;
        view->PickObjects(point.x(), point.y(), 4, hits);
        int bondsHit = 0;
        for (uint32_t oid : std::set<uint32_t>(hits.begin(), hits.end())) {
            const Object* hit = Object::GetObject(oid);
            bondsHit += hit != nullptr && hit->IsA(Bond::classType) ? 1 : 0;
        }
        if (bondsHit != 1 || std::find(hits.begin(), hits.end(), bond->GetOID()) == hits.end())
            continue;
        twists.push_back({point,
                          {UserPathIndexOf(*view, neighbour(bond->GetAtom1(), bond->GetAtom2())),
                           UserPathIndexOf(*view, bond->GetAtom1()), UserPathIndexOf(*view, bond->GetAtom2()),
                           UserPathIndexOf(*view, neighbour(bond->GetAtom2(), bond->GetAtom1()))}});
        if (twists.size() == 12)
            break;
    }
    ASSERT_FALSE(twists.empty());
    const auto dihedral = [&](const Twist& twist) {
        const std::vector<std::pair<Atom*, QPointF>> atoms = UserPathProjectedAtoms(*view);
        return UserPathDihedral(atoms[twist.ends[0]].first->GetXYZ(), atoms[twist.ends[1]].first->GetXYZ(),
                                atoms[twist.ends[2]].first->GetXYZ(), atoms[twist.ends[3]].first->GetXYZ());
    };
    // Drags of long and of short steps: every step joins the first one's
    // entry, and one Undo turns the bond back.
    for (const Twist& twist : twists) {
        for (const int moves : {6, 12}) {
            SCOPED_TRACE(std::to_string(twist.press.x()) + "," + std::to_string(twist.press.y()) + " in " +
                         std::to_string(moves) + " moves");
            const double unturned = dihedral(twist);
            entries = Entries(*view);
            UserPathDrag(view, twist.press, twist.press - QPoint(120, 7), moves);
            EXPECT_EQ(Entries(*view), entries + 1);
            EXPECT_GT(std::abs(std::remainder(dihedral(twist) - unturned, 360.0)), 10.0);
            view->GetDocument().OnCmdMsg(CommandIds::editUndo, nullptr);
            EXPECT_NEAR(std::remainder(dihedral(twist) - unturned, 360.0), 0.0, 1e-3);
            while (Entries(*view) > entries)
                view->GetDocument().OnCmdMsg(CommandIds::editUndo, nullptr);
        }
    }
}

TEST_F(UserPaths, AHeldArrowKeyIsOneUndoStepAndOneFullUpdate)
{
    CViewerView* view = Open("1orc.pdb");
    ASSERT_NE(view, nullptr);
    UserPathHints hints;
    view->GetDocument().AddView(&hints);
    const std::size_t entries = Entries(*view);
    // A held key: a press, then release and press pairs marked as repeats,
    // then the last release.
    QTest::simulateEvent(view, true, Qt::Key_Left, Qt::NoModifier, {}, false);
    for (int i = 0; i < 5; ++i) {
        QTest::simulateEvent(view, false, Qt::Key_Left, Qt::NoModifier, {}, true);
        QTest::simulateEvent(view, true, Qt::Key_Left, Qt::NoModifier, {}, true);
    }
    EXPECT_EQ(std::count(hints.hints.begin(), hints.hints.end(), 0), 0);
    QTest::simulateEvent(view, false, Qt::Key_Left, Qt::NoModifier, {}, false);
    view->GetDocument().RemoveView(&hints);
    EXPECT_EQ(Entries(*view), entries + 1);
    EXPECT_EQ(std::count(hints.hints.begin(), hints.hints.end(), 0), 1);
    // Six turns of 10 degrees about y, in one entry.
    view->GetDocument().OnCmdMsg(CommandIds::editUndo, nullptr);
    EXPECT_EQ(Entries(*view), entries);
}

// What a key pressed over the view can change: the model (through the
// history), the view's matrix and size.
struct UserPathState {
    std::size_t entries = 0;
    int atoms = 0;
    std::vector<double> matrix;
    double viewSize = 0;
};

UserPathState UserPathStateOf(CViewerView& view)
{
    ChemDoc& chem = view.GetDocument().GetChemDoc();
    const double* matrix = *chem.GetMatrix();
    return {view.GetDocument().GetProcessor().UndoEntries().size(),
            chem.GetTreeRoot()->GetNumDescendents(Atom::classType), std::vector<double>(matrix, matrix + 16),
            chem.GetViewSize()};
}

TEST_F(UserPaths, OnlyTheToolKeysActOnTheModelOrTheView)
{
    CViewerView* view = Open("1orc.pdb");
    ASSERT_NE(view, nullptr);
    // An atom selected by a click, for Delete to take.
    ASSERT_FALSE(SelectCentralAtom(*view).isNull());
    Click(CRotateTool::toolId);
    FocusView(view);
    // Each key alone: whether it changed the model, the view, the history;
    // then the document as it was.
    struct Changed {
        bool model;
        bool view;
        bool history;
    };
    const auto press = [&](const std::function<void()>& key) {
        const UserPathState before = UserPathStateOf(*view);
        key();
        const UserPathState after = UserPathStateOf(*view);
        if (after.entries > before.entries)
            view->GetDocument().OnCmdMsg(CommandIds::editUndo, nullptr);
        return Changed{after.atoms != before.atoms,
                       after.matrix != before.matrix || after.viewSize != before.viewSize,
                       after.entries != before.entries};
    };
    const struct {
        Qt::Key key;
        bool model;
        bool view;
    } toolKeys[] = {{Qt::Key_Backspace, true, false}, {Qt::Key_Delete, true, false}, {Qt::Key_PageUp, false, true},
                    {Qt::Key_PageDown, false, true},  {Qt::Key_Left, false, true},    {Qt::Key_Up, false, true},
                    {Qt::Key_Right, false, true},     {Qt::Key_Down, false, true},    {Qt::Key_Shift, false, false},
                    {Qt::Key_Control, false, false},  {Qt::Key_Escape, false, false}};
    for (const auto& row : toolKeys) {
        SCOPED_TRACE(QKeySequence(row.key).toString().toStdString());
        const Changed changed = press([&] { QTest::keyClick(view, row.key); });
        EXPECT_EQ(changed.model, row.model);
        EXPECT_EQ(changed.view, row.view);
        EXPECT_EQ(changed.history, row.model || row.view);
    }
    ASSERT_TRUE(view->GetDocument().IsAnySelected());
    // A typed character acts on nothing: "." is not Delete, "%" no arrow,
    // "!" no Page Up.
    for (char typed = ' '; typed <= '~'; ++typed) {
        SCOPED_TRACE(std::string(1, typed));
        const Changed changed = press([&] { QTest::keyClick(view, typed); });
        EXPECT_FALSE(changed.model);
        EXPECT_FALSE(changed.view);
        EXPECT_FALSE(changed.history);
    }
}

TEST_F(UserPaths, FitToScreenFromItsKeyAndItsItemRefitsAZoomedMolecule)
{
    CViewerView* view = Open("1orc.pdb");
    ASSERT_NE(view, nullptr);
    ChemDoc& chem = view->GetDocument().GetChemDoc();
    // Zoomed far in with the wheel.
    const auto zoomIn = [&] {
        for (int i = 0; i < 5; ++i) {
            QWheelEvent wheel(QPointF(100, 100), view->mapToGlobal(QPointF(100, 100)), QPoint(), QPoint(0, -240),
                              Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
            QApplication::sendEvent(view, &wheel);
        }
        return chem.GetViewSize();
    };
    double zoomed = zoomIn();
    QAction* fit = UserPathMenuItem(frame, CViewerView::idFitToScreen);
    ASSERT_NE(fit, nullptr);
    frame.UpdateAllCommandUI();
    ASSERT_TRUE(fit->isEnabled());
    // Its key, pressed over the view of the active window (Xvfb has no
    // window manager to make it so).
    QApplication::setActiveWindow(&frame);
    FocusView(view);
    QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
    EXPECT_GT(chem.GetViewSize(), zoomed * 2);
    // Its menu item.
    zoomed = zoomIn();
    frame.UpdateAllCommandUI();
    ASSERT_TRUE(ClickMenuItem(*frame.menuBar(), "View", [](const QAction& item) {
        return item.data().toUInt() == CViewerView::idFitToScreen;
    }));
    view->repaint();
    EXPECT_GT(chem.GetViewSize(), zoomed * 2);
    // What the fit command gives, and the molecule spans the view.
    const double fitted = chem.GetViewSize();
    CmdFitView again;
    ASSERT_TRUE(again.Do(&chem));
    EXPECT_NEAR(chem.GetViewSize(), fitted, fitted * 1e-6);
    QRectF extent;
    for (const auto& [atom, point] : UserPathProjectedAtoms(*view))
        extent = extent.isNull() ? QRectF(point, QSizeF(0.01, 0.01)) : extent.united(QRectF(point, QSizeF(0.01, 0.01)));
    const QSize client = view->size();
    EXPECT_TRUE(QRectF(QPointF(0, 0), client).contains(extent)) << extent.x() << "," << extent.y();
    EXPECT_GT(std::max(extent.width() / client.width(), extent.height() / client.height()), 0.5);
}

// The share of pixels of the view's picture that differ from its corner's.
double UserPathModelShare(CViewerView& view)
{
    const QImage picture = view.grabFramebuffer();
    if (picture.isNull())
        return 0.0;
    const QRgb background = picture.pixel(0, 0);
    long model = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            model += picture.pixel(x, y) != background ? 1 : 0;
    return static_cast<double>(model) / (picture.width() * picture.height());
}

// Edit > Select > Invert Set and View > Visibility > Invert Set chosen from
// their menus after a click picked one atom: every other atom takes the flag,
// the view shows it, and Edit > Undo gives the one atom back. Undo rebuilds
// the tree, so atoms are found again by their place in the walk.
TEST_F(UserPaths, InvertSetAndInvertVisibilityFromTheirMenus)
{
    CViewerView* view = Open("1orc.pdb");
    ASSERT_NE(view, nullptr);
    ASSERT_FALSE(SelectCentralAtom(*view).isNull());
    const auto atoms = [&] {
        std::vector<Atom*> found;
        for (const auto& entry : UserPathProjectedAtoms(*view))
            found.push_back(entry.first);
        return found;
    };
    const auto flagged = [&](bool (*has)(const Atom&)) {
        std::vector<bool> flags;
        for (const Atom* atom : atoms())
            flags.push_back(has(*atom));
        return flags;
    };
    const auto selected = [](const Atom& atom) { return atom.IsSelected(); };
    const auto visible = [](const Atom& atom) { return atom.IsVisible(); };
    const std::vector<bool> one = flagged(selected);
    ASSERT_EQ(std::count(one.begin(), one.end(), true), 1);
    std::vector<bool> allButOne = one;
    allButOne.flip();
    QMenuBar& bar = *frame.menuBar();
    const auto choose = [&](unsigned id) {
        frame.UpdateAllCommandUI();
        EXPECT_TRUE(ClickMenuCommand(bar, id)) << id;
        view->repaint();
    };

    choose(Ids::selectInvert);
    EXPECT_EQ(flagged(selected), allButOne);
    choose(CommandIds::editUndo);
    EXPECT_EQ(flagged(selected), one);

    choose(Ids::hide);
    EXPECT_EQ(flagged(visible), allButOne);
    const double shownAllButOne = UserPathModelShare(*view);
    choose(Ids::visibilityInvert);
    EXPECT_EQ(flagged(visible), one);
    EXPECT_LT(UserPathModelShare(*view), shownAllButOne / 5);
    choose(CommandIds::editUndo);
    EXPECT_EQ(flagged(visible), allButOne);
    EXPECT_NEAR(UserPathModelShare(*view), shownAllButOne, shownAllButOne / 100);
}

TEST_F(UserPaths, TheWindowMenuListsTheWindowsAndActivatesOneThatDraws)
{
    CViewerView* first = Open("1orc.pdb");
    CViewerView* second = Open("1hpv.pdb");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(frame.GetActiveFrame()->widget(), second);
    // The list at the end of the Window menu, the active window checked.
    QMenu* window = nullptr;
    for (QAction* action : frame.menuBar()->actions()) {
        if (action->text() == "&Window")
            window = action->menu();
    }
    ASSERT_NE(window, nullptr);
    emit window->aboutToShow();
    std::vector<QAction*> listed;
    for (QAction* action : window->actions()) {
        if (!action->isSeparator() && action->data().toUInt() == 0)
            listed.push_back(action);
    }
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_TRUE(listed[0]->text().contains("1orc")) << listed[0]->text().toStdString();
    EXPECT_FALSE(listed[0]->isChecked());
    EXPECT_TRUE(listed[1]->isChecked());

    // Opening the menu lists its windows afresh.
    const QString firstWindow = listed[0]->text();
    ASSERT_TRUE(ClickMenuItem(*frame.menuBar(), "Window",
                              [&firstWindow](const QAction& item) { return item.text() == firstWindow; }));
    SettleEvents(50);
    EXPECT_EQ(frame.GetActiveFrame()->widget(), first);
    EXPECT_GT(UserPathModelShare(*first), 0.02);
    // Listed afresh each time the menu opens.
    emit window->aboutToShow();
    int checked = 0;
    for (QAction* action : window->actions())
        checked += action->isChecked() && action->text().contains("1orc") ? 1 : 0;
    EXPECT_EQ(checked, 1);
}

TEST_F(UserPaths, TheSelectionMoveKeepsItsCursorAndALostGrabEndsTheDrag)
{
    CViewerView* view = Open("1orc.pdb");
    ASSERT_NE(view, nullptr);
    // An atom near the centre, selected by a click.
    const QPoint atomPoint = SelectCentralAtom(*view);
    ASSERT_FALSE(atomPoint.isNull());
    // Pressing on the selection moves it, with the move cursor throughout.
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, atomPoint);
    auto* select = static_cast<CSelectTool*>(view->GetCurrentTool());
    EXPECT_TRUE(select->IsMovingSelection());
    for (int i = 1; i <= 4; ++i) {
        QTest::mouseMove(view, atomPoint + QPoint(5 * i, 0));
        ExpectCursor(view->cursor(), moveSelectionCursor);
    }
    // Another widget takes the mouse: the drag ends at the next event.
    QWidget other;
    other.show();
    other.grabMouse();
    QApplication::processEvents();
    QTest::mouseMove(&other, QPoint(5, 5));
    other.releaseMouse();
    EXPECT_FALSE(select->IsDragging());
    EXPECT_FALSE(select->IsMovingSelection());
    EXPECT_FALSE(view->IsMoving());
    EXPECT_EQ(view->cursor().shape(), Qt::ArrowCursor);
}

} // namespace
