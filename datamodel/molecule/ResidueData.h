#pragma once
// A residue template as the rest of the system sees it: kind, names and codes,
// hydrophobicity, pKa, bond method and default colour. Only the residue pool
// fills one.

#include "core/Color.h"
#include "datamodel/molecule/ResidueStuff.h"
#include "platform/CObject.h"

#include <string>

namespace Orlun_MolecularDataModel {

class ResidueData : public CObject {
public:
    // Empty texts, zero values and colour, no bond method.
    ResidueData();
    ~ResidueData() override;
    ResidueData& operator=(const ResidueData& other);

    ResidueStuff::ResidueType GetType() const { return m_type; }
    LSType GetLSType() const { return m_lsType; }
    const std::string& GetPDBName() const { return m_pdbName; }
    // The one-letter code.
    const std::string& GetSymbol() const { return m_symbol; }
    // The three-letter code.
    const std::string& GetAbbreviation() const { return m_abbreviation; }
    const std::string& GetName() const { return m_name; }
    // Kyte-Doolittle hydropathy for the standard amino acids, else 0.
    float GetHydrophobicity() const { return m_hydrophobicity; }
    // The side chain's pKa; 0 when it has none.
    float GetpKa() const { return m_pKa; }
    Color GetColor() const { return m_color; }
    BondMethod GetBondMethod() const { return m_bondMethod; }

    // Type, LS type, symbol, abbreviation, name, hydrophobicity, pKa, colour
    // (written with alpha 0) and a bond-method field. A code address means
    // nothing outside the process that wrote it: 0 is written, and the value
    // read is dropped (the bond method stays as it was). The PDB name is not
    // stored. A failed read leaves the template as it was.
    void Serialize(CArchive& ar) override;

private:
    friend class ResiduePool;

    ResidueData(const ResidueData& other);

    void SetType(ResidueStuff::ResidueType type) { m_type = type; }
    void SetLSType(LSType type) { m_lsType = type; }
    void SetPDBName(const char* name);
    void SetSymbol(const char* symbol);
    void SetAbbreviation(const char* abbreviation);
    void SetName(const char* name);
    void SetHydrophobicity(float value) { m_hydrophobicity = value; }
    void SetpKa(float value) { m_pKa = value; }
    void SetBondMethod(BondMethod method) { m_bondMethod = method; }
    void SetColor(Color color) { m_color = color; }

    ResidueStuff::ResidueType m_type = ResidueStuff::Unknown;
    LSType m_lsType = LSOther;
    std::string m_pdbName;
    std::string m_symbol;
    std::string m_abbreviation;
    std::string m_name;
    float m_hydrophobicity = 0.0f;
    float m_pKa = 0.0f;
    BondMethod m_bondMethod = nullptr;
    Color m_color;
};

} // namespace Orlun_MolecularDataModel
