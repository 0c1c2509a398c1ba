/*
 * Tests the properties dialog, its grid and its cell editors against an atom from an opened
 * structure file, and against a surface, a sphere and a cylinder. One reader with its formats
 * registered serves the whole suite. Each test gets a fresh document, that document's first atom,
 * and a message hook that records texts instead of showing them. Tests change cells through Edit,
 * then commit through ApplyChanges, OnOK or the button named "1029", and count the resulting
 * history with UndoSteps. Modal dialogs are driven by zero-delay timers posted before the call
 * that opens them, so each action runs inside that dialog's own event loop.
 */
#include "app/dialogs/C3DPointDlg.h"
#include "app/dialogs/CChangeElementDlg.h"
#include "app/dialogs/CGXGridColorBox.h"
#include "app/dialogs/CGXGridEditControl.h"
#include "app/dialogs/CGXGridElementBox.h"
#include "app/dialogs/CGXGridPoint3DBox.h"
#include "app/dialogs/CNumericEdit.h"
#include "app/dialogs/CPropertiesDlg.h"
#include "app/dialogs/CPropertyGrid.h"

#include "app/shell/CViewerDoc.h"
#include "app/shell/MessageBox.h"
#include "app/shell/RegisterFileFormats.h"
#include "commands/CmdCreateCylinder.h"
#include "commands/CmdCreateSphere.h"
#include "commands/CmdDelete.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/graphics/SolidSurface.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QImage>
#include <QPushButton>
#include <QTest>
#include <QKeyEvent>
#include <QPainter>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <clocale>
#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Runs act on the next modal dialog once it is open.
template <typename Dialog>
void OnNextModal(std::function<void(Dialog&)> act)
{
    // The lambda copies act, so it stays valid after OnNextModal returns; the caller must arm the
    // timer before starting the modal call, because the timer fires only once that call's loop
    // spins.
    QTimer::singleShot(0, [act] {
        auto* dialog = dynamic_cast<Dialog*>(QApplication::activeModalWidget());
        // An assertion inside the lambda returns only from the lambda, so act is skipped but the
        // test body keeps running.
        ASSERT_NE(dialog, nullptr);
        act(*dialog);
    });
}

class PropertiesDialog : public testing::Test {
protected:
    // The reader is built once because every document in the suite is constructed on it by
    // reference; TearDown deletes each document before TearDownTestSuite deletes the reader.
    static void SetUpTestSuite()
    {
        io = new MoleculeIO;
        RegisterFileFormats(*io);
    }
    static void TearDownTestSuite()
    {
        delete io;
        io = nullptr;
    }
    void SetUp() override
    {
        document = new CViewerDoc(*io);
        // A failed open ends SetUp, and gtest then skips the test body.
        ASSERT_TRUE(document->OnOpenDocument(ZYL_PDB_DIR "/1orc.pdb"));
        // Tests that delete the document or rebuild the tree set atom to nullptr afterwards, since
        // it would no longer name a live atom.
        atom = FirstAtom();
        // The hook captures this, so it must be cleared before the fixture and its messages vector
        // go away; TearDown does that first.
        SetMessageHook([this](const std::string& text) { messages.push_back(text); });
    }
    void TearDown() override
    {
        SetMessageHook(nullptr);
        delete document;
    }

    TreeRoot* Root() { return document->GetChemDoc().GetTreeRoot(); }
    // Called again after undo, because undo rebuilds the tree and older Atom pointers then name
    // nothing live.
    Atom* FirstAtom() { return static_cast<Atom*>(DescendentIterator(Root(), Atom::classType, false).GetNext()); }
    // Undoes until nothing is left or an undo fails, counting each step; the count shows how many
    // commands a test's edits recorded, and the document ends at its opened state.
    int UndoSteps()
    {
        int steps = 0;
        while (document->GetProcessor().CanUndo() && document->GetProcessor().Undo())
            ++steps;
        return steps;
    }
    // Linear search of the name column; a missing name records a non-fatal failure and falls back
    // to row 0, so the test continues against the first row.
    static int RowOf(const CPropertyGrid& grid, const QString& name)
    {
        for (int row = 0; row < grid.rowCount(); ++row)
            if (grid.GetValue(row, 0) == name)
                return row;
        ADD_FAILURE() << name.toStdString();
        return 0;
    }
    // Sets the value cell's text directly, as typing would, without committing; the dialog sees it
    // as a pending change only when it next applies.
    static void Edit(CPropertyGrid& grid, const QString& name, const QString& text)
    {
        grid.item(RowOf(grid, name), 1)->setText(text);
    }

