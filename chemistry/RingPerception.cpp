/*
 * Finds the rings below an object in stages that FindAllRings runs in order. A breadth-first walk
 * per fragment turns its closing bonds into the union of ring atoms and ring bonds. Then, when
 * per-ring sets or aromaticity are wanted, one shortest cycle is taken per ring bond not yet
 * covered, and each such ring's pi electrons are counted, with fused neighbours counted again as
 * bonds turn aromatic. The stages share the flat lists m_ringAtomList and m_ringBondList, the
 * per-ring arrays cut by m_ringStart, and the scratch pointers that ScratchIndex fills with an
 * atom's index in m_visits or a bond's index in m_ringBondList. Perceive writes flags, bond types
 * and donor marks, and the getters turn the lists into sets on first request.
 */
#include "chemistry/RingPerception.h"

#include "chemistry/AtomsAndBonds.h"
#include "chemistry/ScratchIndex.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Bond.h"

#include <algorithm>
#include <functional>
#include <queue>

namespace Orlun_MolecularDataModel {

namespace {

constexpr int carbon = 6;
constexpr int nitrogen = 7;
// The mark of a ring atom whose share of the pi system is no bond of its
// own, valued by the electrons it gives: a lone pair, or none from the empty
// orbital of a carbocation. Either way its aromatic bonds use one valence
// more than it has.
const char lonePairMark[] = "nLP";
// These scores double as the electron values stored with the donor mark.
constexpr int32_t lonePairDonor = 2;
constexpr int32_t emptyOrbital = 0;

// The atom at the other end of the bond, when it is an atom.
Atom* OtherAtom(const Bond* bond, const Atom* atom)
{
    Bondable* other = bond->GetAtom1() == atom ? bond->GetAtom2() : bond->GetAtom1();
    // Null when the far end is a Bondable other than an Atom; the walks skip such bonds, so they
    // stay on atoms.
    return other != nullptr && other->IsA(Atom::classType) ? static_cast<Atom*>(other) : nullptr;
}

bool IsPiBond(Bond::BondType type)
{
    // An atom scores 1 for a ring only through one of these types or through a bond already marked
    // in m_isAromatic.
    return type == Bond::PartialDouble || type == Bond::Aromatic || type == Bond::Double;
}

} // namespace

RingPerception::RingPerception() = default;

RingPerception::~RingPerception() = default;

void RingPerception::SetApplyTo(Object* object)
{
    m_applyTo = object;
}

void RingPerception::SetApplyPerception(bool apply)
{
    m_applyPerception = apply;
}

void RingPerception::SetApplyAromaticity(bool apply)
{
    m_applyAromaticity = apply;
}

void RingPerception::SetFindSmallestSetOfRings(bool find)
{
    m_findSmallestSetOfRings = find;
}

void RingPerception::Perceive()
{
    // Nothing is cleared in this case either, so the results of an earlier run stay readable.
    if (m_applyTo == nullptr)
        return;
    // The lists are built even when nothing is written back, so the getters can read them.
    FindAllRings();
    if (!m_applyPerception)
        return;
    // Every bond below the object is reset first, so a bond that is in no ring any more loses a
    // flag set by an earlier run.
    for (Bond* bond : m_bonds)
        bond->SetIsInRing(false);
    for (const Member& bond : m_ringBondList)
        static_cast<Bond*>(bond.object)->SetIsInRing(true);
    if (m_applyAromaticity)
        for (const Member& bond : m_aromaticBondList)
            static_cast<Bond*>(bond.object)->SetType(Bond::Aromatic);
    // Runs whenever results are written back; with no aromatic ring m_donors is empty and nothing
    // is marked.
    MarkDonors();
}

unsigned RingPerception::GetNumRings() const
{
    // m_ringStart holds one offset more than there are rings (Clear leaves {0}), so the count is 0
    // when FindSmallSetOfRings did not run.
    return static_cast<unsigned>(m_ringStart.size() - 1);
}

unsigned RingPerception::GetNumAromaticRings() const
{
    return m_numAromaticRings;
}

const SetCollection& RingPerception::MadeSet(std::unique_ptr<SetCollection>& set, const Member* first,
                                              const Member* last)
{
    // Built once and cached in the caller's mutable pointer; later calls return that same set, so
    // objects deleted after the first request stay in it.
    if (set == nullptr) {
        const int size = static_cast<int>(last - first);
        // Sized for every member, including any skipped below.
        set = std::make_unique<SetCollection>(size, size);
        // A member is kept only while its identifier still resolves to the same object.
        for (const Member* member = first; member != last; ++member)
            if (Object::GetObject(member->oid) == member->object)
                set->Add(member->object);
    }
    return *set;
}

const SetCollection& RingPerception::GetRingAtoms() const
{
    return MadeSet(m_ringAtoms, m_ringAtomList.data(), m_ringAtomList.data() + m_ringAtomList.size());
}

const SetCollection& RingPerception::GetRingBonds() const
{
    return MadeSet(m_ringBonds, m_ringBondList.data(), m_ringBondList.data() + m_ringBondList.size());
}

const SetCollection& RingPerception::GetAromaticBonds() const
{
    return MadeSet(m_aromaticBonds, m_aromaticBondList.data(), m_aromaticBondList.data() + m_aromaticBondList.size());
}

void RingPerception::GetRingAtoms(BaseCollection& atoms) const
{
    atoms.Add(GetRingAtoms());
}

void RingPerception::GetRingBonds(BaseCollection& bonds) const
{
    bonds.Add(GetRingBonds());
}

void RingPerception::GetAromaticBonds(BaseCollection& bonds) const
{
    bonds.Add(GetAromaticBonds());
}

const SetCollection& RingPerception::GetRingAtoms(int ring) const
{
    // Every out-of-range index shares one empty set, made from an empty range.
    if (ring < 0 || ring >= static_cast<int>(GetNumRings()))
        return MadeSet(m_noRing, nullptr, nullptr);
    const size_t i = static_cast<size_t>(ring);
    // Atoms and bonds of a ring sit at the same offsets, since each ring lists as many atoms as
    // bonds.
    return MadeSet(m_ringAtomSets[i], m_ringAtomsOfRings.data() + m_ringStart[i],
                   m_ringAtomsOfRings.data() + m_ringStart[i + 1]);
}

const SetCollection& RingPerception::GetRingBonds(int ring) const
{
    if (ring < 0 || ring >= static_cast<int>(GetNumRings()))
        return MadeSet(m_noRing, nullptr, nullptr);
    const size_t i = static_cast<size_t>(ring);
    return MadeSet(m_ringBondSets[i], m_ringBondsOfRings.data() + m_ringStart[i],
                   m_ringBondsOfRings.data() + m_ringStart[i + 1]);
}

void RingPerception::GetRingAtoms(int ring, BaseCollection& atoms) const
{
    atoms.Add(GetRingAtoms(ring));
}

void RingPerception::GetRingBonds(int ring, BaseCollection& bonds) const
{
    bonds.Add(GetRingBonds(ring));
}

bool RingPerception::IsAtomInARing(Atom* atom) const
{
    return GetRingAtoms().IsMember(atom);
}

bool RingPerception::IsBondInARing(Bond* bond) const
{
    return GetRingBonds().IsMember(bond);
}

const std::vector<Atom*>& RingPerception::GetAtoms() const
{
    return m_atoms;
}

void RingPerception::Clear()
{
    m_numBonds = 0;
    m_numAromaticRings = 0;
    m_ringAtomList.clear();
    m_ringBondList.clear();
    m_aromaticBondList.clear();
    // The single leading 0 offset is what makes GetNumRings report no rings.
    m_ringStart.assign(1, 0);
    m_ringAtomsOfRings.clear();
    m_ringBondsOfRings.clear();
    m_donors.clear();
    // Dropping the cached sets makes the getters rebuild them from the new lists.
    m_ringAtoms.reset();
    m_ringBonds.reset();
    m_aromaticBonds.reset();
    m_ringAtomSets.clear();
    m_ringBondSets.clear();
    m_atoms.clear();
    m_bonds.clear();
    // The scratch pointers of atoms and bonds are left as they are; ScratchIndex rejects any mark
    // that these emptied lists do not confirm.
    m_visits.clear();
    m_ringsOfBondStart.clear();
    m_ringsOfBond.clear();
    m_isAromatic.clear();
}

unsigned RingPerception::FindAllRings()
{
    Clear();
    if (m_applyTo == nullptr)
        return 0;
    // The collected atoms and bonds are moved in, so GetAtoms can hand them on without another
    // walk of the tree.
    AtomsAndBonds below(m_applyTo);
    m_atoms = std::move(below.atoms);
    m_bonds = std::move(below.bonds);
    m_numBonds = static_cast<int>(m_bonds.size());
    // With no bonds there is no ring; the per-ring caches stay empty, which matches a ring count
    // of 0.
    if (m_numBonds == 0)
        return 0;
    FindBasisSet(m_atoms);
    // Aromaticity needs the per-ring lists too, since electrons are counted ring by ring.
    if (m_findSmallestSetOfRings || m_applyAromaticity)
        FindSmallSetOfRings();
    // One empty cache slot per ring, filled later by the per-ring getters.
    m_ringAtomSets.resize(GetNumRings());
    m_ringBondSets.resize(GetNumRings());
    // When no per-ring lists were made, this finds no ring and returns 0 at once.
    FindAllAromaticRings();
    return GetNumRings();
}

int RingPerception::FindVisit(const Atom* atom) const
{
    // The atom's scratch pointer counts only if m_visits holds that same atom at the stored index.
    return ScratchIndex::Find(atom, m_visits, [](const Visit& visit) { return visit.atom; });
}

int RingPerception::FindRingBond(const Bond* bond) const
{
    return ScratchIndex::Find(bond, m_ringBondList, [](const Member& member) { return member.object; });
}

void RingPerception::AddToUnions(Visit& visit)
{
    if (!visit.inRing) {
        visit.inRing = true;
        // The visit's inRing flag keeps each atom to one entry, however many closures pass through
        // it.
        m_ringAtomList.push_back({visit.atom, visit.atom->GetOID()});
    }
}

void RingPerception::AddToUnions(Bond* bond)
{
    // A bond shared by several closures is added once.
    if (FindRingBond(bond) >= 0)
        return;
    // The index is stored before the push, so it equals the position of the new entry.
    ScratchIndex::Set(bond, m_ringBondList.size());
    m_ringBondList.push_back({bond, bond->GetOID()});
}

// Each fragment is walked once, breadth first from its first atom in tree
// order; the walk may leave the subtree along bonds, as rings may.
void RingPerception::FindBasisSet(const std::vector<Atom*>& atoms)
{
    // m_visits keeps growing across fragments, so the visit indices of earlier fragments stay
    // valid marks.
    m_visits.reserve(atoms.size());
    for (Atom* start : atoms) {
        // An isolated atom can be in no ring; an atom already visited was reached by the walk of
        // an earlier fragment.
        if (start->GetNumBonds() == 0 || FindVisit(start) >= 0)
            continue;
        int head = static_cast<int>(m_visits.size());
        ScratchIndex::Set(start, m_visits.size());
        m_visits.push_back({start, -1, nullptr, false});
        // head is both the front of the queue and the index of the visit being expanded.
        for (; head < static_cast<int>(m_visits.size()); ++head) {
            Atom* atom = m_visits[static_cast<size_t>(head)].atom;
            const int predecessor = m_visits[static_cast<size_t>(head)].predecessor;
            for (int i = 0; i < atom->GetNumBonds(); ++i) {
                Bond* bond = atom->GetBond(i);
                Atom* neighbour = OtherAtom(bond, atom);
                if (neighbour == nullptr)
                    continue;
                // A neighbour with a larger index is still queued; the bond is seen again when
                // that atom is expanded, with this atom as the earlier visit, so each closing bond
                // is handled once.
                const int visit = FindVisit(neighbour);
                // First reach: the neighbour becomes a child of this atom through this bond.
                if (visit < 0) {
                    ScratchIndex::Set(neighbour, m_visits.size());
                    m_visits.push_back({neighbour, head, bond, false});
                } else if (visit < head && visit != predecessor) {
                    // Walked before this atom, and not the way here: the bond closes a ring.
                    AddRingFromClosure(atom, neighbour);
                }
            }
        }
    }
}

// Both ends step back along the walk together (a closing bond joins atoms of
// equal depth or of depths one apart) until their paths meet.
void RingPerception::AddRingFromClosure(Atom* atom, Atom* neighbour)
{
    // Example, cyclopropane A, B, C walked from A: B is visit 1 and C visit 2, both reached from
    // A. Expanding C finds B earlier and not its predecessor, so a is C and b is B. The first pass
    // adds C, B and bond CB; their predecessors match, so A and the bonds AC and AB finish the
    // ring.
    int a = FindVisit(atom);
    int b = FindVisit(neighbour);
    if (a < 0 || b < 0)
        return;
    const auto visit = [this](int index) -> Visit& { return m_visits[static_cast<size_t>(index)]; };
    // The closing bond itself; later passes add the via bonds that the two ends stepped back over.
    Bond* current = atom->FindBond(neighbour);
    Bond* second = nullptr;
    for (;;) {
        AddToUnions(visit(a));
        AddToUnions(visit(b));
        if (current != nullptr)
            AddToUnions(current);
        if (second != nullptr)
            AddToUnions(second);
        const int p = visit(a).predecessor;
        // Example, square A-B-C-D with closing bond C-D: a steps from C to B and b from D to A,
        // adding BC and AD; then B's predecessor is A, so bond AB closes the ring.
        if (p < 0 || p == b) {
            if (visit(a).via != nullptr)
                AddToUnions(visit(a).via);
            return;
        }
        const int q = visit(b).predecessor;
        // When both ends share a predecessor, that common atom and the two via bonds close the
        // ring, as A, AC and AB do in the triangle.
        if (q < 0 || p == q || a == q) {
            if (q >= 0)
                AddToUnions(visit(q));
            AddToUnions(visit(a).via);
            if (visit(b).via != nullptr)
                AddToUnions(visit(b).via);
            return;
        }
        // The bonds just stepped over are added on the next pass, together with the new pair of
        // atoms.
        current = visit(a).via;
        second = visit(b).via;
        a = p;
        b = q;
    }
}

// Each ring bond no ring holds yet starts a ring: the smallest cycle through
// it, found by a breadth-first walk over the ring bonds from one of its atoms
// to the other. The walks stay near their start bond, so a large structure
// costs no more per ring than a small one.
void RingPerception::FindSmallSetOfRings()
{
    // Indexed like m_ringBondList; a bond is used once some ring holds it.
    std::vector<bool> used(m_ringBondList.size(), false);
    for (size_t first = 0; first < m_ringBondList.size(); ++first) {
        if (used[first])
            continue;
        Bond* start = static_cast<Bond*>(m_ringBondList[first].object);
        // Marked even when no path is found, so each bond is tried at most once.
        used[first] = true;
        // Example, naphthalene: a first ring bond yields a six-membered ring, and the next bond
        // not yet used yields the other one through the shared bond, giving 2 rings over 11 bonds.
        if (!FindPathAround(start))
            continue;
        const size_t begin = m_ringBondsOfRings.size();
        // Reads m_visits as FindPathAround left it, ending on the far atom.
        AddRingFromClosure(start);
        // Every bond of the new ring is a ring bond, so FindRingBond finds its index here.
        for (size_t i = begin; i < m_ringBondsOfRings.size(); ++i)
            used[static_cast<size_t>(FindRingBond(static_cast<Bond*>(m_ringBondsOfRings[i].object)))] = true;
    }
}

bool RingPerception::FindPathAround(Bond* start)
{
    // The union walk's visits are dropped; each atom's scratch mark is set again when this walk
    // reaches it.
    m_visits.clear();
    Atom* from = start->GetAtom1()->IsA(Atom::classType) ? static_cast<Atom*>(start->GetAtom1()) : nullptr;
    Atom* to = OtherAtom(start, from);
    if (from == nullptr || to == nullptr)
        return false;
    ScratchIndex::Set(from, 0);
    m_visits.push_back({from, -1, nullptr, false});
    for (int head = 0; head < static_cast<int>(m_visits.size()); ++head) {
        Atom* atom = m_visits[static_cast<size_t>(head)].atom;
        for (int i = 0; i < atom->GetNumBonds(); ++i) {
            Bond* bond = atom->GetBond(i);
            // Skipping start forces the walk around it; only ring bonds are followed, since a bond
            // in no ring lies on no cycle.
            if (bond == start || FindRingBond(bond) < 0)
                continue;
            Atom* neighbour = OtherAtom(bond, atom);
            if (neighbour == nullptr || FindVisit(neighbour) >= 0)
                continue;
            ScratchIndex::Set(neighbour, m_visits.size());
            m_visits.push_back({neighbour, head, bond, false});
            // Stopping at the first reach leaves the far atom as the last visit, and, breadth
            // first, its path is as short as any.
            if (neighbour == to)
                return true;
        }
    }
    return false;
}

// The start bond with its atoms, then the path the walk found from its far
// atom back to its near one: the ring in its order.
void RingPerception::AddRingFromClosure(Bond* start)
{
    // Example, triangle A, B, C with start bond AB: the walk from A reaches C, then B. A is
    // listed, then AB with B, then CB with C, then AC with no atom, since A is the start: three
    // atoms and three bonds.
    const Visit* visit = &m_visits.back();
    Atom* from = m_visits.front().atom;
    m_ringAtomsOfRings.push_back({from, from->GetOID()});
    AddBond(start, visit->atom);
    for (; visit->via != nullptr; visit = &m_visits[static_cast<size_t>(visit->predecessor)]) {
        const Visit& next = m_visits[static_cast<size_t>(visit->predecessor)];
        // The predecessor's atom is added unless it is the start atom, which is already first; so
        // the counts stay equal and bond i joins atom i to atom i + 1 around the ring.
        AddBond(visit->via, next.predecessor >= 0 ? next.atom : nullptr);
    }
    // The end offset of this ring, which is also where the next ring begins.
    m_ringStart.push_back(static_cast<int>(m_ringBondsOfRings.size()));
}

void RingPerception::AddBond(Bond* bond, Atom* far)
{
    m_ringBondsOfRings.push_back({bond, bond->GetOID()});
    if (far != nullptr)
        m_ringAtomsOfRings.push_back({far, far->GetOID()});
}

bool RingPerception::IsBondOfRing(int index, int ring) const
{
    // The ring indices of this bond in the flat list, searched linearly.
    const auto begin = m_ringsOfBond.begin() + m_ringsOfBondStart[static_cast<size_t>(index)];
    const auto end = m_ringsOfBond.begin() + m_ringsOfBondStart[static_cast<size_t>(index) + 1];
    return std::find(begin, end, ring) != end;
}

// Rings are counted in passes in list order until a pass marks none; a ring
// marked aromatic lets the rings sharing its bonds count again, later ones in
// the same pass. Only those rings are counted again: a ring's count depends
// on nothing else that changes, so the result is that of counting every ring
// in every pass, without its cost on large fused systems.
unsigned RingPerception::FindAllAromaticRings()
{
    m_numAromaticRings = 0;
    const int rings = static_cast<int>(GetNumRings());
    if (rings == 0)
        return 0;
    // Indexed like m_ringBondList; set as the bonds of aromatic rings are found, and read by
    // GetAtomPiElectrons.
    m_isAromatic.assign(m_ringBondList.size(), 0);

    // The rings of each ring bond, by its index.
    const auto bondIndex = [this](size_t i) {
        return static_cast<size_t>(FindRingBond(static_cast<Bond*>(m_ringBondsOfRings[i].object)));
    };
    // A counting sort: each bond's number of rings goes to index + 1, and running sums turn the
    // counts into start offsets. Bonds in 1, 2 and 1 rings give {0, 1, 2, 1}, then {0, 1, 3, 4}.
    m_ringsOfBondStart.assign(m_ringBondList.size() + 1, 0);
    for (size_t i = 0; i < m_ringBondsOfRings.size(); ++i)
        ++m_ringsOfBondStart[bondIndex(i) + 1];
    for (size_t i = 1; i < m_ringsOfBondStart.size(); ++i)
        m_ringsOfBondStart[i] += m_ringsOfBondStart[i - 1];
    m_ringsOfBond.resize(m_ringBondsOfRings.size());
    // Each bond's write position starts at its own offset and advances as its rings are filled in.
    std::vector<int> filled(m_ringsOfBondStart.begin(), m_ringsOfBondStart.end() - 1);
    for (int ring = 0; ring < rings; ++ring)
        for (int i = m_ringStart[static_cast<size_t>(ring)]; i < m_ringStart[static_cast<size_t>(ring) + 1]; ++i)
            m_ringsOfBond[static_cast<size_t>(filled[bondIndex(static_cast<size_t>(i))]++)] = ring;

    // The rings to count in this pass, smallest index first, and in the next.
    std::priority_queue<int, std::vector<int>, std::greater<>> thisPass;
    // thisPass pops the lowest ring index first; a ring rescheduled at an index already passed
    // waits here for the next pass.
    std::vector<int> nextPass;
    // pending keeps a ring from being queued twice, and done keeps an aromatic ring from being
    // counted again.
    std::vector<char> pending(static_cast<size_t>(rings), 1);
    std::vector<char> done(static_cast<size_t>(rings), 0);
    for (int ring = 0; ring < rings; ++ring)
        thisPass.push(ring);
    // The current ring's donors, kept only if the ring turns out aromatic.
    std::vector<Donor> donors;
    while (!thisPass.empty()) {
        const int ring = thisPass.top();
        thisPass.pop();
        pending[static_cast<size_t>(ring)] = 0;
        const int first = m_ringStart[static_cast<size_t>(ring)];
        const int last = m_ringStart[static_cast<size_t>(ring) + 1];
        int sum = 0;
        donors.clear();
        for (int i = first; i < last; ++i) {
            Atom* atom = static_cast<Atom*>(m_ringAtomsOfRings[static_cast<size_t>(i)].object);
            const int electrons = GetAtomPiElectrons(atom, ring);
            // One atom that breaks the conjugation fails the ring: a sum of 0 is not 2 mod 4.
            if (electrons < 0) {
                sum = 0;
                break;
            }
            // Any atom scoring 2 or 0 counts as a donor, whatever its element, the pyrrole
            // nitrogen case included.
            if (electrons == lonePairDonor || electrons == emptyOrbital)
                donors.push_back({atom, electrons});
            sum += electrons;
        }
        // 4n + 2: benzene's six carbons at 1 give 6, and 6 % 4 is 2; tropylium gives six at 1 plus
        // 0; cyclobutadiene gives 4, and 4 % 4 is 0.
        if (sum % 4 == 2) {
            done[static_cast<size_t>(ring)] = 1;
            ++m_numAromaticRings;
            m_donors.insert(m_donors.end(), donors.begin(), donors.end());
            for (int i = first; i < last; ++i) {
                const size_t index = bondIndex(static_cast<size_t>(i));
                if (m_isAromatic[index])
                    continue;
                m_isAromatic[index] = 1;
                m_aromaticBondList.push_back(m_ringBondList[index]);
                // The other rings through a newly aromatic bond may now score its atoms 1, so each
                // one not yet done is scheduled again.
                for (int k = m_ringsOfBondStart[index]; k < m_ringsOfBondStart[index + 1]; ++k) {
                    const int other = m_ringsOfBond[static_cast<size_t>(k)];
                    if (done[static_cast<size_t>(other)] || pending[static_cast<size_t>(other)])
                        continue;
                    pending[static_cast<size_t>(other)] = 1;
                    // Rings after this one still fall in the current pass; earlier ones go to the
                    // next pass, which keeps each pass in list order.
                    if (other > ring)
                        thisPass.push(other);
                    else
                        nextPass.push_back(other);
                }
            }
        }
        // A pass ends when its queue empties. The loop ends because done is never reset and a ring
        // is rescheduled only when some bond first turns aromatic.
        if (thisPass.empty()) {
            for (int other : nextPass)
                thisPass.push(other);
            nextPass.clear();
        }
    }
    return m_numAromaticRings;
}

int RingPerception::GetAtomPiElectrons(Atom* atom, int ring)
{
    bool qualified = false;
    // Stops at the first bond of this ring that is a pi bond or already aromatic; bonds outside
    // the ring do not qualify the atom.
    for (int i = 0; i < atom->GetNumBonds() && !qualified; ++i) {
        const Bond* bond = atom->GetBond(i);
        const int index = FindRingBond(bond);
        qualified = index >= 0 && IsBondOfRing(index, ring) &&
                    (IsPiBond(bond->GetType()) || m_isAromatic[static_cast<size_t>(index)]);
    }
    const int charge = atom->GetFormalCharge().GetNumerator();
    // Tested before the bond rule, which would score such a nitrogen 1 through its aromatic bonds;
    // with its four carbons at 1, pyrrole sums 4 + 2 = 6.
    if (atom->GetElementType() == nitrogen && charge == 0) {
        // A pyrrole nitrogen drawn with aromatic bonds.
        int delocalized = 0;
        // Counts every bond of these types, whether or not it is in this ring.
        for (int i = 0; i < atom->GetNumBonds(); ++i)
            if (const Bond::BondType type = atom->GetBond(i)->GetType();
                type == Bond::Aromatic || type == Bond::PartialDouble)
                ++delocalized;
        if (delocalized == 2 && atom->GetNumHydrogens() == 1)
            return lonePairDonor;
    }
    if (qualified)
        return 1;
    // A cationic carbon with a pi bond of the ring has already scored 1 above; only one without
    // such a bond gives the empty orbital.
    if (atom->GetElementType() == carbon && charge > 0)
        return emptyOrbital;
    // Lone pairs count only when aromaticity is applied; otherwise such an atom breaks the ring.
    if (m_applyAromaticity && atom->GetNumLonePairs() > 0)
        return lonePairDonor;
    return -1;
}

void RingPerception::MarkDonors() const
{
    // An atom that already has the mark keeps it, so an atom that donates to two aromatic rings is
    // marked once, with its first value.
    for (const Donor& donor : m_donors)
        if (!donor.atom->HasProperty(lonePairMark))
            donor.atom->SetProperty(lonePairMark, donor.electrons, 0);
}

} // namespace Orlun_MolecularDataModel
