/*
 * Tests the StringUtils text helpers: Parse and its variants, which cut a leading piece off a
 * string in place and return it, the StringTo conversions, which report success and leave their
 * output alone on failure, the whitespace cleaners, and the stream extractors. Most tables use
 * SplitCase, listing the input, the piece returned and the text left behind. Number parsing is
 * also checked under a locale with a decimal comma, to show it keeps reading '.' as the decimal
 * point. The extractor tests cover chunked reads of long words and the line-length limit.
 */
#include "core/StringUtils.h"

#include "core/Point3d.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <sstream>
#include <string>

using namespace Orlun_MolecularDataModel;

namespace {

// For in-place transforms, piece holds the expected result and rest is unused.
struct SplitCase {
    const char* text;
    const char* piece;
    const char* rest;
};

} // namespace

TEST(StringUtilsTest, ParseWords)
{
    // Without a delimiter Parse skips leading white space, takes the word and drops the one blank
    // or tab after it; text of only white space leaves an empty piece and rest.
    const SplitCase cases[] = {
        {"  alpha beta", "alpha", "beta"},
        {"beta", "beta", ""},
        {"alpha  beta", "alpha", " beta"}, // only one separator is consumed
        {"alpha\tbeta", "alpha", "beta"},
        {"alpha ", "alpha", ""},
        {"", "", ""},
        {" \t\n", "", ""},
    };
    for (const SplitCase& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(StringUtils::Parse(text), c.piece) << "«" << c.text << "»";
        EXPECT_EQ(text, c.rest) << "«" << c.text << "»";
    }
}

TEST(StringUtilsTest, ParseAtDelimiters)
{
    // With a delimiter, leading blanks are skipped but blanks before the delimiter stay in the
    // piece; the char and set overloads agree on each case.
    const SplitCase cases[] = {
        {" 1.5 , 2", "1.5 ", " 2"}, // trailing blank of the piece kept
        {"a,b,c", "a", "b,c"},
        {"a,", "a", ""},
        {",a", "", "a"},
        {"  abc  ", "abc  ", ""}, // no delimiter: the trimmed text
        {"", "", ""},
    };
    for (const SplitCase& c : cases) {
        std::string byChar = c.text;
        EXPECT_EQ(StringUtils::Parse(byChar, ','), c.piece) << "«" << c.text << "»";
        EXPECT_EQ(byChar, c.rest) << "«" << c.text << "»";
        std::string bySet = c.text;
        EXPECT_EQ(StringUtils::Parse(bySet, ";,"), c.piece) << "«" << c.text << "»";
        EXPECT_EQ(bySet, c.rest) << "«" << c.text << "»";
    }
    // The first of several delimiters ends the piece.
    std::string text = "x;y,z";
    // The earliest delimiter in the text ends the piece, whatever its order in the set.
    EXPECT_EQ(StringUtils::Parse(text, ",;"), "x");
    EXPECT_EQ(text, "y,z");
}

TEST(StringUtilsTest, ParseQuotedString)
{
    // The text must start with ', " or `; the piece runs to the next quote of the same kind, or to
    // the end if none follows, and the rest keeps what comes after, blanks included.
    const SplitCase cases[] = {
        {"'a b' c", "a b", " c"},
        {"\"x\"y", "x", "y"},
        {"`cmd` rest", "cmd", " rest"},
        {"\"it's\" ok", "it's", " ok"},  // only the opening quote closes
        {"\"open ended", "open ended", ""},
        {"'", "", ""},
        {"''x", "", "x"},
        {"x 'a'", "", "x 'a'"},          // no quote first: unchanged
        {" 'a'", "", " 'a'"},            // leading blanks are not skipped
        {"\"a\\\"b\"", "a\\", "b\""},     // no escapes
        {"", "", ""},
    };
    for (const SplitCase& c : cases) {
        std::string text = c.text;
        EXPECT_EQ(StringUtils::ParseQuotedString(text), c.piece) << "«" << c.text << "»";
        EXPECT_EQ(text, c.rest) << "«" << c.text << "»";
    }
}

