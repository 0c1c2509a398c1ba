// The undo history on a real document with fake commands: each moves one
// counter (the label of the root's first child) by a step, so that a document
// state is one integer.

#include "app/shell/CommandProcessor.h"

#include "datamodel/objects/Command.h"
#include "datamodel/objects/Object.h"
#include "datamodel/objects/TreeRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// The first call on an empty root creates an object labelled "0", so every document starts at 0;
// the counter is then always child 0.
Object* Counter(ChemDoc& doc)
{
    TreeRoot* root = doc.GetTreeRoot();
    if (root->GetNumChildren() == 0)
        (new Object(root))->SetLabel("0");
    return static_cast<Object*>(root->GetChild(0));
}

// A document state reads as one integer: the counter's label parsed with stol.
long Value(CommandProcessor& processor)
{
    return std::stol(Counter(processor.GetChemDoc())->GetLabel());
}

// The defaults give a plain step: mergeable, undoable and not asking for a checkpoint.
struct Options {
    bool mergeable = true;
    bool undoable = true;
    bool wantsCheckpoint = false;
};

// Adds its step to the counter. Runs are counted over all copies; the run
// numbered failAt (from 1) fails.
class StepCommand : public Command {
public:
    // Copies share m_runs through the shared_ptr, so a replayed copy counts with the original.
    // With failAt 0 no run fails, because the first increment gives 1.
    StepCommand(long step, Options options, std::shared_ptr<int> runs = std::make_shared<int>(0), int failAt = 0)
        : m_step(step), m_options(options), m_runs(std::move(runs)), m_failAt(failAt)
    {
    }

    Command* Copy() const override { return new StepCommand(*this); }
    bool Do(ChemDoc* doc) override
    {
        // For example, failAt 2 lets the first Do pass, fails the second run with "step failed"
        // and leaves the counter untouched, then passes again from the third.
        if (++*m_runs == m_failAt) {
            SetErrorMessage("step failed");
            return false;
        }
        Object* counter = Counter(*doc);
        counter->SetLabel(std::to_string(std::stol(counter->GetLabel()) + m_step));
        return true;
    }
    // The "Import" name marks the checkpoint-wanting commands, which RedoName shows in a test.
    std::string GetName() const override { return m_options.wantsCheckpoint ? "Import" : "Step"; }
    bool IsUndoable() const override { return m_options.undoable; }
    HowBadly WantsCheckpoint() const override { return m_options.wantsCheckpoint ? wantsCheckpoint : noCheckpoint; }
    // Only two mergeable StepCommands merge, and the other's step is added to this one's: a step
    // of 1 that takes a merged 4 then adds 5 when replayed.
    bool Merge(const Command* other) override
    {
        const auto* step = dynamic_cast<const StepCommand*>(other);
        if (!m_options.mergeable || step == nullptr || !step->m_options.mergeable)
            return false;
        m_step += step->m_step;
        return true;
    }

private:
    long m_step;
    Options m_options;
    std::shared_ptr<int> m_runs;
    int m_failAt;
};

// The command lives on the stack and is gone when Step returns, so any later undo or redo must
// work from what Execute kept.
bool Step(CommandProcessor& processor, long step, bool merge = false, Options options = {})
{
    StepCommand command(step, options);
    return processor.Execute(&command, merge);
}

// Counts the undo entries that carry a document checkpoint.
size_t Checkpoints(const CommandProcessor& processor)
{
    size_t count = 0;
    for (const auto& entry : processor.UndoEntries())
        count += entry->HasCheckpoint() ? 1 : 0;
    return count;
}

} // namespace

TEST(CommandProcessor, AFreshDocumentHasNothingToUndo)
{
    CommandProcessor processor;
    EXPECT_FALSE(processor.CanUndo());
    EXPECT_FALSE(processor.CanRedo());
    EXPECT_FALSE(processor.Undo());
    EXPECT_FALSE(processor.Redo());
    // Before any command the menu texts have an empty name between the verb and the shortcut, and
    // Undo is disabled.
    EXPECT_EQ(processor.UndoItem().text, "&Undo \tCtrl+Z");
    EXPECT_FALSE(processor.UndoItem().enabled);
    EXPECT_EQ(processor.RedoItem().text, "&Redo \tCtrl+Y");

    ASSERT_TRUE(Step(processor, 3));
    EXPECT_EQ(processor.UndoItem().text, "&Undo Step\tCtrl+Z");
    EXPECT_TRUE(processor.UndoItem().enabled);
    ASSERT_TRUE(processor.Undo());
    EXPECT_EQ(processor.RedoItem().text, "&Redo Step\tCtrl+Y");
    EXPECT_TRUE(processor.RedoItem().enabled);
    EXPECT_FALSE(processor.UndoItem().enabled);
}

