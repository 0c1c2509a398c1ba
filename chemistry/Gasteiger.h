#pragma once
// Gasteiger-Marsili partial charges on plain arrays: each atom's
// electronegativity is a quadratic function of its charge, and charge flows
// along every bond from the less to the more electronegative atom in damped
// cycles. The caller owns the arrays, all indexed by atom number 0 .. n - 1.
// The neighbours and bond codes come either as tables of slotsPerAtom slots
// per atom, the neighbours filling the slots from the first and -1 marking an
// empty slot, or as one list per atom. Bond codes: 1 single (and any other
// kind), 2 double, 3 triple, 6 aromatic or partial double.
//
// The parameter rows are read once per process from a built-in table.

#include <algorithm>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

class Gasteiger {
public:
    static constexpr int slotsPerAtom = 10;

    // Runs the calculation at once: charges receives one charge per atom
    // (0 for atoms not included). lonePairFlags is 1 for a lone-pair donor
    // (an atom marked "nLP").
    Gasteiger(int n, bool* include, const int* atomicNumbers, const int* neighbours, const int* bondCodes,
              double* charges, const int* lonePairFlags);
    // The same on lists: atom i's neighbours and their bond codes are entries
    // first[i] .. first[i + 1] - 1 of neighbours and bondCodes (first has
    // n + 1 entries). formalCharges, when given, tells a carbocation from a
    // carbanion: with their hydrogens both have three bonds.
    Gasteiger(int n, bool* include, const int* atomicNumbers, const int* first, const int* neighbours,
              const int* bondCodes, double* charges, const int* lonePairFlags, const int* formalCharges = nullptr);
    Gasteiger(const Gasteiger&) = delete;
    Gasteiger& operator=(const Gasteiger&) = delete;
    virtual ~Gasteiger();

    // Over all n atoms: the smallest (at most 0), largest (at least 0) and total charge.
    void GetMinMaxTotalCharge(double& min, double& max, double& total) const;

protected:
    static constexpr int hydrogen = 1;
    static constexpr int carbon = 6;
    static constexpr int nitrogen = 7;
    static constexpr int oxygen = 8;
    static constexpr int phosphorus = 15;
    static constexpr int sulfur = 16;
    // Bond codes of the neighbour slots (1 and any other code: single).
    static constexpr int doubleBond = 2;
    static constexpr int tripleBond = 3;
    static constexpr int noOrderBond = 4; // counts nothing towards a valence
    static constexpr int aromaticBond = 6;

    // The parameter rows, from the built-in lines.
    static void ReadGasteiger();
    void CalcGasteiger();
    // The number of neighbours.
    int Counthowmany(int atom) const { return m_first[atom + 1] - m_first[atom]; }
    // The bond orders, aromatic ones as 1.5, less a lone pair, as an integer.
    // This and the valence tests below run on every atom: they are defined
    // here so that the calculation's loops take them in.
    int Countbondorder(int atom) const
    {
        double sum = 0;
        for (int k = m_first[atom]; k < m_first[atom + 1]; ++k) {
            const int code = m_bondCodes[k];
            sum += code == aromaticBond ? 1.5 : std::max(code, 1);
        }
        if (m_lonePairFlags[atom] == 1)
            sum -= 1;
        return static_cast<int>(sum + 0.1);
    }
    // The atom and b, its first neighbour, are an oxygen and the carbon of a
    // carboxylate (its nitro, phosphate kin): two terminal oxygens on one
    // centre. The oxygen of the pair gets group code 1 (the nitrogen of a
    // nitro group 2).
    bool IsCarboxy(int atom, int b, int* groupCodes) const;
    bool IsNitro(int atom, int b, int* groupCodes) const;
    bool IsPhosphate(int atom, int b, int* groupCodes) const;
    // A nitrogen with a carbon neighbour that carries a terminal oxygen.
    bool IsAmide(int atom) const;
    bool IsNplus(int atom) const { return m_atomicNumbers[atom] == nitrogen && BondOrderSum(atom) > 3; }
    bool IsSulphur6(int atom) const { return m_atomicNumbers[atom] == sulfur && BondOrderSum(atom) > 3; }
    bool IsMinus(int atom) const
    {
        switch (m_atomicNumbers[atom]) {
        case nitrogen:
            return BondOrderSum(atom) < 3;
        case oxygen:
        case sulfur:
            return BondOrderSum(atom) < 2;
        case carbon:
            return FormalCharge(atom) != 0 ? FormalCharge(atom) < 0 : BondOrderSum(atom) < 4;
        default:
            return false;
        }
    }
    bool IsPlus(int atom) const
    {
        switch (m_atomicNumbers[atom]) {
        case nitrogen:
            return BondOrderSum(atom) > 3;
        case oxygen:
            return BondOrderSum(atom) > 2;
        case carbon:
            return FormalCharge(atom) != 0 ? FormalCharge(atom) > 0 : BondOrderSum(atom) > 4;
        case hydrogen:
            return BondOrderSum(atom) < 1;
        default:
            return false;
        }
    }

