// The application services that need no window: settings lists, the memory
// guard, the print rectangle and view synchronisation.

#include "app/shell/ApplicationServices.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/RegisterFileFormats.h"
#include "commands/CmdRotate.h"
#include "datamodel/objects/ChemDoc.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"
#include "tests/support/ScratchFolder.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QWidget>
#include <QSettings>

#include <gtest/gtest.h>

using namespace Orlun_MolecularDataModel;

namespace {

// Each test reads and writes an INI file named profile.ini at PathOf, so the lists start empty and
// nothing reaches the application's real settings.
class ProfileStringList : public ScratchFolderTest {
protected:
    // Every call opens a new QSettings on the same file; each test takes one copy and uses it
    // throughout, so its writes and reads go through the same object.
    QSettings Settings() const { return QSettings(QString::fromStdString(PathOf("profile.ini")), QSettings::IniFormat); }
};

TEST_F(ProfileStringList, RoundTripsInOrder)
{
    QSettings settings = Settings();
    const std::vector<std::string> saved = {"select all", "color atom red", "zoom 2.5"};
    SaveProfileStringList(settings, "Settings", "Command History", saved);
    // The list is stored as numbered entries next to a "count" key: three strings give a count of
    // 3.
    EXPECT_EQ(settings.value("Settings/Command History count").toInt(), 3);
    // Loading appends to what the vector already holds, so "kept" stays in front; a caller that
    // wants only the stored list must pass an empty vector.
    std::vector<std::string> loaded = {"kept"};
    LoadProfileStringList(settings, "Settings", "Command History", loaded);
    EXPECT_EQ(loaded, (std::vector<std::string>{"kept", "select all", "color atom red", "zoom 2.5"}));
}

TEST_F(ProfileStringList, AnEmptyEntryIsLeftOut)
{
    QSettings settings = Settings();
    // Entries are numbered from 1; the empty second entry is dropped rather than loaded as "", so
    // a count of 3 yields two strings.
    settings.setValue("Settings/Url History count", 3);
    settings.setValue("Settings/Url History 1", "http://a");
    settings.setValue("Settings/Url History 2", "");
    settings.setValue("Settings/Url History 3", "ftp://b");
    std::vector<std::string> loaded;
    LoadProfileStringList(settings, "Settings", "Url History", loaded);
    EXPECT_EQ(loaded, (std::vector<std::string>{"http://a", "ftp://b"}));
}

TEST_F(ProfileStringList, AHugeCountReadsOnlyWhatIsThere)
{
    QSettings settings = Settings();
    // The count is stored as text and is far too large to walk; the time bound shows that reading
    // stops early, and entry 1001 is never read, so no entry past 1000 is loaded.
    settings.setValue("Settings/Url History count", "1000000000");
    settings.setValue("Settings/Url History 1", "http://a");
    settings.setValue("Settings/Url History 1001", "past the limit");
    std::vector<std::string> loaded;
    QElapsedTimer elapsed;
    elapsed.start();
    LoadProfileStringList(settings, "Settings", "Url History", loaded);
    EXPECT_LT(elapsed.elapsed(), 1000);
    EXPECT_EQ(loaded, (std::vector<std::string>{"http://a"}));

    // A negative count, a count that is not a number and an empty count each load nothing.
    for (const char* bad : {"-5", "many", ""}) {
        settings.setValue("Settings/Url History count", bad);
        std::vector<std::string> none;
        LoadProfileStringList(settings, "Settings", "Url History", none);
        EXPECT_TRUE(none.empty()) << bad;
    }
}

TEST(MemoryGuard, ComparesBytesWithTheAvailableShare)
{
    // With 1000 bytes reported and a share of 0.3 the limit is 300 bytes: 300 fits and 301 does
    // not, so the comparison is "at most".
    SetAvailableMemorySource([] { return 1000.0; });
    EXPECT_TRUE(HasMemoryFor(0.3, 300));
    EXPECT_FALSE(HasMemoryFor(0.3, 301));
    // A null source goes back to the machine's own figure for free memory.
    SetAvailableMemorySource(nullptr);
    // The machine has some memory free.
    EXPECT_TRUE(HasMemoryFor(1.0, 1024));
}

// Counts the keys that reach it.
class KeyTarget : public QWidget {
public:
    int keys = 0;

protected:
    void keyPressEvent(QKeyEvent*) override { ++keys; }
};

// Both presses are queued before the pause starts: Escape ends a 5 second pause early and makes it
// return false, and the A press is used up by the pause instead of reaching the widget.
TEST(PauseSecondsTest, EscEndsThePauseAndOtherKeysAreSwallowed)
{
    KeyTarget target;
    QCoreApplication::postEvent(&target, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier));
    QCoreApplication::postEvent(&target, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
    QElapsedTimer elapsed;
    elapsed.start();
    EXPECT_FALSE(PauseSeconds(5.0));
    EXPECT_LT(elapsed.elapsed(), 2000);
    // Delivering whatever is still queued shows that the A press was swallowed and not merely
    // late.
    QCoreApplication::processEvents();
    EXPECT_EQ(target.keys, 0);

    elapsed.restart();
    // An uninterrupted pause returns true and lasts its full time; the 5 ms margin allows for the
    // two clocks rounding differently.
    EXPECT_TRUE(PauseSeconds(0.2));
    // The stopwatch and this timer round their clocks apart.
    EXPECT_GE(elapsed.elapsed(), 195);
}

TEST(PrintSettings, QualityFactor)
{
    const int quality = GetPrintQuality();
    // Settings of 0 or below give 0.25, 1 gives 0.5 and 2 or above give 1.0; the global quality is
    // saved first and restored afterwards.
    const std::pair<int, double> rows[] = {{-1, 0.25}, {0, 0.25}, {1, 0.5}, {2, 1.0}, {3, 1.0}};
    for (const auto& [setting, factor] : rows) {
        SetPrintQuality(setting);
        EXPECT_DOUBLE_EQ(GetPrintQualityFactor(), factor) << setting;
    }
    SetPrintQuality(quality);
}

TEST(PrintSettings, RectangleScalesByResolutionAndCentres)
{
    // 96 dpi screen, 600 dpi printer: 6.25 times, centred on the page.
    const QRect rect = ComputePrintRect(QSize(96, 96), QSize(600, 600), QSize(4800, 6600), QSize(400, 300));
    // 400 x 300 times 600/96 gives 2500 x 1875, and centring on a 4800 x 6600 page puts the corner
    // at (1150, 2362), the second by integer division of 4725.
    EXPECT_EQ(rect, QRect((4800 - 2500) / 2, (6600 - 1875) / 2, 2500, 1875));
    // A resolution of 0 counts as 1 rather than dividing by it.
    EXPECT_EQ(ComputePrintRect(QSize(0, 96), QSize(96, 96), QSize(100, 100), QSize(1, 1)).width(), 96);
}

// io is declared before docs, so it is built before the documents that take it and destroyed after
// them; formats are registered before any document exists.
class SynchronizeViewsTest : public testing::Test {
protected:
    SynchronizeViewsTest()
    {
        RegisterFileFormats(io);
        for (auto& doc : docs)
            doc = std::make_unique<CViewerDoc>(io);
    }
    std::vector<CViewerDoc*> All() const
    {
        std::vector<CViewerDoc*> all;
        for (const auto& doc : docs)
            all.push_back(doc.get());
        return all;
    }

