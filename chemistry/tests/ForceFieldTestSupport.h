#pragma once
// Helpers of the force-field tests: atoms placed, and hybridizations set.

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/objects/Object.h"

#include <vector>

namespace Orlun_MolecularDataModel::ForceFieldTest {

inline Atom3d* NewAtom(Object& parent, const char* symbol, double x = 0, double y = 0, double z = 0)
{
    auto* atom = new Atom3d(&parent, symbol);
    atom->SetXYZ(Point3d(x, y, z));
    return atom;
}

// Bonding perceives the hybridization again: set it after the bonds.
inline void SetHybridizations(const std::vector<Atom3d*>& atoms, Atom::HybridizationType hybridization)
{
    for (Atom3d* atom : atoms)
        atom->SetHybridization(hybridization);
}

} // namespace Orlun_MolecularDataModel::ForceFieldTest
