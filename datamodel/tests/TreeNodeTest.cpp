/*
 * Tests TreeNode's tree structure and the states it spreads through the tree: selection,
 * visibility, activation, modified marks and hints. SmallTree builds root - mol - a1, a2, a3 and
 * counts events of one code. RunRule runs a RuleCase's setup, starts counting, runs the action,
 * then compares which nodes satisfy a query and how many events fired. Further tests cover moving
 * and deleting children, queries by class, invariant paths, copies and freeing spare child room.
 */
#include "TreeNodeTestClasses.h"

#include "datamodel/objects/NoModifyScope.h"
#include "datamodel/objects/TreeNode.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

// root - mol - a1, a2, a3, and the number of TreeNode events of one code that
// the tree raised.
struct SmallTree {
    // Only the root is owned here; every other node is made with new under its parent and freed
    // with the root.
    std::unique_ptr<TreeNode> root = std::make_unique<TreeNode>();
    TreeNode* mol = new TreeNode(root.get());
    TreeNode* a1 = new TreeNode(mol);
    TreeNode* a2 = new TreeNode(mol);
    TreeNode* a3 = new TreeNode(mol);

    // Static because Count is registered as a plain function with no object; CountEvents resets it
    // for each tree.
    static inline int s_events = 0;
    static void Count(Event&) { ++s_events; }

    void CountEvents(unsigned short code)
    {
        root->RegisterEvent(TreeNode::classType, code, &Count, true);
        // Reset after registering, so events from setup are never counted. The cases count events
        // raised on mol and the atoms, so a handler on the root receives its descendants' events.
        s_events = 0;
    }

    std::vector<std::pair<const char*, TreeNode*>> Named() const
    {
        // Fixed order, so Which lists names from root down to a3.
        return {{"root", root.get()}, {"mol", mol}, {"a1", a1}, {"a2", a2}, {"a3", a3}};
    }

    // The names of the nodes for which test holds, e.g. "mol a1".
    std::string Which(const std::function<bool(const TreeNode*)>& test) const
    {
        std::string names;
        for (const auto& [name, node] : Named())
            if (test(node))
                names += (names.empty() ? "" : " ") + std::string(name);
        return names;
    }
};

struct RuleCase {
    const char* name;
    // setup may be null, and RunRule then skips it.
    std::function<void(SmallTree&)> setup;
    std::function<void(SmallTree&)> action;
    const char* expected; // the nodes for which the rule's query holds afterwards
    int events;           // events of the rule's code raised by the action
};

void PrintTo(const RuleCase& c, std::ostream* os)
{
    *os << c.name;
}

void RunRule(const RuleCase& c, unsigned short code, const std::function<bool(const TreeNode*)>& query)
{
    // Each case gets a fresh tree, so cases cannot affect one another.
    SmallTree tree;
    if (c.setup)
        c.setup(tree);
    tree.CountEvents(code);
    c.action(tree);
    EXPECT_EQ(tree.Which(query), c.expected);
    EXPECT_EQ(SmallTree::s_events, c.events);
}

