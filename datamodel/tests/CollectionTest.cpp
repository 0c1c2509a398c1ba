// Collections: ordered lists, hashed sets with their set algebra and named
// groups; members that die (and new objects at their addresses); both stored
// forms; remapping on a tree copy.

#include "KeyedArchiveSupport.h"

#include "datamodel/objects/Enumerator.h"
#include "datamodel/objects/Event.h"
#include "datamodel/objects/FilterLabel.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/Geometric2d.h"
#include "datamodel/objects/NamedCollection.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/SetCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <new>
#include <string>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using KeyedTest::Bytes;

std::vector<Object*> WalkCollection(const BaseCollection& collection)
{
    std::vector<Object*> objects;
    for (POSITION pos = collection.GetStartPosition(); pos != nullptr;)
        objects.push_back(collection.GetNext(pos));
    return objects;
}

std::vector<std::string> Labels(const BaseCollection& collection)
{
    std::vector<std::string> labels;
    for (Object* object : WalkCollection(collection))
        labels.push_back(object != nullptr ? object->GetLabel() : "null");
    return labels;
}

// An object built in storage of its own, so that a new object can be built at
// the address of one that has been destroyed (the heap would not promise it,
// and the address sanitizer holds freed blocks back).
class ReusedAddress {
public:
    // Ends the object held in the storage, if there is one.
    ~ReusedAddress() { Destroy(); }
    Object* Build(const std::string& label)
    {
        // Ends any earlier object first, so Build can be called again on the same storage.
        Destroy();
        // Placement new into m_storage, so every object built here has the same address.
        m_object = new (m_storage) Object;
        m_object->SetLabel(label);
        return m_object;
    }
    void Destroy()
    {
        // The destructor is called by hand because an object made with placement new is never
        // deleted. Its bytes stay in m_storage for the next Build.
        if (m_object != nullptr)
            m_object->~Object();
        m_object = nullptr;
    }

private:
    // Sized and aligned for exactly one Object.
    alignas(Object) unsigned char m_storage[sizeof(Object)];
    Object* m_object = nullptr;
};

// Records its calls; Initialize answers as told, Enumerate always true.
class CountingEnumerator : public Enumerator {
public:
    explicit CountingEnumerator(bool initialize = true) : Enumerator(nullptr), m_initializeResult(initialize) {}
    bool Initialize() override
    {
        ++initialized;
        // Returning false tells the collection not to go on. The tests then expect Finalize not to
        // be called.
        return m_initializeResult;
    }
    bool Enumerate(Object* object, int index) override
    {
        // Records each object and index it receives; the always-true return asks for the next one.
        fed.push_back(object);
        indices.push_back(index);
        return true;
    }
    void Finalize() override { ++finalized; }

    int initialized = 0;
    int finalized = 0;
    std::vector<Object*> fed;
    std::vector<int> indices;

private:
    bool m_initializeResult;
};

struct Labelled {
    Object root;
    Object* a = new Object(&root);
    Object* b = new Object(&root);
    Object* c = new Object(&root);
    Labelled()
    {
        a->SetLabel("a");
        b->SetLabel("b");
        c->SetLabel("c");
    }
};

TEST(SetCollection, FindBestHashSize)
{
    // Requests up to 17 give 17. Larger requests round up to the next listed size up to 25111 (18
    // gives 47, 2000 gives 2011). Past 25111 the request is used as it is.
    const std::pair<int, int> cases[] = {{-5, 17},   {0, 17},       {17, 17},      {18, 47},
                                         {47, 47},   {2000, 2011},  {25111, 25111}, {25112, 25112},
                                         {30000, 30000}, {1000000, 1000000}};
    for (const auto& [request, size] : cases)
        EXPECT_EQ(SetCollection::FindBestHashSize(request), size) << request;
}

