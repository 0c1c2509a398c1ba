#pragma once
// What the conformations of one reference object share: the reference's atoms
// and bonds with fixed indices (the index of a conformation's point is the
// index of its atom), and which side of a bond turns with it.
//
// One info per reference, made by the first conformation and deleted with the
// last one. The info listens on the reference with tree registrations: a
// listed atom or bond, or the reference, being destroyed deletes every
// conformation of the reference (their points no longer match); a change of
// children anywhere below the reference (atoms or bonds added, moved or
// reordered) has the lists rebuilt on their next use, and every conformation's
// points follow their atoms into the new order, atoms new to the list taking
// their current positions. Registrations carry the info's identifier, never
// reused, so a registration that outlived its info finds nothing.
//
// Rotatable bonds come from one walk over the bond graph of the listed atoms
// that finds every bridge and the sizes of its two sides (a bond in a ring is
// no bridge, however small its side). The atoms that move with a bond are
// walked only for the bond being turned.
//
// Conformations are the only users (protected interface).

#include "datamodel/objects/Base.h"

#include <cstdint>
#include <vector>

namespace Orlun_MolecularDataModel {

class Atom;
class Bond;
class Conformation;
class Event;
class Object;

class ConformationInfo : public Base {
public:
    ConformationInfo(const ConformationInfo&) = delete;
    ConformationInfo& operator=(const ConformationInfo&) = delete;
    // Unregisters from the reference and leaves the table.
    ~ConformationInfo() override;

protected:
    friend class Conformation;

    // Registers the conformation with the reference; the reference's info,
    // made when it has none, with one more user.
    static ConformationInfo* Add(Object* reference, Conformation* conformation);
    // Unregisters the conformation; the reference's info loses a user and is
    // deleted with its last one.
    static void Remove(Object* reference, Conformation* conformation);

    // Each rebuilds the lists first when the reference's children changed.
    int GetNumAtoms();
    // Null outside the list.
    Atom* GetAtom(int index);
    // -1 for an atom not listed (and for null).
    int GetIndex(const Atom* atom);
    int GetNumBonds();
    Bond* GetBond(int index);
    int GetIndex(const Bond* bond);
    int GetNumConformations() const { return m_useCount; }
    Object* GetReference() const { return m_reference; }

    // Turning the bond about its axis moves this side without tearing the
    // structure: the bond is no ring bond and neither side is a lone atom.
    bool IsBondRotatable(int bond);
    // The indices of the atoms that move with the bond: those of the smaller
    // side (the side of its second atom only when that is strictly smaller),
    // the bond's atom on that side first, in the order of a depth-first walk
    // that takes each atom's neighbours in bond order (the last one first).
    // Empty for a bond that is not rotatable or not listed.
    std::vector<int32_t> GetSmallestPath(int bond);

    // Rebuilds the lists when the atoms are dirty, and moves the points of
    // every conformation of the reference to the new order.
    void UpdateInfo();
    // Finds the rotatable bonds when the bonds are dirty.
    void UpdateBondInfo();
    // The registrations' handler.
    static void EventUpdate(Event& event);

private:
    // An identifier and its place in a list, kept sorted by identifier.
    struct IndexEntry {
        uint32_t oid;
        int32_t index;
    };
    using IndexMap = std::vector<IndexEntry>;
    // Which side of a bond turns with it.
    enum MovingSide : uint8_t { noSide = 0, firstAtomSide = 1, secondAtomSide = 2 };

    explicit ConformationInfo(Object* reference);

    static IndexMap MakeIndexMap(const std::vector<uint32_t>& oids);
    static int Find(const IndexMap& map, uint32_t oid);
    // The points of conformation in the order of the atom list, taken from
    // the points it holds, keyed by from (by position when from is null).
    void RemapPoints(Conformation& conformation, const IndexMap* from) const;
    // The listed atoms attached to atom index, in bond order (-1 for an atom
    // that is not listed).
    template <typename Act>
    void ForEachNeighbour(int atom, Act act) const;
    // Deletes every conformation of the reference; this info goes with the last.
    void DeleteConformations();

    Object* m_reference;
    uint32_t m_referenceOID;
    bool m_atomsDirty = true;
    bool m_bondsDirty = true;
    // The lists have been built once: conformations registered since hold
    // points in the order of the previous lists.
    bool m_built = false;
    int m_useCount = 0;
    std::vector<Atom*> m_atoms;
    IndexMap m_atomIndex;
    std::vector<Bond*> m_bonds;
    IndexMap m_bondIndex;
    std::vector<MovingSide> m_movingSides; // one per listed bond
};

} // namespace Orlun_MolecularDataModel