// Select(true) on mol raises one event per node that changes: mol and three atoms, four. When mol
// is already selected the call stops at mol, so the atoms stay unselected and nothing fires.
// UnSelect(false) on a1 under a fully selected tree clears a1, mol and root, three events, and
// leaves a2 and a3 selected.
const std::vector<RuleCase> selectionCases = {
    {"Select(true) on an already selected node visits no children", [](SmallTree& t) { t.mol->Select(false); },
     [](SmallTree& t) { t.mol->Select(true); }, "mol", 0},
    {"Select(true) selects the subtree", nullptr, [](SmallTree& t) { t.mol->Select(true); }, "mol a1 a2 a3", 4},
    {"Select(false) selects the node only", nullptr, [](SmallTree& t) { t.mol->Select(false); }, "mol", 1},
    {"SetSelect(true) selects the unselected part", [](SmallTree& t) { t.mol->Select(false); },
     [](SmallTree& t) {
         // Access exposes SetSelect, which is not public, through a member pointer taken in a
         // derived class. mol is already selected, so only the three atoms change, giving three
         // events.
         struct Access : TreeNode {
             using TreeNode::SetSelect;
         };
         (t.mol->*&Access::SetSelect)(true);
     },
     "mol a1 a2 a3", 3},
    {"UnSelect(false) of an atom unselects its selected ancestors, not its siblings",
     [](SmallTree& t) { t.root->Select(true); }, [](SmallTree& t) { t.a1->UnSelect(false); }, "a2 a3", 3},
    {"UnSelect(true) visits the children of an unselected node",
     [](SmallTree& t) {
         // mol stays unselected, yet UnSelect(true) still goes down to a1 and a2, raising two
         // events.
         t.a1->Select(false);
         t.a2->Select(false);
     },
     [](SmallTree& t) { t.mol->UnSelect(true); }, "", 2},
    {"SelectIfChildrenSelected selects the parents whose children all are",
     [](SmallTree& t) {
         // With all three atoms selected the call selects mol and then root, whose only child is
         // mol: two events.
         for (TreeNode* atom : {t.a1, t.a2, t.a3})
             atom->Select(false);
     },
     [](SmallTree& t) { t.root->SelectIfChildrenSelected(); }, "root mol a1 a2 a3", 2},
    {"SelectIfChildrenSelected with an unselected child changes nothing",
     [](SmallTree& t) {
         // a3 stays unselected, so mol is not selected, and root, whose child mol is unselected,
         // is not either.
         t.a1->Select(false);
         t.a2->Select(false);
     },
     [](SmallTree& t) { t.root->SelectIfChildrenSelected(); }, "a1 a2", 0},
    {"the selected atoms of a deactivated molecule are not selected", [](SmallTree& t) { t.root->Select(true); },
     [](SmallTree& t) { t.mol->Deactivate(); }, "root", 0},
};

class SelectionRule : public testing::TestWithParam<RuleCase> {};

TEST_P(SelectionRule, Holds)
{
    // A node under an inactive ancestor reads as unselected: after mol->Deactivate only root still
    // reads selected, and no selection event fires.
    RunRule(GetParam(), TreeNode::eventSelectionChanged, [](const TreeNode* n) { return n->IsSelected(); });
}

INSTANTIATE_TEST_SUITE_P(Table, SelectionRule, testing::ValuesIn(selectionCases));

// SetVisible(true) on mol after only a2 was hidden raises one event, for a2. SetClipped(false) on
// an unclipped node still raises one, so clipping raises without comparing the old state.
const std::vector<RuleCase> visibilityCases = {
    {"SetInvisible(false) hides the node only", nullptr, [](SmallTree& t) { t.mol->SetInvisible(false); },
     "root a1 a2 a3", 1},
    {"SetInvisible(true) hides the subtree", nullptr, [](SmallTree& t) { t.mol->SetInvisible(true); }, "root", 4},
    {"SetVisible(true) raises only where the visibility changes", [](SmallTree& t) { t.a2->SetInvisible(false); },
     [](SmallTree& t) { t.mol->SetVisible(true); }, "root mol a1 a2 a3", 1},
    {"SetVisible on a visible node raises nothing", nullptr, [](SmallTree& t) { t.mol->SetVisible(false); },
     "root mol a1 a2 a3", 0},
    {"SetClipped(false) on an unclipped node still raises", nullptr, [](SmallTree& t) { t.a1->SetClipped(false); },
     "root mol a1 a2 a3", 1},
};

class VisibilityRule : public testing::TestWithParam<RuleCase> {};

TEST_P(VisibilityRule, Holds)
{
    RunRule(GetParam(), TreeNode::eventVisibilityChanged, [](const TreeNode* n) { return n->IsVisible(); });
}

INSTANTIATE_TEST_SUITE_P(Table, VisibilityRule, testing::ValuesIn(visibilityCases));

TEST(Visibility, ClippingIsItsOwnFlag)
{
    SmallTree tree;
    // Clipping a1 leaves it visible and does not reach mol.
    tree.a1->SetClipped(true);
    EXPECT_TRUE(tree.a1->IsClipped());
    EXPECT_TRUE(tree.a1->IsVisible());
    EXPECT_FALSE(tree.mol->IsClipped());
}

