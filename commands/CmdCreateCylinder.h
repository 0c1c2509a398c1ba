#pragma once
// Adds a red cylinder of radius 1 from (-1, -1, 0) to (1, 1, 0) under the tree
// root, labelled when the command has a label, and leaves it the only selected
// object.

#include "datamodel/objects/Command.h"

#include <string>

class CmdCreateCylinder : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    CmdCreateCylinder() = default;
    explicit CmdCreateCylinder(const std::string& label);

    // The "cylinder" script line: the whole argument text is the label.
    static Command* Create(const char* args);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;

private:
    std::string m_label;
};
