// The program's own commands: what their script lines make, their protocol,
// and what they ask of the application (a fake one here).

#include "app/shell/CViewerDoc.h"
#include "app/shell/CmdCheckpoint.h"
#include "app/shell/CmdExit.h"
#include "app/shell/CmdPause.h"
#include "app/shell/CmdPopApplication.h"
#include "app/shell/CmdSetOption.h"
#include "app/shell/CmdSetOptions.h"
#include "app/shell/CmdSetSelectCallback.h"
#include "app/shell/CmdSpin.h"
#include "app/shell/CmdUserMessage.h"
#include "app/shell/CommandRegistry.h"
#include "app/shell/MessageBox.h"
#include "app/shell/ProgramServices.h"
#include "app/shell/ScriptCommandTable.h"
#include "commands/CmdZoom.h"
#include "datamodel/objects/ChemDoc.h"
#include "import/formats/Importer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <clocale>
#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Stands in for the application: each override records what it was asked or answers from a public
// field, so a test can both steer the answer and check the calls.
class FakeServices : public ProgramServices {
public:
    CViewerDoc* FindDocumentOfChemDoc(const ChemDoc* chemDoc) override
    {
        // Gives back the held document only when its ChemDoc is the very one asked about, compared
        // by address; any other ChemDoc, or no held document, gives null.
        return document != nullptr && &document->GetChemDoc() == chemDoc ? document : nullptr;
    }
    // Counts the call and reports success through the comma operator.
    bool RequestExit() override { return ++exits, true; }
    bool BringToFront() override { return ++fronts, true; }
    // Answers from hasView without counting, so a test makes the spin fail by clearing hasView.
    bool ToggleSpin() override { return hasView; }
    void PauseSeconds(double seconds) override { pauses.push_back(seconds); }
    bool SetOption(ChemDoc* chemDoc, const std::string& name, const std::string& value) override
    {
        // Every call is recorded, even when acceptOption makes it fail, so a refused option still
        // shows up in options.
        options.push_back({chemDoc, name, value});
        return acceptOption;
    }

    struct Option {
        ChemDoc* doc;
        std::string name;
        std::string value;
    };
    CViewerDoc* document = nullptr;
    int exits = 0;
    int fronts = 0;
    bool hasView = true;
    std::vector<double> pauses;
    std::vector<Option> options;
    bool acceptOption = true;
};

class ProgramCommandsTest : public testing::Test {
protected:
    // The destructor clears the fake, so a test that calls ProgramServices::Set(nullptr) itself,
    // or the next test, never finds a pointer to a destroyed fake.
    ProgramCommandsTest() { ProgramServices::Set(&m_services); }
    ~ProgramCommandsTest() override { ProgramServices::Set(nullptr); }

    // The command a script line makes through the program's table.
    static std::unique_ptr<Command> FromLine(const std::string& line)
    {
        // Built once, on first use, by a lambda that registers the script commands, and then
        // shared by every test.
        static const CommandRegistry registry = [] {
            CommandRegistry filled;
            RegisterScriptCommands(filled);
            return filled;
        }();
        // Ownership of the created command is taken here; a line the registry cannot make a
        // command from gives null, which Make passes on.
        return std::unique_ptr<Command>(registry.CreateFromLine(line.c_str()));
    }

    template <class Made>
    static std::unique_ptr<Made> Make(const std::string& line)
    {
        std::unique_ptr<Command> command = FromLine(line);
        // If the line made a different class, the cast gives null and command still owns and
        // destroys it, so Make returns null without leaking; only on success does release hand
        // ownership to the result.
        auto* made = dynamic_cast<Made*>(command.get());
        if (made != nullptr)
            command.release();
        return std::unique_ptr<Made>(made);
    }

    FakeServices m_services;
    MoleculeIO m_io;
};

// Sets the locale for its lifetime, when the system has it.
class LocaleScope {
public:
    // Calling setlocale with null only asks for the current locale; it is copied into a string at
    // once because the next setlocale call may overwrite the returned text.
    explicit LocaleScope(const char* name) : m_old(std::setlocale(LC_ALL, nullptr))
    {
        // m_set records whether the requested locale exists; the destructor restores the old
        // locale either way.
        m_set = std::setlocale(LC_ALL, name) != nullptr;
    }
    ~LocaleScope() { std::setlocale(LC_ALL, m_old.c_str()); }
    bool IsSet() const { return m_set; }

private:
    std::string m_old;
    bool m_set = false;
};

} // namespace

