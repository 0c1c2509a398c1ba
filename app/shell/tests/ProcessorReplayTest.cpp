// Every command of the catalogue run through the undo history on a read
// document: undo gives back the document as it was before, redo as the command
// left it, and a command that fails or cannot be undone leaves no entry.

#include "app/shell/CommandProcessor.h"
#include "commands/CommandCatalogue.h"
#include "commands/tests/CommandDocs.h"
#include "datamodel/molecule/Atom3d.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <tuple>
#include <vector>

using namespace Orlun_MolecularDataModel;
using CommandDocs::Selection;

namespace {

using Row = CommandCatalogue::Row;

// The program-wide atom sizes that some commands change, kept for each test.
class AtomSizeDefaults {
public:
    AtomSizeDefaults()
        : m_cpk(Atom3d::GetCPKScaleDefault()), m_ball(Atom3d::GetBallSizeDefault()),
          m_stick(Atom3d::GetStickRadiusDefault())
    {
    }
    ~AtomSizeDefaults()
    {
        Atom3d::SetCPKScaleDefault(m_cpk);
        Atom3d::SetBallSizeDefault(m_ball);
        Atom3d::SetStickRadiusDefault(m_stick);
    }

private:
    float m_cpk;
    float m_ball;
    float m_stick;
};

std::vector<std::string> BuiltClassNames()
{
    std::vector<std::string> names;
    for (const Row& row : CommandCatalogue::GetRows())
        if (row.make != nullptr)
            names.push_back(row.className);
    return names;
}

const Selection replaySelections[] = {Selection::nothing, Selection::part, Selection::all};

using ReplayCase = std::tuple<std::string, std::string, Selection>;

std::string CaseName(const testing::TestParamInfo<ReplayCase>& info)
{
    std::string file = std::get<1>(info.param);
    file = file.substr(0, file.find('.'));
    for (char& c : file)
        if (c == '-')
            c = '_';
    return std::get<0>(info.param) + "_" + file + "_" + CommandDocs::NameOf(std::get<2>(info.param));
}

// A processor whose history starts at the file's document, selected.
void Open(CommandProcessor& processor, const std::string& file, Selection selection)
{
    const std::unique_ptr<ChemDoc> read = CommandDocs::Read(file);
    std::unique_ptr<ChemDoc> copy(read->CreateCheckpoint());
    processor.GetChemDoc().RestoreCheckpoint(copy.get());
    CommandDocs::Select(processor.GetChemDoc(), selection);
    processor.Reset();
}

std::string Difference(CommandProcessor& processor, const std::string& expected)
{
    return DocumentText::FirstDifference(DocumentText::Describe(processor.GetChemDoc()), expected);
}

class ProcessorReplay : public testing::TestWithParam<ReplayCase> {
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
    const std::unique_ptr<Command> command(row->make());
    ASSERT_NE(command, nullptr);
    if (!processor.Execute(command.get(), false) || !command->IsUndoable()) {
        EXPECT_FALSE(processor.CanUndo());
        if (!command->IsUndoable()) {
            EXPECT_EQ(Difference(processor, before), "") << "a command that cannot be undone changed the document";
        }
        return;
    }
    const std::string after = DocumentText::Describe(processor.GetChemDoc());

    ASSERT_TRUE(processor.Undo()) << processor.GetReplayError();
    EXPECT_EQ(Difference(processor, before), "") << "after undo";
    EXPECT_FALSE(processor.CanUndo());
    ASSERT_TRUE(processor.Redo()) << processor.GetReplayError();
    EXPECT_EQ(Difference(processor, after), "") << "after redo";
    ASSERT_TRUE(processor.Undo()) << processor.GetReplayError();
    EXPECT_EQ(Difference(processor, before), "") << "after the second undo";
}

// A suite per file, so that the files replay in parallel.
#define REPLAY_ON(name, file)                                                                                     \
    INSTANTIATE_TEST_SUITE_P(name, ProcessorReplay,                                                              \
                             testing::Combine(testing::ValuesIn(BuiltClassNames()), testing::Values(file),       \
                                              testing::ValuesIn(replaySelections)),                              \
                             CaseName)
REPLAY_ON(On1orc, "1orc.pdb");
REPLAY_ON(On1d66, "1d66.pdb");
REPLAY_ON(OnEgfr3, "egfr-3.sdf");
