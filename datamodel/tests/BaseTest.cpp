/*
 * Exercises the identity and copying rules that model objects get from Base. Identifiers count up
 * from creation and are never handed out again, Base::GetObject finds only live objects by
 * identifier, and Base::GetNumObjects counts live objects, including whole subtrees freed with
 * their root. Copy builds a new tree whose objects get fresh identifiers, makes two links to one
 * child point at one copy, and drops any node whose ShallowCopy gives null, as TestUncopyable
 * does. A chain 100000 deep checks copying at depth, with deletion run on LargeStack.
 */
#include "ModelTestClasses.h"

#include "datamodel/objects/Base.h"
#include "datamodel/objects/TreeNode.h"
#include "platform/LargeStack.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace Orlun_MolecularDataModel {

// A node that refuses to be copied.
class TestUncopyable : public TestNode {
    DECLARE_MODEL_CLASS(TestUncopyable)

public:
    TestUncopyable() = default;
    explicit TestUncopyable(TestNode* parent) : TestNode(parent) {}
};

IMPLEMENT_MODEL_CLASS_OWN_COPY(TestUncopyable, TestNode)

Base* TestUncopyable::ShallowCopy() const
{
    // A null shallow copy makes Copy of this node return null, and makes a parent's Copy leave the
    // node out, as AnObjectThatCannotBeCopiedIsLeftOut checks.
    return nullptr;
}

namespace {

// Objects made in a row get consecutive identifiers. After the second is freed, the fourth gets
// first + 3, not the freed number, and the freed number looks up to null.
TEST(Base, IdentifiersCountUpAndAreNeverReused)
{
    auto first = std::make_unique<Base>();
    auto second = std::make_unique<Base>();
    auto third = std::make_unique<Base>();
    const uint32_t secondOID = second->GetOID();
    EXPECT_EQ(second->GetOID(), first->GetOID() + 1);
    EXPECT_EQ(third->GetOID(), first->GetOID() + 2);
    second.reset();
    auto fourth = std::make_unique<Base>();
    EXPECT_EQ(fourth->GetOID(), first->GetOID() + 3);
    EXPECT_EQ(Base::GetObject(secondOID), nullptr);
    EXPECT_EQ(Base::GetObject(first->GetOID()), first.get());
    EXPECT_EQ(Base::GetObject(fourth->GetOID()), fourth.get());
}

// Freeing child also frees its own child, so three live objects become one, then none once root
// goes.
TEST(Base, TheLiveObjectsAreCounted)
{
    const size_t before = Base::GetNumObjects();
    auto root = std::make_unique<TreeNode>();
    auto* child = new TreeNode(root.get());
    new TreeNode(child);
    EXPECT_EQ(Base::GetNumObjects(), before + 3);
    delete child;
    EXPECT_EQ(Base::GetNumObjects(), before + 1);
    root.reset();
    EXPECT_EQ(Base::GetNumObjects(), before);
}

// Thousands of objects made and deleted in runs, as a read of a large file
// does: every live one is found by its identifier, no deleted one is, and
// identifiers go on counting up after whole runs are gone.
TEST(Base, ManyObjectsMadeAndDeletedInRunsAreFoundWhileAlive)
{
    const size_t before = Base::GetNumObjects();
    std::vector<std::unique_ptr<Base>> objects;
    for (int i = 0; i < 5000; ++i)
        objects.push_back(std::make_unique<Base>());
    std::vector<uint32_t> deleted;
    // Of the first 4000, those with i % 7 == 3 (3, 10, ..., 3997, so 572 of them) stay alive. That
    // frees 3428 and leaves 1572 above before.
    for (size_t i = 0; i < 4000; ++i) {
        if (i % 7 == 3)
            continue;
        deleted.push_back(objects[i]->GetOID());
        objects[i].reset();
    }
    EXPECT_EQ(Base::GetNumObjects(), before + 5000 - deleted.size());
    for (uint32_t oid : deleted)
        ASSERT_EQ(Base::GetObject(oid), nullptr) << oid;
    for (const auto& object : objects) {
        if (object != nullptr) {
            ASSERT_EQ(Base::GetObject(object->GetOID()), object.get());
        }
    }
    // Index 4999 is never freed, so this is the newest identifier; even after every object is
    // freed, the next one gets last + 1.
    const uint32_t last = objects.back()->GetOID();
    objects.clear();
    EXPECT_EQ(Base::GetNumObjects(), before);
    Base next;
    EXPECT_EQ(next.GetOID(), last + 1);
    EXPECT_EQ(Base::GetObject(next.GetOID()), &next);
    EXPECT_EQ(Base::GetObject(last), nullptr);
}

TEST(Base, NumbersThatNameNoLiveObjectGiveNull)
{
    // The temporary's identifier plus one has not yet been given to any object; 0 and the largest
    // value are checked too.
    const uint32_t next = Base().GetOID() + 1;
    for (uint32_t oid : {0u, next, next + 1000, 0xFFFFFFFFu})
        EXPECT_EQ(Base::GetObject(oid), nullptr) << oid;
}

TEST(Base, CopiesGetIdentifiersOfTheirOwnAndAssignmentKeepsThem)
{
    TestNode node;
    node.m_value = 7;
    std::unique_ptr<Base> copy(node.Copy());
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy->GetOID(), node.GetOID());
    EXPECT_EQ(Base::GetObject(copy->GetOID()), copy.get());
    EXPECT_EQ(static_cast<TestNode*>(copy.get())->m_value, 7);

