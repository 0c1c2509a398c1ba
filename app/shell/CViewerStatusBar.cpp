/*
 * Pane 0 shows either a prompt or the stored help text, which is kept apart from the label. A help
 * text set without showing waits until ShowHelpText runs or pane 0 is given the idle prompt. Pane
 * 1 is written and read directly.
 */
#include "app/shell/CViewerStatusBar.h"

#include <QLabel>

CViewerStatusBar::CViewerStatusBar(QWidget* parent)
    : QStatusBar(parent), m_prompt(new QLabel(idleText, this)), m_selection(new QLabel(this))
{
    setObjectName("status bar");
    // A long hint is cut at the window's edge rather than widening it.
    m_prompt->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    addWidget(m_prompt, 1);
    // 140 pixels, wider while its text needs it.
    m_selection->setMinimumWidth(140);
    addPermanentWidget(m_selection);
}

void CViewerStatusBar::SetHelpText(const std::string& text, bool show)
{
    m_helpText = text;
    if (show)
        ShowHelpText();
}

void CViewerStatusBar::ClearHelpText(bool show)
{
    SetHelpText({}, show);
}

void CViewerStatusBar::ShowHelpText()
{
    // An empty help text means the idle prompt is shown.
    m_prompt->setText(QString::fromStdString(m_helpText.empty() ? idleText : m_helpText));
}

void CViewerStatusBar::SetPaneText(int pane, const std::string& text)
{
    // Any pane other than 0 goes to the selection label, so pane 2 or -1 writes pane 1.
    if (pane == 0 && text == idleText)
        ShowHelpText();
    else
        (pane == 0 ? m_prompt : m_selection)->setText(QString::fromStdString(text));
}

std::string CViewerStatusBar::GetPaneText(int pane) const
{
    return (pane == 0 ? m_prompt : m_selection)->text().toStdString();
}
