/*
 * Tests the display-style property sheet in three areas: how its pages turn stored style codes
 * into radio buttons and back, which pages a document receives given what it holds, and how Apply
 * turns modified pages into document commands. The fixture opens XYZ or PDB files into a fresh
 * CViewerDoc. It replaces the colour chooser with one that returns chosenColor and the message
 * hook with one that collects texts, and restores both afterwards. StyleSheet hands all six pages
 * to one sheet. The tests then click page controls, call ApplyPages or the Apply button, and check
 * the objects, the undo entries and the pages' modified flags.
 */
#include "app/dialogs/CAtomStylePage.h"
#include "app/dialogs/CCellStylePage.h"
#include "app/dialogs/CDisplayStyleSheet.h"
#include "app/dialogs/CDnaRnaStylePage.h"
#include "app/dialogs/CLabelStylePage.h"
#include "app/dialogs/CNumericEdit.h"
#include "app/dialogs/CProteinStylePage.h"
#include "app/dialogs/CSurfaceStylePage.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/MessageBox.h"
#include "app/shell/RegisterFileFormats.h"
#include "commands/CmdSelect.h"
#include "datamodel/crystal/Cell.h"
#include "datamodel/graphics/ScreenAnnotation.h"
#include "datamodel/graphics/SolidSurface.h"
#include "datamodel/molecule/AminoAcid.h"
#include "datamodel/molecule/AminoAcidChain.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/NucleicAcidChain.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"
#include "tests/support/DocumentText.h"
#include "tests/support/ScratchFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// The caffeine file holds only atoms, so its document gets the Atom page alone.
constexpr const char* caffeine = ZYL_PDB_DIR "/../xyz/caffeine.xyz";
// 1d66.pdb brings up the Atom, Protein, DNA/RNA and Cell pages.
constexpr const char* dnaAndProtein = ZYL_PDB_DIR "/1d66.pdb";

// The six pages offered in the document command's order to one sheet.
template <typename AtomPage = CAtomStylePage>
struct StyleSheet {
    // Every page is offered to the sheet, and the sheet keeps only the ones that apply. With an
    // empty document it keeps none.
    explicit StyleSheet(CViewerDoc* document) : sheet(CDisplayStyleSheet::captionId, nullptr, 0, document)
    {
        for (CDisplayStylePage* page : std::vector<CDisplayStylePage*>{&atom, &label, &protein, &dna, &cell, &surface})
            sheet.AddPageIfApplicable(page);
    }
    // Lists the titles of the pages the sheet accepted, in the order they were added.
    std::vector<std::string> Titles() const
    {
        std::vector<std::string> titles;
        for (CSmartPropPage* page : sheet.GetAddedPages())
            titles.push_back(page->windowTitle().toStdString());
        return titles;
    }

    AtomPage atom;
    CLabelStylePage label;
    CProteinStylePage protein;
    CDnaRnaStylePage dna;
    CCellStylePage cell;
    CSurfaceStylePage surface;
    // The sheet is declared last, so it is built after the pages it refers to and destroyed before
    // them.
    CDisplayStyleSheet sheet;
};

class DisplayStyleSheet : public ScratchFolderTest {
protected:
    DisplayStyleSheet()
    {
        RegisterFileFormats(io);
        // document is a QPointer to a document created with new. The fixture deletes it itself, in
        // the destructor or in Reopen.
        document = new CViewerDoc(io);
        // SetColorChooser returns the chooser it replaces, which is kept for the destructor. The
        // replacement returns chosenColor, so an empty optional acts as a cancelled colour dialog.
        savedChooser = CDisplayStylePage::SetColorChooser([this](COLORREF, QWidget*) { return chosenColor; });
        // Message texts are collected here instead of being shown, so a test can compare them
        // exactly.
        savedMessages = SetMessageHook([this](const std::string& text) { messages.push_back(text); });
    }
    ~DisplayStyleSheet() override
    {
        // The saved chooser and hook are put back before the document is deleted, so later tests
        // find the originals.
        CDisplayStylePage::SetColorChooser(savedChooser);
        SetMessageHook(savedMessages);
        delete document.data();
    }

