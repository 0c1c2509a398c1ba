// Iterators: the traversal order of every walk, with Reset and Copy; walks
// that see children added meanwhile; deep trees; Iterator::Enumerate.

#include "datamodel/objects/AncestorIterator.h"
#include "datamodel/objects/ChildIterator.h"
#include "datamodel/objects/CollectionIterator.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/Enumerator.h"
#include "datamodel/objects/FilterLabel.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/ParentIterator.h"
#include "datamodel/objects/SetCollection.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

// R
//   A
//     A1
//     A2 (Geometric)
//       A2a
//   B
//   C
//     C1 (Geometric)
struct Tree {
    // Members are initialised in declaration order, so each new object's parent already exists.
    // Tree itself never deletes the children it creates with new.
    Object r;
    Object* a = new Object(&r);
    Object* a1 = new Object(a);
    Geometric* a2 = new Geometric(a);
    Object* a2a = new Object(a2);
    Object* b = new Object(&r);
    Object* c = new Object(&r);
    Geometric* c1 = new Geometric(c);
    // a2a, null, b, a2 and the tree root
    OrdCollection ordered;

    Tree()
    {
        // Every object gets a distinct non-empty label, and the tests compare walks by these
        // labels.
        const std::vector<std::pair<Object*, const char*>> labels = {
            {&r, "R"}, {a, "A"}, {a1, "A1"}, {a2, "A2"}, {a2a, "A2a"}, {b, "B"}, {c, "C"}, {c1, "C1"}};
        for (const auto& [object, label] : labels)
            object->SetLabel(label);
        // The null entry lets the collection walks show that null entries are skipped.
        for (Object* object : {a2a, static_cast<Object*>(nullptr), b, static_cast<Object*>(a2), &r})
            ordered.Add(object);
    }
};

// Joins the labels with single spaces, giving an empty string when the first GetNext already
// returns null.
std::string Labels(Iterator& iterator)
{
    std::string labels;
    for (Object* object = iterator.GetNext(); object != nullptr; object = iterator.GetNext())
        labels += (labels.empty() ? "" : " ") + object->GetLabel();
    return labels;
}

// One row per walk: the name used for SCOPED_TRACE, a factory that builds a fresh iterator on a
// given Tree, and the labels expected in order.
struct IteratorWalk {
    const char* name;
    std::function<std::unique_ptr<Iterator>(const Tree&)> make;
    const char* labels;
};

template <typename I, typename... Args>
std::function<std::unique_ptr<Iterator>(const Tree&)> Make(Object* Tree::*start, Args... args)
{
    // The pointer to member picks the start object from whichever Tree is passed in. The extra
    // arguments are captured by value, so the factory never refers to the caller's locals.
    return [=](const Tree& t) { return std::make_unique<I>(t.*start, args...); };
}

template <typename I, typename... Args>
std::function<std::unique_ptr<Iterator>(const Tree&)> MakeAtRoot(Args... args)
{
    // r is an Object held by value, not a pointer member, so a separate factory takes its address.
    return [=](const Tree& t) { return std::make_unique<I>(&t.r, args...); };
}

// The class type handed to the iterator overloads that select by type.
const unsigned geometric = Geometric::classType;

