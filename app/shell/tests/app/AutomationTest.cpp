// The automation objects driving the program: the collection, the objects of
// closed documents and views, the windows, and a whole session.

#include "app/shell/ApplicationServices.h"
#include "app/shell/CChildFrame.h"
#include "app/shell/CDMTreeView.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CQRTToolBar.h"
#include "app/shell/CViewerApp.h"
#include "app/shell/CViewerStatusBar.h"
#include "app/shell/CViewerView.h"
#include "app/shell/MessageBox.h"
#include "app/shell/automation/Automation.h"
#include "app/shell/automation/IDocEnum.h"
#include "app/shell/automation/IDocument.h"
#include "app/shell/automation/IGLView.h"
#include "app/shell/automation/ITreeView.h"
#include "app/shell/automation/ViewObject.h"
#include "app/shell/tests/SettleEvents.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "tests/support/PillowDecode.h"

#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Orlun_MolecularDataModel::DescendentIterator;
using Orlun_MolecularDataModel::Object;
using Orlun_MolecularDataModel::TreeRoot;
using Result = AutomationResult;

// Folder of the test PDB files; Open and the session test append "/" and a file name to it.
const std::string pdbDir = ZYL_PDB_DIR;

// Visible objects of the class and its subclasses, counted one by one.
int CountVisible(CViewerDoc& doc, const char* className)
{
    // IsA below matches this type on the class itself and, as the comment above says, on its
    // subclasses, so "Atom" also counts objects of any Atom subclass.
    const unsigned type = Object::FindClassTypeCommon(className);
    int count = 0;
    // Walks every descendant of the document's tree root; the loop ends when GetNext returns null,
    // so an empty tree gives 0.
    DescendentIterator walk(doc.GetChemDoc().GetTreeRoot(), false);
    while (const Object* object = walk.GetNext()) {
        if (object->IsA(type) && object->IsVisible())
            ++count;
    }
    return count;
}

// Each test gets its own fixture: a fresh viewer object and its document collection, a hook that
// records every message box text in messages, and a destructor that closes all documents and
// resets each hook or dialog a test may have replaced, so no test inherits another's state.
class Automation : public testing::Test {
protected:
    // The viewer member is initialised before this body runs, so GetDocuments can already fill
    // documents here.
    Automation()
    {
        // The previous hook is kept so the destructor can put it back.
        m_savedMessage = SetMessageHook([this](const std::string& text) { messages.push_back(text); });
        EXPECT_EQ(viewer->GetDocuments(documents), Result::Ok);
    }
    ~Automation() override
    {
        // Each document is marked unmodified first, so closing it leaves no unsaved changes to ask
        // about.
        for (CViewerDoc* doc : App().GetDocuments()) {
            doc->SetModifiedFlag(false);
            doc->OnCloseDocument();
        }
        // Lets the events queued by the closes run before the next test starts.
        SettleEvents(50);
        // A test may have hidden or minimised the main window through the viewer object; it is
        // shown again for the next test.
        MainFrame().show();
        SetMessageHook(m_savedMessage);
        // Empty functions drop the dialogs and the print hook a test set, so later tests get the
        // defaults.
        CViewerDoc::SetSaveChangesDialog({});
        CViewerDoc::SetPictureSizeDialog({});
        ViewObject::printActiveView = {};
    }
    static CViewerApp& App() { return *GetApp(); }
    static CMainFrame& MainFrame() { return *App().GetMainFrame(); }

    // A new document object through the collection.
    std::shared_ptr<IDocument> Add()
    {
        // A function returning a value cannot use ASSERT, so a failure is recorded with EXPECT and
        // the caller gets a null pointer.
        std::shared_ptr<IDocument> document;
        EXPECT_EQ(documents->Add(document), Result::Ok);
        EXPECT_NE(document, nullptr);
        // Gives the new document's window time to be created before the test inspects it.
        SettleEvents(10);
        return document;
    }
    std::shared_ptr<IDocument> Open(const std::string& file)
    {
        std::shared_ptr<IDocument> document;
        EXPECT_EQ(documents->Open(pdbDir + "/" + file, document), Result::Ok);
        EXPECT_NE(document, nullptr);
        SettleEvents(10);
        return document;
    }
    // Finds the document behind an automation object by comparing its name with each open
    // document's title, and the first equal title wins. A null object, a name the object can no
    // longer give (as after its document closed) or no matching title all give null.
    static CViewerDoc* DocOf(const std::shared_ptr<IDocument>& document)
    {
        std::string name;
        if (document == nullptr || document->GetName(name) != Result::Ok)
            return nullptr;
        for (CViewerDoc* doc : App().GetDocuments())
            if (doc->GetTitle() == name)
                return doc;
        return nullptr;
    }
    int Count()
    {
        // Starts at -1 so a call that fails to write the count shows in the comparison.
        int count = -1;
        EXPECT_EQ(documents->GetCount(count), Result::Ok);
        return count;
    }

