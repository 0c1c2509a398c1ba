/*
 * Tests the property sheet: pages offered through AddPageIfApplicable, which tab opens, Apply
 * enabling and order, refusal by validation, a failed apply, closing the document under a running
 * sheet, and forgetting a destroyed last-activated page. FakePage returns answers taken from
 * public fields and records each apply into a vector shared with the fixture. The fixture owns the
 * pages through unique_ptr; the sheet only shows them. Modal runs post their action on a
 * zero-delay timer before DoModal.
 */
#include "app/dialogs/CSmartPropSheet.h"

#include "app/shell/CViewerDoc.h"
#include "app/shell/MessageBox.h"
#include "app/shell/RegisterFileFormats.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Records what the sheet asks of it.
class FakePage : public CSmartPropPage {
public:
    // m_applied refers to the fixture's vector, which must outlive the page.
    FakePage(int number, std::vector<int>& applied) : CSmartPropPage(0), m_number(number), m_applied(applied)
    {
        setWindowTitle(QString("Page %1").arg(number));
    }
    // Each answer comes from a public field, so a test sets it before offering or applying.
    bool IsApplicable() override { return applicable; }
    void PreparePage() override { prepared = true; }
    std::string ValidateControls() override { return refusal; }
    bool OnApply() override
    {
        m_applied.push_back(m_number);
        return applies;
    }

    bool applicable = true;
    bool applies = true;
    bool prepared = false;
    std::string refusal;

private:
    int m_number;
    std::vector<int>& m_applied;
};

class SmartPropSheet : public testing::Test {
protected:
    SmartPropSheet()
    {
        for (int i = 0; i < 5; ++i)
            pages.push_back(std::make_unique<FakePage>(i, applied));
        // The previous hook is kept and restored in the destructor, not just cleared.
        saved = SetMessageHook([this](const std::string& text) { messages.push_back(text); });
    }
    ~SmartPropSheet() override { SetMessageHook(saved); }

    // Offers the five pages to a sheet of caption 158.
    void Offer(CSmartPropSheet& sheet)
    {
        // Pages are offered in order 0 to 4, and each offered page receives the next offered
        // index.
        for (auto& page : pages)
            sheet.AddPageIfApplicable(page.get());
    }
    // Runs the sheet, doing action once it is open.
    static int RunModal(CSmartPropSheet& sheet, std::function<void()> action)
    {
        QTimer::singleShot(0, &sheet, std::move(action));
        return sheet.DoModal();
    }

    // Declared before pages, so the pages, which refer to it, are destroyed first.
    std::vector<int> applied;
    std::vector<std::unique_ptr<FakePage>> pages;
    std::vector<std::string> messages;
    MessageHook saved;
};

} // namespace

TEST_F(SmartPropSheet, PagesKeepTheirOfferedIndexAndTheSheetItsLastPage)
{
    // Page 1 is skipped: it is neither prepared nor added, so offered indices are 0, 2, 3 and 4,
    // and tab 2 holds page 3.
    pages[1]->applicable = false;
    {
        CSmartPropSheet sheet(158, nullptr, 0, nullptr);
        Offer(sheet);
        EXPECT_EQ(sheet.GetOfferedIndices(), (std::vector<int>{0, 2, 3, 4}));
        EXPECT_FALSE(pages[1]->prepared);
        EXPECT_TRUE(pages[3]->prepared);
        RunModal(sheet, [&] {
            sheet.GetTabWidget()->setCurrentIndex(2);
            sheet.reject();
        });
        // The last activated page is class-wide state, so it survives the sheet.
        EXPECT_EQ(CSmartPropPage::GetLastActivated(), pages[3].get());
    }
    {
        // Reopened with every page: on the page closed last.
        pages[1]->applicable = true;
        CSmartPropSheet sheet(158, nullptr, 0, nullptr);
        Offer(sheet);
        int opened = -1;
        RunModal(sheet, [&] {
            opened = sheet.GetTabWidget()->currentIndex();
            sheet.reject();
        });
        // With every page offered, the sheet opens on page 3, now tab 3.
        EXPECT_EQ(opened, 3);
    }
    {
        // Reopened without it: on the first page.
        pages[3]->applicable = false;
        CSmartPropSheet sheet(158, nullptr, 0, nullptr);
        Offer(sheet);
        int opened = -1;
        RunModal(sheet, [&] {
            opened = sheet.GetTabWidget()->currentIndex();
            sheet.reject();
        });
        // With page 3 missing, the sheet falls back to tab 0.
        EXPECT_EQ(opened, 0);
    }
}

TEST_F(SmartPropSheet, RemovedPagesLeaveTheOfferedCountAndStayTheCallers)
{
    CSmartPropSheet sheet(133, nullptr, 0, nullptr);
    Offer(sheet);
    // Removed pages leave the tabs and lose their parent, so the fixture's unique_ptrs still own
    // them; the next offer continues at index 5.
    sheet.RemoveAddedPages();
    EXPECT_EQ(sheet.GetTabWidget()->count(), 0);
    EXPECT_EQ(pages[0]->parent(), nullptr);
    sheet.AddPageIfApplicable(pages[0].get());
    EXPECT_EQ(sheet.GetOfferedIndices(), std::vector<int>{5});
}

