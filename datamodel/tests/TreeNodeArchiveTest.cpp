/*
 * Checks that a TreeNode tree survives both archive forms, the keyed one and the legacy CArchive
 * one, and that damaged archives are refused. A sample tree from MakeTree is written, read back
 * and compared with DescribeNode, a text listing of each node's path, class, states and parent
 * links. FakeTreeNode and LegacyBytes build archives that a sound tree never produces. Each such
 * case must throw CArchiveException and leave no object alive that the read made, counted by
 * AliveSince from the NextOID taken before the read.
 */
#include "KeyedArchiveSupport.h"
#include "TreeNodeTestClasses.h"

#include "datamodel/objects/ClassHierarchy.h"
#include "datamodel/objects/PropertyStorageObject.h"
#include "datamodel/objects/TreeNode.h"
#include "platform/CArchive.h"
#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace KeyedTest;

// root - mol (TestLeaf) - a1, a2, a3; a3 - b. Every stored state set somewhere.
std::unique_ptr<TreeNode> MakeTree()
{
    // Only the root is owned by the returned pointer; every other node is made with new under the
    // parent passed to its constructor, and the tests rely on deleting the root to free them all.
    auto root = std::make_unique<TreeNode>();
    auto* mol = new TestLeaf(root.get());
    auto* a1 = new TreeNode(mol);
    auto* a2 = new TreeNode(mol);
    auto* a3 = new TestLeaf(mol);
    new TreeNode(a3);
    // The root also gets a second, plain child, so it has two children and mol is not alone.
    new TreeNode(root.get());
    a1->Select(false);
    a2->SetInvisible(false);
    a3->SetClipped(true);
    // a3 is deactivated twice, so the keyed round trip can show that a count is stored: one
    // Activate after reading must leave it inactive.
    a3->Deactivate();
    a3->Deactivate();
    // Only bits 0x0F are cleared on mol, so DescribeNode marks mol and its subtree " hidden" but
    // never " no-high-hints".
    mol->ClearHint(0x0F);
    // The two TestLeaf nodes get different numbers, so a read that mixes up their fields fails the
    // legacy check on a3's 9.
    mol->m_number = 7;
    a3->m_number = 9;
    return root;
}

// The subtree as text, one node per line: its path, class, flags, hints, and
// whether it is its children's parent.
std::string DescribeNode(const TreeNode& node)
{
    // Every state is put into one string in a fixed order, so two trees compare equal only when
    // every node agrees on each state listed and on its path and class.
    std::string text = node.GetInvariant() + " " + node.GetClassName() + (node.IsSelected() ? " selected" : "") +
                       (node.IsVisible() ? "" : " invisible") + (node.IsClipped() ? " clipped" : "") +
                       (node.IsObjectActive() ? "" : " inactive") + (node.CheckHint(0x0F) ? "" : " hidden") +
                       (node.CheckHint(0xF0) ? "" : " no-high-hints") + "\n";
    // A child whose parent pointer is not this node adds a line to the text, so a read tree with
    // broken links fails the comparison.
    for (int i = 0; i < node.GetNumChildren(); ++i) {
        const TreeNode* child = node.GetChild(i);
        if (child->GetParent() != &node)
            text += "child " + std::to_string(i) + " has another parent\n";
        text += DescribeNode(*child);
    }
    return text;
}

// ---- Keyed form

TEST(TreeNodeKeyed, RoundTrip)
{
    const auto tree = MakeTree();
    std::unique_ptr<Base> back(ReadKeyed(WriteKeyed(*tree)));
    ASSERT_NE(back, nullptr);
    // The type is checked first because the static_cast on the next line assumes a TreeNode.
    ASSERT_TRUE(back->IsA(TreeNode::classType));
    auto& root = static_cast<TreeNode&>(*back);
    EXPECT_EQ(DescribeNode(root), DescribeNode(*tree));
    // The root was written without a parent, and reading must not give it one.
    EXPECT_EQ(root.GetParent(), nullptr);
    // The counter, not a flag.
    TreeNode* a3 = root.FindInvariant("/0/2/");
    // a3 was deactivated twice, so the first Activate leaves it inactive and only the second makes
    // it active again.
    a3->Activate();
    EXPECT_FALSE(a3->IsObjectActive());
    a3->Activate();
    EXPECT_TRUE(a3->IsObjectActive());
}

