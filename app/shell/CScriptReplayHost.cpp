/*
 * Runs a script replay in the windowed program. Between BeginReplay and EndReplay the message,
 * question and yes/no hooks are replaced, so that nothing waits for the user. Each message is
 * collected and echoed to stderr and the status bar. EndReplay puts back the saved hooks and may
 * show the collected messages together.
 */
#include "app/shell/CScriptReplayHost.h"

#include "app/shell/ApplicationServices.h"
#include "app/shell/CMainFrame.h"

#include <QCoreApplication>
#include <QTimer>

#include <iostream>
#include <utility>

namespace {

// The shortest pause that looks at the input waiting.
constexpr double lookSeconds = 0.001;

} // namespace

void CScriptReplayHost::ForgetEscape()
{
    // A minimal pause consumes any input already waiting, including a pending Esc.
    PauseSeconds(lookSeconds);
}

bool CScriptReplayHost::EscapePressed()
{
    // The pause reports false when Esc ended it.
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

void CScriptReplayHost::BeginReplay()
{
    m_messages.clear();
    // The hook it replaces is kept, so EndReplay can reinstall it.
    m_savedMessage = SetMessageHook([this](const std::string& text) {
        std::cerr << text << (text.ends_with('\n') ? "" : "\n") << std::flush;
        if (CMainFrame* frame = GetMainWindow())
            frame->SetStatusText(text);
        m_messages.push_back(text);
    });
    m_savedQuestion = SetQuestionHook([](const std::string&) { return Answer::cancel; });
    m_savedYesNo = SetYesNoHook([](const std::string&) { return false; });
}

void CScriptReplayHost::EndReplay()
{
    // The hooks are restored in the reverse order of their replacement.
    SetYesNoHook(std::move(m_savedYesNo));
    SetQuestionHook(std::move(m_savedQuestion));
    SetMessageHook(std::move(m_savedMessage));
    if (!m_showAfterReplay || m_messages.empty())
        return;
    std::string text;
    // Messages are parted by an empty line: "a" and "b" give "a\n\nb\n". The exchange also empties
    // m_messages for the next replay.
    for (const std::string& message : std::exchange(m_messages, {})) {
        if (!text.empty())
            text += "\n";
        text += message;
        if (!message.ends_with('\n'))
            text += "\n";
    }
    // Once the program is back in its event loop: the replay's document is
    // shown in its window by then.
    QTimer::singleShot(0, QCoreApplication::instance(), [text] { ShowMessage(text); });
}
