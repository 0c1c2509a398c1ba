// Atom chemistry and molecule values against RDKit: hybridization, hydrogens
// (explicit, stripped and added again), CIP labels, formulas and weights of
// small molecules, read from data/chemistry/rdkit_molecules.txt.

#include "AtomTestSupport.h"

#include "datamodel/molecule/Molecule.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;

// Holds one atom line of the fixture: element symbol, formal charge, coordinates, the
// hybridization name as RDKit writes it, hydrogen count and CIP label.
struct FixtureAtom {
    std::string symbol;
    int charge = 0;
    Point3d position;
    std::string hybridization;
    int hydrogens = 0;
    std::string cip;
};

// Holds two zero-based indices into the same molecule's atoms and a numeric bond type, which Build
// casts to Bond::BondType.
struct FixtureBond {
    int atom1 = 0;
    int atom2 = 0;
    int type = 0;
};

// Gathers one molecule's expected formula, average and exact weights, atoms and bonds.
struct FixtureMolecule {
    std::string name;
    std::string formula;
    double weight = 0;
    double exactWeight = 0;
    std::vector<FixtureAtom> atoms;
    std::vector<FixtureBond> bonds;
};

// The first word of each line picks its kind, and words of unknown kind are ignored. Every kind
// other than "molecule" writes into molecules.back(), so the file relies on a molecule line coming
// first. A missing file yields an empty vector, which the size check in the test catches.
std::vector<FixtureMolecule> ReadRdkitFixture()
{
    std::ifstream in(ZYL_TEST_DATA_DIR "/chemistry/rdkit_molecules.txt");
    std::vector<FixtureMolecule> molecules;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "molecule") {
            molecules.emplace_back();
            fields >> molecules.back().name;
        } else if (kind == "formula") {
            fields >> molecules.back().formula;
        } else if (kind == "weights") {
            fields >> molecules.back().weight >> molecules.back().exactWeight;
        } else if (kind == "weightmark") {
            // The model's own table weighs this molecule otherwise.
            fields >> molecules.back().weight;
        } else if (kind == "exactmark") {
            // A "weightmark" or "exactmark" line replaces one weight read earlier from the
            // "weights" line.
            fields >> molecules.back().exactWeight;
        } else if (kind == "atom") {
            FixtureAtom atom;
            int index = 0;
            double x = 0, y = 0, z = 0;
            // Atoms are stored in file order, so the position in the vector is the index. The
            // index field is only read past.
            fields >> index >> atom.symbol >> atom.charge >> x >> y >> z >> atom.hybridization >> atom.hydrogens >>
                atom.cip;
            atom.position = Point3d(x, y, z);
            molecules.back().atoms.push_back(atom);
        } else if (kind == "bond") {
            FixtureBond bond;
            fields >> bond.atom1 >> bond.atom2 >> bond.type;
            molecules.back().bonds.push_back(bond);
        } else if (kind == "mark") {
            // Where the model's rules differ on purpose: its own value.
            int index = 0;
            fields >> index;
            // Overrides the hybridization of an earlier atom. at() throws if the index is out of
            // range.
            fields >> molecules.back().atoms.at(static_cast<size_t>(index)).hybridization;
        }
    }
    return molecules;
}

// Element symbol to count, from "C2H6OS", "H4N+" or "C2 H6 O S".
std::map<std::string, int> ParseFormula(const std::string& formula)
{
    std::map<std::string, int> counts;
    // Characters that do not start with an uppercase letter are skipped, such as spaces, '+' and
    // stray digits. A symbol is one uppercase letter plus an optional lowercase one, followed by
    // an optional count that defaults to 1, and repeats are summed. For example, "H4N+" gives H 4
    // and N 1.
    for (size_t i = 0; i < formula.size();) {
        if (!std::isupper(static_cast<unsigned char>(formula[i]))) {
            ++i;
            continue;
        }
        std::string symbol(1, formula[i++]);
        if (i < formula.size() && std::islower(static_cast<unsigned char>(formula[i])))
            symbol += formula[i++];
        int count = 0;
        while (i < formula.size() && std::isdigit(static_cast<unsigned char>(formula[i])))
            count = count * 10 + (formula[i++] - '0');
        counts[symbol] += count == 0 ? 1 : count;
    }
    return counts;
}

Atom::HybridizationType FromRdkit(const std::string& name)
{
    // Any name other than SP or SP2 maps to Sp3.
    if (name == "SP")
        return Atom::Sp;
    if (name == "SP2")
        return Atom::Sp2;
    return Atom::Sp3;
}

Atom::Chirality FromCip(const std::string& label)
{
    // Any label other than R or S counts as no stereocentre.
    if (label == "R")
        return Atom::R;
    if (label == "S")
        return Atom::S;
    return Atom::NotStereocentre;
}

