/*
 * A two-column table whose rows are edited through delegates held in a map by control id, created
 * once with the grid as their parent. SetCell replaces a cell's item and installs the id's
 * delegate for the whole row. SetChoices and SetReadOnly then adjust that item, so they must come
 * after SetCell. A missing cell reads as read-only with empty text. Clipboard keys are handled
 * here before the table's own key handling.
 */
#include "app/dialogs/CPropertyGrid.h"

#include "app/dialogs/CGXGridColorBox.h"
#include "app/dialogs/CGXGridEditControl.h"
#include "app/dialogs/CGXGridElementBox.h"
#include "app/dialogs/CGXGridPoint3DBox.h"
#include "app/dialogs/DialogStrings.h"
#include "core/Color.h"

#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>

using Orlun_MolecularDataModel::Color;

namespace {

// A drop-down list of the cell's choices; the current text is chosen without
// regard to case.
class DropDownList : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex& index) const override
    {
        auto* list = new QComboBox(parent);
        list->addItems(index.data(CPropertyGrid::choicesRole).toStringList());
        return list;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* list = static_cast<QComboBox*>(editor);
        // Qt::MatchFixedString matches without regard to case, so a cell holding TRUE selects
        // True; with no match the list keeps its first entry.
        const int current = list->findText(index.data(Qt::EditRole).toString(), Qt::MatchFixedString);
        if (current >= 0)
            list->setCurrentIndex(current);
    }
    // Writing only a differing value means itemChanged does not fire when the user picks the same
    // value in another case.
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        const auto* list = static_cast<QComboBox*>(editor);
        // The shown text stays when the list offers none like it.
        if (list->currentIndex() >= 0 &&
            list->currentText().compare(index.data(Qt::EditRole).toString(), Qt::CaseInsensitive) != 0)
            model->setData(index, list->currentText(), Qt::EditRole);
    }
};

} // namespace

CPropertyGrid::CPropertyGrid(QWidget* parent) : QTableWidget(parent)
{
    setColumnCount(2);
    setHorizontalHeaderLabels({QString::fromStdString(LoadResourceString(DialogStringIds::propertyHeader)),
                               QString::fromStdString(LoadResourceString(DialogStringIds::valueHeader))});
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    RegisterControls();
}

void CPropertyGrid::RegisterControls()
{
    // The guard keeps repeated calls from creating a second set of delegates.
    if (!m_controls.empty())
        return;
    // Each delegate has the grid as its parent, so the grid deletes them.
    m_controls[CGXGridEditControl::controlId] = new CGXGridEditControl(this);
    m_controls[CGXGridColorBox::controlId] = new CGXGridColorBox(this);
    m_controls[CGXGridElementBox::controlId] = new CGXGridElementBox(this);
    m_controls[CGXGridPoint3DBox::controlId] = new CGXGridPoint3DBox(this);
    m_controls[dropDownListId] = new DropDownList(this);
}

QStyledItemDelegate* CPropertyGrid::GetControl(unsigned id) const
{
    const auto found = m_controls.find(id);
    return found == m_controls.end() ? nullptr : found->second;
}

void CPropertyGrid::SetCell(int row, int col, const QString& text, unsigned controlId)
{
    auto* cell = new QTableWidgetItem(text);
    setItem(row, col, cell);
    // An unknown id gives a null delegate, which removes the row's delegate and leaves the table's
    // default editing.
    setItemDelegateForRow(row, GetControl(controlId));
}

void CPropertyGrid::SetChoices(int row, int col, const QStringList& choices)
{
    if (QTableWidgetItem* cell = item(row, col))
        cell->setData(choicesRole, choices);
}

void CPropertyGrid::SetReadOnly(int row, int col, bool readOnly)
{
    QTableWidgetItem* cell = item(row, col);
    if (cell == nullptr)
        return;
    // Toggles only the editable flag and keeps the item's other flags; read-only cells get the
    // program's read-only colour, the others a default brush.
    cell->setFlags(readOnly ? cell->flags() & ~Qt::ItemIsEditable : cell->flags() | Qt::ItemIsEditable);
    const Color shade = Color::ReadOnly();
    if (readOnly)
        cell->setBackground(QColor(shade.GetR(), shade.GetG(), shade.GetB()));
    else
        cell->setBackground(QBrush());
}

bool CPropertyGrid::IsReadOnly(int row, int col) const
{
    const QTableWidgetItem* cell = item(row, col);
    // A missing item counts as read-only, so a row without a value cell is skipped when the dialog
    // applies changes.
    return cell == nullptr || !(cell->flags() & Qt::ItemIsEditable);
}

QString CPropertyGrid::GetValue(int row, int col) const
{
    const QTableWidgetItem* cell = item(row, col);
    return cell == nullptr ? QString() : cell->text();
}

void CPropertyGrid::keyPressEvent(QKeyEvent* event)
{
    const int row = currentRow();
    const int col = currentColumn();
    const bool editable = row >= 0 && col >= 0 && !IsReadOnly(row, col);
    QClipboard* clipboard = QGuiApplication::clipboard();
    // Copy clears the clipboard first, so with no current cell it ends up empty. Cut copies, then
    // empties the cell only when it is editable. Both keys are consumed either way.
    if (event == QKeySequence::Copy || event == QKeySequence::Cut) {
        clipboard->clear();
        if (row >= 0 && col >= 0)
            clipboard->setText(GetValue(row, col));
        if (event == QKeySequence::Cut && editable)
            item(row, col)->setText(QString());
        return;
    }
    // Paste replaces the whole cell text, only in an editable cell, and the key is consumed either
    // way.
    if (event == QKeySequence::Paste) {
        if (editable)
            item(row, col)->setText(clipboard->text());
        return;
    }
    // Every other key goes to the table's own handling.
    QTableWidget::keyPressEvent(event);
}