// Writes the keys of a tree node with any links, to make archives that a sound
// tree never gives.
class FakeTreeNode : public Base {
public:
    // The class records claim Base and TreeNode, so the reader builds a real TreeNode from what
    // this fake writes.
    void BuildClassHierarchy(ClassHierarchy& hierarchy) const override
    {
        hierarchy.AddClass("Base");
        hierarchy.AddClass("TreeNode");
    }
    void SetCurrentClassHierarchy() const override { ClassHierarchy::SetAsCurrentClass("TreeNode"); }

    // In modeCount it adds the number of keys it will write: two, or three when the children are
    // written twice. In modeValue while storing it writes Parent, then the Children array once per
    // pass. Any other mode or a loading archive does nothing.
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string&, Storage*) override
    {
        if (mode == modeCount)
            index += childrenTwice ? 3 : 2;
        if (mode != modeValue || !ar.IsStoring())
            return;
        PropertyStorageObject parentValue(parent);
        Storage::WriteProperty(ar, index, "Parent", parentValue);
        for (int pass = 0; pass < (childrenTwice ? 2 : 1); ++pass) {
            // Each pass writes the same Children key with the same list, so the reader meets a
            // duplicate key.
            const int property = Storage::WriteArrayProperty(ar, index, "Children", static_cast<int>(children.size()));
            for (FakeTreeNode* child : children) {
                PropertyStorageObject value(child);
                Storage::WriteElement(ar, property, value);
            }
        }
    }

    // Raw links, not owned, that the cases below set into any shape, including cycles and
    // self-links.
    FakeTreeNode* parent = nullptr;
    std::vector<FakeTreeNode*> children;
    bool childrenTwice = false;
};

// One damaged shape: a name for the test output and a function that links four nodes on the stack.
struct FakeCase {
    const char* name;
    // Links r, a, b and c; r is written.
    std::function<void(FakeTreeNode& r, FakeTreeNode& a, FakeTreeNode& b, FakeTreeNode& c)> link;
};

// Lets gtest print the case name rather than the raw struct.
void PrintTo(const FakeCase& c, std::ostream* os)
{
    *os << c.name;
}

class DamagedKeyedTree : public testing::TestWithParam<FakeCase> {};

TEST_P(DamagedKeyedTree, FailsAndLeavesNothing)
{
    // Only r is written; a, b and c reach the archive only through links that start at r.
    FakeTreeNode r, a, b, c;
    GetParam().link(r, a, b, c);
    const Bytes bytes = WriteKeyed(r);
    // Objects made by the read get OIDs from here on; AliveSince(from) counts those still alive,
    // so it must be 0 after a failed read.
    const uint32_t from = NextOID();
    // The delete frees the result should ReadKeyed return instead of throwing.
    EXPECT_THROW(delete ReadKeyed(bytes), CArchiveException);
    EXPECT_EQ(AliveSince(from), 0);
}

