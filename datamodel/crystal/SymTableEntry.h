#pragma once
// One setting of the space-group table with its generated operators: what a
// load carries from the tables to Symmetry::LoadTableEntry. Made for one load
// and dropped after it.

#include "datamodel/crystal/SpaceGroupTable.h"

#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

class SymTableEntry {
public:
    // The setting of that number (1 for numbers outside 1..230), qualifier
    // and choice, looked up as the table's number lookup does.
    SymTableEntry(int number, const char* qualifier, int choice);
    // The setting of that symbol; P1 when no setting has it (IsNameFound
    // tells).
    SymTableEntry(const char* symbol, const char* qualifier, int choice);

    int GetNumber() const { return m_number; }
    int GetChoice() const { return m_choice; }
    const std::string& GetShortSymbol() const { return m_shortSymbol; }
    const std::string& GetFullSymbol() const { return m_fullSymbol; }
    const std::string& GetSchoenflies() const { return m_schoenflies; }
    const std::string& GetQualifier() const { return m_qualifier; }
    const std::string& GetPermutation() const { return m_permutation; }
    int GetNumOperators() const { return static_cast<int>(m_operators.size()); }
    const std::vector<SpaceGroupTable::Operator>& GetOperators() const { return m_operators; }
    // For the load that takes the texts over.
    std::vector<SpaceGroupTable::Operator>& GetOperators() { return m_operators; }
    bool IsNameFound() const { return m_nameFound; }

private:
    void Load(int row);

    int m_number = 0;
    int m_choice = 0;
    std::string m_shortSymbol;
    std::string m_fullSymbol;
    std::string m_schoenflies;
    std::string m_qualifier;
    std::string m_permutation;
    std::vector<SpaceGroupTable::Operator> m_operators;
    bool m_nameFound = true;
};

} // namespace Orlun_MolecularDataModel
