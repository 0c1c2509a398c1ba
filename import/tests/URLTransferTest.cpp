// Whole transfers: HTTPS against a local TLS server (refused until its
// certificate is trusted), and a large PDB file read over HTTP and FTP,
// spooled and read through the registry as the import command does.

#include "import/formats/ImportPDB.h"
#include "import/formats/MoleculeIO.h"
#include "import/tests/FtpScript.h"
#include "import/tests/PdbTestFiles.h"
#include "import/tests/ScriptedPeer.h"
#include "import/url/CStdioSocketFile.h"
#include "import/url/CURLHandler.h"
#include "import/url/URLSettings.h"
#include "platform/CArchive.h"
#include "platform/CException.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>

namespace {

using namespace Orlun_MolecularDataModel;

// The two string literals join at compile time into the directory that holds the TLS server
// script, its certificate and its key.
const std::string kUrlData = ZYL_TEST_DATA_DIR "/url/";

TEST(URLTransferTest, HttpsNeedsATrustedCertificate)
{
    // The script gets the certificate, the key and the argument 2, and it prints the port it
    // listens on to its standard output.
    const std::string command = "python3 " + kUrlData + "tls_server.py " + kUrlData + "test-cert.pem " + kUrlData
        + "test-key.pem 2";
    FILE* server = ::popen(command.c_str(), "r");
    ASSERT_NE(server, nullptr);
    int port = 0;
    // fscanf blocks until the server prints its port, so no connection is tried before that.
    ASSERT_EQ(std::fscanf(server, "%d", &port), 1);
    const std::string url = "https://127.0.0.1:" + std::to_string(port) + "/a.pdb";
    CURLHandler& handler = *CURLHandler::GetURLHandler();
    try {
        // With no CA file set, the open must be refused. A file that is returned anyway is deleted
        // at once and counts as a failure.
        delete handler.OpenInputURL(url);
        ADD_FAILURE() << "an unknown certificate was trusted";
    } catch (const CFileException& error) {
        EXPECT_EQ(error.m_strFileName.rfind("socket 127.0.0.1:" + std::to_string(port) + ": Error: ", 0), 0u)
            << error.m_strFileName;
    }
    // Setting the test certificate as the CA file lets the second open succeed; it is cleared
    // right after the read, so later tests see the default.
    URLSettings::caFile = kUrlData + "test-cert.pem";
    std::string line;
    try {
        std::unique_ptr<CStdioFile> file(handler.OpenInputURL(url));
        EXPECT_TRUE(file->ReadString(line));
    } catch (const CException& error) {
        ADD_FAILURE() << error.GetMessage();
    }
    URLSettings::caFile.clear();
    EXPECT_EQ(line, "secure body");
    ::pclose(server);
}

class PdbOverTheNetwork : public testing::Test {
protected:
    // Reads the URL as the import command does: spooled, then by extension.
    void ExpectTheDirectReadsAtoms(const std::string& url)
    {
        // Only a socket file can be spooled, so any other file type fails here instead of at the
        // cast.
        std::unique_ptr<CStdioFile> file(CURLHandler::GetURLHandler()->OpenInputURL(url));
        ASSERT_TRUE(file->IsKindOf(&CStdioSocketFile::runtimeClass));
        // Spooling gives the importer a file that can seek, since Seek, GetPosition and GetLength
        // work only on the spool.
        static_cast<CStdioSocketFile*>(file.get())->UseTempFile();
        MoleculeIO io;
        io.RegisterImporter(new ImportPDB);
        ChemDoc viaUrl;
        {
            CArchive ar(file.get(), CArchive::load);
            // The importer is chosen by the extension of the URL's path, in the way the import
            // command chooses it.
            ASSERT_TRUE(io.ImportMol(viaUrl, ar, CURLParser(url).GetExtension())) << io.GetErrorMessage();
        }
        ChemDoc direct;
        ImportPDB reader;
        // The same text parsed straight from memory is the reference that the network read must
        // match atom for atom.
        ASSERT_TRUE(ReadText::Import(reader, m_text, direct.GetTreeRoot()));
        const auto expected = PdbTestFiles::All<Atom3d>(direct.GetTreeRoot());
        const auto got = PdbTestFiles::All<Atom3d>(viaUrl.GetTreeRoot());
        // A fixed count is checked first, so that two empty results cannot pass as equal.
        ASSERT_EQ(got.size(), 58870u);
        ASSERT_EQ(got.size(), expected.size());
        for (size_t i = 0; i < got.size(); ++i) {
            // Coordinates are compared exactly: both reads run the same parser over text that
            // should be byte for byte the same, so any difference shows the transfer lost or
            // changed bytes.
            ASSERT_EQ(got[i]->GetXYZ().GetX(), expected[i]->GetXYZ().GetX()) << i;
            ASSERT_EQ(got[i]->GetXYZ().GetY(), expected[i]->GetXYZ().GetY()) << i;
            ASSERT_EQ(got[i]->GetXYZ().GetZ(), expected[i]->GetXYZ().GetZ()) << i;
        }
    }

    const std::string m_text = PdbTestFiles::FileText("1aon.pdb");
};

TEST_F(PdbOverTheNetwork, OverHttp)
{
    ASSERT_FALSE(m_text.empty());
    // The peer serves one connection. It consumes the request header and answers with an HTTP/1.0
    // status, the exact Content-Length and then the whole file.
    ScriptedPeer peer({[&](PeerConnection& c) {
        c.ReadHeader();
        c.Send("HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(m_text.size()) + "\r\n\r\n" + m_text);
    }});
    ExpectTheDirectReadsAtoms("http://127.0.0.1:" + std::to_string(peer.Port()) + "/pdb/1aon.pdb");
}

TEST_F(PdbOverTheNetwork, OverFtp)
{
    ASSERT_FALSE(m_text.empty());
    FtpScript server;
    // The scripted FTP server serves the file at the same absolute path that the URL names.
    server.files["/pdb/1aon.pdb"] = m_text;
    ScriptedPeer peer({server.Script()});
    ExpectTheDirectReadsAtoms("ftp://127.0.0.1:" + std::to_string(peer.Port()) + "/pdb/1aon.pdb");
}

} // namespace
