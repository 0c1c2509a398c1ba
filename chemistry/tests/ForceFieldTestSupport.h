#pragma once
// Helpers of the force-field tests: hybridizations set after bonding, and a
// clean-up that opens its working set and evaluation to the tests.

#include "chemistry/CleanAtoms.h"
#include "datamodel/tests/AtomTestSupport.h"

#include <cmath>
#include <vector>

namespace Orlun_MolecularDataModel::ForceFieldTest {

using AtomTest::NewAtom;

// Bonding perceives the hybridization again: set it after the bonds.
inline void SetHybridizations(const std::vector<Atom3d*>& atoms, Atom::HybridizationType hybridization)
{
    for (Atom3d* atom : atoms)
        atom->SetHybridization(hybridization);
}

// A regular ring of count atoms of the element, single bonds, all of the
// hybridization.
inline std::vector<Atom3d*> Ring(Object& parent, const char* symbol, int count,
                                 Atom::HybridizationType hybridization)
{
    std::vector<Atom3d*> atoms;
    for (int i = 0; i < count; ++i) {
        const double turn = 6.283185307 * i / count;
        atoms.push_back(NewAtom(parent, symbol, 1.5 * std::cos(turn), 1.5 * std::sin(turn)));
    }
    for (int i = 0; i < count; ++i)
        atoms[static_cast<size_t>(i)]->MakeBond(atoms[static_cast<size_t>((i + 1) % count)], Bond::Single);
    SetHybridizations(atoms, hybridization);
    return atoms;
}

// The clean-up with its evaluation opened.
class OpenClean : public CleanAtoms {
public:
    using Clean3d::GetPairFlags;
    using Clean3d::GetNumAtoms;
    using Clean3d::m_angleTerms;
    using Clean3d::m_atoms;
    using Clean3d::m_bondTerms;
    using Clean3d::m_fixed;
    using Clean3d::m_forces;
    using Clean3d::m_moleculeIndex;
    using Clean3d::m_numMolecules;
    using Clean3d::m_pairFirst;
    using Clean3d::m_pairFlags;
    using Clean3d::m_pairSecond;
    using Clean3d::m_positions;
    using Clean3d::m_torsionTerms;
    using Clean3d::m_vdwRadius;
    using Clean3d::IsFlatCenter;
    using Clean3d::IsStereogenicCarbon;
    using Clean3d::SkipCarbonHydrogen;
    using CleanAtoms::UpdateCoords;

    // One evaluation as a cycle of the descent runs it; the total energy.
    double Evaluate(int cycle)
    {
        m_cycle = cycle;
        m_energy.Initialize(cycle);
        TotalEnergy();
        return m_energy.GetTotalEnergy();
    }

    // The working-set number of an atom, -1 when it stayed out.
    int IndexOf(const Atom3d* atom) const
    {
        for (int i = 0; i < GetNumAtoms(); ++i)
            if (m_atoms[static_cast<size_t>(i)] == atom)
                return i;
        return -1;
    }

    int GetNumPairs() const { return static_cast<int>(m_pairFirst.size()); }

    // The force on one coordinate of an atom as the central difference of
    // the energy gives it (h = 10^-5 Å), the pair list held (cycle 1).
    double DifferenceForce(size_t atom, double Vector3d::*axis)
    {
        const double h = 1e-5;
        double& coordinate = m_positions[atom].*axis;
        const double kept = coordinate;
        coordinate = kept + h;
        const double up = Evaluate(1);
        coordinate = kept - h;
        const double down = Evaluate(1);
        coordinate = kept;
        return -(up - down) / (2 * h);
    }
};

} // namespace Orlun_MolecularDataModel::ForceFieldTest
