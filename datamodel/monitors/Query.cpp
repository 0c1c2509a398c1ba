/*
 * Both constructors label the node "QueryRoot"; drawing adds nothing of its own.
 */
#include "datamodel/monitors/Query.h"

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(Query, Object)

Query::Query()
{
    SetLabel("QueryRoot");
}

Query::Query(Object* parent) : Object(parent)
{
    SetLabel("QueryRoot");
}

void Query::NormalDisplay(DisplayList3D&) {}

} // namespace Orlun_MolecularDataModel
