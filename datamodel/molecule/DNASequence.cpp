/*
 * Exposes the nucleotide sequence and the nucleotide count of the enclosing molecule as two
 * read-only properties layered on Object's. Every getter finds the molecule through
 * ResidueSequence::FindMolecule and hands it to a ResidueSequence helper. Each answer therefore
 * reflects the chains as they stand at the moment of the call.
 */
#include "datamodel/molecule/DNASequence.h"

#include "datamodel/molecule/NucleicAcid.h"
#include "datamodel/molecule/NucleicAcidChain.h"
#include "datamodel/molecule/ResidueSequence.h"
#include "platform/NumberText.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(DNASequence, Object)

namespace {

const char numberOfBases[] = "Number of Bases";
const char sequenceName[] = "Sequence";

} // namespace

DNASequence::DNASequence(Object* parent) : Object(parent) {}

ObjectProperty DNASequence::GetPropertyAsObjectProperty(const std::string& name) const
{
    // The property carries the stored spelling of the name, not the caller's, so asking for
    // "sequence" yields a property named "Sequence".
    for (const char* own : {numberOfBases, sequenceName})
        if (EqualsNoCase(name, own))
            return ObjectProperty(own, GetPropertyAsString(own), ObjectProperty::Readable,
                                  ObjectProperty::PlainProperty);
    return Object::GetPropertyAsObjectProperty(name);
}

int DNASequence::GetProperties(ObjectProperty::Array& properties) const
{
    Object::GetProperties(properties);
    // The returned count is the array's full size, so entries already present before the call are
    // counted too.
    for (const char* own : {numberOfBases, sequenceName})
        properties.push_back(GetPropertyAsObjectProperty(own));
    return static_cast<int>(properties.size());
}

std::string DNASequence::GetPropertyAsString(const std::string& name) const
{
    if (EqualsNoCase(name, numberOfBases))
        return NumberText::Format("%d", GetNumberOfResidues());
    if (EqualsNoCase(name, sequenceName))
        return GetSequence();
    return Object::GetPropertyAsString(name);
}

bool DNASequence::SetPropertyFromString(const std::string& name, const std::string& value)
{
    // Refused because the sequence is derived from the chains and has nowhere to be stored.
    if (EqualsNoCase(name, sequenceName))
        return false;
    return Object::SetPropertyFromString(name, value);
}

std::string DNASequence::GetSequence() const
{
    // The chain type limits which chains are read; the nucleic-acid type limits which residues
    // become letters.
    return ResidueSequence::GetSequence(ResidueSequence::FindMolecule(*this), NucleicAcidChain::classType,
                                        NucleicAcid::classType);
}

NucleicAcid* DNASequence::GetResidue(int index) const
{
    return static_cast<NucleicAcid*>(
        ResidueSequence::GetResidueBelow(ResidueSequence::FindMolecule(*this), NucleicAcid::classType, index));
}

int DNASequence::GetNumberOfResidues() const
{
    return ResidueSequence::CountResidues(ResidueSequence::FindMolecule(*this), NucleicAcid::classType);
}

} // namespace Orlun_MolecularDataModel
