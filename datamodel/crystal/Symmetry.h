#pragma once
// The space group of a cell, as far as the readers and writers need it so far:
// its name. Any symbol is taken as it is written, without a table of groups,
// so no symbol is refused; the operators come with the space-group table.

#include <string>

namespace Orlun_MolecularDataModel {

class Symmetry {
public:
    // "P1", the group of a new cell.
    Symmetry() = default;

    // The name is the symbol upper-cased, its white space trimmed and runs of
    // it made one blank; a symbol without a word is "P1". The qualifier and
    // the choice of setting are not looked at. Always succeeds.
    bool LoadSpaceGroup(const char* symbol, const char* qualifier, int choice);

    std::string GetName() const { return m_name; }

private:
    std::string m_name = "P1";
};

} // namespace Orlun_MolecularDataModel
