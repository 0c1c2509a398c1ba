/*
 * Checks that reading a keyed archive that is damaged in any way throws CArchiveException and
 * leaves no object alive. The hand-made TestNode archives are first shown to read correctly and
 * then broken one way each. The RichTree fixture writes a real tree, then every prefix of it and
 * every patched tag must fail. Before each read the test notes NextOID, and afterwards AliveSince
 * must report no survivors among the objects made since then.
 */
#include "KeyedArchiveSupport.h"
#include "ModelTestClasses.h"

#include <gtest/gtest.h>

#include <memory>

namespace Orlun_MolecularDataModel {

// A registered class outside the TestNode family.
class TestPlain : public Base {
    // Registered under Base, so a class list can name it. The "reference to an object of another
    // class" case puts it where a TestNode child is expected.
    DECLARE_MODEL_CLASS(TestPlain)
};

IMPLEMENT_MODEL_CLASS(TestPlain, Base)

namespace {

using namespace KeyedTest;

// Hand-made archives of TestNode records (keys Parent, Children, Value, Label).
// The first TestNode record: identifier, a new class list numbered 1, and the
// number of properties.
Bytes FirstHeader(uint8_t id, uint8_t properties = 4)
{
    // Int32(2) counts the class names that follow, TestNode and then Base. The last byte is the
    // property count, 4 by default and 5 for withBlob.
    return Bytes{id, 0x00, 0x01} + Int32(2) + Text("TestNode") + Text("Base") + Bytes{properties};
}
// Key, array flag and (for single values) tag, the first time.
const Bytes parentKey = Text("Parent") + Bytes{0x00, 0x00};
const Bytes valueKey = Text("Value") + Bytes{0x00, 0x07};
const Bytes labelKey = Text("Label") + Bytes{0x00, 0x01};
// Children is an array: flag 0x01, then a one-byte element count.
Bytes ChildrenKey(uint8_t count)
{
    return Text("Children") + Bytes{0x01, count};
}
const Bytes objectTag{0x00};
const Bytes null{0x01};
Bytes Ref(uint8_t id)
{
    return {0x00, id};
}
const Bytes recordFollows{0x00, 0x00};

// A root with a null parent, no children, Value 42 and Label "hi", as the first test confirms.
const Bytes single = FirstHeader(1) + parentKey + null + ChildrenKey(0) + valueKey + Bytes{42} + labelKey + Text("hi");

// A root with one child; the child's record, nested in the root's, brings the
// keys of Value and Label.
Bytes RootAndChild(const Bytes& childChildren, uint8_t childId = 2)
{
    // Keys are written only the first time. Because the child's record brings Value and Label, the
    // root's own Value 42 and Label "r" follow the child as bare values with no keys.
    return FirstHeader(1) + parentKey + null + ChildrenKey(1) + objectTag + recordFollows +
           Bytes{childId, 0x01} + Ref(1) + childChildren + valueKey + Bytes{5} + labelKey + Text("c") +
           Bytes{42} + Text("r");
}

TEST(DamagedArchive, TheHandMadeArchivesAreSound)
{
    // The builders are proven sound here, so the failures in the later cases come from the damage
    // alone and not from a malformed base.
    std::unique_ptr<TestNode> one(static_cast<TestNode*>(ReadKeyed(single)));
    ASSERT_NE(one, nullptr);
    EXPECT_EQ(one->m_value, 42);
    EXPECT_EQ(one->m_label, "hi");

    std::unique_ptr<TestNode> two(static_cast<TestNode*>(ReadKeyed(RootAndChild(Bytes{0x00}))));
    ASSERT_EQ(two->GetChildren().size(), 1u);
    EXPECT_EQ(two->GetChildren()[0]->m_label, "c");
    EXPECT_EQ(two->GetChildren()[0]->GetParent(), two.get());
    EXPECT_EQ(two->m_label, "r");

    // A reference to an object not read (yet) is null.
    std::unique_ptr<TestNode> dangling(static_cast<TestNode*>(
        ReadKeyed(FirstHeader(1) + parentKey + Ref(99) + ChildrenKey(1) + objectTag + Ref(98) + valueKey +
                  Bytes{0} + labelKey + Text(""))));
    EXPECT_EQ(dangling->GetParent(), nullptr);
    EXPECT_TRUE(dangling->GetChildren().empty());
}

// A tree whose node D is named as a child by nobody but names the root as
// parent, and is reached through a pair: the root's reference to D, which comes
// last, is pointed at an identifier never written.
Bytes NodeNotListedByItsParent()
{
    TestNode root;
    auto* user = new TestAllTypes(&root);
    auto* node = new TestNode(&root);
    user->m_first = node;
    // m_first makes the node reachable a second time, through the TestAllTypes object, besides the
    // root's child list.
    Bytes bytes = WriteKeyed(root);
    // The tail is built from the node's own compressed OID, so it has the exact length of the
    // reference being replaced.
    const Bytes tail = Bytes{0x00} + Compressed(node->GetOID()) + Bytes{0x00, 0x00};
    bytes.resize(bytes.size() - tail.size());
    // Only the final reference changes. It now points to 0xFFFFFFF0, so the node is still read but
    // no parent lists it.
    return bytes + Bytes{0x00} + Compressed(0xFFFFFFF0u) + Bytes{0x00, 0x00};
}

TEST(DamagedArchive, EachFailsWithTheArchiveExceptionAndLeavesNothing)
{
    const Bytes header = FirstHeader(1);
    // The body of single after its header, so that altered headers can be placed in front of it.
    const Bytes afterHeader(single.begin() + static_cast<std::ptrdiff_t>(header.size()), single.end());
    const Bytes names = Int32(2) + Text("TestNode") + Text("Base") + Bytes{0x04};
    const Bytes afterNames(single.begin() + 3 + static_cast<std::ptrdiff_t>(names.size()), single.end());
    // single without its Label, so that a case can append a damaged Label key.
    const Bytes withoutLabel = FirstHeader(1) + parentKey + null + ChildrenKey(0) + valueKey + Bytes{42};
    // Declares five properties and adds a fifth key, "Blob", with tag 0x02, leaving its block
    // length for the cases to supply.
    const Bytes withBlob = FirstHeader(1, 5) + parentKey + null + ChildrenKey(0) + valueKey + Bytes{42} +
                           labelKey + Text("hi") + Text("Blob") + Bytes{0x00, 0x02};

    struct Case {
        const char* what;
        Bytes bytes;
    };
    // Each case breaks exactly one rule of a base that otherwise reads. The cases that pair 0xFF
    // with an Int32 put a 32-bit value where the sound archives use a single byte.
    const Case cases[] = {
        {"storage tag 15", FirstHeader(1) + parentKey + null + ChildrenKey(0) + Text("Value") + Bytes{0x00, 0x0F, 42}},
        {"storage tag 256", FirstHeader(1) + parentKey + null + ChildrenKey(0) + Text("Value") + Bytes{0x00, 0xFF} +
                                Int32(256) + Bytes{42}},
        {"negative storage tag", FirstHeader(1) + parentKey + null + ChildrenKey(0) + Text("Value") +
                                     Bytes{0x00, 0xFF} + Int32(-1) + Bytes{42}},
        {"a value of the wrong kind for its key", withoutLabel + Text("Label") + Bytes{0x00, 0x07, 0x05}},
        {"hierarchy number never given", Bytes{0x01, 0x02} + afterHeader},
        {"new hierarchy number out of order", Bytes{0x01, 0x00, 0x02} + names + afterHeader},
        {"no class names", Bytes{0x01, 0x00, 0x01} + Int32(0) + afterNames},
        {"negative number of class names", Bytes{0x01, 0x00, 0x01} + Int32(-1) + afterNames},
        {"more class names than bytes", Bytes{0x01, 0x00, 0x01} + Int32(1000000) + afterNames},
        {"negative number of properties",
         Bytes{0x01, 0x00, 0x01} + Int32(2) + Text("TestNode") + Text("Base") + Bytes{0xFF} + Int32(-4) + afterHeader},
        {"more properties than bytes", Bytes{0x01, 0x00, 0x01} + Int32(2) + Text("TestNode") + Text("Base") +
                                           Bytes{0xFF} + Int32(0x40000000) + afterHeader},
        {"array flag 2", FirstHeader(1) + parentKey + null + Text("Children") + Bytes{0x02, 0x00}},
        {"negative element count", FirstHeader(1) + parentKey + null + Text("Children") + Bytes{0x01, 0xFF} +
                                       Int32(-1)},
        {"more elements than bytes", FirstHeader(1) + parentKey + null + Text("Children") + Bytes{0x01, 0xFF} +
                                         Int32(0x40000000) + objectTag + null},
        {"text longer than the archive", withoutLabel + labelKey + Bytes{200, 'h', 'i'}},
        {"negative block length", withBlob + Int32(-5)},
        {"block longer than the archive", withBlob + Int32(1000) + Bytes{1, 2, 3}},
        {"one identifier for two records", RootAndChild(Bytes{0x00}, 1)},
        {"a reference to an object of another class",
         FirstHeader(1) + parentKey + null + ChildrenKey(1) + objectTag + recordFollows + Bytes{0x02, 0x00, 0x02} +
             Int32(2) + Text("TestPlain") + Text("Base") + Bytes{0x00} + valueKey + Bytes{0} + labelKey + Text("")},
        {"a node that lists itself", FirstHeader(1) + parentKey + null + ChildrenKey(1) + objectTag + Ref(1) +
                                         valueKey + Bytes{0} + labelKey + Text("")},
        {"cycle: a child lists its parent", RootAndChild(Bytes{0x01} + Ref(1))},
        {"two parents", FirstHeader(1) + parentKey + null + ChildrenKey(2) + objectTag + recordFollows +
                            Bytes{0x02, 0x01} + Ref(1) + Bytes{0x00} + valueKey + Bytes{0} + labelKey + Text("") +
                            recordFollows + Bytes{0x03, 0x01} + Ref(1) + Bytes{0x01} + Ref(2) + Bytes{0} + Text("") +
                            Bytes{0} + Text("")},
        {"a node its parent does not list", NodeNotListedByItsParent()},
    };
    for (const Case& c : cases) {
        const uint32_t from = NextOID();
        // The exception type is fixed: any other exception, or none, fails the case.
        EXPECT_THROW(ReadKeyed(c.bytes), CArchiveException) << c.what;
        // Zero means that every object the reader made before throwing has been destroyed again.
        EXPECT_EQ(AliveSince(from), 0) << c.what;
    }
}

// A tree with every storage type, shared and nested objects.
class RichTree : public ::testing::Test {
protected:
    // The pointers cross the tree: m_second refers back to the root, and m_partner reaches a leaf
    // two levels down. This makes the reader resolve references between nested and separate
    // records.
    RichTree()
    {
        auto* all = new TestAllTypes(&root);
        auto* branch = new TestNode(&root);
        auto* leaf = new TestNode(branch);
        auto* extended = new TestExtended(&root);
        all->m_text = "text";
        all->m_blockText = "block";
        all->m_first = branch;
        all->m_second = &root;
        all->m_numbers = {1.0, 2.0};
        extended->m_partner = leaf;
        leaf->m_label = "leaf";
        // The archive is written once for each test, while the root that produced it lives in the
        // fixture.
        bytes = WriteKeyed(root);
    }

