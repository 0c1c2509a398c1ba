#pragma once
// The application object: the main window, its bars and status texts, and
// the documents collection, made with it and disconnected when it goes.

#include "app/shell/automation/AutomationObject.h"
#include "app/shell/automation/IViewer.h"

#include <memory>

class DocEnumObject;

class ViewerObject : public IViewer, public AutomationObject, public std::enable_shared_from_this<ViewerObject> {
public:
    static std::shared_ptr<ViewerObject> Create();
    ~ViewerObject() override;
    ViewerObject(const ViewerObject&) = delete;
    ViewerObject& operator=(const ViewerObject&) = delete;

    void Disconnect() override;

    AutomationResult GetVisible(int& visible) override;
    AutomationResult SetVisible(int visible) override;
    AutomationResult GetIconic(int& iconic) override;
    AutomationResult SetIconic(int iconic) override;
    AutomationResult GetDocuments(std::shared_ptr<IDocEnum>& documents) override;
    AutomationResult GetActiveDocument(std::shared_ptr<IDocument>& document) override;
    AutomationResult SetDisplayStatusBar(int show) override;
    // The program has no builder, animation or feature bar: nothing happens.
    AutomationResult SetDisplayBuilderBar(int show) override;
    // In full screen the bar comes back when full screen ends, whatever show.
    AutomationResult SetDisplayToolBar(int show) override;
    AutomationResult SetDisplayToolPalette(int show) override;
    AutomationResult SetDisplayAnimationBar(int show) override;
    AutomationResult SetDisplayFeatureBar(int show) override;
    // Closes the main window as its close box does, asking for the modified
    // documents; this object is disconnected either way.
    AutomationResult Quit() override;
    AutomationResult GetSize(short& cx, short& cy) override;
    AutomationResult SetSize(short cx, short cy, int& success) override;
    AutomationResult GetLocation(short& x, short& y) override;
    AutomationResult SetLocation(short x, short y, int& success) override;
    // On the active document; nothing without one.
    AutomationResult Undo() override;
    AutomationResult Redo() override;
    AutomationResult New(const std::string& title, std::shared_ptr<IDocument>& document) override;
    // Horizontal: the windows one above the other; vertical: side by side.
    AutomationResult TileHorizontal() override;
    AutomationResult TileVertical() override;
    AutomationResult Cascade() override;
    AutomationResult DisplayMessageBox(const std::string& message) override;
    AutomationResult DisplayHelpText(const std::string& text) override;
    AutomationResult DisplayStatusText(const std::string& text) override;
    AutomationResult GetFullScreen(int& fullScreen) override;
    // Nothing when already in the state asked for.
    AutomationResult SetFullScreen(int fullScreen) override;

private:
    ViewerObject() = default;
    // The main window's ArrangeWindows.
    AutomationResult Arrange(int mode);

    std::shared_ptr<DocEnumObject> m_documents;
};
