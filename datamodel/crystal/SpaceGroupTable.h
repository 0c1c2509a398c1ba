#pragma once
// The built-in space-group tables: 482 settings of the 230 groups (row 0 a
// placeholder), the group index with Schoenflies symbols, the generator
// operators and the 17 plane groups; the lookups of a setting by number or
// by symbol, and the generation of a setting's operators with their texts.
//
// The data lives in SpaceGroupTable.cpp, written once by
// tools/make_space_group_table.py; the functions in SpaceGroupLookup.cpp.
// Everything is constant: nothing runs at start-up.

#include <string>
#include <vector>

namespace Orlun_MolecularDataModel::SpaceGroupTable {

constexpr int rowCount = 482;
constexpr int groupCount = 230;
constexpr int planeGroupCount = 17;
constexpr int maxGenerators = 11;
// Longest operator text kept.
constexpr size_t maxTextLength = 127;

// x' = R x + t: rotation rows, then the translation.
struct Generator {
    int rotation[9];
    double translation[3];
};

struct Row {
    int number;
    int choice;
    const char* shortSymbol;
    const char* fullSymbol;
    // The symbol with blanks as the International Tables print it ("P 1 21/c 1").
    const char* spacedSymbol;
    const char* qualifier;
    // Empty, or the axes of the setting in terms of the standard ones ("b-ac").
    const char* permutation;
    int generatorCount;
    int generators[maxGenerators];
};

struct GroupEntry {
    const char* schoenflies;
    int defaultRow;
};

extern const Generator generators[];
extern const int generatorCount;
extern const Row rows[rowCount + 1];
extern const GroupEntry groups[groupCount + 1];
extern const char* const planeGroups[planeGroupCount];

// A generated operator: [R | t] over (0, 0, 0, 1), row-major, so that a
// fractional point maps to R p + t.
struct Operator {
    float matrix[16];
    std::string text;
};

// The row of a setting: numbers outside 1..230 are taken as 1; the group's
// default row when nothing of it matches.
int FindRowByNumber(int number, const char* qualifier, int choice);
// The row of a symbol (short, full or Schoenflies, normalised), or 0 when no
// row has that symbol. A symbol that names a group but no row of the given
// qualifier or choice gives its first row.
int FindRowByName(const char* symbol, const char* qualifier, int choice);
// Blanks, "(", ")" and "_" dropped, the rest upper case; with readBar, a
// digit 1, 3, 4 or 6 followed by "b" becomes a bar before that digit.
std::string NormaliseSymbol(const std::string& symbol, bool readBar);
// The operators of a row in generation order; empty for row 0 or a row
// outside the table.
std::vector<Operator> GenerateOperators(int row);
// The "x,y,z" text of an operator matrix.
std::string OperatorText(const float* matrix);

} // namespace Orlun_MolecularDataModel::SpaceGroupTable
