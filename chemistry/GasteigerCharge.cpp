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

namespace Orlun_MolecularDataModel {

namespace {

constexpr int slots = Gasteiger::slotsPerAtom;
constexpr int hydrogen = 1;
const char lonePairMark[] = "nLP";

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

// The hydrogens the atom's valence still calls for: its usual valence with
// its formal charge, one more for a lone-pair donor, less the bonds it has.
int MissingHydrogens(const Atom& atom, bool lonePairDonor)
{
    double used = 0;
    for (int i = 0; i < atom.GetNumBonds(); ++i)
        used += atom.GetBond(i)->GetValenceContribution(&atom);
    const Element* element = atom.GetElement();
    const int missing = (lonePairDonor ? 1 : 0) + std::clamp(atom.GetFormalCharge().GetNumerator(), -2, 2) +
                        (element != nullptr ? element->GetCommonOxidationState() : 0) -
                        static_cast<int>(used + 0.9);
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
// among the bonds that get slots.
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

    // The bonds within the set that get slots, decided at their first end in
    // atom order, so that no atom takes more than its slots.
    std::vector<int> taken(count, 0);
    std::vector<Bond*> slotBonds;
    slotBonds.reserve(count * 2);
    for (size_t i = 0; i < count; ++i) {
        const Atom* atom = atoms[i];
        for (int b = 0; b < atom->GetNumBonds(); ++b) {
            Bond* bond = atom->GetBond(b);
            const Bondable* other = bond->GetAtom1() == atom ? bond->GetAtom2() : bond->GetAtom1();
            const int j = ScratchIndex::Find(other, atoms);
            if (j <= static_cast<int>(i) || taken[i] == slots || taken[static_cast<size_t>(j)] == slots)
                continue;
            ++taken[i];
            ++taken[static_cast<size_t>(j)];
            ScratchIndex::Set(bond, slotBonds.size());
            slotBonds.push_back(bond);
        }
    }

    std::vector<int> lonePairs(count);
    std::vector<int> hydrogens(count);
    size_t total = count;
    for (size_t i = 0; i < count; ++i) {
        lonePairs[i] = atoms[i]->HasProperty(lonePairMark) ? 1 : 0;
        hydrogens[i] = std::min(MissingHydrogens(*atoms[i], lonePairs[i] == 1), slots - taken[i]);
        total += static_cast<size_t>(hydrogens[i]);
    }

    std::unique_ptr<bool[]> include(new bool[total]);
    std::fill(include.get(), include.get() + total, true);
    std::vector<int> atomicNumbers(total, hydrogen);
    std::vector<int> neighbours(total * slots, -1);
    std::vector<int> bondCodes(total * slots, 0);
    lonePairs.resize(total, 0);
    size_t nextHydrogen = count;
    for (size_t i = 0; i < count; ++i) {
        const Atom* atom = atoms[i];
        atomicNumbers[i] = atom->GetAtomicNumber();
        size_t slot = i * slots;
        for (int b = 0; b < atom->GetNumBonds(); ++b) {
            const Bond* bond = atom->GetBond(b);
            if (ScratchIndex::Find(bond, slotBonds) < 0)
                continue;
            const Bondable* other = bond->GetAtom1() == atom ? bond->GetAtom2() : bond->GetAtom1();
            neighbours[slot] = ScratchIndex::Find(other, atoms);
            bondCodes[slot++] = BondCode(bond->GetType());
        }
        for (int h = 0; h < hydrogens[i]; ++h, ++nextHydrogen) {
            neighbours[slot] = static_cast<int>(nextHydrogen);
            bondCodes[slot++] = 1;
            neighbours[nextHydrogen * slots] = static_cast<int>(i);
            bondCodes[nextHydrogen * slots] = 1;
        }
    }

    m_numAtoms = static_cast<int>(total);
    m_charges.assign(total, 0.0);
    const Gasteiger gasteiger(m_numAtoms, include.get(), atomicNumbers.data(), neighbours.data(), bondCodes.data(),
                              m_charges.data(), lonePairs.data());
    gasteiger.GetMinMaxTotalCharge(m_minCharge, m_maxCharge, m_totalCharge);

    m_atomsByID.clear();
    m_atomsByID.reserve(count);
    nextHydrogen = count;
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
