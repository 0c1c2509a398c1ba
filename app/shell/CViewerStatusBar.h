#pragma once
// The main window's status bar: pane 0 for prompts, where a help text stands
// in for the idle prompt, and pane 1, 140 pixels wide or as wide as its text,
// for the selection.

#include <QStatusBar>

#include <string>

class QLabel;

class CViewerStatusBar : public QStatusBar {
public:
    static constexpr const char* idleText = "Ready";

    explicit CViewerStatusBar(QWidget* parent = nullptr);

    void SetHelpText(const std::string& text, bool show = true);
    void ClearHelpText(bool show = true);
    void ShowHelpText();
    // Pane 0 given the idle prompt shows the help text when there is one.
    void SetPaneText(int pane, const std::string& text);
    std::string GetPaneText(int pane) const;

private:
    QLabel* m_prompt;
    QLabel* m_selection;
    std::string m_helpText;
};