TEST(StringUtilsTest, ParseRealNumberReadsLeadingDigits)
{
    // Each call takes one piece and reads the number at its start, ignoring what follows; a piece
    // with no number, or an empty text, gives 0.
    std::string text = "1.5abc,-2e1, ,x";
    EXPECT_EQ(StringUtils::ParseRealNumber(text, ','), 1.5);
    EXPECT_EQ(StringUtils::ParseRealNumber(text, ","), -20.0);
    EXPECT_EQ(StringUtils::ParseRealNumber(text, ','), 0.0);
    EXPECT_EQ(StringUtils::ParseRealNumber(text, ','), 0.0);
    EXPECT_EQ(text, "");
    EXPECT_EQ(StringUtils::ParseRealNumber(text, ','), 0.0);
}

TEST(StringUtilsTest, ParsePoint)
{
    struct Case {
        const char* text;
        Point3d expected;
        const char* rest;
    };
    // ParsePoint consumes three pieces even when one fails, as "1,,3,4" leaving "4" shows, and
    // then returns the default point.
    const Case cases[] = {
        {"1,2,3,rest", Point3d(1, 2, 3), "rest"},
        {" 1, -2.5, 3e1", Point3d(1, -2.5, 30), ""},
        // Pieces keep the blanks before a delimiter, which StringToReal refuses.
        {"1 ,2,3", Point3d(), ""},
        {"1,,3,4", Point3d(), "4"},
        {"1,x,3", Point3d(), ""},
        {"1,2", Point3d(), ""},
    };
    for (const Case& c : cases) {
        std::string byChar = c.text;
        EXPECT_EQ(StringUtils::ParsePoint(byChar, ','), c.expected) << "«" << c.text << "»";
        EXPECT_EQ(byChar, c.rest) << "«" << c.text << "»";
        std::string bySet = c.text;
        EXPECT_EQ(StringUtils::ParsePoint(bySet, ","), c.expected) << "«" << c.text << "»";
        EXPECT_EQ(bySet, c.rest) << "«" << c.text << "»";
    }
    std::string blanks = "1 2 3";
    // A blank works as the delimiter too.
    EXPECT_EQ(StringUtils::ParsePoint(blanks, ' '), Point3d(1, 2, 3));
}

TEST(StringUtilsTest, StringToReal)
{
    struct Case {
        const char* text;
        bool ok;
        double value;
    };
    // Leading white space is accepted but nothing may follow the number; out-of-range values fail,
    // and v keeps 42 on every failure.
    const Case cases[] = {
        {"1.5", true, 1.5},
        {" 1.5", true, 1.5},
        {"\t-2e3", true, -2000.0},
        {"+.5", true, 0.5},
        {"1.5 ", false, 0},  // trailing blank
        {"1.5x", false, 0},
        {"1,5", false, 0},
        {"1e999", false, 0}, // out of range
        {"-1e999", false, 0},
        {"", false, 0},
        {" ", false, 0},
        {"abc", false, 0},
        {".", false, 0},
    };
    for (const Case& c : cases) {
        double v = 42.0;
        EXPECT_EQ(StringUtils::StringToReal(c.text, v), c.ok) << "«" << c.text << "»";
        EXPECT_EQ(v, c.ok ? c.value : 42.0) << "«" << c.text << "»";
    }
    double v = 42.0;
    EXPECT_FALSE(StringUtils::StringToReal(nullptr, v));
    EXPECT_EQ(v, 42.0);
}

TEST(StringUtilsTest, StringToFloatRefusesValuesBeyondTheFloatRange)
{
    // The float overload fails on values outside the float range, such as -1e39, and leaves v at
    // 42; 3.4e38 still fits.
    float v = 42.0f;
    EXPECT_TRUE(StringUtils::StringToReal("0.1", v));
    EXPECT_EQ(v, 0.1f);
    v = 42.0f;
    EXPECT_FALSE(StringUtils::StringToReal("1e300", v));
    EXPECT_FALSE(StringUtils::StringToReal("-1e39", v));
    EXPECT_FALSE(StringUtils::StringToReal("1.5 ", v));
    EXPECT_EQ(v, 42.0f);
    EXPECT_TRUE(StringUtils::StringToReal("3.4e38", v));
    EXPECT_TRUE(std::isfinite(v));
}

