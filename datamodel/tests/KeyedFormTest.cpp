#include "KeyedArchiveSupport.h"
#include "ModelTestClasses.h"

#include "datamodel/objects/PropertyStorageObject.h"
#include "datamodel/objects/Storage.h"
#include "datamodel/objects/TreeRoot.h"
#include "platform/LargeStack.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <stdexcept>

namespace Orlun_MolecularDataModel {

// Writes one key whose name depends on its value: objects of one class that
// write different keys.
class TestFickle : public TestNode {
    DECLARE_MODEL_CLASS(TestFickle)

public:
    TestFickle() = default;
    TestFickle(TestNode* parent, int value, bool countRight) : TestNode(parent), m_countRight(countRight)
    {
        m_value = value;
    }
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key, Storage* storage) override
    {
        TestNode::GetSetObjectProperties(ar, mode, index, key, storage);
        if (mode == modeCount)
            ++index;
        if (mode == modeValue && ar.IsStoring() && m_countRight)
            Storage::WriteProperty(ar, index, m_value % 2 ? "Odd" : "Even", Storage::IntStorage, m_value);
    }
    bool m_countRight = true;
};

IMPLEMENT_MODEL_CLASS(TestFickle, TestNode)

// A tree object that refers to any object, in its tree or not, without owning it.
class TestLink : public Object {
    DECLARE_MODEL_CLASS(TestLink)

public:
    TestLink() = default;
    explicit TestLink(Object* parent) : Object(parent) {}
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key, Storage* storage) override
    {
        if (mode == modeValue && ar.IsLoading() && key == "Target") {
            m_target = storage->GetObjectAs<Object>();
            return;
        }
        Object::GetSetObjectProperties(ar, mode, index, key, storage);
        if (mode == modeCount)
            ++index;
        if (mode == modeValue && ar.IsStoring()) {
            PropertyStorageObject target(m_target);
            Storage::WriteProperty(ar, index, "Target", target);
        }
        if (mode == modeDropLinks)
            m_target = nullptr;
    }
    Object* m_target = nullptr;
};

IMPLEMENT_MODEL_CLASS(TestLink, Object)

namespace {

using namespace KeyedTest;

TEST(KeyedForm, RecordOfAnEmptyTreeRoot)
{
    TreeRoot root;
    const Bytes bytes = WriteKeyed(root);

    // The identifier (1000 would be FF E8 03 00 00), a new class list with
    // hierarchy number 1 and four names, 13 properties, then "Selected": single
    // value, tag 13, not selected.
    const Bytes head = Compressed(root.GetOID()) +
                       Bytes{0x00, 0x01, 0x04, 0x00, 0x00, 0x00, 0x08, 'T',  'r',  'e',  'e',  'R',  'o',
                             'o',  't',  0x06, 'O',  'b',  'j',  'e',  'c',  't',  0x08, 'T',  'r',  'e',
                             'e',  'N',  'o',  'd',  'e',  0x04, 'B',  'a',  's',  'e',  0x0D, 0x08, 'S',
                             'e',  'l',  'e',  'c',  't',  'e',  'd',  0x00, 0x0D, 0x00};
    ASSERT_GE(bytes.size(), head.size());
    EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(head.size())), head);

    // The user property table is its count, 0, in a four-byte block.
    const Bytes rest = Text("Visible") + Bytes{0x00, 0x0D, 0x01} + Text("Clip") + Bytes{0x00, 0x0D, 0x00} +
                       Text("Inactive") + Bytes{0x00, 0x07, 0x00} + Text("Parent") + Bytes{0x00, 0x00, 0x01} +
                       Text("Children") + Bytes{0x01, 0x00} + Text("Hints") + Bytes{0x00, 0x04, 0xFF} +
                       Text("Property") + Bytes{0x00, 0x02} + Int32(4) + Int32(0) + Text("Color") + Bytes{0x00, 0x02} +
                       Int32(4) + Bytes{0xFF, 0xFF, 0xFF, 0x00} + Text("Label") + Bytes{0x00, 0x01, 0x00} +
                       Text("LocalID") + Bytes{0x00, 0x08, 0x00} + Text("UserEventMask") +
                       Bytes{0x00, 0x04, 0x00} + Text("DisplayStyle") + Bytes{0x00, 0x04, 0x00};
    EXPECT_EQ(bytes, head + rest);

    std::unique_ptr<Base> read(ReadKeyed(bytes));
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->GetClassType(), TreeRoot::classType);
}