const std::vector<FakeCase> fakeCases = {
    {"a child listed by two parents",
     [](FakeTreeNode& r, FakeTreeNode& a, FakeTreeNode& b, FakeTreeNode& c) {
         // c is listed under both a and b but names only a as its parent.
         r.children = {&a, &b};
         a.parent = b.parent = &r;
         a.children = b.children = {&c};
         c.parent = &a;
     }},
    {"a child that names another parent",
     [](FakeTreeNode& r, FakeTreeNode& a, FakeTreeNode&, FakeTreeNode& c) {
         // r lists c, yet c names a, which does not list it.
         r.children = {&a, &c};
         a.parent = &r;
         c.parent = &a;
     }},
    {"a parent that does not list its child",
     [](FakeTreeNode& r, FakeTreeNode& a, FakeTreeNode&, FakeTreeNode&) { r.parent = &a; }},
    {"two nodes that are each other's parent",
     [](FakeTreeNode& r, FakeTreeNode& a, FakeTreeNode&, FakeTreeNode&) {
         // A two-node cycle in which neither node lacks a parent.
         r.parent = &a;
         r.children = {&a};
         a.parent = &r;
         a.children = {&r};
     }},
    {"a node listing itself", [](FakeTreeNode& r, FakeTreeNode&, FakeTreeNode&, FakeTreeNode&) { r.children = {&r}; }},
    {"the children given twice",
     [](FakeTreeNode& r, FakeTreeNode& a, FakeTreeNode&, FakeTreeNode&) {
         r.children = {&a};
         r.childrenTwice = a.childrenTwice = true; // one class writes one count of keys
         a.parent = &r;
     }},
};

INSTANTIATE_TEST_SUITE_P(Table, DamagedKeyedTree, testing::ValuesIn(fakeCases));

TEST(TreeNodeKeyed, TheFakeWriterMakesSoundTrees)
{
    // The same writer with consistent links must read back into a sound tree, so the failures
    // above come from the links and not from the fake writer.
    FakeTreeNode r, a, b;
    r.children = {&a, &b};
    a.parent = b.parent = &r;
    std::unique_ptr<Base> back(ReadKeyed(WriteKeyed(r)));
    ASSERT_NE(back, nullptr);
    auto& root = static_cast<TreeNode&>(*back);
    ASSERT_EQ(root.GetNumChildren(), 2);
    EXPECT_EQ(root.GetChild(1)->GetParent(), &root);
}

// ---- Legacy form

Bytes WriteLegacy(const TreeNode& node)
{
    // The whole tree reachable from node is written, not only its subtree: the tests below write
    // from a deep child and still get the root back.
    return ArchiveBytes::Store([&](CArchive& ar) { ar.WriteObject(&node); }, 8);
}

std::unique_ptr<TreeNode> ReadLegacyNode(const Bytes& bytes)
{
    std::unique_ptr<TreeNode> node;
    ArchiveBytes::Load(bytes, [&](CArchive& ar) {
        // If ReadObject throws, reset is never reached and node stays empty; the cast assumes the
        // object read is a TreeNode.
        node.reset(static_cast<TreeNode*>(ar.ReadObject(&TreeNode::runtimeClass)));
    });
    return node;
}

// The legacy form keeps no counter and no hints.
std::string WithoutCounterAndHints(std::string text)
{
    // Every occurrence of each word is removed, since the legacy form keeps neither the activation
    // counter nor the hints.
    for (const char* word : {" inactive", " hidden"})
        for (size_t at; (at = text.find(word)) != std::string::npos;)
            text.erase(at, std::strlen(word));
    return text;
}

TEST(TreeNodeLegacy, RoundTrip)
{
    const auto tree = MakeTree();
    const auto back = ReadLegacyNode(WriteLegacy(*tree));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetParent(), nullptr);
    EXPECT_EQ(DescribeNode(*back), WithoutCounterAndHints(DescribeNode(*tree)));
    // The TestLeaf field must survive the legacy form as well as the TreeNode states.
    EXPECT_EQ(static_cast<TestLeaf*>(back->FindInvariant("/0/2/"))->m_number, 9);
}

