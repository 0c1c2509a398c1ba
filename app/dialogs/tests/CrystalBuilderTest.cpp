/*
 * Tests the Crystal Builder sheet against documents opened from test files: which pages it adds,
 * what they read from a cell, and how Apply and OK write changes. A fixture owns the document and
 * collects messages through the message hook. Modal runs are driven by a zero-delay timer that
 * acts once the sheet is open. Controls are found by object name, and typing is simulated by
 * setting text and emitting textEdited by hand. Results are checked through the cell's geometry,
 * its symmetry and build info, and undo steps compared with document text.
 */
#include "app/dialogs/CCrystalBuilder.h"

#include "app/dialogs/CNumericEdit.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/MessageBox.h"
#include "app/shell/RegisterFileFormats.h"
#include "datamodel/crystal/Cell3d.h"
#include "datamodel/crystal/Symmetry.h"
#include "datamodel/objects/ChemDoc.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"
#include "tests/support/DocumentText.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// A text as a multi-line edit shows it: lines end in a newline alone.
std::string Shown(std::string text)
{
    // Dropping '\r' lets CRLF text compare equal to what a plain-text edit returns.
    std::erase(text, '\r');
    return text;
}

std::vector<double> Values(const Point3d& lengths, const Point3d& angles)
{
    // The order is a, b, c, then alpha, beta, gamma.
    return {lengths.GetX(), lengths.GetY(), lengths.GetZ(), angles.GetX(), angles.GetY(), angles.GetZ()};
}

class CrystalBuilder : public testing::Test {
protected:
    CrystalBuilder()
    {
        // Formats are registered before the document is built on the same io.
        RegisterFileFormats(io);
        document = new CViewerDoc(io);
        // The previous hook is kept, and the destructor puts it back.
        saved = SetMessageHook([this](const std::string& text) { messages.push_back(text); });
    }
    ~CrystalBuilder() override
    {
        SetMessageHook(saved);
        // If the document is already gone, data() is null and the delete does nothing.
        delete document.data();
    }

    void Open(const char* path) { ASSERT_TRUE(document->OnOpenDocument(path)); }
    // The first cell under the tree root; null when the document has none.
    Cell3d* Cell() { return CCellBaseDlg::FirstCell(document->GetChemDoc().GetTreeRoot()); }
    std::string Text() { return DocumentText::Describe(document->GetChemDoc()); }

    // Runs the sheet, doing action once it is open.
    static int RunModal(CCrystalBuilder& builder, const std::function<void()>& action)
    {
        // The zero-delay timer fires inside DoModal's event loop; action must accept or reject the
        // sheet, or DoModal never returns.
        QTimer::singleShot(0, &builder, action);
        return builder.DoModal();
    }
    template <typename Control>
    static Control* Find(QWidget& page, const char* id)
    {
        auto* control = page.findChild<Control*>(id);
        // EXPECT rather than ASSERT: a missing control reports its id and the caller gets null.
        EXPECT_NE(control, nullptr) << id;
        return control;
    }
    // Types text into a numeric edit as a user would.
    static void Type(QWidget& page, const char* id, const char* text)
    {
        auto* edit = Find<CNumericEdit>(page, id);
        edit->setText(text);
        // setText alone does not emit textEdited, which Qt sends only for user edits, so it is
        // emitted here to trigger the page's handling.
        emit edit->textEdited(text);
    }
    static void TypeGroup(CCellSpaceGroupDlg& page, const char* text)
    {
        // The group list is an editable combo box; typing goes into its line edit.
        QLineEdit* edit = Find<QComboBox>(page, "1136")->lineEdit();
        edit->setText(text);
        emit edit->textEdited(text);
    }

    MoleculeIO io;
    QPointer<CViewerDoc> document;
    std::vector<std::string> messages;
    MessageHook saved;
};

} // namespace

