#pragma once
// Switches whether views are updated while commands run (a document flag the
// shell reads). Not undoable.

#include "datamodel/objects/Command.h"

class CmdSetUpdateView : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    explicit CmdSetUpdateView(int on = 1);
    CmdSetUpdateView(const CmdSetUpdateView& other) = default;
    CmdSetUpdateView& operator=(const CmdSetUpdateView& other) = default;

    // The "updateview" line: "off", in any case, is off; anything else on.
    static Command* Create(const char* args);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override { return "Set Update View"; }
    UpdateHint GetUpdateHint() const override { return updateEverything; }
    bool IsUndoable() const override { return false; }

    int GetOn() const { return m_on; }

private:
    int m_on;
};
