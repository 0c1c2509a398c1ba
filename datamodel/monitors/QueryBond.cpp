/*
 * Marks a query bond with the bond types it may have and draws that mark as four wire rings spaced
 * along the line between its two watched objects. Each constructor registers for move events on
 * the two ends, so the mark is redrawn in place when they move. Position is derived, never stored:
 * GetXYZ and GetMidPoint recalculate, and Calculate puts the point halfway between the two items.
 * The type list is one shared text that is checked by SetList, exposed as the "List" property, and
 * written both in the archive form and in the keyed property form.
 */
#include "datamodel/monitors/QueryBond.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/PropertyStorageString.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"

#include <algorithm>

namespace Orlun_MolecularDataModel {

// The feature form of the class frame: IsA also answers true for QueryFeature's type, and
// ShallowCopy is written below, not made by the macro.
IMPLEMENT_FEATURE_CLASS_OWN_COPY(QueryBond, GeometryMonitor)

namespace {

// Key under which the list is written and read in the keyed property form.
const char listKey[] = "QueryBond Bond Type";
const char* const bondTypeWords[] = {"Single", "double", "Aromatic", "Triple", "Any"};
constexpr int ringSegments = 10;

// Matches any case, so "single", "DOUBLE" and "aromatic" are all accepted; nothing outside the
// five words is.
bool IsBondTypeWord(const std::string& word)
{
    return std::any_of(std::begin(bondTypeWords), std::end(bondTypeWords),
                       [&word](const char* known) { return Object::EqualsNoCase(word, known); });
}

} // namespace

QueryBond::QueryBond(Bond* bond) : GeometryMonitor(bond)
{
    SetDisplayStyle(1);
    if (bond != nullptr)
        Watch(bond->GetAtom1(), bond->GetAtom2());
}

QueryBond::QueryBond(Bond* parent, Geometric* a, Geometric* b, const std::string& list)
    : GeometryMonitor(parent), m_list(list)
{
    SetDisplayStyle(1);
    Watch(a, b);
}

QueryBond::QueryBond(Bond* parent, Bond* source, const std::string& list) : GeometryMonitor(parent), m_list(list)
{
    SetDisplayStyle(1);
    SetLabel("QueryBond");
    if (source != nullptr)
        Watch(source->GetAtom1(), source->GetAtom2());
}

// Only moves are followed, and only from objects of Geometric's type within each end's tree.
void QueryBond::Watch(Object* a, Object* b)
{
    RegisterTreeEvent(a, Geometric::classType, eventMoved, false, nullptr);
    RegisterTreeEvent(b, Geometric::classType, eventMoved, false, nullptr);
}

Base* QueryBond::ShallowCopy() const
{
    // Returns null when ShallowCopyOK refuses, so callers must be ready for no copy.
    return ShallowCopyOK() ? new QueryBond(*this) : nullptr;
}

// Counts only the Bond items and lets other kinds pass: a bond with two atoms gives true, and two
// bonds give false.
bool QueryBond::CanCreate(const OrdCollection& selection)
{
    int bonds = 0;
    for (int i = 0; i < selection.GetSize(); ++i)
        if (const Object* object = selection.GetAt(i); object != nullptr && object->IsA(Bond::classType))
            ++bonds;
    return bonds == 1;
}

// Any single item of any kind is enough.
bool QueryBond::SuggestedValue(const OrdCollection& selection, std::string& text)
{
    if (selection.GetSize() != 1)
        return false;
    text = "Single double";
    return true;
}

std::string QueryBond::GetList() const
{
    return m_list.String();
}

// Splits on blanks and commas, drops empty pieces and rejoins what is left with one blank after
// each word. For example, "Single,,Any" gives "Single Any ". The first unknown word returns false
// before m_list is touched, and input with no words, such as "" or " , ", returns false as well.
bool QueryBond::SetList(const std::string& list)
{
    std::string words;
    size_t start = 0;
    // The bound is "<=" so that the last word, which has no separator after it, is still read.
    // When find_first_of fails, end is clamped to the size, and start then passes the end.
    while (start <= list.size()) {
        const size_t end = std::min(list.find_first_of(" ,", start), list.size());
        const std::string word = list.substr(start, end - start);
        if (!word.empty()) {
            if (!IsBondTypeWord(word))
                return false;
            words += word + " ";
        }
        start = end + 1;
    }
    if (words.empty())
        return false;
    m_list = words;
    return true;
}

Point3d QueryBond::GetMidPoint() const
{
    // Geometric::GetXYZ is named explicitly because this class's own GetXYZ calls GetMidPoint, so
    // an unqualified call would recurse.
    Recalculate();
    return Geometric::GetXYZ();
}

Point3d QueryBond::GetXYZ() const
{
    return GetMidPoint();
}

// Uses the display size of the bond that joins the two items, when both can be bonded and such a
// bond is found. A size of 0.3 puts the label 0.4 above the mid-point.
Point3d QueryBond::GetAnnotationXYZ() const
{
    double size = 0.0;
    const Object* a = GetItem(0);
    const Object* b = GetItem(1);
    if (a != nullptr && b != nullptr && a->IsA(Bondable::classType) && b->IsA(Bondable::classType)) {
        const Bond* bond = static_cast<const Bondable*>(a)->FindBond(static_cast<const Bondable*>(b));
        if (bond != nullptr)
            size = bond->GetDisplaySize();
    }
    return GetMidPoint() + Point3d(0.0, 0.0, size + 0.1);
}

// Keeps the mid-point only: asking through the recalculation walk keeps
// bonds that watch each other (a damaged file) from asking round for ever.
void QueryBond::Calculate()
{
    // Clears the flag after storing the point, so the point counts as current until it is marked
    // for recalculation again.
    Geometric::SetXYZ(MidPoint(GetItemPosition(0), GetItemPosition(1)));
    SetNeedsRecalc(false);
}

// The guard ensures both items exist before GetItem(0) is dereferenced below.
void QueryBond::NormalDisplay(DisplayList3D& list)
{
    if (GetNumItemsMonitoring() != 2)
        return;
    const Object* first = GetItem(0);
    // Any positioned object can be watched; only an atom has a size to clear.
    const double size = first->IsA(Atom::classType) ? static_cast<const Atom*>(first)->GetDisplaySize() : 0.0;
    // The ring radius clears the first atom's drawn size by 0.15. An atom of size 0.5 gives rings
    // of radius 0.65.
    const double r = size + 0.15;
    const Point3d end = GetItemPosition(1);
    const Point3d v = GetItemPosition(0) - end;
    const Point3d across = r * v.Normal();
    const Color color = IsSelected() ? Color::Selected() : GetColor();
    // With v running from item 1 to item 0, the ring centres sit at 0.2, 0.4, 0.6 and 0.8 of the
    // way along v. Each ring is a full 360-degree arc of ringSegments steps about v, starting at
    // centre + across.
    for (int i = 1; i <= 4; ++i) {
        const Point3d centre = end + 0.2 * i * v;
        list.Add(ArcPrimitive(centre, v, centre + across, 360.0, ringSegments, color, 1, GetOID()));
    }
}

ObjectProperty QueryBond::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, "List"))
        return ObjectProperty("List", m_list.String(), ObjectProperty::Readable | ObjectProperty::Writable,
                              ObjectProperty::PlainProperty);
    return GeometryMonitor::GetPropertyAsObjectProperty(name);
}

