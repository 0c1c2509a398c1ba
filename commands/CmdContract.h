#pragma once
// Removes each selected bond between two heavy atoms by merging its atoms:
// the atom with fewer bonds goes, its neighbours are bonded to the one that
// stays. Bonds to hydrogens are skipped. Once every bond is done, each changed
// fragment is cleaned with the force field.
//
// Hydrogens are made again when the document asks for it or when an atom
// involved carries some (the flag then stays set for later bonds). The clean
// jitters atoms with the default generator; a command keeps a seed, copied
// with it, so that a run again moves every atom the same way.

#include "datamodel/objects/Command.h"

#include <cstdint>

class CmdContract : public Orlun_MolecularDataModel::Command {
public:
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    CmdContract();
    // The flag is replaced by the document's option when Do starts.
    explicit CmdContract(bool updateHydrogens);
    CmdContract(const CmdContract& other) = default;
    CmdContract& operator=(const CmdContract& other) = default;
    ~CmdContract() override;

    // The flag is set when args is "true", in any case.
    static Command* Create(const char* args);

    // The copy's flag starts false.
    Command* Copy() const override;
    bool DisplayWaitCursor(ChemDoc* doc) const override;
    // False when no selected bond could be contracted.
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;
    // Some bond is selected.
    bool IsSuitable(const ChemDoc* doc) const override;

    bool GetUpdateHydrogens() const { return m_updateHydrogens; }

private:
    bool m_updateHydrogens = false;
    uint32_t m_seed;
};
