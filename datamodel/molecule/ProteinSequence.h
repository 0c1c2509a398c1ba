#pragma once
// The residue sequence of the protein chains of the molecule this object is
// placed below, read afresh from the chains at every request: the object
// holds no residue itself. The file readers put one under each protein
// molecule; its properties show the sequence and the residue count.

#include "datamodel/objects/Object.h"

#include <string>

namespace Orlun_MolecularDataModel {

class AminoAcid;
class BaseCollection;

class ProteinSequence : public Object {
    DECLARE_MODEL_CLASS(ProteinSequence)

public:
    ProteinSequence() = default;
    explicit ProteinSequence(Object* parent);

    // "Number of Residues" and "Sequence", read only, by name without regard
    // to case; other names go to Object.
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    // Object's properties, then the two above.
    int GetProperties(ObjectProperty::Array& properties) const override;
    std::string GetPropertyAsString(const std::string& name) const override;
    // "Sequence" is refused; other names go to Object.
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    // One letter per amino acid of the protein chains, chain by chain; amino
    // acids outside the chains and untyped ones are left out.
    virtual std::string GetSequence() const;
    // From 1: the amino-acid children of the chains, chain by chain; null
    // outside 1 .. their number.
    virtual AminoAcid* GetResidue(int index) const;
    // The amino acids anywhere below the molecule, in chains or not.
    virtual int GetNumberOfResidues() const;
    // Appends the amino acids in the order of GetResidue; returns how many.
    virtual int GetResidues(BaseCollection& residues) const;

protected:
    ProteinSequence(const ProteinSequence& other) = default;
};

} // namespace Orlun_MolecularDataModel
