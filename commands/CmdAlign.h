#pragma once
// Superimposes the molecules of the document on the tethers that join them,
// rebuilds the surfaces around the moved atoms and fits the view.

#include "datamodel/objects/Command.h"

class CmdAlign : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    // The arguments are not used.
    static Command* Create(const char* args);

    Command* Copy() const override { return new CmdAlign(*this); }
    // True without tethers too: nothing to align is no failure.
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override { return "Align Molecules"; }
    UpdateHint GetUpdateHint() const override { return updateEverything; }
    // The applicable objects include a tether.
    bool IsSuitable(const ChemDoc* doc) const override;
};
