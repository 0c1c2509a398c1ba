/*
 * Reads and writes FTP URLs through a CurlTransfer set up by MakeTransfer. MakeTransfer checks the
 * URL, builds a libcurl URL anchored at the root, chooses PASV without EPSV, and records the
 * server's replies in a Reply owned by the caller. OpenInputURL starts the transfer and, once no
 * early failure is found, hands it over as the stream of a CFTPDataSocketFile. An early failure is
 * sorted into a login failure, a missing file or another error. OpenOutputURL collects the content
 * in a temporary file, and Store uploads it in one run when SpooledOutputFile invokes the
 * callback.
 */
#include "import/url/CURLFTPProto.h"

#include "import/url/CFTPDataSocketFile.h"
#include "import/url/CURLException.h"
#include "import/url/CurlTransfer.h"
#include "import/url/SpooledOutputFile.h"
#include "import/url/URLText.h"
#include "platform/CException.h"

#include <cerrno>
#include <cstdio>
#include <memory>

PLATFORM_IMPLEMENT_ABSTRACT_RUNTIME_CLASS(CFTPDataSocketFile, CStdioSocketFile, "CFTPDataSocketFile", 0xFFFF)

namespace {

int PortOf(const CURLParser& parser)
{
    // A port of -1 means the URL gave none, so the FTP default is used.
    return parser.GetPort() != -1 ? parser.GetPort() : CURLFTPProto::FTP_PORT;
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Every byte but the unreserved ones is escaped, so the path is sent as written.
std::string EscapePath(const std::string& path)
{
    static const char hex[] = "0123456789ABCDEF";
    std::string escaped;
    // Letters, digits, '-', '.', '_', '~' and '/' pass as they are. Every other byte becomes %XX
    // in upper-case hex, so a space becomes %20, and libcurl decodes it back to the same byte.
    for (unsigned char c : path) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || IsDigit(static_cast<char>(c)) || c == '-'
            || c == '.' || c == '_' || c == '~' || c == '/') {
            escaped += static_cast<char>(c);
        } else {
            escaped += '%';
            escaped += hex[c >> 4];
            escaped += hex[c & 15];
        }
    }
    return escaped;
}

[[noreturn]] void ThrowCantConnect(const CURLParser& parser, int code, const std::string& text)
{
    throw CURLException(
        code, URLText::Fill("Can't open FTP connection to %s:\n%s\n", {parser.GetDisplayURL(), text}).c_str());
}

bool IsLoginFailure(CURLcode result)
{
    // These results are reported as a failure to open the FTP connection, together with the
    // server's last reply.
    return result == CURLE_LOGIN_DENIED || result == CURLE_WEIRD_SERVER_REPLY || result == CURLE_FTP_WEIRD_PASV_REPLY
        || result == CURLE_FTP_WEIRD_227_FORMAT || result == CURLE_FTP_CANT_GET_HOST
        || result == CURLE_FTP_ACCEPT_FAILED || result == CURLE_REMOTE_ACCESS_DENIED;
}

} // namespace

std::unique_ptr<CurlTransfer> CURLFTPProto::MakeTransfer(const CURLParser& parser, Reply& reply)
{
    const std::string& host = parser.GetHost();
    // The host may hold only letters, digits, '.', '-' and '_'. Control characters in the path,
    // user or password are refused, since a CR or LF would split an FTP command line.
    if (host.empty() || URLText::HasControlCharacters(parser.GetFullPath())
        || URLText::HasControlCharacters(parser.GetUser() + parser.GetPassword())
        || host.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789.-_")
            != std::string::npos)
        URLText::ThrowMalformed(parser.GetURL());
    // "%2F" starts the path at the root: the full path is sent as it is.
    const std::string url = "ftp://" + host + ":" + std::to_string(PortOf(parser)) + "/%2F"
        + EscapePath(parser.GetFullPath().substr(1));
    // The display URL names the transfer.
    auto transfer = std::make_unique<CurlTransfer>(parser.GetDisplayURL());
    CURL* easy = transfer->Handle();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp");
    // With EPSV off the server is asked with PASV. SKIP_PASV_IP makes libcurl connect the data
    // channel to the control connection's host, not to the address in the reply.
    curl_easy_setopt(easy, CURLOPT_FTP_USE_EPSV, 0L);
    curl_easy_setopt(easy, CURLOPT_FTP_SKIP_PASV_IP, 1L);
    // NOCWD sends the whole path in the file command without changing directory first.
    curl_easy_setopt(easy, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_NOCWD));
    const bool anonymous = parser.GetUser().empty();
    // With no user in the URL the anonymous login is used; its password is used only if the URL
    // gives no password of its own.
    const std::string& user = anonymous ? ANON_USER : parser.GetUser();
    const std::string& password = anonymous && parser.GetPassword().empty() ? ANON_PASS : parser.GetPassword();
    curl_easy_setopt(easy, CURLOPT_USERNAME, user.c_str());
    curl_easy_setopt(easy, CURLOPT_PASSWORD, password.c_str());
    // A reply of several lines is one text: the lines joined by CR LF, the
    // code's own lines without their code.
    transfer->ObserveLines([&reply](const std::string& line) {
        // For example, "230-Welcome" sets code 230, text "Welcome" and continues to true. A
        // following "more" is appended whole, and "230 Done" then closes the reply as
        // "Welcome\r\nmore\r\nDone".
        const bool coded = line.size() >= 3 && IsDigit(line[0]) && IsDigit(line[1]) && IsDigit(line[2]);
        const int code = coded ? (line[0] - '0') * 100 + (line[1] - '0') * 10 + (line[2] - '0') : 0;
        const std::string text = line.size() > 4 ? line.substr(4) : std::string();
        if (reply.continues) {
            // Only the same code followed by a space, or by nothing, ends a multi-line reply. Any
            // other line, even one with a different code, is plain text.
            if (coded && code == reply.code && (line.size() == 3 || line[3] == ' ')) {
                reply.text += "\r\n" + text;
                reply.continues = false;
            } else {
                reply.text += "\r\n" + line;
            }
            return;
        }
        reply.code = code;
        reply.text = text;
        reply.continues = line.size() > 3 && line[3] == '-';
        // Once a 230 or 202 reply is seen, loggedIn stays true through later replies.
        reply.loggedIn = reply.loggedIn || code == 230 || code == 202;
    });
    return transfer;
}

