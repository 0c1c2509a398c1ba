#pragma once
// The atoms of a ring, chain or fragment that a sketch operation fuses onto a
// structure, recorded by identifier when the operation starts. Merging deletes
// some of them, and sometimes hydrogens among them: the operation must not
// touch an atom that is gone, nor leave one in the caller's collection.

#include <cstdint>
#include <vector>

namespace Orlun_MolecularDataModel {

class Atom;
class Bondable;
class OrdCollection;

class FusedAtoms {
public:
    explicit FusedAtoms(const OrdCollection& collection);

    // No entry was null or anything but an atom.
    bool AreAllAtoms() const { return m_allAtoms; }
    int GetSize() const { return static_cast<int>(m_entries.size()); }
    // Entry index while its atom exists; null once it is deleted, and outside
    // the collection.
    Atom* Get(int index) const;
    // The first index of object, or -1.
    int Find(const Bondable* object) const;
    // Empties collection and adds back the recorded atoms that still exist, in
    // their order.
    void KeepExisting(OrdCollection& collection) const;

    // Merges atom into target, which takes atom's element. When target had
    // hydrogens they are made again around its new bonds, after it perceives
    // its hybridization when perceive is set.
    static void Merge(Atom& target, Atom& atom, bool perceive);

private:
    struct Entry {
        Atom* atom;
        uint32_t oid;
    };

    std::vector<Entry> m_entries;
    bool m_allAtoms = true;
};

} // namespace Orlun_MolecularDataModel