    void Open(const std::string& path) { ASSERT_TRUE(document->OnOpenDocument(path)); }
    // A document of its own for path.
    void Reopen(const std::string& path)
    {
        // The old document is deleted and a new one is built, so the file opens into an empty
        // document rather than on top of what was there.
        delete document.data();
        document = new CViewerDoc(io);
        Open(path);
    }
    TreeRoot* Root() { return document->GetChemDoc().GetTreeRoot(); }
    std::string Text() { return DocumentText::Describe(document->GetChemDoc()); }
    // The number of undo entries. The tests use it to check that one Apply adds exactly one entry.
    size_t UndoEntries() { return document->GetProcessor().UndoEntries().size(); }
    template <typename T>
    T* First()
    {
        // Walks the tree from the root and returns the first object of class T, cast to T.
        DescendentIterator objects(Root(), T::classType, false);
        return static_cast<T*>(objects.GetNext());
    }

    MoleculeIO io;
    QPointer<CViewerDoc> document;
    std::optional<COLORREF> chosenColor;
    std::vector<std::string> messages;
    CDisplayStylePage::ColorChooser savedChooser;
    MessageHook savedMessages;
};

// A page whose command fails on the document.
class FailingAtomPage : public CAtomStylePage {
    // An atom style command whose Execute always fails. Copy is overridden so that a copy of it
    // also fails.
    class FailingCommand : public CmdDisplayStyleAtom {
    public:
        Command* Copy() const override { return new FailingCommand(*this); }
        bool Execute(ChemDoc*) override { return false; }
    };

public:
    // Calls the base first, so the page still reads and checks its controls, then deletes that
    // command. It returns the failing one even when the base returned nullptr.
    CmdDisplayStyle* CreateCommand() override
    {
        delete CAtomStylePage::CreateCommand();
        return new FailingCommand;
    }
};

} // namespace

// Codes 1, 2, 3 and 9 have bond orders, and 6, 7, 8 and 10 are the same radios without them. Codes
// 4 and 5 exist only with bond orders. For example, code 7 gives radio 2 with bondOrders false,
// and CodeOfRadio(2, false) gives 7 back.
TEST(DisplayStyleCodes, AtomRadiosAndBondOrders)
{
    struct Row {
        long code;
        int radio;
        bool bondOrders;
    };
    const Row rows[] = {{1, 1, true}, {6, 1, false}, {2, 2, true}, {7, 2, false}, {3, 3, true}, {8, 3, false},
                        {9, 4, true}, {10, 4, false}, {4, 5, true}, {5, 6, true}, {0, 0, true}};
    for (const Row& row : rows) {
        // bondOrders starts as the opposite of the expected value, so the check can only pass if
        // RadioOfCode writes it.
        bool bondOrders = !row.bondOrders;
        EXPECT_EQ(CAtomStylePage::RadioOfCode(row.code, &bondOrders), row.radio) << row.code;
        EXPECT_EQ(bondOrders, row.bondOrders) << row.code;
        EXPECT_EQ(CAtomStylePage::CodeOfRadio(row.radio, row.bondOrders), row.code) << row.code;
    }
}

TEST(DisplayStyleCodes, ProteinRadios)
{
    const std::pair<long, int> rows[] = {{0, 0}, {7, 1}, {4, 2}, {1, 3}, {2, 4}, {3, 5}, {5, 6}, {6, 7}};
    for (const auto& [code, radio] : rows) {
        EXPECT_EQ(CProteinStylePage::RadioOfCode(code), radio) << code;
        EXPECT_EQ(CProteinStylePage::CodeOfRadio(radio), code) << code;
    }
    // Code 8 has no protein radio, so RadioOfCode returns -1.
    EXPECT_EQ(CProteinStylePage::RadioOfCode(8), -1);
}

