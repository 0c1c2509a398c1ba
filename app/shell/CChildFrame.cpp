#include "app/shell/CChildFrame.h"

#include <QCloseEvent>
#include <QMdiArea>

CChildFrame::CChildFrame(CViewerDoc& doc, DocTemplate& docTemplate, QWidget* view, CCmdTarget* viewTarget)
    : m_doc(&doc), m_template(docTemplate), m_viewTarget(viewTarget)
{
    setWidget(view);
    setWindowTitle(QString::fromStdString(doc.GetTitle()));
    doc.AddFrame(this);
}

CChildFrame::~CChildFrame()
{
    if (!m_firstActivation)
        --s_activatedFrames;
    if (m_doc != nullptr)
        m_doc->RemoveFrame(this);
}

bool CChildFrame::OnCmdMsg(unsigned id, CCmdUI* ui)
{
    if (m_viewTarget != nullptr && m_viewTarget->OnCmdMsg(id, ui))
        return true;
    return CCmdTarget::OnCmdMsg(id, ui);
}

void CChildFrame::ActivateFrame()
{
    if (m_firstActivation) {
        m_firstActivation = false;
        if (++s_activatedFrames == 1)
            showMaximized();
        else
            show();
    } else if (isHidden()) {
        show();
    }
    if (mdiArea() != nullptr)
        mdiArea()->setActiveSubWindow(this);
}

void CChildFrame::DestroyFrame()
{
    if (m_doc != nullptr)
        m_doc->RemoveFrame(this);
    m_doc = nullptr;
    // The view goes now, while its document still exists; the frame itself
    // may be inside its own event handler.
    QWidget* view = widget();
    m_viewTarget = nullptr;
    setWidget(nullptr);
    delete view;
    hide();
    deleteLater();
}

void CChildFrame::closeEvent(QCloseEvent* event)
{
    if (m_doc == nullptr) {
        event->accept();
        return;
    }
    const bool last = m_doc->GetFrameCount() == 1;
    if (last && !m_doc->SaveModified()) {
        event->ignore();
        return;
    }
    event->accept();
    if (last)
        m_doc->OnCloseDocument();
    else
        DestroyFrame();
}
