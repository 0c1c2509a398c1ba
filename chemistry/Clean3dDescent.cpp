#include "chemistry/Clean3d.h"

#include "chemistry/ForceFieldElements.h"
#include "core/Matrix3x3.h"
#include "datamodel/molecule/Atom3d.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Orlun_MolecularDataModel {

namespace {

using namespace ForceFieldElements;

// Convergence: the energy changes by no more than this while the step is no
// longer than minimumStep.
constexpr double energyTolerance = 0.0001;
constexpr double minimumStep = 0.000001;
// Flat: the neighbours lie within this of their best plane.
constexpr double flatExtent = 0.2;
// The jitter's width, centred on 0.
constexpr double jitterWidth = 0.001;

} // namespace

bool Clean3d::Clean()
{
    if (m_atoms.empty())
        return true;
    if (m_numCycles < 0)
        m_numCycles = 1000;
    InitializeCoords();
    const bool converged = SteepestDescent(m_numCycles);
    Finished();
    return converged;
}

void Clean3d::SetNumCycles(int cycles)
{
    m_numCycles = cycles;
}

void Clean3d::UpdateProperty(bool update)
{
    m_updateProperty = update;
}

void Clean3d::InitializeCoords()
{
    if (m_numCycles == 0)
        return;
    FixFlatCenters();
    const double maximum = m_random.GetMaximumValue();
    auto offset = [&] { return m_random() / maximum * jitterWidth - jitterWidth / 2; };
    for (size_t i = 0; i < m_atoms.size(); ++i) {
        if (m_fixed[i])
            continue;
        // One draw per coordinate, x first.
        const double dx = offset();
        const double dy = offset();
        const double dz = offset();
        m_positions[i] += Vector3d(dx, dy, dz);
    }
}

int Clean3d::FindIndex(const Object* atom) const
{
    const int index = GetIndex(atom);
    if (index < 0 || index >= GetNumAtoms() || m_atoms[static_cast<size_t>(index)] != atom)
        return -1;
    return index;
}

bool Clean3d::IsFlatCenter(Atom3d* atom, Point3d& normal) const
{
    if (atom->GetNumBonds() < 3)
        return false;
    // The working positions where the neighbours have them.
    Point3d::Array neighbours;
    for (int b = 0; b < atom->GetNumBonds(); ++b) {
        const Bondable* neighbour = atom->GetAttached(b);
        const int index = FindIndex(neighbour);
        neighbours.push_back(index >= 0 ? m_positions[static_cast<size_t>(index)].ToPoint() : neighbour->GetXYZ());
    }
    Point3d centre;
    Point3d axis1;
    Point3d axis2;
    double pos1 = 0;
    double neg1 = 0;
    double pos2 = 0;
    double neg2 = 0;
    double pos3 = 0;
    double neg3 = 0;
    Matrix3x3::PCA(neighbours, centre, axis1, axis2, normal, pos1, neg1, pos2, neg2, pos3, neg3);
    return std::max(pos3, neg3) <= flatExtent;
}

void Clean3d::FixFlatCenters()
{
    for (Atom3d* atom : m_atoms) {
        if (atom->GetNumBonds() != 4 || atom->GetHybridization() != Atom::Sp3 || atom->GetNumHydrogens() > 1)
            continue;
        Point3d normal;
        if (!IsFlatCenter(atom, normal))
            continue;
        // A terminal neighbour is the best to lift, a chain member the next.
        int first = -1;
        int second = -1;
        for (int b = 0; b < 4; ++b) {
            const int degree = HeavyDegree(atom->GetAttached(b));
            if (degree == 1) {
                second = first;
                first = b;
            } else if (degree == 2) {
                if (first < 0)
                    first = b;
                else if (second < 0)
                    second = b;
            }
        }
        // Only free atoms of the set move: the write-back replaces every
        // atom of the set, and atoms beside it are not the clean-up's to move.
        const Vector3d lift(normal.GetX(), normal.GetY(), normal.GetZ());
        auto move = [&](int bond, const Vector3d& by) {
            if (bond < 0)
                return;
            const int index = FindIndex(atom->GetAttached(bond));
            if (index >= 0 && !m_fixed[static_cast<size_t>(index)])
                m_positions[static_cast<size_t>(index)] += by;
        };
        move(first, lift);
        move(second, -1.0 * lift);
    }
}

bool Clean3d::SteepestDescent(int cycles)
{
    if (m_atoms.empty() || cycles < 0)
        return true;
    if (cycles == 0) {
        m_cycle = 0;
        m_energy.Initialize(0);
        TotalEnergy();
        return true;
    }
    double step = initialStep;
    double previous = 0.0;
    for (int cycle = 0;; ++cycle) {
        m_cycle = cycle;
        m_energy.Initialize(cycle);
        TotalEnergy();
        double energy = m_energy.GetTotalEnergy();
        if (cycle > 0) {
            if (std::fabs(energy - previous) <= energyTolerance && step <= minimumStep)
                return true;
            if (energy < previous) {
                step *= 1.2;
            } else {
                if (step <= minimumStep)
                    return true;
                // The step went too far: take it back and try half of it.
                RestoreCoords();
                energy = previous;
                step *= 0.5;
            }
        }
        SaveCoords();
        UpdateCoords(step);
        if (cycle + 1 == cycles)
            return false;
        previous = energy;
    }
}

// Fixed atoms never move: copying them too is the same and a plain copy.
void Clean3d::SaveCoords()
{
    m_savedPositions = m_positions;
    m_savedForces = m_forces;
}

void Clean3d::RestoreCoords()
{
    if (m_savedPositions.size() != m_positions.size())
        return;
    m_positions = m_savedPositions;
    m_forces = m_savedForces;
}

} // namespace Orlun_MolecularDataModel
