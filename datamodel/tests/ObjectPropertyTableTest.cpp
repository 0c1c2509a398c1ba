// The built-in properties of every object, read and set by name, row by row.

#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/Object.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using EventLog = std::vector<std::pair<unsigned, unsigned short>>;

// Event callback. The data pointer is the EventLog given at registration, and each call appends
// the event's class type and event type to it.
void RecordTableEvent(Event& event)
{
    static_cast<EventLog*>(event.GetData())->emplace_back(event.GetClassType(), event.GetEventType());
}

// root / molecule (a Geometric) / atom, with a second atom after it.
struct TableTree {
    // With a plain Object as root, the molecule is at index 0, the atom at index 0 under the
    // molecule and atom2 at index 1. The paths "/0/", "/0/0/" and "/0/1/" in the rows follow from
    // this.
    Object root;
    Geometric* molecule = new Geometric(&root);
    Object* atom = new Object(molecule);
    Object* atom2 = new Object(molecule);

    TableTree()
    {
        root.SetLabel("doc");
        molecule->SetLabel("water");
        atom->SetLabel("O1");
        atom->SetID(7);
        // The alpha of 9 is not part of the colour text "255 13 0", yet setting the colour by name
        // keeps it.
        atom->SetColor(Color(255, 13, 0, 9));
        atom2->SetLabel("H1");
    }
};

// Built-in keys match without regard to case and have aliases ("name", "selection state",
// "Select"), but a prefix such as "Sel" finds nothing. User properties such as "charge" must match
// case exactly. A class name is searched from the object itself upward. So the molecule asking for
// "Geometric" and the atom asking for "Object" each get their own path, and the root gets an empty
// text.
TEST(ObjectPropertyTable, ReadingByName)
{
    TableTree t;
    // A float user value reads back with six decimals, as "-0.250000".
    t.atom2->SetProperty("charge", -0.25f, DataStorage::Readable);
    t.atom2->Select(false);
    const struct {
        const Object* object;
        const char* key;
        const char* text;
    } rows[] = {
        {t.atom, "Label", "O1"},
        {t.atom, "name", "O1"},
        {t.atom, "ID", "7"},
        {t.atom, "id", "7"},
        {t.atom, "Color", "255 13 0"},
        {t.atom, "Index", "0"},
        {t.atom2, "INDEX", "1"},
        {&t.root, "Index", "-1"},
        {t.atom, "Selected", "false"},
        {t.atom2, "Selected", "true"},
        {t.atom2, "selection state", "true"},
        {t.atom2, "Select", "true"},
        {t.atom2, "Sel", ""},
        {t.atom2, "oiv", "/0/1/"},
        {&t.root, "OIV", "/"},
        {t.atom, "Parent", "water"},
        {&t.root, "Parent", ""},
        {t.atom2, "charge", "-0.250000"},
        {t.atom2, "Charge", ""},
        // Names of classes: the path of the nearest object of the class.
        {t.atom, "Geometric", "/0/"},
        {t.molecule, "geometric", "/0/"},
        {t.atom, "Object", "/0/0/"},
        {&t.root, "Geometric", ""},
        // These are only ever set by name; reading finds the user table.
        {t.atom, "Visible", ""},
        {t.atom, "Style", ""},
        {t.atom, "nothing", ""},
        {t.atom, "", ""},
    };
    for (const auto& row : rows)
        EXPECT_EQ(row.object->GetPropertyAsString(row.key), row.text) << row.key;
}