    // Made when the fixture is constructed, so every test starts with its own viewer object.
    std::shared_ptr<IViewer> viewer = CreateViewer();
    std::shared_ptr<IDocEnum> documents;
    // Texts caught by the message hook, in the order they were shown.
    std::vector<std::string> messages;

private:
    MessageHook m_savedMessage;
};

TEST_F(Automation, TheCollectionPutsANewDocumentFirstAndDropsClosedOnes)
{
    const std::shared_ptr<IDocument> first = Add();
    ASSERT_EQ(first->SetName("First"), Result::Ok);
    EXPECT_EQ(Count(), 1);
    // Opened by the user, not through the collection.
    CViewerDoc* opened = App().OpenDocumentFile(pdbDir + "/1orc.pdb");
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(Count(), 2);
    std::shared_ptr<IDocument> item;
    // The document opened last sits at index 0 and the one added earlier moves to 1: the newest
    // comes first.
    ASSERT_EQ(documents->Item(0, item), Result::Ok);
    EXPECT_EQ(DocOf(item), opened);
    ASSERT_EQ(documents->Item(1, item), Result::Ok);
    EXPECT_EQ(item, first);

    // With two documents the valid indices are 0 and 1, so 2 is one past the end and -1 is below
    // the start; both answer False and leave the out object null.
    for (const short outside : {short(2), short(-1)}) {
        std::shared_ptr<IDocument> none;
        EXPECT_EQ(documents->Item(outside, none), Result::False) << outside;
        EXPECT_EQ(none, nullptr);
    }
    std::shared_ptr<IDocument> named;
    EXPECT_EQ(documents->GetDocument("First", named), Result::Ok);
    EXPECT_EQ(named, first);
    // Lookup by name is case-sensitive, and a name that matches nothing still answers Ok, only
    // with a null object.
    EXPECT_EQ(documents->GetDocument("first", named), Result::Ok);
    EXPECT_EQ(named, nullptr);

    // Closed directly on the document, not through the collection; the next count shows the
    // collection drops it by itself.
    opened->OnCloseDocument();
    EXPECT_EQ(Count(), 1);
    ASSERT_EQ(documents->Item(0, item), Result::Ok);
    EXPECT_EQ(item, first);
    std::shared_ptr<IViewer> parent;
    EXPECT_EQ(documents->GetParent(parent), Result::Ok);
    EXPECT_EQ(parent, viewer);
}

TEST_F(Automation, CloseActiveDocumentAsksOnlyWhenTold)
{
    std::shared_ptr<IDocument> active;
    ASSERT_EQ(viewer->GetActiveDocument(active), Result::Ok);
    EXPECT_EQ(active, nullptr);
    // With no active document there is nothing to close, which answers False rather than Failed.
    EXPECT_EQ(documents->CloseActiveDocument(0), Result::False);

    // An empty document is closed unasked.
    const std::shared_ptr<IDocument> document = Open("1orc.pdb");
    // Marked modified so that closing it has changes to ask about.
    DocOf(document)->SetModifiedFlag(true);
    ASSERT_EQ(viewer->GetActiveDocument(active), Result::Ok);
    EXPECT_EQ(active, document);
    // One document asks alone; all of them with the Save Changes dialog.
    int asked = 0;
    // Both hooks count into the same asked and answer cancel, so each question shows as one count
    // and nothing is closed or saved.
    const QuestionHook savedQuestion = SetQuestionHook([&asked](const std::string&) {
        ++asked;
        return Answer::cancel;
    });
    CViewerDoc::SetSaveChangesDialog([&asked](const std::string&) {
        ++asked;
        return CViewerDoc::SaveChangesAnswer::cancel;
    });
    // 1 asks through the question hook, is cancelled and answers False; SaveAll then asks through
    // the Save Changes dialog, also cancelled, hence asked is 2 and the document is still open.
    EXPECT_EQ(documents->CloseActiveDocument(1), Result::False);
    EXPECT_EQ(documents->SaveAll(), Result::False);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Count(), 1);
    // 0 closes without asking, so asked stays at 2 although the document is still modified.
    ASSERT_EQ(documents->CloseActiveDocument(0), Result::Ok);
    SetQuestionHook(savedQuestion);
    EXPECT_EQ(asked, 2);
    EXPECT_EQ(Count(), 0);
}

