/*
 * Fills one setting from the space-group tables. A constructor finds the row by number or by
 * symbol. Load then copies that row's symbols, qualifier and permutation, takes the Schoenflies
 * symbol from the group index and generates the operators. A symbol that matches no row loads row
 * 1 and clears m_nameFound.
 */
#include "datamodel/crystal/SymTableEntry.h"

namespace Orlun_MolecularDataModel {

SymTableEntry::SymTableEntry(int number, const char* qualifier, int choice)
{
    Load(SpaceGroupTable::FindRowByNumber(number, qualifier, choice));
}

SymTableEntry::SymTableEntry(const char* symbol, const char* qualifier, int choice)
{
    int row = SpaceGroupTable::FindRowByName(symbol, qualifier, choice);
    if (row == 0) {
        m_nameFound = false;
        row = 1;
    }
    Load(row);
}

void SymTableEntry::Load(int row)
{
    const SpaceGroupTable::Row& r = SpaceGroupTable::rows[row];
    m_number = r.number;
    m_choice = r.choice;
    m_shortSymbol = r.shortSymbol;
    m_fullSymbol = r.fullSymbol;
    m_schoenflies = SpaceGroupTable::groups[r.number].schoenflies;
    m_qualifier = r.qualifier;
    m_permutation = r.permutation;
    m_operators = SpaceGroupTable::GenerateOperators(row);
}

} // namespace Orlun_MolecularDataModel
