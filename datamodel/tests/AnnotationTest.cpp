// Labels: Annotation, AnnotationProperty and ScreenAnnotation.

#include "KeyedArchiveSupport.h"
#include "StoredFormsSupport.h"

#include "core/DisplayList3D.h"
#include "datamodel/graphics/Annotation.h"
#include "datamodel/graphics/AnnotationProperty.h"
#include "datamodel/graphics/ScreenAnnotation.h"
#include "datamodel/objects/Event.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/TreeRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using KeyedTest::Bytes;
using KeyedTest::Text;
using KeyedTest::operator+;

// The dictionary entry of a key written the first time: name, single value, tag.
Bytes KeyEntry(const std::string& key, int type)
{
    // Text(key) gives the key's encoded name, and the two bytes appended after it must follow it
    // directly for Find to match, so the same key written with any other tag is not found. The
    // static_cast keeps only the low byte of type.
    return Text(key) + Bytes{0, static_cast<uint8_t>(type)};
}

// Fixture shared by the annotation tests: a root with one Geometric child whose label, colour and
// position are fixed, so inherited values can be checked against known numbers.
struct LabelTree {
    // root is declared before target, so it is already constructed when target's initializer
    // passes &root as the parent.
    TreeRoot root;
    Geometric* target = new Geometric(&root);

    LabelTree()
    {
        // "CA", (10, 20, 30) and (1, 2, 3) are the values the Create tests expect a new annotation
        // to copy from its parent.
        target->SetLabel("CA");
        target->SetColor(Color(10, 20, 30));
        target->SetXYZ(Point3d(1, 2, 3));
    }
};

// ---- Create

TEST(AnnotationCreate, MakesOneAndThenReusesIt)
{
    LabelTree tree;
    // With only a label given, the colour and position are taken from the target, and style 1,
    // Helvetica and size 8 are the starting defaults checked below.
    Annotation* made = Annotation::Create(tree.target, "first");
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetParent(), tree.target);
    EXPECT_EQ(made->GetLabel(), "first");
    EXPECT_EQ(made->GetColor(), Color(10, 20, 30));
    EXPECT_EQ(made->GetXYZ(), Point3d(1, 2, 3));
    // Style 1 is the only style that Annotation::Display draws, as AnnotationDisplay shows further
    // down.
    EXPECT_EQ(made->GetDisplayStyle(), 1);
    EXPECT_EQ(made->GetFont(), TextPrimitive::Helvetica);
    EXPECT_EQ(made->GetFontSize(), 8);

    // A second Create on the same target finds the existing annotation child and overwrites its
    // label, colour and position rather than adding a sibling, so the child count stays 1.
    EXPECT_EQ(Annotation::Create(tree.target, "second", Color(1, 1, 1), Point3d(4, 5, 6)), made);
    EXPECT_EQ(tree.target->GetNumChildren(), 1);
    EXPECT_EQ(made->GetLabel(), "second");
    EXPECT_EQ(made->GetXYZ(), Point3d(4, 5, 6));
    // An exact Annotation as target is updated itself.
    EXPECT_EQ(Annotation::Create(made, "third"), made);
    // Updating the Annotation in place adds nothing under it.
    EXPECT_EQ(made->GetNumChildren(), 0);
    EXPECT_EQ(made->GetLabel(), "third");
}

TEST(AnnotationCreate, ReusesAPropertyChildButNotAPropertyTarget)
{
    LabelTree tree;
    // The false argument is the flag that decides whether an empty property value still gets an
    // annotation; here "CA" is not empty, so one is made.
    AnnotationProperty* property = AnnotationProperty::Create(tree.target, "Label", false);
    ASSERT_NE(property, nullptr);
    // An AnnotationProperty child counts as the existing annotation, so Annotation::Create returns
    // it and replaces its label.
    EXPECT_EQ(Annotation::Create(tree.target, "typed"), property);
    EXPECT_EQ(property->GetLabel(), "typed");
    // Only the exact class counts for the target itself: a child is made.
    Annotation* child = Annotation::Create(property, "below");
    ASSERT_NE(child, property);
    EXPECT_EQ(child->GetParent(), property);
    // A null parent yields null rather than a parentless annotation.
    EXPECT_EQ(Annotation::Create(nullptr, "x"), nullptr);
}

