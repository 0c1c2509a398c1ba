// The program's dialogs behind the document menu: each one set, and the
// element picker and the Properties dialog run from their items.

#include "app/dialogs/CChangeElementDlg.h"
#include "app/dialogs/CPropertiesDlg.h"
#include "app/dialogs/DocumentMenuDialogs.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/CommandIds.h"
#include "app/shell/DocumentDialogs.h"
#include "app/shell/DocumentMenuIds.h"
#include "app/shell/RegisterFileFormats.h"
#include "commands/CmdSelect.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"

#include <QApplication>
#include <QDialog>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>

using namespace Orlun_MolecularDataModel;

namespace {

// The value the picker receives as the double-clicked element; the test below expects the selected
// atom to read "O" afterwards.
constexpr unsigned oxygen = 1008;

// Each test gets the menu dialogs installed, 1orc.pdb open and its first atom selected through a
// command, so the menu items have a selection to act on.
class DocumentMenuDialogs : public testing::Test {
protected:
    DocumentMenuDialogs()
    {
        // SetDocumentMenuDialogs fills the static DocumentDialogs hooks; the destructor empties
        // each one again so no later test inherits them.
        SetDocumentMenuDialogs();
        RegisterFileFormats(io);
        document = new CViewerDoc(io);
        EXPECT_TRUE(document->OnOpenDocument(ZYL_PDB_DIR "/1orc.pdb"));
        DescendentIterator atoms(document->GetChemDoc().GetTreeRoot(), Atom::classType, false);
        firstAtom = static_cast<Atom*>(atoms.GetNext());
        CmdSelect select(firstAtom, 0, 0);
        // Selecting through ExecuteCommand goes through the document, so its selection state is
        // what the dialogs see.
        EXPECT_TRUE(document->ExecuteCommand(&select));
    }
    ~DocumentMenuDialogs() override
    {
        // The document is deleted before the hooks are cleared; it may be null here when a test
        // has already closed it, and deleting null does nothing.
        delete document;
        DocumentDialogs::displayStyle = {};
        DocumentDialogs::selectFilter = {};
        DocumentDialogs::visibleFilter = {};
        DocumentDialogs::group = {};
        DocumentDialogs::label = {};
        DocumentDialogs::pasteFromLocation = {};
        DocumentDialogs::options = {};
        DocumentDialogs::crystalBuilder = {};
        DocumentDialogs::elementProperties = {};
        DocumentDialogs::properties = {};
        DocumentDialogs::elementPicker = {};
        DocumentDialogs::featurePopup = {};
    }

    // Runs the item; act gets the dialog it opens, which it must close.
    void RunWithDialog(unsigned id, const std::function<void(QWidget* dialog)>& act)
    {
        // The zero-time timer is queued before OnCmdMsg, so it fires inside the event loop of the
        // modal dialog the item opens, where the dialog is the active modal widget.
        QTimer::singleShot(0, [act] {
            QWidget* dialog = QApplication::activeModalWidget();
            act(dialog);
            // Never left waiting on a failed check.
            if (auto* open = qobject_cast<QDialog*>(dialog); open != nullptr && open->isVisible()) {
                ADD_FAILURE() << "the dialog stayed open";
                open->reject();
            }
        });
        // OnCmdMsg returns only after the dialog closes; true means the document handled the item.
        EXPECT_TRUE(document->OnCmdMsg(id, nullptr)) << id;
    }

