/*
 * Presents the data model's object tree as a Qt item model whose rows are made lazily. Fill makes
 * the invisible root item and its direct children. The view's fetchMore, or MakeItemFor, makes
 * deeper rows only when they are needed, and m_items indexes every live item by OID. Rebuild and
 * RefreshIcon bring existing rows back in line with their objects. Every addition or removal is
 * bracketed by the begin/end notifications Qt requires, and m_removing blocks fetching while rows
 * are being removed. Overlays come from HierarchyIcons, or from a descendant-flag cache built in a
 * single walk while an OverlayPass is alive.
 */
#include "app/shell/HierarchyModel.h"

#include "app/shell/HierarchyIcons.h"
#include "datamodel/objects/TreeRoot.h"

#include <QScopedValueRollback>

#include <utility>

using namespace Orlun_MolecularDataModel;

// If no class named Bond is registered, m_bondType stays 0 and IsShown never hides bonds.
HierarchyModel::HierarchyModel(HierarchyIcons& icons) : m_icons(icons), m_bondType(Base::FindClassType("Bond")) {}

HierarchyModel::~HierarchyModel()
{
    std::vector<std::unique_ptr<Item>> all;
    if (m_root != nullptr)
        all.push_back(std::move(m_root));
    // The root goes through Discard rather than being destroyed directly, so a deep tree is torn
    // down without recursion.
    Discard(std::move(all));
}

void HierarchyModel::Discard(std::vector<std::unique_ptr<Item>> items)
{
    while (!items.empty()) {
        // Each child is moved out before its parent is destroyed, so no item's destructor recurses
        // into its children, however deep the tree is.
        std::unique_ptr<Item> item = std::move(items.back());
        items.pop_back();
        m_items.erase(item->oid);
        for (std::unique_ptr<Item>& child : item->children)
            items.push_back(std::move(child));
    }
}

void HierarchyModel::Fill(TreeRoot* root, bool displayBonds)
{
    beginResetModel();
    std::vector<std::unique_ptr<Item>> old;
    if (m_root != nullptr)
        old.push_back(std::move(m_root));
    Discard(std::move(old));
    // The map is empty before the new root's entries go in, so no OID from the old tree can
    // resolve to a deleted item.
    m_items.clear();
    m_displayBonds = displayBonds;
    if (root != nullptr) {
        m_root = std::make_unique<Item>();
        m_root->oid = root->GetOID();
        m_items.emplace(m_root->oid, m_root.get());
        // The root's children are made eagerly and childrenMade is set, so fetchMore on the
        // invalid index, which means the root, never inserts rows again.
        m_root->children = MakeChildItems(*m_root);
        for (const std::unique_ptr<Item>& child : m_root->children)
            m_items[child->oid] = child.get();
        m_root->hasChildren = !m_root->children.empty();
        m_root->childrenMade = true;
    }
    endResetModel();
}

HierarchyModel::Item* HierarchyModel::Find(uint32_t oid) const
{
    const auto found = m_items.find(oid);
    return found != m_items.end() ? found->second : nullptr;
}

HierarchyModel::Item* HierarchyModel::ItemOf(const QModelIndex& index) const
{
    // An invalid index stands for the root item, so every model call treats the top level as the
    // root's children.
    return index.isValid() ? static_cast<Item*>(index.internalPointer()) : m_root.get();
}

QModelIndex HierarchyModel::IndexOf(const Item* item) const
{
    // The root and null both map to the invalid index, which is how Qt names the top of the tree.
    if (item == nullptr || item->parent == nullptr)
        return {};
    return createIndex(item->row, 0, const_cast<Item*>(item));
}

Object* HierarchyModel::ObjectOf(const Item* item)
{
    if (item == nullptr)
        return nullptr;
    // The object is looked up by OID on every call, so an item never holds a dangling pointer;
    // null comes back when the object is gone or is not an Object.
    Base* object = Base::GetObject(item->oid);
    return object != nullptr && object->IsA(Object::classType) ? static_cast<Object*>(object) : nullptr;
}

