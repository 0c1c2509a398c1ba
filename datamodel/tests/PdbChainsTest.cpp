// The test helper that builds bonded chains from PDB ATOM records: chain and
// residue classes, the DNA names, the first model and alternate location.

#include "tests/support/PdbChains.h"

#include "datamodel/molecule/AminoAcid.h"
#include "datamodel/molecule/AminoAcidChain.h"
#include "datamodel/molecule/NucleicAcid.h"
#include "datamodel/molecule/NucleicAcidChain.h"
#include "datamodel/objects/TreeRoot.h"

#include <gtest/gtest.h>

#include <string>

using namespace Orlun_MolecularDataModel;

namespace {

const std::string chainsDataDir = ZYL_TEST_DATA_DIR "/pdb";

} // namespace

TEST(PdbChains, BuildsProteinAndNucleicAcidChainsOfTypedResidues)
{
    TreeRoot root;
    const PdbChains::Structure structure = PdbChains::ReadFile(chainsDataDir + "/1d66.pdb", root);
    ASSERT_EQ(structure.chains.size(), 4u);
    EXPECT_EQ(structure.atoms, 1707);
    const struct {
        const char* label;
        unsigned type;
        int residues;
    } chains[] = {{"D", NucleicAcidChain::classType, 19},
                  {"E", NucleicAcidChain::classType, 19},
                  {"A", AminoAcidChain::classType, 57},
                  {"B", AminoAcidChain::classType, 57}};
    for (size_t i = 0; i < 4; ++i) {
        const Chain* chain = structure.chains[i];
        EXPECT_EQ(chain->GetLabel(), chains[i].label);
        EXPECT_EQ(chain->GetClassType(), chains[i].type);
        EXPECT_EQ(chain->GetNumChildren(Residue::classType), chains[i].residues);
    }
    // DC reads as cytidine, and the nucleotide finds its sugar and base atoms.
    const PdbChains::ResidueRecord& first = structure.residues.front();
    EXPECT_EQ(first.name, "DC");
    ASSERT_TRUE(first.residue->IsA(NucleicAcid::classType));
    const auto* cytosine = static_cast<const NucleicAcid*>(first.residue);
    EXPECT_TRUE(cytosine->IsPyrimidine());
    EXPECT_NE(cytosine->GetC3Prime(), nullptr);
    // Bonded: the amide nitrogen of a residue inside a chain has its two
    // backbone neighbours.
    const auto* residue = static_cast<const AminoAcid*>(structure.chains[2]->GetChild(5));
    EXPECT_EQ(residue->GetAmideNitrogen()->GetNumBonds(), 2);
}

TEST(PdbChains, ReadsTheFirstModelAndTheFirstAlternateLocation)
{
    TreeRoot models;
    EXPECT_EQ(PdbChains::ReadFile(chainsDataDir + "/2jo4.pdb", models).atoms, 1108);
    TreeRoot alternates;
    EXPECT_EQ(PdbChains::ReadFile(chainsDataDir + "/1orc.pdb", alternates).atoms, 496);
}
