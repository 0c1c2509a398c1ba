#pragma once
// Test support: small molecules built atom by atom in a document, and the
// geometry the editing tests measure.

#include "core/Point3d.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"

#include <cmath>
#include <vector>

namespace BuiltMolecules {

using namespace Orlun_MolecularDataModel;

// Carbons at the points, bonded in a chain (closed into a ring with ring
// set), under a new molecule of the document.
inline std::vector<Atom3d*> Carbons(ChemDoc& doc, const std::vector<Point3d>& points, bool ring = false,
                                    Molecule** molecule = nullptr)
{
    auto* parent = new Molecule(doc.GetTreeRoot());
    if (molecule != nullptr)
        *molecule = parent;
    std::vector<Atom3d*> atoms;
    for (const Point3d& point : points) {
        auto* atom = new Atom3d(parent, "C");
        atom->SetXYZ(point);
        if (!atoms.empty())
            atoms.back()->MakeBond(atom, Bond::Single);
        atoms.push_back(atom);
    }
    if (ring && atoms.size() > 2) {
        Bond* closing = atoms.back()->MakeBond(atoms.front(), Bond::Single);
        closing->SetIsInRing(true);
        for (size_t i = 0; i + 1 < atoms.size(); ++i)
            atoms[i]->FindBond(atoms[i + 1])->SetIsInRing(true);
    }
    return atoms;
}

// A zig-zag chain of n carbons along x, 1.54 apart, from origin.
inline std::vector<Point3d> ZigZag(int n, const Point3d& origin = Point3d())
{
    std::vector<Point3d> points;
    for (int i = 0; i < n; ++i)
        points.push_back(origin + Point3d(1.26 * i, (i % 2) * 0.89, 0.0));
    return points;
}

// A regular n-gon of side 1.4 in the xy-plane about center.
inline std::vector<Point3d> Polygon(int n, const Point3d& center = Point3d())
{
    const double pi = std::acos(-1.0);
    const double radius = 1.4 / (2.0 * std::sin(pi / n));
    std::vector<Point3d> points;
    for (int i = 0; i < n; ++i)
        points.push_back(center + Point3d(radius * std::cos(2 * pi * i / n), radius * std::sin(2 * pi * i / n), 0.0));
    return points;
}

// The dihedral angle a-b-c-d in degrees, -180 .. 180, in closed form.
inline double TorsionAngle(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& d)
{
    const Point3d b1 = b - a;
    const Point3d b2 = c - b;
    const Point3d b3 = d - c;
    const Point3d n1 = CrossProduct(b1, b2);
    const Point3d n2 = CrossProduct(b2, b3);
    const Point3d m = CrossProduct(n1, Normalize(b2));
    return std::atan2(DotProduct(m, n2), DotProduct(n1, n2)) * 180.0 / std::acos(-1.0);
}

// The signed volume of the centre's first three neighbours, seen from it.
inline double SignedVolume(const Atom3d& centre)
{
    const Point3d p = centre.GetXYZ();
    const Point3d a = centre.GetAttached(0)->GetXYZ() - p;
    const Point3d b = centre.GetAttached(1)->GetXYZ() - p;
    const Point3d c = centre.GetAttached(2)->GetXYZ() - p;
    return DotProduct(a, CrossProduct(b, c));
}

} // namespace BuiltMolecules