TEST(CommandProcessor, TheFifteenthEntryIsACheckpointAndUndoingTheNextReplaysNothing)
{
    CommandProcessor processor;
    auto runs = std::make_shared<int>(0);
    // Steps 1 to 16 all share one run counter, so replays can be counted.
    for (int i = 1; i <= 16; ++i) {
        StepCommand command(i, {}, runs);
        ASSERT_TRUE(processor.Execute(&command, false));
    }
    const auto& entries = processor.UndoEntries();
    // The 17 entries are the starting entry plus one for each of the 16 commands; entries[15], the
    // fifteenth command's entry, and the starting entry are the two checkpoints.
    ASSERT_EQ(entries.size(), 17u);
    EXPECT_TRUE(entries[15]->HasCheckpoint());
    EXPECT_EQ(Checkpoints(processor), 2u);
    const int before = *runs;
    ASSERT_TRUE(processor.Undo());
    EXPECT_EQ(*runs, before);
    // Undoing the sixteenth command restores the fifteenth command's checkpoint with no replay:
    // 1+2+...+15 = 120.
    EXPECT_EQ(Value(processor), 15 * 16 / 2);
    // Undoing further replays from the empty document's checkpoint.
    ASSERT_TRUE(processor.Undo());
    // The next Undo replays commands 1 to 14 from the starting checkpoint: 14 runs, giving 105.
    EXPECT_EQ(*runs, before + 14);
    EXPECT_EQ(Value(processor), 14 * 15 / 2);
}

TEST(CommandProcessor, TrimmingKeepsAtMostThreeCheckpoints)
{
    CommandProcessor processor;
    for (int i = 0; i < 1000; ++i)
        ASSERT_TRUE(Step(processor, 1));
    // After 1000 steps the history is trimmed to at most three checkpoints and 3 intervals of
    // entries, and the oldest entry left carries a checkpoint to replay from.
    EXPECT_LE(Checkpoints(processor), 3u);
    EXPECT_LE(processor.UndoEntries().size(), 3u * CommandProcessor::interval + 1);
    EXPECT_TRUE(processor.UndoEntries().front()->HasCheckpoint());
    int undone = 0;
    while (processor.Undo())
        ++undone;
    // Undo runs until the trimmed history is used up; the value left must be 1000 minus the number
    // of undos, and there must be at least one interval of them.
    EXPECT_EQ(Value(processor), 1000 - undone);
    EXPECT_GE(undone, CommandProcessor::interval);
}

TEST(CommandProcessor, ResetLeavesOneCheckpointOfTheOpenedState)
{
    CommandProcessor processor;
    for (int i = 0; i < 5; ++i)
        ASSERT_TRUE(Step(processor, 2));
    ASSERT_TRUE(processor.Undo());
    // The label is changed outside the processor, as opening a file would; Reset must keep this
    // state of 100 as its one entry and clear both lists.
    Counter(processor.GetChemDoc())->SetLabel("100"); // a document opened
    processor.Reset();
    ASSERT_EQ(processor.UndoEntries().size(), 1u);
    EXPECT_TRUE(processor.UndoEntries().front()->HasCheckpoint());
    EXPECT_FALSE(processor.CanUndo());
    EXPECT_FALSE(processor.CanRedo());
    ASSERT_TRUE(Step(processor, 1));
    ASSERT_TRUE(processor.Undo());
    EXPECT_EQ(Value(processor), 100);
}

TEST(CommandProcessor, CommandsThatAreNotUndoableOrFailLeaveBothLists)
{
    CommandProcessor processor;
    ASSERT_TRUE(Step(processor, 1));
    ASSERT_TRUE(Step(processor, 2));
    ASSERT_TRUE(processor.Undo());
    // A step that is not undoable, here with step 0, does not clear the redo list.
    ASSERT_TRUE(Step(processor, 0, false, {.undoable = false}));
    EXPECT_TRUE(processor.CanRedo());
    // failAt 1 makes the very first run fail. Execute returns false and leaves the two undo
    // entries and the redo list as they were.
    StepCommand failing(5, {}, std::make_shared<int>(0), 1);
    EXPECT_FALSE(processor.Execute(&failing, false));
    EXPECT_TRUE(processor.CanRedo());
    EXPECT_EQ(processor.UndoEntries().size(), 2u);
    ASSERT_TRUE(processor.Redo());
    // The redo replays step 2 on top of 1, giving 3.
    EXPECT_EQ(Value(processor), 3);
}