bool HierarchyModel::IsShown(const Object& object) const
{
    if (!m_displayBonds && m_bondType != 0 && object.IsA(m_bondType))
        return false;
    // Items are made below shown items only, whose ancestors are all active:
    // the object's own state decides, without a walk up a deep tree.
    return object.IsObjectActive();
}

bool HierarchyModel::HasShownChild(const Object& object) const
{
    for (int i = 0; i < object.TreeNode::GetNumChildren(); ++i) {
        const TreeNode* child = object.TreeNode::GetChild(i);
        // Children that are not Objects are skipped, and the search stops at the first shown
        // child.
        if (child != nullptr && child->IsA(Object::classType) && IsShown(*static_cast<const Object*>(child)))
            return true;
    }
    return false;
}

std::unique_ptr<HierarchyModel::Item> HierarchyModel::MakeItem(const Object& object, Item* parent, int row) const
{
    auto item = std::make_unique<Item>();
    item->oid = object.GetOID();
    item->parent = parent;
    item->row = row;
    // A child of the root (whose parent pointer is null) is at depth 0, and each level below adds
    // one: an item made under a depth-0 molecule gets depth 1.
    item->depth = parent->parent != nullptr ? parent->depth + 1 : 0;
    const std::string label = object.GetLabel();
    item->text = QString::fromStdString(label.empty() ? object.GetCommonName() : label);
    item->image = m_icons.GetImage(object);
    item->overlay = OverlayOf(object);
    // Only whether shown children exist is recorded now; the child rows themselves wait for a
    // fetch.
    item->hasChildren = HasShownChild(object);
    return item;
}

std::vector<std::unique_ptr<HierarchyModel::Item>> HierarchyModel::MakeChildItems(Item& item) const
{
    std::vector<std::unique_ptr<Item>> children;
    const Object* object = ObjectOf(&item);
    if (object == nullptr)
        return children;
    for (int i = 0; i < object->TreeNode::GetNumChildren(); ++i) {
        const TreeNode* child = object->TreeNode::GetChild(i);
        if (child == nullptr || !child->IsA(Object::classType) || !IsShown(*static_cast<const Object*>(child)))
            continue;
        // Each row is the count of shown children made so far, so rows stay contiguous when tree
        // children are skipped: with bonds hidden, children atom, bond, atom become rows 0 and 1.
        children.push_back(MakeItem(*static_cast<const Object*>(child), &item, static_cast<int>(children.size())));
    }
    return children;
}

void HierarchyModel::MakeChildren(Item& item)
{
    if (item.childrenMade)
        return;
    // The flag is set before any rows are made, so a branch whose children all turn out hidden is
    // not tried again until RemoveChildren resets it.
    item.childrenMade = true;
    std::vector<std::unique_ptr<Item>> children = MakeChildItems(item);
    if (children.empty())
        return;
    // Rows are announced before they enter item.children, because Qt requires the notification
    // ahead of the change.
    beginInsertRows(IndexOf(&item), 0, static_cast<int>(children.size()) - 1);
    item.children = std::move(children);
    for (const std::unique_ptr<Item>& child : item.children)
        m_items[child->oid] = child.get();
    endInsertRows();
}

HierarchyModel::Item* HierarchyModel::MakeItemFor(const Object& object)
{
    if (m_root == nullptr)
        return nullptr;
    if (Item* item = Find(object.GetOID()))
        return item;
    // The object's ancestors, up to the first one with an item.
    std::vector<const Object*> path{&object};
    // The path lists the object first and its ancestors after it, so popping from the back
    // descends from the topmost ancestor that has no item. For example, an atom whose chain has an
    // item yields path atom, residue; the loop then makes the chain's children and the residue's
    // children.
    Item* item = nullptr;
    for (const Object* above = object.GetParent(); above != nullptr; above = above->GetParent()) {
        item = Find(above->GetOID());
        if (item != nullptr)
            break;
        path.push_back(above);
    }
    if (item == nullptr)
        return nullptr;
    while (!path.empty()) {
        // Children already made without the next object on the path mean that object was filtered
        // out, so it is not shown in this tree.
        if (item->childrenMade)
            return nullptr;
        MakeChildren(*item);
        item = Find(path.back()->GetOID());
        path.pop_back();
        if (item == nullptr)
            return nullptr;
    }
    return item;
}

