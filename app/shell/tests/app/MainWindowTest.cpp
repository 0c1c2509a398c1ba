// The main window as a user meets it, driven through its menus: the document
// windows' sizes and names, their arrangements, full screen, the selection
// pane and Help's message when no browser answers.

#include "app/shell/ApplicationServices.h"
#include "app/shell/CChildFrame.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CViewerApp.h"
#include "app/shell/CViewerStatusBar.h"
#include "app/shell/CommandIds.h"
#include "app/shell/DocumentMenuIds.h"
#include "app/shell/MessageBox.h"
#include "app/shell/tests/ClickPaths.h"
#include "app/shell/tests/SettleEvents.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct Placement {
    QRect geometry;
    bool maximized;
    bool operator==(const Placement&) const = default;
};

class MainWindow : public testing::Test {
protected:
    MainWindow()
    {
        m_savedQuestion = SetQuestionHook([](const std::string&) { return Answer::no; });
        CViewerApp::openDialog = [this](const QString&, QString&) { return std::optional(m_chosen); };
    }
    ~MainWindow() override
    {
        if (Frame().IsFullScreen())
            Frame().ToggleFullScreen();
        for (CViewerDoc* doc : GetApp()->GetDocuments()) {
            doc->SetModifiedFlag(false);
            doc->OnCloseDocument();
        }
        SettleEvents(50);
        SetQuestionHook(m_savedQuestion);
        CViewerApp::openDialog = {};
    }
    static CMainFrame& Frame() { return *GetMainWindow(); }
    static QMdiArea& Area() { return *Frame().GetMdiArea(); }

    // The menu bar's menu, opened as a user opens it.
    static QMenu* Menu(const QString& title)
    {
        for (QAction* top : Frame().menuBar()->actions()) {
            if (top->menu() != nullptr && top->text().remove('&') == title) {
                emit top->menu()->aboutToShow();
                return top->menu();
            }
        }
        ADD_FAILURE() << "no menu " << title.toStdString();
        return nullptr;
    }
    // The item's text as shown, without its key and '&'.
    static QString Shown(const QAction& action) { return action.text().section('\t', 0, 0).remove('&'); }
    // The item of the menu, found by its text as shown.
    static QAction* Item(const QString& menuTitle, const QString& text)
    {
        if (QMenu* menu = Menu(menuTitle)) {
            for (QAction* action : menu->actions()) {
                if (Shown(*action) == text)
                    return action;
            }
        }
        ADD_FAILURE() << "no item " << text.toStdString() << " in " << menuTitle.toStdString();
        return nullptr;
    }
    // Clicks the item, which must be enabled, in its menu opened by a click.
    static void Choose(const QString& menuTitle, const QString& text)
    {
        QAction* action = Item(menuTitle, text);
        ASSERT_NE(action, nullptr);
        ASSERT_TRUE(action->isEnabled()) << text.toStdString();
        ASSERT_TRUE(ClickMenuItem(*Frame().menuBar(), menuTitle,
                                  [&text](const QAction& item) { return Shown(item) == text; }))
            << text.toStdString();
        SettleEvents(100);
    }
    // File > Open of one file of the test data.
    void Open(const char* name)
    {
        m_chosen = {std::string(ZYL_PDB_DIR) + "/" + name};
        Choose("File", "Open...");
    }
    static std::vector<QMdiSubWindow*> Windows()
    {
        std::vector<QMdiSubWindow*> windows;
        for (QMdiSubWindow* window : Area().subWindowList())
            windows.push_back(window);
        return windows;
    }
    static std::vector<Placement> Placements()
    {
        std::vector<Placement> placements;
        for (QMdiSubWindow* window : Windows())
            placements.push_back({window->geometry(), window->isMaximized()});
        return placements;
    }
    // Every document window shown at a usable size inside the area.
    static void ExpectUsable()
    {
        const QRect area = Area().viewport()->rect();
        for (QMdiSubWindow* window : Windows()) {
            SCOPED_TRACE(window->windowTitle().toStdString());
            EXPECT_TRUE(window->isVisible());
            EXPECT_GE(window->width(), CChildFrame::usableSize.width());
            EXPECT_GE(window->height(), CChildFrame::usableSize.height());
            EXPECT_TRUE(area.contains(window->geometry())) << window->geometry().x() << "," << window->geometry().y();
        }
    }

    std::vector<std::string> m_chosen;

private:
    QuestionHook m_savedQuestion;
};

TEST_F(MainWindow, AFileOpenedAfterNewHierarchyWindowOpensAtAUsableSize)
{
    Open("1orc.pdb");
    ASSERT_EQ(Windows().size(), 1u);
    Choose("Window", "New Hierarchy Window");
    ASSERT_EQ(Windows().size(), 2u);
    ExpectUsable();
    const std::vector<Placement> before = Placements();

    Open("1d66.pdb");
    ASSERT_EQ(Windows().size(), 3u);
    ExpectUsable();
    std::vector<Placement> after = Placements();
    after.pop_back();
    EXPECT_EQ(after, before);
}

