#pragma once
// Writes the selected objects of a document (the topmost ones, lifted out of
// the molecules that hold them), or the whole document when nothing is
// selected, into an archive the caller gives, as a complete document in its
// flat binary form with the document's options. Changes nothing; not undoable.

#include "datamodel/objects/Command.h"

#include <memory>

class CArchive;

class CmdCopy : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    CmdCopy() = default;
    // ar is the caller's and must outlive the run.
    explicit CmdCopy(CArchive* ar);
    // A copy holds no archive: the caller's would be gone when it ran.
    CmdCopy(const CmdCopy& other);
    CmdCopy& operator=(const CmdCopy& other);

    Command* Copy() const override;
    // False without a storing archive; exceptions of writing pass to the caller.
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override { return "Copy"; }
    UpdateHint GetUpdateHint() const override { return updateNothing; }
    bool IsUndoable() const override { return false; }
    bool DisplayWaitCursor(ChemDoc*) const override { return true; }
    // The tree holds an Object.
    bool IsSuitable(const ChemDoc* doc) const override;

    // What Do writes, as a document of its own: the selected objects lifted
    // under a new root with the document's options, or the whole document
    // when nothing is selected.
    static std::unique_ptr<ChemDoc> CopyOf(const ChemDoc& doc);

private:
    CArchive* m_archive = nullptr;
};
