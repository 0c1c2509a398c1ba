/*
 * Sets up the application around Qt. It wires the document layer's hooks (save and paste dialogs,
 * clipboard, messages, questions, wait cursor) to Qt, loads and saves settings in one INI store,
 * and builds the three document templates and the main window. Idle work runs from a zero-interval
 * single-shot timer. User input, the control link's User event, document changes and clipboard
 * changes restart it. The destructor unhooks what InitInstance set, and there is a single control
 * connection held by a guarded pointer.
 */
#include "app/shell/CViewerApp.h"

#include "app/shell/AppProgramServices.h"
#include "app/shell/ApplicationServices.h"
#include "app/shell/CChildFrame.h"
#include "app/shell/CControlSocket.h"
#include "app/shell/CDMTreeView.h"
#include "app/shell/CEnterCommandDlg.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CScriptReplayHost.h"
#include "app/shell/CommandIds.h"
#include "app/shell/CommandRegistry.h"
#include "app/shell/CViewerCommandLineInfo.h"
#include "app/shell/CViewerOptions.h"
#include "app/shell/ImportConnection.h"
#include "app/shell/ImportScript.h"
#include "app/shell/MessageBox.h"
#include "app/shell/RegisterFileFormats.h"
#include "app/shell/ScriptCommandTable.h"
#include "app/shell/SelectionConnection.h"
#include "app/shell/SettingsProfile.h"
#include "app/shell/automation/Automation.h"
#include "commands/ScriptWords.h"
#include "datamodel/molecule/Atom3d.h"
#include "import/formats/Importer.h"
#include "platform/CException.h"

#include <QClipboard>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMimeData>
#include <QMessageBox>
#include <QScopedValueRollback>
#include <QSettings>

#include <charconv>
#include <optional>
#include <utility>

using namespace Orlun_MolecularDataModel;

namespace {

QSettings Settings()
{
    // Each caller gets its own handle on the same user-scope INI store.
    return QSettings(QSettings::IniFormat, QSettings::UserScope, "Norvane", "Calyxor");
}

// A stored size read in the C locale; a missing, bad or non-positive one
// keeps fallback.
float StoredSize(const QSettings& settings, const char* key, float fallback)
{
    double value = 0;
    const std::string text = settings.value(key).toString().toStdString();
    return ScriptWords::ToNumber(text, value) && value > 0 ? static_cast<float>(value) : fallback;
}

// "%f" in the C locale.
QString NumberText(float value)
{
    char text[64];
    // Sixty-four characters hold any float in fixed form with six decimals; 0.2f is written as
    // "0.200000".
    auto end = std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::fixed, 6).ptr;
    return QString::fromLatin1(text, static_cast<int>(end - text));
}

// "Name |*.a;*.b|..." as a file dialog's "Name (*.a *.b);;..." list.
QString DialogFilter(const std::string& pairs)
{
    const QStringList parts = QString::fromStdString(pairs).split('|');
    QStringList filters;
    // Pieces are taken in pairs and an odd trailing piece is dropped. "Mol (*.mol) |*.mol;*.sdf|"
    // splits into three pieces, and the third, empty one is skipped, giving "Mol (*.mol *.sdf)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString name = parts[i].trimmed();
        // Only a parenthesis after the first character cuts the name, so a name that starts with
        // '(' stays whole.
        if (const qsizetype open = name.indexOf('('); open > 0)
            name = name.left(open).trimmed();
        filters << name + " (" + QString(parts[i + 1]).replace(';', ' ') + ")";
    }
    return filters.join(";;");
}

// These event types count as user input in notify and restart the idle turns.
bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Wheel:
    case QEvent::Drop:
        return true;
    default:
        return false;
    }
}

// Given to SetMoleculeIOHook; gives null when no application object exists.
const MoleculeIO* ApplicationIO()
{
    auto* app = static_cast<CViewerApp*>(QCoreApplication::instance());
    return app != nullptr ? &app->GetMoleculeIO() : nullptr;
}

} // namespace

