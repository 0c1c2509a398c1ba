#pragma once
// The elements that the force field's rules name, by atomic number, and the
// element test of a bonded neighbour (any bondable object) and heavy degree.

#include "datamodel/molecule/Atom.h"

namespace Orlun_MolecularDataModel::ForceFieldElements {

constexpr int hydrogen = 1;
constexpr int carbon = 6;
constexpr int nitrogen = 7;
constexpr int oxygen = 8;
constexpr int silicon = 14;
constexpr int sulfur = 16;

inline bool IsAtomOf(const Bondable* object, int atomicNumber)
{
    return object->IsA(Atom::classType) && static_cast<const Atom*>(object)->GetAtomicNumber() == atomicNumber;
}

// Bonds less hydrogen neighbours.
inline int HeavyDegree(const Bondable* atom)
{
    int degree = atom->GetNumBonds();
    for (int b = 0; b < atom->GetNumBonds(); ++b) {
        if (IsAtomOf(atom->GetAttached(b), hydrogen))
            --degree;
    }
    return degree;
}

} // namespace Orlun_MolecularDataModel::ForceFieldElements
