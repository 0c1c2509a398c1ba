// Objects: their fields and events, user properties, searches, colour schemes,
// display styles, the drawing framework and both stored forms.

#include "KeyedArchiveSupport.h"

#include "core/DisplayList3D.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/Object.h"
#include "platform/CArchive.h"
#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using KeyedTest::Bytes;

// Events as the wildcard registration sees them: (class type, code).
using EventLog = std::vector<std::pair<unsigned, unsigned short>>;

// Registration callback shared by the event tests: the data pointer given to RegisterEvent must be
// an EventLog, and it gets one (class type, event code) pair per event in the order the events are
// raised.
void RecordObjectEvent(Event& event)
{
    static_cast<EventLog*>(event.GetData())->emplace_back(event.GetClassType(), event.GetEventType());
}

// Draws a dot in the full picture and a line in the fast one, each with its identifier.
class TwoPictures : public Object {
public:
    using Object::Object;
    // The dot carries the object's OID so a list can be traced back to the object that drew it,
    // and the two pictures use different primitives, so counting dots and lines shows whether the
    // full or the fast path ran.
    void NormalDisplay(DisplayList3D& list) override { list.Add(DotPrimitive(Point3d(), Color(), 1, GetOID())); }
    void FastDisplay(DisplayList3D& list) override
    {
        list.Add(LinePrimitive(Point3d(), Point3d(1, 0, 0), Color(), 1, GetOID()));
    }
};

// Draws only its full picture.
class OnePicture : public Object {
public:
    using Object::Object;
    // Leaves FastDisplay alone, so a fast render shows what the base class draws when only the
    // full picture exists.
    void NormalDisplay(DisplayList3D& list) override { list.Add(DotPrimitive(Point3d(), Color(), 1, GetOID())); }
};

// Returns the dot IDs in the order they were added, so tests compare drawing order as well as
// membership.
std::vector<unsigned> ObjectDotIDs(const DisplayList3D& list)
{
    std::vector<unsigned> ids;
    for (int i = 0; i < list.GetNumDots(); ++i)
        ids.push_back(list.GetDot(i).GetID());
    return ids;
}

// A default object reports white, an empty label, ID 0, style 0, no scratch pointer, no property
// table and no scheme, and the size bound makes any growth in the object's layout fail here.
TEST(Object, ABareObjectAllocatesNothingOptional)
{
    const Object object;
    EXPECT_EQ(object.GetColor(), Color::White());
    EXPECT_EQ(object.GetLabel(), "");
    EXPECT_EQ(object.GetID(), 0);
    EXPECT_EQ(object.GetDisplayStyle(), 0);
    EXPECT_EQ(object.GetTempData(), nullptr);
    EXPECT_EQ(object.GetUserPropertyTable(), nullptr);
    EXPECT_EQ(object.GetColorScheme(), "");
    EXPECT_LE(sizeof(Object), 96u);
}

