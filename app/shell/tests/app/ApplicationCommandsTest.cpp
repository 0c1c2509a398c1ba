// The application's commands with the dialogs replaced: Open, the recent
// files, Close All, Getting Started and the About box.

#include "app/shell/ApplicationServices.h"
#include "app/shell/CChildFrame.h"
#include "app/shell/CAboutDlg.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CViewerApp.h"
#include "app/shell/CViewerPrintDialog.h"
#include "app/shell/CViewerStatusBar.h"
#include "app/shell/CViewerView.h"
#include "app/shell/CommandIds.h"
#include "app/shell/CommandRegistry.h"
#include "app/shell/DocumentMenuIds.h"
#include "app/shell/MessageBox.h"
#include "app/shell/tests/SettleEvents.h"
#include "app/shell/tests/ClickPaths.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QMdiSubWindow>
#include <QRegularExpression>
#include <QLabel>
#include <QMouseEvent>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// A PDB record for a single CA atom at the origin, then END; WriteMolecule writes it unchanged, so
// each file it makes reads as one atom.
const char* const oneAtom = "ATOM      1  CA  GLY A   1       0.000   0.000   0.000  1.00  0.00           C\nEND\n";

// The fixture swaps in capturing hooks for the whole test and puts back what it replaced, so each
// test starts with no open documents and the earlier message hook, open dialog, URL opener and
// save-changes dialog.
class ApplicationCommands : public testing::Test {
protected:
    ApplicationCommands()
    {
        // SetMessageHook hands back the hook it replaces; that one is kept here and restored in
        // the destructor, so messages shown during the test land in the messages vector instead of
        // a box.
        m_savedMessage = SetMessageHook([this](const std::string& text) { messages.push_back(text); });
    }
    ~ApplicationCommands() override
    {
        // Every document still open is closed, however the test left it.
        for (CViewerDoc* doc : App().GetDocuments()) {
            // Clearing the flag first means the close never goes through the save-changes
            // question, which a test may have replaced or made to throw.
            doc->SetModifiedFlag(false);
            doc->OnCloseDocument();
        }
        // Later tests check counts only after SettleEvents too, so this lets the queued work of
        // the closes run before the hooks are put back.
        SettleEvents(50);
        SetMessageHook(m_savedMessage);
        CViewerApp::openDialog = m_savedOpen;
        CViewerApp::urlOpener = m_savedOpener;
        // The data folder is emptied rather than restored, and the save-changes dialog is set back
        // to an empty function.
        CViewerApp::dataFolder.clear();
        CViewerDoc::SetSaveChangesDialog({});
    }
    // GetApp() is dereferenced unchecked, so every test needs the application object to exist.
    static CViewerApp& App() { return *GetApp(); }
    // A one-atom PDB file of the scratch folder.
    std::string WriteMolecule(const QString& name)
    {
        // The file goes in the scratch folder. EXPECT rather than ASSERT lets the helper still
        // return the path when the open fails.
        QFile file(m_folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(oneAtom);
        // Returns the full path, which tests hand to OpenDocumentFile or the open dialog.
        return file.fileName().toStdString();
    }
    void ChooseInOpen(std::vector<std::string> paths)
    {
        // The paths are captured by value, so the list outlives the argument; the lambda ignores
        // both dialog arguments, and every later Open gets the same list until it is replaced.
        CViewerApp::openDialog = [paths](const QString&, QString&) { return std::optional(paths); };
    }
    // Counts only the documents of template 0, which is where every file these tests open ends up.
    size_t OpenCount() const { return App().GetDocTemplate(0).GetDocuments().size(); }

    // A QTemporaryDir removes itself and all it holds when the fixture is destroyed.
    QTemporaryDir m_folder;
    std::vector<std::string> messages;

private:
    MessageHook m_savedMessage;
    // Read at construction, before the test body can replace the static.
    CViewerApp::OpenDialog m_savedOpen = CViewerApp::openDialog;
    CViewerApp::UrlOpener m_savedOpener = CViewerApp::urlOpener;
};

// Four spellings of one file must each reach the document already open: the absolute path, a path
// relative to the working folder, one through a subfolder and "..", and a symbolic link.
TEST_F(ApplicationCommands, AnOpenFileIsFoundUnderEverySpelling)
{
    const std::string path = WriteMolecule("a.pdb");
    ASSERT_TRUE(QFile::link(QString::fromStdString(path), m_folder.filePath("link.pdb")));
    CViewerDoc* doc = App().OpenDocumentFile(path);
    ASSERT_NE(doc, nullptr);
    const QString working = QDir::currentPath();
    // The relative spellings are resolved against the working folder, so it moves to the scratch
    // folder here and moves back at the end.
    QDir::setCurrent(m_folder.path());
    for (const std::string& spelling : {path, std::string("./a.pdb"), std::string("sub/../a.pdb"), m_folder.filePath("link.pdb").toStdString()}) {
        SCOPED_TRACE(spelling);
        // "sub/../a.pdb" only resolves when "sub" exists, so the folder is made just before that
        // spelling is tried.
        if (spelling.starts_with("sub"))
            QDir(m_folder.path()).mkdir("sub");
        EXPECT_EQ(App().OpenDocumentFile(spelling), doc);
    }
    QDir::setCurrent(working);
    // All four hits went to the one document, so no second one was made.
    EXPECT_EQ(OpenCount(), 1u);
}

TEST_F(ApplicationCommands, ANativeDocumentOpensUnselected)
{
    CViewerDoc* doc = App().OpenDocumentFile(WriteMolecule("a.pdb"));
    ASSERT_NE(doc, nullptr);
    // The whole tree is selected before the save, so the native file holds a selection.
    doc->GetChemDoc().GetTreeRoot()->Select(true);
    const std::string native = m_folder.filePath("a.qrv").toStdString();
    ASSERT_TRUE(doc->OnSaveDocument(native));
    // Closing and settling first makes the next open read the file rather than match the document
    // already open.
    doc->OnCloseDocument();
    SettleEvents(50);

    CViewerDoc* opened = App().OpenDocumentFile(native);
    ASSERT_NE(opened, nullptr);
    const Orlun_MolecularDataModel::TreeNode* root = opened->GetChemDoc().GetTreeRoot();
    ASSERT_GT(root->GetNumChildren(), 0);
    // Both the root and its first child come back unselected, though they were saved selected.
    EXPECT_FALSE(root->IsSelected());
    EXPECT_FALSE(root->GetChild(0)->IsSelected());
    // Open already: its window comes to the front.
    EXPECT_EQ(App().OpenDocumentFile(native), opened);
    EXPECT_EQ(OpenCount(), 1u);
}

// The pixels of the active 3-D view in the selection's colour.
long SelectionPixels()
{
    // Returns -1 when there is no active frame or its widget isn't a CViewerView, so callers can
    // tell "no view" from "no selection".
    CChildFrame* frame = GetApp()->GetMainFrame()->GetActiveFrame();
    auto* view = frame != nullptr ? dynamic_cast<CViewerView*>(frame->widget()) : nullptr;
    if (view == nullptr)
        return -1;
    const QImage picture = view->grabFramebuffer();
    long count = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const QColor pixel = picture.pixelColor(x, y);
            // Counts yellowish pixels: red and green at least 240, blue at most 60. For example,
            // (255, 255, 0) counts but (255, 255, 61) does not.
            count += pixel.red() >= 240 && pixel.green() >= 240 && pixel.blue() <= 60 ? 1 : 0;
        }
    }
    return count;
}

