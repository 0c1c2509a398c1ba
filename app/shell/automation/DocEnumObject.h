#pragma once
// The documents collection: a document object per open document of the 3-D
// template, brought up to date before it answers: objects of new documents
// go to the front, those of closed ones are disconnected and dropped.

#include "app/shell/automation/AutomationObject.h"
#include "app/shell/automation/IDocEnum.h"

#include <memory>
#include <vector>

class CViewerDoc;
class DocumentObject;
class ViewerObject;

class DocEnumObject : public IDocEnum, public AutomationObject, public std::enable_shared_from_this<DocEnumObject> {
public:
    explicit DocEnumObject(std::weak_ptr<ViewerObject> application);

    // The document objects too, which are then dropped.
    void Disconnect() override;
    // The object of doc once the collection is up to date; null for a null
    // or closed doc.
    std::shared_ptr<DocumentObject> FindObject(const CViewerDoc* doc);

    AutomationResult GetApplication(std::shared_ptr<IViewer>& application) override;
    AutomationResult GetParent(std::shared_ptr<IViewer>& parent) override;
    AutomationResult GetCount(int& count) override;
    AutomationResult GetDocument(const std::string& name, std::shared_ptr<IDocument>& document) override;
    AutomationResult Item(short index, std::shared_ptr<IDocument>& document) override;
    AutomationResult Add(std::shared_ptr<IDocument>& document) override;
    AutomationResult Open(const std::string& path, std::shared_ptr<IDocument>& document) override;
    // False when the user cancelled a save.
    AutomationResult SaveAll() override;
    AutomationResult CloseActiveDocument(int prompt) override;

private:
    void BringUpToDate();

    std::weak_ptr<ViewerObject> m_application;
    // The newest document first.
    std::vector<std::shared_ptr<DocumentObject>> m_documents;
};