// An empty document gets no pages and caffeine gets Atom only. For 1d66 the pages are Atom,
// Protein, DNA/RNA and Cell. A ScreenAnnotation adds Label, and a solid surface over one atom adds
// Surface. Each new page takes its fixed place in the order.
TEST_F(DisplayStyleSheet, PagesFollowWhatTheDocumentHolds)
{
    {
        StyleSheet<> empty(document);
        EXPECT_TRUE(empty.Titles().empty());
    }
    Open(caffeine);
    EXPECT_EQ(StyleSheet<>(document).Titles(), (std::vector<std::string>{"Atom"}));
    Open(dnaAndProtein);
    EXPECT_EQ(StyleSheet<>(document).Titles(), (std::vector<std::string>{"Atom", "Protein", "DNA/RNA", "Cell"}));
    new ScreenAnnotation(Root());
    OrdCollection atoms;
    atoms.Add(First<Atom>());
    new SolidSurface(Root(), atoms);
    EXPECT_EQ(StyleSheet<>(document).Titles(),
              (std::vector<std::string>{"Atom", "Label", "Protein", "DNA/RNA", "Cell", "Surface"}));
}

TEST_F(DisplayStyleSheet, DocumentCommandRunsTheSheetOnlyWithPages)
{
    bool shown = false;
    // Queued with a zero-delay timer, this callback runs inside the sheet's modal loop and rejects
    // the sheet. If no sheet is shown, it finds no modal widget and does nothing.
    const auto closeWhenShown = [&shown] {
        if (QWidget* sheet = QApplication::activeModalWidget()) {
            shown = true;
            static_cast<QDialog*>(sheet)->reject();
        }
    };
    QTimer::singleShot(0, closeWhenShown);
    // With no pages, RunForDocument returns Rejected without ever showing the sheet.
    EXPECT_EQ(CDisplayStyleSheet::RunForDocument(document, nullptr), QDialog::Rejected);
    EXPECT_FALSE(shown);
    Open(caffeine);
    QTimer::singleShot(0, closeWhenShown);
    EXPECT_EQ(CDisplayStyleSheet::RunForDocument(document, nullptr), QDialog::Rejected);
    EXPECT_TRUE(shown);
}

TEST_F(DisplayStyleSheet, LineWithoutBondOrdersIsStoredAndTheChoiceRemembered)
{
    Open(caffeine);
    // On the first pass the check starts on. Clicking turns it off, line is stored as 6, and the
    // remembered choice becomes false. On the second pass the sheet reads 6 and opens with the
    // check off. Clicking turns it on, and 1 is stored.
    for (const bool bondOrders : {false, true}) {
        StyleSheet<> sheet(document);
        EXPECT_EQ(sheet.atom.GetBondOrderCheck()->isChecked(), !bondOrders);
        sheet.atom.GetStyleGroup()->button(CAtomStylePage::line)->click();
        sheet.atom.GetBondOrderCheck()->click();
        ASSERT_TRUE(sheet.sheet.ApplyPages());
        EXPECT_EQ(First<Atom>()->GetDisplayStyle(), bondOrders ? 1 : 6);
        EXPECT_EQ(CAtomStylePage::GetDisplayBondOrder(), bondOrders);
    }
    // A stored code without bond orders clears the check.
    StyleSheet<> sheet(document);
    EXPECT_EQ(sheet.atom.GetStyleGroup()->checkedId(), CAtomStylePage::line);
    EXPECT_TRUE(sheet.atom.GetBondOrderCheck()->isChecked());
}

