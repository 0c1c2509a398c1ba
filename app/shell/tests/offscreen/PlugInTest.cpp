// Plug-in commands served by fake plug-ins registered in code.

#include "app/shell/CMainFrame.h"
#include "app/shell/CPlugInManager.h"
#include "app/shell/CPlugInToolbarButton.h"
#include "app/shell/CQRTToolBar.h"
#include "app/shell/DocTemplate.h"
#include "app/shell/RegisterFileFormats.h"
#include "commands/CmdRotate.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"
#include "tests/support/ScratchFolder.h"

#include <QAction>
#include <QSettings>
#include <QWidget>

#include <gtest/gtest.h>

using namespace Orlun_MolecularDataModel;

namespace {

// A plug-in whose text is fixed at construction: empty text gives a null bitmap and other text a
// 16 by 15 one, while IsEnabled just reports the public enabled flag that tests flip.
class FakePlugIn : public IViewerPlugIn {
public:
    explicit FakePlugIn(std::string text) : m_text(std::move(text)) {}
    std::string GetString() const override { return m_text; }
    QImage GetBitmap() const override { return m_text.empty() ? QImage() : QImage(16, 15, QImage::Format_RGB32); }
    bool IsEnabled(IPlugInSite*) override { return enabled; }
    // Succeeds only when the site accepts the rotation and then runs it; if IsSuitable says no,
    // the && skips Execute and false comes back.
    bool Execute(IPlugInSite* site) override
    {
        CmdRotate rotate(0, 10, 0, 0);
        return site->IsSuitable(&rotate) && site->Execute(&rotate);
    }
    bool enabled = true;

private:
    std::string m_text;
};

// Two class ids for the fixture's registrations: the first yields the shared m_fake, the second a
// plug-in with empty text.
constexpr const char* fakeClsid = "{4F1C2A10-0000-4000-8000-00000000A001}";
constexpr const char* silentClsid = "{4F1C2A10-0000-4000-8000-00000000A002}";

class PlugIns : public ScratchFolderTest {
protected:
    PlugIns() : m_template(999, "Test", [](CViewerDoc&) { return DocTemplate::View{new QWidget, nullptr}; })
    {
        RegisterFileFormats(m_io);
        // The factory hands back the same m_fake each time, so the test and the manager hold one
        // object and a change to its enabled flag reaches the frame; the lambda captures this, so
        // the registration must go before the fixture does.
        CPlugInManager::RegisterPlugInClass(fakeClsid, [this] { return m_fake; });
        CPlugInManager::RegisterPlugInClass(silentClsid, [] { return std::make_shared<FakePlugIn>(""); });
    }
    ~PlugIns() override
    {
        // Open documents are closed first, then both registrations are removed; they are
        // program-wide and would otherwise outlive this fixture and the this they capture.
        m_template.CloseAllDocuments();
        CPlugInManager::UnregisterPlugInClass(fakeClsid);
        CPlugInManager::UnregisterPlugInClass(silentClsid);
    }
    // Lets the frame update a throwaway action whose data carries the command number, then reads
    // back the enabled state the frame set.
    bool Enabled(unsigned command)
    {
        QAction action;
        action.setData(command);
        m_frame.UpdateCommandUI(&action);
        return action.isEnabled();
    }

