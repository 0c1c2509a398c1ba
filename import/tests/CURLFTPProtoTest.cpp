// FTP against a scripted server: the greeting of several lines, the logins,
// refusals with their codes and texts, the data connection sent to the
// control host whatever PASV names, RETR and STOR.

#include "import/tests/FtpScript.h"
#include "import/url/CFTPDataSocketFile.h"
#include "import/url/CURLException.h"
#include "import/url/CURLFTPProto.h"
#include "import/url/CURLHandler.h"
#include "platform/CException.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

namespace {

std::string ReadFtpToEnd(CStdioFile& file)
{
    std::string bytes;
    char piece[4096];
    while (const unsigned n = file.Read(piece, sizeof piece))
        bytes.append(piece, n);
    return bytes;
}

bool Sent(const FtpScript& server, const std::string& command)
{
    return std::find(server.commands.begin(), server.commands.end(), command) != server.commands.end();
}

class CURLFTPProtoTest : public testing::Test {
protected:
    static std::string At(const ScriptedPeer& peer, const std::string& userInfo, const std::string& path)
    {
        return "ftp://" + userInfo + "127.0.0.1:" + std::to_string(peer.Port()) + path;
    }

    CURLHandler& m_handler = *CURLHandler::GetURLHandler();
};

TEST_F(CURLFTPProtoTest, ReadsAnonymouslyFromTheControlHost)
{
    FtpScript server;
    server.files["/pub/a.pdb"] = std::string("ATOM\r\n\0END", 10);
    ScriptedPeer peer({server.Script()});
    std::unique_ptr<CStdioFile> file(m_handler.OpenInputURL(At(peer, "", "/pub/a.pdb")));
    EXPECT_TRUE(file->IsKindOf(&CFTPDataSocketFile::runtimeClass));
    EXPECT_EQ(ReadFtpToEnd(*file), server.files["/pub/a.pdb"]);
    file->Close();
    file.reset();
    peer.Join();
    EXPECT_TRUE(Sent(server, "USER " + CURLFTPProto::ANON_USER));
    EXPECT_TRUE(Sent(server, "PASS " + CURLFTPProto::ANON_PASS));
    EXPECT_TRUE(Sent(server, "PASV"));
    EXPECT_TRUE(Sent(server, "TYPE I"));
    EXPECT_TRUE(Sent(server, "RETR /pub/a.pdb"));
    EXPECT_TRUE(Sent(server, "QUIT"));
}

TEST_F(CURLFTPProtoTest, UserWithoutPasswordSendsAnEmptyOne)
{
    FtpScript server;
    server.files["/a.pdb"] = "x";
    ScriptedPeer peer({server.Script()});
    delete m_handler.OpenInputURL(At(peer, "bob@", "/a.pdb"));
    peer.Join();
    EXPECT_TRUE(Sent(server, "USER bob"));
    const auto pass = std::find_if(server.commands.begin(), server.commands.end(),
                                   [](const std::string& c) { return c.rfind("PASS", 0) == 0; });
    ASSERT_NE(pass, server.commands.end());
    EXPECT_TRUE(*pass == "PASS" || *pass == "PASS ") << *pass;
}

TEST_F(CURLFTPProtoTest, RefusedLoginGivesItsReply)
{
    FtpScript server;
    server.passReply = "530 Login incorrect\r\n";
    ScriptedPeer peer({server.Script()});
    const std::string url = At(peer, "bob:secret@", "/a.pdb");
    try {
        delete m_handler.OpenInputURL(url);
        FAIL();
    } catch (const CURLException& error) {
        EXPECT_EQ(error.GetCode(), 530);
        EXPECT_EQ(error.GetMessage(), "Can't open FTP connection to " + At(peer, "bob:***@", "/a.pdb")
                                          + ":\nLogin incorrect\n");
    }
}

TEST_F(CURLFTPProtoTest, GreetingOfSeveralLinesIsOneReply)
{
    FtpScript server;
    server.greeting = "421-Too many users\r\ntry later\r\n421 Bye\r\n";
    ScriptedPeer peer({server.Script()});
    try {
        delete m_handler.OpenInputURL(At(peer, "", "/a.pdb"));
        FAIL();
    } catch (const CURLException& error) {
        EXPECT_EQ(error.GetCode(), 421);
        EXPECT_EQ(error.GetMessage(), "Can't open FTP connection to " + At(peer, "", "/a.pdb")
                                          + ":\nToo many users\r\ntry later\r\nBye\n");
    }
}

TEST_F(CURLFTPProtoTest, MissingFileIsAFileException)
{
    FtpScript server;
    ScriptedPeer peer({server.Script()});
    const std::string url = At(peer, "", "/none.pdb");
    try {
        delete m_handler.OpenInputURL(url);
        FAIL();
    } catch (const CFileException& error) {
        EXPECT_EQ(error.m_cause, CFileException::fileNotFound);
        EXPECT_EQ(error.m_strFileName, url);
    }
}

TEST_F(CURLFTPProtoTest, LineBreaksInTheURLSendNothing)
{
    ScriptedPeer peer({});
    EXPECT_THROW(delete m_handler.OpenInputURL(At(peer, "", "/a\r\nDELE b")), CURLException);
    EXPECT_THROW(delete m_handler.OpenInputURL(At(peer, "bob\r\nDELE b@", "/a")), CURLException);
}

TEST_F(CURLFTPProtoTest, StoresTheContentWhenClosed)
{
    FtpScript server;
    ScriptedPeer peer({server.Script()});
    std::unique_ptr<CStdioFile> file(m_handler.OpenOutputURL(At(peer, "", "/up/a.pdb")));
    file->WriteString("HETATM\n");
    file->Close();
    peer.Join();
    EXPECT_TRUE(Sent(server, "STOR /up/a.pdb"));
    EXPECT_EQ(server.stored, "HETATM\n");
}

TEST_F(CURLFTPProtoTest, RefusedStoreFailsAtClose)
{
    FtpScript server;
    server.passReply = "530 Not you\r\n";
    ScriptedPeer peer({server.Script()});
    std::unique_ptr<CStdioFile> file(m_handler.OpenOutputURL(At(peer, "", "/up/a.pdb")));
    file->WriteString("HETATM\n");
    try {
        file->Close();
        FAIL();
    } catch (const CURLException& error) {
        EXPECT_EQ(error.GetCode(), 530);
    }
}

} // namespace
