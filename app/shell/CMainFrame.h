#pragma once
// The main window: the documents' windows in a multiple-document area, the
// menus, and the start of every command's route (the active child frame, then
// the main window, then the application). Files dropped on it open as File >
// Open opens them.

#include "app/shell/CCmdTarget.h"
#include "app/shell/IViewerPlugIn.h"

#include <QMainWindow>
#include <QPointer>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class CChildFrame;
class CPlugInManager;
class CQRTToolBar;
class CViewerStatusBar;
class QMdiSubWindow;
class QSettings;
class CViewerDoc;
class DocTemplate;
class QAction;
class QMdiArea;
class QMenu;

class CMainFrame : public QMainWindow, public CCmdTarget, public IPlugInSite {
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
    // Every item of the window and the windows' names: the idle turn after
    // input runs this.
    void UpdateAllCommandUI();
    // The menu item of id; null when there is none.
    QAction* FindAction(unsigned id) const;

    // What opens a dropped file; what decides whether the window may close.
    void SetFileOpener(std::function<void(const std::string& path)> opener) { m_fileOpener = std::move(opener); }
    void SetCloseCheck(std::function<bool()> check) { m_closeCheck = std::move(check); }
    // Every close (title bar, menu, a script's exit) leaves full screen, hands
    // the normal placement to keepPlacement, asks the close check (which may
    // cancel), then calls saveLayout.
    void SetCloseStores(std::function<void(const QByteArray& placement)> keepPlacement,
                        std::function<void()> saveLayout)
    {
        m_keepPlacement = std::move(keepPlacement);
        m_saveLayout = std::move(saveLayout);
    }

    // New Stereo 3D Window opens a window of this template on the active
    // document; stereo: whether the display gives stereo buffers (asked of
    // the display when not set).
    void SetStereoTemplate(DocTemplate* stereoTemplate) { m_stereoTemplate = stereoTemplate; }
    void SetHardwareStereo(std::function<bool()> stereo) { m_hardwareStereo = std::move(stereo); }

    CViewerStatusBar* GetStatusBar() const { return m_statusBar; }
    CPlugInManager& GetPlugInManager() const { return *m_plugIns; }
    // A toolbar for plug-in buttons, owned by the plug-in manager.
    CQRTToolBar& AddPlugInToolbar(const std::string& name);

    bool IsSuitable(Orlun_MolecularDataModel::Command* command) override;
    bool Execute(Orlun_MolecularDataModel::Command* command) override;
    // Pane 1 from the active document's selection count; kept while the
    // document's update-view option is off.
    void UpdateSelectionPane();
    void ShowStatusBar(bool show);
    // In full screen the toolbar comes back when full screen ends.
    void ShowMainToolbar(bool show);
    void ShowToolPalette(bool show);
    // Bars the program does not have: no effect.
    void ShowBuilderBar(bool) {}
    void ShowAnimationBar(bool) {}
    void ShowFeatureBar(bool) {}
    void SetHelpText(const std::string& text);
    void SetStatusText(const std::string& text);
    // Shows the third newline-separated part of a tool's description.
    void ShowToolHelp(const std::string& description);

    // 0 tiles the document windows horizontally (one above the other), 1
    // vertically (side by side), anything else cascades them; each keeps a
    // usable size while the area has room for it.
    void ArrangeWindows(int mode);

    void ToggleFullScreen();
    bool IsFullScreen() const { return m_fullScreen; }
    // In full screen, point is the screen's size as a point of window's
    // coordinates.
    bool IsFullScreen(const QWidget& window, QPoint& point) const;
    // The status prompt of a command: a plug-in's text; the menus have none.
    std::string GetMessageString(unsigned id) const;
    // Plug-in commands, shown under "Plug-ins" in the menu of Clean Structure
    // while not empty.
    QMenu& GetPlugInMenu() const { return *m_plugInMenu; }
    // A menu about to open: its items' states, and the plug-ins' submenu.
    void OnShowPopupMenu(QMenu& menu);

