#pragma once
// A marked position of a query, drawn as a small ball.

#include "datamodel/monitors/QueryFeature.h"
#include "datamodel/monitors/QueryOp.h"

#include <string>

namespace Orlun_MolecularDataModel {

class QueryPoint : public QueryOp, public QueryFeature {
    DECLARE_MODEL_CLASS(QueryPoint)

public:
    QueryPoint() = default;
    QueryPoint(Object* parent, OpType op);

    // The collection is one Atom.
    static bool CanCreate(const OrdCollection& selection);
    // One item: true, text unchanged.
    static bool SuggestedValue(const OrdCollection& selection, std::string& text);

    // The own position.
    Point3d GetAnnotationXYZ() const override;
    void NormalDisplay(DisplayList3D& list) override;

protected:
    QueryPoint(const QueryPoint& other) = default;
};

} // namespace Orlun_MolecularDataModel
