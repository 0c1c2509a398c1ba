/*
 * Functions that the rest of the program uses to reach the running application: its main window
 * and open documents, found by pointer, by ChemDoc or by title, and the active view and document.
 * They also hold settings that apply to the whole process, ask yes/no questions and measure free
 * memory through replaceable hooks, and run script pauses that Esc can end. Profile string lists,
 * the print rectangle and view synchronization across documents are handled here too. Whenever
 * there is no CViewerApp instance, the lookups return null, false or a default instead.
 */
#include "app/shell/ApplicationServices.h"

#include "app/shell/CEnterCommandDlg.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CMouseTool.h"
#include "app/shell/CStopwatch.h"
#include "app/shell/CTimerEvent.h"
#include "app/shell/CViewerApp.h"
#include "app/shell/CViewerView.h"
#include "commands/CmdSyncView.h"
#include "commands/ScriptWords.h"
#include "datamodel/objects/TreeRoot.h"
#include "renderer/CRenderWGL.h"

#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QSettings>
#include <QThread>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <utility>

using namespace Orlun_MolecularDataModel;

namespace {

// Settings for the whole process that are read and written only through the Get/Set functions
// below. The picking tolerance starts at 4.
int pickingTolerance = 4;
int clipboardQuality = 0;
int printQuality = 0;
std::vector<std::string> urlHistory;

// MemAvailable of /proc/meminfo in bytes; 0 when it cannot be read.
double SystemAvailableMemory()
{
    std::ifstream meminfo("/proc/meminfo");
    std::string line;
    while (std::getline(meminfo, line)) {
        std::istringstream fields(line);
        std::string name;
        double kilobytes = 0;
        // A line such as "MemAvailable: 2048 kB" gives 2048 × 1024 = 2,097,152 bytes. When the
        // entry is not found, 0 is returned, so HasMemoryFor then fails for any positive size.
        if (fields >> name >> kilobytes && name == "MemAvailable:")
            return kilobytes * 1024;
    }
    return 0;
}

// A function-local static, so SetAvailableMemorySource can swap the source, for example for tests.
std::function<double()>& AvailableMemorySource()
{
    static std::function<double()> source = SystemAvailableMemory;
    return source;
}

QString ProfileKey(const std::string& section, const std::string& key, const std::string& suffix)
{
    // Builds "section/key suffix". For example, section S, key K and suffix 3 give "S/K 3".
    return QString::fromStdString(section + "/" + key + " " + suffix);
}

// Records Esc and swallows every other input while a pause lasts.
class PauseFilter : public QObject {
public:
    bool escaped = false;

protected:
    // Returning true drops the event. Esc is recorded and also dropped, while paint and timer
    // events pass, so windows keep drawing during the pause.
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::KeyPress:
            if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape)
                escaped = true;
            return true;
        case QEvent::KeyRelease:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseMove:
        case QEvent::Wheel:
        case QEvent::Shortcut:
        case QEvent::ShortcutOverride:
            return true;
        default:
            return false;
        }
    }
};

} // namespace

CViewerApp* GetApp()
{
    // dynamic_cast yields null when there is no application object or it is not a CViewerApp.
    return dynamic_cast<CViewerApp*>(QCoreApplication::instance());
}

CMainFrame* GetMainWindow()
{
    CViewerApp* app = GetApp();
    return app != nullptr ? app->GetMainFrame() : nullptr;
}

const MoleculeIO* GetAppMoleculeIO()
{
    CViewerApp* app = GetApp();
    return app != nullptr ? &app->GetMoleculeIO() : nullptr;
}

bool BringAppToFront()
{
    CMainFrame* frame = GetMainWindow();
    if (frame == nullptr)
        return false;
    // A minimized window is restored first, before it is raised and activated.
    if (frame->isMinimized())
        frame->showNormal();
    frame->raise();
    frame->activateWindow();
    return true;
}

void ArrangeWindows(int mode)
{
    if (CMainFrame* frame = GetMainWindow())
        frame->ArrangeWindows(mode);
}

const std::string& GetVersionText()
{
    static const std::string text = "Quillow 4.2";
    return text;
}

