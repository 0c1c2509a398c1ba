#pragma once
// A member of one ordered tree: at most one parent, owned ordered children, the
// selection, visibility, clipping and modified flags, an activation counter,
// display hints, event registrations with the TreeNode-level event mask, and
// invariant paths (the child indices from the root) that name a node.
//
// Every atom, bond and residue is a tree node, so a node is kept small: the child
// array and the registrations are allocated on first use, flags are bits.
//
// Raising events from a class level. Each level that defines events keeps a mask
// byte and has its own non-virtual IsEventMaskSet and DoNotify, and overrides
// SetEventMask, UnsetEventMask and ClearEventMask for its class type:
//
//     bool IsEventMaskSet(unsigned type, unsigned short code) const
//     {
//         return type == classType ? (m_levelMask & code) != 0 : BaseLevel::IsEventMaskSet(type, code);
//     }
//     void DoNotify(unsigned type, unsigned short code, const char* attribute = nullptr)
//     {
//         RaiseEvent(type, code, attribute, IsEventMaskSet(type, code));
//     }
//
// (BaseLevel being the class it derives from) and raises its events with
// DoNotify(classType, code). A registration for (type, code) then sets the bits
// through SetEventMask at the level that owns the type.
//
// A node made with a parent joins it in the TreeNode constructor, before the
// bytes of the levels above are made, so every constructor of a level that
// may get a parent starts its byte with AncestorTreeMask(classType): the bits
// that the ancestors' tree registrations want of the level.

#include "datamodel/objects/Base.h"
#include "datamodel/objects/Event.h"
#include "platform/CObArray.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

using IntArray = std::vector<int>;

class TreeNode : public Base {
    DECLARE_MODEL_CLASS(TreeNode)

public:
    // Event codes of the TreeNode level.
    enum EventCode : unsigned short {
        eventAny = 1,
        eventCreated = 2,
        eventDestroyed = 4,
        eventParentChanged = 8,
        eventChildrenChanged = 16,
        eventSelectionChanged = 32,
        eventVisibilityChanged = 64,
        eventActivationChanged = 128,
    };

    TreeNode();
    // Appended to parent (when given), whose selected bit it takes; raises 2.
    explicit TreeNode(TreeNode* parent);
    // Deletes the children, the last first, while any are left (a child may delete
    // its siblings); raises 4; leaves the parent.
    ~TreeNode() override;
    TreeNode& operator=(const TreeNode&) = delete;

    // The legacy form: parent and child array as object references, then the
    // selected, visible and clipped bytes.
    void Serialize(CArchive& ar) override;
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    // Replaces the parent by its copy and the children by theirs.
    void DeepenShallowCopy() override;
    void SetEventMask(unsigned classType, unsigned short code) override;
    void UnsetEventMask(unsigned classType, unsigned short code) override;
    void ClearEventMask() override;

    // May the node move under parent.
    virtual bool IsValidParent(TreeNode* parent);
    // Called on the parent when a child joins it, made or moved. A child being
    // made is still of its base class here: a class that needs its own type
    // tells its parent itself once made.
    virtual void ChildAdded(TreeNode* child);
    virtual bool HasChild(unsigned classType) const;
    virtual bool HasChild(const TreeNode* node) const;
    virtual bool HasDescendent(unsigned classType) const;
    virtual bool HasDescendent(const TreeNode* node) const;
    virtual bool HasAncestor(unsigned classType) const;
    virtual bool HasAncestor(const TreeNode* node) const;
    virtual void Activate();
    virtual void Deactivate();
    // Nothing when already selected (the children are not visited).
    virtual void Select(bool recurse);
    // Unselects the node and its selected ancestors; with recurse, the subtree.
    virtual void UnSelect(bool recurse);
    virtual void SelectIfChildrenSelected();
    virtual void SetVisible(bool recurse);
    virtual void SetInvisible(bool recurse);
    // Raises 64 also when unchanged.
    virtual void SetClipped(bool clipped);
    virtual bool IsVisible() const;

protected:
    virtual void SetVisibility(bool visible);
    // Selects the unselected part of the subtree (with recurse).
    virtual void SetSelect(bool recurse);

public:
    // Structure. SetParent does nothing when parent is the current one, is this
    // node or one of its descendants, or IsValidParent refuses; otherwise the node
    // leaves its parent, is appended to the new one and raises 8.
    void SetParent(TreeNode* parent);
    // The same, inserted at index (clamped to the child count); parent not null.
    void SetParentAt(TreeNode* parent, int index);
    // Moves every child that IsValidParent lets go to `to`, in order, to the end
    // of to's children, in one pass however many there are (an import moves
    // each of its molecules). Each moved child raises 8, this node and `to` 16
    // once. Nothing happens when `to` is null, this node or below it.
    void MoveChildren(TreeNode* to);
    // Gives back the room that the node's arrays keep beyond their contents
    // (they grow by doubling): a reader calls it on what it has built, once
    // that stops growing. Changes nothing else.
    virtual void FreeExtra();
    TreeNode* GetParent() const { return m_parent; }
    // Inline: every walk over a tree calls these for each node. GetChild gives
    // null when index is outside the children.
    TreeNode* GetChild(int index) const
    {
        if (m_children == nullptr || index < 0 || static_cast<size_t>(index) >= m_children->m_objects.size())
            return nullptr;
        return static_cast<TreeNode*>(m_children->m_objects[static_cast<size_t>(index)]);
    }
    int GetNumChildren() const { return m_children != nullptr ? static_cast<int>(m_children->m_objects.size()) : 0; }
    int GetNumChildren(unsigned classType) const;
    int GetNumChildren(const unsigned* classTypes, int count) const;
    int GetNumDescendents() const;
    int GetNumDescendents(unsigned classType) const;
    int GetNumDescendents(const unsigned* classTypes, int count) const;
    // The depth (the root has none).
    int GetNumAncestors() const;
    int GetNumAncestors(unsigned classType) const;
    int GetNumAncestors(const unsigned* classTypes, int count) const;
    // -1 when node is not a child.
    int FindChildIndex(const TreeNode* node) const;
    // Index in the parent, -1 without parent.
    int GetIndex() const;
    TreeNode* GetRoot();
    const TreeNode* GetRoot() const;
    // Null when the nodes are in different trees.
    TreeNode* FindCommonAncestor(const TreeNode* node);

