#pragma once
// The top node of a pharmacophore or substructure query, labelled
// "QueryRoot". The model stores a query; it does not evaluate it.

#include "datamodel/objects/Object.h"

namespace Orlun_MolecularDataModel {

class Query : public Object {
    DECLARE_MODEL_CLASS(Query)

public:
    Query();
    explicit Query(Object* parent);

    // The elements below draw themselves.
    void NormalDisplay(DisplayList3D& list) override;

protected:
    Query(const Query& other) = default;
};

} // namespace Orlun_MolecularDataModel
