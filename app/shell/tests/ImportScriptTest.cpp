// Script files opened into documents: headers, comments, stops, update
// targets, the script's folder, nesting and the undo entry of a replay.

#include "app/shell/CScriptError.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/CommandIds.h"
#include "app/shell/CommandProcessor.h"
#include "app/shell/CommandRegistry.h"
#include "app/shell/ImportScript.h"
#include "app/shell/MessageBox.h"
#include "app/shell/PlayScript.h"
#include "app/shell/RegisterFileFormats.h"
#include "app/shell/ScriptCommandTable.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/MoleculeIO.h"
#include "import/url/CStdioSocketFile.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"
#include "platform/SocketStream.h"
#include "tests/support/DocumentText.h"
#include "tests/support/ScratchFolder.h"

#include <QDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// "size N": sets the view size.
class SizeCommand : public Command {
public:
    explicit SizeCommand(double size) : m_size(size) {}
    // Uses atof, so text that is not a number gives a size of 0.
    static Command* Create(const char* args) { return new SizeCommand(std::atof(args)); }
    Command* Copy() const override { return new SizeCommand(*this); }
    bool Do(ChemDoc* doc) override
    {
        doc->SetViewSize(m_size);
        return true;
    }
    std::string GetName() const override { return "Size"; }

private:
    double m_size;
};

// A "size" that asks for a checkpoint of its own.
class CheckpointedSizeCommand : public SizeCommand {
public:
    using SizeCommand::SizeCommand;
    Command* Copy() const override { return new CheckpointedSizeCommand(*this); }
    // Asks the processor for a checkpoint of its own; the undo test uses this to leave one
    // pending.
    HowBadly WantsCheckpoint() const override { return wantsCheckpoint; }
};

// "fail [reason]": fails, giving the reason as its error text.
class FailCommand : public Command {
public:
    explicit FailCommand(std::string reason) : m_reason(std::move(reason)) {}
    static Command* Create(const char* args) { return new FailCommand(args); }
    Command* Copy() const override { return new FailCommand(*this); }
    bool Do(ChemDoc*) override
    {
        SetErrorMessage(m_reason);
        return false;
    }
    std::string GetName() const override { return "Fail"; }

private:
    std::string m_reason;
};

// Create receives only the argument text, so the document to close is set here before a script
// runs "closedoc".
CViewerDoc* toClose = nullptr;

// "closedoc": closes the document toClose, as a command that ends a
// document would.
class CloseCommand : public Command {
public:
    static Command* Create(const char*) { return new CloseCommand; }
    Command* Copy() const override { return new CloseCommand(*this); }
    bool Do(ChemDoc*) override
    {
        // Closing the document during its own replay must make Import throw CScriptError, and no
        // later line must run.
        toClose->OnCloseDocument();
        return true;
    }
    std::string GetName() const override { return "Close"; }
};

// Esc pressed before a set look; documents found by title; the outermost
// replays counted.
class FakeHost : public ReplayHost {
public:
    void ForgetEscape() override { ++forgotten; }
    // Counts each look and reports Esc from look escapeAtLook onward. With escapeAtLook at 2, the
    // first look is false and the second is true, so only "size 3" plays.
    bool EscapePressed() override { return ++looks >= escapeAtLook; }
    void Repaint() override { ++repaints; }
    bool Wait(int ms) override
    {
        waits.push_back(ms);
        // std::exchange clears the pointer first, so only the first wait closes the document.
        if (closeInWait != nullptr)
            std::exchange(closeInWait, nullptr)->OnCloseDocument();
        return true;
    }
    void BeginReplay() override { ++begun; }
    void EndReplay() override { ++ended; }
    // Compares titles as QStrings without regard to case and returns the first match in the
    // documents list, or nullptr.
    CViewerDoc* ActivateDocumentByTitle(const std::string& title) override
    {
        for (CViewerDoc* doc : documents) {
            if (QString::fromStdString(doc->GetTitle()).compare(QString::fromStdString(title), Qt::CaseInsensitive) ==
                0)
                return doc;
        }
        return nullptr;
    }

