/*
 * Shared event handling for the view's tools. A left press starts a drag count that moves raise
 * and the release ends. The wheel and Page keys zoom, the arrow keys rotate the view or, with
 * Ctrl, the selection, and Delete erases. Every change goes through RunCommand, which also notes
 * whether the current drag changed the document so FinishDrag can choose a document or view
 * update. ClickSelect and SelectObject keep the picked object and the prior selection, which the
 * double-click handler reads to climb the object tree.
 */
#include "app/shell/CMouseTool.h"

#include "app/shell/ApplicationServices.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CViewerView.h"
#include "app/shell/CommandIcons.h"
#include "app/shell/ObjectMenu.h"
#include "commands/CmdDelete.h"
#include "commands/CmdRotate.h"
#include "commands/CmdRotateSelection.h"
#include "commands/CmdSelect.h"
#include "commands/CmdZoom.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DataModelOptions.h"
#include "datamodel/objects/Object.h"
#include "datamodel/objects/OIV.h"
#include "datamodel/objects/TreeRoot.h"
#include "renderer/CRenderWGL.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

using namespace Orlun_MolecularDataModel;

// Callers pass false when the grab is already gone, as after a lost capture or a cancel.
void CMouseTool::Reset(bool releaseCapture)
{
    m_dragCount = 0;
    m_dragChanged = false;
    m_view.SetMoving(false);
    if (releaseCapture)
        m_view.ReleaseCapture();
}

QCursor CMouseTool::GetCursor() const
{
    return CommandCursor(GetToolId());
}

void CMouseTool::Activate()
{
    // The frame the view sits in; a view outside any frame shows no hint.
    if (auto* frame = dynamic_cast<CMainFrame*>(m_view.window()))
        frame->ShowToolHelp(GetPrompt());
}

void CMouseTool::OnMouseMove(unsigned flags, int x, int y)
{
    // Only moves of a left drag this tool saw pressed count, so hovering leaves m_point and the
    // count alone.
    if (m_dragCount == 0 || (flags & leftButton) == 0)
        return;
    m_point = CPoint(x, y);
    ++m_dragCount;
}

bool CMouseTool::OnMouseWheel(unsigned flags, int delta, int, int)
{
    // The cast reads delta as a signed 16-bit value. One notch of 120 multiplies the view size by
    // exp(0.12) ≈ 1.127, or exp(0.012) ≈ 1.012 with Shift, and the opposite turn divides by the
    // same factor; merging keeps a run of notches as one history step.
    const double rate = (flags & shiftKey) != 0 ? 0.0001 : 0.001;
    Zoom(std::exp(rate * static_cast<int16_t>(delta)), true);
    return true;
}

void CMouseTool::OnLButtonDown(unsigned, int x, int y)
{
    m_pressPoint = CPoint(x, y);
    m_point = m_pressPoint;
    m_dragCount = 1;
    m_dragChanged = false;
    m_view.SetCapture();
}

void CMouseTool::OnLButtonUp(unsigned, int x, int y)
{
    if (m_dragCount == 0)
        return;
    m_dragCount = 0;
    m_point = CPoint(x, y);
    m_view.ReleaseCapture();
}

void CMouseTool::OnLButtonDblClk(unsigned flags, int, int)
{
    TreeRoot* root = m_view.GetDocument().GetChemDoc().GetTreeRoot();
    if (root == nullptr || !root->IsAnySelected())
        return;
    Object* object = Object::GetObject(m_pickedId);
    if (object == nullptr)
        return;
    const auto wasSelected = [this](const Object* candidate) {
        return std::find(m_savedSelection.begin(), m_savedSelection.end(), candidate->GetOID()) !=
               m_savedSelection.end();
    };
    // Up one level, and on while the level reached was selected before the
    // click, so each double-click climbs one level more.
    Object* reached = object;
    // Example: atom A in residue R in chain C, with R selected before the click. The loop reaches
    // R, finds it saved and goes on to C, which was not saved, so C is selected; the climb never
    // passes the root.
    while (reached != root && reached->GetParent() != nullptr) {
        reached = reached->GetParent();
        if (!wasSelected(reached))
            break;
    }
    // As in SelectObject, Shift passes 1 to extend the selection.
    CmdSelect select(reached, (flags & shiftKey) != 0 ? 1 : 0, 0);
    RunCommand(select, false, true);
}

