/*
 * A stateless abstract interface. Each method reports success or failure through its
 * AutomationResult return and hands values back through reference parameters, so a caller checks
 * the result before reading them. Yes/no values travel as int; the ViewerObject implementation
 * reads any non-zero as true and writes back 0 or 1. Window sizes and positions travel as short,
 * so that implementation clamps larger pixel values into the short range.
 */
#pragma once
// The application object of the automation model: the main window, the
// documents collection and the active document.

#include "app/shell/automation/AutomationResult.h"

#include <memory>
#include <string>

class IDocEnum;
class IDocument;

class IViewer {
public:
    virtual ~IViewer() = default;

    virtual AutomationResult GetVisible(int& visible) = 0;
    virtual AutomationResult SetVisible(int visible) = 0;
    virtual AutomationResult GetIconic(int& iconic) = 0;
    virtual AutomationResult SetIconic(int iconic) = 0;
    virtual AutomationResult GetDocuments(std::shared_ptr<IDocEnum>& documents) = 0;
    // Null when no document is active.
    virtual AutomationResult GetActiveDocument(std::shared_ptr<IDocument>& document) = 0;
    virtual AutomationResult SetDisplayStatusBar(int show) = 0;
    virtual AutomationResult SetDisplayBuilderBar(int show) = 0;
    virtual AutomationResult SetDisplayToolBar(int show) = 0;
    virtual AutomationResult SetDisplayToolPalette(int show) = 0;
    virtual AutomationResult SetDisplayAnimationBar(int show) = 0;
    virtual AutomationResult SetDisplayFeatureBar(int show) = 0;
    virtual AutomationResult Quit() = 0;
    // In ViewerObject, cx and cy include the window border, the same measure SetSize takes, so a
    // size that was read can be written back unchanged.
    virtual AutomationResult GetSize(short& cx, short& cy) = 0;
    virtual AutomationResult SetSize(short cx, short cy, int& success) = 0;
    virtual AutomationResult GetLocation(short& x, short& y) = 0;
    virtual AutomationResult SetLocation(short x, short y, int& success) = 0;
    virtual AutomationResult Undo() = 0;
    virtual AutomationResult Redo() = 0;
    // Adds a document to the collection, then gives it title. If either step fails, its result is
    // returned and document is left unset.
    virtual AutomationResult New(const std::string& title, std::shared_ptr<IDocument>& document) = 0;
    virtual AutomationResult TileHorizontal() = 0;
    virtual AutomationResult TileVertical() = 0;
    virtual AutomationResult Cascade() = 0;
    virtual AutomationResult DisplayMessageBox(const std::string& message) = 0;
    virtual AutomationResult DisplayHelpText(const std::string& text) = 0;
    virtual AutomationResult DisplayStatusText(const std::string& text) = 0;
    virtual AutomationResult GetFullScreen(int& fullScreen) = 0;
    virtual AutomationResult SetFullScreen(int fullScreen) = 0;
};
