#pragma once
// A document's model and its undo history. Commands are not undone by inverse
// operations: the history keeps whole-document checkpoints now and then and
// copies of the commands run since; an undo restores the newest remaining
// checkpoint and runs the later commands again. A checkpoint is taken when a
// command asks for one and otherwise after every 15 recorded commands, and
// entries behind an older checkpoint are dropped.
//
// Both lists hold their newest entry last; the oldest entry of the undo list
// is always a checkpoint, and is never undone. Only the newest entry's
// checkpoint may be deferred: it is taken before the history next changes
// the document (Execute, Undo, Redo).

#include "app/shell/UndoEntry.h"
#include "datamodel/objects/ChemDoc.h"

#include <memory>
#include <string>
#include <vector>

class CommandProcessor {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using Command = Orlun_MolecularDataModel::Command;

    // The state of an Undo or Redo menu item.
    struct MenuItem {
        std::string text;
        bool enabled = false;
    };

    // An empty document, its checkpoint the only entry.
    CommandProcessor();
    virtual ~CommandProcessor();
    CommandProcessor(const CommandProcessor&) = delete;
    CommandProcessor& operator=(const CommandProcessor&) = delete;

    ChemDoc& GetChemDoc() { return m_chemDoc; }
    const ChemDoc& GetChemDoc() const { return m_chemDoc; }

    // Starts the history afresh from the current state (a document opened).
    virtual void Reset();
    // Runs command on the document and records it, merged into the newest
    // entry when merge is set and that entry accepts it. False when the
    // command failed; nothing is recorded then.
    virtual bool Execute(Command* command, bool merge);
    // Makes the current state a checkpoint.
    virtual void CheckpointNow();
    // Takes the newest entry's deferred checkpoint now: for a caller that
    // changes the document itself and records the change afterwards.
    void TakeDeferredCheckpoint();
    // The names of the entries Redo and Undo would take; empty when none.
    virtual std::string RedoName() const;
    virtual std::string UndoName() const;
    virtual bool CanRedo() const;
    virtual bool CanUndo() const;
    // All or nothing: on failure the entry stays where it was and the document
    // is rebuilt to its state before the call; GetReplayError tells why.
    virtual bool Redo();
    virtual bool Undo();
    // The message of the command whose run again failed in the last Undo or
    // Redo; empty after a success.
    const std::string& GetReplayError() const { return m_replayError; }

    // The menu items' texts and states; the clean-up the document asks for,
    // once, after a successful Undo or Redo (the caller then updates every view).
    MenuItem UndoItem() const;
    MenuItem RedoItem() const;
    bool UndoAndClean();
    bool RedoAndClean();

    // Commands recorded between interval checkpoints.
    static constexpr int interval = 15;

    // For tests: the undo list, oldest first.
    const std::vector<std::unique_ptr<UndoEntry>>& UndoEntries() const { return m_undoList; }

protected:
    virtual bool TryMerge(Command* command);
    // Restores the newest checkpoint of the undo list and runs the entries
    // after it; the result of the last.
    virtual bool Rebuild();
    virtual void ApplyCheckpointRule();
    virtual void Record(Command* command);
    // Drops the entries behind the first checkpoint at position interval + 1
    // or beyond, counted from the newest (0).
    virtual void Trim();

private:
    void CleanIfAsked();

    ChemDoc m_chemDoc;
    int m_sinceCheckpoint = 0;
    std::vector<std::unique_ptr<UndoEntry>> m_redoList;
    std::vector<std::unique_ptr<UndoEntry>> m_undoList;
    std::string m_replayError;
};