TEST_F(ProgramCommandsTest, ProtocolOfEachCommand)
{
    struct Row {
        std::unique_ptr<Command> command;
        std::string name;
        int hint;
        bool undoable;
    };
    // Each row gives the name, update hint and undoability the command must report; the unnamed
    // checkpoint is the only checkpoint not undoable, and CmdSetOptions takes its name from its
    // second argument, or "Set Options" when that is null.
    Row rows[] = {
        {std::make_unique<CmdCheckpoint>("Step"), "Step", 255, true},
        {std::make_unique<CmdCheckpoint>(), "", 255, false},
        {std::make_unique<CmdExit>(), "Exit", 16, false},
        {std::make_unique<CmdPause>(1.0), "Pause", 1, false},
        {std::make_unique<CmdPopApplication>(), "Pop Application", 16, false},
        {std::make_unique<CmdSetOption>("a", "b"), "Set Option", 255, true},
        {std::make_unique<CmdSpin>(), "Spin", 1, false},
        {std::make_unique<CmdUserMessage>("hi"), "User Message", 16, false},
        {std::make_unique<CmdSetOptions>(DataModelOptions(), nullptr), "Set Options", 255, true},
        {std::make_unique<CmdSetOptions>(DataModelOptions(), "Clipping"), "Clipping", 255, true},
        {std::make_unique<CmdSetSelectCallback>(0u, true, nullptr), "Set Select Callback", 1, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.command->GetName(), row.name);
        EXPECT_EQ(row.command->GetUpdateHint(), row.hint);
        EXPECT_EQ(row.command->IsUndoable(), row.undoable);
        // Copy must give the same dynamic type, checked with typeid on the dereferenced pointers,
        // and the same name.
        const std::unique_ptr<Command> copy(row.command->Copy());
        EXPECT_EQ(typeid(*copy), typeid(*row.command));
        EXPECT_EQ(copy->GetName(), row.name);
    }
    // A named checkpoint asks for a checkpoint, while CmdSetOptions asks for none.
    EXPECT_EQ(CmdCheckpoint("Step").WantsCheckpoint(), Command::wantsCheckpoint);
    EXPECT_EQ(CmdSetOptions(DataModelOptions(), nullptr).WantsCheckpoint(), Command::noCheckpoint);
}

TEST_F(ProgramCommandsTest, SetOptionLines)
{
    struct Row {
        const char* line;
        const char* option; // null: no command
        const char* value;
    };
    // Runs of spaces and tabs become one space and trailing spaces go; single or double quotes
    // group a name or value, text after a quoted value is dropped, an unclosed quote runs to the
    // end, a missing value is empty, and a missing name makes no command.
    const Row rows[] = {
        {"setoption BackgroundColor red", "BackgroundColor", "red"},
        {"setoption   LineWidth    2.5  ", "LineWidth", "2.5"},
        {"setoption Light1 10\t20   30", "Light1", "10 20 30"},
        {"setoption \"Line Width\" 2", "Line Width", "2"},
        {"setoption 'Font'   \"Liberation Sans\" ignored", "Font", "Liberation Sans"},
        {"setoption Name 'open quote", "Name", "open quote"},
        {"setoption Alone", "Alone", ""},
        {"setoption", nullptr, nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        const std::unique_ptr<CmdSetOption> command = Make<CmdSetOption>(row.line);
        if (row.option == nullptr) {
            EXPECT_EQ(command, nullptr);
            continue;
        }
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->GetOption(), row.option);
        EXPECT_EQ(command->GetValue(), row.value);
    }
}

TEST_F(ProgramCommandsTest, SetOptionAsksThePreferencesAndNeverMerges)
{
    ChemDoc doc;
    CmdSetOption command("LineWidth", "2");
    // Do returns the fake's answer; the second call, with acceptOption false and no document,
    // still reaches the fake, with a null document, and fails.
    EXPECT_TRUE(command.Do(&doc));
    m_services.acceptOption = false;
    EXPECT_FALSE(command.Do(nullptr));
    ASSERT_EQ(m_services.options.size(), 2u);
    EXPECT_EQ(m_services.options[0].doc, &doc);
    EXPECT_EQ(m_services.options[0].name, "LineWidth");
    EXPECT_EQ(m_services.options[0].value, "2");
    EXPECT_EQ(m_services.options[1].doc, nullptr);

    CmdSetOption same("LineWidth", "3");
    // A later value for the same option is not merged: Merge refuses and the first command keeps
    // "2".
    EXPECT_FALSE(command.Merge(&same));
    EXPECT_EQ(command.GetValue(), "2");
}

