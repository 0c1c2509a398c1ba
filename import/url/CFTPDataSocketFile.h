#pragma once
// The file of one FTP transfer. Its stream holds the whole session, control
// connection included, so closing the file ends the session, once.

#include "import/url/CStdioSocketFile.h"

class CFTPDataSocketFile : public CStdioSocketFile {
    PLATFORM_DECLARE_RUNTIME_CLASS(CFTPDataSocketFile)
public:
    using CStdioSocketFile::CStdioSocketFile;
};