TEST_F(MainWindow, RestoringAWindowOpenedMaximisedGivesAUsableSize)
{
    Open("1orc.pdb");
    Open("1d66.pdb");
    for (QMdiSubWindow* window : Windows()) {
        window->showNormal();
        SettleEvents(50);
    }
    for (QMdiSubWindow* window : Windows())
        EXPECT_FALSE(window->isMaximized());
    ExpectUsable();
}

TEST_F(MainWindow, FullScreenOnAndOffGivesEveryWindowItsPlacementBack)
{
    Open("1orc.pdb");
    Open("1d66.pdb");
    // The top one maximised (its button), beside a hierarchy window, then
    // tiled.
    for (const char* arrangement : {"", "New Hierarchy Window", "Tile Vertically"}) {
        SCOPED_TRACE(arrangement);
        if (*arrangement != '\0')
            Choose("Window", arrangement);
        else
            Area().currentSubWindow()->showMaximized();
        SettleEvents(50);
        const std::vector<Placement> before = Placements();
        const QRect frame = Frame().geometry();
        Choose("View", "Full Screen");
        ASSERT_TRUE(Frame().IsFullScreen());
        // The menu bar is hidden: the full screen toolbar's button leaves.
        QToolButton* leave = ShownToolButton(Frame(), CommandIds::fullScreen);
        ASSERT_NE(leave, nullptr);
        QTest::mouseClick(leave, Qt::LeftButton);
        SettleEvents(100);
        ASSERT_FALSE(Frame().IsFullScreen());
        EXPECT_EQ(Placements(), before);
        EXPECT_EQ(Frame().geometry(), frame);
        for (QMdiSubWindow* window : Windows()) {
            window->showNormal();
            SettleEvents(50);
        }
        ExpectUsable();
    }
}

TEST_F(MainWindow, CascadeAndTilesGiveEveryWindowAUsableSizeInTheArea)
{
    for (const char* name : {"1orc.pdb", "1d66.pdb", "1hpv.pdb"})
        Open(name);
    Choose("Window", "New Window");
    ASSERT_EQ(Windows().size(), 4u);
    const QRect area = Area().viewport()->rect();
    for (const char* arrangement : {"Tile Horizontally", "Tile Vertically", "Cascade"}) {
        SCOPED_TRACE(arrangement);
        Choose("Window", arrangement);
        ExpectUsable();
        const std::vector<QMdiSubWindow*> windows = Windows();
        for (size_t i = 0; i < windows.size(); ++i) {
            EXPECT_FALSE(windows[i]->isMaximized());
            for (size_t j = 0; j < i; ++j) {
                if (arrangement[0] == 'T')
                    EXPECT_FALSE(windows[i]->geometry().intersects(windows[j]->geometry())) << i << " " << j;
                else
                    EXPECT_NE(windows[i]->geometry().topLeft(), windows[j]->geometry().topLeft()) << i << " " << j;
            }
        }
        if (arrangement[0] == 'T') {
            // The tiles fill the area.
            QRegion covered;
            for (QMdiSubWindow* window : windows)
                covered += window->geometry();
            EXPECT_EQ(covered, QRegion(area));
        }
    }
}

TEST_F(MainWindow, WindowMenuNamesEachWindowOfADocumentAndANewDocument)
{
    Open("1orc.pdb");
    Choose("Window", "New Window");
    Choose("File", "New");
    // The list of the windows follows the menu's own items.
    std::vector<std::string> listed;
    for (QAction* action : Menu("Window")->actions()) {
        if (action->text().size() > 1 && action->text()[0] == '&' && action->text()[1].isDigit())
            listed.push_back(action->text().toStdString());
    }
    // A new document is named as the class library names it.
    const std::string untitled = Frame().GetActiveDocument()->GetTitle();
    EXPECT_TRUE(QRegularExpression("^Molecule[1-9][0-9]*$").match(QString::fromStdString(untitled)).hasMatch())
        << untitled;
    EXPECT_EQ(listed, (std::vector<std::string>{"&1 1orc.pdb:1", "&2 1orc.pdb:2", "&3 " + untitled}));
    // The windows' own title bars show the same names.
    std::vector<std::string> titles;
    for (QMdiSubWindow* window : Windows())
        titles.push_back(window->windowTitle().toStdString());
    EXPECT_EQ(titles, (std::vector<std::string>{"1orc.pdb:1", "1orc.pdb:2", untitled}));

    // Its last window's name loses the number.
    Area().subWindowList().front()->close();
    SettleEvents(50);
    Menu("Window");
    EXPECT_EQ(Windows().front()->windowTitle(), "1orc.pdb");
}

