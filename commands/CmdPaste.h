#pragma once
// Adds the objects of a document read from an archive the caller gives (as
// the copy command writes it) to a document, selected. Loose atoms, bonds and
// chains go into one new molecule, loose residues into one new chain of that
// molecule (of the kind of the first residue), pharmacophore features into
// one new query; the rest goes under the tree root as it is. A new protein
// chain gets its secondary structure; the chains already there keep theirs.

#include "datamodel/objects/Command.h"

#include <memory>

class CArchive;

class CmdPaste : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    CmdPaste() = default;
    // ar is the caller's and must outlive the run.
    explicit CmdPaste(CArchive* ar);
    // Pastes the objects of a document in memory (a copy made in this
    // program), taken from it: nothing is written and read again.
    explicit CmdPaste(std::unique_ptr<ChemDoc> pasted);
    // A copy holds no archive nor document: the caller's archive would be gone
    // when it ran, and the undo checkpoint serves instead.
    CmdPaste(const CmdPaste& other);
    CmdPaste& operator=(const CmdPaste& other);

    Command* Copy() const override;
    // False without a loading archive or a document to paste. The archive is
    // read before the document is touched: its exceptions pass to the caller
    // with the document unchanged.
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override { return "Paste"; }
    UpdateHint GetUpdateHint() const override { return updateDisplayListsAndViewMatrix; }
    HowBadly WantsCheckpoint() const override { return wantsCheckpoint; }
    virtual bool ModifiesDocument() const { return true; }

private:
    CArchive* m_archive = nullptr;
    std::unique_ptr<ChemDoc> m_pasted;
};
