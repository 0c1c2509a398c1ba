/*
 * Implements the abstract atom's behaviour that needs no stored fields, reaching element, charges
 * and radii only through the pure virtual getters and setters. Text from properties passes through
 * the helpers and tables at the top: FindNamedElement for elements, FindHybridization over
 * hybridizationNames, and styleNames for display styles, each compared without regard to case.
 * Drawing chooses a picture from GetDisplayStyle, with GetDisplaySize giving the sphere radius.
 * ConstructBonds collects the atoms below a root, files their positions in a NeighborList, and
 * tries ConditionalBondAtoms on each pair the list reports.
 */
#include "datamodel/molecule/Atom.h"

#include "core/ColorMap.h"
#include "core/DisplayList3D.h"
#include "core/NeighborList.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/ElementFactory.h"
#include "datamodel/molecule/PolyhedronCell.h"
#include "datamodel/objects/DescendentIterator.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Orlun_MolecularDataModel {

IMPLEMENT_ABSTRACT_MODEL_CLASS(Atom, Bondable)

namespace {

// Atoms closer than this are taken to be one atom given twice, not bonded.
constexpr double minBondDistance = 0.4;
// The hash size of the neighbour list of ConstructBonds.
constexpr int neighbourHashSize = 1003;
// Side of the selection marker of the line pictures, in pixels.
constexpr int markerSize = 5;
// Labels sit this far above an atom's picture.
constexpr double annotationGap = 0.1;

// Indexed by HybridizationType value, 0 through 11; Perceive (12) has no entry, so every lookup
// must be bounded first, as GetHybridizationAsString does.
const char* const hybridizationNames[] = {
    "None", "Sp", "Sp2", "Sp3", "SquarePlanar", "TrigonalBipyramid", "SquarePyramid", "TrigonalAntiprism",
    "TrigonalPrism", "Octahedral", "PentagonalBipyramid", "SquareAntiprism",
};

struct StyleName {
    const char* name;
    int style;
};

// Searched in order by the "Style" property setter; the first name equal to the text without
// regard to case gives the style.
constexpr StyleName styleNames[] = {
    {"None", Atom::NoStyle},
    {"Line", Atom::Line},
    {"LineSingle", Atom::LineSingle},
    {"Stick", Atom::Stick},
    {"StickSingle", Atom::StickSingle},
    {"BallAndStick", Atom::BallAndStick},
    {"BallAndStickSingle", Atom::BallAndStickSingle},
    {"CPK", Atom::CPK},
    {"Polyhedron", Atom::Polyhedron},
    {"ScaledBallAndStick", Atom::ScaledBallAndStick},
    {"ScaledBallAndStickSingle", Atom::ScaledBallAndStickSingle},
};

// The element named by text, without regard to case; null when the text names
// none (the unknown element is found only by its own name).
const Element* FindNamedElement(const std::string& text)
{
    const Element* element = ElementFactory::GetElementFactory()->FindElementByName(text);
    // A failed lookup is taken to yield the unknown element, so that result counts as found only
    // when the text is that element's own name; any other text gives null.
    if (element->GetType() == UnknownElement && !Object::EqualsNoCase(text, element->GetName().c_str()))
        return nullptr;
    return element;
}

// The hybridization whose text equals text without regard to case.
bool FindHybridization(const std::string& text, Atom::HybridizationType& hybridization)
{
    // The loop starts at 0, so "None" also matches and gives NoHybridization; "Perceive" matches
    // nothing.
    for (int value = 0; value <= Atom::SquareAntiprism; ++value) {
        if (Object::EqualsNoCase(text, hybridizationNames[value])) {
            hybridization = static_cast<Atom::HybridizationType>(value);
            return true;
        }
    }
    return false;
}

// The value converter of the "Element" property: shows the element's name and
// takes the name of an element.
class ElementConverter : public ObjectProperty::Type {
public:
    explicit ElementConverter(const Element* element) : m_element(element) {}
    Type* Copy() const override { return new ElementConverter(*this); }
    std::string GetStringValue() const override { return m_element->GetName(); }
    bool SetFromString(const std::string& text) override
    {
        const Element* element = FindNamedElement(text);
        if (element == nullptr)
            return false;
        m_element = element;
        return true;
    }
    std::string GetTypeName() const override { return "Element"; }

private:
    const Element* m_element;
};

std::string FormalChargeText(const Rational& charge)
{
    const int n = charge.GetNumerator();
    const int d = charge.GetDenominator();
    // 3/1 gives "+3" and -1/2 gives "-1/2"; a zero numerator, or a zero denominator, gives empty
    // text.
    if (d == 1 && n != 0)
        return NumberText::Format("%+d", n);
    if (d != 1 && n != 0 && d != 0)
        return NumberText::Format("%+d/%d", n, d);
    return "";
}

} // namespace

