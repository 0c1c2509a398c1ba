#pragma once
// Output that reaches its target only when closed: the bytes go to a temporary
// file, which Close hands to the commit step (a rename over a local file, an
// upload). A file deleted without Close commits nothing.

#include "platform/CStdioFile.h"

#include <cstdint>
#include <functional>
#include <string>

class SpooledOutputFile : public CStdioFile {
public:
    // Gets the spool rewound and flushed; throws when the target was not reached.
    using Commit = std::function<void(CStdioFile& spool)>;
    // When the spool's bytes go to the disk: whenever the system chooses, or
    // started piece by piece as they are written, for a commit step that
    // flushes the spool to disk and then waits only for the last piece.
    enum class Writeback { bySystem, asWritten };
    static constexpr uint64_t writebackPiece = 1 << 20;

    // Takes over the temporary stream; tempPath, when not empty, is removed
    // unless the commit step moved it.
    SpooledOutputFile(FILE* stream, std::string tempPath, Commit commit,
                      Writeback writeback = Writeback::bySystem);
    ~SpooledOutputFile() override;

    void Write(const void* buffer, unsigned count) override;
    // Commits once, then closes; on failure the spool is dropped and the
    // commit step's exception passes on.
    void Close() override;

private:
    void StartWriteback();

    std::string m_tempPath;
    Commit m_commit;
    Writeback m_writeback;
    // Written since the last writeback was started.
    uint64_t m_pending = 0;
};
