#pragma once
// Holds no parameters and changes nothing: it succeeds on any document that
// has a tree root.

#include "datamodel/objects/Command.h"

class CmdEditTextString : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    CmdEditTextString() = default;

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
    // The document has a tree root.
    bool IsSuitable(const ChemDoc* doc) const override;
};