// An ID is read from a leading integer after blanks and stops at the first other character, so
// "12abc" gives 12. Text that does not start with a number, or empty text, fails and leaves 7. A
// colour text is either three numbers, each clamped to 0..255, or a colour name. Parent and the
// empty key refuse any value, and Style, Visible and Selected refuse "maybe". Index and oiv store
// the value as a user property, but reading still gives the built-in answer.
TEST(ObjectPropertyTable, SettingByName)
{
    const struct {
        const char* key;
        const char* value;
        bool ok;
        const char* readKey;
        const char* after;
    } rows[] = {
        {"Label", "N2", true, "Label", "N2"},
        {"NAME", "", true, "Label", ""},
        {"ID", "12abc", true, "ID", "12"},
        {"ID", " -3", true, "ID", "-3"},
        {"ID", "abc12", false, "ID", "7"},
        {"ID", "", false, "ID", "7"},
        {"Color", "10 20 30", true, "Color", "10 20 30"},
        {"color", "Green", true, "Color", "0 255 0"},
        {"Color", "300 -5 128", true, "Color", "255 0 128"},
        // An ignored colour text is a failure.
        {"Color", "1,2,3", false, "Color", "255 13 0"},
        {"Color", "purple", false, "Color", "255 13 0"},
        {"Color", "", false, "Color", "255 13 0"},
        {"Parent", "x", false, "Parent", "water"},
        {"", "x", false, "", ""},
        {"Style", "maybe", false, "Style", ""},
        {"Visible", "maybe", false, "Visible", ""},
        {"Selected", "maybe", false, "Selected", "false"},
        // Anything else is a user property, a text when new.
        {"Index", "5", true, "Index", "0"},
        {"note", "a b", true, "note", "a b"},
        {"oiv", "/9/", true, "oiv", "/0/0/"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.key) + " = " + row.value);
        // Each row gets a fresh tree, so it starts from the label "O1", ID 7 and colour 255 13 0.
        TableTree t;
        EXPECT_EQ(t.atom->SetPropertyFromString(row.key, row.value), row.ok);
        EXPECT_EQ(t.atom->GetPropertyAsString(row.readKey), row.after);
    }

    TableTree t;
    ASSERT_TRUE(t.atom->SetPropertyFromString("Color", "1 2 3"));
    EXPECT_EQ(t.atom->GetColor(), Color(1, 2, 3, 9)); // A is kept
    // Setting Index succeeds and HasProperty then sees it, yet reading still answers the atom's
    // real index 0.
    ASSERT_TRUE(t.atom->SetPropertyFromString("Index", "5"));
    EXPECT_EQ(t.atom->GetPropertyAsString("INDEX"), "0");
    EXPECT_TRUE(t.atom->HasProperty("Index"));
}

TEST(ObjectPropertyTable, UserValuesSetByName)
{
    EventLog log;
    TableTree t;
    // Only property-created events on the atom are logged. Neither SetProperty nor the overwrite
    // by name adds an entry; the new "tag" adds exactly one.
    t.atom->RegisterEvent(Object::classType, Object::eventPropertyCreated, &RecordTableEvent, false, &log);
    t.atom->SetProperty("charge", 0.0f, DataStorage::Readable);
    ASSERT_TRUE(t.atom->SetPropertyFromString("charge", "1.5"));
    EXPECT_EQ(t.atom->GetPropertyAsString("charge"), "1.500000");
    EXPECT_TRUE(log.empty());
    // The existing value refuses: nothing changes.
    EXPECT_FALSE(t.atom->SetPropertyFromString("charge", "heavy"));
    EXPECT_EQ(t.atom->GetPropertyAsString("charge"), "1.500000");
    ASSERT_TRUE(t.atom->SetPropertyFromString("tag", "alpha"));
    EXPECT_EQ(log.size(), 1u);
    ObjectProperty::Array user;
    // User properties come back in the order they were made: charge first, then tag.
    t.atom->GetUserProperties(user);
    ASSERT_EQ(user.size(), 2u);
    EXPECT_EQ(user[1].GetName(), "tag");
    EXPECT_TRUE(user[1].IsWritable());
    // Set by name, the value became readable and writable.
    EXPECT_TRUE(user[0].IsWritable());
}

// Values are read without regard to case: "on", "TRUE" and "all" select, while "off", "False" and
// "none" deselect. When the molecule was selected before, deselecting the atom also clears the
// molecule but leaves the sibling atom2 selected.
TEST(ObjectPropertyTable, SelectionByName)
{
    const struct {
        const char* value;
        bool moleculeSelected;  // before
        bool molecule, atom, atom2;
    } rows[] = {
        {"on", false, false, true, false},
        {"TRUE", false, false, true, false},
        {"all", false, false, true, false},
        {"off", true, false, false, true},
        {"False", true, false, false, true},
        {"none", true, false, false, true},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.value);
        TableTree t;
        // A child of the atom, made for each row, shows how far each value reaches.
        auto* child = new Object(t.atom);
        if (row.moleculeSelected)
            t.molecule->Select(true);
        ASSERT_TRUE(t.atom->SetPropertyFromString("Selected", row.value));
        EXPECT_EQ(t.molecule->IsSelected(), row.molecule);
        EXPECT_EQ(t.atom->IsSelected(), row.atom);
        EXPECT_EQ(t.atom2->IsSelected(), row.atom2);
        const std::string value = row.value;
        // "all" and "none" reach the whole subtree, the others the object alone.
        const bool childSelected = value == "all" || (row.moleculeSelected && value != "none");
        // With "off" after the molecule was selected, the child still reads selected while the
        // atom does not.
        EXPECT_EQ(child->IsSelected(), childSelected);
    }
}

