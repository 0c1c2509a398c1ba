/*
 * Implements the residue's persistence, its named properties and its template-backed accessors.
 * Most descriptive values come from m_template, a ResidueData taken from the ResiduePool singleton
 * by PDB name or by kind, and each getter falls back to a fixed default while no template is set.
 * Only the ribbon size is stored per object. There are two persistence paths, the binary Serialize
 * form and the keyed GetSetObjectProperties form, and both restore the type through
 * SetType(ResidueType). Property reads and writes match names without regard to case before
 * deferring to SubUnit.
 */
#include "datamodel/molecule/Residue.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/ResidueBondMethods.h"
#include "datamodel/molecule/ResidueData.h"
#include "datamodel/molecule/ResiduePool.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

#include <string_view>

namespace Orlun_MolecularDataModel {

// Property keys are compared as views: lengths first, in which most of the
// keys that a read tries differ.
using namespace std::string_view_literals;

IMPLEMENT_MODEL_CLASS(Residue, SubUnit)

namespace {

// Where labels go, from the atom they are drawn beside.
const Point3d annotationOffset(0.5, 0.3, 0.0);

constexpr int readOnly = ObjectProperty::Readable;
// Only "Ribbon Size" is writable; every property derived from the template is readOnly.
constexpr int readWrite = ObjectProperty::Readable | ObjectProperty::Writable;

// The properties that only read the template.
bool IsReadOnlyProperty(const std::string& name)
{
    // Must name the same properties as the readOnly entries of GetPropertyAsObjectProperty, or
    // SetPropertyFromString would pass a read-only name on to SubUnit.
    for (const char* readOnlyName : {"Type", "1-Letter", "1-Letter & ID#", "3-Letter", "Hydrophobicity"})
        if (Object::EqualsNoCase(name, readOnlyName))
            return true;
    return false;
}

} // namespace

Residue::Residue(Object* parent) : SubUnit(parent) {}

void Residue::Serialize(CArchive& ar)
{
    SubUnit::Serialize(ar);
    if (ar.IsStoring()) {
        // Written as a fixed-width int32, so the archive layout does not depend on the size of the
        // enum.
        ar << static_cast<int32_t>(GetType());
        return;
    }
    int32_t type = 0;
    ar >> type;
    // Loading goes through the kind overload, which leaves the colour as it stands.
    SetType(static_cast<ResidueStuff::ResidueType>(type));
}

void Residue::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key, Storage* storage)
{
    // Count mode adds the two keys that the storing branch writes; the two branches must change
    // together.
    if (mode == modeCount) {
        SubUnit::GetSetObjectProperties(ar, mode, index, key, storage);
        index += 2;
    } else if (mode == modeValue && ar.IsStoring()) {
        SubUnit::GetSetObjectProperties(ar, mode, index, key, storage);
        Storage::WriteProperty(ar, index, "Residue Type", Storage::IntStorage, static_cast<int32_t>(GetType()));
        Storage::WriteProperty(ar, index, "Ribbon Size", Storage::FloatStorage, m_ribbonSize);
    } else if (mode == modeValue && key == "Residue Type"sv) {
        SetType(static_cast<ResidueStuff::ResidueType>(storage->GetNumber<int32_t>()));
    } else if (mode == modeValue && key == "Ribbon Size"sv) {
        m_ribbonSize = storage->GetNumber<float>();
    } else {
        SubUnit::GetSetObjectProperties(ar, mode, index, key, storage);
    }
}

void Residue::SetDefaultColor()
{
    SetColor(GetResidueColor());
}

ObjectProperty Residue::GetPropertyAsObjectProperty(const std::string& name) const
{
    if (EqualsNoCase(name, "Type"))
        return ObjectProperty("Type", GetLongName(), readOnly, ObjectProperty::PlainProperty);
    if (EqualsNoCase(name, "1-Letter"))
        return ObjectProperty("1-Letter", GetSymbol(), readOnly, ObjectProperty::PlainProperty);
    // Built by GetPropertyAsString: symbol "A" with ID 42 gives "A42".
    if (EqualsNoCase(name, "1-Letter & ID#"))
        return ObjectProperty("1-Letter & ID#", GetPropertyAsString(name), readOnly, ObjectProperty::PlainProperty);
    if (EqualsNoCase(name, "3-Letter"))
        return ObjectProperty("3-Letter", GetAbbreviation(), readOnly, ObjectProperty::PlainProperty);
    if (EqualsNoCase(name, "Hydrophobicity"))
        return ObjectProperty("Hydrophobicity", GetHydrophobicity(), readOnly, ObjectProperty::PlainProperty);
    if (EqualsNoCase(name, "Ribbon Size"))
        return ObjectProperty("Ribbon Size", GetRibbonSize(), readWrite, ObjectProperty::PlainProperty);
    return SubUnit::GetPropertyAsObjectProperty(name);
}