    static MoleculeIO* io;
    CViewerDoc* document = nullptr;
    Atom* atom = nullptr;
    std::vector<std::string> messages;
};

MoleculeIO* PropertiesDialog::io = nullptr;

} // namespace

// Checks the layout: one row per property, a read-only name column, values as the object formats
// them, a delegate chosen by property type, and shading on values that cannot be written.
TEST_F(PropertiesDialog, EachPropertyGetsTheCellOfItsKindEditableWhenWritable)
{
    CPropertiesDlg dialog(document, atom, nullptr);
    EXPECT_EQ(dialog.windowTitle(), "Atom Properties");
    const CPropertyGrid& grid = *dialog.GetGrid();
    EXPECT_EQ(grid.horizontalHeaderItem(0)->text(), "PROPERTY");
    EXPECT_EQ(grid.horizontalHeaderItem(1)->text(), "VALUE");

    // Expected row order is the object's own properties followed by its user properties, so row i
    // is compared with entry i of the joined list.
    ObjectProperty::Array properties, userProperties;
    atom->GetProperties(properties);
    // The reader's own values follow.
    ASSERT_GT(atom->GetUserProperties(userProperties), 0);
    properties.insert(properties.end(), userProperties.begin(), userProperties.end());
    ASSERT_EQ(grid.rowCount(), static_cast<int>(properties.size()));
    // Maps each property type to the control id whose delegate its row must use; at() throws on a
    // type missing from the map, which fails the test.
    const std::map<int, unsigned> controls = {
        {ObjectProperty::PlainProperty, CGXGridEditControl::controlId},
        {ObjectProperty::ChoiceProperty, CPropertyGrid::dropDownListId},
        {ObjectProperty::BooleanProperty, CPropertyGrid::dropDownListId},
        {ObjectProperty::ColorProperty, CGXGridColorBox::controlId},
        {ObjectProperty::ElementProperty, CGXGridElementBox::controlId},
        {ObjectProperty::Point3dProperty, CGXGridPoint3DBox::controlId},
        {ObjectProperty::Point2dProperty, CGXGridEditControl::controlId},
    };
    const Color shade = Color::ReadOnly();
    bool anyReadOnly = false;
    for (int row = 0; row < grid.rowCount(); ++row) {
        const ObjectProperty& property = properties[static_cast<size_t>(row)];
        SCOPED_TRACE(property.GetName());
        EXPECT_EQ(grid.GetValue(row, 0).toStdString(), property.GetName());
        EXPECT_TRUE(grid.IsReadOnly(row, 0));
        EXPECT_EQ(grid.GetValue(row, 1).toStdString(), atom->GetPropertyAsString(property.GetName()));
        // Delegates are set per row, so the row's delegate must be the grid's control for that
        // type.
        EXPECT_EQ(grid.itemDelegateForRow(row), grid.GetControl(controls.at(property.GetPropertyType())));
        EXPECT_EQ(grid.IsReadOnly(row, 1), !property.IsWritable());
        if (!property.IsWritable()) {
            anyReadOnly = true;
            EXPECT_EQ(grid.item(row, 1)->background().color(), QColor(shade.GetR(), shade.GetG(), shade.GetB()));
        }
    }
    // Guards the shading check, which only runs on rows that are not writable.
    EXPECT_TRUE(anyReadOnly);
}