TEST_F(Automation, ObjectsOfClosedDocumentsAndViewsAnswerFailed)
{
    // Closed through the object, unasked.
    const std::shared_ptr<IDocument> closed = Add();
    // Any question during Close(0) fails the test.
    CViewerDoc::SetSaveChangesDialog([](const std::string&) {
        ADD_FAILURE() << "Close(0) asked";
        return CViewerDoc::SaveChangesAnswer::cancel;
    });
    DocOf(closed)->SetModifiedFlag(true);
    std::shared_ptr<IGLView> closedView;
    // The view object is taken before the close, so its answer afterwards can be checked too.
    ASSERT_EQ(closed->Get3DView(closedView), Result::Ok);
    ASSERT_EQ(closed->Close(0), Result::Ok);
    std::string name;
    // Once its document is closed, the document object and its view object answer Failed instead
    // of Ok.
    EXPECT_EQ(closed->GetName(name), Result::Failed);
    EXPECT_EQ(closedView->Maximize(), Result::Failed);
    int count = 0;
    EXPECT_EQ(closed->GetNumberOfObjects("Atom", count), Result::Failed);
    CViewerDoc::SetSaveChangesDialog({});

    // Closed by the user.
    const std::shared_ptr<IDocument> userClosed = Open("1orc.pdb");
    // Closed on the document itself, not through the automation object, which must still notice.
    DocOf(userClosed)->OnFileClose();
    std::string info;
    EXPECT_EQ(userClosed->DoCommand("selectall", info), Result::Failed);
    EXPECT_EQ(Count(), 0);

    // A view closed by hand; the document stays.
    const std::shared_ptr<IDocument> kept = Open("1orc.pdb");
    std::shared_ptr<ITreeView> tree;
    ASSERT_EQ(kept->GetHierarchyView(tree), Result::Ok);
    std::shared_ptr<IGLView> view;
    ASSERT_EQ(kept->Get3DView(view), Result::Ok);
    // The 3D view's widget sits inside an MDI sub-window; closing that window stands for the user
    // closing it.
    auto* frame = qobject_cast<QMdiSubWindow*>(static_cast<ViewObject&>(*view).GetView()->parentWidget());
    ASSERT_NE(frame, nullptr);
    frame->close();
    SettleEvents(50);
    // Only the object whose window went answers Failed; the hierarchy view of the same document
    // keeps answering Ok.
    EXPECT_EQ(view->SetSize(100, 100), Result::Failed);
    EXPECT_EQ(view->PrintView(), Result::Failed);
    EXPECT_EQ(tree->Minimize(), Result::Ok);
    // Closed through the object.
    EXPECT_EQ(tree->Close(), Result::Ok);
    // A second Close on the same view object finds no window and answers Failed.
    EXPECT_EQ(tree->Close(), Result::Failed);
    SettleEvents(50);
    // With its 3D and hierarchy windows both closed the document is gone, so its object answers
    // Failed.
    EXPECT_EQ(kept->GetName(name), Result::Failed);
}

TEST_F(Automation, QuitAsksForTheDocumentsAndDisconnectsEverything)
{
    const std::shared_ptr<IDocument> document = Open("1orc.pdb");
    std::shared_ptr<IGLView> view;
    ASSERT_EQ(document->Get3DView(view), Result::Ok);
    DocOf(document)->SetModifiedFlag(true);
    int asked = 0;
    // Cancelled: the window stays, the objects are gone all the same.
    CViewerDoc::SetSaveChangesDialog([&asked](const std::string&) {
        ++asked;
        return CViewerDoc::SaveChangesAnswer::cancel;
    });
    // Quit answers Ok even though the question below is cancelled.
    ASSERT_EQ(viewer->Quit(), Result::Ok);
    SettleEvents(50);
    EXPECT_EQ(asked, 1);
    // Cancelling keeps the main window up, yet every automation object, the viewer included, is
    // disconnected and answers Failed from now on, a second Quit too.
    EXPECT_TRUE(MainFrame().isVisible());
    int visible = 0;
    EXPECT_EQ(viewer->GetVisible(visible), Result::Failed);
    EXPECT_EQ(documents->GetCount(visible), Result::Failed);
    std::string name;
    EXPECT_EQ(document->GetName(name), Result::Failed);
    EXPECT_EQ(view->Maximize(), Result::Failed);
    EXPECT_EQ(viewer->Quit(), Result::Failed);
}