    MoleculeIO io;
    CViewerDoc* document;
    Atom* firstAtom = nullptr;
};

TEST_F(DocumentMenuDialogs, EveryItemHasItsDialog)
{
    // All twelve hooks must be set after SetDocumentMenuDialogs.
    EXPECT_TRUE(DocumentDialogs::displayStyle && DocumentDialogs::selectFilter && DocumentDialogs::visibleFilter &&
                DocumentDialogs::group && DocumentDialogs::label && DocumentDialogs::pasteFromLocation &&
                DocumentDialogs::options && DocumentDialogs::crystalBuilder && DocumentDialogs::elementProperties &&
                DocumentDialogs::properties && DocumentDialogs::elementPicker && DocumentDialogs::featurePopup);
}

TEST_F(DocumentMenuDialogs, ElementTablePicksTheElementOfTheSelectedAtoms)
{
    const std::string before = firstAtom->GetElementSymbol();
    // The first atom must not already be oxygen, or the change below could not be seen.
    ASSERT_NE(before, "O");
    RunWithDialog(DocumentMenuIds::elementTable, [](QWidget* dialog) {
        auto* picker = dynamic_cast<CChangeElementDlg*>(dialog);
        ASSERT_NE(picker, nullptr);
        // Cancelling the picker must leave the element as it was.
        picker->OnCancel();
    });
    EXPECT_EQ(firstAtom->GetElementSymbol(), before);
    RunWithDialog(DocumentMenuIds::elementTable, [](QWidget* dialog) {
        auto* picker = dynamic_cast<CChangeElementDlg*>(dialog);
        ASSERT_NE(picker, nullptr);
        picker->OnElementDoubleClicked(oxygen);
    });
    EXPECT_EQ(firstAtom->GetElementSymbol(), "O");
}

TEST_F(DocumentMenuDialogs, PropertiesOpensOnTheSelectedObject)
{
    QString caption;
    // The caption is copied out of the lambda because the dialog is gone once OnCmdMsg returns.
    RunWithDialog(DocumentMenuIds::properties, [&caption](QWidget* dialog) {
        auto* properties = dynamic_cast<CPropertiesDlg*>(dialog);
        ASSERT_NE(properties, nullptr);
        caption = properties->windowTitle();
        properties->reject();
    });
    // The title is the selected object's common name followed by " Properties".
    EXPECT_EQ(caption.toStdString(), firstAtom->GetCommonName() + " Properties");
}

TEST_F(DocumentMenuDialogs, EachDocumentDialogClosesWithItsDocument)
{
    const struct {
        const char* name;
        unsigned id;
    } items[] = {
        {"Display Style", DocumentMenuIds::displayStyle},
        {"Select", DocumentMenuIds::selectFilter},
        {"Display", DocumentMenuIds::displayFilter},
        {"Group", DocumentMenuIds::group},
        {"Label", DocumentMenuIds::labelsAdd},
        {"Paste From Location", DocumentMenuIds::pasteFromLocation},
        {"Options", CommandIds::options},
        {"Crystal Builder", DocumentMenuIds::crystalBuilder},
        {"Properties", DocumentMenuIds::properties},
    };
    // Each item gets a freshly opened 1d66.pdb with its first atom selected, since the previous
    // pass closed the document.
    for (const auto& item : items) {
        SCOPED_TRACE(item.name);
        // The one with a cell, an atom of it selected.
        delete document;
        document = new CViewerDoc(io);
        ASSERT_TRUE(document->OnOpenDocument(ZYL_PDB_DIR "/1d66.pdb"));
        DescendentIterator atoms(document->GetChemDoc().GetTreeRoot(), Atom::classType, false);
        CmdSelect select(static_cast<Atom*>(atoms.GetNext()), 0, 0);
        ASSERT_TRUE(document->ExecuteCommand(&select));
        bool opened = false;
        // While the item's dialog is running, this records whether a modal dialog opened and then
        // closes the document under it.
        QTimer::singleShot(0, [&] {
            opened = QApplication::activeModalWidget() != nullptr;
            // exchange nulls the member before OnCloseDocument, so the next pass's delete and the
            // fixture's destructor see null rather than the closed document.
            std::exchange(document, nullptr)->OnCloseDocument();
            // Any modal dialog still up after the close did not close with its document; rejecting
            // it keeps OnCmdMsg from blocking.
            if (auto* open = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                ADD_FAILURE() << "the dialog stayed open";
                open->reject();
            }
        });
        // The result of OnCmdMsg is not checked here; the test only requires that a modal dialog
        // opened and closed with the document.
        document->OnCmdMsg(item.id, nullptr);
        EXPECT_TRUE(opened);
    }
}

} // namespace
