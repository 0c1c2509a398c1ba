/*
 * Books one evaluation's energies in five parallel vectors with one slot per molecule.
 * SetNumMolecules sizes all five together, so the bond vector's size stands for all of them.
 * Initialize zeroes every slot at the start of a cycle, the Add calls accumulate into them, and
 * the getters read single slots or sums. An index outside the range is dropped on adding and reads
 * as 0.
 */
#include "chemistry/CleanEnergy.h"

#include <algorithm>
#include <cstddef>

namespace Orlun_MolecularDataModel {

CleanEnergy::CleanEnergy() = default;

CleanEnergy::~CleanEnergy() = default;

void CleanEnergy::SetNumMolecules(int n)
{
    // A negative n gives no slots. Assign also zeroes slots that already existed.
    const size_t size = static_cast<size_t>(std::max(n, 0));
    for (std::vector<double>* slots : {&m_bond, &m_angle, &m_torsion, &m_vdw, &m_electrostatic})
        slots->assign(size, 0.0);
}

void CleanEnergy::Initialize(int cycle)
{
    m_cycle = cycle;
    // The sizes are kept; only the values go back to 0.
    for (std::vector<double>* slots : {&m_bond, &m_angle, &m_torsion, &m_vdw, &m_electrostatic})
        std::fill(slots->begin(), slots->end(), 0.0);
}

double CleanEnergy::Get(const std::vector<double>& slots, int molecule)
{
    // The test covers both ends of the range: with 3 slots, molecule 3 or -1 reads 0.
    if (molecule >= 0 && static_cast<size_t>(molecule) < slots.size())
        return slots[static_cast<size_t>(molecule)];
    return 0.0;
}

double CleanEnergy::Sum(const std::vector<double>& slots)
{
    double sum = 0.0;
    for (const double energy : slots)
        sum += energy;
    return sum;
}

double CleanEnergy::GetBondEnergy(int molecule) const
{
    return Get(m_bond, molecule);
}

double CleanEnergy::GetAngleEnergy(int molecule) const
{
    return Get(m_angle, molecule);
}

double CleanEnergy::GetTorsionEnergy(int molecule) const
{
    return Get(m_torsion, molecule);
}

double CleanEnergy::GetVDWEnergy(int molecule) const
{
    return Get(m_vdw, molecule);
}

double CleanEnergy::GetElectrostaticEnergy(int molecule) const
{
    return Get(m_electrostatic, molecule);
}

double CleanEnergy::GetBondEnergy() const
{
    return Sum(m_bond);
}

double CleanEnergy::GetAngleEnergy() const
{
    return Sum(m_angle);
}

double CleanEnergy::GetTorsionEnergy() const
{
    return Sum(m_torsion);
}

double CleanEnergy::GetVDWEnergy() const
{
    return Sum(m_vdw);
}

double CleanEnergy::GetElectrostaticEnergy() const
{
    return Sum(m_electrostatic);
}

double CleanEnergy::GetTotalEnergy(int molecule) const
{
    return GetBondEnergy(molecule) + GetAngleEnergy(molecule) + GetTorsionEnergy(molecule) +
           GetVDWEnergy(molecule) + GetElectrostaticEnergy(molecule);
}

double CleanEnergy::GetTotalEnergy() const
{
    double total = 0.0;
    // With no molecules the loop does not run and the total is 0.
    for (int molecule = 0; molecule < GetNumMolecules(); ++molecule)
        total += GetTotalEnergy(molecule);
    return total;
}

} // namespace Orlun_MolecularDataModel
