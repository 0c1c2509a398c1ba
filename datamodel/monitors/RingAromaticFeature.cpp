/*
 * Builds an aromatic-ring feature as a vector feature with a centroid tail and a normal head. From
 * a selection it creates a PlaneMonitor under itself and places both ends from the plane's centre
 * and normal. When built from two given points, it starts with no plane. LocateEnds lets the base
 * move the ends whenever the plane can be resolved, and ShallowCopy and storing both recalculate
 * first so that the ends are saved where the plane puts them.
 */
#include "datamodel/monitors/RingAromaticFeature.h"

#include "datamodel/molecule/Atom.h"
#include "datamodel/monitors/PlaneMonitor.h"
#include "datamodel/monitors/PointFeature.h"
#include "datamodel/objects/OrdCollection.h"
#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_FEATURE_CLASS_OWN_COPY(RingAromaticFeature, GeometryMonitor)

namespace {

// Names for the two ends, passed to MakeEnds and AdoptEnds.
const VectorFeature::EndNames ringEnds{"_centroid", "_normal", "Ring_Aromatic_Centroid", "Ring_Aromatic_Normal"};
// Key names for the vector's keyed properties, handed to the base through GetKeyNames.
const VectorFeature::KeyNames ringKeys{"RingAromaticFeature Centroid", "RingAromaticFeature Normal",
                                       "RingAromaticFeature Centroid Object", "RingAromaticFeature Normal Object",
                                       "RingAromaticFeature Plane Object", "RingAromaticFeature Length"};

} // namespace

const Color RingAromaticFeature::RingAromaticColor(255, 162, 0, 0);

RingAromaticFeature::RingAromaticFeature(Object* parent, const OrdCollection& selection)
    : VectorFeature(parent, defaultLength, "RingAromatic", RingAromaticColor)
{
    auto* plane = new PlaneMonitor(this, selection);
    // The plane is made first because both ends are placed from its centre and normal.
    const auto [centroid, normal] = MakeEnds(ringEnds, plane->GetCenter(), plane->GetNormal(), false);
    RegisterObjects(centroid, normal, plane);
}

RingAromaticFeature::RingAromaticFeature(Object* parent, PointFeature* centroid, PointFeature* normal)
    : VectorFeature(parent, defaultLength, "RingAromatic", RingAromaticColor)
{
    AdoptEnds(ringEnds, centroid, normal, false);
    // With no plane registered, LocateEnds finds no anchor and the given points stay free.
    RegisterObjects(centroid, normal, nullptr);
}

RingAromaticFeature::RingAromaticFeature(const RingAromaticFeature& other)
    : VectorFeature(other), QueryFeature(other)
{
}

Base* RingAromaticFeature::ShallowCopy() const
{
    if (!ShallowCopyOK())
        return nullptr;
    // The points are copied where the feature puts them now.
    Recalculate();
    return new RingAromaticFeature(*this);
}

// Needs two items or more. Non-atoms are skipped, and a single atom that is not sp2 or not in a
// ring refuses the whole selection. For example, two ring sp2 atoms and a bond give true, while
// bonds alone give false.
bool RingAromaticFeature::CanCreate(const OrdCollection& selection)
{
    if (selection.GetSize() < 2)
        return false;
    int atoms = 0;
    for (int i = 0; i < selection.GetSize(); ++i) {
        const Object* object = selection.GetAt(i);
        if (object == nullptr || !object->IsA(Atom::classType))
            continue;
        const auto* atom = static_cast<const Atom*>(object);
        if (!atom->IsInRing() || atom->GetHybridization() != Atom::Sp2)
            return false;
        ++atoms;
    }
    return atoms > 0;
}

void RingAromaticFeature::RegisterObjects(PointFeature* centroid, PointFeature* normal, PlaneMonitor* plane)
{
    WatchObjects(centroid, normal, plane);
}

// The anchor the base passes in is kept only as a PlaneMonitor, through Keep.
void RingAromaticFeature::RegisterLinks(PointFeature* tail, PointFeature* head, Base* anchor)
{
    RegisterObjects(tail, head, Keep<PlaneMonitor>(anchor));
}

Object* RingAromaticFeature::GetAnchor() const
{
    return GetRingAromaticPlane();
}

const VectorFeature::KeyNames& RingAromaticFeature::GetKeyNames() const
{
    return ringKeys;
}

PlaneMonitor* RingAromaticFeature::GetRingAromaticPlane() const
{
    return ResolveAnchor<PlaneMonitor>();
}

PointFeature* RingAromaticFeature::GetNormalPoint() const
{
    return GetHeadEnd();
}

PointFeature* RingAromaticFeature::GetCentroidPoint() const
{
    return GetTailEnd();
}

Point3d RingAromaticFeature::GetNormal() const
{
    return GetHeadPosition();
}

Point3d RingAromaticFeature::GetCentroid() const
{
    return GetTailPosition();
}

void RingAromaticFeature::GetNormalAndCentroidLocations(PlaneMonitor* plane, Point3d& normal, Point3d& centroid) const
{
    if (plane == nullptr)
        return;
    centroid = plane->GetCenter();
    // The normal point lies one feature length along the plane's normal from the centre. With the
    // centre at the origin, a normal of (0,0,1) and length 3, it is at (0,0,3).
    normal = centroid + GetLength() * Normalize(plane->GetNormal());
}

bool RingAromaticFeature::LocateEnds(Point3d& tail, Point3d& head)
{
    PlaneMonitor* plane = GetRingAromaticPlane();
    if (plane == nullptr)
        return false;
    // Head and tail are passed in the helper's normal-then-centroid order, so the head gets the
    // normal point and the tail the centroid.
    GetNormalAndCentroidLocations(plane, head, tail);
    return true;
}

void RingAromaticFeature::Serialize(CArchive& ar)
{
    // The points, stored first as children, where the feature puts them now.
    if (ar.IsStoring())
        Recalculate();
    GeometryMonitor::Serialize(ar);
    SerializeVector(ar);
}

} // namespace Orlun_MolecularDataModel