// The wildcard registration on TreeNode::eventAny catches every event the object raises. Setting
// the same label again still raises eventLabelChanged, while the same display style raises
// nothing, colour changes raise nothing, a text property raises eventPropertyCreated only when it
// is new, and "Style" set by name goes through the display style event.
TEST(Object, ChangesRaiseTheirEvents)
{
    EventLog log; // outlives the object, which reports its destruction
    Object object;
    object.RegisterEvent(TreeNode::classType, TreeNode::eventAny, &RecordObjectEvent, false, &log);
    const unsigned O = Object::classType;
    const struct {
        const char* what;
        std::function<void()> change;
        EventLog expected;
    } cases[] = {
        {"label", [&] { object.SetLabel("a"); }, {{O, Object::eventLabelChanged}}},
        {"same label", [&] { object.SetLabel("a"); }, {{O, Object::eventLabelChanged}}},
        {"id", [&] { object.SetID(5); }, {{O, Object::eventIDChanged}}},
        {"colour", [&] { object.SetColor(Color::Red()); }, {}},
        {"style", [&] { object.SetDisplayStyle(3); }, {{O, Object::eventDisplayStyleChanged}}},
        {"same style", [&] { object.SetDisplayStyle(3); }, {}},
        {"property", [&] { object.SetProperty("q", int32_t(1), 2); }, {{O, Object::eventPropertySet}}},
        {"removal", [&] { object.RemoveProperty("q"); }, {{O, Object::eventPropertyRemoved}}},
        {"new text", [&] { object.SetPropertyFromString("note", "x"); }, {{O, Object::eventPropertyCreated}}},
        {"replaced text", [&] { object.SetPropertyFromString("note", "y"); }, {}},
        {"style by name", [&] { object.SetPropertyFromString("Style", "none"); },
         {{O, Object::eventDisplayStyleChanged}}},
    };
    // The cases share one object and run in table order, so "same label", "same style", "removal"
    // and "replaced text" each rely on the case before them. Clearing the log first leaves only
    // the events of this one change.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log.clear();
        c.change();
        EXPECT_EQ(log, c.expected);
    }
    // The colour change above raised no event but still took effect.
    EXPECT_EQ(object.GetColor(), Color::Red());
}

// The first registration is filtered to the property name "charge", and the second takes every
// name. "charge" is set three times (a float, then no value, then through a UniqueString), which
// gives 3 for the filtered log, and the extra "mass" gives 4 for the other.
TEST(Object, PropertyEventsCarryTheName)
{
    EventLog charge;
    EventLog any;
    EventLog removed;
    Object object;
    object.RegisterEvent(Object::classType, Object::eventPropertySet, &RecordObjectEvent, false, &charge, "charge");
    object.RegisterEvent(Object::classType, Object::eventPropertySet, &RecordObjectEvent, false, &any);
    object.SetProperty("charge", 0.5f, 2);
    object.SetProperty("mass", 12.0f, 2);
    object.SetProperty("charge");
    object.SetProperty(UniqueString("charge"), 1.5f, 2);
    EXPECT_EQ(charge.size(), 3u);
    EXPECT_EQ(any.size(), 4u);

    // Filtered on "mass", so removing "charge" first adds nothing and the count ends at 1.
    object.RegisterEvent(Object::classType, Object::eventPropertyRemoved, &RecordObjectEvent, false, &removed, "mass");
    object.RemoveProperty("charge");
    object.RemoveProperty("mass");
    EXPECT_EQ(removed.size(), 1u);
}

// Goes through every value kind the object accepts (no value, long, long array, float, float
// array, untyped pointer, byte array, text and object pointer), and each is read back through the
// getter of its own kind.
TEST(Object, UserPropertiesThroughTheObject)
{
    Object object;
    Object other;
    const int32_t longs[] = {1, 2};
    const float floats[] = {0.5f};
    const unsigned char bytes[] = {7};
    int scratch = 0;
    int32_t l = 0;
    float f = 0;
    char* text = nullptr;
    Base* base = nullptr;
    void* pointer = nullptr;
    int32_t count = 0;
    int32_t* ls = nullptr;
    float* fs = nullptr;
    unsigned char* bs = nullptr;
    // Before anything is set, lookups fail rather than return a default.
    EXPECT_FALSE(object.HasProperty("l"));
    EXPECT_FALSE(object.GetProperty("l", l));

    object.SetProperty("none");
    object.SetProperty("l", int32_t(-3), 2);
    object.SetProperty("ls", 2, longs, 2);
    object.SetProperty("f", 0.25f, 2);
    object.SetProperty("fs", 1, floats, 2);
    object.SetProperty("p", static_cast<void*>(&scratch), 2);
    object.SetProperty("bs", 1, bytes, 2);
    object.SetProperty("t", "text", 2);
    object.SetProperty("o", &other, 2);
    EXPECT_TRUE(object.HasProperty("none"));
    ASSERT_TRUE(object.GetProperty("l", l));
    EXPECT_EQ(l, -3);
    ASSERT_TRUE(object.GetProperty("ls", count, ls));
    EXPECT_EQ(ls[1], 2);
    ASSERT_TRUE(object.GetProperty("f", f));
    EXPECT_EQ(f, 0.25f);
    ASSERT_TRUE(object.GetProperty("fs", count, fs));
    EXPECT_EQ(fs[0], 0.5f);
    ASSERT_TRUE(object.GetProperty("p", pointer));
    EXPECT_EQ(pointer, &scratch);
    ASSERT_TRUE(object.GetProperty("bs", count, bs));
    EXPECT_EQ(bs[0], 7);
    ASSERT_TRUE(object.GetProperty("t", text));
    EXPECT_STREQ(text, "text");
    ASSERT_TRUE(object.GetProperty("o", base));
    EXPECT_EQ(base, &other);
    // "t" holds text, so reading it as a long fails: getters match on the stored kind.
    EXPECT_FALSE(object.GetProperty("t", l));

    // Removing all nine names brings the table pointer back to null, the same state a bare object
    // has.
    for (const char* name : {"none", "l", "ls", "f", "fs", "p", "bs", "t", "o"})
        object.RemoveProperty(name);
    EXPECT_EQ(object.GetUserPropertyTable(), nullptr);
}