TEST_F(Automation, TheProgramsDisconnectReachesEveryObjectAndForgottenOnesStay)
{
    const std::shared_ptr<IDocument> document = Add();
    // Objects made before this call are left out of the disconnect below; later is made after it
    // and is reached.
    ForgetAutomationObjects();
    const std::shared_ptr<IViewer> later = CreateViewer();
    DisconnectAutomationObjects();
    int visible = 0;
    EXPECT_EQ(later->GetVisible(visible), Result::Failed);
    // viewer and document were forgotten, so they still answer Ok.
    EXPECT_EQ(viewer->GetVisible(visible), Result::Ok);
    std::string name;
    EXPECT_EQ(document->GetName(name), Result::Ok);
    // Dropping the application object disconnects its collection.
    viewer.reset();
    EXPECT_EQ(documents->GetCount(visible), Result::Failed);
    // The document object, reached through that collection, stops answering too.
    EXPECT_EQ(document->GetName(name), Result::Failed);
}

TEST_F(Automation, AnotherThreadIsRefused)
{
    const std::shared_ptr<IDocument> document = Add();
    Result fromThread = Result::Ok;
    // The thread is joined before fromThread is read, so its write is finished and visible here.
    std::thread([&] {
        std::string name;
        // A call made from another thread answers Failed even though the document is open.
        fromThread = document->GetName(name);
    }).join();
    EXPECT_EQ(fromThread, Result::Failed);
}

TEST_F(Automation, ViewsAreOpenedAndPrintedForTheirOwnDocument)
{
    const std::shared_ptr<IDocument> mine = Open("1orc.pdb");
    CViewerDoc* doc = DocOf(mine);
    // Only a hierarchy window left.
    std::shared_ptr<ITreeView> tree;
    ASSERT_EQ(mine->GetHierarchyView(tree), Result::Ok);
    CViewerView* firstView = FindViewOfClassInDocument<CViewerView>(doc);
    ASSERT_NE(firstView, nullptr);
    // Closing the 3D view's frame leaves only the hierarchy window, which keeps the document open.
    firstView->parentWidget()->close();
    SettleEvents(50);
    ASSERT_EQ(FindViewOfClassInDocument<CViewerView>(doc), nullptr);
    const std::shared_ptr<IDocument> other = Add();
    // The added document becomes active, so mine's 3D view is asked for while mine is inactive.
    ASSERT_EQ(GetActiveDocument(), DocOf(other));

    std::shared_ptr<IGLView> view;
    ASSERT_EQ(mine->Get3DView(view), Result::Ok);
    CViewerView* made = FindViewOfClassInDocument<CViewerView>(doc);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(static_cast<ViewObject&>(*view).GetView(), made);
    // The new 3D view went into mine, not into the active document: other still has its single
    // view.
    EXPECT_EQ(DocOf(other)->GetViews().size(), 1u);
    std::shared_ptr<IDocument> parent;
    EXPECT_EQ(view->GetParent(parent), Result::Ok);
    EXPECT_EQ(parent, mine);
    // Asked again: the same object.
    std::shared_ptr<IGLView> again;
    ASSERT_EQ(mine->Get3DView(again), Result::Ok);
    // Asking again hands back the same object rather than making a second view.
    EXPECT_EQ(again, view);

    // The other document has no hierarchy window and is not active.
    DocOf(mine)->ActivateFirstView();
    ASSERT_EQ(GetActiveDocument(), doc);
    std::shared_ptr<ITreeView> otherTree;
    ASSERT_EQ(other->GetHierarchyView(otherTree), Result::Ok);
    EXPECT_NE(FindViewOfClassInDocument<CDMTreeView>(DocOf(other)), nullptr);
    // The hierarchy view was made in other, the inactive document, and the object wraps exactly
    // that view.
    EXPECT_EQ(static_cast<ViewObject&>(*otherTree).GetView(), FindViewOfClassInDocument<CDMTreeView>(DocOf(other)));
    EXPECT_EQ(static_cast<ViewObject&>(*tree).GetView(), FindViewOfClassInDocument<CDMTreeView>(doc));

    // Printing the inactive view prints it, not the active one.
    ASSERT_NE(GetActiveDocument(), doc);
    std::vector<CViewerDoc*> printed;
    // Replaces the printing so nothing is printed; the hook records the document of each view it
    // is handed.
    ViewObject::printActiveView = [&printed](CViewerView& active) { printed.push_back(&active.GetDocument()); };
    ASSERT_EQ(view->PrintView(), Result::Ok);
    EXPECT_EQ(printed, std::vector<CViewerDoc*>{doc});
    // Neither is there a table or stereo object.
    std::shared_ptr<IGridView> table;
    std::shared_ptr<IStereoView> stereo;
    EXPECT_EQ(mine->GetTableView(table), Result::Ok);
    EXPECT_EQ(mine->GetStereoView(stereo), Result::Ok);
    EXPECT_EQ(table, nullptr);
    EXPECT_EQ(stereo, nullptr);
}

