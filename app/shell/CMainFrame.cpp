#include "app/shell/CMainFrame.h"

#include "app/shell/CChildFrame.h"
#include "app/shell/CommandIds.h"
#include "app/shell/DocTemplate.h"
#include "app/shell/MessageBox.h"

#include <QAction>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QUrl>

#include <exception>

namespace {

// The menus as data: a row without a command is a separator.
struct MenuRow {
    const char* menu;
    unsigned id;
    const char* text;
    const char* shortcut;
};

const MenuRow menuRows[] = {
    {"&File", CommandIds::fileOpen, "&Open...\tCtrl+O", "Ctrl+O"},
    {"&File", CommandIds::fileClose, "&Close", ""},
    {"&File", 0, "", ""},
    {"&File", CommandIds::appExit, "E&xit", ""},
    {"&Edit", CommandIds::editUndo, "&Undo\tCtrl+Z", "Ctrl+Z"},
    {"&Edit", CommandIds::editRedo, "&Redo\tCtrl+Y", "Ctrl+Y"},
    {"&Edit", CommandIds::enterCommand, "E&nter Command...", ""},
    {"&Window", CommandIds::windowNew, "&New Window", ""},
};

unsigned CommandOf(const QAction* action)
{
    return action->data().toUInt();
}

std::vector<std::string> LocalFiles(const QMimeData* data)
{
    std::vector<std::string> paths;
    if (data == nullptr)
        return paths;
    for (const QUrl& url : data->urls()) {
        if (url.isLocalFile())
            paths.push_back(url.toLocalFile().toStdString());
    }
    return paths;
}

} // namespace

CMainFrame::CMainFrame(CCmdTarget* application) : m_mdiArea(new QMdiArea(this)), m_application(application)
{
    setCentralWidget(m_mdiArea);
    setWindowTitle("Calyxor");
    setAcceptDrops(true);
    resize(800, 600);
    CreateMenus();
    OnCommand(CommandIds::windowNew, [this](unsigned) { OnWindowNew(); },
              [this](CCmdUI& ui) {
                  const CChildFrame* frame = GetActiveFrame();
                  ui.Enable(frame != nullptr && frame->GetDocTemplate().CanCreateView());
              });
    m_activation = QObject::connect(m_mdiArea, &QMdiArea::subWindowActivated, m_mdiArea, [this](QMdiSubWindow*) {
        CViewerDoc::SetActiveDocument(GetActiveDocument());
    });
}

CMainFrame::~CMainFrame()
{
    // The area still activates windows while the base class closes them.
    QObject::disconnect(m_activation);
}

void CMainFrame::CreateMenus()
{
    QMenu* menu = nullptr;
    QString title;
    for (const MenuRow& row : menuRows) {
        if (menu == nullptr || title != row.menu) {
            title = row.menu;
            menu = menuBar()->addMenu(title);
            QObject::connect(menu, &QMenu::aboutToShow, menu, [this, menu] {
                for (QAction* action : menu->actions())
                    UpdateCommandUI(action);
            });
        }
        if (row.id == 0) {
            menu->addSeparator();
            continue;
        }
        QAction* action = menu->addAction(row.text);
        action->setData(row.id);
        if (*row.shortcut != '\0')
            action->setShortcut(QKeySequence(row.shortcut));
        const unsigned id = row.id;
        QObject::connect(action, &QAction::triggered, this, [this, id] { RunCommand(id); });
    }
}

CChildFrame* CMainFrame::GetActiveFrame() const
{
    // The current window stays current while the main window is inactive. A
    // window being destroyed is current until its base class is done, and is
    // no child frame any more.
    return dynamic_cast<CChildFrame*>(m_mdiArea->currentSubWindow());
}

CViewerDoc* CMainFrame::GetActiveDocument() const
{
    const CChildFrame* frame = GetActiveFrame();
    return frame != nullptr ? frame->GetDocument() : nullptr;
}

bool CMainFrame::OnCmdMsg(unsigned id, CCmdUI* ui)
{
    if (CChildFrame* frame = GetActiveFrame(); frame != nullptr && frame->OnCmdMsg(id, ui))
        return true;
    if (CCmdTarget::OnCmdMsg(id, ui))
        return true;
    return m_application != nullptr && m_application->OnCmdMsg(id, ui);
}

bool CMainFrame::RunCommand(unsigned id)
{
    try {
        return OnCmdMsg(id, nullptr);
    } catch (const std::exception& error) {
        // Escaping into the event loop would end the program.
        ShowMessage(error.what());
        return true;
    }
}

void CMainFrame::UpdateCommandUI(QAction* action)
{
    const unsigned id = CommandOf(action);
    if (id == 0)
        return;
    CCmdUI ui(id);
    if (!OnCmdMsg(id, &ui))
        ui.Enable(false);
    if (ui.m_enabled)
        action->setEnabled(*ui.m_enabled);
    if (ui.m_checked) {
        action->setCheckable(true);
        action->setChecked(*ui.m_checked);
    }
    if (ui.m_text)
        action->setText(QString::fromStdString(*ui.m_text));
}

void CMainFrame::UpdateAllCommandUI()
{
    for (QAction* action : findChildren<QAction*>())
        UpdateCommandUI(action);
}

QAction* CMainFrame::FindAction(unsigned id) const
{
    for (QAction* action : findChildren<QAction*>()) {
        if (CommandOf(action) == id)
            return action;
    }
    return nullptr;
}

void CMainFrame::OnWindowNew()
{
    CChildFrame* frame = GetActiveFrame();
    if (frame != nullptr && frame->GetDocument() != nullptr)
        frame->GetDocTemplate().CreateNewFrame(*frame->GetDocument(), *m_mdiArea);
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (m_closeCheck && !m_closeCheck()) {
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void CMainFrame::dragEnterEvent(QDragEnterEvent* event)
{
    if (!LocalFiles(event->mimeData()).empty())
        event->acceptProposedAction();
}

void CMainFrame::dropEvent(QDropEvent* event)
{
    const std::vector<std::string> paths = LocalFiles(event->mimeData());
    if (paths.empty() || !m_fileOpener)
        return;
    event->acceptProposedAction();
    for (const std::string& path : paths)
        m_fileOpener(path);
}