// The flag values are 0 (not shown), Readable, and Readable|Writable. The array starts with one
// default entry and afterwards holds three, with the readable "shown" and "edited" at 1 and 2 in
// the order they were set, and the count returned equals that size.
TEST(Object, UserPropertiesAsObjectProperties)
{
    Object object;
    object.SetProperty("hidden", int32_t(1), 0);
    object.SetProperty("shown", int32_t(2), DataStorage::Readable);
    object.SetProperty("edited", "abc", DataStorage::Readable | DataStorage::Writable);
    ObjectProperty::Array array;
    array.emplace_back();
    EXPECT_EQ(object.GetUserProperties(array), 3);
    ASSERT_EQ(array.size(), 3u);
    EXPECT_EQ(array[1].GetName(), "shown");
    EXPECT_EQ(array[1].GetStringValue(), "2");
    EXPECT_TRUE(array[1].IsReadable());
    EXPECT_FALSE(array[1].IsWritable());
    EXPECT_EQ(array[2].GetName(), "edited");
    EXPECT_EQ(array[2].GetStringValue(), "abc");
    EXPECT_TRUE(array[2].IsWritable());
}

// root: a "x" 1, b "y" 2 (b1 "x" 3 a Geometric, b2 "z" 1)
struct SearchTree {
    // Declared first because members are built in declaration order, and the children below take
    // root's address as their parent.
    Object root;
    Object* a = new Object(&root);
    Object* b = new Object(&root);
    // b1 is the only Geometric and shares label "x" with a, and b2 shares ID 1 with a, so the
    // searches below must tell apart same keys by depth, order and class.
    Geometric* b1 = new Geometric(b);
    Object* b2 = new Object(b);

    SearchTree()
    {
        root.SetLabel("root");
        a->SetLabel("x");
        a->SetID(1);
        b->SetLabel("y");
        b->SetID(2);
        b1->SetLabel("x");
        b1->SetID(3);
        b2->SetLabel("z");
        b2->SetID(1);
    }
};

// FindChild looks only at direct children and matches labels with case: "X" fails, and ID 3 (b1, a
// grandchild) fails. FindDescendent("x") returns a before b1, a class filter skips to b1, and the
// node itself never counts ("root"). FindAncestor also skips the node itself, so b1 does not find
// its own "x", and ID 2 with Geometric fails because b is plain.
TEST(Object, Searches)
{
    SearchTree t;
    const unsigned G = Geometric::classType;
    EXPECT_EQ(t.root.FindChild("x"), t.a);
    EXPECT_EQ(t.root.FindChild("X"), nullptr);
    EXPECT_EQ(t.root.FindChild(3), nullptr);
    EXPECT_EQ(t.root.FindChild("x", G), nullptr);
    EXPECT_EQ(t.b->FindChild(1, Object::classType), t.b2);
    EXPECT_EQ(t.root.FindDescendent("x"), t.a);
    EXPECT_EQ(t.root.FindDescendent("x", G), t.b1);
    EXPECT_EQ(t.root.FindDescendent(3), t.b1);
    EXPECT_EQ(t.root.FindDescendent(1, G), nullptr);
    EXPECT_EQ(t.root.FindDescendent("root"), nullptr);
    EXPECT_EQ(t.b1->FindAncestor("root"), &t.root);
    EXPECT_EQ(t.b1->FindAncestor("x"), nullptr);
    EXPECT_EQ(t.b1->FindAncestor(2), t.b);
    EXPECT_EQ(t.b1->FindAncestor(2, G), nullptr);
    EXPECT_EQ(t.b2->FindAncestor("y", Object::classType), t.b);
}