// Deactivating mol raises four: mol and three atoms. If a2 was already deactivated itself it does
// not change, giving three. After two Deactivate calls one Activate raises nothing and leaves mol
// inactive. Under an inactive root, deactivating mol changes nothing visible and raises nothing.
const std::vector<RuleCase> activationCases = {
    {"Deactivate raises on the node and its children", nullptr, [](SmallTree& t) { t.mol->Deactivate(); }, "root",
     4},
    {"a child deactivated itself hears nothing more", [](SmallTree& t) { t.a2->Deactivate(); },
     [](SmallTree& t) { t.mol->Deactivate(); }, "root", 3},
    {"Activate restores and raises on the node and its children", [](SmallTree& t) { t.mol->Deactivate(); },
     [](SmallTree& t) { t.mol->Activate(); }, "root mol a1 a2 a3", 4},
    {"Activate with the counter at 0 changes nothing", nullptr, [](SmallTree& t) { t.mol->Activate(); },
     "root mol a1 a2 a3", 0},
    {"the counter counts", [](SmallTree& t) {
         t.mol->Deactivate();
         t.mol->Deactivate();
     },
     [](SmallTree& t) { t.mol->Activate(); }, "root", 0},
    {"Deactivate under an inactive parent raises nothing", [](SmallTree& t) { t.root->Deactivate(); },
     [](SmallTree& t) { t.mol->Deactivate(); }, "", 0},
};

class ActivationRule : public testing::TestWithParam<RuleCase> {};

TEST_P(ActivationRule, Holds)
{
    RunRule(GetParam(), TreeNode::eventActivationChanged, [](const TreeNode* n) { return n->IsActive(); });
}

INSTANTIATE_TEST_SUITE_P(Table, ActivationRule, testing::ValuesIn(activationCases));

TEST(Activation, OwnCounterOnly)
{
    SmallTree tree;
    // IsActive follows inactive ancestors while IsObjectActive reads only the node's own counter,
    // so a1 is inactive through mol with its own counter untouched.
    tree.mol->Deactivate();
    EXPECT_FALSE(tree.a1->IsActive());
    EXPECT_TRUE(tree.a1->IsObjectActive());
    EXPECT_FALSE(tree.mol->IsObjectActive());
}

TEST(Modified, SetUpwardClearedDownward)
{
    SmallTree tree;
    tree.root->ClearModified();
    EXPECT_EQ(tree.Which([](const TreeNode* n) { return n->IsModified(); }), "");
    // a2 and every ancestor up to the root are marked; its siblings are not.
    tree.a2->SetModified();
    EXPECT_EQ(tree.Which([](const TreeNode* n) { return n->IsModified(); }), "root mol a2");
    // Clearing on mol clears mol and its subtree, leaving root marked.
    tree.mol->ClearModified();
    EXPECT_EQ(tree.Which([](const TreeNode* n) { return n->IsModified(); }), "root");
    // Every event marks the node and its ancestors, also with notification off.
    TreeNode::SetEventNotify(false);
    tree.a3->Select(false);
    TreeNode::SetEventNotify(true);
    EXPECT_EQ(tree.Which([](const TreeNode* n) { return n->IsModified(); }), "root mol a3");
}

TEST(Modified, NothingIsMarkedWhileANoModifyScopeLives)
{
    SmallTree tree;
    tree.root->ClearModified();
    tree.CountEvents(TreeNode::eventSelectionChanged);
    {
        // Marks stay off until the outer scope ends, not just the inner one: a2->SetModified after
        // the inner scope closes still marks nothing.
        NoModifyScope outer;
        {
            NoModifyScope inner;
            tree.a1->Select(true);
        }
        tree.a2->SetModified();
    }
    EXPECT_EQ(tree.Which([](const TreeNode* n) { return n->IsModified(); }), "");
    EXPECT_GT(SmallTree::s_events, 0); // events still fire
    // With both scopes gone, marking works again.
    tree.a2->SetModified();
    EXPECT_EQ(tree.Which([](const TreeNode* n) { return n->IsModified(); }), "root mol a2");
}

TEST(Hints, AClearedHintHidesTheSubtree)
{
    SmallTree tree;
    // Clearing bit 1 on mol makes CheckHint(1) false for mol and its whole subtree, while other
    // bits such as 2 stay set; SetHint brings the subtree back.
    tree.mol->ClearHint(1);
    EXPECT_EQ(tree.Which([](const TreeNode* n) { return n->CheckHint(1); }), "root");
    EXPECT_TRUE(tree.a1->CheckHint(2));
    tree.mol->SetHint(1);
    EXPECT_EQ(tree.Which([](const TreeNode* n) { return n->CheckHint(1); }), "root mol a1 a2 a3");
}

