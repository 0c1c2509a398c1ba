/*
 * Reads a URL typed into a dialog, either as a new document or pasted into a target document, and
 * keeps a last URL and a URL history shared by all dialogs for the program's run. The static
 * functions strip passwords before storing and compare entries without case; showEvent fills the
 * combo box from the last URL and then the history. OnOK stores the URL, calls Read, and only on
 * success moves the URL to the front of the history and accepts. While Read runs, a ReadPump holds
 * back timer and socket events outside the dialog, and a wait hook lets the dialog's events run
 * and turns Cancel into a thrown CURLException. The read goes to the target's import command, else
 * a set opener, else the application.
 */
#include "app/dialogs/COpenLocationDlg.h"

#include "app/dialogs/DialogStrings.h"
#include "app/shell/ApplicationServices.h"
#include "app/shell/CViewerApp.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/MessageBox.h"
#include "commands/CmdImport.h"
#include "import/url/CURLException.h"
#include "import/url/URLSettings.h"

#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

#include <algorithm>
#include <functional>

namespace {

// A function-local static, so every dialog sees one value, built on first use.
std::string& LastUrl()
{
    static std::string url;
    return url;
}

// Empty until SetDocumentOpener gives one; while empty, Read falls back to the application.
COpenLocationDlg::DocumentOpener& Opener()
{
    static COpenLocationDlg::DocumentOpener opener;
    return opener;
}

bool SameWithoutCase(const std::string& a, const std::string& b)
{
    return QString::fromStdString(a).compare(QString::fromStdString(b), Qt::CaseInsensitive) == 0;
}

// While a URL is read the dialog's own events run, so that it paints and
// Cancel works; timers and sockets elsewhere wait, since they could close
// the document being read into.
class ReadPump : public QObject {
public:
    // Installed on the application object so it sees every object's events; the destructor removes
    // it, so filtering lasts exactly as long as the pump.
    explicit ReadPump(QWidget& dialog) : m_dialog(dialog) { qApp->installEventFilter(this); }
    ~ReadPump() override { qApp->removeEventFilter(this); }

    // Swallows only timer and socket events whose receiver is neither the dialog nor one of its
    // descendants, found by walking the parent chain; a timer on the combo box still runs.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if (type != QEvent::Timer && type != QEvent::SockAct && type != QEvent::SockClose)
            return false;
        for (QObject* object = watched; object != nullptr; object = object->parent())
            if (object == &m_dialog)
                return false;
        return true;
    }

private:
    QWidget& m_dialog;
};

// The URL layer's wait hook for one read, restored however the read ends.
class WaitHookScope {
public:
    // Saves the previous hook and restores it in the destructor, so the scope's end undoes the
    // swap even when the hook throws; copying is deleted so only one restore happens.
    explicit WaitHookScope(std::function<void()> hook) : m_saved(URLSettings::waitHook)
    {
        URLSettings::waitHook = std::move(hook);
    }
    ~WaitHookScope() { URLSettings::waitHook = m_saved; }
    WaitHookScope(const WaitHookScope&) = delete;
    WaitHookScope& operator=(const WaitHookScope&) = delete;

private:
    std::function<void()> m_saved;
};

} // namespace

COpenLocationDlg::COpenLocationDlg(QWidget* parent) : COpenLocationDlg(nullptr, parent) {}

// m_pasting is fixed here, while m_target is a QPointer that turns null when the document goes,
// which Read checks before pasting.
COpenLocationDlg::COpenLocationDlg(CViewerDoc* target, QWidget* parent)
    : CSmartDialog(templateId, parent), m_target(target), m_pasting(target != nullptr), m_url(new QComboBox)
{
    setWindowTitle(target != nullptr ? QString::fromStdString(LoadResourceString(DialogStringIds::pasteFromLocation))
                                     : QString("Open Network Document"));
    setMinimumSize(440, 120);
    m_url->setEditable(true);
    m_url->setObjectName("1115");
    m_url->setMinimumContentsLength(48);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    m_ok = buttons->button(QDialogButtonBox::Ok);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel("&Uniform Resource Locator:"));
    layout->addWidget(m_url);
    layout->addWidget(buttons);
    connect(buttons, &QDialogButtonBox::accepted, this, &COpenLocationDlg::OnOK);
    connect(buttons, &QDialogButtonBox::rejected, this, &COpenLocationDlg::reject);
    // OK stays disabled while the edit text is empty.
    connect(m_url, &QComboBox::editTextChanged, this, [this](const QString& text) { m_ok->setEnabled(!text.isEmpty()); });
    // Closing the target sets m_cancelRequested so a running read's hook throws, and calls
    // QDialog::reject directly because the override only sets a flag while reading.
    if (target != nullptr)
        connect(target, &QObject::destroyed, this, [this] {
            m_cancelRequested = true;
            QDialog::reject();
        });
}

void COpenLocationDlg::GetHistory(std::vector<std::string>& history)
{
    history = GetUrlHistory();
}

