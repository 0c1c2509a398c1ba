// The relay schemes against scripted servers: the exact request lines, "ok"
// and nothing else accepted, silence, refusal and request lines that a URL
// must not be able to split.

#include "import/tests/ScriptedPeer.h"
#include "import/url/CURLException.h"
#include "import/url/CURLHandler.h"
#include "import/url/URLSettings.h"
#include "platform/CException.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <memory>
#include <string>

namespace {

// Each test talks to the handler singleton over loopback sockets, and TearDown puts
// URLSettings::silenceTimeoutMs back to 60000 because it is a static setting that
// SilentServerTimesOut lowers to 300, which every later test would otherwise inherit.
class CURLRefProtoTest : public testing::Test {
protected:
    void TearDown() override { URLSettings::silenceTimeoutMs = 60000; }

    static std::string At(const ScriptedPeer& peer, const std::string& scheme, const std::string& path)
    {
        return scheme + "://127.0.0.1:" + std::to_string(peer.Port()) + path;
    }

    CURLHandler& m_handler = *CURLHandler::GetURLHandler();
};

TEST_F(CURLRefProtoTest, GetsPutsAndMirrorsWithTheirLines)
{
    std::string getLine, putLine, putBody, mirrorLine;
    // The test opens three connections in this order (get, put, mirror), and each script saves the
    // request line it read so the checks after Join can see it.
    ScriptedPeer peer({
        [&](PeerConnection& c) {
            getLine = c.ReadLine();
            // The reply is "ok" and then the file's payload; the reader must hand back only the
            // payload lines, including the last one, "END", which has no line end.
            c.Send("ok\r\nHETATM 1\r\nEND");
        },
        [&](PeerConnection& c) {
            putLine = c.ReadLine();
            c.Send("ok\r\n");
            // Reads until the client closes its side, so putBody is complete only once out has
            // been closed below.
            putBody = c.ReadToEnd();
        },
        [&](PeerConnection& c) {
            mirrorLine = c.ReadLine();
            c.Send("ok\r\n");
        },
    });
    std::unique_ptr<CStdioFile> in(m_handler.OpenInputURL(At(peer, "jrf", "/p/a.pdb")));
    std::string line;
    ASSERT_TRUE(in->ReadString(line));
    EXPECT_EQ(line, "HETATM 1");
    ASSERT_TRUE(in->ReadString(line));
    EXPECT_EQ(line, "END");
    EXPECT_FALSE(in->ReadString(line));
    in->Close();

    std::unique_ptr<CStdioFile> out(m_handler.OpenOutputURL(At(peer, "jrf", "/p/b.pdb")));
    out->WriteString("content\n");
    out->Close();
    out.reset();

    // Only the request line matters here, so the opened file is deleted at once; the path
    // "/channels/blue" must become the line "mirrorid blue".
    delete m_handler.OpenInputURL(At(peer, "mirr", "/channels/blue"));
    // Waits for every script to finish, so the saved lines are fully written before they are
    // compared.
    peer.Join();
    EXPECT_EQ(getLine, "get /p/a.pdb");
    EXPECT_EQ(putLine, "put /p/b.pdb");
    EXPECT_EQ(putBody, "content\n");
    EXPECT_EQ(mirrorLine, "mirrorid blue");
}

// Every reply other than a lower-case "ok" is refused with code 1: an upper-case "OK", an error
// text echoed back, or a server that closes without sending anything.
TEST_F(CURLRefProtoTest, OnlyALowerCaseOkIsAccepted)
{
    const struct {
        const char* reply;
        const char* message;
    } rows[] = {
        {"OK\r\n", "Server can't get %s:\nOK\n"},
        {"no such file\n", "Server can't get %s:\nno such file\n"},
        {"", "Server did not respond while trying to get %s"},
    };
    for (const auto& row : rows) {
        // A fresh peer for each row, with one connection that reads the request line and sends the
        // row's reply.
        ScriptedPeer peer({[&](PeerConnection& c) {
            c.ReadLine();
            c.Send(row.reply);
        }});
        const std::string url = At(peer, "jrf", "/a.pdb");
        try {
            delete m_handler.OpenInputURL(url);
            ADD_FAILURE() << row.reply;
        } catch (const CURLException& error) {
            std::string expected = row.message;
            expected.replace(expected.find("%s"), 2, url);
            EXPECT_EQ(error.GetCode(), 1);
            EXPECT_EQ(error.GetMessage(), expected);
        }
    }
}

TEST_F(CURLRefProtoTest, SilentServerTimesOut)
{
    // The peer never replies, so after 300 ms the read gives up; this surfaces as a CFileException
    // carrying ETIMEDOUT, not as a CURLException.
    URLSettings::silenceTimeoutMs = 300;
    ScriptedPeer peer({[](PeerConnection& c) { c.ReadToEnd(); }});
    try {
        delete m_handler.OpenInputURL(At(peer, "jrf", "/a.pdb"));
        FAIL();
    } catch (const CFileException& error) {
        EXPECT_EQ(error.m_lOsError, ETIMEDOUT);
    }
}

TEST_F(CURLRefProtoTest, RefusedConnectionIsWrapped)
{
    // The listener is opened and then destroyed inside the braces, so the port it had has nothing
    // listening on it when the test connects.
    int port = 0;
    {
        PeerListener closed;
        port = closed.Port();
    }
    const std::string url = "jrf://127.0.0.1:" + std::to_string(port) + "/a.pdb";
    try {
        delete m_handler.OpenInputURL(url);
        FAIL();
    } catch (const CURLException& error) {
        // Code -1 marks a failure to connect, while 1 marks a server that answered with something
        // other than "ok".
        EXPECT_EQ(error.GetCode(), -1);
        // rfind with position 0 can only match at the start, so this checks the message's prefix.
        EXPECT_EQ(error.GetMessage().rfind("Can't connect to " + url + "\n", 0), 0u) << error.GetMessage();
        EXPECT_NE(error.GetMessage().find("socket 127.0.0.1:" + std::to_string(port) + ": Error: "),
                  std::string::npos);
    }
}

TEST_F(CURLRefProtoTest, LineBreaksInTheURLSendNothing)
{
    // The peer has no scripts: the line break must make OpenInputURL throw before any request goes
    // out, since "put /etc/x" would otherwise reach the server as a second request line.
    ScriptedPeer peer({});
    EXPECT_THROW(delete m_handler.OpenInputURL(At(peer, "jrf", "/a\r\nput /etc/x")), CURLException);
}

} // namespace
