// The URL group of the settings file: what a deployment writes there reaches
// the requests, and values the layer cannot use leave its defaults.

#include "app/shell/URLSettingsProfile.h"

#include "import/tests/ScriptedPeer.h"
#include "import/url/CStdioSocketFile.h"
#include "import/url/CURLFTPProto.h"
#include "import/url/CURLHandler.h"
#include "import/url/CURLHttpProto.h"
#include "import/url/CURLRefProto.h"
#include "import/url/URLSettings.h"
#include "tests/support/ScratchFolder.h"

#include <QByteArray>
#include <QSettings>

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// Each test writes its own settings file in the scratch folder, and the loaded values land in
// static members of the protocol classes, so they outlive the test unless TearDown puts them back.
class URLSettingsProfile : public ScratchFolderTest {
protected:
    void TearDown() override
    {
        // These are the values UnusableValuesKeepTheDefaults expects as defaults; without this
        // reset, the peer's port loaded by one test would still stand in the next.
        CURLHttpProto::DEFAULT_HTTP_PORT = 80;
        CURLHttpProto::DEFAULT_USER.clear();
        CURLHttpProto::DEFAULT_PASSWORD.clear();
        CURLFTPProto::FTP_PORT = 21;
        CURLFTPProto::ANON_USER = "anonymous";
        CURLFTPProto::ANON_PASS = "guest@";
        CURLRefProto::REFLECTOR_PORT = 1494;
        URLSettings::connectTimeoutMs = 20000;
        URLSettings::silenceTimeoutMs = 60000;
        ScratchFolderTest::TearDown();
    }
    // Loads the URL group of a settings file holding lines.
    void Load(const std::string& lines)
    {
        const std::string path = PathOf("settings.ini");
        // The temporary stream is flushed and closed at the end of this statement, so the file is
        // complete before QSettings reads it.
        std::ofstream(path) << "[URL]\n" << lines;
        const QSettings settings(QString::fromStdString(path), QSettings::IniFormat);
        LoadURLSettings(settings);
    }
};

} // namespace

TEST_F(URLSettingsProfile, ARequestCarriesThePortAndCredentialsOfTheSettings)
{
    std::vector<std::string> request;
    // The peer serves one connection: it keeps the request's header lines and answers with a
    // five-byte body.
    ScriptedPeer peer({[&request](PeerConnection& c) {
        request = c.ReadHeader();
        c.Send("HTTP/1.0 200 OK\r\n\r\nATOM\n");
    }});
    // The port is the peer's own, so the URL below reaches it only through DEFAULT_HTTP_PORT. The
    // quotes keep the comma inside the password, where QSettings would otherwise read a list of
    // two strings.
    Load("DEFAULT_HTTP_PORT=" + std::to_string(peer.Port()) +
         "\nDEFAULT_USER=reader\nDEFAULT_PASSWORD=\"s3cret,pw\"\nCONNECT_TIMEOUT_MS=1500\nSILENCE_TIMEOUT_MS=2500\n");
    EXPECT_EQ(URLSettings::connectTimeoutMs, 1500);
    EXPECT_EQ(URLSettings::silenceTimeoutMs, 2500);

    // The URL names neither a port nor a user.
    std::unique_ptr<CStdioFile> file(CURLHandler::GetURLHandler()->OpenInputURL("http://127.0.0.1/1abc.pdb"));
    char body[16] = {};
    // Asking for sizeof body - 1 = 15 bytes leaves the last zero in place for EXPECT_STREQ. The
    // body holds 5.
    EXPECT_EQ(file->Read(body, sizeof body - 1), 5u);
    EXPECT_STREQ(body, "ATOM\n");
    file->Close();
    // Join waits for the peer's script to end, so request is filled before the checks read it.
    peer.Join();
    // Basic authorization carries base64 of "user:password".
    const std::string credentials = QByteArray("reader:s3cret,pw").toBase64().toStdString();
    EXPECT_NE(std::find(request.begin(), request.end(), "Authorization: Basic " + credentials), request.end());
    // The Host line names the configured port, not 80.
    EXPECT_NE(std::find(request.begin(), request.end(), "Host: 127.0.0.1:" + std::to_string(peer.Port())),
              request.end());
}

TEST_F(URLSettingsProfile, FtpAndRelayValuesAreRead)
{
    Load("FTP_PORT=2121\nANON_USER=ftpuser\nANON_PASS=mail@example.org\nREFLECTOR_PORT=1500\n");
    EXPECT_EQ(CURLFTPProto::FTP_PORT, 2121);
    EXPECT_EQ(CURLFTPProto::ANON_USER, "ftpuser");
    EXPECT_EQ(CURLFTPProto::ANON_PASS, "mail@example.org");
    EXPECT_EQ(CURLRefProto::REFLECTOR_PORT, 1500);
}

TEST_F(URLSettingsProfile, UnusableValuesKeepTheDefaults)
{
    // Ports out of range or not numbers, time-outs of nothing, and texts that
    // would end a request line.
    Load("DEFAULT_HTTP_PORT=0\nFTP_PORT=70000\nREFLECTOR_PORT=port\nCONNECT_TIMEOUT_MS=0\nSILENCE_TIMEOUT_MS=-5\n"
         "DEFAULT_USER=\"reader\\r\\nX-Injected: 1\"\nANON_PASS=\"a\\nQUIT\"\n");
    EXPECT_EQ(CURLHttpProto::DEFAULT_HTTP_PORT, 80);
    EXPECT_EQ(CURLFTPProto::FTP_PORT, 21);
    EXPECT_EQ(CURLRefProto::REFLECTOR_PORT, 1494);
    EXPECT_EQ(URLSettings::connectTimeoutMs, 20000);
    EXPECT_EQ(URLSettings::silenceTimeoutMs, 60000);
    EXPECT_EQ(CURLHttpProto::DEFAULT_USER, "");
    EXPECT_EQ(CURLFTPProto::ANON_PASS, "guest@");
    // No group at all: the credentials stay empty.
    Load("");
    EXPECT_EQ(CURLHttpProto::DEFAULT_PASSWORD, "");
}
