#pragma once
// Attaches a space group to the document's first 3-D cell and builds it again.

#include "datamodel/objects/Command.h"

#include <string>

class CmdCellSpacegroup : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    CmdCellSpacegroup() = default;
    CmdCellSpacegroup(const std::string& name, const std::string& qualifier);

    // The "cellspacegroup" script line: the name and the qualifier; a missing
    // word leaves its text empty.
    static Command* Create(const char* args);

    Command* Copy() const override;
    // False without a cell or when the cell refuses the group.
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;

private:
    std::string m_name;
    std::string m_qualifier;
};
