/*
 * Checks that NumberText keeps using a point under a locale whose decimal separator is a comma,
 * for formatting, parsing and shortest round-trip output. The fixture switches LC_NUMERIC in SetUp
 * and restores the saved locale name in TearDown.
 */
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace {

// Runs the checks under a locale whose decimal separator is a comma.
class NumberTextUnderCommaLocale : public testing::Test {
protected:
    void SetUp() override
    {
        // Copied into a string, because the pointer setlocale returns may be overwritten by the
        // next setlocale call.
        m_previous = std::setlocale(LC_NUMERIC, nullptr);
        // If the locale is missing, the failed ASSERT in SetUp skips the test body, so no check
        // runs under the wrong locale.
        ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
            << "the test locale de_DE.UTF-8 is missing; the set-up script generates it";
    }
    void TearDown() override { std::setlocale(LC_NUMERIC, m_previous.c_str()); }

private:
    std::string m_previous;
};

TEST_F(NumberTextUnderCommaLocale, FormatUsesAPoint)
{
    EXPECT_EQ(NumberText::Format("%.3f", 1.5), "1.500");
    EXPECT_EQ(NumberText::Format("%g|%d|%s", 0.25, 7, "x"), "0.25|7|x");
    // A width of 300 pads with spaces on the left, so the text is 300 characters long and ends in
    // 2.5.
    const std::string longText = NumberText::Format("%300.1f", 2.5);
    EXPECT_EQ(longText.size(), 300u);
    EXPECT_EQ(longText.substr(297), "2.5");
}

TEST_F(NumberTextUnderCommaLocale, ParseReadsAPoint)
{
    char* end = nullptr;
    const char* text = "3.25xyz";
    EXPECT_EQ(NumberText::ToDouble(text, &end), 3.25);
    // The end pointer stops after the four characters of 3.25.
    EXPECT_EQ(end, text + 4);
    const char* integer = "  -42,";
    // Leading spaces are skipped, and the comma ends the number instead of being read as a
    // separator.
    EXPECT_EQ(NumberText::ToLong(integer, &end), -42);
    EXPECT_EQ(*end, ',');
}

TEST_F(NumberTextUnderCommaLocale, ShortestRoundTrip)
{
    // Gives the shortest text that reads back to the same double, with no trailing zeros or point.
    EXPECT_EQ(NumberText::FromDouble(0.1), "0.1");
    EXPECT_EQ(NumberText::FromDouble(-2.0), "-2");
}

} // namespace
