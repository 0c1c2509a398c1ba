#include "chemistry/BondTerm.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"

namespace Orlun_MolecularDataModel {

namespace {

// The radius an atom brings to a bond: the force field's own for the common
// elements, the element table's covalent radius for the rest.
double BondRadius(const Atom3d& atom)
{
    switch (atom.GetAtomicNumber()) {
    case 1: return 0.33;
    case 6: return 0.77;
    case 7: return 0.70;
    case 8: return 0.66;
    case 9: return 0.61;
    case 15: return 0.89;
    case 16: return 1.04;
    case 17: return 0.997;
    case 35: return 1.17;
    default: return atom.GetCovalentRadius();
    }
}

double HybridizationFactor(const Atom3d& atom)
{
    switch (atom.GetHybridization()) {
    case Atom::Sp2: return 0.95;
    case Atom::Sp: return 0.9;
    default: return 1.0;
    }
}

} // namespace

void BondTerm::SetConstants(Atom3d* a, Bond* bond, Atom3d* b)
{
    double length = BondRadius(*a) * HybridizationFactor(*a) + BondRadius(*b) * HybridizationFactor(*b);
    double constant = 100.0;
    switch (bond->GetType()) {
    case Bond::Double:
        length *= 0.91;
        constant = 300.0;
        break;
    case Bond::Aromatic:
        length *= 0.95;
        constant = 500.0;
        break;
    case Bond::Triple:
        length *= 0.87;
        constant = 600.0;
        break;
    default:
        break;
    }
    m_distance = static_cast<float>(length);
    m_constant = static_cast<float>(constant);
}

} // namespace Orlun_MolecularDataModel