    // The parameter rows, in table order: kind S (m_sigma 0) rows are chosen
    // by the calculation, kind P rows (m_sigma 1) are kept but never chosen.
    static bool m_haveParams;
    static std::vector<int> m_atomicNumber;
    static std::vector<int> m_valence;
    static std::vector<int> m_hybrid; // neighbour count; 0 any, -3 an amide nitrogen
    static std::vector<int> m_sigma;
    // Electronegativity at charge -1, 0 and +1.
    static std::vector<double> m_acoeff;
    static std::vector<double> m_bcoeff;
    static std::vector<double> m_ccoeff;
    static double m_damping;
    static int m_numCycles;
    static int m_numParameters;
    // By atomic number: the first row of that element or a later one, where
    // the search for an atom's row starts.
    static std::vector<int> m_firstRowOfElement;

    // Index of the atom's row, -1 when its element has none.
    int ChooseRow(int atom) const;

private:
    // The row search of ChooseRow on the atom's element, valence and neighbour key.
    static int SearchRow(int element, int valence, int key);
    // When the atom and b, its first neighbour, are a terminal oxygen and a
    // centre of that element, the centre with another terminal oxygen among
    // its first slots neighbours and exactly (or at most) slots neighbours in
    // all: the oxygen of the two; else -1.
    int TerminalOxygenOfGroup(int atom, int b, int centreElement, int slots, bool exactly) const;
    // Fills m_firstRowOfElement and m_rowOfElement, and makes m_rowOfKind,
    // once the rows are read.
    static void IndexRowsByElement();
    // The slot tables as lists of the occupied slots, kept in the m_own vectors.
    void ListSlots(const int* neighbours, const int* bondCodes);
    // Countbondorder of the atom, as the calculation keeps it.
    int BondOrderSum(int atom) const { return m_bondOrderSum[static_cast<size_t>(atom)]; }
    int FormalCharge(int atom) const { return m_formalCharges != nullptr ? m_formalCharges[atom] : 0; }
    // Neighbour k of atom, -1 past its last.
    int Neighbour(int atom, int k) const
    {
        return k < Counthowmany(atom) ? m_neighbours[m_first[atom] + k] : -1;
    }

    // The rows SearchRow chose, by element, valence and key (unknownRow
    // where none was looked for yet): a protein's hundred thousand atoms are
    // of a few dozen kinds. A valence or neighbour key that no row names
    // matches like any other that none names, so the largest ones of the
    // table, plus one, stand for all greater.
    static std::vector<int> m_rowOfKind;
    // By element: its row when its bonds do not matter, else chosenByBonds.
    static std::vector<int> m_rowOfElement;
    static int m_kindValences;
    static int m_kindKeys;

    int m_n;
    bool* m_include;
    const int* m_atomicNumbers;
    // Atom i's neighbours and bond codes from m_first[i] up to m_first[i + 1].
    const int* m_first = nullptr;
    const int* m_neighbours = nullptr;
    const int* m_bondCodes = nullptr;
    double* m_charges;
    const int* m_lonePairFlags;
    const int* m_formalCharges = nullptr;
    // The lists made from slot tables.
    std::vector<int> m_ownFirst;
    std::vector<int> m_ownNeighbours;
    std::vector<int> m_ownBondCodes;

    std::vector<int> m_bondOrderSum;
    double m_min = 0;
    double m_max = 0;
    double m_total = 0;
};

} // namespace Orlun_MolecularDataModel