TEST(Collection, AddingTwice)
{
    Labelled m;
    OrdCollection ordered;
    EXPECT_TRUE(ordered.Add(m.a));
    // An ordered collection is a list, so the same object can be added twice.
    EXPECT_TRUE(ordered.Add(m.a));
    EXPECT_EQ(ordered.GetSize(), 2);

    SetCollection set;
    EXPECT_TRUE(set.Add(m.a));
    // A set refuses a duplicate and refuses null, returning false for both.
    EXPECT_FALSE(set.Add(m.a));
    EXPECT_FALSE(set.Add(nullptr));
    EXPECT_EQ(set.GetSize(), 1);
}

TEST(OrdCollection, IndexedEditing)
{
    Labelled m;
    OrdCollection ordered;
    // SetAt past the end grows the list to index + 1 and fills the gap with nulls: 6 entries here.
    ordered.SetAt(5, m.a);
    ASSERT_EQ(ordered.GetSize(), 6);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(ordered[i], nullptr);
    EXPECT_EQ(ordered[5], m.a);

    // Removes four entries starting at index 0, leaving [null, a]. InsertAt(1, b) then gives
    // [null, b, a].
    ordered.RemoveAt(0, 4);
    ordered.InsertAt(1, m.b);
    ordered.InsertAt(3, m.c); // at the end
    ordered.InsertAt(9, m.c); // past the end: ignored
    EXPECT_EQ(Labels(ordered), (std::vector<std::string>{"null", "b", "a", "c"}));
    // GetAt out of range returns null, while operator[] throws out_of_range.
    EXPECT_EQ(ordered.GetAt(7), nullptr);
    EXPECT_THROW(ordered[4], std::out_of_range);
    // Counts only the non-null entries of the type: 3 out of 4.
    EXPECT_EQ(ordered.GetNumItems(Object::classType), 3);
}

TEST(Collection, ApplyFilterByTypeKeepsOrder)
{
    Object root;
    std::vector<Object*> mixed{new Geometric(&root), new Geometric2d(&root), new Geometric(&root),
                               new Geometric2d(&root), new Geometric(&root)};
    for (size_t i = 0; i < mixed.size(); ++i)
        mixed[i]->SetLabel(std::string(mixed[i]->IsA(Geometric::classType) ? "atom" : "bond") + std::to_string(i));

    struct Case {
        BaseCollection::FilterMode mode;
        std::vector<std::string> kept;
    };
    for (const Case& c : {Case{BaseCollection::keepPassing, {"atom0", "atom2", "atom4"}},
                          Case{BaseCollection::keepFailing, {"bond1", "bond3"}}}) {
        OrdCollection ordered;
        SetCollection set;
        for (Object* object : mixed) {
            ordered.Add(object);
            set.Add(object);
        }
        // Adds one null entry at the end. The expected lists show the ordered collection keeps it
        // in both modes.
        ordered.SetSize(6); // a null entry stays
        // keepPassing keeps objects of the type and keepFailing keeps the rest. Both keep the
        // original order.
        ordered.ApplyFilter(Geometric::classType, c.mode);
        set.ApplyFilter(Geometric::classType, c.mode);
        std::vector<std::string> withNull = c.kept;
        withNull.push_back("null");
        EXPECT_EQ(Labels(ordered), withNull) << c.mode;
        EXPECT_EQ(Labels(set), c.kept) << c.mode;
    }
}

