// Monomers: backbone marks on their atom children and their weight.

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/ElementFactory.h"
#include "datamodel/molecule/Monomer.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/Property.h"
#include "datamodel/objects/RuntimeMap.h"
#include "datamodel/objects/TreeRoot.h"
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <memory>

using namespace Orlun_MolecularDataModel;

namespace {

// Looks the element up by symbol through the shared factory and returns its atomic weight. The
// lookup result is used without a check, so callers pass only symbols the factory knows.
float Weight(const char* symbol)
{
    return ElementFactory::GetElementFactory()->FindElement(symbol)->GetAtomicWeight();
}

// An image of an atom in a neighbouring cell, as crystal cells make them.
class PeriodicImage : public Atom3d {
public:
    using Atom3d::Atom3d;
    // Reporting true here is the only difference from a plain atom; the weight test relies on it
    // to show that periodic images are left out of the sum.
    bool IsPeriodic() const override { return true; }
};

// C, C, O and two hydrogens, the hydrogens inside a group below the monomer.
struct Ethanal {
    TreeRoot root;
    // Members are built in declaration order, so root exists before the monomer is created under
    // it, and group exists before the two hydrogens are created under it.
    Monomer* monomer = new Monomer(&root);
    Atom3d* carbon1 = new Atom3d(monomer, "C");
    Atom3d* carbon2 = new Atom3d(monomer, "C");
    Atom3d* oxygen = new Atom3d(monomer, "O");
    Object* group = new Object(monomer);
    Atom3d* hydrogen1 = new Atom3d(group, "H");
    Atom3d* hydrogen2 = new Atom3d(group, "H");
};

} // namespace

TEST(Monomer, CreatedByItsFactory)
{
    // The factory creates the object from its registered name, and the unique_ptr deletes it when
    // the test ends.
    std::unique_ptr<Base> created(RuntimeMap::CreateObject("Monomer"));
    ASSERT_NE(created, nullptr);
    EXPECT_TRUE(created->IsA(Monomer::classType));
    EXPECT_TRUE(created->IsA(SubUnit::classType));
    // The class name reported at run time is not the registration name "Monomer".
    EXPECT_STREQ(created->GetClassName(), "XXMonomer");
}

TEST(Monomer, WeightOfEveryAtomBelowButPeriodicImages)
{
    Ethanal ethanal;
    // The extra oxygen is a periodic image, so the expected sum leaves it out. The sum still
    // includes both hydrogens, although they sit one level down inside group.
    new PeriodicImage(ethanal.monomer, "O");
    const float expected = Weight("C") + Weight("C") + Weight("O") + Weight("H") + Weight("H");
    EXPECT_FLOAT_EQ(ethanal.monomer->CalculateWeight(), expected);
    // The lower-case name still finds the "Monomer Weight" property, and its text is the weight
    // formatted to three decimals.
    EXPECT_EQ(ethanal.monomer->GetPropertyAsString("monomer weight"), NumberText::Format("%.3f", expected));
    const ObjectProperty property = ethanal.monomer->GetPropertyAsObjectProperty("Monomer Weight");
    EXPECT_EQ(property.GetName(), "Monomer Weight");
    EXPECT_TRUE(property.IsReadable());
    EXPECT_FALSE(property.IsWritable());
    ObjectProperty::Array properties;
    ethanal.monomer->GetProperties(properties);
    // The weight property comes after every other property the monomer lists.
    EXPECT_EQ(properties.back().GetName(), "Monomer Weight");
    // A write with an empty property name is refused.
    EXPECT_FALSE(ethanal.monomer->SetPropertyFromString("", "1"));
}

TEST(Monomer, BackboneMarksOnAtomChildren)
{
    Ethanal ethanal;
    OrdCollection marked;
    marked.Add(ethanal.carbon2);
    marked.Add(ethanal.carbon1);
    marked.Add(ethanal.hydrogen1);
    // The list holds carbon2 before carbon1, and it also holds hydrogen1, which is a grandchild of
    // the monomer rather than a child.
    ethanal.monomer->AssignBackboneAtoms(marked);
    // Twice: still one mark per atom.
    ethanal.monomer->AssignBackboneAtoms(marked);
    // Only the two carbons count, because hydrogen1 is not a direct child. The second assignment
    // adds nothing, so the count is 2 and not 4.
    EXPECT_EQ(ethanal.monomer->GetNumberBackboneAtoms(), 2);

    // Children in child order; the marked hydrogen is a grandchild.
    OrdCollection backbone;
    // The output list starts with oxygen in it. GetBackboneAtoms appends after it and returns only
    // how many atoms it appended, here 2, which makes the size 3.
    backbone.Add(ethanal.oxygen);
    EXPECT_EQ(ethanal.monomer->GetBackboneAtoms(backbone), 2);
    ASSERT_EQ(backbone.GetSize(), 3);
    // carbon1 comes before carbon2 even though carbon2 was marked first, which shows the result
    // follows child order.
    EXPECT_EQ(backbone.GetAt(1), ethanal.carbon1);
    EXPECT_EQ(backbone.GetAt(2), ethanal.carbon2);
    int32_t mark = 0;
    // The grandchild hydrogen still carries the "_Backbone" mark with value 1, even though the
    // count leaves it out.
    EXPECT_TRUE(ethanal.hydrogen1->GetProperty("_Backbone", mark));
    EXPECT_EQ(mark, 1);
    // After two assignments carbon1 holds exactly one user property, so the mark was not added
    // twice.
    ASSERT_NE(ethanal.carbon1->GetUserPropertyTable(), nullptr);
    EXPECT_EQ(ethanal.carbon1->GetUserPropertyTable()->GetNumProperties(), 1);
}
