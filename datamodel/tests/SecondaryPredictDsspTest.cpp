// The predictor against DSSP: per-residue letters that mkdssp assigned to the
// PDB files of tests/data/pdb (generate_dssp.sh), compared class by class.
// DSSP's definitions differ from the predictor's (its 3-10 helices and lone
// bridges, say), so the test asks for broad agreement over all the files: it
// fails when helices, strands or coil stop being recognised. The agreement of
// each file is printed.

#include "datamodel/molecule/AminoAcid.h"
#include "datamodel/molecule/AminoAcidChain.h"
#include "datamodel/objects/TreeRoot.h"
#include "tests/support/PdbChains.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// The macro has to expand to a string literal for this concatenation to compile.
const std::string dsspDataDir = ZYL_TEST_DATA_DIR "/pdb";

// One fixture row: chain id, residue number, insertion code (a space when there is none), and
// DSSP's letter.
struct DsspResidue {
    char chain;
    int number;
    char insertion;
    char letter;
};

// The fixture's rows by file, in file order.
std::map<std::string, std::vector<DsspResidue>> ReadDsspFixture()
{
    // The map is sorted by file name, so files are visited alphabetically. Rows inside a file keep
    // their file order.
    std::map<std::string, std::vector<DsspResidue>> rows;
    std::ifstream in(dsspDataDir + "/dssp-letters.txt");
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string file;
        DsspResidue row{};
        std::string chain, insertion, letter;
        // The fields are separated by whitespace. An insertion written as "-" becomes a space so
        // that it matches the key built from the PDB records.
        fields >> file >> chain >> row.number >> insertion >> letter;
        row.chain = chain[0];
        row.insertion = insertion == "-" ? ' ' : insertion[0];
        row.letter = letter[0];
        rows[file].push_back(row);
    }
    return rows;
}

enum Class { HelixClass, StrandClass, CoilClass };

// DSSP's three helix letters count as helix, E and B as strand, and every other letter, blank
// included, as coil.
Class DsspClass(char letter)
{
    if (letter == 'H' || letter == 'G' || letter == 'I')
        return HelixClass;
    if (letter == 'E' || letter == 'B')
        return StrandClass;
    return CoilClass;
}

// Only Helix and Sheet map to classes of their own. Turn and every other environment count as
// coil.
Class PredictedClass(AminoAcid::SecondaryStructure structure)
{
    if (structure == AminoAcid::Helix)
        return HelixClass;
    if (structure == AminoAcid::Sheet)
        return StrandClass;
    return CoilClass;
}

// Counts are indexed by the DSSP class: total counts the residues, and agreed counts those whose
// prediction matched.
struct Agreement {
    int agreed[3] = {0, 0, 0};
    int total[3] = {0, 0, 0};

    void Add(const Agreement& other)
    {
        for (int c = 0; c < 3; ++c) {
            agreed[c] += other.agreed[c];
            total[c] += other.total[c];
        }
    }

    // A class with no residues scores 1.0, so a set of files without strands does not fail the
    // strand threshold.
    double Fraction(Class c) const { return total[c] > 0 ? static_cast<double>(agreed[c]) / total[c] : 1.0; }
};

} // namespace

TEST(SecondaryPredictDssp, AgreesBroadlyWithDsspOnEveryFileItAccepts)
{
    const auto fixture = ReadDsspFixture();
    ASSERT_FALSE(fixture.empty());
    Agreement overall;
    for (const auto& [file, rows] : fixture) {
        SCOPED_TRACE(file);
        TreeRoot root;
        // Secondary structure is computed only for amino-acid chains before comparing.
        const PdbChains::Structure structure = PdbChains::ReadFile(dsspDataDir + "/" + file + ".pdb", root);
        for (Chain* chain : structure.chains)
            if (chain->IsA(AminoAcidChain::classType))
                static_cast<AminoAcidChain*>(chain)->CalcSecondaryStructure();

        // Keys are (chain, number, insertion). emplace keeps the first record when a key repeats.
        std::map<std::tuple<char, int, char>, const Residue*> byKey;
        for (const PdbChains::ResidueRecord& record : structure.residues)
            byKey.emplace(std::make_tuple(record.chainId, record.number, record.insertion), record.residue);

        Agreement agreement;
        for (const DsspResidue& row : rows) {
            auto found = byKey.find({row.chain, row.number, row.insertion});
            // Every fixture row has to name a residue that the reader produced.
            ASSERT_NE(found, byKey.end()) << row.chain << row.number << row.insertion;
            ASSERT_TRUE(found->second->IsA(AminoAcid::classType));
            const Class expected = DsspClass(row.letter);
            const Class predicted = PredictedClass(static_cast<const AminoAcid*>(found->second)->GetEnvironment());
            // Residues are counted under DSSP's class, so a predicted helix where DSSP has coil
            // lowers the coil fraction.
            ++agreement.total[expected];
            if (predicted == expected)
                ++agreement.agreed[expected];
        }
        std::cout << file << ": helix " << agreement.agreed[HelixClass] << "/" << agreement.total[HelixClass]
                  << ", strand " << agreement.agreed[StrandClass] << "/" << agreement.total[StrandClass]
                  << ", coil " << agreement.agreed[CoilClass] << "/" << agreement.total[CoilClass] << "\n";
        overall.Add(agreement);
    }
    // The thresholds apply to counts pooled over all files, not to each file.
    EXPECT_GE(overall.Fraction(HelixClass), 0.75);
    EXPECT_GE(overall.Fraction(StrandClass), 0.70);
    EXPECT_GE(overall.Fraction(CoilClass), 0.85);
}
