// Every command of the catalogue is run, then replayed as undo and redo replay
// it: from the state it met, its stored copy and that copy's copy must give
// the same document. A run that fails, or cannot be undone, must leave the
// stored bytes of its document as they were.

#include "commands/CommandCatalogue.h"
#include "commands/tests/CommandDocs.h"
#include "commands/tests/ReplayCases.h"
#include "tests/support/AtomSizeDefaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;
using CommandDocs::Selection;
using ReplayCases::ReplayCase;

namespace {

using Row = CommandCatalogue::Row;
using Setting = CommandCatalogue::SampleSetting;

// 1d66.pdb names its DNA as current files do, the copy as older files did.
const std::vector<std::string> replayFiles = {"1orc.pdb", "1d66.pdb", "1d66-old-names.pdb", "egfr-3.sdf"};

// A document of a file, selected, with a checkpoint of that state.
struct Start {
    std::unique_ptr<ChemDoc> doc;
    std::unique_ptr<ChemDoc> before;
    ArchiveBytes::Bytes bytes;
    std::string text;

    Start(const std::string& file, Selection selection) : doc(CommandDocs::Read(file))
    {
        CommandDocs::Select(*doc, selection);
        before.reset(doc->CreateCheckpoint());
        bytes = CommandDocs::Bytes(*doc);
        text = DocumentText::Describe(*doc);
    }
    void Restore() { doc->RestoreCheckpoint(before.get()); }
};

// Runs stored on the state before and expects the document after, its
// numbers within tolerance; a command that wants a checkpoint may fail
// instead, leaving the state before.
void ExpectReplay(Start& start, Command& stored, const std::string& after, const char* what, double tolerance = 0.0)
{
    start.Restore();
    const bool ran = stored.Do(start.doc.get());
    const std::string replayed = DocumentText::Describe(*start.doc);
    if (!ran && stored.WantsCheckpoint() == Command::wantsCheckpoint) {
        EXPECT_EQ(DocumentText::FirstDifference(replayed, start.text), "")
            << what << " failed and changed the document";
        return;
    }
    EXPECT_TRUE(ran) << what;
    if (tolerance == 0.0) {
        EXPECT_EQ(DocumentText::FirstDifference(replayed, after), "") << what << " gave another document";
    } else {
        EXPECT_TRUE(DocumentText::SameWithin(replayed, after, tolerance))
            << what << " gave another document:\n" << DocumentText::FirstDifference(replayed, after);
    }
}

std::vector<const Row*> BuiltRows()
{
    std::vector<const Row*> rows;
    for (const Row& row : CommandCatalogue::GetRows())
        if (row.make != nullptr)
            rows.push_back(&row);
    return rows;
}

bool IsBaseOfAnotherRow(const std::string& className)
{
    for (const Row& row : CommandCatalogue::GetRows())
        if (className == row.baseName)
            return true;
    return false;
}

std::vector<std::string> ClassNames()
{
    std::vector<std::string> names;
    for (const Row& row : CommandCatalogue::GetRows())
        names.push_back(row.className);
    return names;
}

class CommandReplay : public testing::TestWithParam<ReplayCase> {
    AtomSizeDefaults m_defaults;
};

} // namespace

TEST_P(CommandReplay, StoredCopyReplaysTheRun)
{
    const auto& [className, file, selection] = GetParam();
    const Row* row = CommandCatalogue::FindRow(className);
    ASSERT_NE(row, nullptr);
    if (row->make == nullptr && IsBaseOfAnotherRow(className))
        GTEST_SKIP() << "an intermediate base, never built";
    ASSERT_NE(row->make, nullptr) << className << " has no sample";

    Start start(file, selection);
    Setting setting(*start.doc, CommandDocs::ImportSample());
    std::unique_ptr<Command> command(row->make(setting));
    ASSERT_NE(command, nullptr);
    // The same document: its stored bytes must not change.
    if (!command->Do(start.doc.get())) {
        EXPECT_TRUE(CommandDocs::Bytes(*start.doc) == start.bytes) << "a failing run changed the document";
        return;
    }
    if (!command->IsUndoable()) {
        EXPECT_TRUE(CommandDocs::Bytes(*start.doc) == start.bytes)
            << "a command that cannot be undone changed the document";
        return;
    }
    const std::string after = DocumentText::Describe(*start.doc);
    std::unique_ptr<Command> stored(command->Copy());
    ASSERT_NE(stored, nullptr);
    if (stored->WantsCheckpoint() == Command::wantsCheckpoint) {
        // The checkpoint holds the state after the command.
        std::unique_ptr<ChemDoc> checkpoint(start.doc->CreateCheckpoint());
        EXPECT_TRUE(DocumentText::Describe(*checkpoint) == after);
    }
    ExpectReplay(start, *stored, after, "the stored copy");
    std::unique_ptr<Command> again(stored->Copy());
    ASSERT_NE(again, nullptr);
    ExpectReplay(start, *again, after, "the copy of the stored copy");
}

ZYL_REPLAY_ON(CommandReplay, ClassNames(), On1orc, "1orc.pdb");
ZYL_REPLAY_ON(CommandReplay, ClassNames(), On1d66, "1d66.pdb");
ZYL_REPLAY_ON(CommandReplay, ClassNames(), On1d66OldNames, "1d66-old-names.pdb");
ZYL_REPLAY_ON(CommandReplay, ClassNames(), OnEgfr3, "egfr-3.sdf");
// 1hpv is as large as 1orc: whole-document runs only, to spare test time.
ZYL_REPLAY_WITH(CommandReplay, ClassNames(), On1hpvNothing, "1hpv.pdb", nothing);
// Its surfaces are rebuilt at every checkpoint: whole-document runs only.
ZYL_REPLAY_WITH(CommandReplay, ClassNames(), OnCellAnnotationsSurfacesNothing, "cell-annotations-surfaces", nothing);
ZYL_REPLAY_ON(CommandReplay, ClassNames(), OnCdk2TethersQuery, "cdk2-tethers-query");
// Two atoms of two molecules: tethers, fusing, features and distances.
ZYL_REPLAY_WITH(CommandReplay, ClassNames(), OnEgfr3Pair, "egfr-3.sdf", pair);
ZYL_REPLAY_WITH(CommandReplay, ClassNames(), OnCdk2TethersQueryPair, "cdk2-tethers-query", pair);
// Stereocentres, which the other files lack.
ZYL_REPLAY_WITH(CommandReplay, ClassNames(), OnCid6830All, "CID_6830.sdf", all);

