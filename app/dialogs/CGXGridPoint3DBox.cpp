/*
 * Seeds the point dialog from the first three reals in the cell's text and answers with the
 * dialog's own text, or a null text on cancel.
 */
#include "app/dialogs/CGXGridPoint3DBox.h"

#include "app/dialogs/C3DPointDlg.h"
#include "datamodel/objects/ObjectProperty.h"

using Orlun_MolecularDataModel::ObjectProperty;
using Orlun_MolecularDataModel::Point3d;

QString CGXGridPoint3DBox::ChooseText(QWidget* parent, const QString& text) const
{
    double values[3] = {0.0, 0.0, 0.0};
    ObjectProperty::ScanReals(text.toStdString(), values, 3);
    C3DPointDlg dialog(Point3d(values), parent);
    if (dialog.exec() != QDialog::Accepted)
        return QString();
    return QString::fromStdString(dialog.GetText());
}