TEST(SetCollection, AlgebraOnSmallSets)
{
    Labelled m;
    using Names = std::vector<std::string>;
    struct Case {
        const char* what;
        std::function<void(SetCollection&, const SetCollection&)> inPlace;
        std::function<SetCollection(const SetCollection&, const SetCollection&)> fresh;
        Names result;
    };
    // With a = {a, b} and b = {b, c}, each case gives the expected result, both as a new set and
    // in place.
    const Case cases[] = {
        {"union", [](SetCollection& a, const SetCollection& b) { a |= b; },
         [](const SetCollection& a, const SetCollection& b) { return a | b; }, {"a", "b", "c"}},
        {"difference", [](SetCollection& a, const SetCollection& b) { a -= b; },
         [](const SetCollection& a, const SetCollection& b) { return a - b; }, {"a"}},
        {"intersection", [](SetCollection& a, const SetCollection& b) { a &= b; },
         [](const SetCollection& a, const SetCollection& b) { return a & b; }, {"b"}},
        {"symmetric difference", [](SetCollection& a, const SetCollection& b) { a ^= b; },
         [](const SetCollection& a, const SetCollection& b) { return a ^ b; }, {"a", "c"}},
    };
    for (const Case& c : cases) {
        SetCollection a;
        a.Add(m.a);
        a.Add(m.b);
        SetCollection b;
        b.Add(m.b);
        b.Add(m.c);
        // Results walk in insertion order, whatever the addresses.
        EXPECT_EQ(Labels(c.fresh(a, b)), c.result) << c.what;
        // The in-place form changes only its left operand; b must stay {b, c}.
        c.inPlace(a, b);
        EXPECT_EQ(Labels(a), c.result) << c.what;
        EXPECT_EQ(Labels(b), (Names{"b", "c"})) << c.what;
    }

    SetCollection a;
    a.Add(m.a);
    a.Add(m.b);
    SetCollection reversed;
    reversed.Add(m.b);
    reversed.Add(m.a);
    // Set equality ignores insertion order.
    EXPECT_TRUE(a == reversed);
    // a.IsSubset(x) asks whether x lies within a. The empty set does, and {b} does, but a does not
    // lie within {b}.
    EXPECT_TRUE(a.IsSubset(SetCollection()));
    reversed.Remove(m.a);
    EXPECT_TRUE(a != reversed);
    EXPECT_TRUE(a.IsSubset(reversed));
    EXPECT_FALSE(reversed.IsSubset(a));

    SetCollection self = a;
    // Target and operand are the same object here; the result must be empty.
    self ^= self;
    EXPECT_TRUE(self.IsEmpty());
}

TEST(Collection, OrderedEqualityFollowsOrder)
{
    Labelled m;
    OrdCollection ab;
    ab.Add(m.a);
    ab.Add(m.b);
    OrdCollection ba;
    ba.Add(m.b);
    ba.Add(m.a);
    // Ordered equality depends on order, so [a, b] and [b, a] differ.
    EXPECT_TRUE(ab != ba);
    EXPECT_TRUE(ab == OrdCollection(ab));
}

TEST(SetCollection, WalkOrderIsInsertionOrder)
{
    Object root;
    std::vector<Object*> objects;
    for (int i = 0; i < 200; ++i) {
        objects.push_back(new Object(&root));
        objects.back()->SetLabel(std::to_string(i));
    }
    // A hash size of 17 for 67 members (199, 196, … 1), so many members share buckets. The walk
    // must still follow insertion order.
    SetCollection set(17);
    std::vector<std::string> expected;
    for (int i = 199; i >= 0; i -= 3) {
        set.Add(objects[static_cast<size_t>(i)]);
        expected.push_back(std::to_string(i));
    }
    // Removing 199 and adding it back moves it from first place to last in the walk.
    set.Remove(objects[199]);
    set.Add(objects[199]);
    expected.erase(expected.begin());
    expected.push_back("199");
    EXPECT_EQ(Labels(set), expected);
    // Copying the set, as a set or as an ordered list, keeps the same order.
    EXPECT_EQ(Labels(SetCollection(set)), expected);
    EXPECT_EQ(Labels(OrdCollection(set)), expected);
    // The first item follows the walk: 196 comes first now.
    EXPECT_EQ(set.GetFirstItem(), objects[196]);
}