TEST(CommandProcessor, MergedCommandsAddNoEntryAndKeepTheRedoList)
{
    CommandProcessor processor;
    ASSERT_TRUE(Step(processor, 1));
    ASSERT_TRUE(Step(processor, 10));
    ASSERT_TRUE(processor.Undo());
    // The step of 4 merges into the entry of step 1 even though step 10 is waiting to be redone:
    // the entry count stays 2, Undo gives 0 and Redo gives 1+4 = 5.
    ASSERT_TRUE(Step(processor, 4, true));
    EXPECT_EQ(processor.UndoEntries().size(), 2u);
    EXPECT_TRUE(processor.CanRedo());
    ASSERT_TRUE(processor.Undo());
    EXPECT_EQ(Value(processor), 0);
    ASSERT_TRUE(processor.Redo());
    EXPECT_EQ(Value(processor), 5);
}

// Merges into the entry that carries the interval checkpoint: the checkpoint
// holds the state after its own command, the merged steps come after it.
TEST(CommandProcessor, MergesIntoACheckpointEntryReplayOnce)
{
    // Both 2 and 40 merges are tried, so the result does not depend on how many steps are folded
    // into the checkpoint entry.
    for (int merges : {2, 40}) {
        SCOPED_TRACE(merges);
        CommandProcessor processor;
        for (int i = 0; i < CommandProcessor::interval; ++i)
            ASSERT_TRUE(Step(processor, 1));
        ASSERT_TRUE(processor.UndoEntries().back()->HasCheckpoint());
        for (int i = 0; i < merges; ++i)
            ASSERT_TRUE(Step(processor, 100, true));
        // interval steps of 1 and then every merged 100; the entry count stays at interval + 1.
        const long now = CommandProcessor::interval + 100L * merges;
        EXPECT_EQ(Value(processor), now);
        EXPECT_EQ(processor.UndoEntries().size(), CommandProcessor::interval + 1u);
        ASSERT_TRUE(Step(processor, 1000));
        // Undoing step 1000 must come back to the merged value, and undoing the merged entry
        // removes its own step and all the merges together, giving interval - 1.
        ASSERT_TRUE(processor.Undo());
        EXPECT_EQ(Value(processor), now);
        ASSERT_TRUE(processor.Undo());
        EXPECT_EQ(Value(processor), CommandProcessor::interval - 1);
        ASSERT_TRUE(processor.Redo());
        EXPECT_EQ(Value(processor), now);
    }
}

TEST(CommandProcessor, ACheckpointTakenOnAReplacedEntryHoldsItsCommand)
{
    CommandProcessor processor;
    for (int i = 0; i < CommandProcessor::interval; ++i)
        ASSERT_TRUE(Step(processor, 1));
    ASSERT_TRUE(Step(processor, 100, true));
    // A merged step marks the checkpoint entry as replaced; CheckpointNow takes a fresh
    // checkpoint, and that mark is cleared.
    ASSERT_TRUE(processor.UndoEntries().back()->IsReplaced());
    processor.CheckpointNow();
    EXPECT_FALSE(processor.UndoEntries().back()->IsReplaced());
    ASSERT_TRUE(Step(processor, 1000));
    ASSERT_TRUE(processor.Undo());
    // 115 is the interval's steps of 1 plus the merged 100, restored from the fresh checkpoint.
    EXPECT_EQ(Value(processor), 115);

    // Reset keeps a checkpoint only when it needs no command after it.
    ASSERT_TRUE(Step(processor, 7, true));
    ASSERT_TRUE(Step(processor, 1000));
    ASSERT_TRUE(processor.Undo());
    ASSERT_TRUE(Step(processor, 5, true));
    processor.Reset();
    ASSERT_TRUE(Step(processor, 1));
    ASSERT_TRUE(processor.Undo());
    EXPECT_EQ(Value(processor), 127);
}

