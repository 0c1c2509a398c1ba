/*
 * Computes a molecule's reported properties on demand by walking its descendants. ForEachAtom
 * visits Atom3d nodes directly for read-only tallies. ForEachCollectedAtom first gathers Atom
 * nodes with their identifiers, then skips any that earlier steps deleted, so adding and removing
 * hydrogens can change the tree during the pass. The formula and the composition share
 * ElementTally, which counts atoms by element type and orders its output carbon, hydrogen, then by
 * type. The weights add the implicit hydrogens at hydrogen's mass, and the property methods answer
 * the computed names before passing other names to Geometric.
 */
#include "datamodel/molecule/Molecule.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/ElementFactory.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cstdint>
#include <map>
#include <numbers>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(Molecule, Geometric)

namespace {

constexpr ElementType hydrogen = ElementType(1);
constexpr ElementType carbon = ElementType(6);

// Property names, matched without regard to case by the property methods.
const char numberOfAtoms[] = "Number of Atoms";
const char molecularFormula[] = "Molecular Formula";
const char molecularComposition[] = "Molecular Composition";
const char molecularWeight[] = "Molecular Weight";
const char exactWeight[] = "Exact Mol. Weight";
const char molecularVolume[] = "Molecular Volume";
const char cleanEnergy[] = "Clean Energy";

// The volume of a sphere of radius r is r^3 times these two.
constexpr double fourPi = 12.566370614359172;
// A truncated third: for r = 1.5 the sphere term is 3.375 × 12.566 × 0.3333333 ≈ 14.137.
constexpr double oneThird = 0.3333333;
constexpr double volumeFactor = 0.95;

const Element* Hydrogen()
{
    return ElementFactory::GetElementFactory()->FindElementByType(hydrogen);
}

// The atoms of a molecule counted by element type. Types are counted in a map:
// user elements may carry any type, whatever their atomic number.
struct ElementTally {
    struct Entry {
        int count = 0;
        const Element* element = nullptr; // the first one met of the type
    };

    std::map<int, Entry> entries;
    int largestAtomicNumber = 0;
    int implicitHydrogens = 0;

    void Add(const Atom3d& atom)
    {
        const Element* element = atom.GetElement();
        // Types below the unknown element's value are merged into its entry, so no key is less
        // than UnknownElement.
        Entry& entry = entries[std::max<int>(element->GetType(), UnknownElement)];
        // Post-increment: the element is recorded only the first time its type is met.
        if (entry.count++ == 0)
            entry.element = element;
        // Emptiness rests on atomic numbers alone, so atoms that are all of atomic number 0 or
        // less leave the tally empty even though they are counted.
        largestAtomicNumber = std::max(largestAtomicNumber, element->GetAtomicNumber());
        // Implicit hydrogens are summed over all atoms rather than per type; InFormulaOrder adds
        // them to the hydrogen count.
        implicitHydrogens += atom.GetNumHydrogensToAdd();
    }

    // Nothing to report: no atom of a known element.
    bool IsEmpty() const { return largestAtomicNumber <= 0; }

    // Calls write(symbol, entry) for carbon, hydrogen (the implicit ones
    // included), then every other type from 2 up, each present one once.
    template <typename Write>
    void InFormulaOrder(Write write) const
    {
        if (const auto c = entries.find(carbon); c != entries.end())
            write("C", c->second.count, c->second.element);
        // A default entry stands in when no explicit hydrogen exists, so implicit hydrogens alone
        // still print H, with the element taken from the factory.
        Entry h;
        if (const auto found = entries.find(hydrogen); found != entries.end())
            h = found->second;
        h.count += implicitHydrogens;
        if (h.count > 0)
            write("H", h.count, h.element != nullptr ? h.element : Hydrogen());
        for (const auto& [type, entry] : entries)
            if (type >= 2 && type != carbon)
                write(entry.element->GetSymbol().c_str(), entry.count, entry.element);
    }
};

// A text built of entries that each end in separator, without the last one.
std::string TrimSeparator(std::string text, const std::string& separator)
{
    // The guard leaves a text shorter than the separator unchanged; "C2 H6 O " with " " gives "C2
    // H6 O".
    if (text.size() >= separator.size())
        text.resize(text.size() - separator.size());
    return text;
}

// The volume of the cap of height h of a sphere of radius r, h within [0, r]:
// the part of the sphere that a bonded neighbour overlaps.
double CapVolume(double r, double h)
{
    // The clamp bounds the cap between nothing, for atoms too far apart to overlap, and a
    // hemisphere; a negative radius gives an upper bound of 0.
    h = std::clamp(h, 0.0, std::max(r, 0.0));
    // Example: r = 1.5 and h = 0.25 give π × 0.0625 × 4.25 / 3 ≈ 0.278.
    return std::numbers::pi * h * h * (3.0 * r - h) / 3.0;
}

// In the order the property sheets list them.
const char* const computedProperties[] = {
    numberOfAtoms, molecularFormula, molecularComposition, molecularWeight, exactWeight, molecularVolume, cleanEnergy,
};

} // namespace

