#pragma once
// A positioned tree object that carries bonds: the base of every atom. It
// keeps the bonds that end at it, in the order they were added (neighbour i
// is the other end of bond i), answers the graph questions asked of an atom
// (neighbours, rings, paths, fragments), makes bonds and fuses one bondable
// object into another. Bonds live in the tree under a common ancestor of
// their ends; a bondable object refers to them and deletes them when it is
// deleted.
//
// The bond array is an exact-size block from a pool, with its count kept in
// the object, in the room Geometric leaves before it: an atom with its bonds
// costs a pointer per bond.

#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/LatticeOffset.h"
#include "datamodel/objects/Geometric.h"

#include <cstdint>

namespace Orlun_MolecularDataModel {

class BaseCollection;
class Filter;
class SetCollection;

class Bondable : public Geometric {
    DECLARE_MODEL_CLASS(Bondable)

public:
    // The most bonds one object can carry.
    static constexpr int maxBonds = UINT16_MAX;

    Bondable();
    explicit Bondable(Object* parent);
    // Deletes the bonds, the last first, until none is left (a failed legacy
    // read deletes them itself).
    ~Bondable() override;

    // The legacy form: the Geometric part, then the bonds as an object array.
    // The bonds read join the array themselves; once the read is complete the
    // stored array must list exactly them, each once, and gives their order.
    void Serialize(CArchive& ar) override;
    // Key "Bond Array": the bonds as object references. A read fails when an
    // entry is missing, is not a bond ending here, or is listed twice.
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    // The bonds first, then the object.
    void Activate() override;
    void Deactivate() override;
    // Then selects each bond whose other atom is selected too.
    void Select(bool recurse) override;
    // Then each bond is clipped exactly when both its atoms are.
    void SetClipped(bool clipped) override;

    // Fewer than 2 bonds.
    virtual bool IsTerminal() const;
    // At least 2 bonds, one of them flagged as in a ring.
    virtual bool IsInRing() const;

protected:
    virtual void AddBond(Bond* bond);
    // Nothing for an index outside the array.
    virtual void RemoveBond(int index);
    // The first entry equal to bond; nothing when absent.
    virtual void RemoveBond(Bond* bond);
    virtual void RemoveAllBonds();

public:
    int GetNumBonds() const { return m_numBonds; }
    int GetNumAttached() const { return m_numBonds; }
    // Index 0 to GetNumBonds() - 1.
    Bond* GetBond(int index) const { return m_bonds[index]; }
    // The other end of bond index.
    Bondable* GetAttached(int index) const;
    // The neighbours in bond order, at most max of them; returns how many.
    int GetAttached(const Bondable** out, int max) const;
    // Adds the neighbours in bond order (those passing filter).
    void GetAttached(BaseCollection& neighbours) const;
    void GetAttached(BaseCollection& neighbours, const Filter& filter) const;
    // The index of the first bond to other, or -1.
    int GetAttachedPosition(Bondable* other) const;
    Bond* FindBond(const Bondable* other) const;
    Bond* FindBond(const Bondable* other, LatticeOffset offset) const;
    bool IsBonded(const Bondable* other) const;
    // No bond is both visible and active.
    bool HasNoVisibleBonds() const;

    // The bond to other, retyped when it exists already, else a new one.
    // Null, and no bond, for a null other, this object itself, two objects
    // without a common ancestor (a bond must have a parent in their tree), or
    // an end that carries maxBonds bonds.
    Bond* MakeBond(Bondable* other, Bond::BondType type);
    Bond* MakeBond(Bondable* other, LatticeOffset offset, Bond::BondType type);
    // A new bond goes under parent (under the common ancestor when null).
    Bond* MakeBond(Object* parent, Bondable* other, Bond::BondType type);

    // Merges other into this object: other is deleted and its neighbours are
    // bonded here with the same types and ring flags (this object itself, when
    // it was one of them, is left out).
    void Fuse(Bondable* other);

    // The connected fragment, depth first in bond order: its objects go to
    // atoms and the bonds crossed to bonds. A stop atom is not walked through
    // (and is added to atoms only with includeStops); a stop bond is not
    // crossed (and is added to bonds only with includeStops). Members already
    // in bonds are not crossed. Either set may be null.
    void GetFragment(SetCollection* atoms, SetCollection* bonds, const SetCollection* stopAtoms,
                     const SetCollection* stopBonds, bool includeStops) const;
    bool IsInSameFragment(const Bondable* other) const;
    // A walk of n objects (this one the first, stepping back allowed) ends at
    // other; with allowShorter a walk may reach other early. n <= 1: other is
    // this object.
    bool HasPathOfLength(const Bondable* other, int n, bool allowShorter) const;

protected:
    // The fragment walk of GetFragment; it keeps a stack of its own, as
    // structures reach millions of atoms.
    void fragmentDescent(SetCollection* atoms, SetCollection* bonds, const SetCollection* stopAtoms,
                         const SetCollection* stopBonds, bool includeStops) const;

    // The Geometric part; no bonds (the copies of the bonds join the copy).
    Bondable(const Bondable& other);

    // The event-mask byte of the atom class level below (Atom3d). It is
    // declared here because only a member of this class can use the bytes that
    // Geometric leaves free before the bond array, and an atom must fit in
    // 120 bytes (a heap block of 128).
    uint8_t m_atomEventMask = 0;

private:
    friend class Bond;

    bool HasRoomForBond() const { return m_numBonds < maxBonds; }
    // Replaces the array by an exact-size block of count entries, keeping the
    // first ones; new entries are null.
    void ResizeBonds(int count);
    // Frees the array and takes block of count entries in its place.
    void ReplaceBonds(Bond** block, int count);
    // Places bond at index (appended when index is past the end).
    void InsertBond(Bond* bond, int index);
    void ReadLegacyBonds(CArchive& ar);
    void PostProcess();
    void CheckLoadedBonds(CArchive& ar) const;

    uint16_t m_numBonds = 0;
    Bond** m_bonds = nullptr;
};

} // namespace Orlun_MolecularDataModel
