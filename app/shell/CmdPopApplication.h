#pragma once
// The "popapp" script command: brings the program's window to the front,
// restoring it when minimised.

#include "datamodel/objects/Command.h"

class CmdPopApplication : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    static Command* Create(const char* args);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override { return "Pop Application"; }
    UpdateHint GetUpdateHint() const override { return updateNothing; }
    bool IsUndoable() const override { return false; }
};
