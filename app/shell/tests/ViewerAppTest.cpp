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
#include "app/shell/CViewerSrvrItem.h"
#include "app/shell/CViewerStatusBar.h"
#include "app/shell/DocumentMenuIds.h"
#include "app/shell/MessageBox.h"
#include "app/shell/tests/FocusView.h"
#include "app/shell/tests/SettleEvents.h"
#include "app/shell/tests/ClickPaths.h"
#include "chemistry/AttachChemistryDLL.h"
#include "commands/AttachCmdDLL.h"
#include "commands/CmdSproutRing.h"
#include "core/AttachCoreDLL.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/AttachDataModelDLL.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "datamodel/objects/TreeWalks.h"
#include "import/formats/AttachImportDLL.h"
#include "import/formats/Importer.h"
#include "renderer/AttachRendererDLL.h"
#include "tests/support/DisplayDriver.h"

#include <QAction>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMimeData>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimer>
#include <QTemporaryDir>
#include <QUrl>
#include <QWindow>

#include <gtest/gtest.h>


#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <fstream>
#include <functional>
#include <optional>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

CViewerApp* app = nullptr;
// The documents start-up made without a file on the command line: in the
// 3-D window's template and in all.
size_t startup3dDocuments = 0;
size_t startupDocuments = 0;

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

// Runs the event loop until the document's last wanted turn (count 3) came,
// however slow a loaded machine makes each turn, then a while longer to let
// any unwanted turn show.
void SettleIdleTurns(const IdleDoc& doc)
{
    QElapsedTimer waited;
    waited.start();
    while ((doc.counts.empty() || doc.counts.back() < 3) && waited.elapsed() < 10000)
        QApplication::processEvents();
    SettleEvents(300);
}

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
    SettleIdleTurns(*doc);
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
    SettleIdleTurns(*doc);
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

// Ctrl+O over a view with its atoms selected: the file dialog takes the keys'
// releases, and is cancelled. The arrow pressed next turns the view, as no
// Ctrl is held, and leaves the atoms where they were.
TEST_F(ViewerApp, AnArrowAfterTheOpenDialogTurnsTheView)
{
    CViewerDoc* doc = app->OpenDocumentFile(ZYL_PDB_DIR "/1orc.pdb");
    ASSERT_NE(doc, nullptr);
    doc->RunCommandLine("selectall");
    ASSERT_TRUE(doc->IsAnySelected());
    auto* view = dynamic_cast<CViewerView*>(Frame().GetActiveFrame()->widget());
    ASSERT_NE(view, nullptr);
    // Xvfb has no window manager to make the window active.
    QApplication::setActiveWindow(&Frame());
    FocusView(view);
    ChemDoc& chem = doc->GetChemDoc();
    const Object* atom = DescendentIterator(chem.GetTreeRoot(), Atom::classType, false).GetNext();
    ASSERT_NE(atom, nullptr);
    const Point3d position = static_cast<const Atom*>(atom)->GetXYZ();
    const double* matrix = *chem.GetMatrix();
    const std::vector<double> before(matrix, matrix + 16);

    // The dialog as a user finds it: the window on top that takes the keys.
    bool cancelled = false;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (dialog == nullptr)
            return;
        poll.stop();
        QTest::keyRelease(dialog, Qt::Key_O, Qt::ControlModifier);
        auto* buttons = dialog->findChild<QDialogButtonBox*>();
        ASSERT_NE(buttons, nullptr);
        QTest::mouseClick(buttons->button(QDialogButtonBox::Cancel), Qt::LeftButton);
        cancelled = true;
    });
    poll.start(50);
    QTest::keyPress(view, Qt::Key_O, Qt::ControlModifier);
    poll.stop();
    ASSERT_TRUE(cancelled);
    EXPECT_EQ(app->GetDocTemplate(0).GetDocuments().size(), 1u);

    const std::size_t entries = doc->GetProcessor().UndoEntries().size();
    QTest::keyClick(view, Qt::Key_Left);
    EXPECT_EQ(doc->GetProcessor().UndoEntries().size(), entries + 1);
    EXPECT_EQ(doc->GetProcessor().UndoName(), "Rotate");
    EXPECT_NE(std::vector<double>(matrix, matrix + 16), before);
    EXPECT_EQ(static_cast<const Atom*>(atom)->GetXYZ().Distance(position), 0.0);
}

