/*
 * Builds the message text for the exception hierarchy. Each subclass forms its text in GetMessage
 * from a numeric cause and an optional file name, and the base's GetErrorMessage and what() both
 * reach that text through the virtual call. GetErrorMessage copies it into a caller's buffer
 * through CopyMessage. what() keeps it in a mutable member so the returned pointer outlives the
 * call. CFileException also maps errno values to causes and appends the system's error text when
 * an OS error code is stored.
 */
#include "platform/CException.h"

#include <algorithm>
#include <cstring>
#include <cerrno>
#include <utility>

bool CException::CopyMessage(const std::string& text, char* buffer, unsigned size)
{
    // Nothing is written when there is no room even for the terminator.
    if (buffer == nullptr || size == 0)
        return false;
    // One byte is kept for the terminator: with size 1 the buffer gets only '\0', and with size 8
    // a 20-character message keeps its first 7 bytes.
    const size_t n = std::min<size_t>(text.size(), size - 1);
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
    return true;
}

bool CException::GetErrorMessage(char* buffer, unsigned size, unsigned* helpContext) const
{
    // The help context is always reported as 0.
    if (helpContext != nullptr)
        *helpContext = 0;
    return CopyMessage(GetMessage(), buffer, size);
}

std::string CException::GetMessage() const
{
    return "An unknown error occurred.";
}

const char* CException::what() const noexcept
{
    // GetMessage builds a std::string and may throw, which must not escape this noexcept function,
    // so a literal is the fallback.
    try {
        // Storing the text in the member keeps the returned pointer valid after return, but the
        // next what() call on the same object reassigns it and may invalidate pointers handed out
        // before.
        m_what = GetMessage();
    } catch (...) {
        return "error";
    }
    return m_what.c_str();
}

CArchiveException::CArchiveException(int cause, std::string fileName)
    : m_cause(cause), m_strFileName(std::move(fileName))
{
}

std::string CArchiveException::GetMessage() const
{
    // An empty name reads as "the file" so the sentences stay whole.
    const std::string file = m_strFileName.empty() ? std::string("the file") : m_strFileName;
    switch (m_cause) {
    case none: return "No error occurred while accessing " + file + ".";
    case readOnly: return "Tried to write to " + file + ", which was opened for reading.";
    case endOfFile: return "Unexpected end of file while reading " + file + ".";
    case writeOnly: return "Tried to read from " + file + ", which was opened for writing.";
    case badIndex: return "Invalid object reference in " + file + ".";
    case badClass: return "Unknown or unexpected object class in " + file + ".";
    case badSchema: return file + " has an unsupported format or version.";
    // Causes not listed, genericException and unknown numbers among them, get the general text.
    default: return "An error occurred while reading or writing " + file + ".";
    }
}

CFileException::CFileException(int cause, int osError, std::string fileName)
    : m_cause(cause), m_lOsError(osError), m_strFileName(std::move(fileName))
{
}

// Several errno values fold into one cause: EROFS and EISDIR both give accessDenied, and any
// unlisted value, such as EAGAIN, gives genericException.
int CFileException::ErrnoToCause(int error)
{
    switch (error) {
    case 0: return none;
    case ENOENT: return fileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP: return badPath;
    case EMFILE:
    case ENFILE: return tooManyOpenFiles;
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR: return accessDenied;
    case EBADF: return invalidFile;
    case ESPIPE:
    case EINVAL: return badSeek;
    case EIO: return hardIO;
    case ETXTBSY: return sharingViolation;
    case ENOSPC:
    case EDQUOT: return diskFull;
    default: return genericException;
    }
}

std::string CFileException::GetMessage() const
{
    const std::string file = m_strFileName.empty() ? std::string("the file") : m_strFileName;
    std::string text;
    switch (m_cause) {
    // none returns at once, so no OS error text is appended to it.
    case none: return "No error occurred while accessing " + file + ".";
    case fileNotFound: text = file + " was not found."; break;
    case badPath: text = "The path of " + file + " is invalid."; break;
    case tooManyOpenFiles: text = "Too many files are open to open " + file + "."; break;
    case accessDenied: text = "Access to " + file + " was denied."; break;
    case invalidFile: text = "An invalid file handle was used with " + file + "."; break;
    case badSeek: text = "A seek in " + file + " failed."; break;
    case hardIO: text = "A hardware error occurred while accessing " + file + "."; break;
    case sharingViolation: text = file + " is in use by another program."; break;
    case lockViolation: text = "A locked region of " + file + " was accessed."; break;
    case diskFull: text = "The disk is full while writing " + file + "."; break;
    case endOfFile: text = "The end of " + file + " was reached."; break;
    default: text = "An error occurred while accessing " + file + "."; break;
    }
    // For example, cause fileNotFound with osError ENOENT and the name "a.txt" gives "a.txt was
    // not found." followed by the strerror text in parentheses.
    if (m_lOsError != 0)
        text += std::string(" (") + std::strerror(m_lOsError) + ")";
    return text;
}
