/*
 * Serves one open document to automation callers. Each call first gets the document through
 * Document(), answering Failed when it is null, and then forwards to the CViewerDoc, the app or
 * the main frame. Objects for the 3-D and hierarchy windows are made on demand and kept until the
 * window they wrap changes. Object counts by class are cached until the document's change count or
 * tree root changes.
 */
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

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

using Orlun_MolecularDataModel::Base;
using Orlun_MolecularDataModel::Object;
using Orlun_MolecularDataModel::TreeNode;
using Orlun_MolecularDataModel::TreeRoot;

namespace {

// The visible objects below root of prototype's class or a subclass, as
// TreeRoot::GetNumVisible counts them. A tree holds few classes and very many
// objects: each class is asked once whether it is one of prototype's.
int CountVisible(const TreeRoot& root, const Base& prototype)
{
    const unsigned type = prototype.GetClassType();
    std::vector<std::pair<unsigned, bool>> counted;
    // Answers are cached per class type in a small vector searched linearly; a node counts only
    // when it is an Object as well as of prototype's type.
    auto isCounted = [&counted, type](const TreeNode& node) {
        const unsigned nodeType = node.GetClassType();
        for (const auto& [known, answer] : counted) {
            if (known == nodeType)
                return answer;
        }
        const bool answer = node.IsA(Object::classType) && node.IsA(type);
        counted.emplace_back(nodeType, answer);
        return answer;
    };
    int count = 0;
    // A stack of its own: trees read from files may be of any depth.
    std::vector<const TreeNode*> pending;
    pending.push_back(&root);
    while (!pending.empty()) {
        const TreeNode* node = pending.back();
        pending.pop_back();
        // Children are pushed last to first, so popping takes subtrees in child order; the count
        // does not depend on order.
        for (int i = node->GetNumChildren() - 1; i >= 0; --i) {
            const TreeNode* child = node->GetChild(i);
            if (child == nullptr)
                continue;
            // A hidden node is left out of the count, but its children are still searched.
            if (isCounted(*child) && child->IsVisible())
                ++count;
            if (child->GetNumChildren() > 0)
                pending.push_back(child);
        }
    }
    return count;
}

} // namespace

// Counts per type name, valid only for one change count and tree root of the document.
struct DocumentObject::VisibleCounts {
    long change = 0;
    const TreeRoot* root = nullptr;
    std::vector<std::pair<std::string, int>> byName;
};

DocumentObject::DocumentObject(CViewerDoc& doc, std::weak_ptr<DocEnumObject> parent,
                               std::weak_ptr<ViewerObject> application)
    : m_doc(&doc), m_parent(std::move(parent)), m_application(std::move(application))
{
}

DocumentObject::~DocumentObject() = default;

void DocumentObject::Disconnect()
{
    AutomationObject::Disconnect();
    // Disconnects and releases both cached view objects, whichever are set.
    for (std::shared_ptr<ViewObject>* view : {&m_3DView, &m_hierarchyView}) {
        if (*view != nullptr)
            (*view)->Disconnect();
        view->reset();
    }
}

CViewerDoc* DocumentObject::Document() const
{
    // Every public call goes through here: null when CanCall fails or m_doc has become null.
    return CanCall() ? m_doc.data() : nullptr;
}

bool DocumentObject::ActivateDocument(CViewerDoc& doc) const
{
    doc.ActivateFirstView();
    // Activation is checked rather than assumed, since the command that follows acts on whatever
    // document is active.
    return ::GetActiveDocument() == &doc;
}

