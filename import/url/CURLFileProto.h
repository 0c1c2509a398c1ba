#pragma once
// Local files named by a bare file name or a "file" URL of this computer.

#include "import/url/CURLProtocol.h"

#include <string>

class CURLFileProto : public CURLProtocol {
public:
    CStdioFile* OpenInputURL(const CURLParser& parser) override;
    // The file is written beside the target and renamed over it on Close, so
    // that a failed or unfinished save leaves the old file as it was.
    CStdioFile* OpenOutputURL(const CURLParser& parser) override;

    // Slashes stay "/"; a path with a drive colon (/C:/x) loses its first slash.
    static std::string UrlToFilename(const std::string& path);
};
