// The text reader: line ends of every kind, long lines against the limit,
// control bytes (padding ends the text, anything else fails at its offset),
// put-back with and without a file that can seek, rewinding, and the lines of
// a real file.

#include "import/formats/CStrException.h"
#include "import/formats/CTextArchiveParser.h"
#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/CMemFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

using Lines = std::vector<std::string>;

// A memory file that cannot seek or tell its position, as a pipe or a socket.
class UnseekableFile : public CMemFile {
public:
    explicit UnseekableFile(const std::string& text) : CMemFile(text.data(), text.size()) {}
    uint64_t Seek(int64_t, SeekPosition) override { throw CFileException(CFileException::badSeek); }
    uint64_t GetPosition() const override { throw CFileException(CFileException::badSeek); }
};

// A memory file whose reads fail after the first limit bytes.
class FailingFile : public CMemFile {
public:
    FailingFile(const std::string& text, uint64_t limit) : CMemFile(text.data(), text.size()), m_limit(limit) {}
    unsigned Read(void* buffer, unsigned count) override
    {
        if (GetPosition() >= m_limit)
            throw CFileException(CFileException::hardIO);
        return CMemFile::Read(buffer, static_cast<unsigned>(std::min<uint64_t>(count, m_limit - GetPosition())));
    }

private:
    uint64_t m_limit;
};

// The parser's own character operations, for the tests.
class TestParser : public CTextArchiveParser {
public:
    using CTextArchiveParser::CTextArchiveParser;
    using CTextArchiveParser::GetNextCharacter;
    using CTextArchiveParser::SaveCharacter;
};

enum class Method { buffer, limitedString, wholeString };

// Every line the parser gives with one of its reading methods (limit n).
Lines ReadAll(CTextArchiveParser& parser, Method method, int n = 1024)
{
    Lines lines;
    std::vector<char> buf(static_cast<size_t>(n));
    std::string line;
    for (;;) {
        bool read = false;
        switch (method) {
        case Method::buffer:
            read = parser.ReadString(buf.data(), n) != nullptr;
            line = buf.data();
            break;
        case Method::limitedString: read = parser.ReadString(line, n); break;
        case Method::wholeString: read = parser.ReadString(line); break;
        }
        if (!read) {
            EXPECT_TRUE(line.empty());
            return lines;
        }
        lines.push_back(line);
    }
}

Lines ReadText(const std::string& text, Method method = Method::buffer, int n = 1024, unsigned bufferSize = 4096)
{
    CMemFile file(text.data(), text.size());
    CArchive ar(&file, CArchive::load, bufferSize);
    CTextArchiveParser parser(ar);
    return ReadAll(parser, method, n);
}

// The message of the CStrException that reading the text throws, if any.
std::optional<std::string> FailureOf(const std::string& text, unsigned bufferSize = 4096)
{
    try {
        ReadText(text, Method::buffer, 1024, bufferSize);
    } catch (const CStrException& e) {
        return e.GetMessage();
    }
    return std::nullopt;
}

struct LineCase {
    const char* name;
    std::string text;
    Lines lines;
};

TEST(TextArchiveParser, LineEndsOfEveryKindReadAsTheSameLines)
{
    const std::vector<LineCase> cases{
        {"LF", "ATOM 1\nATOM 2\n", {"ATOM 1", "ATOM 2"}},
        {"CR LF", "ATOM 1\r\nATOM 2\r\n", {"ATOM 1", "ATOM 2"}},
        {"LF CR", "ATOM 1\n\rATOM 2\n\r", {"ATOM 1", "ATOM 2"}},
        {"lone CR", "ATOM 1\rATOM 2\r", {"ATOM 1", "ATOM 2"}},
        {"no end on the last line", "ATOM 1\nATOM 2", {"ATOM 1", "ATOM 2"}},
        {"empty lines, LF", "A\n\nB\n", {"A", "", "B"}},
        {"empty lines, CR LF", "A\r\n\r\nB\r\n", {"A", "", "B"}},
        // Once a lone line end was seen, every CR and every LF ends a line.
        {"mixed", "A\r\nB\nC\rD\n\rE", {"A", "B", "C", "D", "", "E"}},
        {"nothing", "", {}},
        {"one line end", "\n", {""}},
    };
    for (const LineCase& c : cases)
        for (Method method : {Method::buffer, Method::limitedString, Method::wholeString})
            EXPECT_EQ(ReadText(c.text, method), c.lines) << c.name << ", method " << static_cast<int>(method);
}

