/*
 * Tests the colour and label commands on a small document of three carbon atoms under one
 * molecule, and the parsers that build those commands from script argument strings. The ColorLabel
 * fixture builds a fresh document for each test, and LabelOf finds the annotation that CmdLabel
 * attached to an object. The element-colour test changes the shared element table, so
 * CarbonColorKept resets carbon's entry when it leaves scope, which keeps later tests independent
 * of run order. Commands made by Create are owned through unique_ptr. Do returns false in the
 * cases checked where nothing applies: a hidden tree, nothing left to recolour, or a null
 * document.
 */
#include "commands/CmdCreateCylinder.h"
#include "commands/CmdCreateSphere.h"
#include "commands/CmdLabel.h"
#include "commands/CmdSetColor.h"
#include "commands/CmdSetElementColor.h"
#include "commands/CmdSetLabel.h"
#include "datamodel/graphics/AnnotationProperty.h"
#include "datamodel/graphics/CylinderObject.h"
#include "datamodel/graphics/SphereObject.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/ElementFactory.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Three carbons in one molecule.
class ColorLabel : public testing::Test {
protected:
    // Each object is made with its parent pointer, so it joins the tree at once; the atoms are
    // kept in creation order so tests can pick them by index 0 to 2.
    ColorLabel()
    {
        molecule = new Molecule(doc.GetTreeRoot());
        for (int i = 0; i < 3; ++i)
            atoms.push_back(new Atom3d(molecule, "C"));
    }

    // Only the first annotation child is returned; null means the object carries no label, which
    // the removal tests check for.
    AnnotationProperty* LabelOf(Object& object) const
    {
        for (int i = 0; i < object.GetNumChildren(); ++i)
            if (object.GetChild(i)->IsA(AnnotationProperty::classType))
                return static_cast<AnnotationProperty*>(object.GetChild(i));
        return nullptr;
    }

    ChemDoc doc;
    Molecule* molecule = nullptr;
    // Indexes 0 to 2 follow creation order; tests select or hide particular atoms by index.
    std::vector<Atom3d*> atoms;
};

// Used both to change and to reset the table's carbon colour, so the two calls always name the
// same entry.
const ElementType carbon = static_cast<ElementType>(6);

// Puts the element table's carbon colour back whatever a test changed.
class CarbonColorKept {
public:
    // A destructor runs even when an assertion ends the test early, so a colour set through
    // ChangeColor cannot leak into later tests that share the singleton table.
    ~CarbonColorKept() { ElementFactory::GetElementFactory()->ResetElementData(carbon); }
};

} // namespace

// Up to three integers give red, green and blue, each clamped to 0..255: 300 becomes 255, -5
// becomes 0, and a number too big for an int still gives 255. Reading stops at the first token
// that is not a number and leaves the rest at zero, so "10 word 20" is (10, 0, 0); empty and null
// arguments give black.
TEST(CmdSetColorScript, NumbersClampAndMissingOnesAreZero)
{
    const struct {
        const char* args;
        Color expected;
    } cases[] = {{"300 -5", Color(255, 0, 0)},
                 {"99999999999", Color(255, 0, 0)},
                 {"10 20 30", Color(10, 20, 30)},
                 {"", Color(0, 0, 0)},
                 {nullptr, Color(0, 0, 0)},
                 {"nan 10 20", Color(0, 0, 0)},
                 {"10 word 20", Color(10, 0, 0)}};
    for (const auto& c : cases) {
        // SCOPED_TRACE cannot take null, so the null case is traced under a printed name.
        SCOPED_TRACE(c.args != nullptr ? c.args : "(null)");
        // Create returns the base Command type; the cast is needed to reach GetColor.
        std::unique_ptr<CmdSetColor> command(static_cast<CmdSetColor*>(CmdSetColor::Create(c.args)));
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->GetColor(), c.expected);
        // Script-made colours carry alpha 0 in every case listed.
        EXPECT_EQ(command->GetColor().GetA(), 0);
    }
}