TEST(SetCollection, FreeingExtraRoomKeepsMembersOrderAndFreeSlots)
{
    Object root;
    std::vector<Object*> objects;
    for (int i = 0; i < 100; ++i) {
        objects.push_back(new Object(&root));
        objects.back()->SetLabel(std::to_string(i));
    }
    SetCollection set;
    std::vector<std::string> expected;
    for (int i = 0; i < 70; ++i)
        set.Add(objects[static_cast<size_t>(i)]);
    // Free slots in the middle of the member array, then the room given back.
    for (int i = 0; i < 70; ++i)
        if (i % 4 == 0)
            set.Remove(objects[static_cast<size_t>(i)]);
        else
            expected.push_back(std::to_string(i));
    // Gives back unused room. Walk order and membership must survive it.
    set.FreeExtra();
    EXPECT_EQ(Labels(set), expected);
    EXPECT_TRUE(set.IsMember(objects[1]));
    EXPECT_FALSE(set.IsMember(objects[4]));
    // New members fill the free slots and still walk last; the array grows again.
    for (int i = 70; i < 100; ++i) {
        EXPECT_TRUE(set.Add(objects[static_cast<size_t>(i)]));
        expected.push_back(std::to_string(i));
    }
    EXPECT_FALSE(set.Add(objects[99]));
    EXPECT_EQ(Labels(set), expected);
    // 52 + 30 = 82 members.
    EXPECT_EQ(set.GetNumItems(), static_cast<int>(expected.size()));
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(set.IsMember(objects[static_cast<size_t>(i)]), i >= 70 || i % 4 != 0) << i;
}

TEST(SetCollection, RemovingWhileWalking)
{
    Labelled m;
    SetCollection set;
    for (Object* object : {m.a, m.b, m.c})
        set.Add(object);
    // The test expects removing the entry GetNext just returned to leave pos usable until the set
    // is empty.
    for (POSITION pos = set.GetStartPosition(); pos != nullptr;)
        set.Remove(set.GetNext(pos));
    EXPECT_TRUE(set.IsEmpty());
    EXPECT_EQ(set.GetStartPosition(), nullptr);
}

TEST(SetCollection, AMemberThatDiesIsNotTakenForANewObjectAtItsAddress)
{
    // Runs once without validation and once with it. Both must treat the dead member as gone.
    for (bool validate : {false, true}) {
        ReusedAddress storage;
        Labelled m;
        Object* dead = storage.Build("dead");
        SetCollection set;
        set.SetValidate(validate);
        set.Add(m.a);
        set.Add(dead);
        set.Add(m.b);
        storage.Destroy();
        Object* newcomer = storage.Build("new");
        // Checks that the new object really occupies the old address; otherwise the checks below
        // would prove nothing.
        ASSERT_EQ(newcomer, dead);

        // Membership is not decided by address alone: the newcomer is not found even though its
        // address was stored.
        EXPECT_FALSE(set.IsMember(newcomer)) << validate;
        SetCollection other;
        other.Add(newcomer);
        EXPECT_TRUE((set & other).IsEmpty()) << validate;
        EXPECT_FALSE(set.IsSubset(other)) << validate;

        // The new object takes the dead member's place, at the end of the walk.
        EXPECT_TRUE(set.Add(newcomer)) << validate;
        EXPECT_TRUE(set.IsMember(newcomer)) << validate;
        // The dead member's entry is gone from the walk, and the newcomer walks after b.
        EXPECT_EQ(Labels(set), (std::vector<std::string>{"a", "b", "new"})) << validate;
    }
}