TEST(KeyedForm, LaterObjectsOfAClassCarryOnlyTheirValues)
{
    TestNode root;
    root.m_value = 1;
    root.m_label = "r";
    auto* first = new TestNode(&root);
    first->m_value = 2;
    first->m_label = "a";
    auto* second = new TestNode(&root);
    second->m_value = 3;
    second->m_label = "b";

    const Bytes rootRef = Bytes{0x00} + Compressed(root.GetOID());
    const Bytes expected =
        Compressed(root.GetOID()) + Bytes{0x00, 0x01} + Int32(2) + Text("TestNode") + Text("Base") + Bytes{0x04} +
        Text("Parent") + Bytes{0x00, 0x00, 0x01} +
        Text("Children") + Bytes{0x01, 0x02, 0x00} +
        // The first child: identifier and hierarchy number, the two values whose
        // dictionary entries the root has already written, then the keys that come
        // up for the first time.
        Bytes{0x00, 0x00} + Compressed(first->GetOID()) + Bytes{0x01} + rootRef + Bytes{0x00} + Text("Value") +
        Bytes{0x00, 0x07, 0x02} + Text("Label") + Bytes{0x00, 0x01} + Text("a") +
        // The second child: values only.
        Bytes{0x00, 0x00} + Compressed(second->GetOID()) + Bytes{0x01} + rootRef + Bytes{0x00, 0x03} + Text("b") +
        // The root's own last two values.
        Bytes{0x01} + Text("r");
    EXPECT_EQ(WriteKeyed(root), expected);

    // Every write starts a new dictionary.
    EXPECT_EQ(WriteKeyed(root), expected);
}

TEST(KeyedForm, AnArrayEmptyInTheFirstObjectGetsItsTagWithTheFirstElement)
{
    TestAllTypes root;
    TestAllTypes later;
    auto* child = new TestNode(&later);
    child->m_label = "child";
    root.m_first = &later;

    // The first objects of both classes (the root and the child) have no children:
    // key, array flag, count 0 and at once the next key.
    const Bytes bytes = WriteKeyed(root);
    EXPECT_EQ(Count(bytes, Text("Children") + Bytes{0x01, 0x00} + Text("Value")), 2u);

    std::unique_ptr<TestAllTypes> read(static_cast<TestAllTypes*>(ReadKeyed(bytes)));
    ASSERT_NE(read, nullptr);
    ASSERT_NE(read->m_first, nullptr);
    std::unique_ptr<TestNode> readLater(read->m_first); // not in the tree
    ASSERT_EQ(readLater->GetChildren().size(), 1u);
    EXPECT_EQ(readLater->GetChildren()[0]->m_label, "child");
    EXPECT_EQ(readLater->GetChildren()[0]->GetParent(), readLater.get());
}

TEST(KeyedForm, AnObjectReferencedThreeTimesIsWrittenOnceAndReadBackShared)
{
    TestNode root;
    auto* user = new TestAllTypes(&root);
    auto* shared = new TestNode(&root);
    shared->m_label = "shared-node";
    user->m_first = shared;
    user->m_second = shared;

    const Bytes bytes = WriteKeyed(root);
    EXPECT_EQ(Count(bytes, Text("shared-node")), 1u);

    std::unique_ptr<TestNode> read(static_cast<TestNode*>(ReadKeyed(bytes)));
    ASSERT_EQ(read->GetChildren().size(), 2u);
    auto* readUser = static_cast<TestAllTypes*>(read->GetChildren()[0]);
    TestNode* readShared = read->GetChildren()[1];
    EXPECT_EQ(readShared->m_label, "shared-node");
    EXPECT_EQ(readUser->m_first, readShared);
    EXPECT_EQ(readUser->m_second, readShared);
    EXPECT_EQ(readShared->GetParent(), read.get());
}

TEST(KeyedForm, EveryStorageTypeReadsBack)
{
    TestNode root;
    auto* all = new TestAllTypes(&root);
    auto* later = new TestNode(&root);
    later->m_value = -70000;
    all->m_char = -5;
    all->m_byte = 255;
    all->m_short = -32768;
    all->m_unsignedShort = 65535;
    all->m_int = INT32_MIN;
    all->m_unsigned = 0xFFFFFFFF;
    all->m_long = -1;
    all->m_unsignedLong = 0x80000000;
    all->m_float = 1.5f;
    all->m_double = -3.25e300;
    all->m_bool = true;
    all->m_text = std::string("with\0nul", 8) + std::string(300, 'x');
    all->m_blockNumber = 0.1;
    all->m_blockText = "block";
    all->m_first = &root; // written before the pair
    all->m_second = later; // first written inside the pair
    all->m_numbers = {1.0, -2.5, 1e-300};

    std::unique_ptr<TestNode> read(static_cast<TestNode*>(ReadKeyed(WriteKeyed(root))));
    ASSERT_EQ(read->GetChildren().size(), 2u);
    ASSERT_EQ(read->GetChildren()[0]->GetClassType(), TestAllTypes::classType);
    const auto* r = static_cast<TestAllTypes*>(read->GetChildren()[0]);
    EXPECT_EQ(r->m_char, -5);
    EXPECT_EQ(r->m_byte, 255);
    EXPECT_EQ(r->m_short, -32768);
    EXPECT_EQ(r->m_unsignedShort, 65535);
    EXPECT_EQ(r->m_int, INT32_MIN);
    EXPECT_EQ(r->m_unsigned, 0xFFFFFFFFu);
    EXPECT_EQ(r->m_long, -1);
    EXPECT_EQ(r->m_unsignedLong, 0x80000000u);
    EXPECT_EQ(r->m_float, 1.5f);
    EXPECT_EQ(r->m_double, -3.25e300);
    EXPECT_TRUE(r->m_bool);
    EXPECT_EQ(r->m_text, all->m_text);
    EXPECT_EQ(r->m_blockNumber, 0.1);
    EXPECT_EQ(r->m_blockText, "block");
    EXPECT_EQ(r->m_first, read.get());
    EXPECT_EQ(r->m_second, read->GetChildren()[1]);
    EXPECT_EQ(r->m_second->m_value, -70000);
    EXPECT_EQ(r->m_numbers, all->m_numbers);
}

