/*
 * Tests the image-size dialog: width and height in pixels, percent, inches or centimetres at 96
 * dots per inch, an optional kept ratio, range checks, and the pixel size reported after accept,
 * which is also passed to the renderer. The chosen unit is remembered across dialogs in shared
 * state, so the fixture sets it back to pixels before each test. Type imitates typing and then
 * calls OnIdle, after which the tests read the updated other field.
 */
#include "app/dialogs/CNumericEdit.h"
#include "app/dialogs/CSaveImageDlg.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/MessageBox.h"
#include "app/shell/RegisterFileFormats.h"
#include "app/shell/RenderToBitmap.h"
#include "datamodel/objects/ChemDoc.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"

#include <QCheckBox>
#include <QComboBox>
#include <QImage>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// At 96 dots per inch, 192 pixels are 2.00 inches, or 5.08 centimetres.
const QPointF screen96(96.0, 96.0);

// Each test starts in Pixels, the program's first unit.
class SaveImage : public testing::Test {
protected:
    // Setting pixels on a throwaway 1 by 1 dialog writes the remembered unit, so every test starts
    // in pixels.
    SaveImage()
    {
        CSaveImageDlg reset(1, 1, nullptr, screen96);
        reset.SetUnit(CSaveImageDlg::pixels);
    }
    // Clears any hook a test installed, since that hook captures the test's local vector.
    ~SaveImage() override { SetMessageHook(nullptr); }

    // Types text into edit as a user would, then lets the dialog idle.
    static void Type(CSaveImageDlg& dialog, CNumericEdit* edit, const char* text)
    {
        edit->selectAll();
        edit->insert(text);
        dialog.OnIdle();
    }
};

TEST_F(SaveImage, PercentKeepsTheRatioAndGivesThePictureSize)
{
    CSaveImageDlg dialog(400, 300, nullptr, screen96);
    EXPECT_EQ(dialog.GetHeightEdit()->text(), "300");
    EXPECT_EQ(dialog.GetWidthEdit()->text(), "400");
    // Switching to percent shows both sides as 100, relative to the 400 by 300 starting size; 50
    // percent height pulls width to 50 by the kept ratio, and accepting gives 200 by 150 pixels.
    dialog.GetUnitList()->setCurrentIndex(CSaveImageDlg::percent);
    EXPECT_EQ(dialog.GetHeightEdit()->text(), "100");
    EXPECT_EQ(dialog.GetWidthEdit()->text(), "100");
    Type(dialog, dialog.GetHeightEdit(), "50");
    EXPECT_EQ(dialog.GetWidthEdit()->text(), "50");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(dialog.GetImageHeight(), 150);
    EXPECT_EQ(dialog.GetImageWidth(), 200);
}

TEST_F(SaveImage, PictureIsDrawnAtTheChosenSize)
{
    Orlun_MolecularDataModel::MoleculeIO io;
    RegisterFileFormats(io);
    CViewerDoc document(io);
    ASSERT_TRUE(document.OnOpenDocument(ZYL_PDB_DIR "/1orc.pdb"));
    CSaveImageDlg dialog(400, 300, nullptr, screen96);
    dialog.SetUnit(CSaveImageDlg::percent);
    // 50 percent of width 400 is 200, and the height follows to 150, which is the size the
    // rendered picture must have.
    Type(dialog, dialog.GetWidthEdit(), "50");
    dialog.accept();
    const int size[2] = {dialog.GetImageWidth(), dialog.GetImageHeight()};
    QImage picture;
    ASSERT_TRUE(RenderToBitmap(document.GetChemDoc(), picture, size, 24));
    EXPECT_EQ(picture.size(), QSize(200, 150));
}

TEST_F(SaveImage, PixelsKeepTheRatioRounded)
{
    CSaveImageDlg dialog(400, 300, nullptr, screen96);
    // Height 301 gives width 301 × 400 / 300 = 401.33, shown rounded as 401; width 200 gives
    // height 150.
    Type(dialog, dialog.GetHeightEdit(), "301");
    EXPECT_EQ(dialog.GetWidthEdit()->text(), "401");
    Type(dialog, dialog.GetWidthEdit(), "200");
    EXPECT_EQ(dialog.GetHeightEdit()->text(), "150");
    // Without the ratio the other value stays.
    dialog.GetKeepAspectCheck()->setChecked(false);
    Type(dialog, dialog.GetWidthEdit(), "100");
    EXPECT_EQ(dialog.GetHeightEdit()->text(), "150");
    // Checking it again follows the value edited last.
    dialog.GetKeepAspectCheck()->setChecked(true);
    EXPECT_EQ(dialog.GetHeightEdit()->text(), "75");
}