void CMouseTool::OnRButtonDown(unsigned, int, int)
{
    Reset(true);
}

void CMouseTool::OnRButtonUp(unsigned, int x, int y)
{
    Reset(true);
    // Tool coordinates are device pixels while Qt maps logical ones; at a ratio of 2 the point
    // (400, 300) becomes (200, 150) before it is mapped to the screen for the menu.
    const QPoint global = m_view.mapToGlobal(QPointF(x, y) / m_view.devicePixelRatioF()).toPoint();
    ObjectMenu::Track(ObjectMenu::ViewRows(m_view.GetDocument().GetChemDoc().GetTreeRoot()), GetMainWindow(), global);
}

void CMouseTool::OnMButtonDown(unsigned, int, int)
{
    Reset(true);
}

void CMouseTool::OnKillFocus(bool hadCapture)
{
    Reset(hadCapture);
    // The keys' releases go to the window that has the focus now.
    m_shift = false;
    m_control = false;
    // An arrow or Page key held when the focus left never delivers its release, so the document
    // update OnKeyUp would have made happens here.
    if (std::exchange(m_keyRepeat, false))
        m_view.UpdateDocument(0);
}

void CMouseTool::TakeModifiers(unsigned flags)
{
    m_shift = (flags & shiftKey) != 0;
    m_control = (flags & controlKey) != 0;
}

void CMouseTool::OnKeyDown(unsigned key, unsigned, unsigned flags)
{
    TakeModifiers(flags);
    switch (key) {
    case keyBackspace:
    case keyDelete: {
        CmdDelete erase;
        // Only this view follows the command, then the document is updated once for all views.
        if (erase.IsSuitable(&m_view.GetDocument().GetChemDoc()) && RunCommand(erase, false, false))
            m_view.UpdateDocument(0);
        return;
    }
    case keyShift:
        m_shift = true;
        return;
    case keyControl:
        m_control = true;
        return;
    case keyPageUp:
    case keyPageDown:
        if (key == keyPageUp)
            Zoom(m_shift ? 1.05 : 1.1, true);
        else
            Zoom(m_shift ? 0.95 : 0.9, true);
        // Starts or continues a key run, which OnKeyUp or OnKillFocus ends with one document
        // update.
        m_keyRepeat = true;
        return;
    case keyLeft:
    case keyUp:
    case keyRight:
    case keyDown: {
        const float step = m_shift ? 1.0f : 10.0f;
        float x = 0.0f;
        float y = 0.0f;
        // Shift gives steps of 1 instead of 10; Left and Right set y, Up and Down set x, and Ctrl
        // rotates the selection with y negated.
        if (key == keyLeft)
            y = step;
        else if (key == keyUp)
            x = -step;
        else if (key == keyRight)
            y = -step;
        else
            x = step;
        if (m_control) {
            CmdRotateSelection turn(x, -y, 0.0f, false);
            // The first step of a run opens a history entry; later steps, with m_keyRepeat set,
            // merge into it.
            RunCommand(turn, m_keyRepeat, true);
        } else {
            CmdRotate turn(x, y, 0.0f, 0);
            RunCommand(turn, m_keyRepeat, true);
        }
        m_keyRepeat = true;
        return;
    }
    default:
        return;
    }
}

void CMouseTool::OnKeyUp(unsigned key, unsigned, unsigned flags)
{
    TakeModifiers(flags);
    // Any key's release flushes a run with a document update, but only the arrow and Page keys
    // clear the run flag.
    if (m_keyRepeat)
        m_view.UpdateDocument(0);
    switch (key) {
    case keyShift:
        m_shift = false;
        return;
    case keyControl:
        m_control = false;
        return;
    case keyPageUp:
    case keyPageDown:
    case keyLeft:
    case keyUp:
    case keyRight:
    case keyDown:
        m_keyRepeat = false;
        return;
    default:
        return;
    }
}

bool CMouseTool::IsSuitable(ChemDoc* doc) const
{
    const TreeRoot* root = doc != nullptr ? doc->GetTreeRoot() : nullptr;
    return root != nullptr && root->GetNumChildren() > 0;
}

QColor CMouseTool::GetRubberBandColor() const
{
    const Color background = m_view.GetDocument().GetChemDoc().GetBkColor();
    // Light means red and green both above 200: white (255, 255, 255) comes back unchanged, black
    // gives (255, 255, 0).
    if (background.GetR() > 200 && background.GetG() > 200)
        return QColor(background.GetR(), background.GetG(), background.GetB());
    return QColor(background.GetR() ^ 0xFF, background.GetG() ^ 0xFF, background.GetB());
}