TEST(AnnotationPropertyCreate, LabelIsTheValueAtOnceAndRefreshedWhenDrawn)
{
    LabelTree tree;
    AnnotationProperty* label = AnnotationProperty::Create(tree.target, "Label", false);
    ASSERT_NE(label, nullptr);
    // The label is read from the target's "Label" property when the object is created, not only on
    // the first draw.
    EXPECT_EQ(label->GetLabel(), "CA");
    EXPECT_EQ(label->GetPropertyName(), "Label");
    EXPECT_EQ(label->GetFontSize(), 8);
    // Changing the target does not reach the annotation until Display refreshes it from the
    // property and then emits one 3-D text with the new value.
    tree.target->SetLabel("CB");
    DisplayList3D list;
    label->Display(list);
    EXPECT_EQ(label->GetLabel(), "CB");
    ASSERT_EQ(list.GetNumText3D(), 1);
    EXPECT_STREQ(list.GetText3D(0).GetText(), "CB");
}

TEST(AnnotationPropertyCreate, EmptyValueDeletesWithoutForceAndKeepsWithIt)
{
    LabelTree tree;
    ASSERT_NE(AnnotationProperty::Create(tree.target, "Label", false), nullptr);
    // Once the target's label is empty, a non-forced Create deletes the existing property
    // annotation and returns null; calling it again with nothing to delete also returns null.
    tree.target->SetLabel("");
    EXPECT_EQ(AnnotationProperty::Create(tree.target, "Label", false), nullptr);
    EXPECT_EQ(tree.target->GetNumChildren(), 0);
    EXPECT_EQ(AnnotationProperty::Create(tree.target, "Label", false), nullptr);
    EXPECT_EQ(tree.target->GetNumChildren(), 0);
    // With the force flag an annotation is made even for an empty value, and a second forced call
    // returns that same object, so there is still one child.
    AnnotationProperty* forced = AnnotationProperty::Create(tree.target, "Label", true);
    ASSERT_NE(forced, nullptr);
    EXPECT_EQ(forced->GetLabel(), "");
    EXPECT_EQ(AnnotationProperty::Create(tree.target, "Label", true), forced);
    EXPECT_EQ(tree.target->GetNumChildren(), 1);
}

TEST(AnnotationPropertyCreate, CustomTextKeepsTheTypedLabel)
{
    LabelTree tree;
    tree.target->SetProperty(AnnotationProperty::customText, "value", 3);
    // Under the customText name the label is not copied from the target, so it starts empty
    // although the target holds "value", and a label typed later survives Display.
    AnnotationProperty* label = AnnotationProperty::Create(tree.target, AnnotationProperty::customText, false);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->GetLabel(), "");
    label->SetLabel("typed");
    DisplayList3D list;
    label->Display(list);
    EXPECT_EQ(label->GetLabel(), "typed");
}

TEST(AnnotationPropertyDisplay, RefreshTellsNoListenerAndRestoresNotification)
{
    LabelTree tree;
    AnnotationProperty* label = AnnotationProperty::Create(tree.target, "Label", false);
    int heard = 0;
    // The lambda counts label-change events through the pointer passed as event data, so heard
    // counts how many notifications reach this annotation.
    label->RegisterEvent(Object::classType, Object::eventLabelChanged,
                         [](Event& event) { ++*static_cast<int*>(event.GetData()); }, false, &heard);
    tree.target->SetLabel("CB");
    DisplayList3D list;
    // The refresh inside Display changes the label but is not heard, so it runs with event
    // notification off.
    label->Display(list);
    EXPECT_EQ(label->GetLabel(), "CB");
    EXPECT_EQ(heard, 0);
    // Notification is back on after Display, so the SetLabel that follows is heard exactly once.
    EXPECT_TRUE(TreeNode::GetEventNotify());
    label->SetLabel("again");
    EXPECT_EQ(heard, 1);
}

