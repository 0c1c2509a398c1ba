#include "commands/CommandCatalogue.h"
#include "commands/tests/CommandDocs.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

using Row = CommandCatalogue::Row;

// A command of another class whose caller chose the display styles' caption.
class CaptionTwin : public Command {
public:
    Command* Copy() const override { return new CaptionTwin(*this); }
    bool Do(ChemDoc*) override { return true; }
    std::string GetName() const override { return "Display Style"; }
};

struct DeclaredClass {
    std::string name;
    std::string header;
    // Whether its own declaration holds a static Create, not a base's.
    bool ownCreate = false;
};

// The command classes that the library's headers declare, in their order.
std::vector<DeclaredClass> DeclaredCommandClasses()
{
    const std::filesystem::path library = std::filesystem::path(ZYL_TEST_DATA_DIR).parent_path().parent_path();
    std::vector<DeclaredClass> classes;
    for (const auto& entry : std::filesystem::directory_iterator(library)) {
        if (entry.path().extension() != ".h")
            continue;
        std::ifstream header(entry.path());
        bool inCommandClass = false;
        for (std::string line; std::getline(header, line);) {
            // "class CmdName : public ...", not a forward declaration.
            if (line.rfind("class ", 0) == 0 && line.find(':') != std::string::npos) {
                inCommandClass = line.rfind("class Cmd", 0) == 0;
                if (inCommandClass)
                    classes.push_back({line.substr(6, line.find_first_of(" :", 6) - 6), entry.path().filename()});
            } else if (line.rfind("};", 0) == 0) {
                inCommandClass = false;
            } else if (inCommandClass && line.find("static Command* Create(") != std::string::npos) {
                classes.back().ownCreate = true;
            }
        }
    }
    return classes;
}

} // namespace

// The replay test runs what the catalogue lists: a command class declared in
// the library without a row would go untested.
TEST(CommandCatalogue, EveryCommandClassOfTheLibraryHasARow)
{
    const std::vector<DeclaredClass> classes = DeclaredCommandClasses();
    for (const DeclaredClass& declared : classes)
        EXPECT_NE(CommandCatalogue::FindRow(declared.name), nullptr) << declared.name << " in " << declared.header;
    EXPECT_GT(classes.size(), 0u) << "no command class found";
}

// The script-form test and the fuzz harness build what the rows name: a class
// that declares its own Create names it in its row. One inherited from a base
// builds the base, which the script-form test tells apart.
TEST(CommandCatalogue, EveryClassWithItsOwnCreateNamesIt)
{
    int withCreate = 0;
    for (const DeclaredClass& declared : DeclaredCommandClasses()) {
        const Row* row = CommandCatalogue::FindRow(declared.name);
        if (!declared.ownCreate || row == nullptr)
            continue;
        ++withCreate;
        EXPECT_NE(row->create, nullptr) << declared.name << " in " << declared.header;
    }
    EXPECT_GT(withCreate, 0) << "no Create found";
}

TEST(CommandCatalogue, EveryBuiltClassAnswersAsItsRowSays)
{
    ChemDoc doc;
    CommandCatalogue::SampleSetting setting(doc, CommandDocs::ImportSample());
    for (const Row& row : CommandCatalogue::GetRows()) {
        SCOPED_TRACE(row.className);
        EXPECT_TRUE(std::string(row.baseName) == "Command" || CommandCatalogue::FindRow(row.baseName) != nullptr)
            << "unknown base " << row.baseName;
        // A keyword reaches a Create; a Create that none reaches serves the shell's own tools.
        if (!row.keywords.empty()) {
            EXPECT_NE(row.create, nullptr);
        }
        if (row.make == nullptr)
            continue;
        std::unique_ptr<Command> command(row.make(setting));
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->GetName(), row.caption);
        EXPECT_EQ(command->GetUpdateHint(), row.hint);
        EXPECT_EQ(command->IsUndoable(), row.undoable);
        EXPECT_EQ(command->WantsCheckpoint(), row.checkpoint);
        if (std::string(row.wait) == "always") {
            EXPECT_TRUE(command->DisplayWaitCursor(&doc));
        } else if (std::string(row.wait).empty()) {
            EXPECT_FALSE(command->DisplayWaitCursor(&doc));
        }
        EXPECT_TRUE(command->GetErrorMessage().empty());
        // The setter reports its change count, 0 before any run.
        EXPECT_EQ(command->GetResultString("\r\n"), std::string(row.className) == "CmdSetProperty" ? "0" : "");
    }
}

