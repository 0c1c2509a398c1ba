#pragma once
// Test support: small molecules drawn as lists: atoms by symbol (a trailing
// "+" or "-" gives a formal charge of +1 or -1) and bonds between list
// indices, under one molecule.

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"

#include <string>
#include <vector>

namespace Orlun_MolecularDataModel::DrawnMolecule {

struct BondLine {
    int atom1;
    int atom2;
    Bond::BondType type = Bond::Single;
};

struct Drawn {
    Molecule* molecule = nullptr;
    std::vector<Atom3d*> atoms;
    std::vector<Bond*> bonds;
};

inline Drawn Draw(Object& parent, const std::vector<std::string>& symbols, const std::vector<BondLine>& bonds)
{
    Drawn drawn;
    drawn.molecule = new Molecule(&parent);
    for (const std::string& symbol : symbols) {
        int charge = 0;
        std::string element = symbol;
        if (element.size() > 1 && (element.back() == '+' || element.back() == '-')) {
            charge = element.back() == '+' ? 1 : -1;
            element.pop_back();
        }
        auto* atom = new Atom3d(drawn.molecule, element.c_str());
        atom->SetXYZ(Point3d(1.4 * static_cast<double>(drawn.atoms.size()), 0, 0));
        if (charge != 0)
            atom->SetFormalCharge(charge, 1);
        drawn.atoms.push_back(atom);
    }
    for (const BondLine& bond : bonds)
        drawn.bonds.push_back(drawn.atoms.at(static_cast<size_t>(bond.atom1))
                                  ->MakeBond(drawn.atoms.at(static_cast<size_t>(bond.atom2)), bond.type));
    return drawn;
}

// A ring of the atoms first .. first + size - 1, in order, with single bonds
// but where the types say otherwise (types[k] for the bond from atom k).
inline std::vector<BondLine> Ring(int first, int size, const std::vector<Bond::BondType>& types = {})
{
    std::vector<BondLine> bonds;
    for (int k = 0; k < size; ++k)
        bonds.push_back({first + k, first + (k + 1) % size,
                         static_cast<size_t>(k) < types.size() ? types[static_cast<size_t>(k)] : Bond::Single});
    return bonds;
}

} // namespace Orlun_MolecularDataModel::DrawnMolecule