Atom::Atom() = default;

Atom::Atom(Object* parent) : Bondable(parent) {}

Atom::Atom(const Atom& other) : Bondable(other) {}

std::string Atom::GetLabel() const
{
    std::string label = Object::GetLabel();
    if (!label.empty())
        return label;
    // GetIndex counts from 0: an oxygen at index 0 gives "O1". The fallback is computed on each
    // call and is never stored.
    return GetElementSymbol() + NumberText::Format("%d", GetIndex() + 1);
}

int Atom::GetColorSchemes(std::vector<std::string>& schemes) const
{
    // Appended to whatever the caller's vector already holds; the count returned is
    // GetParentColorSchemes' result.
    for (const char* scheme : {"Element", "Parent Color", "Charge"})
        schemes.emplace_back(scheme);
    return GetParentColorSchemes(schemes);
}

void Atom::SetColorScheme(const std::string& name)
{
    // An empty name, or "Parent Color" without a parent, returns before SetColor and leaves the
    // colour as it was.
    if (name.empty())
        return;
    Color color;
    if (EqualsNoCase(name, "Element")) {
        color = GetElement()->GetColor();
    } else if (EqualsNoCase(name, "Parent Color")) {
        const Object* parent = GetParent();
        if (parent == nullptr)
            return;
        color = parent->GetColor();
    } else if (EqualsNoCase(name, "Chirality")) {
        // Recalculates the chirality; NotStereocentre, ProR, ProS and any other value colour
        // white.
        switch (GetChirality(true)) {
        case R:
            color = Color::Red();
            break;
        case S:
            color = Color::Blue();
            break;
        case Undetermined:
            color = Color::Yellow();
            break;
        default:
            color = Color::White();
            break;
        }
    } else if (EqualsNoCase(name, "Charge")) {
        // An 8-colour ramp spread over -1 to +1 runs from red through white to blue, and the
        // partial charge picks its colour.
        ColorMap map(8);
        map.SetBeginEnd(-1.0, 1.0);
        map.Ramp(Color::Red(), Color::White(), Color::Blue(), true);
        color = map.ColorAtValue(GetCharge());
    } else {
        // Returns at once, so an unknown name never reaches the SetColor below.
        Object::SetColorScheme(name);
        return;
    }
    SetColor(color);
}

ObjectProperty Atom::GetPropertyAsObjectProperty(const std::string& name) const
{
    const int readWrite = ObjectProperty::Readable | ObjectProperty::Writable;
    if (EqualsNoCase(name, "Element")) {
        const ElementConverter element(GetElement());
        return ObjectProperty("Element", &element, readWrite, ObjectProperty::ElementProperty);
    }
    if (EqualsNoCase(name, "Hybridization")) {
        ObjectProperty hybridization("Hybridization", GetHybridizationAsString(), readWrite,
                                     ObjectProperty::ChoiceProperty);
        // Offers only three choices, although the setter accepts every name in hybridizationNames.
        hybridization.SetAllValues({"Sp", "Sp2", "Sp3"});
        return hybridization;
    }
    if (EqualsNoCase(name, "PartialCharge"))
        return ObjectProperty("PartialCharge", GetPropertyAsString("PartialCharge"), readWrite,
                              ObjectProperty::PlainProperty);
    // Marked readable only, matching SetPropertyFromString, which refuses this name and
    // "Chirality".
    if (EqualsNoCase(name, "FormalCharge"))
        return ObjectProperty("FormalCharge", GetPropertyAsString("FormalCharge"), ObjectProperty::Readable,
                              ObjectProperty::PlainProperty);
    if (EqualsNoCase(name, "Chirality"))
        return ObjectProperty("Chirality", GetPropertyAsString("Chirality"), ObjectProperty::Readable,
                              ObjectProperty::PlainProperty);
    return Geometric::GetPropertyAsObjectProperty(name);
}