// ---- Structure

TEST(Structure, ChildrenKeepTheirOrderAndTheNewTakeTheParentsSelection)
{
    TreeNode root;
    // root is selected before its children exist, so each new child starts selected.
    root.Select(false);
    auto* first = new TreeNode(&root);
    auto* second = new TreeNode(&root);
    EXPECT_EQ(root.GetNumChildren(), 2);
    EXPECT_EQ(root.GetChild(0), first);
    EXPECT_EQ(root.GetChild(1), second);
    // Indices out of range on either side give nullptr; a node without a parent has index -1.
    EXPECT_EQ(root.GetChild(2), nullptr);
    EXPECT_EQ(root.GetChild(-1), nullptr);
    EXPECT_EQ(second->GetIndex(), 1);
    EXPECT_EQ(root.GetIndex(), -1);
    EXPECT_TRUE(first->IsSelected());
    EXPECT_EQ(TreeNode().GetChild(0), nullptr);
}

TEST(Structure, SetParentRefusesToCutALoopOffTheTree)
{
    SmallTree tree;
    auto* grandchild = new TreeNode(tree.a1);
    struct Move {
        const char* name;
        TreeNode* node;
        TreeNode* parent;
    };
    // Each move would put a node under itself or its own descendant; both SetParent and
    // SetParentAt must leave the parent unchanged.
    for (const Move& move : {Move{"under itself", tree.mol, tree.mol}, Move{"under its child", tree.mol, tree.a1},
                             Move{"under its grandchild", tree.mol, grandchild},
                             Move{"the root under a leaf", tree.root.get(), grandchild}}) {
        TreeNode* before = move.node->GetParent();
        move.node->SetParent(move.parent);
        EXPECT_EQ(move.node->GetParent(), before) << move.name;
        move.node->SetParentAt(move.parent, 0);
        EXPECT_EQ(move.node->GetParent(), before) << move.name;
    }
    // mol, a1, a2, a3 and grandchild are all still below root.
    EXPECT_EQ(tree.root->GetNumDescendents(), 5);
    EXPECT_EQ(grandchild->GetRoot(), tree.root.get());
}

TEST(Structure, SetParentMovesAndSetParentAtInserts)
{
    SmallTree tree;
    // a3 leaves mol and is appended to root after mol, at index 1.
    tree.a3->SetParent(tree.root.get());
    EXPECT_EQ(tree.mol->GetNumChildren(), 2);
    EXPECT_EQ(tree.root->GetChild(1), tree.a3);
    // Index 1 inserts a3 before a2, so mol lists a1, a3, a2.
    tree.a3->SetParentAt(tree.mol, 1);
    EXPECT_EQ(tree.mol->GetChild(1), tree.a3);
    EXPECT_EQ(tree.mol->GetChild(2), tree.a2);
    EXPECT_EQ(tree.root->GetNumChildren(), 1);
    // Within the same parent; an index past the end appends.
    tree.a1->SetParentAt(tree.mol, 99);
    // a1 is taken out and appended: 99 is past the end, so mol lists a3, a2, a1 and a1 is at 2.
    EXPECT_EQ(tree.mol->FindChildIndex(tree.a1), 2);
    EXPECT_EQ(tree.mol->FindChildIndex(tree.root.get()), -1);
    // Leaving the tree: the caller owns the node.
    std::unique_ptr<TreeNode> taken(tree.a2);
    // mol drops a2 and keeps a3 and a1; taken frees a2 at the end of the test.
    tree.a2->SetParent(nullptr);
    EXPECT_EQ(tree.a2->GetParent(), nullptr);
    EXPECT_EQ(tree.mol->GetNumChildren(), 2);
}

// A node that takes no parent but the one it was made under.
class HomeBound : public TreeNode {
public:
    using TreeNode::TreeNode;
    // Accepts any parent while it has none, then only its current one, so MoveChildren cannot take
    // it away from mol.
    bool IsValidParent(TreeNode* parent) override { return GetParent() == nullptr || parent == GetParent(); }
};

