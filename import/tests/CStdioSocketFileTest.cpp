// Socket files: bytes and lines as the peer sent them (a last line without a
// line feed included), buffered writes, spooling to a temporary file, and the
// failures of a real connection: refused, reset, silent, closed.

#include "import/tests/MemoryStream.h"
#include "import/tests/ScriptedPeer.h"
#include "import/url/CStdioSocketFile.h"
#include "import/url/CURLException.h"
#include "import/url/URLSettings.h"
#include "platform/CException.h"
#include "platform/CNotSupportedException.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace {

// The bytes go to the memory stream with the piece size, 5 by default. 1024 goes to the file as
// the size of the write buffer, which the write test below checks.
std::unique_ptr<CStdioSocketFile> OverBytes(const std::string& bytes, size_t piece = 5)
{
    return std::make_unique<CStdioSocketFile>(std::make_unique<MemoryStream>(bytes, piece), 1024);
}

// Reads with the string form of ReadString until it returns false, so each line arrives without
// its line end.
std::vector<std::string> SocketLines(CStdioSocketFile& file)
{
    std::vector<std::string> lines;
    std::string line;
    while (file.ReadString(line))
        lines.push_back(line);
    return lines;
}

TEST(CStdioSocketFileTest, ReadsBytesToTheEnd)
{
    auto file = OverBytes("abc");
    // ReadChar gives the byte value (97 for 'a'), then -1 at the end, and -1 again on later calls.
    EXPECT_EQ(file->ReadChar(), 97);
    EXPECT_EQ(file->ReadChar(), 98);
    EXPECT_EQ(file->ReadChar(), 99);
    EXPECT_EQ(file->ReadChar(), -1);
    EXPECT_EQ(file->ReadChar(), -1);
}

TEST(CStdioSocketFileTest, ReadsLinesWithEitherLineEndAndALastOneWithout)
{
    using Rows = std::vector<std::string>;
    EXPECT_EQ(SocketLines(*OverBytes("abc")), Rows{"abc"});
    EXPECT_EQ(SocketLines(*OverBytes("one\r\ntwo\n")), (Rows{"one", "two"}));
    // Only LF ends a line, and a CR is dropped only directly before an LF, so the last line keeps
    // its lone CR as "b\r".
    EXPECT_EQ(SocketLines(*OverBytes("a\n\nb\r")), (Rows{"a", "", "b\r"}));
    EXPECT_EQ(SocketLines(*OverBytes(std::string(3000, 'x') + "\r\n")), Rows{std::string(3000, 'x')});
    // 1023 characters, then CR LF, with pieces of 1024: the CR is the last byte of the first piece
    // and the LF the first of the next, yet the pair is still removed.
    EXPECT_EQ(SocketLines(*OverBytes(std::string(1023, 'y') + "\r\nz", 1024)), (Rows{std::string(1023, 'y'), "z"}));
    // Empty input gives no lines, not one empty line.
    EXPECT_EQ(SocketLines(*OverBytes("")), Rows{});
}

TEST(CStdioSocketFileTest, ReadsLinesIntoABuffer)
{
    auto file = OverBytes("ab\r\ncdefg\nh");
    char buffer[5] = {'q', 'q', 'q', 'q', 'q'};
    // A zero size answers nullptr and leaves the buffer untouched.
    EXPECT_EQ(file->ReadString(buffer, 0), nullptr);
    EXPECT_EQ(buffer[0], 'q');
    // The buffer form keeps "\n" but drops the CR before it. With 5 bytes it holds at most 4
    // characters, so "cdefg\n" comes as "cdef" then "g\n".
    EXPECT_STREQ(file->ReadString(buffer, 5), "ab\n");
    EXPECT_STREQ(file->ReadString(buffer, 5), "cdef");
    EXPECT_STREQ(file->ReadString(buffer, 5), "g\n");
    EXPECT_STREQ(file->ReadString(buffer, 5), "h");
    EXPECT_EQ(file->ReadString(buffer, 5), nullptr);
}

