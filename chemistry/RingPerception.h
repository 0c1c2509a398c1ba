#pragma once
// Finds the rings of a molecule or of any subtree: the atoms and bonds that
// lie in some ring, optionally one set of atoms and bonds per ring, and the
// aromatic rings by their pi electrons (4n + 2). Perceive can write the
// results back: the in-ring flag of every bond, the aromatic bond type and
// the mark "nLP" of the atoms of aromatic rings that give the ring a lone
// pair (pyrrole nitrogen, furan oxygen, the carbanion of cyclopentadienide)
// or an empty orbital (the carbocation of tropylium), which the charge
// calculation and the atoms' hydrogen counts read.
//
// One perceiver serves one subtree: construct, SetApplyTo, set the switches,
// Perceive, read the results. A second Perceive starts anew.
//
// The walks keep their marks in the scratch pointers of the atoms and bonds
// (Object::SetTempData): afterwards those below the object hold leftovers.
//
// The results are kept as lists; each set is made when first asked for (the
// import asks for none), without the members deleted since the run.

#include "datamodel/objects/SetCollection.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace Orlun_MolecularDataModel {

class Atom;
class BaseCollection;
class Bond;
class Object;

class RingPerception {
public:
    RingPerception();
    RingPerception(const RingPerception&) = delete;
    RingPerception& operator=(const RingPerception&) = delete;
    virtual ~RingPerception();

    // The molecule or subtree to search (not owned).
    void SetApplyTo(Object* object);
    // Perceive writes the in-ring flags, the lone-pair donor marks and (with
    // aromaticity) the aromatic bond types back.
    void SetApplyPerception(bool apply);
    // Aromatic bonds are written back, and lone pairs count as pi donors.
    void SetApplyAromaticity(bool apply);
    // The per-ring sets are built also when aromaticity is off.
    void SetFindSmallestSetOfRings(bool find);

    // Nothing without an object to apply to.
    void Perceive();

    unsigned GetNumRings() const;
    unsigned GetNumAromaticRings() const;

    // The unions: every atom and bond in some ring, and the aromatic bonds.
    const SetCollection& GetRingAtoms() const;
    const SetCollection& GetRingBonds() const;
    const SetCollection& GetAromaticBonds() const;
    void GetRingAtoms(BaseCollection& atoms) const;
    void GetRingBonds(BaseCollection& bonds) const;
    void GetAromaticBonds(BaseCollection& bonds) const;

    // Ring i's atoms and bonds, in ring order; an empty set for an index
    // outside 0 .. GetNumRings() - 1.
    const SetCollection& GetRingAtoms(int ring) const;
    const SetCollection& GetRingBonds(int ring) const;
    void GetRingAtoms(int ring, BaseCollection& atoms) const;
    void GetRingBonds(int ring, BaseCollection& bonds) const;

    bool IsAtomInARing(Atom* atom) const;
    bool IsBondInARing(Bond* bond) const;

    // Every atom below the object, in tree order, as the last Perceive found
    // them: a calculation that follows over the same atoms need not walk the
    // tree again.
    const std::vector<Atom*>& GetAtoms() const;

protected:
    // Finds the unions and, when asked for, the rings and the aromatic
    // rings; returns the number of rings.
    virtual unsigned FindAllRings();
    // Returns the number of aromatic rings.
    virtual unsigned FindAllAromaticRings();

