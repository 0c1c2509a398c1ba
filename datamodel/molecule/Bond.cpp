/*
 * Joins two Bondable ends: every constructor that is given ends adds the bond to both ends' bond
 * arrays, and the destructor takes it out again unless the bond is loading. SetType derives the
 * numeric order from the type through OrderOfType, notifies listeners, then has each atom end
 * perceive its hybridization again. Periodic lattice offsets live in one side table keyed by bond
 * pointer, and flagOffset marks which bonds have an entry. Reading goes either through ReadLegacy
 * for the binary layout or key by key through GetSetObjectProperties, and PostProcess and
 * CheckLoadedAtoms must run after a keyed read so that the order and the two-way links agree.
 */
#include "datamodel/molecule/Bond.h"

#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Bondable.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/PropertyStorageObject.h"
#include "datamodel/objects/SetCollection.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <string_view>
#include <unordered_map>

namespace Orlun_MolecularDataModel {

// Property keys are compared as views: lengths first, in which most of the
// keys that a read tries differ.
using namespace std::string_view_literals;

IMPLEMENT_MODEL_CLASS_OWN_COPY(Bond, Geometric)

namespace {

// Both sizes are passed to each SetCollection that SetLength builds to gather one side of the
// bond.
constexpr int fragmentHashSize = 47;
constexpr int fragmentBlockSize = 50;
// Bounds of a length set by text.
constexpr double maxLength = 100000.0;

// GetOrderName returns the first entry whose type matches, and SetType(string) uses the first
// entry whose name matches without regard to case.
struct TypeName {
    const char* name;
    Bond::BondType type;
};

// The names SetType accepts, in the order they are tried.
constexpr TypeName typeNames[] = {
    {"Ionic", Bond::Ionic},
    {"Single", Bond::Single},
    {"Partial double", Bond::PartialDouble},
    {"Aromatic", Bond::Aromatic},
    {"Double", Bond::Double},
    {"Partial Triple", Bond::PartialTriple},
    {"Triple", Bond::Triple},
    {"Quadruple", Bond::Quadruple},
    {"Pi", Bond::Pi},
    {"Dative", Bond::Dative},
    {"Dative double", Bond::DativeDouble},
    {"Dative triple", Bond::DativeTriple},
    {"Dative quadruple", Bond::DativeQuadruple},
};

// Every type value from Dative to DativeQuadruple, both included, counts as dative.
bool IsDative(int type)
{
    return type >= Bond::Dative && type <= Bond::DativeQuadruple;
}

// The lattice offsets of the periodic bonds: few bonds have one, so it is kept
// out of the bond. The table exists while it has entries.
std::unordered_map<const Bond*, LatticeOffset>* latticeOffsets = nullptr;

// Only ends that are atoms are perceived again; null ends and other Bondable kinds are skipped.
void PerceiveHybridization(Bondable* object)
{
    if (object == nullptr || !object->IsA(Atom::classType))
        return;
    auto* atom = static_cast<Atom*>(object);
    atom->SetHybridization(atom->PerceiveHybridization());
}

} // namespace

// Both ends stay null; a bond read from an archive gets them in ReadLegacy or
// GetSetObjectProperties.
Bond::Bond() = default;

Bond::Bond(Object* parent) : Geometric(parent), m_bondEventMask(AncestorTreeMask(classType)) {}

// Both ends must be non-null, because CommonParent and Attach dereference them. The offset is set
// before Attach, so the listeners that SetType notifies already see a periodic bond.
Bond::Bond(Bondable* atom1, Bondable* atom2, LatticeOffset offset, BondType type)
    : Geometric(CommonParent(atom1, atom2)), m_atom1(atom1), m_atom2(atom2),
      m_bondEventMask(AncestorTreeMask(classType))
{
    SetLatticeOffset(offset);
    Attach(type);
}

Bond::Bond(Bondable* atom1, Bondable* atom2, BondType type)
    : Geometric(CommonParent(atom1, atom2)), m_atom1(atom1), m_atom2(atom2),
      m_bondEventMask(AncestorTreeMask(classType))
{
    Attach(type);
}

// Takes the given parent instead of the common ancestor of the ends, and has no lattice offset.
Bond::Bond(Object* parent, Bondable* atom1, Bondable* atom2, BondType type)
    : Geometric(parent), m_atom1(atom1), m_atom2(atom2), m_bondEventMask(AncestorTreeMask(classType))
{
    Attach(type);
}

// Only the in-ring flag is copied. SetLattice Offset gives the copy its own table entry and sets
// flagOffset again, and flagOrderStored is dropped. The ends still point at the original atoms,
// and neither lists the copy until DeepenShallowCopy runs.
Bond::Bond(const Bond& other)
    : Geometric(other), m_type(other.m_type), m_wedge(other.m_wedge),
      m_flags(static_cast<uint8_t>(other.m_flags & flagInRing)), m_atom1(other.m_atom1), m_atom2(other.m_atom2),
      m_order(other.m_order)
{
    SetLatticeOffset(other.GetLatticeOffset());
}

// While loading the ends are not told: modeDropLinks may already have nulled them. Setting a
// non-periodic offset removes this bond's table entry and deletes the table when it becomes empty.
Bond::~Bond()
{
    if (!IsLoading()) {
        if (m_atom1 != nullptr)
            m_atom1->RemoveBond(this);
        if (m_atom2 != nullptr)
            m_atom2->RemoveBond(this);
    }
    SetLatticeOffset(LatticeOffset());
}

Object* Bond::CommonParent(Bondable* atom1, Bondable* atom2)
{
    return atom1->FindCommonAncestor(atom2);
}

// Both ends list the bond before SetType runs, so the hybridization perceived there already counts
// this bond.
void Bond::Attach(BondType type)
{
    Object::SetDisplayStyle(1);
    m_atom1->AddBond(this);
    m_atom2->AddBond(this);
    SetType(type);
}

// The first periodic bond allocates the table, and resetting the last one deletes it and nulls the
// pointer. GetLatticeOffset may only read the table when flagOffset is set. A non-periodic offset
// on a bond without the flag changes nothing.
void Bond::SetLatticeOffset(const LatticeOffset& offset)
{
    if (offset.IsPeriodic()) {
        if (latticeOffsets == nullptr)
            latticeOffsets = new std::unordered_map<const Bond*, LatticeOffset>;
        (*latticeOffsets)[this] = offset;
        m_flags |= flagOffset;
    } else if (m_flags & flagOffset) {
        latticeOffsets->erase(this);
        if (latticeOffsets->empty()) {
            delete latticeOffsets;
            latticeOffsets = nullptr;
        }
        m_flags &= static_cast<uint8_t>(~flagOffset);
    }
}

// When a copy root is set, a bond with itself or either end outside the root's subtree gives null
// and is not copied. With no copy root every bond is copied.
Base* Bond::ShallowCopy() const
{
    // A copied subtree never holds a bond to an atom outside it.
    const TreeNode* root = GetCopyRoot();
    auto within = [root](const TreeNode* node) { return node != nullptr && (node == root || node->HasAncestor(root)); };
    if (root != nullptr && !(within(this) && within(m_atom1) && within(m_atom2)))
        return nullptr;
    return new Bond(*this);
}

// Example of the insert position: the original end lists bonds b0, b1 and b2, and this bond is the
// copy of b2. If b0 has a copy touching the same copied end and b1 has no copy, place is 1, and
// this bond is inserted at index 1.
void Bond::DeepenShallowCopy()
{
    Geometric::DeepenShallowCopy();
    Bondable* const originals[2] = {m_atom1, m_atom2};
    Bondable* copies[2] = {nullptr, nullptr};
    for (int end = 0; end < 2; ++end)
        if (originals[end] != nullptr)
            copies[end] = static_cast<Bondable*>(originals[end]->Copy());
    m_atom1 = copies[0];
    m_atom2 = copies[1];
    // Each copy takes the place its original holds in the original atom's array
    // among the bonds copied so far, so the copied atoms keep their bond order.
    for (int end = 0; end < 2; ++end) {
        const Bondable* original = originals[end];
        Bondable* copy = copies[end];
        if (copy == nullptr)
            continue;
        int place = 0;
        for (int i = 0; i < original->GetNumBonds(); ++i) {
            const auto* copied = static_cast<const Bond*>(FindCopy(original->GetBond(i)));
            if (copied == this)
                break;
            if (copied != nullptr && (copied->m_atom1 == copy || copied->m_atom2 == copy))
                ++place;
        }
        copy->InsertBond(this, place);
    }
}

// For the bond's own class only the low eight bits of code are kept; every other class goes to
// Geometric.
void Bond::SetEventMask(unsigned classType, unsigned short code)
{
    if (classType == Bond::classType)
        m_bondEventMask = static_cast<uint8_t>(m_bondEventMask | (code & 0xFF));
    else
        Geometric::SetEventMask(classType, code);
}

void Bond::UnsetEventMask(unsigned classType, unsigned short code)
{
    if (classType == Bond::classType)
        m_bondEventMask = static_cast<uint8_t>(m_bondEventMask & ~code);
    else
        Geometric::UnsetEventMask(classType, code);
}

// Clears the bond's own mask and the masks held by the base class.
void Bond::ClearEventMask()
{
    m_bondEventMask = 0;
    Geometric::ClearEventMask();
}

// The bond's own visibility is not consulted: the bond is visible exactly when both ends exist and
// are visible.
bool Bond::IsVisible() const
{
    return m_atom1 != nullptr && m_atom2 != nullptr && m_atom1->IsVisible() && m_atom2->IsVisible();
}

// A label set on the bond wins. Otherwise, with both ends under the same nearest non-atom ancestor
// the label reads "C1 - C2". With different ancestors it reads "A:C1 - B:C2", and a missing
// ancestor gives an empty group part.
std::string Bond::GetLabel() const
{
    std::string label = Object::GetLabel();
    if (!label.empty() || m_atom1 == nullptr || m_atom2 == nullptr)
        return label;
    const FilterType notAtom(Atom::classType, Filter::exclude);
    const Object* group1 = m_atom1->FindAncestor(notAtom);
    const Object* group2 = m_atom2->FindAncestor(notAtom);
    if (group1 == group2)
        return m_atom1->GetLabel() + " - " + m_atom2->GetLabel();
    auto labelOf = [](const Object* object) { return object != nullptr ? object->GetLabel() : std::string(); };
    return labelOf(group1) + ":" + m_atom1->GetLabel() + " - " + labelOf(group2) + ":" + m_atom2->GetLabel();
}

// Style 6 on either end wins; otherwise the lower style is used, so ends with styles 3 and 4 give
// 3.
int Bond::GetDisplayStyle() const
{
    if (m_atom1 == nullptr || m_atom2 == nullptr)
        return Object::GetDisplayStyle();
    const int style1 = m_atom1->GetDisplayStyle();
    const int style2 = m_atom2->GetDisplayStyle();
    if (style1 == 6 || style2 == 6)
        return 6;
    return std::min(style1, style2);
}

// Order is read-only and derived; Type offers five choices, and Length can be read and written.
ObjectProperty Bond::GetPropertyAsObjectProperty(const std::string& name) const
{
    const int readWrite = ObjectProperty::Readable | ObjectProperty::Writable;
    if (EqualsNoCase(name, "Order"))
        return ObjectProperty("Order", GetPropertyAsString("Order"), ObjectProperty::Readable,
                              ObjectProperty::PlainProperty);
    if (EqualsNoCase(name, "Type")) {
        ObjectProperty type("Type", GetOrderName(), readWrite, ObjectProperty::ChoiceProperty);
        type.SetAllValues({"Single", "Partial double", "Aromatic", "Double", "Triple"});
        return type;
    }
    if (EqualsNoCase(name, "Length"))
        return ObjectProperty("Length", GetPropertyAsString("Length"), readWrite, ObjectProperty::PlainProperty);
    return Object::GetPropertyAsObjectProperty(name);
}

// Appends Order, Type and Length after the base properties and returns the total count.
int Bond::GetProperties(ObjectProperty::Array& properties) const
{
    Object::GetProperties(properties);
    for (const char* name : {"Order", "Type", "Length"})
        properties.push_back(GetPropertyAsObjectProperty(name));
    return static_cast<int>(properties.size());
}

std::string Bond::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, "Order"))
        return NumberText::Format("%.2f", GetOrder());
    if (EqualsNoCase(name, "Type"))
        return GetOrderName();
    if (EqualsNoCase(name, "Length"))
        return NumberText::Format("%.3f", GetLength());
    // Reports "E/Z" only for orders strictly between 1 and 2.5, for example aromatic 1.5 or double
    // 2, and never for single 1 or 2.5.
    if (EqualsNoCase(name, "Stereochemistry")) {
        const double order = GetOrder();
        return order > 1.0 && order < 2.5 ? "E/Z" : "";
    }
    return Object::GetPropertyAsString(name);
}

