/*
 * Tests the Command base class through two small subclasses. PlainCommand's Do returns a fixed
 * answer, counts its runs and records the document it was given. AddObjectCommand adds a labelled
 * Object under a ChemDoc's tree root and asks for a checkpoint. The tests pin the base defaults
 * and the enum values, and check that the error text set during Do survives Copy, copy
 * construction and assignment. They also check that Execute calls Do once and passes its result
 * through, and that a stored copy replayed after RestoreCheckpoint rebuilds the tree seen in the
 * checkpoint taken after the first run.
 */
#include "datamodel/objects/Command.h"

#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/Object.h"
#include "datamodel/objects/TreeRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Overrides only what a command must provide; Do answers as told and counts.
class PlainCommand : public Command {
public:
    // m_succeed fixes Do's answer for the object's lifetime. The implicit copy constructor used by
    // Copy carries it, together with m_runs and m_lastDoc.
    explicit PlainCommand(bool succeed) : m_succeed(succeed) {}

    // Returns a new heap object that the caller owns and must delete; the tests do this by hand or
    // through unique_ptr.
    Command* Copy() const override { return new PlainCommand(*this); }
    // Only a failing run sets the error message, so after a successful run GetErrorMessage and
    // GetErrorString stay empty.
    bool Do(ChemDoc* doc) override
    {
        ++m_runs;
        m_lastDoc = doc;
        if (!m_succeed)
            SetErrorMessage("nothing to do");
        return m_succeed;
    }
    std::string GetName() const override { return "Plain"; }

    // Public so tests can read the fields directly; m_runs lets the Execute test prove that Do ran
    // exactly once.
    bool m_succeed;
    int m_runs = 0;
    ChemDoc* m_lastDoc = nullptr;
};

// Hangs a labelled object under the root; its undo needs a checkpoint.
class AddObjectCommand : public Command {
public:
    explicit AddObjectCommand(std::string label) : m_label(std::move(label)) {}

    Command* Copy() const override { return new AddObjectCommand(*this); }
    // A null document fails with a message instead of being dereferenced. Each successful run adds
    // one more child, so running twice on the same document leaves two children with this label.
    bool Do(ChemDoc* doc) override
    {
        if (doc == nullptr) {
            SetErrorMessage("no document");
            return false;
        }
        (new Object(doc->GetTreeRoot()))->SetLabel(m_label);
        return true;
    }
    std::string GetName() const override { return "Add Object"; }
    // Returns wantsCheckpoint (2), the value the undo test checks before it takes the after
    // checkpoint.
    HowBadly WantsCheckpoint() const override { return wantsCheckpoint; }

private:
    std::string m_label;
};

// Reads only the root's direct children, in child order, and skips grandchildren; a root with no
// children gives an empty vector.
std::vector<std::string> Labels(const ChemDoc& doc)
{
    std::vector<std::string> labels;
    const TreeRoot* root = doc.GetTreeRoot();
    for (int i = 0; i < root->GetNumChildren(); ++i)
        labels.push_back(root->GetChild(i)->GetLabel());
    return labels;
}

} // namespace

// Each default is compared with both the named constant and its raw number, so renumbering the
// enum also fails here.
TEST(CommandTest, DefaultsOfAMinimalCommand)
{
    PlainCommand cmd(true);
    const PlainCommand other(true);
    EXPECT_FALSE(cmd.DisplayWaitCursor(nullptr));
    EXPECT_TRUE(cmd.IsUndoable());
    EXPECT_TRUE(cmd.IsSuitable(nullptr));
    EXPECT_EQ(cmd.WantsCheckpoint(), Command::noCheckpoint);
    EXPECT_EQ(cmd.WantsCheckpoint(), 0);
    EXPECT_FALSE(cmd.Merge(&other));
    EXPECT_EQ(cmd.GetUpdateHint(), Command::updateDisplayLists);
    EXPECT_EQ(cmd.GetUpdateHint(), 1);
    EXPECT_EQ(cmd.GetResultString(","), "");
    EXPECT_EQ(cmd.GetErrorMessage(), "");
    EXPECT_EQ(cmd.GetErrorString(nullptr), "");
}

// Combined hints equal the sum of their parts: 3 is 1 plus 2, and 5 is 1 plus 4.
TEST(CommandTest, HintAndCheckpointValues)
{
    EXPECT_EQ(Command::updateDisplayLists, 1);
    EXPECT_EQ(Command::updateViewMatrix, 2);
    EXPECT_EQ(Command::updateDisplayListsAndViewMatrix, 3);
    EXPECT_EQ(Command::updateLayout, 4);
    EXPECT_EQ(Command::updateDisplayListsAndLayout, 5);
    EXPECT_EQ(Command::updateNothing, 16);
    EXPECT_EQ(Command::updateEverything, 255);
    EXPECT_EQ(Command::wantsCheckpoint, 2);
}

