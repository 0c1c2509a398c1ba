#include "datamodel/objects/TreeQueryScope.h"

#include "datamodel/objects/TreeRoot.h"

namespace Orlun_MolecularDataModel {

namespace {

TreeQueryScope* innermost = nullptr;

std::unique_ptr<TreeQueryScope::Snapshot> Walk(const TreeRoot& root)
{
    CountTreeWalk();
    auto snapshot = std::make_unique<TreeQueryScope::Snapshot>();
    // Depth first in child order, as a descendant walk goes; nothing changes
    // the tree meanwhile, so no node is checked for having gone. Whether a
    // node is active and selected is handed down rather than asked of each.
    struct Place {
        const TreeNode* node;
        int next;
        bool active;
        bool selected;
    };
    std::vector<Place> stack{{&root, 0, root.IsActive(), root.IsSelected()}};
    // Runs of one class are the rule: the last one saves most searches.
    int* lastCount = nullptr;
    const Base* lastClass = nullptr;
    bool lastIsObject = false;
    while (!stack.empty()) {
        Place& top = stack.back();
        if (top.next >= top.node->GetNumChildren()) {
            stack.pop_back();
            continue;
        }
        TreeNode* child = top.node->GetChild(top.next++);
        if (child == nullptr)
            continue;
        const Base* prototype = child->GetClassInstance();
        if (prototype != lastClass) {
            lastClass = prototype;
            auto counted = std::find_if(snapshot->classes.begin(), snapshot->classes.end(),
                                        [prototype](const auto& entry) { return entry.first == prototype; });
            if (counted == snapshot->classes.end())
                counted = snapshot->classes.insert(counted, {prototype, 0});
            lastCount = &counted->second;
            lastIsObject = prototype->IsA(Object::classType);
        }
        ++*lastCount;
        const bool active = top.active && child->IsObjectActive();
        // Only a selected node climbs to the root for its active state.
        const bool selected = active && child->IsSelected();
        const bool parentSelected = top.selected;
        if (lastIsObject) {
            auto* object = static_cast<Object*>(child);
            if (selected)
                snapshot->selected.push_back({object, !parentSelected});
            if (!active)
                snapshot->inactive.push_back(object);
            if (!snapshot->anyHidden && !object->IsVisible())
                snapshot->anyHidden = true;
        }
        if (child->GetNumChildren() > 0)
            stack.push_back({child, 0, active, selected});
    }
    return snapshot;
}

} // namespace

TreeQueryScope::TreeQueryScope(const TreeRoot& root) : m_root(root), m_outer(innermost)
{
    innermost = this;
}

TreeQueryScope::~TreeQueryScope()
{
    innermost = m_outer;
}

const TreeQueryScope::Snapshot* TreeQueryScope::Find(const TreeNode* root)
{
    for (TreeQueryScope* scope = innermost; scope != nullptr; scope = scope->m_outer) {
        if (static_cast<const TreeNode*>(&scope->m_root) != root)
            continue;
        if (scope->m_snapshot == nullptr)
            scope->m_snapshot = Walk(scope->m_root);
        return scope->m_snapshot.get();
    }
    return nullptr;
}

} // namespace Orlun_MolecularDataModel