const std::vector<IteratorWalk>& Walks()
{
    // These filters are locals, but Make copies them into its lambdas, so the static table built
    // on the first call does not refer to them afterwards.
    const FilterLabel prefixA("A", Filter::include);
    const FilterType isGeometric(Geometric::classType, Filter::include);
    const FilterType isObject(Object::classType, Filter::include);
    static const std::vector<IteratorWalk> walks = {
        {"children", MakeAtRoot<ChildIterator>(true), "R A B C"},
        {"children, root excluded", MakeAtRoot<ChildIterator>(false), "A B C"},
        {"children of A", Make<ChildIterator>(&Tree::a, false), "A1 A2"},
        {"children of a leaf", Make<ChildIterator>(&Tree::a1, true), "A1"},
        {"children of a leaf, root excluded", Make<ChildIterator>(&Tree::a1, false), ""},
        {"children by type", Make<ChildIterator>(&Tree::a, geometric, true), "A2"},
        {"children by filter", MakeAtRoot<ChildIterator>(FilterLabel("B", Filter::exclude), true), "R A C"},
        {"descendents", MakeAtRoot<DescendentIterator>(true), "R A A1 A2 A2a B C C1"},
        {"descendents, root excluded", MakeAtRoot<DescendentIterator>(false), "A A1 A2 A2a B C C1"},
        {"descendents of A", Make<DescendentIterator>(&Tree::a, true), "A A1 A2 A2a"},
        {"descendents of a leaf", Make<DescendentIterator>(&Tree::a2a, true), "A2a"},
        {"descendents of a leaf, root excluded", Make<DescendentIterator>(&Tree::a2a, false), ""},
        // Objects that fail the filter are walked through.
        {"descendents by type", MakeAtRoot<DescendentIterator>(geometric, true), "A2 C1"},
        {"descendents by filter", MakeAtRoot<DescendentIterator>(prefixA, true), "A A1 A2 A2a"},
        {"ancestors", Make<AncestorIterator>(&Tree::a2a, false), "A2 A R"},
        {"ancestors, start included", Make<AncestorIterator>(&Tree::a2a, true), "A2a A2 A R"},
        {"ancestors of the root", MakeAtRoot<AncestorIterator>(false), ""},
        {"ancestors of the root, start included", MakeAtRoot<AncestorIterator>(true), "R"},
        {"ancestors by type", Make<AncestorIterator>(&Tree::a2a, geometric, true), "A2"},
        {"ancestors by filter", Make<AncestorIterator>(&Tree::a2a, prefixA, true), "A2a A2 A"},
        // Objects with children; only objects with grandchildren are entered.
        {"parents", MakeAtRoot<ParentIterator>(true), "R A A2 C"},
        {"parents, root excluded", MakeAtRoot<ParentIterator>(false), "A A2 C"},
        {"parents of a leaf", Make<ParentIterator>(&Tree::a1, true), ""},
        {"parents of a geometric child", MakeAtRoot<ParentIterator>(isGeometric, true), "A C"},
        {"geometric parents of an object", MakeAtRoot<ParentIterator>(geometric, isObject, true), "A2"},
        {"parents among A...", MakeAtRoot<ParentIterator>(prefixA, isObject, true), "A A2"},
        {"parents among A... of a geometric child", MakeAtRoot<ParentIterator>(prefixA, isGeometric, true), "A"},
        // Collections: null entries skipped.
        {"collection", [](const Tree& t) { return std::make_unique<CollectionIterator>(&t.ordered); },
         "A2a B A2 R"},
        {"collection by filter",
         [](const Tree& t) { return std::make_unique<CollectionIterator>(&t.ordered, FilterLabel("A", Filter::include)); },
         "A2a A2"},
        {"no collection", [](const Tree&) { return std::make_unique<CollectionIterator>(nullptr); }, ""},
        {"no collection, with a filter",
         [](const Tree&) { return std::make_unique<CollectionIterator>(nullptr, FilterLabel("A", Filter::include)); },
         ""},
    };
    return walks;
}

// Each walk is run twice, with Reset in between. GetNext stays null at the end.
TEST(Iterator, TraversalOrderWithResetAndCopy)
{
    Tree tree;
    for (const IteratorWalk& walk : Walks()) {
        SCOPED_TRACE(walk.name);
        std::unique_ptr<Iterator> iterator = walk.make(tree);
        EXPECT_EQ(Labels(*iterator), walk.labels);
        EXPECT_EQ(iterator->GetNext(), nullptr); // stays at the end
        iterator->Reset();
        EXPECT_EQ(Labels(*iterator), walk.labels);

        // A copy made after the first step continues from there, independently.
        iterator->Reset();
        Object* first = iterator->GetNext();
        // The copy and the original are both drained. Equal results show the copy holds its own
        // position.
        std::unique_ptr<Iterator> copy(iterator->Copy());
        const std::string rest = Labels(*iterator);
        EXPECT_EQ(Labels(*copy), rest);
        // For an empty walk, first is null and the expected text is empty.
        const std::string expected =
            first == nullptr ? std::string() : first->GetLabel() + (rest.empty() ? "" : " ") + rest;
        EXPECT_EQ(expected, walk.labels);
    }
}