int Atom::GetProperties(ObjectProperty::Array& properties) const
{
    Geometric::GetProperties(properties);
    for (const char* name : {"Element", "Hybridization", "PartialCharge", "FormalCharge", "Chirality"})
        properties.push_back(GetPropertyAsObjectProperty(name));
    // The count includes any entries the array held before the call.
    return static_cast<int>(properties.size());
}

std::string Atom::GetPropertyAsString(const std::string& name) const
{
    if (name.empty())
        return "";
    if (EqualsNoCase(name, "Element"))
        return GetElementName();
    if (EqualsNoCase(name, "Hybridization"))
        return GetHybridizationAsString();
    if (EqualsNoCase(name, "PartialCharge"))
        return NumberText::Format("%.3f", GetCharge());
    if (EqualsNoCase(name, "FormalCharge"))
        return FormalChargeText(GetFormalCharge());
    if (EqualsNoCase(name, "Chirality"))
        // The text comes from a fresh calculation, which the atom stores.
        return const_cast<Atom*>(this)->GetChiralityAsString();
    return Geometric::GetPropertyAsString(name);
}

bool Atom::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (EqualsNoCase(name, "Element")) {
        const Element* element = FindNamedElement(value);
        if (element == nullptr)
            return false;
        // The atom also takes the element's colour, overwriting any colour set before.
        SetElement(element->GetType());
        SetColor(element->GetColor());
        return true;
    }
    if (EqualsNoCase(name, "Hybridization")) {
        HybridizationType hybridization = NoHybridization;
        if (!FindHybridization(value, hybridization))
            return false;
        SetHybridization(hybridization);
        return true;
    }
    if (EqualsNoCase(name, "PartialCharge")) {
        double charge = 0.0;
        // The text must yield exactly one number, else the charge is kept and false returned.
        if (ObjectProperty::ScanReals(value, &charge, 1) != 1)
            return false;
        SetCharge(charge);
        return true;
    }
    if (EqualsNoCase(name, "FormalCharge") || EqualsNoCase(name, "Chirality"))
        return false;
    // "Style" is settable here but is not among the properties GetProperties lists.
    if (EqualsNoCase(name, "Style")) {
        for (const StyleName& entry : styleNames) {
            if (EqualsNoCase(value, entry.name)) {
                SetDisplayStyle(entry.style);
                return true;
            }
        }
        return false;
    }
    return Geometric::SetPropertyFromString(name, value);
}

void Atom::NormalDisplay(DisplayList3D& list)
{
    const bool selected = IsSelected();
    const Color color = selected ? Color::Selected() : GetColor();
    const unsigned id = GetOID();
    switch (GetDisplayStyle()) {
    case Line:
    case LineSingle:
        // In the line styles the bonds draw the lines; the atom adds only a 5-pixel marker when
        // selected, here with id 0.
        if (selected)
            list.Add(Rect2DPrimitive(GetXYZ(), color, markerSize, markerSize, 0));
        // An atom with no bond, or no visible one, would otherwise vanish, so a jack marks it.
        if (GetNumBonds() == 0 || HasNoVisibleBonds())
            DisplayJack(color, id, list);
        break;
    case Stick:
    case StickSingle:
    case BallAndStick:
    case BallAndStickSingle:
    case CPK:
    case ScaledBallAndStick:
    case ScaledBallAndStickSingle:
        list.Add(SpherePrimitive(GetXYZ(), GetDisplaySize(), color, id));
        break;
    case Polyhedron:
        // With fewer than 4 bonds there is no hull to build, so a sphere of the stick radius
        // stands in.
        if (GetNumBonds() < 4)
            list.Add(SpherePrimitive(GetXYZ(), GetDisplaySize(), color, id));
        else
            DisplayPolyhedron(color, id, list);
        break;
    default:
        break;
    }
}

