#pragma once
// Script replay in the windowed program: Esc is seen through the pause's
// input filter (other input is dropped while a script plays), the main
// window is painted at once, and documents are found by their titles.
//
// While a replay runs no dialog waits for the user: each message goes at
// once to stderr and the status bar, each question is answered No (Cancel
// where it offers one). Once the replay has ended, its messages are shown
// together in one box, unless the program exits after its script.

#include "app/shell/MessageBox.h"
#include "app/shell/PlayScript.h"

#include <functional>
#include <string>
#include <vector>

class CScriptReplayHost : public ReplayHost {
public:
    void ForgetEscape() override;
    bool EscapePressed() override;
    void Repaint() override;
    bool Wait(int ms) override;
    CViewerDoc* ActivateDocumentByTitle(const std::string& title) override;
    void BeginReplay() override;
    void EndReplay() override;

    // Off when the program exits after its script: stderr has the messages.
    void SetShowMessagesAfterReplay(bool show) { m_showAfterReplay = show; }

private:
    bool m_showAfterReplay = true;
    std::vector<std::string> m_messages;
    MessageHook m_savedMessage;
    QuestionHook m_savedQuestion;
    std::function<bool(const std::string&)> m_savedYesNo;
};
