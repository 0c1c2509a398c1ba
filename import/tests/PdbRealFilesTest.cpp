// Every real PDB file, read once: against what gemmi reads from it
// (data/pdb-gemmi.txt, written by data/generate_pdb_gemmi.py) per model the
// atoms, the residues, the coordinate sums, the serials, the atoms per chain
// identifier and per element; then written and read back with every atom's
// name, element, serial, residue, chain, position, occupancy and B intact.

#include "datamodel/molecule/Chain.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/Residue.h"
#include "import/formats/PdbFields.h"
#include "import/tests/PdbTestFiles.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>

namespace Orlun_MolecularDataModel {

namespace {

using namespace PdbTestFiles;

// One model's tallies, filled either from the fixture or by Count from a read molecule, so that
// the test compares them field by field; chains and elements are std::map, so two tallies are
// equal whatever order the atoms came in.
struct ModelCounts {
    int atoms = 0;
    int residues = 0;
    double sum[3] = {0.0, 0.0, 0.0};
    int firstSerial = 0;
    int lastSerial = 0;
    // 64 bits because a large model overflows int: 100,000 atoms numbered 1 to 100,000 already sum
    // to about 5,000,050,000.
    int64_t serialSum = 0;
    std::map<std::string, int> chains;
    std::map<std::string, int> elements;
};

using FileCounts = std::map<std::string, std::vector<ModelCounts>>;

// Reads the fixture line by line by its first word: "file" starts a file's model list, "model"
// appends a model, and "serials", "chain" and "element" fill in the latest model. A "model" line
// must follow a "file" line, and the other three must follow a "model" line.
FileCounts ReadPdbFixture()
{
    FileCounts files;
    std::ifstream in(ZYL_TEST_DATA_DIR "/pdb-gemmi.txt");
    std::vector<ModelCounts>* models = nullptr;
    for (std::string line; std::getline(in, line);) {
        std::istringstream words(line);
        std::string kind;
        words >> kind;
        if (kind == "file") {
            std::string name;
            words >> name;
            // A pointer into the map stays valid as later files are added, since std::map never
            // moves its elements on insertion.
            models = &files[name];
        } else if (kind == "model") {
            ModelCounts model;
            std::string word;
            int index = 0;
            // Each word read into word is the label between two numbers; only the numbers are
            // kept.
            words >> index >> word >> model.atoms >> word >> model.residues >> word >> model.sum[0] >> model.sum[1] >>
                model.sum[2];
            models->push_back(model);
        } else if (kind == "serials") {
            words >> models->back().firstSerial >> models->back().lastSerial >> models->back().serialSum;
        } else if (kind == "chain" || kind == "element") {
            std::string name;
            int count = 0;
            words >> name >> count;
            (kind == "chain" ? models->back().chains : models->back().elements)[name] = count;
        }
    }
    return files;
}

// The chain identifier an atom was read with: a water's own (blank when it
// has none), else its chain's.
std::string ChainIdentifier(const Atom3d& atom)
{
    // The atom's parent is taken to be its residue, and the residue's parent its chain or another
    // group; only a Chain's label counts as a chain identifier.
    const auto* residue = static_cast<const Object*>(atom.GetParent());
    const std::string own = residue->GetPropertyAsString("Chain ID");
    if (!own.empty())
        return own;
    const auto* chain = static_cast<const Object*>(residue->GetParent());
    const std::string label = chain->IsA(Chain::classType) ? chain->GetLabel() : std::string();
    // A blank identifier or a Water group becomes "-", since the fixture is read with >> and
    // cannot hold an empty name as a map key.
    return label.empty() || label == "Water" ? "-" : label;
}

ModelCounts Count(const Molecule& molecule)
{
    ModelCounts counts;
    // Residues are counted over the whole molecule tree, separately from the atom walk below.
    counts.residues = static_cast<int>(All<Residue>(&molecule).size());
    for (const Atom3d* atom : All<Atom3d>(&molecule)) {
        // The walk's first atom gives firstSerial and its last overwrites lastSerial, so both
        // depend on the order in which All returns atoms.
        if (counts.atoms++ == 0)
            counts.firstSerial = atom->GetID();
        counts.lastSerial = atom->GetID();
        counts.serialSum += atom->GetID();
        const Point3d position = atom->GetXYZ();
        counts.sum[0] += position.GetX();
        counts.sum[1] += position.GetY();
        counts.sum[2] += position.GetZ();
        ++counts.chains[ChainIdentifier(*atom)];
        ++counts.elements[atom->GetElementSymbol()];
    }
    return counts;
}

// What an atom was read with.
struct AtomRecord {
    std::string name;
    int element;
    int serial;
    int residueNumber;
    std::string residueName;
    std::string chain;
    Point3d position;
    float occupancy;
    float bFactor;
};

// Collects what must survive a write and a read. A blank chain identifier falls back to the first
// letter of the chain's label. A residue of type 0 takes its name from its label, cut to four
// characters: "TIP32710" with number 10000 gives "TIP3".
AtomRecord RecordOf(const Atom3d& atom)
{
    const auto* residue = static_cast<const Residue*>(atom.GetParent());
    const auto* chain = static_cast<const Object*>(residue->GetParent());
    std::string chainId = residue->GetPropertyAsString("Chain ID");
    if (chainId.empty())
        chainId = chain->GetLabel().substr(0, 1);
    const std::string residueName =
        residue->GetType() != 0 ? residue->GetPDBName()
                                : PdbFields::SplitResidueLabel(residue->GetLabel(), residue->GetID()).first.substr(0, 4);
    // Both records start from these values, so an atom that carries neither property still
    // compares equal after the round trip.
    float occupancy = 1.0f;
    float bFactor = 0.0f;
    atom.GetProperty("Occupancy", occupancy);
    atom.GetProperty("B-factor", bFactor);
    return {atom.GetLabel(), atom.GetAtomicNumber(), atom.GetID(),  residue->GetID(), residueName,
            chainId,         atom.GetXYZ(),          occupancy,     bFactor};
}

// The reader without the rings and charges that every importer computes
// after reading: they change nothing compared here, and under the sanitizers
// they would take as long again on the largest files.
class RecordsOnlyPDB : public ImportPDB {
public:
    void PostProcess(Object*) override {}
};

class PdbRealFiles : public testing::TestWithParam<std::string> {};

TEST_P(PdbRealFiles, ReadAsGemmiReadsThemAndWrittenBackIntact)
{
    // Static, so the fixture is parsed once for every file the suite is instantiated with, not
    // once per test.
    static const FileCounts fixture = ReadPdbFixture();
    const auto expected = fixture.find(GetParam());
    ASSERT_NE(expected, fixture.end());
    ChemDoc original;
    RecordsOnlyPDB reader;
    // The file's own name is passed as the path, so the handler sees it as it would a file opened
    // from disk.
    ASSERT_TRUE(ReadPdb(reader, FileText(GetParam()), original.GetTreeRoot(), GetParam()));
    const std::vector<Molecule*> molecules = All<Molecule>(original.GetTreeRoot());
    // The reader is expected to make one Molecule per model, in the fixture's model order.
    ASSERT_EQ(molecules.size(), expected->second.size());
    for (size_t m = 0; m < molecules.size(); ++m) {
        SCOPED_TRACE("model " + std::to_string(m + 1));
        const ModelCounts& want = expected->second[m];
        const ModelCounts got = Count(*molecules[m]);
        EXPECT_EQ(got.atoms, want.atoms);
        EXPECT_EQ(got.residues, want.residues);
        EXPECT_EQ(got.firstSerial, want.firstSerial);
        EXPECT_EQ(got.lastSerial, want.lastSerial);
        EXPECT_EQ(got.serialSum, want.serialSum);
        EXPECT_EQ(got.chains, want.chains);
        EXPECT_EQ(got.elements, want.elements);
        // Single-precision positions: a rounding of half a thousandth each at most.
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(got.sum[axis], want.sum[axis], 0.01 + 0.0005 * want.atoms);
    }

    // A full handler writes, while the records-only reader is reused to read the written text back
    // into a fresh document.
    ImportPDB writer;
    ChemDoc again;
    ASSERT_TRUE(ReadPdb(reader, WritePdb(writer, original.GetTreeRoot()), again.GetTreeRoot()));
    const std::vector<Atom3d*> before = All<Atom3d>(original.GetTreeRoot());
    const std::vector<Atom3d*> after = All<Atom3d>(again.GetTreeRoot());
    ASSERT_EQ(before.size(), after.size());
    // Atoms are paired by walk order, which assumes the writer keeps atoms in the order it found
    // them.
    for (size_t i = 0; i < before.size(); ++i) {
        const AtomRecord a = RecordOf(*before[i]);
        const AtomRecord b = RecordOf(*after[i]);
        SCOPED_TRACE("atom " + std::to_string(a.serial) + " " + a.name);
        ASSERT_EQ(a.name, b.name);
        ASSERT_EQ(a.element, b.element);
        ASSERT_EQ(a.serial, b.serial);
        ASSERT_EQ(a.residueNumber, b.residueNumber);
        ASSERT_EQ(a.residueName, b.residueName);
        ASSERT_EQ(a.chain, b.chain);
        // PDB coordinates have three decimals, so rounding moves a coordinate by at most 0.0005;
        // the extra 0.0001 allows for single-precision error. Occupancy and B have two decimals,
        // so the limit there is 0.005 plus slack.
        ASSERT_NEAR(a.position.GetX(), b.position.GetX(), 0.0006);
        ASSERT_NEAR(a.position.GetY(), b.position.GetY(), 0.0006);
        ASSERT_NEAR(a.position.GetZ(), b.position.GetZ(), 0.0006);
        ASSERT_NEAR(a.occupancy, b.occupancy, 0.006);
        ASSERT_NEAR(a.bFactor, b.bFactor, 0.006);
    }
}

// TestName turns each file into a test name, such as "1tw7_charmm2namd_doubled_hex" for
// "1tw7_charmm2namd_doubled_hex.pdb".
INSTANTIATE_TEST_SUITE_P(RealFiles, PdbRealFiles, testing::ValuesIn(RealFiles()), TestName);

} // namespace

} // namespace Orlun_MolecularDataModel
