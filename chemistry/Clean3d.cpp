/*
 * Builds the minimiser's working set and the terms for it. AddAtom numbers each atom in its
 * scratch word and records its molecule, position, radius and charge. Once every atom is added,
 * Setup walks them once. It builds a neighbour table row by row and, from it, the bond, angle,
 * torsion and out-of-plane terms, while recording which pairs are bonded, 1-3 or 1-4.
 * BuildPairFlagRows then sorts and merges those records into per-atom rows that GetPairFlags
 * searches, and ClearArrays empties all of it so that a new set can be built.
 */
#include "chemistry/Clean3d.h"

#include "chemistry/ForceFieldElements.h"
#include "chemistry/NonbondTerm.h"
#include "core/NeighborList.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace Orlun_MolecularDataModel {

namespace {

using namespace ForceFieldElements;

// The first Molecule among the atom's ancestors, nearest first; null when the atom lies under
// none.
Molecule* NearestMolecule(const Atom3d* atom)
{
    for (TreeNode* node = atom->GetParent(); node != nullptr; node = node->GetParent()) {
        if (node->IsA(Molecule::classType))
            return static_cast<Molecule*>(node);
    }
    return nullptr;
}

} // namespace

Clean3d::Clean3d() = default;

Clean3d::~Clean3d() = default;

void Clean3d::SetKeepStereogenicCenters(bool keep)
{
    m_keepStereogenicCenters = keep;
}

void Clean3d::ClearArrays()
{
    m_atoms.clear();
    m_positions.clear();
    m_forces.clear();
    m_fixed.clear();
    m_molecules.clear();
    m_moleculeIndex.clear();
    m_vdwRadius.clear();
    m_charge.clear();
    m_numMolecules = 0;
    m_moleculeNumbers.clear();
    m_bondTerms.clear();
    m_angleTerms.clear();
    m_torsionTerms.clear();
    m_pairRecords.clear();
    m_flagRowStart.clear();
    m_flagged.clear();
    // The pairs name atoms of the old set: the next evaluation finds them anew.
    m_neighborList.reset();
    m_pairFirst.clear();
    m_pairSecond.clear();
    m_pairFlags.clear();
    m_energy.SetNumMolecules(0);
}

void Clean3d::InitArrays(int count)
{
    // A negative count reserves nothing rather than turning into a huge size_t.
    const size_t size = static_cast<size_t>(std::max(count, 0));
    m_atoms.reserve(size);
    m_positions.reserve(size);
    m_fixed.reserve(size);
    m_molecules.reserve(size);
    m_moleculeIndex.reserve(size);
    m_vdwRadius.reserve(size);
    m_charge.reserve(size);
}

void Clean3d::AddAtom(Atom3d* atom, bool fixed)
{
    // The number is written before the push, so it equals the atom's place in m_atoms; every
    // per-atom vector below grows by one here, so they all keep the same length.
    SetIndex(atom, GetNumAtoms());
    m_atoms.push_back(atom);
    Molecule* molecule = NearestMolecule(atom);
    int moleculeIndex = 0;
    // The atoms of a molecule mostly come one after another: the last
    // atom's number saves the look-up.
    if (molecule != nullptr && !m_molecules.empty() && m_molecules.back() == molecule) {
        moleculeIndex = m_moleculeIndex.back();
    } else if (molecule != nullptr) {
        // try_emplace keeps an existing number, so a molecule met again after another gets its
        // first number back and only a new one advances m_numMolecules: atoms of A, B, A get 0, 1,
        // 0.
        const auto [entry, added] = m_moleculeNumbers.try_emplace(molecule, m_numMolecules);
        if (added)
            ++m_numMolecules;
        moleculeIndex = entry->second;
    }
    m_molecules.push_back(molecule);
    m_moleculeIndex.push_back(moleculeIndex);
    m_positions.emplace_back(atom->GetXYZ());
    m_fixed.push_back(fixed ? 1 : 0);
    m_vdwRadius.push_back(NonbondTerm::GetEffectiveVDWRadius(atom));
    m_charge.push_back(NonbondTerm::GetEffectiveAtomCharge(atom));
}

bool Clean3d::IsStereogenicCarbon(Atom3d* atom) const
{
    return atom->GetAtomicNumber() == carbon && atom->GetNumBonds() == 4 && atom->GetNumHydrogens() == 1;
}

bool Clean3d::SkipCarbonHydrogen(Atom3d* atom) const
{
    if (atom->GetAtomicNumber() != hydrogen || atom->GetNumBonds() != 1)
        return false;
    Bondable* neighbour = atom->GetAttached(0);
    // The neighbour is checked to be an Atom3d before the cast; a hydrogen with another bond count
    // or a non-carbon partner is never skipped.
    if (!neighbour->IsA(Atom3d::classType) || !IsAtomOf(neighbour, carbon))
        return false;
    return !(m_keepStereogenicCenters && IsStereogenicCarbon(static_cast<Atom3d*>(neighbour)));
}

