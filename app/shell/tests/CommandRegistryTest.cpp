/*
 * Checks how the shell's command registry turns script lines into commands. Keyword lookup ignores
 * case and surrounding blanks, the displaystyle and labelstyle words pass the words after them on
 * to another keyword, and a creator receives the text from the first non-blank after its keyword.
 * A suite-wide setup fills the process-wide registry from the script command table and then adds
 * two probe keywords, so every test here sees the same registrations. Other tests check the
 * table's rows and their order, that each keyword gets the creator of its last filled row, and
 * that import and save-URL lines depend on the molecule IO hook.
 */
#include "app/shell/CmdSaveURL.h"
#include "app/shell/CommandRegistry.h"
#include "app/shell/ScriptCommandTable.h"

#include "commands/CmdDisplayStyleAminoAcidChain.h"
#include "commands/CmdDisplayStyleAtom.h"
#include "commands/CmdHide.h"
#include "commands/CmdImport.h"
#include "commands/CmdSelect.h"
#include "commands/CmdVisible.h"
#include "commands/CommandCatalogue.h"
#include "import/formats/MoleculeIO.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <typeinfo>

using Orlun_MolecularDataModel::ChemDoc;
using Orlun_MolecularDataModel::Command;
using Orlun_MolecularDataModel::MoleculeIO;

namespace {

// A minimal command that does nothing. Its value lies in its creator, which records the argument
// text the registry hands over.
class Probe : public Command {
public:
    Command* Copy() const override { return new Probe(*this); }
    bool Do(ChemDoc*) override { return true; }
    std::string GetName() const override { return "Probe"; }
};

// The arguments the probe's creator was last given.
std::string probeArgs;

// Keeps the argument text in probeArgs before making the command. Tests set probeArgs to "(not
// called)" beforehand, so an unchanged value shows the creator never ran.
Command* CreateProbe(const char* args)
{
    probeArgs = args;
    return new Probe;
}

// Makes nothing. It serves only as a second, distinct function pointer, so a creator comparison
// shows which of two registrations won.
Command* CreateOther(const char*)
{
    return nullptr;
}

class CommandRegistryTest : public testing::Test {
protected:
    // Runs once for the whole suite against the shared singleton, so these registrations stay in
    // place for every test below.
    static void SetUpTestSuite()
    {
        RegisterScriptCommands(registry());
        // These come after the table rows. Under the later-wins rule tested below, they replace
        // any table row with the same keyword.
        registry().Register("Probe", &CreateProbe);
        registry().Register("probestyle", &CreateProbe);
    }

    static CommandRegistry& registry() { return *CommandRegistry::GetCommandRegistry(); }

    // The class of the command a line makes; null when it makes none.
    static const std::type_info* ClassOf(const std::string& line)
    {
        // The unique_ptr deletes the command once its class is known. typeid of the dereferenced
        // object gives its dynamic class, not Command.
        const std::unique_ptr<Command> command(registry().CreateFromLine(line.c_str()));
        return command ? &typeid(*command) : nullptr;
    }
};

// A script line and the class it must make. A null class means the line must make no command.
struct LineCase {
    const char* line;
    const std::type_info* made;
};

} // namespace

TEST_F(CommandRegistryTest, LinesMakeTheCommandOfTheirKeyword)
{
    // Matching ignores case and leading and trailing blanks and tabs. Blank lines, unknown words
    // and a bare prefix such as "selectal" make nothing. After displaystyle, further display or
    // label words are skipped, but a second "displaystyle", a missing style word or an unknown
    // word makes nothing.
    const LineCase cases[] = {
        {"selectall", &typeid(CmdSelectAll)},
        {"SelectAll", &typeid(CmdSelectAll)},
        {" \tSELECTALL  ", &typeid(CmdSelectAll)},
        {"unselectall", &typeid(CmdUnSelectAll)},
        {"hideall", &typeid(CmdHideAll)},
        {"invisibleall", &typeid(CmdHideAll)},
        {"visibleall", &typeid(CmdVisibleAll)},
        {"", nullptr},
        {" \t \r\n", nullptr},
        {"nosuchkeyword", nullptr},
        {"selectal", nullptr},
        {"displaystyle atom stick", &typeid(CmdDisplayStyleAtom)},
        {"DisplayStyle  Atom\tStick", &typeid(CmdDisplayStyleAtom)},
        {"labelstyle atom stick", &typeid(CmdDisplayStyleAtom)},
        {"displaystyle protein ribbon", &typeid(CmdDisplayStyleAminoAcidChain)},
        {"displaystyle display label atom stick", &typeid(CmdDisplayStyleAtom)},
        {"displaystyle displaystyle atom stick", nullptr},
        {"displaystyle atom", nullptr},
        {"displaystyle", nullptr},
        {"displaystyle nosuch stick", nullptr},
    };
    for (const LineCase& lineCase : cases) {
        SCOPED_TRACE(std::string("line \"") + lineCase.line + "\"");
        const std::type_info* made = ClassOf(lineCase.line);
        // The streamed name is only evaluated when the expectation fails, which is when made is
        // non-null. The message then names the class that was wrongly made.
        if (lineCase.made == nullptr)
            EXPECT_EQ(made, nullptr) << made->name();
        else
            EXPECT_TRUE(made != nullptr && *made == *lineCase.made);
    }
    // A null line must give null rather than be read.
    EXPECT_EQ(registry().CreateFromLine(nullptr), nullptr);
}

