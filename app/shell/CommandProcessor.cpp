/*
 * Keeps a document's undo and redo history as two lists of entries, each holding a command and
 * possibly a checkpoint of the document. Execute runs a command, then merges it into the newest
 * entry or records it; after interval recorded commands, old history is trimmed and a checkpoint
 * is deferred. Undo drops the newest entry and replays the rest from the newest checkpoint, while
 * Redo applies the entry back.
 */
#include "app/shell/CommandProcessor.h"

#include "chemistry/CleanAuto.h"
#include "datamodel/objects/Command.h"
#include "datamodel/objects/TreeRoot.h"
#include "platform/NumberText.h"

using namespace Orlun_MolecularDataModel;

CommandProcessor::CommandProcessor()
{
    // A base entry; CanUndo counts only the entries above it.
    m_undoList.push_back(std::make_unique<UndoEntry>());
}

CommandProcessor::~CommandProcessor()
{
    // The entries go before the document they were taken of.
    m_redoList.clear();
    m_undoList.clear();
}

void CommandProcessor::Reset()
{
    m_sinceCheckpoint = 0;
    std::unique_ptr<UndoEntry> kept;
    // With only the base present there is nothing newer to keep, so a fresh base replaces it.
    if (m_undoList.size() >= 2) {
        kept = std::move(m_undoList.back());
        m_undoList.pop_back();
    }
    m_undoList.clear();
    // A checkpoint that still needs its command to reach the state now is
    // no checkpoint of it.
    if (kept != nullptr && kept->HasCheckpoint() && !kept->IsReplaced()) {
        kept->DropCommand();
        m_undoList.push_back(std::move(kept));
    } else {
        m_undoList.push_back(std::make_unique<UndoEntry>());
    }
    m_redoList.clear();
}

void CommandProcessor::TakeDeferredCheckpoint()
{
    if (!m_undoList.empty())
        m_undoList.back()->TakeDeferredCheckpoint(&m_chemDoc);
}

bool CommandProcessor::Execute(Command* command, bool merge)
{
    TakeDeferredCheckpoint();
    // A command that fails to run is neither merged nor recorded.
    if (!command->Do(&m_chemDoc))
        return false;
    if (!merge || !TryMerge(command))
        Record(command);
    return true;
}

bool CommandProcessor::TryMerge(Command* command)
{
    return !m_undoList.empty() && m_undoList.back()->HasCommand() &&
           m_undoList.back()->TryMerge(command, &m_chemDoc);
}

void CommandProcessor::Record(Command* command)
{
    if (!command->IsUndoable())
        return;
    m_redoList.clear();
    ++m_sinceCheckpoint;
    m_undoList.push_back(std::make_unique<UndoEntry>(command));
    ApplyCheckpointRule();
}

void CommandProcessor::ApplyCheckpointRule()
{
    if (m_sinceCheckpoint < interval)
        return;
    Trim();
    // The checkpoint is only deferred: it is taken at the next Execute, Undo or Redo, before that
    // call changes the document.
    if (!m_undoList.back()->HasCheckpoint())
        m_undoList.back()->DeferCheckpoint();
    m_sinceCheckpoint = 0;
}

void CommandProcessor::Trim()
{
    const size_t count = m_undoList.size();
    if (count <= static_cast<size_t>(interval))
        return;
    // Position p from the newest is index count - 1 - p.
    for (size_t position = interval + 1; position < count; ++position) {
        const size_t index = count - 1 - position;
        if (m_undoList[index]->HasCheckpoint()) {
            m_undoList.erase(m_undoList.begin(), m_undoList.begin() + static_cast<long>(index));
            return;
        }
    }
}

bool CommandProcessor::Rebuild()
{
    if (m_undoList.empty())
        return false;
    size_t start = m_undoList.size() - 1;
    // Index 0 is the starting point even without a checkpoint; from there every entry up to the
    // newest is applied in order.
    while (start > 0 && !m_undoList[start]->HasCheckpoint())
        --start;
    for (size_t i = start; i < m_undoList.size(); ++i) {
        if (!m_undoList[i]->Apply(&m_chemDoc)) {
            m_replayError = m_undoList[i]->GetErrorMessage();
            return false;
        }
    }
    return true;
}

bool CommandProcessor::Undo()
{
    if (m_undoList.empty() || !m_undoList.back()->HasCommand())
        return false;
    m_replayError.clear();
    // Redo restores the entry's checkpoint.
    TakeDeferredCheckpoint();
    std::unique_ptr<UndoEntry> undone = std::move(m_undoList.back());
    m_undoList.pop_back();
    if (!Rebuild()) {
        const std::string error = m_replayError;
        // On failure the undone entry is put back and the state before the attempt is rebuilt,
        // keeping the first error for the caller.
        m_undoList.push_back(std::move(undone));
        Rebuild();
        m_replayError = error;
        return false;
    }
    --m_sinceCheckpoint;
    m_redoList.push_back(std::move(undone));
    return true;
}

bool CommandProcessor::Redo()
{
    if (m_redoList.empty() || !m_redoList.back()->HasCommand())
        return false;
    m_replayError.clear();
    TakeDeferredCheckpoint();
    if (!m_redoList.back()->Apply(&m_chemDoc)) {
        const std::string error = m_redoList.back()->GetErrorMessage();
        // A failed redo leaves the entry on the redo list and rebuilds the document from the undo
        // list.
        Rebuild();
        m_replayError = error;
        return false;
    }
    ++m_sinceCheckpoint;
    m_undoList.push_back(std::move(m_redoList.back()));
    m_redoList.pop_back();
    return true;
}

bool CommandProcessor::CanUndo() const
{
    return m_undoList.size() > 1;
}

bool CommandProcessor::CanRedo() const
{
    return !m_redoList.empty();
}

std::string CommandProcessor::UndoName() const
{
    return m_undoList.empty() ? std::string() : m_undoList.back()->GetName();
}

std::string CommandProcessor::RedoName() const
{
    return m_redoList.empty() ? std::string() : m_redoList.back()->GetName();
}

void CommandProcessor::CheckpointNow()
{
    if (m_undoList.empty())
        m_undoList.push_back(std::make_unique<UndoEntry>());
    else
        m_undoList.back()->MakeCheckpoint(&m_chemDoc);
}

CommandProcessor::MenuItem CommandProcessor::UndoItem() const
{
    const bool enabled = CanUndo();
    // The ampersand marks the menu mnemonic and the tab separates the shortcut text; a disabled
    // item shows no command name.
    return {NumberText::Format("&Undo %s\tCtrl+Z", enabled ? UndoName().c_str() : ""), enabled};
}

CommandProcessor::MenuItem CommandProcessor::RedoItem() const
{
    const bool enabled = CanRedo();
    return {NumberText::Format("&Redo %s\tCtrl+Y", enabled ? RedoName().c_str() : ""), enabled};
}

bool CommandProcessor::UndoAndClean()
{
    if (!Undo())
        return false;
    CleanIfAsked();
    return true;
}

bool CommandProcessor::RedoAndClean()
{
    if (!Redo())
        return false;
    CleanIfAsked();
    return true;
}

void CommandProcessor::CleanIfAsked()
{
    // Only undo and redo run the automatic clean, on the whole tree, and only while the document
    // asks for it.
    if (!m_chemDoc.GetAutoClean())
        return;
    CleanAuto clean;
    clean.SetApplyTo(m_chemDoc.GetTreeRoot());
    clean.Clean();
}
