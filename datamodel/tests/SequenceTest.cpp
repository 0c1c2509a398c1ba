// Protein and nucleic-acid sequence objects: the one-letter text, counts and
// residues by index of the molecule they are placed below, their properties,
// and the sequences of real files against Biopython's.

#include "datamodel/molecule/AminoAcid.h"
#include "datamodel/molecule/AminoAcidChain.h"
#include "datamodel/molecule/DNASequence.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/NucleicAcid.h"
#include "datamodel/molecule/NucleicAcidChain.h"
#include "datamodel/molecule/ProteinSequence.h"
#include "datamodel/molecule/ResiduePool.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "tests/support/PdbChains.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

const std::string sequenceDataDir = ZYL_TEST_DATA_DIR "/pdb";

// The shared pool creates residues typed from their PDB names.
ResiduePool& SequencePool()
{
    return *ResiduePool::GetResiduePool();
}

// Residues are created in the given order under the chain. The last one is returned, or nullptr
// for an empty list.
Residue* AddResidues(Object* chain, std::initializer_list<const char*> names)
{
    Residue* last = nullptr;
    for (const char* name : names)
        last = SequencePool().CreateResidue(chain, name);
    return last;
}

// Chains A (ALA, GLY, SER) and B (TRP), and a water outside them.
struct Protein {
    TreeRoot root;
    Molecule* molecule = new Molecule(&root);
    AminoAcidChain* chainA = new AminoAcidChain(molecule);
    AminoAcidChain* chainB = new AminoAcidChain(molecule);
    Residue* tryptophan = nullptr;
    ProteinSequence* sequence = nullptr;

    Protein()
    {
        AddResidues(chainA, {"ALA", "GLY", "SER"});
        tryptophan = AddResidues(chainB, {"TRP"});
        SequencePool().CreateResidue(molecule, "HOH");
        // The sequence is a child of the molecule and is added after the residues.
        sequence = new ProteinSequence(molecule);
    }
};

} // namespace

TEST(ProteinSequence, ReadsTheChainsOfItsMolecule)
{
    Protein protein;
    ProteinSequence& sequence = *protein.sequence;
    // The water adds nothing: four residues, one letter each.
    EXPECT_EQ(sequence.GetSequence(), "AGSW");
    EXPECT_EQ(sequence.GetNumberOfResidues(), 4);
    // Indices start at 1: 1 is chain A's first residue and 4 is the tryptophan. Both 0 and 5 give
    // nullptr.
    EXPECT_EQ(sequence.GetResidue(1), protein.chainA->GetChild(0));
    EXPECT_EQ(sequence.GetResidue(4), protein.tryptophan);
    EXPECT_EQ(sequence.GetResidue(5), nullptr);
    EXPECT_EQ(sequence.GetResidue(0), nullptr);
    OrdCollection residues;
    EXPECT_EQ(sequence.GetResidues(residues), 4);
    EXPECT_EQ(residues.GetAt(3), protein.tryptophan);

    // Found afresh: a residue added later is read, from anywhere below the
    // molecule.
    auto* holder = new Object(protein.molecule);
    auto* placed = new ProteinSequence(holder);
    AddResidues(protein.chainB, {"ACE"});
    EXPECT_EQ(placed->GetSequence(), "AGSWX");
}

// A LYS directly under the molecule raises the count to 5, yet it is missing from the text and
// GetResidue(5) returns nullptr.
TEST(ProteinSequence, CountsAminoAcidsOutsideChainsButReadsOnlyChains)
{
    Protein protein;
    SequencePool().CreateResidue(protein.molecule, "LYS");
    EXPECT_EQ(protein.sequence->GetSequence(), "AGSW");
    EXPECT_EQ(protein.sequence->GetNumberOfResidues(), 5);
    EXPECT_EQ(protein.sequence->GetResidue(5), nullptr);
}

// SetParentAt inserts at index 1 of chain A. The empty symbol adds no letter, but the residue is
// counted and becomes index 2.
TEST(ProteinSequence, UntypedResidueIsLeftOut)
{
    Protein protein;
    // A residue that no template typed has no symbol.
    auto* untyped = new AminoAcid;
    untyped->SetParentAt(protein.chainA, 1);
    EXPECT_EQ(untyped->GetSymbol(), "");
    EXPECT_EQ(protein.sequence->GetSequence(), "AGSW");
    EXPECT_EQ(protein.sequence->GetNumberOfResidues(), 5);
    EXPECT_EQ(protein.sequence->GetResidue(2), untyped);
}