// An empty name, Order and Stereochemistry are refused. A length must scan as exactly one real in
// the range (0, maxLength].
bool Bond::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (name.empty() || EqualsNoCase(name, "Order") || EqualsNoCase(name, "Stereochemistry"))
        return false;
    if (EqualsNoCase(name, "Type"))
        return SetType(value);
    if (EqualsNoCase(name, "Length")) {
        double length = 0.0;
        if (ObjectProperty::ScanReals(value, &length, 1) != 1 || !(length > 0.0 && length <= maxLength))
            return false;
        SetLength(length);
        return true;
    }
    return Object::SetPropertyFromString(name, value);
}

Point3d Bond::GetXYZ() const
{
    return GetMidPoint();
}

Point3d Bond::CalculateCenter() const
{
    return GetMidPoint();
}

// Offsets the midpoint at right angles to the bond by the display size plus 0.1.
Point3d Bond::GetAnnotationXYZ() const
{
    if (m_atom1 == nullptr || m_atom2 == nullptr)
        return GetMidPoint();
    const Point3d across = (m_atom1->GetXYZ() - m_atom2->GetXYZ()).Normal();
    return GetMidPoint() + across * GetDisplaySize() + across * 0.1;
}

Bondable* Bond::GetAtom1() const
{
    return m_atom1;
}

