/*
 * Wraps a C library FILE stream as a CFile whose failures surface as CFileException built from
 * errno and the file path. Open makes the stream from a POSIX descriptor, so that the open flags
 * decide about creating and truncating rather than the fopen mode. Every other operation first
 * checks that a stream is held and throws invalidFile when none is. Text reads turn a CRLF line
 * end into the LF form.
 */
#include "platform/CStdioFile.h"

#include "platform/CException.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

PLATFORM_IMPLEMENT_ABSTRACT_RUNTIME_CLASS(CStdioFile, CObject, "CStdioFile", 0xFFFF)

CStdioFile::CStdioFile() = default;

CStdioFile::CStdioFile(FILE* stream) : m_stream(stream)
{
}

CStdioFile::CStdioFile(const std::string& path, unsigned flags)
{
    CFileException error;
    if (!Open(path, flags, &error))
        throw error;
}

CStdioFile::~CStdioFile()
{
    if (m_stream != nullptr)
        std::fclose(m_stream);
}

bool CStdioFile::Open(const std::string& path, unsigned flags, CFileException* error)
{
    Close();
    int oflags = O_CLOEXEC;
    const char* mode = "rb";
    if (flags & modeReadWrite) {
        oflags |= O_RDWR;
        mode = "r+b";
    } else if (flags & modeWrite) {
        oflags |= O_WRONLY;
        mode = "wb";
    } else {
        oflags |= O_RDONLY;
    }
    if (flags & modeCreate) {
        oflags |= O_CREAT;
        if (!(flags & modeNoTruncate))
            oflags |= O_TRUNC;
    }
    int fd;
    do {
        fd = ::open(path.c_str(), oflags, 0666);
    } while (fd < 0 && errno == EINTR);
    // errno is kept before close() below because that call can change it.
    FILE* stream = fd >= 0 ? ::fdopen(fd, mode) : nullptr;
    if (stream == nullptr) {
        const int code = errno;
        if (fd >= 0)
            ::close(fd);
        if (error != nullptr)
            *error = CFileException(CFileException::ErrnoToCause(code), code, path);
        return false;
    }
    m_stream = stream;
    SetFilePath(path);
    return true;
}

void CStdioFile::ThrowStreamError() const
{
    // Callers zero errno first; a stdio failure that left it at 0 is reported as EIO.
    const int code = errno != 0 ? errno : EIO;
    throw CFileException(CFileException::ErrnoToCause(code), code, GetFilePath());
}

unsigned CStdioFile::Read(void* buffer, unsigned count)
{
    if (m_stream == nullptr)
        throw CFileException(CFileException::invalidFile, -1, GetFilePath());
    errno = 0;
    const size_t n = std::fread(buffer, 1, count, m_stream);
    // A short count alone only means end of file; it is an error only when the stream's error flag
    // is set.
    if (n < count && std::ferror(m_stream))
        ThrowStreamError();
    return static_cast<unsigned>(n);
}

void CStdioFile::Write(const void* buffer, unsigned count)
{
    if (m_stream == nullptr)
        throw CFileException(CFileException::invalidFile, -1, GetFilePath());
    errno = 0;
    if (std::fwrite(buffer, 1, count, m_stream) != count)
        ThrowStreamError();
}

uint64_t CStdioFile::Seek(int64_t offset, SeekPosition from)
{
    if (m_stream == nullptr)
        throw CFileException(CFileException::invalidFile, -1, GetFilePath());
    const int whence = from == begin ? SEEK_SET : from == current ? SEEK_CUR : SEEK_END;
    if (::fseeko(m_stream, offset, whence) != 0)
        ThrowStreamError();
    return GetPosition();
}

uint64_t CStdioFile::GetPosition() const
{
    if (m_stream == nullptr)
        throw CFileException(CFileException::invalidFile, -1, GetFilePath());
    const off_t pos = ::ftello(m_stream);
    if (pos < 0)
        ThrowStreamError();
    return static_cast<uint64_t>(pos);
}

uint64_t CStdioFile::GetLength() const
{
    if (m_stream == nullptr)
        throw CFileException(CFileException::invalidFile, -1, GetFilePath());
    struct stat st {};
    // The flush makes buffered writes reach the descriptor, so that fstat sees them in the size.
    if (std::fflush(m_stream) != 0 || ::fstat(::fileno(m_stream), &st) != 0)
        ThrowStreamError();
    return static_cast<uint64_t>(st.st_size);
}

void CStdioFile::SetLength(uint64_t length)
{
    if (m_stream == nullptr)
        throw CFileException(CFileException::invalidFile, -1, GetFilePath());
    // The flush comes first so that pending buffered bytes are not written out after the
    // truncation.
    if (std::fflush(m_stream) != 0 || ::ftruncate(::fileno(m_stream), static_cast<off_t>(length)) != 0)
        ThrowStreamError();
}

void CStdioFile::Flush()
{
    if (m_stream != nullptr && std::fflush(m_stream) != 0)
        ThrowStreamError();
}

void CStdioFile::Close()
{
    if (m_stream == nullptr)
        return;
    // The member is cleared before fclose, so that a failing close leaves the object closed and
    // the destructor does not close the stream twice.
    FILE* stream = m_stream;
    m_stream = nullptr;
    if (std::fclose(stream) != 0)
        ThrowStreamError();
}

char* CStdioFile::ReadString(char* buffer, unsigned size)
{
    if (m_stream == nullptr)
        throw CFileException(CFileException::invalidFile, -1, GetFilePath());
    if (size == 0)
        return nullptr;
    errno = 0;
    // fgets takes an int size, so a larger buffer is capped at 2^30 bytes.
    if (std::fgets(buffer, static_cast<int>(std::min<unsigned>(size, 1u << 30)), m_stream) == nullptr) {
        if (std::ferror(m_stream))
            ThrowStreamError();
        return nullptr;
    }
    const size_t length = std::strlen(buffer);
    // For example "ab\r\n" (length 4) becomes "ab\n": the CR slot takes the LF and the old LF slot
    // the terminator.
    if (length >= 2 && buffer[length - 1] == '\n' && buffer[length - 2] == '\r') {
        buffer[length - 2] = '\n';
        buffer[length - 1] = '\0';
    }
    return buffer;
}

bool CStdioFile::ReadString(std::string& text)
{
    if (m_stream == nullptr)
        throw CFileException(CFileException::invalidFile, -1, GetFilePath());
    text.clear();
    errno = 0;
    int c;
    bool any = false;
    while ((c = std::getc(m_stream)) != EOF) {
        // An empty line made of a lone '\n' still counts, so it returns true with empty text.
        any = true;
        if (c == '\n')
            break;
        text.push_back(static_cast<char>(c));
    }
    if (std::ferror(m_stream))
        ThrowStreamError();
    // The CR is dropped only before a line feed; a last line "ab\r" with no LF keeps it.
    if (c == '\n' && !text.empty() && text.back() == '\r')
        text.pop_back();
    return any;
}

void CStdioFile::WriteString(const char* text)
{
    Write(text, static_cast<unsigned>(std::strlen(text)));
}
