#pragma once
// "jrf": fetches ("get") or stores ("put") a path on a relay server.

#include "import/url/CURLRefProto.h"

class CURLJrfProto : public CURLRefProto {
public:
    CStdioFile* OpenInputURL(const CURLParser& parser) override;
    CStdioFile* OpenOutputURL(const CURLParser& parser) override;
};
