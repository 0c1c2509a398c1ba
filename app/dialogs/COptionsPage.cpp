/*
 * Shared behaviour of the options pages. Applying first hands the shared record to the document as
 * one command, if a document is still open, and then stores the record as the program's defaults.
 * A changed value marks the page and re-enables the sheet's Restore Defaults. A process-wide
 * colour chooser, empty unless set, can take the place of the system colour dialog.
 */
#include "app/dialogs/COptionsPage.h"

#include "app/dialogs/COptionsSheet.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/CViewerOptions.h"
#include "app/shell/CmdSetOptions.h"

#include <QColorDialog>

namespace {

COptionsPage::ColorChooser& Chooser()
{
    // A function-local static, so it is built on first use and shared by every page.
    static COptionsPage::ColorChooser chooser;
    return chooser;
}

} // namespace

COptionsPage::COptionsPage(unsigned templateId, CViewerDoc* document, CViewerOptions* record)
    : CSmartPropPage(templateId), m_options(&record->options), m_importOptions(&record->importOptions),
      m_record(record), m_document(document), m_forDocument(document != nullptr)
{
}

void COptionsPage::Apply()
{
    // The QPointer reads null once the document is destroyed, so a page built for that document
    // applies nothing, not even the defaults.
    if (m_forDocument && m_document == nullptr)
        return;
    if (m_document != nullptr) {
        CmdSetOptions command(m_record->options, nullptr);
        m_document->ExecuteCommand(&command, false, true);
    }
    m_record->ApplyAsDefaults();
    if (auto* sheet = dynamic_cast<COptionsSheet*>(window()))
        sheet->RenameCancelToClose();
}

void COptionsPage::NotifyChanged()
{
    SetModified(true);
    if (auto* sheet = dynamic_cast<COptionsSheet*>(window()))
        sheet->OnOptionsChanged();
}

COptionsPage::ColorChooser COptionsPage::SetColorChooser(ColorChooser chooser)
{
    ColorChooser replaced = std::move(Chooser());
    Chooser() = std::move(chooser);
    return replaced;
}

bool COptionsPage::ChooseColor(QWidget* parent, COLORREF& color)
{
    if (Chooser())
        return Chooser()(parent, color);
    const QColor chosen = QColorDialog::getColor(CColorButton::ToQColor(color), parent);
    if (!chosen.isValid())
        return false;
    // COLORREF keeps red in the low byte, green in the next and blue in the third. For example,
    // red 255, green 128 and blue 0 give 0x0080FF.
    color = static_cast<COLORREF>(chosen.red()) | static_cast<COLORREF>(chosen.green()) << 8 |
            static_cast<COLORREF>(chosen.blue()) << 16;
    return true;
}

