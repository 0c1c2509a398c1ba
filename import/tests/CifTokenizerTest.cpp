// The CIF tokens of texts that line-splitting and unquoted reading got wrong:
// quoted blanks, quotes inside words, text fields whose lines look like tags,
// comments, and the reserved words.

#include "import/formats/CifTokenizer.h"

#include "import/formats/CStrException.h"
#include "import/formats/CTextArchiveParser.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

// Each token as a word: T tag, V bare value, Q quoted value or text field,
// L loop_, D data_ with its name, O a frame word; then its text.
std::vector<std::string> TokenTexts(const std::string& text)
{
    // Feeds the text through an in-memory file, an archive and a text parser to reach the
    // tokenizer.
    CMemFile file(text.data(), text.size());
    CArchive ar(&file, CArchive::load);
    CTextArchiveParser parser(ar);
    CifTokenizer tokens(parser);
    std::vector<std::string> words;
    for (CifTokenizer::Token token = tokens.Next(); token.kind != CifTokenizer::Kind::End; token = tokens.Next()) {
        // Indexed by the enum's value, so the order of the letters must follow the declaration
        // order of CifTokenizer::Kind.
        static const char kinds[] = {'E', 'T', 'V', 'L', 'D', 'O'};
        char kind = kinds[static_cast<int>(token.kind)];
        // A quoted token is written as Q whatever its kind, so quoted reserved words and tags show
        // up as plain values.
        if (token.quoted)
            kind = 'Q';
        // Forms "kind:text", e.g. "Q:C 1" for the quoted value 'C 1'.
        words.push_back(std::string(1, kind) + ":" + std::string(token.text));
    }
    return words;
}

struct TokenCase {
    const char* name;
    const char* text;
    std::vector<std::string> tokens;
};

class CifTokens : public testing::TestWithParam<TokenCase> {};

TEST_P(CifTokens, ReadAsCifSaysTheyAre)
{
    EXPECT_EQ(TokenTexts(GetParam().text), GetParam().tokens) << GetParam().text;
}

// In QuoteClosedOnlyBeforeBlank, 'O5'' ends only at the quote that is followed by a blank, which
// gives O5'.
const TokenCase tokenCases[] = {
    {"QuotedBlanksAreOneValue", "'C 1' 0.1 \"P 21/c\"\n", {"Q:C 1", "V:0.1", "Q:P 21/c"}},
    {"QuoteInsideABareWord", "O5' C1'\n", {"V:O5'", "V:C1'"}},
    {"QuoteClosedOnlyBeforeBlank", "'O5'' \"a\"b\"\n", {"Q:O5'", "Q:a\"b"}},
    {"QuoteAtTheLineEnd", "x 'O5''\n", {"V:x", "Q:O5'"}},
    {"TextFieldLinesAreNoTags", "_a\n;\n_not_a_tag 1\nloop_\n;\n_b 2\n",
     {"T:_a", "Q:_not_a_tag 1\nloop_", "T:_b", "V:2"}},
    {"TextFieldAtTheStart", ";P 1\n; x\n", {"Q:P 1", "V:x"}},
    {"CommentsEndTheLine", "# all\n_a 1 # two\n_b #\n'#'\n", {"T:_a", "V:1", "T:_b", "Q:#"}},
    {"HashInsideAWord", "a#b\n", {"V:a#b"}},
    {"BlankLinesAndTabs", "\n\t_a\t1\r\n\n2\n", {"T:_a", "V:1", "V:2"}},
    {"ReservedWordsAnyCase", "DATA_x Loop_ loop_a save_frame save_ global_ stop_\n",
     {"D:x", "L:Loop_", "V:loop_a", "O:save_frame", "O:save_", "O:global_", "O:stop_"}},
    {"QuotedReservedWordsAreValues", "'loop_' \"_x\" 'data_y'\n", {"Q:loop_", "Q:_x", "Q:data_y"}},
    {"NullValuesAreBare", "? . '?'\n", {"V:?", "V:.", "Q:?"}},
    {"EmptyQuotes", "'' \"\"\n", {"Q:", "Q:"}},
    {"NoLineEnd", "_a 1", {"T:_a", "V:1"}},
};

// Each instance is named after its case's name.
INSTANTIATE_TEST_SUITE_P(Texts, CifTokens, testing::ValuesIn(tokenCases),
                         [](const testing::TestParamInfo<TokenCase>& info) { return std::string(info.param.name); });

TEST(CifTokenizer, NullsAreOnlyBareQuestionMarksAndDots)
{
    // Only an unquoted "?" or "." is null; a quoted "." and a bare ".." are not.
    CifTokenizer::Token token;
    token.text = "?";
    EXPECT_TRUE(CifTokenizer::IsNull(token));
    token.text = ".";
    EXPECT_TRUE(CifTokenizer::IsNull(token));
    token.quoted = true;
    EXPECT_FALSE(CifTokenizer::IsNull(token));
    token.quoted = false;
    token.text = "..";
    EXPECT_FALSE(CifTokenizer::IsNull(token));
}

TEST(CifTokenizer, AnUnclosedQuoteOrTextFieldFailsNamingItsLine)
{
    const std::pair<const char*, const char*> cases[] = {
        {"_a 1\n_b 'open\n", "Line 2"},
        {"_a\n;\nfield\n", "Line 2"},
        {"_a \"x\"y\n", "Line 1"},
    };
    for (const auto& [text, line] : cases) {
        try {
            TokenTexts(text);
            ADD_FAILURE() << text;
        } catch (const CStrException& e) {
            // rfind with position 0 matches only at the start, so this checks the message's
            // prefix.
            EXPECT_EQ(e.GetMessage().rfind(line, 0), 0u) << e.GetMessage();
        }
    }
}

} // namespace

} // namespace Orlun_MolecularDataModel