CViewerApp::CViewerApp(int& argc, char** argv) : QApplication(argc, argv)
{
    m_idleTimer.setSingleShot(true);
    m_idleTimer.setInterval(0);
    // The timer is the connection's context, so the connection ends with it. Each timeout runs one
    // IdleTurn, which restarts the timer only while OnIdle asks for more.
    QObject::connect(&m_idleTimer, &QTimer::timeout, &m_idleTimer, [this] { IdleTurn(); });
    CViewerDoc::SetChangeNotice([this] { OnDocumentChanged(); });
    RegisterApplicationCommands();
    OnCommand(CommandIds::appExit, [this](unsigned) {
        if (m_mainFrame != nullptr)
            m_mainFrame->close();
    });
    // The update handler calls the dialog function with false and enables the command only when
    // that gives null.
    OnCommand(CommandIds::enterCommand, [](unsigned) { CEnterCommandDlg::ShowEnterCommandDialog(true); },
              [](CCmdUI& ui) { ui.Enable(CEnterCommandDlg::ShowEnterCommandDialog(false) == nullptr); });
}

CViewerApp::~CViewerApp()
{
    // Every hook set from this object is cleared so no callback can reach it once it is gone.
    SetReplayHost(nullptr);
    CViewerDoc::SetChangeNotice({});
    ImportConnection::SetOpener(nullptr);
    // The windows go before the documents they show.
    m_mainFrame.reset();
    m_templates.clear();
    SetMessageHook({});
    SetQuestionHook({});
    SetWaitCursorHook({});
    CViewerDoc::SetSaveDialog({});
    CViewerDoc::SetPasteFromDialog({});
    CViewerDoc::SetClipboard({}, {});
    ProgramServices::Set(nullptr);
    // InitInstance installs its own Open dialog only when none is set, so this lambda, which
    // captures this, must not outlive the object.
    openDialog = nullptr;
}

