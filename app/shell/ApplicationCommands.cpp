// The application's commands: the documents (New, Open, Close All, the
// recent files), the program's options, About, the tip of the day, Getting
// Started and the web links.

#include "app/shell/ApplicationServices.h"
#include "app/shell/CAboutDlg.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CViewerApp.h"
#include "app/shell/CommandIds.h"
#include "app/shell/DesktopProgram.h"
#include "app/shell/MessageBox.h"
#include "import/url/CURLHandler.h"

#include <QDir>
#include <QFileInfo>
#include <QMdiArea>
#include <QSettings>
#include <QTimer>

#include <algorithm>

namespace {

// Build options; an address left empty hides its item.
constexpr const char* makerAddress = ZYL_MAKER_URL;
// An empty product address hides the product home-page item, the same way an empty maker address
// does.
constexpr const char* productAddress = ZYL_PRODUCT_URL;

// The QSettings group that holds the recent list as keys File1, File2 and so on.
constexpr const char* recentSection = "Recent File List";

// The cheap search for "://" comes first, so plain paths never reach the URL handler.
bool IsUrl(const std::string& path)
{
    return path.find("://") != std::string::npos && CURLHandler::GetURLHandler()->IsValidInputURL(path) != 0;
}

// Files with the "ozs" suffix, in any case, are never put on the recent list.
bool IsConnectionFile(const std::string& path)
{
    return QFileInfo(QString::fromStdString(path)).suffix().compare("ozs", Qt::CaseInsensitive) == 0;
}

// The same file as the recent list knows it: its canonical path when it
// exists.
std::string SamePath(const std::string& path)
{
    const QFileInfo info(QString::fromStdString(path));
    const QString canonical = info.canonicalFilePath();
    // canonicalFilePath is empty for a file that does not exist, so the absolute path is used
    // instead. Either way, two spellings of the same existing file give one entry.
    return (canonical.isEmpty() ? info.absoluteFilePath() : canonical).toStdString();
}

// A configured data folder wins. Otherwise the folder is found relative to the executable's
// directory.
QString DataFolder()
{
    if (!CViewerApp::dataFolder.isEmpty())
        return CViewerApp::dataFolder;
    return QDir(QCoreApplication::applicationDirPath()).filePath("../share/calyxor");
}

// Restores the one-document question however the save-all ends.
class PromptModeForAll {
public:
    // While this object lives the mode is 0, and its destructor sets it back to 1.
    PromptModeForAll() { CViewerDoc::promptMode = 0; }
    ~PromptModeForAll() { CViewerDoc::promptMode = 1; }
    PromptModeForAll(const PromptModeForAll&) = delete;
    PromptModeForAll& operator=(const PromptModeForAll&) = delete;
};

} // namespace

