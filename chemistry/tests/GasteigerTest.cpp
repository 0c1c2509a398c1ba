// The Gasteiger iteration on plain arrays: its parameter table, and the
// atoms that exchange no charge.

#include "chemistry/Gasteiger.h"

#include <gtest/gtest.h>

#include <array>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

// The parameter rows as the calculation reads them.
class GasteigerTable : public Gasteiger {
public:
    using Gasteiger::m_acoeff;
    using Gasteiger::m_atomicNumber;
    using Gasteiger::m_bcoeff;
    using Gasteiger::m_ccoeff;
    using Gasteiger::m_damping;
    using Gasteiger::m_hybrid;
    using Gasteiger::m_numCycles;
    using Gasteiger::m_numParameters;
    using Gasteiger::m_sigma;
    using Gasteiger::m_valence;
};

// The calculation on lists, with the row it chooses for an atom.
class RowChooser : public Gasteiger {
public:
    using Gasteiger::ChooseRow;
    using Gasteiger::Gasteiger;
};

// A few atoms and their bonds as the arrays of Gasteiger.
struct Arrays {
    explicit Arrays(const std::vector<int>& elements)
        : atomicNumbers(elements), neighbours(elements.size() * Gasteiger::slotsPerAtom, -1),
          bondCodes(elements.size() * Gasteiger::slotsPerAtom, 0), lonePairs(elements.size(), 0),
          charges(elements.size(), 0.0), include(new bool[elements.size()])
    {
        std::fill(include.get(), include.get() + elements.size(), true);
    }

    void Bond(int a, int b, int code = 1)
    {
        for (const auto& [from, to] : {std::pair{a, b}, std::pair{b, a}}) {
            int slot = from * Gasteiger::slotsPerAtom;
            while (neighbours[static_cast<size_t>(slot)] >= 0)
                ++slot;
            neighbours[static_cast<size_t>(slot)] = to;
            bondCodes[static_cast<size_t>(slot)] = code;
        }
    }

    // Runs the calculation; returns the total.
    double Run()
    {
        const Gasteiger gasteiger(static_cast<int>(atomicNumbers.size()), include.get(), atomicNumbers.data(),
                                  neighbours.data(), bondCodes.data(), charges.data(), lonePairs.data());
        double min = 0, max = 0, total = 0;
        gasteiger.GetMinMaxTotalCharge(min, max, total);
        return total;
    }

    std::vector<int> atomicNumbers;
    std::vector<int> neighbours;
    std::vector<int> bondCodes;
    std::vector<int> lonePairs;
    std::vector<double> charges;
    std::unique_ptr<bool[]> include;
};

// Bonds (atom, atom, code) as the lists of Gasteiger, each atom's
// neighbours in the order of the bonds.
struct Lists {
    Lists(size_t atoms, const std::vector<std::array<int, 3>>& bonds)
    {
        std::vector<std::vector<std::pair<int, int>>> lists(atoms);
        for (const auto& [a, b, code] : bonds) {
            lists[static_cast<size_t>(a)].emplace_back(b, code);
            lists[static_cast<size_t>(b)].emplace_back(a, code);
        }
        for (const auto& list : lists) {
            for (const auto& [neighbour, code] : list) {
                neighbours.push_back(neighbour);
                codes.push_back(code);
            }
            first.push_back(static_cast<int>(neighbours.size()));
        }
    }

    std::vector<int> first{0};
    std::vector<int> neighbours;
    std::vector<int> codes;
};

