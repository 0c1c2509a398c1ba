/*
 * Shows a point's three coordinates in numeric edits, one form row per axis, above OK and Cancel
 * buttons that accept or reject the dialog. The edits are filled from the point once, at
 * construction, and GetText reads back whatever they hold, so the caller reads the result after
 * the dialog is accepted.
 */
#include "app/dialogs/C3DPointDlg.h"

#include "app/dialogs/CNumericEdit.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

using Orlun_MolecularDataModel::Point3d;

C3DPointDlg::C3DPointDlg(const Point3d& point, QWidget* parent) : QDialog(parent)
{
    setWindowTitle("3D Point");
    auto* fields = new QFormLayout;
    static const char* const labels[3] = {"X:", "Y:", "Z:"};
    static const char* const ids[3] = {"1223", "1224", "1225"};
    const double values[3] = {point.GetX(), point.GetY(), point.GetZ()};
    // Index 0, 1 and 2 pair the label, object name and coordinate of one axis, so X always lands
    // in m_edits[0].
    for (int axis = 0; axis < 3; ++axis) {
        m_edits[axis] = new CNumericEdit(0.0, precision, true);
        m_edits[axis]->setObjectName(ids[axis]);
        m_edits[axis]->SetValue(values[axis]);
        fields->addRow(labels[axis], m_edits[axis]);
    }
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addWidget(buttons);
}

std::string C3DPointDlg::GetText() const
{
    // Joins the texts as the edits show them, not reparsed values; edits showing "1.5", "2" and
    // "-3" give "1.5 2 -3".
    return m_edits[0]->GetText() + " " + m_edits[1]->GetText() + " " + m_edits[2]->GetText();
}
