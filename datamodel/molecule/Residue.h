#pragma once
// The subunit of a protein or nucleic-acid chain. It points to one residue
// template of the pool and answers its name, code, colour, pKa and
// hydrophobicity from it, so that none of these is stored per residue. Its
// residue number is its local ID and its display name its label, both set by
// the file readers.

#include "core/Color.h"
#include "datamodel/molecule/ResidueStuff.h"
#include "datamodel/molecule/SubUnit.h"

#include <string>

namespace Orlun_MolecularDataModel {

class Atom3d;
class ResidueData;

class Residue : public SubUnit {
    DECLARE_MODEL_CLASS(Residue)

public:
    // Untyped until SetType.
    Residue() = default;
    explicit Residue(Object* parent);

    // The legacy form: the SubUnit part, then the type as int32.
    void Serialize(CArchive& ar) override;
    // Keys "Residue Type" and "Ribbon Size"; the stored type retypes the
    // residue without recolouring it.
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    // The template colour.
    void SetDefaultColor() override;
    // "Type", "1-Letter", "1-Letter & ID#", "3-Letter", "Hydrophobicity" (read
    // only) and "Ribbon Size", by name without regard to case; other names go
    // to SubUnit.
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    int GetProperties(ObjectProperty::Array& properties) const override;
    std::string GetPropertyAsString(const std::string& name) const override;
    // Only "Ribbon Size" of the six can be set, from one finite number.
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    // By PDB residue name ("UNK" for a name the pool does not know), taking the
    // template colour.
    virtual void SetType(const char* pdbName);
    // By kind; the colour stays (a loaded residue keeps its stored colour).
    virtual void SetType(ResidueStuff::ResidueType type);
    // Without a template: 0, empty texts, BondNull, white, 0 and 0.
    virtual ResidueStuff::ResidueType GetType() const;
    virtual std::string GetSymbol() const;
    virtual std::string GetAbbreviation() const;
    virtual std::string GetLongName() const;
    virtual std::string GetPDBName() const;
    virtual BondMethod GetBondMethod() const;
    virtual Color GetResidueColor() const;
    virtual float GetResiduepKa() const;
    virtual float GetHydrophobicity() const;
    // The relative width of the residue in the ribbon pictures.
    virtual float GetRibbonSize() const;
    virtual void SetRibbonSize(float size);

protected:
    // Keeps the template and the ribbon size.
    Residue(const Residue& other) = default;

    // The first child that is an atom with exactly that label, or null: the
    // residue's atoms are found by their PDB names.
    Atom3d* FindAtom(const std::string& label) const;
    // Where labels of the residue go: beside the annotation point of anchor, or
    // of the first child without one.
    Point3d GetAnnotationXYZBeside(const Atom3d* anchor) const;

private:
    const ResidueData* m_template = nullptr;
    float m_ribbonSize = 1.0f;
};

} // namespace Orlun_MolecularDataModel
