#pragma once
// Sets how protein chains are drawn: the chain display style (ribbons, C-alpha
// trace, tube, schematic), the colour or colour scheme and the display size of
// the chain drawing. It acts on whole chains, or on single residues when only
// parts of chains are selected.
//
// Unlike the base, a scheme does not undefine the colour: on residues an
// explicit colour wins, on whole chains the scheme wins. The scheme "Custom"
// counts as undefined. Visibility plays no part in what it gathers.

#include "commands/CmdDisplayStyle.h"

#include <cstdint>

namespace Orlun_MolecularDataModel {
class BaseCollection;
}

class CmdDisplayStyleAminoAcidChain : public CmdDisplayStyle {
public:
    using BaseCollection = Orlun_MolecularDataModel::BaseCollection;

    // Bits of the hint flags.
    enum Hint : uint32_t {
        hasCAlpha = 1, // a gathered residue or chain has a descendant "CA"
        hasCBeta = 2,  // ... "CB"
        hasOxygen = 4, // ... "O"
        hasHN = 8,     // ... "HN"
        hasN = 16,     // ... "N"
        readFromResidues = 32,
        readFromChains = 64,
        displaySizeDefined = 128,
        schemeDefined = 256,
    };

    // The scheme "Secondary Type" defined, nothing else.
    CmdDisplayStyleAminoAcidChain();
    CmdDisplayStyleAminoAcidChain(const CmdDisplayStyleAminoAcidChain& other) = default;
    CmdDisplayStyleAminoAcidChain& operator=(const CmdDisplayStyleAminoAcidChain& other) = default;
    ~CmdDisplayStyleAminoAcidChain() override;

    // The "proteinstyle" script line: a style keyword (which also sets the
    // scheme "Secondary Type"), or any other word followed by a scheme name.
    static Command* Create(const char* args);

    Command* Copy() const override;
    bool Execute(ChemDoc* doc) override;
    // The answer of the three-argument GetApplicableObjects.
    bool IsSuitable(const ChemDoc* doc) const override;
    void SetInitialValues(const TreeRoot* root) override;
    // Stores the name and sets the scheme bit; the colour stays as it was.
    void SetScheme(const std::string& scheme) override;
    // The scheme bit, unless the name is "Custom".
    bool IsSchemeDefined() const override;
    // Clears the scheme bit, keeps the name.
    void UndefineScheme() override;

    // Selected residues and chains, a residue only when its chain is not
    // selected; with nothing selected every chain, or, without chains, every
    // residue. True for chains without residues, or more than 2 residues
    // without chains.
    virtual bool GetApplicableObjects(const TreeRoot& root, BaseCollection& residues, BaseCollection& chains) const;
    // When the three-argument form is true: the chains when read from chains,
    // else the residues when read from residues, else residues then chains.
    virtual bool GetApplicableObjects(const TreeRoot& root, BaseCollection& objects) const;
    // False only for the schematic style on residues that are not whole chains.
    virtual bool IsDisplayStyleSuitable(const ChemDoc* doc, long style) const;
    virtual double GetDisplaySize() const;
    virtual bool IsDisplaySizeDefined() const;
    // Ignored outside 0.1 .. 4.0.
    virtual void SetDisplaySize(double size);
    virtual void UndefineDisplaySize();

    double GetDisplaySizeMinimum() const { return 0.1; }
    double GetDisplaySizeMaximum() const { return 4.0; }
    bool ValidateDisplaySize(double size) const;

    bool CheckHint(uint32_t mask) const { return (m_hint & mask) != 0; }
    void SetHint(uint32_t mask) { m_hint |= mask; }
    void ClearHint(uint32_t mask) { m_hint &= ~mask; }

private:
    void SetLabelHints(const Orlun_MolecularDataModel::Object* object);
    void ReadFromResidues(const BaseCollection& residues);
    void ReadFromChains(const BaseCollection& chains);

    uint32_t m_hint = 0;
    double m_displaySize = 1.0;
};
