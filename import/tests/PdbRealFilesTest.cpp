// Every real PDB file against what gemmi reads from it (data/pdb-gemmi.txt,
// written by data/generate_pdb_gemmi.py): per model the atoms, the residues,
// the coordinate sums, the atoms per chain identifier and per element.

#include "datamodel/molecule/Chain.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/Residue.h"
#include "import/tests/PdbTestFiles.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

namespace Orlun_MolecularDataModel {

namespace {

using namespace PdbTestFiles;

struct ModelCounts {
    int atoms = 0;
    int residues = 0;
    double sum[3] = {0.0, 0.0, 0.0};
    std::map<std::string, int> chains;
    std::map<std::string, int> elements;
};

using FileCounts = std::map<std::string, std::vector<ModelCounts>>;

FileCounts ReadFixture()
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
            models = &files[name];
        } else if (kind == "model") {
            ModelCounts model;
            std::string word;
            int index = 0;
            words >> index >> word >> model.atoms >> word >> model.residues >> word >> model.sum[0] >> model.sum[1] >>
                model.sum[2];
            models->push_back(model);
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
    const auto* residue = static_cast<const Object*>(atom.GetParent());
    const std::string own = residue->GetPropertyAsString("Chain ID");
    if (!own.empty())
        return own;
    const auto* chain = static_cast<const Object*>(residue->GetParent());
    const std::string label = chain->IsA(Chain::classType) ? chain->GetLabel() : std::string();
    return label.empty() || label == "Water" ? "-" : label;
}

ModelCounts Count(const Molecule& molecule)
{
    ModelCounts counts;
    counts.residues = static_cast<int>(All<Residue>(&molecule).size());
    for (const Atom3d* atom : All<Atom3d>(&molecule)) {
        ++counts.atoms;
        const Point3d position = atom->GetXYZ();
        counts.sum[0] += position.GetX();
        counts.sum[1] += position.GetY();
        counts.sum[2] += position.GetZ();
        ++counts.chains[ChainIdentifier(*atom)];
        ++counts.elements[atom->GetElementSymbol()];
    }
    return counts;
}

class PdbGemmi : public testing::TestWithParam<std::string> {};

TEST_P(PdbGemmi, ReadsWhatGemmiReads)
{
    static const FileCounts fixture = ReadFixture();
    const auto expected = fixture.find(GetParam());
    ASSERT_NE(expected, fixture.end());
    const std::vector<Molecule*> molecules = All<Molecule>(ReadOnce(GetParam()).GetTreeRoot());
    ASSERT_EQ(molecules.size(), expected->second.size());
    for (size_t m = 0; m < molecules.size(); ++m) {
        SCOPED_TRACE("model " + std::to_string(m + 1));
        const ModelCounts& want = expected->second[m];
        const ModelCounts got = Count(*molecules[m]);
        EXPECT_EQ(got.atoms, want.atoms);
        EXPECT_EQ(got.residues, want.residues);
        EXPECT_EQ(got.chains, want.chains);
        EXPECT_EQ(got.elements, want.elements);
        // Single-precision positions: a rounding of half a thousandth each at most.
        for (int axis = 0; axis < 3; ++axis)
            EXPECT_NEAR(got.sum[axis], want.sum[axis], 0.01 + 0.0005 * want.atoms);
    }
}

INSTANTIATE_TEST_SUITE_P(RealFiles, PdbGemmi, testing::ValuesIn(RealFiles()), TestName);

TEST(PdbGemmi, SerialsPastTheFieldRunOnInOrder)
{
    const std::vector<Atom3d*> atoms = All<Atom3d>(ReadOnce("1tw7_charmm2namd_doubled_hex.pdb").GetTreeRoot());
    ASSERT_EQ(atoms.size(), 100586u);
    for (size_t i = 0; i < atoms.size(); ++i)
        ASSERT_EQ(atoms[i]->GetID(), static_cast<int>(i) + 1);
}

} // namespace

} // namespace Orlun_MolecularDataModel
