#pragma once
// The one entry point of URL access: opens local paths and http, https, ftp,
// jrf and mirr URLs for reading or writing.

#include "import/url/CURLParser.h"
#include "import/url/CURLProtocol.h"

#include <memory>
#include <string>

class CURLHandler {
public:
    using Maker = CURLProtocol* (*)(const std::string& scheme);

    // The process's handler, made on first use and deleted when the library unloads.
    static CURLHandler* GetURLHandler();

    // A new file owned by the caller; throws CURLException or CFileException.
    CStdioFile* OpenInputURL(const std::string& url);
    CStdioFile* OpenOutputURL(const std::string& url);
    // Non-zero when the URL parses and its scheme is supported; opens nothing.
    int IsValidInputURL(const std::string& url);
    int IsValidOutputURL(const std::string& url);

    // The scheme, or "file" without one (a URL without scheme has no host).
    std::string InputProto(const CURLParser& parser) const;
    std::string OutputProto(const CURLParser& parser) const;
    // Throws CURLException "Unsupported URL Protocol: %s" when no maker knows the scheme.
    std::unique_ptr<CURLProtocol> MakeProtocol(const std::string& scheme) const;

    static CURLProtocol* MatchFileProto(const std::string& scheme);
    static CURLProtocol* MatchHttpProto(const std::string& scheme);
    static CURLProtocol* MatchHttpsProto(const std::string& scheme);
    static CURLProtocol* MatchFtpProto(const std::string& scheme);
    static CURLProtocol* MatchMirrProto(const std::string& scheme);
    static CURLProtocol* MatchJrfProto(const std::string& scheme);

    static const Maker allMakers[];

    // Deletes the handler; run by the library's exit function.
    static void EndHandler();

private:
    CURLHandler();
    ~CURLHandler();

    // libcurl is loaded and started by the first transfer, not by the
    // handler: telling whether a path is a URL needs neither, and every file
    // open asks that.
    void StartCurl();

    static CURLHandler* currentHandler;
    bool m_curlStarted = false;
};
