// Each dialog on a real display (Xvfb), on a document of 1orc.pdb: grabbed to
// a PNG beside the test's output, of a usable size, its texts whole, and
// reopened where it was left.

#include "app/dialogs/CChangeElementDlg.h"
#include "app/dialogs/C3DPointDlg.h"
#include "app/dialogs/CCrystalBuilder.h"
#include "app/dialogs/CEditGroupDlg.h"
#include "app/dialogs/CElementPropertiesDlg.h"
#include "app/dialogs/CLabelDlg.h"
#include "app/dialogs/CPeriodicTableDlg.h"
#include "app/dialogs/CSaveImageDlg.h"
#include "app/dialogs/COpenLocationDlg.h"
#include "app/dialogs/CPropertiesDlg.h"
#include "app/dialogs/CSaveChangesDlg.h"
#include "app/dialogs/CSelectFilterDlg.h"
#include "app/dialogs/CSmartPropSheet.h"
#include "app/dialogs/CTipDlg.h"
#include "app/dialogs/CVisibleFilterDlg.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/RegisterFileFormats.h"
#include "chemistry/AttachChemistryDLL.h"
#include "commands/AttachCmdDLL.h"
#include "core/AttachCoreDLL.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/AttachDataModelDLL.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/AttachImportDLL.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"
#include "tests/support/DisplayDriver.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QTabWidget>
#include <QElapsedTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace {

// A bare property page titled "General", giving the sheet below one page to lay out.
class Page : public CSmartPropPage {
public:
    Page() : CSmartPropPage(0) { setWindowTitle("General"); }
};

// The page is a member: it goes before the sheet, which then has none left.
class SheetWithPage : public CSmartPropSheet {
public:
    // The sheet gets no parent and the test's document, and takes its single page through the same
    // AddPageIfApplicable call the display-style sheet uses.
    explicit SheetWithPage(CViewerDoc& doc) : CSmartPropSheet(132, nullptr, 0, &doc) { AddPageIfApplicable(&m_page); }

private:
    Page m_page;
};

// Keeps the event loop running for the given time, so that pending paints, moves and layouts are
// handled. Each processEvents call is capped at 10 ms. A value of 0 or less returns at once.
void Wait(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// One dialog case. The name goes into the test name and the PNG file name. The reopen check calls
// make a second time, so each call must build a new dialog for the document.
struct Maker {
    const char* name;
    std::function<std::unique_ptr<QDialog>(CViewerDoc&)> make;
};

// gtest prints a failing parameter through this overload, so failures show the dialog's name
// instead of the struct's raw bytes.
void PrintTo(const Maker& maker, std::ostream* out)
{
    *out << maker.name;
}

// Each parameterised test gets its own MoleculeIO, and its file formats are registered before the
// test body opens a document with it.
class DialogWindows : public testing::TestWithParam<Maker> {
protected:
    DialogWindows()
    {
        // The member io is already constructed when this body runs. Registering here means
        // CViewerDoc(io) in the test can read PDB files.
        RegisterFileFormats(io);
    }
    Orlun_MolecularDataModel::MoleculeIO io;
};

// Shows the dialog and waits up to 5 s for its window to be exposed, then another 50 ms for the
// first layout and paint. If it is never exposed, the wait simply ends and the checks run on
// whatever state it has.
void ShowAndSettle(QDialog& dialog)
{
    dialog.show();
    QElapsedTimer timer;
    timer.start();
    while (!dialog.windowHandle()->isExposed() && timer.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    Wait(50);
}

} // namespace

// Opens 1orc.pdb, builds the dialog and grabs it to a PNG. It checks that the size lies within
// 200x100 and 1024x768, and that every visible label and button is at least as wide as its text.
// For CSmartDialog and CSmartPropSheet dialogs only, it also checks that a new dialog opens at the
// corner the last one was moved to.
TEST_P(DialogWindows, GrabbedWholeAndReopenedAtItsCorner)
{
    CViewerDoc doc(io);
    ASSERT_TRUE(doc.OnOpenDocument(ZYL_PDB_DIR "/1orc.pdb"));
    std::unique_ptr<QDialog> dialog = GetParam().make(doc);
    ShowAndSettle(*dialog);
    const QPixmap picture = dialog->grab();
    // For example, the name "save-changes" gives ZYL_OUTPUT_DIR/dialog-save-changes.png.
    const std::string path = std::string(ZYL_OUTPUT_DIR "/dialog-") + GetParam().name + ".png";
    EXPECT_TRUE(picture.save(QString::fromStdString(path)));
    const QSize size = dialog->size();
    EXPECT_GE(size.width(), 200) << GetParam().name;
    EXPECT_GE(size.height(), 100) << GetParam().name;
    EXPECT_LE(size.width(), 1024) << GetParam().name;
    EXPECT_LE(size.height(), 768) << GetParam().name;
    // Word-wrapped labels are skipped because they may be narrower than their text on one line.
    // Every other visible label must fit its whole text.
    for (const QLabel* label : dialog->findChildren<QLabel*>()) {
        if (label->isVisible() && !label->wordWrap()) {
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text()))
                << label->text().toStdString();
        }
    }
    for (const QAbstractButton* button : dialog->findChildren<QAbstractButton*>()) {
        if (button->isVisible() && !button->text().isEmpty()) {
            // A '&' marks a mnemonic and is not drawn, so it is removed before measuring: "&Save"
            // is measured as "Save". The removal works on a copy, because text() returns by value.
            EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text().remove('&')))
                << button->text().toStdString();
        }
    }

    // Only these two dialog kinds are expected to come back where they were left. Every other case
    // ends after the size and text checks.
    const bool smart = dynamic_cast<CSmartDialog*>(dialog.get()) != nullptr ||
                       dynamic_cast<CSmartPropSheet*>(dialog.get()) != nullptr;
    if (!smart)
        return;
    // The move goes to a fixed point, and the wait lets the window system carry it out. The frame
    // corner, which includes the decorations, is read afterwards and compared with a frame corner
    // again later.
    dialog->move(140, 110);
    Wait(100);
    const QPoint corner = dialog->frameGeometry().topLeft();
    // The first dialog is hidden and destroyed before the second is built, so the second can only
    // start from the position the first left behind.
    dialog->hide();
    dialog.reset();
    std::unique_ptr<QDialog> again = GetParam().make(doc);
    ShowAndSettle(*again);
    EXPECT_EQ(again->frameGeometry().topLeft(), corner);
}