void CViewerApp::RegisterApplicationCommands()
{
    // The built-in About box is installed only when no other one has been set.
    if (!aboutDialog)
        aboutDialog = [] { CAboutDlg(GetMainWindow()).exec(); };
    OnCommand(CommandIds::fileNew, [this](unsigned) { OnFileNew(); });
    OnCommand(CommandIds::fileOpen, [this](unsigned) { OnFileOpen(); });
    OnCommand(CommandIds::openLocation, [this](unsigned) { OnOpenLocation(); });
    // Close All is enabled only while some document is active.
    OnCommand(CommandIds::closeAll, [this](unsigned) { OnCloseAll(); },
              [](CCmdUI& ui) { ui.Enable(GetActiveDocument() != nullptr); });
    OnCommand(CommandIds::options, [this](unsigned) { OnOptions(); });
    OnCommand(CommandIds::appAbout, [this](unsigned) { OnAppAbout(); });
    OnCommand(CommandIds::tipOfTheDay, [this](unsigned) { OnTipOfTheDay(); });
    OnCommand(
        CommandIds::printSetup,
        [](unsigned) {
            if (printSetupDialog)
                printSetupDialog();
        },
        [](CCmdUI& ui) { ui.Enable(static_cast<bool>(printSetupDialog)); });
    OnCommand(CommandIds::gettingStarted, [this](unsigned) { OnGettingStarted(); });
    // Help Topics opens the same page as Getting Started.
    OnCommand(CommandIds::helpTopics, [this](unsigned) { OnGettingStarted(); });
    OnCommand(CommandIds::makerHomePage, [this](unsigned) { OpenWebAddress(makerAddress); },
              [](CCmdUI& ui) {
                  // Blank menu text is how an item with an empty address is hidden.
                  if (*makerAddress == '\0')
                      ui.SetText("");
              });
    OnCommand(CommandIds::productHomePage, [this](unsigned) { OpenWebAddress(productAddress); },
              [](CCmdUI& ui) {
                  if (*productAddress == '\0')
                      ui.SetText("");
              });
    OnCommandRange(CommandIds::firstRecentFile, CommandIds::lastRecentFile,
                   [this](unsigned id) { OnOpenRecentFile(id); }, [this](CCmdUI& ui) {
                       // The command id gives the list index. For example, the third id in the
                       // range is index 2 and shows as "&3 name". Ids beyond the list are
                       // disabled; the first of them reads "Recent File" and the rest are blank.
                       const size_t index = ui.m_nID - CommandIds::firstRecentFile;
                       ui.Enable(index < m_recentFiles.size());
                       if (index < m_recentFiles.size()) {
                           const QString name = QFileInfo(QString::fromStdString(m_recentFiles[index])).fileName();
                           ui.SetText("&" + std::to_string(index + 1) + " " + name.toStdString());
                       } else {
                           ui.SetText(index == 0 ? "Recent File" : "");
                       }
                   });
}

CViewerDoc* CViewerApp::OpenDocumentFile(const std::string& path)
{
    // A file that is already open is activated rather than opened again, and the recent list is
    // left alone.
    untouched = false;
    DocTemplate& molecules = *m_templates.front();
    if (CViewerDoc* open = molecules.FindDocument(path)) {
        open->ActivateFirstView();
        return open;
    }
    CViewerDoc* doc = molecules.OpenDocumentFile(path, m_io, *m_mainFrame->GetMdiArea());
    if (doc == nullptr)
        return nullptr;
    // The file goes on the recent list only after it opened. Any note from reading is then shown.
    AddToRecentFileList(path);
    if (const std::string note = doc->TakeReadNote(); !note.empty())
        ShowOverWindow(CViewerDoc::ReadNoteText(path, note));
    return doc;
}

void CViewerApp::ShowOverWindow(const std::string& text)
{
    // At start-up the message waits for the main window to show: once the
    // event loop runs. A run that exits after its script has none.
    if (m_mainFrame->isVisible() || m_exitAfterScript)
        ShowMessage(text);
    else
        QTimer::singleShot(0, this, [text] { ShowMessage(text); });
}

void CViewerApp::AddToRecentFileList(const std::string& path)
{
    // Empty paths, URLs and connection files are never recorded.
    if (path.empty() || IsUrl(path) || IsConnectionFile(path))
        return;
    const std::string entry = SamePath(path);
    // Any older copy of the entry is removed before inserting at the front. For example, opening b
    // with [a, b, c] gives [b, a, c], and the list is cut to recentFileCount.
    std::erase(m_recentFiles, entry);
    m_recentFiles.insert(m_recentFiles.begin(), entry);
    if (m_recentFiles.size() > recentFileCount)
        m_recentFiles.resize(recentFileCount);
}

void CViewerApp::OnOpenRecentFile(unsigned id)
{
    const size_t index = id - CommandIds::firstRecentFile;
    if (index >= m_recentFiles.size())
        return;
    // The path is copied because opening it reorders m_recentFiles. A file that fails to open is
    // dropped from the list.
    const std::string path = m_recentFiles[index];
    if (OpenDocumentFile(path) == nullptr)
        std::erase(m_recentFiles, path);
}

