/*
 * Reads and writes http and https URLs through libcurl. Both directions first pass the URL through
 * TransferURL, which rebuilds it with an explicit port and rejects a host or path that could
 * change the request. Reading runs a CurlTransfer only until the first body bytes arrive or the
 * transfer ends, takes the status from the header lines it watches, and on a 2xx status hands the
 * still-running transfer to a socket file. Writing spools the content into a temporary file and
 * POSTs all of it in one transfer when the output file is closed.
 */
#include "import/url/CURLHttpProto.h"

#include "import/url/CStdioSocketFile.h"
#include "import/url/CURLException.h"
#include "import/url/CurlTransfer.h"
#include "import/url/SpooledOutputFile.h"
#include "import/url/URLSettings.h"
#include "import/url/URLText.h"
#include "platform/CException.h"

#include <cerrno>
#include <cstdio>
#include <memory>
#include <vector>

namespace {

// Code for a missing or misformatted status line; it lies outside 200 to 299, so a record still
// holding it always ends in an exception.
constexpr int kMisformatted = 800;
// Past this many redirects libcurl stops with CURLE_TOO_MANY_REDIRECTS, and the last 3xx status
// seen is then reported as "Not Found".
constexpr int kMaxRedirects = 5;

// Status line and reason of the last response the server sent.
struct StatusRecord {
    // These defaults remain when no header line starting with HTTP/ arrives.
    int code = kMisformatted;
    std::string reason = "Server did not send a response line";
};

// Each status line overwrites the record, so after redirects it holds the last response's status,
// not the first one's.
void ObserveStatus(CurlTransfer& transfer, StatusRecord& status)
{
    transfer.ObserveLines([&status](const std::string& line) {
        if (line.compare(0, 5, "HTTP/") == 0)
            status.code = CURLHttpProto::ParseStatusLine(line, status.reason);
    });
}

// A host with any other character, such as brackets or a percent sign, is refused by TransferURL.
bool IsHostCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-'
        || c == '_';
}

int PortOf(const CURLParser& parser)
{
    if (parser.GetPort() != -1)
        return parser.GetPort();
    return parser.GetProtocol() == "https" ? 443 : CURLHttpProto::DEFAULT_HTTP_PORT;
}

} // namespace

// Splits at the first blank: for "HTTP/1.0 404 Not Found" the three characters after it give 404,
// and the reason is " Not Found", leading blank included.
int CURLHttpProto::ParseStatusLine(const std::string& line, std::string& reason)
{
    reason.clear();
    const size_t blank = line.find(' ');
    // The code's three characters must be there; the reason may be empty.
    if (blank == std::string::npos || line.size() < blank + 4) {
        reason = "Server sent a misformatted response line";
        return kMisformatted;
    }
    int code = 0;
    for (size_t i = blank + 1; i < blank + 4; ++i) {
        if (line[i] < '0' || line[i] > '9')
            break;
        code = code * 10 + (line[i] - '0');
    }
    reason = line.substr(blank + 4);
    return code;
}

int CURLHttpProto::ReadResponse(CStdioFile* file, std::string& reason)
{
    reason.clear();
    // The buffer holds URLSettings::maxReplyLine characters plus the terminator.
    std::vector<char> line(URLSettings::maxReplyLine + 1);
    if (file->ReadString(line.data(), static_cast<unsigned>(line.size())) == nullptr) {
        reason = "Server did not send a response line";
        return kMisformatted;
    }
    std::string text(line.data());
    // A line that comes back without its newline counts as misformatted, not as a short status.
    if (text.empty() || text.back() != '\n') {
        reason = "Server sent a misformatted response line";
        return kMisformatted;
    }
    // Only the newline is dropped; a carriage return before it stays at the end of the reason.
    text.pop_back();
    return ParseStatusLine(text, reason);
}

std::string CURLHttpProto::TransferURL(const CURLParser& parser)
{
    const std::string& host = parser.GetHost();
    bool plainHost = !host.empty();
    for (char c : host)
        plainHost = plainHost && IsHostCharacter(c);
    const std::string path = parser.GetFullPath();
    if (!plainHost || URLText::HasControlCharacters(path) || path.find(' ') != std::string::npos
        || path.find('#') != std::string::npos)
        URLText::ThrowMalformed(parser.GetURL());
    return parser.GetProtocol() + "://" + host + ":" + std::to_string(PortOf(parser)) + path;
}

