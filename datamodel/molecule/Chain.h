#pragma once
// A polymer chain: a geometric node whose children are the residues of one
// chain and the bonds between them. The base of the protein and nucleic-acid
// chains; a plain chain holds residues of any other kind. The chain level
// stores nothing of its own in either stored form.

#include "datamodel/objects/Geometric.h"

namespace Orlun_MolecularDataModel {

class Chain : public Geometric {
    DECLARE_MODEL_CLASS(Chain)

public:
    Chain() = default;
    explicit Chain(Object* parent);

    // Object's properties only: a chain offers no "XYZ".
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    int GetProperties(ObjectProperty::Array& properties) const override;

    // Whether the residues carry an assigned secondary structure. Not stored.
    virtual bool GetSecondaryStructureDefined() const;

protected:
    // Keeps the flag, as copies lose nothing.
    Chain(const Chain& other) = default;

    virtual void SetSecondaryStructureDefined(bool defined);

private:
    bool m_secondaryStructureDefined = false;
};

} // namespace Orlun_MolecularDataModel
