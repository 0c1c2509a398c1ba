#include "datamodel/monitors/AcceptorFeature.h"

#include "core/Matrix3x3.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/monitors/FeatureVector.h"
#include "datamodel/monitors/PointFeature.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/PropertyStorageObject.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"

#include <algorithm>
#include <cctype>

namespace Orlun_MolecularDataModel {

IMPLEMENT_FEATURE_CLASS_OWN_COPY(AcceptorFeature, GeometryMonitor)

namespace {

const char orientationKey[] = "AcceptorFeature Orientation";
const char tailPositionKey[] = "AcceptorFeature Tail Point3d";
const char headPositionKey[] = "AcceptorFeature Head Point3d";
const char tailKey[] = "AcceptorFeature Tail";
const char headKey[] = "AcceptorFeature Head";
const char atomKey[] = "AcceptorFeature Atom";
const char lengthKey[] = "AcceptorFeature Length";

const char* const orientationNames[] = {"Projection", "First Lone Pair", "Second Lone Pair", "Third Lone Pair"};

// The trigonal and tetrahedral sets of unit directions; the first of each
// points along the bond.
const Point3d trigonal[] = {Point3d(1, 0, 0), Point3d(-0.5, 0.866, 0), Point3d(-0.5, -0.866, 0)};
const Point3d tetrahedral[] = {Point3d(1, 0, 0), Point3d(-0.3338, 0.9426, 0), Point3d(-0.3338, -0.4713, 0.8164),
                               Point3d(-0.3338, -0.4713, -0.8164)};

// The turn that takes (1, 0, 0) against u, onto the bond towards neighbour 0.
Matrix3x3 TurnOntoBond(const Point3d& u)
{
    const double theta = Angle(u, Point3d(), Point3d(1, 0, 0));
    Point3d axis(0, 0, 1);
    if (theta > 0.00001 && theta < 179.99999)
        axis = CrossProduct(u, Point3d(1, 0, 0));
    Matrix3x3 turn;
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
    const Point3d along = -Normalize(u);
    Point3d reference;
    if (FindReference(atom, reference)) {
        Point3d side = reference - atom->GetXYZ();
        side -= along * side.Dot(along);
        if (side.Length() > 0.001) {
            side = -Normalize(side);
            const Point3d third = CrossProduct(along, side);
            return along * direction.GetX() + side * direction.GetY() + third * direction.GetZ();
        }
    }
    return direction * TurnOntoBond(u);
}

} // namespace

const Color AcceptorFeature::AcceptorColor(0, 255, 0, 0);

AcceptorFeature::AcceptorFeature(Object* parent, Atom* atom) : GeometryMonitor(parent)
{
    SetLabel("Acceptor");
    SetColor(AcceptorColor);
    auto* head = new PointFeature(this, OrdCollection());
    auto* tail = new PointFeature(this, OrdCollection());
    head->SetLabel(GetLabel() + "_head");
    tail->SetLabel(GetLabel() + "_tail");
    head->SetType("HBAcceptor_Head");
    tail->SetType("HBAcceptor_Tail");
    if (atom != nullptr && atom->GetNumAttached() > 0)
        GetHeadAndTailLocations(atom, m_head, m_tail);
    FeatureVector::PlaceFixed(head, m_head);
    FeatureVector::PlaceFixed(tail, m_tail);
    RegisterObjects(tail, head, atom);
}

AcceptorFeature::AcceptorFeature(Object* parent, PointFeature* tail, PointFeature* head) : GeometryMonitor(parent)
{
    SetLabel("Acceptor");
    if (tail != nullptr)
        tail->SetParent(this);
    if (head != nullptr)
        head->SetParent(this);
    if (tail != nullptr && head != nullptr)
        m_length = Distance(tail->GetXYZ(), head->GetXYZ());
    if (head != nullptr)
        head->SetType("HBAcceptor_Head");
    if (tail != nullptr)
        tail->SetType("HBAcceptor_Tail");
    SetColor(AcceptorColor);
    RegisterObjects(tail, head, nullptr);
}

AcceptorFeature::AcceptorFeature(const AcceptorFeature& other)
    : GeometryMonitor(other), QueryFeature(other), m_length(other.m_length), m_tailPoint(other.m_tailPoint),
      m_headPoint(other.m_headPoint), m_atom(other.m_atom), m_head(other.m_head), m_tail(other.m_tail),
      m_orientation(other.m_orientation)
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

bool AcceptorFeature::ShallowCopyOK() const
{
    const TreeNode* root = GetCopyRoot();
    return root == nullptr || root == this || HasAncestor(root);
}

void AcceptorFeature::DeepenShallowCopy()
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

bool AcceptorFeature::CanCreate(const OrdCollection& selection)
{
    if (selection.GetSize() != 1)
        return false;
    const Object* object = selection.GetAt(0);
    return object != nullptr && object->IsA(Atom::classType) && static_cast<const Atom*>(object)->IsHBondAcceptor();
}

void AcceptorFeature::RegisterObjects(PointFeature* tail, PointFeature* head, Atom* atom)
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

Atom* AcceptorFeature::GetAcceptorAtom() const
{
    return FeatureVector::Resolve<Atom>(m_atom);
}

PointFeature* AcceptorFeature::GetHeadPoint() const
{
    return FeatureVector::Resolve<PointFeature>(m_headPoint);
}

PointFeature* AcceptorFeature::GetTailPoint() const
{
    return FeatureVector::Resolve<PointFeature>(m_tailPoint);
}

Point3d AcceptorFeature::GetHead() const
{
    Recalculate();
    return m_head;
}

Point3d AcceptorFeature::GetTail() const
{
    Recalculate();
    return m_tail;
}

double AcceptorFeature::GetLength() const
{
    return m_length;
}

void AcceptorFeature::SetLength(double length)
{
    m_length = length;
    MarkStale();
}

AcceptorFeature::Orientation AcceptorFeature::GetOrientation() const
{
    return m_orientation;
}

void AcceptorFeature::SetOrientation(Orientation orientation)
{
    m_orientation = orientation >= Projection && orientation <= ThirdLonePair ? orientation : Projection;
    MarkStale();
}

const char* AcceptorFeature::OrientationName(int orientation)
{
    return orientationNames[orientation >= Projection && orientation <= ThirdLonePair ? orientation : Projection];
}

void AcceptorFeature::GetHeadAndTailLocations(const Atom* atom, Point3d& head, Point3d& tail)
{
    tail = atom->GetXYZ();
    Point3d h;
    const int neighbours = atom->GetNumAttached();
    const Point3d u = tail - atom->GetAttached(0)->GetXYZ();
    const int lonePairs = atom->GetNumLonePairs();
    const int steric = neighbours + lonePairs;
    const Orientation orientation = m_orientation;
    if (steric == 3) {
        if (orientation == FirstLonePair || orientation == SecondLonePair) {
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
            h = -Normalize(PlaceDirection(tetrahedral[0], u, atom));
        }
    } else if (steric == 4 && lonePairs == 2) {
        const Point3d un = Normalize(u);
        const Point3d wn = Normalize(tail - atom->GetAttached(1)->GetXYZ());
        const Point3d b = Normalize(-(un + wn));
        Matrix3x3 quarter;
        quarter.SetRotation(b, 90.0);
        const Point3d a = un * quarter;
        const Point3d c = wn * quarter;
        const double phi = Angle(a, Point3d(), c);
        const Point3d normal = CrossProduct(a, c);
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
            h = Normalize(lonePair1 + lonePair2);
        }
    } else if (steric == 4 && lonePairs == 1 && neighbours >= 3) {
        for (int i = 0; i < 3; ++i)
            h += Normalize(tail - atom->GetAttached(i)->GetXYZ());
        h = Normalize(h);
    }
    if (h.Length() < 0.001)
        h = h.Normal();
    head = tail + m_length * Normalize(h);
}

