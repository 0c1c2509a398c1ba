#pragma once
// Adds a blue sphere of radius 1 at the origin under the tree root, labelled
// when the command has a label, and leaves it the only selected object.

#include "datamodel/objects/Command.h"

#include <string>

class CmdCreateSphere : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    CmdCreateSphere() = default;
    explicit CmdCreateSphere(const std::string& label);

    // The "sphere" script line: the whole argument text is the label.
    static Command* Create(const char* args);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;

private:
    std::string m_label;
};