TEST(TreeNodeLegacy, WrittenFromAChildTheParentComesFirst)
{
    const auto tree = MakeTree();
    // Writing starts at b, the deepest node; the read returns b, at its old path, with the whole
    // tree above it.
    auto back = ReadLegacyNode(WriteLegacy(*tree->FindInvariant("/0/2/0/")));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetInvariant(), "/0/2/0/");
    // GetRoot walks up from b, and the root takes ownership so b is freed with the rest.
    std::unique_ptr<TreeNode> root(back.release()->GetRoot());
    EXPECT_EQ(DescribeNode(*root), WithoutCounterAndHints(DescribeNode(*tree)));
}

TEST(TreeNodeLegacy, ATreeDeeperThanAnOrdinaryStackAllows)
{
    // Each node is the only child of the one before, so the stream nests 30000 levels deep.
    constexpr int depth = 30000;
    auto root = std::make_unique<TreeNode>();
    TreeNode* node = root.get();
    for (int i = 0; i < depth; ++i)
        node = new TreeNode(node);
    const auto back = ReadLegacyNode(WriteLegacy(*root));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetNumDescendents(), depth);
}

TEST(TreeNodeLegacy, CutAnywhereFailsAndLeavesNothing)
{
    const auto tree = MakeTree();
    // The stream is cut both when written from the root and when written from b, whose ancestors
    // come first.
    for (TreeNode* start : {tree.get(), tree->FindInvariant("/0/2/0/")}) {
        const Bytes bytes = WriteLegacy(*start);
        // Every prefix, from empty to one byte short, must throw and leave nothing alive.
        for (size_t cut = 0; cut < bytes.size(); ++cut) {
            const uint32_t from = NextOID();
            EXPECT_THROW(ReadLegacyNode(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(cut))),
                         CArchiveException)
                << cut;
            EXPECT_EQ(AliveSince(from), 0) << cut;
        }
    }
}

// Hand-made legacy streams. Indices count class records and objects together.
struct LegacyBytes {
    Bytes bytes;
    // Writes 16 bits, low byte first.
    LegacyBytes& Tag(uint16_t tag)
    {
        bytes.push_back(static_cast<uint8_t>(tag));
        bytes.push_back(static_cast<uint8_t>(tag >> 8));
        return *this;
    }
    LegacyBytes& NewClass(const std::string& name, uint16_t schema)
    {
        // A new-class record: tag 0xFFFF, the schema, the name's length, then the name bytes with
        // no terminator.
        Tag(0xFFFF).Tag(schema).Tag(static_cast<uint16_t>(name.size()));
        bytes.insert(bytes.end(), name.begin(), name.end());
        return *this;
    }
    LegacyBytes& TreeNodeClass() { return NewClass("XXTreeNode", 8); }
    LegacyBytes& ArrayClass() { return NewClass("CObArray", 0); }
    // The class index with bit 15 set, followed by the new object's own fields.
    LegacyBytes& NewOf(uint16_t classIndex) { return Tag(static_cast<uint16_t>(0x8000 | classIndex)); }
    LegacyBytes& Flags() { return bytes.insert(bytes.end(), {0, 1, 0}), *this; }
    // A leaf: its parent reference, no child array, the flags.
    LegacyBytes& Leaf(uint16_t parent) { return Tag(parent).Tag(0).Flags(); }
};

struct LegacyCase {
    const char* name;
    Bytes bytes;
    int rootChildren; // -1: the read fails
};

void PrintTo(const LegacyCase& c, std::ostream* os)
{
    *os << c.name;
}

// Indices: 1 the TreeNode class, 2 the root R, 3 the array class, 4 R's array,
// then 5, 6 ... in stream order.
LegacyBytes RootWithArray(uint16_t count)
{
    // R's parent reference is 0, so R is a root; the caller appends the array's elements and R's
    // flags.
    LegacyBytes b;
    b.TreeNodeClass().Tag(0).ArrayClass().Tag(count);
    return b;
}