bool CViewerApp::InitInstance(const CViewerCommandLineInfo& commandLine)
{
    // The formats are registered before the IO hook is set and before any file is opened.
    RegisterFileFormats(m_io);
    SetMoleculeIOHook(ApplicationIO);
    ProgramServices::Set(&m_programServices);
    RegisterScriptCommands(*CommandRegistry::GetCommandRegistry());
    CViewerDoc::SetSaveDialog([this](const std::string& defaultName, const std::string& filter, int& filterIndex) {
        const QStringList filters = DialogFilter(filter).split(";;");
        // filterIndex is 1-based. An index of 0 or one past the end selects an empty filter name,
        // and a filter not found in the list writes back 0.
        QString selected = filters.value(filterIndex - 1);
        QFileDialog dialog(m_mainFrame.get(), "Save As", QString::fromStdString(defaultName));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        // The dialog itself never asks about overwriting.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
        dialog.setNameFilters(filters);
        dialog.selectNameFilter(selected);
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return std::optional<std::string>();
        filterIndex = static_cast<int>(filters.indexOf(dialog.selectedNameFilter())) + 1;
        return std::optional<std::string>(dialog.selectedFiles().front().toStdString());
    });
    CViewerDoc::SetPasteFromDialog([this](const std::string& filter, int& filterIndex) {
        const QStringList filters = DialogFilter(filter).split(";;");
        QString selected = filters.value(filterIndex - 1);
        std::vector<std::string> paths;
        // A cancel gives no paths, but filterIndex is still updated from selected.
        for (const QString& path :
             QFileDialog::getOpenFileNames(m_mainFrame.get(), "Paste From", QString(), filters.join(";;"), &selected))
            paths.push_back(path.toStdString());
        filterIndex = static_cast<int>(filters.indexOf(selected)) + 1;
        return paths;
    });
    CViewerDoc::SetClipboard([](QMimeData* data) { QGuiApplication::clipboard()->setMimeData(data); },
                             [] { return QGuiApplication::clipboard()->mimeData(); });
    // What another program puts on the clipboard changes Paste's state.
    QObject::connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, [this] { StartIdleTurns(); });
    m_exitAfterScript = commandLine.exitAfterScript;
    // Static, so the replay host outlives this object; the destructor unsets it first.
    static CScriptReplayHost replayHost;
    // A run that exits after its script has written its messages to stderr.
    replayHost.SetShowMessagesAfterReplay(!m_exitAfterScript);
    SetReplayHost(&replayHost);
    ImportConnection::SetOpener(&CViewerApp::OpenControlConnection);
    if (m_exitAfterScript) {
        // No one is there to answer: messages go to stderr, and every
        // question is answered No.
        SetMessageHook({});
        SetQuestionHook([](const std::string&) { return Answer::cancel; });
        SetYesNoHook([](const std::string&) { return false; });
    } else {
        SetMessageHook([this](const std::string& text) {
            QMessageBox::warning(m_mainFrame.get(), "Calyxor", QString::fromStdString(text));
        });
        SetQuestionHook([this](const std::string& text) {
            switch (QMessageBox::question(m_mainFrame.get(), "Calyxor", QString::fromStdString(text),
                                          QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel)) {
            case QMessageBox::Yes:
                return Answer::yes;
            case QMessageBox::No:
                return Answer::no;
            default:
                return Answer::cancel;
            }
        });
    }
    // A dialog that main.cpp or a test set beforehand is kept.
    if (!openDialog) {
        openDialog = [this](const QString& filter, QString& selected) -> std::optional<std::vector<std::string>> {
            const QStringList chosen = QFileDialog::getOpenFileNames(m_mainFrame.get(), "Open", QString(), filter, &selected);
            if (chosen.isEmpty())
                return std::nullopt;
            std::vector<std::string> paths;
            for (const QString& path : chosen)
                paths.push_back(path.toStdString());
            return paths;
        };
    }
    // Qt's override cursors stack, so each true needs one matching false.
    SetWaitCursorHook([](bool waiting) {
        if (waiting)
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            QApplication::restoreOverrideCursor();
    });
    // The settings are read before any window exists, so the atom size defaults and the stored
    // placement are ready for the first documents and the frame.
    LoadSettings();
    for (int resource : {129, 200, 126})
        m_templates.push_back(DocTemplate::Create(resource));
    m_mainFrame = std::make_unique<CMainFrame>(this);
    // Index 1 is template 200 for the hierarchy and the last is 126 for stereo; index 0 (129) is
    // the one AttachControlledDocument opens new documents from.
    m_mainFrame->SetHierarchyTemplate(m_templates.at(1).get());
    m_mainFrame->SetStereoTemplate(m_templates.back().get());
    m_mainFrame->SetFileOpener([this](const std::string& path) { OpenDocumentFile(path); });
    m_mainFrame->SetCloseCheck([this] {
        // Every road out of the program leaves the documents under remote
        // control to their service, without a question; an exit the user
        // cancels leaves them guarded again.
        CViewerDoc::controlledDocsNotModified = true;
        const bool closing = SaveAllModified();
        if (!closing)
            CViewerDoc::controlledDocsNotModified = false;
        return closing;
    });
    // The first store keeps the placement for SaveSettings at exit; the second writes the layout
    // only when not embedded.
    m_mainFrame->SetCloseStores([this](const QByteArray& placement) { m_windowPlacement = placement; },
                                [this] {
                                    if (embedded)
                                        return;
                                    QSettings settings = Settings();
                                    m_mainFrame->SaveLayout(settings);
                                });
    {
        QSettings settings = Settings();
        m_mainFrame->LoadLayout(settings);
    }
    // When embedded, no file is opened, the window is not shown and the idle timer is not started.
    if (embedded)
        return true;
    // Without a file the program starts with a new document.
    if (commandLine.m_fileNames.empty())
        OnFileNew();
    for (const std::string& path : commandLine.m_fileNames)
        OpenDocumentFile(path);
    // The script is opened as a document after the listed files.
    if (commandLine.runScript)
        scriptFailed = OpenDocumentFile(commandLine.scriptPath) == nullptr;
    // A placement that does not restore leaves the frame's own size.
    if (!m_windowPlacement.isEmpty())
        m_mainFrame->restoreGeometry(m_windowPlacement);
    m_mainFrame->show();
    // Starts the first idle turn, with count 0.
    m_idleTimer.start();
    return true;
}

