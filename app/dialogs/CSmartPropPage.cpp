/*
 * Implements the page base: a page records itself as last activated when activated, sends status
 * messages to the main window, and a change flag turns on its sheet's Apply button.
 */
#include "app/dialogs/CSmartPropPage.h"

#include "app/dialogs/CSmartDialog.h"
#include "app/dialogs/CSmartPropSheet.h"
#include "app/dialogs/DialogStrings.h"

namespace {

QPointer<CSmartPropPage>& LastActivated()
{
    static QPointer<CSmartPropPage> page;
    return page;
}

} // namespace

CSmartPropPage::CSmartPropPage(unsigned templateId)
{
    setWindowTitle(QString::fromStdString(LoadPageCaption(templateId)));
}

void CSmartPropPage::OnSetActive()
{
    LastActivated() = this;
}

void CSmartPropPage::ShowStatusMessage(unsigned stringId)
{
    ShowStatusBarMessage(stringId);
}

void CSmartPropPage::SetModified(bool changed)
{
    m_modified = changed;
    // Clearing the flag leaves Apply as it is; the sheet disables Apply itself after applying.
    if (changed && m_sheet != nullptr)
        m_sheet->EnableApply(true);
}

CSmartPropPage* CSmartPropPage::GetLastActivated()
{
    return LastActivated();
}