// GetChild beyond the last index gives null, and FindCommonAncestor returns root for nodes in
// different branches and b for two siblings under it.
TEST(Object, TypedTreeAccess)
{
    SearchTree t;
    EXPECT_EQ(t.b1->GetParent(), t.b);
    EXPECT_EQ(t.b->GetChild(1), t.b2);
    EXPECT_EQ(t.b->GetChild(2), nullptr);
    EXPECT_EQ(t.b1->GetRoot(), &t.root);
    EXPECT_EQ(t.b1->FindCommonAncestor(t.a), &t.root);
    EXPECT_EQ(t.b1->FindCommonAncestor(t.b2), t.b);
    EXPECT_EQ(Object::GetObject(t.b1->GetOID()), t.b1);

    // A plain TreeNode is not an Object: its OID does not map back, and an Object hung under it
    // reports neither a parent nor a root, so typed access stops at the first node that is not an
    // Object.
    TreeNode plain;
    EXPECT_EQ(Object::GetObject(plain.GetOID()), nullptr);
    auto* child = new Object(&plain);
    EXPECT_EQ(child->GetParent(), nullptr);
    EXPECT_EQ(child->GetRoot(), nullptr);
}

// Ten Geometric siblings run through the scheme's palette by child index. Only eight colours
// appear before it wraps, so index 8 is white again and 9 cyan, and the colour set just before is
// always replaced.
TEST(Object, ColorSchemes)
{
    Object root;
    std::vector<Geometric*> chains;
    for (int i = 0; i < 10; ++i)
        chains.push_back(new Geometric(&root));
    auto* atom = new Object(new Object(chains[2]));
    const Color expected[] = {Color(255, 255, 255), Color(0, 255, 255), Color(255, 128, 0), Color(0, 255, 0),
                              Color(255, 0, 0),     Color(0, 0, 255),   Color(255, 0, 255), Color(127, 127, 127),
                              Color(255, 255, 255), Color(0, 255, 255)};
    for (int i = 0; i < 10; ++i) {
        chains[static_cast<size_t>(i)]->SetColor(Color(1, 2, 3));
        chains[static_cast<size_t>(i)]->SetColorScheme("geometric");
        EXPECT_EQ(chains[static_cast<size_t>(i)]->GetColor(), expected[i]) << i;
    }
    // The nearest object of the class, below the atom.
    atom->SetColorScheme("Geometric");
    EXPECT_EQ(atom->GetColor(), Color(255, 128, 0));
    // The root has no child index.
    root.SetColor(Color(1, 2, 3, 4));
    // Root matches its own class but has no parent to give an index, so its colour becomes all
    // zero, alpha included.
    root.SetColorScheme("XXObject");
    EXPECT_EQ(root.GetColor(), Color(0, 0, 0, 0));
    // Nothing for an empty name, an unknown class or no object of the class.
    for (const char* name : {"", "NoSuchClass", "Geometric2d"}) {
        root.SetColor(Color(1, 2, 3, 4));
        root.SetColorScheme(name);
        EXPECT_EQ(root.GetColor(), Color(1, 2, 3, 4)) << name;
    }

    std::vector<std::string> schemes{"first"};
    // The vector is passed already holding "first"; the call returns 2, and the last entry is
    // "Color Index".
    EXPECT_EQ(atom->GetColorSchemes(schemes), 2);
    EXPECT_EQ(schemes.back(), "Color Index");
    schemes.clear();
    // For the atom the parent schemes are "Object" then "Geometric", while a chain directly under
    // the root gets none.
    EXPECT_EQ(atom->GetParentColorSchemes(schemes), 2);
    EXPECT_EQ(schemes, (std::vector<std::string>{"Object", "Geometric"}));
    schemes.clear();
    EXPECT_EQ(chains[0]->GetParentColorSchemes(schemes), 0);
}

