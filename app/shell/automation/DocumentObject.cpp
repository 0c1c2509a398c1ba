#include "app/shell/automation/DocumentObject.h"

#include "app/shell/ApplicationServices.h"
#include "app/shell/CDMTreeView.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CViewerApp.h"
#include "app/shell/CViewerView.h"
#include "app/shell/CommandIds.h"
#include "app/shell/automation/DocEnumObject.h"
#include "app/shell/automation/ViewObject.h"
#include "app/shell/automation/ViewerObject.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/Object.h"
#include "datamodel/objects/TreeRoot.h"

#include <QMdiArea>

using Orlun_MolecularDataModel::Base;
using Orlun_MolecularDataModel::Object;
using Orlun_MolecularDataModel::TreeRoot;

DocumentObject::DocumentObject(CViewerDoc& doc, std::weak_ptr<DocEnumObject> parent, std::weak_ptr<ViewerObject> application)
    : m_doc(&doc), m_parent(std::move(parent)), m_application(std::move(application))
{
}

void DocumentObject::Disconnect()
{
    AutomationObject::Disconnect();
    for (std::shared_ptr<ViewObject>* view : {&m_3DView, &m_hierarchyView}) {
        if (*view != nullptr)
            (*view)->Disconnect();
        view->reset();
    }
}

CViewerDoc* DocumentObject::Document() const
{
    return CanCall() ? m_doc.data() : nullptr;
}

bool DocumentObject::ActivateDocument(CViewerDoc& doc) const
{
    doc.ActivateFirstView();
    return ::GetActiveDocument() == &doc;
}

std::shared_ptr<ViewObject>& DocumentObject::ObjectOf(std::shared_ptr<ViewObject>& held, QWidget* view)
{
    if (held != nullptr && held->GetView() != view) {
        held->Disconnect();
        held.reset();
    }
    if (held == nullptr && view != nullptr)
        held = std::make_shared<ViewObject>(*view, weak_from_this(), m_application);
    return held;
}

AutomationResult DocumentObject::GetApplication(std::shared_ptr<IViewer>& application)
{
    std::shared_ptr<ViewerObject> viewer = m_application.lock();
    if (Document() == nullptr || viewer == nullptr)
        return AutomationResult::Failed;
    application = std::move(viewer);
    return AutomationResult::Ok;
}

AutomationResult DocumentObject::GetParent(std::shared_ptr<IDocEnum>& parent)
{
    std::shared_ptr<DocEnumObject> documents = m_parent.lock();
    if (Document() == nullptr || documents == nullptr)
        return AutomationResult::Failed;
    parent = std::move(documents);
    return AutomationResult::Ok;
}

AutomationResult DocumentObject::GetNumberOfObjects(const std::string& type, int& count)
{
    CViewerDoc* doc = Document();
    if (doc == nullptr)
        return AutomationResult::Failed;
    count = 0;
    const Base* prototype = Object::FindClassInstanceCommon(type);
    if (prototype == nullptr)
        return AutomationResult::False;
    if (TreeRoot* root = doc->GetChemDoc().GetTreeRoot())
        count = root->GetNumVisible(prototype->GetClassType(), TreeRoot::allObjects);
    return AutomationResult::Ok;
}

AutomationResult DocumentObject::Open(const std::string& filePath, int& success)
{
    CViewerDoc* doc = Document();
    CViewerApp* app = GetApp();
    if (doc == nullptr || app == nullptr)
        return AutomationResult::Failed;
    success = app->OpenDocumentFile(filePath) != nullptr ? 1 : 0;
    // Opening may have closed this document (an untouched empty one makes
    // way); its views are redrawn, its content did not change.
    if (m_doc != nullptr) {
        const bool modified = m_doc->IsModified();
        m_doc->UpdateDocument(0);
        m_doc->SetModifiedFlag(modified);
    }
    return AutomationResult::Ok;
}

AutomationResult DocumentObject::Save()
{
    CViewerDoc* doc = Document();
    if (doc == nullptr)
        return AutomationResult::Failed;
    return doc->OnFileSave() ? AutomationResult::Ok : AutomationResult::False;
}

AutomationResult DocumentObject::SaveAs(const std::string& path, const std::string& type)
{
    CViewerDoc* doc = Document();
    if (doc == nullptr)
        return AutomationResult::Failed;
    return doc->ExportToFile(path, type) ? AutomationResult::Ok : AutomationResult::False;
}

