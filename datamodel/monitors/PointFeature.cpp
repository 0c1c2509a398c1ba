/*
 * Builds pharmacophore point features on top of the centroid monitor. A selection is scanned for
 * atoms and point features to decide whether a feature can be made, and GetBestType proposes a
 * type name from the atoms' charge, hydrogens, rings and hybridization. SetType stores the name
 * and takes the colour that ColorOfType maps it to, while TypeFromText turns free text into one of
 * the known names for the property editor. The type travels through the archive form and through
 * the keyed property store beside the centroid's own data, and loading either way flags a
 * recalculation.
 */
#include "datamodel/monitors/PointFeature.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/PropertyStorageString.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"

#include <cctype>
#include <vector>

namespace Orlun_MolecularDataModel {

IMPLEMENT_FEATURE_CLASS_OWN_COPY(PointFeature, CentroidMonitor)

namespace {

// Key of the type entry in the keyed property store; loading matches it exactly.
const char typeKey[] = "PointFeature Type";

// A fraction of full intensity, as the byte it truncates to.
int Shade(double fraction)
{
    // Multiplies and truncates, so 0.294 gives 74.97 and thus 74, 0.784 gives 199, and 0.678 gives
    // 172.
    return static_cast<int>(fraction * 255.0);
}

std::string Lower(const std::string& text)
{
    std::string lower = text;
    // Casting to unsigned char first keeps tolower defined for bytes above 127.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool Contains(const std::string& text, const char* part)
{
    return text.find(part) != std::string::npos;
}

} // namespace

const Color PointFeature::NegativeColor(0, 0, 255, 0);
const Color PointFeature::PositiveColor(255, 0, 0, 0);
const Color PointFeature::HydrophobeColor(0, 255, 255, 0);
const Color PointFeature::HydrophobeAromaticColor(Shade(0.294), Shade(0.784), Shade(1.0), 0);
const Color PointFeature::HydrophobeAliphaticColor(Shade(0.0), Shade(0.678), Shade(1.0), 0);
const Color PointFeature::RingAromaticColor(255, 162, 0, 0);
const Color PointFeature::CentroidColor(0, 255, 0, 0);

PointFeature::PointFeature(Object* parent) : CentroidMonitor(parent)
{
    SetType("Point");
}

PointFeature::PointFeature(Object* parent, const OrdCollection& selection) : CentroidMonitor(parent, selection)
{
    SetType(GetBestType(selection));
}

Base* PointFeature::ShallowCopy() const
{
    return ShallowCopyOK() ? new PointFeature(*this) : nullptr;
}

bool PointFeature::CanCreate(const OrdCollection& selection)
{
    // Null entries are skipped, and the Atom test runs before the point-feature test, so each item
    // counts at most once.
    int atoms = 0;
    int points = 0;
    for (int i = 0; i < selection.GetSize(); ++i) {
        const Object* object = selection.GetAt(i);
        if (object == nullptr)
            continue;
        if (object->IsA(Atom::classType))
            ++atoms;
        else if (object->IsA(PointFeature::classType))
            ++points;
    }
    // One point feature and no atoms is refused; one atom alone, or two point features, passes.
    if (atoms == 0 && points == 1)
        return false;
    return atoms + points > 0;
}

bool PointFeature::SuggestedValue(const OrdCollection& selection, std::string& text)
{
    text = GetBestType(selection);
    return true;
}

std::string PointFeature::GetBestType(const OrdCollection& selection)
{
    std::vector<const Atom3d*> atoms;
    for (int i = 0; i < selection.GetSize(); ++i)
        if (const Object* object = selection.GetAt(i); object != nullptr && object->IsA(Atom3d::classType))
            atoms.push_back(static_cast<const Atom3d*>(object));
    // Only Atom3d items take part. With none, the choice rests on the raw selection size, which
    // also counts null and non-atom entries, so one such item gives "Point" and zero or several
    // give "Centroid".
    if (atoms.empty())
        return selection.GetSize() == 1 ? "Point" : "Centroid";
    if (atoms.size() == 1) {
        const Atom3d* atom = atoms.front();
        // For one atom the formal charge decides first; only a neutral atom falls through to the
        // element type and hydrogen count.
        const double charge = atom->GetFormalCharge().CalcValue();
        if (charge < 0.0)
            return "Charged_Negative";
        if (charge > 0.0)
            return "Charged_Positive";
        switch (static_cast<int>(atom->GetElementType())) {
        case 7:
            return atom->GetNumHydrogens() == 2 ? "Ionizable_Positive" : "Centroid";
        case 8:
            return atom->GetNumHydrogens() == 1 ? "Ionizable_Negative" : "Hydrophobe";
        default:
            return "Centroid";
        }
    }
    // With two or more atoms, a single one outside a ring or not Sp2 makes the set plain
    // "Hydrophobe"; only all-ring Sp2 atoms give the aromatic type.
    for (const Atom3d* atom : atoms)
        if (!atom->IsInRing() || atom->GetHybridization() != Atom::Sp2)
            return "Hydrophobe";
    return "Hydrophobe_Aromatic";
}

std::string PointFeature::TypeFromText(const std::string& text)
{
    const std::string lower = Lower(text);
    // The tests run in this order, so the first matching part wins: "hydrophobic ion" gives
    // "Hydrophobe" and "charged ion" gives "Ionizable_Negative".
    if (Contains(lower, "hyd")) {
        if (Contains(lower, "arom"))
            return "Hydrophobe_Aromatic";
        return Contains(lower, "alip") ? "Hydrophobe_Aliphatic" : "Hydrophobe";
    }
    if (Contains(lower, "ion"))
        return Contains(lower, "pos") ? "Ionizable_Positive" : "Ionizable_Negative";
    if (Contains(lower, "charg"))
        return Contains(lower, "pos") ? "Charged_Positive" : "Charged_Negative";
    if (Contains(lower, "centr"))
        return "Centroid";
    // No text maps to "Point" or to the ring or hydrogen-bond names, so those can be set only
    // through SetType.
    return std::string();
}

Color PointFeature::ColorOfType(const std::string& type)
{
    if (type == "Charged_Negative" || type == "Ionizable_Negative")
        return NegativeColor;
    if (type == "Charged_Positive" || type == "Ionizable_Positive")
        return PositiveColor;
    if (type == "Hydrophobe")
        return HydrophobeColor;
    if (type == "Hydrophobe_Aromatic")
        return HydrophobeAromaticColor;
    if (type == "Hydrophobe_Aliphatic")
        return HydrophobeAliphaticColor;
    if (type == "Ring_Aromatic_Vector" || type == "Ring_Aromatic_Normal" || type == "Ring_Aromatic_Centroid")
        return RingAromaticColor;
    // The hydrogen-bond donor parts share one fixed colour that has no named constant.
    if (type == "HBDonor_Head" || type == "HBDonor_Tail")
        return Color(255, 0, 255, 0);
    // "Centroid", "Point", the acceptor parts and any other name.
    return CentroidColor;
}

void PointFeature::SetType(const std::string& type)
{
    // Returning early on the same name leaves any colour set since the last type change untouched.
    if (type == m_type)
        return;
    m_type = type;
    SetColor(ColorOfType(type));
}

std::string PointFeature::GetType() const
{
    return m_type;
}

float PointFeature::GetBlobRadius() const
{
    return m_type == "HBAcceptor_Head" || m_type == "HBDonor_Head" ? 2.2f : 1.6f;
}

std::string PointFeature::GetAnnotation() const
{
    return m_type;
}

bool PointFeature::ShouldDeleteMonitor() const
{
    return false;
}

ObjectProperty PointFeature::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, "Type")) {
        ObjectProperty property("Type", m_type, ObjectProperty::Readable | ObjectProperty::Writable,
                                ObjectProperty::ChoiceProperty);
        // The choices offered omit "Point", so an editor cannot pick it, although the one-parent
        // constructor sets it.
        property.SetAllValues({"Hydrophobe_Aromatic", "Hydrophobe_Aliphatic", "Hydrophobe", "Ionizable_Positive",
                               "Ionizable_Negative", "Charged_Positive", "Charged_Negative", "Centroid"});
        return property;
    }
    return CentroidMonitor::GetPropertyAsObjectProperty(name);
}