// Appends "List" after Geometric's properties and returns the new total.
int QueryBond::GetProperties(ObjectProperty::Array& properties) const
{
    Geometric::GetProperties(properties);
    properties.push_back(GetPropertyAsObjectProperty("List"));
    return static_cast<int>(properties.size());
}

std::string QueryBond::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, "List"))
        return m_list.String();
    return GeometryMonitor::GetPropertyAsString(name);
}

bool QueryBond::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (EqualsNoCase(name, "List"))
        return SetList(value);
    return GeometryMonitor::SetPropertyFromString(name, value);
}

void QueryBond::Serialize(CArchive& ar)
{
    // On load the list is read after the monitor's form, so the two must stay in this order.
    GeometryMonitor::Serialize(ar);
    m_list.Serialize(ar);
}

void QueryBond::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                       Storage* storage)
{
    // In count mode this class adds one key, the list, to the base count.
    if (mode == modeCount) {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        ++index;
    } else if (mode == modeValue && ar.IsStoring()) {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        PropertyStorageString list(m_list.String());
        Storage::WriteProperty(ar, index, listKey, list);
    } else if (mode == modeValue && key == listKey) {
        // On load, the stored text is taken as it is and is not passed through SetList's word
        // check.
        m_list = storage->GetText();
    } else {
        GeometryMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
    }
}

} // namespace Orlun_MolecularDataModel