bool RequestExit()
{
    CMainFrame* frame = GetMainWindow();
    if (frame == nullptr)
        return false;
    // The close is queued, so this returns before the window closes. True means the close was
    // requested, not that it happened.
    QMetaObject::invokeMethod(frame, &QWidget::close, Qt::QueuedConnection);
    return true;
}

CViewerDoc* FindDocument(const CViewerDoc* doc)
{
    // Only the addresses are compared, so a pointer to a closed document is never dereferenced; it
    // just finds no match.
    CViewerApp* app = GetApp();
    if (app == nullptr || doc == nullptr)
        return nullptr;
    for (CViewerDoc* open : app->GetDocuments())
        if (open == doc)
            return open;
    return nullptr;
}

CViewerDoc* FindDocumentOfChemDoc(const ChemDoc* chemDoc)
{
    CViewerApp* app = GetApp();
    if (app == nullptr || chemDoc == nullptr)
        return nullptr;
    for (CViewerDoc* open : app->GetDocuments())
        if (&open->GetChemDoc() == chemDoc)
            return open;
    return nullptr;
}

bool ExecuteOnChemDoc(const ChemDoc* chemDoc, Command* command, bool merge, bool update)
{
    CViewerDoc* doc = FindDocumentOfChemDoc(chemDoc);
    // False when no open document holds this ChemDoc.
    return doc != nullptr && doc->ExecuteCommand(command, merge, update);
}

void CheckpointChemDoc(const ChemDoc* chemDoc)
{
    if (CViewerDoc* doc = FindDocumentOfChemDoc(chemDoc))
        doc->GetProcessor().CheckpointNow();
}

CViewerDoc* GetReplaceableDocument(const CViewerDoc* doc)
{
    CViewerDoc* active = GetActiveDocument();
    // The active document may be reused only when it is not the given one, has no unsaved changes
    // and an empty tree.
    if (active == nullptr || active == doc || active->IsModified() ||
        active->GetChemDoc().GetTreeRoot()->GetNumChildren() != 0)
        return nullptr;
    return active;
}

CViewerDoc* FindDocumentByTitle(const std::string& title)
{
    CViewerApp* app = GetApp();
    if (app == nullptr)
        return nullptr;
    const QString wanted = QString::fromStdString(title);
    for (CViewerDoc* open : app->GetDocuments())
        if (QString::fromStdString(open->GetTitle()).compare(wanted, Qt::CaseInsensitive) == 0)
            return open;
    return nullptr;
}

CViewerDoc* ActivateDocumentByTitle(const std::string& title)
{
    CViewerDoc* doc = FindDocumentByTitle(title);
    if (doc != nullptr)
        doc->ActivateFirstView();
    return doc;
}

namespace {

QPointer<CViewerDoc>& RememberedDocument()
{
    // QPointer becomes null by itself when the remembered document is destroyed.
    static QPointer<CViewerDoc> remembered;
    return remembered;
}

} // namespace

void RememberActiveDocument()
{
    RememberedDocument() = GetActiveDocument();
}

CViewerDoc* ActivatePreviousDocument()
{
    // The document is checked against the open list once more before use. The current document is
    // then remembered in its place, so repeated calls switch back and forth between two documents.
    CViewerDoc* previous = FindDocument(RememberedDocument());
    if (previous == nullptr)
        return nullptr;
    RememberedDocument() = GetActiveDocument();
    previous->ActivateFirstView();
    return previous;
}

CViewerView* GetActiveView()
{
    CMainFrame* frame = GetMainWindow();
    if (frame == nullptr)
        return nullptr;
    QMdiSubWindow* child = frame->GetMdiArea()->activeSubWindow();
    // Null when the active window's widget is not a 3-D view.
    return child != nullptr ? dynamic_cast<CViewerView*>(child->widget()) : nullptr;
}

CViewerDoc* GetActiveDocument()
{
    // The document of any active window, not only of a 3-D view.
    if (CMainFrame* frame = GetMainWindow(); frame != nullptr && frame->GetActiveDocument() != nullptr)
        return frame->GetActiveDocument();
    CViewerView* view = GetActiveView();
    return view != nullptr ? &view->GetDocument() : nullptr;
}

