#pragma once
// Switches whether the views of documents stay synchronised (a flag the shell
// reads, kept program-wide). Not undoable.

#include "datamodel/objects/Command.h"

class CmdSetSyncedView : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    explicit CmdSetSyncedView(int on = 1);
    CmdSetSyncedView(const CmdSetSyncedView& other) = default;
    CmdSetSyncedView& operator=(const CmdSetSyncedView& other) = default;

    // The "syncedview" line: "off", in any case, is off; anything else on.
    static Command* Create(const char* args);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override { return "Set Synced View"; }
    bool IsUndoable() const override { return false; }

    int GetOn() const { return m_on; }

private:
    int m_on;
};