// gtest needs parameter names made of letters, digits and underscores. The generator therefore
// drops '-': "save-changes" becomes "savechanges".
INSTANTIATE_TEST_SUITE_P(
    Each, DialogWindows,
    testing::Values(
        Maker{"group", [](CViewerDoc& doc) { return std::make_unique<CEditGroupDlg>(&doc, nullptr); }},
        Maker{"save-changes",
              [](CViewerDoc&) { return std::make_unique<CSaveChangesDlg>("1orc.pdb has been modified. Save the changes?"); }},
        Maker{"open-location", [](CViewerDoc&) { return std::make_unique<COpenLocationDlg>(nullptr); }},
        Maker{"paste-from-location", [](CViewerDoc& doc) { return std::make_unique<COpenLocationDlg>(&doc, nullptr); }},
        Maker{"tip", [](CViewerDoc&) { return std::make_unique<CTipDlg>(); }},
        Maker{"sheet",
              [](CViewerDoc& doc) { return std::make_unique<SheetWithPage>(doc); }}),
    [](const testing::TestParamInfo<Maker>& info) {
        std::string name = info.param.name;
        std::erase(name, '-');
        return name;
    });

// The periodic table, element, label and picture-size dialogs.
INSTANTIATE_TEST_SUITE_P(
    Elements, DialogWindows,
    testing::Values(
        Maker{"periodic-table", [](CViewerDoc&) { return std::make_unique<CPeriodicTableDlg>(nullptr); }},
        Maker{"change-element", [](CViewerDoc&) { return std::make_unique<CChangeElementDlg>(nullptr); }},
        Maker{"element",
              [](CViewerDoc&) { return std::make_unique<CElementPropertiesDlg>("Carbon", 0x929292, 1.55f, nullptr); }},
        Maker{"label", [](CViewerDoc& doc) { return std::make_unique<CLabelDlg>(&doc, nullptr); }},
        Maker{"save-image", [](CViewerDoc&) { return std::make_unique<CSaveImageDlg>(400, 300, nullptr); }}),
    [](const testing::TestParamInfo<Maker>& info) {
        std::string name = info.param.name;
        std::erase(name, '-');
        return name;
    });

