#pragma once
// Helpers of the tests of atoms and bonds: atoms placed by symbol, and random
// bond graphs.

#include "core/Random.h"
#include "datamodel/molecule/Atom3d.h"

#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel::AtomTest {

inline Atom3d* NewAtom(Object& parent, const char* symbol, double x = 0, double y = 0, double z = 0)
{
    auto* atom = new Atom3d(&parent, symbol);
    atom->SetXYZ(Point3d(x, y, z));
    return atom;
}

// count carbons under parent joined by single bonds along a line, 1.5 apart.
inline std::vector<Atom3d*> NewChain(Object& parent, int count)
{
    std::vector<Atom3d*> atoms;
    atoms.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        atoms.push_back(NewAtom(parent, "C", 1.5 * i));
        if (i > 0)
            atoms[static_cast<size_t>(i) - 1]->MakeBond(atoms.back(), Bond::Single);
    }
    return atoms;
}

// A random graph: count atoms and about edges bonds between random pairs, in
// the order drawn.
inline std::vector<Atom3d*> NewRandomGraph(Object& parent, int count, int edges, uint32_t seed)
{
    RandomInteger random(seed);
    std::vector<Atom3d*> atoms;
    for (int i = 0; i < count; ++i)
        atoms.push_back(NewAtom(parent, "C", i));
    for (int e = 0; e < edges; ++e) {
        const auto a = static_cast<size_t>(random() % count);
        const auto b = static_cast<size_t>(random() % count);
        atoms[a]->MakeBond(atoms[b], Bond::Single);
    }
    return atoms;
}

} // namespace Orlun_MolecularDataModel::AtomTest