TEST(StringUtilsTest, NumbersIgnoreTheUserLocale)
{
    // The results are stored first and the previous numeric locale is restored before any check
    // runs, so the rest of the test run never sees the comma locale.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "the test locale de_DE.UTF-8 is missing; the set-up script generates it";
    double v = 0.0;
    const bool point = StringUtils::StringToReal("1.5", v);
    double w = 0.0;
    const bool comma = StringUtils::StringToReal("1,5", w);
    std::string text = "2.5;x";
    const double parsed = StringUtils::ParseRealNumber(text, ';');
    std::setlocale(LC_NUMERIC, previous.c_str());

    EXPECT_TRUE(point);
    EXPECT_EQ(v, 1.5);
    EXPECT_FALSE(comma);
    EXPECT_EQ(parsed, 2.5);
}

TEST(StringUtilsTest, StringToPoint)
{
    struct Case {
        const char* text;
        bool ok;
        Point3d expected;
    };
    const Point3d unchanged(7, 8, 9);
    // Three white-space-separated numbers are read and any further words, even non-numeric ones,
    // are ignored; commas do not separate, and on failure the point keeps its value.
    const Case cases[] = {
        {"1 2 3", true, Point3d(1, 2, 3)},
        {"  1\t2\n3  ", true, Point3d(1, 2, 3)},
        {"1 2 3 4", true, Point3d(1, 2, 3)}, // further words ignored
        {"1 2 3 x", true, Point3d(1, 2, 3)},
        {"1 2", false, unchanged},
        {"1 x 3", false, unchanged},
        {"1,2,3", false, unchanged},
        {"", false, unchanged},
    };
    for (const Case& c : cases) {
        Point3d p = unchanged;
        EXPECT_EQ(StringUtils::StringToPoint(c.text, p), c.ok) << "«" << c.text << "»";
        EXPECT_EQ(p, c.expected) << "«" << c.text << "»";
    }
    Point3d p = unchanged;
    EXPECT_FALSE(StringUtils::StringToPoint(nullptr, p));
    EXPECT_EQ(p, unchanged);
}

TEST(StringUtilsTest, StringToBoolean)
{
    struct Case {
        const char* text;
        bool ok;
        bool value;
    };
    // Words are matched without regard to case, and blanks around them or digits are refused.
    const Case cases[] = {
        {"YES", true, true},  {"on", true, true},   {"T", true, true},   {"True", true, true},
        {"y", true, true},    {"off", true, false}, {"F", true, false},  {"FALSE", true, false},
        {"n", true, false},   {"No", true, false},  {" yes", false, false}, {"yes ", false, false},
        {"0", false, false},  {"1", false, false},  {"", false, false},  {"yess", false, false},
    };
    for (const Case& c : cases) {
        // Each case runs from both starting values to show a failure leaves b unchanged.
        for (bool initial : {false, true}) {
            bool b = initial;
            EXPECT_EQ(StringUtils::StringToBoolean(c.text, b), c.ok) << "«" << c.text << "»";
            EXPECT_EQ(b, c.ok ? c.value : initial) << "«" << c.text << "»";
        }
    }
    bool b = true;
    EXPECT_FALSE(StringUtils::StringToBoolean(nullptr, b));
}

TEST(StringUtilsTest, CleanString)
{
    // CleanString trims both ends and turns each run of white space of any kind into one blank.
    const SplitCase cases[] = {
        {"  a\t\t b  ", "a b", ""},
        {"a \n\r\v\f b c", "a b c", ""},
        {"abc", "abc", ""},
        {" \t ", "", ""},
        {"'a  b'", "'a b'", ""}, // quotes are not special here
    };
    for (const SplitCase& c : cases) {
        std::string text = c.text;
        StringUtils::CleanString(text);
        EXPECT_EQ(text, c.piece) << "«" << c.text << "»";
    }
}

TEST(StringUtilsTest, RemoveSpaces)
{
    // RemoveSpaces deletes white space only outside quoted stretches; an unclosed quote protects
    // everything after it.
    const SplitCase cases[] = {
        {"a b", "ab", ""},
        {" a\tb\n", "ab", ""},
        {"x \" a b \" y", "x\" a b \"y", ""},
        {"x ' a b ' y", "x' a b 'y", ""},
        // The two kinds of quote are independent: the apostrophe opens a
        // stretch of its own that the double quote does not close.
        {"\" it's \" x", "\" it's \" x", ""},
        {"' \"a ' b \" c", "' \"a ' b \"c", ""},
        {"\"open a b", "\"open a b", ""},
    };
    for (const SplitCase& c : cases) {
        std::string text = c.text;
        StringUtils::RemoveSpaces(text);
        EXPECT_EQ(text, c.piece) << "«" << c.text << "»";
    }
}

