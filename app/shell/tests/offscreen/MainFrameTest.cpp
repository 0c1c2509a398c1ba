// The main window's toolbars, status bar and full screen, on the offscreen
// platform.

#include "app/shell/CChildFrame.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQRTToolBar.h"
#include "app/shell/CViewerStatusBar.h"
#include "app/shell/CViewerView.h"
#include "app/shell/CommandIds.h"
#include "app/shell/DocTemplate.h"
#include "app/shell/RegisterFileFormats.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"
#include "tests/support/ScratchFolder.h"

#include <QAction>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Orlun_MolecularDataModel;

namespace {

// Fixture for the main frame tests: it builds a document template with id 999 whose factory
// returns a bare QWidget with a null second member, a MoleculeIO for reading files, and a fresh
// main frame for each test.
class MainFrame : public ScratchFolderTest {
protected:
    MainFrame()
        : m_template(999, "Test", [](CViewerDoc&) { return DocTemplate::View{new QWidget, nullptr}; })
    {
        // Open passes m_io to OpenDocumentFile, so the formats must be registered before any test
        // opens a file.
        RegisterFileFormats(m_io);
        m_frame.reset();
    m_frame = std::make_unique<CMainFrame>();
        // A fixed size that the placement tests record and then expect back after leaving full
        // screen or closing.
        m_frame->resize(500, 400);
    }
    ~MainFrame() override
    {
        // Documents close first, while the MDI area their windows were opened in still exists, and
        // only then is the frame destroyed.
        m_template.CloseAllDocuments();
        m_frame.reset();
    }

    // Each call opens a new QSettings on profile.ini under the scratch folder in INI format;
    // values written through one object reach the file when that object is destroyed, which is why
    // some tests scope their writer.
    QSettings Settings() const { return QSettings(QString::fromStdString(PathOf("profile.ini")), QSettings::IniFormat); }
    CViewerDoc* Open(const char* name)
    {
        // Files are read from ZYL_PDB_DIR into the frame's MDI area; callers assert the result is
        // not null before using it.
        return m_template.OpenDocumentFile(std::string(ZYL_PDB_DIR) + "/" + name, m_io, *m_frame->GetMdiArea());
    }
    // As the tests use it, pane 0 holds the prompt or tool help and pane 1 names the selection.
    std::string Pane(int pane) const { return m_frame->GetStatusBar()->GetPaneText(pane); }
    // The View menu's toolbar list, built as when it opens.
    std::vector<std::string> ToolbarMenu() const
    {
        std::vector<std::string> texts;
        // Every QMenu child titled "&Toolbars" is found by title; emitting aboutToShow runs
        // whatever fills the menu on opening, so the texts match the current toolbars; texts from
        // more than one such menu would be appended together.
        for (QMenu* menu : m_frame->findChildren<QMenu*>()) {
            if (menu->title() != "&Toolbars")
                continue;
            emit menu->aboutToShow();
            for (const QAction* action : menu->actions())
                texts.push_back(action->text().toStdString());
        }
        return texts;
    }
    static std::vector<std::string> VisibleToolbars()
    {
        std::vector<std::string> names;
        // Walks the free GetToolbars list in its own order, so expected name lists must follow
        // that order; a toolbar whose window is not shown counts as hidden, which is why most
        // tests call show first.
        for (const CQRTToolBar* toolbar : GetToolbars()) {
            if (toolbar->isVisible())
                names.push_back(toolbar->GetToolbarName());
        }
        return names;
    }