TEST(SetCollection, AValidatingSetYieldsNullForADeletedMember)
{
    Labelled m;
    auto* doomed = new Object(&m.root);
    SetCollection set;
    set.SetValidate(true);
    for (Object* object : {m.a, doomed, m.b})
        set.Add(object);
    delete doomed;

    // A validating set walks a deleted member as null, in the member's place.
    EXPECT_EQ(WalkCollection(set), (std::vector<Object*>{m.a, nullptr, m.b}));
    // Building an OrdCollection from the set keeps that null. Copy, the set copy constructor and
    // |= all drop it.
    EXPECT_EQ(Labels(OrdCollection(set)), (std::vector<std::string>{"a", "null", "b"}));
    OrdCollection copied;
    set.Copy(copied);
    EXPECT_EQ(Labels(copied), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(Labels(SetCollection(set)), (std::vector<std::string>{"a", "b"}));
    SetCollection unioned;
    unioned |= set;
    EXPECT_EQ(unioned.GetSize(), 2);

    CountingEnumerator counter;
    // Enumerate skips the dead member and numbers the objects it passes on consecutively, 0 and 1.
    EXPECT_TRUE(set.Enumerate(counter));
    EXPECT_EQ(counter.fed, (std::vector<Object*>{m.a, m.b}));
    EXPECT_EQ(counter.indices, (std::vector<int>{0, 1}));
}

TEST(Collection, EnumeratingNothing)
{
    for (bool initialize : {true, false}) {
        CountingEnumerator onOrdered(initialize);
        // An empty collection still calls Initialize once. Finalize runs only if Initialize
        // returned true, and Enumerate returns that answer.
        EXPECT_EQ(OrdCollection().Enumerate(onOrdered), initialize);
        EXPECT_EQ(onOrdered.initialized, 1);
        EXPECT_EQ(onOrdered.finalized, initialize ? 1 : 0);
        CountingEnumerator onSet(initialize);
        EXPECT_EQ(SetCollection().Enumerate(onSet), initialize);
        EXPECT_EQ(onSet.finalized, initialize ? 1 : 0);
    }

    // An ordered collection feeds its null entries too.
    Labelled m;
    OrdCollection ordered;
    // Leaves a null at index 0, which is passed on first.
    ordered.SetAt(1, m.a);
    CountingEnumerator counter;
    ordered.Enumerate(counter);
    EXPECT_EQ(counter.fed, (std::vector<Object*>{nullptr, m.a}));
}

TEST(Collection, FilteredObjectsCountTheWholeTarget)
{
    Labelled m;
    SetCollection source;
    for (Object* object : {m.a, m.b, m.c})
        source.Add(object);
    OrdCollection target;
    target.Add(m.c);
    // Returns the size of the whole target afterwards: c was already in it and b is added, giving
    // 2.
    EXPECT_EQ(source.GetFilteredObjects(target, FilterLabel("b", Filter::include)), 2);

    SetCollection union_;
    // Adding a collection adds its members and returns true only if something new came in. Adding
    // an empty collection returns false.
    EXPECT_TRUE(union_.Add(target));
    EXPECT_FALSE(union_.Add(OrdCollection()));
    EXPECT_EQ(Labels(union_), (std::vector<std::string>{"c", "b"}));
}

TEST(NamedCollection, AGroupSelectsAndShowsItsLiveMembers)
{
    Labelled m;
    auto* group = new NamedCollection(&m.root, "G");
    // The group takes the label it was given, and its class answers to the common name "Group".
    EXPECT_EQ(group->GetLabel(), "G");
    EXPECT_EQ(group->GetCommonName(), "Group");
    EXPECT_EQ(Object::FindClassTypeCommon("Group"), NamedCollection::classType);
    auto* doomed = new Object(&m.root);
    for (Object* object : {m.a, doomed, m.b})
        group->Add(object);
    delete doomed;

    // Selecting the group selects the group itself and its live members, and leaves c alone.
    group->Select(false);
    EXPECT_TRUE(group->IsSelected());
    EXPECT_TRUE(m.a->IsSelected());
    EXPECT_TRUE(m.b->IsSelected());
    EXPECT_FALSE(m.c->IsSelected());
    // Hiding the group hides its members, so a is no longer visible; c is not in the group and
    // stays visible.
    group->SetInvisible(false);
    EXPECT_FALSE(m.a->IsVisible());
    EXPECT_TRUE(m.c->IsVisible());

    // A value copy stands alone and keeps validating.
    NamedCollection copy(*group);
    EXPECT_EQ(copy.GetParent(), nullptr);
    EXPECT_EQ(copy.GetLabel(), "G");
    EXPECT_EQ(Labels(copy), (std::vector<std::string>{"a", "b"}));
    // The copy shows the member deleted after copying as null, in its place.
    delete m.a;
    EXPECT_EQ(WalkCollection(copy), (std::vector<Object*>{nullptr, m.b}));
}

TEST(NamedCollection, AListenerThatDeletesTheGroupEndsItsWork)
{
    // Selecting or showing the members of a group raises their events; a
    // listener may delete the group meanwhile.
    for (int operation = 0; operation < 4; ++operation) {
        Labelled m;
        auto* group = new NamedCollection(&m.root, "G");
        for (Object* object : {m.a, m.b, m.c})
            group->Add(object);
        if (operation % 2 == 1) {
            TreeNode::SetEventNotify(false);
            group->Select(false);
            group->SetInvisible(false);
            TreeNode::SetEventNotify(true);
        }
        struct Victim {
            NamedCollection* group;
            uint32_t trigger;
        } victim{group, m.a->GetOID()};
        const unsigned short code = operation < 2 ? TreeNode::eventSelectionChanged : TreeNode::eventVisibilityChanged;
        // The handler deletes the group on the event from a, the first member added, and clears
        // the pointer so it deletes only once.
        m.root.RegisterEvent(
            TreeNode::classType, code,
            [](Event& e) {
                auto* v = static_cast<Victim*>(e.GetData());
                if (v->group != nullptr && e.GetTreeNodeOID() == v->trigger)
                    delete std::exchange(v->group, nullptr);
            },
            true, &victim);
        switch (operation) {
        case 0: group->Select(false); break;
        case 1: group->UnSelect(false); break;
        case 2: group->SetInvisible(false); break;
        default: group->SetVisible(false); break;
        }
        // The group was deleted partway through, and the root is left with only a, b and c.
        EXPECT_EQ(victim.group, nullptr) << operation;
        EXPECT_EQ(m.root.GetNumChildren(), 3) << operation;
    }
}

TEST(NamedCollection, GroupsWithinGroups)
{
    // Groups that hold themselves or each other (as a file may have them), and
    // a chain of groups far deeper than a recursion on the thread's stack allows.
    Object root;
    // A group that holds itself, and two groups that hold each other, must still be selected
    // without endless looping.
    auto* self = new NamedCollection(&root, "self");
    self->Add(self);
    auto* first = new NamedCollection(&root, "first");
    auto* second = new NamedCollection(&root, "second");
    first->Add(second);
    second->Add(first);
    // 100000 nested groups. Selecting top must reach the atom at the bottom, so the walk cannot
    // recurse once per level.
    constexpr int depth = 100000;
    auto* top = new NamedCollection(&root, "top");
    NamedCollection* link = top;
    for (int i = 0; i < depth; ++i) {
        auto* next = new NamedCollection(&root, "");
        link->Add(next);
        link = next;
    }
    auto* atom = new Object(&root);
    link->Add(atom);

    self->Select(false);
    first->Select(false);
    top->Select(false);
    EXPECT_TRUE(self->IsSelected());
    EXPECT_TRUE(second->IsSelected());
    EXPECT_TRUE(atom->IsSelected());
    first->UnSelect(false);
    // Unselecting first reaches second through their cycle.
    EXPECT_FALSE(second->IsSelected());
}

TEST(Collection, ATreeCopyRemapsTheMembersUnderTheCopiedRoot)
{
    Labelled m;
    Object outside;
    outside.SetLabel("outside");
    auto* group = new NamedCollection(&m.root, "G");
    auto* ordered = new OrdCollection;
    ordered->SetParent(&m.root);
    // outside is not under m.root, so the tree copy has no copy of it to point at.
    for (Object* object : {m.c, &outside, m.a}) {
        group->Add(object);
        ordered->Add(object);
    }
    // Adds a trailing null to the ordered list only.
    ordered->SetSize(4);

    // The copied root holds copies of a, b, c, the group and the ordered list, in that order.
    std::unique_ptr<Object> copy(m.root.TreeCopy());
    ASSERT_EQ(copy->GetNumChildren(), 5);
    auto* groupCopy = static_cast<NamedCollection*>(copy->GetChild(3));
    auto* orderedCopy = static_cast<OrdCollection*>(copy->GetChild(4));
    // The members point at the copies of c and a. outside is gone, and so is the ordered list's
    // trailing null.
    EXPECT_EQ(WalkCollection(*groupCopy), (std::vector<Object*>{copy->GetChild(2), copy->GetChild(0)}));
    EXPECT_EQ(WalkCollection(*orderedCopy), (std::vector<Object*>{copy->GetChild(2), copy->GetChild(0)}));
    EXPECT_EQ(groupCopy->GetLabel(), "G");

    // The copy validates: its members are looked up afresh.
    delete copy->GetChild(2);
    // The copy looks up its members again, so the copy of c, once deleted, walks as null.
    EXPECT_EQ(Labels(*groupCopy), (std::vector<std::string>{"null", "a"}));
}

TEST(Collection, KeyedFormRoundTrip)
{
    Labelled m;
    auto* group = new NamedCollection(&m.root, "G");
    auto* ordered = new OrdCollection;
    ordered->SetParent(&m.root);
    auto* doomed = new Object(&m.root);
    for (Object* object : {m.c, doomed, m.a})
        group->Add(object);
    for (Object* object : {m.b, static_cast<Object*>(nullptr), m.b, m.a})
        ordered->Add(object);
    // doomed dies before writing, so the group must not store it.
    delete doomed;

    // ReadKeyed returns a Base; a root Object was written, so the cast holds.
    std::unique_ptr<Object> read(static_cast<Object*>(KeyedTest::ReadKeyed(KeyedTest::WriteKeyed(m.root))));
    ASSERT_NE(read, nullptr);
    ASSERT_EQ(read->GetNumChildren(), 5);
    ASSERT_TRUE(read->GetChild(3)->IsA(NamedCollection::classType));
    ASSERT_TRUE(read->GetChild(4)->IsA(OrdCollection::classType));
    auto* readGroup = static_cast<NamedCollection*>(read->GetChild(3));
    auto* readOrdered = static_cast<OrdCollection*>(read->GetChild(4));
    // The dead member was dropped before writing; the order is kept.
    EXPECT_EQ(WalkCollection(*readGroup), (std::vector<Object*>{read->GetChild(2), read->GetChild(0)}));
    // Writing also dropped the dead member from the original group, which now has 2 members.
    EXPECT_EQ(group->GetSize(), 2);
    EXPECT_EQ(readGroup->GetLabel(), "G");
    // The ordered list keeps its null and its duplicate b.
    EXPECT_EQ(WalkCollection(*readOrdered),
              (std::vector<Object*>{read->GetChild(1), nullptr, read->GetChild(1), read->GetChild(0)}));
}

TEST(Collection, TheKeyedFormOfACollectionInATreeKeepsOnlyThatTree)
{
    // Objects outside the tree (taken out of it, but alive) would belong to
    // nobody once read back: they are not stored, as a tree copy keeps them not.
    TreeRoot root;
    auto* a = new Object(&root);
    auto* group = new NamedCollection(&root, "G");
    auto* ordered = new OrdCollection;
    ordered->SetParent(&root);
    // outside is a local object outside root, with below as its child.
    Object outside;
    auto* below = new Object(&outside);
    for (Object* object : {below, a, &outside}) {
        group->Add(object);
        ordered->Add(object);
    }
    // Apart from a tree, a collection keeps them all.
    OrdCollection alone;
    alone.Add(below);

    // Marks where OIDs made by this read begin, so AliveSince can count the read's objects still
    // alive after it is released.
    const uint32_t from = KeyedTest::NextOID();
    {
        std::unique_ptr<Base> read(KeyedTest::ReadKeyed(KeyedTest::WriteKeyed(root)));
        const auto& readRoot = static_cast<const TreeRoot&>(*read);
        ASSERT_EQ(readRoot.GetNumChildren(), 3);
        EXPECT_EQ(WalkCollection(*static_cast<NamedCollection*>(readRoot.GetChild(1))),
                  (std::vector<Object*>{readRoot.GetChild(0)}));
        EXPECT_EQ(WalkCollection(*static_cast<OrdCollection*>(readRoot.GetChild(2))),
                  (std::vector<Object*>{readRoot.GetChild(0)}));
    }
    // Nothing made by the read outlives it.
    EXPECT_EQ(KeyedTest::AliveSince(from), 0);
    // Writing did not trim the original collections, which still have all 3 members.
    EXPECT_EQ(group->GetSize(), 3);
    EXPECT_EQ(ordered->GetSize(), 3);

    std::unique_ptr<Base> read(KeyedTest::ReadKeyed(KeyedTest::WriteKeyed(alone)));
    const auto& readAlone = static_cast<const OrdCollection&>(*read);
    ASSERT_EQ(readAlone.GetSize(), 1);
    ASSERT_NE(readAlone[0], nullptr);
    EXPECT_NE(readAlone[0]->GetParent(), nullptr);
    // The read made the object and its parent, which the caller now holds.
    delete readAlone[0]->GetParent();
}

TEST(Collection, LegacyFormRoundTripAndTruncation)
{
    Labelled m;
    SetCollection set;
    set.Add(m.b);
    set.Add(m.a);
    OrdCollection ordered;
    ordered.Add(m.c);
    ordered.Add(nullptr);

    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        // Schema 8 is set on both the storing and the loading archive, so each side uses the same
        // schema.
        ar.SetObjectSchema(8);
        ar.WriteObject(&set);
        ar.WriteObject(&ordered);
        ar.Close();
    }
    const Bytes bytes = file.Detach();

    std::unique_ptr<SetCollection> readSet;
    std::unique_ptr<OrdCollection> readOrdered;
    {
        CMemFile in(bytes);
        CArchive ar(&in, CArchive::load);
        ar.SetObjectSchema(8);
        readSet.reset(static_cast<SetCollection*>(ar.ReadObject(&SetCollection::runtimeClass)));
        readOrdered.reset(static_cast<OrdCollection*>(ar.ReadObject(&OrdCollection::runtimeClass)));
    }
    const std::vector<Object*> members = WalkCollection(*readSet);
    ASSERT_EQ(members.size(), 2u);
    // The set walks b, then a, in its insertion order.
    EXPECT_EQ(members[0]->GetLabel(), "b");
    EXPECT_EQ(members[1]->GetLabel(), "a");
    // Members come back inside a read copy of their root. The unique_ptr takes that root so the
    // objects from the read are freed.
    std::unique_ptr<Object> readRoot(members[0]->GetParent());
    ASSERT_NE(readRoot, nullptr);
    // The ordered list points at the read copy of c, and keeps its null.
    EXPECT_EQ(WalkCollection(*readOrdered), (std::vector<Object*>{readRoot->GetChild(2), nullptr}));

}

