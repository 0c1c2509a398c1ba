#include "datamodel/monitors/DonorFeature.h"

#include "datamodel/molecule/Atom.h"
#include "datamodel/monitors/FeatureVector.h"
#include "datamodel/monitors/PointFeature.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/PropertyStorageObject.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_FEATURE_CLASS_OWN_COPY(DonorFeature, GeometryMonitor)

namespace {

constexpr ElementType hydrogen = ElementType(1);

const char tailPositionKey[] = "DonorFeature Tail Point3d";
const char headPositionKey[] = "DonorFeature Head Point3d";
const char tailKey[] = "DonorFeature Tail";
const char headKey[] = "DonorFeature Head";
const char atomKey[] = "DonorFeature Atom";
const char lengthKey[] = "DonorFeature Length";

} // namespace

const Color DonorFeature::DonorColor(255, 0, 255, 0);

DonorFeature::DonorFeature(Object* parent, Atom* atom) : GeometryMonitor(parent)
{
    SetLabel("Donor");
    SetColor(DonorColor);
    auto* head = new PointFeature(this, OrdCollection());
    auto* tail = new PointFeature(this, OrdCollection());
    head->SetLabel(GetLabel() + "_head");
    tail->SetLabel(GetLabel() + "_tail");
    head->SetType("HBDonor_Head");
    tail->SetType("HBDonor_Tail");
    if (atom != nullptr)
        GetHeadAndTailLocations(atom, m_head, m_tail);
    FeatureVector::PlaceFixed(head, m_head);
    FeatureVector::PlaceFixed(tail, m_tail);
    RegisterObjects(tail, head, atom);
}

DonorFeature::DonorFeature(Object* parent, PointFeature* tail, PointFeature* head) : GeometryMonitor(parent)
{
    SetLabel("Donor");
    if (tail != nullptr)
        tail->SetParent(this);
    if (head != nullptr)
        head->SetParent(this);
    if (tail != nullptr && head != nullptr)
        m_length = Distance(tail->GetXYZ(), head->GetXYZ());
    if (head != nullptr)
        head->SetType("HBDonor_Head");
    if (tail != nullptr)
        tail->SetType("HBDonor_Tail");
    SetColor(DonorColor);
    RegisterObjects(tail, head, nullptr);
}

DonorFeature::DonorFeature(const DonorFeature& other)
    : GeometryMonitor(other), QueryFeature(other), m_length(other.m_length), m_tailPoint(other.m_tailPoint),
      m_headPoint(other.m_headPoint), m_atom(other.m_atom), m_head(other.m_head), m_tail(other.m_tail)
{
}

Base* DonorFeature::ShallowCopy() const
{
    if (!ShallowCopyOK())
        return nullptr;
    // The points are copied where the feature puts them now.
    Recalculate();
    return new DonorFeature(*this);
}

bool DonorFeature::ShallowCopyOK() const
{
    const TreeNode* root = GetCopyRoot();
    return root == nullptr || root == this || HasAncestor(root);
}

void DonorFeature::DeepenShallowCopy()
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
    RegisterObjects(FeatureVector::Keep<PointFeature>(copyOf(FeatureVector::Resolve<PointFeature>(m_tailPoint))),
                    FeatureVector::Keep<PointFeature>(copyOf(FeatureVector::Resolve<PointFeature>(m_headPoint))),
                    FeatureVector::Keep<Atom>(copyOf(FeatureVector::Resolve<Atom>(m_atom))));
}

bool DonorFeature::CanCreate(const OrdCollection& selection)
{
    if (selection.GetSize() != 1)
        return false;
    const Object* object = selection.GetAt(0);
    if (object == nullptr || !object->IsA(Atom::classType))
        return false;
    const auto* atom = static_cast<const Atom*>(object);
    return atom->IsHBondDonor() && atom->GetElementType() == hydrogen;
}

void DonorFeature::RegisterObjects(PointFeature* tail, PointFeature* head, Atom* atom)
{
    m_tailPoint = m_headPoint = m_atom = 0;
    auto watch = [this](Object* object, uint32_t& oid) {
        if (object == nullptr)
            return;
        oid = object->GetOID();
        RegisterTreeEvent(object, Geometric::classType, eventMoved, false, nullptr);
    };
    watch(tail, m_tailPoint);
    watch(head, m_headPoint);
    watch(atom, m_atom);
    if (atom == nullptr)
        return;
    for (int i = 0; i < atom->GetNumAttached(); ++i)
        RegisterTreeEvent(atom->GetAttached(i), Geometric::classType, eventMoved, false, nullptr);
}

Atom* DonorFeature::GetDonorAtom() const
{
    return FeatureVector::Resolve<Atom>(m_atom);
}

PointFeature* DonorFeature::GetHeadPoint() const
{
    return FeatureVector::Resolve<PointFeature>(m_headPoint);
}

PointFeature* DonorFeature::GetTailPoint() const
{
    return FeatureVector::Resolve<PointFeature>(m_tailPoint);
}

Point3d DonorFeature::GetHead() const
{
    Recalculate();
    return m_head;
}

Point3d DonorFeature::GetTail() const
{
    Recalculate();
    return m_tail;
}

