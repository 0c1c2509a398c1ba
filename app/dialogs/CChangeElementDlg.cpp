/*
 * Turns the periodic table into an element picker. Button 1 becomes OK and stays enabled only
 * while the last click found an element. Button 3 becomes Cancel, which clears the choice before
 * rejecting.
 */
#include "app/dialogs/CChangeElementDlg.h"

#include "datamodel/molecule/Element.h"

#include <QPushButton>

namespace {

const char* const changeElement = "Change Element";
const char* const changeElementTo = "Change Element To ";

} // namespace

CChangeElementDlg::CChangeElementDlg(QWidget* parent) : CPeriodicTable(parent)
{
    setWindowTitle(changeElement);
    GetButton(1)->setText("OK");
    GetButton(1)->setEnabled(false);
    GetButton(3)->setText("Cancel");
    connect(GetButton(3), &QPushButton::clicked, this, &CChangeElementDlg::OnCancel);
}

void CChangeElementDlg::OnElementClicked(unsigned id)
{
    // An id that FindElement does not resolve clears the choice, so OK is disabled again and the
    // title loses the element's name.
    m_element = FindElement(id);
    if (m_element != nullptr)
        setWindowTitle(QString::fromStdString(changeElementTo + m_element->GetName()));
    else
        setWindowTitle(changeElement);
    GetButton(1)->setEnabled(m_element != nullptr);
}

void CChangeElementDlg::OnElementDoubleClicked(unsigned id)
{
    OnElementClicked(id);
    accept();
}

void CChangeElementDlg::OnCancel()
{
    m_element = nullptr;
    reject();
}
