// The main window with documents in it: a view's first frame shows the
// molecule, and commands take the route view, document, child frame, main
// frame, application.

#include "app/shell/CChildFrame.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/CViewerView.h"
#include "app/shell/CommandIds.h"
#include "app/shell/DocTemplate.h"
#include "app/shell/DocumentDialogs.h"
#include "app/shell/MessageBox.h"
#include "app/shell/RegisterFileFormats.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"
#include "datamodel/objects/ChemDoc.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QImage>
#include <QMenu>
#include <QMenuBar>
#include <QMdiArea>
#include <QPointer>

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Runs the main window with molecule documents. One test opens a structure through a document
// template and checks that the view's first frame draws it. The Routing fixture builds a frame
// with one child frame, view and empty document and registers recording handlers to show which
// target answers an id. RunCommand on the main frame offers an id to the view, the document, the
// child frame, the main frame and then the application object, and stops at the first that handles
// it. The fixture's destructor closes the document only while the QPointer still holds it.
TEST(ViewerWindow, FirstFrameOf1hpvShowsTheModel)
{
    MoleculeIO io;
    RegisterFileFormats(io);
    CMainFrame frame;
    const auto molecules = DocTemplate::Create(129);
    // Opening the file also creates the child frame and view in the MDI area.
    CViewerDoc* doc = molecules->OpenDocumentFile(ZYL_PDB_DIR "/1hpv.pdb", io, *frame.GetMdiArea());
    ASSERT_NE(doc, nullptr);
    auto* view = static_cast<CViewerView*>(frame.GetActiveFrame()->widget());
    frame.show();
    QElapsedTimer waited;
    waited.start();
    // Waits up to ten seconds, handling events, until the view's GL context is initialized.
    while (!view->isValid() && waited.elapsed() < 10000)
        QApplication::processEvents();
    ASSERT_TRUE(view->isValid());

    const QImage picture = view->grabFramebuffer();
    ASSERT_FALSE(picture.isNull());
    // The top-left corner is taken as background; every other colour counts as part of the model.
    const QRgb background = picture.pixel(0, 0);
    int model = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            model += picture.pixel(x, y) != background ? 1 : 0;
    // A fitted protein covers a good part of the view.
    EXPECT_GT(model, picture.width() * picture.height() / 20) << picture.width() << "x" << picture.height();
}

class Routing : public testing::Test {
protected:
    Routing()
    {
        // Made on the heap; CreateNewFrame puts a child frame holding a view of it in the MDI
        // area.
        doc = new CViewerDoc(io);
        child = molecules->CreateNewFrame(*doc, *frame.GetMdiArea());
        view = static_cast<CViewerView*>(child->widget());
        frame.show();
    }
    ~Routing() override
    {
        if (doc != nullptr)
            doc->OnCloseDocument();
    }

    CCmdTarget::Handler Record(const char* who)
    {
        // The handler ignores the id and records only which target ran.
        return [this, who](unsigned) { calls.push_back(who); };
    }

    MoleculeIO io;
    std::unique_ptr<DocTemplate> molecules = DocTemplate::Create(129);
    CCmdTarget application;
    // The application object is the last target the frame routes to.
    CMainFrame frame{&application};
    QPointer<CViewerDoc> doc;
    CChildFrame* child;
    CViewerView* view;
    std::vector<std::string> calls;
};

TEST_F(Routing, EachTargetInTurnTakesWhatTheEarlierOnesLack)
{
    view->OnCommand(1, Record("view"));
    doc->OnCommandRange(1, 2, Record("document"));
    child->OnCommandRange(1, 3, Record("child frame"));
    frame.OnCommandRange(1, 4, Record("main frame"));
    application.OnCommandRange(1, 5, Record("application"));
    // Each target takes the first id the earlier ones lack: 1 goes to the view, 2 to the document,
    // 3 to the child frame, 4 to the main frame and 5 to the application, while 6 has no handler
    // and gives false.
    for (unsigned id = 1; id <= 6; ++id)
        EXPECT_EQ(frame.RunCommand(id), id <= 5) << id;
    EXPECT_EQ(calls, (std::vector<std::string>{"view", "document", "child frame", "main frame", "application"}));
}