int CallOnActiveView(const std::function<int(CViewerView&)>& fn)
{
    CViewerView* view = FindViewOfClass<CViewerView>();
    // Returns 0 when no 3-D view exists, without calling fn.
    return view != nullptr ? fn(*view) : 0;
}

float GetActiveViewingDistance()
{
    CViewerView* view = FindViewOfClass<CViewerView>();
    // 20 for the distance and 60 for the angle are used when there is no view or renderer.
    return view != nullptr && view->GetRenderer() != nullptr ? view->GetRenderer()->GetViewingDistance() : 20.0f;
}

float GetActivePerspectiveAngle()
{
    CViewerView* view = FindViewOfClass<CViewerView>();
    return view != nullptr && view->GetRenderer() != nullptr ? view->GetRenderer()->GetPerspectiveAngle() : 60.0f;
}

bool HasMemoryFor(double fraction, double bytes)
{
    // For example, a fraction of 0.3 with 1e9 bytes free allows up to 3e8 bytes.
    return AvailableMemorySource()() * fraction >= bytes;
}

void SetAvailableMemorySource(std::function<double()> source)
{
    AvailableMemorySource() = source ? std::move(source) : SystemAvailableMemory;
}

namespace {

bool AskWithDialog(const std::string& text)
{
    return QMessageBox::question(GetMainWindow(), "Calyxor", QString::fromStdString(text)) == QMessageBox::Yes;
}

// Function-local static, so a test can replace the dialog with its own answers.
std::function<bool(const std::string&)>& YesNoHook()
{
    static std::function<bool(const std::string&)> hook = AskWithDialog;
    return hook;
}

} // namespace

bool AskYesNo(const std::string& text)
{
    return YesNoHook()(text);
}

std::function<bool(const std::string&)> SetYesNoHook(std::function<bool(const std::string&)> hook)
{
    // Returns the hook it replaces. Passing an empty hook restores the dialog.
    return std::exchange(YesNoHook(), hook ? std::move(hook) : AskWithDialog);
}

// The filter is installed on the whole application, and the hold object lives for the entire loop.
// Events are processed for up to 50 ms, then the loop sleeps for the time left, capped at 50 ms.
// For example, with 0.1 of 0.12 s gone it sleeps 20 ms. Without an application object the pause
// only sleeps and Esc cannot end it. The return value is false when Esc ended the pause.
bool PauseSeconds(double seconds)
{
    PauseFilter filter;
    QCoreApplication* app = QCoreApplication::instance();
    if (app != nullptr)
        app->installEventFilter(&filter);
    const CTimerEvent::TickHold hold;
    const CStopwatch watch(true);
    while (!filter.escaped && watch.GetSeconds() < seconds) {
        if (app != nullptr)
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        QThread::msleep(static_cast<unsigned long>(std::clamp((seconds - watch.GetSeconds()) * 1000, 0.0, 50.0)));
    }
    // The filter is a local object, so it has to be removed before it goes out of scope.
    if (app != nullptr)
        app->removeEventFilter(&filter);
    return !filter.escaped;
}

int GetPickingTolerance()
{
    return pickingTolerance;
}

void SetPickingTolerance(int pixels)
{
    pickingTolerance = pixels;
}

int GetClipboardQuality()
{
    return clipboardQuality;
}

void SetClipboardQuality(int quality)
{
    clipboardQuality = quality;
}

int GetPrintQuality()
{
    return printQuality;
}

void SetPrintQuality(int quality)
{
    printQuality = quality;
}

double GetPrintQualityFactor()
{
    // A quality above 1 gives 1.0, a quality of 1 gives 0.5, and 0 or less gives 0.25.
    if (printQuality > 1)
        return 1.0;
    return printQuality <= 0 ? 0.25 : 0.5;
}

int GetDisableAcceleration()
{
    return CRenderWGL::GetDisableAcceleration();
}

void SetDisableAcceleration(int on)
{
    CRenderWGL::SetDisableAcceleration(on);
}

