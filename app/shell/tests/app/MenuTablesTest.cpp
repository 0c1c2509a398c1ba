// Every item of the main window's menus, popups and toolbars, walked with a
// document open: its state comes from a rule along the route (or the route
// disables it), and an item left enabled runs a handler.

#include "app/shell/ApplicationServices.h"
#include "app/shell/CChildFrame.h"
#include "app/shell/CDMTreeView.h"
#include "app/shell/CEnterCommandDlg.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQRTToolBar.h"
#include "app/shell/CViewerApp.h"
#include "app/shell/CommandIds.h"
#include "app/shell/DocumentMenuIds.h"
#include "app/shell/MessageBox.h"
#include "app/shell/tests/Butane.h"
#include "app/shell/tests/SettleEvents.h"
#include "app/shell/tests/ClickPaths.h"
#include "commands/CmdSelect.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QTest>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;
namespace Ids = DocumentMenuIds;

namespace {

class MenuTables : public testing::Test {
protected:
    MenuTables()
    {
        m_savedMessage = SetMessageHook([](const std::string&) {});
        m_savedQuestion = SetQuestionHook([](const std::string&) { return Answer::no; });
        CViewerApp::openDialog = [](const QString&, QString&) { return std::optional<std::vector<std::string>>(); };
        CViewerApp::urlOpener = [](const QUrl&, std::function<void(int)>) {};
        for (CViewerApp::ApplicationDialog* dialog : {&CViewerApp::optionsDialog, &CViewerApp::aboutDialog,
                                                      &CViewerApp::tipDialog, &CViewerApp::openLocationDialog})
            *dialog = [] {};
        CViewerDoc::SetColorDialog([] { return std::nullopt; });
        CViewerDoc::SetSaveDialog([](const std::string&, const std::string&, int&) { return std::nullopt; });
        CViewerDoc::SetPasteFromDialog([](const std::string&, int&) { return std::vector<std::string>(); });
        QFile file(m_folder.filePath("butane.mol"));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(butane);
        m_path = file.fileName().toStdString();
    }
    ~MenuTables() override
    {
        for (CViewerDoc* doc : GetApp()->GetDocuments()) {
            doc->SetModifiedFlag(false);
            doc->OnCloseDocument();
        }
        if (CEnterCommandDlg* dialog = CEnterCommandDlg::ShowEnterCommandDialog(false))
            dialog->close();
        SettleEvents(50);
        SetMessageHook(m_savedMessage);
        SetQuestionHook(m_savedQuestion);
        CViewerApp::openDialog = {};
        CViewerApp::urlOpener = {};
        CViewerApp::optionsDialog = {};
        CViewerApp::aboutDialog = {};
        CViewerApp::tipDialog = {};
        CViewerApp::openLocationDialog = {};
        CViewerDoc::SetColorDialog({});
        CViewerDoc::SetSaveDialog({});
        CViewerDoc::SetPasteFromDialog({});
    }

    static CMainFrame& Frame() { return *GetApp()->GetMainFrame(); }

    // Every item of the window by its command, the popups filled as when
    // they open.
    static std::map<unsigned, std::string> Items()
    {
        for (QMenu* menu : Frame().findChildren<QMenu*>())
            emit menu->aboutToShow();
        std::map<unsigned, std::string> items;
        for (const QAction* action : Frame().findChildren<QAction*>()) {
            if (const unsigned id = action->data().toUInt(); id != 0)
                items.emplace(id, action->text().toStdString());
        }
        return items;
    }

    // The butane document active, with the first count atoms selected; its
    // views are not redrawn, which the walk does not look at.
    void OpenWithSelection(int count)
    {
        CViewerDoc* doc = GetApp()->OpenDocumentFile(m_path);
        ASSERT_NE(doc, nullptr);
        doc->ActivateFirstView();
        doc->GetChemDoc().SetUpdateView(false);
        OrdCollection atoms;
        DescendentIterator walk(doc->GetChemDoc().GetTreeRoot(), Atom::classType, false);
        while (Object* atom = walk.GetNext())
            if (atoms.GetSize() < count)
                atoms.Add(atom);
        CmdSelect select(atoms, 0, 0);
        ASSERT_TRUE(doc->ExecuteCommand(&select));
    }

    // The route's answer: enabled, and shown (an item whose rule gives an
    // empty text is hidden).
    static bool Offered(unsigned id)
    {
        CCmdUI ui(id);
        if (!Frame().OnCmdMsg(id, &ui))
            return false;
        return ui.m_enabled.value_or(true) && !(ui.m_text && ui.m_text->empty());
    }

    // Runs id as its item does, closing any modal dialog it opens; a toggle
    // runs twice, to leave the window as it was.
    static bool Run(unsigned id)
    {
        CCmdUI ui(id);
        Frame().OnCmdMsg(id, &ui);
        QTimer closer;
        QObject::connect(&closer, &QTimer::timeout, &closer, [] {
            if (QWidget* modal = QApplication::activeModalWidget())
                modal->close();
        });
        closer.start(20);
        bool ran = Frame().RunCommand(id);
        if (ui.m_checked)
            ran = Frame().RunCommand(id) && ran;
        if (CEnterCommandDlg* dialog = CEnterCommandDlg::ShowEnterCommandDialog(false))
            dialog->close();
        SettleEvents(5);
        return ran;
    }