TEST(Iterator, DescendentWalkOfTheDocumentedTree)
{
    Object r;
    Object* a = new Object(&r);
    new Object(a);
    new Object(a);
    new Object(&r);
    int n = 0;
    // The labels 0 to 4 follow depth-first pre-order: R, A, A's two children, then R's second
    // child.
    for (Object* o : {&r, a, a->GetChild(0), a->GetChild(1), r.GetChild(1)})
        o->SetLabel(std::string(1, static_cast<char>('0' + n++)));
    DescendentIterator descendents(&r, true);
    EXPECT_EQ(Labels(descendents), "0 1 2 3 4");
    ParentIterator parents(&r, true);
    // Only the objects with children, R and A, are listed.
    EXPECT_EQ(Labels(parents), "0 1");
}

TEST(Iterator, CollectionPeekDoesNotMove)
{
    Tree tree;
    // Excluding B makes the second PeekNext skip both the null entry and B.
    CollectionIterator iterator(&tree.ordered, FilterLabel("B", Filter::exclude));
    EXPECT_EQ(iterator.PeekNext(), tree.a2a);
    EXPECT_EQ(iterator.PeekNext(), tree.a2a);
    EXPECT_EQ(iterator.GetNext(), tree.a2a);
    // The null entry and B are skipped on the way to A2.
    EXPECT_EQ(iterator.PeekNext(), tree.a2);
    EXPECT_EQ(iterator.GetNext(), tree.a2);
    EXPECT_EQ(iterator.GetNext(), &tree.r);
    EXPECT_EQ(iterator.PeekNext(), nullptr);
    EXPECT_EQ(iterator.GetNext(), nullptr);
}

TEST(Iterator, CollectionIteratorWalksASetInItsOrder)
{
    Tree tree;
    // The constructor arguments are not relevant here; the test checks that CollectionIterator
    // follows the order of the set's own GetStartPosition and GetNext walk, whatever that order
    // is.
    SetCollection set(47, 50);
    for (Object* object : std::vector<Object*>{tree.a, tree.b, tree.c1})
        set.Add(object);
    std::vector<Object*> walked;
    for (POSITION pos = set.GetStartPosition(); pos != nullptr;)
        walked.push_back(set.GetNext(pos));
    CollectionIterator iterator(&set);
    std::vector<Object*> iterated;
    for (Object* object = iterator.GetNext(); object != nullptr; object = iterator.GetNext())
        iterated.push_back(object);
    EXPECT_EQ(iterated, walked);
    EXPECT_EQ(iterated.size(), 3u);
}

TEST(Iterator, ChildrenAddedDuringTheWalkAreVisited)
{
    Tree tree;
    ChildIterator children(tree.a, false);
    EXPECT_EQ(children.GetNext(), tree.a1);
    EXPECT_EQ(children.GetNext(), tree.a2);
    Object* late = new Object(tree.a);
    // A child appended after the walk has passed its siblings is still returned.
    EXPECT_EQ(children.GetNext(), late);
    EXPECT_EQ(children.GetNext(), nullptr);

    DescendentIterator descendents(&tree.r, false);
    // The empty body just advances the walk until A1 has been returned.
    while (descendents.GetNext() != tree.a1) {
    }
    new Object(tree.a1); // under the object returned last
    Object* lateRoot = new Object(&tree.r);
    std::vector<Object*> rest;
    for (Object* object = descendents.GetNext(); object != nullptr; object = descendents.GetNext())
        rest.push_back(object);
    // A1 had no children when returned, so the walk did not go down into it.
    const std::vector<Object*> expected = {tree.a2, tree.a2a, late, tree.b, tree.c, tree.c1, lateRoot};
    EXPECT_EQ(rest, expected);
}