Molecule::Molecule() = default;

Molecule::Molecule(Object* parent) : Geometric(parent) {}

Molecule::Molecule(const Molecule& other) = default;

Molecule::~Molecule() = default;

template <typename Visit>
void Molecule::ForEachAtom(Visit visit) const
{
    // Returning false keeps the walk going over every descendant; Is2D relies on a true return to
    // stop it.
    VisitDescendents([&](Object& object) {
        if (object.IsA(Atom3d::classType))
            visit(static_cast<const Atom3d&>(object));
        return false;
    });
}

template <typename Act>
void Molecule::ForEachCollectedAtom(Act act)
{
    // Collected before acting, since act may delete atoms, and deleting them in the middle of a
    // walk would disturb it.
    std::vector<std::pair<Atom*, uint32_t>> atoms;
    VisitDescendents([&](Object& object) {
        if (object.IsA(Atom::classType))
            atoms.emplace_back(static_cast<Atom*>(&object), object.GetOID());
        return false;
    });
    for (const auto& [atom, oid] : atoms)
        if (GetObject(oid) == atom)
            act(*atom);
}

Point3d Molecule::GetXYZ() const
{
    return CalculateCenter();
}

Point3d Molecule::GetAnnotationXYZ() const
{
    return CalculateCenter();
}

std::string Molecule::CalculateMolFormula() const
{
    ElementTally tally;
    ForEachAtom([&](const Atom3d& atom) { tally.Add(atom); });
    if (tally.IsEmpty())
        return "";
    std::string formula;
    tally.InFormulaOrder([&](const char* symbol, int count, const Element*) {
        // A count of 1 prints the symbol alone: two carbons, six hydrogens and one oxygen give "C2
        // H6 O ", and the trailing space is trimmed below.
        formula += count > 1 ? NumberText::Format("%s%d ", symbol, count) : NumberText::Format("%s ", symbol);
    });
    return TrimSeparator(formula, " ");
}

float Molecule::CalculateMolWeight() const
{
    float weight = 0.0f;
    int implicitHydrogens = 0;
    ForEachAtom([&](const Atom3d& atom) {
        weight += atom.GetElement()->GetAtomicWeight();
        implicitHydrogens += atom.GetNumHydrogensToAdd();
    });
    // The implicit hydrogens are added once at the end, so a C2 O drawn without hydrogens, with
    // six still to add, weighs the same as C2 H6 O.
    return weight + static_cast<float>(implicitHydrogens) * Hydrogen()->GetAtomicWeight();
}

double Molecule::CalculateExactWeight() const
{
    double weight = 0.0;
    int implicitHydrogens = 0;
    ForEachAtom([&](const Atom3d& atom) {
        weight += atom.GetElement()->GetExactMass();
        implicitHydrogens += atom.GetNumHydrogensToAdd();
    });
    // Summed in double from exact masses, unlike the single-precision average weight.
    return weight + implicitHydrogens * Hydrogen()->GetExactMass();
}

std::string Molecule::CalculateComposition() const
{
    ElementTally tally;
    ForEachAtom([&](const Atom3d& atom) { tally.Add(atom); });
    if (tally.IsEmpty())
        return "";
    // The total includes the implicit hydrogens, the same ones that the hydrogen fraction counts.
    const double total = CalculateMolWeight();
    std::string composition;
    tally.InFormulaOrder([&](const char* symbol, int count, const Element* element) {
        // Atoms that weigh nothing make no fractions.
        const double fraction = total > 0.0 ? count * static_cast<double>(element->GetAtomicWeight()) / total : 0.0;
        // Each type's fraction uses the weight of the first element met of that type for all its
        // atoms; water gives "H: 0.112, O: 0.888, ", which is trimmed below.
        composition += NumberText::Format("%s: %.3f, ", symbol, fraction);
    });
    return TrimSeparator(composition, ", ");
}

int Molecule::CalculateNumberAtoms() const
{
    // Counts descendant objects, markers included, so hydrogens still to be added are not counted
    // here, unlike in the formula.
    return GetNumDescendents(Atom3d::classType);
}