TEST_F(PropertiesDialog, ChangesApplyAsOneUndoStepAndACaseOnlyEditIsNoChange)
{
    // The name must contain at least one upper-case letter, otherwise lowering it would give the
    // same text and the case-only check would prove nothing.
    const std::string name = atom->GetPropertyAsString("Name");
    ASSERT_FALSE(name.empty());
    QString lower = QString::fromStdString(name).toLower();
    ASSERT_NE(lower.toStdString(), name);
    {
        CPropertiesDlg dialog(document, atom, nullptr);
        CPropertyGrid& grid = *dialog.GetGrid();
        Edit(grid, "Name", lower);
        // "1.5 -2 0" is expected back as "1.5000 -2.0000 0.0000", because the object stores
        // coordinates and prints them with four decimals.
        Edit(grid, "XYZ", "1.5 -2 0");
        EXPECT_TRUE(dialog.HasPendingChanges());
        // After a successful apply nothing is pending; a second apply with nothing to write still
        // reports success.
        EXPECT_TRUE(dialog.ApplyChanges());
        EXPECT_FALSE(dialog.HasPendingChanges());
        // Nothing more to write.
        EXPECT_TRUE(dialog.ApplyChanges());
    }
    // The lower-case name counts as no change, so the stored name keeps its casing while XYZ is
    // written.
    EXPECT_EQ(atom->GetPropertyAsString("Name"), name);
    EXPECT_EQ(atom->GetPropertyAsString("XYZ"), "1.5000 -2.0000 0.0000");
    EXPECT_TRUE(messages.empty());
    // Both cell edits together make a single undo step.
    EXPECT_EQ(UndoSteps(), 1);
    // Undo rebuilds the tree.
    EXPECT_EQ(FirstAtom()->GetPropertyAsString("Name"), name);
}

// Name is valid and ID is not, so the apply is refused as a whole message but the Name write
// stays: one failed message, and the grid's current cell moves to the refused ID value.
TEST_F(PropertiesDialog, APartialRefusalPointsAtItsRow)
{
    CPropertiesDlg dialog(document, atom, nullptr);
    CPropertyGrid& grid = *dialog.GetGrid();
    Edit(grid, "Name", "XX");
    Edit(grid, "ID", "none");
    EXPECT_FALSE(dialog.ApplyChanges());
    EXPECT_EQ(messages, std::vector<std::string>{CPropertiesDlg::failedMessage});
    EXPECT_EQ(grid.currentRow(), RowOf(grid, "ID"));
    EXPECT_EQ(grid.currentColumn(), 1);
    // The taken value stays taken, and the grid shows the object again.
    EXPECT_EQ(atom->GetPropertyAsString("Name"), "XX");
    // After the refusal the grid reloads from the object, so the refused text is replaced by the
    // stored ID.
    EXPECT_EQ(grid.GetValue(RowOf(grid, "ID"), 1).toStdString(), atom->GetPropertyAsString("ID"));
    // The accepted Name write alone makes one undo step; the undo rebuilds the tree, so atom is
    // cleared after it.
    EXPECT_EQ(UndoSteps(), 1);
    atom = nullptr;
}

TEST_F(PropertiesDialog, ARefusalWithAReasonShowsIt)
{
    // The fixture's document is replaced; TearDown deletes whichever document is current, and
    // atom, taken from the old one, is cleared at the end.
    delete document;
    document = new CViewerDoc(*io);
    ASSERT_TRUE(document->OnOpenDocument(ZYL_PDB_DIR "/1aon.pdb"));
    OrdCollection atoms;
    DescendentIterator walk(Root(), Atom::classType, false);
    for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext())
        atoms.Add(object);
    // The surface is built over every atom of the new document, gathered by the walk above.
    auto* surface = new SolidSurface(Root(), atoms);
    surface->SetDisplayStyle(1);

    CPropertiesDlg dialog(document, surface, nullptr);
    dialog.show();
    CPropertyGrid& grid = *dialog.GetGrid();
    // The surface refuses a probe radius of 20 with its own reason, which must be the only
    // message; its radius stays at the default and no undo step is recorded.
    Edit(grid, "Probe Radius", "20");
    auto* apply = dialog.findChild<QPushButton*>("1029");
    ASSERT_NE(apply, nullptr);
    QTest::mouseClick(apply, Qt::LeftButton);
    EXPECT_EQ(messages, std::vector<std::string>{SolidSurface::probeRadiusRefusedMessage});
    EXPECT_EQ(surface->GetProbeRadius(), SolidSurface::defaultProbeRadius);
    EXPECT_EQ(UndoSteps(), 0);
    atom = nullptr;
}

