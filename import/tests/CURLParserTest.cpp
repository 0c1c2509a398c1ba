// URL parsing: the grammar's rows, ports at and past their bounds, the
// malformed forms with their offsets, and the exception's message copies.

#include "import/url/CURLException.h"
#include "import/url/CURLParser.h"
#include "platform/CException.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

struct ParsedRow {
    const char* url;
    const char* protocol;
    const char* user;
    const char* password;
    const char* host;
    int port;
    const char* directory;
    const char* file;
    const char* fullPath;
};

const ParsedRow kParsed[] = {
    {"http://server/pub/mol/a.pdb", "http", "", "", "server", -1, "/pub/mol", "a.pdb", "/pub/mol/a.pdb"},
    {"ftp://user:secret@host:2121/a.pdb", "ftp", "user", "secret", "host", 2121, "", "a.pdb", "/a.pdb"},
    {"http://u@host/x.pdb", "http", "u", "", "host", -1, "", "x.pdb", "/x.pdb"},
    {"http://u@host:81/x.pdb", "http", "u", "", "host", 81, "", "x.pdb", "/x.pdb"},
    {"a.pdb", "", "", "", "", -1, "", "a.pdb", "a.pdb"},
    {"http://host:8080", "http", "", "", "host", 8080, "", "", "/"},
    {"http://host:0/a", "http", "", "", "host", 0, "", "a", "/a"},
    {"http://host:65535/a", "http", "", "", "host", 65535, "", "a", "/a"},
    {"http://host:80x/a", "http", "", "", "host", 80, "", "a", "/a"},
    {"https://secure.example/d/e.cif", "https", "", "", "secure.example", -1, "/d", "e.cif", "/d/e.cif"},
    {"file:/C:/data/a.pdb", "file", "", "", "", -1, "/C:/data", "a.pdb", "/C:/data/a.pdb"},
    {"C:\\data\\a.pdb", "C", "", "", "", -1, "/data", "a.pdb", "/data/a.pdb"},
    {"file:/home/user/a.pdb", "file", "", "", "", -1, "/home/user", "a.pdb", "/home/user/a.pdb"},
    {"file://localhost/a.pdb", "file", "", "", "localhost", -1, "", "a.pdb", "a.pdb"},
    {"mirr://relay/channels/blue", "mirr", "", "", "relay", -1, "/channels", "blue", "/channels/blue"},
    {"jrf://relay:1494/p/a.pdb", "jrf", "", "", "relay", 1494, "/p", "a.pdb", "/p/a.pdb"},
    {"http://host/cgi?id=1abc", "http", "", "", "host", -1, "", "cgi?id=1abc", "/cgi?id=1abc"},
};

TEST(CURLParserTest, SplitsEachRowIntoItsParts)
{
    for (const ParsedRow& row : kParsed) {
        const CURLParser parser(row.url);
        EXPECT_EQ(parser.GetURL(), row.url);
        EXPECT_EQ(parser.GetProtocol(), row.protocol) << row.url;
        EXPECT_EQ(parser.GetUser(), row.user) << row.url;
        EXPECT_EQ(parser.GetPassword(), row.password) << row.url;
        EXPECT_EQ(parser.GetHost(), row.host) << row.url;
        EXPECT_EQ(parser.GetPort(), row.port) << row.url;
        EXPECT_EQ(parser.GetDirectory(), row.directory) << row.url;
        EXPECT_EQ(parser.GetFile(), row.file) << row.url;
        EXPECT_EQ(parser.GetFullPath(), row.fullPath) << row.url;
    }
}

struct MalformedRow {
    const char* url;
    int code;
};

const MalformedRow kMalformed[] = {
    {"dir/a.pdb", 4},
    {"//host/a.pdb", 2},
    {"http://host/a//b", 15},
    {"file:///x", 8},
    {"/home/user/a.pdb", 1},
    {"http://h:65536/a", 15},
    {"http://h:1000000000000/a", 23},
    {"http://h:99999", 14},
    {"http:", 5},
    {"", 0},
    {"http://u:@h/x", 10},
};

TEST(CURLParserTest, MalformedURLsThrowTheOffsetPastTheFailingToken)
{
    for (const MalformedRow& row : kMalformed) {
        try {
            CURLParser parser(row.url);
            ADD_FAILURE() << row.url << " parsed";
        } catch (const CURLException& error) {
            EXPECT_EQ(error.GetCode(), row.code) << row.url;
            EXPECT_EQ(error.GetMessage(), std::string("Badly formatted Uniform Resource Locator:\n") + row.url + "\n");
        }
    }
}

TEST(CURLParserTest, ExtensionIsTheTextAfterTheLastDotAsWritten)
{
    EXPECT_EQ(CURLParser("http://h/archive.tar.gz").GetExtension(), "gz");
    EXPECT_EQ(CURLParser("http://h/README").GetExtension(), "");
    EXPECT_EQ(CURLParser("1ABC.PDB").GetExtension(), "PDB");
}

TEST(CURLParserTest, DisplayURLHidesThePassword)
{
    EXPECT_EQ(CURLParser("ftp://user:secret@host:21/a.pdb").GetDisplayURL(), "ftp://user:***@host:21/a.pdb");
    EXPECT_EQ(CURLParser("ftp://user@host/a.pdb").GetDisplayURL(), "ftp://user@host/a.pdb");
}

TEST(CURLExceptionTest, GetErrorMessageCopiesWhatFits)
{
    const CURLException error(7, "Message");
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_TRUE(error.GetErrorMessage(buffer, 0));
    EXPECT_EQ(buffer[0], 'x');
    EXPECT_TRUE(error.GetErrorMessage(buffer, 1));
    EXPECT_STREQ(buffer, "");
    EXPECT_TRUE(error.GetErrorMessage(buffer, 4));
    EXPECT_STREQ(buffer, "Mes");
    EXPECT_TRUE(error.GetErrorMessage(nullptr, 4));
    EXPECT_EQ(error.GetCode(), 7);
}

TEST(CURLExceptionTest, WrappedCauseFollowsOnItsOwnLine)
{
    const CFileException cause(CFileException::fileNotFound, 0, "x.pdb");
    const CURLException error(&cause, "Can't connect to jrf://h/x.pdb");
    EXPECT_EQ(error.GetCode(), -1);
    EXPECT_EQ(error.GetMessage(), "Can't connect to jrf://h/x.pdb\nx.pdb was not found.");
    EXPECT_EQ(CURLException(nullptr, "alone").GetMessage(), "alone");
}

} // namespace