void AcceptorFeature::Calculate()
{
    Atom* atom = GetAcceptorAtom();
    PointFeature* tailPoint = GetTailPoint();
    PointFeature* headPoint = GetHeadPoint();
    if (atom != nullptr && atom->GetNumAttached() > 0) {
        GetHeadAndTailLocations(atom, m_head, m_tail);
        FeatureVector::PlaceFixed(tailPoint, m_tail);
        FeatureVector::PlaceFixed(headPoint, m_head);
    } else {
        FeatureVector::FollowFree(tailPoint, headPoint, m_length, m_tail, m_head);
    }
    Geometric::SetXYZ(m_head);
    SetNeedsRecalc(false);
}

Point3d AcceptorFeature::GetXYZ() const
{
    Recalculate();
    return Geometric::GetXYZ();
}

void AcceptorFeature::SetXYZ(const Point3d&) {}

Point3d AcceptorFeature::GetAnnotationXYZ() const
{
    return GetHead() + Point3d(0.0f, 0.0f, 0.4f);
}

bool AcceptorFeature::ShouldDeleteMonitor() const
{
    return false;
}

void AcceptorFeature::NormalDisplay(DisplayList3D& list)
{
    Recalculate();
    FeatureVector::DrawArrow(list, GetTail(), GetHead(), GetDrawColor(), GetOID());
}