TEST_F(SmartPropSheet, ModifiedPageEnablesApplyWhichAppliesInOrder)
{
    CSmartPropSheet sheet(133, nullptr, 0, nullptr);
    Offer(sheet);
    EXPECT_FALSE(sheet.GetApplyButton()->isEnabled());
    // Apply is enabled once any page is modified; clicking it runs OnApply on every page in
    // offered order, not only the modified one, and then clears the flag and disables Apply.
    pages[2]->SetModified(true);
    EXPECT_TRUE(pages[2]->IsModified());
    EXPECT_TRUE(sheet.GetApplyButton()->isEnabled());
    sheet.GetApplyButton()->click();
    EXPECT_EQ(applied, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(pages[2]->IsModified());
    EXPECT_FALSE(sheet.GetApplyButton()->isEnabled());
}

TEST_F(SmartPropSheet, RefusalShowsItsPageAndAppliesNothing)
{
    CSmartPropSheet sheet(133, nullptr, 0, nullptr);
    Offer(sheet);
    // The modified page 4 refuses, so accept keeps the sheet open on tab 4, shows the refusal text
    // and applies no page.
    pages[4]->refusal = "Enter a number between 1 and 10.";
    pages[4]->SetModified(true);
    int result = -1;
    bool stillOpen = false;
    result = RunModal(sheet, [&] {
        sheet.accept();
        stillOpen = sheet.isVisible();
        sheet.reject();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(applied.empty());
    EXPECT_EQ(sheet.GetTabWidget()->currentIndex(), 4);
    EXPECT_EQ(messages, std::vector<std::string>{"Enter a number between 1 and 10."});
}

TEST_F(SmartPropSheet, OnlyChangedPagesAreChecked)
{
    CSmartPropSheet sheet(133, nullptr, 0, nullptr);
    Offer(sheet);
    // Page 4's refusal is not checked because only page 1 is modified; all five pages apply and no
    // message is shown.
    pages[4]->refusal = "Enter a number between 1 and 10.";
    pages[1]->SetModified(true);
    sheet.GetApplyButton()->click();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(applied, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(sheet.GetApplyButton()->isEnabled());
}

TEST_F(SmartPropSheet, FailedApplyKeepsTheSheetOpen)
{
    CSmartPropSheet sheet(133, nullptr, 0, nullptr);
    Offer(sheet);
    // Page 1's failed apply stops the run after it, so pages 2 to 4 never apply and the sheet
    // stays open on tab 1.
    pages[1]->applies = false;
    bool stillOpen = false;
    int shown = -1;
    RunModal(sheet, [&] {
        sheet.accept();
        stillOpen = sheet.isVisible();
        shown = sheet.GetTabWidget()->currentIndex();
        sheet.reject();
    });
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(applied, (std::vector<int>{0, 1}));
}

TEST_F(SmartPropSheet, DocumentClosedUnderTheOpenSheetCancelsIt)
{
    Orlun_MolecularDataModel::MoleculeIO io;
    RegisterFileFormats(io);
    auto* document = new CViewerDoc(io);
    // While the sheet holds the document, the class-wide current document, chem document and tree
    // root point into it.
    CSmartPropSheet sheet(132, nullptr, 0, document);
    Offer(sheet);
    EXPECT_EQ(CSmartPropSheet::GetCurrentChemDoc(), &document->GetChemDoc());
    EXPECT_NE(CSmartPropSheet::GetCurrentTreeRoot(), nullptr);
    // A timer closes the document while the sheet runs its loop.
    QTimer::singleShot(0, document, [document] { document->OnCloseDocument(); });
    // Closing the document inside the loop ends the sheet as rejected and clears all three current
    // pointers.
    EXPECT_EQ(sheet.DoModal(), QDialog::Rejected);
    EXPECT_EQ(CSmartPropSheet::GetCurrentDocument(), nullptr);
    EXPECT_EQ(CSmartPropSheet::GetCurrentChemDoc(), nullptr);
    EXPECT_EQ(CSmartPropSheet::GetCurrentTreeRoot(), nullptr);
}

TEST_F(SmartPropSheet, DestroyedPageIsNoLongerTheLastActivated)
{
    {
        CSmartPropSheet sheet(133, nullptr, 0, nullptr);
        Offer(sheet);
        sheet.show();
        // Showing tab 1 makes page 1 the last activated page; destroying that page after the sheet
        // is gone resets the last activated page to null.
        sheet.GetTabWidget()->setCurrentIndex(1);
        EXPECT_EQ(CSmartPropPage::GetLastActivated(), pages[1].get());
        sheet.hide();
    }
    pages[1].reset();
    EXPECT_EQ(CSmartPropPage::GetLastActivated(), nullptr);
}
