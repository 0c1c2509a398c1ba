#include "app/shell/CViewerDoc.h"
#include "app/shell/MessageBox.h"
#include "app/shell/RegisterFileFormats.h"
#include "import/formats/Importer.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Changes nothing; reports the given hint, or throws from Do.
class FakeCommand : public Command {
public:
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

private:
    UpdateHint m_hint;
    bool m_throws;
};

struct RecordingView : CViewerDoc::View {
    void OnUpdate(int hint) override { hints.push_back(hint); }
    std::vector<int> hints;
};

class ViewerDoc : public testing::Test {
protected:
    ViewerDoc()
    {
        RegisterFileFormats(io);
        doc.AddView(&view);
        saved = SetMessageHook([this](const std::string& text) { messages.push_back(text); });
    }
    ~ViewerDoc() override { SetMessageHook(saved); }

    MoleculeIO io;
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
    EXPECT_EQ(view.hints, std::vector<int>{3});
    EXPECT_TRUE(doc.GetProcessor().CanUndo());
}

TEST_F(ViewerDoc, HintSixteenIsRecordedNeitherMarkedNorDrawn)
{
    FakeCommand command(Command::updateNothing);
    ASSERT_TRUE(doc.ExecuteCommand(&command));
    EXPECT_TRUE(doc.GetProcessor().CanUndo());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_TRUE(view.hints.empty());
}

TEST_F(ViewerDoc, UpdateViewOffStillMarksButDoesNotRedraw)
{
    doc.GetChemDoc().SetUpdateView(false);
    FakeCommand command(Command::updateDisplayLists);
    ASSERT_TRUE(doc.ExecuteCommand(&command));
    EXPECT_TRUE(doc.IsModified());
    EXPECT_TRUE(view.hints.empty());
}

TEST_F(ViewerDoc, ThrowingCommandIsShownAndLeavesNoEntry)
{
    FakeCommand command(Command::updateDisplayLists, true);
    EXPECT_FALSE(doc.ExecuteCommand(&command));
    EXPECT_EQ(messages, std::vector<std::string>{"out of memory while doing"});
    EXPECT_FALSE(doc.GetProcessor().CanUndo());
    EXPECT_FALSE(doc.IsModified());
}

TEST_F(ViewerDoc, OpenReadsTheFileWithAFreshHistory)
{
    ASSERT_TRUE(doc.OnOpenDocument(ZYL_PDB_DIR "/1orc.pdb"));
    EXPECT_FALSE(doc.GetProcessor().CanUndo());
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(view.hints, std::vector<int>{0});
    EXPECT_TRUE(messages.empty());
}

TEST_F(ViewerDoc, FailedOpenShowsTheReadersMessage)
{
    EXPECT_FALSE(doc.OnOpenDocument("/absent/nothing.pdb"));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("nothing.pdb"), std::string::npos);
}

} // namespace
