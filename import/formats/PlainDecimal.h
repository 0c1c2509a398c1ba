#pragma once
// The fast path of the readers' number parsing: most numbers in molecule
// files are plain decimals of a few digits, which a full parse reads a few
// times slower than this.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

namespace Orlun_MolecularDataModel {

// A plain decimal of at most 15 digits ("-12.345", as fixed columns hold
// them): the digits as a whole number and the power of ten are both exact in
// a double, so one division rounds once, to the value a full parse gives.
// Nullopt for any other form, left to the full parse. Taken into the
// readers' field loops: a call through the library's symbol table costs as
// much as the parse.
[[gnu::always_inline]] inline std::optional<double> ReadPlainDecimal(std::string_view text)
{
    static constexpr double powersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                             1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};
    // Adds the digits that start text to number, one decimal place each; how
    // many there were. A longer run than 15 digits may wrap: only the counts
    // are trusted then.
    const auto appendDigits = [](std::string_view digits, uint64_t& number) {
        size_t count = 0;
        for (; count < digits.size(); ++count) {
            const auto digit = static_cast<unsigned char>(digits[count] - '0');
            if (digit > 9)
                break;
            number = number * 10 + digit;
        }
        return count;
    };
    const bool negative = !text.empty() && text.front() == '-';
    if (negative)
        text.remove_prefix(1);
    uint64_t digits = 0;
    const size_t whole = appendDigits(text, digits);
    size_t decimals = 0;
    if (whole < text.size() && text[whole] == '.') {
        decimals = appendDigits(text.substr(whole + 1), digits);
        if (decimals == 0 || whole + 1 + decimals != text.size())
            return std::nullopt;
    } else if (whole != text.size()) {
        return std::nullopt;
    }
    if (whole == 0 || whole + decimals > 15)
        return std::nullopt;
    const double value = static_cast<double>(digits) / powersOfTen[decimals];
    return negative ? -value : value;
}

} // namespace Orlun_MolecularDataModel
