/*
 * Keeps one DocumentObject per open document of template 0 and updates the list in BringUpToDate
 * before answering. Objects of closed documents are disconnected and dropped, and new documents
 * get objects at the front. The IDocEnum calls answer Failed when CanCall fails. They answer False
 * for an index out of range, no active document, or a save or close that did not happen.
 */
#include "app/shell/automation/DocEnumObject.h"

#include "app/shell/ApplicationServices.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CViewerApp.h"
#include "app/shell/automation/DocumentObject.h"
#include "app/shell/automation/ViewerObject.h"

#include <algorithm>

DocEnumObject::DocEnumObject(std::weak_ptr<ViewerObject> application) : m_application(std::move(application)) {}

void DocEnumObject::Disconnect()
{
    AutomationObject::Disconnect();
    for (const std::shared_ptr<DocumentObject>& document : m_documents)
        document->Disconnect();
    // Clearing drops the collection's holds; a document object then lives only while a caller
    // keeps it.
    m_documents.clear();
}

void DocEnumObject::BringUpToDate()
{
    CViewerApp* app = GetApp();
    std::vector<CViewerDoc*> open;
    // Without an application, open stays empty, so every held object is disconnected and dropped.
    if (app != nullptr)
        open = app->GetDocTemplate(0).GetDocuments();
    std::erase_if(m_documents, [&open](const std::shared_ptr<DocumentObject>& document) {
        const bool closed = std::ranges::find(open, document->GetViewerDoc()) == open.end();
        if (closed)
            document->Disconnect();
        return closed;
    });
    for (CViewerDoc* doc : open) {
        // Matched by document pointer. For open A, B, C, D with objects for A and B, C goes to the
        // front, then D before it: D, C, A, B.
        if (std::ranges::find(m_documents, doc, &DocumentObject::GetViewerDoc) == m_documents.end()) {
            // weak_from_this needs this collection to be owned by a shared_ptr; otherwise the
            // parent link is empty.
            auto document = std::make_shared<DocumentObject>(*doc, weak_from_this(), m_application);
            m_documents.insert(m_documents.begin(), std::move(document));
        }
    }
}

std::shared_ptr<DocumentObject> DocEnumObject::FindObject(const CViewerDoc* doc)
{
    // Updated even for a null doc, so a document that has just opened gets its object here.
    BringUpToDate();
    if (doc == nullptr)
        return nullptr;
    const auto found = std::ranges::find(m_documents, doc, &DocumentObject::GetViewerDoc);
    return found != m_documents.end() ? *found : nullptr;
}

AutomationResult DocEnumObject::GetApplication(std::shared_ptr<IViewer>& application)
{
    std::shared_ptr<ViewerObject> viewer = m_application.lock();
    if (!CanCall() || viewer == nullptr)
        return AutomationResult::Failed;
    application = std::move(viewer);
    return AutomationResult::Ok;
}

AutomationResult DocEnumObject::GetParent(std::shared_ptr<IViewer>& parent)
{
    return GetApplication(parent);
}

AutomationResult DocEnumObject::GetCount(int& count)
{
    if (!CanCall())
        return AutomationResult::Failed;
    BringUpToDate();
    count = static_cast<int>(m_documents.size());
    return AutomationResult::Ok;
}

AutomationResult DocEnumObject::GetDocument(const std::string& name, std::shared_ptr<IDocument>& document)
{
    if (!CanCall())
        return AutomationResult::Failed;
    BringUpToDate();
    const auto found = std::ranges::find_if(m_documents, [&name](const std::shared_ptr<DocumentObject>& object) {
        // Titles must match exactly; of two documents with the same title, the newest wins, being
        // first.
        return object->GetViewerDoc()->GetTitle() == name;
    });
    // No match still answers Ok, with a null document.
    document = found != m_documents.end() ? *found : nullptr;
    return AutomationResult::Ok;
}

AutomationResult DocEnumObject::Item(short index, std::shared_ptr<IDocument>& document)
{
    if (!CanCall())
        return AutomationResult::Failed;
    BringUpToDate();
    if (index < 0 || static_cast<size_t>(index) >= m_documents.size())
        return AutomationResult::False;
    document = m_documents[static_cast<size_t>(index)];
    return AutomationResult::Ok;
}

AutomationResult DocEnumObject::Add(std::shared_ptr<IDocument>& document)
{
    CViewerApp* app = GetApp();
    if (!CanCall() || app == nullptr || app->GetMainFrame() == nullptr)
        return AutomationResult::Failed;
    app->untouched = false;
    CViewerDoc* doc = app->GetDocTemplate(0).OpenNewDocument(app->GetMoleculeIO(), *app->GetMainFrame()->GetMdiArea());
    // FindObject updates the collection, so the new document's object is made and returned; a
    // failed open gives null and Failed.
    document = FindObject(doc);
    return document != nullptr ? AutomationResult::Ok : AutomationResult::Failed;
}

AutomationResult DocEnumObject::Open(const std::string& path, std::shared_ptr<IDocument>& document)
{
    CViewerApp* app = GetApp();
    if (!CanCall() || app == nullptr)
        return AutomationResult::Failed;
    // A failed open gives a null document but still answers Ok.
    document = FindObject(app->OpenDocumentFile(path));
    return AutomationResult::Ok;
}

AutomationResult DocEnumObject::SaveAll()
{
    CViewerApp* app = GetApp();
    if (!CanCall() || app == nullptr)
        return AutomationResult::Failed;
    return app->SaveAllModified() ? AutomationResult::Ok : AutomationResult::False;
}

AutomationResult DocEnumObject::CloseActiveDocument(int prompt)
{
    if (!CanCall())
        return AutomationResult::Failed;
    CViewerDoc* doc = ::GetActiveDocument();
    if (doc == nullptr)
        return AutomationResult::False;
    // With prompt nonzero, a save that does not happen stops the close and answers False; prompt 0
    // closes without asking.
    if (prompt != 0 && !doc->SaveModified())
        return AutomationResult::False;
    doc->OnCloseDocument();
    return AutomationResult::Ok;
}
