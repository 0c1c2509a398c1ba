// The pictures of a bond: lines and sticks in its atoms' colours, multiple
// bonds set off towards a reference neighbour, dashed delocalized bonds, half
// bonds to clipped atoms and periodic bonds cut at the faces of their cell.

#include "datamodel/molecule/Bond.h"

#include "core/DisplayList3D.h"
#include "core/Matrix3x3.h"
#include "datamodel/crystal/Cell.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Bondable.h"
#include "datamodel/objects/FilterType.h"

namespace Orlun_MolecularDataModel {

namespace {

// Side of the selection marker of the line pictures, in pixels.
constexpr int markerSize = 5;
constexpr int lineWidth = 1;
// Offsets of the extra lines of multiple bonds, in model units.
constexpr double ringLineOffset = 0.2;
// In a chain the two lines of a double bond sit this far on either side of the axis, 0.2 apart; in
// a ring the first line stays on the axis and the second sits the ring offset inside.
constexpr double chainLineOffset = 0.1;
// Offsets and radii of the extra sticks, in stick radii.
constexpr double doubleStickOffset = 0.5;
// With a stick radius r the two double sticks have centres 1.0r apart and radii summing to 0.8r,
// so a 0.2r gap stays between them.
constexpr double doubleStickRadius = 0.4;
// Triple sticks have centres 0.6r apart and radii summing to 0.6r, so neighbouring sticks just
// touch.
constexpr double tripleStickOffset = 0.6;
constexpr double tripleStickRadius = 0.3;
// At 1.8r the dashes, of radius 0.2r, stay clear of the full stick of radius r beside them.
constexpr double aromaticDashOffset = 1.8;
constexpr double aromaticDashRadius = 0.2;

// Partial triple is not counted, so it is drawn like a full triple.
bool IsDelocalized(int type)
{
    return type == Bond::PartialDouble || type == Bond::Aromatic;
}

int CountDelocalizedBonds(const Bondable* atom)
{
    int count = 0;
    for (int i = 0; i < atom->GetNumBonds(); ++i)
        if (IsDelocalized(atom->GetBond(i)->GetType()))
            ++count;
    return count;
}

// A fused-ring bond: both atoms have three delocalized bonds.
bool IsFused(const Bondable* a1, const Bondable* a2)
{
    // Needs exactly three delocalized bonds on each atom; an atom with four does not count as
    // fused.
    return CountDelocalizedBonds(a1) == 3 && CountDelocalizedBonds(a2) == 3;
}

float StickRadius(const Bondable* atom)
{
    // Only atoms carry a stick radius; any other Bondable yields 0.
    return atom->IsA(Atom::classType) ? static_cast<const Atom*>(atom)->GetStickRadius() : 0.0f;
}

// The first one, then a second one, of the neighbours that the atom reaches
// through ring bonds other than bond (delocalized ones when bond is).
int RingNeighbours(const Bond* bond, Bondable* atom, Bondable* found[2])
{
    // For a delocalized bond only delocalized ring bonds count, so the second line points into the
    // delocalized ring.
    const bool delocalized = IsDelocalized(bond->GetType());
    int count = 0;
    // Stops at two; entries of found past the returned count are left as they were.
    for (int i = 0; i < atom->GetNumBonds() && count < 2; ++i) {
        const Bond* other = atom->GetBond(i);
        if (other != bond && other->IsInRing() && (!delocalized || IsDelocalized(other->GetType())))
            found[count++] = atom->GetAttached(i);
    }
    return count;
}

// The first neighbour of a1 other than a2 by the order of the bonds, falling
// back on a2's neighbours.
Bondable* FirstNeighbour(Bondable* a1, Bondable* a2)
{
    const int m1 = a1->GetNumBonds();
    const int m2 = a2->GetNumBonds();
    Bondable* candidate = a1->GetAttached(0);
    if (candidate == a2) {
        // With bonds ordered [a2, X], a1 yields X; when a1's only bond is to a2 the answer comes
        // from a2's list instead.
        candidate = m1 > 1 ? a1->GetAttached(1) : a2->GetAttached(0);
        if (candidate == a2 && m2 > 1)
            candidate = a2->GetAttached(1);
    }
    return candidate;
}

} // namespace

void Bond::NormalDisplay(DisplayList3D& list)
{
    // The Single styles draw one line or stick whatever the bond order, the scaled styles use 0.6
    // of the stick radius, and CPK gets a single line; any other style draws nothing.
    switch (GetDisplayStyle()) {
    case Atom::Line:
        DisplayLine(list, false);
        break;
    case Atom::Stick:
    case Atom::BallAndStick:
        DisplayStick(list, false, 1.0f);
        break;
    case Atom::CPK:
    case Atom::LineSingle:
        DisplayLine(list, true);
        break;
    case Atom::StickSingle:
    case Atom::BallAndStickSingle:
        DisplayStick(list, true, 1.0f);
        break;
    case Atom::ScaledBallAndStick:
        DisplayStick(list, false, 0.6f);
        break;
    case Atom::ScaledBallAndStickSingle:
        DisplayStick(list, true, 0.6f);
        break;
    default:
        break;
    }
}

void Bond::FastDisplay(DisplayList3D& list)
{
    // Any style but NoStyle draws one line, whatever the bond order.
    if (GetDisplayStyle() != Atom::NoStyle)
        DisplayLine(list, true);
}

void Bond::DisplayLine(DisplayList3D& list, bool single)
{
    Point3d p1, mid, p2;
    // False when an atom is missing, both atoms are clipped or a periodic bond has no end in the
    // cell; then not even the selection marker is drawn.
    if (!GetClippedPoints(p1, mid, p2))
        return;
    if (IsSelected())
        list.Add(Rect2DPrimitive(mid, Color::Selected(), markerSize, markerSize, 0));
    const Color c1 = m_atom1->GetColor();
    const Color c2 = m_atom2->GetColor();
    auto line = [&](const Point3d& offset, bool dashed) {
        DisplayBondLine(list, p1 + offset, mid + offset, p2 + offset, c1, c2, dashed);
    };
    // A forced single picture ignores m_type; an unknown type reaches the default and draws
    // nothing.
    const int type = single ? static_cast<int>(Single) : m_type;
    switch (type) {
    case Single:
        line(Point3d::zero, false);
        break;
    case PartialDouble:
    case Aromatic:
    case Double: {
        // Only a true double keeps its second line solid; partial double and aromatic dash it.
        const bool dashed = type != Double;
        const Point3d u = GetBondOffset(p1, p2);
        if (IsInRing()) {
            // The second line inside the ring; a fused bond gets one on each side.
            const Point3d offset = u * -ringLineOffset;
            line(Point3d::zero, false);
            line(offset, dashed);
            if (IsFused(m_atom1, m_atom2))
                line(-offset, dashed);
        } else {
            const Point3d offset = u * -chainLineOffset;
            line(offset, false);
            // The solid line lies towards the reference neighbour, the dashed one on the far side.
            line(-offset, dashed);
        }
        break;
    }
    case PartialTriple:
    case Triple: {
        // Three lines: the axis and one on each side, each 0.2 from it.
        const Point3d offset = GetBondOffset(p1, p2) * -ringLineOffset;
        line(Point3d::zero, false);
        line(offset, false);
        line(-offset, false);
        break;
    }
    default:
        break;
    }
}

void Bond::DisplayStick(DisplayList3D& list, bool single, float scale)
{
    // The radius comes from atom 1 alone, scaled for the scaled ball-and-stick styles.
    const float radius = StickRadius(m_atom1) * scale;
    Color c1 = m_atom1->GetColor();
    Color c2 = m_atom2->GetColor();
    // A selected bond colours both halves; otherwise each half takes the selected colour only when
    // its own atom is selected.
    if (IsSelected()) {
        c1 = Color::Selected();
        c2 = Color::Selected();
    } else {
        if (m_atom1->IsSelected())
            c1 = Color::Selected();
        if (m_atom2->IsSelected())
            c2 = Color::Selected();
    }
    Point3d p1, mid, p2;
    if (!GetClippedPoints(p1, mid, p2))
        return;
    const unsigned id = GetOID();
    auto stick = [&](const Point3d& offset, double r) {
        DisplayBondStick(list, p1 + offset, mid + offset, p2 + offset, c1, c2, static_cast<float>(r), id);
    };
    switch (single ? static_cast<int>(Single) : m_type) {
    case Single:
        stick(Point3d::zero, radius);
        break;
    case PartialDouble:
    case Aromatic:
        // Delocalized bonds keep a full-radius stick and add thin dashes beside it.
        DisplayBondAromatic(list, p1, mid, p2, c1, c2, radius);
        break;
    case Double: {
        // No centre stick here, unlike the triple: two thinner sticks at half a radius on either
        // side.
        const Point3d offset = GetBondOffset(p1, p2) * (doubleStickOffset * radius);
        stick(offset, doubleStickRadius * radius);
        stick(-offset, doubleStickRadius * radius);
        break;
    }
    case PartialTriple:
    case Triple: {
        const Point3d offset = GetBondOffset(p1, p2) * (tripleStickOffset * radius);
        stick(Point3d::zero, tripleStickRadius * radius);
        stick(offset, tripleStickRadius * radius);
        stick(-offset, tripleStickRadius * radius);
        break;
    }
    default:
        break;
    }
}

void Bond::DisplayBondLine(DisplayList3D& list, const Point3d& p1, const Point3d& mid, const Point3d& p2,
                           const Color& c1, const Color& c2, bool dashed) const
{
    if (!dashed) {
        // Each solid half carries its atom's OID and the bond's, so a pick on either half finds
        // the bond and the nearer atom.
        list.Add(LinePrimitive(p1, mid, c1, lineWidth, m_atom1->GetOID(), GetOID()));
        list.Add(LinePrimitive(mid, p2, c2, lineWidth, GetOID(), m_atom2->GetOID()));
    } else if (c1 == c2) {
        list.Add(DashedLinePrimitive(p1, p2, c1, lineWidth, 4, true, 0));
    } else {
        list.Add(DashedLinePrimitive(p1, mid, c1, lineWidth, 2, true, 0));
        list.Add(DashedLinePrimitive(mid, p2, c2, lineWidth, 2, true, 0));
    }
}

void Bond::DisplayBondStick(DisplayList3D& list, const Point3d& p1, const Point3d&, const Point3d& p2,
                            const Color& c1, const Color& c2, float radius, unsigned id) const
{
    // One cylinder spans the whole bond with both colours, so the midpoint is not needed.
    list.Add(CylinderPrimitive(p1, c1, p2, c2, radius, id, m_atom1->GetOID(), m_atom2->GetOID()));
}

void Bond::DisplayBondAromatic(DisplayList3D& list, const Point3d& p1, const Point3d& mid, const Point3d& p2,
                               const Color& c1, const Color& c2, float radius) const
{
    const unsigned id = GetOID();
    DisplayBondStick(list, p1, mid, p2, c1, c2, radius, id);
    // Towards the reference neighbour, inside the ring, for a ring bond.
    const double side = IsInRing() ? -aromaticDashOffset : aromaticDashOffset;
    const Point3d offset = GetBondOffset(p1, p2) * (side * radius);
    const Point3d v = p2 - p1;
    const double dashRadius = aromaticDashRadius * radius;
    auto dashes = [&](const Point3d& o) {
        // The dashes cover 25 to 40 and 60 to 75 percent of the bond: for a length of 1.5, from
        // 0.375 to 0.6 and from 0.9 to 1.125, leaving the middle bare.
        list.Add(CylinderPrimitive(p1 + v * 0.25 + o, c1, p1 + v * 0.4 + o, c1, dashRadius, id));
        list.Add(CylinderPrimitive(p1 + v * 0.6 + o, c2, p1 + v * 0.75 + o, c2, dashRadius, id));
    };
    dashes(offset);
    // A fused bond gets a second pair of dashes on the other side.
    if (IsFused(m_atom1, m_atom2))
        dashes(-offset);
}

Point3d Bond::GetBondOffset(const Point3d& p1, const Point3d& p2) const
{
    // The reference is the neighbour's unclipped position, even when p1 or p2 was moved by
    // clipping.
    const Point3d reference = FindBestNeighbor(m_atom1, m_atom2)->GetXYZ();
    const Point3d v = p2 - p1;
    // Cross falls back on a perpendicular when the reference lies on the
    // bond's line (O=C=O, N#N): the extra lines still stand apart.
    const Point3d across = v.Cross(reference - p1).Normalize();
    // v × (v × w) equals v(v·w) − w|v|², the part of w across the bond negated, so the unit result
    // points across the bond away from the reference; callers negate it to step towards it.
    return v.Cross(across).Normalize();
}

Bondable* Bond::FindBestNeighbor(Bondable* a1, Bondable* a2) const
{
    Bondable* c1 = FirstNeighbour(a1, a2);
    // Off a ring a neighbour with bonds of its own is preferred, then a third neighbour in bond
    // order of either atom, else c1.
    if (!IsInRing()) {
        if (c1->GetNumBonds() > 1)
            return c1;
        Bondable* c2 = FirstNeighbour(a2, a1);
        if (c2->GetNumBonds() > 1)
            return c2;
        if (a1->GetNumBonds() > 2)
            return a1->GetAttached(2);
        if (a2->GetNumBonds() > 2)
            return a2->GetAttached(2);
        return c1;
    }
    Bondable* l1[2] = {nullptr, nullptr};
    Bondable* l2[2] = {nullptr, nullptr};
    const int n1 = RingNeighbours(this, a1, l1);
    const int n2 = RingNeighbours(this, a2, l2);
    // With one ring neighbour on each side, atom 1's is taken.
    if (n1 == 1 && n2 == 1)
        return l1[0];
    if (n1 == 1 && n2 == 2) {
        const Point3d p = l1[0]->GetXYZ();
        // Of atom 2's two ring neighbours the one nearer atom 1's single ring neighbour is taken;
        // other counts, such as two and two, fall back on c1.
        return Distance2(l2[1]->GetXYZ(), p) < Distance2(l2[0]->GetXYZ(), p) ? l2[1] : l2[0];
    }
    if (n1 == 2 && n2 == 1) {
        const Point3d p = l2[0]->GetXYZ();
        return Distance2(l1[1]->GetXYZ(), p) < Distance2(l1[0]->GetXYZ(), p) ? l1[1] : l1[0];
    }
    return c1;
}

Cell* Bond::FindCell() const
{
    // Only the nearest Cell ancestor is looked at.
    auto* cell = static_cast<Cell*>(FindAncestor(FilterType(Cell::classType, Filter::include)));
    // A cell without periodic axes, or without a geometry yet, has no faces
    // and no images.
    return cell != nullptr && cell->GetDimensionality() > 0 && !Cell::IsSingular(cell->GetFracToCart()) ? cell
                                                                                                       : nullptr;
}

bool Bond::IsCoordClipped(const Point3d& p) const
{
    Cell* cell = FindCell();
    Point3d point = p;
    // Without a usable cell no point counts as clipped.
    return cell != nullptr && !cell->InsideCell(point, false, true);
}

bool Bond::GetClippedPoints(Point3d& p1, Point3d& mid, Point3d& p2) const
{
    if (m_atom1 == nullptr || m_atom2 == nullptr)
        return false;
    p1 = m_atom1->GetXYZ();
    p2 = m_atom2->GetXYZ();
    mid = p1.MidPoint(p2);
    const bool clipped1 = m_atom1->IsClipped();
    const bool clipped2 = m_atom2->IsClipped();
    if (clipped1 && clipped2)
        return false;
    // A periodic bond outside any cell is drawn as a plain bond.
    if (IsPeriodic() && FindCell() != nullptr)
        return CalcPeriodicPoints(mid, p2);
    // A half bond from the visible atom to the middle.
    if (clipped1)
        p1 = mid;
    else if (clipped2)
        p2 = mid;
    return true;
}

bool Bond::CalcPeriodicPoints(Point3d& mid, Point3d& p2) const
{
    Cell* cell = FindCell();
    if (cell == nullptr || m_atom1 == nullptr)
        return true;
    Matrix3x3 fracToCart;
    Matrix3x3 cartToFrac;
    cell->GetFracToCart(fracToCart);
    cell->GetCartToFrac(cartToFrac);
    const Point3d p1 = m_atom1->GetXYZ();
    Point3d f1 = p1 * cartToFrac;
    Point3d f2 = p2 * cartToFrac;
    const LatticeOffset offset = GetLatticeOffset();
    // The lattice offset moves atom 2 to its image: an offset of (1, 0, 0) adds one cell along the
    // first axis to f2.
    f2 += Point3d(offset.GetAt(0), offset.GetAt(1), offset.GetAt(2));
    const bool inside1 = cell->InsideCell(f1, true, true);
    const bool inside2 = cell->InsideCell(f2, true, true);
    if (inside1 && inside2) {
        // The whole bond lies in the clip box: up to the image of atom 2.
        p2 = f2 * fracToCart;
        mid = p1.MidPoint(p2);
        return true;
    }
    if (!inside1 && !inside2)
        return false;
    // With one end inside the box, mid is the fractional midpoint taken back to Cartesian, and p2
    // the crossing point that ClipVector gives from the inside end towards the other.
    mid = f1.MidPoint(f2) * fracToCart;
    const Point3d exit = inside1 ? cell->ClipVector(f1, f2, true) : cell->ClipVector(f2, f1, true);
    p2 = exit * fracToCart;
    if (IsCoordClipped(mid))
        mid = p2;
    return true;
}

Point3d Bond::CalcClippedXYZ()
{
    // Without both atoms the bond's own midpoint stands in; without a cell, atom 2's position.
    if (m_atom1 == nullptr || m_atom2 == nullptr)
        return GetMidPoint();
    Cell* cell = FindCell();
    if (cell == nullptr)
        return m_atom2->GetXYZ();
    const Matrix3x3 cartToFrac = cell->GetCartToFrac();
    Point3d f1 = m_atom1->GetXYZ() * cartToFrac;
    Point3d f2 = m_atom2->GetXYZ() * cartToFrac;
    const LatticeOffset offset = GetLatticeOffset();
    f2 += Point3d(offset.GetAt(0), offset.GetAt(1), offset.GetAt(2));
    // The crossing is taken from atom 1 when it is inside, else from atom 2's image, and returned
    // in Cartesian coordinates.
    const Point3d exit = cell->InsideCell(f1, true, true) ? cell->ClipVector(f1, f2, true)
                                                           : cell->ClipVector(f2, f1, true);
    return exit * cell->GetFracToCart();
}

} // namespace Orlun_MolecularDataModel