// OnOK closes the dialog only after a full apply: a refused ID keeps it visible, then the grid
// reloads the stored ID, so the second OnOK has only the Element edit to write and accepts.
TEST_F(PropertiesDialog, OkClosesOnlyWhenEverythingWasTaken)
{
    CPropertiesDlg dialog(document, atom, nullptr);
    CPropertyGrid& grid = *dialog.GetGrid();
    int result = -1;
    // The timer uses the dialog as its context and fires inside exec's loop.
    QTimer::singleShot(0, &dialog, [&] {
        Edit(grid, "ID", "none");
        dialog.OnOK();
        EXPECT_TRUE(dialog.isVisible());
        Edit(grid, "Element", "Nitrogen");
        dialog.OnOK();
        // If the dialog is still open, done(-1) ends exec so the test cannot hang, and the -1
        // result fails the check below.
        if (dialog.isVisible())
            dialog.done(-1);
    });
    result = dialog.exec();
    EXPECT_EQ(result, QDialog::Accepted);
    EXPECT_EQ(atom->GetElement()->GetSymbol(), "N");
}

// MatchSpelling writes the chosen True or False in the casing of the current value: all capitals,
// all lower case, or a leading capital; an empty current value leaves the choice as given.
TEST_F(PropertiesDialog, TrueAndFalseAreWrittenInTheObjectsSpelling)
{
    const struct {
        const char* choice;
        const char* current;
        const char* written;
    } cases[] = {
        {"True", "FALSE", "TRUE"},
        {"False", "true", "false"},
        {"True", "False", "True"},
        {"False", "", "False"},
    };
    for (const auto& row : cases)
        EXPECT_EQ(CPropertiesDlg::MatchSpelling(row.choice, row.current), row.written) << row.current;
}

// Paints the colour delegate for a lone red cell into a 120 by 24 white image, then samples the
// middle row and a point 9 pixels above it.
TEST_F(PropertiesDialog, TheColourCellDrawsAFramedSquare)
{
    CPropertyGrid grid;
    grid.setRowCount(1);
    grid.SetCell(0, 1, "255 0 0", CGXGridColorBox::controlId);
    grid.item(0, 1)->setData(CGXGridColorBox::colorRole, CGXGridColorBox::ParseColor("255 0 0"));
    QImage image(120, 24, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.initFrom(&grid);
        option.rect = image.rect();
        grid.GetControl(CGXGridColorBox::controlId)->paint(&painter, option, grid.model()->index(0, 1));
    }
    const int middle = image.height() / 2;
    // At the middle row, x 3 is the black left frame, x 10 is the red fill and x 16 is the black
    // right frame; 9 pixels up the fill must not reach, so the square is shorter than the cell.
    EXPECT_EQ(QColor(image.pixel(3, middle)), QColor(Qt::black));
    EXPECT_EQ(QColor(image.pixel(3 + 7, middle)), QColor(Qt::red));
    EXPECT_EQ(QColor(image.pixel(3 + 13, middle)), QColor(Qt::black));
    EXPECT_NE(QColor(image.pixel(3 + 7, middle - 9)), QColor(Qt::red));
}

// ChooseText opens the matching modal dialog seeded from the cell text and returns the new text,
// so each OnNextModal is armed just before the call that opens it.
TEST_F(PropertiesDialog, HotSpotsWriteWhatTheirDialogsGive)
{
    CGXGridColorBox colorBox;
    OnNextModal<QColorDialog>([](QColorDialog& dialog) {
        dialog.setCurrentColor(QColor(0, 128, 255));
        dialog.accept();
    });
    EXPECT_EQ(colorBox.ChooseText(nullptr, "255 0 0"), "0 128 255");
    OnNextModal<QColorDialog>([](QColorDialog& dialog) { dialog.reject(); });
    // A rejected colour dialog gives a null string, not an empty one, which callers can treat as
    // no choice.
    EXPECT_TRUE(colorBox.ChooseText(nullptr, "255 0 0").isNull());

    CGXGridPoint3DBox pointBox;
    OnNextModal<C3DPointDlg>([](C3DPointDlg& dialog) {
        EXPECT_EQ(dialog.GetText(), "1.5000 0.0000 0.0000");
        dialog.accept();
    });
    // The point box pads "1.5" to three coordinates with four decimals, and accepting unchanged
    // returns that text.
    EXPECT_EQ(pointBox.ChooseText(nullptr, "1.5"), "1.5000 0.0000 0.0000");
}

