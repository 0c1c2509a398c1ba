/*
 * Implements the relay schemes over a plain socket. Request checks the request line, connects,
 * sends the line ending in CR LF, flushes it, and reads one reply line that must be "ok". jrf asks
 * with "get" or "put" and the full path, mirr with "mirrorid" and the file name. In every case the
 * open connection itself becomes the caller's file.
 */
#include "import/url/CURLRefProto.h"

#include "import/url/CURLException.h"
#include "import/url/CURLJrfProto.h"
#include "import/url/CURLMirrProto.h"
#include "import/url/URLSettings.h"
#include "import/url/URLText.h"
#include "platform/CException.h"

#include <vector>

std::unique_ptr<CStdioSocketFile> CURLRefProto::OpenServer(const CURLParser& parser)
{
    const int port = parser.GetPort() == -1 ? REFLECTOR_PORT : parser.GetPort();
    try {
        auto file = std::make_unique<CStdioSocketFile>(parser.GetHost(), port, 1024);
        file->SetFilePath(parser.GetDisplayURL());
        return file;
    } catch (const CFileException& error) {
        // The socket's CFileException becomes the cause of a CURLException that names the URL
        // without its password.
        throw CURLException(&error, URLText::Fill("Can't connect to %s", {parser.GetDisplayURL()}).c_str());
    }
}

void CURLRefProto::HandleResponse(CStdioFile* file, const CURLParser& parser)
{
    std::vector<char> line(URLSettings::maxReplyLine + 1);
    if (file->ReadString(line.data(), static_cast<unsigned>(line.size())) == nullptr)
        throw CURLException(
            1, URLText::Fill("Server did not respond while trying to get %s", {parser.GetDisplayURL()}).c_str());
    std::string reply(line.data());
    // Only the newline is removed, so a reply ending in a carriage return does not equal "ok".
    if (!reply.empty() && reply.back() == '\n')
        reply.pop_back();
    if (reply != "ok")
        throw CURLException(
            1, URLText::Fill("Server can't get %s:\n%s\n", {parser.GetDisplayURL(), reply}).c_str());
}

CStdioFile* CURLRefProto::Request(const CURLParser& parser, const std::string& line)
{
    // Checked before connecting, so a line break in the path cannot add a second request line.
    if (URLText::HasControlCharacters(line))
        URLText::ThrowMalformed(parser.GetURL());
    std::unique_ptr<CStdioSocketFile> file = OpenServer(parser);
    file->WriteString((line + "\r\n").c_str());
    // The request must leave the buffer before the reply is awaited.
    file->Flush();
    HandleResponse(file.get(), parser);
    return file.release();
}

CStdioFile* CURLJrfProto::OpenInputURL(const CURLParser& parser)
{
    return Request(parser, "get " + parser.GetFullPath());
}

CStdioFile* CURLJrfProto::OpenOutputURL(const CURLParser& parser)
{
    return Request(parser, "put " + parser.GetFullPath());
}

CStdioFile* CURLMirrProto::OpenMirror(const CURLParser& parser)
{
    return Request(parser, "mirrorid " + parser.GetFile());
}