    // The unions: the cycle that each closing bond of a breadth-first walk
    // of each fragment of the atoms makes with the walk.
    void FindBasisSet(const std::vector<Atom*>& atoms);
    // The rings: each the smallest cycle through the first ring bond that no
    // ring holds yet.
    void FindSmallSetOfRings();
    // Adds to the unions the cycle that the bond from atom to neighbour
    // closes in the walk of FindBasisSet: both ends back to where their paths
    // meet.
    void AddRingFromClosure(Atom* atom, Atom* neighbour);
    // Adds as a ring the cycle that start makes with the path that
    // FindPathAround found from its far atom back to its near one.
    void AddRingFromClosure(Bond* start);
    // Adds the bond to the ring being added, and its atom far from the
    // ring's atoms so far.
    void AddBond(Bond* bond, Atom* far);
    // What the atom gives to ring i's pi electrons: 1 through a multiple or
    // aromatic bond of the ring, 2 as a lone-pair donor, 0 as a cationic
    // carbon, -1 when it breaks the ring's conjugation.
    int GetAtomPiElectrons(Atom* atom, int ring);

private:
    // One atom of a breadth-first walk, and how the walk reached it.
    struct Visit {
        Atom* atom;
        int predecessor; // the index of the visit it was reached from; -1 for a start
        Bond* via;       // null for a start
        bool inRing;     // in the ring-atom union
    };
    // An atom or bond of the results, with its identifier.
    struct Member {
        Object* object;
        uint32_t oid;
    };
    using Members = std::vector<Member>;

    // Empties every result, for a new run.
    void Clear();
    // The index of the atom's visit in the current walk, or -1.
    int FindVisit(const Atom* atom) const;
    // The index of the bond among the ring bonds, or -1.
    int FindRingBond(const Bond* bond) const;
    void AddToUnions(Visit& visit);
    void AddToUnions(Bond* bond);
    // Walks the ring bonds other than start breadth first from its first
    // atom until its second; false when they never meet.
    bool FindPathAround(Bond* start);
    // Ring bond index is one of the ring's bonds.
    bool IsBondOfRing(int index, int ring) const;
    // Sets the marks of every donor of the aromatic rings.
    void MarkDonors() const;
    // The set of the members first .. last - 1, made when first asked for.
    static const SetCollection& MadeSet(std::unique_ptr<SetCollection>& set, const Member* first, const Member* last);

    Object* m_applyTo = nullptr;
    int m_numBonds = 0;
    unsigned m_numAromaticRings = 0;
    bool m_applyPerception = false;
    bool m_applyAromaticity = false;
    bool m_findSmallestSetOfRings = false;

    // The unions, in the order found; a ring bond's scratch pointer holds its
    // index in m_ringBondList.
    Members m_ringAtomList;
    Members m_ringBondList;
    Members m_aromaticBondList;
    // Ring i: its atoms and its bonds (as many), in ring order, from
    // m_ringStart[i] up to m_ringStart[i + 1].
    std::vector<int> m_ringStart{0};
    Members m_ringAtomsOfRings;
    Members m_ringBondsOfRings;
    // The atoms of the rings found aromatic that give a lone pair (2
    // electrons) or an empty orbital (0).
    struct Donor {
        Atom* atom;
        int32_t electrons;
    };
    std::vector<Donor> m_donors;

    // The results as sets, made on request.
    mutable std::unique_ptr<SetCollection> m_ringAtoms;
    mutable std::unique_ptr<SetCollection> m_ringBonds;
    mutable std::unique_ptr<SetCollection> m_aromaticBonds;
    mutable std::vector<std::unique_ptr<SetCollection>> m_ringAtomSets;
    mutable std::vector<std::unique_ptr<SetCollection>> m_ringBondSets;
    mutable std::unique_ptr<SetCollection> m_noRing;

    // Every atom and every bond below the object, in tree order.
    std::vector<Atom*> m_atoms;
    std::vector<Bond*> m_bonds;
    // The walk of FindBasisSet or of FindPathAround; an atom's scratch
    // pointer holds the index of its visit.
    std::vector<Visit> m_visits;
    // By ring bond index: the rings holding the bond (m_ringsOfBond from
    // m_ringsOfBondStart[i] up to the next start), and whether it is aromatic.
    std::vector<int> m_ringsOfBondStart;
    std::vector<int> m_ringsOfBond;
    std::vector<char> m_isAromatic;
};

} // namespace Orlun_MolecularDataModel