// GetErrorString answers with only the last message set, not the messages joined by the separator.
// Setting an empty message clears it.
TEST(CommandTest, ErrorStringIsTheLastMessageWhateverTheSeparator)
{
    PlainCommand cmd(true);
    cmd.SetErrorMessage("first");
    cmd.SetErrorMessage("second");
    // The cast makes the braced list deduce const char* for all four elements, including the null
    // one.
    for (const char* separator : {(const char*)nullptr, "", ",", "\n"})
        EXPECT_EQ(cmd.GetErrorString(separator), "second");
    EXPECT_EQ(cmd.GetErrorMessage(), "second");
    cmd.SetErrorMessage("");
    EXPECT_EQ(cmd.GetErrorString(","), "");
}

TEST(CommandTest, CopiesCarryTheErrorMessage)
{
    PlainCommand cmd(false);
    // The failing run sets "nothing to do" on cmd before it is copied three ways below.
    ASSERT_FALSE(cmd.Do(nullptr));

    Command* copy = cmd.Copy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetErrorMessage(), "nothing to do");
    EXPECT_EQ(copy->GetName(), "Plain");
    delete copy;

    PlainCommand assigned(true);
    assigned = cmd;
    EXPECT_EQ(assigned.GetErrorMessage(), "nothing to do");

    // The copy's message is its own.
    PlainCommand copied(cmd);
    // Changing the copy's message leaves the original's, so the two do not share the text.
    copied.SetErrorMessage("changed");
    EXPECT_EQ(cmd.GetErrorMessage(), "nothing to do");
}

TEST(CommandTest, ExecuteRunsDoOnceAndAnswersItsResult)
{
    // SCOPED_TRACE tags any failure with the value of succeed for that pass.
    for (bool succeed : {true, false}) {
        SCOPED_TRACE(succeed);
        PlainCommand cmd(succeed);
        // Calls through a base reference, so Execute reaches the subclass's Do through virtual
        // dispatch.
        Command& base = cmd;
        EXPECT_EQ(base.Execute(nullptr), succeed);
        EXPECT_EQ(cmd.m_runs, 1);
        EXPECT_EQ(cmd.GetErrorString(","), succeed ? "" : "nothing to do");
    }
}

TEST(CommandTest, RunsOnADocument)
{
    ChemDoc doc;
    PlainCommand cmd(true);
    // With a real document the base IsSuitable still answers true, and the wait cursor stays off.
    EXPECT_TRUE(cmd.IsSuitable(&doc));
    EXPECT_FALSE(cmd.DisplayWaitCursor(&doc));
    EXPECT_TRUE(cmd.Execute(&doc));
    // Shows that Execute hands Do the same document pointer it received.
    EXPECT_EQ(cmd.m_lastDoc, &doc);
}

// The caller's undo protocol: an entry holds the command's copy and, when asked,
// a checkpoint taken after Do; undo restores the state before, and the stored
// copy run again reproduces the change.
TEST(CommandTest, StoredCopyReplaysAfterRestore)
{
    ChemDoc doc;
    // The before checkpoint is taken while the root has no children; the unique_ptr owns it.
    std::unique_ptr<ChemDoc> before(doc.CreateCheckpoint());
    ASSERT_NE(before, nullptr);

    AddObjectCommand cmd("first");
    ASSERT_TRUE(cmd.Do(&doc));
    ASSERT_TRUE(cmd.IsUndoable());
    // The copy is taken right after Do, and this copy, not cmd, is replayed once the document has
    // been restored.
    std::unique_ptr<Command> stored(cmd.Copy());
    std::unique_ptr<ChemDoc> after;
    // The after checkpoint exists only when the command asks for one; AddObjectCommand does, so
    // the assertion below holds.
    if (stored->WantsCheckpoint() == Command::wantsCheckpoint)
        after.reset(doc.CreateCheckpoint());
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(Labels(doc), std::vector<std::string>{"first"});

    EXPECT_TRUE(doc.RestoreCheckpoint(before.get()));
    EXPECT_TRUE(Labels(doc).empty());

    // Replaying on the restored document must give the same labels as the after checkpoint.
    ASSERT_TRUE(stored->Do(&doc));
    EXPECT_EQ(Labels(doc), Labels(*after));

    // A failed command reports why through its error text.
    AddObjectCommand orphan("none");
    // Execute with a null document reaches Do's null check, which supplies the error text.
    EXPECT_FALSE(orphan.Execute(nullptr));
    EXPECT_EQ(orphan.GetErrorString(","), "no document");
}
