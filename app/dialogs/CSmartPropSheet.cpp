/*
 * Builds a tabbed dialog whose pages are offered one by one through AddPageIfApplicable; each
 * offer uses up the next index whether or not the page is added, and added pages are kept with
 * that index. OK and Apply run ApplyPages, which validates the modified pages, applies them
 * through ApplyCheckedPages and clears their flags. DoModal remembers the last activated page's
 * offered index under the sheet's key, and the next show of a sheet with that key returns to it.
 * Placement is shared with CSmartDialog's map, and the document given at construction is published
 * through a static QPointer that pages query.
 */
#include "app/dialogs/CSmartPropSheet.h"

#include "app/dialogs/CSmartDialog.h"
#include "app/dialogs/DialogStrings.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/MessageBox.h"
#include "datamodel/objects/ChemDoc.h"

#include <QDialogButtonBox>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <unordered_map>

namespace {

// Timers and remote-control lines run while a sheet is open and may close
// its document: pages see null then.
QPointer<CViewerDoc>& CurrentDocument()
{
    // Holds only the most recently constructed sheet's document; a new sheet replaces it even
    // while another sheet is open.
    static QPointer<CViewerDoc> document;
    return document;
}

std::unordered_map<std::string, int>& PageIndices()
{
    // Maps a sheet key to the offered index of the page it was closed on; it lives in memory only,
    // for the process's lifetime.
    static std::unordered_map<std::string, int> indices;
    return indices;
}

} // namespace

// The remembered page always takes the place of the first page asked for.
CSmartPropSheet::CSmartPropSheet(unsigned captionId, QWidget* parent, unsigned /*selectPage*/, CViewerDoc* document)
    : QDialog(parent), m_key(CSmartDialog::MakeKey(captionId)),
      m_tabs(new QTabWidget(this))
{
    // Registers the key like a dialog, so the sheet's placement lives in the same map and is saved
    // with the dialogs'.
    CSmartDialog::RegisterKey(m_key);
    CurrentDocument() = document;
    if (document != nullptr)
        connect(document, &QObject::destroyed, this, &QDialog::reject);
    setWindowTitle(QString::fromStdString(LoadResourceString(captionId)));

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Apply);
    m_apply = buttons->button(QDialogButtonBox::Apply);
    // Apply stays disabled until a page reports a change through SetModified(true).
    m_apply->setEnabled(false);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // Apply applies without closing, while OK goes through accept, which closes only when applying
    // succeeds.
    connect(m_apply, &QPushButton::clicked, this, [this] { ApplyPages(); });
    connect(m_tabs, &QTabWidget::currentChanged, this, [this](int position) {
        // dynamic_cast returns null for a tab that is not a CSmartPropPage, so such tabs are
        // skipped.
        if (auto* page = dynamic_cast<CSmartPropPage*>(m_tabs->widget(position)))
            page->OnSetActive();
    });
    auto* layout = new QVBoxLayout(this);
    // Every page's tab in view: the sheet widens rather than scroll its tabs.
    m_tabs->setUsesScrollButtons(false);
    layout->addWidget(m_tabs);
    layout->addWidget(buttons);
}

CSmartPropSheet::~CSmartPropSheet()
{
    // The pages are the caller's: they must outlive the tab widget.
    RemoveAddedPages();
}

void CSmartPropSheet::AddPageIfApplicable(CSmartPropPage* page)
{
    if (page->IsApplicable()) {
        page->PreparePage();
        page->m_sheet = this;
        m_tabs->addTab(page, page->windowTitle());
        // The index is stored before the count rises, so the first offered page is 0: with pages
        // A, B, C where B does not apply, A and C are kept with 0 and 2.
        m_addedPages.emplace_back(m_offeredPages, page);
    }
    ++m_offeredPages;
}

void CSmartPropSheet::RemoveAddedPages()
{
    // Taking pages out activates no other page.
    const QSignalBlocker quiet(m_tabs);
    // Each page is looked up with indexOf because tab positions shift as pages are removed, and
    // pages already destroyed read as null through the QPointer and are skipped.
    for (auto entry = m_addedPages.rbegin(); entry != m_addedPages.rend(); ++entry) {
        CSmartPropPage* page = entry->second;
        if (page == nullptr)
            continue;
        m_tabs->removeTab(m_tabs->indexOf(page));
        // Clearing the parent hands the page back to the caller, so destroying the tab widget does
        // not delete it.
        page->setParent(nullptr);
        page->m_sheet = nullptr;
    }
    m_addedPages.clear();
}

