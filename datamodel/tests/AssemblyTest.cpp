// Assemblies: plain grouping nodes that draw nothing themselves and are stored
// with their label and children.

#include "AtomTestSupport.h"
#include "KeyedArchiveSupport.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/Assembly.h"
#include "datamodel/objects/ClassHierarchy.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;
using namespace KeyedTest;

// The depth is returned through the int argument, and an Assembly reports one level more than a
// plain Object.
TEST(Assembly, AGroupingNodeOneBelowObject)
{
    Object root;
    Assembly* assembly = new Assembly(&root);
    EXPECT_STREQ(assembly->GetClassName(), "XXAssembly");
    EXPECT_TRUE(assembly->IsA(Object::classType));
    int objectDepth = 0;
    root.GetDepth(objectDepth);
    int depth = 0;
    assembly->GetDepth(depth);
    EXPECT_EQ(depth, objectDepth + 1);
    ClassHierarchy hierarchy;
    assembly->BuildClassHierarchy(hierarchy);
    // The hierarchy lists the most derived class first, by its short name, without the XX prefix
    // of the class name.
    EXPECT_EQ(hierarchy.GetClassNames().front(), "Assembly");
    ObjectProperty::Array own;
    ObjectProperty::Array plain;
    // GetProperties returns the count it appended, and an Assembly has exactly as many properties
    // as a plain Object.
    const int count = assembly->GetProperties(own);
    EXPECT_EQ(count, static_cast<int>(own.size()));
    (new Object(&root))->GetProperties(plain);
    EXPECT_EQ(own.size(), plain.size());
}

TEST(Assembly, OnlyItsChildrenDraw)
{
    Object root;
    Assembly* assembly = new Assembly(&root);
    assembly->SetDisplayStyle(1);
    NewAtom(*assembly, "C", 1, 2, 3);
    DisplayList3D all;
    all.SetRenderMode(DisplayList3D::Normal);
    // The whole tree draws the same lines and dots as the atom alone, so the Assembly adds nothing
    // even with display style 1.
    root.DisplayAll(all, false);
    DisplayList3D atom;
    atom.SetRenderMode(DisplayList3D::Normal);
    assembly->GetChild(0)->Display(atom);
    EXPECT_FALSE(atom.IsEmpty());
    EXPECT_EQ(all.GetNumLines(), atom.GetNumLines());
    EXPECT_EQ(all.GetNumDots(), atom.GetNumDots());
    DisplayList3D own;
    own.SetRenderMode(DisplayList3D::Normal);
    assembly->NormalDisplay(own);
    EXPECT_TRUE(own.IsEmpty());
}

TEST(Assembly, StoredWithItsLabelAndChildren)
{
    Object root;
    Assembly* assembly = new Assembly(&root);
    assembly->SetLabel("2-D Annotations");
    NewAtom(*assembly, "O");
    new Assembly(assembly);
    // After a keyed write and read, the Assembly is found again by its label and class type.
    std::unique_ptr<Base> back(ReadKeyed(WriteKeyed(root)));
    ASSERT_NE(back, nullptr);
    const Object* copy = static_cast<Object*>(back.get())->FindChild("2-D Annotations", Assembly::classType);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->GetNumChildren(), 2);
    // The children come back in order: the atom first, then the nested Assembly.
    EXPECT_TRUE(copy->GetChild(0)->IsA(Atom3d::classType));
    EXPECT_STREQ(copy->GetChild(1)->GetClassName(), "XXAssembly");
}

} // namespace
} // namespace Orlun_MolecularDataModel
