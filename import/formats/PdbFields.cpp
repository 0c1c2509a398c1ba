#include "import/formats/PdbFields.h"

#include "import/formats/PlainDecimal.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <vector>

namespace Orlun_MolecularDataModel::PdbFields {

namespace {

// Only spaces are trimmed: a tab stays in the text and makes the readers below refuse the field.
std::string_view Trim(std::string_view text)
{
    while (!text.empty() && text.front() == ' ')
        text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ')
        text.remove_suffix(1);
    return text;
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsUpper(char c) { return c >= 'A' && c <= 'Z'; }
bool IsLower(char c) { return c >= 'a' && c <= 'z'; }
bool IsLetter(char c) { return IsUpper(c) || IsLower(c); }

int64_t Power(int64_t base, size_t exponent)
{
    int64_t result = 1;
    for (size_t i = 0; i < exponent; ++i)
        result *= base;
    return result;
}

std::optional<int> ReadDecimal(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && text.front() == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    // Nine digits at most keep value below 10^9, inside an int; a lone "-" is refused.
    if (text.empty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (char c : text) {
        if (!IsDigit(c))
            return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return negative ? -value : value;
}

// The digits of text in base 36, letters of one case only (upper or lower).
std::optional<int64_t> ReadBase36(std::string_view text, bool upper)
{
    int64_t value = 0;
    for (char c : text) {
        int digit = 0;
        if (IsDigit(c))
            digit = c - '0';
        else if (upper && IsUpper(c))
            digit = c - 'A' + 10;
        else if (!upper && IsLower(c))
            digit = c - 'a' + 10;
        else
            return std::nullopt;
        value = value * 36 + digit;
    }
    return value;
}

std::optional<int64_t> ReadHexadecimal(std::string_view text)
{
    if (text.empty() || text.size() > 7)
        return std::nullopt;
    int64_t value = 0;
    for (char c : text) {
        int digit = 0;
        if (IsDigit(c))
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else
            return std::nullopt;
        value = value * 16 + digit;
    }
    return value;
}

// Positions are single precision: a coordinate beyond it is not one.
std::optional<Point3d> PointOf(double x, double y, double z)
{
    // A double beyond float range turns infinite in the cast, so 1e39 is refused.
    if (!std::isfinite(static_cast<float>(x)) || !std::isfinite(static_cast<float>(y)) ||
        !std::isfinite(static_cast<float>(z)))
        return std::nullopt;
    return Point3d(x, y, z);
}

bool IsNumberCharacter(char c)
{
    return IsDigit(c) || c == '+' || c == '-' || c == '.' || c == 'e' || c == 'E';
}

} // namespace

std::optional<int> ReadHybrid36(std::string_view field, size_t width)
{
    const std::string_view text = Trim(field);
    if (text.empty())
        return std::nullopt;
    if (const std::optional<int> decimal = ReadDecimal(text))
        return decimal;
    // Letters count only when the trimmed text fills the width: "A000" is hybrid-36 at width 4,
    // but not at width 5.
    if (text.size() != width || width < 2 || width > 6)
        return std::nullopt;
    // The first character fixes the case for ReadBase36, so "Ab00" and "1A00" read as nothing.
    const bool upper = IsUpper(text.front());
    if (!upper && !IsLower(text.front()))
        return std::nullopt;
    const std::optional<int64_t> digits = ReadBase36(text, upper);
    if (!digits)
        return std::nullopt;
    // A-Z come after the decimals, a-z after those.
    const int64_t block = 26 * Power(36, width - 1);
    // Worked at width 5: "A0000" has the base-36 value 10*36^4, which the subtraction cancels,
    // giving 10^5 = 100000. "a0000" also adds the 26*36^4 of the upper-case block, giving
    // 43770016.
    const int64_t value = *digits - 10 * Power(36, width - 1) + Power(10, width) + (upper ? 0 : block);
    return static_cast<int>(value);
}

std::optional<std::string> WriteHybrid36(int value, size_t width)
{
    const int64_t decimalLimit = Power(10, width);
    // The decimal range is above -10^(width-1) and below 10^width, so -999 to 9999 at width 4,
    // padded on the left.
    if (value > -Power(10, width - 1) && value < decimalLimit) {
        std::string text = std::to_string(value);
        return std::string(width - text.size(), ' ') + text;
    }
    if (value < 0)
        return std::nullopt;
    const int64_t block = 26 * Power(36, width - 1);
    // Worked at width 4: 10000 leaves rest 0, and adding 10*36^3 = 466560 gives the base-36 digits
    // A000.
    int64_t rest = value - decimalLimit;
    bool upper = true;
    if (rest >= block) {
        rest -= block;
        upper = false;
    }
    if (rest >= block)
        return std::nullopt;
    rest += 10 * Power(36, width - 1);
    std::string text(width, '0');
    // The offset keeps rest between 10*36^(width-1) and 36^width, so exactly width digits fill the
    // text from the right.
    for (size_t i = width; i-- > 0;) {
        const int digit = static_cast<int>(rest % 36);
        rest /= 36;
        text[i] = static_cast<char>(digit < 10 ? '0' + digit : (upper ? 'A' : 'a') + digit - 10);
    }
    return text;
}

NumberSequence::NumberSequence(size_t width)
    : m_width(width), m_fullField(static_cast<int>(Power(10, width) - 1))
{
}

std::optional<int> NumberSequence::Read(std::string_view field)
{
    const std::string_view text = Trim(field);
    std::optional<int> value = ReadHybrid36(text, m_width);
    // Hexadecimal is tried only after a full field, and not when the field repeats the previous
    // number. Worked: after 99999, "186a0" reads as nothing and hexadecimal gives 100000. Then
    // "18700" reads as 18700, but its hexadecimal value 100096 exceeds 100000 and wins.
    if (m_previous && *m_previous >= m_fullField && value != m_previous) {
        const std::optional<int64_t> hexadecimal = ReadHexadecimal(text);
        if (hexadecimal && *hexadecimal > *m_previous)
            value = static_cast<int>(*hexadecimal);
    }
    if (value)
        m_previous = value;
    return value;
}

std::optional<double> ReadNumber(std::string_view field)
{
    const std::string_view text = Trim(field);
    if (text.empty() || text.size() > 64)
        return std::nullopt;
    if (const std::optional<double> plain = ReadPlainDecimal(text))
        return plain;
    // The filter keeps "nan", "inf" and "0x" forms away from the parsers below.
    for (char c : text)
        if (!IsNumberCharacter(c))
            return std::nullopt;
    // The common plain number reads in place; what from_chars refuses (a
    // leading "+", an underflow) goes on to strtod, so the answers stay its.
    double value = 0.0;
    if (const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
        error == std::errc() && end == text.data() + text.size())
        return value;
    const std::string copy(text);
    char* end = nullptr;
    value = NumberText::ToDouble(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::optional<Point3d> ReadCoordinates(std::string_view line)
{
    // A field that starts past the line's end is empty, and substr shortens one the line cuts off,
    // so short lines give empty or partial fields.
    const auto field = [&](size_t start, size_t width) {
        return start < line.size() ? line.substr(start, width) : std::string_view();
    };
    const std::optional<double> x = ReadNumber(field(30, 8));
    const std::optional<double> y = ReadNumber(field(38, 8));
    const std::optional<double> z = ReadNumber(field(46, 8));
    if (x && y && z)
        return PointOf(*x, *y, *z);

    // Fallback for shifted numbers. Worked: columns 31-54 holding "  12.3456 -7.891   0.5  " give
    // the y field "6 -7.891", which fails, so the tokens 12.3456, -7.891 and 0.5 are read instead.
    std::string_view rest = field(30, 24);
    double values[3];
    for (double& value : values) {
        while (!rest.empty() && rest.front() == ' ')
            rest.remove_prefix(1);
        const size_t end = rest.find(' ');
        const std::optional<double> number = ReadNumber(rest.substr(0, end));
        if (!number)
            return std::nullopt;
        value = *number;
        // With no blank left the whole rest is consumed, so a missing third number fails in the
        // next round.
        rest.remove_prefix(end == std::string_view::npos ? rest.size() : end);
    }
    if (!Trim(rest).empty())
        return std::nullopt;
    return PointOf(values[0], values[1], values[2]);
}

std::pair<std::string, std::string> SplitResidueLabel(const std::string& label, int number)
{
    size_t end = label.size();
    // An insertion code is one trailing letter after a non-letter, as in "ALA52A".
    const bool insertion = end >= 2 && IsLetter(label[end - 1]) && !IsLetter(label[end - 2]);
    std::vector<std::string> texts = {std::to_string(number), NumberText::Format("%x", static_cast<unsigned>(number))};
    if (const std::optional<std::string> hybrid = WriteHybrid36(number, 4))
        texts.emplace_back(Trim(*hybrid));
    for (const std::string& text : texts) {
        // Tail 1 lets the number stand before an insertion code: "ALA52A" with 52 fails on "2A",
        // then matches "52" one character earlier, giving "ALA" and "52A".
        for (size_t tail : {size_t{0}, size_t{1}}) {
            if (tail == 1 && !insertion)
                continue;
            const size_t length = text.size() + tail;
            if (length <= label.size() && label.compare(label.size() - length, text.size(), text) == 0)
                return {label.substr(0, label.size() - length), label.substr(label.size() - length)};
        }
    }
    // When no candidate matched, the digits before any insertion code, with a '-' just before
    // them, become the number text, so "ABC-12" gives "ABC" and "-12".
    if (insertion)
        --end;
    size_t start = end;
    while (start > 0 && IsDigit(label[start - 1]))
        --start;
    if (start == end)
        return {label, std::string()};
    if (start > 0 && label[start - 1] == '-')
        --start;
    return {label.substr(0, start), label.substr(start)};
}

std::optional<std::string> WriteFixed(double value, int width, int decimals)
{
    if (!std::isfinite(value))
        return std::nullopt;
    // to_chars writes what printf's %.*f writes in the C locale, without the
    // locale switch and format parsing that cost the most per number.
    char digits[64];
    // Each round tries one decimal fewer until the text fits: 123456.789 in width 8 with 3
    // decimals becomes "123456.8" after "123456.789" and "123456.79" prove too wide.
    for (int places = decimals; places >= 0; --places) {
        const auto [end, error] = std::to_chars(digits, digits + sizeof digits, value, std::chars_format::fixed, places);
        const auto length = static_cast<size_t>(end - digits);
        if (error == std::errc() && length <= static_cast<size_t>(width))
            return std::string(static_cast<size_t>(width) - length, ' ').append(digits, length);
    }
    return std::nullopt;
}

} // namespace Orlun_MolecularDataModel::PdbFields
