// HTTP and HTTPS against scripted servers on 127.0.0.1: the request sent, the
// body byte for byte, statuses and their messages, redirects, credentials,
// and POST when the output is closed.

#include "import/tests/MemoryStream.h"
#include "import/tests/ScriptedPeer.h"
#include "import/url/CStdioSocketFile.h"
#include "import/url/CURLException.h"
#include "import/url/CURLHandler.h"
#include "import/url/CURLHttpProto.h"
#include "import/url/URLSettings.h"
#include "platform/CException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

// A script answering one request with the reply; the request's lines and
// body are kept.
struct Exchange {
    std::vector<std::string> request;
    std::string body;
};

ScriptedPeer::Script Answer(Exchange& exchange, std::string reply)
{
    return [&exchange, reply](PeerConnection& c) {
        exchange.request = c.ReadHeader();
        for (const std::string& line : exchange.request)
            if (line.rfind("Content-Length: ", 0) == 0)
                exchange.body = c.ReadBytes(std::stoul(line.substr(16)));
        c.Send(reply);
    };
}

bool Has(const std::vector<std::string>& lines, const std::string& line)
{
    return std::find(lines.begin(), lines.end(), line) != lines.end();
}

bool HasHeader(const std::vector<std::string>& lines, const std::string& name)
{
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& l) { return l.rfind(name, 0) == 0; });
}

std::string ReadToEnd(CStdioFile& file)
{
    std::string bytes;
    char piece[4096];
    while (const unsigned n = file.Read(piece, sizeof piece))
        bytes.append(piece, n);
    return bytes;
}

std::string Url(const ScriptedPeer& peer, const std::string& path)
{
    return "http://127.0.0.1:" + std::to_string(peer.Port()) + path;
}

class CURLHttpProtoTest : public testing::Test {
protected:
    void TearDown() override
    {
        CURLHttpProto::DEFAULT_USER.clear();
        CURLHttpProto::DEFAULT_PASSWORD.clear();
        URLSettings::silenceTimeoutMs = 60000;
        URLSettings::maxBodyBytes = uint64_t{2} << 30;
        URLSettings::waitHook = nullptr;
    }
    CURLHandler& m_handler = *CURLHandler::GetURLHandler();
};

TEST_F(CURLHttpProtoTest, ReadsTheBodyByteForByte)
{
    const std::string body("ATOM\r\n\0\x01\xff end", 13);
    Exchange exchange;
    ScriptedPeer peer({Answer(exchange, "HTTP/1.0 200 OK\r\nContent-Length: 13\r\nX-A: b\r\n\r\n" + body)});
    std::unique_ptr<CStdioFile> file(m_handler.OpenInputURL(Url(peer, "/dir/a.pdb")));
    ASSERT_TRUE(file->IsKindOf(&CStdioSocketFile::runtimeClass));
    EXPECT_EQ(ReadToEnd(*file), body);
    file->Close();
    peer.Join();
    ASSERT_FALSE(exchange.request.empty());
    EXPECT_EQ(exchange.request[0], "GET /dir/a.pdb HTTP/1.0");
    EXPECT_TRUE(Has(exchange.request, "User-Agent: Orlun Visualizer"));
    EXPECT_TRUE(Has(exchange.request, "Host: 127.0.0.1:" + std::to_string(peer.Port())));
    EXPECT_TRUE(Has(exchange.request, "Accept: */*"));
    // No credentials are built in.
    EXPECT_FALSE(HasHeader(exchange.request, "Authorization:"));
}

TEST_F(CURLHttpProtoTest, StatusesGiveTheirCodesAndReasons)
{
    const struct {
        const char* reply;
        int code;
        const char* reason;
    } rows[] = {
        {"HTTP/1.0 404 Not Here\r\nContent-Length: 3\r\n\r\nabc", 404, " Not Here"},
        {"HTTP/1.0 500 Broken\r\n\r\n", 500, " Broken"},
        {"HTTP/1.0 304 Not Modified\r\n\r\n", 304, "Not Found"},
        {"", 800, "Server did not send a response line"},
        {"garbage\r\n\r\n", 800, "Server sent a misformatted response line"},
    };
    for (const auto& row : rows) {
        Exchange exchange;
        ScriptedPeer peer({Answer(exchange, row.reply)});
        try {
            delete m_handler.OpenInputURL(Url(peer, "/a.pdb"));
            ADD_FAILURE() << row.reply;
        } catch (const CURLException& error) {
            EXPECT_EQ(error.GetCode(), row.code) << row.reply;
            EXPECT_EQ(error.GetMessage(), std::string("Unable to fetch data from server:\n") + row.reason + "\n");
        }
    }
}