TEST_F(Automation, ASessionOpensRunsUndoesSavesAndCloses)
{
    QTemporaryDir folder;
    std::shared_ptr<IDocument> session;
    // New makes a document under the given name.
    ASSERT_EQ(viewer->New("session", session), Result::Ok);
    std::string name;
    ASSERT_EQ(session->GetName(name), Result::Ok);
    EXPECT_EQ(name, "session");

    int success = -1;
    // Open's success flag is 1 for a file that loads.
    ASSERT_EQ(session->Open(pdbDir + "/1hpv.pdb", success), Result::Ok);
    EXPECT_EQ(success, 1);
    // Already open: found.
    ASSERT_EQ(session->Open(pdbDir + "/1hpv.pdb", success), Result::Ok);
    EXPECT_EQ(success, 1);
    // A missing file still answers Ok; only the flag, 0, tells it failed.
    ASSERT_EQ(session->Open(pdbDir + "/missing.pdb", success), Result::Ok);
    EXPECT_EQ(success, 0);
    // Any message up to here, such as one for the missing file, is dropped, so the last check only
    // sees messages from the rest of the session.
    messages.clear();
    SettleEvents(50);

    std::shared_ptr<IDocument> document;
    // The file opened through the session is now the active document.
    ASSERT_EQ(viewer->GetActiveDocument(document), Result::Ok);
    ASSERT_NE(document, nullptr);
    CViewerDoc* doc = DocOf(document);
    ASSERT_EQ(doc->GetTitle(), "1hpv.pdb");
    // Undo puts a new tree in place.
    auto selected = [doc] { return doc->GetChemDoc().GetTreeRoot()->GetNumSelected(TreeRoot::allObjects); };

    std::string info;
    ASSERT_EQ(document->DoCommand("selectall", info), Result::Ok);
    const unsigned atom = Object::FindClassTypeCommon("Atom");
    // selectall selects all 1631 atoms of the file, the number the saved copy must count below.
    EXPECT_EQ(doc->GetChemDoc().GetTreeRoot()->GetNumSelected(atom, TreeRoot::allObjects), 1631);
    // The first atom of the file, N of PRO A 1, in the C locale's numbers
    // whatever the user's.
    const char* const query = "getpropertyvalue Atom id=1 : XYZ";
    ASSERT_EQ(document->DoCommand(query, info), Result::Ok);
    EXPECT_EQ(info, "13.1200 39.0030 5.1590");
    // A copy of the locale name, since the string setlocale returns may be overwritten by the next
    // setlocale call.
    const std::string old = std::setlocale(LC_ALL, nullptr);
    // A German locale writes numbers with a decimal comma; the test needs it installed.
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr);
    document->DoCommand(query, info);
    // The old locale is put back before any check, so the rest of the run keeps it.
    std::setlocale(LC_ALL, old.c_str());
    EXPECT_EQ(info, "13.1200 39.0030 5.1590");
    // An unknown command answers Ok with an empty info, not an error.
    EXPECT_EQ(document->DoCommand("nosuchcommand", info), Result::Ok);
    EXPECT_EQ(info, "");

    // The selection was one step of the history.
    ASSERT_EQ(viewer->Undo(), Result::Ok);
    // Undo takes the selection back to none; Redo brings it back.
    EXPECT_EQ(selected(), 0);
    ASSERT_EQ(viewer->Redo(), Result::Ok);
    EXPECT_GT(selected(), 0);
    // Leaves the document unselected before it is saved.
    ASSERT_EQ(viewer->Undo(), Result::Ok);

    // Written and read back: the atoms gemmi counts in the file
    // (tests/data/atom-counts.txt).
    const std::string pdb = folder.filePath("saved.pdb").toStdString();
    // Saved as PDB into the temporary folder, which QTemporaryDir removes when the test ends.
    ASSERT_EQ(document->SaveAs(pdb, "pdb"), Result::Ok);
    std::shared_ptr<IDocument> reread;
    // Read back through the collection; its count must match the 1631 atoms selected above.
    ASSERT_EQ(documents->Open(pdb, reread), Result::Ok);
    ASSERT_NE(reread, nullptr);
    int atoms = 0;
    ASSERT_EQ(reread->GetNumberOfObjects("Atom", atoms), Result::Ok);
    EXPECT_EQ(atoms, 1631);
    // Closed unasked, so only the original document remains for the picture saves.
    ASSERT_EQ(reread->Close(0), Result::Ok);

    // A picture asks its size.
    CViewerDoc::SetPictureSizeDialog([](CViewerDoc&, int& width, int& height) {
        // The dialog's answer sets the picture size, 160 by 120 here.
        width = 160;
        height = 120;
        return true;
    });
    const std::string png = folder.filePath("saved.png").toStdString();
    ASSERT_EQ(document->SaveAs(png, "png"), Result::Ok);
    // The decoded summary names format, colour mode and size, so this checks a PNG in RGB of
    // exactly the asked size.
    EXPECT_EQ(DecodeWithPillow(png), "PNG RGB 160 120");
    // A dialog answering false cancels the save, which then answers False.
    CViewerDoc::SetPictureSizeDialog([](CViewerDoc&, int&, int&) { return false; });
    EXPECT_EQ(document->SaveAs(folder.filePath("cancelled.png").toStdString(), "png"), Result::False);

    // Modified again, and Close(0) still closes it without asking.
    doc->SetModifiedFlag(true);
    ASSERT_EQ(document->Close(0), Result::Ok);
    std::shared_ptr<IDocument> found;
    ASSERT_EQ(documents->GetDocument("1hpv.pdb", found), Result::Ok);
    EXPECT_EQ(found, nullptr);
    // The streamed messages.front() is evaluated only when the check fails, that is when messages
    // has an element.
    EXPECT_TRUE(messages.empty()) << messages.front();
}

