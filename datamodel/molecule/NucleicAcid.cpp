/*
 * A nucleotide residue that adds one colour-scheme name to its Residue state, carries that name
 * through both the archive form and the property list, classifies itself from its residue type and
 * looks up its atoms by name. Serialize and GetSetObjectProperties each run the Residue part
 * first, so the scheme always follows the base data. Sugar lookups go through FindSugarAtom, which
 * tries three spellings of a name, while base and phosphate lookups ask FindAtom for the plain
 * name.
 */
#include "datamodel/molecule/NucleicAcid.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/objects/PropertyStorageString.h"
#include "platform/CArchive.h"

#include <string_view>

namespace Orlun_MolecularDataModel {

// Property keys are compared as views: lengths first, in which most of the
// keys that a read tries differ.
using namespace std::string_view_literals;

IMPLEMENT_MODEL_CLASS(NucleicAcid, Residue)

NucleicAcid::NucleicAcid(Object* parent) : Residue(parent) {}

void NucleicAcid::Serialize(CArchive& ar)
{
    Residue::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_colorScheme.String();
        return;
    }
    // Starts empty, so an archive of schema 1, which holds no scheme, loads with the scheme
    // cleared rather than kept.
    std::string scheme;
    if (ar.GetObjectSchema() > 1)
        ar >> scheme;
    m_colorScheme = scheme;
}

void NucleicAcid::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key, Storage* storage)
{
    // Count mode lets Residue count its properties, then adds one for the scheme; store mode
    // writes the scheme after Residue's properties; a read claims only the scheme key and hands
    // every other key to Residue.
    if (mode == modeCount) {
        Residue::GetSetObjectProperties(ar, mode, index, key, storage);
        ++index;
    } else if (mode == modeValue && ar.IsStoring()) {
        Residue::GetSetObjectProperties(ar, mode, index, key, storage);
        PropertyStorageString scheme(m_colorScheme.String());
        Storage::WriteProperty(ar, index, "NucleicAcid Color Scheme", scheme);
    } else if (mode == modeValue && key == "NucleicAcid Color Scheme"sv) {
        m_colorScheme = storage->GetText();
    } else {
        Residue::GetSetObjectProperties(ar, mode, index, key, storage);
    }
}

std::string NucleicAcid::GetColorScheme() const
{
    return m_colorScheme.String();
}

int NucleicAcid::GetColorSchemes(std::vector<std::string>& schemes) const
{
    return GetParentColorSchemes(schemes);
}

void NucleicAcid::SetColorScheme(const std::string& name)
{
    m_colorScheme = name;
    // An empty name is stored but does not recolour anything, so the current colours stay.
    if (!name.empty())
        Object::SetColorScheme(name);
}

Point3d NucleicAcid::GetAnnotationXYZ() const
{
    return GetAnnotationXYZBeside(GetP());
}

bool NucleicAcid::IsPurine() const
{
    const ResidueStuff::ResidueType type = GetType();
    return type == ResidueStuff::Adenosine || type == ResidueStuff::Guanosine;
}

bool NucleicAcid::IsPyrimidine() const
{
    const ResidueStuff::ResidueType type = GetType();
    return type == ResidueStuff::Thymidine || type == ResidueStuff::Cytosine || type == ResidueStuff::Uridine;
}

Atom3d* NucleicAcid::FindSugarAtom(const char* prefix) const
{
    // For prefix "C3" in a residue that has a "C3*" atom but no "C3'", the C3* atom is returned.
    for (const char* suffix : {"'", "*", "P"})
        if (Atom3d* atom = FindAtom(std::string(prefix) + suffix))
            return atom;
    return nullptr;
}

Atom3d* NucleicAcid::GetC1Prime() const
{
    return FindSugarAtom("C1");
}

Atom3d* NucleicAcid::GetC2Prime() const
{
    return FindSugarAtom("C2");
}

Atom3d* NucleicAcid::GetC3Prime() const
{
    return FindSugarAtom("C3");
}

Atom3d* NucleicAcid::GetC4Prime() const
{
    return FindSugarAtom("C4");
}

Atom3d* NucleicAcid::GetO4Prime() const
{
    return FindSugarAtom("O4");
}

Atom3d* NucleicAcid::GetC5Prime() const
{
    return FindSugarAtom("C5");
}

Atom3d* NucleicAcid::GetC1() const
{
    return FindAtom("C1");
}

Atom3d* NucleicAcid::GetC2() const
{
    return FindAtom("C2");
}

Atom3d* NucleicAcid::GetC3() const
{
    return FindAtom("C3");
}

Atom3d* NucleicAcid::GetC4() const
{
    return FindAtom("C4");
}

Atom3d* NucleicAcid::GetC5() const
{
    return FindAtom("C5");
}

Atom3d* NucleicAcid::GetC6() const
{
    return FindAtom("C6");
}

Atom3d* NucleicAcid::GetC8() const
{
    return FindAtom("C8");
}

// The ladder rung of a purine ends here, and the glycosidic link of any nucleotide that is not a
// purine starts here.
Atom3d* NucleicAcid::GetN1() const
{
    return FindAtom("N1");
}

Atom3d* NucleicAcid::GetN3() const
{
    return FindAtom("N3");
}

Atom3d* NucleicAcid::GetN7() const
{
    return FindAtom("N7");
}

Atom3d* NucleicAcid::GetN9() const
{
    return FindAtom("N9");
}

Atom3d* NucleicAcid::GetP() const
{
    return FindAtom("P");
}

} // namespace Orlun_MolecularDataModel
