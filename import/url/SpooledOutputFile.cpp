#include "import/url/SpooledOutputFile.h"

#include <fcntl.h>

#include <algorithm>
#include <cstdio>
#include <utility>

SpooledOutputFile::SpooledOutputFile(FILE* stream, std::string tempPath, Commit commit, Writeback writeback)
    : CStdioFile(stream), m_tempPath(std::move(tempPath)), m_commit(std::move(commit)), m_writeback(writeback)
{
}

SpooledOutputFile::~SpooledOutputFile()
{
    if (!m_tempPath.empty())
        std::remove(m_tempPath.c_str());
}

void SpooledOutputFile::Write(const void* buffer, unsigned count)
{
    if (m_writeback == Writeback::bySystem) {
        CStdioFile::Write(buffer, count);
        return;
    }
    // One large write is cut into pieces too, so that the disk starts on the
    // first while the later ones are still being copied.
    const char* bytes = static_cast<const char*>(buffer);
    while (count > 0) {
        const auto piece = static_cast<unsigned>(std::min<uint64_t>(count, writebackPiece - m_pending));
        CStdioFile::Write(bytes, piece);
        bytes += piece;
        count -= piece;
        m_pending += piece;
        if (m_pending == writebackPiece)
            StartWriteback();
    }
}

void SpooledOutputFile::StartWriteback()
{
    Flush();
    // Starts the disk writes of every dirty page of the spool without waiting
    // for them. Only a head start: whatever fails here fails again in the
    // commit step's flush, which waits.
    ::sync_file_range(::fileno(GetStream()), 0, 0, SYNC_FILE_RANGE_WRITE);
    m_pending = 0;
}

void SpooledOutputFile::Close()
{
    if (!IsOpen())
        return;
    try {
        Flush();
        SeekToBegin();
        Commit commit = std::exchange(m_commit, nullptr);
        commit(*this);
        m_tempPath.clear();
        CStdioFile::Close();
    } catch (...) {
        try {
            CStdioFile::Close();
        } catch (...) {
            // The commit step's failure is the one to report.
        }
        throw;
    }
}