TEST(CommandProcessor, ACommandWantingACheckpointIsUndoneByTheOneBefore)
{
    CommandProcessor processor;
    ASSERT_TRUE(Step(processor, 1));
    // The Import step is not mergeable and asks for a checkpoint; with the starting entry that
    // makes two checkpoints.
    ASSERT_TRUE(Step(processor, 50, false, {.mergeable = false, .wantsCheckpoint = true}));
    ASSERT_TRUE(Step(processor, 2));
    EXPECT_EQ(Checkpoints(processor), 2u);
    ASSERT_TRUE(processor.Undo());
    EXPECT_EQ(Value(processor), 51);
    ASSERT_TRUE(processor.Undo());
    EXPECT_EQ(processor.RedoName(), "Import");
    // Undoing Import restores the state before it, 1, and Import becomes the next command to redo.
    EXPECT_EQ(Value(processor), 1);
    ASSERT_TRUE(processor.Redo());
    ASSERT_TRUE(processor.Redo());
    // Two redos replay 50 and then 2 on top of 1, giving 53.
    EXPECT_EQ(Value(processor), 53);
}

// Opening a document or pasting into it copies nothing more: the checkpoint
// of the state now is copied when a command next runs.
TEST(CommandProcessor, TheCheckpointOfTheStateNowIsCopiedWhenACommandRuns)
{
    CommandProcessor processor;
    TreeRoot* root = processor.GetChemDoc().GetTreeRoot();
    // The counter is set to 100 and 99 more objects are added, so the root holds 100 children in
    // all.
    Counter(processor.GetChemDoc())->SetLabel("100"); // a document opened
    for (int i = 0; i < 99; ++i)
        new Object(root);
    const size_t objects = Base::GetNumObjects();
    processor.Reset();
    // Base::GetNumObjects gives the count of live objects; Reset copies nothing, so the count does
    // not change.
    EXPECT_EQ(Base::GetNumObjects(), objects);
    ASSERT_TRUE(Step(processor, 5, false, {.mergeable = false, .wantsCheckpoint = true}));
    // Running the command copies the state once: at least the 100 children are added, and fewer
    // than 200, so there is no second copy.
    EXPECT_GE(Base::GetNumObjects(), objects + 100);
    EXPECT_LT(Base::GetNumObjects(), objects + 200);
    ASSERT_TRUE(processor.Undo());
    EXPECT_EQ(Value(processor), 100);
    EXPECT_EQ(processor.GetChemDoc().GetTreeRoot()->GetNumChildren(), 100);
}

// Undo and Redo take the newest entry's checkpoint before they change the
// document: a command that cannot run again is redone from it, and a change
// made beside the history (an automatic clean-up) survives Redo and Undo.
TEST(CommandProcessor, UndoAndRedoTakeTheDeferredCheckpointFirst)
{
    CommandProcessor processor;
    // failAt 2 lets the import's first run pass and fails any replay, so a Redo that reaches 50
    // must have come from a checkpoint and not from running the command again.
    StepCommand import(50, {.mergeable = false, .wantsCheckpoint = true}, std::make_shared<int>(0), 2);
    ASSERT_TRUE(processor.Execute(&import, false));
    ASSERT_TRUE(processor.Undo());
    ASSERT_TRUE(processor.Redo());
    EXPECT_EQ(Value(processor), 50);

    ASSERT_TRUE(Step(processor, 2));
    ASSERT_TRUE(processor.Undo());
    // The label is changed outside the history and then checkpointed, as a clean-up would be; Redo
    // must build on 40, giving 42, and Undo must return to 40.
    Counter(processor.GetChemDoc())->SetLabel("40");
    processor.CheckpointNow();
    ASSERT_TRUE(processor.Redo());
    EXPECT_EQ(Value(processor), 42);
    ASSERT_TRUE(processor.Undo());
    EXPECT_EQ(Value(processor), 40);
}

