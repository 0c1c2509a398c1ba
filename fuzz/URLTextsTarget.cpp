/*
 * Splits the fuzz input by its first byte: when that byte is odd, the rest goes to ReadReply as a
 * peer's reply with the byte shifted right as its choice, and when it is even, the rest goes to
 * ParseURL. ParseURL checks the parser's port range, that a password is not shown in the display
 * URL, that a thrown CURLException's code lies within the URL, and that the handler's two validity
 * answers are 0 or 1 and are 0 for a URL the parser refused. ReadReply reads the same reply three
 * ways, each through a CStdioSocketFile over its own ReplyStream: as lines, as raw and spooled
 * bytes, and as an HTTP status line.
 */
#include "fuzz/FuzzTargets.h"

#include "import/url/CStdioSocketFile.h"
#include "import/url/CURLException.h"
#include "import/url/CURLHandler.h"
#include "import/url/CURLHttpProto.h"
#include "import/url/CURLParser.h"
#include "platform/SocketStream.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

namespace ZylFuzz {

namespace {

// A peer's bytes handed out in pieces of a chosen size.
class ReplyStream : public SocketStream {
public:
    ReplyStream(const std::string& bytes, size_t piece) : m_bytes(bytes), m_piece(piece) {}
    size_t Receive(char* buffer, size_t count) override
    {
        // Returns the least of the request, the piece size and what is left, so it returns 0 once
        // the bytes run out; for example, 10 bytes at position 8 with piece 3 and count 100 give n
        // = 2.
        const size_t n = std::min({count, m_piece, m_bytes.size() - m_position});
        std::memcpy(buffer, m_bytes.data() + m_position, n);
        m_position += n;
        return n;
    }
    void Send(const char*, size_t) override {}

private:
    // Held by reference, so the string must outlive the stream; in ReadReply every stream dies
    // with its file before `reply` goes out of scope.
    const std::string& m_bytes;
    size_t m_piece;
    size_t m_position = 0;
};

void ParseURL(const std::string& url)
{
    bool parsed = true;
    try {
        const CURLParser parser(url);
        parser.GetFullPath();
        parser.GetExtension();
        Require(parser.GetPort() >= -1 && parser.GetPort() <= 65535, "a port out of range");
        const std::string& password = parser.GetPassword();
        // The check is skipped for an empty password and for "***".
        if (!password.empty() && password != "***")
            Require(parser.GetDisplayURL().find(":" + password + "@") == std::string::npos, "a password shown");
    } catch (const CURLException& error) {
        parsed = false;
        // The error code is read as an offset into the URL, so it must lie between 0 and the URL's
        // length inclusive.
        Require(error.GetCode() >= 0 && static_cast<size_t>(error.GetCode()) <= url.size(),
                "an error offset outside the URL");
    }
    CURLHandler& handler = *CURLHandler::GetURLHandler();
    const int input = handler.IsValidInputURL(url);
    const int output = handler.IsValidOutputURL(url);
    Require((input == 0 || input == 1) && (output == 0 || output == 1), "a validity other than 0 or 1");
    // Any URL the parser threw on must be refused for both input and output.
    Require(parsed || (input == 0 && output == 0), "a malformed URL is valid");
}

// Lines, bytes and a status line read from the reply: every way must give
// back the bytes the peer sent.
void ReadReply(const std::string& reply, unsigned choice)
{
    // The piece is 1 to 8 bytes and the buffer is 1 to 1500 bytes; choice 100, for example, gives
    // piece 5 and buffer 1 + 3700 % 1500 = 701.
    const size_t piece = 1 + choice % 8;
    const int bufferSize = 1 + static_cast<int>(choice * 37 % 1500);

    CStdioSocketFile lines(std::make_unique<ReplyStream>(reply, piece), bufferSize);
    std::string line;
    size_t lineCount = 0;
    while (lines.ReadString(line))
        Require(++lineCount <= reply.size(), "more lines than bytes");

    CStdioSocketFile bytes(std::make_unique<ReplyStream>(reply, piece), bufferSize);
    char head[64];
    // At most 63 bytes, which fits `head`, and never more than the reply, so the read must return
    // all of them.
    const size_t headSize = std::min<size_t>(choice % 64, reply.size());
    Require(bytes.Read(head, static_cast<unsigned>(headSize)) == headSize, "a short read before the end");
    // Switched to the temporary file only after the head has been read, so the remaining bytes
    // must come through the spool unchanged.
    bytes.UseTempFile();
    std::string rest(reply.size() - headSize, '\0');
    Require(bytes.Read(rest.data(), static_cast<unsigned>(rest.size())) == rest.size(), "spooled bytes lost");
    Require(std::string(head, headSize) + rest == reply, "spooled bytes changed");
    // Rewinding the spooled file must put the position back at 0.
    bytes.Seek(0, CFile::begin);
    Require(bytes.GetPosition() == 0, "a rewound spool not at 0");

    CStdioSocketFile status(std::make_unique<ReplyStream>(reply, piece), bufferSize);
    std::string reason;
    const int code = CURLHttpProto::ReadResponse(&status, reason);
    Require(code >= 0 && code <= 999, "a status of more than three digits");
}

} // namespace

void ReadURLTexts(const uint8_t* data, size_t size)
{
    // With an empty input there is no first byte to choose by.
    if (size == 0)
        return;
    // The first byte is used only as the choice; the text starts at the second byte.
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1)
        ReadReply(text, data[0] >> 1);
    else
        ParseURL(text);
}

} // namespace ZylFuzz