    // Large enough that Esc is never seen in an ordinary test.
    int escapeAtLook = 1 << 30;
    int looks = 0;
    int forgotten = 0;
    int repaints = 0;
    // Outermost replays begun and ended.
    int begun = 0;
    int ended = 0;
    std::vector<int> waits;
    std::vector<CViewerDoc*> documents;
    // Closed by the next wait, as a window event can close it.
    CViewerDoc* closeInWait = nullptr;
};

// The MoleculeIO hook's lambda captures nothing, so it reads the fixture's io through this
// pointer.
const MoleculeIO* testIO = nullptr;

class ScriptFiles : public ScratchFolderTest {
protected:
    // Registers the file formats, the script commands and the three test keywords, and installs
    // hooks that log messages and always answer yes. It also keeps the current folder and the
    // cumulative replay error count, so tests can compare against them.
    void SetUp() override
    {
        ScratchFolderTest::SetUp();
        RegisterFileFormats(io);
        testIO = &io;
        SetMoleculeIOHook([] { return testIO; });
        CommandRegistry& registry = *CommandRegistry::GetCommandRegistry();
        RegisterScriptCommands(registry);
        registry.Register("size", SizeCommand::Create);
        registry.Register("fail", FailCommand::Create);
        registry.Register("closedoc", CloseCommand::Create);
        savedMessages = SetMessageHook([this](const std::string& text) { messages.push_back(text); });
        savedQuestions = SetQuestionHook([this](const std::string& text) {
            questions.push_back(text);
            return Answer::yes;
        });
        savedHost = SetReplayHost(&host);
        startFolder = QDir::currentPath();
        replayErrorsBefore = GetReplayErrorCount();
    }
    void TearDown() override
    {
        // The folder is restored first, because a replay changes the current folder to the
        // script's own.
        QDir::setCurrent(startFolder);
        SetReplayHost(savedHost);
        SetQuestionHook(savedQuestions);
        SetMessageHook(savedMessages);
        SetMoleculeIOHook(nullptr);
        // The documents in these tests are destroyed at the end of each test, so the active
        // pointer is cleared rather than left pointing at one.
        CViewerDoc::SetActiveDocument(nullptr);
        ScratchFolderTest::TearDown();
    }

    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = PathOf(name);
        // Binary mode writes "\r\n" and NUL bytes exactly as given.
        std::ofstream(path, std::ios::binary) << text;
        return path;
    }

    // A document of its own for the script, as File Open makes one.
    std::unique_ptr<CViewerDoc> Open(const std::string& name, const std::string& text, bool* opened = nullptr)
    {
        auto doc = std::make_unique<CViewerDoc>(io);
        doc->SetTitle(name);
        const bool ok = doc->OnOpenDocument(Write(name, text));
        if (opened != nullptr)
            *opened = ok;
        return doc;
    }

    MoleculeIO io;
    FakeHost host;
    std::vector<std::string> messages;
    std::vector<std::string> questions;
    MessageHook savedMessages;
    QuestionHook savedQuestions;
    ReplayHost* savedHost = nullptr;
    QString startFolder;
    int replayErrorsBefore = 0;
};

struct ScriptCase {
    const char* name;
    std::string text;
    float size;          // the view size after the replay
    const char* message; // what the replay said, "" for nothing
};

// The middle line is "size " plus maxScriptLine nines, which is over the limit. The replay keeps
// "size 2" and stops before "size 3".
std::string LongLine()
{
    return "size 2\nsize " + std::string(maxScriptLine, '9') + "\nsize 3\n";
}

class ScriptReplay : public ScriptFiles, public testing::WithParamInterface<ScriptCase> {};