TEST_F(Automation, TheMainWindowIsShownSizedPlacedAndArranged)
{
    CMainFrame& frame = MainFrame();
    int value = -1;
    // The main window starts visible.
    ASSERT_EQ(viewer->GetVisible(value), Result::Ok);
    EXPECT_EQ(value, 1);
    // 0 hides the window and 1 shows it again.
    ASSERT_EQ(viewer->SetVisible(0), Result::Ok);
    EXPECT_FALSE(frame.isVisible());
    ASSERT_EQ(viewer->SetVisible(1), Result::Ok);
    ASSERT_EQ(viewer->GetVisible(value), Result::Ok);
    EXPECT_EQ(value, 1);

    // SetIconic(1) minimises the main window and 0 restores it.
    ASSERT_EQ(viewer->SetIconic(1), Result::Ok);
    EXPECT_TRUE(frame.isMinimized());
    ASSERT_EQ(viewer->GetIconic(value), Result::Ok);
    EXPECT_EQ(value, 1);
    ASSERT_EQ(viewer->SetIconic(0), Result::Ok);
    EXPECT_FALSE(frame.isMinimized());

    // Moving the window changes no document.
    const std::shared_ptr<IDocument> first = Open("1orc.pdb");
    // Unmodified after loading, so any change made by the moves below would show.
    ASSERT_FALSE(DocOf(first)->IsModified());
    int success = 0;
    ASSERT_EQ(viewer->SetSize(700, 500, success), Result::Ok);
    EXPECT_EQ(success, 1);
    // Geometry changes reach the window through the event loop, so events are settled before
    // reading them back.
    SettleEvents(50);
    short cx = 0, cy = 0;
    ASSERT_EQ(viewer->GetSize(cx, cy), Result::Ok);
    EXPECT_EQ(cx, 700);
    EXPECT_EQ(cy, 500);
    success = 0;
    ASSERT_EQ(viewer->SetLocation(30, 20, success), Result::Ok);
    EXPECT_EQ(success, 1);
    SettleEvents(50);
    ASSERT_EQ(viewer->GetLocation(cx, cy), Result::Ok);
    EXPECT_EQ(cx, 30);
    EXPECT_EQ(cy, 20);
    // Moving leaves the width at 700.
    ASSERT_EQ(viewer->GetSize(cx, cy), Result::Ok);
    EXPECT_EQ(cx, 700);
    EXPECT_FALSE(DocOf(first)->IsModified());

    // Two windows side by side, then one above the other, then cascaded.
    const std::shared_ptr<IDocument> second = Add();
    // The two documents' windows, in the area's list order, which the geometry checks below index.
    const QList<QMdiSubWindow*> windows = frame.GetMdiArea()->subWindowList();
    ASSERT_EQ(windows.size(), 2);
    // The tiles split the area's viewport, not the whole main window.
    const int width = frame.GetMdiArea()->viewport()->width();
    const int height = frame.GetMdiArea()->viewport()->height();
    ASSERT_EQ(viewer->TileVertical(), Result::Ok);
    EXPECT_EQ(windows[0]->geometry(), QRect(0, 0, width / 2, height));
    // The odd pixel goes to the second tile: a width of 1001 gives 500 and 501.
    EXPECT_EQ(windows[1]->geometry(), QRect(width / 2, 0, width - width / 2, height));
    ASSERT_EQ(viewer->TileHorizontal(), Result::Ok);
    EXPECT_EQ(windows[0]->geometry(), QRect(0, 0, width, height / 2));
    // The same split by height, one window above the other.
    EXPECT_EQ(windows[1]->geometry(), QRect(0, height / 2, width, height - height / 2));
    ASSERT_EQ(viewer->Cascade(), Result::Ok);
    // Only checks that the cascade moved the two windows apart.
    EXPECT_NE(windows[0]->geometry().topLeft(), windows[1]->geometry().topLeft());

    // A view's window inside the main window.
    std::shared_ptr<IGLView> view;
    ASSERT_EQ(first->Get3DView(view), Result::Ok);
    // The MDI sub-window that holds the 3D view; the view object moves and sizes this window.
    QWidget* viewFrame = static_cast<ViewObject&>(*view).GetView()->parentWidget();
    ASSERT_EQ(view->SetLocation(10, 15), Result::Ok);
    ASSERT_EQ(view->SetSize(300, 200), Result::Ok);
    // Location and size are those of the window inside the main window's area.
    EXPECT_EQ(viewFrame->geometry(), QRect(10, 15, 300, 200));
    ASSERT_EQ(view->Maximize(), Result::Ok);
    EXPECT_TRUE(viewFrame->isMaximized());
    ASSERT_EQ(view->Minimize(), Result::Ok);
    EXPECT_TRUE(viewFrame->isMinimized());
}

