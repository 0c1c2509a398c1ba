/*
 * Tests dialog placement memory: keys made from a dialog's numeric id, registration on
 * construction, parsing of stored "key left top right bottom" text, saving to and loading from
 * settings, and reuse of a stored corner when a dialog shows. The placement registry is
 * process-wide, so each test uses its own ids and keys. Stored looks a key up in a snapshot of
 * that registry.
 */
#include "app/dialogs/CSmartDialog.h"

#include "app/dialogs/tests/DialogSettings.h"

#include <QGuiApplication>
#include <QScreen>

#include <gtest/gtest.h>

#include <chrono>

using Placement = CSmartDialog::Placement;
using PlacementRect = CSmartDialog::PlacementRect;

namespace {

// Copies every placement and scans them; rect is written only when the key matches.
bool Stored(const std::string& key, PlacementRect& rect)
{
    std::vector<Placement> all;
    CSmartDialog::GetAllPlacements(all);
    for (const Placement& entry : all)
        if (entry.key == key) {
            rect = entry.rect;
            return true;
        }
    return false;
}

} // namespace

TEST(SmartDialogKey, FirstWordOfTheStringOrTheWordAndItsNumber)
{
    // Each expected key is either a single word or a word followed by the id; 1000 comes back as
    // its own digits.
    const std::pair<unsigned, const char*> cases[] = {
        {132, "Display"}, {133, "Options133"}, {217, "Default"}, {158, "Crystal"},
        {1000, "1000"},   {172, "TEXT172"},    {145, "Space"},   {209, "The"},
    };
    for (const auto& [id, key] : cases)
        EXPECT_EQ(CSmartDialog::MakeKey(id), key) << id;
}

TEST(SmartDialogKey, ConstructionRegistersAndTheTemplatelessDialogDoesNot)
{
    const CSmartDialog registered(4711, nullptr);
    // rect starts as all ones, so reading back an all-zero rect proves that construction
    // registered key "4711" with an empty placement.
    PlacementRect rect{1, 1, 1, 1};
    ASSERT_TRUE(Stored("4711", rect));
    EXPECT_EQ(rect, PlacementRect());
    // A dialog built without an id gets key "0" and is not registered.
    const CSmartDialog dynamic(nullptr);
    EXPECT_EQ(dynamic.GetKey(), "0");
    EXPECT_FALSE(Stored("0", rect));
}

TEST(SmartDialogPlacement, StoredFormIsReadWhole)
{
    struct Case {
        const char* text;
        bool read;
    };
    // Only a key followed by exactly four whole numbers is read; negatives and extra spaces are
    // allowed, and 4294967296, which is 2^32, must be refused.
    const Case cases[] = {
        {"Options133  10 20 310 220", true},
        {"Options133 -10 -20 -1 0", true},
        {"Options133  10 20 310", false},       // four fields
        {"Options133  10 20 310 220 5", false}, // six
        {"Options133  10 20 310 2x0", false},
        {"Options133  10 20 310 4294967296", false},
        {"", false},
    };
    for (const Case& c : cases) {
        Placement placement;
        EXPECT_EQ(CSmartDialog::ParsePlacement(c.text, placement), c.read) << c.text;
    }
    Placement placement;
    ASSERT_TRUE(CSmartDialog::ParsePlacement("Display  -10 20 310 220", placement));
    EXPECT_EQ(placement.key, "Display");
    EXPECT_EQ(placement.rect, (PlacementRect{-10, 20, 310, 220}));
}

