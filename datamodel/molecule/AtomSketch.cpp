// The sketch builders of atoms: chains and rings of carbons with ideal
// coordinates, sprouting an atom from an atom, closing rings by distance, and
// fusing a ring or a chain onto an atom.

#include "datamodel/molecule/Atom3d.h"

#include "core/Matrix3x3.h"
#include "core/Matrix4x4.h"
#include "datamodel/molecule/FusedAtoms.h"
#include "datamodel/objects/AtomIterator.h"
#include "datamodel/objects/OrdCollection.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_set>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

constexpr int hydrogen = 1;
constexpr double twoPi = 6.283185307179586;
// The x step of a zig-zag bond of length 1, and its y step.
constexpr double zigZagX = 0.866;
constexpr double zigZagY = 0.5;
// Atoms within this many bonds of a sprouted atom are searched for ring closure.
constexpr int sproutReach = 8;
// Below this length the sum of two unit vectors counts as zero: the vectors
// point in opposite directions.
constexpr double opposite = 1e-3;

// Calls found on the objects bonded to start, breadth first in bond order,
// start left out, until it returns true, and returns that object; null when
// none. With maxDepth above 0 the walk goes no further than maxDepth bonds, so
// that a local search never touches the rest of a large structure, and keeps
// the order of the walk of the whole fragment; below 0 it finds nothing.
template <typename Found>
Bondable* FindInFragment(const Atom& start, int maxDepth, Found found)
{
    if (maxDepth == 0) {
        // The graph walk marks the atoms themselves: quicker than a set of
        // what was met, on millions of atoms.
        AtomIterator walk(&start, GraphIterator::BreadthFirst, nullptr, false);
        walk.GetNext();
        for (Object* object = walk.GetNext(); object != nullptr; object = walk.GetNext())
            if (found(static_cast<Bondable*>(object)))
                return static_cast<Bondable*>(object);
        return nullptr;
    }
    std::unordered_set<const Bondable*> met{&start};
    std::vector<const Bondable*> level{&start};
    std::vector<const Bondable*> next;
    for (int depth = 1; !level.empty() && depth <= maxDepth; ++depth) {
        next.clear();
        for (const Bondable* object : level) {
            for (int i = 0; i < object->GetNumAttached(); ++i) {
                Bondable* neighbour = object->GetAttached(i);
                if (!met.insert(neighbour).second)
                    continue;
                if (found(neighbour))
                    return neighbour;
                next.push_back(neighbour);
            }
        }
        level.swap(next);
    }
    return nullptr;
}

bool IsHydrogen(const Atom& atom)
{
    return atom.GetElementType() == hydrogen;
}

// Sets the atoms at the points turned from the vector from onto to (not
// turned when to is zero: the rotation is then the identity) and moved by origin.
void PlaceAtoms(const OrdCollection& atoms, const Point3d::Array& points, const Point3d& from, const Point3d& to,
                const Point3d& origin)
{
    Matrix4x4 turn;
    turn.SetRotation(from, to);
    const int count = std::min(atoms.GetSize(), static_cast<int>(points.size()));
    for (int i = 0; i < count; ++i)
        static_cast<Atom*>(atoms[i])->SetXYZ(turn.Transform(points[static_cast<size_t>(i)]) + origin);
}

// A whole number of points from a computed count: none when the count is not
// finite or beyond an int.
int ToPointCount(double count)
{
    const double whole = std::trunc(count);
    return whole >= 0.0 && whole <= std::numeric_limits<int>::max() ? static_cast<int>(whole) : 0;
}

} // namespace

void Atom::FindOverlaps(double distance, int maxDepth, OrdCollection& out) const
{
    const Point3d here = GetXYZ();
    const double limit = distance * distance;
    FindInFragment(*this, maxDepth, [&](Bondable* object) {
        if (object->IsA(Atom::classType) && here.Distance2(object->GetXYZ()) < limit)
            out.Add(object);
        return false;
    });
}

