#pragma once
// Applies a whole set of data-model options to the document: the Options
// sheet's OK and the clipping controls. Successive commands of one name
// merge, keeping the latest clipping adjustments.

#include "datamodel/objects/Command.h"
#include "datamodel/objects/DataModelOptions.h"

#include <string>

class CmdSetOptions : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using DataModelOptions = Orlun_MolecularDataModel::DataModelOptions;

    // name is the undo and menu text; "Set Options" for null.
    CmdSetOptions(const DataModelOptions& options, const char* name);

    Command* Copy() const override;
    // False for a null document.
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override { return m_name; }
    UpdateHint GetUpdateHint() const override { return updateEverything; }
    bool IsUndoable() const override { return true; }
    HowBadly WantsCheckpoint() const override { return noCheckpoint; }
    // Of a command of the same name, takes the far and near clipping
    // adjustments; refuses any other.
    bool Merge(const Command* other) override;

    const DataModelOptions& GetOptions() const { return m_options; }

private:
    DataModelOptions m_options;
    std::string m_name;
};
