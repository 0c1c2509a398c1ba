/*
 * Gives FilterFlag the node's selected state as the flag it tests.
 */
#include "datamodel/objects/FilterSelection.h"

#include "datamodel/objects/TreeNode.h"

namespace Orlun_MolecularDataModel {

Filter* FilterSelection::Copy() const
{
    return new FilterSelection(*this);
}

bool FilterSelection::HasFlag(const TreeNode& node) const
{
    return node.IsSelected();
}

} // namespace Orlun_MolecularDataModel
