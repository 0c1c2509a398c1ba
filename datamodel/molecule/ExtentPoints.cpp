#include "datamodel/molecule/ExtentPoints.h"

#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Bond.h"

namespace Orlun_MolecularDataModel {

namespace {

// What Object::Display asks before it draws anything.
bool IsDrawn(const Object& object)
{
    return object.GetDisplayStyle() != 0 && object.IsVisible() && !object.IsClipped() && object.IsActive();
}

} // namespace

bool ExtentPoints::Add(const Object& object, std::vector<Point3d>& points)
{
    if (object.IsA(Atom::classType)) {
        // Atom::FastDisplay: the bonds draw a bonded atom that is not selected.
        const auto& atom = static_cast<const Atom&>(object);
        return !IsDrawn(atom) || (!atom.IsSelected() && atom.GetNumBonds() > 0 && !atom.HasNoVisibleBonds());
    }
    if (!object.IsA(Bond::classType))
        return false;
    const auto& bond = static_cast<const Bond&>(object);
    if (!IsDrawn(bond))
        return true;
    if (bond.IsPeriodic())
        return false;
    // Bond::FastDisplay: one line as two halves, picked at both ends and
    // twice at the middle; a clipped atom's half is left out.
    const Bondable* atom1 = bond.GetAtom1();
    const Bondable* atom2 = bond.GetAtom2();
    if (atom1 == nullptr || atom2 == nullptr || (atom1->IsClipped() && atom2->IsClipped()))
        return true;
    Point3d p1 = atom1->GetXYZ();
    Point3d p2 = atom2->GetXYZ();
    const Point3d mid = p1.MidPoint(p2);
    if (atom1->IsClipped())
        p1 = mid;
    else if (atom2->IsClipped())
        p2 = mid;
    points.insert(points.end(), {p1, mid, mid, p2});
    return true;
}

} // namespace Orlun_MolecularDataModel
