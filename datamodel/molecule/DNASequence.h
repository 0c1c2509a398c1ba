#pragma once
// The base sequence of the nucleic-acid chains of the molecule this object is
// placed below, read afresh from the chains at every request: the object
// holds no residue itself.

#include "datamodel/objects/Object.h"

#include <string>

namespace Orlun_MolecularDataModel {

class NucleicAcid;

class DNASequence : public Object {
    DECLARE_MODEL_CLASS(DNASequence)

public:
    DNASequence() = default;
    explicit DNASequence(Object* parent);

    // "Number of Bases" and "Sequence", read only, by name without regard to
    // case; other names go to Object.
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    // Object's properties, then the two above.
    int GetProperties(ObjectProperty::Array& properties) const override;
    std::string GetPropertyAsString(const std::string& name) const override;
    // "Sequence" is refused; other names go to Object.
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    // One letter per nucleotide of the nucleic-acid chains, chain by chain;
    // nucleotides outside the chains and untyped ones are left out.
    virtual std::string GetSequence() const;
    // From 1: the nucleotides anywhere below the molecule, in walk order; null
    // outside 1 .. their number.
    virtual NucleicAcid* GetResidue(int index) const;
    // The nucleotides anywhere below the molecule, in chains or not.
    virtual int GetNumberOfResidues() const;

protected:
    DNASequence(const DNASequence& other) = default;
};

} // namespace Orlun_MolecularDataModel
