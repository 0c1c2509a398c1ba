// The program's application object with its main window: the idle turns,
// files dropped on the window, and the windows of a document.

#include "app/shell/ApplicationServices.h"
#include "app/shell/CChildFrame.h"
#include "app/shell/CEnterCommandDlg.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CViewerApp.h"
#include "app/shell/CViewerCommandLineInfo.h"
#include "app/shell/CViewerView.h"
#include "app/shell/CommandIds.h"
#include "app/shell/MessageBox.h"
#include "app/shell/tests/SettleEvents.h"
#include "chemistry/AttachChemistryDLL.h"
#include "commands/AttachCmdDLL.h"
#include "core/AttachCoreDLL.h"
#include "datamodel/objects/AttachDataModelDLL.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeWalks.h"
#include "import/formats/AttachImportDLL.h"
#include "import/formats/Importer.h"
#include "renderer/AttachRendererDLL.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QUrl>

#include <gtest/gtest.h>

#include <dlfcn.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <fstream>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

CViewerApp* app = nullptr;

void PressKey(QWidget* target)
{
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
}

// Records the counts of its idle turns and wants more until the third.
class IdleDoc : public CViewerDoc {
public:
    using CViewerDoc::CViewerDoc;
    bool DoIdleWork(long count) override
    {
        counts.push_back(count);
        CViewerDoc::DoIdleWork(count);
        return count < 3;
    }
    std::vector<long> counts;
};

class ViewerApp : public testing::Test {
protected:
    ~ViewerApp() override
    {
        for (CViewerDoc* doc : app->GetDocTemplate(0).GetDocuments())
            doc->OnCloseDocument();
        SettleEvents(50);
    }
    CMainFrame& Frame() { return *app->GetMainFrame(); }
    // Files dragged over the main window and let go.
    void Drop(QMimeData& files)
    {
        QDragEnterEvent enter(QPoint(20, 20), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Frame(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(20, 20), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&Frame(), &drop);
    }
};

TEST_F(ViewerApp, IdleCountStartsAfterInputAndRisesWhileWanted)
{
    QPointer<IdleDoc> doc(new IdleDoc(app->GetMoleculeIO()));
    CChildFrame* child = app->GetDocTemplate(0).CreateNewFrame(*doc, *Frame().GetMdiArea());
    SettleEvents(300);
    doc->counts.clear();
    PressKey(&Frame());
    SettleEvents(300);
    EXPECT_EQ(doc->counts, (std::vector<long>{0, 1, 2, 3}));

    // None while a window holds the mouse.
    QWidget* view = child->widget();
    view->grabMouse();
    doc->counts.clear();
    PressKey(&Frame());
    SettleEvents(300);
    EXPECT_TRUE(doc->counts.empty());
    view->releaseMouse();
    PressKey(&Frame());
    SettleEvents(300);
    EXPECT_EQ(doc->counts, (std::vector<long>{0, 1, 2, 3}));
    doc->OnCloseDocument();
}

// A mouse moving over a view without a button: each move's idle turns set
// every item's state, the view's animation items among them, from what the
// document keeps, without a walk of its tree.
TEST_F(ViewerApp, IdleTurnsAfterMouseMovesWalkNoTree)
{
    Importer::SetCreateAnimation(true);
    QPointer<IdleDoc> doc(new IdleDoc(app->GetMoleculeIO()));
    const bool opened = doc->OnOpenDocument(ZYL_PDB_DIR "/2jo4.pdb");
    Importer::SetCreateAnimation(false);
    ASSERT_TRUE(opened);
    CChildFrame* child = app->GetDocTemplate(0).CreateNewFrame(*doc, *Frame().GetMdiArea());
    SettleEvents(300);
    auto* view = dynamic_cast<CViewerView*>(child->widget());
    ASSERT_NE(view, nullptr);
    const unsigned animationItems[] = {CViewerView::idAnimate,     CViewerView::idStart,  CViewerView::idStop,
                                       CViewerView::idPause,       CViewerView::idStepBack,
                                       CViewerView::idStepForward, CViewerView::idRewind, CViewerView::idFastForward,
                                       CViewerView::idSlowDown,    CViewerView::idSpeedUp};
    const auto enabledNow = [&](unsigned id) {
        CCmdUI ui(id);
        return Frame().OnCmdMsg(id, &ui) && ui.m_enabled.value_or(true);
    };
    ASSERT_TRUE(enabledNow(CViewerView::idAnimate));
    // A move and its idle turns; the number of turns after input.
    const auto moveTo = [&](int x) {
        doc->counts.clear();
        const QPointF point(x, 20);
        QMouseEvent move(QEvent::MouseMove, point, view->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                         Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        QElapsedTimer waited;
        waited.start();
        while ((doc->counts.empty() || doc->counts.back() < 3) && waited.elapsed() < 5000)
            QApplication::processEvents();
        return static_cast<int>(std::count(doc->counts.begin(), doc->counts.end(), 0L));
    };
    // The first turn after the file was read takes the states of that change.
    moveTo(5);

    const long walks = GetTreeWalkCount();
    int turnsAfterInput = 0;
    for (int i = 0; i < 100; ++i) {
        turnsAfterInput += moveTo(10 + i);
        // The animation items as their buttons ask.
        for (unsigned id : animationItems)
            enabledNow(id);
    }
    EXPECT_EQ(turnsAfterInput, 100);
    EXPECT_EQ(GetTreeWalkCount() - walks, 0);
    EXPECT_TRUE(enabledNow(CViewerView::idAnimate));
    doc->OnCloseDocument();
}

// "new" from the service makes a document of the 3-D template, which keeps
// it among its own, linked to the service under the line's identifier.
TEST_F(ViewerApp, DocumentMadeByTheServiceJoinsTheTemplatesDocuments)
{
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    CViewerApp::OpenControlConnection("127.0.0.1", server.serverPort(), "ctl");
    // Generous limits: the new document's 3-D window can take seconds on a
    // loaded machine, and the loop ends as soon as every reply is in.
    ASSERT_TRUE(server.waitForNewConnection(30000));
    QTcpSocket* control = server.nextPendingConnection();
    control->write("ok\r\nnew d1\r\n");
    std::string controlBytes;
    std::string linkBytes;
    QTcpSocket* link = nullptr;
    QElapsedTimer clock;
    clock.start();
    while ((controlBytes.size() < 14 + 4 || linkBytes.size() < 13) && clock.elapsed() < 30000) {
        QApplication::processEvents();
        if (link == nullptr && server.hasPendingConnections())
            link = server.nextPendingConnection();
        controlBytes += control->readAll().toStdString();
        if (link != nullptr)
            linkBytes += link->readAll().toStdString();
    }
    EXPECT_EQ(controlBytes, "mirrorid ctl\r\nOK\r\n");
    EXPECT_EQ(linkBytes, "mirrorid d1\r\n");
    const std::vector<CViewerDoc*> docs = app->GetDocTemplate(0).GetDocuments();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_NE(docs[0]->GetControlLink(), nullptr);
    EXPECT_EQ(Frame().GetActiveDocument(), docs[0]);
    CViewerApp::CloseControlConnection();
}

TEST_F(ViewerApp, DroppedFilesOpenOnceEach)
{
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(ZYL_PDB_DIR "/1orc.pdb"), QUrl::fromLocalFile(ZYL_PDB_DIR "/1hpv.pdb")});
    Drop(files);
    ASSERT_EQ(app->GetDocTemplate(0).GetDocuments().size(), 2u);
    EXPECT_EQ(Frame().GetActiveDocument()->GetTitle(), "1hpv.pdb");
    EXPECT_FALSE(app->untouched);

