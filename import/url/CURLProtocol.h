#pragma once
// One URL scheme: opens a parsed URL for reading or writing. The file returned
// belongs to the caller, who closes and deletes it.

#include "import/url/CURLParser.h"
#include "platform/CStdioFile.h"

class CURLProtocol {
public:
    virtual ~CURLProtocol() = default;
    virtual CStdioFile* OpenInputURL(const CURLParser& parser) = 0;
    virtual CStdioFile* OpenOutputURL(const CURLParser& parser) = 0;
};