TEST_F(PropertiesDialog, TheElementHotSpotPicksFromThePeriodicTable)
{
    CPropertiesDlg dialog(document, atom, nullptr);
    dialog.show();
    CPropertyGrid& grid = *dialog.GetGrid();
    const int row = RowOf(grid, "Element");
    // Making the cell current and editing it creates the element editor as a child of the grid; if
    // several hot-spot editors are found, the last one is kept.
    grid.setCurrentCell(row, 1);
    grid.editItem(grid.item(row, 1));
    CGXGridHotSpotEdit* editor = nullptr;
    for (QWidget* child : grid.findChildren<QWidget*>())
        if (auto* hotSpotEdit = dynamic_cast<CGXGridHotSpotEdit*>(child))
            editor = hotSpotEdit;
    ASSERT_NE(editor, nullptr);
    // A cancelled pick leaves the cell as it was.
    const QString before = grid.GetValue(row, 1);
    // The table is closed through its button 3 without picking, and the cell must keep its text.
    OnNextModal<CChangeElementDlg>([](CChangeElementDlg& table) { table.GetButton(3)->click(); });
    editor->GetHotSpot()->click();
    EXPECT_EQ(grid.GetValue(row, 1), before);
    // Picking element button 1016 and then pressing button 1 writes "Sulfur" into the cell;
    // applying gives the atom symbol S in a single undo step with no messages.
    OnNextModal<CChangeElementDlg>([](CChangeElementDlg& table) {
        table.GetElementButton(1016)->click();
        table.GetButton(1)->click();
    });
    editor->GetHotSpot()->click();
    EXPECT_EQ(grid.GetValue(row, 1).toStdString(), "Sulfur");
    dialog.findChild<QPushButton*>("1029")->click();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(atom->GetElement()->GetSymbol(), "S");
    EXPECT_EQ(UndoSteps(), 1);
}

// Removes the dialog's object by deleting it, undoing its creation or closing its document, and
// expects the dialog to close as rejected, both when shown modeless and when run modal, without
// any message.
TEST_F(PropertiesDialog, ClosesWhenItsObjectOrDocumentGoes)
{
    struct Way {
        const char* name;
        std::function<void(CViewerDoc*&, Object*)> remove;
    };
    const Way ways[] = {
        {"deleted", [](CViewerDoc*& doc, Object* object) {
             CmdDelete remove(object);
             ASSERT_TRUE(doc->ExecuteCommand(&remove));
         }},
        {"made undone", [](CViewerDoc*& doc, Object*) { ASSERT_TRUE(doc->GetProcessor().Undo()); }},
        {"document closed", [](CViewerDoc*& doc, Object*) { std::exchange(doc, nullptr)->OnCloseDocument(); }},
    };
    // A document holding a new sphere, the last step of its history.
    const auto newBall = [this]() -> Object* {
        if (document == nullptr)
            document = new CViewerDoc(*io);
        CmdCreateSphere sphere("ball");
        EXPECT_TRUE(document->ExecuteCommand(&sphere));
        return Root()->FindChild("ball", Object::classType);
    };
    atom = nullptr;
    for (const Way& way : ways) {
        SCOPED_TRACE(way.name);
        {
            // Shown without its own loop: the dialog is still there after.
            Object* ball = newBall();
            ASSERT_NE(ball, nullptr);
            CPropertiesDlg dialog(document, ball, nullptr);
            dialog.show();
            way.remove(document, ball);
            EXPECT_FALSE(dialog.isVisible());
            // The dialog reports Rejected although exec never ran; after that, the apply button
            // and ApplyChanges write nothing and ApplyChanges returns false.
            EXPECT_EQ(dialog.result(), QDialog::Rejected);
            dialog.findChild<QPushButton*>("1029")->click();
            EXPECT_FALSE(dialog.ApplyChanges());
        }
        {
            // Modal, the object going from a timer inside the loop.
            Object* ball = newBall();
            ASSERT_NE(ball, nullptr);
            CPropertiesDlg dialog(document, ball, nullptr);
            // The dialog is the timer's context, so the timer is dropped if the dialog is
            // destroyed first; the lambda takes way, document and ball by reference.
            QTimer::singleShot(0, &dialog, [&] { way.remove(document, ball); });
            EXPECT_EQ(dialog.exec(), QDialog::Rejected);
        }
        EXPECT_TRUE(messages.empty());
    }
}

