#include "app/shell/CmdExportMolecule.h"

#include "app/shell/ProgramServices.h"
#include "commands/ScriptWords.h"
#include "core/StringUtils.h"
#include "datamodel/objects/ChemDoc.h"
#include "import/formats/ExportPOVRay.h"
#include "import/formats/ExportVRML.h"
#include "import/url/SpooledOutputFile.h"
#include "platform/CArchive.h"
#include "platform/CException.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <system_error>
#include <thread>
#include <utility>

using namespace Orlun_MolecularDataModel;

namespace {

// A size word: a number below 1, or none, counts as 1.
int PictureExtent(const std::string& word)
{
    double value = 0;
    ScriptWords::ToNumber(word, value);
    return static_cast<int>(std::clamp(value, 1.0, static_cast<double>(INT_MAX)));
}

std::string LowerCase(std::string text)
{
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return text;
}

void CloseLater(int fd)
{
    try {
        std::thread([fd] { ::close(fd); }).detach();
    } catch (const std::system_error&) {
        ::close(fd);
    }
}

// A new file beside path, renamed over it when closed: what was at path stays
// until the whole new file is there. Null, errno telling why, when no file
// can be made there.
std::unique_ptr<CStdioFile> OpenBeside(const std::string& path)
{
    // The rename would replace a file its owner made read-only.
    if (::access(path.c_str(), F_OK) == 0 && ::access(path.c_str(), W_OK) != 0)
        return nullptr;
    std::string temp = path + ".XXXXXX";
    const int fd = ::mkostemp(temp.data(), O_CLOEXEC);
    if (fd < 0)
        return nullptr;
    FILE* stream = ::fdopen(fd, "w+b");
    if (stream == nullptr) {
        const int code = errno;
        ::close(fd);
        ::unlink(temp.c_str());
        errno = code;
        return nullptr;
    }
    // The new file gets the old one's permissions, or the usual ones.
    struct stat old {};
    const bool replacing = ::stat(path.c_str(), &old) == 0;
    if (replacing) {
        ::fchmod(fd, old.st_mode & 07777);
    } else {
        const mode_t mask = ::umask(0);
        ::umask(mask);
        ::fchmod(fd, 0666 & ~mask);
    }
    // The new bytes reach the disk before they replace an old file, so that a
    // crash leaves one of the two whole; with no old file there is nothing to
    // lose and no wait. Their disk writes start as they are written, so the
    // flush waits only for the last of them.
    auto commit = [path, temp, replacing](CStdioFile& spool) {
        if (replacing && ::fdatasync(::fileno(spool.GetStream())) != 0)
            throw CFileException(CFileException::ErrnoToCause(errno), errno, path);
        // Held open over the rename, the old file's blocks are freed when it is
        // closed, on a thread of its own: a large file takes milliseconds.
        const int old = replacing ? ::open(path.c_str(), O_PATH | O_NOFOLLOW | O_CLOEXEC) : -1;
        if (std::rename(temp.c_str(), path.c_str()) != 0) {
            const int code = errno;
            if (old >= 0)
                ::close(old);
            throw CFileException(CFileException::ErrnoToCause(code), code, path);
        }
        if (old >= 0)
            CloseLater(old);
    };
    const auto writeback =
        replacing ? SpooledOutputFile::Writeback::asWritten : SpooledOutputFile::Writeback::bySystem;
    return std::make_unique<SpooledOutputFile>(stream, temp, commit, writeback);
}

// Why a file could not be written, as the Save As message names it.
std::string FileErrorText(int cause)
{
    switch (cause) {
    case CFileException::fileNotFound:
    case CFileException::badPath:
        return "All or part of the path is invalid.";
    case CFileException::accessDenied:
        return "The file could not be accessed.";
    case CFileException::diskFull:
        return "The disk is full.";
    default:
        return "Unknown file error.";
    }
}

} // namespace

CmdExportMolecule::CmdExportMolecule(const MoleculeIO& io, std::string path, std::string type, int width, int height)
    : m_type(std::move(type)), m_path(std::move(path)), m_width(width), m_height(height),
      m_io(std::make_unique<MoleculeIO>(io))
{
}

CmdExportMolecule::CmdExportMolecule(const MoleculeIO& io, CArchive* archive, std::string type)
    : m_archive(archive), m_type(std::move(type)), m_io(std::make_unique<MoleculeIO>(io))
{
}

