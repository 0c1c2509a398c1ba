/*
 * Writes the document through the URL handler. The format is taken from the text after the last
 * dot. The handler opens the output, the document is exported into an archive over it, and the
 * archive is flushed. The file is then closed to commit it.
 */
#include "app/shell/CmdSaveURL.h"

#include "import/url/CURLHandler.h"
#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/CStdioFile.h"

using namespace Orlun_MolecularDataModel;

namespace {

// The URL layer reads an absolute path as a malformed URL: it names a file of
// this computer.
std::string OutputURL(const std::string& url)
{
    return !url.empty() && url.front() == '/' ? "file://localhost" + url : url;
}

} // namespace

CmdSaveURL::CmdSaveURL(const std::string& url, const MoleculeIO& io)
    : m_url(url), m_io(std::make_unique<MoleculeIO>(io))
{
}

CmdSaveURL::CmdSaveURL(const CmdSaveURL& other)
    : Command(other), m_url(other.m_url), m_io(std::make_unique<MoleculeIO>(*other.m_io))
{
}

CmdSaveURL::~CmdSaveURL() = default;

Command* CmdSaveURL::Copy() const
{
    return new CmdSaveURL(*this);
}

bool CmdSaveURL::IsSuitable(const ChemDoc*) const
{
    return CURLHandler::GetURLHandler()->IsValidOutputURL(OutputURL(m_url)) != 0;
}

bool CmdSaveURL::Do(ChemDoc* doc)
{
    if (doc == nullptr)
        return false;
    const size_t dot = m_url.rfind('.');
    const std::string type = dot == std::string::npos ? std::string() : m_url.substr(dot + 1);
    if (!m_io->IsSupportedExportType(type)) {
        SetErrorMessage("No format writes \"" + type + "\" files.");
        return false;
    }
    // Deleted without Close, a spooled file commits nothing.
    std::unique_ptr<CStdioFile> file;
    try {
        // Only file exceptions while opening become an error message; any others propagate to the
        // caller.
        file.reset(CURLHandler::GetURLHandler()->OpenOutputURL(OutputURL(m_url)));
    } catch (const CFileException& error) {
        SetErrorMessage(error.GetMessage());
        return false;
    }
    try {
        bool written = false;
        {
            // The archive is scoped so that it is destroyed before Close.
            CArchive ar(file.get(), CArchive::store, 4096);
            written = m_io->ExportMol(*doc, ar, type);
            // On a failed export nothing is flushed, and the file is dropped without Close.
            if (written)
                ar.Flush();
        }
        if (!written) {
            SetErrorMessage(m_io->GetErrorMessage());
            return false;
        }
        // The upload or the rename happens here: its failure is the command's.
        file->Close();
        return true;
    } catch (const CException& error) {
        SetErrorMessage(error.GetMessage());
        return false;
    }
}