Bondable* Bond::GetAtom2() const
{
    return m_atom2;
}

void Bond::GetAtoms(Bondable*& atom1, Bondable*& atom2) const
{
    atom1 = m_atom1;
    atom2 = m_atom2;
}

// Gives the origin when either end is missing.
Point3d Bond::GetMidPoint() const
{
    if (m_atom1 == nullptr || m_atom2 == nullptr)
        return Point3d::origin;
    return m_atom1->GetXYZ().MidPoint(m_atom2->GetXYZ());
}

LatticeOffset Bond::GetLatticeOffset() const
{
    return (m_flags & flagOffset) ? latticeOffsets->at(this) : LatticeOffset();
}

// A dative bond counts one more toward atom1 and one less toward any other atom: a dative bond of
// order 1 gives 2 to atom1 and 0 to atom2.
double Bond::GetValenceContribution(const Bondable* atom) const
{
    const double order = GetOrder();
    if (!IsDative(m_type))
        return order;
    return atom == m_atom1 ? order + 1.0 : order - 1.0;
}

Bond::BondType Bond::GetType() const
{
    return static_cast<BondType>(m_type);
}

// An unknown name returns false and leaves the type as it was.
bool Bond::SetType(const std::string& name)
{
    for (const TypeName& entry : typeNames) {
        if (EqualsNoCase(name, entry.name)) {
            SetType(entry.type);
            return true;
        }
    }
    return false;
}