    std::shared_ptr<FakePlugIn> m_fake = std::make_shared<FakePlugIn>("Spin\nSpins the molecule");
    MoleculeIO m_io;
    DocTemplate m_template;
    CMainFrame m_frame;
};

TEST_F(PlugIns, EnabledWithADocumentWhenThePlugInSaysSo)
{
    CPlugInManager& manager = m_frame.GetPlugInManager();
    manager.AddPlugIn(fakeClsid, 60001);
    // No document is open yet, so the command stays disabled even though the plug-in says it is
    // enabled.
    EXPECT_FALSE(Enabled(60001));
    CViewerDoc* doc = m_template.OpenDocumentFile(std::string(ZYL_PDB_DIR) + "/1orc.pdb", m_io, *m_frame.GetMdiArea());
    ASSERT_NE(doc, nullptr);
    EXPECT_TRUE(Enabled(60001));
    m_fake->enabled = false;
    EXPECT_FALSE(Enabled(60001));
    // A number without a plug-in.
    EXPECT_FALSE(Enabled(60002));
}

TEST_F(PlugIns, ExecuteThroughTheSiteIsUndoable)
{
    m_frame.GetPlugInManager().AddPlugIn(fakeClsid, 60010);
    CViewerDoc* doc = m_template.OpenDocumentFile(std::string(ZYL_PDB_DIR) + "/1orc.pdb", m_io, *m_frame.GetMdiArea());
    ASSERT_NE(doc, nullptr);
    EXPECT_FALSE(doc->GetProcessor().CanUndo());
    // Running the command executes the plug-in, whose rotation goes through the document's
    // processor and so can be undone; a number with no plug-in makes RunCommand return false.
    EXPECT_TRUE(m_frame.RunCommand(60010));
    EXPECT_TRUE(doc->GetProcessor().CanUndo());
    EXPECT_FALSE(m_frame.RunCommand(60011));
}

TEST_F(PlugIns, TextsSplitAtTheFirstNewline)
{
    CPlugInManager& manager = m_frame.GetPlugInManager();
    manager.AddPlugIn(fakeClsid, 60001);
    manager.AddPlugIn(silentClsid, 60002);
    // The text "Spin\nSpins the molecule" is cut at its first newline: the part before is the
    // tooltip and the part after is the prompt, while empty text gives two empty strings.
    EXPECT_EQ(manager.GetToolTip(60001), "Spin");
    EXPECT_EQ(manager.GetMessageString(60001), "Spins the molecule");
    EXPECT_EQ(manager.GetToolTip(60002), "");
    EXPECT_EQ(manager.GetMessageString(60002), "");
    // Adding fakeClsid a second time, under a new number, returns nullptr.
    EXPECT_EQ(manager.AddPlugIn(fakeClsid, 60101), nullptr);
    // The frame's prompts: the plug-in's, none for other commands.
    EXPECT_EQ(m_frame.GetMessageString(60001), "Spins the molecule");
    EXPECT_EQ(m_frame.GetMessageString(60003), "");
    EXPECT_EQ(m_frame.GetMessageString(57601u), "");

    CQRTToolBar& toolbar = m_frame.AddPlugInToolbar("Plug-ins A");
    // The button takes its text, status tip and icon from the record found by number, and the
    // toolbar then lists that number among its commands.
    auto* button = new CPlugInToolbarButton(*manager.FindRecord(60001), &toolbar);
    toolbar.addAction(button);
    EXPECT_EQ(button->text(), "Spin");
    EXPECT_EQ(button->statusTip(), "Spins the molecule");
    EXPECT_FALSE(button->icon().isNull());
    EXPECT_EQ(toolbar.GetCommands(), std::vector<unsigned>{60001});
}

TEST_F(PlugIns, AnUnknownClassLeavesADisabledButton)
{
    CPlugInManager& manager = m_frame.GetPlugInManager();
    // A class id with no registration still gets a record, only with a null plug-in.
    const CPlugInManager::Record* record = manager.AddPlugIn("{00000000-0000-0000-0000-000000000000}", 60003);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->plugIn, nullptr);
    ASSERT_NE(m_template.OpenDocumentFile(std::string(ZYL_PDB_DIR) + "/1orc.pdb", m_io, *m_frame.GetMdiArea()), nullptr);
    EXPECT_FALSE(Enabled(60003));
    // RunCommand returns true here though nothing can run, unlike the number with no record in the
    // undo test.
    EXPECT_TRUE(m_frame.RunCommand(60003));
    CPlugInToolbarButton button(*record, nullptr);
    EXPECT_TRUE(button.icon().isNull());
    EXPECT_EQ(button.text(), "");
}

TEST_F(PlugIns, ButtonsInAToolbarsStateComeBack)
{
    CPlugInManager& manager = m_frame.GetPlugInManager();
    const char* unknownClsid = "{00000000-0000-0000-0000-000000000000}";
    CQRTToolBar* mine = m_frame.CreateNewToolbar("Mine");
    ASSERT_NE(mine, nullptr);
    mine->addAction(new CPlugInToolbarButton(*manager.AddPlugIn(fakeClsid, 60001), mine));
    mine->addAction(new CPlugInToolbarButton(*manager.AddPlugIn(unknownClsid, 60002), mine));
    QSettings settings(QString::fromStdString(PathOf("profile.ini")), QSettings::IniFormat);
    m_frame.SaveLayout(settings);

    // The toolbar is emptied after saving, so the two buttons checked below can only come from
    // LoadToolbarStates, which rebuilds them in order with their class ids, the unregistered one
    // included.
    m_frame.SetToolbarCommands(*mine, {});
    ASSERT_TRUE(m_frame.LoadToolbarStates(settings));
    ASSERT_EQ(mine->actions().size(), 2);
    const auto* spin = dynamic_cast<const CPlugInToolbarButton*>(mine->actions()[0]);
    const auto* unknown = dynamic_cast<const CPlugInToolbarButton*>(mine->actions()[1]);
    ASSERT_NE(spin, nullptr);
    ASSERT_NE(unknown, nullptr);
    EXPECT_EQ(spin->GetClsid(), fakeClsid);
    EXPECT_EQ(spin->text(), "Spin");
    EXPECT_EQ(unknown->GetClsid(), unknownClsid);
    ASSERT_NE(m_template.OpenDocumentFile(std::string(ZYL_PDB_DIR) + "/1orc.pdb", m_io, *m_frame.GetMdiArea()), nullptr);
    EXPECT_TRUE(Enabled(60001));
    EXPECT_FALSE(Enabled(60002));
    // The test deletes the toolbar it created before the fixture's frame is destroyed.
    delete mine;
}

TEST_F(PlugIns, ToolbarNamesAreWrittenUnderSettings)
{
    m_frame.AddPlugInToolbar("Plug-ins A");
    m_frame.AddPlugInToolbar("Plug-ins B");
    QSettings settings(QString::fromStdString(PathOf("profile.ini")), QSettings::IniFormat);
    m_frame.SaveLayout(settings);
    // Plug-in toolbar names go under Settings as a count plus keys numbered from 1, so the second
    // toolbar's name is under "Plug-in Toolbars 2".
    EXPECT_EQ(settings.value("Settings/Plug-in Toolbars count").toInt(), 2);
    EXPECT_EQ(settings.value("Settings/Plug-in Toolbars 2").toString(), "Plug-ins B");
}

} // namespace
