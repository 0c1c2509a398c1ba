// Every document menu item's state and text after each road a change can
// take (an open, an import, each catalogue command with its undo and redo, a
// played script, remote-control lines, an animation tick, a dialog's Apply)
// equals the state its rule gives on a new document holding a copy of the
// tree, counted afresh.

#include "app/dialogs/CSelectFilterDlg.h"
#include "app/shell/ApplicationServices.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CViewerApp.h"
#include "app/shell/CViewerView.h"
#include "app/shell/CommandIds.h"
#include "app/shell/MessageBox.h"
#include "app/shell/tests/DocumentMenuItems.h"
#include "app/shell/tests/FocusView.h"
#include "app/shell/tests/SettleEvents.h"
#include "commands/CmdSelect.h"
#include "commands/CommandCatalogue.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"

#include <QElapsedTimer>
#include <QPointer>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

const std::string egfr = ZYL_COMMAND_DATA_DIR "/egfr-3.sdf";
// Ten models: an animation.
const std::string nmrModels = ZYL_PDB_DIR "/2jo4.pdb";

struct ItemState {
    bool enabled;
    std::string text;
};

ItemState StateOf(CViewerDoc& doc, unsigned id)
{
    CCmdUI ui(id);
    EXPECT_TRUE(doc.OnCmdMsg(id, &ui)) << id;
    return {ui.m_enabled.value_or(true), ui.m_text.value_or("")};
}

// Every item as doc answers it against a new document with a copy of doc's
// tree, counted when it is made.
void ExpectFreshStates(CViewerDoc& doc, const std::string& road)
{
    CViewerDoc fresh(doc.GetMoleculeIO());
    const std::unique_ptr<ChemDoc> copy(doc.GetChemDoc().CreateCheckpoint());
    ASSERT_TRUE(fresh.GetChemDoc().RestoreCheckpoint(copy.get())) << road;
    fresh.CountSelection();
    const auto compare = [&](unsigned id) {
        const ItemState kept = StateOf(doc, id);
        const ItemState counted = StateOf(fresh, id);
        EXPECT_EQ(kept.enabled, counted.enabled) << id << " after " << road;
        EXPECT_EQ(kept.text, counted.text) << id << " after " << road;
    };
    for (unsigned id : DocumentMenuItems::commandItems) {
        // Cut keeps its state while the views are not updated.
        if (id != DocumentMenuIds::editCut || doc.GetChemDoc().GetUpdateView())
            compare(id);
    }
    for (unsigned id : DocumentMenuItems::dialogItems)
        compare(id);
    EXPECT_EQ(doc.GetSelectionText(), fresh.GetSelectionText()) << road;
}

std::vector<Object*> AtomsOf(CViewerDoc& doc)
{
    std::vector<Object*> atoms;
    DescendentIterator walk(doc.GetChemDoc().GetTreeRoot(), Atom::classType, false);
    while (Object* atom = walk.GetNext())
        atoms.push_back(atom);
    return atoms;
}

void SelectSome(CViewerDoc& doc)
{
    const std::vector<Object*> atoms = AtomsOf(doc);
    OrdCollection some;
    for (size_t i = 0; i < atoms.size(); i += 3)
        some.Add(atoms[i]);
    CmdSelect select(some, 0, 0);
    ASSERT_TRUE(doc.ExecuteCommand(&select));
}

class MenuStates : public testing::Test {
protected:
    MenuStates()
    {
        m_savedMessage = SetMessageHook([](const std::string&) {});
    }
    ~MenuStates() override
    {
        for (CViewerDoc* doc : GetApp()->GetDocuments()) {
            doc->SetModifiedFlag(false);
            doc->OnCloseDocument();
        }
        SettleEvents(50);
        SetMessageHook(m_savedMessage);
    }
    static CViewerDoc* Open(const std::string& path)
    {
        CViewerDoc* doc = GetApp()->OpenDocumentFile(path);
        EXPECT_NE(doc, nullptr) << path;
        SettleEvents(50);
        return doc;
    }
    std::string Write(const std::string& name, const std::string& text)
    {
        const std::string path = m_folder.filePath(QString::fromStdString(name)).toStdString();
        std::ofstream(path) << text;
        return path;
    }

    QTemporaryDir m_folder;
    MessageHook m_savedMessage;
};

