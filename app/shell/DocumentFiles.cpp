// CViewerDoc's files: the native document, Save and Save As, exports to the
// registry's formats and to pictures, and the save question.

#include "app/shell/CViewerDoc.h"

#include "app/shell/CmdExportMolecule.h"
#include "app/shell/CommandIds.h"
#include "app/shell/DesktopProgram.h"
#include "app/shell/DisplaySettings.h"
#include "app/shell/ImageWriterLibrary.h"
#include "app/shell/MessageBox.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportQRV.h"
#include "import/formats/InputDataStream.h"
#include "import/formats/OutputDataStream.h"
#include "import/url/CURLHandler.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"
#include "platform/storage/IStorage.h"

#include <QDir>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <algorithm>
#include <cctype>
#include <sys/stat.h>
#include <utility>

using namespace Orlun_MolecularDataModel;

namespace {

// The sub-storage of the display settings.
const char* const viewerDataStorage = "Orlun Viewer Data";

// Function-local static, so the hook is built on first use and is shared by every document; it
// stays empty until SetSaveDialog, and OnFileSaveAs returns false while it is empty.
CViewerDoc::SaveDialog& SaveDialogHook()
{
    static CViewerDoc::SaveDialog dialog;
    return dialog;
}

// Empty until SetPictureSizeDialog; while empty, ExportToFile writes pictures at the 1 by 1 size
// it starts with instead of asking.
CViewerDoc::PictureSizeDialog& PictureSizeHook()
{
    static CViewerDoc::PictureSizeDialog dialog;
    return dialog;
}

// Empty until SetSaveChangesDialog; while empty and promptMode is 0, SaveModified asks through
// AskYesNoCancel instead.
CViewerDoc::SaveChangesDialog& SaveChangesHook()
{
    static CViewerDoc::SaveChangesDialog dialog;
    return dialog;
}

// A URL the URL layer reads, other than a local path.
bool IsReadableURL(const std::string& path)
{
    // Three outcomes give false: an input URL the handler rejects, one whose protocol is "file" (a
    // local path), and any exception thrown while parsing or reading the protocol.
    CURLHandler* handler = CURLHandler::GetURLHandler();
    if (handler->IsValidInputURL(path) == 0)
        return false;
    try {
        return handler->InputProto(CURLParser(path)) != "file";
    } catch (...) {
        return false;
    }
}

// Each char goes through unsigned char before std::tolower, because a negative char value is
// undefined there; "MOL" gives "mol".
std::string Lower(std::string text)
{
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// "/a/b.x" gives "b.x", a path without '/' comes back whole, and a path ending in '/' gives "".
std::string FilePart(const std::string& path)
{
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// True whenever stat succeeds, so a directory or any other entry at path also counts as existing.
bool Exists(const std::string& path)
{
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0;
}

// LoadData hands the archive to the document, so the actual reading lives in
// CViewerDoc::SerializeDisplaySettings. The named constructor lets SerializeWithChemDoc try the
// viewerDataStorage sub-storage after the plain stream.
class DisplaySettingsInput : public InputDataStream {
public:
    DisplaySettingsInput(IStorage* storage, CViewerDoc& doc) : InputDataStream(storage), m_doc(doc) {}
    DisplaySettingsInput(IStorage* storage, const std::string& name, CViewerDoc& doc)
        : InputDataStream(storage, name), m_doc(doc)
    {
    }

protected:
    // Returns true whatever SerializeDisplaySettings read from the archive.
    bool LoadData(CArchive& ar) override
    {
        m_doc.SerializeDisplaySettings(ar);
        return true;
    }

private:
    CViewerDoc& m_doc;
};

// Always writes into the viewerDataStorage sub-storage, which is the name the reader tries second.
class DisplaySettingsOutput : public OutputDataStream {
public:
    DisplaySettingsOutput(IStorage* storage, CViewerDoc& doc) : OutputDataStream(storage, viewerDataStorage), m_doc(doc)
    {
    }

protected:
    bool SaveData(CArchive& ar) override
    {
        m_doc.SerializeDisplaySettings(ar);
        return true;
    }

private:
    CViewerDoc& m_doc;
};

} // namespace

// Native means not a remote URL, an extension equal to ImportQRV's file type after lowering (so
// "X.QRV" and "x.qrv" both pass), and not a short file according to ImportQRV::IsShortFile; a path
// with no dot is never native.
bool CViewerDoc::IsNativeDocument(const std::string& path)
{
    if (IsReadableURL(path))
        return false;
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || Lower(path.substr(dot + 1)) != ImportQRV().GetFileType())
        return false;
    return !ImportQRV::IsShortFile(path);
}

void CViewerDoc::SetPathName(const std::string& path)
{
    // A remote URL gets no path name, so OnFileSave sends the document to Save As instead of
    // writing back to the URL; the title becomes the URL's file part.
    if (IsReadableURL(path)) {
        m_pathName.clear();
        m_title = CURLParser(path).GetFile();
        return;
    }
    m_pathName = path;
    m_title = FilePart(path);
}

bool CViewerDoc::WriteNativeFile(const std::string& path)
{
    // The root is written beside path and replaces it only on commit.
    IStorage* root = StgCreateDocfile(path, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE);
    // Stays false when the docfile cannot be created.
    bool saved = false;
    if (root != nullptr) {
        // Commit runs only after Serialize succeeds, through short-circuiting; Release runs either
        // way.
        saved = Serialize(root, true) && root->Commit();
        root->Release();
    }
    return saved;
}

// Only a successful write names the document after path, marks it native so later Saves come
// straight back here, and clears the modified flag; a failure changes none of these.
bool CViewerDoc::OnSaveDocument(const std::string& path)
{
    if (!WriteNativeFile(path)) {
        ShowMessage(NumberText::Format("Could not create file: %s\n%s", path.c_str(), "The file could not be written."));
        return false;
    }
    SetPathName(path);
    nativeFile = true;
    m_modified = false;
    return true;
}

bool CViewerDoc::Serialize(IStorage* root, bool storing)
{
    return SerializeWithChemDoc(root, storing, GetChemDoc());
}

// Storing writes the molecules, then the settings, and the settings are skipped when the molecules
// fail. Loading returns false only when the molecules fail; the settings are read after them and
// cannot fail the load.
bool CViewerDoc::SerializeWithChemDoc(IStorage* root, bool storing, ChemDoc& doc)
{
    if (storing)
        return ImportQRV::ExportStream(root, doc) && DisplaySettingsOutput(root, *this).Save();
    if (!ImportQRV::ImportStream(root, doc))
        return false;
    // Settings that cannot be read leave the document's own.
    if (!DisplaySettingsInput(root, *this).Load())
        DisplaySettingsInput(root, viewerDataStorage, *this).Load();
    // True even when neither settings stream could be read.
    return true;
}

// The archive decides the direction; both directions work on this document's own ChemDoc.
void CViewerDoc::SerializeDisplaySettings(CArchive& ar)
{
    if (ar.IsStoring())
        WriteDisplaySettings(ar, GetChemDoc());
    else
        ReadDisplaySettings(ar, GetChemDoc());
}

// Only picture types ask for a size, and only when a size dialog is set; a false answer cancels
// before anything is written. Every other type runs with 1 by 1.
bool CViewerDoc::ExportToFile(const std::string& path, const std::string& ext)
{
    int width = 1;
    int height = 1;
    if (CmdExportMolecule::IsPictureType(ext) && PictureSizeHook() && !PictureSizeHook()(*this, width, height))
        return false;
    CmdExportMolecule export_(m_io, path, ext, width, height);
    if (!ExecuteCommand(&export_, false, true)) {
        const std::string reason = export_.GetErrorMessage();
        // A file that could not be opened gets its own message; any other failure uses the general
        // "Could not create file" form with the command's reason.
        if (export_.OpenFailed())
            ShowMessage("Error: Could not open file for writing:\r\n" + reason);
        else
            ShowMessage(NumberText::Format("Could not create file: %s\n%s", path.c_str(), reason.c_str()));
        return false;
    }
    // A picture or graphic-format export leaves the document marked modified, so SaveModified
    // still asks about it.
    if (!CmdExportMolecule::IsPictureType(ext) && !m_io.IsFileGraphicFormat(ext))
        m_modified = false;
    return true;
}

// Saves in place only after a native save or load with a local path; an export, a URL or an
// unsaved document goes through Save As.
bool CViewerDoc::OnFileSave()
{
    if (nativeFile && !m_pathName.empty())
        return OnSaveDocument(m_pathName);
    return OnFileSaveAs();
}

bool CViewerDoc::OnFileSaveAs()
{
    if (!SaveDialogHook())
        return false;
    // The default name drops the folder; an unsaved document falls back to its title.
    std::string defaultName = FilePart(m_pathName.empty() ? m_title : m_pathName);
    // A dot with at most three characters after it is cut off: "mol.sdf" (size 7, dot 3, 3+4 >= 7)
    // becomes "mol", while "notes.backup" (size 12, dot 5) keeps its ending.
    if (const size_t dot = defaultName.find_last_of('.'); dot != std::string::npos && dot + 4 >= defaultName.size())
        defaultName.erase(dot);
    // The dialog opens in the document's folder.
    if (const size_t slash = m_pathName.find_last_of('/'); slash != std::string::npos)
        defaultName = m_pathName.substr(0, slash + 1) + defaultName;
    // The extension of the filter's first entry counts as the native format.
    const std::string filter = GetSaveAsFilter();
    const std::string nativeExt = GetFilterExtension(filter, 1);
    // The loop repeats the dialog when the user refuses to replace an existing file.
    for (;;) {
        // The dialog opens on the format last chosen and reports the one picked, which is
        // remembered only when the dialog is not cancelled.
        int index = saveAsFilterIndex;
        std::optional<std::string> chosen = SaveDialogHook()(defaultName, filter, index);
        if (!chosen)
            return false;
        saveAsFilterIndex = index;
        // Empty for a "*.*" entry or an entry whose pattern does not start with "*.".
        std::string ext = GetFilterExtension(filter, index);
        std::string path = *chosen;
        const std::string name = FilePart(path);
        const size_t dot = name.find_last_of('.');
        // A name without a dot gets the chosen extension: "benzene" with the PNG entry becomes
        // "benzene.png". A name with a dot is kept exactly as typed.
        if (dot == std::string::npos && !ext.empty())
            path += "." + ext;
        // A typed extension that names a format the program writes picks it.
        const std::string typed = dot == std::string::npos ? std::string() : Lower(name.substr(dot + 1));
        // A typed extension overrides the chosen entry only when it is native or exportable;
        // otherwise the chosen entry's format is written under the typed name.
        if (typed == nativeExt || (!typed.empty() && m_io.IsSupportedExportType(typed)))
            ext = typed;
        // Checks the final path, including any extension appended above.
        if (Exists(path)) {
            const Answer answer = AskYesNoCancel(NumberText::Format("Replace existing copy of '%s'?", path.c_str()));
            if (answer == Answer::cancel)
                return false;
            // No reopens the dialog with the same default name and the last chosen format.
            if (answer == Answer::no)
                continue;
        }
        // Any non-native extension, pictures included, goes through ExportToFile.
        return ext == nativeExt ? OnSaveDocument(path) : ExportToFile(path, ext);
    }
}

// The temporary folder is static, so it is created once and shared by every send from every
// document for the rest of the run.
void CViewerDoc::OnFileSendMail()
{
    const char* const noMailer = "No mail program answered: the document was not sent.";
    const QString mailer = QStandardPaths::findExecutable("xdg-email");
    // The mail program may read the file long after it started: the folder
    // goes when the program ends.
    static const QTemporaryDir folder(QDir::temp().filePath("calyxor-send-XXXXXX"));
    if (mailer.isEmpty() || !folder.isValid()) {
        ShowMessage(noMailer);
        return;
    }
    // An untitled document is sent as "Molecule".
    std::string name = m_title.empty() ? std::string("Molecule") : m_title;
    // Only the last extension goes ("a.b.c" gives "a.b"), and dot > 0 keeps a name like ".x"
    // whole.
    if (const size_t dot = name.find_last_of('.'); dot != std::string::npos && dot > 0)
        name.erase(dot);
    // Replacing '/' keeps the name a single file inside the folder.
    std::replace(name.begin(), name.end(), '/', '_');
    // The attachment always takes the native extension, whatever the title ended in.
    const std::string path = folder.filePath(QString::fromStdString(name + "." + ImportQRV().GetFileType())).toStdString();
    if (!WriteNativeFile(path)) {
        ShowMessage(NumberText::Format("Could not create file: %s\n%s", path.c_str(), "The file could not be written."));
        return;
    }
    // The subject is the full title, extension included. The handler given to StartDesktopProgram
    // shows the same no-mailer message and ignores its int argument.
    StartDesktopProgram(mailer, {"--subject", QString::fromStdString(m_title), "--attach", QString::fromStdString(path)},
                        [noMailer](int) { ShowMessage(noMailer); });
}

// For "A (*.a)|*.a|B (*.b;*.bb)|*.b;*.bb|" and index 2, three bars are skipped, the field
// "*.b;*.bb" is cut at ';', and "*.b" gives "b". Only the first pattern of a field counts, and an
// index below 1 or past the end gives "".
std::string CViewerDoc::GetFilterExtension(const std::string& filter, int index)
{
    if (index < 1)
        return {};
    // Fields alternate description and patterns.
    size_t start = 0;
    for (int bar = 0; bar < 2 * index - 1; ++bar) {
        start = filter.find('|', start);
        if (start == std::string::npos)
            return {};
        ++start;
    }
    const size_t end = filter.find_first_of(";|", start);
    std::string pattern = filter.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // A pattern not starting with "*." gives no extension.
    if (pattern.compare(0, 2, "*.") != 0)
        return {};
    pattern.erase(0, 2);
    return pattern == "*" ? std::string() : pattern;
}

// The export formats come first, followed by picture entries in a fixed order for each format the
// image library has. A missing format therefore shifts the indices of later entries, and
// saveAsFilterIndex counts across this whole string. Each entry ends in '|', keeping the
// description|pattern pairs that GetFilterExtension walks.
std::string CViewerDoc::GetSaveAsFilter() const
{
    std::string filter = MoleculeIO(m_io).GetExportFilter();
    const ImageWriterLibrary& library = ImageWriterLibrary::Get();
    static const std::pair<ImageWriterLibrary::Format, const char*> pictures[] = {
        {ImageWriterLibrary::gif, "GIF File (*.gif)|*.gif|"},
        {ImageWriterLibrary::jpeg, "JPEG File (*.jpg)|*.jpg|"},
        {ImageWriterLibrary::bmp, "Bitmap File (*.bmp)|*.bmp|"},
        {ImageWriterLibrary::png, "PNG File (*.png)|*.png|"},
    };
    for (const auto& [format, entry] : pictures)
        if (library.HasFormat(format))
            filter += entry;
    return filter;
}

bool CViewerDoc::SaveModified()
{
    // Returns true without asking for an unmodified document and for one whose tree has no
    // children, so edits that leave the tree empty are never offered for saving.
    if (!IsModified() || GetChemDoc().GetTreeRoot()->GetNumChildren() == 0)
        return true;
    ActivateFirstView();
    const std::string prompt = NumberText::Format(CommandIds::saveQuestion, m_title.c_str());
    SaveChangesAnswer answer = SaveChangesAnswer::cancel;
    // Without the Save Changes dialog the one-document question stands in.
    switch (SaveChangesHook() || promptMode != 0 ? promptMode : 1) {
    case 0:
        answer = SaveChangesHook()(prompt);
        // Yes to All and No to All are stored in promptMode, so later calls answer without asking;
        // nothing here resets it.
        if (answer == SaveChangesAnswer::yesToAll) {
            promptMode = 2;
            answer = SaveChangesAnswer::yes;
        } else if (answer == SaveChangesAnswer::noToAll) {
            promptMode = 3;
            answer = SaveChangesAnswer::no;
        }
        break;
    case 2:
        answer = SaveChangesAnswer::yes;
        break;
    case 3:
        answer = SaveChangesAnswer::no;
        break;
    default:
        switch (AskYesNoCancel(prompt)) {
        case Answer::yes:
            answer = SaveChangesAnswer::yes;
            break;
        case Answer::no:
            answer = SaveChangesAnswer::no;
            break;
        // Cancel leaves answer at cancel, which returns false below.
        case Answer::cancel:
            break;
        }
    }
    switch (answer) {
    case SaveChangesAnswer::yes:
        // OnFileSave may go through Save As and be cancelled or fail; the document then stays
        // modified, the result is false, and the caller is told not to go on.
        OnFileSave();
        return !IsModified();
    case SaveChangesAnswer::no:
        return true;
    default:
        return false;
    }
}

void CViewerDoc::SetSaveDialog(SaveDialog dialog)
{
    // Replaces the hook for every document, since the hook is one static.
    SaveDialogHook() = std::move(dialog);
}

void CViewerDoc::SetPictureSizeDialog(PictureSizeDialog dialog)
{
    // Replaces the hook for every document, since the hook is one static.
    PictureSizeHook() = std::move(dialog);
}

void CViewerDoc::SetSaveChangesDialog(SaveChangesDialog dialog)
{
    // Replaces the hook for every document, since the hook is one static.
    SaveChangesHook() = std::move(dialog);
}
