#pragma once
// Showing: the applicable objects (the selection, or everything visible when
// nothing is selected), each with its subtree; the whole tree; or only the
// selection.

#include "datamodel/objects/Command.h"

namespace Orlun_MolecularDataModel {
class TreeRoot;
} // namespace Orlun_MolecularDataModel

class CmdShow : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using TreeRoot = Orlun_MolecularDataModel::TreeRoot;

    CmdShow();
    static Command* Create(const char* args);
    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
    // A selected object is invisible.
    bool IsSuitable(const ChemDoc* doc) const override;

    // Sets the visibility of each applicable object with its subtree, once
    // for an object inside a subtree already handled (marks in the scratch word).
    static void SetApplicableVisibility(TreeRoot& root, bool visible);
};

class CmdShowAll : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    CmdShowAll();
    static Command* Create(const char* args);
    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
    // An object is invisible.
    bool IsSuitable(const ChemDoc* doc) const override;
};

// Hides everything, then shows the applicable objects of that moment: with
// nothing selected nothing is visible any more, so nothing is shown again.
class CmdShowOnly : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    CmdShowOnly();
    static Command* Create(const char* args);
    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
    // Anything is selected.
    bool IsSuitable(const ChemDoc* doc) const override;
};