double DonorFeature::GetLength() const
{
    return m_length;
}

void DonorFeature::SetLength(double length)
{
    m_length = length;
    MarkStale();
}

void DonorFeature::GetHeadAndTailLocations(const Atom* atom, Point3d& head, Point3d& tail)
{
    tail = atom->GetXYZ();
    Point3d d;
    for (int i = 0; i < atom->GetNumAttached(); ++i)
        d += Normalize(tail - atom->GetAttached(i)->GetXYZ());
    if (d.Length() < 0.001)
        d = d.Normal();
    head = tail + m_length * Normalize(d);
}

void DonorFeature::Calculate()
{
    Atom* atom = GetDonorAtom();
    PointFeature* tailPoint = GetTailPoint();
    PointFeature* headPoint = GetHeadPoint();
    if (atom != nullptr) {
        GetHeadAndTailLocations(atom, m_head, m_tail);
        FeatureVector::PlaceFixed(tailPoint, m_tail);
        FeatureVector::PlaceFixed(headPoint, m_head);
    } else {
        FeatureVector::FollowFree(tailPoint, headPoint, m_length, m_tail, m_head);
    }
    Geometric::SetXYZ(m_head);
    SetNeedsRecalc(false);
}

Point3d DonorFeature::GetXYZ() const
{
    Recalculate();
    return Geometric::GetXYZ();
}

void DonorFeature::SetXYZ(const Point3d&) {}

Point3d DonorFeature::GetAnnotationXYZ() const
{
    return GetHead() + Point3d(0.0f, 0.0f, 0.4f);
}

bool DonorFeature::ShouldDeleteMonitor() const
{
    return false;
}

void DonorFeature::NormalDisplay(DisplayList3D& list)
{
    Recalculate();
    FeatureVector::DrawArrow(list, GetTail(), GetHead(), GetDrawColor(), GetOID());
}

ObjectProperty DonorFeature::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, "Length"))
        return FeatureVector::LengthProperty(m_length);
    return GeometryMonitor::GetPropertyAsObjectProperty(name);
}

int DonorFeature::GetProperties(ObjectProperty::Array& properties) const
{
    GeometryMonitor::GetProperties(properties);
    properties.push_back(GetPropertyAsObjectProperty("Length"));
    return static_cast<int>(properties.size());
}

std::string DonorFeature::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, "Length"))
        return FeatureVector::LengthText(m_length);
    return GeometryMonitor::GetPropertyAsString(name);
}

bool DonorFeature::SetPropertyFromString(const std::string& name, const std::string& value)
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

void DonorFeature::Serialize(CArchive& ar)
{
    // The points, stored first as children, where the feature puts them now.
    if (ar.IsStoring())
        Recalculate();
    GeometryMonitor::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_tail << m_head;
        ar.WriteObject(GetTailPoint());
        ar.WriteObject(GetHeadPoint());
        ar.WriteObject(GetDonorAtom());
        ar << m_length;
        return;
    }
    if (ar.GetObjectSchema() < 4)
        return;
    ar >> m_tail >> m_head;
    auto* tail = FeatureVector::Keep<PointFeature>(static_cast<Object*>(ar.ReadObject(&Object::runtimeClass)));
    auto* head = FeatureVector::Keep<PointFeature>(static_cast<Object*>(ar.ReadObject(&Object::runtimeClass)));
    auto* atom = FeatureVector::Keep<Atom>(static_cast<Object*>(ar.ReadObject(&Object::runtimeClass)));
    ar >> m_length;
    RegisterObjects(tail, head, atom);
}

void DonorFeature::PreProcess(bool storing)
{
    m_links = std::make_unique<Links>();
    if (storing)
        Recalculate();
    if (storing)
        *m_links = {GetTailPoint(), GetHeadPoint(), GetDonorAtom()};
}

void DonorFeature::PostProcess(bool storing)
{
    if (!storing && m_links != nullptr)
        RegisterObjects(FeatureVector::Keep<PointFeature>((*m_links)[0]), FeatureVector::Keep<PointFeature>((*m_links)[1]),
                        FeatureVector::Keep<Atom>((*m_links)[2]));
    m_links.reset();
}

void DonorFeature::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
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
        FeatureVector::WritePosition(ar, index, tailPositionKey, m_tail);
        FeatureVector::WritePosition(ar, index, headPositionKey, m_head);
        const char* const objectKeys[] = {tailKey, headKey, atomKey};
        for (size_t i = 0; i < 3; ++i) {
            PropertyStorageObject reference(m_links != nullptr ? (*m_links)[i] : nullptr);
            Storage::WriteProperty(ar, index, objectKeys[i], reference);
        }
        Storage::WriteProperty(ar, index, lengthKey, Storage::DoubleStorage, m_length);
    } else if (mode == modeValue && key == tailPositionKey) {
        FeatureVector::ReadPosition(ar, *storage, m_tail);
    } else if (mode == modeValue && key == headPositionKey) {
        FeatureVector::ReadPosition(ar, *storage, m_head);
    } else if (mode == modeValue && (key == tailKey || key == headKey || key == atomKey) && m_links != nullptr) {
        (*m_links)[key == tailKey ? 0 : key == headKey ? 1 : 2] = storage->GetObject();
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