// The automatic clean-up on, a ring of eight carbons sketched flat: each
// mouse move over the view brings the first idle turn after input, whose
// 100-cycle clean-up relaxes the ring further.
TEST_F(ViewerApp, EachReturnToIdleRelaxesAStrainedRingFurther)
{
    QPointer<CViewerDoc> doc(new CViewerDoc(app->GetMoleculeIO()));
    CChildFrame* child = app->GetDocTemplate(0).CreateNewFrame(*doc, *Frame().GetMdiArea());
    auto* view = dynamic_cast<CViewerView*>(child->widget());
    ASSERT_NE(view, nullptr);
    SettleEvents(300);
    ChemDoc& chem = doc->GetChemDoc();
    chem.SetAutoClean(true);
    OrdCollection none;
    CmdSproutRing ring(nullptr, none, Point3d(), Point3d(), 8, 0, 1);
    ASSERT_TRUE(doc->ExecuteCommand(&ring, false, true));
    // The energy the last clean-up left on the molecule.
    const auto energy = [&] {
        float value = 0;
        const Object* molecule = DescendentIterator(chem.GetTreeRoot(), Molecule::classType, false).GetNext();
        return molecule != nullptr && molecule->GetProperty("Clean Energy", value) ? std::optional(value)
                                                                                   : std::nullopt;
    };
    EXPECT_FALSE(energy());
    std::vector<float> energies;
    for (int move = 0; move < 4; ++move) {
        QTest::mouseMove(view, QPoint(20 + 10 * move, 20));
        SettleEvents(200);
        ASSERT_TRUE(energy()) << move;
        energies.push_back(*energy());
    }
    SCOPED_TRACE(testing::PrintToString(energies));
    for (std::size_t i = 1; i < energies.size(); ++i)
        EXPECT_LT(energies[i], energies[i - 1]);
    // No turn without input.
    SettleEvents(300);
    EXPECT_EQ(energy(), energies.back());
    doc->OnCloseDocument();
}

// A fake controlling service on 127.0.0.1 for the control connection.
class ControlService {
public:
    ControlService()
    {
        EXPECT_TRUE(m_server.listen(QHostAddress::LocalHost));
        CViewerApp::OpenControlConnection("127.0.0.1", m_server.serverPort(), "ctl");
        // Generous limits: a new document's 3-D window can take seconds on a
        // loaded machine, and the loops end as soon as the bytes are in.
        EXPECT_TRUE(m_server.waitForNewConnection(30000));
        m_control = m_server.nextPendingConnection();
    }
    ~ControlService() { CViewerApp::CloseControlConnection(); }
    ControlService(const ControlService&) = delete;
    ControlService& operator=(const ControlService&) = delete;

    // Sends lines on the control connection until controlCount bytes came
    // back on it and linkCount on a document connection that the program
    // made.
    void Exchange(const char* lines, size_t controlCount, size_t linkCount)
    {
        m_control->write(lines);
        QElapsedTimer clock;
        clock.start();
        while ((controlBytes.size() < controlCount || linkBytes.size() < linkCount) && clock.elapsed() < 30000) {
            QApplication::processEvents();
            if (m_link == nullptr && m_server.hasPendingConnections())
                m_link = m_server.nextPendingConnection();
            controlBytes += m_control->readAll().toStdString();
            if (m_link != nullptr)
                linkBytes += m_link->readAll().toStdString();
        }
    }

    // Sends lines on the document connection until count more bytes came
    // back on it.
    void Send(const char* lines, size_t count)
    {
        const size_t expected = linkBytes.size() + count;
        m_link->write(lines);
        QElapsedTimer clock;
        clock.start();
        while (linkBytes.size() < expected && clock.elapsed() < 30000) {
            QApplication::processEvents();
            linkBytes += m_link->readAll().toStdString();
        }
    }

    std::string controlBytes;
    std::string linkBytes;

private:
    QTcpServer m_server;
    QTcpSocket* m_control = nullptr;
    QTcpSocket* m_link = nullptr;
};

