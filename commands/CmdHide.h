#pragma once
// Hiding: the applicable objects (the selection, or everything visible when
// nothing is selected), each with its subtree, or the whole tree.

#include "datamodel/objects/Command.h"

class CmdHide : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    CmdHide();
    static Command* Create(const char* args);
    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
    // A selected object is visible.
    bool IsSuitable(const ChemDoc* doc) const override;
};

class CmdHideAll : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    CmdHideAll();
    static Command* Create(const char* args);
    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
    // An object is visible.
    bool IsSuitable(const ChemDoc* doc) const override;
};
