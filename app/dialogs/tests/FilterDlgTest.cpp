/*
 * Tests the select and visible forms of the filter dialog, and the NOT toggle button, against
 * 1orc.pdb. One MoleculeIO is shared by the whole suite, while each test opens a fresh document so
 * selection and visibility changes don't carry over. Controls are driven through the dialog's
 * getters, and the helpers emit the signals a user's action raises, since setting values in code
 * does not raise them. Results are compared with sets built by walking every atom in the tree.
 * Rows are named by CFilterDlg::Row, each with its own check box and NOT button.
 */
#include "app/dialogs/CNotButton.h"
#include "app/dialogs/CNumericEdit.h"
#include "app/dialogs/CSelectFilterDlg.h"
#include "app/dialogs/CVisibleFilterDlg.h"

#include "app/shell/CViewerDoc.h"
#include "app/shell/RegisterFileFormats.h"
#include "commands/CmdGroup.h"
#include "commands/CmdSelect.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"

#include <QCheckBox>
#include <QImage>
#include <QPixmap>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

using namespace Orlun_MolecularDataModel;

namespace {

class FilterDialog : public testing::Test {
protected:
    static void SetUpTestSuite()
    {
        // Created once for the suite and shared by every test's document; TearDownTestSuite
        // deletes it after the last test.
        io = new MoleculeIO;
        RegisterFileFormats(*io);
    }
    static void TearDownTestSuite()
    {
        delete io;
        io = nullptr;
    }
    void SetUp() override
    {
        document = new CViewerDoc(*io);
        ASSERT_TRUE(document->OnOpenDocument(ZYL_PDB_DIR "/1orc.pdb"));
    }
    void TearDown() override { delete document; }

    TreeRoot* Root() { return document->GetChemDoc().GetTreeRoot(); }
    // The atoms for which test holds.
    std::set<const Object*> Atoms(const std::function<bool(const Atom&)>& test)
    {
        // A set of pointers, so comparing two results ignores the order the atoms were met in.
        std::set<const Object*> atoms;
        DescendentIterator iterator(Root(), Atom::classType, false);
        while (Object* object = iterator.GetNext())
            if (test(static_cast<const Atom&>(*object)))
                atoms.insert(object);
        return atoms;
    }
    std::set<const Object*> SelectedAtoms()
    {
        return Atoms([](const Atom& atom) { return atom.IsSelected(); });
    }
    void SelectFirstResidue()
    {
        // Selects, as one object, the parent of the first atom in the tree.
        Object* atom = DescendentIterator(Root(), Atom::classType, false).GetNext();
        CmdSelect select(static_cast<Object*>(atom->GetParent()), 1, 0);
        ASSERT_TRUE(document->ExecuteCommand(&select));
    }
    static void Choose(QComboBox* list, const QString& text)
    {
        const int index = list->findText(text);
        // When the text is missing, the ASSERT only returns from this helper; the test carries on
        // and its later checks fail.
        ASSERT_GE(index, 0) << text.toStdString();
        list->setCurrentIndex(index);
        // Qt emits activated only for a user's choice, never for setCurrentIndex, so it is emitted
        // here to reach the dialog the same way.
        emit list->activated(index);
    }
    static void Type(QLineEdit* edit, const QString& text)
    {
        edit->setText(text);
        // textEdited, like activated, is raised only by typing, not by setText, so it is emitted
        // here by hand.
        emit edit->textEdited(text);
    }

    static MoleculeIO* io;
    CViewerDoc* document = nullptr;
};

MoleculeIO* FilterDialog::io = nullptr;

} // namespace

TEST_F(FilterDialog, OpensOnCarbonWithTheRadiusRowNeedingASelection)
{
    CSelectFilterDlg dialog(nullptr);
    dialog.SetDocument(document);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Select");
    // A freshly opened dialog offers carbon in the element list and the first entry of the type
    // list.
    EXPECT_EQ(dialog.GetElementList()->currentText(), "C");
    EXPECT_GE(dialog.GetTypeList()->findText("Atom"), 0);
    EXPECT_EQ(dialog.GetTypeList()->currentIndex(), 0);
    // The radius row is disabled while nothing is selected; it comes into use once there is a
    // selection.
    EXPECT_FALSE(dialog.GetCheckBox(CFilterDlg::radiusRow)->isEnabled());
    // The reader's own groups.
    EXPECT_EQ(dialog.GetCheckBox(CFilterDlg::groupRow)->isEnabled(), dialog.GetGroupList()->count() > 0);
    EXPECT_TRUE(dialog.GetCheckBox(CFilterDlg::nameRow)->isEnabled());
    // With no row checked, Apply and Remove have nothing to act on and are disabled.
    EXPECT_FALSE(dialog.GetApplyButton()->isEnabled());
    EXPECT_FALSE(dialog.GetRemoveButton()->isEnabled());
    dialog.hide();

    SelectFirstResidue();
    // Hiding and showing again is what lets the dialog take up the selection made in between.
    dialog.show();
    EXPECT_TRUE(dialog.GetCheckBox(CFilterDlg::radiusRow)->isEnabled());
    EXPECT_TRUE(dialog.GetRadiusEdit()->text().isEmpty());
}

