/*
 * Keeps one process-wide URL handler, created on first use and handed to an ExitFunction for
 * deletion. The handler maps a URL's scheme to a protocol object and opens input or output files
 * through it. Each open starts libcurl's global state once and parses the URL. It then picks the
 * scheme, or a default chosen by whether a host is present, and asks each entry of allMakers in
 * turn for a protocol. A fresh protocol object serves each call.
 */
#include "import/url/CURLHandler.h"

#include "core/ExitFunction.h"
#include "import/url/CURLException.h"
#include "import/url/CURLFTPProto.h"
#include "import/url/CURLFileProto.h"
#include "import/url/CURLHttpProto.h"
#include "import/url/CURLJrfProto.h"
#include "import/url/CURLMirrProto.h"
#include "import/url/URLText.h"

#include <curl/curl.h>

CURLHandler* CURLHandler::currentHandler = nullptr;

// Makers are tried in this order. Each returns null unless the scheme matches exactly, with case
// counted, so "HTTP" matches none of them.
const CURLHandler::Maker CURLHandler::allMakers[] = {
    &CURLHandler::MatchFileProto, &CURLHandler::MatchHttpProto, &CURLHandler::MatchFtpProto,
    &CURLHandler::MatchMirrProto, &CURLHandler::MatchJrfProto,   &CURLHandler::MatchHttpsProto,
};

namespace {

const Orlun_MolecularDataModel::ExitFunction endHandler(&CURLHandler::EndHandler);

} // namespace

CURLHandler::CURLHandler() = default;

CURLHandler::~CURLHandler()
{
    // Cleanup runs only if this handler ran curl_global_init, which pairs the two calls.
    if (m_curlStarted)
        curl_global_cleanup();
}

void CURLHandler::StartCurl()
{
    if (m_curlStarted)
        return;
    // Only the opens start libcurl; IsValidInputURL and IsValidOutputURL just build and drop
    // protocol objects.
    curl_global_init(CURL_GLOBAL_DEFAULT);
    m_curlStarted = true;
}

CURLHandler* CURLHandler::GetURLHandler()
{
    if (currentHandler == nullptr)
        currentHandler = new CURLHandler;
    return currentHandler;
}

void CURLHandler::EndHandler()
{
    // A later GetURLHandler makes a new handler, whose first open starts libcurl again.
    delete currentHandler;
    currentHandler = nullptr;
}

CStdioFile* CURLHandler::OpenInputURL(const std::string& url)
{
    StartCurl();
    const CURLParser parser(url);
    // The protocol object is destroyed when this statement ends, and the returned file is the
    // caller's to delete.
    return MakeProtocol(InputProto(parser))->OpenInputURL(parser);
}

CStdioFile* CURLHandler::OpenOutputURL(const std::string& url)
{
    StartCurl();
    const CURLParser parser(url);
    return MakeProtocol(OutputProto(parser))->OpenOutputURL(parser);
}

int CURLHandler::IsValidInputURL(const std::string& url)
{
    try {
        const CURLParser parser(url);
        // A parse failure or an unknown scheme gives 0, and nothing is opened.
        return MakeProtocol(InputProto(parser)) != nullptr ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

int CURLHandler::IsValidOutputURL(const std::string& url)
{
    try {
        const CURLParser parser(url);
        return MakeProtocol(OutputProto(parser)) != nullptr ? 1 : 0;
    } catch (...) {
        return 0;
    }
}

std::string CURLHandler::InputProto(const CURLParser& parser) const
{
    if (!parser.GetProtocol().empty())
        return parser.GetProtocol();
    // With no scheme, a host means http for input and ftp for output, and no host means a local
    // file.
    return parser.GetHost().empty() ? "file" : "http";
}

std::string CURLHandler::OutputProto(const CURLParser& parser) const
{
    if (!parser.GetProtocol().empty())
        return parser.GetProtocol();
    return parser.GetHost().empty() ? "file" : "ftp";
}

std::unique_ptr<CURLProtocol> CURLHandler::MakeProtocol(const std::string& scheme) const
{
    for (const Maker maker : allMakers)
        if (CURLProtocol* protocol = maker(scheme))
            return std::unique_ptr<CURLProtocol>(protocol);
    // An unknown scheme throws with code 0.
    throw CURLException(0, URLText::Fill("Unsupported URL Protocol: %s", {scheme}).c_str());
}

CURLProtocol* CURLHandler::MatchFileProto(const std::string& scheme)
{
    return scheme == "file" ? new CURLFileProto : nullptr;
}

CURLProtocol* CURLHandler::MatchHttpProto(const std::string& scheme)
{
    return scheme == "http" ? new CURLHttpProto : nullptr;
}

CURLProtocol* CURLHandler::MatchHttpsProto(const std::string& scheme)
{
    // https uses the same class as http; the parser it receives still carries the scheme.
    return scheme == "https" ? new CURLHttpProto : nullptr;
}

CURLProtocol* CURLHandler::MatchFtpProto(const std::string& scheme)
{
    return scheme == "ftp" ? new CURLFTPProto : nullptr;
}

CURLProtocol* CURLHandler::MatchMirrProto(const std::string& scheme)
{
    return scheme == "mirr" ? new CURLMirrProto : nullptr;
}

CURLProtocol* CURLHandler::MatchJrfProto(const std::string& scheme)
{
    return scheme == "jrf" ? new CURLJrfProto : nullptr;
}
