#pragma once
// Sets the hybridization of the selected atoms, or of every atom when none is
// selected, and makes their hydrogens again to fit. Once an atom with
// hydrogens has been met, every later atom gets its hydrogens made again too.

#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/Command.h"

#include <cstdint>
#include <string>

class CmdHybridization : public Orlun_MolecularDataModel::Command {
public:
    using Atom = Orlun_MolecularDataModel::Atom;
    using ChemDoc = Orlun_MolecularDataModel::ChemDoc;

    CmdHybridization() = default;
    explicit CmdHybridization(Atom::HybridizationType hybridization);
    CmdHybridization(const CmdHybridization& other) = default;
    CmdHybridization& operator=(const CmdHybridization& other) = default;
    ~CmdHybridization() override;

    // One word, compared without regard to case: "sp"/"linear" 1, "sp2"/
    // "trigonal" 2, "sp3"/"tetrahedral" 3, then the names of 4 to 11 written
    // together ("squareplanar"); any other word (and "autodetect") perceives.
    static Command* Create(const char* args);

    Atom::HybridizationType GetHybridization() const { return static_cast<Atom::HybridizationType>(m_hybridization); }

    Command* Copy() const override;
    bool Do(ChemDoc* doc) override;
    std::string GetName() const override;

private:
    int32_t m_hybridization = Atom::Perceive;
};
