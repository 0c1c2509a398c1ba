/*
 * Copies, fills and serialises a residue template. The copy constructor copies the CObject base
 * and then hands every field to the assignment operator. The text setters turn a null pointer into
 * an empty string. Serialize stores and loads the fields in one fixed order that both of its
 * branches must share.
 */
#include "datamodel/molecule/ResidueData.h"

#include "platform/CArchive.h"

#include <cstdint>

namespace Orlun_MolecularDataModel {

ResidueData::ResidueData() = default;

// Field copying lives only in operator=; a field added to the class must be added there too, or
// copies will keep its default.
ResidueData::ResidueData(const ResidueData& other) : CObject(other)
{
    *this = other;
}

ResidueData::~ResidueData() = default;

ResidueData& ResidueData::operator=(const ResidueData& other)
{
    if (this == &other)
        return *this;
    m_type = other.m_type;
    m_lsType = other.m_lsType;
    m_pdbName = other.m_pdbName;
    m_symbol = other.m_symbol;
    m_abbreviation = other.m_abbreviation;
    m_name = other.m_name;
    m_hydrophobicity = other.m_hydrophobicity;
    m_pKa = other.m_pKa;
    m_bondMethod = other.m_bondMethod;
    m_color = other.m_color;
    return *this;
}

void ResidueData::SetPDBName(const char* name)
{
    // Building a std::string from a null pointer is undefined, so null becomes the empty name.
    m_pdbName = name != nullptr ? name : "";
}

void ResidueData::SetSymbol(const char* symbol)
{
    m_symbol = symbol != nullptr ? symbol : "";
}

void ResidueData::SetAbbreviation(const char* abbreviation)
{
    m_abbreviation = abbreviation != nullptr ? abbreviation : "";
}

void ResidueData::SetName(const char* name)
{
    m_name = name != nullptr ? name : "";
}

void ResidueData::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        // Enums go out as 32-bit integers, so the file layout does not depend on the width the
        // compiler picks for them.
        ar << static_cast<int32_t>(m_type) << static_cast<int32_t>(m_lsType);
        ar << m_symbol << m_abbreviation << m_name << m_hydrophobicity << m_pKa;
        ar << m_color.GetR() << m_color.GetG() << m_color.GetB() << static_cast<unsigned char>(0);
        ar << static_cast<int32_t>(0);
        return;
    }

    // Each value written above is read back into these locals in the same order. The bond-method
    // integer is read only so that the archive moves past it.
    int32_t type = 0, lsType = 0, bondMethod = 0;
    std::string symbol, abbreviation, name;
    float hydrophobicity = 0.0f, pKa = 0.0f;
    unsigned char r = 0, g = 0, b = 0, a = 0;
    ar >> type >> lsType >> symbol >> abbreviation >> name >> hydrophobicity >> pKa;
    ar >> r >> g >> b >> a >> bondMethod;

    m_type = static_cast<ResidueStuff::ResidueType>(type);
    m_lsType = static_cast<LSType>(lsType);
    m_symbol = std::move(symbol);
    m_abbreviation = std::move(abbreviation);
    m_name = std::move(name);
    m_hydrophobicity = hydrophobicity;
    m_pKa = pKa;
    m_color = Color(r, g, b, a);
}

} // namespace Orlun_MolecularDataModel