void HierarchyModel::RemoveChildren(Item& item)
{
    // Clearing childrenMade lets hasChildren and canFetchMore offer the branch again, so the view
    // can refetch it.
    item.childrenMade = false;
    if (item.children.empty())
        return;
    // The rollback keeps m_removing true until the rows are gone, and restores it on return even
    // when this call is nested inside another removal.
    const QScopedValueRollback removing(m_removing, true);
    beginRemoveRows(IndexOf(&item), 0, static_cast<int>(item.children.size()) - 1);
    Discard(std::exchange(item.children, {}));
    endRemoveRows();
}

void HierarchyModel::Rebuild(Item& item)
{
    const Object* object = ObjectOf(&item);
    // An object that is gone or detached from its parent loses its own row; the root item has no
    // parent and is never removed here.
    if (item.parent != nullptr && (object == nullptr || object->GetParent() == nullptr)) {
        Item& parent = *item.parent;
        const int row = item.row;
        const QScopedValueRollback removing(m_removing, true);
        beginRemoveRows(IndexOf(&parent), row, row);
        std::vector<std::unique_ptr<Item>> removed;
        removed.push_back(std::move(parent.children[static_cast<size_t>(row)]));
        parent.children.erase(parent.children.begin() + row);
        // Later siblings move up one row: removing row 1 of four renumbers rows 2 and 3 as 1 and
        // 2.
        for (size_t i = static_cast<size_t>(row); i < parent.children.size(); ++i)
            parent.children[i]->row = static_cast<int>(i);
        Discard(std::move(removed));
        endRemoveRows();
        return;
    }
    const bool made = item.childrenMade;
    RemoveChildren(item);
    item.hasChildren = object != nullptr && HasShownChild(*object);
    // Children are remade only if they had been made before, so a closed branch stays lazy after a
    // rebuild.
    if (made)
        MakeChildren(item);
}

void HierarchyModel::RefreshIcon(Item& item)
{
    const Object* object = ObjectOf(&item);
    if (object == nullptr)
        return;
    const int image = m_icons.GetImage(*object);
    const int overlay = OverlayOf(*object);
    // No signal is sent when nothing changed, so a refresh over many rows repaints only the rows
    // that differ.
    if (image == item.image && overlay == item.overlay)
        return;
    item.image = image;
    item.overlay = overlay;
    const QModelIndex index = IndexOf(&item);
    emit dataChanged(index, index, {Qt::DecorationRole});
}

HierarchyModel::OverlayPass::OverlayPass(HierarchyModel& model) : m_model(model), m_outer(!model.m_overlayPass)
{
    m_model.m_overlayPass = true;
}

HierarchyModel::OverlayPass::~OverlayPass()
{
    if (m_outer) {
        m_model.m_overlayPass = false;
        m_model.m_descendantFlags.clear();
    }
}

