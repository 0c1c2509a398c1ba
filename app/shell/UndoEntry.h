#pragma once
// One step of a document's undo history: a copy of a command that ran, a
// checkpoint of the whole document, or both. A checkpoint holds the state
// after its entry's command; when the command was replaced by a merged one
// (replaced set) it holds the state before that command.
//
// A checkpoint of the state now is deferred: the document is copied only
// when the history is about to change it (most are never needed, and a copy
// of a large document costs as much as reading it).

#include <memory>
#include <string>

namespace Orlun_MolecularDataModel {
class ChemDoc;
class Command;
} // namespace Orlun_MolecularDataModel

class UndoEntry {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Command = Orlun_MolecularDataModel::Command;

    // The entry of a command that has just run: a copy of it, and a deferred
    // checkpoint when the command asks for one.
    explicit UndoEntry(const Command* command);
    // A deferred checkpoint entry, without command.
    UndoEntry();
    virtual ~UndoEntry();
    UndoEntry(const UndoEntry&) = delete;
    UndoEntry& operator=(const UndoEntry&) = delete;

    // The command's name, or "Checkpoint".
    virtual std::string GetName() const;
    // Why the command's last run failed; empty without a command.
    std::string GetErrorMessage() const;
    virtual void DropCommand();
    // Restore with a checkpoint, else the command run again.
    virtual bool Apply(ChemDoc* doc);
    // doc becomes the checkpoint, then runs the command when it replaced one.
    virtual bool Restore(ChemDoc* doc);
    // Whether the command absorbs the newer one, so that this entry alone
    // gives the document as it is now.
    virtual bool TryMerge(const Command* command, ChemDoc* doc);
    virtual bool MergeIntoCheckpoint(const Command* command, ChemDoc* doc);
    // A new checkpoint of doc, the state after this entry.
    virtual bool MakeCheckpoint(ChemDoc* doc);
    // The document as it is now becomes the checkpoint: the caller takes it
    // with TakeDeferredCheckpoint before the document next changes.
    void DeferCheckpoint();
    // Copies doc for a deferred checkpoint; a failed copy leaves the entry
    // without checkpoint.
    void TakeDeferredCheckpoint(ChemDoc* doc);

    bool HasCheckpoint() const { return m_checkpoint != nullptr || m_deferred; }
    bool HasCommand() const { return m_command != nullptr; }
    bool IsReplaced() const { return m_replaced; }

private:
    std::unique_ptr<ChemDoc> m_checkpoint;
    std::unique_ptr<Command> m_command;
    bool m_replaced = false;
    bool m_deferred = false;
};
