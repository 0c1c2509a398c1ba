#pragma once
// Relaxes the geometry of the molecules concerned with the clean-up force
// field. Before minimising: Gasteiger charges (unless the molecule keeps its
// own), rings and aromaticity, hydrogens when the document asks; which atoms
// move follows the options clean selected atoms and intermolecular forces.
// Afterwards the protein chains it was free to move get their secondary
// structure again.

#include "datamodel/objects/Command.h"

namespace Orlun_MolecularDataModel {
class CleanAtoms;
}

class CmdClean : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;
    using CleanAtoms = Orlun_MolecularDataModel::CleanAtoms;

    static constexpr int defaultCycles = 1000;
    // The wait cursor shows from this many atoms on.
    static constexpr int waitThreshold = 150;

    explicit CmdClean(int cycles = defaultCycles) : m_cycles(cycles) {}
    // 1000 cycles; the arguments are not used.
    static Command* Create(const char* args);

    // The cycles that ran: a replay of the idle clean-up stays 100 cycles.
    Command* Copy() const override { return new CmdClean(*this); }
    // More than GetWaitThreshold atoms: those selected, or all when none is.
    bool DisplayWaitCursor(ChemDoc* doc) const override;
    // False without a tree root or when no concerned atom lies in a molecule.
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override { return "Clean"; }
    UpdateHint GetUpdateHint() const override { return updateDisplayLists; }
    // The applicable objects include an atom or a bond.
    bool IsSuitable(const ChemDoc* doc) const override;
    HowBadly WantsCheckpoint() const override { return wantsCheckpoint; }

    virtual int GetWaitThreshold() const { return waitThreshold; }
    // A first clean-up of a molecule starts with 50 cycles without torsion and
    // non-bonded terms; then the main run with every term, whose convergence
    // counts.
    virtual void CleanIt(CleanAtoms& clean, bool fresh);

    int GetCycles() const { return m_cycles; }
    // Every minimisation of the last Do ran to convergence within its cycles:
    // until the structure changes, a clean-up again has nothing to do.
    bool IsConverged() const { return m_converged; }

private:
    int m_cycles;
    bool m_converged = false;
};
