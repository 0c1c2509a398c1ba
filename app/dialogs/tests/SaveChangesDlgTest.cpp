/*
 * Tests the save-changes prompt: each button, found by its numeric object name, ends DoModal with
 * that same number, and closing the window ends it with the cancel code. A timer posted before
 * DoModal acts from inside the modal loop.
 */
#include "app/dialogs/CSaveChangesDlg.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

TEST(SaveChanges, EachAnswerEndsWithItsCode)
{
    for (const int code : {6, 4, 7, 3, 2}) {
        CSaveChangesDlg dialog("1orc.pdb has been modified. Save the changes?");
        QTimer::singleShot(0, &dialog, [&] {
            dialog.findChild<QPushButton*>(QString::number(code))->click();
        });
        EXPECT_EQ(dialog.DoModal(), code);
    }
}

TEST(SaveChanges, ClosingTheWindowIsCancel)
{
    CSaveChangesDlg dialog("x has been modified. Save the changes?");
    EXPECT_EQ(dialog.windowTitle(), "Calyxor");
    EXPECT_EQ(dialog.findChild<QLabel*>("1138")->text(), "x has been modified. Save the changes?");
    QTimer::singleShot(0, &dialog, [&] { dialog.close(); });
    EXPECT_EQ(dialog.DoModal(), CSaveChangesDlg::cancel);
}