void Atom::FuseOverlaps(Bond::BondType type, int maxDepth, bool updateHydrogens)
{
    if (GetNumHydrogens() == 0)
        return;
    const Point3d here = GetXYZ();
    const double radius = GetCovalentRadius();
    Bondable* found = FindInFragment(*this, maxDepth, [&](Bondable* object) {
        if (!object->IsA(Atom::classType))
            return false;
        const auto* atom = static_cast<const Atom*>(object);
        const double reach = atom->GetCovalentRadius() + radius;
        return !IsHydrogen(*atom) && !IsBonded(atom) && atom->GetNumHydrogens() > 0 &&
               here.Distance2(atom->GetXYZ()) < 1.2 * reach * reach;
    });
    if (found == nullptr)
        return;
    auto* other = static_cast<Atom*>(found);
    if (updateHydrogens) {
        RemoveHydrogens(AllAtoms);
        other->RemoveHydrogens(AllAtoms);
    }
    MakeBond(other, type);
    SetHybridization(Perceive);
    other->SetHybridization(Perceive);
    if (updateHydrogens) {
        UpdateHydrogens(AllAtoms, true);
        other->UpdateHydrogens(AllAtoms, true);
    }
}

void Atom::FuseChain(OrdCollection& chain, float, int index)
{
    const FusedAtoms members(chain);
    Atom* fused = members.Get(index);
    if (fused == nullptr || !members.AreAllAtoms())
        return;

    // The direction of the chain's first bond: this atom's first free valence.
    const Point3d here = GetXYZ();
    const int bonds = GetNumBonds();
    const int hydrogens = GetNumHydrogens();
    Point3d::Array valences;
    GetValenceSproutVectors(valences);
    const auto free = static_cast<size_t>(bonds - hydrogens);
    const Point3d direction = free < valences.size() ? valences[free] : Point3d::Random();

    // Onto this atom, the fused atom's first bond turned onto the direction; a
    // fused atom without a bond is only moved.
    const Point3d start = fused->GetXYZ();
    Matrix4x4 turn(Matrix4x4::IdentityMatrix);
    if (fused->GetNumBonds() > 0)
        turn.SetRotation(fused->GetAttached(0)->GetXYZ() - start, direction);
    for (int i = 0; i < members.GetSize(); ++i)
        if (Atom* atom = members.Get(i))
            atom->SetXYZ(turn.Rotate(atom->GetXYZ() - start) + here);

    // Turn about the direction so that the fused atom's free valence points
    // towards this atom's first neighbour.
    if (bonds > 0 && fused->GetNumBonds() > 0) {
        Point3d::Array fusedValences;
        fused->GetValenceSproutVectors(fusedValences);
        const auto fusedFree = static_cast<size_t>(fused->GetNumBonds() - fused->GetNumHydrogens());
        if (fusedFree < fusedValences.size()) {
            const double angle = Angle(GetAttached(0)->GetXYZ(), here, here + fusedValences[fusedFree]);
            Matrix4x4 spin;
            spin.SetRotation(direction, here, -angle);
            for (int i = 0; i < members.GetSize(); ++i)
                if (Atom* atom = members.Get(i))
                    atom->SetXYZ(spin.Transform(atom->GetXYZ()));
        }
    }

    const int style = GetDisplayStyle();
    for (int i = 0; i < members.GetSize(); ++i)
        if (Atom* atom = members.Get(i); atom != nullptr && !IsHydrogen(*atom))
            atom->SetDisplayStyle(style);
    ChangeElement(fused->GetElementSymbol());
    const bool remakeHydrogens = hydrogens > 0 || fused->GetNumHydrogens() > 0;
    if (remakeHydrogens) {
        RemoveHydrogens(AllAtoms);
        fused->RemoveHydrogens(AllAtoms);
    }
    Fuse(fused);
    if (remakeHydrogens)
        UpdateHydrogens(AllAtoms, true);
    members.KeepExisting(chain);
}

