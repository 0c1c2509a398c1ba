#pragma once
// The objects that lie within a number of bonds of one object: gathered once,
// asked for many partners. The contact monitors exclude pairs that close
// bonds hold together (1-2 to 1-5 relations), and ask this for every close
// pair of a large structure.

#include <vector>

namespace Orlun_MolecularDataModel {

class Bondable;

class BondReach {
public:
    explicit BondReach(int bonds) : m_bonds(bonds) {}

    // Whether other can be reached from origin through at most the number of
    // bonds (origin reaches itself).
    bool Reaches(const Bondable* origin, const Bondable* other);

private:
    void Gather(const Bondable* origin);

    int m_bonds;
    const Bondable* m_origin = nullptr;
    std::vector<const Bondable*> m_reached;
};

} // namespace Orlun_MolecularDataModel
