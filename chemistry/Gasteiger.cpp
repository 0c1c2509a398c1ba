#include "chemistry/Gasteiger.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <utility>

namespace Orlun_MolecularDataModel {

namespace {

// Group codes, from the charged groups: the terminal oxygens of carboxylate,
// nitro and phosphate groups, the nitrogen of a nitro group or an ammonium,
// a sulphur above valence 3, and atoms short of or beyond their valence.
enum GroupCode : int {
    noGroup = 0,
    terminalOxygen = 1,
    nitrogenPlus = 2,
    sulphurSix = 3,
    minus = 4,
    plus = 5,
};

// The single hydrogen row transfers charge as if its electronegativity at
// charge +1 were this.
constexpr double hydrogenTransferScale = 20.02;
constexpr double convergence = 0.0001;

// The neighbour key of an amide nitrogen, as its rows name it.
constexpr int amideKey = -3;
constexpr int unknownRow = -2;
constexpr int chosenByBonds = -2;

// Kind, atomic number, valence, neighbours, then the electronegativity at
// charge -1, 0 and +1. D gives the damping and the number of cycles; C rows
// are notes, skipped; E ends the table.
const char* const parameterLines[] = {
    "D 0.5 50 1",
    "S  1  0  0     0.3700   7.1700  12.8500",
    "S  6  3  0     0.6800   7.9800  19.0400",
    "S  6  4  4     0.6800   7.9800  19.0400",
    "S  6  4  3     0.9800   8.7900  19.6200",
    "S  6  4  2     1.6700  10.3900  20.5700",
    "P  6  4  3    -0.3900   5.6000  17.4700",
    "P  6  4  2     0.0500   5.6400  16.8500",
    "S  7  3  3     2.0800  11.5400  23.7200",
    "S  7  3  2     2.5700  12.8700  24.8700",
    "S  7  3  1     3.7100  15.6800  27.1100",
    "S  7  3 -3     2.4600  12.3200  24.8600",
    "S  7  4  0     0.0000   0.0000  23.7200",
    "P  7  3  3     0.0000   4.5400  23.7200",
    "P  7  3  2     0.8900   7.9500  20.3500",
    "P  7  3  1     0.8300   7.9200  20.3800",
    "P  7  3 -3     0.0000   3.5700  20.3500",
    "P  7  4  0     0.0000   0.0000  23.7200",
    "S  8  1  1     3.7500  17.0700  31.3300",
    "S  8  2  2     2.6500  14.1800  28.4900",
    "S  8  2  1     3.7500  17.0700  31.3300",
    "S  8  3  0     0.0000   0.0000  28.4900",
    "P  8  2  2     0.0000   7.9100  29.5200",
    "P  8  2  1     1.2300  10.0900  24.6900",
    "P  8  3  0     0.0000   0.0000  28.4900",
    "S  9  0  0     3.1200  14.6600  30.8200",
    "P  9  0  0     3.1200   7.3400  30.8400",
    "S 13  0  0     1.0600   5.4700  11.6500",
    "S 15  0  0     1.6200   8.9000  18.1000",
    "S 16  2  2     2.3900  10.1400  20.6500",
    "S 16  2  1     2.7200  10.8800  21.6900",
    "C 16  3  0     0.0000   0.0000  20.6500",
    "S 16  3  0     2.3900  10.1400  20.6500",
    "S 16  6  4     2.3900  10.1400  20.6500",
    "S 16  4  4     2.3900  10.1400  20.6500",
    "S 16  4  3     0.0000   0.0000  20.6500",
    "C 16  4  3     2.3900  10.1400  20.6500",
    "P 16  2  2     0.0000   6.6000  20.6400",
    "P 16  2  1     1.3800   7.7300  17.7000",
    "P 16  3  0     0.0000   0.0000  20.6500",
    "P 16  6  4     0.0000   6.6000  20.6400",
    "P 16  4  3     0.0000   6.6000  20.6400",
    "S 17  0  0     2.6600  11.0000  22.0400",
    "P 17  0  0     2.3000   6.5000  21.6800",
    "S 35  0  0     2.7700  10.0800  19.7100",
    "P 35  0  0     0.0000   5.2000  19.3600",
    "S 53  0  0     2.9000   9.9000  18.8200",
    "P 53  0  0     0.0000   8.8100  17.6200",
    "E",
};

} // namespace

bool Gasteiger::m_haveParams = false;
std::vector<int> Gasteiger::m_atomicNumber;
std::vector<int> Gasteiger::m_valence;
std::vector<int> Gasteiger::m_hybrid;
std::vector<int> Gasteiger::m_sigma;
std::vector<double> Gasteiger::m_acoeff;
std::vector<double> Gasteiger::m_bcoeff;
std::vector<double> Gasteiger::m_ccoeff;
double Gasteiger::m_damping = 0;
int Gasteiger::m_numCycles = 0;
int Gasteiger::m_numParameters = 0;
std::vector<int> Gasteiger::m_firstRowOfElement;
std::vector<int> Gasteiger::m_rowOfElement;
std::vector<int> Gasteiger::m_rowOfKind;
int Gasteiger::m_kindValences = 0;
int Gasteiger::m_kindKeys = 0;

Gasteiger::Gasteiger(int n, bool* include, const int* atomicNumbers, const int* neighbours, const int* bondCodes,
                     double* charges, const int* lonePairFlags)
    : m_n(std::max(n, 0)), m_include(include), m_atomicNumbers(atomicNumbers), m_charges(charges),
      m_lonePairFlags(lonePairFlags), m_bondOrderSum(static_cast<size_t>(m_n))
{
    ListSlots(neighbours, bondCodes);
    if (!m_haveParams)
        ReadGasteiger();
    CalcGasteiger();
}

Gasteiger::Gasteiger(int n, bool* include, const int* atomicNumbers, const int* first, const int* neighbours,
                     const int* bondCodes, double* charges, const int* lonePairFlags, const int* formalCharges)
    : m_n(std::max(n, 0)), m_include(include), m_atomicNumbers(atomicNumbers), m_first(first),
      m_neighbours(neighbours), m_bondCodes(bondCodes), m_charges(charges), m_lonePairFlags(lonePairFlags),
      m_formalCharges(formalCharges), m_bondOrderSum(static_cast<size_t>(m_n))
{
    if (!m_haveParams)
        ReadGasteiger();
    CalcGasteiger();
}

Gasteiger::~Gasteiger() = default;

void Gasteiger::GetMinMaxTotalCharge(double& min, double& max, double& total) const
{
    min = m_min;
    max = m_max;
    total = m_total;
}

void Gasteiger::ReadGasteiger()
{
    for (const char* line : parameterLines) {
        switch (std::toupper(static_cast<unsigned char>(line[0]))) {
        case 'D': {
            float damping = 0;
            int cycles = 0;
            if (std::sscanf(line, "%*1c %f %d ", &damping, &cycles) == 2) {
                m_damping = damping;
                m_numCycles = cycles;
            }
            break;
        }
        case 'S':
        case 'P': {
            int atomicNumber = 0, valence = 0, neighbours = 0;
            double minus = 0, neutral = 0, plus = 0;
            if (std::sscanf(line, "%*1c%3d%3d%3d%*2c%*1c%8lf%*1c%8lf%*1c%8lf ", &atomicNumber, &valence, &neighbours,
                            &minus, &neutral, &plus) != 6)
                break;
            m_atomicNumber.push_back(atomicNumber);
            m_valence.push_back(valence);
            m_hybrid.push_back(neighbours);
            m_sigma.push_back(std::toupper(static_cast<unsigned char>(line[0])) == 'P' ? 1 : 0);
            m_acoeff.push_back(minus);
            m_bcoeff.push_back(neutral);
            m_ccoeff.push_back(plus);
            ++m_numParameters;
            break;
        }
        case 'E':
            IndexRowsByElement();
            return;
        default: // C: a note
            break;
        }
    }
    IndexRowsByElement();
}

void Gasteiger::IndexRowsByElement()
{
    // The rows come in ascending atomic number.
    const int last = m_atomicNumber.empty() ? 0 : m_atomicNumber.back();
    m_firstRowOfElement.assign(static_cast<size_t>(last) + 1, m_numParameters);
    for (int row = m_numParameters - 1; row >= 0; --row)
        for (int element = m_atomicNumber[static_cast<size_t>(row)]; element >= 0; --element)
            m_firstRowOfElement[static_cast<size_t>(element)] = row;
    const int largestValence = m_valence.empty() ? 0 : *std::max_element(m_valence.begin(), m_valence.end());
    const int largestKey = m_hybrid.empty() ? 0 : *std::max_element(m_hybrid.begin(), m_hybrid.end());
    m_kindValences = std::max(largestValence, 0) + 2;
    m_kindKeys = std::max(largestKey, 0) + 3; // the amide key, 0 .. the largest, one more
    // An element whose first row takes any valence, or that has none, gets
    // that row whatever its bonds.
    m_rowOfElement.resize(m_firstRowOfElement.size());
    for (size_t element = 0; element < m_rowOfElement.size(); ++element) {
        size_t first = static_cast<size_t>(m_firstRowOfElement[element]);
        while (first < m_sigma.size() && m_atomicNumber[first] == static_cast<int>(element) && m_sigma[first] == 1)
            ++first;
        const bool hasRow = first < m_sigma.size() && m_atomicNumber[first] == static_cast<int>(element);
        m_rowOfElement[element] = !hasRow ? -1 : m_valence[first] == 0 ? static_cast<int>(first) : chosenByBonds;
    }
    m_rowOfKind.assign(m_firstRowOfElement.size() * static_cast<size_t>(m_kindValences * m_kindKeys), unknownRow);
    m_haveParams = true;
}

void Gasteiger::ListSlots(const int* neighbours, const int* bondCodes)
{
    const size_t n = static_cast<size_t>(m_n);
    m_ownFirst.assign(n + 1, 0);
    m_ownNeighbours.reserve(n * 2);
    m_ownBondCodes.reserve(n * 2);
    for (size_t atom = 0; atom < n; ++atom) {
        for (size_t slot = atom * slotsPerAtom; slot < (atom + 1) * slotsPerAtom; ++slot)
            if (neighbours[slot] >= 0) {
                m_ownNeighbours.push_back(neighbours[slot]);
                m_ownBondCodes.push_back(bondCodes[slot]);
            }
        m_ownFirst[atom + 1] = static_cast<int>(m_ownNeighbours.size());
    }
    m_first = m_ownFirst.data();
    m_neighbours = m_ownNeighbours.data();
    m_bondCodes = m_ownBondCodes.data();
}

int Gasteiger::TerminalOxygenOfGroup(int atom, int b, int centreElement, int slots, bool exactly) const
{
    if (b < 0)
        return -1;
    const bool atomIsOxygen = m_atomicNumbers[atom] == oxygen;
    const int centre = atomIsOxygen ? b : atom;
    const int terminal = atomIsOxygen ? atom : b;
    const int neighbours = Counthowmany(centre);
    if (m_atomicNumbers[centre] != centreElement || (exactly ? neighbours != slots : neighbours > slots))
        return -1;
    const auto isTerminalOxygen = [&](int candidate) {
        return m_atomicNumbers[candidate] == oxygen && Counthowmany(candidate) == 1 &&
               m_neighbours[m_first[candidate]] == centre;
    };
    if (!isTerminalOxygen(terminal))
        return -1;
    for (int k = m_first[centre]; k < m_first[centre] + std::min(slots, neighbours); ++k)
        if (const int other = m_neighbours[k]; other != terminal && isTerminalOxygen(other))
            return terminal;
    return -1;
}

bool Gasteiger::IsCarboxy(int atom, int b, int* groupCodes) const
{
    const int terminal = TerminalOxygenOfGroup(atom, b, carbon, 3, true);
    if (terminal == atom)
        groupCodes[atom] = terminalOxygen;
    return terminal >= 0;
}

bool Gasteiger::IsNitro(int atom, int b, int* groupCodes) const
{
    const int terminal = TerminalOxygenOfGroup(atom, b, nitrogen, 3, true);
    if (terminal < 0)
        return false;
    groupCodes[terminal] = terminalOxygen;
    groupCodes[terminal == atom ? b : atom] = nitrogenPlus;
    return true;
}

bool Gasteiger::IsPhosphate(int atom, int b, int* groupCodes) const
{
    const int terminal = TerminalOxygenOfGroup(atom, b, phosphorus, 4, false);
    if (terminal == atom)
        groupCodes[atom] = terminalOxygen;
    return terminal >= 0;
}

bool Gasteiger::IsAmide(int atom) const
{
    for (int k = m_first[atom]; k < m_first[atom + 1]; ++k) {
        const int c = m_neighbours[k];
        if (m_atomicNumbers[c] != carbon)
            continue;
        for (int kOfC = m_first[c]; kOfC < m_first[c + 1]; ++kOfC)
            if (const int o = m_neighbours[kOfC]; m_atomicNumbers[o] == oxygen && Counthowmany(o) == 1)
                return true;
    }
    return false;
}

int Gasteiger::ChooseRow(int atom) const
{
    const int element = m_atomicNumbers[atom];
    // No row names an element below 0 or beyond the table's last.
    if (element < 0 || element >= static_cast<int>(m_firstRowOfElement.size()))
        return -1;
    if (const int row = m_rowOfElement[static_cast<size_t>(element)]; row != chosenByBonds)
        return row;
    double sum = 0;
    for (int k = m_first[atom]; k < m_first[atom + 1]; ++k) {
        switch (m_bondCodes[k]) {
        case doubleBond:
            sum += 2;
            break;
        case tripleBond:
            sum += 3;
            break;
        case noOrderBond:
            break;
        case aromaticBond:
            sum += 1.5;
            break;
        default:
            sum += 1;
            break;
        }
    }
    if (element == oxygen && (sum == 1.5 || sum == 3.0))
        sum = 2.0;
    if (element == nitrogen)
        sum = 3.0;
    const int valence = static_cast<int>(sum + 0.1); // the sum is never negative
    int key = Counthowmany(atom);
    if (element == nitrogen && key == 3 && IsAmide(atom))
        key = amideKey;

    // A key below 0 other than the amide's names only the rows of any key, as 0 does.
    const int keyIndex = key == amideKey ? 0 : 1 + std::clamp(key, 0, m_kindKeys - 2);
    const size_t kind = (static_cast<size_t>(element) * static_cast<size_t>(m_kindValences) +
                         static_cast<size_t>(std::min(valence, m_kindValences - 1))) *
                            static_cast<size_t>(m_kindKeys) +
                        static_cast<size_t>(keyIndex);
    int& row = m_rowOfKind[kind];
    if (row == unknownRow)
        row = SearchRow(element, valence, key);
    return row;
}

// Rows of the element in table order: the first with valence 0 (any), or
// with the valence and the neighbour key (or any); else the element's last
// row.
int Gasteiger::SearchRow(int element, int valence, int key)
{
    int choice = -1;
    const int start = element <= 0 ? 0
                      : element < static_cast<int>(m_firstRowOfElement.size())
                          ? m_firstRowOfElement[static_cast<size_t>(element)]
                          : m_numParameters;
    for (int row = start; row < m_numParameters; ++row) {
        const size_t r = static_cast<size_t>(row);
        if (m_atomicNumber[r] < element || m_sigma[r] == 1)
            continue;
        if (m_atomicNumber[r] > element)
            break;
        choice = row;
        if (m_valence[r] == 0 || (m_valence[r] == valence && (m_hybrid[r] == 0 || m_hybrid[r] == key)))
            break;
    }
    return choice;
}

void Gasteiger::CalcGasteiger()
{
    m_min = m_max = m_total = 0;
    if (m_n == 0)
        return;
    const size_t n = static_cast<size_t>(m_n);

    bool anyHydrogen = false;
    for (int atom = 0; atom < m_n; ++atom) {
        m_bondOrderSum[static_cast<size_t>(atom)] = Countbondorder(atom);
        anyHydrogen = anyHydrogen || m_atomicNumbers[atom] == hydrogen;
    }

    std::vector<int> groupCodes(n, noGroup);
    for (int atom = 0; atom < m_n; ++atom) {
        groupCodes[static_cast<size_t>(atom)] = noGroup;
        // The three groups join a terminal oxygen to its first neighbour.
        const int b = Neighbour(atom, 0);
        if (b >= 0 && (m_atomicNumbers[atom] == oxygen || m_atomicNumbers[b] == oxygen) &&
            (IsCarboxy(atom, b, groupCodes.data()) || IsNitro(atom, b, groupCodes.data()) ||
             IsPhosphate(atom, b, groupCodes.data())))
            continue;
        if (IsNplus(atom))
            groupCodes[static_cast<size_t>(atom)] = nitrogenPlus;
        else if (IsSulphur6(atom))
            groupCodes[static_cast<size_t>(atom)] = sulphurSix;
        else if (IsMinus(atom))
            groupCodes[static_cast<size_t>(atom)] = minus;
        else if (IsPlus(atom))
            groupCodes[static_cast<size_t>(atom)] = plus;
    }

    // Each atom's electronegativity as a quadratic in its charge,
    // chi(q) = a + q (b + c q), and its transfer factor: its row's, whose
    // quadratic passes through the three tabulated values, or its group
    // code's. An atom without a row, or not included, exchanges none (and
    // keeps chi 0). Atoms hold an index into the few kinds while the bonds
    // are listed.
    struct Quadratic {
        double a = 0, b = 0, c = 0;
    };
    struct Kind {
        Quadratic chi;
        double factor = 0;
    };
    const size_t rows = static_cast<size_t>(m_numParameters);
    const size_t ofTerminalOxygen = rows, ofNitrogenPlus = rows + 1, ofSulphurSix = rows + 2, ofNone = rows + 3;
    std::vector<Kind> kinds(rows + 4);
    for (size_t r = 0; r < rows; ++r) {
        Quadratic& e = kinds[r].chi;
        e.a = m_bcoeff[r];
        e.b = (m_ccoeff[r] - m_acoeff[r]) / 2;
        e.c = m_ccoeff[r] - m_bcoeff[r] - e.b;
        kinds[r].factor = 1.0 / (m_atomicNumber[r] == hydrogen ? hydrogenTransferScale : m_ccoeff[r]);
    }
    kinds[ofTerminalOxygen] = {{13.2, 12.0, 1.4}, 1 / 26.6};
    kinds[ofNitrogenPlus] = {{18.0, 12.0, 0.0}, 1 / 30.0};
    kinds[ofSulphurSix] = {{6.0, 3.0, 0.2}, 1 / 9.2};
    std::vector<uint16_t> kindOf(n, static_cast<uint16_t>(ofNone));
    for (size_t atom = 0; atom < n; ++atom) {
        m_charges[atom] = 0;
        if (!m_include[atom])
            continue;
        const int row = ChooseRow(static_cast<int>(atom));
        if (row < 0)
            continue;
        switch (groupCodes[atom]) {
        case terminalOxygen:
            kindOf[atom] = static_cast<uint16_t>(ofTerminalOxygen);
            break;
        case nitrogenPlus:
            kindOf[atom] = static_cast<uint16_t>(ofNitrogenPlus);
            break;
        case sulphurSix:
            kindOf[atom] = static_cast<uint16_t>(ofSulphurSix);
            break;
        default:
            kindOf[atom] = static_cast<uint16_t>(row);
            break;
        }
    }
    const auto exchanges = [&](int atom) { return kindOf[static_cast<size_t>(atom)] != ofNone; };
    const auto factor = [&](int atom) { return kinds[kindOf[static_cast<size_t>(atom)]].factor; };

    // The bonds that carry charge, each once (a neighbour listed by only one
    // end counts as well): within a cycle the electronegativities stay fixed,
    // so what one end gains the other loses, the same factor at both ends.
    // The cycles below run over the atoms and bonds many times: each bond
    // holds the factors of its two ends, and each atom reaches its quadratic
    // through its kind (the few kinds stay in cache; a copy per atom would be
    // megabytes of fresh pages on a protein).
    // The factor is picked by index, not by a branch: the sign of the
    // difference is a coin toss to the branch predictor.
    struct Transfer {
        int l, k;
        double factorOfKOrL[2]; // l's when k is the more electronegative, else k's
    };
    const auto lists = [this](int atom, int other) {
        return std::find(m_neighbours + m_first[atom], m_neighbours + m_first[atom + 1], other) !=
               m_neighbours + m_first[atom + 1];
    };
    std::vector<Transfer> bonds;
    bonds.reserve(static_cast<size_t>(m_first[m_n]));
    for (int l = 0; l < m_n; ++l) {
        if (!exchanges(l))
            continue;
        for (int slot = m_first[l]; slot < m_first[l + 1]; ++slot)
            if (const int k = m_neighbours[slot]; k != l && exchanges(k) && (k > l || !lists(k, l)))
                bonds.push_back({l, k, {factor(k), factor(l)}});
    }

    // Each cycle writes every atom's before reading any.
    const std::unique_ptr<double[]> chi(new double[n]);
    double* const charges = m_charges;
    double damping = 1;
    for (int cycle = 0; cycle < m_numCycles; ++cycle) {
        damping *= m_damping;
        for (size_t atom = 0; atom < n; ++atom) {
            const Quadratic& e = kinds[kindOf[atom]].chi;
            const double q = charges[atom];
            chi[atom] = e.a + q * (e.b + e.c * q);
        }
        double largest = 0;
        for (const Transfer& bond : bonds) {
            const double difference = chi[static_cast<size_t>(bond.k)] - chi[static_cast<size_t>(bond.l)];
            const double step = difference * bond.factorOfKOrL[difference > 0 ? 1 : 0] * damping;
            charges[bond.l] += step;
            charges[bond.k] -= step;
            largest = std::max(largest, std::fabs(step));
        }
        if (largest < convergence)
            break;
    }

    for (size_t atom = 0; atom < n; ++atom) {
        if (!m_include[atom]) {
            m_charges[atom] = 0;
            continue;
        }
        switch (groupCodes[atom]) {
        case terminalOxygen:
            m_charges[atom] -= 0.5;
            break;
        case nitrogenPlus:
            m_charges[atom] += 1.0;
            break;
        case minus:
            if (anyHydrogen)
                m_charges[atom] -= 1.0;
            break;
        case plus:
            if (anyHydrogen)
                m_charges[atom] += 1.0;
            break;
        default:
            break;
        }
    }
    for (size_t atom = 0; atom < n; ++atom) {
        m_min = std::min(m_min, m_charges[atom]);
        m_max = std::max(m_max, m_charges[atom]);
        m_total += m_charges[atom];
    }
}

} // namespace Orlun_MolecularDataModel