    QTemporaryDir m_folder;
    std::string m_path;
    MessageHook m_savedMessage;
    QuestionHook m_savedQuestion;
};

TEST_F(MenuTables, EveryEnabledItemRunsAHandler)
{
    const std::map<unsigned, std::string> items = Items();
    // The document's rows are in the menus.
    for (unsigned id : {Ids::editCut, Ids::selectParent, Ids::visibilityInvert, Ids::measure, Ids::featureShape,
                        Ids::cleanStructure, Ids::firstStereo + 3, Ids::tileMolecules, Ids::markersRemove})
        EXPECT_TRUE(items.count(id)) << id;
    // No outside program starts from here (Send's mail program, a browser):
    // one answering after the test would speak into a later test's messages.
    const QTemporaryDir noPrograms;
    ASSERT_TRUE(noPrograms.isValid());
    const struct RestorePath {
        QByteArray path = qgetenv("PATH");
        ~RestorePath() { qputenv("PATH", path); }
    } restorePath;
    qputenv("PATH", noPrograms.path().toUtf8());
    std::set<unsigned> ran;
    for (const auto& [id, text] : items) {
        // Exit ends the program (its close path has its own tests).
        if (id == CommandIds::appExit)
            continue;
        // Two atoms, else four, as the item's rule asks.
        for (const int selected : {2, 4}) {
            OpenWithSelection(selected);
            if (Offered(id)) {
                EXPECT_TRUE(Run(id)) << id << " " << text << " with " << selected << " selected";
                ran.insert(id);
                break;
            }
        }
    }
    // Items of each target along the route ran: the application, the main
    // window, the document.
    for (unsigned id : {CommandIds::fileNew, CommandIds::windowNew, CommandIds::fileClose, Ids::selectAll,
                        Ids::monitorDistance})
        EXPECT_TRUE(ran.count(id)) << id;
}

TEST_F(MenuTables, TheTreeToolsSwitchAnActiveHierarchyWindowsMode)
{
    OpenWithSelection(0);
    QAction* hierarchy = Frame().FindAction(CommandIds::newHierarchyWindow);
    ASSERT_NE(hierarchy, nullptr);
    // As the idle turn leaves the item.
    Frame().UpdateAllCommandUI();
    ASSERT_TRUE(hierarchy->isEnabled());
    ASSERT_TRUE(ClickMenuCommand(*Frame().menuBar(), CommandIds::newHierarchyWindow));
    SettleEvents(20);
    // A click into the hierarchy window makes it the active one.
    QWidget* tree = nullptr;
    for (QMdiSubWindow* window : Frame().GetMdiArea()->subWindowList()) {
        if (dynamic_cast<CDMTreeView*>(window->widget()) != nullptr)
            tree = window->widget();
    }
    ASSERT_NE(tree, nullptr);
    QTest::mouseClick(tree, Qt::LeftButton, Qt::NoModifier, QPoint(tree->width() / 2, tree->height() - 5));
    SettleEvents(20);
    ASSERT_EQ(Frame().GetActiveFrame()->widget(), tree);
    // The buttons of the toolbar shown with the hierarchy window.
    CQRTToolBar* tools = FindToolbar("Tree Tools");
    ASSERT_NE(tools, nullptr);
    ASSERT_TRUE(tools->isVisible());
    const auto button = [tools](unsigned id) -> QAbstractButton* {
        for (QAction* action : tools->actions()) {
            if (action->data().toUInt() == id)
                return qobject_cast<QAbstractButton*>(tools->widgetForAction(action));
        }
        return nullptr;
    };
    for (const auto& [id, mode] : {std::pair(CDMTreeView::idVisibilityMode, 0), std::pair(CDMTreeView::idSelectMode, 1)}) {
        QAbstractButton* choice = button(id);
        ASSERT_NE(choice, nullptr);
        QTest::mouseClick(choice, Qt::LeftButton);
        Frame().UpdateAllCommandUI();
        EXPECT_EQ(Frame().GetTreeMode(), mode);
        EXPECT_TRUE(choice->isChecked());
        EXPECT_TRUE(choice->isEnabled());
    }
}

TEST_F(MenuTables, ItemsWithoutAnyHandlerAreDisabled)
{
    OpenWithSelection(4);
    // Bond > Aromatic has no handler: the route leaves it disabled.
    CCmdUI aromatic(Ids::bondAromatic);
    EXPECT_FALSE(Frame().OnCmdMsg(Ids::bondAromatic, &aromatic));
    QAction* action = Frame().FindAction(Ids::bondAromatic);
    ASSERT_NE(action, nullptr);
    action->setEnabled(true);
    Frame().UpdateCommandUI(action);
    EXPECT_FALSE(action->isEnabled());
}

} // namespace