// A native document saved with its atoms selected, opened again by File >
// Open and by the recent-file list: nothing is drawn selected, and Delete is
// greyed.
TEST_F(ApplicationCommands, ANativeDocumentOpensUndrawnSelectedByEveryRoad)
{
    CMainFrame& frame = *App().GetMainFrame();
    CViewerDoc* doc = App().OpenDocumentFile(ZYL_PDB_DIR "/1orc.pdb");
    ASSERT_NE(doc, nullptr);
    // selectall is run as a command line, so the selection gets drawn in the probe's colour.
    doc->RunCommandLine("selectall");
    SettleEvents(100);
    // What the probe sees of a selection.
    ASSERT_GT(SelectionPixels(), 100);
    const std::string native = m_folder.filePath("selected.qrv").toStdString();
    ASSERT_TRUE(doc->OnSaveDocument(native));
    // The two ways of reopening the file are run in order, and each one starts with no documents
    // open.
    const std::function<bool()> roads[] = {
        [&] {
            ChooseInOpen({native});
            return ClickMenuCommand(*frame.menuBar(), CommandIds::fileOpen);
        },
        [&] { return ClickMenuCommand(*frame.menuBar(), CommandIds::firstRecentFile); },
    };
    for (const auto& road : roads) {
        // The saved document is closed here too, so each way of opening reads the file fresh.
        for (CViewerDoc* open : App().GetDocuments())
            open->OnCloseDocument();
        SettleEvents(50);
        ASSERT_TRUE(road());
        SettleEvents(200);
        ASSERT_EQ(OpenCount(), 1u);
        // Zero yellow pixels, where more than 100 were seen before the save.
        EXPECT_EQ(SelectionPixels(), 0);
        QAction* remove = frame.FindAction(DocumentMenuIds::editDelete);
        ASSERT_NE(remove, nullptr);
        // Delete stays greyed because nothing is selected after the reopen.
        EXPECT_FALSE(remove->isEnabled());
        EXPECT_EQ(frame.GetStatusBar()->GetPaneText(1), "");
    }
}

