#pragma once
// Helpers of the tests of the contact monitors (bumps, hydrogen bonds): real
// structures with their ligands, the bond distance by a plain breadth-first
// walk, and the dashed lines of a drawing as pairs of positions.

#include "core/DisplayList3D.h"
#include "datamodel/molecule/Atom3d.h"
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

} // namespace Orlun_MolecularDataModel::ContactTest