TEST_F(PropertiesDialog, ClipboardKeysCopyCutAndPasteTheCurrentCell)
{
    CPropertiesDlg dialog(document, atom, nullptr);
    CPropertyGrid& grid = *dialog.GetGrid();
    // Builds a key press from the first key combination of the platform's standard sequence and
    // sends it straight to the grid, so no focus or visible window is needed.
    const auto press = [&](QKeySequence::StandardKey key) {
        const QKeySequence sequence(key);
        QKeyEvent event(QEvent::KeyPress, sequence[0].key(), sequence[0].keyboardModifiers());
        QApplication::sendEvent(&grid, &event);
    };
    const int nameRow = RowOf(grid, "Name");
    grid.setCurrentCell(nameRow, 1);
    press(QKeySequence::Copy);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), atom->GetPropertyAsString("Name"));
    press(QKeySequence::Cut);
    // Cut copies the value and then empties the cell; Paste writes the clipboard back, restoring
    // the original name.
    EXPECT_TRUE(grid.GetValue(nameRow, 1).isEmpty());
    press(QKeySequence::Paste);
    EXPECT_EQ(grid.GetValue(nameRow, 1).toStdString(), atom->GetPropertyAsString("Name"));
    // A read-only cell is copied but never changed.
    const int chargeRow = RowOf(grid, "FormalCharge");
    grid.setCurrentCell(chargeRow, 1);
    const QString charge = grid.GetValue(chargeRow, 1);
    // FormalCharge is read-only, so Cut leaves its text untouched.
    press(QKeySequence::Cut);
    EXPECT_EQ(grid.GetValue(chargeRow, 1), charge);
}

TEST(PointDialog, ShowsFourDecimalsWhateverTheLocale)
{
    // The string copies the current locale name, since the pointer setlocale returns may be
    // overwritten by the next setlocale call.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    // A failed setlocale leaves the locale unchanged, so skipping here needs no restore.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr)
        GTEST_SKIP() << "no de_DE.UTF-8 locale";
    {
        // In a locale with a decimal comma, the point dialog still shows a dot and four decimals
        // in each edit and in the combined text.
        C3DPointDlg dialog(Point3d(1.5, -2.0, 0.0), nullptr);
        EXPECT_EQ(dialog.windowTitle(), "3D Point");
        EXPECT_EQ(dialog.GetEdit(0)->text(), "1.5000");
        EXPECT_EQ(dialog.GetText(), "1.5000 -2.0000 0.0000");
    }
    std::setlocale(LC_ALL, previous.c_str());
}

// Sets every writable true-or-false property of a sphere and a cylinder to True, False and True,
// applying after each edit.
TEST_F(PropertiesDialog, EachTrueOrFalsePropertyOfTheGraphicObjectsTurnsOnAndOff)
{
    CmdCreateSphere sphere("ball");
    ASSERT_TRUE(document->ExecuteCommand(&sphere));
    CmdCreateCylinder cylinder("rod");
    ASSERT_TRUE(document->ExecuteCommand(&cylinder));
    int flipped = 0;
    for (const char* label : {"ball", "rod"}) {
        Object* object = Root()->FindChild(label, Object::classType);
        ASSERT_NE(object, nullptr) << label;
        CPropertiesDlg dialog(document, object, nullptr);
        CPropertyGrid& grid = *dialog.GetGrid();
        ObjectProperty::Array properties;
        object->GetProperties(properties);
        for (const ObjectProperty& property : properties) {
            if (property.GetPropertyType() != ObjectProperty::BooleanProperty || !property.IsWritable())
                continue;
            const QString name = QString::fromStdString(property.GetName());
            for (const char* value : {"True", "False", "True"}) {
                Edit(grid, name, value);
                EXPECT_TRUE(dialog.ApplyChanges()) << label << " " << property.GetName();
                // The comparison ignores case because the dialog writes the choice in the spelling
                // the object already used.
                EXPECT_TRUE(Object::EqualsNoCase(object->GetPropertyAsString(property.GetName()), value))
                    << label << " " << property.GetName() << " " << value;
            }
            ++flipped;
        }
    }
    // At least two such properties must have been flipped across both objects, so the loop cannot
    // pass vacuously.
    EXPECT_GE(flipped, 2);
}
