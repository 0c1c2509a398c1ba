#pragma once
// Sets how nucleic-acid chains are drawn: their style (ladder, rings, arrows)
// and their colour or colour scheme. An explicit colour clears the chain's
// scheme and colours every nucleotide of the chain. It acts on the applicable
// chains: the visible selected ones when anything is selected, else every
// visible chain.

#include "commands/CmdDisplayStyle.h"

class CmdDisplayStyleNucleicAcidChain : public CmdDisplayStyle {
public:
    // The scheme "Residue", nothing else.
    CmdDisplayStyleNucleicAcidChain();
    CmdDisplayStyleNucleicAcidChain(const CmdDisplayStyleNucleicAcidChain& other) = default;
    CmdDisplayStyleNucleicAcidChain& operator=(const CmdDisplayStyleNucleicAcidChain& other) = default;
    ~CmdDisplayStyleNucleicAcidChain() override;

    // The "dnastyle" script line: always green; a style keyword, or
    // "ColorScheme" and a scheme name ("Base" meaning "Base Type").
    static Command* Create(const char* args);

    Command* Copy() const override;
    bool Execute(ChemDoc* doc) override;
    // A NucleicAcidChain is selected, or nothing is selected and the tree holds one.
    bool IsSuitable(const ChemDoc* doc) const override;
    void SetInitialValues(const TreeRoot* root) override;
};