CmdExportMolecule::CmdExportMolecule(const CmdExportMolecule& other)
    : Command(other), m_archive(other.m_archive), m_type(other.m_type), m_path(other.m_path),
      m_width(other.m_width), m_height(other.m_height), m_io(std::make_unique<MoleculeIO>(*other.m_io))
{
}

CmdExportMolecule::~CmdExportMolecule() = default;

Command* CmdExportMolecule::Create(const char* args, const MoleculeIO& io)
{
    std::string rest = args != nullptr ? args : "";
    const size_t start = rest.find_first_not_of(" \t");
    rest.erase(0, start == std::string::npos ? rest.size() : start);
    const bool quoted = !rest.empty() && (rest.front() == '"' || rest.front() == '\'' || rest.front() == '`');
    const std::string path = quoted ? StringUtils::ParseQuotedString(rest) : ScriptWords::NextWord(rest);
    const std::string type = LowerCase(ScriptWords::NextWord(rest));
    if (path.empty() || type.empty())
        return nullptr;
    int width = 1;
    int height = 1;
    const std::string widthWord = ScriptWords::NextWord(rest);
    const std::string heightWord = ScriptWords::NextWord(rest);
    if (!heightWord.empty()) {
        width = PictureExtent(widthWord);
        height = PictureExtent(heightWord);
    }
    return new CmdExportMolecule(io, path, type, width, height);
}

bool CmdExportMolecule::IsPictureType(const std::string& type)
{
    return type == "gif" || type == "jpg" || type == "jpeg" || type == "bmp" || type == "png";
}

Command* CmdExportMolecule::Copy() const
{
    return new CmdExportMolecule(*this);
}

bool CmdExportMolecule::DisplayWaitCursor(ChemDoc*) const
{
    return true;
}

bool CmdExportMolecule::Do(ChemDoc* doc)
{
    if (doc == nullptr)
        return false;
    ProgramServices& services = ProgramServices::Get();
    ExportVRML::SetMatrix(*doc->GetMatrix());
    ExportPOVRay::SetMatrix(*doc->GetMatrix());
    ExportVRML::SetBkColor(doc->GetBkColor());
    ExportPOVRay::SetBkColor(doc->GetBkColor());
    ExportPOVRay::SetViewingDistance(services.GetViewingDistance());
    ExportPOVRay::SetPerspectiveAngle(services.GetPerspectiveAngle());

    if (m_archive != nullptr)
        return m_io->ExportMol(*doc, *m_archive, m_type);
    if (m_path.empty())
        return false;
    return IsPictureType(m_type) ? WritePicture(*doc) : ExportToPath(*doc);
}

bool CmdExportMolecule::ExportToPath(ChemDoc& doc)
{
    m_openFailed = false;
    if (!m_io->IsSupportedExportType(m_type)) {
        SetErrorMessage("No format of the program writes \"" + m_type + "\" files.");
        return false;
    }
    try {
        // Deleted without Close, the new file is dropped and the old one kept.
        std::unique_ptr<CStdioFile> file = OpenBeside(m_path);
        if (file == nullptr) {
            SetErrorMessage(FileErrorText(CFileException::ErrnoToCause(errno)));
            m_openFailed = true;
            return false;
        }
        {
            CArchive ar(file.get(), CArchive::store, 4096);
            if (!m_io->ExportMol(doc, ar, m_type)) {
                const std::string reason = m_io->GetErrorMessage();
                SetErrorMessage(reason.empty() ? "The document could not be written as \"" + m_type + "\"." : reason);
                return false;
            }
            ar.Flush();
        }
        file->Close();
        return true;
    } catch (const CFileException& error) {
        SetErrorMessage(FileErrorText(error.m_cause));
        return false;
    } catch (const CException& error) {
        SetErrorMessage(error.GetMessage());
        return false;
    }
}

bool CmdExportMolecule::WritePicture(const ChemDoc& doc)
{
    ImageWriterLibrary::Format format = ImageWriterLibrary::bmp;
    if (m_type == "gif")
        format = ImageWriterLibrary::gif;
    else if (m_type == "jpg" || m_type == "jpeg")
        format = ImageWriterLibrary::jpeg;
    else if (m_type == "png")
        format = ImageWriterLibrary::png;
    std::string reason;
    if (!ProgramServices::Get().WritePicture(doc, ImageWriterLibrary::Get(), format, m_width, m_height, m_path,
                                             reason)) {
        SetErrorMessage("Could not write the picture " + m_path + ": " + reason + ".");
        return false;
    }
    return true;
}