// SetDisplayStyle(style, class, recurse, selectedOnly): without recursion only the receiver
// changes, with recursion every descendant of the class changes, and selectedOnly further limits
// it to the one selected node. The TreeNode row gives the same result as the Geometric one because
// only geometric is selected.
TEST(Object, DisplayStyleOverASubtree)
{
    Object root;
    auto* plain = new Object(&root);
    auto* geometric = new Geometric(&root);
    auto* nested = new Geometric(plain);
    geometric->Select(false);
    const struct {
        unsigned type;
        bool recurse;
        bool selectedOnly;
        int root, plain, geometric, nested;
    } cases[] = {
        {Object::classType, false, false, 4, 0, 0, 0},
        {Object::classType, true, false, 4, 4, 4, 4},
        {Geometric::classType, true, false, 0, 0, 4, 4},
        {Geometric::classType, true, true, 0, 0, 4, 0},
        {TreeNode::classType, true, true, 0, 0, 4, 0},
    };
    // Every style is put back to 0 first so one case's result cannot leak into the next.
    for (const auto& c : cases) {
        for (Object* o : std::initializer_list<Object*>{&root, plain, geometric, nested})
            o->SetDisplayStyle(0);
        root.SetDisplayStyle(4, c.type, c.recurse, c.selectedOnly);
        EXPECT_EQ(std::make_tuple(root.GetDisplayStyle(), plain->GetDisplayStyle(), geometric->GetDisplayStyle(),
                                  nested->GetDisplayStyle()),
                  std::make_tuple(c.root, c.plain, c.geometric, c.nested));
    }
}

TEST(Object, TempDataIsScratchOnly)
{
    Object root;
    auto* child = new Object(&root);
    auto* grandchild = new Object(child);
    int mark = 0;
    // The second argument chooses recursion: false marks child only, and true on root reaches
    // grandchild too.
    child->SetTempData(&mark, false);
    EXPECT_EQ(child->GetTempData(), &mark);
    EXPECT_EQ(grandchild->GetTempData(), nullptr);
    root.SetTempData(&mark, true);
    EXPECT_EQ(root.GetTempData(), &mark);
    EXPECT_EQ(grandchild->GetTempData(), &mark);

    // TreeCopy does not carry the scratch pointer to the copy or to its children.
    std::unique_ptr<Object> copy(root.TreeCopy());
    EXPECT_EQ(copy->GetTempData(), nullptr);
    EXPECT_EQ(copy->GetChild(0)->GetTempData(), nullptr);
}

// The property is changed after copying, and the copy still reads "one", so the copy has its own
// table instead of sharing the source's. A copy of a child comes back with no parent.
TEST(Object, CopiesKeepTheFieldsAndOwnTheirTable)
{
    Object root;
    auto* object = new Object(&root);
    object->SetLabel("CA");
    object->SetID(12);
    object->SetColor(Color(1, 2, 3, 4));
    object->SetDisplayStyle(2);
    object->SetProperty("t", "one", 2);
    std::unique_ptr<Object> copy(object->TreeCopy());
    object->SetPropertyFromString("t", "two");
    EXPECT_EQ(copy->GetLabel(), "CA");
    EXPECT_EQ(copy->GetID(), 12);
    EXPECT_EQ(copy->GetColor(), Color(1, 2, 3, 4));
    EXPECT_EQ(copy->GetDisplayStyle(), 2);
    EXPECT_EQ(copy->GetPropertyAsString("t"), "one");
    EXPECT_EQ(copy->GetParent(), nullptr);
}