AutomationResult DocumentObject::Close(int prompt)
{
    CViewerDoc* doc = Document();
    if (doc == nullptr)
        return AutomationResult::Failed;
    if (prompt != 0 && !doc->SaveModified())
        return AutomationResult::False;
    doc->OnCloseDocument();
    return AutomationResult::Ok;
}

AutomationResult DocumentObject::GetName(std::string& name)
{
    CViewerDoc* doc = Document();
    if (doc == nullptr)
        return AutomationResult::Failed;
    name = doc->GetTitle();
    return AutomationResult::Ok;
}

AutomationResult DocumentObject::SetName(const std::string& name)
{
    CViewerDoc* doc = Document();
    if (doc == nullptr)
        return AutomationResult::Failed;
    doc->SetTitle(name);
    return AutomationResult::Ok;
}

AutomationResult DocumentObject::Activate()
{
    CViewerDoc* doc = Document();
    if (doc == nullptr)
        return AutomationResult::Failed;
    doc->ActivateFirstView();
    return AutomationResult::Ok;
}

AutomationResult DocumentObject::DoCommand(const std::string& command, std::string& info)
{
    CViewerDoc* doc = Document();
    if (doc == nullptr)
        return AutomationResult::Failed;
    info = doc->RunCommandLine(command.c_str());
    return AutomationResult::Ok;
}

AutomationResult DocumentObject::Get3DView(std::shared_ptr<IGLView>& view)
{
    CViewerDoc* doc = Document();
    CViewerApp* app = GetApp();
    if (doc == nullptr || app == nullptr || app->GetMainFrame() == nullptr)
        return AutomationResult::Failed;
    auto* found = FindViewOfClassInDocument<CViewerView>(doc);
    if (found == nullptr) {
        // New Window copies the active window: here a hierarchy window of
        // this document, or another document's window. A 3-D window of this
        // document is what is asked for.
        app->GetDocTemplate(0).CreateNewFrame(*doc, *app->GetMainFrame()->GetMdiArea());
        found = FindViewOfClassInDocument<CViewerView>(doc);
        if (found == nullptr)
            return AutomationResult::Failed;
    }
    view = ObjectOf(m_3DView, found);
    return AutomationResult::Ok;
}

AutomationResult DocumentObject::GetHierarchyView(std::shared_ptr<ITreeView>& view)
{
    CViewerDoc* doc = Document();
    CMainFrame* frame = GetMainWindow();
    if (doc == nullptr || frame == nullptr)
        return AutomationResult::Failed;
    auto* found = FindViewOfClassInDocument<CDMTreeView>(doc);
    if (found == nullptr) {
        // New Hierarchy Window acts on the active document.
        if (!ActivateDocument(*doc))
            return AutomationResult::Failed;
        frame->RunCommand(CommandIds::newHierarchyWindow);
        found = FindViewOfClassInDocument<CDMTreeView>(doc);
        if (found == nullptr)
            return AutomationResult::Failed;
    }
    view = ObjectOf(m_hierarchyView, found);
    return AutomationResult::Ok;
}

AutomationResult DocumentObject::GetTableView(std::shared_ptr<IGridView>& view)
{
    if (Document() == nullptr)
        return AutomationResult::Failed;
    view = nullptr;
    return AutomationResult::Ok;
}

AutomationResult DocumentObject::Cut()
{
    CViewerDoc* doc = Document();
    if (doc == nullptr)
        return AutomationResult::Failed;
    doc->OnEditCut();
    return AutomationResult::Ok;
}

AutomationResult DocumentObject::Copy()
{
    CViewerDoc* doc = Document();
    if (doc == nullptr)
        return AutomationResult::Failed;
    doc->OnEditCopy();
    return AutomationResult::Ok;
}

AutomationResult DocumentObject::Paste()
{
    CViewerDoc* doc = Document();
    if (doc == nullptr)
        return AutomationResult::Failed;
    doc->OnEditPaste();
    return AutomationResult::Ok;
}

AutomationResult DocumentObject::GetStereoView(std::shared_ptr<IStereoView>& view)
{
    if (Document() == nullptr)
        return AutomationResult::Failed;
    view = nullptr;
    return AutomationResult::Ok;
}