// A file read only in part opens in its window with what was read, and the
// reader's note is shown over it.
TEST_F(ApplicationCommands, AFileReadInPartOpensWithItsNote)
{
    const std::string cut = m_folder.filePath("cut.skc").toStdString();
    // A copy is used, so the file is opened from the scratch folder under a path the message check
    // can name.
    ASSERT_TRUE(QFile::copy(ZYL_SKETCH_CUT_SHORT, QString::fromStdString(cut)));
    ChooseInOpen({cut});
    ASSERT_TRUE(ClickMenuCommand(*App().GetMainFrame()->menuBar(), CommandIds::fileOpen));
    SettleEvents(50);
    ASSERT_EQ(OpenCount(), 1u);
    CViewerDoc* doc = App().GetDocTemplate(0).GetDocuments().front();
    // The six atoms read before the damage are kept in the document.
    EXPECT_EQ(doc->GetChemDoc().GetTreeRoot()->GetNumDescendents(Orlun_MolecularDataModel::Atom::classType), 6);
    // A partial read still leaves the document unmodified.
    EXPECT_FALSE(doc->IsModified());
    ASSERT_EQ(messages.size(), 1u);
    // Exactly one message, built as "Read <path> with a note:" with a CRLF before the reader's
    // note.
    EXPECT_TRUE(messages[0].starts_with("Read " + cut + " with a note:\r\nSketch file damaged at offset "))
        << messages[0];
}

