/*
 * Keeps the whole file in a byte vector with its own position and overrides every CFile I/O
 * method, so the base's descriptor is never used. Writes past the end lengthen the vector and
 * reserve capacity in whole grow steps, and reads stop at the current size. Detach moves the bytes
 * out and leaves the file empty at position 0.
 */
#include "platform/CMemFile.h"

#include "platform/CException.h"

#include <algorithm>
#include <cstring>
#include <utility>

// A grow step of 0 would divide by zero in Write, so it becomes 1024.
CMemFile::CMemFile(unsigned growBytes) : m_growBytes(growBytes == 0 ? 1024 : growBytes)
{
}

CMemFile::CMemFile(const void* data, size_t size)
    : m_data(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size), m_growBytes(1024)
{
}

CMemFile::CMemFile(std::vector<uint8_t> data) : m_data(std::move(data)), m_growBytes(1024)
{
}

// A memory file cannot be opened by path: this always fails with genericException and the current
// path.
bool CMemFile::Open(const std::string&, unsigned, CFileException* error)
{
    if (error != nullptr)
        *error = CFileException(CFileException::genericException, 0, GetFilePath());
    return false;
}

unsigned CMemFile::Read(void* buffer, unsigned count)
{
    // After a Seek the position may lie past the end, which then reads as end of file.
    if (m_position >= m_data.size())
        return 0;
    // For example, size 10, position 7 and count 5 give n = 3.
    const size_t n = std::min<size_t>(count, m_data.size() - m_position);
    std::memcpy(buffer, m_data.data() + m_position, n);
    m_position += n;
    return static_cast<unsigned>(n);
}

void CMemFile::Write(const void* buffer, unsigned count)
{
    if (count == 0)
        return;
    // Writing at a position past the end fills the gap with zeros through resize.
    const size_t needed = m_position + count;
    if (needed > m_data.size()) {
        if (needed > m_data.capacity()) {
            // needed is rounded up to whole steps, or capacity is doubled when that is larger:
            // with step 1024, capacity 1024 and needed 1500, steps is 2 and the reserve is
            // max(2048, 2048) = 2048.
            const size_t steps = (needed + m_growBytes - 1) / m_growBytes;
            m_data.reserve(std::max(steps * m_growBytes, m_data.capacity() * 2));
        }
        m_data.resize(needed);
    }
    std::memcpy(m_data.data() + m_position, buffer, count);
    m_position = needed;
}

uint64_t CMemFile::Seek(int64_t offset, SeekPosition from)
{
    const int64_t base = from == begin ? 0 : from == current ? static_cast<int64_t>(m_position)
                                                            : static_cast<int64_t>(m_data.size());
    const int64_t target = base + offset;
    // Negative targets throw; targets past the end are allowed.
    if (target < 0)
        throw CFileException(CFileException::badSeek, 0, GetFilePath());
    m_position = static_cast<size_t>(target);
    return m_position;
}

void CMemFile::SetLength(uint64_t length)
{
    m_data.resize(length);
    // Shrinking pulls the position back to the new end; growing fills with zeros.
    if (m_position > length)
        m_position = length;
}

std::vector<uint8_t> CMemFile::Detach()
{
    std::vector<uint8_t> out = std::move(m_data);
    // A moved-from vector is only in a valid but unspecified state, so it is cleared explicitly.
    m_data.clear();
    m_position = 0;
    return out;
}