    // Flags.
    // The selected bit, and active.
    bool IsSelected() const;
    bool IsClipped() const { return (m_flags & flagClipped) != 0; }
    bool IsModified() const { return (m_flags & flagModified) != 0; }
    // Marks the node and its ancestors, up to the first one marked already (this
    // node included: then it is a single test, the common case).
    void SetModified()
    {
        if (!(m_flags & flagModified))
            MarkModified();
    }
    // Clears the node and its subtree.
    void ClearModified();

    // Activation: active when the counter is 0 or less and the parent is active.
    bool IsActive() const;
    bool IsObjectActive() const { return m_deactivation <= 0; }

    // Display hints; bit 1 = draw this subtree.
    void SetHint(unsigned char bits) { m_hints = static_cast<unsigned char>(m_hints | bits); }
    void ClearHint(unsigned char bits) { m_hints = static_cast<unsigned char>(m_hints & ~bits); }
    // The node and every ancestor have one of the bits.
    bool CheckHint(unsigned char bits) const;

    // Paths. GetTreePosition gives the child indices from the node up to the child
    // of the root (root side first with fromRoot) and returns their count.
    int GetTreePosition(IntArray& positions, bool fromRoot) const;
    // "/" and each index from the root's child down, each followed by "/".
    std::string GetInvariant() const;
    // Extends a node's path to that of its child at index.
    static void AppendInvariantStep(std::string& path, int index);
    // Relative to this node: "" gives null, "/" this node, "/3/1/" the second
    // child of the fourth child; null when an index is outside the children.
    TreeNode* FindInvariant(const char* path);

    // A parentless deep copy of the subtree.
    TreeNode* TreeCopy() const;

    // Events.
    // A tree registration covers the node and its descendants. An equal
    // registration is kept once.
    void RegisterEvent(unsigned classType, unsigned short eventType, Event::Callback callback,
                       bool treeEvent, void* data = nullptr, const char* attribute = nullptr);
    void UnregisterEvent(unsigned classType, unsigned short eventType, Event::Callback callback,
                         bool treeEvent, void* data = nullptr, const char* attribute = nullptr);
    // Removes every registration of the subtree.
    void UnregisterAllEvents();
    // Removes the node's registrations with that data (all of them for null).
    void UnregisterAllEvents(const void* data);
    static bool GetEventNotify() { return m_notify; }
    // Off: events only mark nodes modified.
    static void SetEventNotify(bool notify) { m_notify = notify; }

protected:
    // Shares the children of other until DeepenShallowCopy, without owning them:
    // only the copy operations (ShallowCopy inside Base::Copy) make copies.
    TreeNode(const TreeNode& other);

    // Inserts at index (appends when index is outside 0..count); raises 16 here.
    void AddChild(TreeNode* child, int index = -1);
    // Raises 16 here when child was one.
    void RemoveChild(TreeNode* child);

