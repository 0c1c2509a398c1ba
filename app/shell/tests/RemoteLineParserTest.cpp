/*
 * Checks RemoteLineParser, which turns a peer's bytes into lines, splits those lines into keyword
 * and argument, builds replies and reads the select-callback fields. CR LF or a bare LF ends a
 * line. A line longer than maxLine comes out as an empty text with its flag set. Any cutting of
 * the input into Append calls gives the same lines as one call. Keyword matching ignores ASCII
 * case only, and replies are framed with a byte count. The fixture switches the C locale for each
 * test and restores it afterwards, so every case also runs under a non-C locale.
 */
#include "app/shell/RemoteLineParser.h"

#include "core/Random.h"

#include <gtest/gtest.h>

#include <clocale>
#include <string>
#include <vector>

namespace {

using Line = RemoteLineParser::Line;

// The peer's bytes run under a German locale: nothing here may depend on it.
class RemoteLineParserTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The pointer setlocale returns may be overwritten by the next setlocale call, so the name
        // is copied into a string before the locale changes.
        m_old = std::setlocale(LC_ALL, nullptr);
        // If this locale is not installed the call fails and leaves the locale as it was; the
        // tests still run, just under the old locale.
        std::setlocale(LC_ALL, "de_DE.UTF-8");
    }
    void TearDown() override { std::setlocale(LC_ALL, m_old.c_str()); }

private:
    std::string m_old;
};

// The reference split: all the data in one Append. An unterminated last line stays pending and is
// not among the lines returned.
std::vector<Line> SplitWhole(std::string_view data)
{
    RemoteLineParser parser;
    std::vector<Line> lines;
    parser.Append(data, lines);
    return lines;
}

TEST_F(RemoteLineParserTest, SplitsLines)
{
    struct Row {
        std::string data;
        std::vector<Line> lines;
        std::string pending;
    };
    // A line of exactly maxLine bytes still passes whole; one more byte, as in "y" below, makes it
    // overlong.
    const std::string longest(RemoteLineParser::maxLine, 'x');
    // A lone "\r" stays pending, since an LF may still follow it. A CR inside a line is kept, and
    // only the CR right before the LF is stripped, so "a\r\r\n" gives "a\r". An overlong line is
    // dropped up to its own terminator, however long it grows; "ok" after it is read normally.
    const Row rows[] = {
        {"gettitle\r\ngetversion\r\n", {{"gettitle", false}, {"getversion", false}}, ""},
        {"a\nb", {{"a", false}}, "b"},
        {"\r\n\n", {{"", false}, {"", false}}, ""},
        {"a\rb\r\n", {{"a\rb", false}}, ""},
        {"a\r\r\n", {{"a\r", false}}, ""},
        {"\r", {}, "\r"},
        {longest + "\r\n", {{longest, false}}, ""},
        {longest + "\n", {{longest, false}}, ""},
        {longest + "y\r\nok\n", {{"", true}, {"ok", false}}, ""},
        {longest + "yz" + longest + "\nok\n", {{"", true}, {"ok", false}}, ""},
    };
    for (const Row& row : rows) {
        RemoteLineParser parser;
        std::vector<Line> lines;
        parser.Append(row.data, lines);
        EXPECT_EQ(lines, row.lines) << row.data.substr(0, 40);
        EXPECT_EQ(parser.PendingText(), row.pending) << row.data.substr(0, 40);
    }
}

