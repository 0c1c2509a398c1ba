/*
 * Wraps a POSIX file descriptor. Open turns the mode flags into open() flags and stores the
 * descriptor and path, and each I/O method then makes the matching system call on it. Any failure
 * becomes a CFileException through ThrowErrno, which carries the stored path. Read and Write loop
 * until the count is met and retry calls that a signal interrupted. A closed object holds -1 as
 * its descriptor.
 */
#include "platform/CFile.h"

#include "platform/CException.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

CFile::CFile() = default;

CFile::CFile(const std::string& path, unsigned flags)
{
    // Open reports failure through this object instead of throwing, so the constructor throws it
    // itself.
    CFileException error;
    if (!Open(path, flags, &error))
        throw error;
}

CFile::~CFile()
{
    // Close errors are ignored here because a destructor must not throw; call Close to see them.
    if (m_fd >= 0)
        ::close(m_fd);
}

bool CFile::Open(const std::string& path, unsigned flags, CFileException* error)
{
    // A descriptor that is already open is closed first, so reopening never leaks one; this Close
    // may throw.
    Close();
    int oflags = O_CLOEXEC;
    // ReadWrite wins over Write; with neither bit set the file opens read-only, since modeRead is
    // 0.
    if (flags & modeReadWrite)
        oflags |= O_RDWR;
    else if (flags & modeWrite)
        oflags |= O_WRONLY;
    else
        oflags |= O_RDONLY;
    if (flags & modeCreate) {
        oflags |= O_CREAT;
        // modeNoTruncate counts only together with modeCreate; without it an existing file is
        // emptied.
        if (!(flags & modeNoTruncate))
            oflags |= O_TRUNC;
    }
    int fd;
    do {
        // The 0666 mode is reduced by the process umask; the call is repeated while a signal
        // interrupts it.
        fd = ::open(path.c_str(), oflags, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0) {
        // On failure the object stays closed and m_path is left unchanged.
        if (error != nullptr)
            *error = CFileException(CFileException::ErrnoToCause(errno), errno, path);
        return false;
    }
    m_fd = fd;
    m_path = path;
    return true;
}

void CFile::ThrowErrno(int error) const
{
    throw CFileException(CFileException::ErrnoToCause(error), error, m_path);
}

unsigned CFile::Read(void* buffer, unsigned count)
{
    unsigned done = 0;
    auto* out = static_cast<char*>(buffer);
    // A short read is repeated until count bytes arrive or the end is met, so a result below count
    // means end of file.
    while (done < count) {
        const ssize_t n = ::read(m_fd, out + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // ThrowErrno never returns, so a negative n is never added to done.
            ThrowErrno(errno);
        }
        if (n == 0)
            break;
        done += static_cast<unsigned>(n);
    }
    return done;
}

void CFile::Write(const void* buffer, unsigned count)
{
    unsigned done = 0;
    const auto* in = static_cast<const char*>(buffer);
    while (done < count) {
        // A partial write continues from where it stopped; on a closed object the call fails with
        // EBADF and throws.
        const ssize_t n = ::write(m_fd, in + done, count - done);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ThrowErrno(errno);
        }
        done += static_cast<unsigned>(n);
    }
}

uint64_t CFile::Seek(int64_t offset, SeekPosition from)
{
    const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    const off_t pos = ::lseek(m_fd, offset, whence);
    if (pos < 0)
        ThrowErrno(errno);
    return static_cast<uint64_t>(pos);
}

uint64_t CFile::GetPosition() const
{
    // Moving 0 from the current place reports the position without changing it.
    const off_t pos = ::lseek(m_fd, 0, SEEK_CUR);
    if (pos < 0)
        ThrowErrno(errno);
    return static_cast<uint64_t>(pos);
}

uint64_t CFile::GetLength() const
{
    struct stat st {};
    if (::fstat(m_fd, &st) != 0)
        ThrowErrno(errno);
    return static_cast<uint64_t>(st.st_size);
}

void CFile::SetLength(uint64_t length)
{
    if (::ftruncate(m_fd, static_cast<off_t>(length)) != 0)
        ThrowErrno(errno);
}

void CFile::Flush()
{
    // A closed object is a no-op, and EINVAL is tolerated for descriptors that cannot be synced.
    if (m_fd >= 0 && ::fsync(m_fd) != 0 && errno != EINVAL)
        ThrowErrno(errno);
}

void CFile::Close()
{
    if (m_fd < 0)
        return;
    const int fd = m_fd;
    // m_fd is cleared before close, so even when close fails and throws, the object counts as
    // closed and the destructor does not close the descriptor again; EINTR is not reported.
    m_fd = -1;
    if (::close(fd) != 0 && errno != EINTR)
        ThrowErrno(errno);
}