namespace {

// The one control connection; deleted by the event loop.
QPointer<CControlSocket> controlConnection;

} // namespace

void CViewerApp::OpenControlConnection(const std::string& host, int port, const std::string& identifier)
{
    // The new socket is made before the old one is closed, so a constructor that throws leaves the
    // previous connection in place.
    auto* connection = new CControlSocket(host, port, identifier);
    CloseControlConnection();
    controlConnection = connection;
}

void CViewerApp::CloseControlConnection()
{
    if (controlConnection != nullptr)
        std::exchange(controlConnection, nullptr)->deleteLater();
}

void CViewerApp::AttachControlledDocument(bool newDocument, const std::string& identifier)
{
    CViewerApp* app = GetApp();
    CViewerDoc* doc = nullptr;
    if (app != nullptr && app->GetMainFrame() != nullptr) {
        // With newDocument the active document is never used; without it a new one is made only
        // when none is active.
        doc = newDocument ? nullptr : GetActiveDocument();
        if (doc == nullptr)
            doc = app->GetDocTemplate(0).OpenNewDocument(app->GetMoleculeIO(), *app->GetMainFrame()->GetMdiArea());
    }
    if (doc == nullptr) {
        ShowMessage("Unable to get a valid Doc!");
        return;
    }
    if (controlConnection == nullptr) {
        ShowMessage("No control connection established.");
        throw CException();
    }
    try {
        doc->AttachControlLink(controlConnection->GetHost(), controlConnection->GetPort(), identifier);
    } catch (const CFileException& error) {
        ShowMessage("Could not connect to service " + error.m_strFileName);
        // The message names the service file and the same exception goes on to the caller.
        throw;
    }
    BringAppToFront();
}

int CViewerApp::ExitInstance()
{
    QSettings settings = Settings();
    // Embedded, only the acceleration setting is written, under "Settings".
    if (embedded) {
        SettingsProfile profile(settings);
        CViewerOptions().WriteAccelerationSetting(profile, "Settings");
    } else {
        SaveSettings();
    }
    // No work of the connections runs any more: delete them now.
    SelectionConnection::CloseAll();
    delete controlConnection.data();
    // Automation objects still held answer Failed from now on.
    DisconnectAutomationObjects();
    return 0;
}

void CViewerApp::OnFileOpen()
{
    // Cleared even when no dialog is set or the user cancels.
    untouched = false;
    if (!openDialog)
        return;
    // The catch-all pair "All Files (*.*) |*|" becomes "All Files (*)".
    const QString filter = DialogFilter(m_io.GetMoleculeFilesFilter() + m_io.GetImportFilter() + "All Files (*.*) |*|");
    const std::optional<std::vector<std::string>> paths = openDialog(filter, m_openFilter);
    if (!paths)
        return;
    int opened = 0;
    for (const std::string& path : *paths) {
        // Replays ended during this open are counted by comparing before and after.
        const long endedReplays = ImportScript::GetEndedReplayCount();
        opened += OpenDocumentFile(path) != nullptr ? 1 : 0;
        // A script whose document closed ends the loop; the files opened so
        // far stay open.
        if (ImportScript::GetEndedReplayCount() != endedReplays)
            break;
    }
    // Windows are arranged only when at least two files opened.
    if (opened > 1)
        m_mainFrame->ArrangeWindows(2);
}

bool CViewerApp::OnIdle(long count)
{
    // A drag in a view is never interrupted.
    if (QWidget::mouseGrabber() != nullptr)
        return false;
    bool more = false;
    {
        // While the document works, OnDocumentChanged only marks the change. The rollback clears
        // the flag even if the work throws.
        const QScopedValueRollback inTurn(m_inIdleTurn, true);
        if (CViewerDoc* doc = m_mainFrame != nullptr ? m_mainFrame->GetActiveDocument() : nullptr)
            more = doc->DoIdleWork(count);
    }
    if (m_mainFrame == nullptr)
        return more;
    // The items follow their state rules once after input or a change, and
    // after what the turn's own work changed; the first turn asks for one
    // more.
    const bool changedInTurn = std::exchange(m_changedInTurn, false);
    // Count 0 refreshes the command states and returns true, so a second turn (count 1) follows.
    // From then on turns continue only while the document has more work.
    if (count == 0 || changedInTurn)
        m_mainFrame->UpdateAllCommandUI();
    return count == 0 || more;
}