double Molecule::CalculateFastVolume() const
{
    double volume = 0.0;
    ForEachAtom([&](const Atom3d& atom) {
        const double ri = atom.GetVDWRadius();
        const Point3d position = atom.GetXYZ();
        volume += ri * ri * ri * fourPi * oneThird;
        // Each bond is met from both ends: each end loses its own cap.
        for (int i = 0; i < atom.GetNumBonds(); ++i) {
            const Bondable* neighbour = atom.GetAttached(i);
            // Only atom neighbours overlap; other bonded objects take nothing off.
            if (!neighbour->IsA(Atom::classType))
                continue;
            const double rj = static_cast<const Atom*>(neighbour)->GetVDWRadius();
            const double d = Distance(position, neighbour->GetXYZ());
            // h is half the overlap of the radii: with ri = rj = 1.5 and d = 1.5, h = 0.75, and a
            // cap of about 2.209 comes off each end.
            volume -= CapVolume(ri, (ri + rj - d) / 2.0);
        }
    });
    return volume * volumeFactor;
}

void Molecule::AddHydrogens(Atom::HydrogenSet set)
{
    ForEachCollectedAtom([set](Atom& atom) {
        // Hydrogens get none added; every other atom sets its perceived hybridization before its
        // hydrogens are updated.
        if (atom.GetElementType() == hydrogen)
            return;
        atom.SetHybridization(atom.PerceiveHybridization());
        atom.UpdateHydrogens(set, true);
    });
}

void Molecule::RemoveHydrogens(Atom::HydrogenSet set)
{
    // Collected first, since removing one atom's hydrogens deletes atoms that the walk would
    // otherwise reach.
    ForEachCollectedAtom([set](Atom& atom) { atom.RemoveHydrogens(set); });
}

bool Molecule::Is2D() const
{
    // Stops at the first atom off the plane: a 3-D structure is known at once.
    return VisitDescendents([](Object& object) {
               // Only an exact z of 0.0 counts as planar; an offset as small as 1e-9 makes the
               // molecule 3-D.
               return object.IsA(Atom3d::classType) && static_cast<const Atom3d&>(object).GetXYZ().GetZ() != 0.0;
           }) == nullptr;
}

ObjectProperty Molecule::GetPropertyAsObjectProperty(const std::string& name) const
{
    // An empty name gives an empty property and never reaches Geometric.
    if (name.empty())
        return {};
    // Checked before the loop, so the atom count is given as an integer while the other computed
    // properties are given as text.
    if (EqualsNoCase(name, numberOfAtoms))
        return ObjectProperty(numberOfAtoms, static_cast<int32_t>(CalculateNumberAtoms()), ObjectProperty::Readable,
                              ObjectProperty::PlainProperty);
    for (const char* computed : computedProperties)
        if (EqualsNoCase(name, computed))
            return ObjectProperty(computed, GetPropertyAsString(computed), ObjectProperty::Readable,
                                  ObjectProperty::PlainProperty);
    return Geometric::GetPropertyAsObjectProperty(name);
}

int Molecule::GetProperties(ObjectProperty::Array& properties) const
{
    Object::GetProperties(properties);
    for (const char* computed : computedProperties)
        if (computed != cleanEnergy || HasProperty(cleanEnergy))
            properties.push_back(GetPropertyAsObjectProperty(computed));
    return static_cast<int>(properties.size());
}

std::string Molecule::GetPropertyAsString(const std::string& name) const
{
    if (name.empty())
        return "";
    if (EqualsNoCase(name, numberOfAtoms))
        return NumberText::Format("%d", CalculateNumberAtoms());
    if (EqualsNoCase(name, molecularFormula))
        return CalculateMolFormula();
    if (EqualsNoCase(name, molecularComposition))
        return CalculateComposition();
    if (EqualsNoCase(name, molecularWeight))
        return NumberText::Format("%.3f", CalculateMolWeight());
    if (EqualsNoCase(name, exactWeight))
        return NumberText::Format("%.7f", CalculateExactWeight());
    if (EqualsNoCase(name, molecularVolume))
        return NumberText::Format("%.1f", CalculateFastVolume());
    if (EqualsNoCase(name, cleanEnergy)) {
        if (!HasProperty(cleanEnergy))
            return "Not Calculated";
        float energy = 0.0f;
        // A stored value that cannot be read as a float falls through to Geometric's text.
        if (GetProperty(cleanEnergy, energy))
            return NumberText::Format("%.1f", energy);
    }
    return Geometric::GetPropertyAsString(name);
}

bool Molecule::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (name.empty())
        return false;
    // Only the four numeric names are refused; Clean Energy, like the formula and the composition,
    // passes on to Geometric.
    for (const char* computed : {numberOfAtoms, molecularWeight, exactWeight, molecularVolume})
        if (EqualsNoCase(name, computed))
            return false;
    return Geometric::SetPropertyFromString(name, value);
}

} // namespace Orlun_MolecularDataModel
