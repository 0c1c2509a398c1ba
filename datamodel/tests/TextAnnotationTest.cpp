// The overlay texts: text strings, text boxes and callouts, with the life of a
// callout's target.

#include "KeyedArchiveSupport.h"

#include "core/DisplayList3D.h"
#include "datamodel/graphics/Annotation.h"
#include "datamodel/graphics/TextBoxAnnotation.h"
#include "datamodel/graphics/TextCalloutAnnotation.h"
#include "datamodel/graphics/TextStringAnnotation.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/Event.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/TreeRoot.h"
#include "platform/CException.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace Orlun_MolecularDataModel {
namespace {

using KeyedTest::Bytes;
using KeyedTest::Text;
using KeyedTest::operator+;

// Builds the bytes one key entry should have in the keyed stream: the bytes Text gives for the
// key, then a zero byte, then the type code cast to a single byte. A type above 255 would wrap.
// For example, ("BoxWidth", 11) gives the key's text followed by the bytes 0 and 11. The test then
// searches the written stream for that exact run.
Bytes TextKeyEntry(const std::string& key, int type)
{
    return Text(key) + Bytes{0, static_cast<uint8_t>(type)};
}

// Every field gets a value that differs from the constructor defaults (Helvetica, size 12), so
// each getter in the create test can only pass if Create stored that argument: position 3,4, line
// width 2, fill 5,5,5, filled, Times, size 16.
TextStringAnnotation* MakeString(Object* parent)
{
    return TextStringAnnotation::Create(parent, "text", Point2d(3, 4), Color(1, 2, 3), 2.0f, false, Color(5, 5, 5),
                                        true, TextPrimitive::Times, 16);
}

// Same argument order as MakeString, plus a box width of 80 and the target. Called on a parent
// that is already a callout, it retargets that callout instead of adding a child.
TextCalloutAnnotation* MakeCallout(Object* parent, Geometric* target)
{
    return TextCalloutAnnotation::Create(parent, "callout", Point2d(3, 4), Color(1, 2, 3), 2.0f, false,
                                         Color(5, 5, 5), true, TextPrimitive::Courier, 12, 80.0f, target);
}

// A document tree: an atom-like target in a molecule-like group, and an
// assembly of annotations beside it.
struct CalloutTree {
    // The root is the only owner here. The other members are raw pointers owned by their parents,
    // so destroying the struct frees them through the root. Members are initialised in declaration
    // order, so molecule and target exist before the callout is created pointing at the target.
    std::unique_ptr<TreeRoot> root = std::make_unique<TreeRoot>();
    Object* molecule = new Object(root.get());
    Geometric* target = new Geometric(molecule);
    Object* assembly = new Object(root.get());
    TextCalloutAnnotation* callout = MakeCallout(assembly, target);

