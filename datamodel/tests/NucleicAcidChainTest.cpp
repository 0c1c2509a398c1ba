// Nucleic-acid chains: their schemes, copies and stored forms.

#include "datamodel/molecule/NucleicAcidChain.h"

#include "StoredFormsSupport.h"

#include "datamodel/molecule/NucleicAcid.h"
#include "datamodel/objects/TreeRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Adenine, cytosine, thymine, uracil, guanine and a methylated adenosine,
// and an object of another kind.
NucleicAcidChain* NewChain(Object& parent)
{
    // The six type names cover purines, pyrimidines and one modified nucleotide. The trailing
    // plain object has colour (1, 1, 1), which shows whether a scheme recolours children that are
    // not nucleotides.
    auto* chain = new NucleicAcidChain(&parent);
    for (const char* name : {"ADE", "C", "T5'", "URD", "G3'", "1MA"})
        (new NucleicAcid(chain))->SetType(name);
    (new Object(chain))->SetColor(Color(1, 1, 1));
    return chain;
}

std::vector<Color> Colors(const NucleicAcidChain& chain)
{
    std::vector<Color> colors;
    // Takes every child, including the plain object, so its colour is checked too.
    for (int i = 0; i < chain.GetNumChildren(); ++i)
        colors.push_back(chain.GetChild(i)->GetColor());
    return colors;
}

} // namespace

TEST(NucleicAcidChain, OffersResidueAndBaseTypeThenTheNucleotidesSchemes)
{
    NucleicAcidChain chain;
    std::vector<std::string> schemes;
    // Exactly two names come back, and the return value equals the list's size.
    EXPECT_EQ(chain.GetColorSchemes(schemes), 2);
    EXPECT_EQ(schemes, (std::vector<std::string>{"Residue", "Base Type"}));
}

TEST(NucleicAcidChain, ColoursPurinesRedAndPyrimidinesBlueByBaseType)
{
    TreeRoot root;
    NucleicAcidChain* chain = NewChain(root);
    // Scheme names match without regard to case, and GetColorScheme returns the name as it was
    // set.
    chain->SetColorScheme("BASE TYPE");
    EXPECT_EQ(chain->GetColorScheme(), "BASE TYPE");
    const Color red = Color::Red();
    const Color blue = Color::Blue();
    // Purines are red and pyrimidines blue. The methylated adenosine gets white, and the plain
    // object keeps (1, 1, 1).
    EXPECT_EQ(Colors(*chain), (std::vector<Color>{red, blue, blue, blue, red, Color::White(), Color(1, 1, 1)}));
    chain->SetColorScheme("residue");
    // The residue scheme gives the methylated adenosine the same colour as adenine, and it leaves
    // the chain's own colour white.
    EXPECT_EQ(Colors(*chain), (std::vector<Color>{Color(255, 0, 0), Color(255, 0, 255), Color(0, 255, 255),
                                                  Color(146, 0, 146), Color(0, 255, 0), Color(255, 0, 0),
                                                  Color(1, 1, 1)}));
    EXPECT_EQ(chain->GetColor(), Color::White());
}

// Any other scheme colours the chain itself, and the nucleotides take its colour.
TEST(NucleicAcidChain, GivesItsOwnSchemeColourToItsNucleotides)
{
    TreeRoot root;
    // The first chain is created only so that the chain under test is the second nucleic-acid
    // chain under root. That chain gets (0, 255, 255).
    new NucleicAcidChain(&root);
    NucleicAcidChain* chain = NewChain(root);
    chain->SetColorScheme("NucleicAcidChain");
    const Color second(0, 255, 255);
    EXPECT_EQ(chain->GetColor(), second);
    std::vector<Color> expected(6, second);
    expected.push_back(Color(1, 1, 1));
    EXPECT_EQ(Colors(*chain), expected);
    chain->SetColor(Color(7, 7, 7));
    // Clearing the scheme records an empty name but does not repaint the nucleotides: they keep
    // the earlier scheme colour, not the chain's new (7, 7, 7).
    chain->SetColorScheme("");
    EXPECT_EQ(chain->GetColorScheme(), "");
    EXPECT_EQ(chain->GetChild(0)->GetColor(), second);
}

TEST(NucleicAcidChain, CopiesAndStoredFormsKeepTheSchemeName)
{
    auto root = std::make_unique<Object>();
    NucleicAcidChain* chain = NewChain(*root);
    chain->SetColorScheme("Base Type");
    chain->SetDisplayStyle(2);
    // The tree copy and both read-back chains are checked alike: the scheme name as set, style 2
    // and all seven children.
    const std::unique_ptr<Object> copy(chain->TreeCopy());
    const StoredFormsTest::ReadBack read(*root);
    std::vector<Object*> backs = read.FirstChildren();
    ASSERT_EQ(backs.size(), 2u);
    backs.push_back(copy.get());
    for (const Object* back : backs) {
        ASSERT_TRUE(back->IsA(NucleicAcidChain::classType));
        EXPECT_EQ(back->GetColorScheme(), "Base Type");
        EXPECT_EQ(back->GetDisplayStyle(), 2);
        EXPECT_EQ(back->GetNumChildren(), 7);
    }
}

// Object schema 1 stored no scheme name.
TEST(NucleicAcidChain, ReadsNoSchemeNameFromObjectSchemaOne)
{
    NucleicAcidChain chain;
    chain.SetColorScheme("Base Type");
    // Stores at object schema 1, then cuts the last 1 + 9 = 10 bytes, which are the scheme name's
    // text and the byte before it. The result has the shape of a schema-1 record.
    ArchiveBytes::Bytes bytes = ArchiveBytes::Store([&](CArchive& ar) { chain.Serialize(ar); }, 1);
    bytes.resize(bytes.size() - 1 - std::string("Base Type").size());
    NucleicAcidChain back;
    // Loading at schema 1 must read no scheme name, so it uses up the shortened bytes exactly
    // (returns 0) and leaves the scheme empty.
    EXPECT_EQ(ArchiveBytes::Load(bytes, [&](CArchive& ar) { back.Serialize(ar); }, 1), 0u);
    EXPECT_EQ(back.GetColorScheme(), "");
}
