#pragma once
// While a TreeQueryScope on a root lives, its caller changes nothing in that
// root's tree: the root then answers its selection queries, its class
// look-ups and the queries below from one walk, taken at the first of them,
// rather than a walk each. The menus' states after a change ask dozens of
// them. Scopes nest; the model has one thread.

#include "datamodel/objects/Object.h"
#include "datamodel/objects/TreeWalks.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel {

class TreeRoot;

class TreeQueryScope {
public:
    explicit TreeQueryScope(const TreeRoot& root);
    ~TreeQueryScope();
    TreeQueryScope(const TreeQueryScope&) = delete;
    TreeQueryScope& operator=(const TreeQueryScope&) = delete;

    // What the walk finds below the root.
    struct Snapshot {
        struct Selected {
            Object* object;
            // Its parent is not selected.
            bool topmost;
        };
        // The selected objects in the order of a descendant walk: every
        // object a selection filter can pass.
        std::vector<Selected> selected;
        // The objects that are not active, in walk order.
        std::vector<Object*> inactive;
        // How many nodes of each class there are.
        std::vector<std::pair<const Base*, int>> classes;
        // An object is hidden.
        bool anyHidden = false;
    };
    // The walk below root when a scope on it is open, taken now when it has
    // not been; null outside a scope.
    static const Snapshot* Find(const TreeNode* root);

private:
    const TreeRoot& m_root;
    TreeQueryScope* m_outer;
    std::unique_ptr<Snapshot> m_snapshot;
};

// A descendant object of root is hidden.
inline bool AnyHiddenDescendent(const Object& root)
{
    if (const TreeQueryScope::Snapshot* snapshot = TreeQueryScope::Find(&root))
        return snapshot->anyHidden;
    // A plain walk, which reading flags allows.
    CountTreeWalk();
    return root.VisitDescendents([](const Object& object) { return !object.IsVisible(); }) != nullptr;
}

// A descendant object of root that is not active passes test.
template <typename Test>
bool AnyInactiveDescendent(const Object& root, Test test)
{
    if (const TreeQueryScope::Snapshot* snapshot = TreeQueryScope::Find(&root))
        return std::any_of(snapshot->inactive.begin(), snapshot->inactive.end(),
                           [&test](const Object* object) { return test(*object); });
    CountTreeWalk();
    return root.VisitDescendents([&test](const Object& object) { return !object.IsActive() && test(object); }) !=
           nullptr;
}

} // namespace Orlun_MolecularDataModel