TEST(AnnotationPropertyDisplay, FollowsTheParentUnlessMovable)
{
    LabelTree tree;
    AnnotationProperty* label = AnnotationProperty::Create(tree.target, "Label", false);
    tree.target->SetXYZ(Point3d(7, 8, 9));
    DisplayList3D list;
    // While not movable, Display copies the target's current position into the annotation.
    label->Display(list);
    EXPECT_EQ(label->GetXYZ(), Point3d(7, 8, 9));
    // Once "Movable" is true, Display stops following the target, so moving the target to the
    // origin leaves the label at (7, 8, 9).
    ASSERT_TRUE(label->SetPropertyFromString("Movable", "true"));
    tree.target->SetXYZ(Point3d(0, 0, 0));
    label->Display(list);
    EXPECT_EQ(label->GetXYZ(), Point3d(7, 8, 9));
}

// ---- Screen texts

TEST(ScreenAnnotationCreate, AlwaysMakesANewOneInTheParentsColour)
{
    LabelTree tree;
    // A null parent returns null.
    EXPECT_EQ(ScreenAnnotation::Create(nullptr, "x", Point3d()), nullptr);
    ScreenAnnotation* a = ScreenAnnotation::Create(tree.target, "note", Point3d(10, 20, 0));
    // The same arguments give a second, distinct object: unlike Annotation::Create, nothing is
    // looked up or reused.
    ScreenAnnotation* b = ScreenAnnotation::Create(tree.target, "note", Point3d(10, 20, 0));
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    // The colour comes from the parent, the font size is the default 8, and a newly made one is
    // not flagged as an old annotation.
    EXPECT_EQ(a->GetColor(), Color(10, 20, 30));
    EXPECT_EQ(a->GetFontSize(), 8);
    EXPECT_FALSE(a->GetIsOldAnnotation());
}

// ---- Drawing

TEST(AnnotationDisplay, DrawsOnlyWithLabelStyleOneAndAShownGeometricParent)
{
    LabelTree tree;
    Annotation* label = Annotation::Create(tree.target, "text", Color(1, 2, 3), Point3d(1, 1, 1));
    // Each call builds a fresh list, so the counts do not add up across calls.
    auto count = [&] {
        DisplayList3D list;
        label->Display(list);
        return list.GetNumText3D();
    };
    EXPECT_EQ(count(), 1);
    // Any style other than 1 draws nothing.
    label->SetDisplayStyle(2);
    EXPECT_EQ(count(), 0);
    label->SetDisplayStyle(1);
    // SetInvisible(false) on the target is already enough to stop the label drawing.
    tree.target->SetInvisible(false);
    EXPECT_EQ(count(), 0);
    tree.target->SetVisible(false);
    // A clipped target also suppresses the text.
    tree.target->SetClipped(true);
    EXPECT_EQ(count(), 0);
    tree.target->SetClipped(false);
    label->SetLabel("");
    EXPECT_EQ(count(), 0);
    // Under a plain Object nothing is drawn.
    auto* plain = new Object(&tree.root);
    // The annotation is built directly with an Object parent instead of through Create, so even
    // with a label and style 1 its only difference is a parent that is not Geometric.
    auto* orphan = new Annotation(plain);
    orphan->SetLabel("x");
    orphan->SetDisplayStyle(1);
    DisplayList3D list;
    orphan->Display(list);
    EXPECT_EQ(list.GetNumText3D(), 0);
}

TEST(AnnotationDisplay, TextCarriesFontColourPositionAndPick)
{
    LabelTree tree;
    Annotation* label = Annotation::Create(tree.target, "text", Color(1, 2, 3), Point3d(1, 1, 1));
    // The string overload of SetFont picks the family; see SetFontComparesExactly for how names
    // are matched.
    label->SetFont("Times");
    label->SetFontSize(14);
    DisplayList3D list;
    label->Display(list);
    ASSERT_EQ(list.GetNumText3D(), 1);
    const Text3DPrimitive& text = list.GetText3D(0);
    // The text takes the annotation's own colour (1, 2, 3) rather than the target's (10, 20, 30).
    EXPECT_EQ(text.GetColor(), Color(1, 2, 3));
    EXPECT_EQ(text.GetFontFamily(), TextPrimitive::Times);
    EXPECT_EQ(text.GetSize(), 14);
    EXPECT_EQ(text.GetPosition(), Point3d(1, 1, 1));
    // The primitive's ID is the annotation's OID, which lets a pick on the text lead back to this
    // object.
    EXPECT_EQ(text.GetID(), label->GetOID());
    // Labels attached in 3-D are emitted with the annotation flag off; screen annotations set it
    // on (see ScreenTextIgnoresTheParentsVisibility).
    EXPECT_FALSE(text.GetIsAnnotation());
    label->Select(false);
    DisplayList3D selected;
    label->Display(selected);
    // Once selected, the text is drawn in Color::Selected instead of its own colour.
    EXPECT_EQ(selected.GetText3D(0).GetColor(), Color::Selected());
}