TEST(KeyedForm, AStoredSubclassThisBuildDoesNotKnowLoadsAsItsBase)
{
    TestNode root;
    auto* extended = new TestExtended(&root);
    extended->m_value = 5;
    extended->m_label = "ext";
    extended->m_extra = 2.5;
    TestNode partner; // outside the tree, reached only through the extra key
    partner.m_label = "partner";
    extended->m_partner = &partner;
    Bytes bytes = WriteKeyed(root);

    {
        const uint32_t from = NextOID();
        std::unique_ptr<TestNode> read(static_cast<TestNode*>(ReadKeyed(bytes)));
        ASSERT_EQ(read->GetChildren().size(), 1u);
        auto* readExtended = static_cast<TestExtended*>(read->GetChildren()[0]);
        ASSERT_TRUE(readExtended->IsA(TestExtended::classType));
        EXPECT_EQ(readExtended->m_extra, 2.5);
        ASSERT_NE(readExtended->m_partner, nullptr);
        EXPECT_EQ(readExtended->m_partner->m_label, "partner");
        delete readExtended->m_partner;
        read.reset();
        EXPECT_EQ(AliveSince(from), 0);
    }

    // As written by a build with a class this one lacks.
    const size_t at = Find(bytes, Text("TestExtended"));
    ASSERT_NE(at, std::string::npos);
    bytes[at + std::strlen("TestExtended")] = 'Z';
    const uint32_t from = NextOID();
    std::unique_ptr<TestNode> read(static_cast<TestNode*>(ReadKeyed(bytes)));
    ASSERT_EQ(read->GetChildren().size(), 1u);
    const TestNode* child = read->GetChildren()[0];
    EXPECT_EQ(child->GetClassType(), TestNode::classType);
    EXPECT_EQ(child->m_value, 5);
    EXPECT_EQ(child->m_label, "ext");
    // The partner came only under the dropped key: nothing keeps it.
    EXPECT_EQ(AliveSince(from), 2);
}

TEST(KeyedForm, ARecordOfNoKnownClassIsReadAndDropped)
{
    TestNode root;
    auto* unknown = new TestAllTypes(&root);
    TestNode inside; // reached only through the unknown record
    unknown->m_first = &inside;
    auto* kept = new TestNode(&root);
    kept->m_label = "kept";
    Bytes bytes = WriteKeyed(root);

    // Rename the classes of the TestAllTypes record ("TestNode" appears in the
    // root's list first, then in this one).
    const size_t all = Find(bytes, Text("TestAllTypes"));
    const size_t node = Find(bytes, Text("TestNode"), Find(bytes, Text("TestNode")) + 1);
    ASSERT_NE(all, std::string::npos);
    ASSERT_NE(node, std::string::npos);
    bytes[all + 1] = 'Z';
    bytes[node + 1] = 'Z';

    const uint32_t from = NextOID();
    std::unique_ptr<TestNode> read(static_cast<TestNode*>(ReadKeyed(bytes)));
    ASSERT_EQ(read->GetChildren().size(), 1u);
    EXPECT_EQ(read->GetChildren()[0]->m_label, "kept");
    EXPECT_EQ(AliveSince(from), 2);
}

TEST(KeyedForm, ATreeRootWhoseObjectsReachBeyondItsTreeFailsAndLeavesNothing)
{
    // The link's target (and the tree around the target) would belong to nobody.
    TreeRoot root;
    auto* link = new TestLink(&root);
    Object elsewhere;
    link->m_target = new Object(&elsewhere);
    const Bytes bytes = WriteKeyed(root);

    const uint32_t from = NextOID();
    EXPECT_THROW(ReadKeyed(bytes), CArchiveException);
    EXPECT_EQ(AliveSince(from), 0);

    // Within the tree, the link reads back.
    link->m_target = new Object(&root);
    std::unique_ptr<Base> read(ReadKeyed(WriteKeyed(root)));
    const auto& readRoot = static_cast<const TreeRoot&>(*read);
    ASSERT_EQ(readRoot.GetNumChildren(), 2);
    EXPECT_EQ(static_cast<TestLink*>(readRoot.GetChild(0))->m_target, readRoot.GetChild(1));
}