// Duplicates are kept as given; only passwords are stripped.
void COpenLocationDlg::SetHistory(const std::vector<std::string>& history)
{
    std::vector<std::string> kept;
    for (const std::string& url : history)
        kept.push_back(WithoutPassword(url));
    if (kept.empty())
        kept.push_back(LoadResourceString(DialogStringIds::defaultUrl));
    SetUrlHistory(kept);
}

void COpenLocationDlg::AddToHistory(const std::string& url, bool moveToFront)
{
    const std::string entry = WithoutPassword(url);
    std::vector<std::string> history = GetUrlHistory();
    const auto found = std::find_if(history.begin(), history.end(),
                                    [&](const std::string& known) { return SameWithoutCase(known, entry); });
    if (moveToFront) {
        if (found != history.end())
            history.erase(found);
        history.insert(history.begin(), entry);
    } else if (found == history.end()) {
        history.push_back(entry);
    }
    SetUrlHistory(history);
}

const std::string& COpenLocationDlg::GetLastUrl()
{
    return LastUrl();
}

void COpenLocationDlg::SetLastUrl(const std::string& url)
{
    LastUrl() = url;
}

std::string COpenLocationDlg::WithoutPassword(const std::string& url)
{
    const size_t scheme = url.find("://");
    if (scheme == std::string::npos)
        return url;
    const size_t start = scheme + 3;
    // End of the authority: the first '/', '?' or '#' after the scheme, or the length when none,
    // since min clamps npos.
    const size_t end = std::min(url.find_first_of("/?#", start), url.size());
    // Searching back from end - 1 ignores any '@' in the path or query and takes the last one in
    // the authority.
    const size_t at = url.rfind('@', end - 1);
    if (at == std::string::npos || at < start || end == start)
        return url;
    const size_t colon = url.find(':', start);
    // A first colon after the '@' belongs to the host (a port), so there is no password to drop.
    if (colon == std::string::npos || colon > at)
        return url;
    return url.substr(0, colon) + url.substr(at);
}

void COpenLocationDlg::SetDocumentOpener(DocumentOpener opener)
{
    Opener() = std::move(opener);
}

void COpenLocationDlg::showEvent(QShowEvent* event)
{
    CSmartDialog::showEvent(event);
    // Only a show from the program refills the box; a spontaneous show from the window system
    // keeps what the user typed.
    if (event->spontaneous())
        return;
    const std::vector<std::string> history = GetUrlHistory();
    std::string current = LastUrl();
    if (current.empty() && !history.empty())
        current = history.front();
    m_url->clear();
    if (!current.empty())
        m_url->addItem(QString::fromStdString(current));
    for (const std::string& url : history)
        if (!SameWithoutCase(url, current))
            m_url->addItem(QString::fromStdString(url));
    m_url->setEditText(QString::fromStdString(current));
    m_ok->setEnabled(!current.empty());
}

void COpenLocationDlg::reject()
{
    // During a read this only flags; the wait hook throws on its next call and Read returns false,
    // so the dialog stays open.
    if (m_reading)
        m_cancelRequested = true;
    else
        QDialog::reject();
}

void COpenLocationDlg::OnOK()
{
    const std::string url = m_url->currentText().toStdString();
    // The hook processes events during a read, so a second OK could arrive; it is ignored.
    if (url.empty() || m_reading)
        return;
    // Stored before reading, so even a failed URL is offered next time; the history takes it only
    // on success.
    LastUrl() = url;
    if (Read(url)) {
        AddToHistory(url, true);
        accept();
    }
}

bool COpenLocationDlg::Read(const std::string& url)
{
    m_reading = true;
    m_cancelRequested = false;
    m_ok->setEnabled(false);
    bool ok = false;
    {
        // Pump, hook and wait cursor live in this inner block, so all three are undone before
        // m_reading is cleared.
        ReadPump pump(*this);
        const WaitHookScope hook([this] {
            // Runs the dialog's own events for up to 50 ms per wait, so it repaints and a Cancel
            // click reaches reject.
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            if (m_cancelRequested)
                throw CURLException(-1, "Cancelled");
        });
        CWaitCursor wait;
        if (m_pasting) {
            // A paste whose document has closed reads nothing.
            if (m_target != nullptr) {
                CmdImport command(m_target->GetMoleculeIO(), url.c_str(), CmdImport::pasteFrom);
                ok = m_target->ExecuteCommand(&command, false, true);
                // A note from the import is shown only when the command succeeded.
                if (const std::string note = command.GetErrorMessage(); ok && !note.empty())
                    ShowMessage(CViewerDoc::ReadNoteText(url, note));
            }
        } else if (Opener()) {
            ok = Opener()(url);
        } else if (CViewerApp* app = GetApp()) {
            // The application succeeds when it returns a document; without an application ok stays
            // false.
            ok = app->OpenDocumentFile(url) != nullptr;
        }
    }
    m_reading = false;
    m_ok->setEnabled(!m_url->currentText().isEmpty());
    // A Cancel pressed during the read makes the result false even if the read finished, so OnOK
    // neither accepts nor records the URL.
    return ok && !m_cancelRequested;
}
