/*
 * Tests how classes get registered and looked up. ClassNameTable gives each class name a type
 * number and finds names in any case, with or without the "XX" prefix, and through aliases. The
 * class frame macros give each model class its type, prototype, depth and runtime record.
 * RuntimeMap creates objects from factories stored under exact bare names, and ClassHierarchy
 * creates the most derived class it knows from a list of names. TestShape and TestSquare provide
 * an abstract class with a concrete class below it. The name table is reached only through static
 * calls and is shared by every test, so each test that registers names uses its own names.
 */
#include "ModelTestClasses.h"

#include "datamodel/objects/AbstractFactory.h"
#include "datamodel/objects/Base.h"
#include "datamodel/objects/ClassHierarchy.h"
#include "datamodel/objects/ClassNameTable.h"
#include "datamodel/objects/RuntimeMap.h"

#include <gtest/gtest.h>

#include <memory>

namespace Orlun_MolecularDataModel {

// An abstract class and a concrete one below it.
class TestShape : public TestNode {
    // Declares the class frame with no prototype or factory, which is why FindClassInstance and
    // CreateObject return null for TestShape below.
    DECLARE_ABSTRACT_MODEL_CLASS(TestShape)

public:
    // Pure virtual, so TestShape cannot be instantiated.
    virtual double Area() const = 0;
};

class TestSquare : public TestShape {
    DECLARE_MODEL_CLASS(TestSquare)

public:
    // A fixed area, only so that TestSquare is concrete.
    double Area() const override { return 4.0; }
};

// Places TestShape under TestNode and TestSquare under TestShape, so a TestSquare is four levels
// deep: Base, TestNode, TestShape, TestSquare.
IMPLEMENT_ABSTRACT_MODEL_CLASS(TestShape, TestNode)
IMPLEMENT_MODEL_CLASS(TestSquare, TestShape)

namespace {

TEST(ClassNameTable, RegisteringAgainGivesTheSameTypeAndTheNextClassTheNextNumber)
{
    // The first registration returns a new nonzero type. Registering the same name again, in
    // another case, or without its XX prefix returns that same type.
    const unsigned first = ClassNameTable::AddClass("XXRegisteredTwice", nullptr);
    EXPECT_NE(first, 0u);
    EXPECT_EQ(ClassNameTable::AddClass("XXRegisteredTwice", nullptr), first);
    EXPECT_EQ(ClassNameTable::AddClass("xxregisteredtwice", nullptr), first);
    // The common name finds the class too, so it registers nothing new.
    EXPECT_EQ(ClassNameTable::AddClass("RegisteredTwice", nullptr), first);
    // Type numbers are handed out one after another, so the next new name gets first + 1.
    EXPECT_EQ(ClassNameTable::AddClass("XXRegisteredAfter", nullptr), first + 1);
}

TEST(ClassNameTable, NullOrEmptyNamesRegisterNothing)
{
    // 0 is the answer for "no type" when the name is null or empty.
    EXPECT_EQ(ClassNameTable::AddClass(nullptr, nullptr), 0u);
    EXPECT_EQ(ClassNameTable::AddClass("", nullptr), 0u);
    EXPECT_EQ(ClassNameTable::FindType(nullptr), 0u);
    EXPECT_EQ(ClassNameTable::FindType(""), 0u);
    EXPECT_EQ(ClassNameTable::FindInstance(nullptr), nullptr);
}

TEST(ClassNameTable, FindsAClassByAnyOfItsNamesInAnyCase)
{
    // All five spellings give one type, because case is ignored and the XX prefix is optional.
    for (const char* name : {"TestNode", "testnode", "TESTNODE", "XXTestNode", "xxtestnode"})
        EXPECT_EQ(Base::FindClassType(name), TestNode::classType) << name;
    EXPECT_EQ(Base::FindClassInstance("testNode"), &TestNode::classInstance);
    // Only whole names match: a trailing "s" does not find TestNode.
    EXPECT_EQ(Base::FindClassType("TestNodes"), 0u);
    EXPECT_EQ(Base::FindClassInstance("NoSuchClass"), nullptr);
}

TEST(ClassNameTable, AnAliasFindsTheClassInAnyCase)
{
    TestAllTypes object;
    // The later calls with null and empty names leave the alias in place.
    object.SetCommonName("EveryKind");
    object.SetCommonName(nullptr);
    object.SetCommonName("");
    EXPECT_EQ(Base::FindClassType("everykind"), TestAllTypes::classType);
    EXPECT_EQ(Base::FindClassType("EVERYKIND"), TestAllTypes::classType);
    EXPECT_EQ(Base::FindClassInstance("EveryKind"), &TestAllTypes::classInstance);
}

TEST(ClassNameTable, CommonNames)
{
    // The common name is the class name without its XX prefix.
    EXPECT_EQ(TestNode::classInstance.GetCommonName(), "TestNode");
    EXPECT_EQ(Base::GetCommonName("xxTestAllTypes"), "TestAllTypes");
    EXPECT_EQ(Base::GetCommonName("NoSuchClass"), "");
    // Classes without prototype: the registered name, without "xx" in any case.
    ClassNameTable::AddClass("PlainRegisteredName", nullptr);
    ClassNameTable::AddClass("xXLowerPrefix", nullptr);
    EXPECT_EQ(Base::GetCommonName("plainregisteredname"), "PlainRegisteredName");
    EXPECT_EQ(Base::GetCommonName("LowerPrefix"), "LowerPrefix");
    // TestShape has no prototype, but its common name still comes from the registered name.
    EXPECT_EQ(Base::GetCommonName("TestShape"), "TestShape");
}

TEST(ClassFrame, IdentityFollowsTheClassChain)
{
    TestAllTypes all;
    TestNode node;
    EXPECT_TRUE(all.IsA(TestAllTypes::classType));
    EXPECT_TRUE(all.IsA(TestNode::classType));
    EXPECT_TRUE(all.IsA(Base::classType));
    EXPECT_FALSE(node.IsA(TestAllTypes::classType));
    EXPECT_FALSE(all.IsA(TestExtended::classType));

    EXPECT_EQ(all.GetClassType(), TestAllTypes::classType);
    EXPECT_STREQ(all.GetClassName(), "XXTestAllTypes");
    EXPECT_EQ(all.GetClassInstance(), &TestAllTypes::classInstance);
    EXPECT_EQ(Base::classInstance.GetClassName(), std::string("XXBase"));

    // Base alone gives depth 1, and TestAllTypes gives 3 (TestAllTypes, TestNode, Base). Both
    // expected values assume the counter starts at 0.
    int depth = 0;
    Base::classInstance.GetDepth(depth);
    EXPECT_EQ(depth, 1);
    depth = 0;
    all.GetDepth(depth);
    EXPECT_EQ(depth, 3);

    ClassHierarchy hierarchy;
    all.BuildClassHierarchy(hierarchy);
    // Names are listed from the most derived class down, without the XX prefix.
    EXPECT_EQ(hierarchy.GetClassNames(), (std::vector<std::string>{"TestAllTypes", "TestNode", "Base"}));
}

TEST(ClassFrame, AbstractClassesHaveATypeButNoPrototypeOrFactory)
{
    EXPECT_NE(TestShape::classType, 0u);
    EXPECT_EQ(Base::FindClassType("TestShape"), TestShape::classType);
    // An abstract class has a type and a name but no prototype, so both lookups that need one
    // return null.
    EXPECT_EQ(Base::FindClassInstance("TestShape"), nullptr);
    EXPECT_EQ(RuntimeMap::CreateObject("TestShape"), nullptr);

    TestSquare square;
    EXPECT_TRUE(square.IsA(TestShape::classType));
    EXPECT_TRUE(square.IsA(TestNode::classType));
    int depth = 0;
    square.GetDepth(depth);
    EXPECT_EQ(depth, 4);
    // The copy is a TestSquare even though the class above it is abstract. The unique_ptr frees
    // the copy.
    std::unique_ptr<Base> copy(square.ShallowCopy());
    EXPECT_EQ(copy->GetClassType(), TestSquare::classType);
}

TEST(ClassFrame, PrototypesCopyToTheirOwnClass)
{
    // Each prototype, Base included, must copy to its own class and get a fresh OID.
    for (const Base* prototype : {&Base::classInstance, static_cast<const Base*>(&TestNode::classInstance),
                                  static_cast<const Base*>(&TestAllTypes::classInstance),
                                  static_cast<const Base*>(&TestExtended::classInstance)}) {
        std::unique_ptr<Base> copy(prototype->ShallowCopy());
        EXPECT_EQ(copy->GetClassType(), prototype->GetClassType()) << prototype->GetClassName();
        EXPECT_NE(copy->GetOID(), prototype->GetOID());
    }
}

TEST(ClassFrame, RuntimeClassRecords)
{
    EXPECT_STREQ(TestNode::runtimeClass.m_className, "XXTestNode");
    EXPECT_EQ(TestNode::runtimeClass.m_schema, 0x80000008u);
    EXPECT_EQ(CRuntimeClass::FromName("XXTestNode"), &TestNode::runtimeClass);
    EXPECT_TRUE(TestAllTypes::runtimeClass.IsDerivedFrom(&Base::runtimeClass));
    EXPECT_EQ(TestAllTypes().GetRuntimeClass(), &TestAllTypes::runtimeClass);
    // Neither Base nor an abstract class can be created by name.
    EXPECT_EQ(CRuntimeClass::FromName("XXBase"), nullptr);
    EXPECT_EQ(CRuntimeClass::FromName("XXTestShape"), nullptr);

    // The runtime record creates a fresh TestNode, and IsKindOf accepts it against that same
    // record.
    std::unique_ptr<CObject> created(TestNode::runtimeClass.CreateObject());
    EXPECT_TRUE(created->IsKindOf(&TestNode::runtimeClass));
}

TEST(RuntimeMap, CreatesRegisteredClassesByExactBareName)
{
    // Unlike the name table, RuntimeMap needs the exact bare name. Lower case, the XX prefix and
    // Base all give null.
    std::unique_ptr<Base> node(RuntimeMap::CreateObject("TestNode"));
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->GetClassType(), TestNode::classType);
    EXPECT_EQ(RuntimeMap::CreateObject("testnode"), nullptr);
    EXPECT_EQ(RuntimeMap::CreateObject("XXTestNode"), nullptr);
    EXPECT_EQ(RuntimeMap::CreateObject("Base"), nullptr);
}

// Tags each TestNode it creates with m_mark, so the test can tell which registered factory made an
// object.
class CountingFactory : public AbstractFactory {
public:
    explicit CountingFactory(int mark) : m_mark(mark) {}
    Base* CreateObject() const override
    {
        auto* node = new TestNode;
        node->m_value = m_mark;
        return node;
    }

private:
    int m_mark;
};

TEST(RuntimeMap, ANewFactoryReplacesTheOldAndNullIsIgnored)
{
    // Static, so the registered pointers stay valid after the test returns.
    static CountingFactory first(1);
    static CountingFactory second(2);
    RuntimeMap::AddRuntimeClass("FactoryTestName", &first);
    RuntimeMap::AddRuntimeClass("FactoryTestName", &second);
    // A null factory is ignored and the second factory stays registered.
    RuntimeMap::AddRuntimeClass("FactoryTestName", nullptr);
    std::unique_ptr<Base> created(RuntimeMap::CreateObject("FactoryTestName"));
    ASSERT_NE(created, nullptr);
    // A mark of 2 shows that the later registration replaced the first.
    EXPECT_EQ(static_cast<TestNode*>(created.get())->m_value, 2);
}

TEST(ClassHierarchy, CreatesTheMostDerivedClassThisBuildKnows)
{
    ClassHierarchy hierarchy;
    // Names are added base first. GetClassNames lists the last one added first.
    for (const char* name : {"Base", "TestNode", "TestAllTypes", "ClassOfANewerBuild"})
        hierarchy.AddClass(name);
    EXPECT_EQ(hierarchy.GetClassNames().front(), "ClassOfANewerBuild");
    // The unknown newest name is skipped, and the next known one, TestAllTypes, is created.
    std::unique_ptr<Base> object(hierarchy.CreateMostKnownDerivedObject());
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->GetClassType(), TestAllTypes::classType);

    ClassHierarchy unknown;
    unknown.AddClass("Base");
    unknown.AddClass("Unknown");
    // Base never counts as a result: a list with only Base and an unknown name, or an empty list,
    // creates nothing.
    EXPECT_EQ(unknown.CreateMostKnownDerivedObject(), nullptr);
    EXPECT_EQ(ClassHierarchy().CreateMostKnownDerivedObject(), nullptr);
}

} // namespace
} // namespace Orlun_MolecularDataModel