// IsSuitable is true while atom 0 is selected and false once Do has unselected it, so colouring
// also clears the selection it painted.
TEST_F(ColorLabel, SetColorPaintsAndUnselectsTheApplicableObjects)
{
    atoms[0]->Select(false);
    CmdSetColor command(Color(255, 0, 0));
    EXPECT_TRUE(command.IsSuitable(&doc));
    ASSERT_TRUE(command.Do(&doc));
    EXPECT_EQ(atoms[0]->GetColor(), Color(255, 0, 0));
    EXPECT_NE(atoms[1]->GetColor(), Color(255, 0, 0));
    EXPECT_FALSE(atoms[0]->IsSelected());
    EXPECT_FALSE(command.IsSuitable(&doc));

    // With the whole tree hidden there is no shown object to paint, so Do fails.
    doc.GetTreeRoot()->SetInvisible(true);
    EXPECT_FALSE(command.Do(&doc));
}

// A selected object met late in the walk still limits the colour to the
// selection; with none, every shown object is painted, hidden ones not.
TEST_F(ColorLabel, SetColorPaintsTheSelectionElseEveryShownObject)
{
    atoms[2]->Select(false);
    ASSERT_TRUE(CmdSetColor(Color(255, 0, 0)).Do(&doc));
    EXPECT_EQ(atoms[2]->GetColor(), Color(255, 0, 0));
    EXPECT_NE(atoms[0]->GetColor(), Color(255, 0, 0));
    // The molecule is the selected atom's parent but is not itself selected, so it keeps its
    // colour.
    EXPECT_NE(molecule->GetColor(), Color(255, 0, 0));

    // The first run cleared the selection, so this run paints every shown object: the molecule and
    // atoms 0 and 2, but not hidden atom 1.
    atoms[1]->SetInvisible(true);
    ASSERT_TRUE(CmdSetColor(Color(0, 0, 255)).Do(&doc));
    EXPECT_EQ(molecule->GetColor(), Color(0, 0, 255));
    EXPECT_EQ(atoms[0]->GetColor(), Color(0, 0, 255));
    EXPECT_NE(atoms[1]->GetColor(), Color(0, 0, 255));
    EXPECT_EQ(atoms[2]->GetColor(), Color(0, 0, 255));
}

// The stored copy of an element-colour run paints the colours of its first
// run, whatever the table holds when undo or redo replays it.
TEST_F(ColorLabel, SetElementColorReplaysTheColoursOfItsFirstRun)
{
    // Declared first so it is destroyed last, resetting the table after the other locals are gone.
    CarbonColorKept kept;
    ElementFactory& table = *ElementFactory::GetElementFactory();
    // Snapshot taken before any recolouring; restoring it and replaying the first command rebuilds
    // the state that undoing the second run has to reach.
    std::unique_ptr<ChemDoc> start(doc.CreateCheckpoint());

    table.ChangeColor(carbon, Color(255, 0, 0));
    CmdSetElementColor first;
    ASSERT_TRUE(first.Do(&doc));
    // Taken after Do so the copy can hold the colours the first run applied.
    std::unique_ptr<Command> stored(first.Copy());
    EXPECT_EQ(atoms[0]->GetColor(), Color(255, 0, 0));
    EXPECT_FALSE(CmdSetElementColor().Do(&doc)) << "nothing left to recolour";

    table.ChangeColor(carbon, Color(127, 127, 127));
    CmdSetElementColor second;
    ASSERT_TRUE(second.Do(&doc));
    EXPECT_EQ(atoms[0]->GetColor(), Color(127, 127, 127));

    // Undo the last: the state before it is the start replayed with the first.
    doc.RestoreCheckpoint(start.get());
    // The table now holds grey, yet the stored copy paints red, which shows it replays its
    // recorded colours instead of reading the table.
    ASSERT_TRUE(stored->Do(&doc));
    int carbons = 0;
    doc.GetTreeRoot()->VisitDescendents([&](Object& object) {
        if (object.IsA(Atom::classType)) {
            EXPECT_EQ(object.GetColor(), Color(255, 0, 0));
            ++carbons;
        }
        return false;
    });
    // A count of 3 confirms the visit reached and checked every carbon.
    EXPECT_EQ(carbons, 3);
}

