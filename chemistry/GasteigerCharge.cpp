#include "chemistry/GasteigerCharge.h"

#include "chemistry/AtomsAndBonds.h"
#include "chemistry/Gasteiger.h"
#include "chemistry/ScratchIndex.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/objects/OrdCollection.h"

#include <algorithm>
#include <memory>
#include <string>

namespace Orlun_MolecularDataModel {

namespace {

constexpr int slots = Gasteiger::slotsPerAtom;
constexpr int hydrogen = 1;
const std::string lonePairMark = "nLP";

// The bond codes of Gasteiger.
int BondCode(Bond::BondType type)
{
    switch (type) {
    case Bond::PartialDouble:
    case Bond::Aromatic:
        return 6;
    case Bond::Double:
        return 2;
    case Bond::Triple:
        return 3;
    default:
        return 1;
    }
}

// The hydrogens the atom's valence still calls for: its valence with its
// formal charge, one more for a lone-pair donor, less the valence its bonds
// use; none on a metal of the d or f block.
int MissingHydrogens(const Atom& atom, double used, bool lonePairDonor)
{
    const Element* element = atom.GetElement();
    if (element == nullptr || element->IsTransitionMetal())
        return 0;
    const int valence = element->GetValenceForCharge(std::clamp(atom.GetFormalCharge().GetNumerator(), -2, 2));
    const int missing = (lonePairDonor ? 1 : 0) + valence - static_cast<int>(used + 0.9);
    return std::max(missing, 0);
}

} // namespace

GasteigerCharge::GasteigerCharge(Object* object, bool store)
{
    Calculate(AtomsAndBonds(object).atoms, store);
}

GasteigerCharge::GasteigerCharge(const OrdCollection* atoms, bool store)
{
    std::vector<Atom*> list;
    if (atoms != nullptr)
        for (int i = 0; i < atoms->GetSize(); ++i)
            if (Object* object = atoms->GetAt(i); object != nullptr && object->IsA(Atom::classType))
                list.push_back(static_cast<Atom*>(object));
    Calculate(list, store);
}

GasteigerCharge::GasteigerCharge(const std::vector<Atom*>& atoms, bool store)
{
    Calculate(atoms, store);
}

GasteigerCharge::~GasteigerCharge() = default;

float GasteigerCharge::GetCharge(const Atom* atom) const
{
    if (atom == nullptr)
        return 0;
    const auto found = std::lower_bound(m_atomsByID.begin(), m_atomsByID.end(), std::pair(atom->GetOID(), 0));
    if (found == m_atomsByID.end() || found->first != atom->GetOID())
        return 0;
    return static_cast<float>(m_charges[static_cast<size_t>(found->second)]);
}

void GasteigerCharge::GetMinMaxCharge(float& min, float& max) const
{
    min = static_cast<float>(m_minCharge);
    max = static_cast<float>(m_maxCharge);
}

float GasteigerCharge::GetTotalCharge() const
{
    return static_cast<float>(m_totalCharge);
}

// An atom's scratch pointer holds its index in the run, a bond's its index
// among the bonds left out for want of a slot.
void GasteigerCharge::Calculate(const std::vector<Atom*>& candidates, bool store)
{
    std::vector<Atom*> atoms;
    atoms.reserve(candidates.size());
    for (Atom* atom : candidates) {
        if (ScratchIndex::Find(atom, atoms) >= 0)
            continue;
        ScratchIndex::Set(atom, atoms.size());
        atoms.push_back(atom);
    }
    const size_t count = atoms.size();

    // The neighbour lists for Gasteiger, made in atom order in one pass: the
    // bonds within the set that get slots, each decided at its first end in
    // atom order so that no atom takes more than its slots, then the
    // implicit hydrogens in the slots left. An atom's slots are all taken
    // once it is reached, so its list is complete there; the hydrogens'
    // lists (their atom) follow the atoms'.
    std::vector<int> taken(count, 0);
    std::vector<Bond*> leftOut;
    std::vector<int> hydrogens(count);
    std::vector<int> lonePairs(count);
    std::vector<int> formalCharges(count);
    std::vector<int> atomicNumbers(count);
    std::vector<int> first(count + 1, 0);
    std::vector<int> neighbours;
    std::vector<int> bondCodes;
    // Room for a protein's: about two entries an atom, two a hydrogen added.
    neighbours.reserve(count * 6);
    bondCodes.reserve(count * 6);
    size_t total = count;
    for (size_t i = 0; i < count; ++i) {
        const Atom* atom = atoms[i];
        double used = 0;
        for (int b = 0; b < atom->GetNumBonds(); ++b) {
            Bond* bond = atom->GetBond(b);
            used += bond->GetValenceContribution(atom);
            const Bondable* other = bond->GetAtom1() == atom ? bond->GetAtom2() : bond->GetAtom1();
            const int j = ScratchIndex::Find(other, atoms);
            if (j < 0 || j == static_cast<int>(i))
                continue;
            if (j > static_cast<int>(i)) {
                if (taken[i] == slots || taken[static_cast<size_t>(j)] == slots) {
                    ScratchIndex::Set(bond, leftOut.size());
                    leftOut.push_back(bond);
                    continue;
                }
                ++taken[i];
                ++taken[static_cast<size_t>(j)];
            } else if (ScratchIndex::Find(bond, leftOut) >= 0) {
                continue;
            }
            neighbours.push_back(j);
            bondCodes.push_back(BondCode(bond->GetType()));
        }
        atomicNumbers[i] = atom->GetAtomicNumber();
        lonePairs[i] = atom->HasProperty(lonePairMark) ? 1 : 0;
        formalCharges[i] = atom->GetFormalCharge().GetNumerator();
        hydrogens[i] = std::min(MissingHydrogens(*atom, used, lonePairs[i] == 1), slots - taken[i]);
        for (int h = 0; h < hydrogens[i]; ++h) {
            neighbours.push_back(static_cast<int>(total++));
            bondCodes.push_back(1);
        }
        first[i + 1] = static_cast<int>(neighbours.size());
    }
    first.resize(total + 1);
    for (size_t i = 0; i < count; ++i)
        for (int h = 0; h < hydrogens[i]; ++h) {
            neighbours.push_back(static_cast<int>(i));
            bondCodes.push_back(1);
        }
    for (size_t h = count; h < total; ++h)
        first[h + 1] = first[h] + 1;

    std::unique_ptr<bool[]> include(new bool[total]);
    std::fill(include.get(), include.get() + total, true);
    atomicNumbers.resize(total, hydrogen);
    lonePairs.resize(total, 0);
    formalCharges.resize(total, 0);

    m_numAtoms = static_cast<int>(total);
    m_charges.assign(total, 0.0);
    const Gasteiger gasteiger(m_numAtoms, include.get(), atomicNumbers.data(), first.data(), neighbours.data(),
                              bondCodes.data(), m_charges.data(), lonePairs.data(), formalCharges.data());
    gasteiger.GetMinMaxTotalCharge(m_minCharge, m_maxCharge, m_totalCharge);

    m_atomsByID.clear();
    m_atomsByID.reserve(count);
    size_t nextHydrogen = count;
    for (size_t i = 0; i < count; ++i) {
        for (int h = 0; h < hydrogens[i]; ++h)
            m_charges[i] += m_charges[nextHydrogen++];
        if (store)
            atoms[i]->SetCharge(m_charges[i]);
        m_atomsByID.emplace_back(atoms[i]->GetOID(), static_cast<int>(i));
    }
    if (!std::is_sorted(m_atomsByID.begin(), m_atomsByID.end()))
        std::sort(m_atomsByID.begin(), m_atomsByID.end());
}

} // namespace Orlun_MolecularDataModel
