#pragma once
// The windowed program: owns the file-format registry, the documents and the
// main window, and keeps its settings in an INI file of the user's
// configuration folder ("Norvane", "Calyxor").

#include "app/shell/CViewerDoc.h"
#include "import/formats/MoleculeIO.h"

#include <QApplication>
#include <QByteArray>

#include <memory>
#include <string>
#include <vector>

class CMainFrame;
class CViewerCommandLineInfo;

class CViewerApp : public QApplication {
public:
    CViewerApp(int& argc, char** argv);
    ~CViewerApp() override;

    // Registers the formats, loads the settings, shows the main window and
    // opens the command line's files; a file that fails shows its message and
    // the others still open.
    bool InitInstance(const CViewerCommandLineInfo& commandLine);
    // Saves the settings.
    int ExitInstance();

    // A new document read from path, with its window; null when reading
    // failed (the message was shown).
    CViewerDoc* OpenDocumentFile(const std::string& path);

    void LoadSettings();
    void SaveSettings();

    CMainFrame* GetMainFrame() const { return m_mainFrame.get(); }
    const Orlun_MolecularDataModel::MoleculeIO& GetMoleculeIO() const { return m_io; }
    // The open documents, oldest first.
    std::vector<CViewerDoc*> GetDocuments() const;

private:
    Orlun_MolecularDataModel::MoleculeIO m_io;
    std::vector<std::unique_ptr<CViewerDoc>> m_documents;
    std::unique_ptr<CMainFrame> m_mainFrame;
    QByteArray m_windowPlacement;
};