// A script opened by File > Open waits on no dialog while it plays: each
// failing line's reason and each reader's note goes to the status bar at
// once, and all are shown together once the replay has ended.
TEST_F(ApplicationCommands, AScriptWaitsOnNoDialogAndSaysItsMessagesOnceAfter)
{
    QFile broken(m_folder.filePath("broken.xyz"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    broken.write("x\nnot a molecule\n");
    broken.close();
    ASSERT_TRUE(QFile::copy(ZYL_SKETCH_CUT_SHORT, m_folder.filePath("cut.skc")));
    QFile script(m_folder.filePath("s.ozc"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    script.write("load broken.xyz\npause 0.3\nload cut.skc\nmessage Done\n");
    script.close();
    ChooseInOpen({script.fileName().toStdString()});
    CMainFrame& frame = *App().GetMainFrame();
    // What the status bar shows while the script pauses.
    std::set<std::string> shown;
    QTimer look;
    // Samples pane 0 every 20 ms while the Open click is running; the timer can only fire because
    // the replay keeps the event loop turning.
    QObject::connect(&look, &QTimer::timeout, [&] { shown.insert(frame.GetStatusBar()->GetPaneText(0)); });
    look.start(20);
    // The click returns only after the replay has ended, so the messages are checked right after
    // it.
    ASSERT_TRUE(ClickMenuCommand(*frame.menuBar(), CommandIds::fileOpen));
    look.stop();
    EXPECT_TRUE(shown.contains("Line 1: Unrecognizable XYZ file format (nLines).")) << testing::PrintToString(shown);
    // The replay has ended: nothing was shown over the window yet.
    EXPECT_TRUE(messages.empty()) << messages.front();
    // The broken XYZ file opened no document; only the partly read sketch did, with its six atoms.
    ASSERT_EQ(OpenCount(), 1u);
    EXPECT_EQ(App().GetDocTemplate(0).GetDocuments().front()->GetChemDoc().GetTreeRoot()->GetNumDescendents(
                  Orlun_MolecularDataModel::Atom::classType),
              6);
    // The combined message appears only once events have settled after the replay.
    SettleEvents(100);
    ASSERT_EQ(messages.size(), 1u);
    // The reasons are joined by blank lines, each starting with "Line N:" for its script line, and
    // the "message" line's text comes last.
    EXPECT_TRUE(messages[0].starts_with("Line 1: Unrecognizable XYZ file format (nLines).\n\nLine 3: Sketch file "
                                        "damaged at offset "))
        << messages[0];
    EXPECT_TRUE(messages[0].ends_with("\n\nDone\n")) << messages[0];
}

TEST_F(ApplicationCommands, NewOpensAnEmptyDocumentAndCloseAllAppliesToOne)
{
    CCmdUI closeAll(CommandIds::closeAll);
    App().OnCmdMsg(CommandIds::closeAll, &closeAll);
    // With no document open, Close All is greyed.
    EXPECT_EQ(closeAll.m_enabled, false);
    App().OnCmdMsg(CommandIds::fileNew, nullptr);
    SettleEvents(50);
    ASSERT_EQ(OpenCount(), 1u);
    // File New clears the application's untouched flag and gives a document with no children.
    EXPECT_FALSE(App().untouched);
    EXPECT_EQ(App().GetDocTemplate(0).GetDocuments().front()->GetChemDoc().GetTreeRoot()->GetNumChildren(), 0);
    App().OnCmdMsg(CommandIds::closeAll, &closeAll);
    EXPECT_EQ(closeAll.m_enabled, true);
}

TEST_F(ApplicationCommands, ApplicationItemsWorkWithoutADocumentAndEmptyOnesHide)
{
    CMainFrame& frame = *App().GetMainFrame();
    frame.UpdateAllCommandUI();
    // Commands that belong to the application rather than a document, recent-file ends included.
    const unsigned application[] = {CommandIds::fileNew,        CommandIds::fileOpen,       CommandIds::openLocation,
                                    CommandIds::closeAll,       CommandIds::options,        CommandIds::appAbout,
                                    CommandIds::tipOfTheDay,    CommandIds::gettingStarted, CommandIds::helpTopics,
                                    CommandIds::makerHomePage,  CommandIds::productHomePage, CommandIds::firstRecentFile,
                                    CommandIds::lastRecentFile};
    std::set<unsigned> inMenus;
    // This reads every top-level menu's items; each menu-bar action is taken to have a menu.
    for (QAction* menu : frame.menuBar()->actions()) {
        for (QAction* item : menu->menu()->actions())
            inMenus.insert(item->data().toUInt());
    }
    for (unsigned id : application) {
        CCmdUI ui(id);
        // Each id is handled even with no document open, and each appears in some top-level menu.
        EXPECT_TRUE(frame.OnCmdMsg(id, &ui)) << id;
        EXPECT_TRUE(inMenus.contains(id)) << id;
    }
    // Without a web address its item is hidden; so is a recent-file item
    // without a file.
    for (QAction* item : frame.findChildren<QAction*>()) {
        const unsigned id = item->data().toUInt();
        // The recent-file items hidden are those past the first max(count, 1). With no recent
        // files, every item after the first is hidden; with two, every item from first + 2 to last
        // is hidden.
        if (id == CommandIds::makerHomePage || id == CommandIds::productHomePage ||
            (id >= CommandIds::firstRecentFile + std::max<size_t>(App().GetRecentFiles().size(), 1) &&
             id <= CommandIds::lastRecentFile)) {
            EXPECT_FALSE(item->isVisible()) << id;
        }
    }
}

TEST_F(ApplicationCommands, DialogCommandsShowTheirDialogs)
{
    std::vector<std::string> shown;
    // Copies of the four dialog hooks, put back after the run so later tests get the real dialogs.
    const CViewerApp::ApplicationDialog saved[] = {CViewerApp::optionsDialog, CViewerApp::tipDialog,
                                                   CViewerApp::openLocationDialog, CViewerApp::aboutDialog};
    CViewerApp::optionsDialog = [&] { shown.push_back("options"); };
    CViewerApp::tipDialog = [&] { shown.push_back("tip"); };
    CViewerApp::openLocationDialog = [&] { shown.push_back("location"); };
    CViewerApp::aboutDialog = [&] { shown.push_back("about"); };
    for (unsigned id : {CommandIds::options, CommandIds::tipOfTheDay, CommandIds::openLocation, CommandIds::appAbout})
        App().GetMainFrame()->RunCommand(id);
    CViewerApp::optionsDialog = saved[0];
    CViewerApp::tipDialog = saved[1];
    CViewerApp::openLocationDialog = saved[2];
    CViewerApp::aboutDialog = saved[3];
    // Each command ran its own dialog once, in the order the commands were run.
    EXPECT_EQ(shown, (std::vector<std::string>{"options", "tip", "location", "about"}));
}

TEST_F(ApplicationCommands, PrintSetupShowsItsDialogAndThePrinterKeepsItsChoices)
{
    const CViewerApp::ApplicationDialog saved = CViewerApp::printSetupDialog;
    // With no setup dialog the command is still handled but greyed.
    CViewerApp::printSetupDialog = {};
    CCmdUI without(CommandIds::printSetup);
    ASSERT_TRUE(App().OnCmdMsg(CommandIds::printSetup, &without));
    EXPECT_EQ(without.m_enabled, false);

    int shown = 0;
    CViewerApp::printSetupDialog = [&] {
        ++shown;
        // The hook changes the shared printer that CViewerPrintDialog::GetPrinter returns,
        // standing in for a user's choice.
        CViewerPrintDialog::GetPrinter().setPageOrientation(QPageLayout::Landscape);
    };
    App().GetMainFrame()->RunCommand(CommandIds::printSetup);
    CViewerApp::printSetupDialog = saved;
    EXPECT_EQ(shown, 1);
    // The print dialog opens on the same printer.
    EXPECT_EQ(CViewerPrintDialog::GetPrinter().pageLayout().orientation(), QPageLayout::Landscape);
    // Portrait is set again so the change does not carry into later tests.
    CViewerPrintDialog::GetPrinter().setPageOrientation(QPageLayout::Portrait);
}

TEST_F(ApplicationCommands, OpenOpensEachChosenFileAndCascadesAboveOne)
{
    ChooseInOpen({WriteMolecule("a.pdb")});
    App().OnFileOpen();
    EXPECT_EQ(OpenCount(), 1u);
    // An opened file clears the untouched flag, as File New does.
    EXPECT_FALSE(App().untouched);

    ChooseInOpen({WriteMolecule("b.pdb"), WriteMolecule("c.pdb")});
    App().OnFileOpen();
    EXPECT_EQ(OpenCount(), 3u);
    // Cascaded: each window lower and further right than the one before.
    const QList<QMdiSubWindow*> windows = App().GetMainFrame()->GetMdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 3);
    // Only windows 1 and 2 are compared; both came from the one two-file Open.
    EXPECT_LT(windows[1]->pos().y(), windows[2]->pos().y());
    EXPECT_LT(windows[1]->pos().x(), windows[2]->pos().x());

    // Cancelled: nothing.
    CViewerApp::openDialog = [](const QString&, QString&) { return std::optional<std::vector<std::string>>(); };
    App().OnFileOpen();
    EXPECT_EQ(OpenCount(), 3u);
}

// "closedoc": closes the document it plays into, as a script command that
// ends a document would.
class CloseDocument : public Orlun_MolecularDataModel::Command {
public:
    // Create ignores the command text, so "closedoc" takes no arguments.
    static Command* Create(const char*) { return new CloseDocument; }
    Command* Copy() const override { return new CloseDocument(*this); }
    bool Do(Orlun_MolecularDataModel::ChemDoc* chemDoc) override
    {
        // runs is static and never reset, so it counts the runs of every instance in the process,
        // not just this test's.
        ++runs;
        for (CViewerDoc* doc : GetApp()->GetDocuments()) {
            // The CViewerDoc is found by the identity of its ChemDoc. When no open document owns
            // chemDoc, Do returns false and closes nothing.
            if (&doc->GetChemDoc() == chemDoc) {
                doc->OnCloseDocument();
                return true;
            }
        }
        return false;
    }
    std::string GetName() const override { return "Close"; }
    static inline int runs = 0;
};

TEST_F(ApplicationCommands, AScriptErrorEndsOpenAndTheFilesBeforeItStayOpen)
{
    // Registering the name lets the script line "closedoc" parse into this command.
    CommandRegistry::GetCommandRegistry()->Register("closedoc", CloseDocument::Create);
    const std::string first = WriteMolecule("a.pdb");
    const std::string second = WriteMolecule("b.pdb");
    // An update script plays into the document of the title, and closes it.
    QFile script(m_folder.filePath("s.ozc"));
    ASSERT_TRUE(script.open(QIODevice::WriteOnly));
    // The header line makes the script play into the open b.pdb, and closedoc then closes that
    // document.
    script.write("# ORXUpdate b.pdb\nclosedoc\n");
    script.close();
    // The chosen order is a, b, the script, then c. The script's failure ends the Open, so c is
    // never opened.
    ChooseInOpen({first, second, script.fileName().toStdString(), WriteMolecule("c.pdb")});
    App().OnFileOpen();
    SettleEvents(50);
    std::vector<std::string> titles;
    for (CViewerDoc* doc : App().GetDocTemplate(0).GetDocuments())
        titles.push_back(doc->GetTitle());
    // Only a.pdb is left: b was closed by the script and c was never reached.
    EXPECT_EQ(titles, std::vector<std::string>{"a.pdb"});
    // The error is not shown as a message.
    EXPECT_TRUE(messages.empty()) << messages.front();
    // Played once: the readers' second try of the failed file plays nothing.
    EXPECT_EQ(CloseDocument::runs, 1);
}

TEST_F(ApplicationCommands, RecentFilesKeepTheLastFourFilesAndNoUrl)
{
    std::vector<std::string> paths;
    for (const char* name : {"1.pdb", "2.pdb", "3.pdb", "4.pdb", "5.pdb"}) {
        // Canonical paths are used because the recent list is compared against them.
        paths.push_back(QFileInfo(QString::fromStdString(WriteMolecule(name))).canonicalFilePath().toStdString());
        ASSERT_NE(App().OpenDocumentFile(paths.back()), nullptr);
    }
    // A URL is never added to the list.
    App().AddToRecentFileList("http://example.org/6.pdb");
    // Nor is the path to a file that was never written.
    App().AddToRecentFileList(m_folder.filePath("link.ozs").toStdString());
    // The last four files opened, newest first; 1.pdb dropped off the end.
    const std::vector<std::string> expected = {paths[4], paths[3], paths[2], paths[1]};
    EXPECT_EQ(App().GetRecentFiles(), expected);

    // An item per file, "&1 5.pdb" first; an entry that fails is removed.
    CCmdUI first(CommandIds::firstRecentFile);
    ASSERT_TRUE(App().OnCmdMsg(CommandIds::firstRecentFile, &first));
    // The item's text is "&" plus its one-based slot number, then the file name.
    EXPECT_EQ(first.m_text, "&1 5.pdb");
    EXPECT_EQ(first.m_enabled, true);
    for (CViewerDoc* doc : App().GetDocuments())
        doc->OnCloseDocument();
    SettleEvents(50);
    // 4.pdb, in the second slot, is deleted after its document is closed, so opening it must fail.
    ASSERT_TRUE(QFile::remove(QString::fromStdString(paths[3])));
    // The failing entry is removed, and the older entries move up one slot.
    App().OnCmdMsg(CommandIds::firstRecentFile + 1, nullptr);
    const std::vector<std::string> left = {paths[4], paths[2], paths[1]};
    EXPECT_EQ(App().GetRecentFiles(), left);
    // The third slot now holds 2.pdb, which opens.
    App().OnCmdMsg(CommandIds::firstRecentFile + 2, nullptr);
    EXPECT_EQ(OpenCount(), 1u);
    CCmdUI fourth(CommandIds::lastRecentFile);
    // With three entries left, the last slot is empty, so it is greyed and has no text.
    App().OnCmdMsg(CommandIds::lastRecentFile, &fourth);
    EXPECT_EQ(fourth.m_enabled, false);
    EXPECT_EQ(fourth.m_text, "");
}

TEST_F(ApplicationCommands, CloseAllAsksOnceForAllOrKeepsEverything)
{
    for (const char* name : {"a.pdb", "b.pdb"})
        App().OpenDocumentFile(WriteMolecule(name))->SetModifiedFlag(true);
    int asked = 0;
    // Cancel is asked only once for two modified documents and keeps both open.
    CViewerDoc::SetSaveChangesDialog([&](const std::string&) {
        ++asked;
        return CViewerDoc::SaveChangesAnswer::cancel;
    });
    App().OnCloseAll();
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(OpenCount(), 2u);
    // Once Close All is over the prompt mode is 1 again, whatever the answer was.
    EXPECT_EQ(CViewerDoc::promptMode, 1);

    asked = 0;
    CViewerDoc::SetSaveChangesDialog([&](const std::string&) {
        ++asked;
        // "No to all" answers for every document: one question, and both close unsaved.
        return CViewerDoc::SaveChangesAnswer::noToAll;
    });
    App().OnCloseAll();
    SettleEvents(50);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(OpenCount(), 0u);
    EXPECT_EQ(CViewerDoc::promptMode, 1);
}

TEST_F(ApplicationCommands, CloseAllWithYesToAllSavesEveryDocument)
{
    for (const char* name : {"a.pdb", "b.pdb"})
        App().OpenDocumentFile(WriteMolecule(name))->SetModifiedFlag(true);
    int asked = 0;
    CViewerDoc::SetSaveChangesDialog([&](const std::string&) {
        ++asked;
        return CViewerDoc::SaveChangesAnswer::yesToAll;
    });
    std::vector<std::string> saved;
    // The save dialog is called once per document and returns <folder>/<name>.qrv, so both files
    // can be checked afterwards.
    CViewerDoc::SetSaveDialog([&](const std::string& name, const std::string&, int&) {
        // The dialog starts in the document's folder.
        EXPECT_EQ(QFileInfo(QString::fromStdString(name)).absolutePath(), QFileInfo(m_folder.path()).absoluteFilePath());
        saved.push_back(m_folder.filePath(QFileInfo(QString::fromStdString(name)).fileName() + ".qrv").toStdString());
        return std::optional(saved.back());
    });
    App().OnCloseAll();
    SettleEvents(50);
    CViewerDoc::SetSaveDialog({});
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(OpenCount(), 0u);
    ASSERT_EQ(saved.size(), 2u);
    for (const std::string& path : saved)
        EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(path))) << path;
    EXPECT_EQ(CViewerDoc::promptMode, 1);
}

TEST_F(ApplicationCommands, SaveAllRestoresTheQuestionWhenASaveThrows)
{
    App().OpenDocumentFile(WriteMolecule("a.pdb"))->SetModifiedFlag(true);
    // The question throws, to check that the prompt mode is restored on the way out.
    CViewerDoc::SetSaveChangesDialog([](const std::string&) -> CViewerDoc::SaveChangesAnswer {
        throw std::runtime_error("disk gone");
    });
    // SaveAllModified lets the exception through, yet the prompt mode is 1 again.
    EXPECT_THROW(App().SaveAllModified(), std::runtime_error);
    EXPECT_EQ(CViewerDoc::promptMode, 1);
}

TEST_F(ApplicationCommands, GettingStartedOpensOurPageOrSaysWhyNotNamingIt)
{
    std::vector<QUrl> opened;
    int exitCode = 0;
    // The opener records each URL and reports the failure exitCode holds; 0 reports none.
    CViewerApp::urlOpener = [&](const QUrl& url, std::function<void(int)> failed) {
        opened.push_back(url);
        if (exitCode != 0)
            failed(exitCode);
    };
    // The help page is looked for under the data folder as Help/Index.html.
    CViewerApp::dataFolder = m_folder.path();
    const std::string page = m_folder.filePath("Help/Index.html").toStdString();
    App().OnGettingStarted();
    // A missing page opens nothing and gives one message with the path it looked for.
    EXPECT_TRUE(opened.empty());
    EXPECT_EQ(messages, std::vector<std::string>{"Getting Started HTML file was not found.\n" + page});

    ASSERT_TRUE(QDir(m_folder.path()).mkdir("Help"));
    QFile file(m_folder.filePath("Help/Index.html"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    // Help Topics reaches the same handler and opens the page's file URL.
    App().OnCmdMsg(CommandIds::helpTopics, nullptr);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front(), QUrl::fromLocalFile(file.fileName()));
    // The message count is still 1, so the successful open added none.
    EXPECT_EQ(messages.size(), 1u);

    // The opener's failures, as xdg-open reports them.
    const std::pair<int, const char*> failures[] = {
        {-1, "No programs are associated with HTML files."},
        {2, "Getting Started HTML file was not found."},
        {3, "No programs are associated with HTML files."},
        {4, "The Getting Started HTML file could not be displayed."},
    };
    // Each exit code maps to its cause: -1 and 3 both give "No programs...". The message is the
    // cause, a newline, then the page path.
    for (const auto& [code, cause] : failures) {
        exitCode = code;
        App().OnGettingStarted();
        EXPECT_EQ(messages.back(), cause + ("\n" + page)) << code;
    }
}

// Run from the build tree, as scripts/run.sh does, Help Topics finds the page
// built beside the program.
TEST_F(ApplicationCommands, HelpTopicsFromTheBuildTreeOpensThePageBesideTheProgram)
{
    std::vector<QUrl> opened;
    // The opener never reports a failure, so any message would come from lookup alone.
    CViewerApp::urlOpener = [&](const QUrl& url, std::function<void(int)>) { opened.push_back(url); };
    ASSERT_TRUE(ClickMenuCommand(*App().GetMainFrame()->menuBar(), CommandIds::helpTopics));
    ASSERT_EQ(opened.size(), 1u);
    const QFileInfo page(opened.front().toLocalFile());
    EXPECT_EQ(page.canonicalFilePath(),
              QFileInfo(QCoreApplication::applicationDirPath() + "/../share/calyxor/Help/Index.html").canonicalFilePath());
    EXPECT_TRUE(page.exists());
    EXPECT_TRUE(messages.empty());
}

TEST_F(ApplicationCommands, AboutShowsTheVersionAndTheCreditsOnlyOnTheirSpot)
{
    CAboutDlg about;
    about.show();
    EXPECT_EQ(about.GetVersionText()->text(), "Quillow 4.2");
    // The text must read: three word characters, a day padded with a space or a digit, a
    // four-digit year, three spaces and a hh:mm:ss time.
    EXPECT_TRUE(QRegularExpression(R"(^\w{3} [ \d]\d \d{4}   \d\d:\d\d:\d\d$)")
                    .match(about.GetDateText()->text())
                    .hasMatch())
        << about.GetDateText()->text().toStdString();
    EXPECT_TRUE(about.GetThirdText()->text().isEmpty());

    const auto press = [&](QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers keys) {
        // The buttons held always include the left one as well as the button pressed.
        QMouseEvent event(QEvent::MouseButtonPress, point, about.mapToGlobal(point), button,
                          button | Qt::LeftButton, keys);
        QApplication::sendEvent(&about, &event);
    };
    const Qt::KeyboardModifiers both = Qt::ControlModifier | Qt::ShiftModifier;
    // Presses with the wrong button or keys, or at (19, 220) or (25, 225), do not open the
    // credits.
    press({25, 220}, Qt::LeftButton, {});
    press({19, 220}, Qt::RightButton, both);
    press({25, 225}, Qt::RightButton, both);
    press({25, 220}, Qt::RightButton, Qt::ControlModifier);
    EXPECT_EQ(about.GetCredits(), nullptr);
    // A right press with Control and Shift at (39, 215) opens them.
    press({39, 215}, Qt::RightButton, both);
    ASSERT_NE(about.GetCredits(), nullptr);
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(5, 5), QPointF(5, 5), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    // A left click inside the credits closes them once events settle.
    QApplication::sendEvent(about.GetCredits(), &click);
    SettleEvents(50);
    EXPECT_EQ(about.GetCredits(), nullptr);
    // A mouse grab held by the dialog would take mouse input from every other widget; this
    // releases it.
    about.releaseMouse();
}

} // namespace