TEST_P(ScriptReplay, PlaysIntoItsOwnDocument)
{
    const ScriptCase& row = GetParam();
    bool opened = false;
    const std::unique_ptr<CViewerDoc> doc = Open("s.ozc", row.text, &opened);
    EXPECT_TRUE(opened);
    EXPECT_FLOAT_EQ(doc->GetChemDoc().GetViewSize(), row.size);
    // An empty message means nothing may be said. The streamed front() is only evaluated when the
    // check fails, so the vector is not empty then.
    if (*row.message == '\0')
        EXPECT_TRUE(messages.empty()) << messages.front();
    else
        EXPECT_EQ(messages, std::vector<std::string>{row.message});
    EXPECT_EQ(doc->GetTitle(), "s.ozc");
}

// Each case's name becomes the test name. Line numbers in messages count the header line, and "#
// ORXUpdatX" differs in its eleventh character, so it is played as a plain comment.
INSTANTIATE_TEST_SUITE_P(
    Files, ScriptReplay,
    testing::Values(ScriptCase{"NoHeader", "size 3\nsize 4\n", 4, ""},
                    ScriptCase{"Header", "# ORX Script\nsize 5", 5, ""},
                    ScriptCase{"HeaderAnyCase", "# orx script\r\nsize 5\r\n", 5, ""},
                    ScriptCase{"CommentFirstLine", "# my own notes\nsize 6\n", 6, ""},
                    ScriptCase{"CommentsBlanksAndTabs", "size 2\n# size 9\n\n   \n\tsize\t6\n", 6, ""},
                    ScriptCase{"KeywordAnyCase", "SIZE 7\n", 7, ""},
                    ScriptCase{"UnknownKeywordStopsKeepingEarlier", "size 7\nbogus 1\nsize 8\n", 7,
                               "Script replay error:  bogus\n"},
                    ScriptCase{"FailingCommandGoesOn", "fail\nsize 9\n", 9, ""},
                    ScriptCase{"FailingCommandSaysWhyAndGoesOn", "size 2\nfail no such radius\nsize 9\n", 9,
                               "Line 2: no such radius"},
                    ScriptCase{"FailingLineAfterHeaderCountsIt", "# ORX Script\nfail no such radius\nsize 9\n", 9,
                               "Line 2: no such radius"},
                    ScriptCase{"ElevenCharactersDifferPlaysPlain", "# ORXUpdatX other\nsize 4\n", 4, ""},
                    ScriptCase{"LongLineStopsNamingIt", LongLine(), 2,
                               "Script replay error:  line 2 is longer than 16383 characters\n"},
                    ScriptCase{"LongLineAfterHeaderCountsIt", "# ORX Script\n" + LongLine(), 2,
                               "Script replay error:  line 3 is longer than 16383 characters\n"}),
    [](const testing::TestParamInfo<ScriptCase>& info) { return info.param.name; });

TEST(ImportScriptTest, ContentTestTakesTenCharactersOfTheUpdateHeader)
{
    // Ten characters, "# ORXUpdat", are enough for the update header in any case, while nine
    // characters, or "# ORX Scrip", are not.
    const std::pair<const char*, bool> firsts[] = {
        {"# ORX Script\n", true}, {"# orx script", true},  {"# ORXUpdate doc\n", true}, {"# ORXUpdat", true},
        {"# orxupdatZ", true},    {"# ORXUpda\n", false},  {"# ORX Scrip\n", false},    {"size 3\n", false},
        {"", false},              {"#ORX Script\n", false}};
    for (const auto& [first, expected] : firsts) {
        CMemFile file(first, std::string(first).size());
        CArchive ar(&file, CArchive::load);
        EXPECT_EQ(ImportScript().Test(ar), expected) << first;
    }
    ImportScript script;
    // Extensions match without regard to case, but only ozc and log go into the filter list.
    for (const char* type : {"ozc", "log", "txt", "OZC", "Txt"})
        EXPECT_TRUE(script.IsFileType(type)) << type;
    for (const char* type : {"ozs", "oz", "ozcc", "pdb"})
        EXPECT_FALSE(script.IsFileType(type)) << type;
    std::vector<std::string> types;
    script.AppendFileTypeFilter(types);
    EXPECT_EQ(types, (std::vector<std::string>{"ozc", "log"}));
}

