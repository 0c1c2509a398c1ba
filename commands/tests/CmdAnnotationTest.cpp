/*
 * Tests for the commands that add annotations and for the two text-edit commands. The script
 * Create functions are checked on how they parse argument strings and which strings they reject
 * with nullptr. Do is checked on where each new object lands and on how the selection changes. 2-D
 * annotations are expected in a single Assembly labelled "2-D Annotations" under the tree root,
 * while a screen annotation goes straight below the root. The Annotations fixture gives each test
 * one carbon in a molecule and helpers that count and find that layer.
 */
#include "commands/CmdAnnotation.h"
#include "commands/CmdEditTextBox.h"
#include "commands/CmdEditTextString.h"
#include "commands/CmdSproutLine.h"
#include "commands/CmdSproutTextBox.h"
#include "commands/CmdSproutTextCallout.h"
#include "commands/CmdSproutTextString.h"
#include "datamodel/graphics/LineAnnotation.h"
#include "datamodel/graphics/ScreenAnnotation.h"
#include "datamodel/graphics/TextCalloutAnnotation.h"
#include "datamodel/graphics/TextStringAnnotation.h"
#include "datamodel/molecule/Assembly.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "tests/support/DocumentText.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orlun_MolecularDataModel;

namespace {

// One carbon in a molecule.
class Annotations : public testing::Test {
protected:
    Annotations()
    {
        auto* molecule = new Molecule(doc.GetTreeRoot());
        atom = new Atom3d(molecule, "C");
    }

    // Walks the whole tree; the visitor returns false to keep walking, so every matching layer is
    // counted, which lets the tests catch a second one.
    int LayerCount() const
    {
        int count = 0;
        doc.GetTreeRoot()->VisitDescendents([&](Object& object) {
            count += object.IsA(Assembly::classType) && object.GetLabel() == "2-D Annotations" ? 1 : 0;
            return false;
        });
        return count;
    }

    // Returns the object on which the visitor first returns true, which stops the walk at the
    // first matching layer.
    Object* Layer() const
    {
        return doc.GetTreeRoot()->VisitDescendents(
            [](Object& object) { return object.IsA(Assembly::classType) && object.GetLabel() == "2-D Annotations"; });
    }

    ChemDoc doc;
    Atom3d* atom = nullptr;
};

} // namespace

TEST(SproutTextScript, TextBoxAndTextStringLines)
{
    // Arguments are x, y, box width, then the text. The font family 1, size 8, white outline,
    // outlined and unfilled values are what the script form is expected to fill in.
    std::unique_ptr<CmdSproutTextBox> box(static_cast<CmdSproutTextBox*>(CmdSproutTextBox::Create("10 20 30 Hello")));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetText(), "Hello");
    EXPECT_DOUBLE_EQ(box->GetOrigin().GetX(), 10.0);
    EXPECT_DOUBLE_EQ(box->GetOrigin().GetY(), 20.0);
    EXPECT_DOUBLE_EQ(box->GetBoxWidth(), 30.0);
    EXPECT_EQ(box->GetFontFamily(), 1);
    EXPECT_EQ(box->GetFontSize(), 8);
    EXPECT_EQ(box->GetOutline(), Color(255, 255, 255));
    EXPECT_TRUE(box->IsOutlined());
    EXPECT_FALSE(box->IsFilled());

    // Each of these must give nullptr: a zero or negative width, no text or only spaces after the
    // numbers, a word where a number belongs, a NaN, an empty string and a null pointer.
    for (const char* args : {"10 20 0 Hello", "10 20 -3 Hello", "10 20 30", "10 20 30   ", "x 20 30 Hello",
                             "10 nan 30 Hello", "", static_cast<const char*>(nullptr)}) {
        SCOPED_TRACE(args != nullptr ? args : "(null)");
        EXPECT_EQ(CmdSproutTextBox::Create(args), nullptr);
    }

    // Text string arguments are x, y and the text; the double space inside the text is kept as
    // written.
    std::unique_ptr<CmdSproutTextString> text(
        static_cast<CmdSproutTextString*>(CmdSproutTextString::Create("-5 2.5   two  words")));
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetText(), "two  words");
    EXPECT_DOUBLE_EQ(text->GetOrigin().GetX(), -5.0);
    // A missing text, an infinite coordinate or a missing y each gives nullptr.
    for (const char* args : {"1 2", "1 inf text", "1"})
        EXPECT_EQ(CmdSproutTextString::Create(args), nullptr) << args;
}