// "new" from the service makes a document of the 3-D template, which keeps
// it among its own, linked to the service under the line's identifier.
TEST_F(ViewerApp, DocumentMadeByTheServiceJoinsTheTemplatesDocuments)
{
    ControlService service;
    service.Exchange("ok\r\nnew d1\r\n", 14 + 4, 13);
    EXPECT_EQ(service.controlBytes, "mirrorid ctl\r\nOK\r\n");
    EXPECT_EQ(service.linkBytes, "mirrorid d1\r\n");
    const std::vector<CViewerDoc*> docs = app->GetDocTemplate(0).GetDocuments();
    ASSERT_EQ(docs.size(), 1u);
    EXPECT_NE(docs[0]->GetControlLink(), nullptr);
    EXPECT_EQ(Frame().GetActiveDocument(), docs[0]);
}

// "active" links the active document; no other is made.
TEST_F(ViewerApp, ActiveLinksTheActiveDocument)
{
    const QPointer<CViewerDoc> active(app->OpenDocumentFile(ZYL_PDB_DIR "/1orc.pdb"));
    ASSERT_NE(active, nullptr);
    SettleEvents(50);
    ASSERT_EQ(Frame().GetActiveDocument(), active);
    ControlService service;
    service.Exchange("ok\r\nACTIVE d2\r\n", 14 + 4, 13);
    EXPECT_EQ(service.controlBytes, "mirrorid ctl\r\nOK\r\n");
    EXPECT_EQ(service.linkBytes, "mirrorid d2\r\n");
    EXPECT_EQ(app->GetDocTemplate(0).GetDocuments(), std::vector<CViewerDoc*>{active.data()});
    EXPECT_NE(active->GetControlLink(), nullptr);
}

// Every road out of the program, the service's "exit" among them, closes
// the main window without asking about a modified document that the service
// controls.
TEST_F(ViewerApp, EveryRoadOutLeavesAControlledDocumentUnasked)
{
    std::vector<std::string> questions;
    const QuestionHook saved = SetQuestionHook([&](const std::string& text) {
        questions.push_back(text);
        return Answer::cancel;
    });
    using Road = std::function<void(ControlService&, CViewerDoc&)>;
    const std::pair<const char*, Road> roads[] = {
        {"the service's exit",
         [](ControlService& service, CViewerDoc&) {
             service.Exchange("exit\r\n", 14 + 4 + 4, 0);
             // Answered before the window goes.
             EXPECT_EQ(service.controlBytes, "mirrorid ctl\r\nOK\r\nOK\r\n");
         }},
        {"the script command", [](ControlService&, CViewerDoc& doc) { doc.RunCommandLine("exit"); }},
        {"File > Exit", [this](ControlService&, CViewerDoc&) { Frame().RunCommand(CommandIds::appExit); }},
        {"the window's close button", [this](ControlService&, CViewerDoc&) { Frame().windowHandle()->close(); }},
    };
    ControlService service;
    service.Exchange("ok\r\nnew d3\r\n", 14 + 4, 13);
    const std::vector<CViewerDoc*> docs = app->GetDocTemplate(0).GetDocuments();
    ASSERT_EQ(docs.size(), 1u);
    CViewerDoc& doc = *docs[0];
    doc.RunCommandLine("load " ZYL_PDB_DIR "/1orc.pdb");
    ASSERT_GT(doc.GetChemDoc().GetTreeRoot()->GetNumChildren(), 0);
    for (const auto& [name, takeRoad] : roads) {
        SCOPED_TRACE(name);
        CViewerDoc::controlledDocsNotModified = false;
        doc.UpdateDocument(0);
        ASSERT_TRUE(doc.IsModified());
        takeRoad(service, doc);
        SettleEvents(50);
        EXPECT_TRUE(questions.empty()) << questions.front();
        EXPECT_FALSE(Frame().isVisible());
        EXPECT_FALSE(doc.IsModified());
        // The next road starts from a shown window.
        Frame().show();
        SettleEvents(50);
        questions.clear();
    }
    CViewerDoc::controlledDocsNotModified = false;
    SetQuestionHook(saved);
}

