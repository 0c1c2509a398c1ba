// The pharmacophore tokenizer: token kinds, comments, quoted text over lines,
// push-back, the 1021-character line cut, numbers in the C locale only.

#include "import/formats/CPDTokenizer.h"
#include "import/formats/CTextArchiveParser.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

using Token = std::pair<int, std::string>;

// Each token's kind and text are read right after its GetToken call, into a memory file, an
// archive and a text parser. Reading stops at tokenEnd, which is not added, so an empty or
// comment-only text gives an empty list.
std::vector<Token> Tokens(const std::string& text)
{
    CMemFile file(text.data(), text.size());
    CArchive ar(&file, CArchive::load);
    CTextArchiveParser reader(ar);
    CPDTokenizer tokenizer(reader);
    std::vector<Token> tokens;
    for (int type = tokenizer.GetToken(); type != ImportQuendra::tokenEnd; type = tokenizer.GetToken())
        tokens.emplace_back(type, tokenizer.GetTokenText());
    return tokens;
}

// Short names for the two kinds most cases below expect.
constexpr int word = ImportQuendra::tokenWord;
constexpr int number = ImportQuendra::tokenNumber;

struct Case {
    const char* text;
    std::vector<Token> tokens;
};

// Each case gives the full token sequence of its text. The text is streamed into the failure
// message so the failing case is named.
TEST(CPDTokenizerTest, TokensOfTexts)
{
    const Case cases[] = {
        {"ATOM a1 ;\n", {{ImportQuendra::keyAtom, "ATOM"}, {word, "a1"}, {ImportQuendra::tokenSemicolon, ";"}}},
        // A number touching ")" is one word.
        {"( 150 -20)\n", {{ImportQuendra::tokenOpenParen, "("}, {number, "150"}, {word, "-20)"}}},
        {"CONSTRAINTS: CONSTRAINTS :\n",
         {{ImportQuendra::keyConstraints, "CONSTRAINTS:"},
          {ImportQuendra::keyConstraints, "CONSTRAINTS"},
          {ImportQuendra::tokenColon, ":"}}},
        {"! a comment ATOM\n{ } , ! more\n",
         {{ImportQuendra::tokenOpenBrace, "{"}, {ImportQuendra::tokenCloseBrace, "}"}, {ImportQuendra::tokenComma, ","}}},
        {"\"two\nlines ; (\" x\n", {{ImportQuendra::tokenQuoted, "two\nlines ; ("}, {word, "x"}}},
        // Only finite decimals are numbers.
        {"nan inf 0x10 1e400 1e3 -.5 atom\n",
         {{word, "nan"}, {word, "inf"}, {word, "0x10"}, {word, "1e400"}, {number, "1e3"}, {number, "-.5"}, {word, "atom"}}},
        // End of input cuts quoted text.
        {"x \"open", {{word, "x"}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Tokens(c.text), c.tokens) << c.text;
}

TEST(CPDTokenizerTest, LongLinesContinueAsTheNextLine)
{
    // 1030 characters on one line come back as two words: the first 1021, then the remaining 9
    // (1030 - 1021), as if the line had been split there.
    const std::string longWord(1030, 'a');
    const std::vector<Token> tokens = Tokens(longWord + "\n");
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].second, std::string(1021, 'a'));
    EXPECT_EQ(tokens[1].second, std::string(9, 'a'));
    // A quoted text keeps at most 1023 characters.
    const std::vector<Token> quoted = Tokens("\"" + std::string(900, 'q') + "\n" + std::string(900, 'q') + "\"\n");
    ASSERT_EQ(quoted.size(), 1u);
    EXPECT_EQ(quoted[0].second.size(), 1023u);
}

TEST(CPDTokenizerTest, PushBackReturnsTheSameTokenOnce)
{
    const std::string text = "12.5 word\n";
    CMemFile file(text.data(), text.size());
    CArchive ar(&file, CArchive::load);
    CTextArchiveParser reader(ar);
    CPDTokenizer tokenizer(reader);
    EXPECT_EQ(tokenizer.GetToken(), number);
    EXPECT_DOUBLE_EQ(tokenizer.GetTokenNumber(), 12.5);
    tokenizer.UngetToken();
    EXPECT_EQ(tokenizer.GetToken(), number);
    EXPECT_EQ(tokenizer.GetTokenText(), "12.5");
    EXPECT_EQ(tokenizer.GetToken(), word);
    EXPECT_EQ(tokenizer.GetLineNumber(), 1);
    EXPECT_EQ(tokenizer.GetToken(), ImportQuendra::tokenEnd);
}

TEST(CPDTokenizerTest, NumbersIgnoreTheLocale)
{
    // The current locale name is copied into a string, since a later setlocale call may overwrite
    // the returned text.
    const char* saved = std::setlocale(LC_ALL, nullptr);
    const std::string restore = saved != nullptr ? saved : "C";
    // In this locale the decimal separator is a comma. "1.5" must still be a number and "1,5" must
    // stay a word.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    const std::vector<Token> tokens = Tokens("1.5 1,5\n");
    // The locale is restored before any ASSERT, so an early return cannot leave later tests
    // running in the German locale.
    std::setlocale(LC_ALL, restore.c_str());
    ASSERT_EQ(tokens.size(), 2u);
    EXPECT_EQ(tokens[0].first, number);
    EXPECT_EQ(tokens[1].first, word);
}

TEST(CPDTokenizerTest, KeywordsAreExact)
{
    // Keyword lookup is case-sensitive: the lower-case spelling is not a keyword.
    EXPECT_EQ(ImportQuendra::FindKeyword("SHAPEFIT"), ImportQuendra::keyShapefit);
    EXPECT_EQ(ImportQuendra::FindKeyword("COMPOUND"), ImportQuendra::keyCompound);
    EXPECT_EQ(ImportQuendra::FindKeyword("compound"), ImportQuendra::tokenNotKeyword);
    // The value of keyShapefit is pinned to 100.
    EXPECT_EQ(ImportQuendra::keyShapefit, 100);
}

} // namespace

} // namespace Orlun_MolecularDataModel