int HierarchyModel::OverlayOf(const Object& object) const
{
    // Outside a pass, each object gets its own walk below it.
    if (!m_overlayPass)
        return HierarchyIcons::GetOverlay(object);
    if (m_descendantFlags.empty()) {
        // Children before parents: each node's flags are its children's own
        // and theirs. Only nodes with children get an entry: a leaf has no
        // descendants, and leaves (atoms, bonds) are most of a tree.
        const TreeNode* top = &object;
        while (top->GetParent() != nullptr)
            top = top->GetParent();
        std::vector<std::pair<const TreeNode*, int>> pending{{top, 0}};
        while (!pending.empty()) {
            // node and next refer into pending; they are not used after push_back, which may move
            // the vector's storage.
            auto& [node, next] = pending.back();
            if (next < node->GetNumChildren()) {
                const TreeNode* child = node->GetChild(next++);
                if (child != nullptr && child->GetNumChildren() > 0)
                    pending.push_back({child, 0});
                continue;
            }
            unsigned char flags = 0;
            for (int i = 0; i < node->GetNumChildren(); ++i) {
                const TreeNode* child = node->GetChild(i);
                if (child == nullptr)
                    continue;
                // Post-order guarantees that a child with children already has its entry, so its
                // descendants' bits are included without a second walk.
                if (child->GetNumChildren() > 0)
                    flags |= m_descendantFlags[child->GetOID()];
                if (child->IsA(Object::classType)) {
                    if (child->IsSelected())
                        flags |= HierarchyIcons::selectedBelow;
                    if (!child->IsVisible())
                        flags |= HierarchyIcons::hiddenBelow;
                    if (child->IsClipped())
                        flags |= HierarchyIcons::clippedBelow;
                }
            }
            m_descendantFlags[node->GetOID()] = flags;
            pending.pop_back();
        }
    }
    // Leaves have no entry and no descendants, so they are judged on their own state alone.
    if (object.TreeNode::GetNumChildren() == 0)
        return HierarchyIcons::GetOverlay(object, 0);
    const auto found = m_descendantFlags.find(object.GetOID());
    // An object with children but no entry falls back to a walk below that object alone.
    return found != m_descendantFlags.end() ? HierarchyIcons::GetOverlay(object, found->second)
                                            : HierarchyIcons::GetOverlay(object);
}

QModelIndex HierarchyModel::index(int row, int column, const QModelIndex& parent) const
{
    const Item* item = ItemOf(parent);
    if (item == nullptr || column != 0 || row < 0 || static_cast<size_t>(row) >= item->children.size())
        return {};
    return createIndex(row, 0, item->children[static_cast<size_t>(row)].get());
}

QModelIndex HierarchyModel::parent(const QModelIndex& child) const
{
    const Item* item = ItemOf(child);
    // An invalid child has no parent, and top-level items report the root, which IndexOf turns
    // into the invalid index.
    return item != nullptr && child.isValid() ? IndexOf(item->parent) : QModelIndex();
}

int HierarchyModel::rowCount(const QModelIndex& parent) const
{
    const Item* item = ItemOf(parent);
    // Only made children are counted; before a fetch this is 0, while hasChildren still tells the
    // view to offer an expander.
    return item != nullptr ? static_cast<int>(item->children.size()) : 0;
}

int HierarchyModel::columnCount(const QModelIndex&) const
{
    return 1;
}

QVariant HierarchyModel::data(const QModelIndex& index, int role) const
{
    const Item* item = ItemOf(index);
    if (item == nullptr || !index.isValid())
        return {};
    if (role == Qt::DisplayRole)
        return item->text;
    if (role == Qt::DecorationRole)
        return m_icons.GetIcon(item->image, item->overlay);
    return {};
}

bool HierarchyModel::hasChildren(const QModelIndex& parent) const
{
    const Item* item = ItemOf(parent);
    if (item == nullptr)
        return false;
    // Once children are made, the real count decides; before that, the flag recorded when the item
    // was made decides.
    return item->childrenMade ? !item->children.empty() : item->hasChildren;
}

bool HierarchyModel::canFetchMore(const QModelIndex& parent) const
{
    // The view lays itself out again while rows are being removed; rows
    // inserted then would be numbered against a half-removed parent.
    const Item* item = ItemOf(parent);
    return !m_removing && item != nullptr && !item->childrenMade && item->hasChildren;
}

void HierarchyModel::fetchMore(const QModelIndex& parent)
{
    if (m_removing)
        return;
    // An invalid parent resolves to the root, whose children Fill already made, so this returns
    // without inserting rows.
    if (Item* item = ItemOf(parent))
        MakeChildren(*item);
}