Atom3d* Atom3d::SproutAtom(const Point3d& position, const std::string& symbol, Bond::BondType type,
                           bool updateHydrogens, bool fuseOverlaps)
{
    // The new atom goes under this atom's parent, where a bond can join them.
    Object* parent = GetParent();
    if (parent == nullptr || GetNumBonds() >= maxBonds)
        return nullptr;
    auto* atom = new Atom3d(parent, symbol.c_str());
    atom->SetDisplayStyle(GetDisplayStyle());
    atom->SetXYZ(position);
    if (updateHydrogens)
        RemoveHydrogens(AllAtoms);
    if (MakeBond(atom, type) == nullptr) {
        delete atom;
        return nullptr;
    }
    SetHybridization(Perceive);
    if (updateHydrogens) {
        UpdateHydrogens(AllAtoms, true);
        atom->UpdateHydrogens(AllAtoms, true);
    }
    if (fuseOverlaps)
        atom->FuseOverlaps(type, sproutReach, updateHydrogens);
    return atom;
}

Atom3d* Atom3d::SproutAtom(const std::string& symbol, Bond::BondType type, bool updateHydrogens, bool fuseOverlaps)
{
    if (GetNumBonds() != 1 || !GetAttached(0)->IsA(Atom3d::classType))
        return nullptr;
    auto* neighbour = static_cast<Atom3d*>(GetAttached(0));
    const Point3d from = neighbour->GetXYZ();
    const Point3d position = from + Normalize(GetXYZ() - from) * (2.0 * neighbour->GetCovalentRadius());
    // With updateHydrogens a hydrogen is deleted here: this atom is not used again.
    return neighbour->SproutAtom(position, symbol, type, updateHydrogens, fuseOverlaps);
}

void Atom3d::FuseRing(OrdCollection& ring, int index)
{
    const FusedAtoms members(ring);
    const int n = members.GetSize();
    if (members.Get(index) == nullptr || !members.AreAllAtoms())
        return;
    Point3d::Array points;
    for (int i = 0; i < n; ++i)
        points.push_back(members.Get(i)->GetXYZ());
    const Point3d at = points[static_cast<size_t>(index)];
    const Point3d next = points[static_cast<size_t>((index + 1) % n)];
    const Point3d previous = points[static_cast<size_t>((index + n - 1) % n)];

    // Three points of the ring (two with one neighbour) and where they go.
    const Point3d here = GetXYZ();
    Point3d::Array source;
    Point3d::Array target;
    if (GetNumBonds() == 1) {
        // The ring grows away from the neighbour along the bond.
        const Point3d inward = Normalize(Normalize(previous - at) + Normalize(next - at));
        source = {at, at + inward};
        target = {here, here + Normalize(here - GetAttached(0)->GetXYZ())};
    } else if (GetNumBonds() > 1) {
        // The ring grows away from the first two neighbours, at right angles
        // to their plane.
        const Point3d a = Normalize(GetAttached(0)->GetXYZ() - here);
        const Point3d b = Normalize(GetAttached(1)->GetXYZ() - here);
        Point3d bisector = a + b;
        // Neighbours in a line through this atom: any perpendicular will do,
        // and a fixed one keeps the result reproducible.
        bisector = bisector.Length() < opposite ? a.Normal() : Normalize(bisector);
        target = {here, here + bisector, here + bisector.Cross(bisector.Cross(a))};
        const Point3d l = Normalize(next - at);
        const Point3d outward = -Normalize(l + Normalize(previous - at));
        source = {at, at + outward, at + outward.Cross(l)};
    }
    RMSBestFit(source, target, points);

    const int style = GetDisplayStyle();
    for (int i = 0; i < n; ++i) {
        Atom* atom = members.Get(i);
        if (atom == nullptr)
            continue;
        atom->SetXYZ(points[static_cast<size_t>(i)]);
        atom->SetDisplayStyle(style);
        if (i == index)
            FusedAtoms::Merge(*this, *atom, false);
    }
    members.KeepExisting(ring);
}

