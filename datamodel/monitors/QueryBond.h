#pragma once
// The bond types that a bond of a query may have, drawn as four wire rings
// around the bond it qualifies (its parent). It follows its two atoms only to
// be drawn in place, and goes with either of them.

#include "datamodel/monitors/GeometryMonitor.h"
#include "core/UniqueString.h"
#include "datamodel/monitors/QueryFeature.h"

#include <string>

namespace Orlun_MolecularDataModel {

class Bond;

class QueryBond : public GeometryMonitor, public QueryFeature {
    DECLARE_MODEL_CLASS(QueryBond)

public:
    QueryBond() = default;
    // Under the bond, watching its two atoms.
    explicit QueryBond(Bond* bond);
    // Under parent, watching a then b, with that list.
    QueryBond(Bond* parent, Geometric* a, Geometric* b, const std::string& list);
    // Under parent, labelled "QueryBond", watching the two atoms of source.
    QueryBond(Bond* parent, Bond* source, const std::string& list);

    // Exactly one Bond among the items.
    static bool CanCreate(const OrdCollection& selection);
    // One item of any kind: "Single double".
    static bool SuggestedValue(const OrdCollection& selection, std::string& text);

    virtual Point3d GetMidPoint() const;
    // Bond-type words each followed by one blank.
    virtual std::string GetList() const;
    // Blank or comma separated words of "Single", "double", "Aromatic",
    // "Triple", "Any" (any case), kept as typed; false, keeping the list, on
    // any other word or on none.
    virtual bool SetList(const std::string& list);

    Point3d GetXYZ() const override;
    // Above the mid-point by the bond's display size plus 0.1 (no bond: 0).
    Point3d GetAnnotationXYZ() const override;
    void NormalDisplay(DisplayList3D& list) override;

    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    // Geometric's, then "List".
    int GetProperties(ObjectProperty::Array& properties) const override;
    std::string GetPropertyAsString(const std::string& name) const override;
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    // The monitor's form, then the list.
    void Serialize(CArchive& ar) override;
    // Key "QueryBond Bond Type" (text).
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;

protected:
    QueryBond(const QueryBond& other) = default;

    // Measures nothing; keeps the mid-point.
    void Calculate() override;

private:
    void Watch(Object* a, Object* b);

    // Lists repeat across a query: each text is held once.
    UniqueString m_list = "";
};

} // namespace Orlun_MolecularDataModel