TEST(Gasteiger, ParameterTableAsBuiltIn)
{
    Arrays({6}).Run(); // reads the table
    EXPECT_EQ(GasteigerTable::m_numParameters, 45);
    EXPECT_DOUBLE_EQ(GasteigerTable::m_damping, 0.5);
    EXPECT_EQ(GasteigerTable::m_numCycles, 50);
    ASSERT_EQ(GasteigerTable::m_atomicNumber.size(), 45u);
    int rowsOfKindS = 0;
    for (int sigma : GasteigerTable::m_sigma)
        rowsOfKindS += sigma == 0 ? 1 : 0;
    EXPECT_EQ(rowsOfKindS, 26);

    const struct {
        size_t row;
        int atomicNumber, valence, neighbours, sigma;
        double minus, neutral, plus;
    } rows[] = {
        {0, 1, 0, 0, 0, 0.37, 7.17, 12.85},       // hydrogen
        {5, 6, 4, 3, 1, -0.39, 5.6, 17.47},      // a row of kind P
        {10, 7, 3, -3, 0, 2.46, 12.32, 24.86},   // the amide nitrogen
        {11, 7, 4, 0, 0, 0.0, 0.0, 23.72},
        {30, 16, 3, 0, 0, 2.39, 10.14, 20.65},   // after the skipped C row
        {44, 53, 0, 0, 1, 0.0, 8.81, 17.62},     // the last
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        EXPECT_EQ(GasteigerTable::m_atomicNumber[row.row], row.atomicNumber);
        EXPECT_EQ(GasteigerTable::m_valence[row.row], row.valence);
        EXPECT_EQ(GasteigerTable::m_hybrid[row.row], row.neighbours);
        EXPECT_EQ(GasteigerTable::m_sigma[row.row], row.sigma);
        EXPECT_DOUBLE_EQ(GasteigerTable::m_acoeff[row.row], row.minus);
        EXPECT_DOUBLE_EQ(GasteigerTable::m_bcoeff[row.row], row.neutral);
        EXPECT_DOUBLE_EQ(GasteigerTable::m_ccoeff[row.row], row.plus);
    }
}

// Rows come from a table by element, valence and neighbour count, filled as
// atoms need them: valences and counts past the largest that a row names,
// the amide nitrogen, elements whose bonds do not matter and elements
// without rows choose as a search of the rows does. Atom 0 is bonded to
// hydrogens with the codes given, or as in the bonds given.
TEST(Gasteiger, RowsOfUnusualAtoms)
{
    const struct {
        const char* name;
        std::vector<int> elements;
        std::vector<int> codes;                   // of atom 0's bonds to hydrogens
        std::vector<std::array<int, 3>> bonds;    // or these
        int row;
    } cases[] = {
        {"carbon, 4 single", {6}, {1, 1, 1, 1}, {}, 2},
        {"carbon, valence 4 with 3", {6}, {2, 1, 1}, {}, 3},
        {"carbon, aromatic", {6}, {6, 6, 1}, {}, 3},
        {"carbon, valence 4 with 2", {6}, {3, 1}, {}, 4},
        {"carbon, valence 5: its last row", {6}, {1, 1, 1, 1, 1}, {}, 4},
        {"carbon, past every valence and count", {6}, {1, 1, 1, 1, 1, 1, 1}, {}, 4},
        {"sulphur, valence 6 with 4", {16}, {2, 2, 1, 1}, {}, 31},
        {"sulphur, valence 6 with 5", {16}, {2, 1, 1, 1, 1}, {}, 33},
        {"sulphur, valence 7", {16}, {2, 2, 2, 1}, {}, 33},
        {"sulphur, valence 12", {16}, {2, 2, 2, 2, 2, 2}, {}, 33},
        {"oxygen, aromatic", {8}, {6, 6}, {}, 18},
        {"oxygen, valence 6", {8}, {2, 2, 2}, {}, 20},
        {"nitrogen, 7 neighbours", {7}, {1, 1, 1, 1, 1, 1, 1}, {}, 11},
        {"nitrogen, amine", {7, 6, 1, 1, 1, 1, 1}, {}, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {1, 4, 1}, {1, 5, 1}, {1, 6, 1}}, 7},
        {"nitrogen, amide", {7, 6, 1, 1, 8, 1}, {}, {{0, 1, 1}, {0, 2, 1}, {0, 3, 1}, {1, 4, 2}, {1, 5, 1}}, 10},
        {"hydrogen, 3 neighbours", {1}, {1, 1, 1}, {}, 0},
        {"chlorine, 5 neighbours", {17}, {1, 1, 1, 1, 1}, {}, 39},
        {"helium", {2}, {1}, {}, -1},
        {"sodium", {11}, {}, {}, -1},
        {"xenon, past the last row", {54}, {1, 1}, {}, -1},
        {"no element", {0}, {1}, {}, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<int> elements = c.elements;
        std::vector<std::array<int, 3>> bonds = c.bonds;
        for (int code : c.codes) {
            bonds.push_back({0, static_cast<int>(elements.size()), code});
            elements.push_back(1);
        }
        const Lists lists(elements.size(), bonds);
        Arrays arrays(elements);
        const RowChooser chooser(static_cast<int>(elements.size()), arrays.include.get(), elements.data(),
                                 lists.first.data(), lists.neighbours.data(), lists.codes.data(),
                                 arrays.charges.data(), arrays.lonePairs.data());
        EXPECT_EQ(chooser.ChooseRow(0), c.row);
        EXPECT_EQ(chooser.ChooseRow(0), c.row); // again, from what the first kept
    }
}