void CViewerApp::LoadRecentFiles(const QSettings& settings)
{
    m_recentFiles.clear();
    // Empty keys, URLs and connection files are skipped, so gaps in the stored numbering close up.
    for (size_t i = 1; i <= recentFileCount; ++i) {
        const QString key = QString("%1/File%2").arg(recentSection).arg(i);
        const std::string path = settings.value(key).toString().toStdString();
        if (!path.empty() && !IsUrl(path) && !IsConnectionFile(path))
            m_recentFiles.push_back(path);
    }
}

void CViewerApp::SaveRecentFiles(QSettings& settings) const
{
    for (size_t i = 1; i <= recentFileCount; ++i) {
        const QString key = QString("%1/File%2").arg(recentSection).arg(i);
        // Keys past the current list are removed, so a shorter list does not bring back stale
        // names from a longer one.
        if (i <= m_recentFiles.size())
            settings.setValue(key, QString::fromStdString(m_recentFiles[i - 1]));
        else
            settings.remove(key);
    }
}

void CViewerApp::OnFileNew()
{
    untouched = false;
    m_templates.front()->OpenNewDocument(m_io, *m_mainFrame->GetMdiArea());
}

bool CViewerApp::SaveAllModified()
{
    // Each document asks with answers for all of them, also when a save
    // throws.
    PromptModeForAll forAll;
    // Stops at the first document whose SaveModified returns false and reports false, so Close All
    // then closes nothing.
    for (CViewerDoc* doc : GetDocuments()) {
        if (!doc->SaveModified())
            return false;
    }
    return true;
}

void CViewerApp::OnCloseAll()
{
    if (!SaveAllModified())
        return;
    for (const auto& docTemplate : m_templates)
        docTemplate->CloseAllDocuments();
}

void CViewerApp::OnOpenLocation()
{
    // Each of these dialogs runs only when its hook is set; otherwise the command does nothing.
    if (openLocationDialog)
        openLocationDialog();
}

void CViewerApp::OnOptions()
{
    if (optionsDialog)
        optionsDialog();
}

void CViewerApp::OnAppAbout()
{
    if (aboutDialog)
        aboutDialog();
}

void CViewerApp::OnTipOfTheDay()
{
    if (tipDialog)
        tipDialog();
}

void CViewerApp::OnGettingStarted()
{
    // A missing page is reported before anything is started. Every report ends with the page's
    // full path on its own line.
    const QString page = QDir::cleanPath(QDir(DataFolder()).absoluteFilePath("Help/Index.html"));
    const auto report = [page](const char* cause) { ShowMessage(cause + ("\n" + page.toStdString())); };
    const char* const notFound = "Getting Started HTML file was not found.";
    if (!QFileInfo::exists(page)) {
        report(notFound);
        return;
    }
    OpenUrl(QUrl::fromLocalFile(page), [report, notFound](int exitCode) {
        // xdg-open's codes: 2 a missing file, 3 no program for the page.
        if (exitCode == 2)
            report(notFound);
        else if (exitCode == 3 || exitCode == -1)
            report("No programs are associated with HTML files.");
        else
            report("The Getting Started HTML file could not be displayed.");
    });
}

void CViewerApp::OpenWebAddress(const char* address)
{
    // An empty address starts nothing. Failures to open a web link are not reported.
    if (*address != '\0')
        OpenUrl(QUrl(QString::fromLatin1(address)), [](int) {});
}

void CViewerApp::OpenUrl(const QUrl& url, std::function<void(int exitCode)> failed)
{
    // A set urlOpener replaces xdg-open, and the failure callback is passed on to whichever one
    // runs.
    if (urlOpener)
        urlOpener(url, std::move(failed));
    else
        StartDesktopProgram("xdg-open", {url.toString()}, std::move(failed));
}