// Lookup ignores case, but the property reports its own spelling, "Sequence". The sequence's two
// properties follow Object's.
TEST(ProteinSequence, Properties)
{
    Protein protein;
    ProteinSequence& sequence = *protein.sequence;
    EXPECT_EQ(sequence.GetPropertyAsString("number of residues"), "4");
    EXPECT_EQ(sequence.GetPropertyAsString("SEQUENCE"), "AGSW");
    EXPECT_EQ(sequence.GetPropertyAsString(""), "");
    const ObjectProperty property = sequence.GetPropertyAsObjectProperty("sequence");
    EXPECT_EQ(property.GetName(), "Sequence");
    EXPECT_EQ(property.GetStringValue(), "AGSW");
    EXPECT_TRUE(property.IsReadable());
    EXPECT_FALSE(property.IsWritable());

    ObjectProperty::Array properties;
    ObjectProperty::Array objectProperties;
    const int count = sequence.GetProperties(properties);
    const int objectCount = sequence.Object::GetProperties(objectProperties);
    ASSERT_EQ(count, objectCount + 2);
    EXPECT_EQ(properties[static_cast<size_t>(objectCount)].GetName(), "Number of Residues");
    EXPECT_EQ(properties[static_cast<size_t>(objectCount) + 1].GetStringValue(), "AGSW");

    // Sequence cannot be written and the text is unchanged. Name falls through to Object and sets
    // the label.
    EXPECT_FALSE(sequence.SetPropertyFromString("Sequence", "WWW"));
    EXPECT_FALSE(sequence.SetPropertyFromString("", "WWW"));
    EXPECT_EQ(sequence.GetSequence(), "AGSW");
    EXPECT_TRUE(sequence.SetPropertyFromString("Name", "Chains"));
    EXPECT_EQ(sequence.GetLabel(), "Chains");
}

// The sequence's parent is a TreeRoot with no Molecule above it, so it reads nothing, not even the
// chain beside it.
TEST(ProteinSequence, WithoutMoleculeIsEmpty)
{
    TreeRoot root;
    auto* chain = new AminoAcidChain(&root);
    AddResidues(chain, {"ALA"});
    ProteinSequence& sequence = *new ProteinSequence(&root);
    EXPECT_EQ(sequence.GetSequence(), "");
    EXPECT_EQ(sequence.GetNumberOfResidues(), 0);
    EXPECT_EQ(sequence.GetResidue(1), nullptr);
    OrdCollection residues;
    EXPECT_EQ(sequence.GetResidues(residues), 0);
    EXPECT_EQ(sequence.GetPropertyAsString("Number of Residues"), "0");
}

// ADE, C and G3' give "ACG". The amino-acid chain contributes nothing.
TEST(DNASequence, ReadsTheNucleicAcidChains)
{
    TreeRoot root;
    auto* molecule = new Molecule(&root);
    auto* chain = new NucleicAcidChain(molecule);
    AddResidues(chain, {"ADE", "C", "G3'"});
    // Outside the chains: counted and indexed, but not in the text.
    Residue* loose = SequencePool().CreateResidue(molecule, "T");
    new AminoAcidChain(molecule);
    auto* sequence = new DNASequence(molecule);
    EXPECT_EQ(sequence->GetSequence(), "ACG");
    EXPECT_EQ(sequence->GetNumberOfResidues(), 4);
    EXPECT_EQ(sequence->GetResidue(1), chain->GetChild(0));
    // Unlike the protein sequence, this residue outside the chains is reachable by index, as 4.
    EXPECT_EQ(sequence->GetResidue(4), loose);
    EXPECT_EQ(sequence->GetResidue(5), nullptr);
    EXPECT_EQ(sequence->GetResidue(0), nullptr);
    EXPECT_EQ(sequence->GetPropertyAsString("Number of Bases"), "4");
    EXPECT_EQ(sequence->GetPropertyAsString("Sequence"), "ACG");
    EXPECT_FALSE(sequence->SetPropertyFromString("sequence", "A"));
    ObjectProperty::Array properties;
    sequence->GetProperties(properties);
    // "Number of Bases" is the second-to-last property, just before Sequence.
    EXPECT_EQ(properties[properties.size() - 2].GetName(), "Number of Bases");
}

namespace {

struct ChainSequence {
    std::string chain;
    int residues = 0;
    std::string sequence;
};

// File name to its chains, in file order.
std::map<std::string, std::vector<ChainSequence>> ReadBiopythonSequences()
{
    std::map<std::string, std::vector<ChainSequence>> files;
    std::ifstream in(sequenceDataDir + "/sequences.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string file;
        ChainSequence chain;
        fields >> file >> chain.chain >> chain.residues >> chain.sequence;
        files[file].push_back(chain);
    }
    return files;
}

} // namespace

// Exactly three files are expected. Chains are compared in reader order against the fixture's
// rows.
TEST(ProteinSequence, SequencesOfRealFilesAsBiopythonReadsThem)
{
    const auto files = ReadBiopythonSequences();
    ASSERT_EQ(files.size(), 3u);
    for (const auto& [file, chains] : files) {
        SCOPED_TRACE(file);
        TreeRoot root;
        auto* molecule = new Molecule(&root);
        auto* sequence = new ProteinSequence(molecule);
        // The sequence exists before the file is read, yet it sees every residue read afterwards.
        const PdbChains::Structure structure = PdbChains::ReadFile(sequenceDataDir + "/" + file, *molecule);
        ASSERT_EQ(structure.chains.size(), chains.size());
        std::string expected;
        int residues = 0;
        for (size_t i = 0; i < chains.size(); ++i) {
            EXPECT_EQ(structure.chains[i]->GetLabel(), chains[i].chain);
            EXPECT_EQ(structure.chains[i]->GetNumChildren(AminoAcid::classType), chains[i].residues);
            expected += chains[i].sequence;
            residues += chains[i].residues;
        }
        EXPECT_EQ(sequence->GetSequence(), expected);
        EXPECT_EQ(sequence->GetNumberOfResidues(), residues);
        // The last index equals the total count and has to be the last residue record the reader
        // produced.
        EXPECT_EQ(sequence->GetResidue(residues), structure.residues.back().residue);
    }
}