void Atom::FastDisplay(DisplayList3D& list)
{
    const bool selected = IsSelected();
    const Color color = selected ? Color::Selected() : GetColor();
    const unsigned id = GetOID();
    if (selected)
        list.Add(Rect2DPrimitive(GetXYZ(), color, markerSize, markerSize, id));
    if (GetNumBonds() == 0 || HasNoVisibleBonds())
        DisplayJack(color, id, list);
}

void Atom::DisplayPolyhedron(Color color, unsigned id, DisplayList3D& list)
{
    // The same bound as NormalDisplay, kept so a direct call with 3 or fewer neighbours draws
    // nothing.
    if (GetNumBonds() <= 3)
        return;
    Point3d::Array points;
    points.reserve(static_cast<size_t>(GetNumBonds()));
    // The hull's corners are the bonded neighbours' positions, in bond order.
    for (int i = 0; i < GetNumBonds(); ++i)
        points.push_back(GetAttached(i)->GetXYZ());
    PolyhedronCellArray cells;
    BuildPolyhedron(cells, points);
    for (const PolyhedronCell& cell : cells)
        cell.Draw(color, id, list);
}

Point3d Atom::GetAnnotationXYZ() const
{
    // A ball of radius 0.5 at z = 1 puts the label at z = 1.6; a line style adds only the 0.1.
    return GetXYZ() + Point3d(0.0, 0.0, GetDisplaySize() + annotationGap);
}

void Atom::ChangeElement(const std::string& symbol)
{
    // The element changes first: the colour, label and radii read below come from the new element.
    SetElement(symbol);
    SetColor(GetElement()->GetColor());
    // Unlike GetLabel's fallback, this label is stored on the atom.
    SetLabel(GetElementSymbol() + NumberText::Format("%d", GetIndex() + 1));
    SetFormalCharge(0, 0);
    // The lone-pair count belonged to the old element, so it is dropped.
    if (HasProperty("nLP"))
        RemoveProperty("nLP");
    // Only an atom with exactly one bond, to another atom, is moved; any other atom keeps its
    // place.
    if (GetNumBonds() != 1 || !GetAttached(0)->IsA(Atom::classType))
        return;
    const auto* neighbour = static_cast<const Atom*>(GetAttached(0));
    const Point3d from = neighbour->GetXYZ();
    const double length = neighbour->GetCovalentRadius() + GetCovalentRadius();
    // Keeps the bond direction but sets its length: covalent radii 0.75 and 0.3 put the atom 1.05
    // from the neighbour.
    SetXYZ(from + ChangeLength(GetXYZ() - from, length));
}

float Atom::GetDisplaySize() const
{
    switch (GetDisplayStyle()) {
    case Stick:
    case Polyhedron:
    case StickSingle:
        return GetStickRadius();
    case BallAndStick:
    case BallAndStickSingle:
        return GetBallSize();
    case CPK:
        // A van der Waals radius of 1.7 at scale 0.5 gives 0.85.
        return GetVDWRadius() * GetCPKScale();
    case ScaledBallAndStick:
    case ScaledBallAndStickSingle:
        // Radius 1.7 with ball size 0.5 gives 1.7 × 0.5 × 0.75 = 0.6375.
        return GetVDWRadius() * GetBallSize() * 0.75f;
    default:
        return 0.0f;
    }
}

std::string Atom::GetChiralityAsString()
{
    std::string text;
    switch (GetChirality(true)) {
    case Undetermined:
        text = "?";
        break;
    case R:
        text = "R";
        break;
    case S:
        text = "S";
        break;
    case ProR:
        text = "ProR";
        break;
    case ProS:
        text = "ProS";
        break;
    // NotStereocentre and the mark values leave the text empty; a mark may still be appended
    // below.
    default:
        break;
    }
    int32_t mark = 0;
    // The property is optional; when absent nothing is appended. An R centre marked MarkStar reads
    // "R*".
    if (GetProperty("ChiralityPlus", mark)) {
        if (mark == MarkStar)
            text += "*";
        else if (mark == MarkQuestion)
            text += "?";
    }
    return text;
}

std::string Atom::GetHybridizationAsString() const
{
    const int hybridization = PerceiveHybridization();
    // NoHybridization, Perceive and any out-of-range value all read "None", which keeps the table
    // index in bounds.
    if (hybridization < Sp || hybridization > SquareAntiprism)
        return hybridizationNames[NoHybridization];
    return hybridizationNames[hybridization];
}