// Types without a case, such as Pi, return keep, so they hold their current order.
float Bond::OrderOfType(int type, float keep)
{
    switch (type) {
    case Ionic:
        return 0.0f;
    case Single:
    case Dative:
        return 1.0f;
    case PartialDouble:
    case Aromatic:
        return 1.5f;
    case Double:
    case DativeDouble:
        return 2.0f;
    case PartialTriple:
        return 2.5f;
    case Triple:
    case DativeTriple:
        return 3.0f;
    case Quadruple:
    case DativeQuadruple:
        return 4.0f;
    default:
        return keep;
    }
}

// The OID is read before notifying because listeners may delete the bond. Looking it up again
// afterwards tells whether this object still exists before its ends are touched.
void Bond::SetType(BondType type)
{
    m_type = static_cast<uint8_t>(type);
    m_order = OrderOfType(m_type, m_order);
    const uint32_t oid = GetOID();
    DoNotify(Object::classType, Object::eventPropertySet);
    DoNotify(Bond::classType, eventTypeChanged);
    // Listeners may have deleted the bond.
    if (Base::GetObject(oid) != this)
        return;
    PerceiveHybridization(m_atom1);
    PerceiveHybridization(m_atom2);
}

double Bond::GetOrder() const
{
    return m_order;
}

