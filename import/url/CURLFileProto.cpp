/*
 * Maps file URLs to local paths and opens them. Reading opens the file directly. Writing goes to a
 * unique temporary file beside the target, which the commit callback syncs and renames over the
 * target. Only an empty host or "localhost" is accepted, and each failure is raised as a
 * CURLException whose message ends with the reason.
 */
#include "import/url/CURLFileProto.h"

#include "import/url/CURLException.h"
#include "import/url/SpooledOutputFile.h"
#include "import/url/URLText.h"
#include "platform/CException.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

[[noreturn]] void ThrowCannotOpen(const char* format, const std::string& path, const std::string& reason)
{
    // The format's %s receives the path, and the reason follows on its own line.
    throw CURLException(0, URLText::Fill(std::string(format) + "\n" + reason, {path}).c_str());
}

// A file URL may only name this computer.
void RequireLocalHost(const CURLParser& parser, const char* format, const std::string& path)
{
    const std::string& host = parser.GetHost();
    if (!host.empty() && host != "localhost")
        ThrowCannotOpen(format, path, "The host " + host + " is not this computer.");
}

} // namespace

std::string CURLFileProto::UrlToFilename(const std::string& path)
{
    std::string name = path;
    // Backslashes become slashes first, so "/C:\x" is handled like "/C:/x".
    for (char& c : name)
        if (c == '\\')
            c = '/';
    const size_t colon = name.find(':');
    // For a colon after the first character, the first slash is removed, so "/C:/data/a.pdb"
    // becomes "C:/data/a.pdb", while "/home/a.pdb" stays as it is.
    if (colon != std::string::npos && colon > 0) {
        const size_t slash = name.find('/');
        if (slash != std::string::npos)
            name.erase(slash, 1);
    }
    return name;
}

CStdioFile* CURLFileProto::OpenInputURL(const CURLParser& parser)
{
    const std::string path = UrlToFilename(parser.GetFullPath());
    RequireLocalHost(parser, "Cannot open file %s for reading:", path);
    auto file = std::make_unique<CStdioFile>();
    CFileException error;
    if (!file->Open(path, CFile::modeRead | CStdioFile::shareDenyNone | CStdioFile::typeBinary, &error))
        ThrowCannotOpen("Cannot open file %s for reading:", path, error.GetMessage());
    return file.release();
}

CStdioFile* CURLFileProto::OpenOutputURL(const CURLParser& parser)
{
    const std::string path = UrlToFilename(parser.GetFullPath());
    RequireLocalHost(parser, "Cannot open file %s for writing:", path);
    std::string temp = path + ".XXXXXX";
    // mkostemp replaces the six X's in place with a unique suffix, so temp then names the created
    // file; O_CLOEXEC keeps the descriptor out of child processes.
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    FILE* stream = fd >= 0 ? ::fdopen(fd, "w+b") : nullptr;
    if (stream == nullptr) {
        // errno is saved before close and unlink, which may change it. The empty temporary file is
        // removed only if mkostemp created it.
        const int code = errno;
        if (fd >= 0) {
            ::close(fd);
            ::unlink(temp.c_str());
        }
        ThrowCannotOpen("Cannot open file %s for writing:", path,
                        CFileException(CFileException::ErrnoToCause(code), code, path).GetMessage());
    }
    // The new file gets the old one's permissions, or the usual ones.
    struct stat old {};
    // An existing target's permission bits are copied. Otherwise the umask is read by setting it
    // and restoring it, and 0666 is masked by it, so umask 022 gives 0644.
    if (::stat(path.c_str(), &old) == 0) {
        ::fchmod(fd, old.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    auto commit = [path, temp](CStdioFile& spool) {
        // fsync makes the data durable before rename swaps the target in one step. The temporary
        // file sits beside the target, so both are on the same file system.
        if (::fsync(::fileno(spool.GetStream())) != 0 || std::rename(temp.c_str(), path.c_str()) != 0) {
            const int code = errno;
            ThrowCannotOpen("Cannot open file %s for writing:", path,
                            CFileException(CFileException::ErrnoToCause(code), code, path).GetMessage());
        }
    };
    auto file = std::make_unique<SpooledOutputFile>(stream, temp, commit);
    file->SetFilePath(path);
    return file.release();
}
