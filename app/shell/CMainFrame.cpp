#include "app/shell/CMainFrame.h"

#include "app/shell/CViewerView.h"

#include <QMdiArea>
#include <QMdiSubWindow>

CMainFrame::CMainFrame() : m_mdiArea(new QMdiArea(this))
{
    setCentralWidget(m_mdiArea);
    setWindowTitle("Calyxor");
    resize(800, 600);
}

CViewerView* CMainFrame::OpenView(CViewerDoc& doc, const QString& title)
{
    auto* view = new CViewerView(doc);
    QMdiSubWindow* child = m_mdiArea->addSubWindow(view);
    child->setAttribute(Qt::WA_DeleteOnClose);
    child->setWindowTitle(title);
    child->showMaximized();
    return view;
}