int PointFeature::GetProperties(ObjectProperty::Array& properties) const
{
    // Starts from Geometric's list, not CentroidMonitor's; the count returned is the whole array's
    // size, including entries it held before.
    Geometric::GetProperties(properties);
    properties.push_back(GetPropertyAsObjectProperty("Type"));
    return static_cast<int>(properties.size());
}

std::string PointFeature::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, "Type"))
        return m_type;
    return CentroidMonitor::GetPropertyAsString(name);
}

bool PointFeature::SetPropertyFromString(const std::string& name, const std::string& value)
{
    if (!EqualsNoCase(name, "Type"))
        return CentroidMonitor::SetPropertyFromString(name, value);
    const std::string type = TypeFromText(value);
    // Unrecognised text leaves the type and colour unchanged and reports failure.
    if (type.empty())
        return false;
    SetType(type);
    return true;
}

void PointFeature::Serialize(CArchive& ar)
{
    GeometryMonitor::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_type << GetXYZ();
        return;
    }
    Point3d position;
    ar >> m_type >> position;
    // Restoring the saved position first keeps a point whose items are gone at its last place; a
    // recalculation is flagged after it.
    Geometric::SetXYZ(position);
    SetNeedsRecalc(true);
}

void PointFeature::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                          Storage* storage)
{
    // Count mode adds one for the type key. Storing writes the base entries, then the type. A
    // loaded value under the type key sets the name directly, without recolouring. Every other
    // mode and key goes to the base, and after loading a recalculation is flagged.
    if (mode == modeCount) {
        CentroidMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        ++index;
    } else if (mode == modeValue && ar.IsStoring()) {
        CentroidMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        PropertyStorageString type(m_type);
        Storage::WriteProperty(ar, index, typeKey, type);
    } else if (mode == modeValue && key == typeKey) {
        m_type = storage->GetText();
    } else {
        CentroidMonitor::GetSetObjectProperties(ar, mode, index, key, storage);
        if (mode == modeAfter && !ar.IsStoring())
            SetNeedsRecalc(true);
    }
}

} // namespace Orlun_MolecularDataModel
