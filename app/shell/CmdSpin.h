#pragma once
// The "spin" script command: starts or stops spinning in the active 3-D view.

#include "datamodel/objects/Command.h"

class CmdSpin : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    static Command* Create(const char* args);

    Command* Copy() const override;
    // False without a 3-D view.
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override { return "Spin"; }
    bool IsUndoable() const override { return false; }
};
