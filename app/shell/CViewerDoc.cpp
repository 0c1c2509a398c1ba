#include "app/shell/CViewerDoc.h"

#include "app/shell/CDocumentSocket.h"
#include "app/shell/CommandIds.h"
#include "app/shell/CommandRegistry.h"
#include "app/shell/ImportScript.h"
#include "app/shell/MessageBox.h"
#include "commands/CmdClean.h"
#include "commands/CmdImport.h"
#include "datamodel/objects/TreeRoot.h"
#include "platform/NumberText.h"
#include "platform/storage/IStorage.h"

#include <algorithm>
#include <exception>
#include <utility>

using namespace Orlun_MolecularDataModel;

namespace {

QPointer<CViewerDoc>& Active()
{
    static QPointer<CViewerDoc> active;
    return active;
}

std::vector<QPointer<CViewerDoc>>& PendingClose()
{
    static std::vector<QPointer<CViewerDoc>> pending;
    return pending;
}

QPointer<CViewerDoc>& BeingImported()
{
    static QPointer<CViewerDoc> importing;
    return importing;
}

std::function<void()>& ChangeNotice()
{
    static std::function<void()> notice;
    return notice;
}

void NoticeChange()
{
    if (ChangeNotice())
        ChangeNotice()();
}

} // namespace

CViewerDoc::CViewerDoc(const MoleculeIO& io) : m_io(io), m_previous(Active())
{
    OnCommand(CommandIds::fileClose, [this](unsigned) { OnFileClose(); });
    OnCommand(CommandIds::fileSave, [this](unsigned) { OnFileSave(); });
    OnCommand(CommandIds::fileSaveAs, [this](unsigned) { OnFileSaveAs(); });
    OnCommand(CommandIds::fileSendMail, [this](unsigned) { OnFileSendMail(); });
    OnCommand(
        CommandIds::editCopy, [this](unsigned) { OnEditCopy(); }, [this](CCmdUI& ui) { ui.Enable(HasChildren()); });
    OnCommand(
        CommandIds::editPaste, [this](unsigned) { OnEditPaste(); }, [this](CCmdUI& ui) { ui.Enable(CanPaste()); });
    OnCommand(CommandIds::pasteFrom, [this](unsigned) { OnPasteFrom(); });
    OnCommand(
        CommandIds::editUndo, [this](unsigned) { UndoOrRedo(true); },
        [this](CCmdUI& ui) {
            const CommandProcessor::MenuItem item = m_processor.UndoItem();
            ui.SetText(item.text);
            ui.Enable(item.enabled);
        });
    OnCommand(
        CommandIds::editRedo, [this](unsigned) { UndoOrRedo(false); },
        [this](CCmdUI& ui) {
            const CommandProcessor::MenuItem item = m_processor.RedoItem();
            ui.SetText(item.text);
            ui.Enable(item.enabled);
        });
    RegisterDocumentMenuCommands();
    RegisterDocumentDialogCommands();
    // A new document's states are kept from the start, as after any change.
    CountSelection();
}

CViewerDoc::~CViewerDoc()
{
    CloseControlLink();
}

void CViewerDoc::AttachControlLink(const std::string& host, int port, const std::string& identifier)
{
    CloseControlLink();
    m_controlLink = new CDocumentSocket(this, host, port, identifier);
}

void CViewerDoc::CloseControlLink(CDocumentSocket* link)
{
    if (m_controlLink == nullptr || (link != nullptr && link != m_controlLink))
        return;
    std::exchange(m_controlLink, nullptr)->deleteLater();
}

bool CViewerDoc::ExecuteCommand(Command* command, bool merge, bool update)
{
    bool ok = false;
    try {
        std::unique_ptr<CWaitCursor> wait;
        if (command->DisplayWaitCursor(&GetChemDoc()))
            wait = std::make_unique<CWaitCursor>();
        ok = m_processor.Execute(command, merge);
    } catch (const std::exception& error) {
        // Escaping into the event loop would end the program.
        ShowMessage(error.what());
        return false;
    }
    if (ok && update) {
        const int hint = command->GetUpdateHint();
        if (hint != noUpdate)
            UpdateDocument(hint);
    }
    return ok;
}

