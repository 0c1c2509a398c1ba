#pragma once
// Superposes molecules by least squares on the tethers that join them. A
// tether (TupleMonitor) holds places that belong together: atoms, centroids or
// other geometry monitors lying in different molecules. Every molecule is
// first fitted onto the first one, then all are refined together against each
// tether's average in four passes. Only Atom descendants of a molecule move.

#include "core/Point3d.h"

#include <vector>

namespace Orlun_MolecularDataModel {

class Object;
class OrdCollection;

class AlignAtoms {
public:
    AlignAtoms();
    virtual ~AlignAtoms();

    // Takes the TupleMonitors among objects as the tethers; molecules are
    // numbered in order of first appearance among the tethers' items. A null
    // collection changes nothing.
    virtual void SetApplyTo(const OrdCollection* objects);
    // Moves the atoms of the molecules; positions are read fresh for each fit.
    virtual void Align();

protected:
    // The mean of the points.
    static Point3d GetCenter(const Point3d::Array& points);
    // Moves every Atom of molecule (itself included) by the rigid motion that
    // best maps moving onto target.
    void PerformFit(const Point3d::Array& moving, const Point3d::Array& target, Object* molecule);

private:
    using Items = std::vector<Object*>;

    // An atom's nearest Molecule; for a geometry monitor, that of its first
    // item that has one (depth first, each object visited once); else null.
    static Object* FindMolecule(Object* item);
    static Point3d MeanPosition(const Items& items);

    std::vector<Object*> m_molecules;
    // [molecule][tether]: the tether's items lying in the molecule.
    std::vector<std::vector<Items>> m_items;
    size_t m_numTethers = 0;
};

} // namespace Orlun_MolecularDataModel
