/*
 * Keeps one modeless command box and a command history that lasts for the whole run, both in
 * file-level state. ShowEnterCommandDialog builds the box on request. The box fills its combo box
 * from lastCommand and the history. Apply passes the edit text to RunCommand, which builds a
 * command through CommandRegistry and runs it on the active document. A command that runs moves
 * its line to the front of both the history and the combo box, and result text is cut to
 * maxResultLength bytes before it is shown. SetDocumentSource changes where the active document
 * comes from.
 */
#include "app/shell/CEnterCommandDlg.h"

#include "app/shell/ApplicationServices.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/CommandRegistry.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

using namespace Orlun_MolecularDataModel;

// Set on every Apply, whether or not the command ran, so a reopened box starts from the last line
// tried.
std::string CEnterCommandDlg::lastCommand;

namespace {

// Most recent first; OnApply keeps at most one entry for each line, as SameText compares them.
std::vector<std::string> commandHistory;
// The box now open; its destructor clears this, so the next ShowEnterCommandDialog with create
// builds a new box.
CEnterCommandDlg* openDialog = nullptr;
std::function<CViewerDoc*()> documentSource;

CViewerDoc* ActiveDocument()
{
    // Every enable check and every run goes through here, so a set source also decides when Apply
    // is enabled.
    return documentSource ? documentSource() : GetActiveDocument();
}

bool SameText(const std::string& a, const std::string& b)
{
    // Two lines count as the same when their ToKeyword forms are equal, both for the history and
    // for the first fill of the combo box.
    return CommandRegistry::ToKeyword(a) == CommandRegistry::ToKeyword(b);
}

} // namespace

CEnterCommandDlg* CEnterCommandDlg::ShowEnterCommandDialog(bool create)
{
    if (create && openDialog == nullptr) {
        openDialog = new CEnterCommandDlg(GetMainWindow());
        openDialog->show();
    }
    return openDialog;
}

void CEnterCommandDlg::SetHistory(const std::vector<std::string>& history)
{
    commandHistory = history;
}

void CEnterCommandDlg::GetHistory(std::vector<std::string>& history)
{
    history = commandHistory;
}

void CEnterCommandDlg::SetDocumentSource(std::function<CViewerDoc*()> source)
{
    documentSource = std::move(source);
}

std::string CEnterCommandDlg::CutResult(const std::string& text)
{
    if (text.size() <= maxResultLength)
        return text;
    // Example: if a three-byte character starts at byte 32764, byte 32765 is a continuation byte,
    // so end steps back to 32764 and the result keeps 32764 bytes, dropping that whole character.
    std::size_t end = maxResultLength;
    // Back over continuation bytes to the start of the character cut in two.
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80)
        --end;
    return text.substr(0, end);
}

CEnterCommandDlg::CEnterCommandDlg(QWidget* parent)
    : QDialog(parent), m_command(new QComboBox), m_results(new QPlainTextEdit), m_apply(new QPushButton("Apply"))
{
    setWindowTitle("Enter Command");
    // Deleted once closed; the destructor then clears openDialog.
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    m_command->setEditable(true);
    // The combo box never adds typed lines by itself; OnApply adds a line only after its command
    // has run.
    m_command->setInsertPolicy(QComboBox::NoInsert);
    m_results->setReadOnly(true);
    // Enter in the command field presses Apply.
    m_apply->setDefault(true);

    auto* commandGroup = new QGroupBox("Command");
    (new QVBoxLayout(commandGroup))->addWidget(m_command);
    auto* resultsGroup = new QGroupBox("Results");
    (new QVBoxLayout(resultsGroup))->addWidget(m_results);
    auto* buttons = new QDialogButtonBox;
    buttons->addButton(m_apply, QDialogButtonBox::ApplyRole);
    QPushButton* close = buttons->addButton(QDialogButtonBox::Close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(commandGroup);
    layout->addWidget(resultsGroup);
    layout->addWidget(buttons);

    connect(m_apply, &QPushButton::clicked, this, [this] { OnApply(); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    // Esc ends the box as Close does.
    connect(this, &QDialog::finished, this, &QObject::deleteLater);
    connect(m_command, &QComboBox::editTextChanged, this, [this] { UpdateCommandUI(); });
    // Choosing a history entry puts its text in the edit field and checks Apply again.
    connect(m_command, &QComboBox::activated, this, [this](int index) {
        m_command->setEditText(m_command->itemText(index));
        UpdateCommandUI();
    });
    FillCommandBox();
}

CEnterCommandDlg::~CEnterCommandDlg()
{
    if (openDialog == this)
        openDialog = nullptr;
}

bool CEnterCommandDlg::event(QEvent* event)
{
    if (event->type() == QEvent::WindowActivate)
        UpdateCommandUI();
    return QDialog::event(event);
}

void CEnterCommandDlg::FillCommandBox()
{
    m_command->clear();
    // The first item is lastCommand, else the newest history line, else exampleCommand; history
    // lines that SameText matches with it are left out, so it appears once.
    std::string initial = lastCommand;
    if (initial.empty())
        initial = commandHistory.empty() ? exampleCommand : commandHistory.front();
    m_command->addItem(QString::fromStdString(initial));
    for (const std::string& entry : commandHistory)
        if (!SameText(entry, initial))
            m_command->addItem(QString::fromStdString(entry));
    m_command->setEditText(QString::fromStdString(initial));
    // Selected, so that typing replaces the whole line.
    m_command->lineEdit()->selectAll();
    UpdateCommandUI();
}

void CEnterCommandDlg::UpdateCommandUI()
{
    m_apply->setEnabled(ActiveDocument() != nullptr && !m_command->currentText().isEmpty());
}

void CEnterCommandDlg::OnApply()
{
    const std::string line = m_command->currentText().toStdString();
    lastCommand = line;
    if (RunCommand(line)) {
        // Older copies of the line are removed before it is put first, so the history holds it
        // once, at the front.
        std::erase_if(commandHistory, [&line](const std::string& entry) { return SameText(entry, line); });
        commandHistory.insert(commandHistory.begin(), line);
        const QString text = QString::fromStdString(line);
        // MatchFixedString ignores case, so an item that differs only in case is replaced too;
        // only the first match is removed.
        if (const int found = m_command->findText(text, Qt::MatchFixedString); found >= 0)
            m_command->removeItem(found);
        m_command->insertItem(0, text);
        m_command->setCurrentIndex(0);
        m_command->setEditText(text);
    }
    // Done on failure as well, so the line can be corrected at once.
    m_command->lineEdit()->selectAll();
    m_command->setFocus();
}

bool CEnterCommandDlg::RunCommand(const std::string& line)
{
    CViewerDoc* doc = ActiveDocument();
    // Without a document nothing runs and the previous results stay.
    if (doc == nullptr)
        return false;
    m_results->clear();
    // The unique_ptr owns the created command and deletes it when RunCommand returns.
    std::unique_ptr<Command> command(CommandRegistry::GetCommandRegistry()->CreateFromLine(line.c_str()));
    if (command == nullptr) {
        ShowResult("## Command Failed ##\r\nCould not find command");
        return false;
    }
    const bool ok = doc->ExecuteCommand(command.get(), false, true);
    if (ok)
        ShowResult(command->GetResultString("\r\n"));
    else
        ShowResult("## Command Failed ##\r\n" + command->GetErrorString("\r\n"));
    return ok;
}

void CEnterCommandDlg::ShowResult(const std::string& text)
{
    // Cut first: the field need never hold what it will not show.
    m_results->setPlainText(QString::fromStdString(CutResult(text)));
}