TEST_F(CURLHttpProtoTest, FollowsRedirectsUpToFive)
{
    Exchange first;
    Exchange second;
    ScriptedPeer peer({Answer(first, "HTTP/1.0 301 Moved\r\nLocation: /b.pdb\r\n\r\n"),
                       Answer(second, "HTTP/1.0 200 OK\r\n\r\nB")});
    std::unique_ptr<CStdioFile> file(m_handler.OpenInputURL(Url(peer, "/a.pdb")));
    EXPECT_EQ(ReadToEnd(*file), "B");
    peer.Join();
    EXPECT_EQ(second.request.at(0), "GET /b.pdb HTTP/1.0");

    std::vector<Exchange> loop(6);
    std::vector<ScriptedPeer::Script> scripts;
    for (Exchange& exchange : loop)
        scripts.push_back(Answer(exchange, "HTTP/1.0 302 Found\r\nLocation: /again\r\n\r\n"));
    ScriptedPeer looping(scripts);
    try {
        delete m_handler.OpenInputURL(Url(looping, "/again"));
        FAIL();
    } catch (const CURLException& error) {
        EXPECT_EQ(error.GetCode(), 302);
        EXPECT_EQ(error.GetMessage(), "Unable to fetch data from server:\nNot Found\n");
    }
}

TEST_F(CURLHttpProtoTest, SendsBasicCredentialsOnlyToTheirHost)
{
    const struct {
        const char* userInfo;
        const char* defaultUser;
        const char* defaultPassword;
        const char* header;
    } rows[] = {
        {"u@", "", "", "Authorization: Basic dTo="},
        {"foo:bar@", "", "", "Authorization: Basic Zm9vOmJhcg=="},
        {"", "Aladdin", "open sesame", "Authorization: Basic QWxhZGRpbjpvcGVuIHNlc2FtZQ=="},
        {"", "", "", nullptr},
    };
    for (const auto& row : rows) {
        CURLHttpProto::DEFAULT_USER = row.defaultUser;
        CURLHttpProto::DEFAULT_PASSWORD = row.defaultPassword;
        Exchange exchange;
        Exchange moved;
        ScriptedPeer peer({Answer(exchange, "HTTP/1.0 200 OK\r\n\r\nx")});
        // The same server under another name: the credentials stay behind.
        ScriptedPeer other({Answer(moved, "HTTP/1.0 200 OK\r\n\r\ny")});
        ScriptedPeer redirecting({[&](PeerConnection& c) {
            Exchange ignored;
            Answer(ignored, "HTTP/1.0 301 Moved\r\nLocation: http://localhost:" + std::to_string(other.Port())
                                + "/b\r\n\r\n")(c);
        }});
        const std::string at = "http://" + std::string(row.userInfo) + "127.0.0.1:";
        delete m_handler.OpenInputURL(at + std::to_string(peer.Port()) + "/a");
        delete m_handler.OpenInputURL(at + std::to_string(redirecting.Port()) + "/a");
        peer.Join();
        other.Join();
        if (row.header != nullptr)
            EXPECT_TRUE(Has(exchange.request, row.header)) << row.header;
        else
            EXPECT_FALSE(HasHeader(exchange.request, "Authorization:"));
        EXPECT_FALSE(HasHeader(moved.request, "Authorization:"));
    }
}

TEST_F(CURLHttpProtoTest, PostsTheContentWhenClosed)
{
    Exchange exchange;
    ScriptedPeer peer({Answer(exchange, "HTTP/1.0 201 Created\r\n\r\n")});
    std::unique_ptr<CStdioFile> file(m_handler.OpenOutputURL(Url(peer, "/up/a.pdb")));
    file->WriteString("content\n");
    file->Close();
    peer.Join();
    ASSERT_FALSE(exchange.request.empty());
    EXPECT_EQ(exchange.request[0], "POST /up/a.pdb HTTP/1.0");
    EXPECT_TRUE(Has(exchange.request, "Host: 127.0.0.1:" + std::to_string(peer.Port())));
    EXPECT_TRUE(Has(exchange.request, "Content-Length: 8"));
    EXPECT_EQ(exchange.body, "content\n");
}