TEST_F(Annotations, TheLayerIsMadeOnceAndTextsBecomeTheSelection)
{
    // The atom starts selected, so each command's effect on the selection can be seen.
    atom->Select(false);
    CmdSproutLine line(Point2d(0, 0), Point2d(10, 10), Color::Red(), 1.0);
    ASSERT_TRUE(line.Do(&doc));
    EXPECT_EQ(LayerCount(), 1);
    EXPECT_EQ(Layer()->GetParent(), doc.GetTreeRoot());
    // A line leaves the selection as it was, whereas a text string replaces it, so that afterwards
    // only the new text is selected.
    EXPECT_TRUE(atom->IsSelected()) << "a line leaves the selection";

    std::unique_ptr<Command> text(CmdSproutTextString::Create("1 2 note"));
    ASSERT_TRUE(text->Do(&doc));
    EXPECT_EQ(LayerCount(), 1);
    EXPECT_FALSE(atom->IsSelected());
    EXPECT_EQ(doc.GetTreeRoot()->GetNumSelected(TreeRoot::allObjects), 1);
    Object* layer = Layer();
    // Children are held in creation order: the line first, then the text string.
    ASSERT_EQ(layer->GetNumChildren(), 2);
    EXPECT_TRUE(layer->GetChild(0)->IsA(LineAnnotation::classType));
    EXPECT_TRUE(layer->GetChild(1)->IsA(TextStringAnnotation::classType));
    EXPECT_TRUE(layer->GetChild(1)->IsSelected());

    // A deleted layer is made again.
    delete layer;
    // With the layer deleted directly, the next line must build a new one, and there is still
    // exactly one.
    ASSERT_TRUE(line.Do(&doc));
    EXPECT_EQ(LayerCount(), 1);
}

TEST_F(Annotations, ACalloutNeedsItsTargetButSucceedsWithout)
{
    // The callout is given its target atom through an OIV.
    CmdSproutTextCallout callout(OIV(atom), "here", 1, 10, Point2d(5, 5), Color::White(), Color::Blue(), 1.0, 50.0,
                                 false, true);
    EXPECT_TRUE(callout.IsSuitable(&doc));
    ASSERT_TRUE(callout.Do(&doc));
    ASSERT_EQ(Layer()->GetNumChildren(), 1);
    EXPECT_TRUE(Layer()->GetChild(0)->IsA(TextCalloutAnnotation::classType));
    EXPECT_TRUE(Layer()->GetChild(0)->IsSelected());

    // Once the target atom is deleted, Do still returns true but adds no callout to the layer.
    delete atom;
    const int before = Layer()->GetNumChildren();
    ASSERT_TRUE(callout.Do(&doc));
    EXPECT_EQ(Layer()->GetNumChildren(), before);
}

TEST_F(Annotations, AScreenAnnotationGoesBelowTheRootSelectedAlone)
{
    atom->Select(false);
    // Annotation script arguments are an x, y, z anchor followed by the text, whose inner spacing
    // is kept.
    std::unique_ptr<CmdAnnotation> command(static_cast<CmdAnnotation*>(CmdAnnotation::Create("1 2 3 active  site")));
    EXPECT_EQ(command->GetText(), "active  site");
    EXPECT_EQ(command->GetAnchor(), Point3d(1, 2, 3));
    ASSERT_TRUE(command->Do(&doc));
    TreeRoot& root = *doc.GetTreeRoot();
    // The screen annotation is the root's last child, outside the 2-D layer, and the only selected
    // object, so the atom was deselected.
    Object* added = root.GetChild(root.GetNumChildren() - 1);
    EXPECT_TRUE(added->IsA(ScreenAnnotation::classType));
    EXPECT_TRUE(added->IsSelected());
    EXPECT_EQ(root.GetNumSelected(TreeRoot::allObjects), 1);
}

TEST_F(Annotations, EditTextCommandsChangeNothing)
{
    // DocumentText::Describe gives a snapshot of the document. Both edit commands return true yet
    // leave the snapshot unchanged, and a null document makes them fail or report unsuitable.
    const std::string before = DocumentText::Describe(doc);
    EXPECT_TRUE(CmdEditTextBox().Do(&doc));
    EXPECT_TRUE(CmdEditTextString().Do(&doc));
    EXPECT_EQ(DocumentText::Describe(doc), before);
    EXPECT_FALSE(CmdEditTextBox().Do(nullptr));
    EXPECT_FALSE(CmdEditTextString().IsSuitable(nullptr));
}