TEST_F(SaveImage, UnitSwitchesConvertAndAreRemembered)
{
    CSaveImageDlg dialog(400, 192, nullptr, screen96);
    // 192 / 96 = 2.00 inches, then 2 × 2.54 = 5.08 centimetres; the next dialog opens in the
    // remembered centimetres with the same value.
    dialog.SetUnit(CSaveImageDlg::inches);
    EXPECT_EQ(dialog.GetHeightEdit()->text(), "2.00");
    EXPECT_EQ(dialog.GetUnitList()->currentIndex(), CSaveImageDlg::inches);
    EXPECT_EQ(CSaveImageDlg::GetRememberedUnit(), CSaveImageDlg::inches);
    dialog.SetUnit(CSaveImageDlg::centimeters);
    EXPECT_EQ(dialog.GetHeightEdit()->text(), "5.08");

    CSaveImageDlg next(400, 192, nullptr, screen96);
    EXPECT_EQ(next.GetUnit(), CSaveImageDlg::centimeters);
    EXPECT_EQ(next.GetHeightEdit()->text(), "5.08");
}

TEST_F(SaveImage, CentimetresRoundToTheNearestPixel)
{
    CSaveImageDlg dialog(400, 300, nullptr, screen96);
    dialog.SetUnit(CSaveImageDlg::centimeters);
    // 6.35 cm / 2.54 = 2.5 inches, and 2.5 × 96 = 240 pixels.
    Type(dialog, dialog.GetHeightEdit(), "6.35");
    dialog.accept();
    EXPECT_EQ(dialog.GetImageHeight(), 240);
}

// On a 200-pixel side each pixel is 0.5 percent: 1 px is 0.5, 3 px is 1.5, 5 px is 2.5 and 7 px is
// 3.5, which round to the even 0, 2, 2 and 4.
TEST_F(SaveImage, PercentRoundsHalvesToEven)
{
    const struct {
        int pixels;
        const char* percent;
    } rows[] = {{1, "0"}, {3, "2"}, {5, "2"}, {7, "4"}};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pixels);
        CSaveImageDlg dialog(200, 200, nullptr, screen96);
        // The ratio is switched off so only the height changes, and each row switches back to
        // pixels so the next dialog starts in pixels.
        dialog.GetKeepAspectCheck()->setChecked(false);
        Type(dialog, dialog.GetHeightEdit(), std::to_string(row.pixels).c_str());
        dialog.SetUnit(CSaveImageDlg::percent);
        EXPECT_EQ(dialog.GetHeightEdit()->text(), row.percent);
        dialog.SetUnit(CSaveImageDlg::pixels);
    }
}

TEST_F(SaveImage, ValuesOutOfRangeAreRefused)
{
    std::vector<std::string> messages;
    SetMessageHook([&](const std::string& text) { messages.push_back(text); });
    CSaveImageDlg dialog(400, 300, nullptr, screen96);
    // 20000 pixels is above 10000 and 0 inches is below 0.01; each refusal leaves the dialog
    // unaccepted and posts its range text through the hook.
    Type(dialog, dialog.GetHeightEdit(), "20000");
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    dialog.SetUnit(CSaveImageDlg::inches);
    Type(dialog, dialog.GetHeightEdit(), "0");
    dialog.accept();
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    EXPECT_EQ(messages, (std::vector<std::string>{"Please enter a number between 1 and 10000.",
                                                  "Please enter a number between 0.01 and 1000."}));
}

TEST_F(SaveImage, CollapsedWindowCountsAsOnePixel)
{
    // A 0 by 0 window is counted as 1 by 1, so 100 percent shows, 300 percent of width pulls
    // height to 300, and the accepted size is 3 by 3 pixels.
    CSaveImageDlg dialog(0, 0, nullptr, screen96);
    dialog.SetUnit(CSaveImageDlg::percent);
    EXPECT_EQ(dialog.GetHeightEdit()->text(), "100");
    Type(dialog, dialog.GetWidthEdit(), "300");
    EXPECT_EQ(dialog.GetHeightEdit()->text(), "300");
    dialog.accept();
    EXPECT_EQ(dialog.GetImageHeight(), 3);
    EXPECT_EQ(dialog.GetImageWidth(), 3);
}

} // namespace
