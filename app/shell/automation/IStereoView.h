#pragma once
// A stereo view window: declared only, no object implements it.

#include "app/shell/automation/AutomationResult.h"

#include <memory>

class IDocument;
class IViewer;

class IStereoView {
public:
    virtual ~IStereoView() = default;

    virtual AutomationResult GetApplication(std::shared_ptr<IViewer>& application) = 0;
    virtual AutomationResult GetParent(std::shared_ptr<IDocument>& parent) = 0;
    // The window's size and place in the main window.
    virtual AutomationResult SetSize(short cx, short cy) = 0;
    virtual AutomationResult SetLocation(short x, short y) = 0;
    virtual AutomationResult PrintView() = 0;
    virtual AutomationResult Close() = 0;
    virtual AutomationResult Maximize() = 0;
    virtual AutomationResult Minimize() = 0;
};
