#include "app/dialogs/CLabelDlg.h"

#include "app/shell/CViewerDoc.h"
#include "app/shell/RegisterFileFormats.h"
#include "commands/CmdSelect.h"
#include "datamodel/graphics/Annotation.h"
#include "datamodel/graphics/AnnotationProperty.h"
#include "datamodel/graphics/TextStringAnnotation.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>

#include <gtest/gtest.h>

#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

class Label : public testing::Test {
protected:
    Label()
    {
        CLabelDlg::LastSettings() = CLabelDlg::Settings();
        RegisterFileFormats(io);
        document = new CViewerDoc(io);
    }
    ~Label() override { delete document; }

    void Open() { ASSERT_TRUE(document->OnOpenDocument(ZYL_PDB_DIR "/1orc.pdb")); }
    TreeRoot* Root() { return document->GetChemDoc().GetTreeRoot(); }
    std::vector<const Annotation*> Labels()
    {
        std::vector<const Annotation*> labels;
        DescendentIterator all(Root(), AnnotationProperty::classType, false);
        while (const Object* label = all.GetNext())
            labels.push_back(static_cast<const Annotation*>(label));
        return labels;
    }
    static bool Enabled(CLabelDlg& dialog) { return dialog.GetCustomTextEdit()->isEnabledTo(&dialog); }

    MoleculeIO io;
    CViewerDoc* document;
};

TEST_F(Label, OpensOnAtomsWithNameAndTheLastSettings)
{
    Open();
    CLabelDlg dialog(document, nullptr);
    EXPECT_EQ(dialog.GetClassType(), Atom3d::classType);
    EXPECT_EQ(dialog.GetClassList()->currentText(), "Atom");
    EXPECT_EQ(dialog.GetAttributeList()->itemText(0), "None");
    EXPECT_EQ(dialog.GetAttributeList()->itemText(1), "Custom Text");
    EXPECT_EQ(dialog.GetAttributeList()->currentText(), "Name");
    EXPECT_FALSE(Enabled(dialog));
    EXPECT_EQ(dialog.GetFontList()->currentText(), "Helvetica");
    EXPECT_EQ(dialog.GetSizeList()->currentText(), "8");
    EXPECT_EQ(dialog.GetColorButton()->GetColor(), 0x00FF00u);

    dialog.GetAttributeList()->setCurrentText("Custom Text");
    EXPECT_TRUE(Enabled(dialog));
    dialog.GetCustomTextEdit()->setText("x");
    dialog.GetAttributeList()->setCurrentText("Name");
    EXPECT_FALSE(Enabled(dialog));
    EXPECT_TRUE(dialog.GetCustomTextEdit()->text().isEmpty());
}

TEST_F(Label, SelectedAnnotationOpensOnItsClassWithCustomText)
{
    Open();
    // A text string's common name, "Annotation", is also the name of another
    // class.
    auto* annotation = new TextStringAnnotation(Root());
    CmdSelect select(annotation, 1, 0);
    ASSERT_TRUE(document->ExecuteCommand(&select));
    ASSERT_NE(annotation->GetClassType(), Base::FindClassType("Annotation"));
    CLabelDlg dialog(document, nullptr);
    EXPECT_EQ(dialog.GetClassList()->currentText(), "Annotation");
    EXPECT_EQ(dialog.GetClassType(), annotation->GetClassType());
    EXPECT_EQ(dialog.GetAttributeList()->currentText(), "Custom Text");
    EXPECT_TRUE(Enabled(dialog));
}

TEST_F(Label, ApplyLabelsInOneUndoStepAndNoneRemovesTheLabels)
{
    Open();
    CLabelDlg::LastSettings() = CLabelDlg::Settings();
    CLabelDlg dialog(document, nullptr);
    dialog.GetColorButton()->SetColor(0x0000FF);
    ASSERT_TRUE(dialog.OnApply());
    const std::vector<const Annotation*> labels = Labels();
    ASSERT_FALSE(labels.empty());
    EXPECT_EQ(labels.front()->GetFontSize(), 8);
    EXPECT_EQ(labels.front()->GetColor(), Color(255, 0, 0));
    EXPECT_EQ(CLabelDlg::LastSettings().size, 8);
    EXPECT_EQ(CLabelDlg::LastSettings().color, 0x0000FFu);
    EXPECT_TRUE(document->IsModified());

    dialog.GetAttributeList()->setCurrentText("None");
    ASSERT_TRUE(dialog.OnApply());
    EXPECT_TRUE(Labels().empty());
    ASSERT_TRUE(document->GetProcessor().Undo());
    EXPECT_EQ(Labels().size(), labels.size());
}

TEST_F(Label, OkAppliesAndCloses)
{
    Open();
    CLabelDlg dialog(document, nullptr);
    dialog.GetSizeList()->setCurrentText("24");
    dialog.GetFontList()->setCurrentText("Courier");
    dialog.accept();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
    ASSERT_FALSE(Labels().empty());
    EXPECT_EQ(Labels().front()->GetFontSize(), 24);
    EXPECT_EQ(CLabelDlg::LastSettings().font, "Courier");
    CLabelDlg next(document, nullptr);
    EXPECT_EQ(next.GetSizeList()->currentText(), "24");
    EXPECT_EQ(next.GetFontList()->currentText(), "Courier");
}

} // namespace