// All dative types share one name; a type value found neither in the dative range nor in the table
// gives "Unknown".
std::string Bond::GetOrderName() const
{
    if (IsDative(m_type))
        return "Dative";
    for (const TypeName& entry : typeNames)
        if (entry.type == m_type)
            return entry.name;
    return "Unknown";
}

// Changes only the order and leaves the type as it is; GetSetObjectProperties then stores this
// order because it differs from the one derived from the type.
void Bond::SetOrder(double order)
{
    m_order = static_cast<float>(order);
}

Bond::WedgeType Bond::GetWedge() const
{
    return static_cast<WedgeType>(m_wedge);
}

void Bond::SetWedge(WedgeType wedge)
{
    m_wedge = static_cast<uint8_t>(wedge);
}

double Bond::GetLength() const
{
    if (m_atom1 == nullptr || m_atom2 == nullptr)
        return 0.0;
    return Distance(m_atom1->GetXYZ(), m_atom2->GetXYZ());
}

// Each end's fragment is gathered without crossing the bond, because the stop sets hold the other
// end. When both fragments are equal the bond lies in a ring, and only atom1 moves along the bond.
// Otherwise the whole of atom2's side moves by the shift that takes atom2 to its new place.
void Bond::SetLength(double length)
{
    if (m_atom1 == nullptr || m_atom2 == nullptr)
        return;
    const Point3d p1 = m_atom1->GetXYZ();
    const Point3d p2 = m_atom2->GetXYZ();
    SetCollection stop1(fragmentHashSize, fragmentBlockSize);
    SetCollection stop2(fragmentHashSize, fragmentBlockSize);
    stop1.Add(m_atom2);
    stop2.Add(m_atom1);
    SetCollection side1(fragmentHashSize, fragmentBlockSize);
    SetCollection side2(fragmentHashSize, fragmentBlockSize);
    SetCollection bonds1(fragmentHashSize, fragmentBlockSize);
    SetCollection bonds2(fragmentHashSize, fragmentBlockSize);
    m_atom1->GetFragment(&side1, &bonds1, &stop1, nullptr, true);
    m_atom2->GetFragment(&side2, &bonds2, &stop2, nullptr, true);
    if (side1 == side2) {
        // The bond closes a cycle: the sides cannot be told apart.
        m_atom1->SetXYZ(p2 + ChangeLength(p1 - p2, length));
        return;
    }
    const Point3d shift = p1 + ChangeLength(p2 - p1, length) - p2;
    // atom1 is taken out of side2 so that the moving end's partner never moves.
    side2.Remove(m_atom1);
    // Moving raises events whose listeners may delete objects: those are skipped.
    side2.SetValidate(true);
    for (POSITION pos = side2.GetStartPosition(); pos != nullptr;)
        if (Object* object = side2.GetNext(pos))
            static_cast<Geometric*>(object)->SetXYZ(static_cast<Geometric*>(object)->GetXYZ() + shift);
}

// The ends in stored order must carry the same offset; the ends in reversed order must carry the
// opposite offset.
bool Bond::FindBond(const Bondable* a, const Bondable* b, LatticeOffset offset) const
{
    const LatticeOffset own = GetLatticeOffset();
    return (a == m_atom1 && b == m_atom2 && own.IsSame(offset)) ||
           (b == m_atom1 && a == m_atom2 && own.IsOpposite(offset));
}

bool Bond::FindBond(const Bondable* a, const Bondable* b) const
{
    return (a == m_atom1 && b == m_atom2) || (b == m_atom1 && a == m_atom2);
}

bool Bond::IsTerminal() const
{
    return (m_atom1 != nullptr && m_atom1->IsTerminal()) || (m_atom2 != nullptr && m_atom2->IsTerminal());
}

bool Bond::IsInRing() const
{
    return (m_flags & flagInRing) != 0;
}