TEST_F(Routing, RangesOfToolsAndToolbars)
{
    // Tools are the view's: the frame's range is never reached.
    frame.OnCommandRange(CommandIds::firstTool, CommandIds::lastTool, Record("tool"));
    // 11000 and 11998 succeed but record nothing, so the view claims them. 11999, 60000 and 60300
    // find no handler, and only 60001 and 60299 reach the application's range.
    application.OnCommandRange(CommandIds::firstPlugIn, CommandIds::lastToolbar, Record("toolbar"));
    EXPECT_TRUE(frame.RunCommand(11000));
    EXPECT_TRUE(frame.RunCommand(11998));
    EXPECT_FALSE(frame.RunCommand(11999));
    EXPECT_FALSE(frame.RunCommand(60000));
    EXPECT_TRUE(frame.RunCommand(60001));
    EXPECT_TRUE(frame.RunCommand(60299));
    EXPECT_FALSE(frame.RunCommand(60300));
    EXPECT_EQ(calls, (std::vector<std::string>{"toolbar", "toolbar"}));
}

TEST_F(Routing, OptionsGoToTheDocumentBeforeTheApplication)
{
    // While the document is open, it takes the options command ahead of the application.
    DocumentDialogs::options = [this](CViewerDoc&) { calls.push_back("document"); };
    application.OnCommand(CommandIds::options, Record("application"));
    frame.RunCommand(CommandIds::options);
    // Once the document is closed, the command falls through to the application.
    doc->OnCloseDocument();
    frame.RunCommand(CommandIds::options);
    DocumentDialogs::options = {};
    EXPECT_EQ(calls, (std::vector<std::string>{"document", "application"}));
}

TEST_F(Routing, NothingRunsWhileTheViewHoldsTheMouse)
{
    doc->OnCommand(7, Record("document"), [](CCmdUI& ui) { ui.Enable(true); });
    view->grabMouse();
    // The command counts as handled, but while the mouse is grabbed neither the handler nor the
    // enabling rule runs.
    EXPECT_TRUE(frame.RunCommand(7));
    CCmdUI ui(7);
    EXPECT_TRUE(frame.OnCmdMsg(7, &ui));
    EXPECT_FALSE(ui.m_enabled.has_value());
    view->releaseMouse();
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(frame.RunCommand(7));
    EXPECT_EQ(calls, std::vector<std::string>{"document"});
}

TEST_F(Routing, ThrowingHandlerIsShownNotPassedOn)
{
    std::vector<std::string> messages;
    const MessageHook saved = SetMessageHook([&](const std::string& text) { messages.push_back(text); });
    // The exception is caught on the route and its text is shown, and RunCommand still reports the
    // id as handled.
    doc->OnCommand(8, [](unsigned) -> void { throw std::runtime_error("no memory left"); });
    EXPECT_TRUE(frame.RunCommand(8));
    EXPECT_EQ(messages, std::vector<std::string>{"no memory left"});
    SetMessageHook(saved);
}

// Finds a top-level menu by its title, with the ampersand; gives null if there is none.
QMenu* MenuNamed(const CMainFrame& frame, const QString& title)
{
    for (QAction* action : frame.menuBar()->actions()) {
        if (action->text() == title)
            return action->menu();
    }
    return nullptr;
}

TEST_F(Routing, MenuItemsFollowTheirRulesWhenShown)
{
    QMenu* edit = MenuNamed(frame, "&Edit");
    ASSERT_NE(edit, nullptr);
    QAction* undo = frame.FindAction(CommandIds::editUndo);
    ASSERT_NE(undo, nullptr);
    // Showing the menu updates its items; with nothing done, Undo is disabled.
    emit edit->aboutToShow();
    EXPECT_FALSE(undo->isEnabled());

    doc->OnCommand(CommandIds::fileOpen, Record("document"));
    // A minimal command whose Do succeeds, so it enters the undo list under its name.
    struct Turn : Command {
        Command* Copy() const override { return new Turn(*this); }
        bool Do(ChemDoc*) override { return true; }
        std::string GetName() const override { return "Turn"; }
    } turn;
    ASSERT_TRUE(doc->ExecuteCommand(&turn));
    emit edit->aboutToShow();
    EXPECT_TRUE(undo->isEnabled());
    // The item's text carries the name of the command to undo and its shortcut.
    EXPECT_EQ(undo->text().toStdString(), "&Undo Turn\tCtrl+Z");

    // Exit has no handler here.
    frame.UpdateAllCommandUI();
    EXPECT_FALSE(frame.FindAction(CommandIds::appExit)->isEnabled());
    EXPECT_TRUE(frame.FindAction(CommandIds::fileOpen)->isEnabled());
    // Triggering the item undoes the one command, so nothing is left to undo.
    undo->trigger();
    EXPECT_FALSE(doc->GetProcessor().CanUndo());
}

} // namespace
