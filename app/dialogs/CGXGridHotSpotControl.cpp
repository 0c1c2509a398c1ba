/*
 * Pairs a frameless line edit with a "..." tool button as a cell's editor, and moves the cell's
 * edit-role text into and out of that edit. Pressing the button runs the subclass's chooser on the
 * current text and commits its answer at once unless the chooser returns a null text.
 */
#include "app/dialogs/CGXGridHotSpotControl.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QToolButton>

CGXGridHotSpotEdit::CGXGridHotSpotEdit(QWidget* parent)
    : QWidget(parent), m_edit(new QLineEdit), m_hotSpot(new QToolButton)
{
    m_edit->setFrame(false);
    m_hotSpot->setText("...");
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_edit, 1);
    layout->addWidget(m_hotSpot);
    // Focus given to the composite editor goes to the edit, so typing reaches it.
    setFocusProxy(m_edit);
}

QWidget* CGXGridHotSpotControl::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* editor = new CGXGridHotSpotEdit(parent);
    connect(editor->GetHotSpot(), &QToolButton::clicked, editor, [this, editor] {
        const QString text = ChooseText(editor, editor->GetEdit()->text());
        if (text.isNull())
            return;
        editor->GetEdit()->setText(text);
        // Stored at once, as if the user had ended editing.
        emit const_cast<CGXGridHotSpotControl*>(this)->commitData(editor);
    });
    return editor;
}

void CGXGridHotSpotControl::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    static_cast<CGXGridHotSpotEdit*>(editor)->GetEdit()->setText(index.data(Qt::EditRole).toString());
}

void CGXGridHotSpotControl::setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const
{
    model->setData(index, static_cast<CGXGridHotSpotEdit*>(editor)->GetEdit()->text(), Qt::EditRole);
}

void CGXGridHotSpotControl::updateEditorGeometry(QWidget* editor, const QStyleOptionViewItem& option,
                                                 const QModelIndex&) const
{
    editor->setGeometry(option.rect);
}