    // Declared before m_frame, so m_io and m_template are built before the frame and outlive it
    // unless it is reset earlier.
    MoleculeIO m_io;
    DocTemplate m_template;
    std::unique_ptr<CMainFrame> m_frame;
};

TEST_F(MainFrame, SelectionPaneNamesTheTopmostSelection)
{
    // With no document, and with a document but nothing selected, the pane stays empty.
    m_frame->UpdateSelectionPane();
    EXPECT_EQ(Pane(1), "");
    CViewerDoc* doc = Open("1orc.pdb");
    ASSERT_NE(doc, nullptr);
    m_frame->UpdateSelectionPane();
    EXPECT_EQ(Pane(1), "");

    // The first node with two children.
    TreeNode* molecule = doc->GetChemDoc().GetTreeRoot();
    // Descends through chains of single children to the first node with two or more children; for
    // 1orc.pdb that node must have an unlabelled, childless first child.
    while (molecule->GetNumChildren() == 1)
        molecule = molecule->GetChild(0);
    ASSERT_GE(molecule->GetNumChildren(), 2);
    // A child without a label (the chain's sequence) is named by its class
    // alone, never by a class and an empty name.
    auto* unnamed = static_cast<Object*>(molecule->GetChild(0));
    ASSERT_EQ(unnamed->GetLabel(), "");
    ASSERT_EQ(unnamed->GetNumChildren(), 0);
    unnamed->Select(true);
    // Selecting alone does not refresh the pane; each change is followed by UpdateDocument(0) and
    // an explicit UpdateSelectionPane.
    doc->UpdateDocument(0);
    m_frame->UpdateSelectionPane();
    EXPECT_EQ(Pane(1), unnamed->GetCommonName());
    unnamed->UnSelect(true);

    auto* first = static_cast<Object*>(molecule->GetChild(1));
    ASSERT_NE(first->GetLabel(), "");
    first->Select(true);
    doc->UpdateDocument(0);
    m_frame->UpdateSelectionPane();
    // A labelled object shows as class, colon, space, label.
    EXPECT_EQ(Pane(1), first->GetCommonName() + ": " + first->GetLabel());

    // With both children selected the pane stops naming either object.
    molecule->GetChild(0)->Select(true);
    doc->UpdateDocument(0);
    m_frame->UpdateSelectionPane();
    EXPECT_EQ(Pane(1), "Multiple objects selected");

    // With view updates off, both children are unselected yet the pane keeps its last text, so it
    // ignores document updates in that state.
    doc->GetChemDoc().SetUpdateView(false);
    first->UnSelect(true);
    molecule->GetChild(1)->UnSelect(true);
    doc->UpdateDocument(0);
    m_frame->UpdateSelectionPane();
    EXPECT_EQ(Pane(1), "Multiple objects selected");
}

TEST_F(MainFrame, HelpTextStandsInForTheIdlePrompt)
{
    // The help string splits at newlines; the third part is shown and any later parts are ignored.
    m_frame->ShowToolHelp("Rotate\nRotates the view\nDrag to rotate\nmore");
    EXPECT_EQ(Pane(0), "Drag to rotate");
    // Explicit status text replaces the help, but setting the idle text brings back the help
    // rather than the idle prompt.
    m_frame->SetStatusText("Reading...");
    EXPECT_EQ(Pane(0), "Reading...");
    m_frame->SetStatusText(CViewerStatusBar::idleText);
    EXPECT_EQ(Pane(0), "Drag to rotate");
    // Only clearing the help lets the idle prompt show.
    m_frame->GetStatusBar()->ClearHelpText();
    EXPECT_EQ(Pane(0), CViewerStatusBar::idleText);
    // An empty part ends the search.
    m_frame->ShowToolHelp("Rotate\n\nDrag to rotate");
    EXPECT_EQ(Pane(0), CViewerStatusBar::idleText);
}

TEST_F(MainFrame, FullScreenTwiceRestoresWindowsAndToolbars)
{
    QSettings settings = Settings();
    // An empty profile gives the default toolbar set that the check after the loop expects to be
    // visible.
    m_frame->LoadLayout(settings);
    m_frame->show();
    ASSERT_NE(Open("1orc.pdb"), nullptr);
    ASSERT_NE(Open("1d66.pdb"), nullptr);
    const QList<QMdiSubWindow*> children = m_frame->GetMdiArea()->subWindowList();
    const QRect placements[] = {{10, 20, 200, 150}, {40, 30, 220, 160}};
    for (int i = 0; i < 2; ++i) {
        // The first window opens maximised, so both are made normal before their placements are
        // set; leaving full screen must return them to these exact rectangles.
        children[i]->showNormal();
        children[i]->setGeometry(placements[i]);
    }
    const QSize frameSize = m_frame->size();
    const std::vector<std::string> visible = VisibleToolbars();
    EXPECT_EQ(visible, (std::vector<std::string>{"Main Tools", "Tool Palette", "Animation Tools"}));

    // Two rounds show that entering and leaving can repeat without losing the saved placements.
    for (int round = 0; round < 2; ++round) {
        ASSERT_TRUE(m_frame->RunCommand(CommandIds::fullScreen));
        EXPECT_TRUE(m_frame->IsFullScreen());
        EXPECT_TRUE(m_frame->menuBar()->isHidden());
        EXPECT_EQ(VisibleToolbars(), (std::vector<std::string>{"Full Screen Tools"}));
        EXPECT_TRUE(m_frame->GetMdiArea()->currentSubWindow()->isMaximized());
        ASSERT_TRUE(m_frame->RunCommand(CommandIds::fullScreen));
        EXPECT_FALSE(m_frame->IsFullScreen());
        EXPECT_FALSE(m_frame->menuBar()->isHidden());
        EXPECT_EQ(VisibleToolbars(), visible);
        for (int i = 0; i < 2; ++i)
            EXPECT_EQ(children[i]->geometry(), placements[i]) << i;
        EXPECT_EQ(m_frame->size(), frameSize);
    }

    // A toolbar asked for meanwhile comes back too.
    m_frame->RunCommand(CommandIds::fullScreen);
    AddToFullScreenList(*FindToolbar(60101));
    m_frame->ShowStatusBar(false);
    m_frame->RunCommand(CommandIds::fullScreen);
    EXPECT_EQ(VisibleToolbars(),
              (std::vector<std::string>{"Window Tools", "Main Tools", "Tool Palette", "Animation Tools"}));
    EXPECT_TRUE(m_frame->GetStatusBar()->isVisible());
}

TEST_F(MainFrame, ClosingInFullScreenKeepsTheNormalPlacement)
{
    m_frame->show();
    ASSERT_NE(Open("1orc.pdb"), nullptr);
    ASSERT_NE(Open("1d66.pdb"), nullptr);
    const QSize frameSize = m_frame->size();
    m_frame->RunCommand(CommandIds::fullScreen);
    // The window active when full screen began closes first.
    delete m_frame->GetMdiArea()->currentSubWindow();
    m_frame->close();
    EXPECT_FALSE(m_frame->IsFullScreen());
    EXPECT_EQ(m_frame->size(), frameSize);
}

TEST_F(MainFrame, CloseKeepsThePlacementAsksThenSavesTheLayout)
{
    m_frame->show();
    ASSERT_NE(Open("1orc.pdb"), nullptr);
    const QSize frameSize = m_frame->size();
    std::vector<std::string> steps;
    QByteArray kept;
    bool allowed = false;
    // The close check records "ask" and returns whatever allowed holds at that moment, so one
    // callback serves both close attempts.
    m_frame->SetCloseCheck([&] {
        steps.push_back("ask");
        return allowed;
    });
    // The first store receives the placement bytes; the second records only that the layout was
    // saved.
    m_frame->SetCloseStores(
        [&](const QByteArray& placement) {
            steps.push_back("placement");
            kept = placement;
        },
        [&] { steps.push_back("layout"); });
    m_frame->RunCommand(CommandIds::fullScreen);

    // Cancel: full screen is left and the layout stays unsaved.
    EXPECT_FALSE(m_frame->close());
    EXPECT_FALSE(m_frame->IsFullScreen());
    EXPECT_TRUE(m_frame->isVisible());
    EXPECT_EQ(steps, (std::vector<std::string>{"placement", "ask"}));
    QWidget restored;
    // The kept bytes, restored into a throwaway widget, carry the normal size and not the full
    // screen one.
    ASSERT_TRUE(restored.restoreGeometry(kept));
    EXPECT_EQ(restored.size(), frameSize);

    allowed = true;
    // An allowed close repeats placement and ask, then stores the layout last.
    EXPECT_TRUE(m_frame->close());
    EXPECT_EQ(steps, (std::vector<std::string>{"placement", "ask", "placement", "ask", "layout"}));
}

TEST_F(MainFrame, OnlyTheFirstWindowOpensMaximised)
{
    m_frame->show();
    ASSERT_NE(Open("1orc.pdb"), nullptr);
    QMdiSubWindow* first = m_frame->GetMdiArea()->currentSubWindow();
    EXPECT_TRUE(first->isMaximized());
    first->showNormal();
    ASSERT_NE(Open("1d66.pdb"), nullptr);
    QMdiSubWindow* second = m_frame->GetMdiArea()->currentSubWindow();
    ASSERT_NE(second, first);
    // The second window opens normal but visible, even though the first is no longer maximised.
    EXPECT_FALSE(second->isMaximized());
    EXPECT_TRUE(second->isVisible());

    // With every window gone the next one is the first again.
    m_template.CloseAllDocuments();
    // Runs pending deferred deletions so the closed subwindows are really gone before the next
    // Open decides whether it is the first.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_NE(Open("1orc.pdb"), nullptr);
    EXPECT_TRUE(m_frame->GetMdiArea()->currentSubWindow()->isMaximized());
}

TEST_F(MainFrame, FullScreenGivesTheScreenSizeInTheWindowsCoordinates)
{
    m_frame->show();
    ASSERT_NE(Open("1orc.pdb"), nullptr);
    QWidget* view = m_frame->GetMdiArea()->currentSubWindow()->widget();
    // The point starts at -1,-1 so the test can see that a false result leaves it untouched.
    QPoint point(-1, -1);
    EXPECT_FALSE(m_frame->IsFullScreen(*view, point));
    EXPECT_EQ(point, QPoint(-1, -1));
    m_frame->RunCommand(CommandIds::fullScreen);
    EXPECT_TRUE(m_frame->IsFullScreen(*view, point));
    const QSize screen = m_frame->screen()->geometry().size();
    // In full screen the point is the screen's width and height expressed in the view's own
    // coordinates; for an 800 by 600 screen, mapping it to global gives 800,600.
    EXPECT_EQ(view->mapToGlobal(point), QPoint(screen.width(), screen.height()));
}

TEST_F(MainFrame, PlugInsSubmenuOnlyWhenNotEmpty)
{
    QMenu tools;
    tools.addAction("Clean Structure")->setData(CommandIds::cleanStructure);
    // The menu holds a cleanStructure item, but with an empty plug-in menu nothing is added.
    m_frame->OnShowPopupMenu(tools);
    EXPECT_EQ(tools.actions().size(), 1);

    QAction* plugIn = m_frame->GetPlugInMenu().addAction("Spin");
    m_frame->OnShowPopupMenu(tools);
    // Two calls still give three actions, a separator and the submenu, so repeated opening does
    // not add them twice.
    m_frame->OnShowPopupMenu(tools);
    ASSERT_EQ(tools.actions().size(), 3);
    EXPECT_TRUE(tools.actions()[1]->isSeparator());
    EXPECT_EQ(tools.actions()[2]->text(), "Plug-ins");

    delete plugIn;
    // Once the plug-in menu is empty again, the separator and submenu are removed.
    m_frame->OnShowPopupMenu(tools);
    EXPECT_EQ(tools.actions().size(), 1);
    // Other menus never get it.
    QMenu file;
    file.addAction("Open")->setData(CommandIds::fileOpen);
    m_frame->GetPlugInMenu().addAction("Spin");
    // A menu whose item carries fileOpen never gets the submenu, even with plug-ins present.
    m_frame->OnShowPopupMenu(file);
    EXPECT_EQ(file.actions().size(), 1);
}

TEST_F(MainFrame, NewStereoWindowNeedsADocumentAndStereoBuffers)
{
    DocTemplate stereo(126, "Stereo", [](CViewerDoc&) { return DocTemplate::View{new QWidget, nullptr}; });
    m_frame->SetStereoTemplate(&stereo);
    bool stereoBuffers = true;
    // The callback reads stereoBuffers by reference, so flipping the flag changes what the next
    // UpdateCommandUI sees.
    m_frame->SetHardwareStereo([&] { return stereoBuffers; });
    QAction* item = m_frame->FindAction(CommandIds::newStereoWindow);
    ASSERT_NE(item, nullptr);
    m_frame->UpdateCommandUI(item);
    EXPECT_FALSE(item->isEnabled());

    CViewerDoc* doc = Open("1orc.pdb");
    ASSERT_NE(doc, nullptr);
    stereoBuffers = false;
    m_frame->UpdateCommandUI(item);
    EXPECT_FALSE(item->isEnabled());
    stereoBuffers = true;
    m_frame->UpdateCommandUI(item);
    EXPECT_TRUE(item->isEnabled());

    ASSERT_TRUE(m_frame->RunCommand(CommandIds::newStereoWindow));
    // The command adds a second frame to the same document, built from the stereo template and
    // made active.
    EXPECT_EQ(doc->GetFrameCount(), 2);
    ASSERT_NE(m_frame->GetActiveFrame(), nullptr);
    EXPECT_EQ(&m_frame->GetActiveFrame()->GetDocTemplate(), &stereo);
    // Closes documents while the local stereo template, which the frame points to, still exists;
    // the fixture destructor runs only after it is destroyed.
    m_template.CloseAllDocuments();
}

TEST_F(MainFrame, FullScreenNeedsAWindow)
{
    QAction action;
    action.setData(CommandIds::fullScreen);
    // With no window the command is disabled; once a window exists it is enabled and unchecked.
    m_frame->UpdateCommandUI(&action);
    EXPECT_FALSE(action.isEnabled());
    ASSERT_NE(Open("1orc.pdb"), nullptr);
    m_frame->UpdateCommandUI(&action);
    EXPECT_TRUE(action.isEnabled());
    EXPECT_FALSE(action.isChecked());

    // The toolbar button, named as the menu item, runs the command too.
    QAction* button = FindToolbar("Window Tools")->actions().at(1);
    EXPECT_EQ(button->text(), "Full Screen");
    button->trigger();
    EXPECT_TRUE(m_frame->IsFullScreen());
}

TEST_F(MainFrame, ToolbarCommandsToggleTheirToolbar)
{
    m_frame->show();
    QAction action;
    // The toolbar's number alone serves as the command id, checked while that toolbar is shown.
    action.setData(60104u);
    m_frame->UpdateCommandUI(&action);
    EXPECT_TRUE(action.isChecked());
    ASSERT_TRUE(m_frame->RunCommand(60104));
    EXPECT_TRUE(FindToolbar(60104)->isHidden());
    m_frame->UpdateCommandUI(&action);
    EXPECT_FALSE(action.isChecked());
    // A number without a toolbar is not handled.
    EXPECT_FALSE(m_frame->RunCommand(60150));
}

TEST_F(MainFrame, TreeToolsFollowTheHierarchyViews)
{
    m_frame->show();
    CQRTToolBar* treeTools = FindToolbar("Tree Tools");
    ASSERT_NE(treeTools, nullptr);
    // Creations and destructions are counted: after two creations and one destruction the tree
    // tools stay visible, and only the last destruction hides them.
    m_frame->OnHierarchyViewCreated();
    m_frame->OnHierarchyViewCreated();
    m_frame->OnHierarchyViewDestroyed();
    EXPECT_TRUE(treeTools->isVisible());
    m_frame->OnHierarchyViewDestroyed();
    EXPECT_FALSE(treeTools->isVisible());
}

TEST_F(MainFrame, RegistryFollowsRenamesAndDestruction)
{
    CQRTToolBar* toolbar = m_frame->CreateNewToolbar("Mine");
    ASSERT_NE(toolbar, nullptr);
    // The first user toolbar takes 60106.
    EXPECT_EQ(toolbar->GetCommandNumber(), 60106u);
    EXPECT_EQ(FindToolbar("Mine"), toolbar);
    toolbar->setWindowTitle("Renamed");
    // Changing the title alone does not update lookup by name; after SetToolbarNamesMayHaveChanged
    // and a rebuild of the menu, only the new name finds the toolbar.
    EXPECT_EQ(FindToolbar("Mine"), toolbar);
    SetToolbarNamesMayHaveChanged();
    // The menu lists toolbars in registry order, then Status Bar, an entry with empty text and
    // Customize....
    EXPECT_EQ(ToolbarMenu(),
              (std::vector<std::string>{"Window Tools", "Full Screen Tools", "Tree Tools", "Main Tools", "Tool Palette",
                                        "Animation Tools", "Renamed", "Status Bar", "", "Customize..."}));
    EXPECT_EQ(FindToolbar("Mine"), nullptr);
    EXPECT_EQ(FindToolbar("Renamed"), toolbar);
    EXPECT_EQ(GetToolbars().back(), toolbar);
    delete toolbar;
    EXPECT_EQ(FindToolbar(60106), nullptr);
    EXPECT_EQ(FindToolbar("Renamed"), nullptr);
    // Deleting the toolbar removes it from both lookups, leaving the six built in ones.
    EXPECT_EQ(GetToolbars().size(), 6u);
}

TEST_F(MainFrame, NinetyFourUserToolbarsThenNone)
{
    // 60106 to 60199 gives 94 toolbars; the 95th request returns null.
    for (unsigned number = 60106; number <= 60199; ++number) {
        const CQRTToolBar* toolbar = m_frame->CreateNewToolbar("T");
        ASSERT_NE(toolbar, nullptr);
        EXPECT_EQ(toolbar->GetCommandNumber(), number);
    }
    EXPECT_EQ(m_frame->CreateNewToolbar("one more"), nullptr);
}

TEST_F(MainFrame, RestoredToolbarsKeepTheirNumbers)
{
    // Commands of the view, a tool, the hierarchy view and the toolbar menu.
    const std::vector<unsigned> kept = {CommandIds::fileOpen, CViewerView::idFitToScreen, 11006, 33050, 32930,
                                        CommandIds::customize, CommandIds::statusBar};
    {
        QSettings settings = Settings();
        m_frame->LoadLayout(settings);
        // "Gone" takes 60106 and "Kept" 60107; deleting Gone before saving leaves 60106 unused in
        // the saved layout.
        CQRTToolBar* gone = m_frame->CreateNewToolbar("Gone");
        m_frame->CreateNewToolbar("Kept")->SetCommands(kept);
        delete gone;
        FindToolbar("Main Tools")->SetCommands({CommandIds::fileClose, CommandIds::fileOpen});
        FindToolbar("Animation Tools")->SetCommands({CViewerView::idStop});
        m_frame->SaveLayout(settings);
    }
    // A new frame reads the saved toolbar states without a full layout load.
    m_frame.reset();
    m_frame = std::make_unique<CMainFrame>();
    QSettings settings = Settings();
    EXPECT_TRUE(m_frame->LoadToolbarStates(settings));
    ASSERT_NE(FindToolbar(60107), nullptr);
    EXPECT_EQ(FindToolbar(60107)->GetToolbarName(), "Kept");
    EXPECT_EQ(FindToolbar(60107)->GetCommands(), kept);
    ASSERT_NE(FindToolbar("Animation Tools"), nullptr);
    EXPECT_EQ(FindToolbar("Animation Tools")->GetCommands(), std::vector<unsigned>{CViewerView::idStop});
    EXPECT_EQ(FindToolbar("Main Tools")->GetCommands(), (std::vector<unsigned>{CommandIds::fileClose, CommandIds::fileOpen}));
    EXPECT_EQ(m_frame->CreateNewToolbar("A")->GetCommandNumber(), 60106u);
    // Free numbers are reused lowest first: 60106 is free again, while 60107 stays with Kept, so
    // the next one is 60108.
    EXPECT_EQ(m_frame->CreateNewToolbar("B")->GetCommandNumber(), 60108u);
}

TEST_F(MainFrame, FirstStartLeavesTheRareCommandsOff)
{
    QSettings settings = Settings();
    m_frame->LoadLayout(settings);
    // The first start gives Main Tools this default command list.
    EXPECT_EQ(FindToolbar("Main Tools")->GetCommands(),
              (std::vector<unsigned>{CommandIds::fileNew, CommandIds::fileOpen, CommandIds::fileSave,
                                     CommandIds::fileClose, CViewerView::idPrint, 57635, CommandIds::editCopy,
                                     CommandIds::editPaste}));

    // A damaged list loads its valid part.
    settings.setValue("Toolbars/List", "toolbars 1\n60104\t57643,1,57601\tMain Tools\n60105\t\tTool Palette\n60150\t\tOwn\n");
    m_frame.reset();
    m_frame = std::make_unique<CMainFrame>();
    m_frame->LoadLayout(settings);
    EXPECT_EQ(FindToolbar("Main Tools")->GetCommands(), (std::vector<unsigned>{CommandIds::editUndo, CommandIds::fileOpen}));
    ASSERT_NE(FindToolbar("Own"), nullptr);
    EXPECT_EQ(FindToolbar("Own")->GetCommandNumber(), 60150u);
}

TEST_F(MainFrame, SettingNamesAreLiteral)
{
    {
        QSettings settings = Settings();
        m_frame->SaveLayout(settings);
    }
    QSettings settings = Settings();
    // Both keys are checked exactly as spelled, with "ToolBars" and "Toolbars" differing in case,
    // so a change of spelling in either is caught.
    for (const char* key : {"ToolBars/Layout", "Toolbars/List"})
        EXPECT_TRUE(settings.contains(key)) << key;
}

} // namespace