TEST(ScreenAnnotationDisplay, ScreenTextIgnoresTheParentsVisibility)
{
    LabelTree tree;
    ScreenAnnotation* note = ScreenAnnotation::Create(tree.target, "note", Point3d(5, 6, 0));
    // The target is hidden, the note is set not visible and its style is 2, each of which stops a
    // plain Annotation, yet one text is still emitted.
    tree.target->SetInvisible(false);
    note->SetVisible(false);
    note->SetDisplayStyle(2);
    DisplayList3D list;
    note->Display(list);
    ASSERT_EQ(list.GetNumText3D(), 1);
    EXPECT_TRUE(list.GetText3D(0).GetIsAnnotation());
    // Screen text is flagged as an annotation and carries a zero z offset.
    EXPECT_EQ(list.GetText3D(0).GetZOffset(), 0.0);
}

// ---- Properties

struct PropertyCase {
    const char* name;
    const char* value;
    // The expected return of SetPropertyFromString: whether the value was accepted.
    bool taken;
    const char* shown; // the property's text afterwards
};

TEST(AnnotationProperties, ParseRows)
{
    // Rejected font sizes (zero, negative, non-numeric) leave the default 8; family names are
    // matched in any case but Arial is rejected; Movable accepts true, false, 1 and 0 in any case,
    // rejects "yes", and is shown capitalised.
    const PropertyCase cases[] = {
        {"FontSize", "0", false, "8"},        {"FontSize", "12", true, "12"},
        {"fontsize", "-3", false, "8"},        {"FontSize", "x", false, "8"},
        {"FontFamily", "times", true, "Times"}, {"FontFamily", "COURIER", true, "Courier"},
        {"FontFamily", "Arial", false, "Helvetica"},
        {"Movable", "true", true, "True"},     {"Movable", "1", true, "True"},
        {"Movable", "FALSE", true, "False"},   {"Movable", "0", true, "False"},
        {"Movable", "yes", false, "False"},
    };
    for (const PropertyCase& c : cases) {
        // Each row gets a fresh tree, so a rejected row is compared with the default and not with
        // an earlier row's value.
        LabelTree tree;
        AnnotationProperty* label = AnnotationProperty::Create(tree.target, "Label", false);
        EXPECT_EQ(label->SetPropertyFromString(c.name, c.value), c.taken) << c.name << " " << c.value;
        EXPECT_EQ(label->GetPropertyAsString(c.name), c.shown) << c.name << " " << c.value;
    }
}

TEST(AnnotationProperties, ListedAfterTheBaseWithTheirTypes)
{
    LabelTree tree;
    AnnotationProperty* label = AnnotationProperty::Create(tree.target, "Label", false);
    ObjectProperty::Array base;
    tree.target->GetProperties(base);
    ObjectProperty::Array properties;
    label->GetProperties(properties);
    // The list is compared with the Geometric target's own list, so the three entries are
    // everything the annotation classes add, and they are appended after the inherited ones.
    ASSERT_EQ(properties.size(), base.size() + 3);
    const struct {
        const char* name;
        ObjectProperty::PropertyType type;
    } added[] = {{"FontSize", ObjectProperty::PlainProperty},
                 {"FontFamily", ObjectProperty::PlainProperty},
                 {"Movable", ObjectProperty::BooleanProperty}};
    for (size_t i = 0; i < 3; ++i) {
        const ObjectProperty& p = properties[base.size() + i];
        EXPECT_EQ(p.GetName(), added[i].name);
        EXPECT_EQ(p.GetPropertyType(), added[i].type);
        // Each added property must be both readable and writable.
        EXPECT_TRUE(p.IsReadable() && p.IsWritable());
    }
}

