/*
 * Places a hydrogen-bond acceptor arrow on an atom: the tail sits on the atom, and the head lies
 * the feature's length away. The head's direction comes from the atom's neighbours, its lone-pair
 * count and the chosen orientation. The constructors make or adopt the two end points and register
 * the atom and each neighbour for move events; LocateEnds then calls GetHeadAndTailLocations
 * whenever the atom still has a neighbour. PlaceDirection and TurnOntoBond carry the fixed
 * trigonal or tetrahedral unit directions into the molecule's frame, with FindReference fixing the
 * turn about the bond.
 */
#include "datamodel/monitors/AcceptorFeature.h"

#include "core/Matrix3x3.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/monitors/PointFeature.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"

#include <algorithm>
#include <cctype>

namespace Orlun_MolecularDataModel {

IMPLEMENT_FEATURE_CLASS_OWN_COPY(AcceptorFeature, GeometryMonitor)

namespace {

// Storage key under which GetSetObjectProperties writes and matches the orientation as an int32.
const char orientationKey[] = "AcceptorFeature Orientation";

const VectorFeature::EndNames acceptorEnds{"_tail", "_head", "HBAcceptor_Tail", "HBAcceptor_Head"};
const VectorFeature::KeyNames acceptorKeys{"AcceptorFeature Tail Point3d", "AcceptorFeature Head Point3d",
                                           "AcceptorFeature Tail", "AcceptorFeature Head", "AcceptorFeature Atom",
                                           "AcceptorFeature Length"};

// Indexed directly by Orientation values 0 to 3, so its order must match the enum; OrientationName
// and the choice property both read it.
const char* const orientationNames[] = {"Projection", "First Lone Pair", "Second Lone Pair", "Third Lone Pair"};

// The trigonal and tetrahedral sets of unit directions; the first of each
// points along the bond.
const Point3d trigonal[] = {Point3d(1, 0, 0), Point3d(-0.5, 0.866, 0), Point3d(-0.5, -0.866, 0)};
const Point3d tetrahedral[] = {Point3d(1, 0, 0), Point3d(-0.3338, 0.9426, 0), Point3d(-0.3338, -0.4713, 0.8164),
                               Point3d(-0.3338, -0.4713, -0.8164)};

// The turn that takes (1, 0, 0) against u, onto the bond towards neighbour 0.
Matrix3x3 TurnOntoBond(const Point3d& u)
{
    // Angle in degrees at the origin between u and the x axis, e.g. 0 when u points along +x.
    const double theta = Angle(u, Point3d(), Point3d(1, 0, 0));
    // When u lies on the x axis the cross product is zero and cannot be normalized, so z serves as
    // the axis; within 0.00001 degrees of 0 or 180 counts as on the axis.
    Point3d axis(0, 0, 1);
    if (theta > 0.00001 && theta < 179.99999)
        axis = CrossProduct(u, Point3d(1, 0, 0));
    Matrix3x3 turn;
    // Example: u = (1, 0, 0) gives theta 0, axis z and a turn of 180, which takes (1, 0, 0) to
    // (-1, 0, 0), against u.
    turn.SetRotation(Normalize(axis), 180.0 - theta);
    return turn;
}

// A point off the bond that fixes the turn about it: the atom's second
// neighbour, else a neighbour of neighbour 0 other than the atom.
bool FindReference(const Atom* atom, Point3d& reference)
{
    if (atom->GetNumAttached() > 1) {
        reference = atom->GetAttached(1)->GetXYZ();
        return true;
    }
    const Bondable* first = atom->GetAttached(0);
    // No neighbour 0, or one whose only neighbour is the atom, leaves no reference, and the caller
    // falls back to the fixed turn.
    for (int i = 0; first != nullptr && i < first->GetNumAttached(); ++i) {
        const Bondable* next = first->GetAttached(i);
        if (next != nullptr && next != atom) {
            reference = next->GetXYZ();
            return true;
        }
    }
    return false;
}

// direction turned so that x lies along -u (onto the bond) and y in the plane
// of the atom, neighbour 0 and the reference, on the side away from the
// reference; the fixed turn when there is no reference off the bond. A turn fixed in
// space would swing the lone pairs out of that plane as the molecule turns.
Point3d PlaceDirection(const Point3d& direction, const Point3d& u, const Atom* atom)
{
    // along points from the atom towards neighbour 0, since u runs from neighbour 0 to the atom.
    const Point3d along = -Normalize(u);
    Point3d reference;
    if (FindReference(atom, reference)) {
        Point3d side = reference - atom->GetXYZ();
        // Removes the part of the offset that lies along the bond, leaving only its perpendicular
        // part.
        side -= along * side.Dot(along);
        // A reference on the bond line leaves a near-zero side that cannot fix a plane, so the
        // fixed turn is used instead.
        if (side.Length() > 0.001) {
            side = -Normalize(side);
            // along, side and third are orthogonal units, so direction's x, y and z become
            // components in this frame; tetrahedral[0] = (1, 0, 0) comes out as along itself.
            const Point3d third = CrossProduct(along, side);
            return along * direction.GetX() + side * direction.GetY() + third * direction.GetZ();
        }
    }
    return direction * TurnOntoBond(u);
}

} // namespace

const Color AcceptorFeature::AcceptorColor(0, 255, 0, 0);

AcceptorFeature::AcceptorFeature(Object* parent, Atom* atom)
    : VectorFeature(parent, defaultLength, "Acceptor", AcceptorColor)
{
    // Both stay at Point3d() when there is no atom or it has no neighbour, since
    // GetHeadAndTailLocations reads neighbour 0.
    Point3d head;
    Point3d tail;
    if (atom != nullptr && atom->GetNumAttached() > 0)
        GetHeadAndTailLocations(atom, head, tail);
    const auto [tailPoint, headPoint] = MakeEnds(acceptorEnds, tail, head, true);
    // atom may be null here, in which case no neighbours are registered.
    RegisterObjects(tailPoint, headPoint, atom);
}

AcceptorFeature::AcceptorFeature(Object* parent, PointFeature* tail, PointFeature* head)
    : VectorFeature(parent, defaultLength, "Acceptor", AcceptorColor)
{
    // The points come from a reader rather than an atom, so the anchor is null and LocateEnds
    // returns false, leaving the points where they were read.
    AdoptEnds(acceptorEnds, tail, head, true);
    RegisterObjects(tail, head, nullptr);
}

AcceptorFeature::AcceptorFeature(const AcceptorFeature& other)
    : VectorFeature(other), QueryFeature(other), m_orientation(other.m_orientation)
{
}

Base* AcceptorFeature::ShallowCopy() const
{
    if (!ShallowCopyOK())
        return nullptr;
    // The points are copied where the feature puts them now.
    Recalculate();
    return new AcceptorFeature(*this);
}

bool AcceptorFeature::CanCreate(const OrdCollection& selection)
{
    if (selection.GetSize() != 1)
        return false;
    const Object* object = selection.GetAt(0);
    return object != nullptr && object->IsA(Atom::classType) && static_cast<const Atom*>(object)->IsHBondAcceptor();
}

void AcceptorFeature::RegisterObjects(PointFeature* tail, PointFeature* head, Atom* atom)
{
    WatchObjects(tail, head, atom);
    // Each neighbour is watched as well as the atom, because the head direction is built from
    // neighbour positions and must follow when a neighbour moves alone.
    for (int i = 0; atom != nullptr && i < atom->GetNumAttached(); ++i)
        RegisterTreeEvent(atom->GetAttached(i), Geometric::classType, eventMoved, false, nullptr);
}

void AcceptorFeature::RegisterLinks(PointFeature* tail, PointFeature* head, Base* anchor)
{
    RegisterObjects(tail, head, Keep<Atom>(anchor));
}

Object* AcceptorFeature::GetAnchor() const
{
    return GetAcceptorAtom();
}

const VectorFeature::KeyNames& AcceptorFeature::GetKeyNames() const
{
    return acceptorKeys;
}

Atom* AcceptorFeature::GetAcceptorAtom() const
{
    return ResolveAnchor<Atom>();
}

PointFeature* AcceptorFeature::GetHeadPoint() const
{
    return GetHeadEnd();
}

PointFeature* AcceptorFeature::GetTailPoint() const
{
    return GetTailEnd();
}

Point3d AcceptorFeature::GetHead() const
{
    return GetHeadPosition();
}

Point3d AcceptorFeature::GetTail() const
{
    return GetTailPosition();
}

AcceptorFeature::Orientation AcceptorFeature::GetOrientation() const
{
    return m_orientation;
}

void AcceptorFeature::SetOrientation(Orientation orientation)
{
    // Any value outside 0 to 3, e.g. 7, becomes Projection; MarkStale makes the ends be recomputed
    // with the new choice.
    m_orientation = orientation >= Projection && orientation <= ThirdLonePair ? orientation : Projection;
    MarkStale();
}

const char* AcceptorFeature::OrientationName(int orientation)
{
    // Same clamp as SetOrientation, so the four-entry table is never indexed out of range.
    return orientationNames[orientation >= Projection && orientation <= ThirdLonePair ? orientation : Projection];
}

void AcceptorFeature::GetHeadAndTailLocations(const Atom* atom, Point3d& head, Point3d& tail)
{
    // The tail is the atom itself; callers must ensure a neighbour exists, since neighbour 0 is
    // read without a check.
    tail = atom->GetXYZ();
    Point3d h;
    const int neighbours = atom->GetNumAttached();
    const Point3d u = tail - atom->GetAttached(0)->GetXYZ();
    const int lonePairs = atom->GetNumLonePairs();
    // The total of neighbours and lone pairs picks the geometry: one neighbour and two lone pairs
    // give 3 and the trigonal set; a total of 4 with three, two or one lone pairs takes one of the
    // later cases.
    const int steric = neighbours + lonePairs;
    // Read once, because SetOrientation below may change m_orientation while the chosen case is
    // still running.
    const Orientation orientation = m_orientation;
    if (steric == 3) {
        if (orientation == FirstLonePair || orientation == SecondLonePair) {
            // Orientation 1 or 2 indexes trigonal[1] or trigonal[2]; trigonal[0] lies on the bond,
            // so ThirdLonePair falls to projection here.
            h = PlaceDirection(trigonal[orientation], u, atom);
        } else {
            SetOrientation(Projection);
            h = Normalize(u);
        }
    } else if (steric == 4 && lonePairs == 3) {
        if (orientation >= FirstLonePair && orientation <= ThirdLonePair) {
            h = PlaceDirection(tetrahedral[orientation], u, atom);
        } else {
            SetOrientation(Projection);
            // tetrahedral[0] is placed along the bond towards neighbour 0, so its negation points
            // the head along u, away from that neighbour.
            h = -Normalize(PlaceDirection(tetrahedral[0], u, atom));
        }
    } else if (steric == 4 && lonePairs == 2) {
        const Point3d un = Normalize(u);
        const Point3d wn = Normalize(tail - atom->GetAttached(1)->GetXYZ());
        // b points back towards the neighbours' side, opposite the outward bisector of un and wn;
        // a quarter turn about it takes each bond direction out of the plane of the atom and its
        // two neighbours.
        const Point3d b = Normalize(-(un + wn));
        Matrix3x3 quarter;
        quarter.SetRotation(b, 90.0);
        const Point3d a = un * quarter;
        const Point3d c = wn * quarter;
        const double phi = Angle(a, Point3d(), c);
        const Point3d normal = CrossProduct(a, c);
        // Each of a and c is turned by half the gap between phi and 109.5, in opposite senses
        // about their plane's normal; e.g. phi = 100 gives delta = 4.75.
        const double delta = (109.5 - phi) * 0.5;
        Matrix3x3 turnA;
        turnA.SetRotation(-normal, delta);
        Matrix3x3 turnC;
        turnC.SetRotation(normal, delta);
        const Point3d lonePair1 = a * turnA;
        const Point3d lonePair2 = c * turnC;
        if (orientation == FirstLonePair) {
            h = lonePair1;
        } else if (orientation == SecondLonePair) {
            h = lonePair2;
        } else {
            SetOrientation(Projection);
            // Projection for this case is the bisector of the two lone pairs.
            h = Normalize(lonePair1 + lonePair2);
        }
    } else if (steric == 4 && lonePairs == 1 && neighbours >= 3) {
        // With one lone pair, the sum of unit vectors from the first three neighbours to the atom
        // points away from all three.
        for (int i = 0; i < 3; ++i)
            h += Normalize(tail - atom->GetAttached(i)->GetXYZ());
        h = Normalize(h);
    }
    // h stays Point3d() when no case above applies, such as a total other than 3 or 4, or when the
    // summed vectors cancel; such a near-zero h is replaced by h.Normal() before scaling.
    if (h.Length() < 0.001)
        h = h.Normal();
    // The head lies the feature's length from the atom, e.g. 2.4 away with defaultLength.
    head = tail + GetLength() * Normalize(h);
}

bool AcceptorFeature::LocateEnds(Point3d& tail, Point3d& head)
{
    const Atom* atom = GetAcceptorAtom();
    // Without an atom or a neighbour there is no direction to compute, so false leaves the ends
    // where they are.
    if (atom == nullptr || atom->GetNumAttached() == 0)
        return false;
    GetHeadAndTailLocations(atom, head, tail);
    return true;
}

ObjectProperty AcceptorFeature::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, "Orientation")) {
        ObjectProperty property("Orientation", std::string(OrientationName(m_orientation)),
                                ObjectProperty::Readable | ObjectProperty::Writable, ObjectProperty::ChoiceProperty);
        // Offers all four orientation names as the choices, in enum order.
        property.SetAllValues(std::vector<std::string>(std::begin(orientationNames), std::end(orientationNames)));
        return property;
    }
    return VectorFeature::GetPropertyAsObjectProperty(name);
}