// 1.5 lies outside the 0.1 to 1 range. CreateCommand returns nullptr, ApplyPages fails with
// exactly one message, and the page stays modified so nothing is lost.
TEST_F(DisplayStyleSheet, AtomPageOpensOnElementAndRefusesSizesOutOfRange)
{
    Open(caffeine);
    StyleSheet<> sheet(document);
    EXPECT_EQ(sheet.atom.GetSchemeList()->currentText().toStdString(), "Element");
    EXPECT_EQ(sheet.atom.GetColoringGroup()->checkedId(), -1);
    sheet.atom.GetStickSizeEdit()->SetValue(1.5);
    sheet.atom.SetModified(true);
    EXPECT_EQ(sheet.atom.CreateCommand(), nullptr);
    EXPECT_FALSE(sheet.sheet.ApplyPages());
    EXPECT_EQ(messages, (std::vector<std::string>{"Please enter a number between 0.1 and 1."}));
    EXPECT_TRUE(sheet.atom.IsModified());
}

TEST_F(DisplayStyleSheet, AtomsAtTheLargestCpkScaleApplyWhateverPageChanged)
{
    Open(dnaAndProtein);
    // Atoms keep truncated hundredths: 2.55 as a float would give 2.54.
    DescendentIterator atoms(Root(), Atom::classType, false);
    // GetNext returns null once every atom has been visited, which ends the loop.
    while (auto* atom = static_cast<Atom*>(atoms.GetNext()))
        atom->SetCPKScale(2.555f);
    ASSERT_FLOAT_EQ(First<Atom>()->GetCPKScale(), 2.55f);
    {
        // Only the Protein page changed: the Atom page's value is not
        // checked.
        StyleSheet<> sheet(document);
        sheet.protein.GetStyleGroup()->button(CProteinStylePage::tube)->click();
        // Only the Protein page is modified, so the Apply button runs no range check on the Atom
        // page's 2.55. The chain takes tube as style 5.
        sheet.sheet.GetApplyButton()->click();
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(First<AminoAcidChain>()->GetDisplayStyle(), 5);
    }
    {
        // The Atom page takes what its command takes.
        StyleSheet<> sheet(document);
        EXPECT_NEAR(sheet.atom.GetCPKScaleEdit()->GetValue(), 2.55, 1e-6);
        // The Atom page now carries 2.55 into its own command, and that value must pass the page's
        // range check without a message. CPK is stored as 4.
        sheet.atom.GetStyleGroup()->button(CAtomStylePage::cpk)->click();
        sheet.sheet.GetApplyButton()->click();
        EXPECT_TRUE(messages.empty());
        EXPECT_EQ(First<Atom>()->GetDisplayStyle(), 4);
    }
}

TEST_F(DisplayStyleSheet, ChainAndCellCodesReadIntoRadiosAndBack)
{
    Open(dnaAndProtein);
    // Each code from 0 to 3 is set through a command. The sheet must then check the radio with
    // that same id, and a command created from the page must carry the code back.
    for (int code = 0; code <= 3; ++code) {
        CmdDisplayStyleNucleicAcidChain style;
        style.SetStyle(code);
        ASSERT_TRUE(document->ExecuteCommand(&style));
        StyleSheet<> sheet(document);
        EXPECT_EQ(sheet.dna.GetStyleGroup()->checkedId(), code);
        sheet.dna.SetModified(true);
        std::unique_ptr<CmdDisplayStyle> command(sheet.dna.CreateCommand());
        EXPECT_EQ(command->GetStyle(), code);
    }
    // Cell code 1 reads as line and 2 as stick. Both 0 and 3 read as off. The stick radius edit is
    // enabled only when stick is checked.
    const std::pair<int, int> cellRows[] = {{1, CCellStylePage::line}, {2, CCellStylePage::stick},
                                            {0, CCellStylePage::off}, {3, CCellStylePage::off}};
    for (const auto& [code, radio] : cellRows) {
        First<Cell>()->SetDisplayStyle(code);
        StyleSheet<> sheet(document);
        EXPECT_EQ(sheet.cell.GetStyleGroup()->checkedId(), radio) << code;
        EXPECT_EQ(sheet.cell.GetStickRadiusEdit()->isEnabled(), radio == CCellStylePage::stick) << code;
    }
    // Off takes the axis labels away.
    StyleSheet<> sheet(document);
    // Line comes first so that the axis check is enabled and can be set before off is chosen.
    sheet.cell.GetStyleGroup()->button(CCellStylePage::line)->click();
    sheet.cell.GetLabelAxesCheck()->setChecked(true);
    sheet.cell.GetStyleGroup()->button(CCellStylePage::off)->click();
    EXPECT_FALSE(sheet.cell.GetLabelAxesCheck()->isChecked());
    EXPECT_FALSE(sheet.cell.GetLabelAxesCheck()->isEnabled());
}

