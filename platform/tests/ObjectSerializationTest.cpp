#include "platform/CArchive.h"
#include "platform/CObArray.h"
#include "platform/CObject.h"
#include "platform/LargeStack.h"
#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

using ArchiveBytes::Bytes;

// A small tree of objects: each node stores its name, a reference to its
// parent (a back reference while the parent is still being read) and its children.
class TestNode : public CObject {
    PLATFORM_DECLARE_RUNTIME_CLASS(TestNode)
public:
    std::string name;
    TestNode* parent = nullptr;
    std::vector<std::unique_ptr<TestNode>> children;
    uint32_t schemaWhileReading = 0;

    TestNode* AddChild(const std::string& childName)
    {
        children.push_back(std::make_unique<TestNode>());
        children.back()->name = childName;
        children.back()->parent = this;
        return children.back().get();
    }

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring()) {
            ar << name;
            ar.WriteObject(parent);
            ar.WriteCount(static_cast<uint32_t>(children.size()));
            for (const auto& child : children)
                ar.WriteObject(child.get());
            return;
        }
        schemaWhileReading = ar.GetObjectSchema();
        ar >> name;
        parent = static_cast<TestNode*>(ar.ReadObject(&TestNode::runtimeClass));
        const uint32_t count = ar.ReadCount();
        ar.EnsureBytesLeft(count, 2);
        for (uint32_t i = 0; i < count; ++i)
            children.emplace_back(static_cast<TestNode*>(ar.ReadObject(&TestNode::runtimeClass)));
    }
};
PLATFORM_IMPLEMENT_RUNTIME_CLASS(TestNode, CObject, "XXTestNode", 0x80000008)

// A class that the archive may read but that is not a TestNode.
class OtherObject : public CObject {
    PLATFORM_DECLARE_RUNTIME_CLASS(OtherObject)
public:
    int32_t value = 0;
    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar << value;
        else
            ar >> value;
    }
};
PLATFORM_IMPLEMENT_RUNTIME_CLASS(OtherObject, CObject, "XXOther", 3)

// Holds one more object: a chain of boxes nests as deep as the stream says.
class Box : public CObject {
    PLATFORM_DECLARE_RUNTIME_CLASS(Box)
public:
    CObject* inner = nullptr;

    ~Box() override
    {
        // One link at a time: a deep chain must not recurse here either.
        while (auto* next = dynamic_cast<Box*>(inner)) {
            inner = next->inner;
            next->inner = nullptr;
            delete next;
        }
        delete inner;
    }

    void Serialize(CArchive& ar) override
    {
        if (ar.IsStoring())
            ar.WriteObject(inner);
        else
            inner = ar.ReadObject(nullptr);
    }
};
PLATFORM_IMPLEMENT_RUNTIME_CLASS(Box, CObject, "XXBox", 1)

// A chain of depth boxes: the class record with the outermost box, then each
// inner box as a new object of class index 1 (two bytes a level), then null.
Bytes BoxChain(int depth)
{
    Bytes bytes{0xFF, 0xFF, 0x01, 0x00, 0x05, 0x00, 'X', 'X', 'B', 'o', 'x'};
    for (int i = 1; i < depth; ++i) {
        bytes.push_back(0x01);
        bytes.push_back(0x80);
    }
    bytes.push_back(0x00);
    bytes.push_back(0x00);
    return bytes;
}

Bytes StoreObject(const CObject* object)
{
    return ArchiveBytes::Store([&](CArchive& ar) { ar.WriteObject(object); });
}

std::unique_ptr<TestNode> LoadNode(const Bytes& bytes, uint32_t schema = CArchive::schemaUnset)
{
    std::unique_ptr<TestNode> node;
    ArchiveBytes::Load(
        bytes,
        [&](CArchive& ar) {
            node.reset(static_cast<TestNode*>(ar.ReadObject(&TestNode::runtimeClass)));
            EXPECT_EQ(ar.GetObjectSchema(), schema); // restored after the object
        },
        schema);
    return node;
}

int CauseOfLoad(const Bytes& bytes)
{
    try {
        LoadNode(bytes);
    } catch (const CArchiveException& e) {
        return e.m_cause;
    }
    return CArchiveException::none;
}

Bytes GoldenTree()
{
    return Bytes{
        0xFF, 0xFF, 0x08, 0x00, 0x0A, 0x00, 'X', 'X', 'T', 'e', 's', 't', 'N', 'o', 'd', 'e', // class, index 1
        0x01, 'r',  // root (index 2): name
        0x00, 0x00, // parent null
        0x01, 0x00, // one child
        0x01, 0x80, // child: a new object of class index 1 (index 3)
        0x01, 'c',  // name
        0x02, 0x00, // parent: the object of index 2
        0x00, 0x00, // no children
    };
}