TEST_F(CrystalBuilder, WithoutACellOkMakesTheDefaultCellAsTwoUndoSteps)
{
    // caffeine.xyz has no cell, so the sheet opens with the parameter and group pages already
    // modified and Apply enabled.
    Open(ZYL_PDB_DIR "/../xyz/caffeine.xyz");
    const std::string before = Text();
    CCrystalBuilder builder(document, nullptr);
    QTabWidget* tabs = builder.GetTabWidget();
    ASSERT_EQ(tabs->count(), 3);
    EXPECT_EQ(tabs->tabText(0), "Cell Parameters");
    EXPECT_EQ(tabs->tabText(1), "Space Groups");
    EXPECT_EQ(tabs->tabText(2), "Preferences");
    EXPECT_TRUE(builder.GetParametersPage().IsModified());
    EXPECT_TRUE(builder.GetSpaceGroupPage().IsModified());
    EXPECT_FALSE(builder.GetPrefsPage().IsModified());
    EXPECT_TRUE(builder.GetApplyButton()->isEnabled());
    EXPECT_EQ(Find<QComboBox>(builder.GetSpaceGroupPage(), "1136")->currentText().toStdString(), "1    P1");

    // accept runs inside the modal loop, so OK applies all pages.
    EXPECT_EQ(RunModal(builder, [&] { builder.accept(); }), QDialog::Accepted);
    ASSERT_NE(Cell(), nullptr);
    Point3d lengths;
    Point3d angles;
    Cell()->GetGeometry(lengths, angles);
    // The default cell is 10, 10, 10 with 90-degree angles, in group P1.
    EXPECT_EQ(Values(lengths, angles), (std::vector<double>{10, 10, 10, 90, 90, 90}));
    EXPECT_EQ(Cell()->GetSymmetry()->GetName(), "P1");
    EXPECT_TRUE(messages.empty());

    // One entry per page: the cell, then its group.
    ASSERT_TRUE(document->GetProcessor().Undo());
    ASSERT_NE(Cell(), nullptr);
    ASSERT_TRUE(document->GetProcessor().Undo());
    EXPECT_EQ(DocumentText::FirstDifference(Text(), before), "");
    EXPECT_FALSE(document->GetProcessor().CanUndo());
}

TEST_F(CrystalBuilder, ValuesComeOutAsEnteredLengthsAndAnglesApart)
{
    Open(ZYL_PDB_DIR "/../xyz/caffeine.xyz");
    CCrystalBuilder builder(document, nullptr);
    CCellParametersDlg& page = builder.GetParametersPage();
    const struct {
        const char* id;
        const char* text;
    } entries[] = {{"1013", "5"}, {"1014", "6"}, {"1015", "7"}, {"1006", "80"}, {"1008", "90"}, {"1007", "100"}};
    for (const auto& entry : entries)
        Type(page, entry.id, entry.text);
    ASSERT_TRUE(builder.ApplyPages());
    ASSERT_NE(Cell(), nullptr);
    Point3d lengths;
    Point3d angles;
    Cell()->GetGeometry(lengths, angles);
    const std::vector<double> expected{5, 6, 7, 80, 90, 100};
    const std::vector<double> values = Values(lengths, angles);
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_NEAR(values[i], expected[i], 1e-4) << i;
    // A successful Apply clears the page's modified flag and disables Apply again.
    EXPECT_FALSE(page.IsModified());
    EXPECT_FALSE(builder.GetApplyButton()->isEnabled());
}

TEST_F(CrystalBuilder, SpaceGroupEntriesPadTheNumberToThreeColumns)
{
    // The number is padded with spaces to five characters before the symbol: 1 gets four, 14
    // three, 230 two.
    EXPECT_EQ(CCellSpaceGroupDlg::EntryText(14, "P21/C"), "14   P21/C");
    EXPECT_EQ(CCellSpaceGroupDlg::EntryText(1, "P1"), "1    P1");
    EXPECT_EQ(CCellSpaceGroupDlg::EntryText(230, "IA-3D"), "230  IA-3D");
    CCellSpaceGroupDlg page;
    page.ReadFromTree(nullptr);
    auto* list = Find<QComboBox>(page, "1136");
    ASSERT_EQ(list->count(), 230);
    // With no cell the list holds all 230 groups, and index 13 is group 14.
    EXPECT_EQ(list->itemText(13).toStdString(), "14   P21/C");
}

TEST_F(CrystalBuilder, CellOfTheDocumentIsReadIntoEveryPage)
{
    Open(ZYL_PDB_DIR "/1d66.pdb");
    CCrystalBuilder builder(document, nullptr);
    // A cell adds its display page, second.
    ASSERT_EQ(builder.GetTabWidget()->count(), 4);
    EXPECT_EQ(builder.GetTabWidget()->tabText(1), "Style");
    EXPECT_FALSE(builder.GetDisplayPage().IsModified());
    EXPECT_FALSE(builder.GetParametersPage().IsModified());
    EXPECT_FALSE(builder.GetSpaceGroupPage().IsModified());
    EXPECT_FALSE(builder.GetPrefsPage().IsModified());
    EXPECT_FALSE(builder.GetApplyButton()->isEnabled());
    // The values are those of the file's cell: a is 80.85 and c is 73.7.
    EXPECT_EQ(Find<CNumericEdit>(builder.GetParametersPage(), "1013")->GetValue(), 80.85);
    EXPECT_EQ(Find<CNumericEdit>(builder.GetParametersPage(), "1015")->GetValue(), 73.7);
    const std::string entry = CCellSpaceGroupDlg::EntryText(96, Cell()->GetSymmetry()->GetName());
    EXPECT_EQ(Find<QComboBox>(builder.GetSpaceGroupPage(), "1136")->currentText().toStdString(), entry);
    EXPECT_EQ(Find<QPlainTextEdit>(builder.GetSpaceGroupPage(), "1022")->toPlainText().toStdString(),
              Shown(Cell()->GetSymmetry()->OperatorText()));
    const Cell3d::BuildInfo info = Cell()->GetBuildInfo();
    EXPECT_EQ(Find<QComboBox>(builder.GetPrefsPage(), "1131")->currentText().toStdString(),
              CCellPrefsDlg::StyleOfHint(info.GetSymMethod()));
    EXPECT_EQ(Find<QCheckBox>(builder.GetPrefsPage(), "1133")->isChecked(), info.GetProximityBonding());
}