// A file read in part comes in with what was read; the reader's note is said
// as a failing line's reason is, and the replay goes on.
TEST_F(ScriptFiles, AFileReadInPartIsNotedAndTheReplayGoesOn)
{
    std::filesystem::copy_file(ZYL_SKETCH_CUT_SHORT, PathOf("cut.skc"));
    const std::unique_ptr<CViewerDoc> doc = Open("s.ozc", "load cut.skc\nsize 4\n");
    EXPECT_EQ(doc->GetChemDoc().GetTreeRoot()->GetNumDescendents(Atom::classType), 6);
    EXPECT_FLOAT_EQ(doc->GetChemDoc().GetViewSize(), 4.0f);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].starts_with("Line 1: Sketch file damaged at offset ")) << messages[0];
    EXPECT_EQ(GetReplayErrorCount(), replayErrorsBefore);
}

TEST_F(ScriptFiles, EscStopsBetweenCommands)
{
    host.escapeAtLook = 2;
    const std::unique_ptr<CViewerDoc> doc = Open("s.ozc", "size 3\nsize 4\nsize 5\n");
    // The second look reports Esc, so only the first command ran, and the escape is forgotten
    // once.
    EXPECT_FLOAT_EQ(doc->GetChemDoc().GetViewSize(), 3.0f);
    EXPECT_EQ(host.forgotten, 1);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ScriptFiles, EachQuickCommandIsShownAndPacedByOnePause)
{
    const std::unique_ptr<CViewerDoc> doc = Open("s.ozc", "size 3\n# note\n \t\nsize 4\n");
    // The comment and blank lines cost nothing; each of the two commands gets one repaint and one
    // 50 ms wait.
    EXPECT_EQ(host.repaints, 2);
    EXPECT_EQ(host.waits, (std::vector<int>{50, 50}));
}

TEST_F(ScriptFiles, RelativeLoadReadsBesideTheScriptAndTheFolderComesBack)
{
    std::filesystem::copy_file(ZYL_PDB_DIR "/1orc.pdb", PathOf("1orc.pdb"));
    const QString before = QDir::currentPath();
    // The relative name is resolved beside the script, and the previous current folder is back
    // afterwards.
    const std::unique_ptr<CViewerDoc> doc = Open("s.ozc", "load 1orc.pdb\n");
    DescendentIterator atoms(doc->GetChemDoc().GetTreeRoot(), Atom::classType, false);
    EXPECT_NE(atoms.GetNext(), nullptr);
    EXPECT_EQ(QDir::currentPath(), before);
}