void CViewerDoc::UpdateDocument(int hint)
{
    // Marked and counted even when redrawing is off, so that closing asks to
    // save and the menus follow.
    m_modified = true;
    // A change of what is selected redraws the objects: one that only moves
    // the view (a turn of a spin) leaves the counts as they are.
    const bool redrawn = hint == 0 || (hint & Command::updateDisplayLists) != 0;
    if (redrawn)
        m_structureChanged = true;
    if (GetChemDoc().GetUpdateView()) {
        for (View* view : std::vector<View*>(m_views))
            view->OnUpdate(hint);
    }
    if (redrawn)
        CountSelection();
    NoticeChange();
}

void CViewerDoc::SetTitle(const std::string& title)
{
    m_title = title;
    NoticeChange();
}

void CViewerDoc::SetChangeNotice(std::function<void()> notice)
{
    ChangeNotice() = std::move(notice);
}

bool CViewerDoc::OnOpenDocument(const std::string& path)
{
    // An untouched empty window makes way for the file.
    const QPointer<CViewerDoc> empty(IsUntouchedEmpty(Active()) && Active() != this ? Active().data() : nullptr);
    const bool opened = IsNativeDocument(path) ? OpenNativeDocument(path) : ImportFile(path);
    if (opened && IsUntouchedEmpty(empty))
        AddPendingClose(empty);
    return opened;
}

bool CViewerDoc::IsUntouchedEmpty(const CViewerDoc* doc)
{
    return doc != nullptr && !doc->m_modified && doc->m_processor.GetChemDoc().GetTreeRoot()->GetNumChildren() == 0;
}

bool CViewerDoc::ImportFile(const std::string& path)
{
    CmdImport import(m_io, path.c_str(), CmdImport::loadMolecule);
    const long endedReplays = ImportScript::GetEndedReplayCount();
    BeingImported() = this;
    const bool ok = ExecuteCommand(&import, false, false);
    BeingImported() = nullptr;
    // A script whose document closed under it ends the open without a word,
    // whatever another reader then made of the file.
    if (ImportScript::GetEndedReplayCount() != endedReplays)
        return false;
    if (!ok) {
        ShowMessage("Could not read file: " + path + "\r\n" + import.GetErrorMessage());
        return false;
    }
    m_readNote = import.GetErrorMessage();
    m_processor.Reset();
    m_modified = false;
    CountSelection();
    for (View* view : std::vector<View*>(m_views))
        view->OnUpdate(0);
    // An update script played into another document: its own window goes.
    if (m_title == CommandIds::scriptTargetMarker)
        AddPendingClose(this);
    return true;
}

std::string CViewerDoc::ReadNoteText(const std::string& source, const std::string& note)
{
    return "Read " + source + " with a note:\r\n" + note;
}

bool CViewerDoc::OpenNativeDocument(const std::string& path)
{
    IStorage* root = StgOpenStorage(path, STGM_READ | STGM_SHARE_DENY_WRITE);
    bool read = false;
    if (root != nullptr) {
        read = Serialize(root, false);
        root->Release();
    }
    if (!read) {
        ShowMessage("Could not read file: " + path);
        return false;
    }
    // A document opens with nothing selected, whatever it was saved with:
    // before its history starts and its views draw it.
    GetChemDoc().GetTreeRoot()->UnSelect(true);
    m_processor.Reset();
    m_modified = false;
    nativeFile = true;
    SetPathName(path);
    CountSelection();
    for (View* view : std::vector<View*>(m_views))
        view->OnUpdate(0);
    return true;
}

std::string CViewerDoc::RunCommandLine(const char* line)
{
    std::unique_ptr<Command> command(CommandRegistry::GetCommandRegistry()->CreateFromLine(line));
    if (command == nullptr)
        return {};
    // Through the history, so that the next Undo keeps the change.
    if (ExecuteCommand(command.get(), false, false) && command->GetUpdateHint() != noUpdate)
        UpdateDocument(0);
    return command->GetResultString(",");
}

void CViewerDoc::CountSelection()
{
    ++m_changeCount;
    m_selectionCounts.Update(GetChemDoc().GetTreeRoot());
    // An object without a name (a PDB file's crystal cell, which holds its
    // molecules) stands for what is selected below it.
    const Object* topmost = m_selectionCounts.GetSingleTopmost();
    if (topmost != nullptr && !topmost->GetLabel().empty())
        m_selectionText = topmost->GetCommonName() + ": " + topmost->GetLabel();
    else if (m_selectionCounts.GetSelectedCount() > 1)
        m_selectionText = "Multiple objects selected";
    else
        m_selectionText = topmost != nullptr ? topmost->GetCommonName() : "";
}

const SelectionCounts& CViewerDoc::Counts()
{
    if (!m_selectionCounts.IsUpToDate(GetChemDoc().GetTreeRoot()))
        CountSelection();
    return m_selectionCounts;
}