TEST_F(MainWindow, SelectionPaneShowsItsTextWhole)
{
    Open("1orc.pdb");
    CViewerDoc* doc = Frame().GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    // The first node with two children.
    Orlun_MolecularDataModel::TreeNode* node = doc->GetChemDoc().GetTreeRoot();
    while (node->GetNumChildren() == 1)
        node = node->GetChild(0);
    ASSERT_GE(node->GetNumChildren(), 2);
    node->GetChild(0)->Select(true);
    node->GetChild(1)->Select(true);
    doc->UpdateDocument(0);
    // The idle turn after input shows the selection, and the pane is laid
    // out again for it.
    QTest::keyClick(&Frame(), Qt::Key_Shift);
    const auto findPane = [] {
        for (QLabel* label : Frame().GetStatusBar()->findChildren<QLabel*>()) {
            if (label->text() == "Multiple objects selected")
                return label;
        }
        return static_cast<QLabel*>(nullptr);
    };
    QElapsedTimer clock;
    clock.start();
    while (findPane() == nullptr && clock.elapsed() < 5000)
        SettleEvents(20);
    SettleEvents(50);
    QLabel* pane = findPane();
    ASSERT_NE(pane, nullptr);
    ASSERT_TRUE(pane->isVisible());
    EXPECT_LE(pane->fontMetrics().horizontalAdvance(pane->text()), pane->contentsRect().width());
    EXPECT_GE(pane->width(), 140);
}

// Select All on a PDB file names a selection of many objects, not the crystal
// cell that holds them, which has no name; the cell selected alone is named
// by its class.
TEST_F(MainWindow, SelectAllNamesManyObjects)
{
    Open("1orc.pdb");
    CViewerDoc* doc = Frame().GetActiveDocument();
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(ClickMenuCommand(*Frame().menuBar(), DocumentMenuIds::selectAll));
    const CViewerStatusBar& status = *Frame().GetStatusBar();
    QElapsedTimer clock;
    clock.start();
    while (status.GetPaneText(1) == "" && clock.elapsed() < 5000)
        SettleEvents(20);
    EXPECT_EQ(status.GetPaneText(1), "Multiple objects selected");

    Orlun_MolecularDataModel::TreeNode* cell = doc->GetChemDoc().GetTreeRoot()->GetChild(0);
    ASSERT_EQ(cell->GetNumChildren(), 1);
    doc->GetChemDoc().GetTreeRoot()->UnSelect(true);
    cell->Select(false);
    doc->UpdateDocument(0);
    QTest::keyClick(&Frame(), Qt::Key_Shift);
    clock.restart();
    while (status.GetPaneText(1) != "Cell" && clock.elapsed() < 5000)
        SettleEvents(20);
    EXPECT_EQ(status.GetPaneText(1), "Cell");
}

// The text of the message box that comes up within the time, closed with
// its button; empty when none came.
std::string AnswerMessageBox(const std::function<void()>& action, int milliseconds)
{
    std::string text;
    QTimer poll;
    poll.setInterval(20);
    QObject::connect(&poll, &QTimer::timeout, [&text] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box == nullptr || !box->isVisible())
            return;
        text = box->text().toStdString();
        QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
    });
    poll.start();
    action();
    QElapsedTimer clock;
    clock.start();
    while (text.empty() && clock.elapsed() < milliseconds)
        SettleEvents(20);
    return text;
}

TEST_F(MainWindow, HelpWithoutABrowserSaysSoNamingThePage)
{
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    struct RestorePath {
        QByteArray path = qgetenv("PATH");
        ~RestorePath() { qputenv("PATH", path); }
    } restore;
    const std::string page =
        QDir::cleanPath(QCoreApplication::applicationDirPath() + "/../share/calyxor/Help/Index.html").toStdString();
    const std::string noProgram = "No programs are associated with HTML files.\n" + page;
    // No opener at all, then an opener that finds no browser (xdg-open's
    // answer on a desktop without one).
    qputenv("PATH", bin.path().toUtf8());
    for (const char* item : {"Help Topics", "Getting Started..."})
        EXPECT_EQ(AnswerMessageBox([item] { Choose("Help", item); }, 5000), noProgram) << item;

    QFile opener(bin.filePath("xdg-open"));
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write("#!/bin/sh\necho 'xdg-open: no method available for opening' >&2\nexit 3\n");
    opener.close();
    opener.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    for (const char* item : {"Help Topics", "Getting Started..."})
        EXPECT_EQ(AnswerMessageBox([item] { Choose("Help", item); }, 10000), noProgram) << item;
}

} // namespace
