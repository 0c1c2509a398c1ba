#pragma once
// What the command states read of a document's tree, brought up to date once
// per change: for each class with objects in the tree (by its prototype), how
// many of them are selected; and the topmost selected objects, those whose
// parent is not selected. The root itself is never counted.
//
// The tree's events say what changed. When only selections changed, the
// objects they name are counted again; anything else (objects made, deleted,
// moved or activated, or a new root) counts the whole tree. Any event, a
// change of visibility too, tells that what was read of the tree is old.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace Orlun_MolecularDataModel {
class Base;
class Event;
class Object;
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
    // The one topmost selected object; null unless there is exactly one.
    const Object* GetSingleTopmost() const;

private:
    static void OnTreeEvent(Orlun_MolecularDataModel::Event& event);
    void Follow(TreeRoot* root);
    void Unfollow();
    void Recount(const TreeRoot& root);
    void RecountChangedSelections();
    void SetTopmost(const Object& object);

    PerClass m_perClass;
    // Identifiers of the objects counted as selected, and of the topmost ones.
    std::unordered_set<uint32_t> m_selected;
    std::unordered_set<uint32_t> m_topmost;
    // Objects whose selection changed since the last count.
    std::vector<uint32_t> m_selectionChanged;
    // How many objects the last whole count met.
    std::size_t m_objectCount = 0;
    bool m_recount = true;
    // An event since the last Update.
    bool m_changed = true;
    TreeRoot* m_root = nullptr;
    uint32_t m_rootOid = 0;
};
