/*
 * Splits and converts text with a locale-independent white-space test and number reader. The Parse
 * family trims leading white space and cuts a piece off the front through SplitAt, which also
 * drops the delimiter. The ParseRealNumber and ParsePoint helpers convert those pieces; ParsePoint
 * accepts a point only when all three pieces pass StringToReal. The stream readers skip white
 * space the same way, then use get or peek depending on whether the stopping character should be
 * consumed.
 */
#include "core/StringUtils.h"

#include "core/Point3d.h"
#include "platform/NumberText.h"

#include <cerrno>
#include <cmath>
#include <istream>
#include <limits>
#include <string_view>

namespace Orlun_MolecularDataModel {

namespace {

// isspace of the "C" locale, whatever locale the program runs in.
bool IsSpace(int c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

char ToLowerAscii(char c)
{
    // Only the letters A to Z change, so comparisons ignore the case of ASCII letters and compare
    // every other byte as it is.
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (ToLowerAscii(a[i]) != ToLowerAscii(b[i]))
            return false;
    return true;
}

void TrimLeft(std::string& text)
{
    size_t start = 0;
    while (start < text.size() && IsSpace(static_cast<unsigned char>(text[start])))
        ++start;
    text.erase(0, start);
}

void TrimRight(std::string& text)
{
    size_t end = text.size();
    while (end > 0 && IsSpace(static_cast<unsigned char>(text[end - 1])))
        --end;
    text.erase(end);
}

// The piece before position pos, which is consumed with it; the whole text
// when pos is npos.
std::string SplitAt(std::string& text, size_t pos)
{
    std::string piece;
    if (pos == std::string::npos) {
        piece.swap(text);
    } else {
        // For example, "ab,cd" with pos 2 gives "ab" and leaves "cd".
        piece = text.substr(0, pos);
        text.erase(0, pos + 1);
    }
    return piece;
}

void SkipSpace(std::istream& in)
{
    // Peeking before each get leaves the first non-space character in the stream.
    for (int c = in.peek(); c != std::istream::traits_type::eof() && IsSpace(c); c = in.peek())
        in.get();
}

} // namespace

std::string StringUtils::Parse(std::string& text)
{
    TrimLeft(text);
    size_t end = 0;
    while (end < text.size() && !IsSpace(static_cast<unsigned char>(text[end])))
        ++end;
    // When no white space follows the word, the whole rest is returned and text is emptied.
    // Otherwise exactly one white-space character after the word is consumed, so "a  b" leaves "
    // b".
    return SplitAt(text, end < text.size() ? end : std::string::npos);
}

std::string StringUtils::Parse(std::string& text, const char* delims)
{
    TrimLeft(text);
    // Null delims are searched as an empty set, which finds nothing, so the whole remaining text
    // is returned.
    return SplitAt(text, text.find_first_of(delims != nullptr ? delims : ""));
}

std::string StringUtils::Parse(std::string& text, char delim)
{
    TrimLeft(text);
    return SplitAt(text, text.find(delim));
}

std::string StringUtils::ParseQuotedString(std::string& text)
{
    // Only the first character decides, and leading white space is not skipped, so a text that
    // starts with a blank before a quote is not a quoted string.
    if (text.empty() || std::string_view("\"'`").find(text[0]) == std::string_view::npos)
        return std::string();
    // The closing quote must be the same character as the opening one; without one, everything
    // after the opening quote is returned and text is emptied.
    const size_t close = text.find(text[0], 1);
    std::string piece;
    if (close == std::string::npos) {
        piece = text.substr(1);
        text.clear();
    } else {
        piece = text.substr(1, close - 1);
        text.erase(0, close + 1);
    }
    return piece;
}

double StringUtils::ParseRealNumber(std::string& text, const char* delims)
{
    return NumberText::ToDouble(Parse(text, delims).c_str(), nullptr);
}

double StringUtils::ParseRealNumber(std::string& text, char delim)
{
    return NumberText::ToDouble(Parse(text, delim).c_str(), nullptr);
}

namespace {

Point3d PointOf(const std::string& xText, const std::string& yText, const std::string& zText)
{
    double x = 0.0, y = 0.0, z = 0.0;
    // The && chain stops at the first piece that fails, and any failure yields a default Point3d
    // rather than a partly set point.
    if (StringUtils::StringToReal(xText.c_str(), x) && StringUtils::StringToReal(yText.c_str(), y) &&
        StringUtils::StringToReal(zText.c_str(), z))
        return Point3d(x, y, z);
    return Point3d();
}

} // namespace

Point3d StringUtils::ParsePoint(std::string& text, const char* delims)
{
    // Separate statements fix the x, y, z reading order, which would be unspecified if the three
    // Parse calls sat in one expression.
    const std::string x = Parse(text, delims);
    const std::string y = Parse(text, delims);
    const std::string z = Parse(text, delims);
    return PointOf(x, y, z);
}

Point3d StringUtils::ParsePoint(std::string& text, char delim)
{
    const std::string x = Parse(text, delim);
    const std::string y = Parse(text, delim);
    const std::string z = Parse(text, delim);
    return PointOf(x, y, z);
}

bool StringUtils::StringToReal(const char* s, double& v)
{
    if (s == nullptr || *s == '\0')
        return false;
    char* end = nullptr;
    // Clearing errno first means only an errno value set during this conversion is counted.
    errno = 0;
    const double value = NumberText::ToDouble(s, &end);
    // end == s means no number was read at all, and a non-null character at end rejects trailing
    // text; for example, "1.5 " fails on its blank.
    if (end == s || *end != '\0' || errno != 0)
        return false;
    v = value;
    return true;
}

bool StringUtils::StringToReal(const char* s, float& v)
{
    double value = 0.0;
    if (!StringToReal(s, value))
        return false;
    // A finite double beyond the float range is a range error too, not an
    // infinity (and the conversion would be undefined).
    if (std::isfinite(value) && std::fabs(value) > std::numeric_limits<float>::max())
        return false;
    v = static_cast<float>(value);
    return true;
}

bool StringUtils::StringToPoint(const char* s, Point3d& p)
{
    if (s == nullptr)
        return false;
    std::string text(s);
    const std::string xText = Parse(text);
    const std::string yText = Parse(text);
    // Fewer than three words leave an empty piece, which StringToReal rejects.
    const std::string zText = Parse(text);
    double x = 0.0, y = 0.0, z = 0.0;
    if (!StringToReal(xText.c_str(), x) || !StringToReal(yText.c_str(), y) || !StringToReal(zText.c_str(), z))
        return false;
    // p changes only after all three numbers have converted.
    p.SetXYZ(x, y, z);
    return true;
}

bool StringUtils::StringToBoolean(const char* s, bool& b)
{
    if (s == nullptr)
        return false;
    // Any text outside both lists, such as "1", returns false and leaves b as it was.
    for (const char* word : {"on", "t", "true", "y", "yes"}) {
        if (EqualNoCase(s, word)) {
            b = true;
            return true;
        }
    }
    for (const char* word : {"f", "false", "n", "no", "off"}) {
        if (EqualNoCase(s, word)) {
            b = false;
            return true;
        }
    }
    return false;
}

void StringUtils::CleanString(std::string& text)
{
    // Trimming first leaves no white space at the ends, so the loop only writes blanks between
    // words.
    TrimRight(text);
    TrimLeft(text);
    std::string out;
    out.reserve(text.size());
    bool previousSpace = false;
    for (char c : text) {
        // Only the first white-space character of a run writes a blank, so a space, a tab and a
        // newline between two words become one blank.
        const bool space = IsSpace(static_cast<unsigned char>(c));
        if (!space)
            out += c;
        else if (!previousSpace)
            out += ' ';
        previousSpace = space;
    }
    text.swap(out);
}

void StringUtils::RemoveSpaces(std::string& text)
{
    std::string out;
    out.reserve(text.size());
    bool inDouble = false;
    bool inSingle = false;
    for (char c : text) {
        // A quote is copied and then toggles its flag, so white space right after an opening quote
        // is kept and white space after the closing quote is dropped. An apostrophe inside double
        // quotes still toggles the single-quote state.
        if (IsSpace(static_cast<unsigned char>(c))) {
            if (inDouble || inSingle)
                out += c;
            continue;
        }
        out += c;
        if (c == '"')
            inDouble = !inDouble;
        else if (c == '\'')
            inSingle = !inSingle;
    }
    text.swap(out);
}

std::string StringUtils::ExtractString(std::istream& in, char delim)
{
    SkipSpace(in);
    // getline stores at most 8191 characters plus the terminating null, and a longer piece sets
    // failbit, which leads to the empty result below.
    char buffer[8192];
    in.getline(buffer, sizeof buffer, delim);
    if (in.fail())
        return std::string();
    std::streamsize count = in.gcount();
    // gcount counts the delimiter when one ended the piece.
    if (!in.eof() && count > 0)
        --count;
    return std::string(buffer, static_cast<size_t>(count));
}

std::string StringUtils::ExtractLine(std::istream& in)
{
    return ExtractString(in, '\n');
}

std::string StringUtils::ExtractString(std::istream& in)
{
    SkipSpace(in);
    std::string word;
    for (int c = in.peek(); c != std::istream::traits_type::eof(); c = in.peek()) {
        in.get();
        if (IsSpace(c))
            break;
        word += static_cast<char>(c);
    }
    return word;
}

std::string StringUtils::ExtractString(std::istream& in, const char* delims)
{
    const std::string_view stops = (delims == nullptr || *delims == '\0') ? std::string_view(" ") : delims;
    SkipSpace(in);
    std::string word;
    for (int c = in.peek(); c != std::istream::traits_type::eof(); c = in.peek()) {
        if (stops.find(static_cast<char>(c)) != std::string_view::npos)
            break;
        word += static_cast<char>(in.get());
    }
    return word;
}

} // namespace Orlun_MolecularDataModel