TEST(CommandProcessor, AFailingReplayLeavesTheEntryAndTheDocument)
{
    CommandProcessor processor;
    auto runs = std::make_shared<int>(0);
    // The first step passes once and fails on its first replay.
    StepCommand first(1, {}, runs, 2); // fails when run again
    ASSERT_TRUE(processor.Execute(&first, false));
    ASSERT_TRUE(Step(processor, 10));
    ASSERT_TRUE(Step(processor, 100));
    // Undoing step 100 replays from the starting checkpoint, and the first step's second run
    // fails. Undo returns false, the document stays at 111, all four entries are kept and nothing
    // moves to the redo list.
    EXPECT_FALSE(processor.Undo());
    EXPECT_EQ(processor.GetReplayError(), "step failed");
    EXPECT_EQ(Value(processor), 111);
    EXPECT_EQ(processor.UndoEntries().size(), 4u);
    EXPECT_FALSE(processor.CanRedo());
    // The next attempt replays the first step without failing.
    ASSERT_TRUE(processor.Undo());
    EXPECT_TRUE(processor.GetReplayError().empty());
    EXPECT_EQ(Value(processor), 11);

    // This command also fails on its second run, which here is the replay made by Redo.
    StepCommand redone(5, {}, std::make_shared<int>(0), 2);
    ASSERT_TRUE(processor.Execute(&redone, false));
    ASSERT_TRUE(processor.Undo());
    // The failed Redo leaves the document at 11 and the command still waiting in the redo list.
    EXPECT_FALSE(processor.Redo());
    EXPECT_EQ(processor.GetReplayError(), "step failed");
    EXPECT_EQ(Value(processor), 11);
    EXPECT_TRUE(processor.CanRedo());
}

// A seeded random walk against a model that keeps whole states: after every
// step the document holds the model's state.
TEST(CommandProcessor, ARandomWalkMatchesAListOfWholeStates)
{
    // The model keeps the whole value of each state on its own undo and redo stacks, so the
    // processor's checkpoints and replays are checked only by what they produce.
    struct State {
        long value;
        bool mergeable; // the entry of this state absorbs a merged step
    };
    // The starting state never absorbs a merge.
    std::vector<State> undo = {{0, false}};
    std::vector<State> redo;
    CommandProcessor processor;
    // A fixed seed gives the same walk each run, so a failure reported at a given step can be
    // repeated.
    std::mt19937 random(20261215);
    for (int step = 0; step < 10000; ++step) {
        // Steps range from -3 to 3; a step of 0 still adds an entry.
        const long amount = static_cast<long>(random() % 7) - 3;
        // Cases 0 and 1 (two in eight) are plain steps, 2 a merge, 3 an import, 4 Undo, 5 Redo and
        // 6 CheckpointNow; case 7 resets one time in twenty.
        switch (random() % 8) {
        case 0:
        case 1:
            ASSERT_TRUE(Step(processor, amount));
            undo.push_back({undo.back().value + amount, true});
            redo.clear();
            break;
        case 2:
            // A merge leaves the redo list, whose commands then replay on
            // another state than they were undone from: merged only without.
            ASSERT_TRUE(Step(processor, amount, redo.empty()));
            // A merge asked for with an empty redo list still makes a new entry when the newest
            // entry cannot merge, such as the starting entry or an import.
            if (redo.empty() && undo.back().mergeable) {
                undo.back().value += amount;
            } else {
                undo.push_back({undo.back().value + amount, true});
                redo.clear();
            }
            break;
        case 3:
            ASSERT_TRUE(Step(processor, amount, false, {.mergeable = false, .wantsCheckpoint = true}));
            // Imports are not mergeable, so the model marks their state as one that absorbs no
            // merge.
            undo.push_back({undo.back().value + amount, false});
            redo.clear();
            break;
        case 4:
            ASSERT_EQ(processor.Undo(), undo.size() > 1);
            if (undo.size() > 1) {
                redo.push_back(undo.back());
                undo.pop_back();
            }
            break;
        case 5:
            ASSERT_EQ(processor.Redo(), !redo.empty());
            if (!redo.empty()) {
                undo.push_back(redo.back());
                redo.pop_back();
            }
            break;
        case 6:
            processor.CheckpointNow();
            break;
        default:
            if (random() % 20 == 0) {
                processor.Reset();
                // After Reset the history is a single entry holding the current value, and it
                // takes no merge.
                undo = {{undo.back().value, false}};
                redo.clear();
            }
            break;
        }
        // After every step, the value and whether Undo and Redo are possible must match the model.
        ASSERT_EQ(Value(processor), undo.back().value) << "step " << step;
        ASSERT_EQ(processor.CanUndo(), undo.size() > 1) << "step " << step;
        ASSERT_EQ(processor.CanRedo(), !redo.empty()) << "step " << step;
    }
}