// Runs the event loop, without input, until ready() or a while has passed.
bool SettleUntil(const std::function<bool()>& ready)
{
    QElapsedTimer waited;
    waited.start();
    while (!ready() && waited.elapsed() < 10000)
        QApplication::processEvents();
    return ready();
}

// What a line of the service changes shows at once: Delete's button and the
// selection pane follow the line, with no input to start the idle turn.
TEST_F(ViewerApp, WhatTheServiceChangesShowsWithoutInput)
{
    ControlService service;
    service.Exchange("ok\r\nnew d4\r\n", 14 + 4, 13);
    service.Send("ok\r\nload " ZYL_PDB_DIR "/1orc.pdb\r\n", 12);
    SettleEvents(100);
    QAction* remove = Frame().FindAction(DocumentMenuIds::editDelete);
    ASSERT_NE(remove, nullptr);
    const CViewerStatusBar& status = *Frame().GetStatusBar();
    ASSERT_FALSE(remove->isEnabled());
    ASSERT_EQ(status.GetPaneText(1), "");

    service.Send("selectall\r\n", 12);
    EXPECT_TRUE(SettleUntil([&] { return remove->isEnabled(); }));
    EXPECT_NE(status.GetPaneText(1), "");
    service.Send("unselectall\r\n", 12);
    EXPECT_TRUE(SettleUntil([&] { return !remove->isEnabled(); }));
    EXPECT_EQ(status.GetPaneText(1), "");
    // And a title the service sets.
    service.Send("settitle Shown\r\n", 4);
    EXPECT_TRUE(SettleUntil([&] { return Frame().GetActiveFrame()->windowTitle() == "Shown"; }));
}

// What another program puts on the clipboard enables Paste without input.
TEST_F(ViewerApp, PasteFollowsTheClipboardWithoutInput)
{
    ASSERT_NE(app->OpenDocumentFile(ZYL_PDB_DIR "/1orc.pdb"), nullptr);
    QApplication::clipboard()->clear();
    QAction* paste = Frame().FindAction(CommandIds::editPaste);
    ASSERT_NE(paste, nullptr);
    ASSERT_TRUE(SettleUntil([&] { return !paste->isEnabled(); }));
    auto* data = new QMimeData;
    data->setData(CViewerSrvrItem::molfileText, QByteArray("molecule\n"));
    QApplication::clipboard()->setMimeData(data);
    EXPECT_TRUE(SettleUntil([&] { return paste->isEnabled(); }));
    QApplication::clipboard()->clear();
}

// An exit cancelled at another document's question leaves the document the
// service controls guarded: closing it later asks.
TEST_F(ViewerApp, ACancelledExitLeavesControlledDocumentsGuarded)
{
    std::vector<std::string> questions;
    const QuestionHook saved = SetQuestionHook([&](const std::string& text) {
        questions.push_back(text);
        return Answer::cancel;
    });
    ControlService service;
    service.Exchange("ok\r\nnew d5\r\n", 14 + 4, 13);
    ASSERT_EQ(app->GetDocTemplate(0).GetDocuments().size(), 1u);
    const QPointer<CViewerDoc> controlled = app->GetDocTemplate(0).GetDocuments().front();
    controlled->SetTitle("controlled");
    controlled->RunCommandLine("load " ZYL_PDB_DIR "/1orc.pdb");
    const QPointer<CViewerDoc> other = app->OpenDocumentFile(ZYL_PDB_DIR "/1hpv.pdb");
    ASSERT_NE(other, nullptr);
    other->UpdateDocument(0);
    ASSERT_TRUE(controlled->IsModified());

    ASSERT_TRUE(ClickMenuCommand(*Frame().menuBar(), CommandIds::appExit));
    SettleEvents(50);
    ASSERT_TRUE(Frame().isVisible());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find("1hpv.pdb"), std::string::npos) << questions[0];

    EXPECT_TRUE(controlled->IsModified());
    controlled->ActivateFirstView();
    SettleEvents(50);
    ASSERT_EQ(Frame().GetActiveDocument(), controlled);
    ASSERT_TRUE(ClickMenuCommand(*Frame().menuBar(), CommandIds::fileClose));
    ASSERT_EQ(questions.size(), 2u);
    EXPECT_NE(questions[1].find("controlled"), std::string::npos) << questions[1];
    EXPECT_NE(controlled, nullptr);
    SetQuestionHook(saved);
    for (CViewerDoc* doc : app->GetDocTemplate(0).GetDocuments())
        doc->SetModifiedFlag(false);
}

