/*
 * Edits the main window's toolbars: it lists them with visibility check boxes, creates, renames
 * and deletes them, and edits the buttons of the selected one. Each row keeps its toolbar's
 * command number under Qt::UserRole, and every lookup of the selection goes through that number,
 * so FillToolbars can rebuild the rows at any time. A button edit passes a changed copy of the
 * toolbar's command list to the main window's SetToolbarCommands, then FillButtons shows the
 * result. Toolbars numbered 0 are never listed.
 */
#include "app/shell/CCustomizeDlg.h"

#include "app/shell/CMainFrame.h"
#include "app/shell/CQRTToolBar.h"
#include "app/shell/CommandIcons.h"
#include "app/shell/ToolbarStates.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QInputDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include <algorithm>

namespace {

// The range is inclusive; only toolbars numbered firstUser through lastUser can be deleted.
bool IsUserToolbar(const CQRTToolBar& toolbar)
{
    return toolbar.GetCommandNumber() >= ToolbarStates::firstUser &&
           toolbar.GetCommandNumber() <= ToolbarStates::lastUser;
}

} // namespace

CCustomizeDlg::CCustomizeDlg(CMainFrame& frame, QWidget* parent)
    : QDialog(parent), m_frame(frame), m_toolbars(new QListWidget(this)), m_buttons(new QListWidget(this)),
      m_commands(new QComboBox(this))
{
    setWindowTitle("Customize");
    // The combo box offers only the main window's menu commands, with each id as item data, and
    // AddButton checks that list again.
    for (const CMainFrame::MenuCommand& command : m_frame.GetMenuCommands())
        m_commands->addItem(CommandIcon(command.id), QString::fromStdString(command.text), command.id);

    auto* newToolbar = new QPushButton("&New...", this);
    auto* rename = new QPushButton("&Rename...", this);
    auto* remove = new QPushButton("&Delete", this);
    auto* add = new QPushButton("&Add", this);
    auto* removeButton = new QPushButton("Re&move", this);
    auto* up = new QPushButton("Move &Up", this);
    auto* down = new QPushButton("Move Do&wn", this);
    auto* close = new QDialogButtonBox(QDialogButtonBox::Close, this);

    auto* layout = new QGridLayout(this);
    layout->addWidget(new QLabel("Toolbars:", this), 0, 0);
    layout->addWidget(m_toolbars, 1, 0, 4, 1);
    layout->addWidget(newToolbar, 1, 1);
    layout->addWidget(rename, 2, 1);
    layout->addWidget(remove, 3, 1);
    layout->addWidget(new QLabel("Buttons:", this), 0, 2);
    layout->addWidget(m_buttons, 1, 2, 4, 1);
    layout->addWidget(removeButton, 1, 3);
    layout->addWidget(up, 2, 3);
    layout->addWidget(down, 3, 3);
    layout->addWidget(m_commands, 5, 2);
    layout->addWidget(add, 5, 3);
    layout->addWidget(close, 6, 0, 1, 4);

    // A row change refills the button list, and a check box change shows or hides that row's
    // toolbar.
    connect(m_toolbars, &QListWidget::currentRowChanged, this, [this] { FillButtons(); });
    connect(m_toolbars, &QListWidget::itemChanged, this, [this](QListWidgetItem* item) { OnToolbarChecked(item); });
    connect(newToolbar, &QPushButton::clicked, this, [this] { AskNewToolbar(); });
    connect(rename, &QPushButton::clicked, this, [this] { AskRename(); });
    connect(remove, &QPushButton::clicked, this, [this] { DeleteToolbar(); });
    connect(add, &QPushButton::clicked, this, [this] { AddButton(m_commands->currentData().toUInt()); });
    connect(removeButton, &QPushButton::clicked, this, [this] { RemoveButton(m_buttons->currentRow()); });
    connect(up, &QPushButton::clicked, this, [this] { MoveButton(m_buttons->currentRow(), true); });
    connect(down, &QPushButton::clicked, this, [this] { MoveButton(m_buttons->currentRow(), false); });
    connect(close, &QDialogButtonBox::rejected, this, &QDialog::reject);
    FillToolbars();
}