TEST_F(CrystalBuilder, SpecialPositionsLockTheValuesUntilPreserveIsChecked)
{
    Open(ZYL_PDB_DIR "/1d66.pdb");
    ASSERT_TRUE(Cell()->IsSpecialPositionPossible());
    CCrystalBuilder builder(document, nullptr);
    CCellParametersDlg& page = builder.GetParametersPage();
    auto* preserve = Find<QCheckBox>(page, "1009");
    EXPECT_FALSE(preserve->isHidden());
    EXPECT_EQ(preserve->isChecked(), CCellParametersDlg::GetPreserveDefault());
    preserve->setChecked(false);
    // setChecked does not emit clicked, so it is emitted by hand; an unchecked box locks all six
    // edits.
    emit preserve->clicked(false);
    for (const char* id : {"1013", "1014", "1015", "1006", "1008", "1007"})
        EXPECT_FALSE(Find<CNumericEdit>(page, id)->isEnabled()) << id;
    // click() checks the box and emits clicked, which unlocks the edits and marks the page
    // modified.
    preserve->click();
    for (const char* id : {"1013", "1014", "1015", "1006", "1008", "1007"})
        EXPECT_TRUE(Find<CNumericEdit>(page, id)->isEnabled()) << id;
    EXPECT_TRUE(page.IsModified());

    // Without a cell nothing is locked.
    CCellParametersDlg fresh;
    fresh.ReadFromTree(nullptr);
    EXPECT_TRUE(Find<CNumericEdit>(fresh, "1013")->isEnabled());
}

TEST_F(CrystalBuilder, TypedGroupRefreshesTheTextsOnLeavingTheList)
{
    // The list's form reads a symbol's first word: with a blank it names none.
    const struct {
        const char* typed;
        const char* group;
    } cases[] = {{"P21/c", "14"}, {"p21/c", "14"}, {"14", "14"}, {"P 21/c", nullptr}, {"junk", nullptr}};
    for (const auto& row : cases) {
        CCellSpaceGroupDlg page;
        page.ReadFromTree(nullptr);
        TypeGroup(page, row.typed);
        // Leaving the list by focus-out is what refreshes the operator and info texts.
        QFocusEvent leaving(QEvent::FocusOut);
        QApplication::sendEvent(Find<QComboBox>(page, "1136"), &leaving);
        Symmetry expected;
        if (row.group != nullptr) {
            ASSERT_TRUE(expected.LoadSpaceGroup(std::string(row.group), std::string()));
        }
        EXPECT_EQ(Find<QPlainTextEdit>(page, "1022")->toPlainText().toStdString(), Shown(expected.OperatorText()))
            << row.typed;
        EXPECT_EQ(Find<QPlainTextEdit>(page, "1020")->toPlainText().toStdString(), Shown(expected.InfoText(false)))
            << row.typed;
        EXPECT_TRUE(page.IsModified());
    }
}

TEST_F(CrystalBuilder, GroupNamingNoneKeepsTheSheetOpenOnItsPageModified)
{
    Open(ZYL_PDB_DIR "/1d66.pdb");
    const std::string group = Cell()->GetSymmetry()->GetName();
    CCrystalBuilder builder(document, nullptr);
    bool stillOpen = false;
    int shown = -1;
    // The typed "junk" makes OK fail: the sheet stays visible on the group page, and reject then
    // ends the modal loop.
    const int result = RunModal(builder, [&] {
        builder.GetTabWidget()->setCurrentIndex(0);
        TypeGroup(builder.GetSpaceGroupPage(), "junk");
        builder.accept();
        stillOpen = builder.isVisible();
        shown = builder.GetTabWidget()->currentIndex();
        builder.reject();
    });
    EXPECT_EQ(result, QDialog::Rejected);
    EXPECT_TRUE(stillOpen);
    EXPECT_EQ(builder.GetTabWidget()->widget(shown), &builder.GetSpaceGroupPage());
    EXPECT_TRUE(builder.GetSpaceGroupPage().IsModified());
    // Nothing reached the document: the group is unchanged and no undo step exists.
    EXPECT_EQ(Cell()->GetSymmetry()->GetName(), group);
    EXPECT_FALSE(document->GetProcessor().CanUndo());
}

