/*
 * Computes a signed dihedral angle over four monitored items and draws it as two outer segments,
 * two spokes to the central pair's mid-point and an arc between them. Creation from a selection
 * goes through ExtractObjects, which grows a bonded pair to four with ExtractAttachedObjects and
 * then puts the four in chain order with ReorderObjects. Calculate refreshes m_angle and marks the
 * shape stale. NormalDisplay then calls Clean, which rebuilds the two arc end points before
 * UpdateLabel, because the label anchor is derived from them. The property getters read through
 * GetAngle, so they need no prior draw.
 */
#include "datamodel/monitors/DihedralMonitor.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Bondable.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/SetCollection.h"
#include "platform/NumberText.h"

#include <cmath>

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS_OWN_COPY(DihedralMonitor, GeometryMonitor)

namespace {

// An outer segment is r / |sin| of its bond angle: near-collinear atoms would
// draw lines far out of the picture.
constexpr double maxSegmentFactor = 10.0;

// Any object that is not Bondable counts as unbonded, so plain points never make a chain.
bool AreBonded(const Object* a, const Object* b)
{
    return a->IsA(Bondable::classType) && b->IsA(Bondable::classType) &&
           static_cast<const Bondable*>(a)->IsBonded(static_cast<const Bondable*>(b));
}

// The length of the outer segment at y, whose angle x-y-z is off the right angle.
double SegmentLength(const Point3d& x, const Point3d& y, const Point3d& z, double r)
{
    // sqrt(t*t + r*r) equals r / |sin(angle x-y-z)|. A point that far from y along y→x therefore
    // lies exactly r from the line y-z. Example: at 90 degrees t is 0 and the length is r; at 150
    // degrees t is r*tan(60) and the length is 2r.
    const double t = std::tan((Angle(x, y, z) - 90.0) * M_PI / 180.0) * r;
    // The cap of 10r replaces the formula once |sin| drops below 0.1, that is within about 5.7
    // degrees of 0 or 180.
    return std::min(std::sqrt(t * t + r * r), maxSegmentFactor * r);
}

// Among the neighbours of atom other than x and y, the one with the most
// neighbours (the first in attachment order; four is the most looked for).
Bondable* BusiestNeighbour(const Bondable* atom, const Bondable* x, const Bondable* y)
{
    Bondable* best = nullptr;
    for (int i = 0; i < atom->GetNumAttached(); ++i) {
        Bondable* neighbour = atom->GetAttached(i);
        if (neighbour == nullptr || neighbour == x || neighbour == y)
            continue;
        // Only a strictly larger attachment count replaces the choice, so on a tie the earlier
        // neighbour stays. Skipping x and y keeps the bonded partner from being chosen.
        if (best == nullptr || neighbour->GetNumAttached() > best->GetNumAttached())
            best = neighbour;
        // The scan ends at the first neighbour with four attachments, whether or not it replaced
        // the current choice.
        if (neighbour->GetNumAttached() == 4)
            break;
    }
    // Null when every neighbour was skipped, for example when the atom's only attachment is its
    // partner.
    return best;
}

} // namespace

DihedralMonitor::DihedralMonitor(Object* parent, Geometric* a, Geometric* b, Geometric* c, Geometric* d)
    : GeometryMonitor(parent)
{
    // With any argument null, none of the four is registered, so HasFourItems is false and nothing
    // is drawn.
    if (a == nullptr || b == nullptr || c == nullptr || d == nullptr)
        return;
    // Registration follows argument order, and GetItemPosition(0..3) is read as the chain a-b-c-d.
    for (Geometric* item : {a, b, c, d})
        RegisterTreeEvent(item, Geometric::classType, eventMoved, false, nullptr);
}

DihedralMonitor::DihedralMonitor(Object* parent, const OrdCollection& selection) : GeometryMonitor(parent)
{
    OrdCollection list;
    // A failed extraction leaves the monitor without items.
    if (!ExtractObjects(selection, list))
        return;
    for (int i = 0; i < list.GetSize(); ++i)
        RegisterTreeEvent(list.GetAt(i), Geometric::classType, eventMoved, false, nullptr);
}

