/*
 * Parses a "low-high" or single-number text into an integer range and matches property texts
 * against it. The constructor splits the text at the position SeparatorOf finds and reads each
 * side with ReadInteger. Match reads the candidate text the same way, so a candidate with no
 * leading digits counts as 0. IsRegNumber is stricter: it accepts only two signed digit strings
 * around the separator.
 */
#include "core/RegNumber.h"

#include "platform/NumberText.h"

#include <algorithm>
#include <climits>

namespace Orlun_MolecularDataModel {

namespace {

// Position of the '-' between low and high, npos when the text is no range.
// A leading minus belongs to the first number.
size_t SeparatorOf(const std::string& text)
{
    // Searching from index 1 lets "-5-3" split at position 2 into -5 and 3, while "-5" alone finds
    // no separator.
    const size_t pos = text.find('-', 1);
    // A '-' in the last position, as in "4-", is no separator, so the whole text is read as the
    // single number 4.
    return (pos != std::string::npos && pos + 1 < text.size()) ? pos : std::string::npos;
}

// atol without its undefined overflow: out-of-range values saturate.
int ReadInteger(const std::string& text)
{
    const long value = NumberText::ToLong(text.c_str(), nullptr);
    // Where long is wider than int, a text such as 3000000000 reads as INT_MAX instead of wrapping
    // to a negative int.
    return static_cast<int>(std::clamp<long>(value, INT_MIN, INT_MAX));
}

bool IsInteger(const std::string& text)
{
    // A lone "+" or "-" leaves i equal to the size and is rejected, as is an empty text.
    size_t i = (!text.empty() && (text[0] == '+' || text[0] == '-')) ? 1 : 0;
    if (i == text.size())
        return false;
    for (; i < text.size(); ++i)
        if (text[i] < '0' || text[i] > '9')
            return false;
    return true;
}

} // namespace

RegNumber::RegNumber(const std::string& text) : Pattern(false), m_high(1), m_low(0)
{
    if (text.empty())
        return;
    const size_t separator = SeparatorOf(text);
    if (separator == std::string::npos) {
        m_low = m_high = ReadInteger(text);
    } else {
        m_low = ReadInteger(text.substr(0, separator));
        m_high = ReadInteger(text.substr(separator + 1));
    }
}

RegNumber::~RegNumber() = default;

Pattern<std::string>* RegNumber::Copy() const
{
    return new RegNumber(*this);
}

bool RegNumber::Match(const std::string& text, bool exact)
{
    const int value = ReadInteger(text);
    // Exact matching can only succeed when low equals high, so "5-9" never matches exactly, while
    // "7" matches "7".
    if (exact)
        return value == m_low && value == m_high;
    return m_low <= value && value <= m_high;
}

bool RegNumber::IsRegNumber(const std::string& text)
{
    const size_t separator = SeparatorOf(text);
    return separator != std::string::npos && IsInteger(text.substr(0, separator)) &&
           IsInteger(text.substr(separator + 1));
}

} // namespace Orlun_MolecularDataModel
