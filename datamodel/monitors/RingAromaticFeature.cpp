#include "datamodel/monitors/RingAromaticFeature.h"

#include "datamodel/molecule/Atom.h"
#include "datamodel/monitors/FeatureVector.h"
#include "datamodel/monitors/PlaneMonitor.h"
#include "datamodel/monitors/PointFeature.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/PropertyStorageObject.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_FEATURE_CLASS_OWN_COPY(RingAromaticFeature, GeometryMonitor)

namespace {

const char centroidPositionKey[] = "RingAromaticFeature Centroid";
const char normalPositionKey[] = "RingAromaticFeature Normal";
const char centroidKey[] = "RingAromaticFeature Centroid Object";
const char normalKey[] = "RingAromaticFeature Normal Object";
const char planeKey[] = "RingAromaticFeature Plane Object";
const char lengthKey[] = "RingAromaticFeature Length";

} // namespace

const Color RingAromaticFeature::RingAromaticColor(255, 162, 0, 0);

RingAromaticFeature::RingAromaticFeature(Object* parent, const OrdCollection& selection) : GeometryMonitor(parent)
{
    SetLabel("RingAromatic");
    SetColor(RingAromaticColor);
    auto* plane = new PlaneMonitor(this, selection);
    auto* normal = new PointFeature(this, OrdCollection());
    auto* centroid = new PointFeature(this, OrdCollection());
    normal->SetLabel(GetLabel() + "_normal");
    centroid->SetLabel(GetLabel() + "_centroid");
    normal->SetType("Ring_Aromatic_Normal");
    centroid->SetType("Ring_Aromatic_Centroid");
    m_normal = plane->GetNormal();
    m_centroid = plane->GetCenter();
    normal->Geometric::SetXYZ(m_normal);
    centroid->Geometric::SetXYZ(m_centroid);
    RegisterObjects(centroid, normal, plane);
}

RingAromaticFeature::RingAromaticFeature(Object* parent, PointFeature* centroid, PointFeature* normal)
    : GeometryMonitor(parent)
{
    SetLabel("RingAromatic");
    if (centroid != nullptr) {
        centroid->SetParent(this);
        centroid->SetType("Ring_Aromatic_Centroid");
    }
    if (normal != nullptr) {
        normal->SetParent(this);
        normal->SetType("Ring_Aromatic_Normal");
    }
    SetColor(RingAromaticColor);
    RegisterObjects(centroid, normal, nullptr);
}

RingAromaticFeature::RingAromaticFeature(const RingAromaticFeature& other)
    : GeometryMonitor(other), QueryFeature(other), m_length(other.m_length), m_centroidPoint(other.m_centroidPoint),
      m_normalPoint(other.m_normalPoint), m_plane(other.m_plane), m_normal(other.m_normal),
      m_centroid(other.m_centroid)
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

bool RingAromaticFeature::ShallowCopyOK() const
{
    const TreeNode* root = GetCopyRoot();
    return root == nullptr || root == this || HasAncestor(root);
}

void RingAromaticFeature::DeepenShallowCopy()
{
    GeometryMonitor::DeepenShallowCopy();
    const TreeNode* root = GetCopyRoot();
    auto copyOf = [root](Base* original) -> Base* {
        if (original == nullptr)
            return nullptr;
        const auto* node = static_cast<const Object*>(original);
        const bool inCopiedTree = root != nullptr && (node == root || node->HasAncestor(root));
        return inCopiedTree ? original->Copy() : FindCopy(original);
    };
    RegisterObjects(FeatureVector::Keep<PointFeature>(copyOf(GetCentroidPoint())),
                    FeatureVector::Keep<PointFeature>(copyOf(GetNormalPoint())),
                    FeatureVector::Keep<PlaneMonitor>(copyOf(GetRingAromaticPlane())));
}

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
    m_centroidPoint = m_normalPoint = m_plane = 0;
    auto watch = [this](Object* object, uint32_t& oid) {
        if (object == nullptr)
            return;
        oid = object->GetOID();
        RegisterTreeEvent(object, Geometric::classType, eventMoved, false, nullptr);
    };
    watch(centroid, m_centroidPoint);
    watch(normal, m_normalPoint);
    watch(plane, m_plane);
}

PlaneMonitor* RingAromaticFeature::GetRingAromaticPlane() const
{
    return FeatureVector::Resolve<PlaneMonitor>(m_plane);
}

PointFeature* RingAromaticFeature::GetNormalPoint() const
{
    return FeatureVector::Resolve<PointFeature>(m_normalPoint);
}

PointFeature* RingAromaticFeature::GetCentroidPoint() const
{
    return FeatureVector::Resolve<PointFeature>(m_centroidPoint);
}

Point3d RingAromaticFeature::GetNormal() const
{
    Recalculate();
    return m_normal;
}

Point3d RingAromaticFeature::GetCentroid() const
{
    Recalculate();
    return m_centroid;
}

double RingAromaticFeature::GetLength() const
{
    return m_length;
}

void RingAromaticFeature::SetLength(double length)
{
    m_length = length;
    MarkStale();
}

void RingAromaticFeature::GetNormalAndCentroidLocations(PlaneMonitor* plane, Point3d& normal, Point3d& centroid) const
{
    if (plane == nullptr)
        return;
    centroid = plane->GetCenter();
    normal = centroid + m_length * Normalize(plane->GetNormal());
}