void Bond::SetIsInRing(bool inRing)
{
    m_flags = static_cast<uint8_t>(inRing ? m_flags | flagInRing : m_flags & ~flagInRing);
}

bool Bond::IsPeriodic() const
{
    return (m_flags & flagOffset) != 0;
}

// The size comes from atom1 alone: its stick radius for styles 2, 3 and 7 to 10, its scaled van
// der Waals radius for style 4, and 0 for any other style.
float Bond::GetDisplaySize() const
{
    if (m_atom1 == nullptr || !m_atom1->IsA(Atom::classType))
        return 0.0f;
    const auto* atom = static_cast<const Atom*>(m_atom1);
    switch (GetDisplayStyle()) {
    case 2:
    case 3:
    case 7:
    case 8:
    case 9:
    case 10:
        return atom->GetStickRadius();
    case 4:
        return atom->GetVDWRadius() * atom->GetCPKScale();
    default:
        return 0.0f;
    }
}

// The bond is clipped only when both ends are clipped, and it is set only when that state changes.
void Bond::UpdateClipped()
{
    if (m_atom1 == nullptr || m_atom2 == nullptr)
        return;
    const bool clipped = m_atom1->IsClipped() && m_atom2->IsClipped();
    if (clipped != IsClipped())
        SetClipped(clipped);
}

// Storing writes the offset, both ends, the type, the wedge, the order and a ring byte. Either
// direction ends by updating the clipped state.
void Bond::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        Object::Serialize(ar);
        LatticeOffset offset = GetLatticeOffset();
        offset.Serialize(ar);
        ar.WriteObject(m_atom1);
        ar.WriteObject(m_atom2);
        ar << static_cast<int32_t>(m_type) << static_cast<int32_t>(m_wedge) << m_order
           << static_cast<uint8_t>(IsInRing() ? 1 : 0);
    } else {
        ReadLegacy(ar);
    }
    UpdateClipped();
}

// Rejects missing ends, identical ends and ends without room for another bond. Archives with a
// schema below 2 carry one more int32, which is read and dropped.
void Bond::ReadLegacy(CArchive& ar)
{
    // Only a new bond is read.
    if (m_atom1 != nullptr || m_atom2 != nullptr)
        ar.ThrowArchiveException(CArchiveException::badIndex);
    Object::Serialize(ar);
    LatticeOffset offset;
    offset.Serialize(ar);
    auto* atom1 = static_cast<Bondable*>(ar.ReadObject(&Bondable::runtimeClass));
    auto* atom2 = static_cast<Bondable*>(ar.ReadObject(&Bondable::runtimeClass));
    int32_t type = 0;
    int32_t wedge = 0;
    float order = 1.0f;
    uint8_t inRing = 0;
    ar >> type >> wedge >> order >> inRing;
    if (ar.GetObjectSchema() < 2) {
        int32_t unused = 0;
        ar >> unused;
    }
    if (atom1 == nullptr || atom2 == nullptr || atom1 == atom2 || !atom1->HasRoomForBond() ||
        !atom2->HasRoomForBond())
        ar.ThrowArchiveException(CArchiveException::badIndex);
    SetLatticeOffset(offset);
    m_type = static_cast<uint8_t>(type);
    m_wedge = static_cast<uint8_t>(wedge);
    m_order = order;
    SetIsInRing(inRing != 0);
    // The bond joins its atoms now, so that the links always hold both ways
    // (whatever part of the read fails later deletes consistent objects); the
    // atoms check after the read that they listed it.
    m_atom1 = atom1;
    m_atom2 = atom2;
    atom1->AddBond(this);
    atom2->AddBond(this);
}