Base* DihedralMonitor::ShallowCopy() const
{
    return ShallowCopyOK() ? new DihedralMonitor(*this) : nullptr;
}

bool DihedralMonitor::CanCreate(const OrdCollection& selection)
{
    OrdCollection list;
    // Runs the full extraction, including the neighbour search and the reordering, and discards
    // the result.
    return ExtractObjects(selection, list);
}

bool DihedralMonitor::ExtractObjects(const OrdCollection& selection, OrdCollection& list)
{
    OrdCollection objects;
    if (!GeometryMonitor::ExtractObjects(selection, objects, 5))
        return false;
    // A pair is grown to four by one neighbour on each side; a pair that cannot be grown rejects
    // the whole selection.
    if (objects.GetSize() == 2 && !ExtractAttachedObjects(objects))
        return false;
    // The set drops repeats, so a repeated object fails here. Example: in a three-membered ring
    // both chosen neighbours can be the same atom, which leaves three distinct objects.
    if (objects.GetSize() != 4 || SetCollection(objects).GetNumItems() != 4)
        return false;
    return ReorderObjects(static_cast<Geometric*>(objects.GetAt(0)), static_cast<Geometric*>(objects.GetAt(1)),
                          static_cast<Geometric*>(objects.GetAt(2)), static_cast<Geometric*>(objects.GetAt(3)), list);
}

bool DihedralMonitor::ExtractAttachedObjects(OrdCollection& list)
{
    if (list.GetSize() != 2)
        return false;
    Object* first = list.GetAt(0);
    Object* second = list.GetAt(1);
    // The static casts below rely on this check that both objects are Bondable.
    if (first == nullptr || second == nullptr || !AreBonded(first, second))
        return false;
    const auto* x = static_cast<const Bondable*>(first);
    const auto* y = static_cast<const Bondable*>(second);
    // Each atom needs at least one attachment besides its partner.
    if (x->GetNumAttached() < 2 || y->GetNumAttached() < 2)
        return false;
    Bondable* nx = BusiestNeighbour(x, x, y);
    Bondable* ny = BusiestNeighbour(y, x, y);
    if (nx == nullptr || ny == nullptr)
        return false;
    // The list becomes x, y, nx, ny, with bonds 0-1, 0-2 and 1-3. ReorderObjects' second rule then
    // turns it into the chain nx, x, y, ny.
    list.Add(nx);
    list.Add(ny);
    return true;
}

Object* DihedralMonitor::ExtractParent(const OrdCollection& list)
{
    if (list.GetSize() != 4)
        return nullptr;
    for (int i = 0; i < 4; ++i)
        if (list.GetAt(i) == nullptr)
            return nullptr;
    // Ancestors are taken for pairs 0-1 and 2-3 first, then for the two results. A list that is
    // not four entries, or any null entry or ancestor, gives null.
    Object* first = list.GetAt(0)->FindCommonAncestor(list.GetAt(1));
    const Object* second = list.GetAt(2)->FindCommonAncestor(list.GetAt(3));
    if (first == nullptr || second == nullptr)
        return nullptr;
    return first->FindCommonAncestor(second);
}

