/*
 * Drag handling for the translate tool: each move runs a command that shifts the view, or with
 * Ctrl the selection, by the mouse's offset scaled from pixels to model size; the release ends the
 * drag and applies a click selection.
 */
#include "app/shell/CTranslateTool.h"

#include "app/shell/CViewerView.h"
#include "commands/CmdTranslate.h"
#include "commands/CmdTranslateSelection.h"
#include "datamodel/objects/ChemDoc.h"
#include "renderer/CRenderWGL.h"

#include <algorithm>

using namespace Orlun_MolecularDataModel;

void CTranslateTool::OnMouseMove(unsigned flags, int x, int y)
{
    // Nothing moves without a drag under way and the left button still held.
    if (m_dragCount == 0 || (flags & leftButton) == 0)
        return;
    CRenderWGL* renderer = m_view.GetRenderer();
    // Moves start only once the drag count is above 2. At 3 the view is marked moving; later
    // counts pass merge as true to RunCommand.
    if (m_dragCount > 2 && renderer != nullptr) {
        if (m_dragCount == 3)
            m_view.SetMoving(true);
        const CSize& size = renderer->GetWindowSize();
        const double viewSize = m_view.GetDocument().GetChemDoc().GetViewSize();
        const bool merge = m_dragCount > 3;
        const bool shift = (flags & shiftKey) != 0;
        const int dx = x - m_point.x;
        const int dy = y - m_point.y;
        if ((flags & controlKey) != 0) {
            const double larger = std::max(size.cx, size.cy);
            // Ctrl+Shift turns the vertical offset into depth. For an 800×600 window, view size 10
            // and dy 40, that is 40·10/(2·800) = 0.25.
            const Point3d offset = shift ? ScreenOffsetToModel(0, 0, larger > 0 ? dy * viewSize / (2 * larger) : 0)
                                         : ScreenOffsetToModel(dx, dy, 0);
            CmdTranslateSelection move(offset);
            move.Set2DTranslation(ScreenOffsetToModel2d(m_point.x, m_point.y, x, y), Point2d(x, y), false);
            RunCommand(move, merge, false);
        } else if (const int smaller = std::min(size.cx, size.cy); smaller > 0) {
            // With a 600-pixel smaller side and view size 10, a 60-pixel dx moves 1.0; dy is
            // negated. This local x is the scaled offset, not the mouse x.
            const double scale = viewSize / smaller;
            const float x = static_cast<float>(dx * scale);
            CmdTranslate move = shift ? CmdTranslate(0, 0, x) : CmdTranslate(x, static_cast<float>(-dy * scale), 0);
            RunCommand(move, merge, false);
        }
    }
    CMouseTool::OnMouseMove(flags, x, y);
}

void CTranslateTool::OnLButtonUp(unsigned flags, int x, int y)
{
    if (m_dragCount == 0)
        return;
    // The release point is stored before ClickSelect runs.
    m_point = CPoint(x, y);
    ClickSelect(flags, x, y);
    CMouseTool::OnLButtonUp(flags, x, y);
    m_view.SetMoving(false);
    FinishDrag();
}

void CTranslateTool::Reset(bool releaseCapture)
{
    if (m_dragCount > 0)
        FinishDrag();
    CMouseTool::Reset(releaseCapture);
}
