// Charged atoms and ions drawn without hydrogens against RDKit
// (charged_hydrogens.txt, made by make_charged_hydrogens.py): the hydrogens
// the model lacks and adds, those Gasteiger charges count, and the SMILES
// written for each, which RDKit reads back to the case's formula.

#include "chemistry/GasteigerCharge.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportSMI.h"
#include "import/tests/ReadText.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

// One case per fixture line; atoms, hydrogens and gasteiger are all indexed by the same heavy-atom
// position.
struct ChargedCase {
    std::string name;
    std::vector<std::pair<std::string, int>> atoms; // element, charge
    std::vector<std::array<int, 3>> bonds;           // first, second, order
    // The hydrogen count RDKit gives each heavy atom, in the order of atoms.
    std::vector<int> hydrogens;
    std::string smiles;
    std::vector<double> gasteiger; // empty when not listed
};

// Splits with getline, so neighbouring separators give an empty part, e.g. "a\t\tb" gives {"a",
// "", "b"}, while a trailing separator adds no part and empty text gives no parts.
std::vector<std::string> SplitCharged(const std::string& text, char separator)
{
    std::vector<std::string> parts;
    std::istringstream in(text);
    for (std::string part; std::getline(in, part, separator);)
        parts.push_back(part);
    return parts;
}

std::vector<ChargedCase> ReadChargedCases()
{
    std::vector<ChargedCase> cases;
    for (const std::string& line : SplitCharged(ReadText::TestFile("smiles/charged_hydrogens.txt"), '\n')) {
        const std::vector<std::string> fields = SplitCharged(line, '\t');
        // Only lines with exactly seven tab-separated fields are cases; blank lines and lines of
        // any other shape are skipped.
        if (fields.size() != 7)
            continue;
        ChargedCase c;
        c.name = fields[0];
        for (const std::string& atom : SplitCharged(fields[1], ' ')) {
            const size_t colon = atom.find(':');
            // Splits at the colon, e.g. "O:-1" gives ("O", -1).
            c.atoms.emplace_back(atom.substr(0, colon), std::stoi(atom.substr(colon + 1)));
        }
        // "-" marks a case without bonds, such as a lone ion.
        if (fields[2] != "-")
            for (const std::string& bond : SplitCharged(fields[2], ' ')) {
                int first = 0, second = 0, order = 0;
                // Reads e.g. "0-1:2" as atoms 0 and 1 joined by a double bond; fields that fail to
                // parse keep their zeros.
                std::sscanf(bond.c_str(), "%d-%d:%d", &first, &second, &order);
                c.bonds.push_back({first, second, order});
            }
        for (const std::string& count : SplitCharged(fields[3], ' '))
            c.hydrogens.push_back(std::stoi(count));
        c.smiles = fields[5];
        // "-" marks a case with no RDKit Gasteiger charges, which leaves gasteiger empty.
        if (fields[6] != "-")
            for (const std::string& charge : SplitCharged(fields[6], ' '))
                c.gasteiger.push_back(std::stod(charge));
        cases.push_back(c);
    }
    return cases;
}

// The case's heavy atoms and bonds, apart from one another in space.
std::vector<Atom3d*> DrawChargedCase(Molecule* molecule, const ChargedCase& c)
{
    std::vector<Atom3d*> atoms;
    for (const auto& [symbol, charge] : c.atoms) {
        auto* atom = new Atom3d(molecule, symbol.c_str());
        atom->SetFormalCharge(charge, 1);
        // Atom i sits at x = 1.5 i, with y = 0.3 for odd i, e.g. (0, 0, 0), (1.5, 0.3, 0), (3, 0,
        // 0): no two atoms coincide and the first three are not in a line.
        atom->SetXYZ(Point3d(1.5 * static_cast<double>(atoms.size()), 0.3 * static_cast<double>(atoms.size() % 2), 0));
        atoms.push_back(atom);
    }
    // Bond ends are indices into the case's atom list; order 2 and 3 map to double and triple
    // bonds, and any other order to a single bond.
    for (const auto& [first, second, order] : c.bonds)
        atoms[static_cast<size_t>(first)]->MakeBond(atoms[static_cast<size_t>(second)],
                                                    order == 2   ? Bond::Double
                                                    : order == 3 ? Bond::Triple
                                                                 : Bond::Single);
    // Set only after every bond exists, so each atom already has all of its neighbours when it is
    // set.
    for (Atom3d* atom : atoms)
        atom->SetHybridization(Atom::Perceive);
    return atoms;
}

class ChargedHydrogensTest : public testing::Test {
protected:
    void SetUp() override
    {
        m_cases = ReadChargedCases();
        // At least ten cases, so a missing or empty fixture fails instead of letting every loop
        // below pass without checking anything.
        ASSERT_GE(m_cases.size(), 10u);
    }
    std::vector<ChargedCase> m_cases;
};

