#pragma once
// Gasteiger partial charges of a molecule or any set of atoms: gathers the
// atoms, adds the hydrogens their valences still call for as implicit atoms,
// builds the index tables of Gasteiger, runs it and folds each implicit
// hydrogen's charge into its atom. The constructor does the work; the
// results live until the object is destroyed.
//
// An atom takes at most Gasteiger::slotsPerAtom neighbours: a bond that would
// give either end more is left out at both ends (so the total is kept), and
// implicit hydrogens beyond the free slots are left out.

#include <cstdint>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel {

class Atom;
class Object;
class OrdCollection;

class GasteigerCharge {
public:
    // The Atom descendants of object, in tree order; store sets each atom's charge.
    GasteigerCharge(Object* object, bool store);
    // The atoms of the collection in its order (other entries are skipped,
    // an atom listed twice counts once).
    GasteigerCharge(const OrdCollection* atoms, bool store);
    // The atoms of the list in its order (an atom listed twice counts once).
    GasteigerCharge(const std::vector<Atom*>& atoms, bool store);
    GasteigerCharge(const GasteigerCharge&) = delete;
    GasteigerCharge& operator=(const GasteigerCharge&) = delete;
    virtual ~GasteigerCharge();

    // The atom's charge with its implicit hydrogens'; 0 for an atom outside the run.
    float GetCharge(const Atom* atom) const;
    // Over the atoms and the implicit hydrogens.
    void GetMinMaxCharge(float& min, float& max) const;
    float GetTotalCharge() const;

private:
    void Calculate(const std::vector<Atom*>& atoms, bool store);

    int m_numAtoms = 0;
    double m_minCharge = 0;
    double m_maxCharge = 0;
    double m_totalCharge = 0;
    // One per atom, then one per implicit hydrogen.
    std::vector<double> m_charges;
    // (identifier, index) of each atom, by identifier: an atom's place in the run.
    std::vector<std::pair<uint32_t, int>> m_atomsByID;
};

} // namespace Orlun_MolecularDataModel
