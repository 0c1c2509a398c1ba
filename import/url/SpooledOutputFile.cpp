#include "import/url/SpooledOutputFile.h"

#include <cstdio>
#include <utility>

SpooledOutputFile::SpooledOutputFile(FILE* stream, std::string tempPath, Commit commit)
    : CStdioFile(stream), m_tempPath(std::move(tempPath)), m_commit(std::move(commit))
{
}

SpooledOutputFile::~SpooledOutputFile()
{
    if (!m_tempPath.empty())
        std::remove(m_tempPath.c_str());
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
