#pragma once
// Helpers of the tests of the sketch builders and the fusions: the atoms of a
// collection or under a parent, their positions, and a seeded default
// generator.

#include "core/Random.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/objects/OrdCollection.h"

#include <vector>

namespace Orlun_MolecularDataModel::SketchTest {

inline Atom3d* AtomAt(const OrdCollection& atoms, int i)
{
    return static_cast<Atom3d*>(atoms[i]);
}

// The atoms under parent, in child order.
inline std::vector<Atom*> AtomsOf(const Object& parent)
{
    std::vector<Atom*> atoms;
    for (int i = 0; i < parent.GetNumChildren(); ++i)
        if (Object* child = parent.GetChild(i); child->IsA(Atom::classType))
            atoms.push_back(static_cast<Atom*>(child));
    return atoms;
}

inline std::vector<Point3d> Positions(const Object& parent)
{
    std::vector<Point3d> positions;
    for (const Atom* atom : AtomsOf(parent))
        positions.push_back(atom->GetXYZ());
    return positions;
}

inline bool IsHydrogen(const Bondable* atom)
{
    return atom->IsA(Atom::classType) && static_cast<const Atom*>(atom)->GetAtomicNumber() == 1;
}

// Seeds the default generator for one test and restores it afterwards.
class SeedScope {
public:
    explicit SeedScope(uint32_t seed) : m_previous(RandomInteger::SetDefaultSeed(seed)) {}
    ~SeedScope() { RandomInteger::SetDefaultSeed(m_previous); }
    SeedScope(const SeedScope&) = delete;
    SeedScope& operator=(const SeedScope&) = delete;

private:
    uint32_t m_previous;
};

} // namespace Orlun_MolecularDataModel::SketchTest