CStdioFile* CURLHttpProto::OpenInputURL(const CURLParser& parser)
{
    const std::string url = TransferURL(parser);
    // The transfer stays owned here until a 2xx status moves it into the returned file; any throw
    // before that destroys it.
    auto transfer = std::make_unique<CurlTransfer>(parser.GetDisplayURL());
    CURL* easy = transfer->Handle();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    // The first request and every redirect are both limited to http and https.
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(easy, CURLOPT_MAXREDIRS, static_cast<long>(kMaxRedirects));
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Orlun Visualizer");
    // A URL's own user or password replaces both defaults together: with only a user in the URL,
    // the password sent is empty, not DEFAULT_PASSWORD.
    const bool ownCredentials = !parser.GetUser().empty() || !parser.GetPassword().empty();
    const std::string& user = ownCredentials ? parser.GetUser() : DEFAULT_USER;
    const std::string& password = ownCredentials ? parser.GetPassword() : DEFAULT_PASSWORD;
    if (!user.empty() || !password.empty()) {
        // libcurl sends these to the URL's host only, never on to a redirect's.
        curl_easy_setopt(easy, CURLOPT_HTTPAUTH, CURLAUTH_BASIC);
        curl_easy_setopt(easy, CURLOPT_USERNAME, user.c_str());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, password.c_str());
    }
    StatusRecord status;
    // The observer must be installed before Start, because Start already receives the header
    // lines.
    ObserveStatus(*transfer, status);
    // Start returns once the first body bytes are held or the transfer has ended, so the status is
    // known while the body may still be arriving.
    transfer->Start();

    // A transfer that is still running counts as CURLE_OK here; its final outcome shows up later
    // in the file's reads.
    const CURLcode result = transfer->Done() ? transfer->Result() : CURLE_OK;
    // Resolve, connect and TLS failures become a CFileException naming the host and port before
    // any status is looked at.
    transfer->ThrowIfNotConnected(parser.GetHost(), PortOf(parser));
    if (result == CURLE_GOT_NOTHING) {
        // An empty reply resets the record to its defaults, even if an earlier response, such as a
        // redirect, had already set it.
        status = StatusRecord{};
    } else if (result == CURLE_WEIRD_SERVER_REPLY || result == CURLE_UNSUPPORTED_PROTOCOL) {
        status.code = kMisformatted;
        status.reason = "Server sent a misformatted response line";
    } else if (result != CURLE_OK && result != CURLE_TOO_MANY_REDIRECTS && status.code == kMisformatted) {
        // The server was reached but went silent or away before its status.
        transfer->ThrowFailure();
    }
    // Only a 2xx status hands over the transfer, which keeps delivering the rest of the body
    // through the socket file.
    if (status.code >= 200 && status.code <= 299) {
        auto file = std::make_unique<CStdioSocketFile>(std::move(transfer), 1024);
        file->SetFilePath(parser.GetDisplayURL());
        return file.release();
    }
    // A 3xx status left over after following redirects is reported as "Not Found"; any other code,
    // 800 included, keeps the reason from the record.
    const std::string reason = status.code >= 300 && status.code <= 399 ? "Not Found" : status.reason;
    throw CURLException(status.code, URLText::Fill("Unable to fetch data from server:\n%s\n", {reason}).c_str());
}

// Sends the spool as a single POST body and throws unless the final status is 2xx. libcurl's
// default read function reads the body from the stream's current position.
void CURLHttpProto::Post(const CURLParser& parser, CStdioFile& spool)
{
    const std::string url = TransferURL(parser);
    // libcurl sends exactly this many bytes as the body, so the length is fixed before the
    // transfer starts.
    const curl_off_t length = static_cast<curl_off_t>(spool.GetLength());
    CurlTransfer transfer(parser.GetDisplayURL());
    CURL* easy = transfer.Handle();
    curl_easy_setopt(easy, CURLOPT_URL, url.c_str());
    curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(easy, CURLOPT_HTTP_VERSION, CURL_HTTP_VERSION_1_0);
    curl_easy_setopt(easy, CURLOPT_USERAGENT, "Orlun Visualizer");
    curl_easy_setopt(easy, CURLOPT_POST, 1L);
    curl_easy_setopt(easy, CURLOPT_READDATA, spool.GetStream());
    curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, length);
    // libcurl uses the header list for the whole run, so it is freed only after RunToEnd, on both
    // the normal path and the throwing path.
    curl_slist* headers = curl_slist_append(nullptr, "Content-Type: application/octet-stream");
    curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headers);
    StatusRecord status;
    ObserveStatus(transfer, status);
    try {
        transfer.RunToEnd();
    } catch (...) {
        curl_slist_free_all(headers);
        throw;
    }
    curl_slist_free_all(headers);
    std::string reason = status.reason;
    int code = status.code;
    // Any libcurl failure overrides a status already seen: a 200 followed by a reset connection
    // still throws 800 with libcurl's error text.
    if (transfer.Result() != CURLE_OK) {
        code = kMisformatted;
        reason = transfer.ErrorText();
    }
    if (code < 200 || code > 299)
        throw CURLException(code, URLText::Fill("Unable to put data to server:\n%s\n", {reason}).c_str());
}

CStdioFile* CURLHttpProto::OpenOutputURL(const CURLParser& parser)
{
    // Checks the URL now, so a bad one fails when the file is opened rather than when it is
    // closed.
    TransferURL(parser);
    FILE* spool = std::tmpfile();
    if (spool == nullptr)
        throw CFileException(CFileException::genericException, errno, "temporary file");
    auto file = std::make_unique<SpooledOutputFile>(spool, std::string(),
                                                    [parser](CStdioFile& content) { Post(parser, content); });
    file->SetFilePath(parser.GetDisplayURL());
    return file.release();
}