void CViewerApp::RunIdleTurnNow()
{
    // Runs at once, not through the timer, and the count is reset so this counts as a first turn.
    m_idleCount = 0;
    IdleTurn();
}

void CViewerApp::IdleTurn()
{
    // Post-increment: the first turn after a reset gets 0.
    if (OnIdle(m_idleCount++))
        m_idleTimer.start();
}

void CViewerApp::StartIdleTurns()
{
    // Starting an active timer restarts it, so several inputs in a row give one first turn.
    m_idleCount = 0;
    m_idleTimer.start();
}

void CViewerApp::OnDocumentChanged()
{
    // What the idle turn's own work changes (its clean-up, a queued remote
    // line) is shown by that turn, and starts no other: a clean-up that
    // stopped short goes on at the next input, not in a loop of its own.
    if (m_inIdleTurn)
        m_changedInTurn = true;
    else
        StartIdleTurns();
}

bool CViewerApp::notify(QObject* receiver, QEvent* event)
{
    // The remote-control link posts an empty User event once its lines ran:
    // an edit from it is followed by the idle work as input would be.
    if (IsInput(event->type()) || (receiver == this && event->type() == QEvent::User))
        StartIdleTurns();
    return QApplication::notify(receiver, event);
}

std::vector<CViewerDoc*> CViewerApp::GetDocuments() const
{
    std::vector<CViewerDoc*> documents;
    // Template order first, then each template's own order.
    for (const std::unique_ptr<DocTemplate>& docTemplate : m_templates) {
        const std::vector<CViewerDoc*> opened = docTemplate->GetDocuments();
        documents.insert(documents.end(), opened.begin(), opened.end());
    }
    return documents;
}

void CViewerApp::LoadSettings()
{
    QSettings settings = Settings();
    CViewerOptions().ReadRegistry(SettingsProfile(settings), "Settings");
    m_windowPlacement = settings.value("Settings/Window Position").toByteArray();
    Atom3d::SetStickRadiusDefault(StoredSize(settings, "Settings/Atom StickRadius", 0.20f));
    Atom3d::SetBallSizeDefault(StoredSize(settings, "Settings/Atom BallSize", 0.40f));
    Atom3d::SetCPKScaleDefault(StoredSize(settings, "Settings/Atom CPKScale", 1.00f));
    // The current directory is the default when no directory is stored.
    scriptDirectory = settings.value("Settings/Script Directory", QDir::currentPath()).toString().toStdString();
    CDMTreeView::SetDisplayBonds(settings.value("Hierarchy/Display Bonds in Hierarchy", 0).toInt() != 0);
    CLineSocket::SetConnectTimeout(
        settings.value("Settings/Connect Timeout", CLineSocket::defaultConnectTimeout).toInt());
    LoadRecentFiles(settings);
}

void CViewerApp::SaveSettings()
{
    QSettings settings = Settings();
    SettingsProfile profile(settings);
    CViewerOptions().WriteRegistry(profile, "Settings");
    // An empty placement leaves the stored one as it was.
    if (!m_windowPlacement.isEmpty())
        settings.setValue("Settings/Window Position", m_windowPlacement);
    // Written as C-locale text by NumberText and read back by StoredSize in the same locale.
    settings.setValue("Settings/Atom StickRadius", NumberText(Atom3d::GetStickRadiusDefault()));
    settings.setValue("Settings/Atom BallSize", NumberText(Atom3d::GetBallSizeDefault()));
    settings.setValue("Settings/Atom CPKScale", NumberText(Atom3d::GetCPKScaleDefault()));
    settings.setValue("Settings/Script Directory", QString::fromStdString(scriptDirectory));
    settings.setValue("Hierarchy/Display Bonds in Hierarchy", CDMTreeView::GetDisplayBonds() ? 1 : 0);
    settings.setValue("Settings/Connect Timeout", CLineSocket::GetConnectTimeout());
    SaveRecentFiles(settings);
}
