#pragma once
// HTTP and HTTPS: GET for reading (redirects followed), POST of the whole
// content when the output file is closed.

#include "import/url/CURLProtocol.h"

#include <string>

class CurlTransfer;

class CURLHttpProto : public CURLProtocol {
public:
    static inline int DEFAULT_HTTP_PORT = 80;
    // Sent as Basic credentials to a URL without its own; none when both are empty.
    static inline std::string DEFAULT_USER;
    static inline std::string DEFAULT_PASSWORD;

    CStdioFile* OpenInputURL(const CURLParser& parser) override;
    CStdioFile* OpenOutputURL(const CURLParser& parser) override;

    // Reads a status line: its code, and the reason (from the character after
    // the code); 800 when there is no line or it is misformatted.
    static int ReadResponse(CStdioFile* file, std::string& reason);
    static int ParseStatusLine(const std::string& line, std::string& reason);

private:
    // The address handed to libcurl; throws when a part could change the request.
    static std::string TransferURL(const CURLParser& parser);
    static void Post(const CURLParser& parser, CStdioFile& spool);
};
