/*
 * Builds and runs the options dialog. A static entry point loads a record from the defaults or
 * from a document and builds one page of each kind bound to that record on its own stack. It then
 * runs the dialog modally and calls RemoveAddedPages while the pages still exist. OK and Apply
 * both go through ApplyOptions: the base sheet checks and reads every page, then the first page
 * alone applies the shared record. Restore Defaults is a child button placed by hand on OK's row
 * each time the sheet is shown or resized.
 */
#include "app/dialogs/COptionsSheet.h"

#include "app/dialogs/COptionsGeneralPage.h"
#include "app/dialogs/COptionsGraphicsPage.h"
#include "app/dialogs/COptionsImportPage.h"
#include "app/dialogs/COptionsLightingPage.h"
#include "app/dialogs/COptionsStereoPage.h"
#include "app/dialogs/COptionsStylesPage.h"
#include "app/dialogs/DialogStrings.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/CViewerOptions.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QTabWidget>

COptionsSheet::COptionsSheet(unsigned captionId, CViewerOptions* record)
    : CSmartPropSheet(captionId, nullptr, 0, nullptr), m_record(record),
      m_restoreDefaults(new QPushButton(QString::fromStdString(LoadResourceString(DialogStringIds::restoreDefaults)),
                                        this))
{
    m_restoreDefaults->setObjectName(QString::number(restoreDefaultsId));
    // Room for every tab, and for Restore Defaults beside OK.
    setMinimumWidth(540);
    connect(m_restoreDefaults, &QPushButton::clicked, this, [this] { OnRestoreDefaults(); });
    // One application of the record, after every page has checked and read
    // its controls.
    QPushButton* apply = GetApplyButton();
    // Drops every connection on Apply's clicked signal, the base sheet's included, so a click runs
    // ApplyOptions alone.
    disconnect(apply, &QPushButton::clicked, nullptr, nullptr);
    connect(apply, &QPushButton::clicked, this, [this] { ApplyOptions(); });
}

int COptionsSheet::ShowDefaultOptions()
{
    // The sheet and every page point into this local record, so it must outlive them all.
    CViewerOptions record;
    record.LoadFromDefaults();
    COptionsSheet sheet(DialogStringIds::defaultOptions, &record);
    COptionsGraphicsPage graphics(nullptr, &record);
    COptionsGeneralPage general(nullptr, &record);
    COptionsStereoPage stereo(nullptr, &record);
    COptionsStylesPage styles(nullptr, &record);
    COptionsImportPage import(nullptr, &record);
    // The default sheet gets no lighting page.
    for (COptionsPage* page : std::initializer_list<COptionsPage*>{&graphics, &general, &stereo, &styles, &import})
        sheet.AddPageIfApplicable(page);
    const int result = sheet.DoModal();
    // Locals are destroyed in reverse order, so the pages go before the sheet; this call runs
    // while both still exist.
    sheet.RemoveAddedPages();
    return result;
}

int COptionsSheet::ShowDocumentOptions(CViewerDoc& document)
{
    CViewerOptions record;
    record.LoadFromDocument(document.GetChemDoc());
    COptionsSheet sheet(DialogStringIds::documentOptions, &record);
    // A timer or the remote control may close the document meanwhile.
    connect(&document, &QObject::destroyed, &sheet, &QDialog::reject);
    // If the document is destroyed, each page's QPointer reads null and its Apply returns at once.
    COptionsGraphicsPage graphics(&document, &record);
    COptionsGeneralPage general(&document, &record);
    COptionsStereoPage stereo(&document, &record);
    COptionsLightingPage lighting(&document, &record);
    COptionsStylesPage styles(&document, &record);
    COptionsImportPage import(&document, &record);
    for (COptionsPage* page :
         std::initializer_list<COptionsPage*>{&graphics, &general, &stereo, &lighting, &styles, &import})
        sheet.AddPageIfApplicable(page);
    const int result = sheet.DoModal();
    sheet.RemoveAddedPages();
    return result;
}

std::vector<COptionsPage*> COptionsSheet::GetPages() const
{
    std::vector<COptionsPage*> pages;
    // Tabs are walked in order, so the front entry is the first page shown; tabs that are not
    // options pages are skipped.
    for (int i = 0; i < GetTabWidget()->count(); ++i)
        if (auto* page = dynamic_cast<COptionsPage*>(GetTabWidget()->widget(i)))
            pages.push_back(page);
    return pages;
}

void COptionsSheet::OnRestoreDefaults()
{
    // The record is reset first and every page reloads from it without notifying. Only the current
    // page is marked modified, and the button stays disabled until a page reports a new change.
    m_record->ResetToDefaults();
    for (COptionsPage* page : GetPages())
        page->UpdateFromRecord();
    if (auto* active = dynamic_cast<COptionsPage*>(GetTabWidget()->currentWidget()))
        active->SetModified(true);
    m_restoreDefaults->setEnabled(false);
}

void COptionsSheet::OnOptionsChanged()
{
    m_restoreDefaults->setEnabled(true);
}

void COptionsSheet::RenameCancelToClose()
{
    // A sheet without a button box keeps its Cancel text.
    if (auto* buttons = findChild<QDialogButtonBox*>())
        buttons->button(QDialogButtonBox::Cancel)->setText("Close");
}

bool COptionsSheet::ApplyOptions()
{
    if (!ApplyPages())
        return false;
    const std::vector<COptionsPage*> pages = GetPages();
    // Apply works on the whole record, so one page's call covers all of them. With no pages
    // nothing is applied, but the result is still true.
    if (!pages.empty())
        pages.front()->Apply();
    return true;
}

void COptionsSheet::accept()
{
    // The dialog stays open when a page refuses its values.
    if (ApplyOptions())
        QDialog::accept();
}

void COptionsSheet::showEvent(QShowEvent* event)
{
    CSmartPropSheet::showEvent(event);
    // Placed after the base has laid out, because the position follows OK's final place.
    PlaceRestoreDefaults();
}

void COptionsSheet::resizeEvent(QResizeEvent* event)
{
    CSmartPropSheet::resizeEvent(event);
    PlaceRestoreDefaults();
}

void COptionsSheet::PlaceRestoreDefaults()
{
    const auto* buttons = findChild<QDialogButtonBox*>();
    const QPushButton* ok = buttons != nullptr ? buttons->button(QDialogButtonBox::Ok) : nullptr;
    if (ok == nullptr)
        return;
    const QPoint okTopLeft = ok->mapTo(this, QPoint(0, 0));
    m_restoreDefaults->setFont(ok->font());
    // Example: an OK button 80 by 24 pixels gives a Restore Defaults button 120 by 24,
    // left-aligned with the tab widget.
    m_restoreDefaults->setGeometry(GetTabWidget()->geometry().left(), okTopLeft.y(), ok->width() * 3 / 2,
                                   ok->height());
    // Raised above siblings that share OK's row, so it is not hidden beneath them.
    m_restoreDefaults->raise();
}
