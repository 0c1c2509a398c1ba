#pragma once
// What the moving commands walk and move. Only objects whose position is
// their own move: atoms and annotations, but not bonds (their atoms' midpoint)
// nor groups (their atoms' centre), which follow their atoms; moving those too
// would only compute their positions, which on a whole protein costs more than
// the move, and a group's centre would not stay put when part of it turns.

#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/Object.h"

#include <vector>

class MovedObjects {
public:
    using Object = Orlun_MolecularDataModel::Object;

    MovedObjects() = delete;

    static bool HasOwnPosition(const Object& object)
    {
        using namespace Orlun_MolecularDataModel;
        static const FilterType atoms(Atom::classType, Filter::include);
        if (object.IsA(Atom::classType))
            return true;
        if (object.IsA(Bond::classType))
            return false;
        // A residue holds its atoms: most groups answer here, without a walk.
        for (int i = 0; i < object.GetNumChildren(); ++i)
            if (const TreeNode* child = object.TreeNode::GetChild(i); child->IsA(Atom::classType))
                return false;
        return object.FindDescendent(atoms) == nullptr;
    }

    // Calls visit on each active descendant of root, depth first in child
    // order; an inactive object's subtree is skipped whole, and so is the
    // subtree of an object for which visit answers false.
    template <typename Visit>
    static void VisitActive(const Object& root, Visit visit)
    {
        using Orlun_MolecularDataModel::TreeNode;
        std::vector<TreeNode*> pending;
        const auto pushChildren = [&pending](const TreeNode& node) {
            for (int i = node.GetNumChildren() - 1; i >= 0; --i)
                if (TreeNode* child = node.TreeNode::GetChild(i); child != nullptr && child->IsObjectActive())
                    pending.push_back(child);
        };
        pushChildren(root);
        while (!pending.empty()) {
            TreeNode* node = pending.back();
            pending.pop_back();
            if (node->IsA(Object::classType) && visit(*static_cast<Object*>(node)))
                pushChildren(*node);
        }
    }
};
