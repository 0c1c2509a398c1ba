/*
 * An amino acid residue that keeps a secondary structure value and a colour scheme name. Serialize
 * and the property pass store both of them after Residue's own data. SetColorScheme turns a scheme
 * name into a colour for the residue. When it is asked for "Secondary Type", it first makes the
 * nearest chain calculate secondary structure if the chain has none. Editing "Secondary" maps text
 * to the enum through structureNames and flags the chain, so that calculation is skipped later.
 * Backbone atoms are found by name, and an amide hydrogen position is placed from the nitrogen's
 * neighbours when no hydrogen atom exists.
 */
#include "datamodel/molecule/AminoAcid.h"

#include "core/ColorMap.h"
#include "core/DisplayList3D.h"
#include "core/DotPrimitive.h"
#include "datamodel/molecule/AminoAcidChain.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/objects/PropertyStorageString.h"
#include "platform/CArchive.h"

#include <array>
#include <string_view>

namespace Orlun_MolecularDataModel {

// Property keys are compared as views: lengths first, in which most of the
// keys that a read tries differ.
using namespace std::string_view_literals;

IMPLEMENT_MODEL_CLASS(AminoAcid, Residue)

namespace {

// One entry pairs each enum value with its text; the table is read in both directions.
struct StructureName {
    AminoAcid::SecondaryStructure structure;
    const char* name;
};

// In the order the property offers them.
constexpr std::array<StructureName, 4> structureNames{{
    {AminoAcid::Coil, "Coil"},
    {AminoAcid::Sheet, "Sheet"},
    {AminoAcid::Helix, "Helix"},
    {AminoAcid::Turn, "Turn"},
}};

std::string StructureText(AminoAcid::SecondaryStructure structure)
{
    for (const StructureName& entry : structureNames)
        if (entry.structure == structure)
            return entry.name;
    // A value outside the four, such as one read unchecked from an archive, gives an empty string.
    return {};
}

AminoAcidChain* NearestChain(const TreeNode* node)
{
    // The search starts at the parent, not the node itself, and returns the nearest chain above it
    // or null.
    for (TreeNode* up = node->GetParent(); up != nullptr; up = up->GetParent())
        if (up->IsA(AminoAcidChain::classType))
            return static_cast<AminoAcidChain*>(up);
    return nullptr;
}

Color SecondaryStructureColor(AminoAcid::SecondaryStructure structure)
{
    switch (structure) {
    case AminoAcid::Helix:
        return Color::Red();
    case AminoAcid::Sheet:
        return Color::Cyan();
    case AminoAcid::Turn:
        return Color::Green();
    default:
        // Coil and any value outside the table are shown white.
        return Color::White();
    }
}

} // namespace

AminoAcid::AminoAcid(Object* parent) : Residue(parent)
{
    // Its chain could not tell what joined it while it was being made.
    if (parent != nullptr && parent->IsA(AminoAcidChain::classType))
        static_cast<AminoAcidChain*>(parent)->AminoAcidJoined(this);
}

void AminoAcid::Serialize(CArchive& ar)
{
    // Residue's data comes first on both store and load, so the order must match.
    Residue::Serialize(ar);
    if (ar.IsStoring()) {
        // The enum is written as an int32, followed by the scheme name.
        ar << static_cast<int32_t>(m_secondaryStructure) << m_colorScheme.String();
        return;
    }
    int32_t structure = 0;
    std::string scheme;
    ar >> structure;
    // An archive of schema 1 holds no scheme, so the scheme is read back as an empty string.
    if (ar.GetObjectSchema() > 1)
        ar >> scheme;
    // The stored integer is cast without a range check.
    m_secondaryStructure = static_cast<SecondaryStructure>(structure);
    m_colorScheme = scheme;
}

void AminoAcid::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key, Storage* storage)
{
    if (mode == modeCount) {
        Residue::GetSetObjectProperties(ar, mode, index, key, storage);
        // Two properties, structure and scheme, are counted on top of the base's count.
        index += 2;
    } else if (mode == modeValue && ar.IsStoring()) {
        Residue::GetSetObjectProperties(ar, mode, index, key, storage);
        // On read these keys are matched with ==, case-sensitively, so they must be written
        // exactly as compared below.
        Storage::WriteProperty(ar, index, "AminoAcid Secondary Structure", Storage::IntStorage,
                               static_cast<int32_t>(m_secondaryStructure));
        PropertyStorageString scheme(m_colorScheme.String());
        Storage::WriteProperty(ar, index, "AminoAcid Color Scheme", scheme);
    } else if (mode == modeValue && key == "AminoAcid Secondary Structure"sv) {
        m_secondaryStructure = static_cast<SecondaryStructure>(storage->GetNumber<int32_t>());
    } else if (mode == modeValue && key == "AminoAcid Color Scheme"sv) {
        m_colorScheme = storage->GetText();
    } else {
        Residue::GetSetObjectProperties(ar, mode, index, key, storage);
    }
}

