/*
 * Tests the amino and nucleic acid chain style commands. Gather checks that GetApplicableObjects
 * splits a selection into loose residues and whole chains, and that IsSuitable gives the same
 * answer. Schematic style goes only to whole chains. A colour lands on loose residues and a scheme
 * on whole chains. Display sizes outside the valid range are ignored, and a size given through
 * residues reaches their chain. SetInitialValues reads from chains or from residues, and sets
 * hints saying which. For nucleic chains, a colour clears the scheme and colours each nucleotide.
 */
#include "commands/CmdDisplayStyleAminoAcidChain.h"
#include "commands/CmdDisplayStyleNucleicAcidChain.h"
#include "commands/tests/CommandDocs.h"
#include "datamodel/molecule/AminoAcid.h"
#include "datamodel/molecule/AminoAcidChain.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/NucleicAcid.h"
#include "datamodel/molecule/NucleicAcidChain.h"
#include "datamodel/objects/ChildIterator.h"
#include "datamodel/objects/OrdCollection.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

std::vector<AminoAcid*> ResiduesOf(const AminoAcidChain* chain)
{
    return CommandDocs::Below<AminoAcid>(chain);
}

// What the command would apply to: loose residue and chain counts, and whether that split is
// suitable.
struct Gathered {
    int residues;
    int chains;
    bool suitable;
};

Gathered Gather(ChemDoc& doc)
{
    CmdDisplayStyleAminoAcidChain command;
    OrdCollection residues;
    OrdCollection chains;
    // Each call checks that IsSuitable agrees with the answer of GetApplicableObjects.
    const bool answer = command.GetApplicableObjects(*doc.GetTreeRoot(), residues, chains);
    EXPECT_EQ(command.IsSuitable(&doc), answer);
    return {residues.GetSize(), chains.GetSize(), answer};
}

} // namespace