TEST_F(ProgramCommandsTest, MessageLines)
{
    struct Row {
        const char* line;
        const char* text;
    };
    // Backslash-n becomes CR LF and any other backslash stays as it is, so a doubled backslash
    // before n gives one backslash and then a line break; a bare "message" gives empty text.
    const Row rows[] = {
        {"message one\\ntwo", "one\r\ntwo"},
        {"message \\n\\n", "\r\n\r\n"},
        {"message C:\\temp\\b", "C:\\temp\\b"},
        {"message ends with \\", "ends with \\"},
        {"message \\\\n", "\\\r\n"},
        {"message", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        const std::unique_ptr<CmdUserMessage> command = Make<CmdUserMessage>(row.line);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->GetText(), row.text);
    }

    std::vector<std::string> shown;
    // The hook catches the shown text; the old hook is saved and put back afterwards so later
    // tests see the usual one.
    const MessageHook old = SetMessageHook([&](const std::string& text) { shown.push_back(text); });
    EXPECT_TRUE(Make<CmdUserMessage>("message a\\nb")->Do(nullptr));
    SetMessageHook(old);
    EXPECT_EQ(shown, std::vector<std::string>{"a\r\nb"});
}

// Seconds are read in the C locale whatever the user's.
TEST_F(ProgramCommandsTest, PauseLinesUnderAGermanLocale)
{
    // Under this locale a comma is the decimal separator, yet "0,5" gives 0 and "0.5" gives 0.5;
    // text that is not a number gives 0 and negative numbers are kept.
    const LocaleScope german("de_DE.UTF-8");
    if (!german.IsSet())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed";
    struct Row {
        const char* line;
        double seconds;
    };
    const Row rows[] = {{"pause 0.5", 0.5}, {"pause 2", 2}, {"pause", 0}, {"pause 0,5", 0}, {"pause soon", 0},
                        {"pause -1", -1}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.line);
        const std::unique_ptr<CmdPause> command = Make<CmdPause>(row.line);
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->GetSeconds(), row.seconds);
        EXPECT_TRUE(command->Do(nullptr));
    }
    // Only the positive ones wait.
    EXPECT_EQ(m_services.pauses, (std::vector<double>{0.5, 2}));

    // Without the application the wait is the plain one.
    ProgramServices::Set(nullptr);
    // Timed with the steady clock, the plain wait must last the half second, with one millisecond
    // of slack.
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(Make<CmdPause>("pause 0.5")->Do(nullptr));
    const double waited = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    EXPECT_GE(waited, 0.499);
}

TEST_F(ProgramCommandsTest, ApplicationCommandsAskTheApplication)
{
    // Exit returns false even though the fake accepts it, and the count shows it was asked once.
    EXPECT_FALSE(Make<CmdExit>("exit")->Do(nullptr)); // nothing recorded or redrawn
    EXPECT_EQ(m_services.exits, 1);
    EXPECT_TRUE(Make<CmdPopApplication>("popapp")->Do(nullptr));
    EXPECT_EQ(m_services.fronts, 1);
    EXPECT_TRUE(Make<CmdSpin>("spin")->Do(nullptr));
    // With no view the fake answers false, and Spin passes that on.
    m_services.hasView = false;
    EXPECT_FALSE(Make<CmdSpin>("spin")->Do(nullptr));

    // Without the application nothing happens and no command claims it did.
    ProgramServices::Set(nullptr);
    EXPECT_FALSE(CmdExit().Do(nullptr));
    EXPECT_FALSE(CmdSpin().Do(nullptr));
    EXPECT_TRUE(CmdPopApplication().Do(nullptr));
}

TEST_F(ProgramCommandsTest, UnnamedCheckpointAddsNoUndoEntry)
{
    CViewerDoc doc(m_io);
    // The fake must return this document so the checkpoint can reach its processor from the
    // ChemDoc it is executed on.
    m_services.document = &doc;
    CmdZoom zoom(5.0f);
    ASSERT_TRUE(doc.ExecuteCommand(&zoom));
    const size_t entries = doc.GetProcessor().UndoEntries().size();
    // The last entry starts without a checkpoint, so the checks below show that the unnamed
    // checkpoint marks the existing Zoom entry rather than adding one.
    ASSERT_FALSE(doc.GetProcessor().UndoEntries().back()->HasCheckpoint());

    const std::unique_ptr<CmdCheckpoint> checkpoint = Make<CmdCheckpoint>("checkpoint");
    ASSERT_NE(checkpoint, nullptr);
    EXPECT_EQ(checkpoint->GetName(), "");
    EXPECT_TRUE(checkpoint->Execute(&doc.GetChemDoc()));
    EXPECT_EQ(doc.GetProcessor().UndoEntries().size(), entries);
    EXPECT_EQ(doc.GetProcessor().UndoName(), "Zoom");
    EXPECT_TRUE(doc.GetProcessor().UndoEntries().back()->HasCheckpoint());
}

