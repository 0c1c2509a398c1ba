#pragma once
// Script replay in the windowed program: Esc is seen through the pause's
// input filter (other input is dropped while a script plays), the main
// window is painted at once, and documents are found by their titles.

#include "app/shell/PlayScript.h"

class CScriptReplayHost : public ReplayHost {
public:
    void ForgetEscape() override;
    bool EscapePressed() override;
    void Repaint() override;
    bool Wait(int ms) override;
    CViewerDoc* ActivateDocumentByTitle(const std::string& title) override;
};
