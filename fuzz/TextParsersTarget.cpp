/*
 * Sends the input after its first byte to one of five groups of text parsers, chosen by that byte
 * modulo 5: partial or whole pattern matching, number reading, point reading, or space-group
 * loading. Many calls are made only for their effect while running. The checks are that a number
 * read stays inside its text and reads back from its own text, and that space-group loads behave
 * as stated above LoadSpaceGroups.
 */
#include "fuzz/FuzzTargets.h"

#include "core/Point2d.h"
#include "core/Point3d.h"
#include "core/RegExpression.h"
#include "core/RegNumber.h"
#include "core/StringUtils.h"
#include "datamodel/crystal/Symmetry.h"
#include "platform/NumberText.h"

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

namespace ZylFuzz {

using namespace Orlun_MolecularDataModel;

namespace {

// The pattern, a NUL, then the text.
void MatchPattern(const std::string& input, bool whole)
{
    // Without a NUL, the whole input is the pattern and the text is empty.
    const size_t split = input.find('\0');
    const std::string pattern = input.substr(0, split);
    const std::string text = split == std::string::npos ? std::string() : input.substr(split + 1);

    RegExpression expression(pattern, whole);
    expression.Match(text, whole);
    for (int i = 0; i < expression.GetSubstringCount(); ++i)
        expression.GetSubstring(i);
    RegExpression copy(expression);
    // The copy matches with the other whole flag, so both match modes run on every pattern.
    copy.Match(text, !whole);
    RegExpression::IsRegExpression(pattern);

    RegNumber range(pattern);
    range.Match(text, whole);
    RegNumber::IsRegNumber(pattern);
}

void ReadNumbers(const std::string& input)
{
    char* end = nullptr;
    const double value = NumberText::ToDouble(input.c_str(), &end);
    Require(end >= input.c_str() && end <= input.c_str() + input.size(), "a number read past its text");
    if (std::isfinite(value))
        Require(NumberText::ToDouble(NumberText::FromDouble(value).c_str(), nullptr) == value,
                "a number does not read back from its shortest text");
    NumberText::ToLong(input.c_str(), &end, 10);
    NumberText::ToLong(input.c_str(), &end, 16);
    double real = 0.0;
    StringUtils::StringToReal(input.c_str(), real);
    std::string rest = input;
    // Stops when the text is used up or a parse consumes nothing, so input holding no number
    // cannot loop forever.
    while (!rest.empty()) {
        const size_t before = rest.size();
        StringUtils::ParseRealNumber(rest, " ,;");
        if (rest.size() >= before)
            break;
    }
}

void ReadPoints(const std::string& input)
{
    Point3d p;
    StringUtils::StringToPoint(input.c_str(), p);
    std::string rest = input;
    StringUtils::ParsePoint(rest, ",");
    // Rest is reset so the space-separated parse also starts from the full input.
    rest = input;
    StringUtils::ParsePoint(rest, ' ');
    std::istringstream in3(input);
    in3 >> p;
    Point2d q;
    std::istringstream in2(input);
    in2 >> q;
}

// A space-group text (group, a NUL, then the setting) through the dialogs'
// form, which fails unchanged, the readers' form, which always loads, and the
// settings listing.
void LoadSpaceGroups(const std::string& input)
{
    const size_t split = input.find('\0');
    const std::string group = input.substr(0, split);
    const std::string setting = split == std::string::npos ? std::string() : input.substr(split + 1);
    Symmetry dialog;
    // Table 2 is loaded first, so a failed load can be seen to leave that group and its two
    // operators in place.
    dialog.LoadSpaceGroup(2, "", 0);
    if (!dialog.LoadSpaceGroup(group, setting))
        Require(dialog.GetTableNumber() == 2 && dialog.GetNumSymmetryOps() == 2, "a failed load changed the group");
    Symmetry reader;
    // The reader's form must load whatever text it gets and give at least one operator.
    Require(reader.LoadSpaceGroup(group.c_str(), setting.c_str(), 0) && reader.GetNumSymmetryOps() > 0,
            "a reader's load gave no operators");
    std::vector<std::string> lines;
    Symmetry::GetSymmetryQualifiers(group, lines);
}

} // namespace

void ParseTexts(const uint8_t* data, size_t size)
{
    if (size == 0)
        return;
    const std::string input(reinterpret_cast<const char*>(data) + 1, size - 1);
    // A first byte of 7 gives 7 % 5 = 2, the number readers.
    switch (data[0] % 5) {
    case 0:
        MatchPattern(input, false);
        break;
    case 1:
        MatchPattern(input, true);
        break;
    case 2:
        ReadNumbers(input);
        break;
    case 3:
        ReadPoints(input);
        break;
    default:
        LoadSpaceGroups(input);
        break;
    }
}

} // namespace ZylFuzz
