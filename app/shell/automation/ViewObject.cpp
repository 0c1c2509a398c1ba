/*
 * Wraps one view widget for automation. Each window operation first finds the sub-window frame
 * around the view by walking up the view's parents, and fails when CanCall refuses, the view is
 * gone, or no frame encloses it. The parent document and application objects are held only weakly,
 * so GetParent and GetApplication fail once those objects have been released instead of keeping
 * them alive.
 */
#include "app/shell/automation/ViewObject.h"

#include "app/shell/ApplicationServices.h"
#include "app/shell/CViewerView.h"
#include "app/shell/automation/DocumentObject.h"
#include "app/shell/automation/ViewerObject.h"

#include <QMdiArea>
#include <QMdiSubWindow>

ViewObject::ViewObject(QWidget& view, std::weak_ptr<DocumentObject> parent, std::weak_ptr<ViewerObject> application)
    : m_view(&view), m_parent(std::move(parent)), m_application(std::move(application))
{
}

QMdiSubWindow* ViewObject::Frame() const
{
    if (!CanCall())
        return nullptr;
    // The view may sit inside other widgets, so each parent in turn is tried until a QMdiSubWindow
    // is found.
    for (QWidget* window = m_view; window != nullptr; window = window->parentWidget()) {
        if (auto* frame = qobject_cast<QMdiSubWindow*>(window))
            return frame;
    }
    return nullptr;
}

AutomationResult ViewObject::GetApplication(std::shared_ptr<IViewer>& application)
{
    std::shared_ptr<ViewerObject> viewer = m_application.lock();
    if (!CanCall() || viewer == nullptr)
        return AutomationResult::Failed;
    application = std::move(viewer);
    return AutomationResult::Ok;
}

AutomationResult ViewObject::GetParent(std::shared_ptr<IDocument>& parent)
{
    std::shared_ptr<DocumentObject> document = m_parent.lock();
    if (!CanCall() || document == nullptr)
        return AutomationResult::Failed;
    parent = std::move(document);
    return AutomationResult::Ok;
}

AutomationResult ViewObject::SetSize(short cx, short cy)
{
    QMdiSubWindow* frame = Frame();
    if (frame == nullptr)
        return AutomationResult::Failed;
    // The frame is restored first so that the new size applies to a normal window rather than to
    // one held maximised or minimised.
    frame->showNormal();
    frame->resize(cx, cy);
    frame->raise();
    return AutomationResult::Ok;
}

AutomationResult ViewObject::SetLocation(short x, short y)
{
    QMdiSubWindow* frame = Frame();
    if (frame == nullptr)
        return AutomationResult::Failed;
    frame->showNormal();
    frame->move(x, y);
    return AutomationResult::Ok;
}

AutomationResult ViewObject::PrintView()
{
    QMdiSubWindow* frame = Frame();
    if (frame == nullptr || frame->mdiArea() == nullptr)
        return AutomationResult::Failed;
    // The main window prints its active view: this one.
    frame->mdiArea()->setActiveSubWindow(frame);
    CViewerView* active = GetActiveView();
    // Activation may not take effect, or the active view may be a different one; printing goes
    // ahead only when the active view is this very widget.
    if (active == nullptr || active != m_view)
        return AutomationResult::Failed;
    if (printActiveView)
        printActiveView(*active);
    else
        active->OnFilePrint();
    return AutomationResult::Ok;
}

AutomationResult ViewObject::Close()
{
    QMdiSubWindow* frame = Frame();
    if (frame == nullptr)
        return AutomationResult::Failed;
    // The close is queued so that it, and any save prompt it raises, runs after this call has
    // returned. m_view is cleared at once, so later calls on this object fail straight away.
    QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection);
    m_view = nullptr;
    return AutomationResult::Ok;
}

AutomationResult ViewObject::Maximize()
{
    QMdiSubWindow* frame = Frame();
    if (frame == nullptr)
        return AutomationResult::Failed;
    frame->showMaximized();
    frame->repaint();
    return AutomationResult::Ok;
}

AutomationResult ViewObject::Minimize()
{
    QMdiSubWindow* frame = Frame();
    if (frame == nullptr)
        return AutomationResult::Failed;
    frame->showMinimized();
    frame->repaint();
    return AutomationResult::Ok;
}
