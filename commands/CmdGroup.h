#pragma once
// Creates a named group from the current selection (replacing a group of the
// same name) or deletes a named group. The "group" script line.

#include "datamodel/objects/Command.h"

class CmdGroup : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    // An empty name; creates.
    CmdGroup();
    CmdGroup(const std::string& name, bool create);

    // "name [delete]"; null without a name.
    static Command* Create(const char* args);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
    // The tree holds a group, or anything is selected.
    bool IsSuitable(const ChemDoc* doc) const override;

private:
    std::string m_name;
    int m_create = 1;
};
