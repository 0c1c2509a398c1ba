// Every command of the catalogue run through the undo history on a read
// document: undo gives back the document as it was before, redo as the command
// left it, and a command that fails or cannot be undone leaves no entry.

#include "app/shell/CommandProcessor.h"
#include "commands/CommandCatalogue.h"
#include "commands/tests/CommandDocs.h"
#include "commands/tests/ReplayCases.h"
#include "tests/support/AtomSizeDefaults.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;
using CommandDocs::Selection;
using ReplayCases::ReplayCase;

namespace {

using Row = CommandCatalogue::Row;

// Collects the class name of every catalogue row that has a make function, in catalogue order;
// rows without one are skipped, so only commands the catalogue can build become test cases.
std::vector<std::string> BuiltClassNames()
{
    std::vector<std::string> names;
    for (const Row& row : CommandCatalogue::GetRows())
        if (row.make != nullptr)
            names.push_back(row.className);
    return names;
}

// A processor whose history starts at the file's document, selected.
void Open(CommandProcessor& processor, const std::string& file, Selection selection)
{
    // The document is restored from the file's read result before the selection is applied, and
    // Reset comes last, once the document and selection are both in place.
    processor.GetChemDoc().RestoreCheckpoint(&CommandDocs::ReadOnce(file));
    CommandDocs::Select(processor.GetChemDoc(), selection);
    processor.Reset();
}

std::string Difference(CommandProcessor& processor, const std::string& expected)
{
    // Gives an empty string when the described document matches the expected text, so each test
    // compares with "" and a failure prints the first difference.
    return DocumentText::FirstDifference(DocumentText::Describe(processor.GetChemDoc()), expected);
}

class ProcessorReplay : public testing::TestWithParam<ReplayCase> {
    // As a fixture member it is built before each test body runs and destroyed after it, so the
    // atom-size defaults hold for the whole test.
    AtomSizeDefaults m_defaults;
};

} // namespace

TEST_P(ProcessorReplay, UndoAndRedoGiveBackTheStatesSeen)
{
    const auto& [className, file, selection] = GetParam();
    const Row* row = CommandCatalogue::FindRow(className);
    ASSERT_NE(row, nullptr);

    CommandProcessor processor;
    Open(processor, file, selection);
    const std::string before = DocumentText::Describe(processor.GetChemDoc());
    CommandCatalogue::SampleSetting setting(processor.GetChemDoc(), CommandDocs::ImportSample());
    const std::unique_ptr<Command> command(row->make(setting));
    ASSERT_NE(command, nullptr);
    // Two cases end the test early, a failed Execute and a command that cannot be undone; both
    // must leave nothing to undo, and a command that cannot be undone must also leave the document
    // text unchanged.
    if (!processor.Execute(command.get(), false) || !command->IsUndoable()) {
        EXPECT_FALSE(processor.CanUndo());
        if (!command->IsUndoable()) {
            EXPECT_EQ(Difference(processor, before), "") << "a command that cannot be undone changed the document";
        }
        return;
    }
    const std::string after = DocumentText::Describe(processor.GetChemDoc());

    // The sequence is undo, redo, undo again; the second undo shows that the state redo restored
    // can itself be taken back to the original.
    ASSERT_TRUE(processor.Undo()) << processor.GetReplayError();
    EXPECT_EQ(Difference(processor, before), "") << "after undo";
    EXPECT_FALSE(processor.CanUndo());
    ASSERT_TRUE(processor.Redo()) << processor.GetReplayError();
    EXPECT_EQ(Difference(processor, after), "") << "after redo";
    ASSERT_TRUE(processor.Undo()) << processor.GetReplayError();
    EXPECT_EQ(Difference(processor, before), "") << "after the second undo";
}

// Each line runs the test for every built class name against one document file; the WITH forms add
// a further argument, pair or all.
ZYL_REPLAY_ON(ProcessorReplay, BuiltClassNames(), On1orc, "1orc.pdb");
ZYL_REPLAY_ON(ProcessorReplay, BuiltClassNames(), On1d66, "1d66.pdb");
ZYL_REPLAY_ON(ProcessorReplay, BuiltClassNames(), OnEgfr3, "egfr-3.sdf");
ZYL_REPLAY_WITH(ProcessorReplay, BuiltClassNames(), OnEgfr3Pair, "egfr-3.sdf", pair);
ZYL_REPLAY_WITH(ProcessorReplay, BuiltClassNames(), OnCdk2TethersQueryAll, "cdk2-tethers-query", all);
ZYL_REPLAY_WITH(ProcessorReplay, BuiltClassNames(), OnCid6830All, "CID_6830.sdf", all);
