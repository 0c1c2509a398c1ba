/*
 * Turns a left-button drag into zoom commands. From the third drag step on, each move builds a
 * CmdZoom whose factor grows exponentially with the vertical distance from m_point, scaled to the
 * window's smaller side, and runs it merged with the previous step. Releasing the button or
 * resetting the tool ends moving mode and the drag.
 */
#include "app/shell/CZoomTool.h"

#include "app/shell/CViewerView.h"
#include "commands/CmdZoom.h"
#include "renderer/CRenderWGL.h"

#include <algorithm>
#include <cmath>

void CZoomTool::OnMouseMove(unsigned flags, int x, int y)
{
    // Moves with no drag in progress, or without the left button held, are left alone.
    if (m_dragCount == 0 || (flags & leftButton) == 0)
        return;
    CRenderWGL* renderer = m_view.GetRenderer();
    // The first two drag steps zoom nothing; moving mode starts once, at the third.
    if (m_dragCount > 2 && renderer != nullptr) {
        if (m_dragCount == 3)
            m_view.SetMoving(true);
        const CSize& size = renderer->GetWindowSize();
        const int smaller = std::min(size.cx, size.cy);
        // A window too small to measure a drag in zooms nothing.
        if (smaller > 0) {
            // Every step merges, the first too, as the wheel's do.
            CmdZoom zoom(ScaledViewSize(std::exp((y - m_point.y) * m_zoomRate / smaller)));
            RunCommand(zoom, true, false);
        }
    }
    CMouseTool::OnMouseMove(flags, x, y);
}

void CZoomTool::OnLButtonUp(unsigned flags, int x, int y)
{
    if (m_dragCount == 0)
        return;
    m_point = CPoint(x, y);
    // The click selection uses the press point, not the release point.
    ClickSelect(flags, m_pressPoint.x, m_pressPoint.y);
    CMouseTool::OnLButtonUp(flags, x, y);
    m_view.SetMoving(false);
    FinishDrag();
}

void CZoomTool::Reset(bool releaseCapture)
{
    // A drag still in progress is finished before the base reset.
    if (m_dragCount > 0)
        FinishDrag();
    CMouseTool::Reset(releaseCapture);
}