// A bare Tag(n) with n nonzero refers back to object n already read, and Tag(0) is a null
// reference. The failing cases use this to list one node twice, put R in its own array or give
// array 6 to two nodes. In the first sound case the leaves become objects 5 and 6, each naming 2
// as parent, and the last Flags closes R.
const std::vector<LegacyCase> legacyCases = {
    {"sound: a root with two leaves",
     RootWithArray(2).NewOf(1).Leaf(2).NewOf(1).Leaf(2).Flags().bytes, 2},
    {"sound: the parent read first from a child's record",
     LegacyBytes()
         .TreeNodeClass()                   // 1; object 2 = C
         .NewOf(1)                          // C's parent: object 3 = P
         .Tag(0)                            // P has no parent
         .ArrayClass().Tag(1).Tag(2)        // class 4, P's array 5: [C]
         .Flags()                           // P's flags
         .Tag(0).Flags()                    // C: no children, flags
         .bytes,
     1},
    {"a child that names another parent",
     RootWithArray(2)
         .NewOf(1).Leaf(2)                  // A = 5
         .NewOf(1).Tag(2).NewOf(3).Tag(1).Tag(5).Flags() // B = 6, its array 7 lists A
         .Flags()
         .bytes,
     -1},
    {"the same child twice", RootWithArray(2).NewOf(1).Leaf(2).Tag(5).Flags().bytes, -1},
    {"a node listing itself", RootWithArray(1).Tag(2).Flags().bytes, -1},
    {"a child naming a parent that does not list it",
     RootWithArray(1).NewOf(1).NewOf(1).Leaf(0).Tag(0).Flags().Flags().bytes, -1},
    {"a parent that does not list its child",
     LegacyBytes().TreeNodeClass().NewOf(1).Leaf(0).Tag(0).Flags().bytes, -1},
    {"a cycle closed through a parent read first",
     LegacyBytes()
         .TreeNodeClass()                   // 1; object 2 = R
         .NewOf(1)                          // R's parent: object 3 = P
         .Tag(2)                            // P names R
         .ArrayClass().Tag(1).Tag(2)        // class 4, P's array 5: [R]
         .Flags()
         .NewOf(4).Tag(1).Tag(3)            // R's array 6: [P]
         .Flags()
         .bytes,
     -1},
    {"one array given to two nodes",
     RootWithArray(2)
         .NewOf(1).Tag(2).NewOf(3).Tag(0).Flags() // A = 5, its empty array 6
         .NewOf(1).Tag(2).Tag(6).Flags()          // B = 7 takes array 6 too
         .Flags()
         .bytes,
     -1},
    {"a child taking the array it is read in, then cut",
     RootWithArray(1).NewOf(1).Tag(2).Tag(4).bytes, -1},
    {"a parent of another class", LegacyBytes().TreeNodeClass().ArrayClass().Tag(0).bytes, -1},
};

class HandMadeLegacyTree : public testing::TestWithParam<LegacyCase> {};

TEST_P(HandMadeLegacyTree, ReadsWhenSoundElseFailsAndLeavesNothing)
{
    const LegacyCase& c = GetParam();
    const uint32_t from = NextOID();
    if (c.rootChildren >= 0) {
        auto node = ReadLegacyNode(c.bytes);
        ASSERT_NE(node, nullptr);
        // The returned node may be a child, as in the parent-read-first case, so the root is found
        // and owns the tree.
        std::unique_ptr<TreeNode> root(node.release()->GetRoot());
        EXPECT_EQ(root->GetNumChildren(), c.rootChildren);
        EXPECT_EQ(root->GetChild(0)->GetParent(), root.get());
        return;
    }
    // A stream that breaks a link rule or ends early must throw and free every object the read had
    // made.
    EXPECT_THROW(ReadLegacyNode(c.bytes), CArchiveException);
    EXPECT_EQ(AliveSince(from), 0);
}

INSTANTIATE_TEST_SUITE_P(Table, HandMadeLegacyTree, testing::ValuesIn(legacyCases));

} // namespace
} // namespace Orlun_MolecularDataModel