TEST(Collection, ATruncatedLegacyFormFailsCleanly)
{
    Object member;
    // A long label makes the stored form long enough to cut 10 or 30 bytes off its end.
    member.SetLabel("a label long enough to cut into");
    for (bool ordered : {false, true}) {
        std::unique_ptr<BaseCollection> collection;
        if (ordered)
            collection = std::make_unique<OrdCollection>();
        else
            collection = std::make_unique<SetCollection>();
        collection->Add(&member);
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            ar.SetObjectSchema(8);
            ar.WriteObject(collection.get());
            ar.Close();
        }
        const Bytes bytes = file.Detach();
        for (size_t cut : {bytes.size() - 10, bytes.size() - 30}) {
            CMemFile in(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut)));
            CArchive ar(&in, CArchive::load);
            ar.SetObjectSchema(8);
            const uint32_t from = KeyedTest::NextOID();
            // Reading cut-short data must throw CArchiveException, and every object made before
            // the throw must be freed.
            EXPECT_THROW(ar.ReadObject(&BaseCollection::runtimeClass), CArchiveException) << ordered << cut;
            EXPECT_EQ(KeyedTest::AliveSince(from), 0) << ordered << cut;
        }
    }
}

} // namespace
} // namespace Orlun_MolecularDataModel
