/*
 * Exercises CViewerDoc through a recording view and hooks that capture messages, questions and the
 * wait cursor. Commands run through ExecuteCommand or RunCommandLine, and the tests check whether
 * each marks the document, reaches the view by its update hint and enters the undo history. The
 * IdleClean fixture opens a butane molfile, sketches a crowded carbon, and calls DoIdleWork with
 * turn numbers to show when the automatic clean-up moves atoms. Other tests cover opening, the
 * save question on close, pending closes during idle work, and commands that throw.
 */
#include "app/shell/CViewerDoc.h"
#include "app/shell/CommandIds.h"
#include "app/shell/CommandRegistry.h"
#include "app/shell/MessageBox.h"
#include "app/shell/RegisterFileFormats.h"
#include "app/shell/tests/Butane.h"
#include "commands/CmdSelect.h"
#include "commands/CmdSketchAtom.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"
#include "tests/support/ScratchFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Changes nothing; reports the given hint, or throws from Do.
class FakeCommand : public Command {
public:
    // Copy keeps both the hint and the throw flag, so a copied command behaves like the original.
    // DisplayWaitCursor returns true, so ExecuteCommand raises the wait cursor that the throwing
    // test records.
    explicit FakeCommand(UpdateHint hint, bool throws = false) : m_hint(hint), m_throws(throws) {}
    Command* Copy() const override { return new FakeCommand(*this); }
    bool Do(ChemDoc*) override
    {
        if (m_throws)
            throw std::runtime_error("out of memory while doing");
        return true;
    }
    std::string GetName() const override { return "Fake"; }
    UpdateHint GetUpdateHint() const override { return m_hint; }
    bool DisplayWaitCursor(ChemDoc*) const override { return true; }

private:
    UpdateHint m_hint;
    bool m_throws;
};

// Sets the view size; a structure change by its hint.
class SizeCommand : public Command {
public:
    explicit SizeCommand(double size, UpdateHint hint = updateDisplayLists) : m_size(size), m_hint(hint) {}
    // The argument text is read with atof, so "testsize 7" sets the view size to 7, and a
    // non-number gives 0.
    static Command* Create(const char* args) { return new SizeCommand(std::atof(args)); }
    Command* Copy() const override { return new SizeCommand(*this); }
    bool Do(ChemDoc* doc) override
    {
        doc->SetViewSize(m_size);
        return true;
    }
    std::string GetName() const override { return "Size"; }
    UpdateHint GetUpdateHint() const override { return m_hint; }
    // This string is what RunCommandLine returns for the command.
    std::string GetResultString(const char*) const override { return "sized"; }

private:
    double m_size;
    UpdateHint m_hint;
};

// Keeps every hint in arrival order, so the tests can compare the exact sequence the view
// received.
struct RecordingView : CViewerDoc::View {
    void OnUpdate(int hint) override { hints.push_back(hint); }
    std::vector<int> hints;
};

class ViewerDoc : public testing::Test {
protected:
    // Formats are registered before any file is opened. The message hook collects text instead of
    // showing a box, and the destructor restores the previous hook.
    ViewerDoc()
    {
        RegisterFileFormats(io);
        doc.AddView(&view);
        saved = SetMessageHook([this](const std::string& text) { messages.push_back(text); });
    }
    ~ViewerDoc() override { SetMessageHook(saved); }

    MoleculeIO io;
    // Declared after io because it is built from io, and members are constructed in declaration
    // order.
    CViewerDoc doc{io};
    RecordingView view;
    std::vector<std::string> messages;
    MessageHook saved;
};

TEST_F(ViewerDoc, ChangeMarksAndRedrawsByItsHint)
{
    FakeCommand command(Command::updateDisplayListsAndViewMatrix);
    ASSERT_TRUE(doc.ExecuteCommand(&command));
    EXPECT_TRUE(doc.IsModified());
    // The hint updateDisplayListsAndViewMatrix reaches the view as 3.
    EXPECT_EQ(view.hints, std::vector<int>{3});
    EXPECT_TRUE(doc.GetProcessor().CanUndo());
}

