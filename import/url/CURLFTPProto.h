#pragma once
// FTP: a binary passive transfer (RETR) for reading; the whole content stored
// (STOR) when the output file is closed. The data connection always goes to
// the URL's host, whatever address the server's PASV reply names.

#include "import/url/CURLProtocol.h"

#include <memory>
#include <string>

class CurlTransfer;

class CURLFTPProto : public CURLProtocol {
public:
    static inline int FTP_PORT = 21;
    static inline std::string ANON_USER = "anonymous";
    static inline std::string ANON_PASS = "guest@";

    CStdioFile* OpenInputURL(const CURLParser& parser) override;
    CStdioFile* OpenOutputURL(const CURLParser& parser) override;

private:
    // A transfer of the URL's file with the login set, and the record of the
    // server's last reply.
    struct Reply {
        int code = 0;
        std::string text;
        bool continues = false;
        bool loggedIn = false;
    };
    static std::unique_ptr<CurlTransfer> MakeTransfer(const CURLParser& parser, Reply& reply);
    static void Store(const CURLParser& parser, CStdioFile& spool);
};