    // One already open comes to the front instead.
    QMimeData again;
    again.setUrls({QUrl::fromLocalFile(ZYL_PDB_DIR "/1orc.pdb")});
    Drop(again);
    EXPECT_EQ(app->GetDocTemplate(0).GetDocuments().size(), 2u);
    EXPECT_EQ(Frame().GetActiveDocument()->GetTitle(), "1orc.pdb");
}

TEST_F(ViewerApp, DocumentsAreFoundByTitleAndThePreviousOneComesBack)
{
    QMimeData files;
    files.setUrls({QUrl::fromLocalFile(ZYL_PDB_DIR "/1orc.pdb"), QUrl::fromLocalFile(ZYL_PDB_DIR "/1hpv.pdb")});
    Drop(files);
    SettleEvents(50);
    CViewerDoc* orc = FindDocumentByTitle("1ORC.pdb");
    CViewerDoc* hpv = FindDocumentByTitle("1hpv.pdb");
    ASSERT_NE(orc, nullptr);
    ASSERT_NE(hpv, nullptr);
    EXPECT_EQ(FindDocumentByTitle("2abc.pdb"), nullptr);
    ASSERT_EQ(GetActiveDocument(), hpv);
    EXPECT_EQ(&FindViewOfClass<CViewerView>()->GetDocument(), hpv);
    EXPECT_NE(FindViewOfClassInDocument<CViewerView>(orc), nullptr);

    RememberActiveDocument();
    EXPECT_EQ(ActivateDocumentByTitle("1orc.PDB"), orc);
    SettleEvents(50);
    EXPECT_EQ(GetActiveDocument(), orc);
    // The two swap places each time.
    EXPECT_EQ(ActivatePreviousDocument(), hpv);
    SettleEvents(50);
    EXPECT_EQ(GetActiveDocument(), hpv);
    EXPECT_EQ(ActivatePreviousDocument(), orc);
    SettleEvents(50);
    hpv->OnCloseDocument();
    SettleEvents(50);
    EXPECT_EQ(ActivatePreviousDocument(), nullptr);
}

