#pragma once
// Helpers of the tests of protein chains: ideal backbones built from standard
// bond lengths and angles, trans peptides and given (phi, psi) torsions, and
// protein chains of alanines with those backbones, bonded by distance.

#include "core/Point3d.h"
#include "datamodel/molecule/AminoAcid.h"
#include "datamodel/molecule/AminoAcidChain.h"
#include "datamodel/molecule/Atom3d.h"

#include <cmath>
#include <numbers>
#include <string>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel::BackboneTest {

struct ResidueAtoms {
    Point3d n, ca, c, o;
};

using Torsions = std::vector<std::pair<double, double>>; // (phi, psi) per residue, in degrees

inline const Torsions Repeat(int count, double phi, double psi)
{
    return Torsions(static_cast<size_t>(count), {phi, psi});
}

constexpr double alphaPhi = -57.0;
constexpr double alphaPsi = -47.0;
constexpr double strandPhi = -139.0;
constexpr double strandPsi = 135.0;

// The point d with |cd| = length, angle b-c-d and torsion a-b-c-d in degrees.
inline Point3d Place(const Point3d& a, const Point3d& b, const Point3d& c, double length, double angle,
                     double torsion)
{
    const double theta = angle * std::numbers::pi / 180.0;
    const double phi = torsion * std::numbers::pi / 180.0;
    const Point3d bc = Normalize(c - b);
    const Point3d n = Normalize(CrossProduct(b - a, bc));
    const Point3d m = CrossProduct(n, bc);
    return c + bc * (-length * std::cos(theta)) + m * (length * std::sin(theta) * std::cos(phi)) +
           n * (length * std::sin(theta) * std::sin(phi));
}

// Bond lengths N-CA 1.458, CA-C 1.525, C-N 1.329, C=O 1.231; angles N-CA-C
// 111.2, CA-C-N 116.2, C-N-CA 121.7, CA-C-O 120.5.
inline std::vector<ResidueAtoms> IdealBackbone(const Torsions& torsions)
{
    std::vector<ResidueAtoms> residues(torsions.size());
    if (residues.empty())
        return residues;
    residues[0].n = Point3d(0, 0, 0);
    residues[0].ca = Point3d(1.458, 0, 0);
    const double angle = (180.0 - 111.2) * std::numbers::pi / 180.0;
    residues[0].c = residues[0].ca + Point3d(1.525 * std::cos(angle), 1.525 * std::sin(angle), 0);
    for (size_t i = 0; i < residues.size(); ++i) {
        ResidueAtoms& r = residues[i];
        const double psi = torsions[i].second;
        if (i + 1 == residues.size()) {
            r.o = Place(r.n, r.ca, r.c, 1.231, 120.5, psi + 180.0);
            break;
        }
        ResidueAtoms& next = residues[i + 1];
        next.n = Place(r.n, r.ca, r.c, 1.329, 116.2, psi);
        r.o = Place(next.n, r.ca, r.c, 1.231, 120.5, 180.0);
        next.ca = Place(r.ca, r.c, next.n, 1.458, 121.7, 180.0);
        next.c = Place(r.c, next.n, next.ca, 1.525, 111.2, torsions[i + 1].first);
    }
    return residues;
}

// The backbone turned by 180 degrees about the axis through point along direction.
inline std::vector<ResidueAtoms> TurnedHalfway(const std::vector<ResidueAtoms>& residues, const Point3d& point,
                                               const Point3d& direction)
{
    const Point3d u = Normalize(direction);
    auto turn = [&](const Point3d& p) {
        const Point3d v = p - point;
        return point + u * (2.0 * DotProduct(u, v)) - v;
    };
    std::vector<ResidueAtoms> turned;
    for (const ResidueAtoms& r : residues)
        turned.push_back({turn(r.n), turn(r.ca), turn(r.c), turn(r.o)});
    return turned;
}

inline std::vector<ResidueAtoms> Moved(std::vector<ResidueAtoms> residues, const Point3d& delta)
{
    for (ResidueAtoms& r : residues) {
        r.n += delta;
        r.ca += delta;
        r.c += delta;
        r.o += delta;
    }
    return residues;
}

inline Atom3d* NewAtom(AminoAcid& residue, const char* label, const char* symbol, const Point3d& position)
{
    auto* atom = new Atom3d(&residue, symbol);
    atom->SetLabel(label);
    atom->SetXYZ(position);
    return atom;
}

// A chain of alanines under parent with the backbone, bonded by distance
// unless told otherwise.
inline AminoAcidChain* NewChain(Object& parent, const std::vector<ResidueAtoms>& backbone, bool bonded = true)
{
    auto* chain = new AminoAcidChain(&parent);
    for (size_t i = 0; i < backbone.size(); ++i) {
        auto* residue = new AminoAcid(chain);
        residue->SetType("ALA");
        residue->SetID(static_cast<int32_t>(i) + 1);
        NewAtom(*residue, "N", "N", backbone[i].n);
        NewAtom(*residue, "CA", "C", backbone[i].ca);
        NewAtom(*residue, "C", "C", backbone[i].c);
        NewAtom(*residue, "O", "O", backbone[i].o);
    }
    if (bonded)
        Atom::ConstructBonds(chain);
    return chain;
}

// The amino acid children of the chain, in order.
inline std::vector<AminoAcid*> Residues(const AminoAcidChain& chain)
{
    std::vector<AminoAcid*> residues;
    for (int i = 0; i < chain.GetNumChildren(); ++i)
        if (Object* child = chain.GetChild(i); child != nullptr && child->IsA(AminoAcid::classType))
            residues.push_back(static_cast<AminoAcid*>(child));
    return residues;
}

// One letter per residue: C coil, H helix, E sheet, T turn.
inline std::string Letters(const AminoAcidChain& chain)
{
    std::string letters;
    for (const AminoAcid* residue : Residues(chain))
        letters += "CHET"[residue->GetEnvironment() & 3];
    return letters;
}

} // namespace Orlun_MolecularDataModel::BackboneTest