TEST(CommandCatalogue, ScriptFormsBuildCommandsOfTheirClass)
{
    ChemDoc doc;
    CommandCatalogue::SampleSetting setting(doc, CommandDocs::ImportSample());
    for (const Row& row : CommandCatalogue::GetRows()) {
        if (row.create == nullptr)
            continue;
        SCOPED_TRACE(row.className);
        std::unique_ptr<Command> sample(row.make(setting));
        std::unique_ptr<Command> empty(row.create(""));
        // Only the script forms with a required word build nothing from an empty line.
        if (empty == nullptr) {
            EXPECT_TRUE(std::string(row.className) == "CmdSelectByRadius" || std::string(row.className) == "CmdGroup" ||
                        std::string(row.className) == "CmdLabel" ||
                        std::string(row.className) == "CmdSproutTextString" ||
                        std::string(row.className) == "CmdSproutTextBox" ||
                        std::string(row.className) == "CmdCellParameters");
            continue;
        }
        EXPECT_EQ(typeid(*empty), typeid(*sample));
    }
}

TEST(CommandCatalogue, TheDisplayStyleRows)
{
    const struct {
        const char* className;
        const char* keyword;
    } expected[] = {{"CmdDisplayStyleAtom", "atomstyle"},
                    {"CmdDisplayStyleAminoAcidChain", "proteinstyle"},
                    {"CmdDisplayStyleNucleicAcidChain", "dnastyle"}};
    for (const auto& cls : expected) {
        const Row* row = CommandCatalogue::FindRow(cls.className);
        ASSERT_NE(row, nullptr) << cls.className;
        EXPECT_STREQ(row->baseName, "CmdDisplayStyle");
        EXPECT_STREQ(row->caption, "Display Style");
        EXPECT_EQ(row->hint, Command::updateDisplayLists);
        EXPECT_TRUE(row->undoable);
        EXPECT_EQ(row->checkpoint, Command::noCheckpoint);
        EXPECT_STREQ(row->wait, "always");
        ASSERT_EQ(row->keywords.size(), 1u);
        EXPECT_EQ(row->keywords[0], cls.keyword);
    }
    EXPECT_EQ(CommandCatalogue::FindRow("CmdNothing"), nullptr);
}

// Every display-style command absorbs every other; nothing else merges into
// them, whatever its caption.
TEST(CommandCatalogue, WhichPairsMerge)
{
    const CaptionTwin twin;
    const std::unique_ptr<ChemDoc> doc = CommandDocs::Read("egfr-3.sdf");
    CommandCatalogue::SampleSetting setting(*doc, CommandDocs::ImportSample());
    for (const Row& older : CommandCatalogue::GetRows()) {
        if (older.make == nullptr)
            continue;
        for (const Row& newer : CommandCatalogue::GetRows()) {
            if (newer.make == nullptr)
                continue;
            SCOPED_TRACE(std::string(older.className) + " absorbing " + newer.className);
            std::unique_ptr<Command> first(older.make(setting));
            std::unique_ptr<Command> second(newer.make(setting));
            const bool expected = *older.merges != '\0' && std::string(older.caption) == newer.caption;
            EXPECT_EQ(first->Merge(second.get()), expected);
        }
        std::unique_ptr<Command> first(older.make(setting));
        EXPECT_FALSE(first->Merge(&twin));
        EXPECT_FALSE(first->Merge(nullptr));
    }
}
