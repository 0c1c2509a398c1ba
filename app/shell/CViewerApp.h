#pragma once
// The windowed program: owns the file-format registry, the document
// templates and the main window, runs the idle turns, and keeps its settings
// in an INI file of the user's configuration folder ("Norvane", "Calyxor").

#include "app/shell/AppProgramServices.h"
#include "app/shell/CCmdTarget.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/DocTemplate.h"
#include "import/formats/MoleculeIO.h"

#include <QApplication>
#include <QByteArray>
#include <QString>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class CMainFrame;
class QSettings;
class CViewerCommandLineInfo;

class CViewerApp : public QApplication, public CCmdTarget {
public:
    CViewerApp(int& argc, char** argv);
    ~CViewerApp() override;

    // Registers the formats and script commands, loads the settings, makes
    // the templates and the main window, opens the command line's files (a
    // file that fails shows its message and the others still open), or a new
    // document when it names none, and shows the window.
    bool InitInstance(const CViewerCommandLineInfo& commandLine);
    // Saves the settings, with the placement the main window's close kept:
    // only the renderer switch when embedded.
    int ExitInstance();

    // The open document of path, its window activated; else a new document
    // read from path in a new window, or null when reading failed (the
    // message was shown).
    CViewerDoc* OpenDocumentFile(const std::string& path);
    // Asks every modified document; false when one was cancelled.
    bool SaveAllModified();
    // Connects the program to the controlling service of a connection file;
    // throws CFileException when it cannot.
    static void OpenControlConnection(const std::string& host, int port, const std::string& identifier);
    // Deletes the control connection (later: it may be at work).
    static void CloseControlConnection();
    // Gives a new document (newDocument) or the active one a document
    // connection to the control connection's service; throws CException
    // without a control connection.
    static void AttachControlledDocument(bool newDocument, const std::string& identifier);

    // One idle turn: count is 0 on the first turn after input and rises
    // while turns return true. Nothing while a window holds the mouse.
    bool OnIdle(long count);
    // A first turn at once, as after input, and the turns it asks for later.
    void RunIdleTurnNow();

    void LoadSettings();
    void SaveSettings();

    CMainFrame* GetMainFrame() const { return m_mainFrame.get(); }
    const Orlun_MolecularDataModel::MoleculeIO& GetMoleculeIO() const { return m_io; }
    // The open documents, template by template, oldest first.
    std::vector<CViewerDoc*> GetDocuments() const;
    // In the order 129, 200, 126.
    DocTemplate& GetDocTemplate(size_t index) const { return *m_templates.at(index); }

    // Started as an embedded object or automation server: never on this
    // platform, which has neither.
    bool embedded = false;
    // Cleared once the user opens a document.
    bool untouched = true;
    // Set when the command line's script could not be read.
    bool scriptFailed = false;
    // The pictures that the program could not make since it started.
    int GetFailedPictures() const { return m_programServices.GetFailedPictures(); }
    // Where scripts are looked for and saved.
    std::string scriptDirectory;

    // The application's commands and the dialogs they show, which main.cpp
    // (or a test) sets: the Open dialog gives the chosen paths, or nothing
    // when cancelled.
    using OpenDialog = std::function<std::optional<std::vector<std::string>>(const QString& filter, QString& selected)>;
    using ApplicationDialog = std::function<void()>;
    static inline OpenDialog openDialog;
    static inline ApplicationDialog optionsDialog;
    static inline ApplicationDialog aboutDialog;
    static inline ApplicationDialog tipDialog;
    static inline ApplicationDialog openLocationDialog;
    // The printer's set-up, kept for the next print.
    static inline ApplicationDialog printSetupDialog;
    // Shows a page or web address in place of the desktop's opener
    // (xdg-open) while set. failed gets, at once or once the opener has
    // ended, its exit code (xdg-open's), or -1 when no opener could run.
    using UrlOpener = std::function<void(const QUrl& url, std::function<void(int exitCode)> failed)>;
    static inline UrlOpener urlOpener;
    // Where "Help/Index.html" is looked for; the installed data folder when
    // empty.
    static inline QString dataFolder;
    static constexpr size_t recentFileCount = 4;
    // Adds path to the front of the recent files; URLs and connection files
    // never enter.
    void AddToRecentFileList(const std::string& path);
    const std::vector<std::string>& GetRecentFiles() const { return m_recentFiles; }
    void OnFileNew();
    void OnFileOpen();
    void OnCloseAll();
    void OnOpenLocation();
    void OnOptions();
    void OnAppAbout();
    void OnTipOfTheDay();
    void OnGettingStarted();

protected:
    bool notify(QObject* receiver, QEvent* event) override;

private:
    void RegisterApplicationCommands();
    void LoadRecentFiles(const QSettings& settings);
    void SaveRecentFiles(QSettings& settings) const;
    void OnOpenRecentFile(unsigned id);
    void OpenWebAddress(const char* address);
    void OpenUrl(const QUrl& url, std::function<void(int exitCode)> failed);
    void IdleTurn();
    // A message over the main window, at once when it is shown.
    void ShowOverWindow(const std::string& text);
    // The next idle turns start from a first one.
    void StartIdleTurns();
    // A document changed: input or none, the windows follow.
    void OnDocumentChanged();

    Orlun_MolecularDataModel::MoleculeIO m_io;
    AppProgramServices m_programServices;
    std::vector<std::unique_ptr<DocTemplate>> m_templates;
    std::unique_ptr<CMainFrame> m_mainFrame;
    QByteArray m_windowPlacement;
    QString m_openFilter;
    QTimer m_idleTimer;
    long m_idleCount = 0;
    bool m_exitAfterScript = false;
    bool m_inIdleTurn = false;
    // A document changed inside the running idle turn.
    bool m_changedInTurn = false;
    // Most recent first.
    std::vector<std::string> m_recentFiles;
};