TEST_F(ScriptFiles, FolderComesBackWhenTheReplayThrows)
{
    const QString before = QDir::currentPath();
    // Allocated with new, because closing the document frees it; the QPointer shows whether it is
    // gone.
    auto* doc = new CViewerDoc(io);
    toClose = doc;
    const QPointer<CViewerDoc> watched(doc);
    // The document closes under the replay: the rest is not played, and
    // nothing touches the freed document.
    const std::string path = Write("s.ozc", "closedoc\nsize 4\n");
    CFile file(path, CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    CViewerDoc::SetActiveDocument(doc);
    ImportScript script;
    try {
        // Import is called directly, so the CScriptError reaches the test.
        script.Import(ar, nullptr);
        ADD_FAILURE() << "no script error";
    } catch (const CScriptError& error) {
        EXPECT_STREQ(error.what(), "Invalid script document");
    }
    EXPECT_EQ(watched, nullptr);
    EXPECT_EQ(QDir::currentPath(), before);
    // Even though the replay throws, the host hears exactly one begin and one end.
    EXPECT_EQ(host.begun, 1);
    EXPECT_EQ(host.ended, 1);
}

TEST_F(ScriptFiles, DocumentClosedDuringTheWaitEndsTheReplay)
{
    auto* doc = new CViewerDoc(io);
    const QPointer<CViewerDoc> watched(doc);
    // The first wait comes after "size 3" and closes the target, so only one 50 ms wait is
    // recorded and "size 4" never runs.
    host.closeInWait = doc;
    CFile file(Write("s.ozc", "size 3\nsize 4\n"), CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    CViewerDoc::SetActiveDocument(doc);
    try {
        ImportScript().Import(ar, nullptr);
        ADD_FAILURE() << "no script error";
    } catch (const CScriptError& error) {
        EXPECT_STREQ(error.what(), "Invalid script document");
    }
    EXPECT_EQ(watched, nullptr);
    EXPECT_EQ(host.waits, std::vector<int>{50});
}

TEST_F(ScriptFiles, LongHeaderFailsTheOpen)
{
    bool opened = true;
    // An overlong header line fails the open itself. The message joins "Could not read file:", the
    // path, "\r\n" and the replay error.
    const std::unique_ptr<CViewerDoc> doc = Open("s.ozc", "# " + std::string(maxScriptLine, 'x') + "\nsize 4\n", &opened);
    EXPECT_FALSE(opened);
    EXPECT_NE(doc->GetChemDoc().GetViewSize(), 4.0f);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0], "Could not read file: " + PathOf("s.ozc") +
                               "\r\nScript replay error:  line 1 is longer than 16383 characters");
}

TEST_F(ScriptFiles, NoDocumentAtAllFails)
{
    const std::string path = Write("s.ozc", "size 4\n");
    CFile file(path, CFile::modeRead);
    CArchive ar(&file, CArchive::load);
    ImportScript script;
    // With no active document given, Import fails with the generic error text.
    EXPECT_FALSE(script.Import(ar, nullptr));
    EXPECT_EQ(script.GetErrorMessage(), "Unknown error executing script file");
}

TEST_F(ScriptFiles, UpdateHeaderPlaysIntoTheTitledDocumentWhateverTheCase)
{
    CViewerDoc target(io);
    target.SetTitle("Crambin.pdb");
    CViewerDoc other(io);
    other.SetTitle("other");
    host.documents = {&other, &target};
    CViewerDoc::SetActiveDocument(&other);
    // The update header finds "Crambin.pdb" regardless of case, even though "other" is active. The
    // script's own document is retitled to the target marker.
    const std::unique_ptr<CViewerDoc> script = Open("u.ozc", "# ORXUpdate CRAMBIN.PDB\nsize 6\n");
    EXPECT_FLOAT_EQ(target.GetChemDoc().GetViewSize(), 6.0f);
    EXPECT_NE(other.GetChemDoc().GetViewSize(), 6.0f);
    EXPECT_EQ(script->GetTitle(), CommandIds::scriptTargetMarker);
}

TEST_F(ScriptFiles, UpdateHeaderWithoutTitlePlaysIntoThePreviouslyActiveDocument)
{
    CViewerDoc previous(io);
    CViewerDoc::SetActiveDocument(&previous);
    // With no title given, the update goes to the document that was active before, and that
    // document stays active.
    const std::unique_ptr<CViewerDoc> script = Open("u.ozc", "# ORXUpdate\nsize 6\n");
    EXPECT_FLOAT_EQ(previous.GetChemDoc().GetViewSize(), 6.0f);
    EXPECT_EQ(script->GetTitle(), CommandIds::scriptTargetMarker);
    EXPECT_EQ(CViewerDoc::GetActiveDocument(), &previous);
}

TEST_F(ScriptFiles, UpdateHeaderWithNoneOpenPlaysIntoItsOwnDocument)
{
    // No document matches "nosuch" and none is open, so the script plays into its own document and
    // keeps its title.
    const std::unique_ptr<CViewerDoc> script = Open("u.ozc", "# ORXUpdate nosuch\nsize 6\n");
    EXPECT_FLOAT_EQ(script->GetChemDoc().GetViewSize(), 6.0f);
    EXPECT_EQ(script->GetTitle(), "u.ozc");
}