std::string AminoAcid::GetColorScheme() const
{
    return m_colorScheme.String();
}

int AminoAcid::GetColorSchemes(std::vector<std::string>& schemes) const
{
    // The residue's own schemes come first; the parent's are appended after them and decide the
    // return value.
    for (const char* scheme : {"Residue", "Hydrophobicity", "pKa", "CAlpha"})
        schemes.push_back(scheme);
    return GetParentColorSchemes(schemes);
}

void AminoAcid::SetColorScheme(const std::string& name)
{
    // The name is stored even when empty, but an empty name leaves the colour unchanged.
    m_colorScheme = name;
    if (name.empty())
        return;
    // Starting from the current colour lets "Custom", or a residue without a CA atom under
    // "CAlpha", keep its colour.
    Color color = GetColor();
    if (EqualsNoCase(name, "Secondary Type")) {
        AminoAcidChain* chain = NearestChain(this);
        // The chain is asked to calculate only when it has no secondary structure yet; this
        // residue's value is then read.
        if (chain != nullptr && !chain->HasSecondaryStructure())
            chain->CalcSecondaryStructure();
        color = SecondaryStructureColor(m_secondaryStructure);
    } else if (EqualsNoCase(name, "Hydrophobicity")) {
        // Twelve colours run from red at -4.5 through white to blue at 4.5. A hydrophobicity of 0
        // lies midway between the ends.
        ColorMap map(12);
        map.SetBeginEnd(-4.5, 4.5);
        map.Ramp(Color::Red(), Color::White(), Color::Blue(), true);
        color = map.ColorAtValue(GetHydrophobicity());
    } else if (EqualsNoCase(name, "Residue")) {
        color = GetResidueColor();
    } else if (EqualsNoCase(name, "pKa")) {
        color = Color::White();
        // A pKa of exactly 0 means none and stays white. Otherwise sixteen colours run from blue
        // at 0 to red at 14, with 7 midway.
        if (GetResiduepKa() != 0.0f) {
            ColorMap map(16);
            map.SetBeginEnd(0.0, 14.0);
            map.Ramp(Color::Blue(), Color::White(), Color::Red(), true);
            color = map.ColorAtValue(GetResiduepKa());
        }
    } else if (EqualsNoCase(name, "CAlpha")) {
        if (const Atom3d* alpha = GetCAlpha())
            color = alpha->GetColor();
    } else if (!EqualsNoCase(name, "Custom")) {
        Object::SetColorScheme(name);
        return;
    }
    SetColor(color);
}

ObjectProperty AminoAcid::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (!EqualsNoCase(name, "Secondary"))
        return Residue::GetPropertyAsObjectProperty(name);
    // A value outside the table shows as an empty string.
    ObjectProperty property("Secondary", StructureText(m_secondaryStructure),
                            ObjectProperty::Readable | ObjectProperty::Writable, ObjectProperty::ChoiceProperty);
    std::vector<std::string> values;
    for (const StructureName& entry : structureNames)
        values.push_back(entry.name);
    property.SetAllValues(values);
    return property;
}

int AminoAcid::GetProperties(ObjectProperty::Array& properties) const
{
    Residue::GetProperties(properties);
    properties.push_back(GetPropertyAsObjectProperty("Secondary"));
    return static_cast<int>(properties.size());
}

std::string AminoAcid::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, "Secondary"))
        return StructureText(m_secondaryStructure);
    return Residue::GetPropertyAsString(name);
}

