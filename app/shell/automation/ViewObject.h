#pragma once
// A view object: a document's 3-D or hierarchy window, acted on through its
// frame while the view is open (held weakly).

#include "app/shell/automation/AutomationObject.h"
#include "app/shell/automation/IGLView.h"
#include "app/shell/automation/ITreeView.h"

#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

class CViewerView;
class DocumentObject;
class QMdiSubWindow;
class ViewerObject;

class ViewObject : public IGLView, public ITreeView, public AutomationObject {
public:
    ViewObject(QWidget& view, std::weak_ptr<DocumentObject> parent, std::weak_ptr<ViewerObject> application);

    // Null once the view has closed or was closed through this object.
    QWidget* GetView() const { return m_view.data(); }

    AutomationResult GetApplication(std::shared_ptr<IViewer>& application) override;
    AutomationResult GetParent(std::shared_ptr<IDocument>& parent) override;
    AutomationResult SetSize(short cx, short cy) override;
    AutomationResult SetLocation(short x, short y) override;
    // Makes this view's window the active one, then prints the active view.
    AutomationResult PrintView() override;
    // Asks the window to close (its document asks to save when it is the
    // last one) and forgets the view.
    AutomationResult Close() override;
    AutomationResult Maximize() override;
    AutomationResult Minimize() override;

    // What prints the active 3-D view: its print dialog, then the page.
    // Tests replace it.
    static inline std::function<void(CViewerView&)> printActiveView;

private:
    // The window around the view while it is open and this object may act,
    // else null.
    QMdiSubWindow* Frame() const;

    QPointer<QWidget> m_view;
    std::weak_ptr<DocumentObject> m_parent;
    std::weak_ptr<ViewerObject> m_application;
};