// modeCount adds the seven keys written below: Atom1, Atom2, BondType, WedgeType, BondInRing,
// BondOrder and LatticeOffset.
void Bond::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key, Storage* storage)
{
    if (mode == modeCount) {
        Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
        index += 7;
        return;
    }
    if (mode == modeValue && ar.IsStoring()) {
        Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
        PropertyStorageObject atom1(m_atom1);
        Storage::WriteProperty(ar, index, "Atom1", atom1);
        PropertyStorageObject atom2(m_atom2);
        Storage::WriteProperty(ar, index, "Atom2", atom2);
        Storage::WriteProperty(ar, index, "BondType", Storage::IntStorage, static_cast<int32_t>(m_type));
        Storage::WriteProperty(ar, index, "WedgeType", Storage::IntStorage, static_cast<int32_t>(m_wedge));
        Storage::WriteProperty(ar, index, "BondInRing", Storage::BoolStorage, IsInRing());
        // Every bond of an archive stores the same keys: the order and the
        // offset are arrays, empty when the type gives the order and for the
        // home cell.
        const bool ownOrder = m_order != OrderOfType(m_type, 1.0f);
        const int order = Storage::WriteArrayProperty(ar, index, "BondOrder", ownOrder ? 1 : 0);
        if (ownOrder)
            Storage::WriteElement(ar, order, Storage::FloatStorage, m_order);
        const LatticeOffset offset = GetLatticeOffset();
        const int cells = Storage::WriteArrayProperty(ar, index, "LatticeOffset", IsPeriodic() ? 3 : 0);
        for (int axis = 0; axis < 3 && IsPeriodic(); ++axis)
            Storage::WriteElement(ar, cells, Storage::IntStorage, static_cast<int32_t>(offset.GetAt(axis)));
        return;
    }
    // Ends read here are not added to the atoms' arrays; modeReadComplete checks that the atoms
    // list the bond. BondOrder must be element 0, and LatticeOffset takes one element per axis,
    // from 0 to 2.
    if (mode == modeValue) {
        if (key == "Atom1"sv) {
            m_atom1 = storage->GetObjectAs<Bondable>();
        } else if (key == "Atom2"sv) {
            m_atom2 = storage->GetObjectAs<Bondable>();
        } else if (key == "BondType"sv) {
            m_type = static_cast<uint8_t>(storage->GetNumber<int32_t>());
        } else if (key == "WedgeType"sv) {
            m_wedge = static_cast<uint8_t>(storage->GetNumber<int32_t>());
        } else if (key == "BondInRing"sv) {
            SetIsInRing(storage->GetNumber<bool>());
        } else if (key == "BondOrder"sv) {
            if (index != 0)
                ar.ThrowArchiveException(CArchiveException::badIndex);
            m_order = storage->GetNumber<float>();
            m_flags |= flagOrderStored;
        } else if (key == "LatticeOffset"sv) {
            if (index < 0 || index > 2)
                ar.ThrowArchiveException(CArchiveException::badIndex);
            LatticeOffset offset = GetLatticeOffset();
            offset.SetAt(index, storage->GetNumber<int32_t>());
            SetLatticeOffset(offset);
        } else {
            Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
        }
        return;
    }
    Geometric::GetSetObjectProperties(ar, mode, index, key, storage);
    switch (mode) {
    // Runs after the keyed reads or writes, so that a read order can be checked against
    // flagOrderStored.
    case modeAfter:
        PostProcess(ar.IsStoring());
        break;
    case modeDropLinks:
        // The atoms are deleted on their own.
        m_atom1 = nullptr;
        m_atom2 = nullptr;
        break;
    // Checks the links once every object of the archive has been read.
    case modeReadComplete:
        CheckLoadedAtoms(ar);
        break;
    default:
        break;
    }
}

// After a read without a stored order, the order comes from the type, and types OrderOfType does
// not know keep the order already held. The flag is cleared so that it cannot affect a later read.
void Bond::PostProcess(bool storing)
{
    if (!storing) {
        if (!(m_flags & flagOrderStored))
            m_order = OrderOfType(m_type, m_order);
        m_flags &= static_cast<uint8_t>(~flagOrderStored);
    }
    UpdateClipped();
}

// Throws when an end is missing, when both ends are the same object, or when either end lists this
// bond other than exactly once.
void Bond::CheckLoadedAtoms(CArchive& ar) const
{
    auto listsOnce = [this](const Bondable* atom) {
        return std::count(atom->m_bonds, atom->m_bonds + atom->m_numBonds, this) == 1;
    };
    if (m_atom1 == nullptr || m_atom2 == nullptr || m_atom1 == m_atom2 || !listsOnce(m_atom1) || !listsOnce(m_atom2))
        ar.ThrowArchiveException(CArchiveException::badIndex);
}

} // namespace Orlun_MolecularDataModel
