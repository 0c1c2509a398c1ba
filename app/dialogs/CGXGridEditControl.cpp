/*
 * Edits a grid cell in a frameless one-line edit that sits flush in the cell.
 */
#include "app/dialogs/CGXGridEditControl.h"

#include <QLineEdit>

QWidget* CGXGridEditControl::createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const
{
    auto* edit = new QLineEdit(parent);
    edit->setFrame(false);
    return edit;
}
