#pragma once
// The in-ring flags of the bonds around edited atoms, found again: commands
// that make or break rings, or that trust the flags to tell a ring apart,
// perceive the rings (without aromaticity) of each molecule they touch.

#include <vector>

namespace Orlun_MolecularDataModel {
class Object;
}

class RingFlags {
public:
    RingFlags() = delete;

    // Each distinct molecule of the objects once (an object outside any
    // molecule: its parent); null entries are skipped.
    static void Update(const std::vector<Orlun_MolecularDataModel::Object*>& objects);
};