TEST_F(ViewerDoc, HintSixteenIsRecordedNeitherMarkedNorDrawn)
{
    // updateNothing still enters the undo history, but it neither marks the document nor reaches
    // the view.
    FakeCommand command(Command::updateNothing);
    ASSERT_TRUE(doc.ExecuteCommand(&command));
    EXPECT_TRUE(doc.GetProcessor().CanUndo());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(view.hints.empty());
}

TEST_F(ViewerDoc, UpdateViewOffStillMarksAndCountsButDoesNotRedraw)
{
    ASSERT_TRUE(doc.OnOpenDocument(ZYL_PDB_DIR "/1orc.pdb"));
    view.hints.clear();
    // The view is cleared after the open so only the select's effect can show. With view updates
    // off, the document is still marked and the selection queries still answer.
    doc.GetChemDoc().SetUpdateView(false);
    DescendentIterator atoms(doc.GetChemDoc().GetTreeRoot(), Atom::classType, false);
    CmdSelect select(atoms.GetNext(), 0, 0);
    ASSERT_TRUE(doc.ExecuteCommand(&select));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(view.hints.empty());
    EXPECT_TRUE(doc.IsAnySelected());
    EXPECT_TRUE(doc.IsAnySelectedOfClass(Atom::classType));
    EXPECT_FALSE(doc.IsAnySelectedOfClass(Bond::classType));
}

TEST_F(ViewerDoc, OpenedDocumentHasNothingSelected)
{
    ASSERT_TRUE(doc.OnOpenDocument(ZYL_PDB_DIR "/1orc.pdb"));
    EXPECT_FALSE(doc.IsAnySelected());
}

TEST_F(ViewerDoc, CommandLineChangeSurvivesTheNextUndo)
{
    // The registry is shared by the whole program, so "testsize" stays registered after this test
    // ends.
    CommandRegistry::GetCommandRegistry()->Register("testsize", SizeCommand::Create);
    EXPECT_EQ(doc.RunCommandLine("testsize 7"), "sized");
    EXPECT_TRUE(doc.IsModified());
    SizeCommand later(9);
    ASSERT_TRUE(doc.ExecuteCommand(&later));
    // Undoing the later command brings back 7, so the command-line change sits in the history like
    // any other command.
    ASSERT_TRUE(doc.GetProcessor().Undo());
    EXPECT_FLOAT_EQ(doc.GetChemDoc().GetViewSize(), 7.0f);
    // An unregistered keyword yields an empty result.
    EXPECT_EQ(doc.RunCommandLine("nosuchcommand 1"), "");
}

TEST_F(ViewerDoc, UndoItemsTextFollowsTheHistory)
{
    // Given a CCmdUI, OnCmdMsg reports the Undo item's state and text. Given null, it performs the
    // undo, after which the Redo text names the undone command.
    CCmdUI before(CommandIds::editUndo);
    ASSERT_TRUE(doc.OnCmdMsg(CommandIds::editUndo, &before));
    EXPECT_EQ(before.m_enabled, false);
    SizeCommand command(3);
    ASSERT_TRUE(doc.ExecuteCommand(&command));
    CCmdUI after(CommandIds::editUndo);
    ASSERT_TRUE(doc.OnCmdMsg(CommandIds::editUndo, &after));
    EXPECT_EQ(after.m_enabled, true);
    EXPECT_EQ(after.m_text, "&Undo Size\tCtrl+Z");

    ASSERT_TRUE(doc.OnCmdMsg(CommandIds::editUndo, nullptr));
    EXPECT_FALSE(doc.GetProcessor().CanUndo());
    CCmdUI redo(CommandIds::editRedo);
    ASSERT_TRUE(doc.OnCmdMsg(CommandIds::editRedo, &redo));
    EXPECT_EQ(redo.m_text, "&Redo Size\tCtrl+Y");
}