TEST(SmartDialogPlacement, SavedAsCountAndNumberedEntries)
{
    CSmartDialog::StorePlacement("Crystal", {5, 6, 105, 206});
    QSettings settings = ProgramSettings();
    CSmartDialog::SaveDialogPositions(settings);
    settings.sync();
    std::vector<Placement> all;
    const int count = CSmartDialog::GetAllPlacements(all);
    const std::string text = SettingsFileText();
    // QSettings' ini format writes a space as %20 and # as %23, so "Dialog Positions" and "Dialog
    // #n" appear escaped in the file.
    EXPECT_NE(text.find("[Dialog%20Positions]\n"), std::string::npos) << text;
    EXPECT_NE(text.find("Dialog%20Count=" + std::to_string(count) + "\n"), std::string::npos) << text;
    int index = 0;
    // Entries are numbered from 1 in the registry's order, so Crystal's entry number is its index
    // plus one.
    while (all[index].key != "Crystal")
        ++index;
    EXPECT_NE(text.find("Dialog%20%23" + std::to_string(index + 1) + "=Crystal  5 6 105 206\n"), std::string::npos)
        << text;
}

TEST(SmartDialogPlacement, LoadingSkipsBadEntriesAndTrustsNoCount)
{
    QSettings settings = ProgramSettings();
    settings.remove("Dialog Positions");
    // The stored count is 10^9, yet loading must finish within 5 seconds, read entry 1000 and
    // ignore entry 1001.
    settings.setValue("Dialog Positions/Dialog Count", 1000000000);
    settings.setValue("Dialog Positions/Dialog #1", "LoadedA  1 2 3 4");
    // Entries with three numbers or non-numbers are skipped without stopping later entries.
    settings.setValue("Dialog Positions/Dialog #2", "LoadedB  1 2 3");
    settings.setValue("Dialog Positions/Dialog #3", "LoadedC  junk");
    settings.setValue("Dialog Positions/Dialog #1000", "LoadedD  5 6 7 8");
    settings.setValue("Dialog Positions/Dialog #1001", "LoadedE  5 6 7 8");
    const auto start = std::chrono::steady_clock::now();
    CSmartDialog::LoadDialogPositions(settings);
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
    PlacementRect rect;
    EXPECT_TRUE(Stored("LoadedA", rect));
    EXPECT_EQ(rect, (PlacementRect{1, 2, 3, 4}));
    EXPECT_FALSE(Stored("LoadedB", rect));
    EXPECT_FALSE(Stored("LoadedC", rect));
    EXPECT_TRUE(Stored("LoadedD", rect));
    EXPECT_FALSE(Stored("LoadedE", rect));
    // Removing the group keeps these entries from reaching other tests.
    settings.remove("Dialog Positions");
}

// The first dialog with id 1000 is moved, and its frame corner is recorded before it is destroyed;
// a new dialog with the same id opens at that corner but keeps its own 300 by 200 size.
TEST(SmartDialogPlacement, ReopensAtItsCornerWithItsOwnSize)
{
    QPoint corner(0, 0);
    QSize size;
    {
        CSmartDialog dialog(1000, nullptr);
        dialog.resize(240, 120);
        dialog.show();
        dialog.move(70, 90);
        corner = dialog.frameGeometry().topLeft();
        dialog.hide();
    }
    CSmartDialog again(1000, nullptr);
    again.resize(300, 200);
    again.show();
    EXPECT_EQ(again.frameGeometry().topLeft(), corner);
    EXPECT_EQ(again.size(), QSize(300, 200));
}

TEST(SmartDialogPlacement, AllZeroIsNeverApplied)
{
    // An all-zero placement stored for key "1001" must not move the dialog from where move() put
    // it.
    CSmartDialog::StorePlacement("1001", PlacementRect());
    CSmartDialog dialog(1001, nullptr);
    dialog.move(33, 44);
    dialog.show();
    EXPECT_EQ(dialog.pos(), QPoint(33, 44));
}

TEST(SmartDialogPlacement, CornerOffEveryScreenIsBroughtOntoTheNearest)
{
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    // The stored corner lies far outside any screen; once shown, the whole frame must fit the
    // primary screen's available area.
    CSmartDialog::StorePlacement("1002", {-5000, 100000, -4800, 100200});
    CSmartDialog dialog(1002, nullptr);
    dialog.resize(200, 100);
    dialog.show();
    EXPECT_TRUE(screen.contains(dialog.frameGeometry())) << dialog.frameGeometry().x() << " "
                                                          << dialog.frameGeometry().y();
}