CStdioFile* CURLFTPProto::OpenInputURL(const CURLParser& parser)
{
    // Declared first: the transfer, which reports into it, ends before it.
    Reply reply;
    std::unique_ptr<CurlTransfer> transfer = MakeTransfer(parser, reply);
    transfer->Start();
    transfer->ThrowIfNotConnected(parser.GetHost(), PortOf(parser));
    // Results are sorted only if the transfer has already finished with an error. A transfer still
    // running goes on to become the file's stream.
    if (transfer->Done() && transfer->Result() != CURLE_OK) {
        const CURLcode result = transfer->Result();
        // A failure that follows a server reply but comes before any login is shown to the user
        // with that reply's code and text.
        if (IsLoginFailure(result) || (!reply.loggedIn && reply.code != 0))
            ThrowCantConnect(parser, reply.code, reply.text);
        if (result == CURLE_REMOTE_FILE_NOT_FOUND || result == CURLE_FTP_COULDNT_RETR_FILE)
            throw CFileException(CFileException::fileNotFound, -1, parser.GetDisplayURL());
        // Any other result is raised by the transfer itself.
        transfer->ThrowFailure();
    }
    // The observer captures this frame's Reply by reference, so it is removed before the transfer
    // outlives this call inside the file.
    transfer->ObserveLines(nullptr);
    // The file owns the transfer from here on, with a 1024-byte buffer, and the caller owns the
    // file.
    auto file = std::make_unique<CFTPDataSocketFile>(std::move(transfer), 1024);
    file->SetFilePath(parser.GetDisplayURL());
    return file.release();
}

void CURLFTPProto::Store(const CURLParser& parser, CStdioFile& spool)
{
    Reply reply;
    std::unique_ptr<CurlTransfer> transfer = MakeTransfer(parser, reply);
    CURL* easy = transfer->Handle();
    curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
    // libcurl reads the upload from the spool's FILE*, and the length is given to it in advance.
    curl_easy_setopt(easy, CURLOPT_READDATA, spool.GetStream());
    curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(spool.GetLength()));
    // The whole upload runs here, and Store returns normally only when the result is CURLE_OK.
    transfer->RunToEnd();
    const CURLcode result = transfer->Result();
    if (result == CURLE_OK)
        return;
    // Without a login, any failure counts as a connection failure. The server's text is used if
    // any reply came; otherwise libcurl's error text is used.
    if (IsLoginFailure(result) || !reply.loggedIn)
        ThrowCantConnect(parser, reply.code, reply.code != 0 ? reply.text : transfer->ErrorText());
    // After a login, a failure names the URL as not writable and carries the last reply's code.
    throw CURLException(reply.code, URLText::Fill("Can't open %s for write:\n%s\n",
                                                  {parser.GetDisplayURL(), reply.code != 0 ? reply.text
                                                                                          : transfer->ErrorText()})
                                        .c_str());
}

CStdioFile* CURLFTPProto::OpenOutputURL(const CURLParser& parser)
{
    // The content collects in an anonymous temporary file. The callback holds a copy of the parser
    // so that Store can still use it after this call returns.
    FILE* spool = std::tmpfile();
    if (spool == nullptr)
        throw CFileException(CFileException::genericException, errno, "temporary file");
    auto file = std::make_unique<SpooledOutputFile>(spool, std::string(),
                                                    [parser](CStdioFile& content) { Store(parser, content); });
    file->SetFilePath(parser.GetDisplayURL());
    return file.release();
}