int AcceptorFeature::GetProperties(ObjectProperty::Array& properties) const
{
    VectorFeature::GetProperties(properties);
    properties.push_back(GetPropertyAsObjectProperty("Orientation"));
    return static_cast<int>(properties.size());
}

std::string AcceptorFeature::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, "Orientation"))
        return OrientationName(m_orientation);
    return VectorFeature::GetPropertyAsString(name);
}

bool AcceptorFeature::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (EqualsNoCase(name, "Orientation")) {
        std::string lower = value;
        std::transform(lower.begin(), lower.end(), lower.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        Orientation orientation = Projection;
        if (lower.starts_with("first"))
            orientation = FirstLonePair;
        else if (lower.starts_with("second"))
            orientation = SecondLonePair;
        else if (lower.starts_with("third"))
            orientation = ThirdLonePair;
        // Text matching no prefix, including "Projection", sets Projection, so the call returns
        // true for any value.
        SetOrientation(orientation);
        return true;
    }
    return VectorFeature::SetPropertyFromString(name, value);
}

void AcceptorFeature::Serialize(CArchive& ar)
{
    // The points, stored first as children, where the feature puts them now.
    if (ar.IsStoring())
        Recalculate();
    GeometryMonitor::Serialize(ar);
    if (ar.IsStoring()) {
        // Written as an int32 right after the monitor's form, so loading must read it at the same
        // point.
        ar << static_cast<int32_t>(m_orientation);
    } else {
        int32_t orientation = 0;
        ar >> orientation;
        // Loaded values pass through SetOrientation, so an out-of-range stored number reads as
        // Projection.
        SetOrientation(static_cast<Orientation>(orientation));
    }
    // Storing always writes the vector part; archives older than object schema 4 have none, so
    // loading skips it there.
    if (ar.IsStoring() || ar.GetObjectSchema() >= 4)
        SerializeVector(ar);
}

void AcceptorFeature::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                             Storage* storage)
{
    if (mode == modeCount) {
        VectorFeature::GetSetObjectProperties(ar, mode, index, key, storage);
        // One more key than VectorFeature counts, for the orientation.
        ++index;
    } else if (mode == modeValue && ar.IsStoring()) {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        // Written between the monitor's keys and the vector's keys.
        Storage::WriteProperty(ar, index, orientationKey, Storage::IntStorage, static_cast<int32_t>(m_orientation));
        WriteVectorKeys(ar, index);
    } else if (mode == modeValue && key == orientationKey) {
        // Goes through SetOrientation, which clamps the stored number to 0 to 3.
        SetOrientation(static_cast<Orientation>(storage->GetNumber<int32_t>()));
    } else {
        VectorFeature::GetSetObjectProperties(ar, mode, index, key, storage);
    }
}

} // namespace Orlun_MolecularDataModel
