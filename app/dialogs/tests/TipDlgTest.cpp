/*
 * Tests for the tip-of-the-day dialog. Each test writes a tips file into a temporary folder,
 * builds a CTipDlg on it and checks which tips it shows. Message boxes are caught through the
 * message hook, so what the dialog would report can be compared. Every test starts with the stored
 * "Tip" settings removed, so a saved position or check-box state from an earlier test cannot leak
 * into the next.
 */
#include "app/dialogs/CTipDlg.h"

#include "app/dialogs/tests/DialogSettings.h"
#include "app/shell/MessageBox.h"

#include <QCheckBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

namespace {

class TipOfTheDay : public testing::Test {
protected:
    TipOfTheDay()
    {
        // SetMessageHook hands back the hook it replaces, and the destructor puts it back, so
        // later tests get the normal message behaviour.
        saved = SetMessageHook([this](const std::string& text) { messages.push_back(text); });
        ProgramSettings().remove("Tip");
    }
    ~TipOfTheDay() override { SetMessageHook(saved); }

    // Binary mode keeps the bytes exactly as given. The temporary stream is flushed and closed at
    // the end of its statement, so the file is complete before any dialog reads it.
    QString Tips(const std::string& text)
    {
        const QString path = folder.filePath("tips.txt");
        std::ofstream(path.toStdString(), std::ios::binary) << text;
        return path;
    }
    // The first entry is the tip the dialog opened with, and each further entry follows one Next
    // click. For example, a count of 5 means four clicks.
    static std::vector<std::string> Shown(CTipDlg& dialog, int count)
    {
        std::vector<std::string> tips{dialog.GetTip()};
        for (int i = 1; i < count; ++i) {
            dialog.GetNextButton()->click();
            tips.push_back(dialog.GetTip());
        }
        return tips;
    }

    QTemporaryDir folder;
    MessageHook saved;
    std::vector<std::string> messages;
    // By what the tests expect, lines starting with ';', blank lines and lines starting with a tab
    // or space are skipped, and a lone ';' separates tips. Only the three plain lines are shown as
    // tips.
    const std::string text = "; tips\n\n\tindented\n leading blank\nFirst tip\n;\nSecond tip\nThird tip";
};

} // namespace

TEST_F(TipOfTheDay, SkipsCommentsAndWrapsToTheFirstTip)
{
    CTipDlg dialog(nullptr, Tips(text));
    EXPECT_EQ(Shown(dialog, 5), (std::vector<std::string>{"First tip", "Second tip", "Third tip", "First tip",
                                                           "Second tip"}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(TipOfTheDay, NextOpeningGoesOnWithTheFollowingTip)
{
    const QString path = Tips(text);
    { CTipDlg dialog(nullptr, path); }
    CTipDlg again(nullptr, path);
    EXPECT_EQ(again.GetTip(), "Second tip");
}

TEST_F(TipOfTheDay, StoredPositionOutsideTheTextStartsAtTheBeginning)
{
    const QString path = Tips(text);
    // Each value in turn is negative, beyond the end of the file, not a number, or a number with
    // trailing junk. All of them fall back to the first tip.
    for (const char* stored : {"-5", "100000", "abc", "12x"}) {
        ProgramSettings().setValue("Tip/FilePos", stored);
        CTipDlg dialog(nullptr, path);
        EXPECT_EQ(dialog.GetTip(), "First tip") << stored;
    }
}

TEST_F(TipOfTheDay, TextWithoutATipReportsTroubleOnce)
{
    CTipDlg dialog(nullptr, Tips("; only\n; comments\n\n"));
    EXPECT_EQ(dialog.GetTip(), "Trouble reading the tips file");
    EXPECT_EQ(messages, std::vector<std::string>{"Trouble reading the tips file"});
}

TEST_F(TipOfTheDay, LongLinesComeInPieces)
{
    // One 1500-character line is shown as a 1000-character piece, then the remaining 500. After
    // that, Next wraps back to the first piece.
    CTipDlg dialog(nullptr, Tips(std::string(1500, 'x') + "\n"));
    EXPECT_EQ(Shown(dialog, 3), (std::vector<std::string>{std::string(1000, 'x'), std::string(500, 'x'),
                                                           std::string(1000, 'x')}));
}

TEST_F(TipOfTheDay, MissingTipsFileSaysSoAndDisablesNext)
{
    CTipDlg dialog(nullptr, folder.filePath("none.txt"));
    EXPECT_EQ(dialog.GetTip(), "Tips file does not exist in the prescribed directory");
    EXPECT_FALSE(dialog.GetNextButton()->isEnabled());
}

TEST_F(TipOfTheDay, OurOwnTipsAreThere)
{
    CTipDlg dialog;
    EXPECT_TRUE(dialog.HasTipsFile());
    EXPECT_FALSE(dialog.GetTip().empty());
    EXPECT_NE(dialog.GetTip().front(), ';');
}

TEST_F(TipOfTheDay, CheckBoxIsKeptAsStartUp)
{
    // A fresh profile shows tips at start-up only when both arguments are false.
    EXPECT_TRUE(CTipDlg::ShowAtStartup(false, false));
    EXPECT_FALSE(CTipDlg::ShowAtStartup(true, false));
    EXPECT_FALSE(CTipDlg::ShowAtStartup(false, true));
    {
        CTipDlg dialog(nullptr, Tips(text));
        EXPECT_TRUE(dialog.GetStartupBox()->isChecked());
        // The timer fires once exec() has started its event loop. It clears the box and clicks the
        // button named "1", which ends the dialog as Accepted.
        QTimer::singleShot(0, &dialog, [&] {
            dialog.GetStartupBox()->setChecked(false);
            dialog.findChild<QPushButton*>("1")->click();
        });
        EXPECT_EQ(dialog.exec(), QDialog::Accepted);
    }
    // Clearing the box is stored as 1 under Tip/StartUp. From then on, ShowAtStartup(false, false)
    // is false and new dialogs open unchecked.
    EXPECT_EQ(ProgramSettings().value("Tip/StartUp").toInt(), 1);
    EXPECT_FALSE(CTipDlg::ShowAtStartup(false, false));
    CTipDlg again(nullptr, Tips(text));
    EXPECT_FALSE(again.GetStartupBox()->isChecked());
}
