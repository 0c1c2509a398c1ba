#pragma once
// A document object: acts on its document while it is open, held weakly, and
// keeps one object for each kind of view, made when first asked for.

#include "app/shell/automation/AutomationObject.h"
#include "app/shell/automation/IDocument.h"

#include <QPointer>

#include <memory>

class CViewerDoc;
class DocEnumObject;
class QWidget;
class ViewObject;
class ViewerObject;

class DocumentObject : public IDocument, public AutomationObject, public std::enable_shared_from_this<DocumentObject> {
public:
    DocumentObject(CViewerDoc& doc, std::weak_ptr<DocEnumObject> parent, std::weak_ptr<ViewerObject> application);
    ~DocumentObject() override;

    // The view objects too.
    void Disconnect() override;
    // Null once the document has closed.
    CViewerDoc* GetViewerDoc() const { return m_doc.data(); }

    AutomationResult GetApplication(std::shared_ptr<IViewer>& application) override;
    AutomationResult GetParent(std::shared_ptr<IDocEnum>& parent) override;
    // False, with 0, for a name no class has.
    AutomationResult GetNumberOfObjects(const std::string& type, int& count) override;
    AutomationResult Open(const std::string& filePath, int& success) override;
    AutomationResult Save() override;
    // False when cancelled or failed (the message was shown).
    AutomationResult SaveAs(const std::string& path, const std::string& type) override;
    AutomationResult Close(int prompt) override;
    AutomationResult GetName(std::string& name) override;
    AutomationResult SetName(const std::string& name) override;
    AutomationResult Activate() override;
    // One undo step per line.
    AutomationResult DoCommand(const std::string& command, std::string& info) override;
    AutomationResult Get3DView(std::shared_ptr<IGLView>& view) override;
    AutomationResult GetHierarchyView(std::shared_ptr<ITreeView>& view) override;
    AutomationResult GetTableView(std::shared_ptr<IGridView>& view) override;
    AutomationResult Cut() override;
    AutomationResult Copy() override;
    AutomationResult Paste() override;
    AutomationResult GetStereoView(std::shared_ptr<IStereoView>& view) override;

private:
    // The document while this object may act on it, else null.
    CViewerDoc* Document() const;
    // This document made the main window's active one; false when it could
    // not be.
    bool ActivateDocument(CViewerDoc& doc) const;
    // Keeps held the object of view, made anew when the view changed.
    std::shared_ptr<ViewObject>& ObjectOf(std::shared_ptr<ViewObject>& held, QWidget* view);

    // Counts of visible objects by class name, kept while the document's
    // change count and tree stay: a walk of a large tree takes milliseconds.
    struct VisibleCounts;
    std::unique_ptr<VisibleCounts> m_visibleCounts;
    QPointer<CViewerDoc> m_doc;
    std::weak_ptr<DocEnumObject> m_parent;
    std::weak_ptr<ViewerObject> m_application;
    std::shared_ptr<ViewObject> m_3DView;
    std::shared_ptr<ViewObject> m_hierarchyView;
};
