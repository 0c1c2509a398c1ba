// Fusing a ring or a fragment onto a bond: the new structure is laid onto the
// bond, on the side away from the bond's neighbours, and its atoms that land on
// the bond's atoms or on other existing atoms are merged into them.

#include "datamodel/molecule/Bond.h"

#include "core/Matrix4x4.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/ElementFactory.h"
#include "datamodel/molecule/FusedAtoms.h"
#include "datamodel/objects/OrdCollection.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

constexpr int hydrogen = 1;
constexpr int carbon = 6;
// A bond from an atom lies anti to a chain beyond its neighbour past this dihedral.
constexpr double antiDihedral = 120.0;
// Planes this far apart (degrees) are turned about the bond itself.
constexpr double nearlyOpposite = 179.0;

bool IsAtom(const Bondable* object)
{
    return object != nullptr && object->IsA(Atom::classType);
}

bool IsHydrogen(const Bondable* object)
{
    return IsAtom(object) && static_cast<const Atom*>(object)->GetAtomicNumber() == hydrogen;
}

// Whether a bond from atom to p would lie anti to a chain of heavy atoms
// beyond one of atom's heavy neighbours.
bool IsAntiToHeavyNeighbour(const Bondable* atom, const Point3d& p)
{
    for (int i = 0; i < atom->GetNumAttached(); ++i) {
        const Bondable* neighbour = atom->GetAttached(i);
        if (IsHydrogen(neighbour))
            continue;
        for (int j = 0; j < neighbour->GetNumAttached(); ++j) {
            const Bondable* beyond = neighbour->GetAttached(j);
            if (beyond != atom && !IsHydrogen(beyond) &&
                std::fabs(Dihedral(p, atom->GetXYZ(), neighbour->GetXYZ(), beyond->GetXYZ())) > antiDihedral)
                return true;
        }
    }
    return false;
}

// The direction in which a new substituent of atom should point: a free
// valence, anti to a heavy chain when one is, then a valence that a hydrogen
// holds, else any direction.
Point3d GetSproutDirection(const Atom* atom)
{
    Point3d::Array valences;
    atom->GetValenceSproutVectors(valences);
    const int count = static_cast<int>(valences.size());
    int first = atom->GetNumBonds();
    if (first >= count)
        first = atom->GetNumBonds() - atom->GetNumHydrogens();
    if (first >= count)
        return Point3d::Random();
    for (int i = first; i < count; ++i) {
        const Point3d& direction = valences[static_cast<size_t>(i)];
        if (IsAntiToHeavyNeighbour(atom, atom->GetXYZ() + direction))
            return direction;
    }
    return valences.back();
}

// The neighbour of atom other than partner: neighbour 0, or 1 when 0 is
// partner; null when there is none.
Bondable* OtherNeighbour(const Bondable* atom, const Bondable* partner)
{
    if (atom->GetNumAttached() == 0)
        return nullptr;
    if (atom->GetAttached(0) != partner)
        return atom->GetAttached(0);
    return atom->GetNumAttached() > 1 ? atom->GetAttached(1) : nullptr;
}

// Turns the points by angle degrees about the axis through pivot.
void Turn(Point3d::Array& points, const Point3d& axis, const Point3d& pivot, double angle)
{
    Matrix4x4 turn;
    turn.SetRotation(axis, pivot, angle);
    for (Point3d& point : points)
        turn.Transform(point);
}

// Turns the points about the bond from p2 to p1 so that the half-plane of the
// bond and reference (whose normal about the bond is movingNormal) comes onto
// the half-plane whose normal about the bond is fixedNormal.
void TurnAboutBond(Point3d::Array& points, const Point3d& p1, const Point3d& p2, const Point3d& fixedNormal,
                   const Point3d& movingNormal)
{
    const double angle = Angle(fixedNormal, Point3d::origin, movingNormal);
    const Point3d axis = angle >= nearlyOpposite ? p1 - p2 : fixedNormal.Cross(movingNormal);
    Turn(points, axis, p2, -angle);
}

// Positions of the atoms of members, in order.
Point3d::Array Positions(const FusedAtoms& members)
{
    Point3d::Array points;
    for (int i = 0; i < members.GetSize(); ++i)
        points.push_back(members.Get(i)->GetXYZ());
    return points;
}