bool DihedralMonitor::ReorderObjects(Geometric* g0, Geometric* g1, Geometric* g2, Geometric* g3, OrdCollection& list)
{
    if (g0 == nullptr || g1 == nullptr || g2 == nullptr || g3 == nullptr)
        return false;
    // The six flags cover every pair of the four objects.
    const bool b01 = AreBonded(g0, g1);
    const bool b02 = AreBonded(g0, g2);
    const bool b03 = AreBonded(g0, g3);
    const bool b12 = AreBonded(g1, g2);
    const bool b13 = AreBonded(g1, g3);
    const bool b23 = AreBonded(g2, g3);
    // This starts as the given order, which is kept when no rule matches. Example: a chain already
    // given as g0-g1-g2-g3 (bonds 0-1, 1-2 and 2-3 only) fails every rule, because each rule needs
    // b03, b02 or a missing b12.
    Geometric* order[4] = {g0, g1, g2, g3};
    auto choose = [&order](Geometric* a, Geometric* b, Geometric* c, Geometric* d) {
        order[0] = a;
        order[1] = b;
        order[2] = c;
        order[3] = d;
    };
    // Each later rule that matches replaces the order an earlier one chose.
    if (b01 && b12 && b03)
        choose(g3, g0, g1, g2);
    if (b01 && !b12 && b13 && b02)
        choose(g2, g0, g1, g3);
    if (b01 && !b12 && b13 && !b02)
        choose(g0, g1, g3, g2);
    if (b02 && b23 && b01)
        choose(g1, g0, g2, g3);
    if (b02 && b23 && !b01)
        choose(g0, g2, g3, g1);
    if (b02 && !b23 && b12 && b03)
        choose(g3, g0, g2, g1);
    if (b02 && !b23 && b12 && !b03)
        choose(g0, g2, g1, g3);
    if (b03 && b13 && b02)
        choose(g2, g0, g3, g1);
    if (b03 && b13 && !b02)
        choose(g0, g3, g1, g2);
    if (b03 && !b13 && b23 && b01)
        choose(g1, g0, g3, g2);
    if (b03 && !b13 && b23 && !b01)
        choose(g0, g3, g2, g1);
    // Anything already in list is dropped. The result is true for any four non-null objects,
    // whether or not a rule matched.
    list.RemoveAll();
    for (Geometric* object : order)
        list.Add(object);
    return true;
}

void DihedralMonitor::Calculate()
{
    SetNeedsRecalc(false);
    // With fewer than four items the angle is 0.
    m_angle = HasFourItems() ? Dihedral(GetItemPosition(0), GetItemPosition(1), GetItemPosition(2),
                                        GetItemPosition(3))
                             : 0.0;
    // The end points depend on the item positions, so they are rebuilt on the next draw.
    m_shapeStale = true;
}

void DihedralMonitor::Clean()
{
    const Point3d p0 = GetItemPosition(0);
    const Point3d p1 = GetItemPosition(1);
    const Point3d p2 = GetItemPosition(2);
    const Point3d p3 = GetItemPosition(3);
    // This must precede UpdateLabel, which reads both end points.
    UpdateEndPoints(p0, p1, p2, p3);
    UpdateLabel(p0, p1, p2, p3);
    m_shapeStale = false;
}

void DihedralMonitor::UpdateEndPoints(const Point3d& p0, const Point3d& p1, const Point3d& p2, const Point3d& p3)
{
    const Point3d m = MidPoint(p1, p2);
    const Point3d b = p2 - p1;
    // b × ((p0-p1) × b) is the part of p0-p1 perpendicular to the bond, scaled by |b|². So s is
    // the unit direction from the bond line toward p0, in the plane of p0, p1 and p2.
    const Point3d s = Normalize(b.Cross(Normalize((p0 - p1).Cross(b))));
    // h1 is half of p0's distance from the bond line.
    const double h1 = 0.5 * s.Dot(p0 - p1);
    const Point3d t = Normalize(b.Cross(Normalize((p3 - p2).Cross(b))));
    const double h2 = 0.5 * t.Dot(p3 - p2);
    // Both ends use the smaller height, so they lie on one circle about the bond. Example: p0 1.5
    // and p3 1.2 from the line give h1 0.75, h2 0.6 and h 0.6.
    const double h = std::min(h1, h2);
    m_endPoint1 = m + s * h;
    m_endPoint2 = m + t * h;
}

void DihedralMonitor::UpdateLabel(const Point3d&, const Point3d& p1, const Point3d& p2, const Point3d&)
{
    const Point3d m = MidPoint(p1, p2);
    // Summing the two unit vectors points midway between the directions to the two end points.
    const Point3d bisector = Normalize(m_endPoint2 - m) + Normalize(m_endPoint1 - m);
    // The label sits 0.05 outside the arc's radius along that bisector.
    SetXYZ(m + ChangeLength(bisector, Distance(m_endPoint1, m) + 0.05));
}

double DihedralMonitor::GetAngle() const
{
    // Recalculate is called rather than reading m_angle directly, so callers such as the property
    // getters do not depend on a draw having happened.
    Recalculate();
    return m_angle;
}

