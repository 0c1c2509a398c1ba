/*
 * Tests the group dialog against 1orc.pdb with atoms selected through commands. A yes/no hook
 * records every question the code asks and returns the fixture's answer, so replacement prompts
 * can be checked and steered. Press runs the modal dialog with a zero-time timer that types a
 * group name, clicks one button and closes the dialog with -1 if it is still open, so the result
 * tells whether the click accepted. Groups are looked up by name on the tree root, and the undo
 * count checks which actions became commands. The document is held in a QPointer, which becomes
 * null once the document is destroyed.
 */
#include "app/dialogs/CEditGroupDlg.h"

#include "app/shell/ApplicationServices.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/MessageBox.h"
#include "app/shell/RegisterFileFormats.h"
#include "commands/CmdSelect.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/NamedCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"

#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

class EditGroup : public testing::Test {
protected:
    EditGroup()
    {
        RegisterFileFormats(io);
        document = new CViewerDoc(io);
        // The hook captures this, so the destructor removes it before the fixture goes away.
        SetYesNoHook([this](const std::string& question) {
            questions.push_back(question);
            return answer;
        });
    }
    ~EditGroup() override
    {
        SetYesNoHook(nullptr);
        // data() yields null when the document has already been destroyed, and deleting null does
        // nothing.
        delete document.data();
    }

    void OpenAndSelectAtoms(int count)
    {
        ASSERT_TRUE(document->OnOpenDocument(ZYL_PDB_DIR "/1orc.pdb"));
        DescendentIterator atoms(Root(), Atom::classType, false);
        for (int i = 0; i < count; ++i) {
            // Each atom is selected by its own command, so each selection adds one undo step.
            CmdSelect select(atoms.GetNext(), 1, 0);
            ASSERT_TRUE(document->ExecuteCommand(&select));
        }
    }
    TreeRoot* Root() { return document->GetChemDoc().GetTreeRoot(); }
    int GroupSize(const std::string& name)
    {
        NamedCollection* group = Root()->FindNamedCollection(name);
        // -1 marks a missing group, distinct from an empty one.
        return group == nullptr ? -1 : static_cast<int>(group->GetSize());
    }
    int UndoSteps()
    {
        int steps = 0;
        // Undoes until nothing is left or an undo fails, counting the steps taken.
        while (document->GetProcessor().CanUndo() && document->GetProcessor().Undo())
            ++steps;
        return steps;
    }
    // Opens the dialog, types name and presses button; the dialog's result,
    // -1 while it stays open.
    int Press(const std::string& name, QPushButton* (CEditGroupDlg::*button)() const, bool* enabled = nullptr)
    {
        CEditGroupDlg dialog(document, nullptr);
        int result = -1;
        QTimer::singleShot(0, &dialog, [&] {
            dialog.GetNameBox()->setEditText(QString::fromStdString(name));
            // Processing events lets the typed name reach the dialog, which updates the buttons'
            // enabled state before it is read.
            QApplication::processEvents();
            QPushButton* pressed = (dialog.*button)();
            if (enabled != nullptr)
                *enabled = pressed->isEnabled();
            pressed->click();
            // A click that leaves the dialog open (a disabled button, or a "no" answer) is ended
            // with -1 so exec returns and the test cannot hang.
            if (dialog.isVisible())
                dialog.done(-1);
        });
        result = dialog.exec();
        return result;
    }

    MoleculeIO io;
    QPointer<CViewerDoc> document;
    std::vector<std::string> questions;
    bool answer = false;
};

} // namespace

TEST_F(EditGroup, DefineAsksBeforeReplacingAndRemoveDeletes)
{
    OpenAndSelectAtoms(3);
    bool enabled = false;
    EXPECT_EQ(Press("site", &CEditGroupDlg::GetDefineButton, &enabled), QDialog::Accepted);
    EXPECT_TRUE(enabled);
    const int defined = GroupSize("site");
    EXPECT_GT(defined, 0);
    EXPECT_TRUE(questions.empty());

    // Five more atoms join the selection.
    DescendentIterator atoms(Root(), Atom::classType, false);
    // The first three atoms are already selected; passes 3 to 7 select five more.
    for (int i = 0; i < 8; ++i) {
        Object* atom = atoms.GetNext();
        if (i < 3)
            continue;
        CmdSelect select(atom, 1, 0);
        ASSERT_TRUE(document->ExecuteCommand(&select));
    }
    answer = false;
    // With the answer "no" the dialog stays open and the group keeps its earlier size.
    EXPECT_EQ(Press("site", &CEditGroupDlg::GetDefineButton), -1);
    EXPECT_EQ(questions, std::vector<std::string>{"Replace the objects in group \"site\" with the selected objects?\n"});
    EXPECT_EQ(GroupSize("site"), defined);
    answer = true;
    EXPECT_EQ(Press("site", &CEditGroupDlg::GetDefineButton), QDialog::Accepted);
    EXPECT_GT(GroupSize("site"), defined);

    // No group named "other" exists, so Remove is disabled and the click leaves the dialog open.
    EXPECT_EQ(Press("other", &CEditGroupDlg::GetRemoveButton, &enabled), -1);
    EXPECT_FALSE(enabled);
    EXPECT_EQ(Press("site", &CEditGroupDlg::GetRemoveButton, &enabled), QDialog::Accepted);
    EXPECT_TRUE(enabled);
    EXPECT_EQ(GroupSize("site"), -1);
    // Eight selections, two definitions and a removal.
    EXPECT_EQ(UndoSteps(), 3 + 5 + 3);
}

TEST_F(EditGroup, DefineNeedsASelectionAndAName)
{
    // Opens the document without selecting anything, so Define has nothing to put in a group.
    OpenAndSelectAtoms(0);
    bool enabled = true;
    EXPECT_EQ(Press("site", &CEditGroupDlg::GetDefineButton, &enabled), -1);
    EXPECT_FALSE(enabled);
    // Reopens into the same document and selects one atom, so only the empty name disables Define.
    OpenAndSelectAtoms(1);
    EXPECT_EQ(Press("", &CEditGroupDlg::GetDefineButton, &enabled), -1);
    EXPECT_FALSE(enabled);
}

TEST_F(EditGroup, DocumentClosedUnderTheOpenDialogCancelsIt)
{
    OpenAndSelectAtoms(2);
    CEditGroupDlg dialog(document, nullptr);
    // The timer's context is the document, and it closes the document while the dialog's exec is
    // running.
    QTimer::singleShot(0, document, [this] { document->OnCloseDocument(); });
    EXPECT_EQ(dialog.exec(), QDialog::Rejected);
    // The QPointer reads null, so closing the document destroyed it.
    EXPECT_EQ(document, nullptr);
    // Both handlers are called with the document gone; the test passes only if they return.
    dialog.OnDefine();
    dialog.OnRemove();
}