TEST(ProteinStyle, SelectionShapes)
{
    std::unique_ptr<ChemDoc> doc = CommandDocs::Read("1d66.pdb");
    TreeRoot* root = doc->GetTreeRoot();
    const std::vector<AminoAcidChain*> chains = CommandDocs::Below<AminoAcidChain>(root);
    ASSERT_GE(chains.size(), 2u);
    const std::vector<AminoAcid*> first = ResiduesOf(chains[0]);
    const std::vector<AminoAcid*> second = ResiduesOf(chains[1]);
    ASSERT_GE(first.size(), 10u);

    const struct {
        const char* shape;
        void (*select)(TreeRoot*, const std::vector<AminoAcidChain*>&, const std::vector<AminoAcid*>&,
                       const std::vector<AminoAcid*>&);
        Gathered expected;
    } cases[] = {
        {"nothing", [](auto, auto&, auto&, auto&) {}, {0, static_cast<int>(chains.size()), true}},
        {"a whole chain", [](auto, auto& c, auto&, auto&) { c[0]->Select(true); }, {0, 1, true}},
        {"the whole tree", [](auto root, auto&, auto&, auto&) { root->Select(true); },
         {0, static_cast<int>(chains.size()), true}},
        {"5 residues", [](auto, auto&, auto& r, auto&) { for (int i = 0; i < 5; ++i) r[i]->Select(true); }, {5, 0, true}},
        {"3 residues", [](auto, auto&, auto& r, auto&) { for (int i = 0; i < 3; ++i) r[i]->Select(true); }, {3, 0, true}},
        {"2 residues", [](auto, auto&, auto& r, auto&) { for (int i = 0; i < 2; ++i) r[i]->Select(true); }, {2, 0, false}},
        {"a chain and another's residues",
         [](auto, auto& c, auto&, auto& s) {
             c[0]->Select(true);
             for (int i = 0; i < 3; ++i)
                 s[i]->Select(true);
         },
         {3, 1, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shape);
        // The selection is cleared first so no case inherits the previous one's.
        root->UnSelect(true);
        c.select(root, chains, first, second);
        const Gathered got = Gather(*doc);
        EXPECT_EQ(got.residues, c.expected.residues);
        EXPECT_EQ(got.chains, c.expected.chains);
        EXPECT_EQ(got.suitable, c.expected.suitable);
    }
}

TEST(ProteinStyle, LooseResiduesWithoutChains)
{
    // Residues with no chain follow the same threshold: 2 is not suitable, 3 is.
    for (const int count : {2, 3}) {
        ChemDoc doc;
        auto* molecule = new Molecule(doc.GetTreeRoot());
        for (int i = 0; i < count; ++i)
            new AminoAcid(molecule);
        const Gathered got = Gather(doc);
        EXPECT_EQ(got.residues, count);
        EXPECT_EQ(got.suitable, count > 2);
    }
}

TEST(ProteinStyle, SchematicGoesToWholeChainsOnly)
{
    std::unique_ptr<ChemDoc> doc = CommandDocs::Read("1orc.pdb");
    const std::vector<AminoAcidChain*> chains = CommandDocs::Below<AminoAcidChain>(doc->GetTreeRoot());
    ASSERT_FALSE(chains.empty());
    const std::vector<AminoAcid*> residues = ResiduesOf(chains[0]);
    CmdDisplayStyleAminoAcidChain command;
    // With half of a chain's residues selected, Schematic is refused but Tube is allowed.
    // Selecting every residue of the chain then makes Schematic allowed.
    for (size_t i = 0; i < residues.size() / 2; ++i)
        residues[i]->Select(false);
    EXPECT_FALSE(command.IsDisplayStyleSuitable(doc.get(), AminoAcidChain::Schematic));
    EXPECT_TRUE(command.IsDisplayStyleSuitable(doc.get(), AminoAcidChain::Tube));
    for (AminoAcid* residue : residues)
        residue->Select(false);
    EXPECT_TRUE(command.IsDisplayStyleSuitable(doc.get(), AminoAcidChain::Schematic));
}

TEST(ProteinStyle, ColourWinsOnResiduesAndSchemeOnChains)
{
    std::unique_ptr<ChemDoc> doc = CommandDocs::Read("1d66.pdb");
    const std::vector<AminoAcidChain*> chains = CommandDocs::Below<AminoAcidChain>(doc->GetTreeRoot());
    ASSERT_GE(chains.size(), 2u);
    const Color red(255, 0, 0);
    CmdDisplayStyleAminoAcidChain command;
    // The command holds both a red colour and the "Residue" scheme.
    command.SetColor(red);
    command.SetScheme("Residue");
    command.SetStyle(AminoAcidChain::Tube);

    // Loose residues: the colour, marked "Custom".
    const std::vector<AminoAcid*> residues = ResiduesOf(chains[0]);
    for (int i = 0; i < 5; ++i)
        residues[i]->Select(false);
    EXPECT_TRUE(command.Execute(doc.get()));
    EXPECT_EQ(residues[0]->GetColor(), red);
    EXPECT_EQ(residues[0]->GetColorScheme(), "Custom");
    EXPECT_EQ(residues[0]->GetDisplayStyle(), AminoAcidChain::Tube);
    // Residue 5 was not selected, so its style is unchanged.
    EXPECT_NE(residues[5]->GetDisplayStyle(), AminoAcidChain::Tube);

    // Whole chains: the scheme.
    doc->GetTreeRoot()->UnSelect(true);
    chains[1]->Select(true);
    EXPECT_TRUE(command.Execute(doc.get()));
    EXPECT_EQ(chains[1]->GetColorScheme(), "Residue");
    EXPECT_EQ(chains[1]->GetDisplayStyle(), AminoAcidChain::Tube);

    // "Custom" is no scheme: the chain takes the colour.
    command.SetScheme("Custom");
    EXPECT_TRUE(command.Execute(doc.get()));
    EXPECT_EQ(chains[1]->GetColor(), red);
    EXPECT_EQ(chains[1]->GetColorScheme(), "Custom");
}

TEST(ProteinStyle, DisplaySizes)
{
    std::unique_ptr<ChemDoc> doc = CommandDocs::Read("1orc.pdb");
    AminoAcidChain* chain = CommandDocs::Below<AminoAcidChain>(doc->GetTreeRoot()).at(0);
    const struct {
        double size;
        bool defined;
    } cases[] = {{5.0, false}, {0.05, false}, {0.1, true}, {4.0, true}, {2.5, true}};
    for (const auto& c : cases) {
        CmdDisplayStyleAminoAcidChain command;
        command.SetDisplaySize(c.size);
        EXPECT_EQ(command.IsDisplaySizeDefined(), c.defined) << c.size;
        EXPECT_EQ(command.ValidateDisplaySize(c.size), c.defined) << c.size;
        const float before = chain->GetDisplaySize();
        command.Execute(doc.get());
        EXPECT_FLOAT_EQ(chain->GetDisplaySize(), c.defined ? static_cast<float>(c.size) : before) << c.size;
    }
    // A size given through loose residues goes to their chain.
    CmdDisplayStyleAminoAcidChain command;
    command.SetDisplaySize(0.7);
    // Only the residues whose index is below 3 are selected; the size still goes to their chain.
    for (AminoAcid* residue : ResiduesOf(chain))
        if (residue->GetIndex() < 3)
            residue->Select(false);
    command.Execute(doc.get());
    EXPECT_FLOAT_EQ(chain->GetDisplaySize(), 0.7f);
}

TEST(ProteinStyle, InitialValuesFromChainsAndFromResidues)
{
    std::unique_ptr<ChemDoc> doc = CommandDocs::Read("1d66.pdb");
    const std::vector<AminoAcidChain*> chains = CommandDocs::Below<AminoAcidChain>(doc->GetTreeRoot());
    // Every chain gets the same style, scheme and size, so all three read back as defined from the
    // chains.
    for (AminoAcidChain* chain : chains) {
        chain->SetDisplayStyle(AminoAcidChain::RibbonFlat);
        chain->SetColorScheme("Residue");
        chain->SetDisplaySize(1.25f);
    }
    CmdDisplayStyleAminoAcidChain fromChains;
    fromChains.SetInitialValues(doc->GetTreeRoot());
    EXPECT_TRUE(fromChains.CheckHint(CmdDisplayStyleAminoAcidChain::readFromChains));
    EXPECT_TRUE(fromChains.CheckHint(CmdDisplayStyleAminoAcidChain::hasCAlpha));
    EXPECT_TRUE(fromChains.CheckHint(CmdDisplayStyleAminoAcidChain::hasN));
    EXPECT_TRUE(fromChains.IsStyleDefined());
    EXPECT_EQ(fromChains.GetStyle(), AminoAcidChain::RibbonFlat);
    EXPECT_TRUE(fromChains.IsSchemeDefined());
    EXPECT_EQ(fromChains.GetScheme(), "Residue");
    EXPECT_TRUE(fromChains.IsDisplaySizeDefined());
    EXPECT_DOUBLE_EQ(fromChains.GetDisplaySize(), 1.25);
    EXPECT_FALSE(fromChains.GetSchemeList().empty());

    const std::vector<AminoAcid*> residues = ResiduesOf(chains[0]);
    for (int i = 0; i < 4; ++i)
        residues[i]->Select(false);
    // One of the four selected residues differs in style, so reading from residues leaves the
    // style undefined. The size and the scheme still come through.
    residues[3]->SetDisplayStyle(AminoAcidChain::Tube);
    CmdDisplayStyleAminoAcidChain fromResidues;
    fromResidues.SetInitialValues(doc->GetTreeRoot());
    EXPECT_TRUE(fromResidues.CheckHint(CmdDisplayStyleAminoAcidChain::readFromResidues));
    EXPECT_FALSE(fromResidues.CheckHint(CmdDisplayStyleAminoAcidChain::readFromChains));
    EXPECT_FALSE(fromResidues.IsStyleDefined());
    EXPECT_TRUE(fromResidues.IsDisplaySizeDefined());
    EXPECT_EQ(fromResidues.GetScheme(), "Residue");
}

TEST(NucleicStyle, AColourClearsTheSchemeAndColoursEveryNucleotide)
{
    std::unique_ptr<ChemDoc> doc = CommandDocs::Read("1d66-old-names.pdb");
    const std::vector<NucleicAcidChain*> chains = CommandDocs::Below<NucleicAcidChain>(doc->GetTreeRoot());
    ASSERT_FALSE(chains.empty());
    CmdDisplayStyleNucleicAcidChain command;
    // A fresh nucleic command starts with the "Residue" scheme defined.
    EXPECT_TRUE(command.IsSchemeDefined());
    EXPECT_EQ(command.GetScheme(), "Residue");
    EXPECT_TRUE(command.IsSuitable(doc.get()));

    command.SetStyle(2);
    // The colour clears each chain's scheme to an empty name and colours every nucleotide blue.
    command.SetColor(Color(0, 0, 255));
    EXPECT_TRUE(command.Execute(doc.get()));
    for (NucleicAcidChain* chain : chains) {
        EXPECT_EQ(chain->GetDisplayStyle(), 2);
        EXPECT_EQ(chain->GetColorScheme(), "");
        for (const NucleicAcid* nucleotide : CommandDocs::Below<NucleicAcid>(chain))
            EXPECT_EQ(nucleotide->GetColor(), Color(0, 0, 255));
    }

    CmdDisplayStyleNucleicAcidChain byScheme;
    byScheme.SetScheme("Base Type");
    EXPECT_TRUE(byScheme.Execute(doc.get()));
    EXPECT_EQ(chains[0]->GetColorScheme(), "Base Type");

    // After the "Base Type" run, the chains share style 2 and that scheme, so no colour is
    // defined.
    CmdDisplayStyleNucleicAcidChain initial;
    initial.SetInitialValues(doc->GetTreeRoot());
    EXPECT_TRUE(initial.IsStyleDefined());
    EXPECT_EQ(initial.GetStyle(), 2);
    EXPECT_EQ(initial.GetScheme(), "Base Type");
    EXPECT_FALSE(initial.IsColorDefined());
    EXPECT_EQ(initial.GetSchemeList().front(), "Residue");
}

TEST(NucleicStyle, InitialValuesWithoutChains)
{
    ChemDoc doc;
    CmdDisplayStyleNucleicAcidChain command;
    // With no chains, the style is undefined, while white and "Residue" are set and the command is
    // unsuitable.
    command.SetInitialValues(doc.GetTreeRoot());
    EXPECT_FALSE(command.IsStyleDefined());
    EXPECT_TRUE(command.IsColorDefined());
    EXPECT_EQ(command.GetColor(), Color(255, 255, 255));
    EXPECT_EQ(command.GetScheme(), "Residue");
    EXPECT_FALSE(command.IsSuitable(&doc));
}
