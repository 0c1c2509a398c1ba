/*
 * Gives FilterVisible's base the node's visible state as the flag it tests.
 */
#include "datamodel/objects/FilterVisible.h"

#include "datamodel/objects/TreeNode.h"

namespace Orlun_MolecularDataModel {

Filter* FilterVisible::Copy() const
{
    return new FilterVisible(*this);
}

bool FilterVisible::HasFlag(const TreeNode& node) const
{
    return node.IsVisible();
}

} // namespace Orlun_MolecularDataModel