// The processor merges a newer command into the older one's stored copy; that
// copy then replays both runs. Positions are floats: a merged turn of atoms
// rounds apart from its steps.
TEST(CommandReplayMerged, MergedPairsReplayBothRuns)
{
    AtomSizeDefaults defaults;
    const std::vector<const Row*> rows = BuiltRows();
    const std::vector<std::string> turningAtoms = {"CmdRotateSelection", "CmdTorsion"};
    for (const std::string& file : replayFiles) {
        Start start(file, Selection::nothing);
        for (const Row* older : rows) {
            for (const Row* newer : rows) {
                SCOPED_TRACE(file + ": " + older->className + " then " + newer->className);
                Setting setting(*start.doc, CommandDocs::ImportSample());
                std::unique_ptr<Command> first(older->make(setting));
                std::unique_ptr<Command> second(newer->make(setting));
                std::unique_ptr<Command> stored(first->Copy());
                if (!stored->Merge(second.get()))
                    continue;
                // A drag step removes the step before it, so the merged entry
                // replays as the last step alone; the sketch tests cover drags.
                if (std::string(older->merges).find("drag") != std::string::npos)
                    continue;
                ASSERT_TRUE(first->Do(start.doc.get()));
                ASSERT_TRUE(second->Do(start.doc.get()));
                const std::string after = DocumentText::Describe(*start.doc);
                const bool turns =
                    std::find(turningAtoms.begin(), turningAtoms.end(), older->className) != turningAtoms.end();
                const double tolerance = turns ? 1e-4 : 0.0;
                ExpectReplay(start, *stored, after, "the merged copy", tolerance);
                std::unique_ptr<Command> again(stored->Copy());
                ExpectReplay(start, *again, after, "the copy of the merged copy", tolerance);
                start.Restore();
            }
        }
    }
}

// A merged command keeps its sub-commands; a newer command that has
// sub-commands of its own (a whole sheet) replays them too.
TEST(CommandReplayMerged, MergingASheetReplaysItsPages)
{
    AtomSizeDefaults defaults;
    const Row* rows[] = {CommandCatalogue::FindRow("CmdDisplayStyleAminoAcidChain"),
                         CommandCatalogue::FindRow("CmdDisplayStyleAtom"),
                         CommandCatalogue::FindRow("CmdDisplayStyleNucleicAcidChain")};
    for (const Row* row : rows)
        ASSERT_NE(row, nullptr);
    Start start("1d66.pdb", Selection::nothing);
    Setting setting(*start.doc, CommandDocs::ImportSample());
    std::unique_ptr<Command> first(rows[0]->make(setting));
    std::unique_ptr<Command> sheet(rows[1]->make(setting));
    std::unique_ptr<Command> page(rows[2]->make(setting));
    ASSERT_TRUE(sheet->Merge(page.get()));
    ASSERT_TRUE(first->Do(start.doc.get()));
    ASSERT_TRUE(sheet->Do(start.doc.get()));
    const std::string after = DocumentText::Describe(*start.doc);
    std::unique_ptr<Command> stored(first->Copy());
    ASSERT_TRUE(stored->Merge(sheet.get()));
    ExpectReplay(start, *stored, after, "the merged copy");
}

namespace {

// Whether the row's sample, made for a document of the replays under some
// selection, runs and, when it can be undone, changes it. One that cannot be
// undone answers, writes or sets a program-wide value instead.
bool ReachesItsWorkingPath(const Row& row)
{
    const std::vector<std::string> files = {"egfr-3.sdf",   "cdk2-tethers-query", "CID_6830.sdf",
                                            "1orc.pdb",     "1d66.pdb",           "cell-annotations-surfaces"};
    for (const std::string& file : files) {
        for (const Selection selection : {Selection::nothing, Selection::all, Selection::part, Selection::pair}) {
            ChemDoc doc;
            doc.RestoreCheckpoint(&CommandDocs::ReadOnce(file));
            CommandDocs::Select(doc, selection);
            const std::string before = DocumentText::Describe(doc);
            Setting setting(doc, CommandDocs::ImportSample());
            const std::unique_ptr<Command> command(row.make(setting));
            if (command->Do(&doc) && (!command->IsUndoable() || DocumentText::Describe(doc) != before))
                return true;
        }
    }
    return false;
}

} // namespace

// The replays above check real changes: every sample reaches its command's
// working path on some document, but for the classes whose run changes
// nothing.
TEST(CommandReplayWorkingPath, EverySampleReachesIt)
{
    AtomSizeDefaults defaults;
    const std::vector<std::string> changingNothing = {"CmdSetGrid", "CmdEditTextBox", "CmdEditTextString"};
    for (const Row* row : BuiltRows()) {
        const bool changesNothing =
            std::find(changingNothing.begin(), changingNothing.end(), row->className) != changingNothing.end();
        EXPECT_NE(ReachesItsWorkingPath(*row), changesNothing)
            << row->className << (changesNothing ? " changed a document" : " changed no document");
    }
}
