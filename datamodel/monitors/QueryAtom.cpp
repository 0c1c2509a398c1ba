/*
 * Implements a query atom: a logic node that holds a list of allowed element symbols and draws
 * three wire circles about its anchor. SetList normalises free text into symbols the element
 * factory knows, or into "Any". The list reaches both the archive form and the keyed property
 * store after QueryOp's data. The anchor is the parent atom when there is one, else the node's own
 * position, and the circle radius grows with the distance to the anchor's annotation point.
 */
#include "datamodel/monitors/QueryAtom.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/ElementFactory.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/PropertyStorageString.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"

#include <algorithm>

namespace Orlun_MolecularDataModel {

IMPLEMENT_FEATURE_CLASS(QueryAtom, QueryOp)

namespace {

const char listKey[] = "QueryAtom Elements";
constexpr double minimumRadius = 0.3;
constexpr int circleSegments = 20;

std::string Trim(const std::string& text)
{
    // Only blanks are trimmed, not tabs; text made of blanks alone comes back empty.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

} // namespace

const Color QueryAtom::m_defaultColor(0, 255, 0, 0);

QueryAtom::QueryAtom()
{
    SetColor(m_defaultColor);
}

QueryAtom::QueryAtom(Atom* atom, OpType op) : QueryOp(atom, op)
{
    SetDisplayStyle(1);
    // With a null atom, no position is set here.
    if (atom != nullptr)
        Geometric::SetXYZ(atom->GetXYZ());
    SetLabel("QueryAtom");
    SetColor(m_defaultColor);
}

bool QueryAtom::CanCreate(const OrdCollection& selection)
{
    int atoms = 0;
    // Non-atom and null items are ignored, so an atom among other objects still passes;
    // SuggestedValue below is stricter and wants exactly one item.
    for (int i = 0; i < selection.GetSize(); ++i)
        if (const Object* object = selection.GetAt(i); object != nullptr && object->IsA(Atom::classType))
            ++atoms;
    return atoms == 1;
}

bool QueryAtom::SuggestedValue(const OrdCollection& selection, std::string& text)
{
    if (selection.GetSize() != 1 || selection.GetAt(0) == nullptr || !selection.GetAt(0)->IsA(Atom::classType))
        return false;
    text = static_cast<const Atom*>(selection.GetAt(0))->GetElementSymbol() + " ";
    return true;
}

std::string QueryAtom::GetList() const
{
    return m_list.String();
}

bool QueryAtom::SetList(const std::string& list)
{
    const std::string text = Trim(list);
    // Empty text or "any" in any case stores "Any" and always succeeds.
    if (text.empty() || EqualsNoCase(text, "any")) {
        m_list = "Any";
        return true;
    }
    std::string symbols;
    size_t start = 0;
    // Example: "C, N" splits at index 1 into "C"; then the blank at index 2 gives an empty piece,
    // which is skipped; then the end-clamped search gives "N", and start moves to 5, past the size
    // 4, which ends the loop.
    while (start <= text.size()) {
        const size_t end = std::min(text.find_first_of(" ,", start), text.size());
        const std::string piece = text.substr(start, end - start);
        if (!piece.empty()) {
            const Element* element = ElementFactory::GetElementFactory()->FindElement(piece);
            // Pieces the factory does not find, or whose element type is 0, are dropped; each kept
            // symbol is written as the factory spells it, followed by one blank.
            if (element != nullptr && element->GetType() != 0)
                symbols += element->GetSymbol() + " ";
        }
        start = end + 1;
    }
    // A text with no known symbol is refused, and the previous list stays.
    if (symbols.empty())
        return false;
    m_list = symbols;
    return true;
}

void QueryAtom::GetAnchor(Point3d& position, Point3d& annotation) const
{
    const Object* parent = GetParent();
    if (parent != nullptr && parent->IsA(Atom::classType)) {
        const auto* atom = static_cast<const Atom*>(parent);
        position = atom->GetXYZ();
        annotation = atom->GetAnnotationXYZ();
        return;
    }
    position = GetXYZ();
    annotation = Geometric::GetAnnotationXYZ();
}

Point3d QueryAtom::GetAnnotationXYZ() const
{
    Point3d position;
    Point3d annotation;
    GetAnchor(position, annotation);
    // Example: an anchor annotation point 0.2 from the position gives a point 0.3 above it; one
    // 1.5 away gives a point 1.5 above.
    return position + Point3d(0.0, 0.0, std::max(Distance(position, annotation), minimumRadius));
}

void QueryAtom::NormalDisplay(DisplayList3D& list)
{
    Point3d p;
    Point3d a;
    GetAnchor(p, a);
    // Without an atom to circle, the glyph keeps to the query atom's own label point.
    if (GetParent() == nullptr || !GetParent()->IsA(Atom::classType))
        a = GetAnnotationXYZ();
    // Without an atom parent, a lies at least 0.3 from p, so r is at least 0.33; with one, an
    // annotation point 1.0 away gives r = 1.1.
    const double r = std::max(1.1 * Distance(p, a), minimumRadius);
    const Color color = IsSelected() ? Color::Selected() : GetColor();
    const Point3d x(1, 0, 0);
    const Point3d y(0, 1, 0);
    const Point3d z(0, 0, 1);
    // Three full 360-degree arcs of 20 segments each share the centre p, the selected or own
    // colour and the object id.
    list.Add(ArcPrimitive(p, y, p + r * x, 360.0, circleSegments, color, 1, GetOID()));
    list.Add(ArcPrimitive(p, z, p + r * x, 360.0, circleSegments, color, 1, GetOID()));
    list.Add(ArcPrimitive(p, x, p + r * y, 360.0, circleSegments, color, 1, GetOID()));
}

ObjectProperty QueryAtom::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, "List"))
        return ObjectProperty("List", m_list.String(), ObjectProperty::Readable | ObjectProperty::Writable,
                              ObjectProperty::PlainProperty);
    return QueryOp::GetPropertyAsObjectProperty(name);
}

int QueryAtom::GetProperties(ObjectProperty::Array& properties) const
{
    QueryOp::GetProperties(properties);
    properties.push_back(GetPropertyAsObjectProperty("List"));
    return static_cast<int>(properties.size());
}

std::string QueryAtom::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, "List"))
        return m_list.String();
    return QueryOp::GetPropertyAsString(name);
}

bool QueryAtom::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (EqualsNoCase(name, "List"))
        return SetList(value);
    return QueryOp::SetPropertyFromString(name, value);
}

void QueryAtom::Serialize(CArchive& ar)
{
    QueryOp::Serialize(ar);
    // The list follows QueryOp's data, and loading reads it back in that order.
    m_list.Serialize(ar);
}

void QueryAtom::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                       Storage* storage)
{
    // Count mode adds one entry. A loaded value under the list key is stored as given, without
    // SetList's checking.
    if (mode == modeCount) {
        QueryOp::GetSetObjectProperties(ar, mode, index, key, storage);
        ++index;
    } else if (mode == modeValue && ar.IsStoring()) {
        QueryOp::GetSetObjectProperties(ar, mode, index, key, storage);
        PropertyStorageString list(m_list.String());
        Storage::WriteProperty(ar, index, listKey, list);
    } else if (mode == modeValue && key == listKey) {
        m_list = storage->GetText();
    } else {
        QueryOp::GetSetObjectProperties(ar, mode, index, key, storage);
    }
}

} // namespace Orlun_MolecularDataModel