CQRTToolBar* CCustomizeDlg::GetSelectedToolbar() const
{
    const QListWidgetItem* item = m_toolbars->currentItem();
    // Null when no row is selected or when no toolbar has the row's number any longer.
    return item != nullptr ? FindToolbar(item->data(Qt::UserRole).toUInt()) : nullptr;
}

void CCustomizeDlg::SelectToolbar(const CQRTToolBar& toolbar)
{
    for (int row = 0; row < m_toolbars->count(); ++row) {
        if (m_toolbars->item(row)->data(Qt::UserRole).toUInt() == toolbar.GetCommandNumber())
            m_toolbars->setCurrentRow(row);
    }
}

CQRTToolBar* CCustomizeDlg::NewToolbar(const std::string& name)
{
    // An empty name, or a name already in use, gives null and creates nothing.
    if (name.empty() || FindToolbar(name) != nullptr)
        return nullptr;
    CQRTToolBar* toolbar = m_frame.CreateNewToolbar(name);
    if (toolbar == nullptr)
        return nullptr;
    // Shown before the refill, so its row starts checked.
    toolbar->show();
    FillToolbars();
    SelectToolbar(*toolbar);
    return toolbar;
}

bool CCustomizeDlg::RenameToolbar(const std::string& name)
{
    CQRTToolBar* toolbar = GetSelectedToolbar();
    // Keeps at most maxNameBytes bytes, and the clash test uses this shortened name. Renaming a
    // toolbar to its own name therefore succeeds, while another toolbar's name fails.
    const std::string kept = name.substr(0, ToolbarStates::maxNameBytes);
    const CQRTToolBar* holder = FindToolbar(kept);
    if (toolbar == nullptr || kept.empty() || (holder != nullptr && holder != toolbar))
        return false;
    toolbar->setWindowTitle(QString::fromStdString(kept));
    RegisterToolbar(*toolbar, kept, toolbar->GetCommandNumber());
    FillToolbars();
    SelectToolbar(*toolbar);
    return true;
}

bool CCustomizeDlg::DeleteToolbar()
{
    CQRTToolBar* toolbar = GetSelectedToolbar();
    if (toolbar == nullptr || !IsUserToolbar(*toolbar))
        return false;
    delete toolbar;
    // The refill finds no row with the deleted toolbar's number, so it selects row 0.
    FillToolbars();
    return true;
}

void CCustomizeDlg::ShowToolbar(bool show)
{
    if (CQRTToolBar* toolbar = GetSelectedToolbar())
        toolbar->setVisible(show);
    // Refills so the row's check box matches the new visibility.
    FillToolbars();
}

bool CCustomizeDlg::AddButton(unsigned command)
{
    CQRTToolBar* toolbar = GetSelectedToolbar();
    const std::vector<CMainFrame::MenuCommand> known = m_frame.GetMenuCommands();
    // A command absent from the menus is refused; one already on the toolbar is accepted and
    // appears twice.
    const bool inMenus = std::any_of(known.begin(), known.end(),
                                     [command](const CMainFrame::MenuCommand& row) { return row.id == command; });
    if (toolbar == nullptr || !inMenus)
        return false;
    std::vector<unsigned> commands = toolbar->GetCommands();
    commands.push_back(command);
    m_frame.SetToolbarCommands(*toolbar, commands);
    FillButtons();
    return true;
}

void CCustomizeDlg::RemoveButton(int index)
{
    CQRTToolBar* toolbar = GetSelectedToolbar();
    if (toolbar == nullptr)
        return;
    std::vector<unsigned> commands = toolbar->GetCommands();
    // An index outside the command list, such as -1 when no button row is selected, changes
    // nothing.
    if (index < 0 || index >= static_cast<int>(commands.size()))
        return;
    commands.erase(commands.begin() + index);
    m_frame.SetToolbarCommands(*toolbar, commands);
    FillButtons();
}