int Residue::GetProperties(ObjectProperty::Array& properties) const
{
    SubUnit::GetProperties(properties);
    // The same six names, in this order, follow SubUnit's entries; the returned count includes
    // anything already in the array.
    for (const char* name : {"Type", "1-Letter", "1-Letter & ID#", "3-Letter", "Hydrophobicity", "Ribbon Size"})
        properties.push_back(GetPropertyAsObjectProperty(name));
    return static_cast<int>(properties.size());
}

std::string Residue::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, "Type"))
        return GetLongName();
    if (EqualsNoCase(name, "1-Letter"))
        return GetSymbol();
    if (EqualsNoCase(name, "1-Letter & ID#"))
        return GetSymbol() + NumberText::Format("%d", GetID());
    if (EqualsNoCase(name, "3-Letter"))
        return GetAbbreviation();
    if (EqualsNoCase(name, "Hydrophobicity"))
        return NumberText::Format("%.3f", GetHydrophobicity());
    if (EqualsNoCase(name, "Ribbon Size"))
        return NumberText::Format("%.2f", GetRibbonSize());
    return SubUnit::GetPropertyAsString(name);
}

bool Residue::SetPropertyFromString(const std::string& name, const std::string& value)
{
    // Read-only names are refused before the Ribbon Size test, so they never reach SubUnit.
    if (name.empty() || IsReadOnlyProperty(name))
        return false;
    if (EqualsNoCase(name, "Ribbon Size")) {
        float size = 0.0f;
        // If the text does not parse, the size stays unchanged and false is returned.
        if (!ObjectProperty::ScanFloat(value, size))
            return false;
        SetRibbonSize(size);
        return true;
    }
    return SubUnit::SetPropertyFromString(name, value);
}

void Residue::SetType(const char* pdbName)
{
    // Only a pointer into the pool's data is kept; the residue holds no copy of the template.
    m_template = ResiduePool::GetResiduePool()->GetResidueData(pdbName);
    SetColor(GetResidueColor());
}

void Residue::SetType(ResidueStuff::ResidueType type)
{
    m_template = ResiduePool::GetResiduePool()->GetResidueData(type);
}

ResidueStuff::ResidueType Residue::GetType() const
{
    // The template getters below all follow this pattern: the template's value when one is set, a
    // fixed default otherwise.
    return m_template != nullptr ? m_template->GetType() : ResidueStuff::Unknown;
}

std::string Residue::GetSymbol() const
{
    return m_template != nullptr ? m_template->GetSymbol() : std::string();
}

std::string Residue::GetAbbreviation() const
{
    return m_template != nullptr ? m_template->GetAbbreviation() : std::string();
}

std::string Residue::GetLongName() const
{
    return m_template != nullptr ? m_template->GetName() : std::string();
}

std::string Residue::GetPDBName() const
{
    return m_template != nullptr ? m_template->GetPDBName() : std::string();
}

BondMethod Residue::GetBondMethod() const
{
    return m_template != nullptr ? m_template->GetBondMethod() : BondNull;
}

Color Residue::GetResidueColor() const
{
    return m_template != nullptr ? m_template->GetColor() : Color::White();
}

float Residue::GetResiduepKa() const
{
    return m_template != nullptr ? m_template->GetpKa() : 0.0f;
}

float Residue::GetHydrophobicity() const
{
    return m_template != nullptr ? m_template->GetHydrophobicity() : 0.0f;
}

float Residue::GetRibbonSize() const
{
    return m_ribbonSize;
}

void Residue::SetRibbonSize(float size)
{
    m_ribbonSize = size;
}

Atom3d* Residue::FindAtom(const std::string& label) const
{
    // The cast relies on FindChild being asked for Atom3d::classType.
    return static_cast<Atom3d*>(FindChild(label, Atom3d::classType));
}

Point3d Residue::GetAnnotationXYZBeside(const Atom3d* anchor) const
{
    const Geometric* beside = anchor;
    if (beside == nullptr) {
        // Without an anchor, only a first child that is Geometric can serve; otherwise the offset
        // alone is returned, measured from the origin.
        const Object* first = GetChild(0);
        if (first != nullptr && first->IsA(Geometric::classType))
            beside = static_cast<const Geometric*>(first);
    }
    return beside != nullptr ? beside->GetAnnotationXYZ() + annotationOffset : annotationOffset;
}

} // namespace Orlun_MolecularDataModel
