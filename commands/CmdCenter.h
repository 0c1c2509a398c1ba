#pragma once
// Moves the mean of the pick dots of what is shown (of the selection, when
// anything is selected) to the middle of the view; visible 2-D annotations
// move by the mean of the 2-D dots.

#include "datamodel/objects/Command.h"

class CmdCenter : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    CmdCenter() = default;
    CmdCenter(const CmdCenter& other) = default;
    CmdCenter& operator=(const CmdCenter& other) = default;

    // The "center" line; the arguments are not used.
    static Command* Create(const char* args);

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override { return "Center"; }
    UpdateHint GetUpdateHint() const override { return updateDisplayListsAndViewMatrix; }
    // The tree root has children.
    bool IsSuitable(const ChemDoc* doc) const override;
};
