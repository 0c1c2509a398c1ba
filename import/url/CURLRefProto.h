#pragma once
// The line-based relay protocol: one request line, the reply "ok", then the
// content both ways on the same connection.

#include "import/url/CStdioSocketFile.h"
#include "import/url/CURLProtocol.h"

#include <memory>

class CURLRefProto : public CURLProtocol {
public:
    static inline int REFLECTOR_PORT = 1494;

protected:
    // Throws CURLException "Can't connect to %s" (code -1) with the cause.
    static std::unique_ptr<CStdioSocketFile> OpenServer(const CURLParser& parser);
    // Sends the request line, then requires the reply "ok" (code 1 otherwise);
    // returns the connection positioned at the content.
    static CStdioFile* Request(const CURLParser& parser, const std::string& line);
    static void HandleResponse(CStdioFile* file, const CURLParser& parser);
};
