#pragma once
// What Open Babel read from the XYZ and MOL2 test files
// (data/make_openbabel_coordinates.py writes it), and the same description of
// the molecules a reader of ours built, so that a test compares the two.

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/DescendentIterator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel::OpenBabel {

struct AtomRecord {
    int atomicNumber = 0;
    double x = 0, y = 0, z = 0;
    // "-" when the file has no charges of its own.
    std::string charge = "-";
    int residueNumber = 0;
    std::string residueName = "-";
};

struct MoleculeRecord {
    std::vector<AtomRecord> atoms;
    // Atom indices from 1, lower first, to Open Babel's bond order.
    std::map<std::pair<int, int>, int> bonds;
};

constexpr int lastElement = 103;

using Files = std::map<std::string, std::vector<MoleculeRecord>>;

inline Files ReadFixture(const std::string& path)
{
    Files files;
    std::ifstream in(path);
    std::string line;
    std::vector<MoleculeRecord>* molecules = nullptr;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "file") {
            std::string name;
            fields >> name;
            molecules = &files[name];
        } else if (kind == "molecule") {
            molecules->emplace_back();
        } else if (kind == "atom") {
            AtomRecord atom;
            int index = 0;
            fields >> index >> atom.atomicNumber >> atom.x >> atom.y >> atom.z;
            fields >> atom.charge >> atom.residueNumber >> atom.residueName;
            molecules->back().atoms.push_back(atom);
        } else if (kind == "bond") {
            int first = 0, second = 0, order = 0;
            fields >> first >> second >> order;
            molecules->back().bonds[{std::min(first, second), std::max(first, second)}] = order;
        }
    }
    return files;
}

// The atoms of a molecule by ID (the readers number them as the file's lines).
inline std::vector<const Atom3d*> AtomsById(const Molecule* molecule)
{
    std::vector<const Atom3d*> atoms;
    DescendentIterator walk(molecule, Atom3d::classType, false);
    for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext()) {
        const auto* atom = static_cast<const Atom3d*>(object);
        const auto index = static_cast<size_t>(atom->GetID());
        if (atoms.size() < index)
            atoms.resize(index);
        if (index > 0)
            atoms[index - 1] = atom;
    }
    return atoms;
}

// The bonds of a molecule by the IDs of their atoms, lower first.
inline std::map<std::pair<int, int>, Bond::BondType> BondsById(const Molecule* molecule)
{
    std::map<std::pair<int, int>, Bond::BondType> bonds;
    DescendentIterator walk(molecule, Bond::classType, false);
    for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext()) {
        const auto* bond = static_cast<const Bond*>(object);
        const int first = bond->GetAtom1()->GetID();
        const int second = bond->GetAtom2()->GetID();
        bonds[{std::min(first, second), std::max(first, second)}] = bond->GetType();
    }
    return bonds;
}

// Elements, positions to the fixture's 4 decimals and, where recorded, file
// charges and residues (the atom's parent, by label and ID).
inline void ExpectSameAtoms(const Molecule* molecule, const MoleculeRecord& expected, const std::string& where)
{
    const std::vector<const Atom3d*> atoms = AtomsById(molecule);
    ASSERT_EQ(atoms.size(), expected.atoms.size()) << where;
    for (size_t i = 0; i < atoms.size(); ++i) {
        const std::string at = where + " atom " + std::to_string(i + 1);
        ASSERT_NE(atoms[i], nullptr) << at;
        const AtomRecord& record = expected.atoms[i];
        // Our element table ends at lawrencium: heavier symbols name no element.
        EXPECT_EQ(atoms[i]->GetAtomicNumber(), record.atomicNumber > lastElement ? 0 : record.atomicNumber) << at;
        const Point3d position = atoms[i]->GetXYZ();
        EXPECT_NEAR(position.GetX(), record.x, 6e-5) << at;
        EXPECT_NEAR(position.GetY(), record.y, 6e-5) << at;
        EXPECT_NEAR(position.GetZ(), record.z, 6e-5) << at;
        if (record.charge != "-") {
            EXPECT_NEAR(atoms[i]->GetCharge(), std::stod(record.charge), 6e-5) << at;
        }
        if (record.residueName != "-") {
            const Object* residue = atoms[i]->GetParent();
            // Open Babel names the placeholder substructures "<1>" "UNL".
            if (record.residueName != "UNL" || residue->GetLabel().front() != '<') {
                EXPECT_EQ(residue->GetLabel(), record.residueName) << at;
            }
            EXPECT_EQ(residue->GetID(), record.residueNumber) << at;
        }
    }
}

} // namespace Orlun_MolecularDataModel::OpenBabel
