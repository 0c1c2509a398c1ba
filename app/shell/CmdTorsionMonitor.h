#pragma once
// Adds the dihedral monitor of a bond, unselected: how the torsion tool keeps
// the monitor of a drag, so that undo and redo remove and restore it.

#include "datamodel/objects/Command.h"
#include "datamodel/objects/OIV.h"

class CmdTorsionMonitor : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using OIV = Orlun_MolecularDataModel::OIV;

    explicit CmdTorsionMonitor(const OIV& bond) : m_bond(bond) {}
    Command* Copy() const override { return new CmdTorsionMonitor(*this); }
    // False when the bond no longer exists.
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override { return "Torsion Monitor"; }
    UpdateHint GetUpdateHint() const override { return updateDisplayLists; }

private:
    OIV m_bond;
};
