#pragma once
// A subunit without a residue template: a group of atoms, some of them marked
// one by one as backbone atoms, that reports its own weight. Only the class
// factory creates monomers (stored documents bring them back); the subunit's
// type text names the kind of monomer.

#include "datamodel/molecule/SubUnit.h"

namespace Orlun_MolecularDataModel {

class OrdCollection;

class Monomer : public SubUnit {
    DECLARE_MODEL_CLASS(Monomer)

public:
    Monomer() = default;
    explicit Monomer(Object* parent);

    // "Monomer Weight" (read only, by name without regard to case); other names
    // go to SubUnit.
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    // Object's properties, then "Monomer Weight".
    int GetProperties(ObjectProperty::Array& properties) const override;
    std::string GetPropertyAsString(const std::string& name) const override;
    // Every name, "Monomer Weight" too, goes to SubUnit.
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    // Marks each object of the collection with the user property "_Backbone";
    // marks already set elsewhere stay.
    virtual void AssignBackboneAtoms(const OrdCollection& atoms);
    // Appends the marked atom children, in child order; returns how many.
    virtual int GetBackboneAtoms(OrdCollection& atoms) const;
    virtual int GetNumberBackboneAtoms() const;
    // The atomic weights of every atom below, periodic images left out.
    virtual float CalculateWeight() const;

protected:
    Monomer(const Monomer& other) = default;
};

} // namespace Orlun_MolecularDataModel
