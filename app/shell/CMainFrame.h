#pragma once
// The main window: the documents' windows in a multiple-document area, the
// menus, and the start of every command's route (the active child frame, then
// the main window, then the application). Files dropped on it open as File >
// Open opens them.

#include "app/shell/CCmdTarget.h"

#include <QMainWindow>

#include <functional>
#include <string>

class CChildFrame;
class CViewerDoc;
class QAction;
class QMdiArea;
class QMenu;

class CMainFrame : public QMainWindow, public CCmdTarget {
public:
    // application: the last target of the route; may be null.
    explicit CMainFrame(CCmdTarget* application = nullptr);
    ~CMainFrame() override;

    QMdiArea* GetMdiArea() const { return m_mdiArea; }
    CChildFrame* GetActiveFrame() const;
    CViewerDoc* GetActiveDocument() const;

    bool OnCmdMsg(unsigned id, CCmdUI* ui) override;
    // Runs id's handler along the route; an exception it throws is shown.
    // False when no target has a handler.
    bool RunCommand(unsigned id);
    // The route's state rule for the action's command; no target with the
    // command disables it.
    void UpdateCommandUI(QAction* action);
    // Every item of the window: the idle turn after input runs this.
    void UpdateAllCommandUI();
    // The menu item of id; null when there is none.
    QAction* FindAction(unsigned id) const;

    // What opens a dropped file; what decides whether the window may close.
    void SetFileOpener(std::function<void(const std::string& path)> opener) { m_fileOpener = std::move(opener); }
    void SetCloseCheck(std::function<bool()> check) { m_closeCheck = std::move(check); }

protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateMenus();
    void OnWindowNew();

    QMdiArea* m_mdiArea;
    CCmdTarget* m_application;
    std::function<void(const std::string&)> m_fileOpener;
    std::function<bool()> m_closeCheck;
    QMetaObject::Connection m_activation;
};
