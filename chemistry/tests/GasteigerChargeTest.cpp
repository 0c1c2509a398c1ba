// Gasteiger charges of drawn molecules: implicit hydrogens, charged groups
// and their final adjustments, atoms without a row, crowded atoms and the
// atoms a run knows.

#include "DrawnMolecule.h"

#include "chemistry/GasteigerCharge.h"
#include "chemistry/RingPerception.h"
#include "datamodel/objects/OrdCollection.h"
#include "tests/support/V2000Reader.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Orlun_MolecularDataModel {
namespace {

using namespace DrawnMolecule;
constexpr Bond::BondType doubleBond = Bond::Double;

// Methyl hydrogens on atom.
void AddMethylHydrogens(std::vector<std::string>& atoms, std::vector<BondLine>& bonds, int atom)
{
    for (int h = 0; h < 3; ++h) {
        bonds.push_back({atom, static_cast<int>(atoms.size())});
        atoms.push_back("H");
    }
}

double SumOfCharges(const Drawn& drawn, std::initializer_list<int> atoms)
{
    double sum = 0;
    for (int atom : atoms)
        sum += drawn.atoms[static_cast<size_t>(atom)]->GetCharge();
    return sum;
}

TEST(GasteigerCharge, MethaneDrawnAsALoneCarbon)
{
    Object root;
    const Drawn drawn = Draw(root, {"C"}, {});
    const GasteigerCharge charges(drawn.molecule, true);
    float min = 0, max = 0;
    charges.GetMinMaxCharge(min, max);
    EXPECT_LT(min, 0.0f); // the carbon itself
    EXPECT_GT(max, 0.0f); // each of its four implicit hydrogens
    EXPECT_NEAR(max * 4, -min, 1e-6);
    EXPECT_NEAR(charges.GetTotalCharge(), 0.0, 1e-9);
    EXPECT_NEAR(drawn.atoms[0]->GetCharge(), 0.0, 1e-9); // its own and its hydrogens'
    EXPECT_FLOAT_EQ(charges.GetCharge(drawn.atoms[0]), static_cast<float>(drawn.atoms[0]->GetCharge()));
}

// Charged groups: the total is what their final adjustments add, and the
// charge stays mostly on the group.
TEST(GasteigerCharge, ChargedGroups)
{
    const struct {
        const char* name;
        std::vector<std::string> atoms;
        std::vector<BondLine> bonds;
        std::vector<int> group;
        double total;
    } rows[] = {
        // Acetate with explicit methyl hydrogens: both oxygens -0.5.
        {"carboxylate", {"C", "C", "O", "O-"}, {{0, 1}, {1, 2, doubleBond}, {1, 3}}, {1, 2, 3}, -1.0},
        // Nitromethane: oxygens -0.5 each, nitrogen +1.
        {"nitro", {"C", "N+", "O", "O-"}, {{0, 1}, {1, 2, doubleBond}, {1, 3}}, {1, 2, 3}, 0.0},
        // Methylammonium: a nitrogen with four single bonds, +1.
        {"ammonium", {"C", "N+"}, {{0, 1}}, {1}, 1.0},
        // Methoxide: an oxygen short of its valence, -1 with hydrogens about.
        {"alkoxide", {"C", "O-"}, {{0, 1}}, {1}, -1.0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Object root;
        std::vector<std::string> atoms = row.atoms;
        std::vector<BondLine> bonds = row.bonds;
        AddMethylHydrogens(atoms, bonds, 0);
        const Drawn drawn = Draw(root, atoms, bonds);
        const GasteigerCharge charges(drawn.molecule, true);
        EXPECT_NEAR(charges.GetTotalCharge(), row.total, 1e-6);
        double group = 0;
        for (int atom : row.group)
            group += drawn.atoms[static_cast<size_t>(atom)]->GetCharge();
        EXPECT_NEAR(group, row.total, 0.5); // some charge flows to or from the methyl
    }
}

TEST(GasteigerCharge, TheOxygensOfACarboxylateAlike)
{
    Object root;
    std::vector<std::string> atoms = {"C", "C", "O", "O-"};
    std::vector<BondLine> bonds = {{0, 1}, {1, 2, doubleBond}, {1, 3}};
    AddMethylHydrogens(atoms, bonds, 0);
    const Drawn drawn = Draw(root, atoms, bonds);
    const GasteigerCharge charges(drawn.molecule, true);
    EXPECT_NEAR(drawn.atoms[2]->GetCharge(), drawn.atoms[3]->GetCharge(), 1e-9);
    EXPECT_LT(drawn.atoms[2]->GetCharge(), -0.5);
}

TEST(GasteigerCharge, NitroNitrogenGainsOneAndItsOxygensLoseHalfEach)
{
    Object root;
    std::vector<std::string> atoms = {"C", "N+", "O", "O-"};
    std::vector<BondLine> bonds = {{0, 1}, {1, 2, doubleBond}, {1, 3}};
    AddMethylHydrogens(atoms, bonds, 0);
    const Drawn drawn = Draw(root, atoms, bonds);
    const GasteigerCharge charges(drawn.molecule, true);
    EXPECT_GT(drawn.atoms[1]->GetCharge(), 0.5);
    EXPECT_LT(drawn.atoms[2]->GetCharge(), -0.25);
    EXPECT_NEAR(SumOfCharges(drawn, {1, 2, 3}), 0.0, 0.5);
}

// With no hydrogen anywhere in the set, an atom short of its valence keeps
// its iterated charge: tris(trifluoromethyl)methoxide.
TEST(GasteigerCharge, ShortOfValenceWithoutHydrogens)
{
    Object root;
    std::vector<std::string> atoms = {"C", "O-"};
    std::vector<BondLine> bonds = {{0, 1}};
    for (int carbon = 0; carbon < 3; ++carbon) {
        const int c = static_cast<int>(atoms.size());
        atoms.insert(atoms.end(), {"C", "F", "F", "F"});
        bonds.insert(bonds.end(), {{0, c}, {c, c + 1}, {c, c + 2}, {c, c + 3}});
    }
    const Drawn drawn = Draw(root, atoms, bonds);
    const GasteigerCharge charges(drawn.molecule, true);
    EXPECT_NEAR(charges.GetTotalCharge(), 0.0, 1e-6);
    EXPECT_GT(drawn.atoms[1]->GetCharge(), -1.0);
}

TEST(GasteigerCharge, SiliconHasNoRowAndKeepsZero)
{
    Object root;
    const Drawn drawn = Draw(root, {"Si", "C", "C", "C", "C"}, {{0, 1}, {0, 2}, {0, 3}, {0, 4}});
    const GasteigerCharge charges(drawn.molecule, true);
    EXPECT_EQ(drawn.atoms[0]->GetCharge(), 0.0);
    // Each methyl only shares with its own hydrogens.
    EXPECT_NEAR(drawn.atoms[1]->GetCharge(), 0.0, 1e-9);
    EXPECT_NEAR(charges.GetTotalCharge(), 0.0, 1e-9);
}

// An atom with twelve neighbours: a bond that would give either end more
// than ten is left out at both, and charge is neither made nor lost.
TEST(GasteigerCharge, ACrowdedAtom)
{
    Object root;
    std::vector<std::string> atoms = {"C"};
    std::vector<BondLine> bonds;
    for (int i = 1; i <= 12; ++i) {
        atoms.push_back("Cl");
        bonds.push_back({0, i});
    }
    const Drawn drawn = Draw(root, atoms, bonds);
    const GasteigerCharge charges(drawn.molecule, true);
    EXPECT_NEAR(charges.GetTotalCharge(), 0.0, 1e-9);
    EXPECT_NEAR(drawn.atoms[0]->GetCharge() + SumOfCharges(drawn, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}), 0.0,
                1e-6);
    EXPECT_GT(drawn.atoms[0]->GetCharge(), 0.0);
    EXPECT_LT(drawn.atoms[1]->GetCharge(), 0.0);
    // The last two bonds were left out: their chlorines share with nobody.
    EXPECT_NEAR(drawn.atoms[11]->GetCharge(), 0.0, 1e-9);
    EXPECT_NEAR(drawn.atoms[12]->GetCharge(), 0.0, 1e-9);
}

TEST(GasteigerCharge, ChargesOfTheAtomsOfACollection)
{
    Object root;
    const Drawn drawn = Draw(root, {"C", "O", "N"}, {{0, 1}, {1, 2}});
    OrdCollection atoms;
    atoms.Add(drawn.atoms[1]);
    atoms.Add(drawn.atoms[0]);
    atoms.Add(drawn.bonds[0]); // not an atom: skipped
    atoms.Add(drawn.atoms[1]); // again: counted once
    const GasteigerCharge some(&atoms, false);
    // The nitrogen is outside the set.
    EXPECT_EQ(some.GetCharge(drawn.atoms[2]), 0.0f);
    EXPECT_NE(some.GetCharge(drawn.atoms[1]), 0.0f);
    EXPECT_NEAR(some.GetCharge(drawn.atoms[0]) + some.GetCharge(drawn.atoms[1]), some.GetTotalCharge(), 1e-6);
    EXPECT_EQ(drawn.atoms[1]->GetCharge(), 0.0); // not stored

    // The same atoms as a list.
    const GasteigerCharge listed(std::vector<Atom*>{drawn.atoms[1], drawn.atoms[0], drawn.atoms[1]}, false);
    for (const Atom3d* atom : drawn.atoms)
        EXPECT_EQ(listed.GetCharge(atom), some.GetCharge(atom));
    EXPECT_EQ(listed.GetTotalCharge(), some.GetTotalCharge());

    Object elsewhere;
    const Drawn other = Draw(elsewhere, {"C"}, {});
    EXPECT_EQ(some.GetCharge(other.atoms[0]), 0.0f);
    EXPECT_EQ(some.GetCharge(nullptr), 0.0f);
}

TEST(GasteigerCharge, NoAtoms)
{
    Object root;
    const GasteigerCharge none(&root, true);
    float min = 1, max = 1;
    none.GetMinMaxCharge(min, max);
    EXPECT_EQ(min, 0.0f);
    EXPECT_EQ(max, 0.0f);
    EXPECT_EQ(none.GetTotalCharge(), 0.0f);
    const GasteigerCharge null(static_cast<Object*>(nullptr), true);
    EXPECT_EQ(null.GetTotalCharge(), 0.0f);
}

// One atom of (almost) every element, none bonded: lone ions and elements
// without a row take part without harm.
TEST(GasteigerCharge, LoneAtomsOfEveryElement)
{
    Object root;
    const std::vector<V2000Reader::Record> records = V2000Reader::ReadFile(ZYL_TEST_DATA_DIR "/elements.mol", root);
    ASSERT_EQ(records.size(), 1u);
    const GasteigerCharge charges(records[0].molecule, true);
    for (const Atom3d* atom : records[0].atoms)
        EXPECT_TRUE(std::isfinite(atom->GetCharge())) << atom->GetElementSymbol();
    EXPECT_EQ(records[0].atoms[14]->GetCharge(), 0.0); // silicon
    const double total = charges.GetTotalCharge();
    EXPECT_NEAR(total, std::round(2 * total) / 2, 1e-6);
}

// A saturated ring perceived with aromaticity on marks no donor, so its
// oxygen gets no hydrogen it does not have.
TEST(GasteigerCharge, TetrahydrofuranAfterPerceptionHasNoPhantomHydrogen)
{
    Object root;
    const Drawn drawn = Draw(root, {"C", "C", "O", "C", "C"}, Ring(0, 5));
    const GasteigerCharge before(drawn.molecule, false);
    RingPerception perceiver;
    perceiver.SetApplyTo(drawn.molecule);
    perceiver.SetApplyPerception(true);
    perceiver.SetApplyAromaticity(true);
    perceiver.Perceive();
    const GasteigerCharge after(drawn.molecule, false);
    EXPECT_FLOAT_EQ(after.GetCharge(drawn.atoms[2]), before.GetCharge(drawn.atoms[2]));
    EXPECT_LT(after.GetCharge(drawn.atoms[2]), -0.2f);
}

} // namespace
} // namespace Orlun_MolecularDataModel