void RingAromaticFeature::Calculate()
{
    PlaneMonitor* plane = GetRingAromaticPlane();
    PointFeature* centroidPoint = GetCentroidPoint();
    PointFeature* normalPoint = GetNormalPoint();
    if (plane != nullptr) {
        GetNormalAndCentroidLocations(plane, m_normal, m_centroid);
        FeatureVector::PlaceFixed(centroidPoint, m_centroid);
        FeatureVector::PlaceFixed(normalPoint, m_normal);
    } else {
        FeatureVector::FollowFree(centroidPoint, normalPoint, m_length, m_centroid, m_normal);
    }
    Geometric::SetXYZ(m_normal);
    SetNeedsRecalc(false);
}

Point3d RingAromaticFeature::GetXYZ() const
{
    Recalculate();
    return Geometric::GetXYZ();
}

void RingAromaticFeature::SetXYZ(const Point3d&) {}

Point3d RingAromaticFeature::GetAnnotationXYZ() const
{
    return GetNormal() + Point3d(0.0f, 0.0f, 0.4f);
}

bool RingAromaticFeature::ShouldDeleteMonitor() const
{
    return false;
}

void RingAromaticFeature::NormalDisplay(DisplayList3D& list)
{
    Recalculate();
    FeatureVector::DrawArrow(list, GetCentroid(), GetNormal(), GetDrawColor(), GetOID());
}

ObjectProperty RingAromaticFeature::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, "Length"))
        return FeatureVector::LengthProperty(m_length);
    return GeometryMonitor::GetPropertyAsObjectProperty(name);
}

int RingAromaticFeature::GetProperties(ObjectProperty::Array& properties) const
{
    GeometryMonitor::GetProperties(properties);
    properties.push_back(GetPropertyAsObjectProperty("Length"));
    return static_cast<int>(properties.size());
}

std::string RingAromaticFeature::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, "Length"))
        return FeatureVector::LengthText(m_length);
    return GeometryMonitor::GetPropertyAsString(name);
}

bool RingAromaticFeature::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (EqualsNoCase(name, "Length")) {
        double length = 0.0;
        if (!FeatureVector::ScanLength(value, length))
            return false;
        SetLength(length);
        return true;
    }
    return GeometryMonitor::SetPropertyFromString(name, value);
}

void RingAromaticFeature::Serialize(CArchive& ar)
{
    // The points, stored first as children, where the feature puts them now.
    if (ar.IsStoring())
        Recalculate();
    GeometryMonitor::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_centroid << m_normal;
        ar.WriteObject(GetCentroidPoint());
        ar.WriteObject(GetNormalPoint());
        ar.WriteObject(GetRingAromaticPlane());
        ar << m_length;
        return;
    }
    ar >> m_centroid >> m_normal;
    auto* centroid = FeatureVector::Keep<PointFeature>(static_cast<Object*>(ar.ReadObject(&Object::runtimeClass)));
    auto* normal = FeatureVector::Keep<PointFeature>(static_cast<Object*>(ar.ReadObject(&Object::runtimeClass)));
    auto* plane = FeatureVector::Keep<PlaneMonitor>(static_cast<Object*>(ar.ReadObject(&Object::runtimeClass)));
    ar >> m_length;
    RegisterObjects(centroid, normal, plane);
}

void RingAromaticFeature::PreProcess(bool storing)
{
    m_links = std::make_unique<Links>();
    if (storing)
        Recalculate();
    if (storing)
        *m_links = {GetCentroidPoint(), GetNormalPoint(), GetRingAromaticPlane()};
}

void RingAromaticFeature::PostProcess(bool storing)
{
    if (!storing && m_links != nullptr)
        RegisterObjects(FeatureVector::Keep<PointFeature>((*m_links)[0]),
                        FeatureVector::Keep<PointFeature>((*m_links)[1]),
                        FeatureVector::Keep<PlaneMonitor>((*m_links)[2]));
    m_links.reset();
}

void RingAromaticFeature::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                                 Storage* storage)
{
    if (mode == modeCount) {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        index += 6;
    } else if (mode == modeBefore) {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        PreProcess(ar.IsStoring());
    } else if (mode == modeValue && ar.IsStoring()) {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        FeatureVector::WritePosition(ar, index, centroidPositionKey, m_centroid);
        FeatureVector::WritePosition(ar, index, normalPositionKey, m_normal);
        const char* const objectKeys[] = {centroidKey, normalKey, planeKey};
        for (size_t i = 0; i < 3; ++i) {
            PropertyStorageObject reference(m_links != nullptr ? (*m_links)[i] : nullptr);
            Storage::WriteProperty(ar, index, objectKeys[i], reference);
        }
        Storage::WriteProperty(ar, index, lengthKey, Storage::DoubleStorage, m_length);
    } else if (mode == modeValue && key == centroidPositionKey) {
        FeatureVector::ReadPosition(ar, *storage, m_centroid);
    } else if (mode == modeValue && key == normalPositionKey) {
        FeatureVector::ReadPosition(ar, *storage, m_normal);
    } else if (mode == modeValue && (key == centroidKey || key == normalKey || key == planeKey) &&
               m_links != nullptr) {
        (*m_links)[key == centroidKey ? 0 : key == normalKey ? 1 : 2] = storage->GetObject();
    } else if (mode == modeValue && key == lengthKey) {
        m_length = storage->GetNumber<double>();
    } else {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        // The objects are taken once the whole archive stands, as the items are.
        if (mode == modeAfter && ar.IsStoring())
            PostProcess(true);
        else if (mode == modeReadComplete)
            PostProcess(false);
        else if (mode == modeDropLinks)
            m_links.reset();
    }
}

} // namespace Orlun_MolecularDataModel