    TestNode root;
    Bytes bytes;
};

TEST_F(RichTree, CutAtAnyPointFailsAndLeavesNothing)
{
    {
        // The whole archive is read in its own scope, so the result is freed before the loop
        // begins counting live objects.
        std::unique_ptr<Base> whole(ReadKeyed(bytes));
        ASSERT_NE(whole, nullptr);
    }
    // Tries every proper prefix from the empty one up to one byte short, so each stopping point in
    // the reader must throw.
    for (size_t length = 0; length < bytes.size(); ++length) {
        const uint32_t from = NextOID();
        const Bytes cut(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(length));
        EXPECT_THROW(ReadKeyed(cut), CArchiveException) << length;
        EXPECT_EQ(AliveSince(from), 0) << length;
    }
}

TEST_F(RichTree, AnUnknownOrUnfittingTagFailsAndLeavesNothing)
{
    struct Key {
        const char* name;
        uint8_t unfitting; // a tag whose value the key's level cannot take
    };
    // Each entry gives the key name as written and a tag that the key cannot hold. The loop adds
    // 15 and 0xFE to every key.
    const Key keys[] = {{"Char", 1},  {"Byte", 1},   {"Short", 1}, {"UShort", 1}, {"Int", 1},
                        {"UInt", 1},  {"Long", 1},   {"ULong", 1}, {"Float", 1},  {"Double", 1},
                        {"Bool", 1},  {"Text", 12},  {"Block", 1}, {"Pair", 0},   {"Numbers", 1}};
    for (const Key& key : keys) {
        const bool isArray = std::string(key.name) == "Numbers";
        // Find returns the first match of the key's text followed by its flag, which is 0x01 for
        // the Numbers array and 0x00 otherwise.
        const size_t at = Find(bytes, Text(key.name) + Bytes{static_cast<uint8_t>(isArray ? 0x01 : 0x00)});
        ASSERT_NE(at, std::string::npos) << key.name;
        // Past the key and the flag (and the element count of the array).
        const size_t tag = at + 1 + std::string(key.name).size() + 1 + (isArray ? 1 : 0);
        for (uint8_t patched : {uint8_t(15), uint8_t(0xFE), key.unfitting}) {
            // Each patch works on a fresh copy, so every read has exactly one altered byte.
            Bytes damaged = bytes;
            damaged[tag] = patched;
            const uint32_t from = NextOID();
            EXPECT_THROW(ReadKeyed(damaged), CArchiveException) << key.name << " " << int(patched);
            EXPECT_EQ(AliveSince(from), 0) << key.name << " " << int(patched);
        }
    }
}

} // namespace
} // namespace Orlun_MolecularDataModel