// Merges each atom of members at the indices, in their order, that lies
// within overlap of an atom of its fragment into the first such atom, heavy
// atoms first: a heavy atom loses its hydrogens when it takes an atom in, and
// one of them may stand where another atom lands, which must not be taken for
// that atom's place. Hydrogens still standing where an atom landed take it in
// last. One walk of the fragment per atom, and one more per atom that landed
// on a hydrogen only.
void MergeOverlaps(const FusedAtoms& members, const std::vector<int>& indices, float overlap)
{
    std::vector<int> ontoHydrogens;
    for (const int i : indices) {
        Atom* atom = members.Get(i);
        if (atom == nullptr)
            continue;
        OrdCollection overlapping;
        atom->FindOverlaps(overlap, 0, overlapping);
        int k = 0;
        while (k < overlapping.GetSize() && IsHydrogen(static_cast<const Atom*>(overlapping[k])))
            ++k;
        if (k < overlapping.GetSize())
            FusedAtoms::Merge(*static_cast<Atom*>(overlapping[k]), *atom, true);
        else if (overlapping.GetSize() > 0)
            ontoHydrogens.push_back(i);
    }
    for (const int i : ontoHydrogens) {
        Atom* atom = members.Get(i);
        if (atom == nullptr)
            continue;
        OrdCollection overlapping;
        atom->FindOverlaps(overlap, 0, overlapping);
        if (overlapping.GetSize() > 0)
            FusedAtoms::Merge(*static_cast<Atom*>(overlapping[0]), *atom, true);
    }
}

} // namespace

void Bond::FuseRing(OrdCollection& ring, float overlap, int index, int idx)
{
    const FusedAtoms members(ring);
    Atom* r1 = members.Get(index);
    Atom* r2 = members.Get(idx);
    // Two ring atoms onto the bond's two atoms, which are not in the ring. A
    // bond atom made a hydrogen would be deleted with the other's hydrogens.
    if (r1 == nullptr || r2 == nullptr || r1 == r2 || !members.AreAllAtoms() || !IsAtom(m_atom1) ||
        !IsAtom(m_atom2) || members.Find(m_atom1) >= 0 || members.Find(m_atom2) >= 0 || IsHydrogen(r1) ||
        IsHydrogen(r2))
        return;
    auto* a1 = static_cast<Atom*>(m_atom1);
    auto* a2 = static_cast<Atom*>(m_atom2);
    const Point3d p1 = a1->GetXYZ();
    const Point3d p2 = a2->GetXYZ();
    Point3d::Array points = Positions(members);
    const BondType type = GetType();

    // The ring goes to the side away from a neighbour of the bond.
    Bondable* reference = nullptr;
    if (a2->GetNumBonds() > 1)
        reference = OtherNeighbour(a2, a1);
    else if (a1->GetNumBonds() > 1)
        reference = OtherNeighbour(a1, a2);
    const Point3d referencePosition = reference != nullptr ? reference->GetXYZ() : p1;
    const Bond* ringBond = r1->FindBond(r2);
    const BondType ringType = ringBond != nullptr ? ringBond->GetType() : Single;
    const Bondable* ringReference = OtherNeighbour(r2, r1);
    const int side = ringReference != nullptr ? std::max(members.Find(ringReference), 0) : 0;

    // r2 onto a2, r1 onto the ray from a2 through a1, then the ring into the
    // reference's plane, on the other side.
    const Point3d shift = p2 - points[static_cast<size_t>(idx)];
    for (Point3d& point : points)
        point += shift;
    const Point3d onto1 = points[static_cast<size_t>(index)];
    Turn(points, (p1 - p2).Cross(onto1 - p2), p2, -Angle(p1, p2, onto1));
    TurnAboutBond(points, p1, p2, (p1 - p2).Cross(referencePosition - p2),
                  -(p1 - p2).Cross(points[static_cast<size_t>(side)] - p2));

    const std::string carbonSymbol =
        ElementFactory::GetElementFactory()->FindElementByType(ElementType(carbon))->GetSymbol();
    for (Atom* atom : {a1, a2})
        if (atom->GetAtomicNumber() == hydrogen)
            atom->ChangeElement(carbonSymbol);
    const int style = a1->GetDisplayStyle();
    for (int i = 0; i < members.GetSize(); ++i) {
        Atom* atom = members.Get(i);
        if (atom == nullptr)
            continue;
        atom->SetXYZ(points[static_cast<size_t>(i)]);
        atom->SetDisplayStyle(style);
        if (i == index)
            FusedAtoms::Merge(*a1, *atom, false);
        else if (i == idx)
            FusedAtoms::Merge(*a2, *atom, false);
    }
    a1->SetHybridization(Atom::Perceive);
    a2->SetHybridization(Atom::Perceive);

    // The two merged atoms have left the ring; the others merge into the
    // existing atoms they land on.
    members.KeepExisting(ring);
    const FusedAtoms remaining(ring);
    std::vector<int> lastToFirst;
    for (int i = remaining.GetSize() - 1; i >= 0; --i)
        lastToFirst.push_back(i);
    MergeOverlaps(remaining, lastToFirst, overlap);
    remaining.KeepExisting(ring);
    SetType(std::max(type, ringType));
}

