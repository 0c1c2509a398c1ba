#pragma once
// Base of the program's property sheets: a tab per page, OK, Cancel and
// Apply. A sheet reopens where it was left and on the page it was closed on,
// offers pages that are added only when they apply to the current document,
// and publishes that document to its pages. Pages belong to the caller.

#include <QDialog>
#include <QPointer>

#include <string>
#include <utility>
#include <vector>

#include "app/dialogs/CSmartPropPage.h"

class CViewerDoc;
class QPushButton;
class QTabWidget;

namespace Orlun_MolecularDataModel {
class ChemDoc;
class TreeRoot;
}

class CSmartPropSheet : public QDialog {
public:
    // document may be null; it becomes the current document. The sheet is
    // cancelled when its document closes.
    CSmartPropSheet(unsigned captionId, QWidget* parent, unsigned selectPage, CViewerDoc* document);
    ~CSmartPropSheet() override;

    // Adds page when it applies; either way it uses up the next offered
    // index, so a page keeps its index when pages before it do not apply.
    void AddPageIfApplicable(CSmartPropPage* page);
    // Removes the added pages; offered indices go on counting.
    void RemoveAddedPages();
    // Runs the sheet; then remembers the offered index of the page last
    // activated (0 when it is not one of ours).
    int DoModal();

    // Has every modified page check its controls (a refusal shows its page
    // and applies nothing), then applies the pages in order; false when one
    // refused.
    bool ApplyPages();
    void EnableApply(bool enable);

    const std::string& GetKey() const { return m_key; }
    // The added pages still alive, in order.
    std::vector<CSmartPropPage*> GetAddedPages() const;
    QTabWidget* GetTabWidget() const { return m_tabs; }
    QPushButton* GetApplyButton() const { return m_apply; }
    // The offered indices of the added pages, in order.
    std::vector<int> GetOfferedIndices() const;

    // The document of the most recently constructed sheet; null without one
    // or once it closed.
    static CViewerDoc* GetCurrentDocument();
    static Orlun_MolecularDataModel::ChemDoc* GetCurrentChemDoc();
    static Orlun_MolecularDataModel::TreeRoot* GetCurrentTreeRoot();

    // OK applies first.
    void accept() override;

protected:
    // Applies the checked pages; the base runs each page's OnApply in order.
    // False keeps every page modified and the sheet open.
    virtual bool ApplyCheckedPages();
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void ActivatePage(int position);

    int m_offeredPages = 0;
    std::string m_key;
    std::vector<std::pair<int, QPointer<CSmartPropPage>>> m_addedPages;
    QTabWidget* m_tabs;
    QPushButton* m_apply;
};