    TestNode other;
    const uint32_t oid = other.GetOID();
    // Assigning through Base copies the value but keeps the target's identifier and its registry
    // entry.
    static_cast<Base&>(other) = node;
    EXPECT_EQ(other.GetOID(), oid);
    EXPECT_EQ(Base::GetObject(oid), &other);
}

// Both links name the same child, so the copy must map them to one copied child and leave the
// original child's parent alone.
TEST(Base, ACopyKeepsSharedLinksShared)
{
    TestNode root;
    auto* shared = new TestNode(&root);
    auto* user = new TestAllTypes(&root);
    user->m_first = shared;
    user->m_second = shared;

    std::unique_ptr<TestNode> copy(static_cast<TestNode*>(root.Copy()));
    ASSERT_EQ(copy->GetChildren().size(), 2u);
    auto* sharedCopy = copy->GetChildren()[0];
    auto* userCopy = static_cast<TestAllTypes*>(copy->GetChildren()[1]);
    EXPECT_NE(sharedCopy, shared);
    EXPECT_EQ(userCopy->m_first, sharedCopy);
    EXPECT_EQ(userCopy->m_second, sharedCopy);
    EXPECT_EQ(sharedCopy->GetParent(), copy.get());
    EXPECT_EQ(shared->GetParent(), &root);
}

// Alone, the uncopyable node copies to null; under a root, the root's copy has one child fewer and
// keeps the TestNode.
TEST(Base, AnObjectThatCannotBeCopiedIsLeftOut)
{
    TestUncopyable alone;
    EXPECT_EQ(alone.Copy(), nullptr);

    TestNode root;
    new TestUncopyable(&root);
    new TestNode(&root);
    std::unique_ptr<TestNode> copy(static_cast<TestNode*>(root.Copy()));
    ASSERT_EQ(copy->GetChildren().size(), 1u);
    EXPECT_EQ(copy->GetChildren()[0]->GetClassType(), TestNode::classType);
}

TEST(Base, CopiesATreeDeeperThanAnOrdinaryStackAllows)
{
    constexpr int depth = 100000;
    auto* root = new TestNode;
    TestNode* node = root;
    for (int i = 1; i < depth; ++i) {
        node = new TestNode(node);
        node->m_value = i;
    }
    // Copy is called on the ordinary stack at this depth; only deletion, which recurses once per
    // level, is moved onto LargeStack.
    TestNode* copy = static_cast<TestNode*>(root->Copy());
    int levels = 1;
    for (TestNode* at = copy; !at->GetChildren().empty(); at = at->GetChildren()[0])
        ++levels;
    EXPECT_EQ(levels, depth);
    // Deleting recurses as deep.
    LargeStack::Run([&] {
        delete root;
        delete copy;
    });
}

} // namespace
} // namespace Orlun_MolecularDataModel
