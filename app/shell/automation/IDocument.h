#pragma once
// One open document of the automation model.

#include "app/shell/automation/AutomationResult.h"

#include <memory>
#include <string>

class IDocEnum;
class IGLView;
class IGridView;
class IStereoView;
class ITreeView;
class IViewer;

class IDocument {
public:
    virtual ~IDocument() = default;

    virtual AutomationResult GetApplication(std::shared_ptr<IViewer>& application) = 0;
    virtual AutomationResult GetParent(std::shared_ptr<IDocEnum>& parent) = 0;
    // The visible objects of the class of that common name.
    virtual AutomationResult GetNumberOfObjects(const std::string& type, int& count) = 0;
    // Opens filePath in a window of its own; success 1 when it opened or was
    // open already.
    virtual AutomationResult Open(const std::string& filePath, int& success) = 0;
    virtual AutomationResult Save() = 0;
    // type is the extension that names the format.
    virtual AutomationResult SaveAs(const std::string& path, const std::string& type) = 0;
    // prompt non-zero asks to save first.
    virtual AutomationResult Close(int prompt) = 0;
    virtual AutomationResult GetName(std::string& name) = 0;
    virtual AutomationResult SetName(const std::string& name) = 0;
    virtual AutomationResult Activate() = 0;
    // Runs one script line; info is its result text joined with ",".
    virtual AutomationResult DoCommand(const std::string& command, std::string& info) = 0;
    // Opens the window first when the document has none of the kind.
    virtual AutomationResult Get3DView(std::shared_ptr<IGLView>& view) = 0;
    virtual AutomationResult GetHierarchyView(std::shared_ptr<ITreeView>& view) = 0;
    // The program has no table and no stereo window of its own: null.
    virtual AutomationResult GetTableView(std::shared_ptr<IGridView>& view) = 0;
    virtual AutomationResult Cut() = 0;
    virtual AutomationResult Copy() = 0;
    virtual AutomationResult Paste() = 0;
    virtual AutomationResult GetStereoView(std::shared_ptr<IStereoView>& view) = 0;
};