void Atom3d::CreateChain(Object* parent, int n, OrdCollection& atoms, OrdCollection& bonds)
{
    atoms.RemoveAll();
    bonds.RemoveAll();
    // Atoms without a parent could not be bonded, and nothing would own them.
    if (parent == nullptr)
        return;
    for (int i = 0; i < n; ++i)
        atoms.Add(new Atom3d(parent, "C"));
    for (int i = 1; i < n; ++i)
        if (Bond* bond = static_cast<Atom3d*>(atoms[i - 1])->MakeBond(static_cast<Atom3d*>(atoms[i]), Bond::Single))
            bonds.Add(bond);
}

void Atom3d::CreateRing(Object* parent, int n, bool aromatic, OrdCollection& atoms, OrdCollection& bonds)
{
    atoms.RemoveAll();
    bonds.RemoveAll();
    // Fewer atoms would bond an atom to itself or one pair twice.
    if (parent == nullptr || n < 3)
        return;
    for (int i = 0; i < n; ++i)
        atoms.Add(new Atom3d(parent, "C"));
    const Bond::BondType type = aromatic ? Bond::Aromatic : Bond::Single;
    for (int i = 0; i < n; ++i) {
        auto* atom = static_cast<Atom3d*>(atoms[i]);
        if (Bond* bond = atom->MakeBond(static_cast<Atom3d*>(atoms[(i + 1) % n]), type)) {
            bond->SetIsInRing(true);
            bonds.Add(bond);
        }
    }
}

void Atom3d::CreateChain(Object* parent, int n, double bondLength, const Point3d& origin, const Point3d& direction,
                         bool mirror, OrdCollection& atoms, OrdCollection& bonds)
{
    CreateChain(parent, n, atoms, bonds);
    Point3d::Array points;
    GetChainCoords(bondLength, n, points);
    if (mirror)
        for (Point3d& point : points)
            point.SetY(-point.GetY());
    PlaceAtoms(atoms, points, Point3d::iVector, direction, origin);
}

void Atom3d::CreateRing(Object* parent, int n, double bondLength, const Point3d& origin, const Point3d& normal,
                        bool aromatic, OrdCollection& atoms, OrdCollection& bonds)
{
    CreateRing(parent, n, aromatic, atoms, bonds);
    Point3d::Array points;
    GetRingCoords(bondLength, n, points);
    PlaceAtoms(atoms, points, Point3d::kVector, normal, origin);
}

void Atom3d::GetChainCoords(double bondLength, int n, Point3d::Array& out)
{
    out.clear();
    double x = 0.0;
    double y = 0.0;
    for (int i = 0; i < n; ++i) {
        if (i > 0) {
            x += zigZagX * bondLength;
            y += (i % 2 == 1 ? zigZagY : -zigZagY) * bondLength;
        }
        out.emplace_back(x, y, 0.0);
    }
}

void Atom3d::GetChainCoords(double bondLength, double length, Point3d::Array& out)
{
    out.clear();
    if (!(bondLength > 0.0))
        return;
    const double step = zigZagX * bondLength;
    const int n = ToPointCount((step * 0.5 + length) / step);
    if (n >= 2)
        GetChainCoords(bondLength, n, out);
}

void Atom3d::GetRingCoords(double bondLength, int n, Point3d::Array& out)
{
    out.clear();
    if (n < 3)
        return;
    const double step = twoPi / n;
    AssignRingCoords(bondLength / std::sqrt(2.0 * (1.0 - std::cos(step))), step, n, out);
}

void Atom3d::GetRingCoords(double bondLength, double radius, Point3d::Array& out)
{
    out.clear();
    if (!(bondLength > 0.0 && radius > 0.0))
        return;
    const double ratio = bondLength / radius;
    const double cosine = std::clamp(1.0 - ratio * ratio / 2.0, -1.0, 1.0);
    GetRingCoords(bondLength, ToPointCount(twoPi / std::acos(cosine) + 0.5), out);
}

void Atom3d::AssignRingCoords(double radius, double step, int n, Point3d::Array& out)
{
    out.clear();
    double angle = 0.0;
    for (int k = 0; k < n; ++k) {
        out.emplace_back(radius * std::sin(angle), radius * std::cos(angle), 0.0);
        angle += step;
    }
}

} // namespace Orlun_MolecularDataModel