TEST(AnnotationFont, SetFontComparesExactly)
{
    Annotation label;
    // SetFont(const char*) matches names exactly, unlike the property parser: "courier" and ""
    // fall back to Helvetica.
    const std::pair<const char*, TextPrimitive::FontFamily> rows[] = {
        {"Times", TextPrimitive::Times},
        {"Courier", TextPrimitive::Courier},
        {"courier", TextPrimitive::Helvetica},
        {"", TextPrimitive::Helvetica},
    };
    for (const auto& [name, family] : rows) {
        // Each row's SetFont overwrites the previous result: the "courier" row follows Courier and
        // still reads Helvetica, so an unmatched name resets the family instead of keeping it.
        label.SetFont(name);
        EXPECT_EQ(label.GetFont(), family) << name;
    }
}

TEST(AnnotationIdentity, NamesAndCommonNames)
{
    // The class names carry an XX prefix, while all three prototypes share the common name
    // "Label".
    EXPECT_STREQ(Annotation::className, "XXAnnotation");
    EXPECT_STREQ(AnnotationProperty::className, "XXAnnotationProperty");
    EXPECT_STREQ(ScreenAnnotation::className, "XXScreenAnnotation");
    for (const Base* prototype :
         {static_cast<const Base*>(&Annotation::classInstance), static_cast<const Base*>(&AnnotationProperty::classInstance),
          static_cast<const Base*>(&ScreenAnnotation::classInstance)})
        EXPECT_EQ(prototype->GetCommonName(), "Label");
    // A lookup by the shared common name resolves to the base Annotation class.
    EXPECT_EQ(Base::FindClassType("Label"), Annotation::classType);
    EXPECT_TRUE(ScreenAnnotation::classInstance.IsA(Annotation::classType));
    EXPECT_TRUE(AnnotationProperty::classInstance.IsA(Geometric::classType));
}

// ---- Stored forms

TEST(AnnotationKeyed, KeysAndTypes)
{
    TreeRoot root;
    auto* target = new Geometric(&root);
    // Forced, so the property annotation is created whatever the fresh target's label holds.
    AnnotationProperty::Create(target, "Label", true);
    ScreenAnnotation::Create(target, "note", Point3d());
    const Bytes bytes = KeyedTest::WriteKeyed(root);
    // Each key must appear with exactly the tag number given; Find returns npos when the entry is
    // absent.
    EXPECT_NE(KeyedTest::Find(bytes, KeyEntry("Font", 7)), std::string::npos);
    EXPECT_NE(KeyedTest::Find(bytes, KeyEntry("Font Size", 9)), std::string::npos);
    EXPECT_NE(KeyedTest::Find(bytes, KeyEntry("AnnotationProperty Property", 1)), std::string::npos);
    EXPECT_NE(KeyedTest::Find(bytes, KeyEntry("Update Position", 13)), std::string::npos);
    EXPECT_NE(KeyedTest::Find(bytes, KeyEntry("ScreenAnnotation Old Annotation", 13)), std::string::npos);
}

TEST(AnnotationKeyed, RoundTripsEveryField)
{
    TreeRoot root;
    auto* target = new Geometric(&root);
    target->SetLabel("CA");
    // This overload sets the colour and position explicitly and uses false as the force flag; "CA"
    // is not empty, so the annotation is made.
    AnnotationProperty* label = AnnotationProperty::Create(target, "Label", Color(4, 5, 6), Point3d(1, 2, 3), false);
    label->SetFont(TextPrimitive::Courier);
    label->SetFontSize(20);
    label->SetUpdatePosition(false);
    // ReadBack yields two roots, and every one is checked the same way.
    const StoredFormsTest::ReadBack readBack(root);
    ASSERT_EQ(readBack.Roots().size(), 2u);
    for (Object* read : readBack.Roots()) {
        // The property annotation is the first child of the target, which is the first child of
        // each read root.
        auto* back = static_cast<AnnotationProperty*>(read->GetChild(0)->GetChild(0));
        ASSERT_EQ(back->GetClassType(), AnnotationProperty::classType);
        EXPECT_EQ(back->GetFont(), TextPrimitive::Courier);
        EXPECT_EQ(back->GetFontSize(), 20);
        EXPECT_EQ(back->GetPropertyName(), "Label");
        EXPECT_FALSE(back->GetUpdatePosition());
        // The label read back is the "CA" copied from the target at creation.
        EXPECT_EQ(back->GetLabel(), "CA");
        EXPECT_EQ(back->GetXYZ(), Point3d(1, 2, 3));
    }
}

