#pragma once
// The elements that an atom position of a query may hold, drawn as three
// wire circles around the atom it qualifies (its parent).

#include "core/UniqueString.h"
#include "datamodel/monitors/QueryFeature.h"
#include "datamodel/monitors/QueryOp.h"

#include <string>

namespace Orlun_MolecularDataModel {

class Atom;

class QueryAtom : public QueryOp, public QueryFeature {
    DECLARE_MODEL_CLASS(QueryAtom)

public:
    // Opaque green.
    static const Color m_defaultColor;

    QueryAtom();
    // A logic node under the atom, at its position.
    QueryAtom(Atom* atom, OpType op);

    // Exactly one Atom among the items.
    static bool CanCreate(const OrdCollection& selection);
    // One item, an Atom: its element symbol and a blank.
    static bool SuggestedValue(const OrdCollection& selection, std::string& text);

    // Element symbols each followed by one blank, or "Any".
    virtual std::string GetList() const;
    // Blank or comma separated symbols, or "any" (or nothing) for any element.
    // Unknown symbols are skipped; false, keeping the list, when none is left.
    virtual bool SetList(const std::string& list);

    // Above the atom by at least 0.3.
    Point3d GetAnnotationXYZ() const override;
    void NormalDisplay(DisplayList3D& list) override;

    ObjectProperty GetPropertyAsObjectProperty(const std::string& name) const override;
    // QueryOp's, then "List".
    int GetProperties(ObjectProperty::Array& properties) const override;
    std::string GetPropertyAsString(const std::string& name) const override;
    bool SetPropertyFromString(const std::string& name, const std::string& value) override;

    // The logic node's form, then the list.
    void Serialize(CArchive& ar) override;
    // Key "QueryAtom Elements" (text).
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;

protected:
    QueryAtom(const QueryAtom& other) = default;

private:
    // The position and annotation point the glyph is drawn about: the parent
    // atom's, or the query atom's own.
    void GetAnchor(Point3d& position, Point3d& annotation) const;

    // Lists repeat across a query: each text is held once.
    UniqueString m_list = "";
};

} // namespace Orlun_MolecularDataModel