TEST(Structure, MoveChildrenKeepsTheOrderAndRaisesOneChangePerNode)
{
    SmallTree tree;
    auto* stays = new HomeBound(tree.mol);
    auto* other = new TreeNode(tree.root.get());
    auto* first = new TreeNode(other);
    tree.CountEvents(TreeNode::eventChildrenChanged);
    // HomeBound refuses other, so stays remains with mol while a1, a2 and a3 are appended after
    // first in their order.
    tree.mol->MoveChildren(other);
    EXPECT_EQ(SmallTree::s_events, 2); // mol and other, once each
    ASSERT_EQ(other->GetNumChildren(), 4);
    const TreeNode* expected[] = {first, tree.a1, tree.a2, tree.a3};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(other->GetChild(i), expected[i]) << i;
        EXPECT_EQ(other->GetChild(i)->GetParent(), other) << i;
    }
    EXPECT_EQ(tree.mol->GetNumChildren(), 1);
    EXPECT_EQ(tree.mol->GetChild(0), stays);

    tree.CountEvents(TreeNode::eventParentChanged);
    other->MoveChildren(first); // below itself: refused
    other->MoveChildren(other);
    other->MoveChildren(nullptr);
    EXPECT_EQ(other->GetNumChildren(), 4);
    EXPECT_EQ(SmallTree::s_events, 0);
    // Root ends with mol, other, first, a1, a2, a3, and mol keeps stays: seven descendants.
    other->MoveChildren(tree.root.get());
    EXPECT_EQ(SmallTree::s_events, 4 + 2); // each child's 8; the 16 of other and root still counted
    EXPECT_EQ(tree.root->GetNumDescendents(), 7);
}

TEST(Structure, DestroyingANodeWhoseChildrenDeleteTheirSiblings)
{
    // The child that deletes its siblings is tried first, middle and last among three children.
    for (int killerAt = 0; killerAt < 3; ++killerAt) {
        auto parent = std::make_unique<TreeNode>();
        std::vector<TreeNode*> children;
        TestSiblingKiller* killer = nullptr;
        for (int i = 0; i < 3; ++i) {
            if (i == killerAt)
                children.push_back(killer = new TestSiblingKiller(parent.get()));
            else
                children.push_back(new TreeNode(parent.get()));
        }
        for (TreeNode* child : children)
            if (child != killer)
                killer->m_victims.push_back(child->GetOID());
        std::vector<uint32_t> oids;
        for (TreeNode* child : children)
            oids.push_back(child->GetOID());
        parent.reset();
        // After the parent is gone, none of the three OIDs may still give an object.
        for (uint32_t oid : oids)
            EXPECT_EQ(Base::GetObject(oid), nullptr) << killerAt;
    }
}

TEST(Structure, ADeepTreeIsDestroyedAndCountedWithoutOverflow)
{
    auto root = std::make_unique<TreeNode>();
    TreeNode* node = root.get();
    // A single chain 100000 levels deep; counting both ways, selecting down and destroying must
    // all cope with this depth.
    for (int i = 0; i < 100000; ++i)
        node = new TreeNode(node);
    EXPECT_EQ(root->GetNumDescendents(), 100000);
    EXPECT_EQ(node->GetNumAncestors(), 100000);
    root->Select(true);
    EXPECT_TRUE(node->IsSelected());
    root.reset();
}