bool AminoAcid::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (!EqualsNoCase(name, "Secondary"))
        return Residue::SetPropertyFromString(name, value);
    for (const StructureName& entry : structureNames) {
        if (!EqualsNoCase(value, entry.name))
            continue;
        // SetEnvironment also raises eventPropertySet. Marking the chain keeps a later "Secondary
        // Type" colouring from recalculating over this edit.
        SetEnvironment(entry.structure);
        if (AminoAcidChain* chain = NearestChain(this))
            chain->SetHasSecondaryStructure(true);
        return true;
    }
    // Text matching no entry, compared case-insensitively, changes nothing and returns false.
    return false;
}

void AminoAcid::DisplayExtents(DisplayList3D& list)
{
    // A hidden, clipped, inactive or style-0 residue adds no extents.
    if (GetDisplayStyle() == 0 || !IsVisible() || IsClipped() || !IsActive())
        return;
    // A residue with no Geometric among its descendants adds no extents.
    if (VisitDescendents([](Object& object) { return object.IsA(Geometric::classType); }) == nullptr)
        return;
    Point3d maximum;
    Point3d minimum;
    CalculateExtents(maximum, minimum);
    // The two corners are added as dots of size 0 with an all-zero colour, carrying the residue's
    // OID.
    const Color none(0, 0, 0, 0);
    list.Add(DotPrimitive(maximum, none, 0, GetOID()));
    list.Add(DotPrimitive(minimum, none, 0, GetOID()));
}

Point3d AminoAcid::GetAnnotationXYZ() const
{
    // The position is taken beside the CA atom, which may be null.
    return GetAnnotationXYZBeside(GetCAlpha());
}

void AminoAcid::SetEnvironment(SecondaryStructure structure)
{
    m_secondaryStructure = structure;
    DoNotify(Object::classType, eventPropertySet);
}

Atom3d* AminoAcid::GetCAlpha() const
{
    // Backbone atoms are found by atom name; each lookup gives null when no atom has that name.
    return FindAtom("CA");
}

Atom3d* AminoAcid::GetCBeta() const
{
    return FindAtom("CB");
}

Atom3d* AminoAcid::GetAmideNitrogen() const
{
    return FindAtom("N");
}

Atom3d* AminoAcid::GetAmideCarbon() const
{
    return FindAtom("C");
}

Atom3d* AminoAcid::GetAmideOxygen() const
{
    return FindAtom("O");
}

Atom3d* AminoAcid::GetAmideHydrogen() const
{
    Atom3d* hydrogen = FindAtom("HN");
    // "HN" is tried before "H".
    return hydrogen != nullptr ? hydrogen : FindAtom("H");
}

bool AminoAcid::GetAmideHydrogenPosition(Point3d& position) const
{
    const Atom3d* hydrogen = GetAmideHydrogen();
    // The nitrogen is looked up only when no hydrogen atom exists, because an existing hydrogen is
    // used as it is.
    return GetAmideHydrogenPosition(hydrogen, hydrogen == nullptr ? GetAmideNitrogen() : nullptr, position);
}

bool AminoAcid::GetAmideHydrogenPosition(const Atom3d* hydrogen, const Atom3d* nitrogen, Point3d& position)
{
    if (hydrogen != nullptr) {
        position = hydrogen->GetXYZ();
        return true;
    }
    // Placing a hydrogen needs two atoms attached to the nitrogen; with fewer the position is not
    // set.
    if (nitrogen == nullptr || nitrogen->GetNumAttached() < 2)
        return false;
    position = PlaceAmideHydrogen(nitrogen->GetXYZ(), nitrogen->GetAttached(0)->GetXYZ(),
                                  nitrogen->GetAttached(1)->GetXYZ());
    return true;
}

Point3d AminoAcid::PlaceAmideHydrogen(const Point3d& nitrogen, const Point3d& a, const Point3d& b)
{
    const Point3d u = Normalize(a - nitrogen);
    const Point3d v = Normalize(b - nitrogen);
    // The hydrogen goes one unit from the nitrogen, opposite the sum of the unit bond directions.
    // For a nitrogen at the origin with neighbours at (1,0,0) and (0,1,0), u+v is (1,1,0), giving
    // about (-0.707,-0.707,0).
    return nitrogen + Normalize(-(u + v));
}

} // namespace Orlun_MolecularDataModel
