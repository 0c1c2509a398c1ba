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

QRect CChildFrame::NormalPlace(const QMdiArea& area) const
{
    const QSize room = area.viewport()->size();
    const QSize size = (room * 3 / 4).expandedTo(usableSize);
    // A title bar below and right of the current window, or at the top left
    // when that would leave the area.
    const QMdiSubWindow* current = area.currentSubWindow();
    if (current == nullptr || current == this || current->isMaximized() || current->isMinimized())
        return QRect(QPoint(0, 0), size);
    const int step = current->contentsMargins().top();
    const QRect next(current->pos() + QPoint(step, step), size);
    return QRect(QPoint(0, 0), room).contains(next) ? next : QRect(QPoint(0, 0), size);
}

void CChildFrame::ActivateFrame()
{
    if (m_firstActivation) {
        m_firstActivation = false;
        // Its view hints at no size. Also the place a maximised window comes
        // back to.
        if (mdiArea() != nullptr)
            setGeometry(NormalPlace(*mdiArea()));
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