TEST(CStdioSocketFileTest, WritesAFullBufferAtTheNextByte)
{
    auto stream = std::make_unique<MemoryStream>("", 1);
    // The sends record stays reachable after the stream is moved into the file, and it logs each
    // send separately.
    const auto sends = stream->sends;
    CStdioSocketFile file(std::move(stream), 1024);
    const std::string bytes(1025, 'w');
    // Exactly 1024 bytes fill the buffer without sending. The next byte sends the full 1024, and
    // Flush sends the remaining "w\r\n" as a second record.
    file.Write(bytes.data(), 1024);
    EXPECT_TRUE(sends->empty());
    file.WriteChar('w');
    ASSERT_EQ(sends->size(), 1u);
    EXPECT_EQ((*sends)[0].size(), 1024u);
    file.WriteString("\r\n");
    file.Flush();
    ASSERT_EQ(sends->size(), 2u);
    EXPECT_EQ((*sends)[1], "w\r\n");
}

TEST(CStdioSocketFileTest, AbortDropsPendingBytes)
{
    auto stream = std::make_unique<MemoryStream>("", 1);
    const auto sends = stream->sends;
    auto file = std::make_unique<CStdioSocketFile>(std::move(stream), 1024);
    file->WriteString("never sent");
    // Abort drops the buffered text unsent and closes the file, so a later Close throws.
    file->Abort();
    EXPECT_TRUE(sends->empty());
    EXPECT_FALSE(file->IsOpen());
    EXPECT_THROW(file->Close(), CFileException);
}

TEST(CStdioSocketFileTest, SpoolsToATemporaryFileThatSeeks)
{
    auto file = OverBytes("line1\nline2\nline3\n");
    // Before spooling, Seek answers the largest uint64_t and GetPosition throws.
    EXPECT_EQ(file->Seek(0, CFile::begin), std::numeric_limits<uint64_t>::max());
    EXPECT_THROW(file->GetPosition(), CNotSupportedException);
    std::string line;
    ASSERT_TRUE(file->ReadString(line));
    // After "line1\n" (6 bytes) is read, the remaining 18 - 6 = 12 bytes are spooled, and the
    // position starts at 0 within them.
    EXPECT_EQ(file->UseTempFile(), 1);
    EXPECT_TRUE(file->IsKindOf(&CStdioSocketFile::runtimeClass));
    EXPECT_EQ(file->GetPosition(), 0u);
    EXPECT_EQ(file->GetLength(), 12u);
    EXPECT_EQ(SocketLines(*file), (std::vector<std::string>{"line2", "line3"}));
    file->Seek(0, CFile::begin);
    EXPECT_EQ(SocketLines(*file), (std::vector<std::string>{"line2", "line3"}));
    // Offset 2 of "line2\n" is 'n', after which the position is 3.
    file->Seek(2, CFile::begin);
    EXPECT_EQ(file->ReadChar(), 'n');
    EXPECT_EQ(file->GetPosition(), 3u);
    // Spooled once only; writes have nowhere to go.
    EXPECT_THROW(file->UseTempFile(), CFileException);
    EXPECT_THROW(file->WriteChar('x'), CFileException);
    file->Close();
    EXPECT_THROW(file->Close(), CFileException);
}

class SocketPeerTest : public testing::Test {
protected:
    // The silence timeout and the wait hook are global settings that tests change, so each test
    // restores them.
    void SetUp() override { m_silence = URLSettings::silenceTimeoutMs; }
    void TearDown() override
    {
        URLSettings::silenceTimeoutMs = m_silence;
        URLSettings::waitHook = nullptr;
    }

private:
    int m_silence = 0;
};

TEST_F(SocketPeerTest, RefusedPortNamesHostAndPort)
{
    int port = 0;
    {
        // The listener goes out of scope before the connect, so the port is expected to refuse it.
        PeerListener closed;
        port = closed.Port();
    }
    try {
        CStdioSocketFile file("127.0.0.1", port, 1024);
        FAIL();
    } catch (const CFileException& error) {
        EXPECT_EQ(error.m_cause, CFileException::genericException);
        // The file name carries the host, the port and the errno value as a number.
        EXPECT_EQ(error.m_strFileName, "socket 127.0.0.1:" + std::to_string(port) + ": Error: " + std::to_string(ECONNREFUSED));
    }
}

