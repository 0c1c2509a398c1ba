#pragma once
// What the command states read of a document's tree, brought up to date once
// per change: for each class with objects in the tree (by its prototype), how
// many of them are selected; and the topmost selected objects, those whose
// parent is not selected. The root itself is never counted.
//
// The tree's events say what changed. A change of selection is counted as
// its event comes; anything else (objects made, deleted, moved or activated,
// or a new root) has the next Update count the whole tree. Any event, a
// change of visibility too, tells that what was read of the tree is old.

#include "app/shell/OidSet.h"

#include <cstdint>
#include <unordered_map>

namespace Orlun_MolecularDataModel {
class Base;
class Event;
class Object;
class TreeNode;
class TreeRoot;
} // namespace Orlun_MolecularDataModel

class SelectionCounts {
public:
    using Base = Orlun_MolecularDataModel::Base;
    using Object = Orlun_MolecularDataModel::Object;
    using TreeRoot = Orlun_MolecularDataModel::TreeRoot;
    using PerClass = std::unordered_map<const Base*, long>;

    SelectionCounts() = default;
    // Takes its registrations off the root it follows, when that still exists.
    ~SelectionCounts();
    SelectionCounts(const SelectionCounts&) = delete;
    SelectionCounts& operator=(const SelectionCounts&) = delete;

    // The counts as of root's tree now; root may be null (nothing counted).
    void Update(TreeRoot* root);
    // Nothing has happened to root's tree since the last Update of root.
    bool IsUpToDate(const TreeRoot* root) const;

    // Every class in the tree has an entry, counted or not.
    const PerClass& GetPerClass() const { return m_perClass; }
    long GetTopmostCount() const { return static_cast<long>(m_topmost.size()); }
    long GetSelectedCount() const { return static_cast<long>(m_selected.size()); }
    // The one topmost selected object; null unless there is exactly one.
    const Object* GetSingleTopmost() const;

private:
    static void OnTreeEvent(Orlun_MolecularDataModel::Event& event);
    void Follow(TreeRoot* root);
    void Unfollow();
    void Recount(const TreeRoot& root);
    // The node's selection changed: its own count and whether it and its
    // children are topmost.
    void CountSelectionChange(const Orlun_MolecularDataModel::TreeNode& node);
    void SetTopmost(const Object& object);

    PerClass m_perClass;
    // Identifiers of the objects counted as selected, and of the topmost ones.
    OidSet m_selected;
    OidSet m_topmost;
    bool m_recount = true;
    // An event since the last Update.
    bool m_changed = true;
    TreeRoot* m_root = nullptr;
    uint32_t m_rootOid = 0;
};