TEST_F(DisplayStyleSheet, SurfaceWithoutStyleIsWrittenAsSolvent)
{
    Open(caffeine);
    OrdCollection atoms;
    atoms.Add(First<Atom>());
    auto* surface = new SolidSurface(Root(), atoms);
    // Style 7 matches no surface radio, so none is checked. A modified page still writes solvent.
    surface->SetDisplayStyle(7);
    StyleSheet<> sheet(document);
    ASSERT_EQ(sheet.surface.GetStyleGroup()->checkedId(), -1);
    sheet.surface.SetModified(true);
    std::unique_ptr<CmdDisplayStyle> command(sheet.surface.CreateCommand());
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->GetStyle(), CSurfaceStylePage::solvent);
}

// Changing two pages and applying adds a single undo entry. A second apply with nothing modified
// adds none. Undo gives back the exact document text from before, and redo the text from after.
TEST_F(DisplayStyleSheet, ApplyIsOneUndoStepAndRecordsNothingTwice)
{
    Open(dnaAndProtein);
    const std::string before = Text();
    const size_t entries = UndoEntries();
    StyleSheet<> sheet(document);
    sheet.atom.GetStyleGroup()->button(CAtomStylePage::cpk)->click();
    sheet.protein.GetStyleGroup()->button(CProteinStylePage::tube)->click();
    ASSERT_TRUE(sheet.sheet.ApplyPages());
    EXPECT_EQ(UndoEntries(), entries + 1);
    EXPECT_EQ(First<Atom>()->GetDisplayStyle(), 4);
    EXPECT_EQ(First<AminoAcidChain>()->GetDisplayStyle(), 5);
    EXPECT_FALSE(sheet.atom.IsModified());
    EXPECT_FALSE(sheet.protein.IsModified());
    const std::string after = Text();

    ASSERT_TRUE(sheet.sheet.ApplyPages());
    EXPECT_EQ(UndoEntries(), entries + 1);

    ASSERT_TRUE(document->GetProcessor().Undo());
    EXPECT_EQ(Text(), before) << DocumentText::FirstDifference(Text(), before);
    ASSERT_TRUE(document->GetProcessor().Redo());
    EXPECT_EQ(Text(), after) << DocumentText::FirstDifference(Text(), after);
}

// The combined command is led by the Atom page's command but also carries a Cell change. Its undo
// entry must report a checkpoint, and an undo and redo must restore each text exactly.
TEST_F(DisplayStyleSheet, CarrierLedByAtomsKeepsTheCellsCheckpoint)
{
    Open(dnaAndProtein);
    const std::string before = Text();
    StyleSheet<> sheet(document);
    sheet.atom.GetStyleGroup()->button(CAtomStylePage::stick)->click();
    sheet.cell.GetStyleGroup()->button(CCellStylePage::line)->click();
    ASSERT_TRUE(sheet.sheet.ApplyPages());
    EXPECT_TRUE(document->GetProcessor().UndoEntries().back()->HasCheckpoint());
    EXPECT_EQ(First<Cell>()->GetDisplayStyle(), 1);
    const std::string after = Text();
    ASSERT_TRUE(document->GetProcessor().Undo());
    EXPECT_EQ(Text(), before) << DocumentText::FirstDifference(Text(), before);
    ASSERT_TRUE(document->GetProcessor().Redo());
    EXPECT_EQ(Text(), after) << DocumentText::FirstDifference(Text(), after);
}

