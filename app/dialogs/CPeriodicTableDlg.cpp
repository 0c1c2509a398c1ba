/*
 * Turns the periodic table into an editor for element colours and van der Waals radii held by the
 * process-wide element factory. A click opens a properties dialog and writes the accepted values
 * straight into the factory. Reset restores the factory's data after asking, and each of these
 * sets the changed flag. ApplyElementChanges brings a document's display up to date.
 * SaveElementData and LoadElementData carry each element's colour and both radii through QSettings
 * in one section.
 */
#include "app/dialogs/CPeriodicTableDlg.h"

#include "app/dialogs/CElementButton.h"
#include "app/dialogs/CElementPropertiesDlg.h"
#include "app/dialogs/DialogStrings.h"
#include "app/shell/ApplicationServices.h"
#include "app/shell/CViewerDoc.h"
#include "commands/CmdSetElementColor.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/ElementFactory.h"
#include "datamodel/objects/ChemDoc.h"
#include "platform/NumberText.h"

#include <QPushButton>
#include <QSettings>

#include <algorithm>
#include <cmath>

using namespace Orlun_MolecularDataModel;

namespace {

// The trailing slash makes QSettings treat this as a group, giving keys such as "Periodic
// Table/Element #6".
const char* const section = "Periodic Table/";

QString ElementKey(int type)
{
    return QString::fromStdString(NumberText::Format("%sElement #%d", section, type));
}

// Five numbers "r g b covalent vdw", each finite; false otherwise.
bool ParseElementValue(const std::string& text, double (&numbers)[5])
{
    // Example: "1 0.5 0 0.77 1.7" fills all five numbers, and "1 0.5" fails at the third. Text
    // after the fifth number is ignored.
    const char* position = text.c_str();
    for (double& number : numbers) {
        char* end = nullptr;
        number = NumberText::ToDouble(position, &end);
        if (end == position || !std::isfinite(number))
            return false;
        position = end;
    }
    return true;
}

} // namespace

CPeriodicTableDlg::CPeriodicTableDlg(QWidget* parent) : CPeriodicTable(parent)
{
    setWindowTitle("Change Element Properties");
    connect(GetButton(3), &QPushButton::clicked, this, &CPeriodicTableDlg::OnReset);
}

void CPeriodicTableDlg::OnElementClicked(unsigned id)
{
    const Element* element = FindElement(id);
    // Null when there is no factory or the type is unknown; the click then does nothing.
    if (element == nullptr)
        return;
    CElementPropertiesDlg dialog(element->GetName(), static_cast<uint32_t>(element->GetColor()),
                                 element->GetVDWRadius(), this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    const ElementType type = element->GetType();
    // Once the dialog is accepted, colour and radius are both written, even if unchanged, and the
    // flag is set.
    m_factory->ChangeColor(type, Color(dialog.GetColor()));
    m_factory->ChangeVDWRadius(type, dialog.GetRadius());
    m_changed = true;
    GetElementButton(id)->SetColor(static_cast<uint32_t>(element->GetColor()));
}

void CPeriodicTableDlg::OnReset()
{
    // Asks only when a factory exists; answering no leaves everything as it was.
    if (m_factory == nullptr || !AskYesNo(LoadResourceString(DialogStringIds::resetElements)))
        return;
    m_factory->ResetElementData();
    m_changed = true;
    RecolorButtons();
}

void CPeriodicTableDlg::ApplyElementChanges(CViewerDoc& document)
{
    CmdSetElementColor command;
    if (document.ExecuteCommand(&command, false, true))
        return;
    // No atom took a new colour: a radius may have changed all the same.
    if (document.GetChemDoc().GetUpdateView())
        for (CViewerDoc::View* view : std::vector<CViewerDoc::View*>(document.GetViews()))
            view->OnUpdate(Command::updateDisplayLists);
}

void CPeriodicTableDlg::SaveElementData(QSettings& settings)
{
    const ElementFactory* factory = ElementFactory::GetElementFactory();
    if (factory == nullptr)
        return;
    // Writes the count, then one key per type from 1 to count. Each value holds the colour
    // channels as 0 to 1 fractions and both radii, in the form ParseElementValue reads. Example:
    // red 255 is written as 1.000000.
    const int count = factory->GetNumElements();
    settings.setValue(QString(section) + "Element Count", count);
    for (int type = 1; type <= count; ++type) {
        const Element* element = factory->FindElementByType(static_cast<ElementType>(type));
        const Color color = element->GetColor();
        settings.setValue(ElementKey(type),
                          QString::fromStdString(NumberText::Format(
                              "%f %f %f %f %f", color.GetR() / 255.0, color.GetG() / 255.0, color.GetB() / 255.0,
                              static_cast<double>(element->GetCovalentRadius()),
                              static_cast<double>(element->GetVDWRadius()))));
    }
}

void CPeriodicTableDlg::LoadElementData(QSettings& settings)
{
    ElementFactory* factory = ElementFactory::GetElementFactory();
    if (factory == nullptr)
        return;
    bool isNumber = false;
    // A missing or non-numeric count leaves the factory untouched.
    const int stored = settings.value(QString(section) + "Element Count").toString().toInt(&isNumber);
    if (!isNumber)
        return;
    // Types beyond the table's would only be looked up in vain.
    const int count = std::min(stored, factory->GetNumElements());
    for (int type = 1; type <= count; ++type) {
        const ElementType elementType = static_cast<ElementType>(type);
        // Skips a type whose looked-up element reports a different type.
        if (factory->FindElementByType(elementType)->GetType() != elementType)
            continue;
        double numbers[5];
        if (!ParseElementValue(settings.value(ElementKey(type)).toString().toStdString(), numbers))
            continue;
        // An entry with a fraction outside 0 to 1 or a radius outside 0 to 100 is skipped whole,
        // while other entries still load.
        const bool fractions = std::all_of(numbers, numbers + 3, [](double f) { return 0.0 <= f && f <= 1.0; });
        const bool radii = std::all_of(numbers + 3, numbers + 5, [](double r) { return 0.0 <= r && r <= 100.0; });
        if (!fractions || !radii)
            continue;
        // Rounded, so that a colour written and read back stays the same.
        const auto byte = [](double fraction) { return static_cast<int>(std::lround(fraction * 255.0)); };
        // Example: 0.5 × 255 = 127.5 rounds to 128, and the 0.501961 that Save writes for 128
        // reads back as 128.
        factory->ChangeColor(elementType, Color(byte(numbers[0]), byte(numbers[1]), byte(numbers[2])));
        factory->ChangeCovalentRadius(elementType, static_cast<float>(numbers[3]));
        factory->ChangeVDWRadius(elementType, static_cast<float>(numbers[4]));
    }
}