TEST_F(Automation, BarsFollowFullScreenAndTextsAreShown)
{
    CMainFrame& frame = MainFrame();
    const std::shared_ptr<IDocument> document = Open("1orc.pdb");
    // Finds a toolbar by its title; null when none matches.
    auto toolbar = [&frame](const char* name) {
        for (CQRTToolBar* bar : frame.findChildren<CQRTToolBar*>())
            if (bar->windowTitle() == name)
                return bar;
        // Cast so both returns have the same type, which a lambda with a deduced return type
        // needs.
        return static_cast<CQRTToolBar*>(nullptr);
    };
    ASSERT_NE(toolbar("Main Tools"), nullptr);
    ASSERT_NE(toolbar("Tool Palette"), nullptr);

    ASSERT_EQ(viewer->SetDisplayStatusBar(0), Result::Ok);
    EXPECT_TRUE(frame.GetStatusBar()->isHidden());
    ASSERT_EQ(viewer->SetDisplayStatusBar(1), Result::Ok);
    EXPECT_FALSE(frame.GetStatusBar()->isHidden());
    ASSERT_EQ(viewer->SetDisplayToolBar(0), Result::Ok);
    EXPECT_TRUE(toolbar("Main Tools")->isHidden());
    ASSERT_EQ(viewer->SetDisplayToolPalette(0), Result::Ok);
    EXPECT_TRUE(toolbar("Tool Palette")->isHidden());
    // The builder, animation and feature bars change no toolbar.
    std::vector<bool> hidden;
    // Hidden state of every toolbar, in GetToolbars order, before the three bar calls.
    for (const CQRTToolBar* bar : GetToolbars())
        hidden.push_back(bar->isHidden());
    for (auto set : {&IViewer::SetDisplayBuilderBar, &IViewer::SetDisplayAnimationBar, &IViewer::SetDisplayFeatureBar}) {
        // Calls the member function through the pointer on the viewer, turning each bar on, then
        // off.
        EXPECT_EQ(((*viewer).*set)(1), Result::Ok);
        EXPECT_EQ(((*viewer).*set)(0), Result::Ok);
    }
    for (size_t i = 0; i < hidden.size(); ++i)
        EXPECT_EQ(GetToolbars()[i]->isHidden(), hidden[i]) << GetToolbars()[i]->GetToolbarName();

    int full = -1;
    ASSERT_EQ(viewer->SetFullScreen(1), Result::Ok);
    ASSERT_EQ(viewer->GetFullScreen(full), Result::Ok);
    EXPECT_EQ(full, 1);
    // Already on: it stays on.
    ASSERT_EQ(viewer->SetFullScreen(1), Result::Ok);
    ASSERT_EQ(viewer->GetFullScreen(full), Result::Ok);
    EXPECT_EQ(full, 1);
    // In full screen the status bar stays as it is, and a toolbar asked for
    // either way comes back when full screen ends.
    const bool statusHidden = frame.GetStatusBar()->isHidden();
    // The opposite of the current state is asked for, and the status bar must ignore it while in
    // full screen.
    ASSERT_EQ(viewer->SetDisplayStatusBar(statusHidden ? 1 : 0), Result::Ok);
    EXPECT_EQ(frame.GetStatusBar()->isHidden(), statusHidden);
    // Hiding Main Tools takes effect at once in full screen; when full screen ends it is shown
    // again, while the Tool Palette hidden before full screen stays hidden.
    ASSERT_EQ(viewer->SetDisplayToolBar(0), Result::Ok);
    EXPECT_TRUE(toolbar("Main Tools")->isHidden());
    ASSERT_EQ(viewer->SetFullScreen(0), Result::Ok);
    ASSERT_EQ(viewer->GetFullScreen(full), Result::Ok);
    EXPECT_EQ(full, 0);
    EXPECT_FALSE(toolbar("Main Tools")->isHidden());
    EXPECT_TRUE(toolbar("Tool Palette")->isHidden());
    ASSERT_EQ(viewer->SetDisplayToolPalette(1), Result::Ok);
    EXPECT_FALSE(toolbar("Tool Palette")->isHidden());

    // Status text and help text share pane 0, so the later one replaces the earlier.
    ASSERT_EQ(viewer->DisplayStatusText("Working"), Result::Ok);
    EXPECT_EQ(frame.GetStatusBar()->GetPaneText(0), "Working");
    ASSERT_EQ(viewer->DisplayHelpText("Help here"), Result::Ok);
    EXPECT_EQ(frame.GetStatusBar()->GetPaneText(0), "Help here");
    ASSERT_EQ(viewer->DisplayMessageBox("Hello"), Result::Ok);
    // The message box goes to the fixture's hook, and this is the only message of the whole test.
    EXPECT_EQ(messages, std::vector<std::string>{"Hello"});
}