// The filter, properties and point dialogs.
INSTANTIATE_TEST_SUITE_P(
    FilterAndProperties, DialogWindows,
    testing::Values(
        Maker{"select-filter",
              [](CViewerDoc& doc) {
                  // This dialog is built without a document and receives it through SetDocument
                  // before it is shown.
                  auto dialog = std::make_unique<CSelectFilterDlg>(nullptr);
                  dialog->SetDocument(&doc);
                  return dialog;
              }},
        Maker{"visible-filter",
              [](CViewerDoc& doc) {
                  auto dialog = std::make_unique<CVisibleFilterDlg>(nullptr);
                  dialog->SetDocument(&doc);
                  return dialog;
              }},
        Maker{"properties",
              [](CViewerDoc& doc) {
                  using namespace Orlun_MolecularDataModel;
                  // The properties dialog is opened on the first Atom found under the tree root of
                  // 1orc.pdb.
                  Object* atom = DescendentIterator(doc.GetChemDoc().GetTreeRoot(), Atom::classType, false).GetNext();
                  return std::make_unique<CPropertiesDlg>(&doc, atom, nullptr);
              }},
        Maker{"point", [](CViewerDoc&) {
                  return std::make_unique<C3DPointDlg>(Orlun_MolecularDataModel::Point3d(1.5, -2.0, 0.0), nullptr);
              }}),
    [](const testing::TestParamInfo<Maker>& info) {
        std::string name = info.param.name;
        std::erase(name, '-');
        return name;
    });

// Every page of the Crystal Builder on a document with a cell.
TEST(CrystalBuilderWindow, EveryPageGrabbedWhole)
{
    // This is not a fixture test, so it registers the formats on its own MoleculeIO.
    Orlun_MolecularDataModel::MoleculeIO io;
    RegisterFileFormats(io);
    CViewerDoc doc(io);
    // 1d66.pdb is a document that holds a cell.
    ASSERT_TRUE(doc.OnOpenDocument(ZYL_PDB_DIR "/1d66.pdb"));
    CCrystalBuilder sheet(&doc, nullptr);
    ShowAndSettle(sheet);
    // Each tab is made current in turn and given 50 ms to lay out before it is grabbed to
    // dialog-crystal-<index>.png. The tab text is used only to label failures.
    for (int i = 0; i < sheet.GetTabWidget()->count(); ++i) {
        sheet.GetTabWidget()->setCurrentIndex(i);
        Wait(50);
        const std::string name = sheet.GetTabWidget()->tabText(i).toStdString();
        EXPECT_TRUE(sheet.grab().save(QString::fromStdString(ZYL_OUTPUT_DIR "/dialog-crystal-" + std::to_string(i) + ".png")));
        EXPECT_GE(sheet.width(), 200) << name;
        EXPECT_GE(sheet.height(), 100) << name;
        EXPECT_LE(sheet.width(), 1024) << name;
        EXPECT_LE(sheet.height(), 768) << name;
        for (const QLabel* label : sheet.findChildren<QLabel*>()) {
            // Unlike the dialog test above, word-wrapped labels get no exemption here.
            if (label->isVisible()) {
                EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << name;
            }
        }
        for (const QAbstractButton* button : sheet.findChildren<QAbstractButton*>()) {
            if (button->isVisible() && !button->text().isEmpty()) {
                EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text().remove('&'))) << name;
            }
        }
    }
    sheet.hide();
}

int main(int argc, char** argv)
{
    KeepDisplayDriverLoaded();
    // mkdtemp replaces the trailing XXXXXX with unique characters, in place, and creates the
    // folder. If it fails, the program returns 1 before any test runs.
    std::string config = (std::filesystem::temp_directory_path() / "zyl-dialog-windows-XXXXXX").string();
    if (::mkdtemp(config.data()) == nullptr)
        return 1;
    // The variable is set before QApplication exists, so user-scope QSettings files, such as
    // stored dialog positions, land in the scratch folder and every run starts with none.
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    // The libraries are attached before the application and the tests that use them.
    Orlun_MolecularDataModel::AttachCoreDLL();
    Orlun_MolecularDataModel::AttachDataModelDLL();
    Orlun_MolecularDataModel::AttachChemistryDLL();
    Orlun_MolecularDataModel::AttachImportDLL();
    AttachCmdDLL();
    int status = 0;
    {
        // The inner block destroys QApplication before the scratch folder is removed.
        QApplication application(argc, argv);
        testing::InitGoogleTest(&argc, argv);
        status = RUN_ALL_TESTS();
    }
    // The folder is removed whatever the result. The gtest status is returned as the exit code.
    std::filesystem::remove_all(config);
    return status;
}
