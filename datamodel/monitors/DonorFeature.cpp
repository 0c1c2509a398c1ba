/*
 * Models a hydrogen-bond donor as a vector from a donor hydrogen atom, with tail and head held as
 * point features. The tail sits on the atom. The head lies GetLength() away along the summed
 * directions from the atom's neighbours, computed by GetHeadAndTailLocations and supplied to the
 * base through LocateEnds. The atom and its neighbours are watched, so a move of either affects
 * the ends. The ends are brought up to date before a copy and before storing.
 */
#include "datamodel/monitors/DonorFeature.h"

#include "datamodel/molecule/Atom.h"
#include "datamodel/monitors/PointFeature.h"
#include "datamodel/objects/OrdCollection.h"
#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_FEATURE_CLASS_OWN_COPY(DonorFeature, GeometryMonitor)

namespace {

constexpr ElementType hydrogen = ElementType(1);

const VectorFeature::EndNames donorEnds{"_tail", "_head", "HBDonor_Tail", "HBDonor_Head"};
const VectorFeature::KeyNames donorKeys{"DonorFeature Tail Point3d", "DonorFeature Head Point3d", "DonorFeature Tail",
                                        "DonorFeature Head", "DonorFeature Atom", "DonorFeature Length"};

} // namespace

const Color DonorFeature::DonorColor(255, 0, 255, 0);

DonorFeature::DonorFeature(Object* parent, Atom* atom) : VectorFeature(parent, defaultLength, "Donor", DonorColor)
{
    Point3d head;
    Point3d tail;
    // Without an atom, head and tail stay default-constructed.
    if (atom != nullptr)
        GetHeadAndTailLocations(atom, head, tail);
    const auto [tailPoint, headPoint] = MakeEnds(donorEnds, tail, head, true);
    // The ends must exist before registration, which watches them together with the atom.
    RegisterObjects(tailPoint, headPoint, atom);
}

DonorFeature::DonorFeature(Object* parent, PointFeature* tail, PointFeature* head)
    : VectorFeature(parent, defaultLength, "Donor", DonorColor)
{
    // These ends come from the caller and there is no anchor atom, so LocateEnds returns false for
    // this feature.
    AdoptEnds(donorEnds, tail, head, true);
    RegisterObjects(tail, head, nullptr);
}

DonorFeature::DonorFeature(const DonorFeature& other) : VectorFeature(other), QueryFeature(other) {}

Base* DonorFeature::ShallowCopy() const
{
    if (!ShallowCopyOK())
        return nullptr;
    // The points are copied where the feature puts them now.
    Recalculate();
    return new DonorFeature(*this);
}

bool DonorFeature::CanCreate(const OrdCollection& selection)
{
    if (selection.GetSize() != 1)
        return false;
    const Object* object = selection.GetAt(0);
    if (object == nullptr || !object->IsA(Atom::classType))
        return false;
    const auto* atom = static_cast<const Atom*>(object);
    // The atom must be a donor and itself hydrogen.
    return atom->IsHBondDonor() && atom->GetElementType() == hydrogen;
}

void DonorFeature::RegisterObjects(PointFeature* tail, PointFeature* head, Atom* atom)
{
    WatchObjects(tail, head, atom);
    // The neighbours are watched too, because the head direction is computed from their positions.
    for (int i = 0; atom != nullptr && i < atom->GetNumAttached(); ++i)
        RegisterTreeEvent(atom->GetAttached(i), Geometric::classType, eventMoved, false, nullptr);
}

void DonorFeature::RegisterLinks(PointFeature* tail, PointFeature* head, Base* anchor)
{
    RegisterObjects(tail, head, Keep<Atom>(anchor));
}

Object* DonorFeature::GetAnchor() const
{
    return GetDonorAtom();
}

const VectorFeature::KeyNames& DonorFeature::GetKeyNames() const
{
    return donorKeys;
}

Atom* DonorFeature::GetDonorAtom() const
{
    return ResolveAnchor<Atom>();
}

PointFeature* DonorFeature::GetHeadPoint() const
{
    return GetHeadEnd();
}

PointFeature* DonorFeature::GetTailPoint() const
{
    return GetTailEnd();
}

Point3d DonorFeature::GetHead() const
{
    return GetHeadPosition();
}

Point3d DonorFeature::GetTail() const
{
    return GetTailPosition();
}

void DonorFeature::GetHeadAndTailLocations(const Atom* atom, Point3d& head, Point3d& tail)
{
    tail = atom->GetXYZ();
    Point3d d;
    for (int i = 0; i < atom->GetNumAttached(); ++i)
        d += Normalize(tail - atom->GetAttached(i)->GetXYZ());
    // With no neighbours, or neighbours that cancel (two exactly opposite), d is near zero and is
    // replaced by d.Normal().
    if (d.Length() < 0.001)
        d = d.Normal();
    head = tail + GetLength() * Normalize(d);
}

bool DonorFeature::LocateEnds(Point3d& tail, Point3d& head)
{
    const Atom* atom = GetDonorAtom();
    if (atom == nullptr)
        return false;
    // Note the argument order head, tail, the reverse of this method's tail, head.
    GetHeadAndTailLocations(atom, head, tail);
    return true;
}

void DonorFeature::Serialize(CArchive& ar)
{
    // The points, stored first as children, where the feature puts them now.
    if (ar.IsStoring())
        Recalculate();
    GeometryMonitor::Serialize(ar);
    // Loading an archive with schema below 4 reads no vector part.
    if (ar.IsStoring() || ar.GetObjectSchema() >= 4)
        SerializeVector(ar);
}

} // namespace Orlun_MolecularDataModel