void Clean3d::Setup()
{
    // The terms are built atom by atom, each atom's kinds together while its
    // neighbours are at hand: one walk over the document's atoms and bonds
    // rather than one for each kind, which at large sizes costs more than
    // the terms themselves. The out-of-plane terms come after all the
    // periodic ones.
    m_neighborStart.assign(1, 0);
    m_neighbor.clear();
    std::vector<TorsionTerm> outOfPlane;
    // AddNeighborRow has to run first: the setups read row i, and TorsionSetup also reads the rows
    // of earlier atoms, which exist already because rows are added in atom order.
    for (int i = 0; i < GetNumAtoms(); ++i) {
        AddNeighborRow(i);
        BondSetup(i);
        AngleSetup(i);
        TorsionSetup(i, outOfPlane);
    }
    m_torsionTerms.insert(m_torsionTerms.end(), outOfPlane.begin(), outOfPlane.end());
    BuildPairFlagRows();
    // The neighbour table serves only the term building, so its memory is given back.
    m_neighborStart.clear();
    m_neighborStart.shrink_to_fit();
    m_neighbor.clear();
    m_neighbor.shrink_to_fit();
    // Atoms under no molecule book to slot 0, which is there even when no
    // atom lies under a molecule.
    m_energy.SetNumMolecules(std::max(m_numMolecules, 1));
}

void Clean3d::AddNeighborRow(int atom)
{
    const Atom3d* entry = m_atoms[static_cast<size_t>(atom)];
    for (int b = 0; b < entry->GetNumBonds(); ++b)
        m_neighbor.push_back(GetIndex(entry->GetAttached(b)));
    // The closing offset of this row: row k spans m_neighborStart[k] to m_neighborStart[k + 1],
    // and the first entry is the 0 that Setup puts in.
    m_neighborStart.push_back(static_cast<int>(m_neighbor.size()));
}

std::span<const int> Clean3d::Neighbors(int atom) const
{
    const auto row = static_cast<size_t>(atom);
    return {m_neighbor.data() + m_neighborStart[row], m_neighbor.data() + m_neighborStart[row + 1]};
}

bool Clean3d::IsFixed(std::initializer_list<int> atoms) const
{
    // An empty list counts as all fixed; a term is dropped only when every one of its atoms is
    // fixed, because then none of them can move.
    for (const int atom : atoms) {
        if (!m_fixed[static_cast<size_t>(atom)])
            return false;
    }
    return true;
}

void Clean3d::BondSetup(int i)
{
    Atom3d* atom = m_atoms[static_cast<size_t>(i)];
    const std::span<const int> neighbors = Neighbors(i);
    // b indexes both the neighbour row and the atom's bonds: the row is in bond order, so
    // GetBond(b) is the bond to j.
    for (size_t b = 0; b < neighbors.size(); ++b) {
        const int j = neighbors[b];
        // The j > i test builds each bond once, from its lower-numbered end; neighbours outside
        // the set (-1) get no term.
        if (j < 0 || i >= j || IsFixed({i, j}))
            continue;
        BondTerm term;
        term.SetId1(i);
        term.SetId2(j);
        term.SetConstants(atom, atom->GetBond(static_cast<int>(b)), m_atoms[static_cast<size_t>(j)]);
        m_bondTerms.push_back(term);
        AddPairFlag(i, j, Bonded);
    }
}

void Clean3d::AngleSetup(int i)
{
    const std::span<const int> neighbors = Neighbors(i);
    for (size_t first = 0; first < neighbors.size(); ++first) {
        const int a = neighbors[first];
        if (a < 0)
            continue;
        // Each unordered pair of neighbours is taken once, so an atom with four neighbours gives
        // six angles, and the pair's outer atoms are flagged 1-3.
        for (size_t second = first + 1; second < neighbors.size(); ++second) {
            const int c = neighbors[second];
            if (c < 0 || IsFixed({a, i, c}))
                continue;
            AngleTerm term;
            term.SetId1(a);
            term.SetId2(i);
            term.SetId3(c);
            term.SetConstants(m_atoms[static_cast<size_t>(a)], m_atoms[static_cast<size_t>(i)],
                              m_atoms[static_cast<size_t>(c)]);
            m_angleTerms.push_back(term);
            AddPairFlag(a, c, OneThree);
        }
    }
}