TEST_F(Automation, NumberOfObjectsCountsTheVisibleObjectsOfTheClass)
{
    const std::shared_ptr<IDocument> document = Open("1orc.pdb");
    CViewerDoc& doc = *DocOf(document);
    TreeRoot& root = *doc.GetChemDoc().GetTreeRoot();
    // Each stage compares the document's count for four classes with the walk above and with the
    // tree root's own visible count. A failing ASSERT returns only from this lambda, skipping the
    // rest of that stage's classes.
    auto check = [&](const char* stage) {
        for (const char* className : {"Atom", "Bond", "Residue", "Molecule"}) {
            SCOPED_TRACE(std::string(stage) + " " + className);
            int count = -1;
            ASSERT_EQ(document->GetNumberOfObjects(className, count), Result::Ok);
            EXPECT_EQ(count, CountVisible(doc, className));
            EXPECT_EQ(count, root.GetNumVisible(Object::FindClassTypeCommon(className), TreeRoot::allObjects));
        }
    };
    check("all shown");
    int atoms = 0;
    document->GetNumberOfObjects("Atom", atoms);
    // 1orc.pdb has 553 visible atoms when opened.
    EXPECT_EQ(atoms, 553);

    // Hide the first residue, then everything.
    DescendentIterator residues(&root, Object::FindClassTypeCommon("Residue"), false);
    Object* residue = residues.GetNext();
    ASSERT_NE(residue, nullptr);
    residue->Select(true);
    std::string info;
    // hide acts on the selection, so only that residue's atoms leave the count, which stays above
    // zero.
    ASSERT_EQ(document->DoCommand("hide", info), Result::Ok);
    check("one residue hidden");
    document->GetNumberOfObjects("Atom", atoms);
    EXPECT_LT(atoms, 553);
    EXPECT_GT(atoms, 0);
    // After hideall the three counts must still agree.
    ASSERT_EQ(document->DoCommand("hideall", info), Result::Ok);
    check("all hidden");

    int count = -1;
    // An unknown class answers False and sets the count to 0 rather than leaving the -1.
    EXPECT_EQ(document->GetNumberOfObjects("NoSuchClass", count), Result::False);
    EXPECT_EQ(count, 0);
}

} // namespace