// The idle clean-up on butane with a carbon sketched far too close to its
// last atom.
class IdleClean : public ScratchFolderTest {
protected:
    // Writes butane into the scratch folder, opens it and turns auto-clean on. It then sketches a
    // carbon 0.4 along x from the last of the four atoms, close enough that the clean-up must move
    // it. The new atom's OID is kept rather than its pointer, so each lookup finds it afresh.
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        RegisterFileFormats(m_io);
        const std::string path = PathOf("butane.mol");
        std::ofstream(path) << butane;
        ASSERT_TRUE(m_doc.OnOpenDocument(path));
        m_doc.GetChemDoc().SetAutoClean(true);
        std::vector<Atom3d*> atoms;
        DescendentIterator walk(m_doc.GetChemDoc().GetTreeRoot(), Atom3d::classType, false);
        while (Object* atom = walk.GetNext())
            atoms.push_back(static_cast<Atom3d*>(atom));
        ASSERT_EQ(atoms.size(), 4u);
        CmdSketchAtom sketch(atoms.back(), atoms.back()->GetXYZ() + Point3d(0.4, 0, 0), "C", Bond::Single);
        ASSERT_TRUE(m_doc.ExecuteCommand(&sketch));
        m_sketched = sketch.GetCreatedAtom()->GetOID();
    }
    Point3d SketchedPosition()
    {
        // Falls back to the origin when no 3D atom has that OID.
        const auto* atom = dynamic_cast<const Atom3d*>(Object::GetObject(m_sketched));
        return atom != nullptr ? atom->GetXYZ() : Point3d();
    }

    MoleculeIO m_io;
    CViewerDoc m_doc{m_io};
    uint32_t m_sketched = 0;
};

TEST_F(IdleClean, EachFirstTurnAfterInputCleansAgainUntilTheStructureIsRelaxed)
{
    const Point3d sketched = SketchedPosition();
    // The argument is the turn number since input: turn 0 cleans, while turns 1 and 2 leave the
    // atom still.
    m_doc.DoIdleWork(0);
    Point3d cleaned = SketchedPosition();
    EXPECT_GT((cleaned - sketched).Length(), 0.1);
    // Not on the later turns.
    m_doc.DoIdleWork(1);
    m_doc.DoIdleWork(2);
    EXPECT_EQ((SketchedPosition() - cleaned).Length(), 0.0);
    // 100 cycles leave the crowded carbon short of its place: the next
    // input's turn goes on.
    m_doc.DoIdleWork(0);
    EXPECT_GT((SketchedPosition() - cleaned).Length(), 0.0);
    // Relaxed within a few turns; then a turn moves nothing.
    int turns = 1;
    // Counts the turns of 0 until one moves nothing, and that must happen within 100.
    for (; turns < 100; ++turns) {
        cleaned = SketchedPosition();
        m_doc.DoIdleWork(0);
        if ((SketchedPosition() - cleaned).Length() == 0.0)
            break;
    }
    EXPECT_LT(turns, 100);
    m_doc.DoIdleWork(0);
    EXPECT_EQ((SketchedPosition() - cleaned).Length(), 0.0);
    // The clean-up adds no Undo item of its own.
    EXPECT_EQ(m_doc.GetProcessor().UndoName(), "Sketch Atom");

    // An atom moved by another road than a command: the next turn cleans.
    auto* atom = dynamic_cast<Atom3d*>(Object::GetObject(m_sketched));
    ASSERT_NE(atom, nullptr);
    // SetXYZ moves the atom without a command, yet the next turn 0 still moves it more than 0.1
    // away.
    atom->SetXYZ(cleaned + Point3d(0.5, 0, 0));
    m_doc.DoIdleWork(0);
    EXPECT_GT((SketchedPosition() - (cleaned + Point3d(0.5, 0, 0))).Length(), 0.1);
}

TEST_F(IdleClean, AFileJustOpenedIsCleanedAtItsFirstTurn)
{
    // A second document opened from the same file shows that a fresh open is cleaned: "Clean
    // Energy" appears on the molecule after its first turn.
    CViewerDoc opened(m_io);
    ASSERT_TRUE(opened.OnOpenDocument(PathOf("butane.mol")));
    opened.GetChemDoc().SetAutoClean(true);
    const Object* molecule =
        DescendentIterator(opened.GetChemDoc().GetTreeRoot(), Molecule::classType, false).GetNext();
    ASSERT_NE(molecule, nullptr);
    ASSERT_FALSE(molecule->HasProperty("Clean Energy"));
    opened.DoIdleWork(0);
    EXPECT_TRUE(molecule->HasProperty("Clean Energy"));
}

