/*
 * Chooses a torsion's periodicity and barrier height from the hybridizations and elements of its
 * two central atoms. It then adds a share for hydrogens on central carbons and, for H-X-Y-H
 * torsions, divides the height among the hydrogen pairs; out-of-plane terms get fixed constants.
 */
#include "chemistry/TorsionTerm.h"

#include "chemistry/ForceFieldElements.h"
#include "datamodel/molecule/Atom3d.h"

#include <algorithm>

namespace Orlun_MolecularDataModel {

namespace {

using namespace ForceFieldElements;

bool IsNitrogenOrOxygen(const Atom3d& atom)
{
    return atom.GetAtomicNumber() == nitrogen || atom.GetAtomicNumber() == oxygen;
}

// The hydrogens a central carbon stands for raise the barrier: hydrogens on
// carbon take no part in the clean-up.
double HydrogenShare(const Atom3d& atom)
{
    if (atom.GetAtomicNumber() != carbon)
        return 0.0;
    // The larger of the two counts is used; a count of 3 adds 0.825.
    const int count = std::max(atom.GetValence(), atom.GetNumHydrogens());
    return count > 0 ? 0.275 * count : 0.0;
}

} // namespace

void TorsionTerm::SetConstants(Atom3d* a1, Atom3d* a2, Atom3d* a3, Atom3d* a4, bool outOfPlane)
{
    if (outOfPlane) {
        m_barrier = 0.0f;
        m_constant = 40.0f;
        return;
    }
    // These values stand for any hybridization pair that the branches below do not name.
    double periodicity = 3.0;
    double height = 0.5;
    const Atom::HybridizationType h2 = a2->GetHybridization();
    const Atom::HybridizationType h3 = a3->GetHybridization();
    if (h2 == Atom::Sp3 && h3 == Atom::Sp3) {
        height = 1.0;
    } else if (h2 == Atom::Sp3 && h3 == Atom::Sp2) {
        periodicity = -2.0;
        height = IsNitrogenOrOxygen(*a2) ? 10.0 : 0.25;
    } else if (h2 == Atom::Sp2 && h3 == Atom::Sp2) {
        periodicity = -2.0;
        const Bond* central = a2->FindBond(a3);
        height = central != nullptr && central->GetType() == Bond::Single ? 2.0 : 15.0;
    } else if (h2 == Atom::Sp2 && h3 == Atom::Sp3) {
        periodicity = -2.0;
        height = IsNitrogenOrOxygen(*a3) ? 10.0 : 0.25;
    }
    height += HydrogenShare(*a2) + HydrogenShare(*a3);
    if (a1->GetAtomicNumber() == hydrogen && a4->GetAtomicNumber() == hydrogen) {
        // Example: an sp3-sp3 H-C-C-H torsion whose carbons each count 3 and hold 3 hydrogens gets
        // 1.0 + 0.825 + 0.825 = 2.65, divided by 9 pairs, about 0.294, with periodicity 3.
        const int pairs = a2->GetNumHydrogens() * a3->GetNumHydrogens();
        if (pairs > 0)
            height /= pairs;
    }
    m_barrier = static_cast<float>(periodicity);
    m_constant = static_cast<float>(height);
}

} // namespace Orlun_MolecularDataModel
