#pragma once
// Output that reaches its target only when closed: the bytes go to a temporary
// file, which Close hands to the commit step (a rename over a local file, an
// upload). A file deleted without Close commits nothing.

#include "platform/CStdioFile.h"

#include <functional>
#include <string>

class SpooledOutputFile : public CStdioFile {
public:
    // Gets the spool rewound and flushed; throws when the target was not reached.
    using Commit = std::function<void(CStdioFile& spool)>;

    // Takes over the temporary stream; tempPath, when not empty, is removed
    // unless the commit step moved it.
    SpooledOutputFile(FILE* stream, std::string tempPath, Commit commit);
    ~SpooledOutputFile() override;

    // Commits once, then closes; on failure the spool is dropped and the
    // commit step's exception passes on.
    void Close() override;

private:
    std::string m_tempPath;
    Commit m_commit;
};
