// The URL entry point: which texts are URLs, which schemes are made, and local
// files read and saved through it (a save reaches the file only when closed).

#include "import/url/CURLException.h"
#include "import/url/CURLFileProto.h"
#include "import/url/CURLHandler.h"
#include "platform/CException.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

std::string ReadAll(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const std::string& path, const std::string& text)
{
    std::ofstream(path, std::ios::binary) << text;
}

class CURLHandlerTest : public ScratchFolderTest {
protected:
    CURLHandler* m_handler = CURLHandler::GetURLHandler();
};

TEST_F(CURLHandlerTest, ValidityFollowsTheSchemeTable)
{
    const struct {
        const char* url;
        int input;
        int output;
    } rows[] = {
        {"a.pdb", 1, 1},
        {"file:/tmp/a.pdb", 1, 1},
        {"http://h/a.pdb", 1, 1},
        {"https://h/a.pdb", 1, 1},
        {"ftp://h/a.pdb", 1, 1},
        {"jrf://h/a.pdb", 1, 1},
        {"mirr://h/channel", 1, 1},
        {"HTTP://h/a.pdb", 0, 0},
        {"gopher://h/a.pdb", 0, 0},
        {"C:\\data\\a.pdb", 0, 0},
        // Absolute POSIX paths are not URLs: callers open them as paths.
        {"/home/user/a.pdb", 0, 0},
        {"dir/a.pdb", 0, 0},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(m_handler->IsValidInputURL(row.url), row.input) << row.url;
        EXPECT_EQ(m_handler->IsValidOutputURL(row.url), row.output) << row.url;
    }
}

TEST_F(CURLHandlerTest, SchemeWithoutMakerIsUnsupported)
{
    for (const char* url : {"HTTP://host/a.pdb", "C:\\data\\a.pdb"}) {
        try {
            delete m_handler->OpenInputURL(url);
            ADD_FAILURE() << url;
        } catch (const CURLException& error) {
            EXPECT_EQ(error.GetCode(), 0);
            EXPECT_EQ(error.GetMessage(), "Unsupported URL Protocol: " + CURLParser(url).GetProtocol());
        }
    }
}

TEST_F(CURLHandlerTest, ProtocolsWithoutSchemeAreLocalFiles)
{
    const CURLParser bare("a.pdb");
    EXPECT_EQ(m_handler->InputProto(bare), "file");
    EXPECT_EQ(m_handler->OutputProto(bare), "file");
    const CURLParser ftp("ftp://h/a.pdb");
    EXPECT_EQ(m_handler->InputProto(ftp), "ftp");
    EXPECT_NE(dynamic_cast<CURLFileProto*>(m_handler->MakeProtocol("file").get()), nullptr);
}

TEST_F(CURLHandlerTest, FileNamesKeepTheirSlashesAndDropOneBeforeADrive)
{
    EXPECT_EQ(CURLFileProto::UrlToFilename("/home/user/a.pdb"), "/home/user/a.pdb");
    EXPECT_EQ(CURLFileProto::UrlToFilename("/C:/data/x.pdb"), "C:/data/x.pdb");
    EXPECT_EQ(CURLFileProto::UrlToFilename("dir\\a.pdb"), "dir/a.pdb");
}

TEST_F(CURLHandlerTest, ReadsALocalFileByURL)
{
    const std::string path = PathOf("in.pdb");
    WriteAll(path, std::string("HETATM\r\n\0x", 10));
    std::unique_ptr<CStdioFile> file(m_handler->OpenInputURL("file:" + path));
    char bytes[16] = {};
    EXPECT_EQ(file->Read(bytes, sizeof bytes), 10u);
    EXPECT_EQ(std::string(bytes, 10), std::string("HETATM\r\n\0x", 10));
}

TEST_F(CURLHandlerTest, MissingFileGivesTheReadMessage)
{
    const std::string path = PathOf("missing.pdb");
    try {
        delete m_handler->OpenInputURL("file:" + path);
        FAIL();
    } catch (const CURLException& error) {
        EXPECT_EQ(error.GetCode(), 0);
        EXPECT_EQ(error.GetMessage().rfind("Cannot open file " + path + " for reading:\n", 0), 0u)
            << error.GetMessage();
    }
}

TEST_F(CURLHandlerTest, FileURLOfAnotherHostIsRefused)
{
    const std::string path = PathOf("in.pdb");
    WriteAll(path, "x");
    EXPECT_THROW(delete m_handler->OpenInputURL("file://otherhost" + path), CURLException);
    EXPECT_THROW(delete m_handler->OpenOutputURL("file://otherhost" + path), CURLException);
}

TEST_F(CURLHandlerTest, SaveReachesTheFileWhenClosed)
{
    const std::string path = PathOf("out.pdb");
    WriteAll(path, "old");
    std::unique_ptr<CStdioFile> file(m_handler->OpenOutputURL("file:" + path));
    file->WriteString("new content\n");
    EXPECT_EQ(ReadAll(path), "old");
    file->Close();
    EXPECT_EQ(ReadAll(path), "new content\n");
    file.reset();
    EXPECT_EQ(FolderEntries().size(), 1u);
}

TEST_F(CURLHandlerTest, UnclosedSaveLeavesTheOldFile)
{
    const std::string path = PathOf("out.pdb");
    WriteAll(path, "old");
    std::unique_ptr<CStdioFile> file(m_handler->OpenOutputURL("file:" + path));
    file->WriteString("half");
    file.reset();
    EXPECT_EQ(ReadAll(path), "old");
    EXPECT_EQ(FolderEntries().size(), 1u);
}

TEST_F(CURLHandlerTest, FailedSaveLeavesTheTargetAndNoSpool)
{
    // A folder stands where the file should go: the rename at Close fails.
    const std::string path = PathOf("taken");
    std::filesystem::create_directory(path);
    std::unique_ptr<CStdioFile> file(m_handler->OpenOutputURL("file:" + path));
    file->WriteString("content");
    try {
        file->Close();
        FAIL();
    } catch (const CURLException& error) {
        EXPECT_EQ(error.GetMessage().rfind("Cannot open file " + path + " for writing:\n", 0), 0u)
            << error.GetMessage();
    }
    file.reset();
    EXPECT_TRUE(std::filesystem::is_directory(path));
    EXPECT_EQ(FolderEntries().size(), 1u);
    EXPECT_THROW(delete m_handler->OpenOutputURL("file:" + PathOf("none/out.pdb")), CURLException);
}

} // namespace
