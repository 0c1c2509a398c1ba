#pragma once
// Helpers of the tests of the contact monitors (bumps, hydrogen bonds): real
// structures with their ligands, the bond distance by a plain breadth-first
// walk, and the dashed lines of a drawing as pairs of positions.

#include "core/DisplayList3D.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/DescendentIterator.h"
#include "platform/NumberText.h"
#include "tests/support/PdbChains.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel::ContactTest {

inline const std::string dataDir = ZYL_TEST_DATA_DIR "/pdb/";

// The HETATM records of the first model, waters left out, as one molecule
// under parent bonded by distance.
inline Molecule* ReadLigands(const std::string& path, Object& parent)
{
    auto* molecule = new Molecule(&parent);
    std::ifstream in(path);
    std::string line;
    while (std::getline(in, line)) {
        if (line.rfind("ENDMDL", 0) == 0)
            break;
        if (line.rfind("HETATM", 0) != 0 || line.substr(17, 3) == "HOH")
            continue;
        line.resize(80, ' ');
        const std::string name = PdbChains::Detail::Trim(line.substr(12, 4));
        auto* atom = new Atom3d(molecule, PdbChains::Detail::ElementSymbol(line, name).c_str());
        atom->SetLabel(name);
        atom->SetXYZ(Point3d(PdbChains::Detail::Coordinate(line, 30), PdbChains::Detail::Coordinate(line, 38),
                             PdbChains::Detail::Coordinate(line, 46)));
    }
    Atom::ConstructBonds(molecule);
    return molecule;
}

inline std::vector<Atom3d*> AtomsBelow(const Object& parent)
{
    std::vector<Atom3d*> atoms;
    DescendentIterator walk(&parent, Atom3d::classType, false);
    while (Object* atom = walk.GetNext())
        atoms.push_back(static_cast<Atom3d*>(atom));
    return atoms;
}

// The number of bonds between a and b, or more than limit.
inline int BondsBetween(const Bondable* a, const Bondable* b, int limit)
{
    std::map<const Bondable*, int> depth{{a, 0}};
    std::vector<const Bondable*> queue{a};
    for (size_t next = 0; next < queue.size(); ++next) {
        const Bondable* object = queue[next];
        if (object == b)
            return depth[object];
        if (depth[object] == limit)
            continue;
        for (int i = 0; i < object->GetNumBonds(); ++i)
            if (depth.emplace(object->GetAttached(i), depth[object] + 1).second)
                queue.push_back(object->GetAttached(i));
    }
    return limit + 1;
}

using Ends = std::array<double, 6>;

inline Ends EndsOf(const Point3d& from, const Point3d& to)
{
    return {from.GetX(), from.GetY(), from.GetZ(), to.GetX(), to.GetY(), to.GetZ()};
}

// The dashed lines of a drawing, sorted.
inline std::vector<Ends> DashedLines(const DisplayList3D& list)
{
    std::vector<Ends> lines;
    for (int i = 0; i < list.GetNumDashedLines(); ++i)
        lines.push_back(EndsOf(list.GetDashedLine(i).GetEnd1(), list.GetDashedLine(i).GetEnd2()));
    std::sort(lines.begin(), lines.end());
    return lines;
}

// The clashes by the rules, each pair from both sides, without a neighbour search.
inline std::vector<Ends> AllPairsBumps(const std::vector<Atom3d*>& atoms)
{
    struct Facts {
        float radius;
        bool donor, acceptor;
    };
    std::vector<Facts> facts;
    for (const Atom3d* atom : atoms) {
        float radius = atom->GetElement()->GetVDWRadius();
        if (atom->GetNumHydrogensToAdd() > 0)
            radius *= 1.08f;
        facts.push_back({radius, atom->IsHBondDonor(), atom->IsHBondAcceptor()});
    }
    std::vector<Ends> bumps;
    for (size_t i = 0; i < atoms.size(); ++i) {
        for (size_t j = i + 1; j < atoms.size(); ++j) {
            const Atom3d* a = atoms[i];
            const Atom3d* b = atoms[j];
            if (!(a->IsVisible() || b->IsVisible()) || (a->GetDisplayStyle() == 0 && b->GetDisplayStyle() == 0))
                continue;
            const double sum = facts[i].radius + facts[j].radius;
            if (Distance2(a->GetXYZ(), b->GetXYZ()) > 0.7 * sum * sum)
                continue;
            if ((facts[i].acceptor && facts[j].donor) || (facts[j].acceptor && facts[i].donor))
                continue;
            if (BondsBetween(a, b, 4) <= 4)
                continue;
            bumps.push_back(EndsOf(a->GetXYZ(), b->GetXYZ()));
            bumps.push_back(EndsOf(b->GetXYZ(), a->GetXYZ()));
        }
    }
    std::sort(bumps.begin(), bumps.end());
    return bumps;
}

// A line either way round, so that a pair of atoms that can both give and
// take compares whichever way it was found.
inline Ends Unordered(Ends ends)
{
    if (std::lexicographical_compare(ends.begin() + 3, ends.end(), ends.begin(), ends.begin() + 3))
        std::rotate(ends.begin(), ends.begin() + 3, ends.end());
    return ends;
}

// The hydrogen bonds by the rules, over every pair of atoms, each pair once.
inline std::vector<Ends> AllPairsHBonds(const std::vector<Atom3d*>& atoms)
{
    std::vector<Ends> bonds;
    const auto pairs = [](const Atom3d* donor, const Atom3d* acceptor) {
        if (!donor->IsHBondDonor() || !acceptor->IsHBondAcceptor())
            return false;
        if (!(donor->IsVisible() || acceptor->IsVisible()) ||
            (donor->GetDisplayStyle() == 0 && acceptor->GetDisplayStyle() == 0))
            return false;
        const double criterion = donor->GetElementType() == 1 ? 6.25 : 10.25;
        return Distance2(donor->GetXYZ(), acceptor->GetXYZ()) <= criterion && BondsBetween(donor, acceptor, 4) > 4;
    };
    for (size_t i = 0; i < atoms.size(); ++i)
        for (size_t j = i + 1; j < atoms.size(); ++j)
            if (pairs(atoms[i], atoms[j]) || pairs(atoms[j], atoms[i]))
                bonds.push_back(Unordered(EndsOf(atoms[i]->GetXYZ(), atoms[j]->GetXYZ())));
    std::sort(bonds.begin(), bonds.end());
    return bonds;
}

} // namespace Orlun_MolecularDataModel::ContactTest