// The first word names the class (atom gives Atom3d) and the second the property, matched
// regardless of case and stored as "Custom Text". For CustomText the text is the rest of the line
// after the blanks that follow the keyword, inner blanks and tabs kept; other properties ignore
// trailing words.
TEST(CmdLabelScript, CustomTextIsWhatFollowsTheKeywordAndItsBlanks)
{
    const struct {
        const char* args;
        const char* property;
        const char* customText;
    } cases[] = {{"atom CustomText two words", "Custom Text", "two words"},
                 {"atom CustomText  two words", "Custom Text", "two words"},
                 {"atom customtext\ttab  kept", "Custom Text", "tab  kept"},
                 {"atom  CustomText x", "Custom Text", "x"},
                 {"atom CustomText", "Custom Text", ""},
                 {"atom CustomText   ", "Custom Text", ""},
                 {"atom Element", "Element", ""},
                 {"atom Element extra words", "Element", ""}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args);
        std::unique_ptr<CmdLabel> command(static_cast<CmdLabel*>(CmdLabel::Create(c.args)));
        ASSERT_NE(command, nullptr);
        EXPECT_EQ(command->GetProperty(), c.property);
        EXPECT_EQ(command->GetCustomText(), c.customText);
        EXPECT_EQ(command->GetClassType(), Atom3d::classType);
    }
    // An unknown class name, an empty string or null gives no command.
    for (const char* args : {"nosuchclass Element", "", static_cast<const char*>(nullptr)})
        EXPECT_EQ(CmdLabel::Create(args), nullptr);
    // Two 300-character words are refused as well, so Create returns null for them.
    const std::string longWord(300, 'x');
    EXPECT_EQ(CmdLabel::Create((longWord + " " + longWord).c_str()), nullptr);
}

// Labelling by Element gives each atom one annotation whose text is read from that atom's own
// Element property, and that text is not empty for carbon.
TEST_F(ColorLabel, PropertyLabelsKeepTheTextReadFromTheirObject)
{
    std::unique_ptr<Command> command(CmdLabel::Create("atom Element"));
    ASSERT_NE(command, nullptr);
    ASSERT_TRUE(command->Do(&doc));
    for (Atom3d* atom : atoms) {
        const AnnotationProperty* label = LabelOf(*atom);
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->GetLabel(), atom->GetPropertyAsString("Element"));
        EXPECT_FALSE(label->GetLabel().empty());
    }
}

// The double blank inside the text survives; the label records the custom-text marker as its
// property name.
TEST_F(ColorLabel, CustomTextLabelsShowTheCommandsText)
{
    std::unique_ptr<Command> command(CmdLabel::Create("atom CustomText  my  text"));
    ASSERT_TRUE(command->Do(&doc));
    const AnnotationProperty* label = LabelOf(*atoms[1]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetLabel(), "my  text");
    EXPECT_EQ(label->GetPropertyName(), AnnotationProperty::customText);
}

// "None" removes each object's property label; the empty name removes the
// annotations whose parent is of the class, others stay.
TEST_F(ColorLabel, NoneAndTheEmptyNameRemoveDifferentLabels)
{
    CmdLabel none("None", Atom3d::classType, "", "Helvetica", 8, Color::Green());
    EXPECT_TRUE(none.Do(&doc)) << "no label to remove is no failure";

    CmdLabel label("Element", Atom3d::classType, "", "Helvetica", 8, Color::Green());
    ASSERT_TRUE(label.Do(&doc));
    // A label placed directly under the molecule, whose class is not Atom3d, so removal by class
    // should leave it; its id is kept so the later check never touches a pointer to a removed
    // object.
    auto* moleculeLabel = new AnnotationProperty(molecule);
    const uint32_t moleculeLabelId = moleculeLabel->GetOID();

    // With atom 0 selected, None removes only that atom's label; atom 1 keeps its own.
    atoms[0]->Select(false);
    ASSERT_TRUE(none.Do(&doc));
    EXPECT_EQ(LabelOf(*atoms[0]), nullptr);
    EXPECT_NE(LabelOf(*atoms[1]), nullptr);

    // With the selection cleared, the empty-name command acts on every atom.
    doc.GetTreeRoot()->UnSelect(true);
    CmdLabel remove("", Atom3d::classType, "", "Helvetica", 8, Color::Green());
    ASSERT_TRUE(remove.Do(&doc));
    for (Atom3d* atom : atoms)
        EXPECT_EQ(LabelOf(*atom), nullptr);
    // Looked up by id, which gives null once the object is gone.
    EXPECT_NE(Object::GetObject(moleculeLabelId), nullptr);
}