TEST_F(FilterDialog, LinkedControls)
{
    SelectFirstResidue();
    CmdGroup group("site", true);
    ASSERT_TRUE(document->ExecuteCommand(&group));
    CSelectFilterDlg dialog(nullptr);
    dialog.SetDocument(document);
    dialog.show();
    // Reads whether a row's check box is checked.
    auto checked = [&](CFilterDlg::Row row) { return dialog.GetCheckBox(row)->isChecked(); };

    // Checking Element picks and checks the Atom type.
    dialog.GetCheckBox(CFilterDlg::elementRow)->click();
    EXPECT_TRUE(checked(CFilterDlg::typeRow));
    EXPECT_EQ(dialog.GetTypeList()->currentText(), "Atom");
    EXPECT_TRUE(dialog.GetApplyButton()->isEnabled());
    // Another type unchecks Element and resets its toggle.
    dialog.GetNotButton(CFilterDlg::elementRow)->click();
    // One click moves the toggle from state 0 to 1.
    EXPECT_EQ(dialog.GetNotButton(CFilterDlg::elementRow)->GetState(), 1);
    // The common name of the root's first child serves as a type other than Atom.
    Choose(dialog.GetTypeList(), QString::fromStdString(static_cast<Object*>(Root()->GetChild(0))->GetCommonName()));
    EXPECT_FALSE(checked(CFilterDlg::elementRow));
    EXPECT_EQ(dialog.GetNotButton(CFilterDlg::elementRow)->GetState(), 0);

    // A toggle or typing checks its row; unchecking resets the toggle.
    dialog.GetNotButton(CFilterDlg::idRow)->click();
    EXPECT_TRUE(checked(CFilterDlg::idRow));
    dialog.GetCheckBox(CFilterDlg::idRow)->click();
    EXPECT_EQ(dialog.GetNotButton(CFilterDlg::idRow)->GetState(), 0);
    Type(dialog.GetNameEdit(), "CA");
    EXPECT_TRUE(checked(CFilterDlg::nameRow));
    Type(dialog.GetRadiusEdit(), "5");
    EXPECT_TRUE(checked(CFilterDlg::radiusRow));

    // Group stands alone.
    Choose(dialog.GetGroupList(), "site");
    EXPECT_TRUE(checked(CFilterDlg::groupRow));
    // Choosing a group unchecks and disables the other five rows.
    for (auto row : {CFilterDlg::typeRow, CFilterDlg::elementRow, CFilterDlg::nameRow, CFilterDlg::idRow,
                     CFilterDlg::radiusRow}) {
        EXPECT_FALSE(checked(row)) << row;
        EXPECT_FALSE(dialog.GetCheckBox(row)->isEnabled()) << row;
    }
    // Unchecking Group enables the radius row again, since the residue is still selected, but
    // leaves no row checked, so Apply stays disabled.
    dialog.GetCheckBox(CFilterDlg::groupRow)->click();
    EXPECT_TRUE(dialog.GetCheckBox(CFilterDlg::radiusRow)->isEnabled());
    EXPECT_FALSE(dialog.GetApplyButton()->isEnabled());
}