TEST(TextArchiveParser, PairsAcrossTheArchiveBuffer)
{
    // Lines of 20 characters and CR LF, so that pairs straddle the 512-byte refills.
    std::string text;
    Lines expected;
    for (int i = 0; i < 200; ++i) {
        expected.push_back(std::string(20, static_cast<char>('a' + i % 26)));
        text += expected.back() + "\r\n";
    }
    EXPECT_EQ(ReadText(text, Method::buffer, 1024, 512), expected);
    EXPECT_EQ(ReadText(text, Method::wholeString, 1024, 512), expected);
}

TEST(TextArchiveParser, LongLinesAreCutAtTheLimitAndContinue)
{
    const std::string long2000(2000, 'x');
    const Lines cut = ReadText(long2000 + "\nEND\n");
    ASSERT_EQ(cut.size(), 3u);
    EXPECT_EQ(cut[0].size(), 1023u);
    EXPECT_EQ(cut[1].size(), 977u);
    EXPECT_EQ(cut[2], "END");
    EXPECT_EQ(ReadText(long2000 + "\nEND\n", Method::limitedString), cut);

    // A line of exactly n-1 characters: its line end comes back as an empty line.
    const std::string long1023(1023, 'y');
    EXPECT_EQ(ReadText(long1023 + "\nEND\n"), (Lines{long1023, "", "END"}));
    EXPECT_EQ(ReadText(long1023 + "\r\nEND\r\n", Method::limitedString), (Lines{long1023, "", "END"}));

    // Without a limit the line comes whole.
    EXPECT_EQ(ReadText(long2000 + "\nEND\n", Method::wholeString), (Lines{long2000, "END"}));
}

TEST(TextArchiveParser, PaddingEndsTheText)
{
    const std::vector<LineCase> cases{
        {"final Ctrl-Z", "A\nB\n\x1a", {"A", "B"}},
        {"Ctrl-Z after a last line without end", "A\nB\x1a", {"A", "B"}},
        {"NUL padding", std::string("A\nB\n\0\0\0\0", 8), {"A", "B"}},
        {"NUL and Ctrl-Z", std::string("A\n\x1a\0\x1a\0", 6), {"A"}},
        {"padding only", std::string("\0\0", 2), {}},
        {"padding where the pairing looks", std::string("A\n\0", 3), {"A"}},
    };
    for (const LineCase& c : cases)
        for (Method method : {Method::buffer, Method::wholeString})
            EXPECT_EQ(ReadText(c.text, method), c.lines) << c.name;

    // Padding longer than the archive's buffer.
    EXPECT_EQ(ReadText("A\n" + std::string(5000, '\0'), Method::buffer, 1024, 512), Lines{"A"});
}

TEST(TextArchiveParser, ControlBytesInsideTheDataFailAtTheirOffset)
{
    struct FailureCase {
        const char* name;
        std::string text;
        const char* message;
    };
    const std::vector<FailureCase> cases{
        {"NUL inside a line", std::string("AB\0CD\n", 6), "Unexpected control character (code 0) at byte 2."},
        {"Ctrl-Z followed by data", "A\n\x1a\x1aMORE\n", "Unexpected control character (code 26) at byte 2."},
        {"NUL padding then data", std::string("A\n\0\0\0B", 6), "Unexpected control character (code 0) at byte 2."},
        {"Ctrl-C", "A\nB\x03\n", "Unexpected control character (code 3) at byte 3."},
        {"Ctrl-D at the end", "A\nB\x04", "Unexpected control character (code 4) at byte 3."},
        {"Ctrl-D where the pairing looks", "A\n\x04", "Unexpected control character (code 4) at byte 2."},
    };
    for (const FailureCase& c : cases)
        EXPECT_EQ(FailureOf(c.text), std::optional<std::string>(c.message)) << c.name;

    // Data after more padding than the buffer holds: the offset of the first NUL.
    EXPECT_EQ(FailureOf("A\n" + std::string(3000, '\0') + "B", 512),
              std::optional<std::string>("Unexpected control character (code 0) at byte 2."));

    // A file that cannot tell its position fails without one.
    UnseekableFile file(std::string("AB\0C", 4));
    CArchive ar(&file, CArchive::load);
    CTextArchiveParser parser(ar);
    try {
        ReadAll(parser, Method::buffer);
        ADD_FAILURE() << "no exception";
    } catch (const CStrException& e) {
        EXPECT_EQ(e.GetMessage(), "Unexpected control character (code 0).");
    }
}

