/*
 * A nucleic-acid chain that stores a colour-scheme name as a plain string, archives it and exposes
 * it as a property in the same way the nucleotide does, and applies a scheme by recolouring its
 * nucleotide children. SetColorScheme is the only place where the name takes effect; loading it
 * through Serialize or the property list only stores it.
 */
#include "datamodel/molecule/NucleicAcidChain.h"

#include "datamodel/molecule/NucleicAcid.h"
#include "datamodel/objects/PropertyStorageString.h"
#include "platform/CArchive.h"

#include <string_view>

namespace Orlun_MolecularDataModel {

// Property keys are compared as views: lengths first, in which most of the
// keys that a read tries differ.
using namespace std::string_view_literals;

IMPLEMENT_MODEL_CLASS(NucleicAcidChain, Chain)

NucleicAcidChain::NucleicAcidChain(Object* parent) : Chain(parent) {}

void NucleicAcidChain::Serialize(CArchive& ar)
{
    Chain::Serialize(ar);
    if (ar.IsStoring()) {
        ar << m_colorScheme;
        return;
    }
    std::string scheme;
    if (ar.GetObjectSchema() > 1)
        ar >> scheme;
    m_colorScheme = scheme;
}

void NucleicAcidChain::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                              Storage* storage)
{
    if (mode == modeCount) {
        Chain::GetSetObjectProperties(ar, mode, index, key, storage);
        ++index;
    } else if (mode == modeValue && ar.IsStoring()) {
        Chain::GetSetObjectProperties(ar, mode, index, key, storage);
        PropertyStorageString scheme(m_colorScheme);
        Storage::WriteProperty(ar, index, "NucleicAcid Color Scheme", scheme);
    } else if (mode == modeValue && key == "NucleicAcid Color Scheme"sv) {
        m_colorScheme = storage->GetText();
    } else {
        Chain::GetSetObjectProperties(ar, mode, index, key, storage);
    }
}

std::string NucleicAcidChain::GetColorScheme() const
{
    return m_colorScheme;
}

int NucleicAcidChain::GetColorSchemes(std::vector<std::string>& schemes) const
{
    schemes.push_back("Residue");
    schemes.push_back("Base Type");
    // The count returned is whatever the nucleotide class instance reports.
    return NucleicAcid::classInstance.GetColorSchemes(schemes);
}

void NucleicAcidChain::SetColorScheme(const std::string& name)
{
    m_colorScheme = name;
    if (name.empty())
        return;
    // "residue" or "BASE TYPE" match too; for every other name both flags stay false.
    const bool byResidue = EqualsNoCase(name, "Residue");
    const bool byBase = EqualsNoCase(name, "Base Type");
    // The chain's own scheme is applied before the loop, which then copies the chain's colour into
    // each nucleotide.
    if (!byResidue && !byBase)
        Object::SetColorScheme(name);
    for (int i = 0; i < GetNumChildren(); ++i) {
        Object* child = GetChild(i);
        // Children that are not nucleotides keep their colours.
        if (child == nullptr || !child->IsA(NucleicAcid::classType))
            continue;
        auto* residue = static_cast<NucleicAcid*>(child);
        // With "Base Type", an adenosine turns red, a uridine blue, and a nucleotide of neither
        // class white.
        if (byResidue)
            residue->SetDefaultColor();
        else if (byBase)
            residue->SetColor(residue->IsPurine()      ? Color::Red()
                              : residue->IsPyrimidine() ? Color::Blue()
                                                        : Color::White());
        else
            residue->SetColor(GetColor());
    }
}

} // namespace Orlun_MolecularDataModel