TEST(Queries, ByClassType)
{
    TreeNode root;
    auto* leaf = new TestLeaf(&root);
    auto* node = new TreeNode(leaf);
    auto* deepLeaf = new TestLeaf(node);
    new TreeNode(&root);
    // Counting by TreeNode's type gives 2 for root's children, so a TestLeaf child counts as a
    // TreeNode; deepLeaf's three ancestors are node, leaf and root, and only leaf is a TestLeaf.
    const unsigned both[] = {TestLeaf::classType, TestLevelNode::classType};

    EXPECT_EQ(root.GetNumChildren(TestLeaf::classType), 1);
    EXPECT_EQ(root.GetNumChildren(TreeNode::classType), 2);
    EXPECT_EQ(root.GetNumDescendents(TestLeaf::classType), 2);
    EXPECT_EQ(root.GetNumDescendents(both, 2), 2);
    EXPECT_EQ(root.GetNumDescendents(), 4);
    EXPECT_EQ(deepLeaf->GetNumAncestors(), 3);
    EXPECT_EQ(deepLeaf->GetNumAncestors(TestLeaf::classType), 1);
    EXPECT_EQ(deepLeaf->GetNumAncestors(both, 2), 1);

    EXPECT_TRUE(root.HasChild(TestLeaf::classType));
    EXPECT_FALSE(leaf->HasChild(TestLeaf::classType));
    EXPECT_TRUE(leaf->HasDescendent(TestLeaf::classType));
    EXPECT_FALSE(deepLeaf->HasDescendent(TreeNode::classType));
    EXPECT_TRUE(node->HasAncestor(TestLeaf::classType));
    // HasAncestor looks only above a node and never at the node itself, as the checks on leaf and
    // on root show.
    EXPECT_FALSE(leaf->HasAncestor(TestLeaf::classType));

    EXPECT_TRUE(root.HasChild(leaf));
    EXPECT_FALSE(root.HasChild(node));
    EXPECT_FALSE(root.HasChild(static_cast<const TreeNode*>(nullptr)));
    EXPECT_TRUE(root.HasDescendent(deepLeaf));
    EXPECT_FALSE(deepLeaf->HasDescendent(&root));
    EXPECT_TRUE(deepLeaf->HasAncestor(&root));
    EXPECT_FALSE(root.HasAncestor(&root));
}

TEST(Queries, FindCommonAncestor)
{
    SmallTree tree;
    auto* deep = new TreeNode(tree.a1);
    TreeNode other;
    // deep is under a1, so its common ancestor with a2 is mol; with a1 it is a1 itself. Nodes in
    // different trees, or nullptr, give nullptr.
    EXPECT_EQ(deep->FindCommonAncestor(tree.a2), tree.mol);
    EXPECT_EQ(tree.a2->FindCommonAncestor(deep), tree.mol);
    EXPECT_EQ(deep->FindCommonAncestor(tree.a1), tree.a1);
    EXPECT_EQ(tree.a3->FindCommonAncestor(tree.a3), tree.a3);
    EXPECT_EQ(tree.a3->FindCommonAncestor(&other), nullptr);
    EXPECT_EQ(tree.a3->FindCommonAncestor(nullptr), nullptr);
}

// ---- Paths

TEST(Paths, InvariantTexts)
{
    TreeNode root;
    std::vector<TreeNode*> level1;
    for (int i = 0; i < 4; ++i)
        level1.push_back(new TreeNode(&root));
    new TreeNode(level1[3]);
    auto* target = new TreeNode(level1[3]);
    EXPECT_EQ(root.GetInvariant(), "/");
    // target is the second child of root's fourth child, hence /3/1/.
    EXPECT_EQ(target->GetInvariant(), "/3/1/");
    IntArray positions;
    // The depth is returned; false fills positions from the node upward, true from the root
    // downward, and the root has depth 0.
    EXPECT_EQ(target->GetTreePosition(positions, false), 2);
    EXPECT_EQ(positions, (IntArray{1, 3}));
    EXPECT_EQ(target->GetTreePosition(positions, true), 2);
    EXPECT_EQ(positions, (IntArray{3, 1}));
    EXPECT_EQ(root.GetTreePosition(positions, true), 0);
}

TEST(Paths, EveryNodeIsFoundByItsInvariant)
{
    TreeNode root;
    std::vector<TreeNode*> nodes;
    for (int i = 0; i < 12; ++i)
        nodes.push_back(new TreeNode(i < 3 ? &root : nodes[static_cast<size_t>(i % 3)]));
    for (TreeNode* node : nodes)
        EXPECT_EQ(root.FindInvariant(node->GetInvariant().c_str()), node) << node->GetInvariant();
    // Relative to the node it is asked of.
    EXPECT_EQ(nodes[1]->FindInvariant("/2/"), nodes[1]->GetChild(2));
}

TEST(Paths, PathsThatNameNoNode)
{
    SmallTree tree;
    EXPECT_EQ(tree.root->FindInvariant("/"), tree.root.get());
    // An empty text, an index past the children, a negative or non-numeric step and a number too
    // large to fit all give nullptr.
    for (const char* path : {"", "/0/3/", "/1/", "/-1/", "/0/x/", "/99999999999999999999/"})
        EXPECT_EQ(tree.root->FindInvariant(path), nullptr) << path;
    EXPECT_EQ(tree.root->FindInvariant(nullptr), nullptr);
}