void SetEnableHardwareStereo(int on)
{
    CRenderWGL::SetEnableHardwareStereo(on);
}

int GetRotateMode()
{
    return CMouseTool::GetRotateMode();
}

void SetRotateMode(int mode)
{
    CMouseTool::SetRotateMode(mode);
}

int GetSelectMode()
{
    return CMouseTool::GetSelectMode();
}

void SetSelectMode(int mode)
{
    CMouseTool::SetSelectMode(mode);
}

int GetSketchStyle()
{
    return CMouseTool::GetSketchStyle();
}

void SetSketchStyle(int style)
{
    CMouseTool::SetSketchStyle(style);
}

std::vector<std::string> GetCommandHistory()
{
    std::vector<std::string> history;
    CEnterCommandDlg::GetHistory(history);
    return history;
}

void SetCommandHistory(const std::vector<std::string>& history)
{
    CEnterCommandDlg::SetHistory(history);
}

std::vector<std::string> GetUrlHistory()
{
    return urlHistory;
}

void SetUrlHistory(const std::vector<std::string>& history)
{
    urlHistory = history;
}

void LoadProfileStringList(QSettings& settings, const std::string& section, const std::string& key,
                           std::vector<std::string>& list)
{
    double stored = 0;
    // A missing or non-numeric count leaves the list untouched. Entries are appended, not
    // replacing what the list already holds.
    if (!ScriptWords::ToNumber(settings.value(ProfileKey(section, key, "count")).toString().toStdString(), stored))
        return;
    // The count comes from a file the user can edit: only entries that
    // exist are read, and not past the limit.
    const int count = static_cast<int>(std::clamp(stored, 0.0, static_cast<double>(maxProfileListEntries)));
    for (int i = 1; i <= count; ++i) {
        const QString entry = ProfileKey(section, key, std::to_string(i));
        if (!settings.contains(entry))
            continue;
        const std::string value = settings.value(entry).toString().toStdString();
        if (!value.empty())
            list.push_back(value);
    }
}

void SaveProfileStringList(QSettings& settings, const std::string& section, const std::string& key,
                           const std::vector<std::string>& list)
{
    // Entries past the new count are left in the settings, but the loader reads only up to the
    // count.
    settings.setValue(ProfileKey(section, key, "count"), static_cast<int>(list.size()));
    for (std::size_t i = 0; i < list.size(); ++i)
        settings.setValue(ProfileKey(section, key, std::to_string(i + 1)), QString::fromStdString(list[i]));
}

QRect ComputePrintRect(QSize screenDpi, QSize printerDpi, QSize printableArea, QSize viewSize)
{
    // Scales by the larger DPI over the smaller one, with the smaller floored at 1. The 64-bit
    // product avoids overflow. For example, a view 400 wide at screen 96 and printer 600 becomes
    // 400 × 600 / 96 = 2500.
    const auto scaled = [](int extent, int a, int b) {
        const int low = std::max(1, std::min(a, b));
        return static_cast<int>(static_cast<int64_t>(extent) * std::max(a, b) / low);
    };
    const int width = scaled(viewSize.width(), screenDpi.width(), printerDpi.width());
    const int height = scaled(viewSize.height(), screenDpi.height(), printerDpi.height());
    // The rectangle is centred in the printable area.
    return QRect((printableArea.width() - width) / 2, (printableArea.height() - height) / 2, width, height);
}

void SynchronizeViews(const ChemDoc& chemDoc, const std::vector<CViewerDoc*>& documents)
{
    // One sync command is built from this document's matrix and view size. It is executed, merged
    // and updated, on every other document; the source document itself is skipped.
    CmdSyncView sync(*chemDoc.GetMatrix(), chemDoc.GetViewSize());
    for (CViewerDoc* document : documents)
        if (&document->GetChemDoc() != &chemDoc)
            document->ExecuteCommand(&sync, true, true);
}

void SynchronizeViews(const ChemDoc& chemDoc)
{
    CViewerApp* app = GetApp();
    if (app != nullptr)
        SynchronizeViews(chemDoc, app->GetDocuments());
}