TEST(Iterator, DeepTreesAreWalkedWithoutRecursion)
{
    // A chain this deep would overflow the stack if the walks recursed.
    constexpr int depth = 100000;
    auto root = std::make_unique<Object>();
    Object* node = root.get();
    for (int i = 0; i < depth; ++i)
        node = new Object(node);
    new Object(root.get()); // a sibling visited after the whole chain

    DescendentIterator descendents(root.get(), false);
    int count = 0;
    Object* last = nullptr;
    for (Object* object = descendents.GetNext(); object != nullptr; object = descendents.GetNext()) {
        last = object;
        ++count;
    }
    // The count is the depth chain nodes plus the sibling, with the root excluded. The sibling,
    // R's second child, comes last.
    EXPECT_EQ(count, depth + 1);
    EXPECT_EQ(last, root->GetChild(1));

    ParentIterator parents(root.get(), true);
    count = 0;
    while (parents.GetNext() != nullptr)
        ++count;
    // The root and every chain node except the deepest have children: 1 + (depth - 1) = depth.
    EXPECT_EQ(count, depth);

    AncestorIterator ancestors(node, false);
    count = 0;
    while (ancestors.GetNext() != nullptr)
        ++count;
    // The deepest node's ancestors are the other depth - 1 chain nodes plus the root, again depth.
    EXPECT_EQ(count, depth);
}

// Records the protocol calls; answers false at the object with label stopAt.
class Recorder : public Enumerator {
public:
    // The default stopAt matches no object here, because every Tree object has a non-empty label.
    explicit Recorder(std::string stopAt = "", bool initialize = true)
        : Enumerator(nullptr), m_stopAt(std::move(stopAt)), m_initialize(initialize)
    {
    }

    // Returning false makes Enumerate stop before any object and skip Finalize.
    bool Initialize() override
    {
        m_log += "init ";
        return m_initialize;
    }
    // Logs label:index and answers false at the stopAt label, which ends the walk.
    bool Enumerate(Object* object, int index) override
    {
        m_log += object->GetLabel() + ":" + std::to_string(index) + " ";
        return object->GetLabel() != m_stopAt;
    }
    void Finalize() override { m_log += "final"; }

    // Left public so the tests can compare the full call sequence.
    std::string m_log;

private:
    std::string m_stopAt;
    bool m_initialize;
};

// Whoever is handed an object may delete it or the walk's start: the walk then
// ends instead of reading freed memory.
TEST(Iterator, WalksEndWhenTheirObjectsAreDeleted)
{
    {
        Tree tree;
        ChildIterator children(tree.a, true);
        EXPECT_EQ(children.GetNext(), tree.a);
        // The walk's own start object is deleted after it has been returned.
        delete tree.a;
        EXPECT_EQ(children.GetNext(), nullptr);
    }
    {
        Tree tree;
        AncestorIterator ancestors(tree.a2a, false);
        EXPECT_EQ(ancestors.GetNext(), tree.a2);
        // The object just returned, A2, is deleted while the walk still has A and R ahead.
        delete tree.a2;
        EXPECT_EQ(ancestors.GetNext(), nullptr);
    }
    {
        Tree tree;
        DescendentIterator descendants(tree.c, true);
        EXPECT_EQ(descendants.GetNext(), tree.c);
        delete tree.c;
        EXPECT_EQ(descendants.GetNext(), nullptr);
    }
}

TEST(Iterator, EnumerateFeedsTheRemainingObjects)
{
    Tree tree;
    {
        ChildIterator children(&tree.r, false);
        Recorder recorder;
        // Indices count from 0 for each object passed. A walk that runs to its end returns true.
        EXPECT_TRUE(children.Enumerate(recorder));
        EXPECT_EQ(recorder.m_log, "init A:0 B:1 C:2 final");
    }
    {
        ChildIterator children(&tree.r, false);
        Recorder recorder("B");
        EXPECT_FALSE(children.Enumerate(recorder));
        EXPECT_EQ(recorder.m_log, "init A:0 B:1 final");
        // The walk is left right after the object that stopped it, so GetNext continues from
        // there.
        EXPECT_EQ(children.GetNext(), tree.c); // the walk stopped right after B
    }
    {
        // An empty walk: Initialize and Finalize, and false.
        ChildIterator children(tree.a1, false);
        Recorder recorder;
        EXPECT_FALSE(children.Enumerate(recorder));
        EXPECT_EQ(recorder.m_log, "init final");
    }
    {
        // A failed Initialize ends at once, without Finalize.
        ChildIterator children(&tree.r, false);
        Recorder recorder("", false);
        EXPECT_FALSE(children.Enumerate(recorder));
        EXPECT_EQ(recorder.m_log, "init ");
        // A failed Initialize does not move the walk, so its first object is still A.
        EXPECT_EQ(children.GetNext(), tree.a);
    }
}

} // namespace
} // namespace Orlun_MolecularDataModel
