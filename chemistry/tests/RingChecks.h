#pragma once
// Test support: what every result of ring perception must be, whatever the
// molecule: each per-ring set a simple cycle, the sets together covering the
// ring bonds, and no more sets than independent cycles.

#include "chemistry/RingPerception.h"
#include "datamodel/molecule/Bondable.h"

#include <gtest/gtest.h>

#include <vector>

namespace Orlun_MolecularDataModel::RingChecks {

inline void ExpectSimpleCycle(const SetCollection& atoms, const SetCollection& bonds)
{
    ASSERT_EQ(atoms.GetSize(), bonds.GetSize());
    ASSERT_GE(bonds.GetSize(), 3);
    // Every atom has two bonds of the ring, and walking them from one atom
    // reaches all the others before coming back.
    for (POSITION pos = atoms.GetStartPosition(); pos != nullptr;) {
        const auto* atom = static_cast<const Bondable*>(atoms.GetNext(pos));
        int inRing = 0;
        for (int i = 0; i < atom->GetNumBonds(); ++i)
            inRing += bonds.IsMember(atom->GetBond(i)) ? 1 : 0;
        ASSERT_EQ(inRing, 2) << atom->GetLabel();
    }
    const auto* start = static_cast<const Bondable*>(atoms.GetFirstItem());
    const Bondable* atom = start;
    const Bond* came = nullptr;
    int steps = 0;
    do {
        const Bond* next = nullptr;
        for (int i = 0; i < atom->GetNumBonds() && next == nullptr; ++i)
            if (atom->GetBond(i) != came && bonds.IsMember(atom->GetBond(i)))
                next = atom->GetBond(i);
        ASSERT_NE(next, nullptr);
        atom = next->GetAtom1() == atom ? next->GetAtom2() : next->GetAtom1();
        ASSERT_TRUE(atoms.IsMember(atom));
        came = next;
        ++steps;
    } while (atom != start && steps <= atoms.GetSize());
    EXPECT_EQ(steps, atoms.GetSize());
}

inline void ExpectCyclesCoveringTheRingBonds(const RingPerception& perceiver, int cyclomatic)
{
    EXPECT_LE(static_cast<int>(perceiver.GetNumRings()), cyclomatic);
    EXPECT_EQ(perceiver.GetNumRings() == 0, perceiver.GetRingBonds().IsEmpty());
    SetCollection covered;
    for (int ring = 0; ring < static_cast<int>(perceiver.GetNumRings()); ++ring) {
        SCOPED_TRACE(ring);
        ExpectSimpleCycle(perceiver.GetRingAtoms(ring), perceiver.GetRingBonds(ring));
        covered |= perceiver.GetRingBonds(ring);
    }
    EXPECT_TRUE(covered == perceiver.GetRingBonds());
}

} // namespace Orlun_MolecularDataModel::RingChecks