bool CMouseTool::RunCommand(Command& command, bool merge, bool updateAllViews)
{
    ChemDoc& doc = m_view.GetDocument().GetChemDoc();
    // With nothing to act on, callers see success although no command ran.
    if (!IsSuitable(&doc))
        return true;
    if (!m_view.ExecuteCommand(&command, merge, updateAllViews))
        return false;
    // FinishDrag reads this to decide between a document and a view update.
    if (m_dragCount > 0)
        m_dragChanged = true;
    if (!updateAllViews)
        m_view.ViewChanged(command.GetUpdateHint());
    return true;
}

bool CMouseTool::IsClick() const
{
    const int tolerance = PickingTolerance();
    // Example with tolerance 3: a press at (10, 10) and a point at (12, 13) after two moves gives
    // a count of 3, a click; a third move makes it a drag whatever the distance.
    return std::abs(m_pressPoint.x - m_point.x) <= tolerance && std::abs(m_pressPoint.y - m_point.y) <= tolerance &&
           m_dragCount < 4;
}

void CMouseTool::ClickSelect(unsigned flags, int x, int y)
{
    if (!IsClick())
        return;
    unsigned oid = 0;
    // oid stays 0 when nothing lies within the tolerance, and SelectObject then selects nothing.
    m_view.PickNearest(x, y, PickingTolerance(), oid);
    m_pickedId = oid;
    SelectObject(oid, (flags & shiftKey) != 0);
}

void CMouseTool::SelectObject(unsigned oid, bool extend)
{
    TreeRoot* root = m_view.GetDocument().GetChemDoc().GetTreeRoot();
    if (root == nullptr)
        return;
    // Taken before the command so the double-click can tell which levels were already selected.
    root->GetSelectionSetOIDArray(m_savedSelection);
    OIV::Array objects;
    if (oid != 0) {
        OIDArray ids{oid};
        objects.AddObjects(*root, ids);
    }
    // With nothing picked and nothing selected, no command runs and no history entry appears.
    if (!objects.empty() || !m_savedSelection.empty()) {
        CmdSelect select(objects, extend ? 1 : 0, 0);
        RunCommand(select, false, true);
    }
}

void CMouseTool::FinishDrag()
{
    if (m_dragChanged)
        m_view.UpdateDocument(Command::updateViewMatrix);
    else
        m_view.ViewChanged(Command::updateViewMatrix);
    m_dragChanged = false;
}

float CMouseTool::ScaledViewSize(double factor) const
{
    const double size = m_view.GetDocument().GetChemDoc().GetViewSize() * factor;
    if (!std::isfinite(size))
        return static_cast<float>(DataModelOptions::GetMaximumViewSize());
    return static_cast<float>(
        std::clamp(size, DataModelOptions::GetMinimumViewSize(), DataModelOptions::GetMaximumViewSize()));
}

void CMouseTool::Zoom(double factor, bool merge)
{
    CmdZoom zoom(ScaledViewSize(factor));
    RunCommand(zoom, merge, true);
}

int CMouseTool::PickingTolerance()
{
    return GetPickingTolerance();
}

Point3d CMouseTool::ScreenOffsetToModel(double dx, double dy, double dz)
{
    CRenderWGL* renderer = m_view.GetRenderer();
    if (renderer == nullptr)
        return Point3d();
    // Projects the model origin to the screen, shifts its image by the offset and projects back;
    // since it starts at the origin, the result is itself the model offset.
    Point3d origin;
    renderer->ModelToScreen(origin);
    Point3d moved(origin.GetX() + dx, origin.GetY() + dy, origin.GetZ() + dz);
    if (renderer->ScreenToModel(moved) == 0)
        return Point3d();
    return moved;
}

Point2d CMouseTool::ScreenOffsetToModel2d(int x0, int y0, int x, int y)
{
    CRenderWGL* renderer = m_view.GetRenderer();
    if (renderer == nullptr)
        return Point2d();
    Point3d from(x0, y0, 0);
    Point3d to(x, y, 0);
    if (renderer->ScreenToModel2d(from) == 0 || renderer->ScreenToModel2d(to) == 0)
        return Point2d();
    return Point2d(to.GetX() - from.GetX(), to.GetY() - from.GetY());
}