void Atom::SetHybridizationAsString(const std::string& text)
{
    HybridizationType hybridization = NoHybridization;
    if (FindHybridization(text, hybridization))
        SetHybridization(hybridization);
}

bool Atom::IsPeriodic() const
{
    // An ordinary atom is never an image, so all four periodic answers below are the neutral ones.
    return false;
}

bool Atom::IsSymmetric() const
{
    return false;
}

short Atom::GetSymmetryOperator() const
{
    return 0;
}

LatticeOffset Atom::GetLatticeOffset() const
{
    // A default-constructed offset, the same for every ordinary atom.
    return LatticeOffset();
}

Bond* Atom::ConditionalBondAtoms(Atom* other)
{
    if (other == nullptr || other == this)
        return nullptr;
    // Squared distances avoid a square root: the lower bound 0.4 becomes 0.16.
    const double distance2 = Distance2(GetXYZ(), other->GetXYZ());
    // Bonding radii 0.9 and 0.8 reach 1.7 (2.89 squared); atoms 1.5 apart (2.25) bond, and atoms
    // 0.3 apart (0.09) are taken as one atom given twice.
    const float reach = GetBondingRadius() + other->GetBondingRadius();
    // Written so that a position that is not a number bonds nothing.
    if (!(distance2 >= minBondDistance * minBondDistance && distance2 <= static_cast<double>(reach) * reach))
        return nullptr;
    // Refuses a second bond between the same two atoms, which also keeps ConstructBonds, meeting
    // each pair from both sides, from bonding it twice.
    if (IsBonded(other))
        return nullptr;
    return MakeBond(other, Bond::Single);
}

int Atom::ConstructBonds(Object* root)
{
    if (root == nullptr)
        return 0;
    // Collected first so that each atom has a fixed position in the vector, the id NeighborList
    // gives back.
    std::vector<Atom*> atoms;
    DescendentIterator walk(root, Atom::classType, false);
    while (Object* object = walk.GetNext())
        atoms.push_back(static_cast<Atom*>(object));
    if (atoms.empty())
        return 0;

    // The cut-off is the longest bond any pair of these atoms can form, and the
    // neighbour list's grid spans 645 cut-offs each way from its origin: the
    // positions are filed relative to the centre of the atoms' box, so that a
    // structure far from the origin is bonded as well as one near it.
    float cutoff = 0.0f;
    Point3d high = Point3d::minimum;
    Point3d low = Point3d::maximum;
    for (const Atom* atom : atoms) {
        // Twice the largest bonding radius is at least the sum for any pair, so no bondable pair
        // lies beyond the cut-off.
        cutoff = std::max(cutoff, 2.0f * atom->GetBondingRadius());
        const Point3d p = atom->GetXYZ();
        // A non-finite position is kept out of the box so it cannot stretch the centre.
        if (std::isfinite(p.GetX()) && std::isfinite(p.GetY()) && std::isfinite(p.GetZ())) {
            high.Maximum(p);
            low.Minimum(p);
        }
    }
    // When no position was finite the box stays inverted (low above high), and the origin is used
    // instead.
    const Point3d centre = low.GetX() <= high.GetX() ? low.MidPoint(high) : Point3d::origin;
    // No more buckets than atoms: file readers bond thousands of small
    // residues one by one.
    NeighborList neighbours(cutoff, static_cast<int>(std::min<size_t>(neighbourHashSize, atoms.size())));
    for (const Atom* atom : atoms)
        neighbours.Add(atom->GetXYZ() - centre);

    int made = 0;
    std::vector<int> near;
    for (size_t i = 0; i < atoms.size(); ++i) {
        near.clear();
        // The query uses the same shift as the filing, so positions and neighbours agree.
        neighbours.GetNeighbors(atoms[i]->GetXYZ() - centre, near);
        for (int id : near) {
            // The atom's own entry comes back among its neighbours and is skipped.
            if (static_cast<size_t>(id) == i)
                continue;
            if (Bond* bond = atoms[i]->ConditionalBondAtoms(atoms[static_cast<size_t>(id)]))
                bond->SetID(++made);
        }
    }
    return made;
}

} // namespace Orlun_MolecularDataModel