void Clean3d::TorsionSetup(int i, std::vector<TorsionTerm>& outOfPlane)
{
    for (const int j : Neighbors(i)) {
        // Each central bond once, from its later atom.
        if (j < 0 || j > i)
            continue;
        for (const int a : Neighbors(i)) {
            if (a < 0 || a == j)
                continue;
            for (const int d : Neighbors(j)) {
                // d == a leaves out a three-membered ring, where the torsion's two ends would be
                // one atom; d == i leaves out the path back over the central bond.
                if (d < 0 || d == i || d == a || IsFixed({a, i, j, d}))
                    continue;
                TorsionTerm term;
                term.SetId1(a);
                term.SetId2(i);
                term.SetId3(j);
                term.SetId4(d);
                term.SetConstants(m_atoms[static_cast<size_t>(a)], m_atoms[static_cast<size_t>(i)],
                                  m_atoms[static_cast<size_t>(j)], m_atoms[static_cast<size_t>(d)], false);
                m_torsionTerms.push_back(term);
                AddPairFlag(a, d, OneFour);
            }
        }
    }
    // A trigonal centre is held in the plane of its three neighbours, with
    // three times the term's constant.
    Atom3d* centre = m_atoms[static_cast<size_t>(i)];
    const std::span<const int> neighbors = Neighbors(i);
    if (centre->GetHybridization() != Atom::Sp2 || neighbors.size() != 3)
        return;
    const int u = neighbors[0];
    const int v = neighbors[1];
    const int w = neighbors[2];
    // A neighbour outside the set (-1), or all four atoms being fixed, drops the out-of-plane
    // term.
    if (u < 0 || v < 0 || w < 0 || IsFixed({i, u, v, w}))
        return;
    TorsionTerm term;
    term.SetId1(i);
    term.SetId2(u);
    term.SetId3(v);
    term.SetId4(w);
    term.SetConstants(centre, m_atoms[static_cast<size_t>(u)], m_atoms[static_cast<size_t>(v)],
                      m_atoms[static_cast<size_t>(w)], true);
    outOfPlane.insert(outOfPlane.end(), 3, term);
}

void Clean3d::AddPairFlag(int a, int b, PairFlag flag)
{
    // The pair is stored lower number first, so its records land in one row whatever order it was
    // met in.
    m_pairRecords.push_back({std::min(a, b), std::max(a, b), flag});
}

void Clean3d::BuildPairFlagRows()
{
    // The records by row (a counting sort), then each short row by partner.
    const size_t count = m_atoms.size();
    // For example, records (0,2,Bonded), (1,3,OneThree) and (0,2,OneThree) count 2 in row 0 and 1
    // in row 1, so start becomes 0, 2, 3, 3 and so on; row 0 later merges its two records for
    // partner 2 into Bonded, OneThree and OneThreeBonded.
    std::vector<int> start(count + 1, 0);
    for (const PairRecord& record : m_pairRecords)
        ++start[static_cast<size_t>(record.low) + 1];
    for (size_t i = 1; i <= count; ++i)
        start[i] += start[i - 1];
    std::vector<FlaggedPartner> byRow(m_pairRecords.size());
    // next holds each row's write cursor, starting at the row's start.
    std::vector<int> next(start.begin(), start.end() - 1);
    for (const PairRecord& record : m_pairRecords)
        byRow[static_cast<size_t>(next[static_cast<size_t>(record.low)]++)] = {record.high, record.flag};
    m_pairRecords.clear();
    m_pairRecords.shrink_to_fit();

    m_flagRowStart.assign(count + 1, 0);
    m_flagged.clear();
    for (size_t i = 0; i < count; ++i) {
        const auto rowEnd = byRow.begin() + start[i + 1];
        std::sort(byRow.begin() + start[i], rowEnd,
                  [](const FlaggedPartner& a, const FlaggedPartner& b) { return a.partner < b.partner; });
        // After the sort, records for the same partner are adjacent and are OR-ed into one entry,
        // so each row lists a partner once, as GetPairFlags expects when it returns the first
        // match.
        for (auto entry = byRow.begin() + start[i]; entry != rowEnd;) {
            FlaggedPartner merged{entry->partner, 0};
            for (; entry != rowEnd && entry->partner == merged.partner; ++entry)
                merged.flags |= entry->flags;
            // A 1-3 or 1-4 pair that is also bonded is marked so.
            if ((merged.flags & Bonded) && (merged.flags & OneThree))
                merged.flags |= OneThreeBonded;
            if ((merged.flags & Bonded) && (merged.flags & OneFour))
                merged.flags |= OneFourBonded;
            m_flagged.push_back(merged);
        }
        // A row with no records ends where it starts, which GetPairFlags reads as no flags.
        m_flagRowStart[i + 1] = static_cast<int>(m_flagged.size());
    }
}

} // namespace Orlun_MolecularDataModel