// An empty label with nothing selected is unsuitable and does nothing. Once the molecule is
// selected, the same command clears only its label and unselected atom 1 keeps "old". Labelling
// leaves the selection in place, so the second command still reaches the molecule and stores the
// whole argument string, inner blanks included.
TEST_F(ColorLabel, SetLabelLabelsTheSelection)
{
    std::unique_ptr<Command> empty(CmdSetLabel::Create(""));
    EXPECT_FALSE(empty->IsSuitable(&doc));
    EXPECT_FALSE(empty->Do(&doc));
    molecule->SetLabel("old");
    atoms[1]->SetLabel("old");
    molecule->Select(false);
    ASSERT_TRUE(empty->Do(&doc));
    EXPECT_EQ(molecule->GetLabel(), "");
    EXPECT_EQ(atoms[1]->GetLabel(), "old");
    std::unique_ptr<Command> whole(CmdSetLabel::Create("two  words"));
    ASSERT_TRUE(whole->Do(&doc));
    EXPECT_EQ(molecule->GetLabel(), "two  words");
}

// The sphere is appended as the root's last child, blue, radius 1, at the origin, with the whole
// argument line as its label; it becomes the only selected object, so atom 0's selection is
// cleared.
TEST_F(ColorLabel, SphereTakesTheWholeLineAsLabelAndIsTheOnlySelection)
{
    atoms[0]->Select(false);
    std::unique_ptr<Command> command(CmdCreateSphere::Create("two  words"));
    ASSERT_TRUE(command->Do(&doc));
    TreeRoot& root = *doc.GetTreeRoot();
    auto* sphere = static_cast<SphereObject*>(root.GetChild(root.GetNumChildren() - 1));
    ASSERT_TRUE(sphere->IsA(SphereObject::classType));
    EXPECT_EQ(sphere->GetLabel(), "two  words");
    EXPECT_EQ(sphere->GetColor(), Color::Blue());
    EXPECT_DOUBLE_EQ(sphere->GetRadius(), 1.0);
    EXPECT_EQ(sphere->GetXYZ(), Point3d(0.0, 0.0, 0.0));
    EXPECT_TRUE(sphere->IsSelected());
    EXPECT_EQ(root.GetNumSelected(TreeRoot::allObjects), 1);
}

// With no words the cylinder has an empty label, red colour and radius 1; a null document makes Do
// fail.
TEST_F(ColorLabel, CylinderWithoutWordsIsUnlabelled)
{
    std::unique_ptr<Command> command(CmdCreateCylinder::Create(""));
    ASSERT_TRUE(command->Do(&doc));
    TreeRoot& root = *doc.GetTreeRoot();
    auto* cylinder = static_cast<CylinderObject*>(root.GetChild(root.GetNumChildren() - 1));
    ASSERT_TRUE(cylinder->IsA(CylinderObject::classType));
    EXPECT_EQ(cylinder->GetLabel(), "");
    EXPECT_EQ(cylinder->GetColor(), Color::Red());
    EXPECT_DOUBLE_EQ(cylinder->GetRadius(), 1.0);
    EXPECT_TRUE(cylinder->IsSelected());
    EXPECT_EQ(root.GetNumSelected(TreeRoot::allObjects), 1);
    EXPECT_FALSE(CmdCreateCylinder().Do(nullptr));
}
