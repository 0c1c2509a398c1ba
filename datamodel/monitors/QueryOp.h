#pragma once
// A logic node of a query: the operator that joins the elements below it.
// The pharmacophore reader adds "Minimum Fit", "Intercept" (floats) and
// "Present", "Absent" (texts) as user properties, shown here as properties.

#include "datamodel/objects/Geometric.h"

#include <cstdint>
#include <string>

namespace Orlun_MolecularDataModel {

class QueryOp : public Geometric {
    DECLARE_MODEL_CLASS(QueryOp)

public:
    enum OpType : int32_t {
        NoOp = 0,
        And = 1,
        Or = 2,
        Exclude = 3,
        Fit = 4,
    };

    QueryOp() = default;
    explicit QueryOp(Object* parent);
    QueryOp(Object* parent, OpType op);

    OpType GetOp() const { return m_op; }
    void SetOp(OpType op) { m_op = op; }
    // The operator's name; text unchanged for a value outside 0 .. 4.
    void GetOp(std::string& text) const;
    bool GetRoot() const { return m_root; }
    void SetRoot(bool root) { m_root = root; }

    // An "Or" node shown with its children hides its logic children (query
    // atoms and points among them) and shows the others; shown already, it
    // changes nothing.
    void SetVisible(bool recurse) override;
    void NormalDisplay(DisplayList3D& list) override;

    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    // Object's, then "Query Logic", "Root" while set, and the four user
    // properties the node has.
    int GetProperties(ObjectProperty::Array& properties) const override;
    std::string GetPropertyAsString(const std::string& name) const override;
    // "Query Logic": "And", "Or", "Exclude", "Fit" in any case ("NoOp" is
    // refused); "Root": true for "true" in any case; "Minimum Fit",
    // "Intercept": one finite number, kept as a float user property.
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    // The Geometric form, the operator's low byte, the root flag as a byte.
    void Serialize(CArchive& ar) override;
    // Keys "QueryOp Op" (compressed integer), "QueryOp Root" (bool).
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;

protected:
    QueryOp(const QueryOp& other) = default;

private:
    bool HasFloat(const char* name) const;
    bool HasText(const char* name) const;

    OpType m_op = NoOp;
    bool m_root = false;
};

} // namespace Orlun_MolecularDataModel
