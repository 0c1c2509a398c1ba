/*
 * Exposes the amino-acid sequence of the enclosing molecule through Object's named-property
 * protocol as two read-only properties. Every accessor first locates the molecule with
 * ResidueSequence::FindMolecule and then hands it to a ResidueSequence helper, with AminoAcidChain
 * and AminoAcid class types as filters. Nothing is cached, so each answer follows the molecule's
 * tree as it is at that moment. The property getters route through GetPropertyAsString, which
 * calls GetSequence and GetNumberOfResidues.
 */
#include "datamodel/molecule/ProteinSequence.h"

#include "datamodel/molecule/AminoAcid.h"
#include "datamodel/molecule/AminoAcidChain.h"
#include "datamodel/molecule/ResidueSequence.h"
#include "platform/NumberText.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(ProteinSequence, Object)

namespace {

// Canonical spellings: a lookup in any letter case gets the property back under these names.
const char numberOfResidues[] = "Number of Residues";
const char sequenceName[] = "Sequence";

} // namespace

ProteinSequence::ProteinSequence(Object* parent) : Object(parent) {}

ObjectProperty ProteinSequence::GetPropertyAsObjectProperty(const std::string& name) const
{
    // The property carries the canonical name, so "SEQUENCE" comes back named "Sequence", and its
    // value is computed now through GetPropertyAsString.
    for (const char* own : {numberOfResidues, sequenceName})
        if (EqualsNoCase(name, own))
            return ObjectProperty(own, GetPropertyAsString(own), ObjectProperty::Readable,
                                  ObjectProperty::PlainProperty);
    return Object::GetPropertyAsObjectProperty(name);
}

int ProteinSequence::GetProperties(ObjectProperty::Array& properties) const
{
    Object::GetProperties(properties);
    for (const char* own : {numberOfResidues, sequenceName})
        properties.push_back(GetPropertyAsObjectProperty(own));
    // The count covers the whole array, including any entries the caller put there before the
    // call.
    return static_cast<int>(properties.size());
}

std::string ProteinSequence::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, numberOfResidues))
        return NumberText::Format("%d", GetNumberOfResidues());
    if (EqualsNoCase(name, sequenceName))
        return GetSequence();
    return Object::GetPropertyAsString(name);
}

bool ProteinSequence::SetPropertyFromString(const std::string& name, const std::string& value)
{
    // Refused here and returns false without consulting Object.
    if (EqualsNoCase(name, sequenceName))
        return false;
    return Object::SetPropertyFromString(name, value);
}

std::string ProteinSequence::GetSequence() const
{
    return ResidueSequence::GetSequence(ResidueSequence::FindMolecule(*this), AminoAcidChain::classType,
                                        AminoAcid::classType);
}

AminoAcid* ProteinSequence::GetResidue(int index) const
{
    // The cast to AminoAcid relies on AminoAcid::classType being passed with the request.
    return static_cast<AminoAcid*>(ResidueSequence::GetChainResidue(
        ResidueSequence::FindMolecule(*this), AminoAcidChain::classType, AminoAcid::classType, index));
}

int ProteinSequence::GetNumberOfResidues() const
{
    return ResidueSequence::CountResidues(ResidueSequence::FindMolecule(*this), AminoAcid::classType);
}

int ProteinSequence::GetResidues(BaseCollection& residues) const
{
    return ResidueSequence::AppendChainResidues(ResidueSequence::FindMolecule(*this), AminoAcidChain::classType,
                                                AminoAcid::classType, residues);
}

} // namespace Orlun_MolecularDataModel
