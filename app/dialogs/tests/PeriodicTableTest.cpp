/*
 * Covers the periodic table widgets and element data. It tests the button grid's mapping from ids
 * (1000 plus the element type) to elements and pixel places, and the change-element picker's
 * OK/Cancel state. It also tests the element properties editor reached from the periodic table
 * dialog, using hooks that record messages and answer questions and colour choices. Finally it
 * tests pushing element changes onto an open document in one update, and saving and loading
 * element data through an INI file. All element data lives in one shared factory, so every fixture
 * resets it afterwards.
 */
#include "app/dialogs/CChangeElementDlg.h"
#include "app/dialogs/CElementButton.h"
#include "app/dialogs/CElementPropertiesDlg.h"
#include "app/dialogs/CPeriodicTableDlg.h"
#include "app/dialogs/ChooseColor.h"
#include "app/shell/ApplicationServices.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/MessageBox.h"
#include "app/shell/RegisterFileFormats.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/ElementFactory.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"
#include "tests/support/ScratchFolder.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSettings>
#include <QTimer>

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <set>
#include <string>
#include <utility>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Every test edits this one shared element table, which is why the fixtures reset it.
ElementFactory& Factory()
{
    return *ElementFactory::GetElementFactory();
}

// The tests call this with types 1 to 103. They probe 104 only through FindElementByType directly.
const Element& ElementOfType(int type)
{
    return *Factory().FindElementByType(static_cast<ElementType>(type));
}

// Button id for carbon: the grid test shows id minus 1000 is the element type, here 6.
constexpr unsigned carbon = 1006;

// Every test leaves the program's elements as built.
class PeriodicTable : public testing::Test {
protected:
    // Resets the factory and clears all three hooks even when a test fails partway, so nothing
    // carries into the next test.
    ~PeriodicTable() override
    {
        Factory().ResetElementData();
        SetYesNoHook(nullptr);
        SetMessageHook(nullptr);
        SetColorChooserHook(nullptr);
    }
};

TEST_F(PeriodicTable, ButtonsStandForTheirElementsInTheirPlaces)
{
    CPeriodicTable table(nullptr);
    // Spot checks of symbol, button text and fixed pixel place. They include La and Ac in the main
    // grid and Ce and Lr in the rows placed below it.
    const struct {
        unsigned id;
        const char* symbol;
        int x;
        int y;
    } rows[] = {
        {1001, "H", 10, 29}, {1002, "He", 265, 29}, {1057, "La", 40, 103}, {1058, "Ce", 70, 134},
        {1072, "Hf", 55, 103}, {1089, "Ac", 40, 118}, {1103, "Lr", 265, 149},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.symbol);
        ASSERT_NE(table.FindElement(row.id), nullptr);
        EXPECT_EQ(table.FindElement(row.id)->GetSymbol(), row.symbol);
        EXPECT_EQ(table.GetElementButton(row.id)->text().toStdString(), row.symbol);
        EXPECT_EQ(CPeriodicTable::ButtonPlace(row.id), QPoint(row.x, row.y));
    }
    std::set<std::pair<int, int>> places;
    // Across the full id range, each id maps to type id-1000 and each button shows its element's
    // colour. Inserting the places into a set shows all 103 are distinct.
    for (unsigned id = CPeriodicTable::firstElementId; id <= CPeriodicTable::lastElementId; ++id) {
        EXPECT_EQ(table.FindElement(id)->GetType(), static_cast<ElementType>(id - 1000));
        EXPECT_EQ(table.GetElementButton(id)->GetColor(), static_cast<uint32_t>(table.FindElement(id)->GetColor()));
        places.insert({CPeriodicTable::ButtonPlace(id).x(), CPeriodicTable::ButtonPlace(id).y()});
    }
    EXPECT_EQ(places.size(), 103u);
    // Ids just outside the range, 1000 and 1104, find no element.
    EXPECT_EQ(table.FindElement(1000), nullptr);
    EXPECT_EQ(table.FindElement(1104), nullptr);
}