TEST(TextArchiveParser, ByteFFIsData)
{
    EXPECT_EQ(ReadText("\xff" "A\xff\nB\xff"), (Lines{"\xff" "A\xff", "B\xff"}));
}

TEST(TextArchiveParser, EveryOtherByteIsDataWhereverItStands)
{
    // Bytes next to the stop bytes in value, in every position of a long line.
    std::string data;
    for (int i = 0; i < 40; ++i)
        data += "\t\x1f\x20\x7f\x80\xe9\xff\x01\x02\x05\x0b\x0c\x1b"[i % 13];
    EXPECT_EQ(ReadText(data + "\r\n" + data), (Lines{data, data}));

    // A stop byte is found at each offset.
    for (size_t at = 0; at < 24; ++at) {
        std::string line = data;
        line[at] = '\x03';
        EXPECT_EQ(FailureOf(line),
                  std::optional<std::string>("Unexpected control character (code 3) at byte " + std::to_string(at) + "."));
        line[at] = '\n';
        EXPECT_EQ(ReadText(line), (Lines{data.substr(0, at), data.substr(at + 1)})) << at;
    }
}

TEST(TextArchiveParser, AFileThatFailsEndsTheText)
{
    FailingFile file("AB\nCD\nEF\n", 5);
    CArchive ar(&file, CArchive::load, 512);
    CTextArchiveParser parser(ar);
    EXPECT_EQ(ReadAll(parser, Method::buffer), (Lines{"AB", "CD"}));
}

// CheckNextCharacter before every line, then the line: the lines must be those
// read without looking ahead.
Lines ReadLookingAhead(CFile& file, unsigned bufferSize, std::string& firstCharacters)
{
    CArchive ar(&file, CArchive::load, bufferSize);
    CTextArchiveParser parser(ar);
    Lines lines;
    std::string line;
    for (;;) {
        for (char c : std::string("AB\n"))
            if (parser.CheckNextCharacter(c))
                firstCharacters += c;
        if (!parser.ReadString(line))
            return lines;
        lines.push_back(line);
    }
}

TEST(TextArchiveParser, PutBackLeavesTheLinesAsTheyWere)
{
    // CR LF pairs, lone line ends, and with a 512-byte buffer pairs split across
    // refills, so that a put-back must step back through the file or use the slot.
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += (i % 2 == 0 ? "A" : "B") + std::string(static_cast<size_t>(i % 7), 'x') + "\r\n";
    text += "\r\n";
    text += "A1\nB2\rA3\n";
    const Lines expected = ReadText(text);
    ASSERT_EQ(expected.size(), 64u);

    for (unsigned bufferSize : {512u, 4096u}) {
        std::string seen;
        CMemFile seekable(text.data(), text.size());
        EXPECT_EQ(ReadLookingAhead(seekable, bufferSize, seen), expected) << bufferSize;
        std::string seenWithoutSeeking;
        UnseekableFile unseekable(text);
        EXPECT_EQ(ReadLookingAhead(unseekable, bufferSize, seenWithoutSeeking), expected) << bufferSize;
        EXPECT_EQ(seenWithoutSeeking, seen);
        EXPECT_EQ(seen.size(), 64u); // every line starts with A or B, or is empty
    }
}

