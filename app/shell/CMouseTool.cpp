#include "app/shell/CMouseTool.h"

#include "app/shell/CViewerView.h"

void CMouseTool::Reset(bool releaseCapture)
{
    m_view.SetMoving(false);
    if (releaseCapture)
        m_view.ReleaseCapture();
}