    // "Tree Tools" is shown while a hierarchy view exists.
    void OnHierarchyViewCreated();
    void OnHierarchyViewDestroyed();
    // 1 select, 0 visibility: what clicks in the hierarchy views do.
    int GetTreeMode() const { return m_treeMode; }
    void SetTreeMode(int mode) { m_treeMode = mode; }
    // The template New Hierarchy Window makes its frames with; may be null.
    void SetHierarchyTemplate(DocTemplate* hierarchyTemplate) { m_hierarchyTemplate = hierarchyTemplate; }

    // Buttons named as the menus name their commands.
    void SetToolbarCommands(CQRTToolBar& toolbar, const std::vector<unsigned>& commands);
    // The commands of the menus and of the toolbar menu, with their texts,
    // in menu order.
    struct MenuCommand {
        unsigned id;
        std::string text;
    };
    std::vector<MenuCommand> GetMenuCommands() const;

    // A user toolbar on the next free number; null when all are taken.
    CQRTToolBar* CreateNewToolbar(const std::string& name);
    // Each toolbar's number, name and commands under "Toolbars"; false when
    // the list is missing or unreadable (a first start).
    bool LoadToolbarStates(QSettings& settings);
    void SaveToolbarStates(QSettings& settings) const;
    // The toolbars and their docking under "ToolBars"; on a first start the
    // rarely used commands leave the toolbars.
    void LoadLayout(QSettings& settings);
    void SaveLayout(QSettings& settings) const;

protected:
    // Right-clicking a toolbar or the menu bar shows the toolbar menu.
    QMenu* createPopupMenu() override;
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

private:
    void CreateMenus();
    void CreateToolbars();
    // Docks the toolbar; its buttons run their commands along the route.
    void AttachToolbar(CQRTToolBar& toolbar, Qt::ToolBarArea area);
    // Buttons named as the menus name their commands.
    void FillToolbarMenu(QMenu& menu);
    // The buttons of the classes' commands become plug-in buttons.
    void AddPlugInButtons(CQRTToolBar& toolbar, const std::map<unsigned, std::string>& classes);
    bool OnToolbarCommand(unsigned id, CCmdUI* ui);
    void OnWindowNew();
    // Each document window is named by its document's title, followed by
    // ":1", ":2"... in the order they opened when the document has several.
    void UpdateFrameTitles();
    // The Window menu's list of the open windows, made afresh as it opens.
    void FillWindowList();
    // The views of the windows losing and gaining the activation learn of it.
    void OnChildActivated(QMdiSubWindow* child);
    // The active document's hierarchy window beside its 3-D window.
    void OnNewHierarchyWindow();
    void OnNewStereoWindow();
    void OnCustomize();
    void EnterFullScreen();
    void LeaveFullScreen();

    QMdiArea* m_mdiArea;
    CCmdTarget* m_application;
    std::function<void(const std::string&)> m_fileOpener;
    std::function<bool()> m_closeCheck;
    std::function<void(const QByteArray&)> m_keepPlacement;
    std::function<void()> m_saveLayout;
    DocTemplate* m_stereoTemplate = nullptr;
    std::function<bool()> m_hardwareStereo;
    QMetaObject::Connection m_activation;

    CViewerStatusBar* m_statusBar;
    QMenu* m_plugInMenu;
    std::unique_ptr<CPlugInManager> m_plugIns;
    CQRTToolBar* m_windowTools = nullptr;
    CQRTToolBar* m_fullScreenTools = nullptr;
    CQRTToolBar* m_treeTools = nullptr;
    CQRTToolBar* m_mainTools = nullptr;
    CQRTToolBar* m_toolPalette = nullptr;
    CQRTToolBar* m_animationTools = nullptr;
    QMenu* m_windowMenu = nullptr;
    // The window whose view was last told of its activation.
    QPointer<QMdiSubWindow> m_activeChild;
    int m_hierarchyViews = 0;
    int m_treeMode = 1;
    DocTemplate* m_hierarchyTemplate = nullptr;

    bool m_fullScreen = false;
    // Weak: the child may close while full screen is on.
    QPointer<QMdiSubWindow> m_fullScreenChild;
    QRect m_normalGeometry;
    bool m_wasMaximized = false;
    struct ChildPlacement {
        QPointer<QMdiSubWindow> child;
        QRect geometry;
        Qt::WindowStates state;
    };
    std::vector<ChildPlacement> m_childPlacements;
};