TEST_F(ViewerApp, NewWindowsShowOneDocumentWhichClosesWithItsLast)
{
    std::vector<Answer> answers{Answer::cancel, Answer::no};
    const QuestionHook saved = SetQuestionHook([&](const std::string&) {
        const Answer answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });
    QPointer<CViewerDoc> doc = app->OpenDocumentFile(ZYL_PDB_DIR "/1orc.pdb");
    ASSERT_NE(doc, nullptr);
    ASSERT_TRUE(Frame().RunCommand(CommandIds::windowNew));
    EXPECT_EQ(doc->GetFrameCount(), 2);
    Frame().GetActiveFrame()->close();
    SettleEvents(50);
    ASSERT_NE(doc, nullptr);
    EXPECT_EQ(doc->GetFrameCount(), 1);

    doc->UpdateDocument(0);
    // Exit asks, and Cancel keeps the program.
    Frame().RunCommand(CommandIds::appExit);
    EXPECT_TRUE(Frame().isVisible());
    ASSERT_NE(doc, nullptr);
    Frame().RunCommand(CommandIds::fileClose);
    EXPECT_EQ(doc, nullptr);
    EXPECT_TRUE(answers.empty());
    SettleEvents(50);
    EXPECT_EQ(Frame().GetMdiArea()->subWindowList().size(), 0);
    SetQuestionHook(saved);
}

// The menu item opens the box and is off while it is open.
TEST_F(ViewerApp, EnterCommandItemOpensTheBoxOnce)
{
    const auto enabled = [] {
        CCmdUI ui(CommandIds::enterCommand);
        app->OnCmdMsg(CommandIds::enterCommand, &ui);
        return ui.m_enabled.value_or(false);
    };
    EXPECT_TRUE(enabled());
    ASSERT_TRUE(Frame().RunCommand(CommandIds::enterCommand));
    CEnterCommandDlg* dialog = CEnterCommandDlg::ShowEnterCommandDialog(false);
    ASSERT_NE(dialog, nullptr);
    EXPECT_FALSE(enabled());
    dialog->close();
    SettleEvents(50);
    EXPECT_TRUE(enabled());
}

} // namespace

TEST_F(ViewerApp, UpdateScriptPlaysIntoTheTitledDocumentAndItsWindowCloses)
{
    CViewerDoc* target = app->OpenDocumentFile(ZYL_PDB_DIR "/1orc.pdb");
    ASSERT_NE(target, nullptr);
    SettleEvents(50);
    const std::filesystem::path script = std::filesystem::temp_directory_path() / "zyl-app-update.ozc";
    std::ofstream(script) << "# ORXUpdate 1ORC.PDB\nselectall\n";
    const QPointer<CViewerDoc> played(app->OpenDocumentFile(script.string()));
    std::filesystem::remove(script);
    ASSERT_NE(played, nullptr);
    EXPECT_EQ(played->GetTitle(), CommandIds::scriptTargetMarker);
    EXPECT_TRUE(target->IsAnySelected());
    EXPECT_EQ(target->GetProcessor().UndoName(), "Play Script");
    // The script's own window goes at the idle turns after the next input.
    PressKey(GetMainWindow());
    SettleEvents(500);
    EXPECT_EQ(played, nullptr);
}

int main(int argc, char** argv)
{
    setenv("LP_NUM_THREADS", "2", 0);
    // As in the window target tests: the display's GL driver stays loaded.
    dlopen("/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so", RTLD_LAZY | RTLD_NODELETE);
    // The settings go to a folder of this run.
    std::string config = (std::filesystem::temp_directory_path() / "zyl-app-XXXXXX").string();
    if (::mkdtemp(config.data()) == nullptr)
        return 1;
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    Orlun_MolecularDataModel::AttachCoreDLL();
    Orlun_MolecularDataModel::AttachDataModelDLL();
    Orlun_MolecularDataModel::AttachChemistryDLL();
    Orlun_MolecularDataModel::AttachImportDLL();
    AttachCmdDLL();
    AttachRendererDLL();
    int status = 1;
    {
        CViewerApp application(argc, argv);
        app = &application;
        testing::InitGoogleTest(&argc, argv);
        if (application.InitInstance(CViewerCommandLineInfo()))
            status = RUN_ALL_TESTS();
    }
    std::filesystem::remove_all(config);
    return status;
}
