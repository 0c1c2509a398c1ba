#pragma once
// The rows of the hierarchy view: one item per shown object, holding its OID
// (never a pointer to it), its text, image and overlay. An item's children are
// made when the view first needs them, so a protein's atoms cost nothing
// until their residue is opened. Every walk keeps a stack of its own: trees
// read from files may be of any depth.

#include <QAbstractItemModel>
#include <QString>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

class HierarchyIcons;

namespace Orlun_MolecularDataModel {
class Object;
class TreeRoot;
} // namespace Orlun_MolecularDataModel

class HierarchyModel : public QAbstractItemModel {
public:
    struct Item {
        uint32_t oid = 0;
        Item* parent = nullptr;
        int row = 0;
        // 0 for the root's children.
        int depth = 0;
        int image = 0;
        int overlay = 0;
        // The object had children to show when the item was made.
        bool hasChildren = false;
        bool childrenMade = false;
        QString text;
        std::vector<std::unique_ptr<Item>> children;
    };

    explicit HierarchyModel(HierarchyIcons& icons);
    ~HierarchyModel() override;

    // Every item replaced by the root's children (their own children made
    // later); null leaves the model empty.
    void Fill(Orlun_MolecularDataModel::TreeRoot* root, bool displayBonds);
    // The invisible item of the tree root; null before a fill.
    Item* GetRootItem() const { return m_root.get(); }
    Item* Find(uint32_t oid) const;
    Item* ItemOf(const QModelIndex& index) const;
    QModelIndex IndexOf(const Item* item) const;
    // The item's object, when it still exists.
    static Orlun_MolecularDataModel::Object* ObjectOf(const Item* item);
    // Shown below a shown parent: not a hidden bond, not deactivated.
    bool IsShown(const Orlun_MolecularDataModel::Object& object) const;

    void MakeChildren(Item& item);
    // The item of object, making the rows down to it; null when the object is
    // not shown in this tree.
    Item* MakeItemFor(const Orlun_MolecularDataModel::Object& object);
    // The children made anew from the object's current ones; an item whose
    // object is gone is deleted.
    void Rebuild(Item& item);
    // The item's image and overlay from its object.
    void RefreshIcon(Item& item);

    // While one lives, overlays come from one pass over the whole tree made
    // on first need, not from a search below each item: many items at once
    // then cost one walk, however deep the tree.
    class OverlayPass {
    public:
        explicit OverlayPass(HierarchyModel& model);
        ~OverlayPass();
        OverlayPass(const OverlayPass&) = delete;
        OverlayPass& operator=(const OverlayPass&) = delete;

    private:
        HierarchyModel& m_model;
        bool m_outer;
    };

    QModelIndex index(int row, int column, const QModelIndex& parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
    bool canFetchMore(const QModelIndex& parent) const override;
    void fetchMore(const QModelIndex& parent) override;

private:
    std::unique_ptr<Item> MakeItem(const Orlun_MolecularDataModel::Object& object, Item* parent, int row) const;
    std::vector<std::unique_ptr<Item>> MakeChildItems(Item& item) const;
    bool HasShownChild(const Orlun_MolecularDataModel::Object& object) const;
    // Deletes the items one at a time, with their descendants.
    void Discard(std::vector<std::unique_ptr<Item>> items);
    void RemoveChildren(Item& item);
    int OverlayOf(const Orlun_MolecularDataModel::Object& object) const;

    HierarchyIcons& m_icons;
    std::unique_ptr<Item> m_root;
    std::unordered_map<uint32_t, Item*> m_items;
    bool m_displayBonds = false;
    bool m_overlayPass = false;
    bool m_removing = false;
    // Per object of the tree, the flags of its descendants; made on first need.
    mutable std::unordered_map<uint32_t, unsigned char> m_descendantFlags;
    unsigned m_bondType = 0;
};