TEST_F(ScriptFiles, UpdateWindowClosesAtTheSecondIdleTurn)
{
    CViewerDoc previous(io);
    CViewerDoc::SetActiveDocument(&previous);
    // Allocated with new, because the update window deletes itself: it survives the idle turn 0,
    // and turn 1 returns false and frees it.
    auto* script = new CViewerDoc(io);
    const QPointer<CViewerDoc> watched(script);
    script->SetTitle("u.ozc");
    ASSERT_TRUE(script->OnOpenDocument(Write("u.ozc", "# ORXUpdate\nsize 6\n")));
    script->DoIdleWork(0);
    ASSERT_NE(watched, nullptr);
    EXPECT_FALSE(script->DoIdleWork(1));
    EXPECT_EQ(watched, nullptr);
}

TEST_F(ScriptFiles, UndoAfterAnUpdateScriptKeepsItsChangesThenTakesThemBack)
{
    CViewerDoc previous(io);
    CViewerDoc::SetActiveDocument(&previous);
    SizeCommand before(2);
    // Executed directly so that an undo entry exists before the script runs.
    ASSERT_TRUE(previous.ExecuteCommand(&before));
    const std::unique_ptr<CViewerDoc> script = Open("u.ozc", "# ORXUpdate\nsize 6\n");
    // The whole replay is one undo entry. The first Undo takes back "size 9" and leaves 6; the
    // second takes back the script and leaves 2.
    EXPECT_EQ(previous.GetProcessor().UndoName(), "Play Script");
    SizeCommand later(9);
    ASSERT_TRUE(previous.ExecuteCommand(&later));
    ASSERT_TRUE(previous.GetProcessor().Undo());
    EXPECT_FLOAT_EQ(previous.GetChemDoc().GetViewSize(), 6.0f);
    ASSERT_TRUE(previous.GetProcessor().Undo());
    EXPECT_FLOAT_EQ(previous.GetChemDoc().GetViewSize(), 2.0f);
}

// Whatever checkpoint is still to be taken when an update script plays into
// an opened file, Undo gives the file as opened and Redo the script's result.
TEST_F(ScriptFiles, UndoOfAReplayGivesTheDocumentAsItWasWhateverCheckpointIsPending)
{
    struct Pending {
        const char* checkpoint;
        bool checkpointedCommand; // one that asks for a checkpoint
        int plainCommands;
    };
    // A checkpoint is left pending three ways: by the open alone, by a command that asks for one,
    // or by CommandProcessor::interval plain commands with sizes 1, 2 and so on.
    const Pending cases[] = {
        {"the open's", false, 0},
        {"a command's own", true, 0},
        {"the interval's", false, CommandProcessor::interval},
    };
    for (const Pending& row : cases) {
        SCOPED_TRACE(row.checkpoint);
        CViewerDoc opened(io);
        ASSERT_TRUE(opened.OnOpenDocument(ZYL_PDB_DIR "/1d66-nucleotides.pdb"));
        CheckpointedSizeCommand checkpointed(5);
        if (row.checkpointedCommand) {
            ASSERT_TRUE(opened.ExecuteCommand(&checkpointed));
        }
        for (int i = 0; i < row.plainCommands; ++i) {
            SizeCommand size(i + 1);
            ASSERT_TRUE(opened.ExecuteCommand(&size));
        }
        const std::string before = DocumentText::Describe(opened.GetChemDoc());
        CViewerDoc::SetActiveDocument(&opened);
        // Selecting everything and deleting it makes sure the replay changes the document's
        // description.
        const std::unique_ptr<CViewerDoc> script = Open("u.ozc", "# ORXUpdate\nselectall\ndelete\n");
        const std::string after = DocumentText::Describe(opened.GetChemDoc());
        ASSERT_NE(after, before);
        ASSERT_EQ(opened.GetProcessor().UndoName(), "Play Script");
        ASSERT_TRUE(opened.GetProcessor().Undo());
        EXPECT_EQ(DocumentText::Describe(opened.GetChemDoc()), before);
        ASSERT_TRUE(opened.GetProcessor().Redo());
        EXPECT_EQ(DocumentText::Describe(opened.GetChemDoc()), after);
    }
}