TEST(KeyedForm, ARootOfNoKnownClassReadsAsNothing)
{
    TestNode root;
    new TestNode(&root);
    Bytes bytes = WriteKeyed(root);
    bytes[Find(bytes, Text("TestNode")) + 1] = 'Z';

    const uint32_t from = NextOID();
    EXPECT_EQ(ReadKeyed(bytes), nullptr);
    EXPECT_EQ(AliveSince(from), 0);
}

TEST(KeyedForm, ABrokenWriteDoesNotDisturbTheNext)
{
    TestNode good;
    new TestNode(&good);
    const Bytes before = WriteKeyed(good);

    struct Case {
        const char* what;
        bool countRight;
    };
    for (const Case& c : {Case{"different keys", true}, Case{"fewer properties than counted", false}}) {
        TestNode broken;
        new TestFickle(&broken, 1, c.countRight);
        new TestFickle(&broken, 2, c.countRight);
        EXPECT_THROW(WriteKeyed(broken), std::logic_error) << c.what;
        EXPECT_EQ(WriteKeyed(good), before) << c.what;
    }
}

TEST(KeyedForm, AFailedReadDoesNotDisturbTheNext)
{
    TestNode root;
    auto* child = new TestAllTypes(&root);
    child->m_label = "child";
    child->m_numbers = {4.0};
    const Bytes bytes = WriteKeyed(root);

    // Cut inside the child's record, after its dictionary entries were read.
    const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() - 12));
    EXPECT_THROW(ReadKeyed(cut), CArchiveException);

    std::unique_ptr<TestNode> read(static_cast<TestNode*>(ReadKeyed(bytes)));
    ASSERT_EQ(read->GetChildren().size(), 1u);
    const auto* readChild = static_cast<TestAllTypes*>(read->GetChildren()[0]);
    EXPECT_EQ(readChild->m_label, "child");
    EXPECT_EQ(readChild->m_numbers, std::vector<double>{4.0});
}

TEST(KeyedForm, DeepAndWideTreesReadBack)
{
    // Far deeper than a reader that recursed per record could go on the 8 MB stack
    // of the main thread, where this test reads.
    constexpr int depth = 50000;
    auto* deep = new TestNode;
    TestNode* node = deep;
    for (int i = 1; i < depth; ++i) {
        node = new TestNode(node);
        node->m_value = i;
    }
    TestNode wide;
    for (int i = 0; i < depth; ++i)
        new TestNode(&wide);

    auto* readDeep = static_cast<TestNode*>(ReadKeyed(WriteKeyed(*deep)));
    int levels = 0;
    bool valuesKept = true;
    for (const TestNode* at = readDeep; at != nullptr; at = at->GetChildren().empty() ? nullptr : at->GetChildren()[0]) {
        valuesKept = valuesKept && at->m_value == levels;
        ++levels;
    }
    EXPECT_EQ(levels, depth);
    EXPECT_TRUE(valuesKept);

    std::unique_ptr<TestNode> readWide(static_cast<TestNode*>(ReadKeyed(WriteKeyed(wide))));
    EXPECT_EQ(readWide->GetChildren().size(), static_cast<size_t>(depth));

    // Deleting a deep tree recurses as deep.
    LargeStack::Run([&] {
        delete deep;
        delete readDeep;
    });
}

TEST(KeyedForm, NestingBeyondTheStackFailsCleanly)
{
    // On a 32 MB stack a chain of 100000 nested records cannot be written; the
    // write must stop with an archive exception, not overflow, and the next
    // write must be unaffected.
    auto* deep = new TestNode;
    TestNode* node = deep;
    for (int i = 1; i < 100000; ++i)
        node = new TestNode(node);
    int cause = CArchiveException::none;
    LargeStack::Run(
        [&] {
            try {
                WriteKeyed(*deep);
            } catch (const CArchiveException& e) {
                cause = e.m_cause;
            }
        },
        size_t(32) << 20);
    EXPECT_EQ(cause, CArchiveException::genericException);

    TestNode small;
    new TestNode(&small);
    std::unique_ptr<TestNode> read(static_cast<TestNode*>(ReadKeyed(WriteKeyed(small))));
    EXPECT_EQ(read->GetChildren().size(), 1u);
    LargeStack::Run([&] { delete deep; });
}

} // namespace
} // namespace Orlun_MolecularDataModel
