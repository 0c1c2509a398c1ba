#pragma once
// A building block of a polymer: a geometric node that groups the atoms of one
// residue or monomer. Its position is always the centre of what it holds.

#include "core/UniqueString.h"
#include "datamodel/objects/Geometric.h"

#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

class SubUnit : public Geometric {
    DECLARE_MODEL_CLASS(SubUnit)

public:
    SubUnit() = default;
    explicit SubUnit(Object* parent);

    // The legacy form: the Geometric part, then the type text.
    void Serialize(CArchive& ar) override;
    // Key "SubUnit Type".
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    // Offers no scheme of its own.
    int GetColorSchemes(std::vector<std::string>& schemes) const override;
    // Any named scheme makes the subunit white; the name is not kept.
    void SetColorScheme(const std::string& name) override;
    // Object's properties only: a subunit has no position to set.
    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    int GetProperties(ObjectProperty::Array& properties) const override;
    std::string GetPropertyAsString(const std::string& name) const override;
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;
    // The mean position of the Geometric descendants (a nested subunit counting
    // at its own centre), computed afresh; the stored position without any.
    Point3d GetXYZ() const override;

    // The free-form kind word.
    const std::string& GetSubUnitType() const { return m_type.String(); }
    void SetSubUnitType(const std::string& type) { m_type = type; }

protected:
    SubUnit(const SubUnit& other) = default;

private:
    UniqueString m_type{""};
};

} // namespace Orlun_MolecularDataModel
