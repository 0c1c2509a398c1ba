#include "app/shell/CScriptReplayHost.h"

#include "app/shell/ApplicationServices.h"
#include "app/shell/CMainFrame.h"

namespace {

// The shortest pause that looks at the input waiting.
constexpr double lookSeconds = 0.001;

} // namespace

void CScriptReplayHost::ForgetEscape()
{
    PauseSeconds(lookSeconds);
}

bool CScriptReplayHost::EscapePressed()
{
    return !PauseSeconds(lookSeconds);
}

void CScriptReplayHost::Repaint()
{
    if (CMainFrame* frame = GetMainWindow())
        frame->repaint();
}

bool CScriptReplayHost::Wait(int ms)
{
    return PauseSeconds(ms / 1000.0);
}

CViewerDoc* CScriptReplayHost::ActivateDocumentByTitle(const std::string& title)
{
    return ::ActivateDocumentByTitle(title);
}
