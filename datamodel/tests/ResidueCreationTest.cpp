// Chains and residues created by the residue pool from residue names and
// one-letter codes.

#include "datamodel/molecule/AminoAcid.h"
#include "datamodel/molecule/AminoAcidChain.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/NucleicAcid.h"
#include "datamodel/molecule/NucleicAcidChain.h"
#include "datamodel/molecule/ResiduePool.h"
#include "datamodel/objects/TreeRoot.h"

#include <gtest/gtest.h>

#include <string>

using namespace Orlun_MolecularDataModel;

namespace {

// Every test reaches the one pool through GetResiduePool and dereferences the pointer without
// checking it for null.
ResiduePool& CreationPool()
{
    return *ResiduePool::GetResiduePool();
}

} // namespace

// CreateChain picks the chain class from the kind of residue the name matches: amino-acid names
// give AminoAcidChain, nucleotide names give NucleicAcidChain, and names that match no template
// give a plain Chain. In every case the chain is parented to the molecule passed in.
TEST(ResidueCreation, ChainClassFollowsTheKindOfTheName)
{
    TreeRoot root;
    auto* molecule = new Molecule(&root);
    // "ala" gets a plain Chain while "ALA" does not, so the name match is case-sensitive. A null
    // name is accepted and also gives a plain Chain.
    const struct {
        const char* name;
        unsigned classType;
    } cases[] = {
        {"ALA", AminoAcidChain::classType}, {"PCA", AminoAcidChain::classType}, {"A", NucleicAcidChain::classType},
        {"7MG", NucleicAcidChain::classType}, {"HOH", Chain::classType},          {"ala", Chain::classType},
        {nullptr, Chain::classType},
    };
    for (const auto& c : cases) {
        const Chain* chain = CreationPool().CreateChain(molecule, c.name);
        ASSERT_NE(chain, nullptr);
        // The name is streamed so a failure shows which case broke, with null printed as "null"
        // because streaming a null char pointer is undefined.
        EXPECT_EQ(chain->GetClassType(), c.classType) << (c.name != nullptr ? c.name : "null");
        EXPECT_EQ(chain->GetParent(), molecule);
    }
}

// A known name decides the residue class whatever the parent is, so TRP under a nucleic chain is
// still an AminoAcid and G3' under a protein chain a NucleicAcid. An unknown or null name takes
// its class from the parent: AminoAcidChain gives AminoAcid, NucleicAcidChain gives NucleicAcid,
// and a plain Chain or Molecule gives Residue.
TEST(ResidueCreation, ResidueClassFollowsTheNameElseTheParent)
{
    TreeRoot root;
    auto* molecule = new Molecule(&root);
    auto* protein = new AminoAcidChain(molecule);
    auto* nucleic = new NucleicAcidChain(molecule);
    auto* plain = new Chain(molecule);
    const struct {
        Object* parent;
        const char* name;
        unsigned classType;
        const char* pdbName;
    } cases[] = {
        {molecule, "XYZ", Residue::classType, "UNK"},      {protein, "XYZ", AminoAcid::classType, "UNK"},
        {nucleic, "HOH", NucleicAcid::classType, "UNK"},   {plain, "HOH", Residue::classType, "UNK"},
        {molecule, "TRP", AminoAcid::classType, "TRP"},    {nucleic, "TRP", AminoAcid::classType, "TRP"},
        {protein, "G3'", NucleicAcid::classType, "G3'"},   {nucleic, "A", NucleicAcid::classType, "A"},
        {molecule, nullptr, Residue::classType, "UNK"},
    };
    for (const auto& c : cases) {
        const Residue* residue = CreationPool().CreateResidue(c.parent, c.name);
        const std::string name = c.name != nullptr ? c.name : "null";
        ASSERT_NE(residue, nullptr);
        EXPECT_EQ(residue->GetClassType(), c.classType) << name;
        EXPECT_EQ(residue->GetParent(), c.parent) << name;
        // The PDB name is the template's, not the one passed in, so XYZ, HOH and null all read
        // back as "UNK".
        EXPECT_EQ(residue->GetPDBName(), c.pdbName) << name;
        // Typed by name, the residue takes the template colour.
        EXPECT_EQ(residue->GetColor(), residue->GetResidueColor()) << name;
    }
}

