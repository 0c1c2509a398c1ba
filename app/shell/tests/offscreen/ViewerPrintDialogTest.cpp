// The print dialog's quality buttons.

#include "app/shell/CViewerPrintDialog.h"

#include <QPrinter>
#include <QRadioButton>

#include <gtest/gtest.h>

namespace {

TEST(ViewerPrintDialog, OpeningChecksTheButtonOfTheQuality)
{
    QPrinter printer;
    // Quality 5 has no button among the three, so every button is expected to stay unchecked while
    // GetQuality still returns 5.
    for (int quality : {0, 1, 2, 5}) {
        CViewerPrintDialog dialog(quality, &printer);
        for (int button = 0; button < 3; ++button)
            EXPECT_EQ(dialog.qualityButton(button)->isChecked(), button == quality) << quality << " " << button;
        EXPECT_EQ(dialog.GetQuality(), quality);
    }
}

TEST(ViewerPrintDialog, AChoiceIsTheQuality)
{
    QPrinter printer;
    CViewerPrintDialog dialog(2, &printer);
    // The dialog opens at quality 2, so this click is expected to move both the quality and the
    // check to button 0.
    dialog.qualityButton(0)->click();
    EXPECT_EQ(dialog.GetQuality(), 0);
    EXPECT_TRUE(dialog.qualityButton(0)->isChecked());
    EXPECT_FALSE(dialog.qualityButton(2)->isChecked());
    dialog.qualityButton(1)->click();
    EXPECT_EQ(dialog.GetQuality(), 1);
    // Clicking button 1 is expected to clear button 0, so the buttons act as a single exclusive
    // choice.
    EXPECT_FALSE(dialog.qualityButton(0)->isChecked());
}

} // namespace