// Methanol, its oxygen left out: the carbon and its hydrogens share what
// they had, and the oxygen keeps nothing.
TEST(Gasteiger, AnExcludedAtomExchangesNoCharge)
{
    Arrays methanol({6, 8, 1, 1, 1, 1});
    methanol.Bond(0, 1);
    methanol.Bond(0, 2);
    methanol.Bond(0, 3);
    methanol.Bond(0, 4);
    methanol.Bond(1, 5);
    methanol.include[1] = false;
    EXPECT_NEAR(methanol.Run(), 0.0, 1e-12);
    EXPECT_EQ(methanol.charges[1], 0.0);
    EXPECT_NEAR(methanol.charges[0] + methanol.charges[2] + methanol.charges[3] + methanol.charges[4], 0.0, 1e-12);
    EXPECT_NE(methanol.charges[0], 0.0);
    EXPECT_EQ(methanol.charges[5], 0.0); // its only neighbour is left out
}

// Atoms without a first neighbour, and a phosphorus with empty slots beside
// its terminal oxygen: the group tests look at occupied slots only.
TEST(Gasteiger, GroupTestsOfAtomsWithEmptySlots)
{
    Arrays ions({8, 11, 17, 15, 8, 6, 6});
    ions.Bond(3, 4, 2); // dimethylphosphine oxide: P=O, P-C, P-C
    ions.Bond(3, 5);
    ions.Bond(3, 6);
    EXPECT_NEAR(ions.Run(), 0.0, 1e-12);
    EXPECT_EQ(ions.charges[1], 0.0); // sodium has no row
    EXPECT_EQ(ions.charges[0], 0.0); // a lone oxygen: with no hydrogen, no -1
    EXPECT_LT(ions.charges[4], 0.0);
}

// The slot tables and the same bonds as lists give the same charges, to the
// last bit: glycine zwitterion with its hydrogens (a carboxylate, an
// ammonium), bonds entered out of atom order so that the slots fill unevenly.
TEST(Gasteiger, SlotTablesAndListsAgree)
{
    const std::vector<int> elements{7, 6, 6, 8, 8, 1, 1, 1, 1, 1};
    const std::vector<std::array<int, 3>> bonds{{2, 3, 2}, {1, 2, 1}, {2, 4, 1}, {0, 1, 1}, {0, 5, 1},
                                                {1, 8, 1}, {0, 6, 1}, {0, 7, 1}, {1, 9, 1}};
    Arrays slots(elements);
    for (const auto& [a, b, code] : bonds)
        slots.Bond(a, b, code);
    const double slotsTotal = slots.Run();

    const Lists lists(elements.size(), bonds);
    Arrays listed(elements);
    const Gasteiger gasteiger(static_cast<int>(elements.size()), listed.include.get(), listed.atomicNumbers.data(),
                              lists.first.data(), lists.neighbours.data(), lists.codes.data(),
                              listed.charges.data(), listed.lonePairs.data());
    double min = 0, max = 0, total = 0;
    gasteiger.GetMinMaxTotalCharge(min, max, total);
    EXPECT_EQ(total, slotsTotal);
    EXPECT_NEAR(total, 0.0, 1e-9);
    for (size_t atom = 0; atom < elements.size(); ++atom) {
        SCOPED_TRACE(atom);
        EXPECT_EQ(listed.charges[atom], slots.charges[atom]);
    }
    EXPECT_LT(slots.charges[3] + slots.charges[4], -0.5); // the carboxylate keeps its charge
}

} // namespace
} // namespace Orlun_MolecularDataModel
