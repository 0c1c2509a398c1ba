#pragma once
// Carries a grid spacing and an on flag; running it changes nothing in the
// document (nothing defines what a grid would do to it).

#include "datamodel/objects/Command.h"

class CmdSetGrid : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    CmdSetGrid() = default;
    CmdSetGrid(double spacing, bool on);
    CmdSetGrid(const CmdSetGrid& other) = default;
    CmdSetGrid& operator=(const CmdSetGrid& other) = default;

    Command* Copy() const override;
    // True for a document.
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override { return "Set Grid"; }

    double GetSpacing() const { return m_spacing; }
    bool GetOn() const { return m_on; }

private:
    double m_spacing = 0.0;
    bool m_on = false;
};