    // Event delivery from node up to its root.
    static void ProcessEvent(TreeNode* node, unsigned classType, unsigned short eventType,
                             const char* attribute, bool any);
    // Gives the subtree the mask bits of the tree registrations of its ancestors.
    void SetMaskFromParents();
    void PropagateSetEventMask(unsigned classType, unsigned short eventType, bool tree);
    // Clears the bits that no registration wants any more, here and, for tree
    // registrations, in the subtree.
    void PropagateUnsetEventMask(unsigned classType, unsigned short eventType, bool tree);
    // Clears every mask of the subtree.
    void PropagateClearEventMask();
    // The codes of the level classType that tree registrations of the
    // ancestors want; a single test when no ancestor has any.
    uint8_t AncestorTreeMask(unsigned classType) const
    {
        return (m_state & stateUnderTreeEvents) ? AncestorTreeBits(classType) : 0;
    }

    bool IsEventMaskSet(unsigned classType, unsigned short eventType) const
    {
        return classType == TreeNode::classType ? (m_eventMask & eventType) != 0
                                                : Base::IsEventMaskSet(classType, eventType);
    }
    void DoNotify(unsigned classType, unsigned short eventType, const char* attribute = nullptr)
    {
        RaiseEvent(classType, eventType, attribute, IsEventMaskSet(classType, eventType));
    }
    // The body of every level's DoNotify: marks the node and its ancestors
    // modified, then, unless notification is off, delivers the event when the
    // wildcard is wanted or levelMaskSet. Inline: every change of every atom
    // comes here, and most nodes have no listener.
    void RaiseEvent(unsigned classType, unsigned short eventType, const char* attribute, bool levelMaskSet)
    {
        SetModified();
        const bool any = (m_eventMask & eventAny) != 0;
        if (m_notify && (any || levelMaskSet))
            ProcessEvent(this, classType, eventType, attribute, any);
    }

    // The root of the tree copy in progress, null otherwise.
    static const TreeNode* GetCopyRoot() { return m_pCopyRoot; }

    // In a legacy read that may still fail: the links may not hold yet, and a
    // failed read deletes every object it made, so a node deleted then must
    // touch no other object.
    bool IsLoading() const { return (m_state & stateLoading) != 0; }

private:
    friend class TreeNodeLegacyRead;

    enum Flag : uint8_t {
        flagSelected = 1,
        flagModified = 2,
        flagVisible = 4,
        flagClipped = 8,
        flagDestroying = 16, // in the destructor: never stored or copied
    };
    // Bits of m_state: bookkeeping, never stored.
    enum State : uint8_t {
        stateBorrowedChildren = 1, // the child array belongs to the source of a shallow copy
        stateArchiveArray = 2,     // the child array was read from an archive (legacy form)
        stateLinked = 4,           // keyed load: listed by the parent
        stateWalking = 8,          // keyed load: on the current ancestor walk
        stateRooted = 16,          // keyed load: the parents lead to a root
        stateLoading = 32,         // legacy load in progress: the links may not hold yet
        stateUnderTreeEvents = 64, // a tree registration here or above has set masks here
    };

    bool WouldCutLoop(const TreeNode* parent) const;
    void MarkModified();
    void NotifyActiveChanged();
    void SetFlag(uint8_t flag, bool on);
    // Forgets a borrowed child array; creates the array when create is set.
    void OwnChildArray(bool create);
    void DeleteChildArray();
    // Lets go of a child array read from an archive without deleting it.
    void ForgetArchiveArray();
    // The bits of code that this node's registrations (tree ones only) want.
    uint8_t RegisteredBits(unsigned classType, bool treeOnly) const;
    uint8_t AncestorTreeBits(unsigned classType) const;
    void RemoveRegistration(size_t index);

    void LoadParent(CArchive& ar, TreeNode* parent);
    void LoadChild(CArchive& ar, int index, TreeNode* child);
    void CheckLoadedLinks(CArchive& ar);
    void DropLinks();
    void WriteLegacy(CArchive& ar);

    static bool m_notify;
    static const TreeNode* m_pCopyRoot;
    static uint64_t m_lastSerial;

    // Base leaves 4 bytes after the identifier: the counter fills them.
    int32_t m_deactivation = 0;
    TreeNode* m_parent = nullptr;
    CObArray* m_children = nullptr;
    std::vector<Event>* m_events = nullptr;
    uint8_t m_eventMask = 0;
    uint8_t m_flags = flagVisible;
    uint8_t m_hints = 255;
    uint8_t m_state = 0;
};

static_assert(sizeof(TreeNode) <= 48, "a tree node must stay small: millions of them make a structure");

} // namespace Orlun_MolecularDataModel