TEST_F(SocketPeerTest, ExchangesLinesAndSpoolsABigBody)
{
    std::string request;
    const std::string body = [] {
        // 5 << 20 = 5242880 bytes. The value i * 7 + (i >> 11) also shifts every 2048 bytes, so a
        // dropped, repeated or misplaced block breaks equality.
        std::string bytes(5 << 20, '\0');
        for (size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<char>(i * 7 + (i >> 11));
        return bytes;
    }();
    // The peer reads one request line, then answers with "ok\r\n" followed directly by the body.
    ScriptedPeer peer({[&](PeerConnection& c) {
        request = c.ReadLine();
        c.Send("ok\r\n" + body);
    }});
    CStdioSocketFile file("127.0.0.1", peer.Port(), 1024);
    file.WriteString("get /a.pdb\r\n");
    file.Flush();
    std::string line;
    ASSERT_TRUE(file.ReadString(line));
    EXPECT_EQ(line, "ok");
    // Spooling takes everything after the "ok" line, so the spooled length equals the body size.
    file.UseTempFile();
    ASSERT_EQ(file.GetLength(), body.size());
    std::string read(body.size(), '\0');
    EXPECT_EQ(file.Read(read.data(), static_cast<unsigned>(read.size())), body.size());
    // A plain boolean check avoids printing two 5 MiB strings on failure.
    EXPECT_TRUE(read == body);
    // The peer writes request on its own thread, so it is joined before request is read.
    peer.Join();
    EXPECT_EQ(request, "get /a.pdb");
}

TEST_F(SocketPeerTest, ResetAfterSomeDataIsAnErrorNotAnEnd)
{
    ScriptedPeer peer({[](PeerConnection& c) {
        c.Send("partial data");
        c.ReadLine();
        c.Reset();
    }});
    CStdioSocketFile file("127.0.0.1", peer.Port(), 1024);
    // The exception must name this path rather than the socket address.
    file.SetFilePath("jrf://127.0.0.1/a.pdb");
    // The line lets the peer go on to its reset after the partial data.
    file.WriteString("\n");
    file.Flush();
    try {
        // An end (-1) would leave the loop and reach FAIL; only an exception passes.
        while (file.ReadChar() >= 0) {
        }
        FAIL() << "the reset ended the data quietly";
    } catch (const CFileException& error) {
        EXPECT_EQ(error.m_strFileName, "jrf://127.0.0.1/a.pdb");
    }
}

TEST_F(SocketPeerTest, SilentPeerTimesOut)
{
    // The peer only reads and never sends, so after 300 ms of silence ReadChar fails with
    // ETIMEDOUT as its OS error.
    URLSettings::silenceTimeoutMs = 300;
    ScriptedPeer peer({[](PeerConnection& c) { c.ReadToEnd(); }});
    CStdioSocketFile file("127.0.0.1", peer.Port(), 1024);
    try {
        file.ReadChar();
        FAIL();
    } catch (const CFileException& error) {
        EXPECT_EQ(error.m_lOsError, ETIMEDOUT);
    }
    file.Close();
}

TEST_F(SocketPeerTest, WaitHookCancels)
{
    int calls = 0;
    // The hook runs during waits. Its third call throws, the exception leaves ReadChar unchanged,
    // and the count stays at 3.
    URLSettings::waitHook = [&calls] {
        if (++calls == 3)
            throw CURLException(0, "Cancelled");
    };
    ScriptedPeer peer({[](PeerConnection& c) { c.ReadToEnd(); }});
    CStdioSocketFile file("127.0.0.1", peer.Port(), 1024);
    EXPECT_THROW(file.ReadChar(), CURLException);
    EXPECT_EQ(calls, 3);
    file.Close();
}

TEST_F(SocketPeerTest, WritingToAClosedPeerFailsWithoutASignal)
{
    ScriptedPeer peer({[](PeerConnection& c) { c.Reset(); }});
    CStdioSocketFile file("127.0.0.1", peer.Port(), 1024);
    // Joining first ensures the peer's reset has happened before any write.
    peer.Join();
    // Up to 64 blocks of 64 KiB, each flushed. Some send must throw CFileException, and the test
    // process must survive without a broken-pipe signal.
    const std::string block(64 * 1024, 'x');
    EXPECT_THROW(
        for (int i = 0; i < 64; ++i) {
            file.Write(block.data(), static_cast<unsigned>(block.size()));
            file.Flush();
        },
        CFileException);
}

} // namespace