// File > Send hands a native copy to xdg-email, here a stand-in on the path
// that records its arguments; without one a message says so. The document
// stays as it was.
TEST_F(ViewerApp, SendHandsANativeCopyToTheMailProgram)
{
    const QPointer<CViewerDoc> doc(app->OpenDocumentFile(ZYL_PDB_DIR "/1orc.pdb"));
    ASSERT_NE(doc, nullptr);
    doc->UpdateDocument(0);
    // The menu follows the update in the idle turn it starts.
    SettleEvents(50);
    const std::string title = doc->GetTitle();
    const std::string path = doc->GetPathName();
    QTemporaryDir bin;
    ASSERT_TRUE(bin.isValid());
    const QString record = bin.filePath("arguments");
    {
        QFile mailer(bin.filePath("xdg-email"));
        ASSERT_TRUE(mailer.open(QIODevice::WriteOnly));
        mailer.write(("#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + record + ".part' && mv '" + record + ".part' '" +
                      record + "'\n")
                         .toUtf8());
        mailer.close();
        mailer.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    std::vector<std::string> messages;
    // The path and the message hook come back however the test ends.
    struct Restore {
        MessageHook hook;
        QByteArray path = qgetenv("PATH");
        ~Restore()
        {
            qputenv("PATH", path);
            SetMessageHook(hook);
        }
    } restore{SetMessageHook([&](const std::string& text) { messages.push_back(text); })};
    QAction* send = Frame().FindAction(CommandIds::fileSendMail);
    ASSERT_NE(send, nullptr);
    ASSERT_TRUE(send->isEnabled());

    qputenv("PATH", bin.path().toUtf8() + ":" + restore.path);
    ASSERT_TRUE(ClickMenuCommand(*Frame().menuBar(), CommandIds::fileSendMail));
    QElapsedTimer clock;
    clock.start();
    while (!QFileInfo::exists(record) && clock.elapsed() < 10000)
        SettleEvents(20);
    QFile arguments(record);
    ASSERT_TRUE(arguments.open(QIODevice::ReadOnly));
    const QStringList words = QString::fromUtf8(arguments.readAll()).split('\n', Qt::SkipEmptyParts);
    ASSERT_EQ(words.size(), 4);
    EXPECT_EQ(words[0], "--subject");
    EXPECT_EQ(words[1].toStdString(), title);
    EXPECT_EQ(words[2], "--attach");
    EXPECT_EQ(QFileInfo(words[3]).fileName(), "1orc.qrv");
    EXPECT_TRUE(CViewerDoc::IsNativeDocument(words[3].toStdString()));
    SettleEvents(100);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(doc->GetTitle(), title);
    EXPECT_EQ(doc->GetPathName(), path);
    EXPECT_TRUE(doc->IsModified());
    EXPECT_FALSE(doc->nativeFile);

    // Only the folder without it on the path.
    QFile::remove(bin.filePath("xdg-email"));
    qputenv("PATH", bin.path().toUtf8());
    ASSERT_TRUE(ClickMenuCommand(*Frame().menuBar(), CommandIds::fileSendMail));
    SettleEvents(50);
    EXPECT_EQ(messages, std::vector<std::string>{"No mail program answered: the document was not sent."});
}

TEST_F(ViewerApp, StartUpWithoutAFileMakesANewDocument)
{
    EXPECT_EQ(startup3dDocuments, 1u);
    EXPECT_EQ(startupDocuments, 1u);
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
    KeepDisplayDriverLoaded();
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
        if (application.InitInstance(CViewerCommandLineInfo())) {
            // Each test starts without documents.
            startup3dDocuments = application.GetDocTemplate(0).GetDocuments().size();
            startupDocuments = application.GetDocuments().size();
            for (CViewerDoc* doc : application.GetDocuments())
                doc->OnCloseDocument();
            status = RUN_ALL_TESTS();
        }
    }
    std::filesystem::remove_all(config);
    return status;
}