// However the bytes are cut, the lines are those of the whole.
TEST_F(RemoteLineParserTest, AnyChunkingGivesTheLinesOfTheWhole)
{
    // Covers CR LF, an empty line, a bare LF, and a line that starts with CR. It ends with a
    // terminator, so nothing may be left pending.
    const std::string small = "ok\r\nGETTITLE\r\n\r\nrotate 0 1 0\n\rx\r\n";
    const std::vector<Line> whole = SplitWhole(small);
    // Every pair of cut points with first <= second splits the text into three Appends, empty
    // pieces included, so each CR LF pair is also cut between its two bytes.
    for (size_t first = 0; first <= small.size(); ++first)
        for (size_t second = first; second <= small.size(); ++second) {
            RemoteLineParser parser;
            std::vector<Line> lines;
            parser.Append(std::string_view(small).substr(0, first), lines);
            parser.Append(std::string_view(small).substr(first, second - first), lines);
            parser.Append(std::string_view(small).substr(second), lines);
            EXPECT_EQ(lines, whole) << first << " " << second;
            EXPECT_TRUE(parser.PendingText().empty());
        }

    Orlun_MolecularDataModel::RandomInteger random(71);
    std::string large;
    for (int i = 0; i < 200; ++i) {
        // Lengths are even values from 0 to 39998 bytes, and each line repeats one letter from a
        // to z in turn. Every third line ends in CR LF, the others in LF.
        const size_t length = static_cast<size_t>(random()) % 20000 * 2;
        large.append(length, static_cast<char>('a' + i % 26));
        large.append(i % 3 == 0 ? "\r\n" : "\n");
    }
    const std::vector<Line> expected = SplitWhole(large);
    for (int round = 0; round < 20; ++round) {
        RemoteLineParser parser;
        std::vector<Line> lines;
        size_t at = 0;
        while (at < large.size()) {
            // Pieces of 1 to 30000 bytes, so the cuts fall inside long lines and between the CR
            // and LF of a pair.
            const size_t piece = 1 + static_cast<size_t>(random()) % 30000;
            parser.Append(std::string_view(large).substr(at, piece), lines);
            at += piece;
            // The pending text never grows past maxLine + 1 bytes, whatever the line length. An
            // overlong line is not buffered, and the one extra byte leaves room for a held CR.
            EXPECT_LE(parser.PendingText().size(), RemoteLineParser::maxLine + 1);
        }
        EXPECT_EQ(lines, expected);
    }
}

TEST_F(RemoteLineParserTest, ControlKeywords)
{
    using Keyword = RemoteLineParser::ControlKeyword;
    struct Row {
        const char* line;
        Keyword keyword;
        const char* argument;
    };
    // The first word is matched without regard to case and must be the whole word: "exit2" is not
    // exit, and a leading blank makes the line other. The argument is the rest after the first
    // blank, with inner blanks kept, as in "d 2". A non-ASCII first word still splits off its
    // argument "x".
    const Row rows[] = {
        {"new doc1", Keyword::newDocument, "doc1"},
        {"NEW doc1", Keyword::newDocument, "doc1"},
        {"Active d 2", Keyword::active, "d 2"},
        {"tilehorz", Keyword::tileHorz, ""},
        {"TileVert", Keyword::tileVert, ""},
        {"cascade", Keyword::cascade, ""},
        {"popapp", Keyword::popApp, ""},
        {"exit", Keyword::exit, ""},
        {" exit", Keyword::other, ""},
        {"exit2", Keyword::other, ""},
        {"", Keyword::other, ""},
        {"n\xc3\xa9w x", Keyword::other, "x"},
    };
    for (const Row& row : rows) {
        const auto split = RemoteLineParser::SplitControlLine(row.line);
        EXPECT_EQ(RemoteLineParser::ControlKeywordOf(split.keyword), row.keyword) << row.line;
        EXPECT_EQ(split.argument, row.argument) << row.line;
    }
}

TEST_F(RemoteLineParserTest, DocumentKeywords)
{
    using Keyword = RemoteLineParser::DocumentKeyword;
    struct Row {
        const char* line;
        Keyword keyword;
        const char* lowered;
        const char* argument;
    };
    // The lowered keyword changes ASCII letters only; the bytes of "\xc3\x84" pass through
    // unchanged under any locale. A leading blank gives an empty keyword and the rest as the
    // argument. An empty or unknown keyword, such as rotate, maps to scriptCommand.
    const Row rows[] = {
        {"settitle My Title", Keyword::setTitle, "settitle", "My Title"},
        {"GETTITLE", Keyword::getTitle, "gettitle", ""},
        {"GetVersion", Keyword::getVersion, "getversion", ""},
        {"checkpoint", Keyword::checkpoint, "checkpoint", ""},
        {"Rotate 0 1 0", Keyword::scriptCommand, "rotate", "0 1 0"},
        {" gettitle", Keyword::scriptCommand, "", "gettitle"},
        {"GETTITLE\xc3\x84", Keyword::scriptCommand, "gettitle\xc3\x84", ""},
    };
    for (const Row& row : rows) {
        const auto split = RemoteLineParser::SplitDocumentLine(row.line);
        EXPECT_EQ(split.keyword, row.lowered) << row.line;
        EXPECT_EQ(split.argument, row.argument) << row.line;
        EXPECT_EQ(RemoteLineParser::DocumentKeywordOf(split.keyword), row.keyword) << row.line;
    }
}

