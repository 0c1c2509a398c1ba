#pragma once
// The energy record of the clean-up: one evaluation's bond, angle, torsion,
// van der Waals and electrostatic energies, each booked per molecule of the
// working set, with totals per molecule and over all of them.

#include <cstddef>
#include <vector>

namespace Orlun_MolecularDataModel {

class CleanEnergy {
public:
    CleanEnergy();
    virtual ~CleanEnergy();

    // n slots (none for n below 1), all 0.
    void SetNumMolecules(int n);
    int GetNumMolecules() const { return static_cast<int>(m_bond.size()); }
    // Starts the record of cycle: every slot 0.
    void Initialize(int cycle);
    int GetCycle() const { return m_cycle; }

    // A molecule outside 0 .. n - 1 is ignored. Inline: an evaluation books
    // every term and pair.
    void AddBondEnergy(int molecule, double energy) { Add(m_bond, molecule, energy); }
    void AddAngleEnergy(int molecule, double energy) { Add(m_angle, molecule, energy); }
    void AddTorsionEnergy(int molecule, double energy) { Add(m_torsion, molecule, energy); }
    void AddVDWEnergy(int molecule, double energy) { Add(m_vdw, molecule, energy); }
    void AddElectrostaticEnergy(int molecule, double energy) { Add(m_electrostatic, molecule, energy); }

    // One molecule's slot; 0 outside 0 .. n - 1.
    double GetBondEnergy(int molecule) const;
    double GetAngleEnergy(int molecule) const;
    double GetTorsionEnergy(int molecule) const;
    double GetVDWEnergy(int molecule) const;
    double GetElectrostaticEnergy(int molecule) const;
    // The sum over all molecules.
    double GetBondEnergy() const;
    double GetAngleEnergy() const;
    double GetTorsionEnergy() const;
    double GetVDWEnergy() const;
    double GetElectrostaticEnergy() const;

    // The molecule's five energies added.
    double GetTotalEnergy(int molecule) const;
    // The sum of every molecule's total.
    double GetTotalEnergy() const;

    void Print() const {}
    void Print(int) const {}

private:
    static void Add(std::vector<double>& slots, int molecule, double energy)
    {
        if (molecule >= 0 && static_cast<size_t>(molecule) < slots.size())
            slots[static_cast<size_t>(molecule)] += energy;
    }
    static double Get(const std::vector<double>& slots, int molecule);
    static double Sum(const std::vector<double>& slots);

    int m_cycle = 0;
    std::vector<double> m_bond;
    std::vector<double> m_angle;
    std::vector<double> m_torsion;
    std::vector<double> m_vdw;
    std::vector<double> m_electrostatic;
};

} // namespace Orlun_MolecularDataModel