TEST_F(ScriptFiles, ReplayThatChangedNothingLeavesNoEntry)
{
    CViewerDoc previous(io);
    CViewerDoc::SetActiveDocument(&previous);
    // A failing command and a comment change nothing, so no undo entry may be left.
    const std::unique_ptr<CViewerDoc> script = Open("u.ozc", "# ORXUpdate\nfail\n# only this\n");
    EXPECT_FALSE(previous.GetProcessor().CanUndo());
}

TEST_F(ScriptFiles, ScriptLoadingItselfStopsAtTheNestingLimit)
{
    // The script loads itself until the limit of 16 levels stops it. Only the outermost replay is
    // announced, and there is one message.
    const std::unique_ptr<CViewerDoc> doc = Open("self.ozc", "size 3\nload self.ozc\n");
    EXPECT_FLOAT_EQ(doc->GetChemDoc().GetViewSize(), 3.0f);
    // The host hears of the outermost replay alone.
    EXPECT_EQ(host.begun, 1);
    EXPECT_EQ(host.ended, 1);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages.front(), "Script replay error:  scripts nested more than 16 deep\n");
}

TEST_F(ScriptFiles, ReplayErrorsAreCounted)
{
    const int before = GetReplayErrorCount();
    Open("s.ozc", "size 3\n");
    EXPECT_EQ(GetReplayErrorCount(), before);
    // An unknown keyword adds exactly one to the replay error count; a clean script adds none.
    Open("s.ozc", "nosuch\n");
    EXPECT_EQ(GetReplayErrorCount(), before + 1);
}

// A server's reply held in memory.
class ReplyStream : public SocketStream {
public:
    explicit ReplyStream(std::string reply) : m_reply(std::move(reply)) {}
    size_t Receive(char* buffer, size_t count) override
    {
        // Gives out up to count bytes from the read position; once the reply is used up it returns
        // 0.
        const size_t taken = std::min(count, m_reply.size() - m_at);
        m_reply.copy(buffer, taken, m_at);
        m_at += taken;
        return taken;
    }
    void Send(const char*, size_t) override {}

private:
    std::string m_reply;
    size_t m_at = 0;
};

TEST_F(ScriptFiles, ScriptFromTheNetworkPlaysOnlyWhenTheUserAgrees)
{
    CViewerDoc doc(io);
    CViewerDoc::SetActiveDocument(&doc);
    // A script read from a socket asks the user each time. After "no", Import returns false and
    // "size 8" is not played.
    for (const Answer answer : {Answer::no, Answer::yes}) {
        SetQuestionHook([&](const std::string& text) {
            questions.push_back(text);
            return answer;
        });
        CStdioSocketFile file(std::make_unique<ReplyStream>("size 8\n"), 1024);
        CArchive ar(&file, CArchive::load);
        ImportScript script;
        EXPECT_EQ(script.Import(ar, nullptr), answer == Answer::yes);
        EXPECT_EQ(doc.GetChemDoc().GetViewSize() == 8.0f, answer == Answer::yes);
    }
    EXPECT_EQ(questions.size(), 2u);
}

TEST(ScriptErrorTest, MessageIsCutToTheCallersBuffer)
{
    const CScriptError error("Invalid script document");
    char buffer[8];
    // The 8-byte buffer holds 7 characters and the NUL, so the message is cut to "Invalid".
    ASSERT_TRUE(error.GetErrorMessage(buffer, sizeof buffer));
    EXPECT_STREQ(buffer, "Invalid");
}

} // namespace