// The Atom command fails, so ApplyPages returns false and no undo entry is added. Both pages stay
// modified and Apply stays enabled, leaving the user's choices in place.
TEST_F(DisplayStyleSheet, FailingCarrierKeepsThePagesModified)
{
    Open(dnaAndProtein);
    const size_t entries = UndoEntries();
    StyleSheet<FailingAtomPage> sheet(document);
    sheet.atom.GetStyleGroup()->button(CAtomStylePage::cpk)->click();
    sheet.protein.GetStyleGroup()->button(CProteinStylePage::tube)->click();
    EXPECT_FALSE(sheet.sheet.ApplyPages());
    EXPECT_EQ(UndoEntries(), entries);
    EXPECT_TRUE(sheet.atom.IsModified());
    EXPECT_TRUE(sheet.protein.IsModified());
    EXPECT_TRUE(sheet.sheet.GetApplyButton()->isEnabled());
}

TEST_F(DisplayStyleSheet, CancelledColorDialogChangesNoChoice)
{
    Open(dnaAndProtein);
    // The annotation makes the Label page appear, so all four coloured pages are present.
    new ScreenAnnotation(Root());
    StyleSheet<> sheet(document);
    struct Row {
        CDisplayStylePage* page;
        QButtonGroup* coloring;
        int custom;
    };
    const Row rows[] = {{&sheet.atom, sheet.atom.GetColoringGroup(), CAtomStylePage::custom},
                        {&sheet.label, sheet.label.GetColoringGroup(), CLabelStylePage::custom},
                        {&sheet.protein, sheet.protein.GetColoringGroup(), CProteinStylePage::custom},
                        {&sheet.dna, sheet.dna.GetColoringGroup(), CDnaRnaStylePage::custom}};
    for (const Row& row : rows) {
        const int coloring = row.coloring->checkedId();
        const COLORREF swatch = row.page->GetSwatch()->GetColor();
        // The swatch is enabled by hand so that a click reaches the chooser whatever colouring
        // radio the page opened with.
        row.page->GetSwatch()->setEnabled(true);
        chosenColor.reset();
        row.page->GetSwatch()->click();
        EXPECT_FALSE(row.page->IsModified()) << row.page->windowTitle().toStdString();
        EXPECT_EQ(row.coloring->checkedId(), coloring);
        EXPECT_EQ(row.page->GetSwatch()->GetColor(), swatch);

        // COLORREF keeps red in its low byte, so 0x0000FF reaches the atoms as Color(255, 0, 0).
        chosenColor = 0x0000FF;
        row.page->GetSwatch()->click();
        EXPECT_TRUE(row.page->IsModified());
        EXPECT_EQ(row.coloring->checkedId(), row.custom);
        EXPECT_EQ(row.page->GetSwatch()->GetColor(), 0x0000FFu);
    }
    // Nothing was chosen on the cancelled pages' behalf: the document takes
    // only the chosen red.
    ASSERT_TRUE(sheet.sheet.ApplyPages());
    EXPECT_EQ(First<Atom>()->GetColor(), Color(255, 0, 0));
}

TEST_F(DisplayStyleSheet, LabelPageWithoutSharedColorShowsGreenDefault)
{
    Open(caffeine);
    // The two annotations share a font family but not a colour. The page then shows the green
    // default swatch, checks defaultColor, and leaves the font list without a selection.
    auto* first = new ScreenAnnotation(Root());
    auto* second = new ScreenAnnotation(Root());
    first->SetColor(Color(255, 0, 0));
    second->SetColor(Color(0, 0, 255));
    first->SetFont(static_cast<TextPrimitive::FontFamily>(4));
    second->SetFont(static_cast<TextPrimitive::FontFamily>(4));
    StyleSheet<> sheet(document);
    EXPECT_EQ(sheet.label.GetSwatch()->GetColor(), 0x00FF00u);
    EXPECT_EQ(sheet.label.GetColoringGroup()->checkedId(), CLabelStylePage::defaultColor);
    EXPECT_EQ(sheet.label.GetFontList()->currentIndex(), -1);
}