class RdkitMolecules : public testing::Test {
protected:
    // Atoms are appended in fixture order, so bond indices and the atoms vector line up. A charge
    // is set only when it is nonzero. Hybridization is perceived only after every bond exists.
    void Build(const FixtureMolecule& fixture)
    {
        molecule = new Molecule(&root);
        for (const FixtureAtom& a : fixture.atoms) {
            atoms.push_back(NewAtom(*molecule, a.symbol.c_str(), a.position.GetX(), a.position.GetY(),
                                    a.position.GetZ()));
            if (a.charge != 0)
                atoms.back()->SetFormalCharge(a.charge, 1);
        }
        for (const FixtureBond& b : fixture.bonds)
            atoms.at(static_cast<size_t>(b.atom1))
                ->MakeBond(atoms.at(static_cast<size_t>(b.atom2)), static_cast<Bond::BondType>(b.type));
        // As a reader does after import.
        for (Atom3d* atom : atoms)
            atom->SetHybridization(Atom::Perceive);
    }

    // The heavy atoms come first in the fixture.
    template <typename Check>
    void ForEachHeavyAtom(const FixtureMolecule& fixture, Check check)
    {
        // Fixture index i must name atoms[i], which Build guarantees.
        for (size_t i = 0; i < fixture.atoms.size(); ++i) {
            if (fixture.atoms[i].symbol == "H")
                continue;
            SCOPED_TRACE(fixture.atoms[i].symbol + std::to_string(i));
            check(*atoms[i], fixture.atoms[i]);
        }
    }

    void ExpectMoleculeValues(const FixtureMolecule& fixture)
    {
        // Formulas are compared as element counts, so order and spacing do not matter. On failure,
        // the model's own text is printed.
        EXPECT_EQ(ParseFormula(molecule->CalculateMolFormula()), ParseFormula(fixture.formula))
            << molecule->CalculateMolFormula();
        // Average weights may differ by 2e-3. Exact weights must agree within 1e-4.
        EXPECT_NEAR(molecule->CalculateMolWeight(), fixture.weight, 2e-3);
        EXPECT_NEAR(molecule->CalculateExactWeight(), fixture.exactWeight, 1e-4);
    }

    // The molecule is created under this root. atoms holds the current molecule's atoms in fixture
    // order.
    Object root;
    Molecule* molecule = nullptr;
    std::vector<Atom3d*> atoms;
};

TEST_F(RdkitMolecules, EveryMoleculeOfTheFixture)
{
    const std::vector<FixtureMolecule> fixture = ReadRdkitFixture();
    // The fixture holds exactly ten molecules. Zero means the file was not found.
    ASSERT_EQ(fixture.size(), 10u) << "rdkit_molecules.txt";
    for (const FixtureMolecule& m : fixture) {
        SCOPED_TRACE(m.name);
        // Build appends atoms, so the previous molecule's atoms are dropped first.
        atoms.clear();
        Build(m);

        ForEachHeavyAtom(m, [](Atom3d& atom, const FixtureAtom& expected) {
            EXPECT_EQ(atom.GetHybridization(), FromRdkit(expected.hybridization));
            EXPECT_EQ(atom.GetNumHydrogens(), expected.hydrogens);
            // With every hydrogen present, an atom needs none added.
            EXPECT_EQ(atom.GetNumHydrogensToAdd(), 0);
            EXPECT_EQ(atom.GetChirality(true), FromCip(expected.cip));
        });
        ExpectMoleculeValues(m);

        // Stripped, the valences call for the same hydrogens.
        molecule->RemoveHydrogens(Atom::AllAtoms);
        ForEachHeavyAtom(m, [](Atom3d& atom, const FixtureAtom& expected) {
            EXPECT_EQ(atom.GetNumHydrogens(), 0);
            EXPECT_EQ(atom.GetNumHydrogensToAdd(), expected.hydrogens);
        });
        ExpectMoleculeValues(m);

        // Added again: 1.0 from their atoms, in the same configuration.
        molecule->AddHydrogens(Atom::AllAtoms);
        ForEachHeavyAtom(m, [](Atom3d& atom, const FixtureAtom& expected) {
            EXPECT_EQ(atom.GetHybridization(), FromRdkit(expected.hybridization));
            EXPECT_EQ(atom.GetNumHydrogens(), expected.hydrogens);
            EXPECT_EQ(atom.GetNumHydrogensToAdd(), 0);
            EXPECT_EQ(atom.GetChirality(true), FromCip(expected.cip));
            // The fixed directions have four decimals.
            for (int i = 0; i < atom.GetNumBonds(); ++i) {
                if (static_cast<Atom*>(atom.GetAttached(i))->GetElementType() == 1) {
                    // Only bonds to atoms of element type 1 are measured.
                    EXPECT_NEAR(Distance(atom.GetXYZ(), atom.GetAttached(i)->GetXYZ()), 1.0, 1e-4);
                }
            }
        });
        ExpectMoleculeValues(m);
        // Each molecule is deleted before the next one is built.
        delete molecule;
    }
}

} // namespace
} // namespace Orlun_MolecularDataModel
