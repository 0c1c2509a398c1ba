// The stdio file: lines read both ways (line ends, a last line without one,
// short buffers), text written, and its run-time class.

#include "platform/CException.h"
#include "platform/CStdioFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

// Wraps a temporary file holding text, rewound so reading starts at its first byte, and returns
// the file by value.
CStdioFile OverText(const std::string& text)
{
    FILE* stream = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), stream);
    std::rewind(stream);
    return CStdioFile(stream);
}

// Collects every line ReadString returns until it reports the end.
std::vector<std::string> Lines(const std::string& text)
{
    FILE* stream = std::tmpfile();
    std::fwrite(text.data(), 1, text.size(), stream);
    std::rewind(stream);
    CStdioFile file(stream);
    std::vector<std::string> lines;
    std::string line;
    while (file.ReadString(line))
        lines.push_back(line);
    return lines;
}

TEST(CStdioFileTest, ReadsLinesWithoutTheirEnds)
{
    using Rows = std::vector<std::string>;
    // Both CR LF and LF end a line and are dropped, and a last line without an end still counts.
    EXPECT_EQ(Lines("a\r\nb\nc"), (Rows{"a", "b", "c"}));
    // A final line end does not start an extra empty line, but an empty line between two ends
    // does.
    EXPECT_EQ(Lines("a\n\n"), (Rows{"a", ""}));
    EXPECT_EQ(Lines(""), Rows{});
    // A lone CR is not a line end and stays inside the line.
    EXPECT_EQ(Lines("x\ry\n"), Rows{"x\ry"});
}

TEST(CStdioFileTest, ReadsLinesIntoABufferWithTheirLineFeed)
{
    FILE* stream = std::tmpfile();
    std::fputs("abcdef\r\nz", stream);
    std::rewind(stream);
    CStdioFile file(stream);
    char buffer[5];
    // With room for 5, only 4 characters and the terminator fit. The rest of the line follows,
    // with CR LF given back as one LF.
    EXPECT_STREQ(file.ReadString(buffer, 5), "abcd");
    EXPECT_STREQ(file.ReadString(buffer, 5), "ef\n");
    EXPECT_STREQ(file.ReadString(buffer, 5), "z");
    // At the end of the file, and for a zero-sized buffer, nullptr is returned.
    EXPECT_EQ(file.ReadString(buffer, 5), nullptr);
    EXPECT_EQ(file.ReadString(buffer, 0), nullptr);
}

TEST(CStdioFileTest, WritesTextAndOpensByPath)
{
    const std::string path = testing::TempDir() + "stdio_file_test.txt";
    {
        CStdioFile file(path, CFile::modeCreate | CFile::modeWrite | CStdioFile::typeText);
        file.WriteString("one\n");
        file.WriteString("two\n");
        // Two 4-byte lines give 8 bytes, so in text mode a line feed is written as one byte.
        EXPECT_EQ(file.GetLength(), 8u);
    }
    CStdioFile file(path, CFile::modeRead | CStdioFile::shareDenyNone);
    std::string line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "one");
    // After one line, the position is just past its line feed, at 4.
    EXPECT_EQ(file.GetPosition(), 4u);
    file.Close();
    std::remove(path.c_str());
    // Once the file is removed, opening it by path throws CFileException.
    EXPECT_THROW(CStdioFile(path, CFile::modeRead), CFileException);
}

TEST(CStdioFileTest, KnowsItsRunTimeClass)
{
    CStdioFile file = OverText("");
    // The file reports both its own runtime class and CObject's, and gives its class name.
    EXPECT_TRUE(file.IsKindOf(&CStdioFile::runtimeClass));
    EXPECT_TRUE(file.IsKindOf(&CObject::runtimeClass));
    EXPECT_STREQ(file.GetRuntimeClass()->m_className, "CStdioFile");
}

} // namespace