    MoleculeIO io;
    std::unique_ptr<CViewerDoc> docs[3];
};

// Synchronising a document with itself alone adds no undo entry and leaves it unmodified.
TEST_F(SynchronizeViewsTest, OneDocumentDoesNothing)
{
    const std::size_t entries = docs[0]->GetProcessor().UndoEntries().size();
    SynchronizeViews(docs[0]->GetChemDoc(), {docs[0].get()});
    EXPECT_EQ(docs[0]->GetProcessor().UndoEntries().size(), entries);
    EXPECT_FALSE(docs[0]->IsModified());
}

// From the second step on ExecuteCommand gets true as its second argument, and docs[0] ends with a
// single entry more, so the five rotations count as one step there; each other document also gains
// exactly one entry over five synchronisations.
TEST_F(SynchronizeViewsTest, ADragLeavesOneEntryInEachOther)
{
    std::vector<std::size_t> entries;
    for (const auto& doc : docs)
        entries.push_back(doc->GetProcessor().UndoEntries().size());
    for (int step = 0; step < 5; ++step) {
        CmdRotate rotate(0, 10, 0, 0);
        ASSERT_TRUE(docs[0]->ExecuteCommand(&rotate, step > 0, true));
        docs[0]->GetChemDoc().SetViewSize(20 + step);
        SynchronizeViews(docs[0]->GetChemDoc(), All());
    }
    for (int i = 1; i < 3; ++i) {
        EXPECT_EQ(docs[i]->GetProcessor().UndoEntries().size(), entries[i] + 1) << i;
        for (int cell = 0; cell < 16; ++cell)
            EXPECT_DOUBLE_EQ(docs[i]->GetChemDoc().GetMatrix()->Get(cell / 4, cell % 4),
                             docs[0]->GetChemDoc().GetMatrix()->Get(cell / 4, cell % 4));
        // The last step set the size to 20 + 4, and every other document takes that final value.
        EXPECT_FLOAT_EQ(docs[i]->GetChemDoc().GetViewSize(), 24.0f) << i;
    }
    EXPECT_EQ(docs[0]->GetProcessor().UndoEntries().size(), entries[0] + 1);
}

} // namespace