TEST_F(CommandRegistryTest, ArgumentsStartAtTheFirstNonBlankAfterTheKeyword)
{
    const struct {
        const char* line;
        const char* args;
    } cases[] = {
        {"probe", ""},
        {"PROBE   ", ""},
        {"  probe \t a  b ", "a  b "},
        {"displaystyle probe x  y", "x  y"},
        {"labelstyle probe ", ""},
        {"displaystyle   probe\tx", "x"},
    };
    for (const auto& lineCase : cases) {
        SCOPED_TRACE(lineCase.line);
        // Reset for each case, so text left by the previous case cannot pass for this one.
        probeArgs = "(not called)";
        const std::unique_ptr<Command> command(registry().CreateFromLine(lineCase.line));
        EXPECT_NE(command, nullptr);
        EXPECT_EQ(probeArgs, lineCase.args);
    }
    // One word only names "Style" + the word, never the word's own style.
    probeArgs = "(not called)";
    // With no word after the style word no creator runs. The null result also means nothing is
    // left to delete.
    EXPECT_EQ(registry().CreateFromLine("displaystyle probe"), nullptr);
    EXPECT_EQ(probeArgs, "(not called)");
}

// Every word but the last two names the dispatcher again: the line is unwound
// without a call per word.
TEST_F(CommandRegistryTest, LongDispatcherLineMakesOneCommand)
{
    // The line has 50,000 "display " and 50,000 "label " words, about 700,000 characters. It
    // checks that the whole chain still ends in a single CmdDisplayStyleAtom.
    std::string line = "displaystyle ";
    for (int word = 0; word < 100000; ++word)
        line += word % 2 == 0 ? "display " : "label ";
    line += "atom stick";
    const std::unique_ptr<Command> command(registry().CreateFromLine(line.c_str()));
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(typeid(*command), typeid(CmdDisplayStyleAtom));
}

TEST_F(CommandRegistryTest, LaterRegistrationOfAKeywordWinsWhateverItsCase)
{
    // A local registry, separate from the singleton, so these registrations reach no other test.
    CommandRegistry own;
    own.Register("Label", &CreateProbe);
    // Same keyword in another case: lookups compare without case, so this registration replaces
    // the first. Both "label" and "lAbEl" then give CreateOther, and CreateByName returns its
    // null.
    own.Register("LABEL", &CreateOther);
    EXPECT_EQ(own.GetCreator("label"), &CreateOther);
    EXPECT_EQ(own.GetCreator("lAbEl"), &CreateOther);
    EXPECT_EQ(own.CreateByName("label", ""), nullptr);
    EXPECT_EQ(own.GetCreator("unknown"), nullptr);
}

TEST_F(CommandRegistryTest, TableHoldsItsRowsInOrder)
{
    const auto& rows = ScriptCommandRows();
    // 68 rows but only 67 distinct keywords. The one repeated keyword is "label", checked below.
    EXPECT_EQ(rows.size(), 68u);
    std::set<std::string> keywords;
    for (const ScriptCommandRow& row : rows) {
        // Each table keyword must already be in the form ToKeyword produces, or registry lookups
        // of the normalised line would miss it.
        EXPECT_EQ(CommandRegistry::ToKeyword(row.keyword), row.keyword);
        keywords.insert(row.keyword);
    }
    EXPECT_EQ(keywords.size(), 67u);
    EXPECT_STREQ(rows.front().keyword, "load");
    EXPECT_STREQ(rows.back().keyword, "checkpoint");
    // "label" twice: the label command's row comes last and wins.
    std::vector<std::string> labelClasses;
    for (const ScriptCommandRow& row : rows)
        if (std::string(row.keyword) == "label")
            labelClasses.push_back(row.className);
    EXPECT_EQ(labelClasses, (std::vector<std::string>{"CmdSetLabel", "CmdLabel"}));
}