    // Display style 0 on the target stops the callout from drawing, so the fixture starts with
    // style 1 to make a default tree draw one callout.
    CalloutTree() { target->SetDisplayStyle(1); }
    // Renders the callout into a fresh list each time, so the result is 0 or 1 and reflects only
    // the target's current state.
    int Drawn() const
    {
        DisplayList3D list;
        callout->Display(list);
        return list.GetNumTextCallouts();
    }
};

// ---- Create and fields

TEST(TextCreate, SetsEveryValueAndUpdatesOnlyTheExactClass)
{
    TreeRoot root;
    TextStringAnnotation* text = MakeString(&root);
    EXPECT_EQ(text->GetLabel(), "text");
    EXPECT_EQ(text->GetXY(), Point2d(3, 4));
    EXPECT_EQ(text->GetColor(), Color(1, 2, 3));
    EXPECT_EQ(text->GetLineWidth(), 2.0f);
    EXPECT_FALSE(text->GetIsOutlined());
    EXPECT_EQ(text->GetFillColor(), Color(5, 5, 5));
    EXPECT_TRUE(text->GetIsFilled());
    EXPECT_EQ(text->GetFontFamily(), TextPrimitive::Times);
    EXPECT_EQ(text->GetFontSize(), 16);
    EXPECT_EQ(text->GetDisplayStyle(), 1);
    // Create given a parent of exactly its own class updates that parent in place and returns it,
    // rather than adding a child.
    EXPECT_EQ(MakeString(text), text);
    // A box is not the exact class of its text-string parent, so Create adds it as a new child
    // instead of updating the text.
    TextBoxAnnotation* box = TextBoxAnnotation::Create(text, "box", Point2d(), Color(), 1.0f, false, Color(), false,
                                                       TextPrimitive::Helvetica, 8, 40.0f);
    EXPECT_EQ(box->GetParent(), text);
    EXPECT_EQ(box->GetBoxWidth(), 40.0f);
    // The reverse also holds: a text string created under a box becomes the box's child, because a
    // box is not the exact string class.
    EXPECT_EQ(MakeString(box)->GetParent(), box);
}

TEST(TextFields, ConstructorsAndBoxWidth)
{
    TreeRoot root;
    auto* text = new TextStringAnnotation(&root);
    EXPECT_EQ(text->GetFontFamily(), TextPrimitive::Helvetica);
    EXPECT_EQ(text->GetFontSize(), 12);
    TextBoxAnnotation fresh;
    EXPECT_EQ(fresh.GetFontSize(), 12);
    EXPECT_EQ(fresh.GetBoxWidth(), 0.0f);
    EXPECT_EQ(TextCalloutAnnotation().GetTarget(), nullptr);
    // A negative or NaN width reads back as 0 afterwards. The width was already 0, so the test
    // only shows that the bad value is not stored.
    for (const float bad : {-3.0f, std::nanf("")}) {
        fresh.SetBoxWidth(bad);
        EXPECT_EQ(fresh.GetBoxWidth(), 0.0f) << bad;
    }
    fresh.SetBoxWidth(12.5f);
    EXPECT_EQ(fresh.GetBoxWidth(), 12.5f);
    // SetFontFamily matches names by exact case: "courier" is not taken and the family stays
    // Helvetica. The property parser further down accepts "helvetica" and "TIMES".
    fresh.SetFontFamily("courier");
    EXPECT_EQ(fresh.GetFontFamily(), TextPrimitive::Helvetica);
    fresh.SetFontFamily("Courier");
    EXPECT_EQ(fresh.GetFontFamily(), TextPrimitive::Courier);
}

// ---- Identity

TEST(TextIdentity, CommonNamesAndTheAnnotationLookup)
{
    EXPECT_EQ(TextStringAnnotation::classInstance.GetCommonName(), "Annotation");
    EXPECT_EQ(TextBoxAnnotation::classInstance.GetCommonName(), "Text Box");
    EXPECT_EQ(TextCalloutAnnotation::classInstance.GetCommonName(), "Text Callout");
    // The class's own name outranks the text string's common name.
    EXPECT_EQ(Base::FindClassType("Annotation"), Annotation::classType);
    // The lower-case common-name lookup also resolves to Annotation, not to the text string whose
    // common name is "Annotation".
    EXPECT_EQ(Object::FindClassTypeCommon("annotation"), Annotation::classType);
    EXPECT_EQ(Base::FindClassType("Text Box"), TextBoxAnnotation::classType);
    EXPECT_EQ(Base::FindClassType("Text Callout"), TextCalloutAnnotation::classType);
    // Each class stays findable by its own class name, even the one whose common name is taken by
    // its base.
    EXPECT_EQ(Base::FindClassType("TextStringAnnotation"), TextStringAnnotation::classType);
}

// ---- Properties

TEST(TextProperties, ParseRows)
{
    // Each row gives a property name, the string passed, whether setting it should succeed, and
    // what the property reads back as afterwards.
    const struct {
        const char* name;
        const char* value;
        bool taken;
        const char* shown;
    } cases[] = {
        {"Font Size", "10", true, "10"},      {"font size", "0", false, "16"},
        {"Font Size", "big", false, "16"},    {"Font Family", "helvetica", true, "Helvetica"},
        {"Font Family", "TIMES", true, "Times"}, {"Font Family", "Arial", false, "Times"},
    };
    for (const auto& c : cases) {
        // A fresh tree per row means a refused value reads back as MakeString's own size 16 or
        // family Times, not as an earlier row's value.
        TreeRoot root;
        TextStringAnnotation* text = MakeString(&root);
        EXPECT_EQ(text->SetPropertyFromString(c.name, c.value), c.taken) << c.name << " " << c.value;
        EXPECT_EQ(text->GetPropertyAsString(c.name), c.shown) << c.name << " " << c.value;
    }
}

TEST(TextProperties, ChoicesListedAfterTheDecoratedOnes)
{
    TreeRoot root;
    TextBoxAnnotation* box = TextBoxAnnotation::Create(&root, "b", Point2d(), Color(), 1.0f, false, Color(), false,
                                                       TextPrimitive::Helvetica, 8, 1.0f);
    ObjectProperty::Array properties;
    box->GetProperties(properties);
    // Guards the index arithmetic below: with fewer than two properties, size() - 2 would wrap
    // around.
    ASSERT_GE(properties.size(), 2u);
    const ObjectProperty& size = properties[properties.size() - 2];
    const ObjectProperty& family = properties.back();
    EXPECT_EQ(size.GetName(), "Font Size");
    EXPECT_EQ(family.GetName(), "Font Family");
    EXPECT_EQ(size.GetPropertyType(), ObjectProperty::ChoiceProperty);
    std::vector<std::string> values;
    size.GetAllValues(values);
    EXPECT_EQ(values, (std::vector<std::string>{"8", "12", "16", "24"}));
    // The same vector is reused. Expecting exactly three names shows that the call replaces the
    // four sizes rather than appending to them.
    family.GetAllValues(values);
    EXPECT_EQ(values, (std::vector<std::string>{"Helvetica", "Courier", "Times"}));
    EXPECT_EQ(properties[properties.size() - 3].GetName(), "Filled");
}

// ---- Stored forms

TEST(TextKeyed, KeysTypesAndRoundTrip)
{
    CalloutTree tree;
    // A non-default line width checks that a field kept by the base annotation also survives the
    // round trip.
    tree.callout->SetLineWidth(3.0f);
    const Bytes bytes = KeyedTest::WriteKeyed(*tree.root);
    // Each key must appear followed by its type byte. A key written with a different type code
    // would not match the searched run.
    for (const auto& [key, type] : {std::pair<const char*, int>{"FontFamily", 7},
                                    {"FontSize", 7},
                                    {"BoxWidth", 11},
                                    {"Target Object", 0}})
        EXPECT_NE(KeyedTest::Find(bytes, TextKeyEntry(key, type)), std::string::npos) << key;

    // The reader builds new objects in the same child order: child 0 is the molecule holding the
    // target and child 1 is the assembly holding the callout.
    std::unique_ptr<Base> back(KeyedTest::ReadKeyed(bytes));
    auto* root = static_cast<TreeRoot*>(back.get());
    auto* callout = static_cast<TextCalloutAnnotation*>(root->GetChild(1)->GetChild(0));
    ASSERT_EQ(callout->GetClassType(), TextCalloutAnnotation::classType);
    // The stored target is resolved to the read copy of the Geometric, not left pointing into the
    // written tree.
    EXPECT_EQ(callout->GetTarget(), root->GetChild(0)->GetChild(0));
    EXPECT_EQ(callout->GetBoxWidth(), 80.0f);
    EXPECT_EQ(callout->GetFontFamily(), TextPrimitive::Courier);
    EXPECT_EQ(callout->GetFontSize(), 12);
    EXPECT_EQ(callout->GetLineWidth(), 3.0f);
    EXPECT_EQ(callout->GetLabel(), "callout");
    // The read callout is registered on its target.
    const uint32_t oid = callout->GetOID();
    // Deleting the read target must take the read callout with it. GetObject then returns null for
    // the callout's OID.
    delete root->GetChild(0)->GetChild(0);
    EXPECT_EQ(Base::GetObject(oid), nullptr);
}

// What a read target must be: another Geometric (the loader sets it so).
TEST(TextKeyed, OnlyAnotherGeometricIsATarget)
{
    // Exposes the protected SetTarget so the loader's rule can be tried directly.
    struct Probe : TextCalloutAnnotation {
        using TextCalloutAnnotation::SetTarget;
    };
    TreeRoot root;
    auto* plain = new Object(&root);
    auto* geometric = new Geometric(&root);
    Probe probe;
    // A plain Object is not a Geometric and is refused, so the target stays null.
    probe.SetTarget(plain);
    EXPECT_EQ(probe.GetTarget(), nullptr);
    // The callout naming itself is refused even though it passes the type test.
    probe.SetTarget(&probe);
    EXPECT_EQ(probe.GetTarget(), nullptr);
    probe.SetTarget(geometric);
    EXPECT_EQ(probe.GetTarget(), geometric);
    probe.SetTarget(nullptr); // never registered: nothing to withdraw
}

TEST(TextKeyed, ATargetOutsideTheCalloutsTreeFailsTheRead)
{
    // The target lives in a separate tree, so the stream written from top refers to an object it
    // does not contain.
    TreeRoot elsewhere;
    auto* target = new Geometric(&elsewhere);
    Object top;
    MakeCallout(&top, target);
    const Bytes bytes = KeyedTest::WriteKeyed(top);
    // The OID counter is sampled before the read so that AliveSince can count objects created by
    // the failed read. Zero means every partially read object was freed when the exception was
    // thrown.
    const uint32_t from = KeyedTest::NextOID();
    EXPECT_THROW(KeyedTest::ReadKeyed(bytes), CArchiveException);
    EXPECT_EQ(KeyedTest::AliveSince(from), 0);
}

// ---- Drawing

TEST(TextDisplay, SelectedTextIsOutlinedInTheSelectionColour)
{
    TreeRoot root;
    // MakeString gives colour 1,2,3, fill 5,5,5, size 16 and no outline, so each expectation below
    // traces back to one Create argument.
    TextStringAnnotation* text = MakeString(&root);
    DisplayList3D plain;
    text->Display(plain);
    ASSERT_EQ(plain.GetNumTextStrings(), 1);
    EXPECT_FALSE(plain.GetTextString(0).GetIsOutlined());
    EXPECT_EQ(plain.GetTextString(0).GetForegroundColor(), Color(1, 2, 3));
    EXPECT_EQ(plain.GetTextString(0).GetTextString(), "text");
    EXPECT_EQ(plain.GetTextString(0).GetFontSize(), 16);
    text->Select(false);
    DisplayList3D selected;
    text->Display(selected);
    // Selection overrides the stored outline flag and colour: the entry is outlined and drawn in
    // Color::Selected. The fill colour becomes the background.
    EXPECT_TRUE(selected.GetTextString(0).GetIsOutlined());
    EXPECT_EQ(selected.GetTextString(0).GetForegroundColor(), Color::Selected());
    EXPECT_EQ(selected.GetTextString(0).GetBackgroundColor(), Color(5, 5, 5));

    TextBoxAnnotation* box = TextBoxAnnotation::Create(&root, "b", Point2d(), Color(), 1.0f, false, Color(), false,
                                                       TextPrimitive::Helvetica, 8, 30.0f);
    box->Select(false);
    DisplayList3D boxes;
    box->Display(boxes);
    ASSERT_EQ(boxes.GetNumTextBoxes(), 1);
    // A selected box shows handles and carries its own width, 30, into the display entry.
    EXPECT_TRUE(boxes.GetTextBox(0).GetShowHandles());
    EXPECT_EQ(boxes.GetTextBox(0).GetBoxWidth(), 30.0f);
}

TEST(TextDisplay, CalloutNeedsAShownActiveStyledTarget)
{
    CalloutTree tree;
    tree.target->SetXYZ(Point3d(1, 2, 3));
    {
        DisplayList3D list;
        tree.callout->Display(list);
        ASSERT_EQ(list.GetNumTextCallouts(), 1);
        // The callout is drawn at the target's 3D position, not at its own 2D location of 3,4.
        EXPECT_EQ(list.GetTextCallout(0).GetLocation(), Point3d(1, 2, 3));
        EXPECT_EQ(list.GetTextCallout(0).GetBoxWidth(), 80.0f);
        // The display entry's ID is the callout's OID.
        EXPECT_EQ(list.GetTextCallout(0).GetID(), tree.callout->GetOID());
    }
    // After SetInvisible(false) on the target, nothing is drawn.
    tree.target->SetInvisible(false);
    EXPECT_EQ(tree.Drawn(), 0);
    tree.target->SetVisible(false);
    // With the target deactivated, nothing is drawn.
    tree.target->Deactivate();
    EXPECT_EQ(tree.Drawn(), 0);
    tree.target->Activate();
    // Display style 0 on the active target also suppresses drawing. Setting style 1 again brings
    // the count back to 1.
    tree.target->SetDisplayStyle(0);
    EXPECT_EQ(tree.Drawn(), 0);
    tree.target->SetDisplayStyle(1);
    EXPECT_EQ(tree.Drawn(), 1);
}

// ---- Target life (run under AddressSanitizer)

TEST(CalloutLife, DeletingTheTargetDeletesTheCallout)
{
    CalloutTree tree;
    const uint32_t oid = tree.callout->GetOID();
    // The target's deletion removes the callout from the registry and from the assembly's
    // children.
    delete tree.target;
    EXPECT_EQ(Base::GetObject(oid), nullptr);
    EXPECT_EQ(tree.assembly->GetNumChildren(), 0);
}

TEST(CalloutLife, RetargetedThenTheOldTargetDeleted)
{
    CalloutTree tree;
    // A second Geometric in the same molecule. It needs style 1, as the fixture's target does, for
    // the callout to draw.
    auto* other = new Geometric(tree.molecule);
    other->SetDisplayStyle(1);
    // Create on the existing callout changes its target and returns the same object.
    EXPECT_EQ(MakeCallout(tree.callout, other), tree.callout);
    EXPECT_EQ(tree.callout->GetTarget(), other);
    // The callout withdrew its registration from the old target, so deleting that target leaves
    // the callout alive and still drawn.
    delete tree.target;
    ASSERT_EQ(tree.assembly->GetNumChildren(), 1);
    EXPECT_EQ(tree.Drawn(), 1);
    const uint32_t oid = tree.callout->GetOID();
    // Only now, when the new target is deleted, does the callout go.
    delete other;
    EXPECT_EQ(Base::GetObject(oid), nullptr);
}

TEST(CalloutLife, CalloutDeletedFirstLeavesOtherListenersOnTheTarget)
{
    CalloutTree tree;
    int heard = 0;
    // A separate listener for the target's destroyed event counts into heard, which is passed as
    // the event's data pointer.
    tree.target->RegisterEvent(TreeNode::classType, TreeNode::eventDestroyed,
                               [](Event& event) { ++*static_cast<int*>(event.GetData()); }, false, &heard);
    TextCalloutAnnotation* second = MakeCallout(tree.assembly, tree.target);
    // Deleting the first callout must withdraw only its own registration. The counter and the
    // second callout's listener stay on the target.
    delete tree.callout;
    const uint32_t secondOID = second->GetOID();
    delete tree.target;
    // The counter fires exactly once, and the second callout is deleted along with the target.
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(Base::GetObject(secondOID), nullptr);
}

TEST(CalloutLife, DeletingTheDocumentFreesEverything)
{
    // GetNumObjects counts live objects. Equal counts before and after both scopes mean everything
    // created inside was freed.
    const size_t before = Base::GetNumObjects();
    {
        CalloutTree tree;
        MakeCallout(tree.assembly, tree.target);
        // This callout is a child of its own target. Deleting the target reaches it both as a
        // child and through the destroyed event, and the test expects it freed without a leak.
        MakeCallout(tree.target, tree.target); // a callout below its own target
    }
    {
        // Assembly first in the tree: the callouts go before their target.
        auto root = std::make_unique<TreeRoot>();
        auto* assembly = new Object(root.get());
        // The target's group is created after the assembly, so the assembly is the root's child 0
        // and is destroyed first.
        auto* target = new Geometric(new Object(root.get()));
        MakeCallout(assembly, target);
    }
    EXPECT_EQ(Base::GetNumObjects(), before);
}

TEST(CalloutCopy, InsideTheSubtreeTheCopyFollowsTheCopiedTarget)
{
    CalloutTree tree;
    // Counted after the fixture exists, so only the copy's objects are measured.
    const size_t before = Base::GetNumObjects();
    {
        std::unique_ptr<TreeNode> copy(tree.root->TreeCopy());
        auto* copiedCallout = static_cast<TextCalloutAnnotation*>(copy->GetChild(1)->GetChild(0));
        auto* copiedTarget = copy->GetChild(0)->GetChild(0);
        ASSERT_EQ(copiedCallout->GetClassType(), TextCalloutAnnotation::classType);
        EXPECT_EQ(copiedCallout->GetTarget(), copiedTarget);
        // The copy listens to its own target, the original to its own.
        const uint32_t copiedOID = copiedCallout->GetOID();
        // Deleting the copied target removes the copied callout, while the original callout keeps
        // its original target.
        delete copiedTarget;
        EXPECT_EQ(Base::GetObject(copiedOID), nullptr);
        EXPECT_EQ(tree.callout->GetTarget(), tree.target);
    }
    EXPECT_EQ(Base::GetNumObjects(), before);
}

TEST(CalloutCopy, OutsideTheSubtreeTheCalloutIsNotCopied)
{
    CalloutTree tree;
    const size_t before = Base::GetNumObjects();
    {
        // The callout's target lies outside the copied subtree, so the copy leaves the callout out
        // and has no children. The original's link is untouched.
        std::unique_ptr<TreeNode> copy(tree.assembly->TreeCopy());
        EXPECT_EQ(copy->GetNumChildren(), 0);
    }
    EXPECT_EQ(Base::GetNumObjects(), before);
    EXPECT_EQ(tree.callout->GetTarget(), tree.target);
}

TEST(CalloutCopy, ACheckpointOfTheDocumentKeepsTheCallout)
{
    ChemDoc doc;
    auto* target = new Geometric(doc.GetTreeRoot());
    target->SetDisplayStyle(1);
    MakeCallout(doc.GetTreeRoot(), target);
    std::unique_ptr<TreeNode> copy(doc.GetTreeRoot()->TreeCopy());
    // The callout was created after the target under the same root, so the copy holds the target
    // at child 0 and the callout at child 1.
    auto* callout = static_cast<TextCalloutAnnotation*>(copy->GetChild(1));
    EXPECT_EQ(callout->GetTarget(), copy->GetChild(0));
}

} // namespace
} // namespace Orlun_MolecularDataModel