// Each case builds a fresh tree with style 1 and changes one thing. Normal mode gives the dot,
// Fast gives the line, and render mode 0, style 0, deactivation (of the object or of its parent),
// SetInvisible(false) and clipping each give nothing.
TEST(Object, DisplayNeedsActiveVisibleStyledAndUnclipped)
{
    const struct {
        const char* state;
        std::function<void(Object&)> set;
        DisplayList3D::RenderMode mode;
        int dots;
        int lines;
    } cases[] = {
        {"style 0", [](Object& o) { o.SetDisplayStyle(0); }, DisplayList3D::Normal, 0, 0},
        {"drawn", [](Object&) {}, DisplayList3D::Normal, 1, 0},
        {"fast", [](Object&) {}, DisplayList3D::Fast, 0, 1},
        {"mode 0", [](Object&) {}, DisplayList3D::RenderMode(0), 0, 0},
        {"inactive", [](Object& o) { o.Deactivate(); }, DisplayList3D::Normal, 0, 0},
        {"parent inactive", [](Object& o) { o.GetParent()->Deactivate(); }, DisplayList3D::Normal, 0, 0},
        {"invisible", [](Object& o) { o.SetInvisible(false); }, DisplayList3D::Normal, 0, 0},
        {"clipped", [](Object& o) { o.SetClipped(true); }, DisplayList3D::Normal, 0, 0},
        // Hints are the business of DisplayAll, not of Display.
        {"hint cleared", [](Object& o) { o.ClearHint(1); }, DisplayList3D::Normal, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        Object root;
        auto* object = new TwoPictures(&root);
        object->SetDisplayStyle(1);
        c.set(*object);
        DisplayList3D list;
        list.SetRenderMode(c.mode);
        object->Display(list);
        EXPECT_EQ(list.GetNumDots(), c.dots);
        EXPECT_EQ(list.GetNumLines(), c.lines);
    }

    // The fast picture defaults to the full one.
    OnePicture object;
    object.SetDisplayStyle(1);
    DisplayList3D fast;
    fast.SetRenderMode(DisplayList3D::Fast);
    object.Display(fast);
    EXPECT_EQ(ObjectDotIDs(fast), std::vector<unsigned>{object.GetOID()});
}

// DisplayAll walks parent before children in child order: R, M, A1, A2, O. With selectedOnly set,
// only the selected A2 draws.
TEST(Object, DisplayAllFollowsHintsAndSelection)
{
    OnePicture root;
    auto* molecule = new OnePicture(&root);
    auto* atom1 = new OnePicture(molecule);
    auto* atom2 = new OnePicture(molecule);
    auto* other = new OnePicture(&root);
    for (Object* o : std::initializer_list<Object*>{&root, molecule, atom1, atom2, other})
        o->SetDisplayStyle(1);
    const unsigned R = root.GetOID(), M = molecule->GetOID(), A1 = atom1->GetOID(), A2 = atom2->GetOID(),
                   O = other->GetOID();

    DisplayList3D all;
    root.DisplayAll(all, false);
    EXPECT_EQ(ObjectDotIDs(all), (std::vector<unsigned>{R, M, A1, A2, O}));

    atom2->Select(false);
    DisplayList3D selected;
    root.DisplayAll(selected, true);
    EXPECT_EQ(ObjectDotIDs(selected), std::vector<unsigned>{A2});

    // Clearing hint 1 on the molecule drops it and its whole subtree. Starting from atom1 draws
    // nothing too, so the hint of an ancestor counts even when the walk starts below it.
    molecule->ClearHint(1);
    DisplayList3D hidden;
    root.DisplayAll(hidden, false);
    EXPECT_EQ(ObjectDotIDs(hidden), (std::vector<unsigned>{R, O}));
    DisplayList3D fromAtom;
    atom1->DisplayAll(fromAtom, false);
    EXPECT_EQ(fromAtom.GetNumDots(), 0);
    // Extents ignore the hints.
    DisplayList3D extents;
    // OnePicture does not override DisplayExtents, yet the same dots appear, in the same order,
    // and the selection filter still applies.
    root.DisplayAllExtents(extents, false);
    EXPECT_EQ(ObjectDotIDs(extents), (std::vector<unsigned>{R, M, A1, A2, O}));
    DisplayList3D selectedExtents;
    root.DisplayAllExtents(selectedExtents, true);
    EXPECT_EQ(ObjectDotIDs(selectedExtents), std::vector<unsigned>{A2});
}

// Marks its extent with a dot, whatever its state.
class Extent : public Object {
public:
    using Object::Object;
    // Ignores display style and every other state, so each node the extents walk visits adds
    // exactly one dot.
    void DisplayExtents(DisplayList3D& list) override { list.Add(DotPrimitive(Point3d(), Color(), 1, GetOID())); }
};

// The chain is 100001 nodes deep. The extents walk, the recursive SetTempData and a failed
// FindDescendent must all reach the bottom, where a call per level could overflow the stack, and
// the unique_ptr's destruction at the end frees the same deep chain.
TEST(Object, DrawingAVeryDeepTreeKeepsTheStack)
{
    // Built from the bottom up, each node taking the chain so far as its child.
    Object* bottom = new Extent;
    std::unique_ptr<Object> root(bottom);
    constexpr int depth = 100000;
    for (int i = 0; i < depth; ++i) {
        auto* up = new Extent;
        // release comes first because SetParent hands the old top to up, and the unique_ptr must
        // not also delete it; reset then takes up as the new top.
        root.release()->SetParent(up);
        root.reset(up);
    }
    DisplayList3D list;
    root->DisplayAllExtents(list, false);
    EXPECT_EQ(list.GetNumDots(), depth + 1);
    int mark = 0;
    root->SetTempData(&mark, true);
    EXPECT_EQ(bottom->GetTempData(), &mark);
    EXPECT_EQ(root->FindDescendent("nowhere"), nullptr);
}

// A small document: every stored field, and user properties that refer to
// objects inside and outside it.
struct Document {
    // root is declared first for the same construction-order reason as in SearchTree. second is a
    // Geometric so its position is stored, and nested lets references point inside the document in
    // both directions.
    Object root;
    Object* first = new Object(&root);
    Geometric* second = new Geometric(&root);
    Object* nested = new Object(second);

    Document()
    {
        first->SetLabel("first");
        first->SetID(-7);
        first->SetColor(Color(10, 20, 30, 40));
        first->SetDisplayStyle(3);
        first->SetProperty("charge", -0.5f, DataStorage::Readable);
        // Temporary marks a property that is not stored, which ExpectReadDocument checks by its
        // absence.
        first->SetProperty("scratch", int32_t(1), DataStorage::Temporary | DataStorage::Readable);
        first->SetProperty("partner", nested, DataStorage::Readable);
        nested->SetProperty("back", first, DataStorage::Readable | DataStorage::Writable);
        nested->SetLabel("nested");
        second->SetXYZ(Point3d(1, 2, 3));
    }
};

// Reports a missing or non-object property through EXPECT_TRUE and then returns null, so callers
// can compare the result directly.
Base* PartnerOf(const Object& object, const char* name)
{
    Base* partner = nullptr;
    EXPECT_TRUE(object.GetProperty(name, partner));
    return partner;
}

// The ASSERTs return from this helper early instead of ending the test, which keeps the GetChild
// chains below from touching a missing child.
void ExpectReadDocument(const Document& d, Object& read)
{
    ASSERT_EQ(read.GetNumChildren(), 2);
    Object* first = read.GetChild(0);
    Object* nested = read.GetChild(1)->GetChild(0);
    ASSERT_NE(nested, nullptr);
    EXPECT_EQ(first->GetLabel(), "first");
    EXPECT_EQ(first->GetID(), -7);
    EXPECT_EQ(first->GetColor(), Color(10, 20, 30, 40));
    EXPECT_EQ(first->GetDisplayStyle(), 3);
    // A float property comes back as text with six decimals.
    EXPECT_EQ(first->GetPropertyAsString("charge"), "-0.500000");
    EXPECT_FALSE(first->HasProperty("scratch"));
    EXPECT_EQ(nested->GetLabel(), "nested");
    EXPECT_EQ(static_cast<Geometric*>(read.GetChild(1))->GetXYZ(), Point3d(1, 2, 3));
    // References resolve to the objects read with them, not to the originals.
    EXPECT_EQ(PartnerOf(*first, "partner"), nested);
    EXPECT_EQ(PartnerOf(*nested, "back"), first);
    EXPECT_NE(PartnerOf(*first, "partner"), d.nested);
}

// "stranger" points to an object that is not written with the document.
TEST(Object, KeyedFormKeepsEveryFieldAndResolvesReferences)
{
    Document d;
    Object outside;
    d.first->SetProperty("stranger", &outside, DataStorage::Readable);
    const Bytes bytes = KeyedTest::WriteKeyed(d.root);
    // The colour block: four bytes R, G, B, A.
    EXPECT_EQ(KeyedTest::Count(bytes, Bytes{4, 0, 0, 0, 10, 20, 30, 40}), 1u);

    // OIDs are taken before reading, so AliveSince counts only objects the read created. 4 is
    // root, first, second and nested.
    const uint32_t from = KeyedTest::NextOID();
    std::unique_ptr<Base> read(KeyedTest::ReadKeyed(bytes));
    ASSERT_NE(read, nullptr);
    ASSERT_TRUE(read->IsA(Object::classType));
    ExpectReadDocument(d, static_cast<Object&>(*read));
    // Nothing else was made: no copy of the tree came along with a reference.
    EXPECT_EQ(KeyedTest::AliveSince(from), 4);
    // An object outside the document is not in it.
    EXPECT_EQ(PartnerOf(*static_cast<Object&>(*read).GetChild(0), "stranger"), nullptr);
}

// b is deleted after a's property points at it but before writing, and the read form gives null
// for the property.
TEST(Object, KeyedReferenceToAnObjectGoneBeforeWritingIsNull)
{
    Object root;
    auto* a = new Object(&root);
    auto* b = new Object(&root);
    a->SetProperty("gone", b, 2);
    delete b;
    std::unique_ptr<Base> read(KeyedTest::ReadKeyed(KeyedTest::WriteKeyed(root)));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(PartnerOf(*static_cast<Object&>(*read).GetChild(0), "gone"), nullptr);
}

// Nothing optional was written, so the read object still has no property table and the default
// label and colour.
TEST(Object, KeyedFormOfABareObjectHasNoOptionalParts)
{
    Object bare;
    std::unique_ptr<Base> read(KeyedTest::ReadKeyed(KeyedTest::WriteKeyed(bare)));
    ASSERT_NE(read, nullptr);
    const auto& object = static_cast<const Object&>(*read);
    EXPECT_EQ(object.GetUserPropertyTable(), nullptr);
    EXPECT_EQ(object.GetLabel(), "");
    EXPECT_EQ(object.GetColor(), Color::White());
}

// The same document, written and read through the CArchive form, must pass the same checks,
// including references resolving inside the read tree.
TEST(Object, LegacyFormKeepsEveryFieldAndSharesReferences)
{
    Document d;
    const Bytes bytes = ArchiveBytes::Store([&](CArchive& ar) { ar.WriteObject(&d.root); }, 8);
    std::unique_ptr<CObject> read;
    ArchiveBytes::Load(bytes, [&](CArchive& ar) { read.reset(ar.ReadObject(&Object::runtimeClass)); }, 8);
    ASSERT_NE(read, nullptr);
    ExpectReadDocument(d, static_cast<Object&>(*read));
}

} // namespace
} // namespace Orlun_MolecularDataModel
