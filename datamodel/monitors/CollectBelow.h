#pragma once
// The objects of a class below a monitor's parent, which the checking
// monitors examine.

#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/Object.h"
#include "datamodel/objects/OrdCollection.h"

namespace Orlun_MolecularDataModel {

// Adds every object of classType below parent (not parent itself); none
// without a parent.
inline void CollectBelow(const TreeNode* parent, unsigned classType, OrdCollection& objects)
{
    if (parent == nullptr)
        return;
    DescendentIterator walk(static_cast<const Object*>(parent), classType, false);
    while (Object* object = walk.GetNext())
        objects.Add(object);
}

} // namespace Orlun_MolecularDataModel
