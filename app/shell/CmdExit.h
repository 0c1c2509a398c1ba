#pragma once
// The "exit" script command: asks the program to close once the current work
// is done. It fails on purpose, so that nothing is recorded or redrawn.

#include "datamodel/objects/Command.h"

class CmdExit : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    static Command* Create(const char* args);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override { return "Exit"; }
    UpdateHint GetUpdateHint() const override { return updateNothing; }
    bool IsUndoable() const override { return false; }
};
