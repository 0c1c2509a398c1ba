// The hydrogens that adding hydrogens gives every heavy atom of real molecules,
// their own hydrogens stripped first, against those RDKit adds
// (data/hydrogens_rdkit.txt, written by data/hydrogens_rdkit.py).

#include "commands/CmdHydrogens.h"
#include "commands/tests/CommandDocs.h"
#include "commands/tests/SketchDocs.h"
#include "datamodel/molecule/Molecule.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>

using namespace Orlun_MolecularDataModel;

namespace {

// One fixture line's expectation for a heavy atom: its element symbol and the number of hydrogens
// RDKit gives it.
struct Expected {
    std::string element;
    int hydrogens;
};

// By file, then record, the heavy atoms in file order.
using Fixture = std::map<std::string, std::map<int, std::vector<Expected>>>;

// Reads whitespace-separated lines of file, record, atom index, element and hydrogen count,
// skipping blank lines and lines that start with '#'; a file that cannot be opened yields an empty
// fixture, and the lookup in the test then fails.
Fixture ReadFixture()
{
    Fixture fixture;
    std::ifstream in(CommandDocs::PathOf("hydrogens_rdkit.txt"));
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#')
            continue;
        std::istringstream fields(line);
        std::string file;
        int record = 0;
        int index = 0;
        Expected expected;
        // The index column is read only to reach the element; atoms are kept in line order, so
        // within a record the fixture's lines must follow the file's atom order.
        fields >> file >> record >> index >> expected.element >> expected.hydrogens;
        fixture[file][record].push_back(expected);
    }
    return fixture;
}

class HydrogensAgainstRDKitFiles : public testing::TestWithParam<std::string> {};

} // namespace

TEST_P(HydrogensAgainstRDKitFiles, EachHeavyAtomGetsTheHydrogensRDKitAdds)
{
    const Fixture fixture = ReadFixture();
    const auto file = fixture.find(GetParam());
    ASSERT_NE(file, fixture.end());
    std::unique_ptr<ChemDoc> doc = CommandDocs::Read(GetParam());
    // Removing every hydrogen first means the counts compare only what adding hydrogens produces,
    // not the hydrogens the file already held.
    ASSERT_TRUE(CmdHydrogens(CmdHydrogens::hRemove, Atom::AllAtoms).Do(doc.get()));
    ASSERT_TRUE(CmdHydrogens(CmdHydrogens::hAdd, Atom::AllAtoms).Do(doc.get()));

    // Molecules are walked in tree order and numbered from 0, and this number is matched against
    // the fixture's record numbers.
    DescendentIterator molecules(doc->GetTreeRoot(), Molecule::classType, false);
    int record = 0;
    while (Object* molecule = molecules.GetNext()) {
        const auto expected = file->second.find(record);
        ASSERT_NE(expected, file->second.end()) << "record " << record;
        // Heavy atoms are every atom whose atomic number is not 1, collected in descendant order
        // to line up with the fixture lines.
        std::vector<const Atom*> heavy;
        DescendentIterator atoms(molecule, Atom::classType, false);
        while (Object* object = atoms.GetNext())
            if (auto* atom = static_cast<const Atom*>(object); atom->GetAtomicNumber() != 1)
                heavy.push_back(atom);
        ASSERT_EQ(heavy.size(), expected->second.size()) << "record " << record;
        for (size_t i = 0; i < heavy.size(); ++i) {
            EXPECT_EQ(heavy[i]->GetElementSymbol(), expected->second[i].element) << "record " << record << " atom " << i;
            // The count is the number of the atom's bonded neighbours with atomic number 1.
            EXPECT_EQ(static_cast<int>(SketchDocs::Hydrogens(*heavy[i]).size()), expected->second[i].hydrogens)
                << "record " << record << " atom " << i << " " << expected->second[i].element;
        }
        ++record;
    }
    // This catches fixture records left over once the document's molecules are used up.
    EXPECT_EQ(record, static_cast<int>(file->second.size()));
}

INSTANTIATE_TEST_SUITE_P(SdfFiles, HydrogensAgainstRDKitFiles,
                         testing::Values("CID_6830.sdf", "NCI_aids_few.sdf", "egfr-3.sdf"),
                         [](const testing::TestParamInfo<std::string>& info) {
                             // Test names cannot hold '.' or '-', so "egfr-3.sdf" becomes
                             // "egfr_3".
                             std::string name = info.param.substr(0, info.param.find('.'));
                             for (char& c : name)
                                 if (c == '-')
                                     c = '_';
                             return name;
                         });