TEST(ObjectSerialization, GoldenBytesOfASmallTree)
{
    TestNode root;
    root.name = "r";
    root.AddChild("c");
    EXPECT_EQ(StoreObject(&root), GoldenTree());
}

TEST(ObjectSerialization, ReadsBackWithBackReferencesAndTheRecordSchema)
{
    auto root = LoadNode(GoldenTree(), 7);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name, "r");
    EXPECT_EQ(root->parent, nullptr);
    EXPECT_EQ(root->schemaWhileReading, 8u); // the 16-bit schema of the class record
    ASSERT_EQ(root->children.size(), 1u);
    EXPECT_EQ(root->children[0]->name, "c");
    EXPECT_EQ(root->children[0]->parent, root.get());
}

TEST(ObjectSerialization, ReadsFromBytesInMemory)
{
    const Bytes bytes = GoldenTree();
    CArchive ar{std::span<const unsigned char>(bytes)};
    std::unique_ptr<TestNode> root(static_cast<TestNode*>(ar.ReadObject(nullptr)));
    ASSERT_TRUE(root);
    ASSERT_EQ(root->children.size(), 1u);
    EXPECT_EQ(root->children[0]->parent, root.get());
    EXPECT_EQ(ar.GetBytesLeft(), 0u);
}

TEST(ObjectSerialization, NullAndSharedObjects)
{
    EXPECT_EQ(StoreObject(nullptr), (Bytes{0x00, 0x00}));

    OtherObject shared;
    shared.value = 5;
    CObArray array;
    array.m_objects = {&shared, &shared, nullptr};
    std::unique_ptr<CObArray> back;
    ArchiveBytes::Load(StoreObject(&array), [&](CArchive& ar) {
        back.reset(static_cast<CObArray*>(ar.ReadObject(&CObArray::runtimeClass)));
    });
    ASSERT_EQ(back->m_objects.size(), 3u);
    EXPECT_EQ(back->m_objects[0], back->m_objects[1]);
    EXPECT_EQ(back->m_objects[2], nullptr);
    EXPECT_EQ(static_cast<OtherObject*>(back->m_objects[0])->value, 5);
    delete back->m_objects[0];
}

// A reader that gives up on its read learns from the archive every object made
// since its mark (not the one whose read failed: the archive deleted that one),
// and can make the archive forget them.
TEST(ObjectSerialization, ObjectsReadSinceAMarkCanBeListedAndForgotten)
{
    OtherObject first;
    OtherObject second;
    CObArray array;
    array.m_objects = {&first, &second, &first};
    const Bytes bytes = ArchiveBytes::Store([&](CArchive& ar) {
        ar.WriteObject(&array);
        ar.WriteObject(&first); // a reference back to the first element
    });
    ArchiveBytes::Load(bytes, [&](CArchive& ar) {
        const size_t mark = ar.GetReadMark();
        std::unique_ptr<CObArray> back(static_cast<CObArray*>(ar.ReadObject(&CObArray::runtimeClass)));
        const std::vector<CObject*> made = ar.GetObjectsReadSince(mark);
        ASSERT_EQ(made.size(), 3u);
        EXPECT_EQ(made[0], back.get());
        EXPECT_EQ(made[1], back->m_objects[0]);
        EXPECT_EQ(made[2], back->m_objects[1]);
        EXPECT_TRUE(ar.GetObjectsReadSince(ar.GetReadMark()).empty());

        ar.ForgetObjectsReadSince(mark);
        EXPECT_TRUE(ar.GetObjectsReadSince(mark).empty());
        delete made[1];
        delete made[2];
        // The stored reference back to the first element now names nothing.
        try {
            ar.ReadObject(nullptr);
            ADD_FAILURE() << "a forgotten object was handed out";
        } catch (const CArchiveException& e) {
            EXPECT_EQ(e.m_cause, CArchiveException::badIndex);
        }
    });
}

