#pragma once
// A plain grouping node: a named container that other objects are placed
// under (all 2-D annotations of a document, for one), found again by its
// label. It has no position and draws nothing itself; its children draw as
// the tree is drawn. It stores only the Object level.

#include "datamodel/objects/Object.h"

namespace Orlun_MolecularDataModel {

class Assembly : public Object {
    DECLARE_MODEL_CLASS(Assembly)

public:
    explicit Assembly(Object* parent);

protected:
    friend class ClassFactory<Assembly>;

    Assembly();
    Assembly(const Assembly& other);
};

} // namespace Orlun_MolecularDataModel