// CreateAminoAcid and CreateNucleicAcid match a one-letter name against symbols of their own kind
// only, ignoring case ("x", "w", "g"). That is why "U" gives UNK (type 0) as an amino acid but U3'
// (type 25) as a nucleotide. Unlike creation by name, the colour stays White rather than taking
// the template's colour.
TEST(ResidueCreation, OneLetterCodesTypeByKindAndKeepTheColour)
{
    TreeRoot root;
    auto* protein = new AminoAcidChain(&root);
    auto* nucleic = new NucleicAcidChain(&root);
    const struct {
        bool aminoAcid;
        const char* name;
        int type;
        const char* pdbName;
    } cases[] = {
        // Acetyl comes first of the three amino-acid templates coded X.
        {true, "X", 27, "ACE"},
        {true, "x", 27, "ACE"},
        {true, "w", 18, "TRP"},
        {true, "A", 1, "ALA"},
        {true, "U", 0, "UNK"},
        {true, "?", 0, "UNK"},
        // The plain nucleotides, each by the first template of its type in the
        // map's order, never the modified ones sharing the code (5MC, 7MG, H2U).
        {false, "A", 21, "A5'"},
        {false, "C", 24, "C3'"},
        {false, "g", 22, "G3'"},
        {false, "T", 23, "T5'"},
        {false, "U", 25, "U3'"},
        {false, "W", 0, "UNK"},
    };
    for (const auto& c : cases) {
        // The cast gives both arms of the conditional one pointer type, since CreateAminoAcid
        // returns an AminoAcid pointer.
        Residue* residue = c.aminoAcid ? static_cast<Residue*>(CreationPool().CreateAminoAcid(protein, c.name))
                                       : CreationPool().CreateNucleicAcid(nucleic, c.name);
        // Both sides are cast to Object pointers so the expected parent is one type whichever
        // chain was used.
        EXPECT_EQ(residue->GetParent(), c.aminoAcid ? static_cast<Object*>(protein) : nucleic);
        EXPECT_EQ(residue->GetType(), c.type) << c.name;
        EXPECT_EQ(residue->GetPDBName(), c.pdbName) << c.name;
        EXPECT_EQ(residue->GetColor(), Color::White()) << c.name;
    }
}

// Names longer than one letter are looked up whole, and the residue takes the template colour,
// e.g. ALA gives (200, 200, 200) and A3' gives (255, 0, 0).
TEST(ResidueCreation, LongerNamesTypeByName)
{
    TreeRoot root;
    auto* protein = new AminoAcidChain(&root);
    auto* nucleic = new NucleicAcidChain(&root);
    const AminoAcid* alanine = CreationPool().CreateAminoAcid(protein, "ALA");
    EXPECT_EQ(alanine->GetPDBName(), "ALA");
    EXPECT_EQ(alanine->GetColor(), Color(200, 200, 200));
    // An empty name and a null name both fall back to the UNK template instead of failing.
    EXPECT_EQ(CreationPool().CreateAminoAcid(protein, "")->GetPDBName(), "UNK");
    EXPECT_EQ(CreationPool().CreateAminoAcid(protein, nullptr)->GetPDBName(), "UNK");
    const NucleicAcid* adenosine = CreationPool().CreateNucleicAcid(nucleic, "A3'");
    EXPECT_EQ(adenosine->GetPDBName(), "A3'");
    EXPECT_EQ(adenosine->GetColor(), Color(255, 0, 0));
    // By name the nucleotide "A" is its own template; by code it is the first
    // adenosine template in the map's order.
    EXPECT_EQ(CreationPool().CreateResidue(nucleic, "A")->GetPDBName(), "A");
    EXPECT_EQ(CreationPool().CreateNucleicAcid(nucleic, "A")->GetPDBName(), "A5'");
}
