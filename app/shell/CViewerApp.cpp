#include "app/shell/CViewerApp.h"

#include "app/shell/CMainFrame.h"
#include "app/shell/CViewerCommandLineInfo.h"
#include "app/shell/MessageBox.h"
#include "app/shell/RegisterFileFormats.h"
#include "commands/ScriptWords.h"
#include "datamodel/molecule/Atom3d.h"
#include "import/formats/Importer.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>

#include <charconv>

using namespace Orlun_MolecularDataModel;

namespace {

QSettings Settings()
{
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
    auto end = std::to_chars(text, text + sizeof text, static_cast<double>(value), std::chars_format::fixed, 6).ptr;
    return QString::fromLatin1(text, static_cast<int>(end - text));
}

} // namespace

CViewerApp::CViewerApp(int& argc, char** argv) : QApplication(argc, argv) {}

CViewerApp::~CViewerApp()
{
    // The views go before the documents they show.
    m_mainFrame.reset();
    m_documents.clear();
}

bool CViewerApp::InitInstance(const CViewerCommandLineInfo& commandLine)
{
    RegisterFileFormats(m_io);
    SetMessageHook([this](const std::string& text) {
        QMessageBox::warning(m_mainFrame.get(), "Calyxor", QString::fromStdString(text));
    });
    LoadSettings();
    m_mainFrame = std::make_unique<CMainFrame>();
    // A placement that does not restore leaves the frame's own size.
    if (!m_windowPlacement.isEmpty())
        m_mainFrame->restoreGeometry(m_windowPlacement);
    m_mainFrame->show();
    for (const std::string& path : commandLine.m_fileNames)
        OpenDocumentFile(path);
    return true;
}

int CViewerApp::ExitInstance()
{
    if (m_mainFrame != nullptr)
        m_windowPlacement = m_mainFrame->saveGeometry();
    SaveSettings();
    return 0;
}

CViewerDoc* CViewerApp::OpenDocumentFile(const std::string& path)
{
    auto doc = std::make_unique<CViewerDoc>(m_io);
    if (!doc->OnOpenDocument(path))
        return nullptr;
    m_documents.push_back(std::move(doc));
    CViewerDoc* opened = m_documents.back().get();
    m_mainFrame->OpenView(*opened, QFileInfo(QString::fromStdString(path)).fileName());
    return opened;
}

std::vector<CViewerDoc*> CViewerApp::GetDocuments() const
{
    std::vector<CViewerDoc*> documents;
    for (const std::unique_ptr<CViewerDoc>& document : m_documents)
        documents.push_back(document.get());
    return documents;
}

void CViewerApp::LoadSettings()
{
    const QSettings settings = Settings();
    m_windowPlacement = settings.value("Settings/Window Position").toByteArray();
    Atom3d::SetStickRadiusDefault(StoredSize(settings, "Settings/Atom StickRadius", 0.20f));
    Atom3d::SetBallSizeDefault(StoredSize(settings, "Settings/Atom BallSize", 0.40f));
    Atom3d::SetCPKScaleDefault(StoredSize(settings, "Settings/Atom CPKScale", 1.00f));
}

void CViewerApp::SaveSettings()
{
    QSettings settings = Settings();
    if (!m_windowPlacement.isEmpty())
        settings.setValue("Settings/Window Position", m_windowPlacement);
    settings.setValue("Settings/Atom StickRadius", NumberText(Atom3d::GetStickRadiusDefault()));
    settings.setValue("Settings/Atom BallSize", NumberText(Atom3d::GetBallSizeDefault()));
    settings.setValue("Settings/Atom CPKScale", NumberText(Atom3d::GetCPKScaleDefault()));
}