TEST_F(CrystalBuilder, ViewRangeOutsideOneToNineIsRefused)
{
    CCellPrefsDlg page;
    page.ReadFromTree(nullptr);
    // An empty string means no refusal; the defaults pass.
    EXPECT_EQ(page.ValidateControls(), "");
    const struct {
        const char* id;
        const char* text;
        bool refused;
    } cases[] = {{"1013", "0", true}, {"1014", "10", true}, {"1015", "", true}, {"1013", "9", false}, {"1015", "1", false}};
    for (const auto& row : cases) {
        Find<QLineEdit>(page, row.id)->setText(row.text);
        EXPECT_EQ(page.ValidateControls(), row.refused ? "Please enter an integer between 1 and 9." : "")
            << row.id << " " << row.text;
        Find<QLineEdit>(page, row.id)->setText("1");
    }
    // The up-down writes its count into the edit.
    Find<QSpinBox>(page, "1069")->setValue(4);
    EXPECT_EQ(Find<QLineEdit>(page, "1014")->text(), "4");
    // In this page 1136 is a numeric edit limited to 0.0001 to 0.5, so 0.6 is refused.
    Find<CNumericEdit>(page, "1136")->SetValue(0.6);
    EXPECT_EQ(page.ValidateControls(), "Please enter a number between 0.0001 and 0.5.");
}

TEST_F(CrystalBuilder, StyleTextsAndBuildHints)
{
    const struct {
        const char* style;
        int hint;
    } table[] = {{"Positions", 0}, {"Default", 1}, {"One Cell", 2}, {"Original", 4}};
    for (const auto& row : table) {
        EXPECT_EQ(CCellPrefsDlg::HintOfStyle(row.style), row.hint);
        EXPECT_EQ(CCellPrefsDlg::StyleOfHint(row.hint), row.style);
    }
    // Hint 3 has no style and maps to an empty string.
    EXPECT_EQ(CCellPrefsDlg::StyleOfHint(3), "");
}

TEST_F(CrystalBuilder, EachChangedPageIsAnUndoStepOfItsOwn)
{
    Open(ZYL_PDB_DIR "/1orc.pdb");
    // Holds the document text before each Apply that records a step.
    std::vector<std::string> states{Text()};
    CCrystalBuilder builder(document, nullptr);
    auto* preserve = Find<QCheckBox>(builder.GetParametersPage(), "1009");
    // Checking preserve keeps the length edits enabled whether or not the cell allows special
    // positions.
    preserve->setChecked(true);
    emit preserve->clicked(true);
    Type(builder.GetParametersPage(), "1013", "40");
    ASSERT_TRUE(builder.ApplyPages());
    states.push_back(Text());
    TypeGroup(builder.GetSpaceGroupPage(), "1");
    ASSERT_TRUE(builder.ApplyPages());
    EXPECT_EQ(Cell()->GetSymmetry()->GetName(), "P1");
    states.push_back(Text());
    Find<QLineEdit>(builder.GetPrefsPage(), "1015")->setText("2");
    ASSERT_TRUE(builder.ApplyPages());
    // The third view-range edit, 1015, sets tile entry 2.
    EXPECT_EQ(Cell()->GetBuildInfo().GetTile().GetAt(2), 2);
    states.push_back(Text());
    builder.GetDisplayPage().GetStyleGroup()->button(CCellStylePage::line)->click();
    ASSERT_TRUE(builder.GetDisplayPage().IsModified());
    ASSERT_TRUE(builder.ApplyPages());
    EXPECT_FALSE(builder.GetDisplayPage().IsModified());
    // Apply without a change records nothing.
    ASSERT_TRUE(builder.ApplyPages());
    // Four undos walk back through the display, preferences, group and parameter steps, each
    // matching the text saved before it; CanUndo then being false shows the unchanged Apply
    // recorded nothing.
    for (auto state = states.rbegin(); state != states.rend(); ++state) {
        ASSERT_TRUE(document->GetProcessor().Undo());
        EXPECT_EQ(DocumentText::FirstDifference(Text(), *state), "");
    }
    EXPECT_FALSE(document->GetProcessor().CanUndo());
}