TEST_F(MenuStates, EveryRoadOfAChangeReachesTheStates)
{
    // A native file saved with atoms selected; the open unselects them.
    const std::string native = m_folder.filePath("selected.qrv").toStdString();
    {
        CViewerDoc* saved = Open(egfr);
        SelectSome(*saved);
        ASSERT_TRUE(saved->OnSaveDocument(native));
        saved->OnCloseDocument();
        SettleEvents(50);
    }
    QPointer<CViewerDoc> doc = Open(native);
    ASSERT_NE(doc, nullptr);
    ExpectFreshStates(*doc, "opening a native file saved with a selection");
    EXPECT_FALSE(StateOf(*doc, DocumentMenuIds::editDelete).enabled);
    EXPECT_EQ(doc->GetSelectionText(), "");

    doc = Open(egfr);
    ExpectFreshStates(*doc, "an import");
    SelectSome(*doc);
    ExpectFreshStates(*doc, "a selection");

    // Each command of the catalogue from the same start, then its undo and
    // redo; the start comes back through a restored checkpoint.
    const std::unique_ptr<ChemDoc> start(doc->GetChemDoc().CreateCheckpoint());
    CommandCatalogue::SampleSetting setting(doc->GetChemDoc(), egfr);
    for (const CommandCatalogue::Row& row : CommandCatalogue::GetRows()) {
        if (row.make == nullptr)
            continue;
        const std::string name = row.className;
        ASSERT_TRUE(doc->GetChemDoc().RestoreCheckpoint(start.get()));
        doc->GetChemDoc().SetUpdateView(true);
        doc->GetProcessor().Reset();
        ExpectFreshStates(*doc, "restoring the start for " + name);
        const std::unique_ptr<Command> command(row.make(setting));
        if (!doc->ExecuteCommand(command.get()))
            continue;
        ExpectFreshStates(*doc, name);
        if (!doc->GetProcessor().CanUndo())
            continue;
        ASSERT_TRUE(doc->OnCmdMsg(CommandIds::editUndo, nullptr));
        ExpectFreshStates(*doc, "undoing " + name);
        ASSERT_TRUE(doc->OnCmdMsg(CommandIds::editRedo, nullptr));
        ExpectFreshStates(*doc, "redoing " + name);
    }
    ASSERT_TRUE(doc->GetChemDoc().RestoreCheckpoint(start.get()));
    doc->GetChemDoc().SetUpdateView(true);
    ExpectFreshStates(*doc, "restoring the start");

    // An update script played into the document by its title.
    Open(Write("update.ozc", "# ORXUpdate " + doc->GetTitle() + "\nunselectall\ninvisible\nselectall\n"));
    SettleEvents(100);
    ExpectFreshStates(*doc, "a played script");

    // Lines of its remote-control link, run at the idle turns.
    QTcpServer service;
    ASSERT_TRUE(service.listen(QHostAddress::LocalHost));
    doc->AttachControlLink("127.0.0.1", service.serverPort(), "states");
    ASSERT_TRUE(service.waitForNewConnection(30000));
    QTcpSocket* link = service.nextPendingConnection();
    link->write("ok\r\nunselectall\r\nshowall\r\ncheckpoint\r\n");
    std::string replies;
    QElapsedTimer waited;
    waited.start();
    // Each line is answered: "Result 2" twice, then "OK".
    while (replies.find("OK\r\n") == std::string::npos && waited.elapsed() < 30000) {
        QApplication::processEvents();
        link->waitForReadyRead(10);
        replies += link->readAll().toStdString();
    }
    ASSERT_NE(replies.find("OK\r\n"), std::string::npos) << replies;
    ExpectFreshStates(*doc, "remote-control lines");
    doc->CloseControlLink();

    // The filter dialog's Apply to All.
    {
        CSelectFilterDlg dialog(GetMainWindow());
        dialog.SetDocument(doc);
        dialog.show();
        dialog.GetApplyToAllButton()->click();
    }
    ExpectFreshStates(*doc, "a dialog's Apply");

    // Ticks of an animation, which show its frames in turn.
    Importer::SetCreateAnimation(true);
    doc = Open(nmrModels);
    Importer::SetCreateAnimation(false);
    ASSERT_NE(doc, nullptr);
    CViewerView* view = nullptr;
    for (CViewerDoc::View* each : doc->GetViews())
        if (view == nullptr)
            view = dynamic_cast<CViewerView*>(each);
    ASSERT_NE(view, nullptr);
    FocusView(view);
    SelectSome(*doc);
    ASSERT_TRUE(view->OnCmdMsg(CViewerView::idStart));
    for (int tick = 0; tick < 3; ++tick) {
        view->AnimationTick(0);
        ExpectFreshStates(*doc, "an animation tick");
    }
    view->OnCmdMsg(CViewerView::idStop);
}

} // namespace
