#pragma once
// The "checkpoint" script command. Named, it becomes an undo entry of that
// name holding a checkpoint; unnamed, it makes the current state a
// checkpoint without adding an undo entry.

#include "datamodel/objects/Command.h"

#include <string>

class CmdCheckpoint : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    explicit CmdCheckpoint(std::string name = {});

    // The whole argument text is the name.
    static Command* Create(const char* args);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    // Named: runs itself through the history of the program document that
    // holds doc; false without one.
    bool Execute(ChemDoc* doc) override;
    std::string GetName() const override { return m_name; }
    UpdateHint GetUpdateHint() const override { return updateEverything; }
    bool IsUndoable() const override { return !m_name.empty(); }
    HowBadly WantsCheckpoint() const override { return wantsCheckpoint; }

private:
    std::string m_name;
};