namespace {

// Three residues of a chain holding the given atoms each.
std::string ChainWithAtoms(const std::vector<std::string>& names)
{
    // Builds fixed-column PDB ATOM records: three ALA residues in chain A, each with the given
    // atom names. The serial counts on across residues, x is 1.5 times the serial, and the element
    // is the name's first letter. For {N, CA, C, O} that makes 12 records, with serials 1 to 12
    // and x up to 18.0, followed by END.
    std::string text;
    int serial = 1;
    for (int residue = 1; residue <= 3; ++residue)
        for (const std::string& name : names) {
            char line[100];
            std::snprintf(line, sizeof line, "ATOM  %5d  %-3s ALA A%4d    %8.3f%8.3f%8.3f  1.00  0.00           %c\n",
                          serial, name.c_str(), residue, 1.5 * serial, 0.0, 0.0, name[0]);
            text += line;
            ++serial;
        }
    return text + "END\n";
}

} // namespace

TEST_F(DisplayStyleSheet, ProteinRadiosFollowTheAtomsTheChainsHold)
{
    struct Row {
        std::vector<std::string> atoms;
        bool caRadios;
        bool ribbons;
    };
    // A full backbone enables the CA radios and the ribbon radios. Without CA, neither set is
    // enabled. With CA but no O, only the CA radios are enabled.
    const Row rows[] = {{{"N", "CA", "C", "O"}, true, true}, {{"N", "C", "O"}, false, false}, {{"N", "CA", "C"}, true, false}};
    for (const Row& row : rows) {
        const std::string path = PathOf("chain.pdb");
        // The file is written in the test's scratch folder, and each row opens it into a fresh
        // document.
        std::ofstream(path) << ChainWithAtoms(row.atoms);
        Reopen(path);
        StyleSheet<> sheet(document);
        QButtonGroup* style = sheet.protein.GetStyleGroup();
        for (int radio : {CProteinStylePage::caWire, CProteinStylePage::caStick, CProteinStylePage::tube})
            EXPECT_EQ(style->button(radio)->isEnabled(), row.caRadios) << row.atoms.size() << " " << radio;
        for (int radio : {CProteinStylePage::lineRibbon, CProteinStylePage::flatRibbon, CProteinStylePage::solidRibbon})
            EXPECT_EQ(style->button(radio)->isEnabled(), row.ribbons) << row.atoms.size() << " " << radio;
    }
}

TEST_F(DisplayStyleSheet, SchematicOnlyForWholeChainsAndItColorsBySecondaryType)
{
    Open(dnaAndProtein);
    {
        StyleSheet<> sheet(document);
        QAbstractButton* schematic = sheet.protein.GetStyleGroup()->button(CProteinStylePage::schematic);
        ASSERT_TRUE(schematic->isEnabled());
        // Choosing schematic switches colouring to colorBy with the "Secondary Type" scheme and
        // disables the size edit.
        schematic->click();
        EXPECT_EQ(sheet.protein.GetColoringGroup()->checkedId(), CProteinStylePage::colorBy);
        EXPECT_EQ(sheet.protein.GetSchemeList()->currentText().toStdString(), "Secondary Type");
        EXPECT_FALSE(sheet.protein.GetDisplaySizeEdit()->isEnabled());
    }
    // Three residues of a chain: the applicable objects are residues.
    DescendentIterator residues(Root(), AminoAcid::classType, false);
    // After three residues are selected, the sheet applies to residues instead of whole chains,
    // and the schematic radio must be disabled.
    for (int i = 0; i < 3; ++i) {
        CmdSelect select(residues.GetNext(), 1, 0);
        ASSERT_TRUE(document->ExecuteCommand(&select));
    }
    StyleSheet<> sheet(document);
    EXPECT_FALSE(sheet.protein.GetStyleGroup()->button(CProteinStylePage::schematic)->isEnabled());
}
