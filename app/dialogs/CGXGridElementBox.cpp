/*
 * Answers the hot spot with the periodic-table dialog: the chosen element's name, or a null text
 * when cancelled or nothing is picked; the cell's text is not used.
 */
#include "app/dialogs/CGXGridElementBox.h"

#include "app/dialogs/CChangeElementDlg.h"
#include "datamodel/molecule/Element.h"

QString CGXGridElementBox::ChooseText(QWidget* parent, const QString& /*text*/) const
{
    CChangeElementDlg dialog(parent);
    if (dialog.exec() != QDialog::Accepted || dialog.GetElement() == nullptr)
        return QString();
    return QString::fromStdString(dialog.GetElement()->GetName());
}