TEST_F(RemoteLineParserTest, Replies)
{
    // TitleReply counts only the text: "abc" gives 3. ResultReply counts the text plus its closing
    // CR LF: "" gives 0 + 2 = 2, and "12.5\r\n3" gives 7 + 2 = 9.
    EXPECT_EQ(RemoteLineParser::TitleReply("abc"), "Result 3\r\nabc\r\n");
    EXPECT_EQ(RemoteLineParser::ResultReply(""), "Result 2\r\n\r\n");
    EXPECT_EQ(RemoteLineParser::ResultReply("12.5\r\n3"), "Result 9\r\n12.5\r\n3\r\n");
    EXPECT_EQ(RemoteLineParser::ErrorReply("Unknown command"), "error Unknown command\r\n");
    // CR and LF each become a blank, so "\r\n" turns into two blanks and the error stays on one
    // line.
    EXPECT_EQ(RemoteLineParser::ErrorReply("No atoms\r\nselected"), "error No atoms  selected\r\n");
}

TEST_F(RemoteLineParserTest, SelectCallbackFields)
{
    // A 255-byte host is accepted; the row with one more "h" (256 bytes) is rejected.
    const std::string host255(255, 'h');
    struct Row {
        std::string argument;
        bool valid;
        bool on;
    };
    // Only "off" in any case turns the switch off; any other word, even "maybe", means on. Tabs
    // and outer blanks are skipped. Exactly five fields are needed. The port must be all digits
    // from 1 to 65535, with no overflow, and a control byte in the id rejects the line.
    const Row rows[] = {
        {"Atom on 127.0.0.1 5000 id1 tag1", true, true},
        {"Atom OFF 127.0.0.1 5000 id1 tag1", true, false},
        {"Atom maybe 127.0.0.1 5000 id1 tag1", true, true},
        {"  Atom\ton 127.0.0.1 65535 id1 tag1 ", true, true},
        {"Atom on " + host255 + " 1 id1 tag1", true, true},
        {"Atom on " + host255 + "h 1 id1 tag1", false, true},
        {"Atom on 127.0.0.1 5000 id1", false, true},
        {"Atom on 127.0.0.1 5000 id1 tag1 extra", false, true},
        {"Atom on 127.0.0.1 0 id1 tag1", false, true},
        {"Atom on 127.0.0.1 65536 id1 tag1", false, true},
        {"Atom on 127.0.0.1 abc id1 tag1", false, true},
        {"Atom on 127.0.0.1 50x id1 tag1", false, true},
        {"Atom on 127.0.0.1 99999999999 id1 tag1", false, true},
        {"Atom on 127.0.0.1 5000 id\x01 tag1", false, true},
        {"", false, true},
    };
    for (const Row& row : rows) {
        const auto fields = RemoteLineParser::ParseSelectCallback(row.argument);
        ASSERT_EQ(fields.has_value(), row.valid) << row.argument.substr(0, 60);
        if (fields) {
            EXPECT_EQ(fields->on, row.on) << row.argument;
        }
    }
    // Class, host, id and tag keep their case as given.
    const auto fields = RemoteLineParser::ParseSelectCallback("Bond off peer.example 7000 view3 picks");
    ASSERT_TRUE(fields);
    EXPECT_EQ(fields->className, "Bond");
    EXPECT_EQ(fields->host, "peer.example");
    EXPECT_EQ(fields->port, 7000);
    EXPECT_EQ(fields->id, "view3");
    EXPECT_EQ(fields->tag, "picks");
}

} // namespace