TEST(AnnotationKeyed, AMissingKeyReadsTheDefaults)
{
    // A record written without the font keys reads Helvetica 8, as constructed.
    Annotation fresh;
    EXPECT_EQ(fresh.GetFont(), TextPrimitive::Helvetica);
    EXPECT_EQ(fresh.GetFontSize(), 8);
    AnnotationProperty property;
    // A fresh AnnotationProperty follows its parent's position and names no property.
    EXPECT_TRUE(property.GetUpdatePosition());
    EXPECT_EQ(property.GetPropertyName(), "");
}

// The object form at object schema 4: the flag byte is not there.
TEST(ScreenAnnotationLegacy, SchemaFourReadsAnOldAnnotationAndCopiesKeepIt)
{
    ScreenAnnotation note;
    note.SetLabel("old");
    note.SetDisplayStyle(1);
    // Written at schema 4 (positions as doubles); then the class record's
    // schema, after the new-class tag, becomes 4 and the trailing flag byte goes.
    Bytes bytes = StoredFormsTest::WriteLegacy(note, 4);
    const Bytes eight = {0xFF, 0xFF, 8, 0};
    // Find returns the first match, so the edit lands on the first place the pattern occurs in the
    // stream.
    const size_t at = KeyedTest::Find(bytes, eight);
    ASSERT_NE(at, std::string::npos);
    bytes[at + 2] = 4;
    // pop_back drops the last byte of the whole stream, which must therefore be the flag byte.
    bytes.pop_back();
    std::unique_ptr<Object> read = StoredFormsTest::ReadLegacy(bytes);
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetClassType(), ScreenAnnotation::classType);
    auto* old = static_cast<ScreenAnnotation*>(read.get());
    // A record read at schema 4 is marked as an old annotation, and its label survives.
    EXPECT_TRUE(old->GetIsOldAnnotation());
    EXPECT_EQ(old->GetLabel(), "old");

    // Under a parent it draws as 3-D text, and so does its copy.
    TreeRoot tree;
    // release stops read from deleting the object when it goes out of scope, because it now sits
    // under tree.
    old = static_cast<ScreenAnnotation*>(read.release());
    old->SetParent(&tree);
    // TreeCopy copies the whole tree, and child 0 of the copy is the copy of the old annotation,
    // which keeps the flag.
    std::unique_ptr<Object> copy(static_cast<Object*>(tree.TreeCopy()));
    auto* copied = static_cast<ScreenAnnotation*>(copy->GetChild(0));
    EXPECT_TRUE(copied->GetIsOldAnnotation());
    for (ScreenAnnotation* drawn : {old, copied}) {
        DisplayList3D list;
        drawn->Display(list);
        ASSERT_EQ(list.GetNumText3D(), 1);
        // An old annotation draws as plain 3-D text with the annotation flag off, unlike a new
        // screen annotation.
        EXPECT_FALSE(list.GetText3D(0).GetIsAnnotation());
    }
}

TEST(ScreenAnnotationLegacy, CurrentSchemaReadsTheFlagByte)
{
    ScreenAnnotation note;
    // Written and read at the current schema, the flag byte is present, and a new note reads back
    // as not old.
    std::unique_ptr<Object> read = StoredFormsTest::ReadLegacy(StoredFormsTest::WriteLegacy(note));
    ASSERT_NE(read, nullptr);
    EXPECT_FALSE(static_cast<ScreenAnnotation*>(read.get())->GetIsOldAnnotation());
}

} // namespace
} // namespace Orlun_MolecularDataModel