TEST_F(CURLHttpProtoTest, RefusedPostFailsAtClose)
{
    Exchange exchange;
    ScriptedPeer peer({Answer(exchange, "HTTP/1.0 403 Forbidden\r\n\r\n")});
    std::unique_ptr<CStdioFile> file(m_handler.OpenOutputURL(Url(peer, "/up/a.pdb")));
    file->WriteString("content\n");
    try {
        file->Close();
        FAIL();
    } catch (const CURLException& error) {
        EXPECT_EQ(error.GetCode(), 403);
        EXPECT_EQ(error.GetMessage(), "Unable to put data to server:\n Forbidden\n");
    }
    EXPECT_THROW(file->WriteString("more"), CFileException);
}

TEST_F(CURLHttpProtoTest, CutBodyIsAnErrorNamingTheURL)
{
    ScriptedPeer peer({[](PeerConnection& c) {
        c.ReadHeader();
        c.Send("HTTP/1.0 200 OK\r\nContent-Length: 100\r\n\r\nonly part");
    }});
    std::unique_ptr<CStdioFile> file(m_handler.OpenInputURL(Url(peer, "/a.pdb")));
    try {
        ReadToEnd(*file);
        FAIL();
    } catch (const CFileException& error) {
        EXPECT_EQ(error.m_strFileName, Url(peer, "/a.pdb"));
    }
}

TEST_F(CURLHttpProtoTest, BodyOverTheBoundIsAnError)
{
    URLSettings::maxBodyBytes = 10;
    // With its length announced, and without.
    for (const char* header : {"HTTP/1.0 200 OK\r\nContent-Length: 11\r\n\r\n", "HTTP/1.0 200 OK\r\n\r\n"}) {
        Exchange exchange;
        ScriptedPeer peer({Answer(exchange, header + std::string(11, 'b'))});
        try {
            std::unique_ptr<CStdioFile> file(m_handler.OpenInputURL(Url(peer, "/a.pdb")));
            ReadToEnd(*file);
            ADD_FAILURE() << header;
        } catch (const CFileException& error) {
            EXPECT_EQ(error.m_lOsError, EFBIG) << header;
        }
    }
}

TEST_F(CURLHttpProtoTest, SilentServerTimesOut)
{
    URLSettings::silenceTimeoutMs = 300;
    ScriptedPeer peer({[](PeerConnection& c) { c.ReadToEnd(); }});
    EXPECT_THROW(delete m_handler.OpenInputURL(Url(peer, "/a.pdb")), CFileException);
}

TEST_F(CURLHttpProtoTest, WaitHookCancels)
{
    int calls = 0;
    URLSettings::waitHook = [&calls] {
        if (++calls == 3)
            throw CURLException(0, "Cancelled");
    };
    ScriptedPeer peer({[](PeerConnection& c) { c.ReadToEnd(); }});
    EXPECT_THROW(delete m_handler.OpenInputURL(Url(peer, "/a.pdb")), CURLException);
    EXPECT_EQ(calls, 3);
}

TEST_F(CURLHttpProtoTest, ReadResponseSplitsTheStatusLine)
{
    const struct {
        const char* line;
        int code;
        const char* reason;
    } rows[] = {
        {"HTTP/1.0 200 OK\r\n", 200, " OK"},
        {"HTTP/1.0 404\r\n", 404, ""},
        {"HTTP/1.0 20\r\n", 800, "Server sent a misformatted response line"},
        {"HTTP/1.0\r\n", 800, "Server sent a misformatted response line"},
        {"", 800, "Server did not send a response line"},
    };
    for (const auto& row : rows) {
        CStdioSocketFile file(std::make_unique<MemoryStream>(row.line, 4), 1024);
        std::string reason;
        EXPECT_EQ(CURLHttpProto::ReadResponse(&file, reason), row.code) << row.line;
        EXPECT_EQ(reason, row.reason) << row.line;
    }
}

} // namespace