TEST_F(ProgramCommandsTest, NamedCheckpointIsAnUndoEntryOfItsName)
{
    CViewerDoc doc(m_io);
    m_services.document = &doc;
    CmdZoom zoom(5.0f);
    ASSERT_TRUE(doc.ExecuteCommand(&zoom));

    const std::unique_ptr<CmdCheckpoint> checkpoint = Make<CmdCheckpoint>("checkpoint Before the colours");
    ASSERT_NE(checkpoint, nullptr);
    // A named checkpoint becomes an undo entry of its own, above the Zoom entry.
    EXPECT_TRUE(checkpoint->Execute(&doc.GetChemDoc()));
    EXPECT_EQ(doc.GetProcessor().UndoName(), "Before the colours");
    EXPECT_TRUE(doc.GetProcessor().UndoEntries().back()->HasCheckpoint());
    // Undoing it keeps what came before.
    ASSERT_TRUE(doc.GetProcessor().Undo());
    // 5.0f is the zoom's view size, untouched by undoing the checkpoint.
    EXPECT_EQ(doc.GetChemDoc().GetViewSize(), 5.0f);
    EXPECT_EQ(doc.GetProcessor().UndoName(), "Zoom");

    // A document the program does not hold has no history to name.
    ChemDoc loose;
    // loose is not the fake's document, so FindDocumentOfChemDoc gives null and Execute fails.
    EXPECT_FALSE(checkpoint->Execute(&loose));
}

TEST_F(ProgramCommandsTest, SetOptionsAppliesAndMergesByName)
{
    DataModelOptions options;
    options.SetBackgroundColor(Color(64, 128, 192));
    options.SetZFarAdj(3.0f);
    options.SetZNearAdj(-1.0f);
    CmdSetOptions command(options, "Clipping");
    // Without a document Do fails; with one, the background colour is applied.
    EXPECT_FALSE(command.Do(nullptr));
    ChemDoc doc;
    ASSERT_TRUE(command.Do(&doc));
    EXPECT_EQ(doc.GetBkColor(), Color(64, 128, 192));

    DataModelOptions later;
    later.SetZFarAdj(7.0f);
    later.SetZNearAdj(2.0f);
    later.SetBackgroundColor(Color(1, 0, 0));
    // Merge is refused for a different name and for a different command class, and the options
    // stay as they were, ZFarAdj still 3.
    EXPECT_FALSE(command.Merge(std::unique_ptr<Command>(new CmdSetOptions(later, "Other")).get()));
    EXPECT_FALSE(command.Merge(std::unique_ptr<Command>(new CmdSetOption("a", "b")).get()));
    EXPECT_EQ(command.GetOptions().GetZFarAdj(), 3.0f);

    // With the same name, "Clipping", the later ZFarAdj 7 and ZNearAdj 2 are taken over.
    ASSERT_TRUE(command.Merge(std::unique_ptr<Command>(new CmdSetOptions(later, "Clipping")).get()));
    EXPECT_EQ(command.GetOptions().GetZFarAdj(), 7.0f);
    EXPECT_EQ(command.GetOptions().GetZNearAdj(), 2.0f);
    // Only the clipping is taken over.
    EXPECT_EQ(command.GetOptions().GetBackgroundColor(), Color(64, 128, 192));
}

TEST_F(ProgramCommandsTest, SetOptionsUndoesAndRedoes)
{
    CViewerDoc doc(m_io);
    DataModelOptions before;
    // Starting from the document's own options checks undo against the real earlier values; only
    // view size and background change.
    doc.GetChemDoc().GetOptions(before);
    DataModelOptions options = before;
    options.SetViewSize(4.0);
    options.SetBackgroundColor(Color(10, 20, 30));
    CmdSetOptions command(options, nullptr);
    ASSERT_TRUE(doc.ExecuteCommand(&command));
    EXPECT_EQ(doc.GetProcessor().UndoName(), "Set Options");

    ASSERT_TRUE(doc.GetProcessor().Undo());
    // The options' view size is cast to float to compare it with the document's.
    EXPECT_EQ(doc.GetChemDoc().GetViewSize(), static_cast<float>(before.GetViewSize()));
    EXPECT_EQ(doc.GetChemDoc().GetBkColor(), before.GetBackgroundColor());
    ASSERT_TRUE(doc.GetProcessor().Redo());
    EXPECT_EQ(doc.GetChemDoc().GetViewSize(), 4.0f);
    EXPECT_EQ(doc.GetChemDoc().GetBkColor(), Color(10, 20, 30));
}