TEST_F(PeriodicTable, PickerEnablesOkOnlyOnceAnElementIsChosen)
{
    // In this dialog, button 1 is OK and button 3 is Cancel.
    CChangeElementDlg picker(nullptr);
    EXPECT_EQ(picker.windowTitle(), "Change Element");
    EXPECT_EQ(picker.GetButton(1)->text(), "OK");
    EXPECT_FALSE(picker.GetButton(1)->isEnabled());
    EXPECT_EQ(picker.GetButton(3)->text(), "Cancel");

    picker.GetElementButton(carbon)->click();
    EXPECT_EQ(picker.windowTitle(), "Change Element To Carbon");
    EXPECT_TRUE(picker.GetButton(1)->isEnabled());
    ASSERT_NE(picker.GetElement(), nullptr);
    EXPECT_EQ(picker.GetElement()->GetSymbol(), "C");

    // An id with no element clears the choice: the title reverts and OK is disabled again.
    picker.OnElementClicked(1104);
    EXPECT_EQ(picker.windowTitle(), "Change Element");
    EXPECT_FALSE(picker.GetButton(1)->isEnabled());
    EXPECT_EQ(picker.GetElement(), nullptr);
}

TEST_F(PeriodicTable, PickerDoubleClickChoosesAndCloses)
{
    CChangeElementDlg picker(nullptr);
    picker.show();
    CElementButton* button = picker.GetElementButton(carbon);
    // The double-click is sent straight to the button's centre. Acceptance and hiding happen
    // without an exec loop.
    const QPointF centre = QRectF(button->rect()).center();
    QMouseEvent doubleClick(QEvent::MouseButtonDblClick, centre, button->mapToGlobal(centre), Qt::LeftButton,
                            Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(button, &doubleClick);
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    EXPECT_FALSE(picker.isVisible());
    ASSERT_NE(picker.GetElement(), nullptr);
    EXPECT_EQ(picker.GetElement()->GetSymbol(), "C");
}

TEST_F(PeriodicTable, PickerSecondButtonCancelsWithNoElement)
{
    CChangeElementDlg picker(nullptr);
    picker.GetElementButton(carbon)->click();
    // Cancelling after a choice also discards the chosen element.
    picker.GetButton(3)->click();
    EXPECT_EQ(picker.result(), QDialog::Rejected);
    EXPECT_EQ(picker.GetElement(), nullptr);
}

// Clicks element id in the editor and lets answer work on the element dialog.
void EditElement(CPeriodicTableDlg& editor, unsigned id, const std::function<void(CElementPropertiesDlg&)>& answer)
{
    // The timer fires only once an event loop runs, which is the modal loop of the properties
    // dialog opened by OnElementClicked. That is why the dialog is found as the active modal
    // widget. A failed ASSERT leaves only the lambda, so answered stays false and the EXPECT below
    // reports it. A dialog the answer leaves open is rejected so OnElementClicked can return.
    bool answered = false;
    QTimer::singleShot(0, &editor, [&] {
        auto* dialog = dynamic_cast<CElementPropertiesDlg*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        answer(*dialog);
        answered = true;
        if (dialog->isVisible())
            dialog->reject();
    });
    editor.OnElementClicked(id);
    EXPECT_TRUE(answered);
}

TEST_F(PeriodicTable, EditorRefusesRadiusOutOfRangeThenTakesColourAndRadius)
{
    std::vector<std::string> messages;
    SetMessageHook([&](const std::string& text) { messages.push_back(text); });
    CPeriodicTableDlg editor(nullptr);
    EXPECT_EQ(editor.windowTitle(), "Change Element Properties");
    EXPECT_FALSE(editor.IsChanged());
    // 0.05 is below the 0.1 minimum, so accept is refused with a message and the dialog stays
    // open. The colour is a COLORREF with red in the low byte, so 0x0000FF becomes Color(255, 0,
    // 0) on the element while the button keeps 0x0000FF.
    EditElement(editor, carbon, [&](CElementPropertiesDlg& dialog) {
        EXPECT_EQ(dialog.windowTitle(), "Carbon");
        EXPECT_EQ(dialog.GetRadiusEdit()->text(), "1.55");
        dialog.GetRadiusEdit()->setText("0.05");
        dialog.accept();
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(messages, std::vector<std::string>{"Please enter a number between 0.1 and 100."});
        dialog.GetRadiusEdit()->setText("1.9");
        dialog.GetColorButton()->SetColor(0x0000FF);
        dialog.accept();
        EXPECT_FALSE(dialog.isVisible());
    });
    EXPECT_TRUE(editor.IsChanged());
    EXPECT_FLOAT_EQ(ElementOfType(6).GetVDWRadius(), 1.9f);
    EXPECT_EQ(ElementOfType(6).GetColor(), Color(255, 0, 0));
    EXPECT_EQ(editor.GetElementButton(carbon)->GetColor(), 0x0000FFu);
}

TEST_F(PeriodicTable, EditorSwatchChoiceClosesWithOk)
{
    // The hook answers 0x00FF00, which is green in COLORREF order. Choosing it through the swatch
    // alone accepts the dialog.
    SetColorChooserHook([](COLORREF) { return std::optional<COLORREF>(0x00FF00); });
    CPeriodicTableDlg editor(nullptr);
    EditElement(editor, 1008, [](CElementPropertiesDlg& dialog) {
        dialog.GetColorButton()->click();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
    });
    EXPECT_EQ(ElementOfType(8).GetColor(), Color(0, 255, 0));
    EXPECT_TRUE(editor.IsChanged());
}

TEST_F(PeriodicTable, EditorCancelChangesNothing)
{
    CPeriodicTableDlg editor(nullptr);
    const Color before = ElementOfType(6).GetColor();
    // The radius is typed but the helper then rejects the still-open dialog, so neither the
    // factory nor the changed flag moves.
    EditElement(editor, carbon, [](CElementPropertiesDlg& dialog) { dialog.GetRadiusEdit()->setText("3"); });
    EXPECT_FALSE(editor.IsChanged());
    EXPECT_FLOAT_EQ(ElementOfType(6).GetVDWRadius(), 1.55f);
    EXPECT_EQ(ElementOfType(6).GetColor(), before);
}

TEST_F(PeriodicTable, ResetAsksAndOnYesRestoresEveryElement)
{
    // The first answer is no: the question is asked once and the custom colour (1,2,3) survives.
    // Switching to yes restores the built colour on both the element and its button.
    bool answer = false;
    std::vector<std::string> questions;
    SetYesNoHook([&](const std::string& question) {
        questions.push_back(question);
        return answer;
    });
    const Color built = ElementOfType(6).GetColor();
    Factory().ChangeColor(static_cast<ElementType>(6), Color(1, 2, 3));
    CPeriodicTableDlg editor(nullptr);
    editor.GetButton(3)->click();
    EXPECT_EQ(questions, std::vector<std::string>{"Are you sure you want to reset all elements?"});
    EXPECT_FALSE(editor.IsChanged());
    EXPECT_EQ(ElementOfType(6).GetColor(), Color(1, 2, 3));

    answer = true;
    editor.GetButton(3)->click();
    EXPECT_TRUE(editor.IsChanged());
    EXPECT_EQ(ElementOfType(6).GetColor(), built);
    EXPECT_EQ(editor.GetElementButton(carbon)->GetColor(), static_cast<uint32_t>(built));

    // Changed also when no colour differs.
    CPeriodicTableDlg again(nullptr);
    again.GetButton(3)->click();
    EXPECT_TRUE(again.IsChanged());
}

// Records each update hint so a test can count how many updates one apply produced.
class CountingView : public CViewerDoc::View {
public:
    void OnUpdate(int hint) override { hints.push_back(hint); }
    std::vector<int> hints;
};

class ElementChangesOnDocument : public PeriodicTable {
protected:
    ElementChangesOnDocument()
    {
        RegisterFileFormats(io);
        // The view is removed in the destructor before the document is deleted.
        document = new CViewerDoc(io);
        document->AddView(&view);
    }
    ~ElementChangesOnDocument() override
    {
        document->RemoveView(&view);
        delete document;
    }
    MoleculeIO io;
    CViewerDoc* document;
    CountingView view;
};

TEST_F(ElementChangesOnDocument, RecoloursAtomsInOneUndoStep)
{
    ASSERT_TRUE(document->OnOpenDocument(ZYL_PDB_DIR "/1orc.pdb"));
    view.hints.clear();
    Factory().ChangeColor(static_cast<ElementType>(6), Color(10, 20, 30));
    // One carbon colour change is pushed to every carbon atom in the tree. This must produce
    // exactly one update hint and leave an undoable step.
    CPeriodicTableDlg::ApplyElementChanges(*document);
    DescendentIterator atoms(document->GetChemDoc().GetTreeRoot(), Atom::classType, false);
    int carbons = 0;
    while (const Object* object = atoms.GetNext()) {
        const auto* atom = static_cast<const Atom*>(object);
        if (atom->GetElement()->GetType() == 6) {
            EXPECT_EQ(atom->GetColor(), Color(10, 20, 30));
            ++carbons;
        }
    }
    EXPECT_GT(carbons, 0);
    EXPECT_EQ(view.hints.size(), 1u);
    EXPECT_TRUE(document->GetProcessor().CanUndo());
}

TEST_F(ElementChangesOnDocument, RadiusOnlyChangeRedraws)
{
    ASSERT_TRUE(document->OnOpenDocument(ZYL_PDB_DIR "/1orc.pdb"));
    view.hints.clear();
    // With only a radius changed, the single hint must still carry the display-list bit so the
    // geometry is redrawn.
    Factory().ChangeVDWRadius(static_cast<ElementType>(6), 2.5f);
    CPeriodicTableDlg::ApplyElementChanges(*document);
    ASSERT_EQ(view.hints.size(), 1u);
    EXPECT_EQ(view.hints[0] & Command::updateDisplayLists, Command::updateDisplayLists);
}

class StoredElements : public ScratchFolderTest {
protected:
    // Resets elements and puts the numeric locale back to "C" after the locale test.
    ~StoredElements() override
    {
        Factory().ResetElementData();
        std::setlocale(LC_NUMERIC, "C");
    }
    QSettings Settings() { return QSettings(QString::fromStdString(PathOf("profile.ini")), QSettings::IniFormat); }
    // The writes happen in an inner scope so that QSettings is destroyed, and its values written
    // out, before a fresh QSettings reads the file.
    void Load(const std::vector<std::pair<const char*, const char*>>& values)
    {
        {
            QSettings settings = Settings();
            for (const auto& [key, value] : values)
                settings.setValue(QString("Periodic Table/") + key, value);
        }
        QSettings settings = Settings();
        CPeriodicTableDlg::LoadElementData(settings);
    }
};

TEST_F(StoredElements, EveryColourByteAndRadiusRoundTrips)
{
    // Every byte value in some element's colour.
    for (int type = 1; type <= 103; ++type) {
        // Each element takes three consecutive byte values. For example, type 86 gives first = 255
        // and so colour (255, 0, 1). 103 types × 3 = 309 values wrap past 255 and cover every
        // byte.
        const int first = 3 * (type - 1);
        Factory().ChangeColor(static_cast<ElementType>(type), Color(first % 256, (first + 1) % 256, (first + 2) % 256));
    }
    // Hydrogen's radii are given values that need all six stored decimals.
    Factory().ChangeCovalentRadius(static_cast<ElementType>(1), 0.321f);
    Factory().ChangeVDWRadius(static_cast<ElementType>(1), 1.234f);
    std::vector<std::pair<Color, std::pair<float, float>>> saved;
    std::set<int> bytes;
    for (int type = 1; type <= 103; ++type) {
        const Element& element = ElementOfType(type);
        saved.push_back({element.GetColor(), {element.GetCovalentRadius(), element.GetVDWRadius()}});
        bytes.insert({element.GetColor().GetR(), element.GetColor().GetG(), element.GetColor().GetB()});
    }
    EXPECT_EQ(bytes.size(), 256u);
    {
        QSettings settings = Settings();
        CPeriodicTableDlg::SaveElementData(settings);
    }
    Factory().ResetElementData();
    QSettings settings = Settings();
    EXPECT_EQ(settings.value("Periodic Table/Element Count").toInt(), 103);
    CPeriodicTableDlg::LoadElementData(settings);
    for (int type = 1; type <= 103; ++type) {
        SCOPED_TRACE(type);
        const Element& element = ElementOfType(type);
        EXPECT_EQ(element.GetColor(), saved[type - 1].first);
        // Values are stored as text with six decimals, as the format at the locale test shows, so
        // a 1e-6 tolerance is used.
        EXPECT_NEAR(element.GetCovalentRadius(), saved[type - 1].second.first, 1e-6);
        EXPECT_NEAR(element.GetVDWRadius(), saved[type - 1].second.second, 1e-6);
    }
}

TEST_F(StoredElements, StoredValueSetsColourAndRadii)
{
    // The stored value is red, green and blue as fractions of 1, then the covalent and van der
    // Waals radii. Here 1.0 red becomes 255.
    Load({{"Element Count", "103"}, {"Element #1", "1.000000 0.000000 0.000000 0.320000 1.200000"}});
    EXPECT_EQ(ElementOfType(1).GetColor(), Color(255, 0, 0));
    EXPECT_FLOAT_EQ(ElementOfType(1).GetCovalentRadius(), 0.32f);
    EXPECT_FLOAT_EQ(ElementOfType(1).GetVDWRadius(), 1.2f);
}

TEST_F(StoredElements, BadValuesAreSkipped)
{
    const Element& hydrogen = ElementOfType(1);
    const Color color = hydrogen.GetColor();
    const float covalent = hydrogen.GetCovalentRadius();
    const float vdw = hydrogen.GetVDWRadius();
    // In order, these values have too few fields, a NaN, an infinity, red above 1, red below 0, a
    // van der Waals radius above 100, a negative covalent radius, a word, and nothing. Each one
    // must leave hydrogen untouched.
    const char* const values[] = {
        "1 0 0 0.32",       "nan 0 0 0.32 1.2", "1 0 0 inf 1.2", "1.5 0 0 0.32 1.2", "-0.1 0 0 0.32 1.2",
        "1 0 0 0.32 100.5", "1 0 0 -1 1.2",     "red",           "",
    };
    for (const char* value : values) {
        SCOPED_TRACE(value);
        Load({{"Element Count", "103"}, {"Element #1", value}});
        EXPECT_EQ(hydrogen.GetColor(), color);
        EXPECT_EQ(hydrogen.GetCovalentRadius(), covalent);
        EXPECT_EQ(hydrogen.GetVDWRadius(), vdw);
    }
    // The count bounds the values read; a count that is no number reads none.
    Load({{"Element Count", "0"}, {"Element #1", "1 0 0 0.32 1.2"}});
    EXPECT_EQ(hydrogen.GetColor(), color);
    Load({{"Element Count", "many"}});
    EXPECT_EQ(hydrogen.GetColor(), color);
    // Even the largest int count does not make element 104 load; that type still reports
    // UnknownElement.
    Load({{"Element Count", "2147483647"}, {"Element #104", "1 0 0 0.32 1.2"}});
    EXPECT_EQ(Factory().FindElementByType(static_cast<ElementType>(104))->GetType(), UnknownElement);
}

TEST_F(StoredElements, NumbersIgnoreTheLocale)
{
    // Without a German locale there is no comma decimal separator to test against, so the test is
    // skipped.
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    Factory().ChangeVDWRadius(static_cast<ElementType>(6), 1.75f);
    {
        QSettings settings = Settings();
        CPeriodicTableDlg::SaveElementData(settings);
    }
    QSettings settings = Settings();
    // Carbon's grey 146/255 is written as 0.572549 with points, not commas. It reads back as 0x92
    // = 146, and the radius 1.75 survives too.
    EXPECT_EQ(settings.value("Periodic Table/Element #6").toString().toStdString(),
              "0.572549 0.572549 0.572549 0.770000 1.750000");
    Factory().ResetElementData();
    CPeriodicTableDlg::LoadElementData(settings);
    EXPECT_FLOAT_EQ(ElementOfType(6).GetVDWRadius(), 1.75f);
    EXPECT_EQ(ElementOfType(6).GetColor(), Color(0x92, 0x92, 0x92));
}

} // namespace
