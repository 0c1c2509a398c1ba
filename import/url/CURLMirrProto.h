#pragma once
// "mirr": attaches to the mirror channel named by the URL's file name; the
// connection carries the channel both ways.

#include "import/url/CURLRefProto.h"

class CURLMirrProto : public CURLRefProto {
public:
    CStdioFile* OpenInputURL(const CURLParser& parser) override { return OpenMirror(parser); }
    CStdioFile* OpenOutputURL(const CURLParser& parser) override { return OpenMirror(parser); }

private:
    static CStdioFile* OpenMirror(const CURLParser& parser);
};