TEST_F(ChargedHydrogensTest, TheModelLacksAndAddsRDKitsHydrogens)
{
    for (const ChargedCase& c : m_cases) {
        // Each case is built under its own root, which is destroyed at the end of the iteration.
        TreeRoot root;
        auto* molecule = new Molecule(&root);
        const std::vector<Atom3d*> atoms = DrawChargedCase(molecule, c);
        for (size_t i = 0; i < atoms.size(); ++i) {
            // Before anything is added, the model must ask for exactly RDKit's hydrogens and ask
            // to delete none.
            EXPECT_EQ(atoms[i]->GetNumHydrogensToAdd(), c.hydrogens[i]) << c.name << " atom " << i;
            EXPECT_EQ(atoms[i]->GetNumHydrogensToDelete(), 0) << c.name << " atom " << i;
        }
        // After the hydrogens are added, each atom holds RDKit's count and its valence is
        // satisfied.
        molecule->AddHydrogens(Atom::AllAtoms);
        for (size_t i = 0; i < atoms.size(); ++i) {
            EXPECT_EQ(atoms[i]->GetNumHydrogens(), c.hydrogens[i]) << c.name << " atom " << i;
            EXPECT_TRUE(atoms[i]->IsValenceSatisfied()) << c.name << " atom " << i;
        }
    }
}

TEST_F(ChargedHydrogensTest, WrittenSmilesBracketRDKitsHydrogens)
{
    for (const ChargedCase& c : m_cases) {
        TreeRoot root;
        // The molecule is made with the root as its parent, so the returned atoms are not needed.
        DrawChargedCase(new Molecule(&root), c);
        ImportSMI writer;
        // The writer must produce one line holding exactly RDKit's SMILES.
        EXPECT_EQ(ReadText::Export(writer, &root), c.smiles + "\n") << c.name;
    }
}

// Gasteiger's implicit hydrogens are RDKit's: each heavy atom's charge is the
// one it has with RDKit's hydrogens drawn.
TEST_F(ChargedHydrogensTest, GasteigerCountsRDKitsHydrogens)
{
    for (const ChargedCase& c : m_cases) {
        TreeRoot implicitRoot;
        auto* implicitMolecule = new Molecule(&implicitRoot);
        const std::vector<Atom3d*> implicitAtoms = DrawChargedCase(implicitMolecule, c);
        // Charges for the molecule with no hydrogens drawn; the drawn copy below is compared
        // against them.
        const GasteigerCharge implicitCharges(implicitMolecule, true);
        TreeRoot drawnRoot;
        auto* drawnMolecule = new Molecule(&drawnRoot);
        const std::vector<Atom3d*> drawnAtoms = DrawChargedCase(drawnMolecule, c);
        drawnMolecule->AddHydrogens(Atom::AllAtoms);
        const GasteigerCharge drawnCharges(drawnMolecule, true);
        for (size_t i = 0; i < drawnAtoms.size(); ++i) {
            ASSERT_EQ(drawnAtoms[i]->GetNumHydrogens(), c.hydrogens[i]) << c.name << " atom " << i;
            // A drawn heavy atom's charge plus the charges of its attached hydrogens, e.g. -0.3 +
            // 3 × 0.15 = 0.15 for an atom with three hydrogens.
            double drawn = drawnAtoms[i]->GetCharge();
            for (int k = 0; k < drawnAtoms[i]->GetNumAttached(); ++k)
                if (auto* neighbour = dynamic_cast<Atom*>(drawnAtoms[i]->GetAttached(k));
                    neighbour != nullptr && neighbour->GetAtomicNumber() == 1)
                    drawn += neighbour->GetCharge();
            EXPECT_NEAR(implicitAtoms[i]->GetCharge(), drawn, 1e-6) << c.name << " atom " << i;
        }
        // Cases without listed RDKit charges end after the hydrogen comparison.
        if (c.gasteiger.empty())
            continue;
        // The model places a formal charge by its final adjustment, RDKit
        // starts from it: their totals agree, and the charged atom carries
        // the most.
        double total = 0;
        double rdkitTotal = 0;
        size_t most = 0;
        size_t rdkitMost = 0;
        for (size_t i = 0; i < implicitAtoms.size(); ++i) {
            total += implicitAtoms[i]->GetCharge();
            rdkitTotal += c.gasteiger[i];
            // Strict comparisons keep the first index when charges tie, starting from atom 0, on
            // both sides.
            if (implicitAtoms[i]->GetCharge() > implicitAtoms[most]->GetCharge())
                most = i;
            if (c.gasteiger[i] > c.gasteiger[rdkitMost])
                rdkitMost = i;
        }
        // Total charges must agree within 1e-3, and the most positive atom must be the same index
        // on both sides.
        EXPECT_NEAR(total, rdkitTotal, 1e-3) << c.name;
        EXPECT_EQ(most, rdkitMost) << c.name;
    }
}

} // namespace

} // namespace Orlun_MolecularDataModel
