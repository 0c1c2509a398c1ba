#pragma once
// The tests by which the shell offers the showing and hiding commands.

#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/FilterVisible.h"
#include "datamodel/objects/TreeQueryScope.h"
#include "datamodel/objects/TreeRoot.h"

namespace VisibilityTests {

using namespace Orlun_MolecularDataModel;

inline TreeRoot* RootOf(const ChemDoc* doc)
{
    return doc != nullptr ? doc->GetTreeRoot() : nullptr;
}

// visible: a descendant of the root is visible (true) or invisible (false).
inline bool AnyObject(const ChemDoc* doc, bool visible)
{
    TreeRoot* root = RootOf(doc);
    if (root == nullptr)
        return false;
    return visible ? root->IsAnyVisible() : AnyHiddenDescendent(*root);
}

// The same among the selected objects.
inline bool AnySelected(const ChemDoc* doc, bool visible)
{
    TreeRoot* root = RootOf(doc);
    return root != nullptr && root->IsAnySelected(FilterVisible(false, visible ? Filter::include : Filter::exclude));
}

} // namespace VisibilityTests
