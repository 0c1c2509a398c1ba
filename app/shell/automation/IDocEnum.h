#pragma once
// The documents collection: one document object per open document, the
// newest first.

#include "app/shell/automation/AutomationResult.h"

#include <memory>
#include <string>

class IDocument;
class IViewer;

class IDocEnum {
public:
    virtual ~IDocEnum() = default;

    virtual AutomationResult GetApplication(std::shared_ptr<IViewer>& application) = 0;
    virtual AutomationResult GetParent(std::shared_ptr<IViewer>& parent) = 0;
    virtual AutomationResult GetCount(int& count) = 0;
    // The document titled name, compared with case; null when none is.
    virtual AutomationResult GetDocument(const std::string& name, std::shared_ptr<IDocument>& document) = 0;
    // False, and no object, outside 0 .. Count - 1.
    virtual AutomationResult Item(short index, std::shared_ptr<IDocument>& document) = 0;
    virtual AutomationResult Add(std::shared_ptr<IDocument>& document) = 0;
    // Null when the file could not be read.
    virtual AutomationResult Open(const std::string& path, std::shared_ptr<IDocument>& document) = 0;
    virtual AutomationResult SaveAll() = 0;
    // prompt non-zero asks to save first.
    virtual AutomationResult CloseActiveDocument(int prompt) = 0;
};