TEST(ObjectSerialization, IndicesBeyond0x7FFEUseTheLongTag)
{
    const size_t count = 0x8002;
    std::vector<OtherObject> objects(count);
    CObArray first;
    CObArray again;
    for (auto& object : objects)
        first.m_objects.push_back(&object);
    again.m_objects = {&objects.back()};
    const Bytes bytes = ArchiveBytes::Store([&](CArchive& ar) {
        ar.WriteObject(&first);
        ar.WriteObject(&again);
    });
    // The last reference: 0x7FFF and a 32-bit index (class records 1 and 3, arrays 2 and count + 4).
    const uint32_t lastIndex = 3 + static_cast<uint32_t>(count);
    const Bytes tail(bytes.end() - 6, bytes.end());
    EXPECT_EQ(tail, (Bytes{0xFF, 0x7F, static_cast<uint8_t>(lastIndex), static_cast<uint8_t>(lastIndex >> 8),
                           static_cast<uint8_t>(lastIndex >> 16), static_cast<uint8_t>(lastIndex >> 24)}));

    std::unique_ptr<CObArray> a;
    std::unique_ptr<CObArray> b;
    ArchiveBytes::Load(bytes, [&](CArchive& ar) {
        a.reset(static_cast<CObArray*>(ar.ReadObject(nullptr)));
        b.reset(static_cast<CObArray*>(ar.ReadObject(nullptr)));
    });
    ASSERT_EQ(a->m_objects.size(), count);
    ASSERT_EQ(b->m_objects.size(), 1u);
    EXPECT_EQ(b->m_objects[0], a->m_objects.back());
    for (CObject* object : a->m_objects)
        delete object;
}

TEST(ObjectSerialization, DamagedStreamsFailWithTheirCause)
{
    Bytes unknownClass = GoldenTree();
    unknownClass[6] = 'Y';
    Bytes badParentIndex = GoldenTree();
    badParentIndex[26] = 0x09;
    Bytes classIndexAsParent = GoldenTree();
    classIndexAsParent[26] = 0x01; // index 1 is a class record, not an object
    Bytes badClassIndex = GoldenTree();
    badClassIndex[22] = 0x05;

    EXPECT_EQ(CauseOfLoad(unknownClass), CArchiveException::badClass);
    EXPECT_EQ(CauseOfLoad(badParentIndex), CArchiveException::badIndex);
    EXPECT_EQ(CauseOfLoad(classIndexAsParent), CArchiveException::badIndex);
    EXPECT_EQ(CauseOfLoad(badClassIndex), CArchiveException::badIndex);

    // A stored object of another class where a TestNode is required.
    OtherObject other;
    EXPECT_EQ(CauseOfLoad(StoreObject(&other)), CArchiveException::badClass);

    // Every truncation fails cleanly; the partly read objects are freed (checked by the leak sanitizer).
    const Bytes full = GoldenTree();
    for (size_t cut = 0; cut < full.size(); ++cut)
        EXPECT_EQ(CauseOfLoad(Bytes(full.begin(), full.begin() + static_cast<long>(cut))),
                  CArchiveException::endOfFile)
            << cut;
}

// Objects nested far deeper than an ordinary stack allows are read on a
// large one; where even that runs low, the read fails cleanly.
TEST(ObjectSerialization, DeepNestingReadsOrFailsCleanly)
{
    constexpr int depth = 100000;
    std::unique_ptr<CObject> chain;
    ArchiveBytes::Load(BoxChain(depth), [&](CArchive& ar) { chain.reset(ar.ReadObject(&Box::runtimeClass)); });
    int levels = 0;
    for (const CObject* box = chain.get(); box != nullptr; box = static_cast<const Box*>(box)->inner)
        ++levels;
    EXPECT_EQ(levels, depth);

    int cause = CArchiveException::none;
    LargeStack::RunOnNewThread(
        [&] {
            try {
                ArchiveBytes::Load(BoxChain(300000), [](CArchive& ar) { delete ar.ReadObject(nullptr); });
            } catch (const CArchiveException& e) {
                cause = e.m_cause;
            }
        },
        size_t(4) << 20);
    EXPECT_EQ(cause, CArchiveException::genericException);
}

TEST(RuntimeClass, LookupAndDerivation)
{
    EXPECT_EQ(CRuntimeClass::FromName("XXTestNode"), &TestNode::runtimeClass);
    EXPECT_EQ(CRuntimeClass::FromName("xxtestnode"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("CObArray"), &CObArray::runtimeClass);
    TestNode node;
    EXPECT_TRUE(node.IsKindOf(&CObject::runtimeClass));
    EXPECT_TRUE(node.IsKindOf(&TestNode::runtimeClass));
    EXPECT_FALSE(node.IsKindOf(&OtherObject::runtimeClass));
    std::unique_ptr<CObject> created(TestNode::runtimeClass.CreateObject());
    EXPECT_TRUE(created->IsKindOf(&TestNode::runtimeClass));
    EXPECT_EQ(CObject::runtimeClass.CreateObject(), nullptr);
}

} // namespace
