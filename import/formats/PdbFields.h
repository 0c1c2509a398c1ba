#pragma once
// The numeric fields of PDB records, read and written without shifting a
// column: serials and residue numbers in decimal or hybrid-36 (the letters
// that take a field past 99,999 or 9,999), and the fixed-point numbers of
// coordinates, occupancy and temperature factor.

#include "core/Point3d.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace Orlun_MolecularDataModel::PdbFields {

// A field of width columns, blanks around it trimmed: decimal (a sign
// allowed), or hybrid-36 when it fills the width (upper-case letters from
// 10^width on, lower-case ones after them). Nullopt for anything else.
std::optional<int> ReadHybrid36(std::string_view field, size_t width);
// The text of value in exactly width columns, right-aligned: decimal while it
// fits, hybrid-36 beyond. Nullopt when even hybrid-36 cannot hold it.
std::optional<std::string> WriteHybrid36(int value, size_t width);

// Serials or residue numbers read in file order. Besides decimal and
// hybrid-36, some writers go on in lower-case hexadecimal once a field is full
// (99999 is followed by 186a0, and later by 18700, which also reads as a
// decimal): after a full field, a field of hexadecimal digits is read as
// hexadecimal while that gives more than the number before it.
class NumberSequence {
public:
    explicit NumberSequence(size_t width);

    // The field's number; nullopt when it reads as none.
    std::optional<int> Read(std::string_view field);

private:
    size_t m_width;
    int m_fullField;
    std::optional<int> m_previous;
};

// A whole field, blanks around it trimmed, as a finite decimal number
// (digits, sign, point and exponent only: no "nan", no hexadecimal).
std::optional<double> ReadNumber(std::string_view field);
// The x, y and z of an ATOM or HETATM line: the fixed fields of columns
// 31-38, 39-46 and 47-54, else exactly three blank-separated numbers in
// columns 31-54 (some writers set them a column off). Nullopt otherwise, and
// for a number beyond single precision.
std::optional<Point3d> ReadCoordinates(std::string_view line);

// A residue label as the reader makes it, split into the residue name and
// the number text with its insertion code: the number is the residue's, as
// written in decimal, hybrid-36 or hexadecimal (TIP32710 of residue 10000
// gives TIP3 and 2710; ALA52A of 52 gives ALA and 52A). A label that does not
// end in that number is split before its last digits (MG550 gives MG and
// 550), or is all name.
std::pair<std::string, std::string> SplitResidueLabel(const std::string& label, int number);

// value in width columns with at most decimals digits after the point: fewer
// when it would not fit otherwise. Nullopt when it fits with none, or is not finite.
std::optional<std::string> WriteFixed(double value, int width, int decimals);

} // namespace Orlun_MolecularDataModel::PdbFields