int CSmartPropSheet::DoModal()
{
    const int result = exec();
    // GetLastActivated is process-wide, so if it names a page of another sheet, no entry matches
    // and 0 is stored.
    int offered = 0;
    for (const auto& [index, page] : m_addedPages)
        if (page != nullptr && page == CSmartPropPage::GetLastActivated())
            offered = index;
    PageIndices()[m_key] = offered;
    return result;
}

bool CSmartPropSheet::ApplyPages()
{
    // Only what the user changed is checked: an untouched page may show a
    // value the document holds that its edits would not take.
    for (const auto& [index, page] : m_addedPages) {
        if (page == nullptr || !page->IsModified())
            continue;
        const std::string refusal = page->ValidateControls();
        if (!refusal.empty()) {
            // The refusing page is brought to front before the message; nothing has been applied
            // yet, because every check runs before ApplyCheckedPages.
            m_tabs->setCurrentWidget(page);
            ShowMessage(refusal);
            return false;
        }
    }
    if (!ApplyCheckedPages())
        return false;
    // Flags are cleared only after every page has applied; a failure above leaves them set and
    // Apply enabled.
    for (const auto& [index, page] : m_addedPages)
        if (page != nullptr)
            page->SetModified(false);
    EnableApply(false);
    return true;
}

bool CSmartPropSheet::ApplyCheckedPages()
{
    // The first page whose OnApply returns false is shown, and later pages are not applied, while
    // earlier ones stay applied.
    for (CSmartPropPage* page : GetAddedPages())
        if (!page->OnApply()) {
            m_tabs->setCurrentWidget(page);
            return false;
        }
    return true;
}

void CSmartPropSheet::EnableApply(bool enable)
{
    m_apply->setEnabled(enable);
}

std::vector<CSmartPropPage*> CSmartPropSheet::GetAddedPages() const
{
    std::vector<CSmartPropPage*> pages;
    for (const auto& [index, page] : m_addedPages)
        if (page != nullptr)
            pages.push_back(page);
    return pages;
}

std::vector<int> CSmartPropSheet::GetOfferedIndices() const
{
    std::vector<int> indices;
    for (const auto& [index, page] : m_addedPages)
        indices.push_back(index);
    return indices;
}

CViewerDoc* CSmartPropSheet::GetCurrentDocument()
{
    return CurrentDocument();
}

Orlun_MolecularDataModel::ChemDoc* CSmartPropSheet::GetCurrentChemDoc()
{
    CViewerDoc* document = CurrentDocument();
    // Each step returns null when the one before did, so a page tests a single result.
    return document != nullptr ? &document->GetChemDoc() : nullptr;
}

Orlun_MolecularDataModel::TreeRoot* CSmartPropSheet::GetCurrentTreeRoot()
{
    Orlun_MolecularDataModel::ChemDoc* chemDoc = GetCurrentChemDoc();
    return chemDoc != nullptr ? chemDoc->GetTreeRoot() : nullptr;
}

void CSmartPropSheet::accept()
{
    // A refusal keeps the sheet open on the offending page.
    if (ApplyPages())
        QDialog::accept();
}

void CSmartPropSheet::showEvent(QShowEvent* event)
{
    if (!event->spontaneous()) {
        CSmartDialog::RestorePlacement(*this, m_key);
        const auto stored = PageIndices().find(m_key);
        const int offered = stored == PageIndices().end() ? 0 : stored->second;
        // Finds the added page whose offered index was remembered; without a match, position stays
        // 0, the first tab. A remembered 2 with added indices 0 and 2 gives tab position 1.
        int position = 0;
        for (size_t i = 0; i < m_addedPages.size(); ++i)
            if (m_addedPages[i].first == offered)
                position = static_cast<int>(i);
        ActivatePage(position);
    }
    QDialog::showEvent(event);
}

void CSmartPropSheet::hideEvent(QHideEvent* event)
{
    if (!event->spontaneous()) {
        CSmartDialog::RememberPlacement(*this, m_key);
        ShowStatusBarMessage(0);
    }
    QDialog::hideEvent(event);
}

void CSmartPropSheet::ActivatePage(int position)
{
    // currentChanged fires only when the index changes, so an already current page is activated
    // directly to record it as last activated.
    if (m_tabs->currentIndex() == position) {
        if (auto* page = dynamic_cast<CSmartPropPage*>(m_tabs->widget(position)))
            page->OnSetActive();
    } else {
        m_tabs->setCurrentIndex(position);
    }
}