void CCustomizeDlg::MoveButton(int index, bool up)
{
    CQRTToolBar* toolbar = GetSelectedToolbar();
    if (toolbar == nullptr)
        return;
    std::vector<unsigned> commands = toolbar->GetCommands();
    const int other = up ? index - 1 : index + 1;
    const int count = static_cast<int>(commands.size());
    // With commands [a, b, c], index 1 up swaps them to [b, a, c] and selects row 0. Index 0 up or
    // index 2 down puts other outside 0..2 and changes nothing.
    if (index < 0 || index >= count || other < 0 || other >= count)
        return;
    std::swap(commands[index], commands[other]);
    m_frame.SetToolbarCommands(*toolbar, commands);
    FillButtons();
    // Selects the row again after FillButtons has cleared the list, so repeated clicks keep moving
    // the same command.
    m_buttons->setCurrentRow(other);
}

void CCustomizeDlg::FillToolbars()
{
    // Remembers the selection by command number, or 0 when there is none, so it survives the
    // rebuild.
    const unsigned selected = m_toolbars->currentItem() != nullptr
                                  ? m_toolbars->currentItem()->data(Qt::UserRole).toUInt()
                                  : 0;
    // Blocks signals during the rebuild, so setting check states does not reach OnToolbarChecked
    // and row changes do not refill the buttons once per row. FillButtons runs once at the end
    // instead.
    const QSignalBlocker blocker(m_toolbars);
    m_toolbars->clear();
    for (const CQRTToolBar* toolbar : GetToolbars()) {
        if (toolbar->GetCommandNumber() == 0)
            continue;
        auto* item = new QListWidgetItem(QString::fromStdString(toolbar->GetToolbarName()), m_toolbars);
        item->setData(Qt::UserRole, toolbar->GetCommandNumber());
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(toolbar->isHidden() ? Qt::Unchecked : Qt::Checked);
        if (toolbar->GetCommandNumber() == selected)
            m_toolbars->setCurrentItem(item);
    }
    // When the remembered toolbar is gone or nothing was selected, the first row is taken.
    if (m_toolbars->currentItem() == nullptr && m_toolbars->count() > 0)
        m_toolbars->setCurrentRow(0);
    FillButtons();
}

void CCustomizeDlg::FillButtons()
{
    m_buttons->clear();
    const CQRTToolBar* toolbar = GetSelectedToolbar();
    if (toolbar == nullptr)
        return;
    for (const QAction* action : toolbar->actions()) {
        if (!action->isSeparator())
            m_buttons->addItem(new QListWidgetItem(action->icon(), action->text()));
    }
}

void CCustomizeDlg::OnToolbarChecked(QListWidgetItem* item)
{
    // Looks the toolbar up by the row's number, so a row whose toolbar is gone changes nothing.
    if (CQRTToolBar* toolbar = FindToolbar(item->data(Qt::UserRole).toUInt()))
        toolbar->setVisible(item->checkState() == Qt::Checked);
}

void CCustomizeDlg::AskNewToolbar()
{
    bool ok = false;
    const QString name = QInputDialog::getText(this, "New Toolbar", "Toolbar name:", QLineEdit::Normal, {}, &ok);
    // Cancel leaves ok false. A refused name is dropped without a message, because NewToolbar's
    // result is ignored.
    if (ok)
        NewToolbar(name.toStdString());
}

void CCustomizeDlg::AskRename()
{
    const CQRTToolBar* toolbar = GetSelectedToolbar();
    if (toolbar == nullptr)
        return;
    bool ok = false;
    const QString name = QInputDialog::getText(this, "Rename Toolbar", "Toolbar name:", QLineEdit::Normal,
                                               QString::fromStdString(toolbar->GetToolbarName()), &ok);
    if (ok)
        RenameToolbar(name.toStdString());
}