Bond* DihedralMonitor::GetMeasuredBond() const
{
    const Object* second = GetItem(1);
    const Object* third = GetItem(2);
    // Only Bondable items can carry a bond; any other kind gives null.
    if (!HasFourItems() || !second->IsA(Bondable::classType) || !third->IsA(Bondable::classType))
        return nullptr;
    return static_cast<const Bondable*>(second)->FindBond(static_cast<const Bondable*>(third));
}

std::string DihedralMonitor::GetAnnotation() const
{
    // The lower-case "angle" still matches, since GetPropertyAsString compares without case.
    return GetPropertyAsString("angle");
}

void DihedralMonitor::NormalDisplay(DisplayList3D& list)
{
    // Nothing is drawn unless there are four items and every one passes CheckDisplayed.
    if (!HasFourItems() || !CheckAllObjects(CheckDisplayed))
        return;
    Recalculate();
    // Calculate leaves the shape stale, so an item that moved causes a Clean here.
    if (m_shapeStale)
        Clean();
    const Point3d p0 = GetItemPosition(0);
    const Point3d p1 = GetItemPosition(1);
    const Point3d p2 = GetItemPosition(2);
    const Point3d p3 = GetItemPosition(3);
    const Point3d m = MidPoint(p1, p2);
    // r is the common height h from UpdateEndPoints, because s is a unit vector.
    const double r = Distance(m_endPoint1, m);
    // This puts a on p1→p0 at height r, so the segment a→m_endPoint1 runs parallel to the bond.
    // Example: with angle p0-p1-m at 110 degrees and r 0.6, the length is 0.6/sin(110), about
    // 0.64.
    const Point3d a = p1 + Normalize(p0 - p1) * SegmentLength(p0, p1, m, r);
    const Point3d c = p2 + Normalize(p3 - p2) * SegmentLength(m, p2, p3, r);
    // The axis flips with the angle's sign, so the arc always turns from m_endPoint1 through the
    // positive sweep.
    const Point3d axis = m_angle >= 0.0 ? p2 - p1 : p1 - p2;
    const double sweep = std::fabs(m_angle);
    const Color color = GetDrawColor();
    const unsigned id = GetOID();
    // The order is outer segment, spoke, arc, spoke, outer segment, each carrying the monitor's
    // id.
    list.Add(LinePrimitive(a, m_endPoint1, color, 1, id));
    list.Add(LinePrimitive(m_endPoint1, m, color, 1, id));
    // The arc uses one segment per four degrees of sweep; for example 60 degrees gives 15.
    list.Add(ArcPrimitive(m, axis, m_endPoint1, sweep, static_cast<int>(sweep * 0.25), color, 1, id));
    list.Add(LinePrimitive(m, m_endPoint2, color, 1, id));
    list.Add(LinePrimitive(m_endPoint2, c, color, 1, id));
    DisplayLabel(list, color);
}

int DihedralMonitor::GetProperties(ObjectProperty::Array& properties) const
{
    Geometric::GetProperties(properties);
    properties.push_back(GetPropertyAsObjectProperty("Angle"));
    return static_cast<int>(properties.size());
}

ObjectProperty DihedralMonitor::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, "Angle"))
        return ObjectProperty("Angle", GetAngle(), ObjectProperty::Readable, ObjectProperty::PlainProperty);
    return GeometryMonitor::GetPropertyAsObjectProperty(name);
}

std::string DihedralMonitor::GetPropertyAsString(const std::string& name) const
{
    // Recalculated when stale: scripts read it without a view that draws.
    if (EqualsNoCase(name, "Angle"))
        return NumberText::Format("%.1f", GetAngle());
    return GeometryMonitor::GetPropertyAsString(name);
}

bool DihedralMonitor::SetPropertyFromString(const std::string& name, const std::string& value)
{
    // The angle is always refused here and never passed to the base.
    if (EqualsNoCase(name, "Angle"))
        return false;
    return GeometryMonitor::SetPropertyFromString(name, value);
}

} // namespace Orlun_MolecularDataModel