void Bond::FuseFragment(OrdCollection& fragment, float overlap, Atom* f1, Atom* f2, Atom* ref1, Atom* ref2)
{
    const FusedAtoms members(fragment);
    const int index1 = f1 != nullptr ? members.Find(f1) : 0;
    const int index2 = f2 != nullptr ? members.Find(f2) : 1;
    Atom* fused1 = members.Get(index1);
    Atom* fused2 = members.Get(index2);
    // Two atoms of the fragment onto the bond's two atoms, which are not in it.
    // A bond atom left a hydrogen would be deleted with the other's hydrogens.
    if (fused1 == nullptr || fused2 == nullptr || fused1 == fused2 || !members.AreAllAtoms() || !IsAtom(m_atom1) ||
        !IsAtom(m_atom2) || members.Find(m_atom1) >= 0 || members.Find(m_atom2) >= 0 ||
        (IsHydrogen(m_atom1) && IsHydrogen(fused1)) || (IsHydrogen(m_atom2) && IsHydrogen(fused2)))
        return;
    auto* a1 = static_cast<Atom*>(m_atom1);
    auto* a2 = static_cast<Atom*>(m_atom2);
    const Point3d p1 = a1->GetXYZ();
    const Point3d p2 = a2->GetXYZ();

    // The references fix the turn about the bond: on the bond's side a given
    // atom or a free valence of a2; on the fragment's side a given atom, a
    // heavy neighbour of fused2, or a free valence of fused2.
    const Point3d reference1 = ref1 != nullptr ? ref1->GetXYZ() : p2 + GetSproutDirection(a2);
    Point3d reference2;
    if (ref2 != nullptr) {
        reference2 = ref2->GetXYZ();
    } else if (fused2->GetNumBonds() - fused2->GetNumHydrogens() > 1) {
        reference2 = fused1->GetXYZ();
        for (int i = 0; i < fused2->GetNumAttached(); ++i) {
            const Bondable* neighbour = fused2->GetAttached(i);
            if (!IsHydrogen(neighbour) && neighbour != fused1) {
                reference2 = neighbour->GetXYZ();
                break;
            }
        }
    } else {
        reference2 = fused2->GetXYZ() + GetSproutDirection(fused2);
    }

    // fused2 onto a2, fused1 onto the ray from a2 through a1, then the
    // fragment's reference into the half-plane of the bond's reference; the
    // reference is moved with the fragment, after its atoms.
    Point3d::Array points = Positions(members);
    points.push_back(reference2);
    const Point3d shift = p2 - fused2->GetXYZ();
    for (Point3d& point : points)
        point += shift;
    const Point3d onto1 = points[static_cast<size_t>(index1)];
    Turn(points, (p1 - p2).Cross(onto1 - p2), p2, -Angle(p1, p2, onto1));
    TurnAboutBond(points, p1, p2, (p1 - p2).Cross(reference1 - p2), (p1 - p2).Cross(points.back() - p2));
    for (int i = 0; i < members.GetSize(); ++i)
        members.Get(i)->SetXYZ(points[static_cast<size_t>(i)]);

    if (a1->GetAtomicNumber() == hydrogen)
        a1->ChangeElement(fused1->GetElementSymbol());
    if (a2->GetAtomicNumber() == hydrogen)
        a2->ChangeElement(fused2->GetElementSymbol());
    // The hydrogens of fused1 and fused2 may be among each other's: each is
    // looked up again once others have gone.
    const bool remakeHydrogens = a1->GetNumHydrogens() > 0 || a2->GetNumHydrogens() > 0 ||
                                 fused1->GetNumHydrogens() > 0 || fused2->GetNumHydrogens() > 0;
    if (remakeHydrogens) {
        a1->RemoveHydrogens(Atom::AllAtoms);
        a2->RemoveHydrogens(Atom::AllAtoms);
        for (int index : {index1, index2})
            if (Atom* atom = members.Get(index))
                atom->RemoveHydrogens(Atom::AllAtoms);
    }
    const int style = a1->GetDisplayStyle();
    for (int i = 0; i < members.GetSize(); ++i) {
        Atom* atom = members.Get(i);
        if (atom == nullptr)
            continue;
        atom->SetDisplayStyle(style);
        if (i == index1)
            a1->Fuse(atom);
        else if (i == index2)
            a2->Fuse(atom);
    }
    std::vector<int> heavyAtoms;
    for (int i = 0; i < members.GetSize(); ++i)
        if (const Atom* atom = members.Get(i); atom != nullptr && !IsHydrogen(atom))
            heavyAtoms.push_back(i);
    MergeOverlaps(members, heavyAtoms, overlap);
    if (remakeHydrogens) {
        a1->UpdateHydrogens(Atom::AllAtoms, true);
        a2->UpdateHydrogens(Atom::AllAtoms, true);
    }
    a1->SetHybridization(Atom::Perceive);
    a2->SetHybridization(Atom::Perceive);
    members.KeepExisting(fragment);
}

} // namespace Orlun_MolecularDataModel
