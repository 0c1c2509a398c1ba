// Connection files: the header test, bounded fields, the user's consent and
// a connection that fails.

#include "app/shell/ImportConnection.h"
#include "app/shell/MessageBox.h"
#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/CMemFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Records the last call the fake opener accepted; an empty host afterwards means no connection was
// made.
struct Connected {
    std::string host;
    int port = 0;
    std::string identifier;
};
// Shared by FakeOpener and the tests, so the fixture constructor clears it before each test.
Connected connected;
// When set, FakeOpener throws a CFileException, so the handler sees a connection that fails.
bool refuse = false;

// A free function, so it can be installed through ImportConnection::SetOpener; it records nothing
// when refusing.
void FakeOpener(const std::string& host, int port, const std::string& identifier)
{
    if (refuse)
        throw CFileException(CFileException::genericException);
    connected = {host, port, identifier};
}

class ConnectionFiles : public testing::Test {
protected:
    // The opener and the question hook stay installed after a test unless restored, so both
    // previous values are kept here and put back in the destructor.
    ConnectionFiles()
    {
        connected = {};
        refuse = false;
        savedOpener = ImportConnection::SetOpener(FakeOpener);
        // Each question is logged, then answered with the fixture's answer field. A test can
        // change that field before calling Import.
        savedQuestions = SetQuestionHook([this](const std::string& text) {
            questions.push_back(text);
            return answer;
        });
    }
    ~ConnectionFiles() override
    {
        SetQuestionHook(savedQuestions);
        ImportConnection::SetOpener(savedOpener);
    }

    // Wraps the text in a memory file read through a loading archive, as a file on disk would be
    // read.
    bool Import(const std::string& text)
    {
        CMemFile file(text.data(), text.size());
        CArchive ar(&file, CArchive::load);
        return handler.Import(ar, nullptr);
    }

    ImportConnection handler;
    Answer answer = Answer::yes;
    std::vector<std::string> questions;
    ImportConnection::Opener savedOpener = nullptr;
    QuestionHook savedQuestions;
};

TEST_F(ConnectionFiles, ConnectsAfterAskingNamingHostAndPort)
{
    ASSERT_TRUE(Import("# ORXStart\nrelay.example.org 4040 viewer-7\n"));
    EXPECT_EQ(connected.host, "relay.example.org");
    EXPECT_EQ(connected.port, 4040);
    EXPECT_EQ(connected.identifier, "viewer-7");
    // Only the host and the port appear in the question, not the identifier.
    EXPECT_EQ(questions, std::vector<std::string>{"Connect to the service at relay.example.org, port 4040?"});
}

TEST_F(ConnectionFiles, RefusedByTheUserConnectsNot)
{
    answer = Answer::no;
    EXPECT_FALSE(Import("# orxstart\nhost 80 id\n"));
    EXPECT_TRUE(connected.host.empty());
}

TEST_F(ConnectionFiles, FailedConnectionIsReported)
{
    refuse = true;
    EXPECT_FALSE(Import("# ORXStart\nhost 80 id\n"));
    EXPECT_EQ(handler.GetErrorMessage(), "Could not connect to service");
}

TEST_F(ConnectionFiles, BadInformationIsRefusedBeforeAsking)
{
    // The field just over the bound must fail, and the field exactly at maxField must pass.
    const std::string longWord(ImportConnection::maxField + 1, 'h');
    const std::string fits(ImportConnection::maxField, 'h');
    // The bad lines are: missing fields, an empty line, a port of 0, 65536 or -1, a port that is
    // not a number, an overlong host or identifier, and a port too large for an int. Each gives
    // the same message.
    const std::string lines[] = {"host 80",        "host",          "",
                                 "host 0 id",      "host 65536 id", "host -1 id",
                                 "host x80 id",    longWord + " 80 id", "host 80 " + longWord,
                                 "host 99999999999 id"};
    for (const std::string& line : lines) {
        EXPECT_FALSE(Import("# ORXStart\n" + line + "\n")) << line;
        EXPECT_EQ(handler.GetErrorMessage(), "Invalid connection information") << line;
    }
    // Bad lines are rejected before the user is ever asked.
    EXPECT_TRUE(questions.empty());
    // A tab and a double space both work as separators, and 65535 is accepted as the top port.
    EXPECT_TRUE(Import("# ORXStart\n" + fits + "\t65535  " + fits + "\n"));
    EXPECT_EQ(connected.port, 65535);
}

TEST_F(ConnectionFiles, WithoutHeaderFailsSayingWhy)
{
    // The prefix must be "# ORXStart" exactly, apart from case, and an empty file fails with the
    // same message.
    for (const char* text : {"ORXStart\nhost 80 id\n", "# ORXStar\nhost 80 id\n", ""}) {
        EXPECT_FALSE(Import(text)) << text;
        EXPECT_EQ(handler.GetErrorMessage(), "Not a connection file: its first line does not begin with \"# ORXStart\".")
            << text;
    }
}

// Bytes that are no text (NULs inside a line) are refused, never thrown.
TEST_F(ConnectionFiles, ControlCharactersAreRefused)
{
    const std::string nuls(2, '\0');
    const std::string text = "# ORXStart\n" + nuls + "localhost 4040 viewer\n";
    CMemFile file(text.data(), text.size());
    CArchive ar(&file, CArchive::load);
    // Test rejects this content even though the first line is a valid header.
    EXPECT_FALSE(handler.Test(ar));
    EXPECT_FALSE(Import("# ORXStart\nlocalhost" + nuls + " 4040 viewer\n"));
    EXPECT_EQ(handler.GetErrorMessage(), "Invalid connection information");
    EXPECT_FALSE(Import("# ORX" + nuls + "Start\nlocalhost 4040 viewer\n"));
    EXPECT_EQ(handler.GetErrorMessage(), "Not a connection file: its first line does not begin with \"# ORXStart\".");
    EXPECT_TRUE(questions.empty());
}

TEST_F(ConnectionFiles, ContentTestAndTypes)
{
    const std::pair<const char*, bool> firsts[] = {
        {"# ORXStart\n", true}, {"# orxSTART now", true}, {"# ORXStar\n", false}, {"#ORXStart", false}, {"", false}};
    for (const auto& [first, expected] : firsts) {
        CMemFile file(first, std::string(first).size());
        CArchive ar(&file, CArchive::load);
        EXPECT_EQ(handler.Test(ar), expected) << first;
    }
    // "ozs" is taken as this type, yet the handler adds no filter string and no filter types.
    EXPECT_TRUE(handler.IsFileType("ozs"));
    EXPECT_FALSE(handler.IsFileType("ozc"));
    EXPECT_EQ(handler.GetFilterString(), "");
    std::vector<std::string> types;
    handler.AppendFileTypeFilter(types);
    EXPECT_TRUE(types.empty());
}

} // namespace