std::shared_ptr<ViewObject>& DocumentObject::ObjectOf(std::shared_ptr<ViewObject>& held, QWidget* view)
{
    // When the window found differs from the cached object's, the old object is disconnected and
    // replaced; a null view leaves held null.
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
    // count is zeroed before the class lookup, so an unknown type and an empty tree both leave 0.
    count = 0;
    const Base* prototype = Object::FindClassInstanceCommon(type);
    // An unknown class name answers False.
    if (prototype == nullptr)
        return AutomationResult::False;
    const TreeRoot* root = doc->GetChemDoc().GetTreeRoot();
    if (root == nullptr)
        return AutomationResult::Ok;
    if (m_visibleCounts == nullptr)
        m_visibleCounts = std::make_unique<VisibleCounts>();
    VisibleCounts& known = *m_visibleCounts;
    // Any change to the document or a new tree root drops every cached count. Counts taken at
    // change count 7 are reused only while it stays 7 and the root is the same.
    if (known.change != doc->GetChangeCount() || known.root != root)
        known = {doc->GetChangeCount(), root, {}};
    const auto found = std::ranges::find(known.byName, type, &std::pair<std::string, int>::first);
    if (found != known.byName.end()) {
        count = found->second;
    } else {
        count = CountVisible(*root, *prototype);
        known.byName.emplace_back(type, count);
    }
    return AutomationResult::Ok;
}

AutomationResult DocumentObject::Open(const std::string& filePath, int& success)
{
    CViewerDoc* doc = Document();
    CViewerApp* app = GetApp();
    if (doc == nullptr || app == nullptr)
        return AutomationResult::Failed;
    // success is 1 for an opened file and 0 otherwise; the call itself still answers Ok.
    success = app->OpenDocumentFile(filePath) != nullptr ? 1 : 0;
    // Opening may have closed this document (an untouched empty one makes
    // way); its views are redrawn, its content did not change.
    if (m_doc != nullptr) {
        const bool modified = m_doc->IsModified();
        m_doc->UpdateDocument(0);
        // Saved before and restored after UpdateDocument, so the redraw leaves the modified state
        // as it was.
        m_doc->SetModifiedFlag(modified);
    }
    return AutomationResult::Ok;
}

AutomationResult DocumentObject::Save()
{
    CViewerDoc* doc = Document();
    if (doc == nullptr)
        return AutomationResult::Failed;
    // False when OnFileSave reports that the save did not happen.
    return doc->OnFileSave() ? AutomationResult::Ok : AutomationResult::False;
}

AutomationResult DocumentObject::SaveAs(const std::string& path, const std::string& type)
{
    CViewerDoc* doc = Document();
    if (doc == nullptr)
        return AutomationResult::Failed;
    // type is passed on unchanged as the export format; a failed export answers False.
    return doc->ExportToFile(path, type) ? AutomationResult::Ok : AutomationResult::False;
}

AutomationResult DocumentObject::Close(int prompt)
{
    CViewerDoc* doc = Document();
    if (doc == nullptr)
        return AutomationResult::Failed;
    // With prompt nonzero, a failed SaveModified keeps the document open and answers False; zero
    // closes without asking.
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
    // Unlike ActivateDocument, the result is not checked: Ok even if another document stays
    // active.
    doc->ActivateFirstView();
    return AutomationResult::Ok;
}

AutomationResult DocumentObject::DoCommand(const std::string& command, std::string& info)
{
    CViewerDoc* doc = Document();
    if (doc == nullptr)
        return AutomationResult::Failed;
    // The command text goes to the document's command line; info is the text that comes back.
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
        // Searched again after making the frame; if there is still no 3-D view, the call answers
        // Failed.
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
        // Runs the menu command rather than making the view directly, which is why this document
        // must be active first.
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
    // No table view is offered: Ok with a null view.
    view = nullptr;
    return AutomationResult::Ok;
}

AutomationResult DocumentObject::Cut()
{
    CViewerDoc* doc = Document();
    if (doc == nullptr)
        return AutomationResult::Failed;
    // Cut, Copy and Paste run the document's edit handlers and answer Ok once the document is
    // reachable.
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
    // Nor is a stereo view offered: Ok with a null view.
    view = nullptr;
    return AutomationResult::Ok;
}
