/*
 * Gives the effective van der Waals radius and charge of an atom for nonbonded terms. The radius
 * starts from a per-element table, shrinks for sp2 or sp, grows on carbon and shrinks on a
 * positively charged hydrogen. On carbon, the charge takes in its hydrogen neighbours' charges.
 */
#include "chemistry/NonbondTerm.h"

#include "chemistry/ForceFieldElements.h"
#include "datamodel/molecule/Atom3d.h"

#include <algorithm>

namespace Orlun_MolecularDataModel {

namespace {

using namespace ForceFieldElements;

double BaseRadius(const Atom3d& atom)
{
    switch (atom.GetAtomicNumber()) {
    case 1: return 1.1;
    case 6: return 1.9;
    case 7: return 1.6;
    case 8: return 1.5;
    case 9: return 1.6;
    case 15: return 1.9;
    case 16: return 1.85;
    case 17: return 1.8;
    case 35: return 2.0;
    default: return atom.GetVDWRadius();
    }
}

} // namespace

float NonbondTerm::GetEffectiveVDWRadius(Atom3d* atom)
{
    double radius = BaseRadius(*atom);
    if (atom->GetHybridization() == Atom::Sp2)
        radius *= 0.95;
    else if (atom->GetHybridization() == Atom::Sp)
        radius *= 0.9;
    if (atom->GetAtomicNumber() == carbon) {
        // Adds 0.08 per unit of the larger count: a carbon with valence 4 gains 0.32.
        radius += 0.08 * std::max(atom->GetValence(), atom->GetNumHydrogens());
    } else if (atom->GetAtomicNumber() == hydrogen) {
        const double charge = std::clamp(atom->GetCharge(), 0.0, 0.5);
        // The clamp keeps the factor between 0 and 1: charge 0.2 scales by 0.6, while any charge
        // of 0.5 or more gives radius 0.
        radius *= 2.0 * (0.5 - charge);
    }
    return static_cast<float>(radius);
}

float NonbondTerm::GetEffectiveAtomCharge(Atom3d* atom)
{
    double charge = atom->GetCharge();
    if (atom->GetAtomicNumber() == carbon) {
        for (int i = 0; i < atom->GetNumBonds(); ++i) {
            const Bondable* neighbour = atom->GetAttached(i);
            if (IsAtomOf(neighbour, hydrogen))
                charge += static_cast<const Atom*>(neighbour)->GetCharge();
        }
    }
    return static_cast<float>(charge);
}

} // namespace Orlun_MolecularDataModel