// ---- Copies

TEST(Copies, TreeCopyIsAParentlessCopyOfTheSubtree)
{
    SmallTree tree;
    tree.a2->Select(false);
    tree.a3->SetInvisible(false);
    tree.a1->Deactivate();
    tree.mol->ClearHint(4);
    const std::string before = tree.mol->GetInvariant();

    // The copy has no parent; it keeps the selection, visibility, activation and hints of its
    // source nodes, but its children are new objects with new OIDs.
    std::unique_ptr<TreeNode> copy(tree.mol->TreeCopy());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetParent(), nullptr);
    ASSERT_EQ(copy->GetNumChildren(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(copy->GetChild(i)->GetParent(), copy.get());
        EXPECT_NE(copy->GetChild(i), tree.mol->GetChild(i));
        EXPECT_NE(copy->GetChild(i)->GetOID(), tree.mol->GetChild(i)->GetOID());
    }
    EXPECT_TRUE(copy->GetChild(1)->IsSelected());
    EXPECT_FALSE(copy->GetChild(2)->IsVisible());
    EXPECT_FALSE(copy->GetChild(0)->IsObjectActive());
    EXPECT_FALSE(copy->CheckHint(4));
    // The source is unchanged.
    EXPECT_EQ(tree.mol->GetParent(), tree.root.get());
    EXPECT_EQ(tree.mol->GetInvariant(), before);
    EXPECT_EQ(tree.mol->GetNumChildren(), 3);
    EXPECT_EQ(tree.a1->GetParent(), tree.mol);
}

TEST(Structure, FreeingExtraRoomKeepsTheChildren)
{
    SmallTree tree;
    // mol now has 23 children; deleting index 22 and a2 leaves 21, and the list closes the gap so
    // a3 moves to index 1.
    for (int i = 0; i < 20; ++i)
        new TreeNode(tree.mol);
    delete tree.mol->GetChild(22);
    delete tree.a2;
    // Spare room is released without changing order or parent links; a child added afterwards
    // lands at 21.
    tree.mol->FreeExtra();
    ASSERT_EQ(tree.mol->GetNumChildren(), 21);
    EXPECT_EQ(tree.mol->GetChild(0), tree.a1);
    EXPECT_EQ(tree.mol->GetChild(1), tree.a3);
    for (int i = 0; i < tree.mol->GetNumChildren(); ++i)
        EXPECT_EQ(tree.mol->GetChild(i)->GetParent(), tree.mol);
    auto* added = new TreeNode(tree.mol);
    EXPECT_EQ(tree.mol->GetChild(21), added);
    // A node without children has nothing to give back.
    tree.a1->FreeExtra();
    EXPECT_EQ(tree.a1->GetNumChildren(), 0);
}

TEST(Copies, CopyOfOneNodeCopiesTheWholeTree)
{
    SmallTree tree;
    // Copying a2 copies the whole tree; the copied root takes ownership and frees copy with it.
    std::unique_ptr<TreeNode> copy(static_cast<TreeNode*>(tree.a2->Copy()));
    std::unique_ptr<TreeNode> copiedRoot(copy->GetRoot());
    copy.release();
    EXPECT_NE(copiedRoot.get(), tree.root.get());
    EXPECT_EQ(copiedRoot->GetNumDescendents(), 4);
    // In the copy, /0/1/ is the copied a2, and its parent is the copied mol.
    EXPECT_EQ(copiedRoot->FindInvariant("/0/1/")->GetParent(), copiedRoot->GetChild(0));
}

TEST(Copies, AShallowCopyNeverOwnsTheChildren)
{
    SmallTree tree;
    // Without its deep half the copy only borrows the children; deleting it
    // leaves them to their owner.
    std::unique_ptr<Base> shallow(tree.mol->ShallowCopy());
    shallow.reset();
    // mol still owns its three children after the shallow copy is deleted, and they still work.
    EXPECT_EQ(tree.mol->GetNumChildren(), 3);
    EXPECT_EQ(tree.a1->GetParent(), tree.mol);
    tree.a1->Select(false);
    EXPECT_TRUE(tree.a1->IsSelected());
}

} // namespace
} // namespace Orlun_MolecularDataModel