TEST(ObjectPropertyTable, VisibilityAndStyleByName)
{
    TableTree t;
    auto* child = new Object(t.atom);
    // Visibility words are read without regard to case. Hiding the atom hides its child but not
    // the molecule above it.
    ASSERT_TRUE(t.atom->SetPropertyFromString("visible", "OFF"));
    EXPECT_FALSE(t.atom->IsVisible());
    EXPECT_FALSE(child->IsVisible());
    EXPECT_TRUE(t.molecule->IsVisible());
    ASSERT_TRUE(t.atom->SetPropertyFromString("Visible", "on"));
    EXPECT_TRUE(t.atom->IsVisible());
    EXPECT_TRUE(child->IsVisible());

    // Style words map to numbers: "default" to 1 and "NONE" to 0. Unlike Index, no user property
    // named Style is left behind.
    ASSERT_TRUE(t.atom->SetPropertyFromString("style", "default"));
    EXPECT_EQ(t.atom->GetDisplayStyle(), 1);
    ASSERT_TRUE(t.atom->SetPropertyFromString("Style", "NONE"));
    EXPECT_EQ(t.atom->GetDisplayStyle(), 0);
    EXPECT_FALSE(t.atom->HasProperty("Style"));
}

// Aliases resolve to one canonical name, so "label" gives "Name" and "COLOR" gives "Color". Parent
// is readable but not writable. Index, though readable as text, gives an empty property here, as
// do the root's Parent and the empty key.
TEST(ObjectPropertyTable, AsObjectProperties)
{
    TableTree t;
    const struct {
        const Object* object;
        const char* key;
        const char* name;
        const char* type;
        const char* value;
        bool writable;
        ObjectProperty::PropertyType kind;
    } rows[] = {
        {t.atom, "Name", "Name", "CString", "O1", true, ObjectProperty::PlainProperty},
        {t.atom, "label", "Name", "CString", "O1", true, ObjectProperty::PlainProperty},
        {t.atom, "ID", "ID", "int", "7", true, ObjectProperty::PlainProperty},
        {t.atom, "COLOR", "Color", "Color", "255 13 0", true, ObjectProperty::ColorProperty},
        {t.atom, "Parent", "Parent", "CString", "water", false, ObjectProperty::PlainProperty},
        {&t.root, "Parent", "", "", "", false, ObjectProperty::PlainProperty},
        {t.atom, "Index", "", "", "", false, ObjectProperty::PlainProperty},
        {t.atom, "", "", "", "", false, ObjectProperty::PlainProperty},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        const ObjectProperty p = row.object->GetPropertyAsObjectProperty(row.key);
        EXPECT_EQ(p.GetName(), row.name);
        EXPECT_EQ(p.GetType(), row.type);
        EXPECT_EQ(p.GetStringValue(), row.value);
        EXPECT_EQ(p.IsWritable(), row.writable);
        // Readability follows the name, so the empty property returned for an unknown key is
        // neither readable nor writable.
        EXPECT_EQ(p.IsReadable(), *row.name != '\0');
        EXPECT_EQ(p.GetPropertyType(), row.kind);
    }

    ObjectProperty::Array array;
    // The built-ins come in a fixed order: Name, ID, Color, Parent.
    EXPECT_EQ(t.atom->GetProperties(array), 4);
    std::vector<std::string> names;
    for (const ObjectProperty& p : array)
        names.push_back(p.GetName());
    EXPECT_EQ(names, (std::vector<std::string>{"Name", "ID", "Color", "Parent"}));
    // The array starts with one entry and ends with Color. So the root adds no Parent entry, and
    // the count 4 covers the existing entry plus Name, ID and Color.
    ObjectProperty::Array rootArray(1);
    EXPECT_EQ(t.root.GetProperties(rootArray), 4);
    EXPECT_EQ(rootArray.back().GetName(), "Color");
}

} // namespace
} // namespace Orlun_MolecularDataModel
