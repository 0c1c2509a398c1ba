#pragma once
// Caffeine (datamodel/tests/data/xyz/caffeine.xyz) tiled on a grid with about
// 2 angstroms between neighbouring copies: 0.08 atoms per cubic angstrom, the
// density of a protein with its hydrogens, and no bond between copies.

#include "core/Point3d.h"

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace Caffeine {

struct Placed {
    std::string symbol;
    Orlun_MolecularDataModel::Point3d position;
};

// count atoms, the last copy cut short; the last result is kept for the next call.
inline const std::vector<Placed>& Tiled(int count)
{
    using Orlun_MolecularDataModel::Point3d;
    static std::vector<Placed> tiled;
    if (static_cast<int>(tiled.size()) == count)
        return tiled;
    std::vector<Placed> molecule;
    std::ifstream in(ZYL_SOURCE_DIR "/datamodel/tests/data/xyz/caffeine.xyz");
    int atoms = 0;
    std::string comment;
    in >> atoms;
    std::getline(in, comment);
    std::getline(in, comment);
    Point3d low = Point3d::maximum;
    Point3d high = Point3d::minimum;
    for (int i = 0; i < atoms; ++i) {
        Placed atom;
        double x = 0, y = 0, z = 0;
        in >> atom.symbol >> x >> y >> z;
        atom.position.SetXYZ(x, y, z);
        low.Minimum(atom.position);
        high.Maximum(atom.position);
        molecule.push_back(atom);
    }
    const Point3d step = high - low + Point3d(2, 2, 2);
    const int side = static_cast<int>(std::ceil(std::cbrt(static_cast<double>(count) / atoms)));
    tiled.clear();
    for (int n = 0; static_cast<int>(tiled.size()) < count; ++n) {
        const Point3d shift(step.GetX() * (n % side), step.GetY() * (n / side % side), step.GetZ() * (n / side / side));
        for (const Placed& atom : molecule)
            if (static_cast<int>(tiled.size()) < count)
                tiled.push_back({atom.symbol, atom.position + shift});
    }
    return tiled;
}

} // namespace Caffeine