ObjectProperty AcceptorFeature::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, "Length"))
        return FeatureVector::LengthProperty(m_length);
    if (EqualsNoCase(name, "Orientation")) {
        ObjectProperty property("Orientation", std::string(OrientationName(m_orientation)),
                                ObjectProperty::Readable | ObjectProperty::Writable, ObjectProperty::ChoiceProperty);
        property.SetAllValues(std::vector<std::string>(std::begin(orientationNames), std::end(orientationNames)));
        return property;
    }
    return GeometryMonitor::GetPropertyAsObjectProperty(name);
}

int AcceptorFeature::GetProperties(ObjectProperty::Array& properties) const
{
    GeometryMonitor::GetProperties(properties);
    properties.push_back(GetPropertyAsObjectProperty("Length"));
    properties.push_back(GetPropertyAsObjectProperty("Orientation"));
    return static_cast<int>(properties.size());
}

std::string AcceptorFeature::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, "Length"))
        return FeatureVector::LengthText(m_length);
    if (EqualsNoCase(name, "Orientation"))
        return OrientationName(m_orientation);
    return GeometryMonitor::GetPropertyAsString(name);
}

bool AcceptorFeature::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (EqualsNoCase(name, "Length")) {
        double length = 0.0;
        if (!FeatureVector::ScanLength(value, length))
            return false;
        SetLength(length);
        return true;
    }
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
        SetOrientation(orientation);
        return true;
    }
    return GeometryMonitor::SetPropertyFromString(name, value);
}

void AcceptorFeature::Serialize(CArchive& ar)
{
    // The points, stored first as children, where the feature puts them now.
    if (ar.IsStoring())
        Recalculate();
    GeometryMonitor::Serialize(ar);
    if (ar.IsStoring()) {
        ar << static_cast<int32_t>(m_orientation) << m_tail << m_head;
        ar.WriteObject(GetTailPoint());
        ar.WriteObject(GetHeadPoint());
        ar.WriteObject(GetAcceptorAtom());
        ar << m_length;
        return;
    }
    int32_t orientation = 0;
    ar >> orientation;
    SetOrientation(static_cast<Orientation>(orientation));
    if (ar.GetObjectSchema() < 4)
        return;
    ar >> m_tail >> m_head;
    auto* tail = FeatureVector::Keep<PointFeature>(static_cast<Object*>(ar.ReadObject(&Object::runtimeClass)));
    auto* head = FeatureVector::Keep<PointFeature>(static_cast<Object*>(ar.ReadObject(&Object::runtimeClass)));
    auto* atom = FeatureVector::Keep<Atom>(static_cast<Object*>(ar.ReadObject(&Object::runtimeClass)));
    ar >> m_length;
    RegisterObjects(tail, head, atom);
}

void AcceptorFeature::PreProcess(bool storing)
{
    m_links = std::make_unique<Links>();
    if (storing)
        Recalculate();
    if (storing)
        *m_links = {GetTailPoint(), GetHeadPoint(), GetAcceptorAtom()};
}

void AcceptorFeature::PostProcess(bool storing)
{
    if (!storing && m_links != nullptr)
        RegisterObjects(FeatureVector::Keep<PointFeature>((*m_links)[0]), FeatureVector::Keep<PointFeature>((*m_links)[1]),
                        FeatureVector::Keep<Atom>((*m_links)[2]));
    m_links.reset();
}

void AcceptorFeature::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                             Storage* storage)
{
    if (mode == modeCount) {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        index += 7;
    } else if (mode == modeBefore) {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        PreProcess(ar.IsStoring());
    } else if (mode == modeValue && ar.IsStoring()) {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        Storage::WriteProperty(ar, index, orientationKey, Storage::IntStorage, static_cast<int32_t>(m_orientation));
        FeatureVector::WritePosition(ar, index, tailPositionKey, m_tail);
        FeatureVector::WritePosition(ar, index, headPositionKey, m_head);
        const char* const objectKeys[] = {tailKey, headKey, atomKey};
        for (size_t i = 0; i < 3; ++i) {
            PropertyStorageObject reference(m_links != nullptr ? (*m_links)[i] : nullptr);
            Storage::WriteProperty(ar, index, objectKeys[i], reference);
        }
        Storage::WriteProperty(ar, index, lengthKey, Storage::DoubleStorage, m_length);
    } else if (mode == modeValue && key == orientationKey) {
        SetOrientation(static_cast<Orientation>(storage->GetNumber<int32_t>()));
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
