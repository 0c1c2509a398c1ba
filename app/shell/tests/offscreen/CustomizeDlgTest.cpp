// The Customize box on the main window's toolbars, on the offscreen platform.

#include "app/shell/CCustomizeDlg.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQRTToolBar.h"
#include "app/shell/CommandIds.h"

#include <QAction>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

// Members are built before the constructor body runs, so the dialog gets a finished frame; the
// frame is shown because Qt reports a toolbar as visible only when its window is shown.
class CustomizeDlg : public testing::Test {
protected:
    CustomizeDlg() { m_frame->show(); }

    // The texts of the toolbar's actions in their order, used to check which buttons were added.
    static std::vector<std::string> Texts(const CQRTToolBar& toolbar)
    {
        std::vector<std::string> texts;
        for (const QAction* action : toolbar.actions())
            texts.push_back(action->text().toStdString());
        return texts;
    }

    std::unique_ptr<CMainFrame> m_frame = std::make_unique<CMainFrame>();
    CCustomizeDlg m_dialog{*m_frame};
};

TEST_F(CustomizeDlg, CreatesRenamesAndDeletesTheUsersToolbars)
{
    // A new toolbar gets command number 60106, is shown at once and becomes the dialog's selected
    // toolbar, which later rename and delete calls act on.
    CQRTToolBar* toolbar = m_dialog.NewToolbar("Mine");
    ASSERT_NE(toolbar, nullptr);
    EXPECT_EQ(toolbar->GetCommandNumber(), 60106u);
    EXPECT_TRUE(toolbar->isVisible());
    EXPECT_EQ(m_dialog.GetSelectedToolbar(), toolbar);
    // Names are unique and not empty.
    EXPECT_EQ(m_dialog.NewToolbar("Main Tools"), nullptr);
    EXPECT_EQ(m_dialog.NewToolbar(""), nullptr);

    // Renames apply to the selected toolbar; a taken or empty name fails, and a 300-character name
    // is accepted but cut to 255, the name it can then be found by.
    EXPECT_FALSE(m_dialog.RenameToolbar("Tool Palette"));
    EXPECT_FALSE(m_dialog.RenameToolbar(""));
    EXPECT_TRUE(m_dialog.RenameToolbar(std::string(300, 'n')));
    EXPECT_EQ(toolbar->GetToolbarName(), std::string(255, 'n'));
    EXPECT_EQ(FindToolbar(std::string(255, 'n')), toolbar);

    // Deleting removes the user's toolbar, so its number no longer finds it.
    EXPECT_TRUE(m_dialog.DeleteToolbar());
    EXPECT_EQ(FindToolbar(60106), nullptr);
    // The program's own toolbars stay.
    CQRTToolBar* main = FindToolbar("Main Tools");
    // A built-in toolbar, once selected, refuses to be deleted and is still found by its name.
    m_dialog.SelectToolbar(*main);
    EXPECT_FALSE(m_dialog.DeleteToolbar());
    EXPECT_EQ(FindToolbar("Main Tools"), main);
}

TEST_F(CustomizeDlg, ShowsAndHidesTheSelectedToolbar)
{
    CQRTToolBar* palette = FindToolbar("Tool Palette");
    m_dialog.SelectToolbar(*palette);
    m_dialog.ShowToolbar(false);
    EXPECT_FALSE(palette->isVisible());
    m_dialog.ShowToolbar(true);
    EXPECT_TRUE(palette->isVisible());
}

TEST_F(CustomizeDlg, AddsRemovesAndOrdersButtonsFromTheMenus)
{
    CQRTToolBar* toolbar = m_dialog.NewToolbar("Mine");
    ASSERT_NE(toolbar, nullptr);
    // Buttons go to the selected toolbar, here the new one, in the order they are added.
    EXPECT_TRUE(m_dialog.AddButton(CommandIds::fileOpen));
    EXPECT_TRUE(m_dialog.AddButton(CommandIds::fullScreen));
    EXPECT_TRUE(m_dialog.AddButton(CommandIds::editUndo));
    // Only commands of the menus.
    EXPECT_FALSE(m_dialog.AddButton(12345));
    EXPECT_FALSE(m_dialog.AddButton(CommandIds::toolbarMenu));
    EXPECT_EQ(Texts(*toolbar), (std::vector<std::string>{"Open...", "Full Screen", "Undo"}));

    // True moves a button towards the front: index 2 swaps with 1 to give Open, Undo, Full Screen;
    // moving the first button forward or the last one back changes nothing.
    m_dialog.MoveButton(2, true);
    m_dialog.MoveButton(0, true);
    m_dialog.MoveButton(2, false);
    EXPECT_EQ(toolbar->GetCommands(),
              (std::vector<unsigned>{CommandIds::fileOpen, CommandIds::editUndo, CommandIds::fullScreen}));
    // Removing index 0 drops Open, and index 5 lies past the end and is ignored.
    m_dialog.RemoveButton(0);
    m_dialog.RemoveButton(5);
    EXPECT_EQ(toolbar->GetCommands(), (std::vector<unsigned>{CommandIds::editUndo, CommandIds::fullScreen}));
}

TEST_F(CustomizeDlg, OffersTheViewsToolsAndHierarchyCommandsWithTheirPictures)
{
    CQRTToolBar* toolbar = m_dialog.NewToolbar("Mine");
    ASSERT_NE(toolbar, nullptr);
    // The torsion tool, Fit to Screen, Fast forward, Visibility Mode, Customize.
    for (unsigned id : {11006u, 32815u, 33050u, 32930u, CommandIds::customize})
        EXPECT_TRUE(m_dialog.AddButton(id)) << id;
    EXPECT_EQ(Texts(*toolbar),
              (std::vector<std::string>{"Torsion", "Fit to Screen", "Fast forward", "Visibility Mode", "Customize..."}));
    // Every added button except Customize must carry an icon.
    for (const QAction* action : toolbar->actions()) {
        if (action->data().toUInt() != CommandIds::customize) {
            EXPECT_FALSE(action->icon().isNull()) << action->text().toStdString();
        }
    }
}

} // namespace
