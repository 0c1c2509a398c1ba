/*
 * Checks ScriptWords' number parsing, which must not depend on the C locale, its splitting of
 * words and its keyword matching.
 */
#include "commands/ScriptWords.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

TEST(ScriptWords, Numbers)
{
    // Only plain decimals with a point or an exponent convert; a comma, nan or infinity spellings,
    // an overflowing 1e999, an empty word and trailing characters are all refused.
    const struct {
        const char* word;
        bool converts;
        double value;
    } cases[] = {{"1.5", true, 1.5},  {"-2e3", true, -2000.0}, {"1,5", false, 0.0}, {"nan", false, 0.0},
                 {"inf", false, 0.0}, {"-Infinity", false, 0.0}, {"1e999", false, 0.0}, {"", false, 0.0},
                 {"3x", false, 0.0}};
    for (const auto& c : cases) {
        // The 7.0 sentinel shows that a refused word leaves the output untouched.
        double value = 7.0;
        EXPECT_EQ(ScriptWords::ToNumber(c.word, value), c.converts) << c.word;
        EXPECT_EQ(value, c.converts ? c.value : 7.0) << c.word;
    }
}

TEST(ScriptWords, NumbersIgnoreTheUserLocale)
{
    // The locale name is copied into a string, because the pointer setlocale returns may be
    // overwritten by the next call; every result is taken before the locale is restored.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "the test locale de_DE.UTF-8 is missing; the set-up script generates it";
    double point = 0.0;
    const bool pointConverts = ScriptWords::ToNumber("2.25", point);
    double comma = 0.0;
    const bool commaConverts = ScriptWords::ToNumber("2,25", comma);
    // The keyword match must still ignore case under the German locale.
    const bool keyword = ScriptWords::IsKeyword("STICK", "stick");
    std::setlocale(LC_ALL, previous.c_str());

    EXPECT_TRUE(pointConverts);
    EXPECT_EQ(point, 2.25);
    EXPECT_FALSE(commaConverts);
    EXPECT_TRUE(keyword);
}

TEST(ScriptWords, WordsAndKeywords)
{
    std::string args = "Stick  3";
    // NextWord removes each word from args and skips the run of two spaces.
    EXPECT_EQ(ScriptWords::NextWord(args), "Stick");
    EXPECT_EQ(ScriptWords::NextWord(args), "3");
    // Matching ignores case, but a trailing space or an empty word does not match.
    EXPECT_TRUE(ScriptWords::IsKeyword("BallAndStick", "BallandStick"));
    EXPECT_FALSE(ScriptWords::IsKeyword("Stick ", "Stick"));
    EXPECT_FALSE(ScriptWords::IsKeyword("", "Off"));
}