TEST_F(FilterDialog, SelectionsEqualBruteForceSets)
{
    CSelectFilterDlg dialog(nullptr);
    dialog.SetDocument(document);
    dialog.show();

    // NOT name "CA" among the atoms.
    Choose(dialog.GetTypeList(), "Atom");
    Type(dialog.GetNameEdit(), "CA");
    // The NOT toggle inverts the name test, so the expected set is every atom whose label is not
    // "CA".
    dialog.GetNotButton(CFilterDlg::nameRow)->click();
    dialog.GetApplyButton()->click();
    const auto notAlpha = Atoms([](const Atom& atom) { return atom.GetLabel() != "CA"; });
    // An empty expected set would let an empty selection pass.
    EXPECT_FALSE(notAlpha.empty());
    EXPECT_EQ(SelectedAtoms(), notAlpha);
    // Everything is cleared after the action.
    for (int row = 0; row < CFilterDlg::rowCount; ++row)
        EXPECT_FALSE(dialog.GetCheckBox(CFilterDlg::Row(row))->isChecked()) << row;
    EXPECT_EQ(dialog.GetNotButton(CFilterDlg::nameRow)->GetState(), 0);
    EXPECT_FALSE(dialog.GetApplyButton()->isEnabled());

    // Removes every object from the selection before the next check.
    dialog.GetRemoveFromAllButton()->click();
    EXPECT_TRUE(SelectedAtoms().empty());
    // Choosing an element alone is enough to apply; as LinkedControls shows, it also sets the Atom
    // type.
    Choose(dialog.GetElementList(), "O");
    dialog.GetApplyButton()->click();
    EXPECT_EQ(SelectedAtoms(), Atoms([](const Atom& atom) { return atom.GetElement()->GetSymbol() == "O"; }));

    // 5 A around the first residue.
    dialog.GetRemoveFromAllButton()->click();
    SelectFirstResidue();
    dialog.hide();
    dialog.show();
    OrdCollection selection;
    // Every selected object is collected, and each geometric one adds its position as a centre.
    Root()->GetSelectionSet(selection, TreeRoot::allObjects);
    std::vector<Point3d> centres;
    for (int i = 0; i < selection.GetSize(); ++i)
        if (const auto* geometric = dynamic_cast<const Geometric*>(selection.GetAt(i)))
            centres.push_back(geometric->GetXYZ());
    ASSERT_FALSE(centres.empty());
    // An atom counts as near when it lies within 5.0 of any centre, bounds included.
    const auto near = Atoms([&](const Atom& atom) {
        for (const Point3d& centre : centres)
            if (atom.GetXYZ().Distance(centre) <= 5.0)
                return true;
        return false;
    });
    Choose(dialog.GetTypeList(), "Atom");
    Type(dialog.GetRadiusEdit(), "5");
    dialog.GetApplyButton()->click();
    EXPECT_EQ(SelectedAtoms(), near);
    // Guards against a radius filter that selects almost nothing.
    EXPECT_GT(near.size(), centres.size() / 2);
}

TEST_F(FilterDialog, VisibilityForm)
{
    CVisibleFilterDlg dialog(nullptr);
    dialog.SetDocument(document);
    dialog.show();
    EXPECT_EQ(dialog.windowTitle(), "Visible");
    // The visible form relabels the four action buttons.
    EXPECT_EQ(dialog.GetApplyButton()->text(), "Visible");
    EXPECT_EQ(dialog.GetRemoveButton()->text(), "Invisible");
    EXPECT_EQ(dialog.GetApplyToAllButton()->text(), "All Visible");
    EXPECT_EQ(dialog.GetRemoveFromAllButton()->text(), "All Invisible");

    Choose(dialog.GetElementList(), "O");
    // The "Invisible" button hides exactly the oxygen atoms chosen in the element list.
    dialog.GetRemoveButton()->click();
    const auto oxygen = Atoms([](const Atom& atom) { return atom.GetElement()->GetSymbol() == "O"; });
    EXPECT_EQ(Atoms([](const Atom& atom) { return !atom.IsVisible(); }), oxygen);
    dialog.GetRemoveFromAllButton()->click();
    // "All Invisible" hides every atom, and "All Visible" below shows them all again.
    EXPECT_TRUE(Atoms([](const Atom& atom) { return atom.IsVisible(); }).empty());
    dialog.GetApplyToAllButton()->click();
    EXPECT_TRUE(Atoms([](const Atom& atom) { return !atom.IsVisible(); }).empty());
}

TEST(NotButton, DrawsTheBitmapOfItsStateAndFlipsOnAClick)
{
    CNotButton button;
    // Both the grab and the resource image are converted to RGB32, so the comparison depends only
    // on pixels, not on the formats they were stored in.
    const auto drawn = [&button] { return button.grab().toImage().convertToFormat(QImage::Format_RGB32); };
    const auto bitmap = [](const char* name) {
        return QPixmap(QString(":/dialogs/") + name).toImage().convertToFormat(QImage::Format_RGB32);
    };
    // An enabled button in state 0 draws the NOTU bitmap; after a click it is in state 1 and draws
    // NOTD, and when disabled it draws NOTX.
    EXPECT_EQ(drawn(), bitmap("NOTU"));
    button.click();
    EXPECT_EQ(button.GetState(), 1);
    EXPECT_EQ(drawn(), bitmap("NOTD"));
    button.setEnabled(false);
    EXPECT_EQ(drawn(), bitmap("NOTX"));
    button.setEnabled(true);
    // Reset returns the toggle to state 0.
    button.Reset();
    EXPECT_EQ(button.GetState(), 0);
    // The two bitmaps must differ, or the checks above could not tell the states apart.
    EXPECT_NE(bitmap("NOTU"), bitmap("NOTD"));
}