TEST(StringUtilsTest, ExtractWords)
{
    // Leading white space and empty lines are skipped; once the stream is used up an empty string
    // comes back.
    std::istringstream in("  abc def\n\n  ghi");
    EXPECT_EQ(StringUtils::ExtractString(in), "abc");
    EXPECT_EQ(StringUtils::ExtractString(in), "def");
    EXPECT_EQ(StringUtils::ExtractString(in), "ghi");
    EXPECT_EQ(StringUtils::ExtractString(in), "");

    std::istringstream one("  abc");
    EXPECT_EQ(StringUtils::ExtractString(one), "abc");

    // A word longer than one chunk of 8192 characters.
    const std::string longWord(20000, 'w');
    // The word spans several chunks, so the chunks must be joined into one result.
    std::istringstream big(longWord + " tail");
    EXPECT_EQ(StringUtils::ExtractString(big), longWord);
    EXPECT_EQ(StringUtils::ExtractString(big), "tail");
}

TEST(StringUtilsTest, ExtractUpToDelimiters)
{
    // The set overload leaves the delimiter in the stream, so the caller must get() it before the
    // next call.
    std::istringstream in("  key=value;next");
    EXPECT_EQ(StringUtils::ExtractString(in, "=;"), "key");
    EXPECT_EQ(in.peek(), '='); // the delimiter stays in the stream
    in.get();
    EXPECT_EQ(StringUtils::ExtractString(in, "=;"), "value");
    in.get();
    EXPECT_EQ(StringUtils::ExtractString(in, "=;"), "next");

    // White space inside the piece does not end it; null delimiters mean a blank.
    std::istringstream blanks("a\tb c");
    // The cast picks the const char* overload over the char one.
    EXPECT_EQ(StringUtils::ExtractString(blanks, static_cast<const char*>(nullptr)), "a\tb");
    std::istringstream empty("a\tb c");
    EXPECT_EQ(StringUtils::ExtractString(empty, ""), "a\tb");
}

TEST(StringUtilsTest, ExtractLines)
{
    // Empty and blank-only lines are skipped, leading blanks of a line are dropped and trailing
    // ones kept; after the last line "" comes back and the stream fails.
    std::istringstream in("first line\n\n   \n  second\tline \nlast");
    EXPECT_EQ(StringUtils::ExtractLine(in), "first line");
    EXPECT_EQ(StringUtils::ExtractLine(in), "second\tline ");
    EXPECT_EQ(StringUtils::ExtractLine(in), "last");
    EXPECT_EQ(StringUtils::ExtractLine(in), "");
    EXPECT_TRUE(in.fail());

    std::istringstream fields("a,b;c");
    // The char overload, unlike the set one, moves past the delimiter, which is why the next call
    // returns "b" and not ",b".
    EXPECT_EQ(StringUtils::ExtractString(fields, ','), "a");
    EXPECT_EQ(StringUtils::ExtractString(fields, ';'), "b");
    EXPECT_EQ(StringUtils::ExtractString(fields, ';'), "c");
}

TEST(StringUtilsTest, ExtractLineLongerThanTheBufferFails)
{
    // A line of 8191 characters comes back whole with or without a newline; one more character
    // gives "" and a failed stream, and later calls keep returning "".
    const std::string fits(8191, 'x');
    std::istringstream ok(fits + "\nnext");
    EXPECT_EQ(StringUtils::ExtractLine(ok), fits);
    EXPECT_EQ(StringUtils::ExtractLine(ok), "next");

    std::istringstream atEnd(fits);
    EXPECT_EQ(StringUtils::ExtractLine(atEnd), fits);

    std::istringstream tooLong(fits + "x\nnext");
    EXPECT_EQ(StringUtils::ExtractLine(tooLong), "");
    EXPECT_TRUE(tooLong.fail());
    EXPECT_EQ(StringUtils::ExtractLine(tooLong), "");
}