TEST(TextArchiveParser, PutBackOfALineEndSplitByARefill)
{
    // The CR is the last byte of the first 512-byte buffer, the LF the first of the next.
    const std::string text = std::string(511, 'x') + "\r\nNEXT\r\nLAST\r\n";
    for (bool seekable : {true, false}) {
        CMemFile plain(text.data(), text.size());
        UnseekableFile unseekable(text);
        CArchive ar(seekable ? static_cast<CFile*>(&plain) : &unseekable, CArchive::load, 512);
        TestParser parser(ar);
        std::string line;
        ASSERT_TRUE(parser.ReadString(line, 512));
        EXPECT_EQ(line.size(), 511u);
        EXPECT_TRUE(parser.CheckNextCharacter('\n')) << seekable;
        EXPECT_EQ(ReadAll(parser, Method::buffer), (Lines{"", "NEXT", "LAST"})) << seekable;
    }
}

TEST(TextArchiveParser, PutBackOfTheLastLineEnd)
{
    // Looking past the last line end meets the end of the text, or padding.
    for (const std::string& text : {std::string("A\r\n\r"), std::string("A\r\n\n\0\0", 6)}) {
        CMemFile file(text.data(), text.size());
        CArchive ar(&file, CArchive::load);
        CTextArchiveParser parser(ar);
        std::string line;
        ASSERT_TRUE(parser.ReadString(line));
        EXPECT_TRUE(parser.CheckNextCharacter('\n'));
        EXPECT_EQ(ReadAll(parser, Method::wholeString), Lines{""});
    }
}

TEST(TextArchiveParser, SavedCharactersComeBackAsGiven)
{
    const std::string text = "AB\nC";
    CMemFile file(text.data(), text.size());
    CArchive ar(&file, CArchive::load);
    TestParser parser(ar);
    EXPECT_EQ(parser.GetNextCharacter(), 'A');
    // Another character than the one read waits in the slot.
    parser.SaveCharacter('Z');
    EXPECT_EQ(ReadAll(parser, Method::buffer), (Lines{"ZB", "C"}));
    EXPECT_EQ(parser.GetNextCharacter(), CTextArchiveParser::endOfData);
    EXPECT_FALSE(parser.CheckNextCharacter('C'));

    // Putting back the end ends the text.
    ASSERT_TRUE(parser.Rewind());
    parser.SaveCharacter(CTextArchiveParser::endOfData);
    char buf[8];
    EXPECT_EQ(parser.ReadString(buf, 8), nullptr);
}

TEST(TextArchiveParser, RewindStartsAgain)
{
    // The line end at the very end has no byte after it: the pairing stays on.
    const std::string text = "FIRST\r\nSECOND\n";
    CMemFile file(text.data(), text.size());
    CArchive ar(&file, CArchive::load);
    CTextArchiveParser parser(ar);
    const Lines all = ReadAll(parser, Method::buffer);
    EXPECT_EQ(all, (Lines{"FIRST", "SECOND"}));
    ASSERT_TRUE(parser.Rewind());
    EXPECT_EQ(ReadAll(parser, Method::buffer), all);

    UnseekableFile unseekable(text);
    CArchive unseekableArchive(&unseekable, CArchive::load);
    CTextArchiveParser unseekableParser(unseekableArchive);
    std::string line;
    ASSERT_TRUE(unseekableParser.ReadString(line));
    EXPECT_FALSE(unseekableParser.Rewind());
}

TEST(TextArchiveParser, ReadsTheLinesOfARealFile)
{
    std::ifstream in(ZYL_TEST_DATA_DIR "/helix_amber.pdb", std::ios::binary);
    const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    ASSERT_FALSE(text.empty());
    Lines expected;
    for (size_t start = 0; start < text.size();) {
        const size_t end = std::min(text.find('\n', start), text.size());
        expected.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    std::string crlf;
    for (char c : text)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);

    EXPECT_EQ(ReadText(text, Method::buffer, 1023), expected);
    EXPECT_EQ(ReadText(crlf, Method::limitedString, 1023, 512), expected);
}

} // namespace

} // namespace Orlun_MolecularDataModel