// Of a keyword registered twice ("label") the later row wins; an empty row
// registers nothing.
TEST_F(CommandRegistryTest, EveryKeywordHasTheCreatorOfItsLastFilledRow)
{
    const auto& rows = ScriptCommandRows();
    for (const ScriptCommandRow& row : rows) {
        // Searches from the back for the last row with the same keyword and a creator. With no
        // such row, the registry must give null for that keyword. For "label" this is the CmdLabel
        // row, not the earlier CmdSetLabel one.
        const auto last = std::find_if(rows.rbegin(), rows.rend(), [&](const ScriptCommandRow& other) {
            return std::string(other.keyword) == row.keyword && other.creator != nullptr;
        });
        EXPECT_EQ(registry().GetCreator(row.keyword), last != rows.rend() ? last->creator : nullptr) << row.keyword;
    }
}

TEST_F(CommandRegistryTest, ImportKeywordsMakeNothingWithoutTheApplicationsFormats)
{
    // With no hook the import keywords are still registered, but their creators make nothing.
    SetMoleculeIOHook(nullptr);
    for (const char* line : {"load a.pdb", "open a.pdb", "pastefrom a.pdb", "loadurl http://localhost/a.pdb"}) {
        SCOPED_TRACE(line);
        // The keyword is the text before the first space, for example "loadurl".
        EXPECT_NE(registry().GetCreator(std::string(line, std::string(line).find(' '))), nullptr);
        EXPECT_EQ(registry().CreateFromLine(line), nullptr);
    }
    // Static locals let capture-free lambdas return them, and they outlive the hook. A hook that
    // yields a null pointer also makes nothing.
    static const MoleculeIO* noFormats = nullptr;
    SetMoleculeIOHook([] { return noFormats; });
    EXPECT_EQ(registry().CreateFromLine("load a.pdb"), nullptr);
    // A default-constructed MoleculeIO is enough for each import keyword to make a CmdImport.
    static const MoleculeIO formats;
    SetMoleculeIOHook([] { return &formats; });
    for (const char* line : {"load a.pdb", "open a.pdb", "pastefrom a.pdb", "loadurl http://localhost/a.pdb"}) {
        SCOPED_TRACE(line);
        std::unique_ptr<Command> command(registry().CreateFromLine(line));
        EXPECT_NE(dynamic_cast<CmdImport*>(command.get()), nullptr);
    }
    // saveurl keeps the text after its keyword as the URL, and it makes nothing once the hook is
    // removed again.
    std::unique_ptr<Command> save(registry().CreateFromLine("saveurl ftp://host/a.pdb"));
    ASSERT_NE(dynamic_cast<CmdSaveURL*>(save.get()), nullptr);
    EXPECT_EQ(static_cast<CmdSaveURL*>(save.get())->GetURL(), "ftp://host/a.pdb");
    // Removed again so the hook does not outlast this test.
    SetMoleculeIOHook(nullptr);
    EXPECT_EQ(registry().CreateFromLine("saveurl ftp://host/a.pdb"), nullptr);
}

// A library row and the catalogue's row of its class name the same creator,
// and every keyword of the catalogue is registered.
TEST_F(CommandRegistryTest, LibraryRowsMakeTheCatalogueClassOfTheirKeyword)
{
    // Classes the program makes with creators of its own, plus "" for rows without a class. Their
    // rows are not compared with the catalogue.
    const std::set<std::string> programClasses = {"",          "CmdImport",         "CmdSaveURL",   "CmdCheckpoint",
                                                  "CmdExit",   "CmdExportMolecule", "CmdPause",     "CmdPopApplication",
                                                  "CmdSpin",   "CmdSetOption",      "CmdUserMessage",
                                                  "CmdSetSelectCallback"};
    int libraryRows = 0;
    for (const ScriptCommandRow& row : ScriptCommandRows()) {
        if (row.creator == nullptr || programClasses.count(row.className) != 0)
            continue;
        SCOPED_TRACE(row.keyword);
        ++libraryRows;
        const CommandCatalogue::Row* catalogueRow = CommandCatalogue::FindRow(row.className);
        ASSERT_NE(catalogueRow, nullptr) << row.className;
        EXPECT_EQ(row.creator, catalogueRow->create);
        EXPECT_NE(std::find(catalogueRow->keywords.begin(), catalogueRow->keywords.end(), row.keyword),
                  catalogueRow->keywords.end());
    }
    // Guards against the loop passing because every row was skipped.
    EXPECT_GT(libraryRows, 0);
    // The program makes its imports with its own formats.
    for (const CommandCatalogue::Row& catalogueRow : CommandCatalogue::GetRows()) {
        // A program class needs only some registered creator, since it need not be the
        // catalogue's.
        if (programClasses.count(catalogueRow.className) != 0) {
            for (const std::string& keyword : catalogueRow.keywords)
                EXPECT_NE(registry().GetCreator(keyword), nullptr) << keyword;
            continue;
        }
        // Every other catalogue keyword must map to exactly the catalogue's creator, including
        // keywords that no table row names.
        for (const std::string& keyword : catalogueRow.keywords)
            EXPECT_EQ(registry().GetCreator(keyword), catalogueRow.create) << keyword;
    }
}