TEST_F(IdleClean, WaitsForTheDocumentsOption)
{
    // With auto-clean off, turn 0 leaves the sketched carbon exactly where it was.
    m_doc.GetChemDoc().SetAutoClean(false);
    const Point3d sketched = SketchedPosition();
    m_doc.DoIdleWork(0);
    EXPECT_EQ((SketchedPosition() - sketched).Length(), 0.0);
}

TEST_F(ViewerDoc, DocumentClosedInItsOwnIdleTurnTouchesNothing)
{
    // A QPointer turns null once its document is deleted, so the test can see each close without
    // touching freed memory. Both pending closes run on turn 1 of one document's idle work.
    QPointer<CViewerDoc> closing(new CViewerDoc(io));
    QPointer<CViewerDoc> other(new CViewerDoc(io));
    CViewerDoc::AddPendingClose(closing);
    CViewerDoc::AddPendingClose(other);
    // Not on the first turn after input.
    EXPECT_FALSE(closing->DoIdleWork(0));
    ASSERT_NE(closing, nullptr);
    EXPECT_FALSE(closing->DoIdleWork(1));
    EXPECT_EQ(closing, nullptr);
    EXPECT_EQ(other, nullptr);
}

TEST_F(ViewerDoc, CloseAsksForAModifiedDocument)
{
    // The answers are used in order: cancel keeps the document, yes keeps it as well, and no
    // closes it.
    std::vector<Answer> answers{Answer::cancel, Answer::yes, Answer::no};
    std::vector<std::string> questions;
    const QuestionHook saved = SetQuestionHook([&](const std::string& text) {
        questions.push_back(text);
        const Answer answer = answers.front();
        answers.erase(answers.begin());
        return answer;
    });
    QPointer<CViewerDoc> opened(new CViewerDoc(io));
    opened->SetTitle("1orc.pdb");
    ASSERT_TRUE(opened->OnOpenDocument(ZYL_PDB_DIR "/1orc.pdb"));
    SizeCommand change(3);
    ASSERT_TRUE(opened->ExecuteCommand(&change));
    opened->OnFileClose();
    ASSERT_NE(opened, nullptr);
    // Saving is not offered yet: the changes stay.
    opened->OnFileClose();
    ASSERT_NE(opened, nullptr);
    opened->OnFileClose();
    EXPECT_EQ(opened, nullptr);
    ASSERT_EQ(questions.size(), 3u);
    EXPECT_EQ(questions[0], "1orc.pdb has been modified. Save the changes?");
    SetQuestionHook(saved);
}

TEST_F(ViewerDoc, ThrowingCommandIsShownAndLeavesNoEntry)
{
    std::vector<bool> waits;
    // The hook records true when the wait cursor starts and false when it ends.
    const WaitCursorHook saved = SetWaitCursorHook([&](bool waiting) { waits.push_back(waiting); });
    FakeCommand command(Command::updateDisplayLists, true);
    EXPECT_FALSE(doc.ExecuteCommand(&command));
    SetWaitCursorHook(saved);
    // The wait cursor ends before the message shows.
    EXPECT_EQ(waits, (std::vector<bool>{true, false}));
    EXPECT_EQ(messages, std::vector<std::string>{"out of memory while doing"});
    EXPECT_FALSE(doc.GetProcessor().CanUndo());
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ViewerDoc, OpenReadsTheFileWithAFreshHistory)
{
    ASSERT_TRUE(doc.OnOpenDocument(ZYL_PDB_DIR "/1orc.pdb"));
    EXPECT_FALSE(doc.GetProcessor().CanUndo());
    EXPECT_FALSE(doc.IsModified());
    // Opening a file sends hint 0 to the view once and leaves no undo item.
    EXPECT_EQ(view.hints, std::vector<int>{0});
    EXPECT_TRUE(messages.empty());
}

TEST_F(ViewerDoc, FailedOpenShowsTheReadersMessage)
{
    // A failed open shows exactly one message, and that message names the file.
    EXPECT_FALSE(doc.OnOpenDocument("/absent/nothing.pdb"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("nothing.pdb"), std::string::npos);
}

} // namespace
