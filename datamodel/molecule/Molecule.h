#pragma once
// A molecule: the node that groups the atoms, bonds, chains and residues of
// one molecule. Its formula, composition, weights, atom count and a quick
// volume are computed from its atoms (the Atom3d descendants at any depth) on
// each request, counting the hydrogens that the atoms' valences still call
// for; it stores nothing beyond the Geometric level.

#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/Geometric.h"

#include <string>

namespace Orlun_MolecularDataModel {

class Molecule : public Geometric {
    DECLARE_MODEL_CLASS(Molecule)

public:
    explicit Molecule(Object* parent);
    ~Molecule() override;

    // The centre of the descendants.
    Point3d GetXYZ() const override;
    Point3d GetAnnotationXYZ() const override;
    // "Number of Atoms", "Molecular Formula", "Molecular Composition",
    // "Molecular Weight", "Exact Mol. Weight", "Molecular Volume" and "Clean
    // Energy" (names compared without regard to case), all read only; other
    // names go to Geometric.
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    // Object's, then the computed ones; "Clean Energy" only once the clean-up
    // has stored it.
    int GetProperties(ObjectProperty::Array& properties) const override;
    // "Clean Energy" reads "Not Calculated" until it is stored.
    std::string GetPropertyAsString(const std::string& name) const override;
    // The number of atoms, the weights and the volume are refused; other names
    // go to Geometric (the formula and the composition as user properties).
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    // "C2 H6 O": carbon, hydrogen, then by element type, each symbol with its
    // count above 1; empty without atoms of a known element.
    virtual std::string CalculateMolFormula() const;
    // Average weight; a single-precision sum as the element table holds it.
    virtual float CalculateMolWeight() const;
    // Monoisotopic weight.
    virtual double CalculateExactWeight() const;
    // Weight fractions in the order of the formula: "H: 0.112, O: 0.888".
    virtual std::string CalculateComposition() const;
    virtual int CalculateNumberAtoms() const;
    // Van der Waals spheres less the caps that bonded atoms overlap, times
    // 0.95, in cubic angstroms.
    virtual double CalculateFastVolume() const;
    // Every heavy atom perceives its hybridization and takes the hydrogens its
    // valence calls for.
    virtual void AddHydrogens(Atom::HydrogenSet set);
    virtual void RemoveHydrogens(Atom::HydrogenSet set);

    // Every atom lies in the plane z = 0 (true without atoms).
    bool Is2D() const;

protected:
    friend class ClassFactory<Molecule>;

    Molecule();
    Molecule(const Molecule& other);

private:
    // Calls visit on each Atom3d descendant, depth first.
    template <typename Visit>
    void ForEachAtom(Visit visit) const;
    // Calls act on each Atom descendant collected beforehand, skipping those
    // that earlier calls deleted.
    template <typename Act>
    void ForEachCollectedAtom(Act act);
};

} // namespace Orlun_MolecularDataModel