const std::string& CViewerDoc::GetSelectionText()
{
    Counts();
    return m_selectionText;
}

long CViewerDoc::GetChangeCount()
{
    Counts();
    return m_changeCount;
}

bool CViewerDoc::IsAnySelected()
{
    const SelectionCounts::PerClass& perClass = Counts().GetPerClass();
    return std::any_of(perClass.begin(), perClass.end(), [](const auto& entry) { return entry.second > 0; });
}

bool CViewerDoc::IsAnySelectedOfClass(unsigned classType)
{
    const SelectionCounts::PerClass& perClass = Counts().GetPerClass();
    return std::any_of(perClass.begin(), perClass.end(), [classType](const auto& entry) {
        return entry.second > 0 && entry.first != nullptr && entry.first->IsA(classType);
    });
}

bool CViewerDoc::DoIdleWork(long count)
{
    if (count > 0 && !PendingClose().empty()) {
        const QPointer<CViewerDoc> self(this);
        for (const QPointer<CViewerDoc>& doc : std::exchange(PendingClose(), {})) {
            if (doc == nullptr)
                continue;
            if (doc == BeingImported())
                BeingImported() = nullptr;
            doc->OnCloseDocument();
        }
        if (self == nullptr)
            return false;
    }
    const bool result = m_controlLink != nullptr && m_controlLink->ProcessNextLine();
    if (count == 0 && GetChemDoc().GetAutoClean())
        AutoClean();
    return result;
}

void CViewerDoc::AutoClean()
{
    // The tree marks itself at every change of its objects, and the
    // document at every update: a structure the last clean-up left relaxed
    // and untouched since gives the clean-up nothing to do.
    const TreeRoot* root = GetChemDoc().GetTreeRoot();
    if (!m_structureChanged && root != nullptr && !root->IsModified())
        return;
    CmdClean clean(autoCleanCycles);
    bool ok = false;
    try {
        ok = clean.Execute(&GetChemDoc());
    } catch (const std::exception& error) {
        ShowMessage(error.what());
    }
    if (ok) {
        // Run beside the history: a checkpoint keeps it through Undo.
        m_processor.CheckpointNow();
        if (clean.GetUpdateHint() != noUpdate)
            UpdateDocument(clean.GetUpdateHint());
    }
    // Stopped at its cycles: the next idle turn goes on. Relaxed, or nothing
    // to clean: not again until a change.
    m_structureChanged = ok && !clean.IsConverged();
    if (!m_structureChanged && GetChemDoc().GetTreeRoot() != nullptr)
        GetChemDoc().GetTreeRoot()->ClearModified();
}

void CViewerDoc::ActivateFirstView()
{
    if (!m_frames.empty())
        m_frames.front()->ActivateFrame();
}

void CViewerDoc::OnCloseDocument()
{
    for (Frame* frame : std::vector<Frame*>(m_frames))
        frame->DestroyFrame();
    delete this;
}

void CViewerDoc::OnFileClose()
{
    if (SaveModified())
        OnCloseDocument();
}

void CViewerDoc::UndoOrRedo(bool undo)
{
    const bool done = undo ? m_processor.UndoAndClean() : m_processor.RedoAndClean();
    if (!done && m_processor.GetReplayError().empty())
        return;
    // A failed replay rebuilt the document as it was: the views show the
    // rebuilt objects either way.
    UpdateDocument(Command::updateEverything);
    if (!done)
        ShowMessage(m_processor.GetReplayError());
}

void CViewerDoc::AddView(View* view)
{
    m_views.push_back(view);
}

void CViewerDoc::RemoveView(View* view)
{
    m_views.erase(std::remove(m_views.begin(), m_views.end(), view), m_views.end());
}

void CViewerDoc::AddFrame(Frame* frame)
{
    m_frames.push_back(frame);
}

void CViewerDoc::RemoveFrame(Frame* frame)
{
    m_frames.erase(std::remove(m_frames.begin(), m_frames.end(), frame), m_frames.end());
}

void CViewerDoc::SetActiveDocument(CViewerDoc* doc)
{
    Active() = doc;
}

CViewerDoc* CViewerDoc::GetActiveDocument()
{
    return Active();
}

void CViewerDoc::AddPendingClose(CViewerDoc* doc)
{
    PendingClose().emplace_back(doc);
}

CViewerDoc* CViewerDoc::GetDocumentBeingImported()
{
    return BeingImported();
}
