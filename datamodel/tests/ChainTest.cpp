// Plain chains: the properties they offer, copies and stored forms.

#include "datamodel/molecule/Chain.h"

#include "StoredFormsSupport.h"

#include "datamodel/molecule/Residue.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Orlun_MolecularDataModel;

namespace {

// Opens the protected setter to the test, so the flag can be set on a plain chain.
class FlaggedChain : public Chain {
public:
    using Chain::SetSecondaryStructureDefined;
};

} // namespace

TEST(Chain, OffersNoPosition)
{
    Object root;
    auto* chain = new Chain(&root);
    ObjectProperty::Array properties;
    // A chain offers four properties, and none of them is XYZ. Asking for XYZ by name gives a
    // property with an empty name.
    EXPECT_EQ(chain->GetProperties(properties), 4);
    for (const ObjectProperty& property : properties)
        EXPECT_NE(property.GetName(), "XYZ");
    EXPECT_EQ(chain->GetPropertyAsObjectProperty("XYZ").GetName(), "");
    EXPECT_EQ(chain->GetPropertyAsObjectProperty("Name").GetName(), "Name");
}

// Copies lose nothing: the flag too.
TEST(Chain, CopyKeepsTheSecondaryStructureFlag)
{
    FlaggedChain chain;
    EXPECT_FALSE(chain.GetSecondaryStructureDefined());
    chain.SetSecondaryStructureDefined(true);
    // Copy returns a new object that the unique_ptr owns; the cast is only there to read the flag
    // back.
    const std::unique_ptr<Base> copy(chain.Copy());
    EXPECT_TRUE(static_cast<const Chain&>(*copy).GetSecondaryStructureDefined());
}

TEST(Chain, StoredFormsKeepLabelColourStyleAndChildren)
{
    auto root = std::make_unique<Object>();
    auto* chain = new Chain(root.get());
    chain->SetLabel("B");
    chain->SetColor(Color(3, 4, 5));
    chain->SetDisplayStyle(2);
    (new Residue(chain))->SetType("HOH");
    const StoredFormsTest::ReadBack back(*root);
    // ReadBack gives one root per stored form. The test expects two and checks the chain under
    // each.
    ASSERT_EQ(back.Roots().size(), 2u);
    for (const Object* read : back.FirstChildren()) {
        ASSERT_TRUE(read->IsA(Chain::classType));
        EXPECT_EQ(read->GetLabel(), "B");
        EXPECT_EQ(read->GetColor(), Color(3, 4, 5));
        EXPECT_EQ(read->GetDisplayStyle(), 2);
        ASSERT_EQ(read->GetNumChildren(), 1);
        // The residue was given type HOH, yet the test expects its read-back PDB name to be UNK.
        EXPECT_EQ(static_cast<const Residue*>(read->GetChild(0))->GetPDBName(), "UNK");
    }
}
