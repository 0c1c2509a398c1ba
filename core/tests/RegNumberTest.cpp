/*
 * Checks how RegNumber turns a pattern text, either one number or two numbers joined by '-', into
 * an inclusive integer range and matches number texts against it. The Matching helper builds one
 * pattern and probes every integer from -12 to 12, so each expected vector shows the whole range
 * inside that window. Further tests cover exact matching, atol-style reading of the probed texts,
 * saturation beyond the int range, the IsRegNumber syntax check, and how copies and assignments
 * keep the range.
 */
#include "core/RegNumber.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// The values among candidates that the pattern matches.
std::vector<int> Matching(const char* pattern, bool exact)
{
    // Only -12..12 are probed, so a wider range shows just its part inside this window.
    RegNumber number(pattern);
    std::vector<int> out;
    for (int v = -12; v <= 12; ++v)
        if (number.Match(std::to_string(v), exact))
            out.push_back(v);
    return out;
}

} // namespace

TEST(RegNumberTest, RangesAndSingleNumbers)
{
    EXPECT_EQ(Matching("1-10", false), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(Matching("-5-5", false), (std::vector<int>{-5, -4, -3, -2, -1, 0, 1, 2, 3, 4, 5}));
    // A leading '-' is a sign; the separator is the '-' after the first number, giving -5..-3.
    EXPECT_EQ(Matching("-5--3", false), (std::vector<int>{-5, -4, -3}));
    // Reversed bounds give an empty range rather than being swapped.
    EXPECT_EQ(Matching("3--2", false), (std::vector<int>{}));
    EXPECT_EQ(Matching("7", false), (std::vector<int>{7}));
    EXPECT_EQ(Matching("-7", false), (std::vector<int>{-7}));
    EXPECT_EQ(Matching("", false), (std::vector<int>{0, 1}));
    // A separator at the end does not split: the text is one number.
    EXPECT_EQ(Matching("5-", false), (std::vector<int>{5}));
    // Parts are read like atol: leading digits, 0 when none.
    EXPECT_EQ(Matching("1-x", false), (std::vector<int>{}));
    // "x" reads as 0, so the range is 0..2.
    EXPECT_EQ(Matching("x-2", false), (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(Matching("2a-4b", false), (std::vector<int>{2, 3, 4}));
}

TEST(RegNumberTest, ExactMatchNeedsBothBounds)
{
    EXPECT_EQ(Matching("7", true), (std::vector<int>{7}));
    // With exact set a value must equal both bounds, so a real range matches nothing while "4-4"
    // matches 4.
    EXPECT_EQ(Matching("1-10", true), (std::vector<int>{}));
    EXPECT_EQ(Matching("4-4", true), (std::vector<int>{4}));
}

TEST(RegNumberTest, TextsAreReadLikeAtol)
{
    RegNumber number("1-10");
    EXPECT_TRUE(number.Match(" 5", false));
    EXPECT_TRUE(number.Match("5 apples", false));
    EXPECT_TRUE(number.Match("+5", false));
    // "apples" reads as 0, which lies outside 1..10; an empty text likewise reads as 0 and matches
    // the pattern "0".
    EXPECT_FALSE(number.Match("apples", false));
    RegNumber zero("0");
    EXPECT_TRUE(zero.Match("", false));
}

TEST(RegNumberTest, NumbersBeyondTheIntRangeSaturate)
{
    // Both bounds and the probed texts clamp to the int limits, so 2147483647 and the huge text
    // both match while the huge negative text clamps below 1.
    RegNumber number("1-99999999999999999999999");
    EXPECT_TRUE(number.Match("2147483647", false));
    EXPECT_TRUE(number.Match("99999999999999999999999", false));
    EXPECT_FALSE(number.Match("-99999999999999999999999", false));
    RegNumber negative("-99999999999999999999999--5");
    EXPECT_TRUE(negative.Match("-2147483648", false));
    EXPECT_FALSE(negative.Match("-4", false));
}

TEST(RegNumberTest, IsRegNumber)
{
    struct Case {
        const char* text;
        bool expected;
    };
    // Only two signed integers joined by one '-' with no blanks pass; single numbers, a dangling
    // separator, three parts, decimals and non-digits are refused.
    const Case cases[] = {
        {"1-10", true}, {"-5-5", true}, {"+1-+2", true}, {"3--2", true}, {"1 - 10", false},
        {"5-", false},  {"-5", false},  {"1-x", false},  {"7", false},   {"", false},
        {"-", false},   {"+-5", false}, {"1-2-3", false}, {"1.5-2", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(RegNumber::IsRegNumber(c.text), c.expected) << c.text;
}

TEST(RegNumberTest, CopiesKeepTheRange)
{
    RegNumber number("2-3");
    // A new pattern starts with its match flag cleared, and the copy keeps it cleared.
    EXPECT_FALSE(number.GetMatchFlag());
    std::unique_ptr<Pattern<std::string>> copy(number.Copy());
    EXPECT_FALSE(copy->GetMatchFlag());
    EXPECT_TRUE(copy->Match("3", false));
    EXPECT_FALSE(copy->Match("4", false));
    RegNumber assigned("9");
    // Assignment replaces the range 9 with 2..3 entirely.
    assigned = number;
    EXPECT_TRUE(assigned.Match("2", false));
    EXPECT_FALSE(assigned.Match("9", false));
}
