#include "datamodel/objects/TreeNode.h"

#include "datamodel/objects/NoModifyScope.h"
#include "datamodel/objects/PropertyStorageObject.h"
#include "datamodel/objects/TreeQueryScope.h"
#include "datamodel/objects/TreeWalks.h"
#include "platform/CArchive.h"
#include "platform/CObArray.h"
#include "platform/LargeStack.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <utility>

namespace Orlun_MolecularDataModel {

// Property keys are compared as views: lengths first, in which most of the
// keys that a read tries differ.
using namespace std::string_view_literals;

IMPLEMENT_MODEL_CLASS(TreeNode, Base)

bool TreeNode::m_notify = true;
const TreeNode* TreeNode::m_pCopyRoot = nullptr;
uint64_t TreeNode::m_lastSerial = 0;

namespace {

constexpr size_t firstChildCapacity = 8;

using LargeStack::WithStack;

// One level of a recursion over an archive, whose depth the file decides: fails
// cleanly when even a large stack runs low.
template <typename Work>
void WithArchiveStack(CArchive& ar, Work&& work)
{
    LargeStack::WithStackOrFail(work, [&] { ar.ThrowArchiveException(CArchiveException::genericException); });
}

TreeNode* ChildAt(const CObArray* children, size_t index)
{
    return static_cast<TreeNode*>(children->m_objects[index]);
}

bool IsAlive(const Base* object, uint32_t oid)
{
    return Base::GetObject(oid) == object;
}

// Calls f on each child; the children may change meanwhile. False when the
// events that f set off destroyed node: the caller must not touch it again.
template <typename F>
bool ForEachChild(TreeNode* node, F&& f)
{
    const uint32_t oid = node->GetOID();
    bool alive = true;
    WithStack([&] {
        for (int i = 0; alive && i < node->GetNumChildren(); ++i) {
            f(node->GetChild(i));
            alive = IsAlive(node, oid);
        }
    });
    return alive;
}

bool IsOfAny(const TreeNode* node, const unsigned* classTypes, int count)
{
    for (int i = 0; i < count; ++i)
        if (node->IsA(classTypes[i]))
            return true;
    return false;
}

template <typename Test>
int CountDescendents(const TreeNode* node, Test&& test)
{
    CountTreeWalk();
    int count = 0;
    std::vector<const TreeNode*> pending{node};
    while (!pending.empty()) {
        const TreeNode* current = pending.back();
        pending.pop_back();
        for (int i = 0; i < current->GetNumChildren(); ++i) {
            const TreeNode* child = current->GetChild(i);
            if (test(child))
                ++count;
            pending.push_back(child);
        }
    }
    return count;
}

// Calls f on the node and each descendant, without recursion.
template <typename F>
void ForSubtree(TreeNode* node, F&& f)
{
    CountTreeWalk();
    std::vector<TreeNode*> pending{node};
    while (!pending.empty()) {
        TreeNode* current = pending.back();
        pending.pop_back();
        f(current);
        for (int i = 0; i < current->GetNumChildren(); ++i)
            pending.push_back(current->GetChild(i));
    }
}

bool Matches(const Event& registration, unsigned classType, unsigned short eventType, const char* attribute,
             bool any)
{
    if (any && registration.CheckType(TreeNode::classType, TreeNode::eventAny))
        return true;
    if (!registration.CheckType(classType, eventType))
        return false;
    const char* wanted = registration.GetAttribute();
    return attribute == nullptr || wanted == nullptr || std::strcmp(attribute, wanted) == 0;
}

// The child arrays that nodes took from archives (legacy form) and still own: an
// archive can refer to one array twice, and a second owner must be refused.
std::unordered_set<const CObArray*>* archiveArrays = nullptr;

bool TakeArchiveArray(const CObArray* array)
{
    if (archiveArrays == nullptr)
        archiveArrays = new std::unordered_set<const CObArray*>;
    return archiveArrays->insert(array).second;
}

bool IsTakenArchiveArray(const CObArray* array)
{
    return archiveArrays != nullptr && archiveArrays->contains(array);
}

void ReleaseArchiveArray(const CObArray* array)
{
    archiveArrays->erase(array);
    if (archiveArrays->empty()) {
        delete archiveArrays;
        archiveArrays = nullptr;
    }
}

} // namespace

// Reading the legacy form. Every object made within one outermost node read
// belongs to it. The stored parent comes first and may be a node not read yet
// (whose record, read at once, lists this node back); a parent takes its children
// when its array is read. A node gets one parent, the one it names, and never
// becomes its own ancestor (checked with a union-find over the links made).
//
// Ownership: a read that succeeds has placed every object it made in one tree
// (a node of it, or a node's child array); anything else, a node that no parent
// lists or an object of another class that an array or a user property brought
// in, fails the read, since nothing would own it. While the read runs the nodes
// are marked loading and their destructors touch nothing but their own object;
// a failed read makes every object it made forget its links and deletes each
// once. The archive hands this read the objects whose own read failed instead
// of deleting them, as the others may still link to them.
class TreeNodeLegacyRead {
public:
    static void Load(TreeNode& node, CArchive& ar);

private:
    struct NodeState {
        uint32_t oid = 0;
        TreeNode* namedParent = nullptr;
        bool parentKnown = false;
        TreeNode* listedBy = nullptr; // the array that lists the node (being checked or taken)
        TreeNode* up = nullptr;       // towards the root of the links made (union-find)
    };

    explicit TreeNodeLegacyRead(size_t mark) : m_mark(mark) {}

    NodeState* Find(const TreeNode* node);
    TreeNode* LinkRoot(TreeNode* node);
    void Read(TreeNode& node, CArchive& ar);
    void TakeChildren(TreeNode& node, CArchive& ar, CObArray* array);
    void Complete(CArchive& ar, TreeNode& outermost);
    void CheckOwned(CArchive& ar, TreeNode& outermost);
    void Abandon(CArchive& ar, TreeNode& outermost);
    void DeleteFailedObjects(CArchive& ar);
    bool HasFailed(const TreeNode* node) const;

    // The archive's mark when the outermost node's data began.
    size_t m_mark;
    std::vector<std::unique_ptr<CObject>> m_failedObjects;
    std::unordered_map<const TreeNode*, NodeState> m_states;
    std::vector<TreeNode*> m_order;

    static TreeNodeLegacyRead* m_current;
};

TreeNodeLegacyRead* TreeNodeLegacyRead::m_current = nullptr;

void TreeNodeLegacyRead::Load(TreeNode& node, CArchive& ar)
{
    if (m_current != nullptr) {
        m_current->Read(node, ar);
        return;
    }
    TreeNodeLegacyRead read(ar.GetReadMark());
    m_current = &read;
    ar.SetFailedObjectKeeper(&read.m_failedObjects);
    try {
        read.Read(node, ar);
        read.Complete(ar, node);
    } catch (...) {
        m_current = nullptr;
        ar.SetFailedObjectKeeper(nullptr);
        read.Abandon(ar, node);
        throw;
    }
    m_current = nullptr;
    ar.SetFailedObjectKeeper(nullptr);
    read.DeleteFailedObjects(ar);
}

TreeNodeLegacyRead::NodeState* TreeNodeLegacyRead::Find(const TreeNode* node)
{
    auto it = m_states.find(node);
    if (it == m_states.end() || it->second.oid != node->GetOID())
        return nullptr;
    return &it->second;
}

TreeNode* TreeNodeLegacyRead::LinkRoot(TreeNode* node)
{
    TreeNode* root = node;
    while (TreeNode* up = m_states.at(root).up)
        root = up;
    while (node != root) {
        NodeState& state = m_states.at(node);
        node = state.up;
        state.up = root;
    }
    return root;
}

void TreeNodeLegacyRead::Read(TreeNode& node, CArchive& ar)
{
    if (node.m_children != nullptr || !m_states.emplace(&node, NodeState{node.GetOID()}).second)
        ar.ThrowArchiveException(CArchiveException::badIndex); // not a new node
    m_order.push_back(&node);
    node.m_state |= TreeNode::stateLoading;

    auto* parent = static_cast<TreeNode*>(ar.ReadObject(&TreeNode::runtimeClass));
    // A parent read just now may have listed the node already: it must be this one.
    if (parent == &node || (node.m_parent != nullptr && node.m_parent != parent))
        ar.ThrowArchiveException(CArchiveException::badIndex);
    NodeState& state = m_states.at(&node);
    state.namedParent = parent;
    state.parentKnown = true;
    // Classes below read their parent while loading.
    node.m_parent = parent;

    if (CObject* children = ar.ReadObject(&CObArray::runtimeClass))
        TakeChildren(node, ar, static_cast<CObArray*>(children));

    uint8_t selected = 0;
    uint8_t visible = 0;
    uint8_t clipped = 0;
    ar >> selected >> visible >> clipped;
    node.SetFlag(TreeNode::flagSelected, selected != 0);
    node.SetFlag(TreeNode::flagVisible, visible != 0);
    node.SetFlag(TreeNode::flagClipped, clipped != 0);
}

void TreeNodeLegacyRead::TakeChildren(TreeNode& node, CArchive& ar, CObArray* array)
{
    // Another node's array, or one still being read (this node is inside it).
    if (ar.IsBeingRead(array) || !TakeArchiveArray(array))
        ar.ThrowArchiveException(CArchiveException::badIndex);
    node.m_children = array;
    node.m_state |= TreeNode::stateArchiveArray;

    std::vector<CObject*>& objects = array->m_objects;
    int cause = 0;
    TreeNode* root = LinkRoot(&node);
    for (CObject* object : objects) {
        if (object == nullptr)
            continue;
        if (!object->IsKindOf(&TreeNode::runtimeClass)) {
            cause = CArchiveException::badClass;
            break;
        }
        auto* child = static_cast<TreeNode*>(object);
        NodeState* state = Find(child);
        // Read by this read, not listed yet, naming this node (or still reading
        // the parent it names), and not an ancestor of this node.
        if (child == &node || state == nullptr || state->listedBy != nullptr || child == root ||
            (child->m_parent != nullptr && child->m_parent != &node) ||
            (state->parentKnown && state->namedParent != &node)) {
            cause = CArchiveException::badIndex;
            break;
        }
        state->listedBy = &node;
    }
    if (cause != 0) {
        objects.clear(); // the read deletes them
        ar.ThrowArchiveException(cause);
    }
    std::erase(objects, nullptr);
    for (CObject* object : objects) {
        auto* child = static_cast<TreeNode*>(object);
        child->m_parent = &node;
        m_states.at(child).up = &node;
    }
}

void TreeNodeLegacyRead::Complete(CArchive& ar, TreeNode& outermost)
{
    for (TreeNode* node : m_order) {
        const NodeState& state = m_states.at(node);
        // Each node is listed by the parent it names, or names none.
        if (!IsAlive(node, state.oid) || HasFailed(node) || state.namedParent != node->m_parent ||
            (node->m_parent != nullptr && state.listedBy != node->m_parent))
            ar.ThrowArchiveException(CArchiveException::badIndex);
    }
    CheckOwned(ar, outermost);
    for (TreeNode* node : m_order)
        node->m_state &= static_cast<uint8_t>(~TreeNode::stateLoading);
}

// The links hold and make no loop, and they join nodes of this read only: the
// tree of the outermost node holds every node read when it counts them all.
void TreeNodeLegacyRead::CheckOwned(CArchive& ar, TreeNode& outermost)
{
    size_t inTree = 0;
    ForSubtree(outermost.GetRoot(), [&](TreeNode*) { ++inTree; });
    if (inTree != m_order.size())
        ar.ThrowArchiveException(CArchiveException::badIndex);
    for (CObject* object : ar.GetObjectsReadSince(m_mark)) {
        const bool owned =
            object->IsKindOf(&TreeNode::runtimeClass) ||
            (object->IsKindOf(&CObArray::runtimeClass) && IsTakenArchiveArray(static_cast<CObArray*>(object)));
        if (!owned)
            ar.ThrowArchiveException(CArchiveException::badIndex);
    }
}

namespace {

void DropLinks(CArchive& ar, const std::vector<CObject*>& objects)
{
    for (CObject* object : objects) {
        if (!object->IsKindOf(&Base::runtimeClass))
            continue;
        try {
            int unused = 0;
            static_cast<Base*>(object)->GetSetObjectProperties(ar, Base::modeDropLinks, unused, std::string(),
                                                                nullptr);
        } catch (...) {
        }
    }
}

} // namespace

void TreeNodeLegacyRead::Abandon(CArchive& ar, TreeNode& outermost)
{
    std::vector<CObject*> made = ar.GetObjectsReadSince(m_mark);
    ar.ForgetObjectsReadSince(m_mark);
    std::vector<CObject*> models{&outermost};
    models.insert(models.end(), made.begin(), made.end());
    for (const auto& failed : m_failedObjects)
        models.push_back(failed.get());
    DropLinks(ar, models);
    for (CObject* object : made)
        delete object;
    m_failedObjects.clear();
    // The outermost node is its caller's.
    outermost.m_state &= static_cast<uint8_t>(~TreeNode::stateLoading);
}

bool TreeNodeLegacyRead::HasFailed(const TreeNode* node) const
{
    return std::ranges::any_of(m_failedObjects, [node](const auto& failed) { return failed.get() == node; });
}

// A read that went on past an object whose read failed (a reader that caught
// the failure) deletes that object once its own links are dropped.
void TreeNodeLegacyRead::DeleteFailedObjects(CArchive& ar)
{
    std::vector<CObject*> failed;
    for (const auto& object : m_failedObjects)
        failed.push_back(object.get());
    DropLinks(ar, failed);
    m_failedObjects.clear();
}

TreeNode::TreeNode() = default;

TreeNode::TreeNode(TreeNode* parent)
{
    if (parent == nullptr)
        return;
    m_flags |= parent->m_flags & flagSelected;
    // SetParent without its checks: a new node has no parent to leave and no
    // children to make a loop, and while it is built only this level's
    // IsValidParent answers, which takes any parent.
    const uint32_t oid = GetOID();
    parent->AddChild(this);
    if (IsAlive(this, oid))
        DoNotify(classType, eventParentChanged);
    DoNotify(classType, eventCreated);
}

TreeNode::TreeNode(const TreeNode& other)
    : Base(other), m_deactivation(other.m_deactivation), m_parent(other.m_parent), m_children(other.m_children),
      m_flags(static_cast<uint8_t>(other.m_flags & (flagSelected | flagModified | flagVisible | flagClipped))),
      m_hints(other.m_hints), m_state(other.m_children != nullptr ? stateBorrowedChildren : 0)
{
}

TreeNode::~TreeNode()
{
    if (m_state & stateLoading) {
        // A failed legacy read: it deletes the other objects it made, this
        // node's children and child array among them.
        ForgetArchiveArray();
        delete m_events;
        return;
    }
    // Listeners of the destruction events (this node's and its children's) may
    // delete an ancestor: the ancestor then lets this node go instead.
    m_flags |= flagDestroying;
    if (m_children != nullptr && !(m_state & stateBorrowedChildren)) {
        // A child may delete its siblings (an atom its bonds): take the last one
        // while any are left; each leaves this node as it is destroyed. A child
        // whose destruction is what deletes this node is only let go.
        WithStack([this] {
            while (m_children != nullptr && !m_children->m_objects.empty()) {
                TreeNode* child = ChildAt(m_children, m_children->m_objects.size() - 1);
                if (child->m_flags & flagDestroying) {
                    m_children->m_objects.pop_back();
                    child->m_parent = nullptr;
                } else {
                    delete child;
                }
            }
        });
    }
    DeleteChildArray();
    DoNotify(classType, eventDestroyed);
    if (m_parent != nullptr)
        m_parent->RemoveChild(this);
    delete m_events;
}

void TreeNode::DeleteChildArray()
{
    if (m_children != nullptr && !(m_state & stateBorrowedChildren)) {
        if (m_state & stateArchiveArray)
            ReleaseArchiveArray(m_children);
        delete m_children;
    }
    m_children = nullptr;
    m_state &= static_cast<uint8_t>(~(stateBorrowedChildren | stateArchiveArray));
}

void TreeNode::ForgetArchiveArray()
{
    if (!(m_state & stateArchiveArray))
        return;
    ReleaseArchiveArray(m_children);
    m_children = nullptr;
    m_state &= static_cast<uint8_t>(~stateArchiveArray);
}

void TreeNode::OwnChildArray(bool create)
{
    if (m_state & stateBorrowedChildren) {
        m_children = nullptr;
        m_state &= static_cast<uint8_t>(~stateBorrowedChildren);
    }
    if (create && m_children == nullptr)
        m_children = new CObArray;
}

void TreeNode::SetFlag(uint8_t flag, bool on)
{
    m_flags = static_cast<uint8_t>(on ? (m_flags | flag) : (m_flags & ~flag));
}

// ---- Structure

bool TreeNode::IsValidParent(TreeNode*)
{
    return true;
}

// Under itself or a descendant the node would cut a loop off the tree. (A node
// without children has no descendants: new nodes skip the walk.)
bool TreeNode::WouldCutLoop(const TreeNode* parent) const
{
    return parent == this || (parent != nullptr && GetNumChildren() > 0 && parent->HasAncestor(this));
}

void TreeNode::SetParent(TreeNode* parent)
{
    if (parent == m_parent || WouldCutLoop(parent) || !IsValidParent(parent))
        return;
    // The listeners of the parents' events may delete this node, or the new parent.
    const uint32_t oid = GetOID();
    const uint32_t parentOID = parent != nullptr ? parent->GetOID() : 0;
    if (m_parent != nullptr)
        m_parent->RemoveChild(this);
    if (!IsAlive(this, oid))
        return;
    if (parent != nullptr && IsAlive(parent, parentOID))
        parent->AddChild(this);
    if (IsAlive(this, oid))
        DoNotify(classType, eventParentChanged);
}

void TreeNode::SetParentAt(TreeNode* parent, int index)
{
    if (parent == nullptr || WouldCutLoop(parent) || !IsValidParent(parent))
        return;
    const uint32_t oid = GetOID();
    const uint32_t parentOID = parent->GetOID();
    if (m_parent != nullptr)
        m_parent->RemoveChild(this);
    if (!IsAlive(this, oid))
        return;
    if (IsAlive(parent, parentOID))
        parent->AddChild(this, index);
    if (IsAlive(this, oid))
        DoNotify(classType, eventParentChanged);
}

void TreeNode::MoveChildren(TreeNode* to)
{
    if (to == nullptr || to == this || to->HasAncestor(this))
        return;
    OwnChildArray(false);
    if (m_children == nullptr)
        return;
    to->OwnChildArray(true);
    std::vector<CObject*>& target = to->m_children->m_objects;
    std::vector<CObject*> staying;
    std::vector<uint32_t> moved;
    for (CObject* object : m_children->m_objects) {
        auto* child = static_cast<TreeNode*>(object);
        if (!child->IsValidParent(to)) {
            staying.push_back(object);
            continue;
        }
        target.push_back(object);
        child->m_parent = to;
        if (to->m_state & stateUnderTreeEvents)
            child->SetMaskFromParents();
        to->ChildAdded(child);
        moved.push_back(child->GetOID());
    }
    if (moved.empty())
        return;
    m_children->m_objects = std::move(staying);
    // The listeners may delete any of the nodes.
    const uint32_t toOID = to->GetOID();
    DoNotify(classType, eventChildrenChanged);
    if (IsAlive(to, toOID))
        to->DoNotify(classType, eventChildrenChanged);
    for (uint32_t oid : moved)
        if (auto* child = static_cast<TreeNode*>(GetObject(oid)))
            child->DoNotify(classType, eventParentChanged);
}

void TreeNode::FreeExtra()
{
    // A borrowed array is another node's, an archive's is in the reader's hands.
    if (m_children != nullptr && !(m_state & (stateBorrowedChildren | stateArchiveArray)))
        m_children->m_objects.shrink_to_fit();
}

void TreeNode::AddChild(TreeNode* child, int index)
{
    OwnChildArray(true);
    std::vector<CObject*>& children = m_children->m_objects;
    // A parent seldom stops at one child (a residue holds its atoms and their
    // bonds): room for several at once spares the first doublings. Few nodes
    // have children, and a reader gives the spare room back (FreeExtra).
    if (children.capacity() == 0)
        children.reserve(firstChildCapacity);
    if (index < 0 || static_cast<size_t>(index) > children.size())
        index = static_cast<int>(children.size());
    children.insert(children.begin() + index, child);
    child->m_parent = this;
    if (m_state & stateUnderTreeEvents)
        child->SetMaskFromParents();
    ChildAdded(child);
    DoNotify(classType, eventChildrenChanged);
}

void TreeNode::ChildAdded(TreeNode*) {}

void TreeNode::RemoveChild(TreeNode* child)
{
    OwnChildArray(false);
    if (m_children == nullptr)
        return;
    std::vector<CObject*>& children = m_children->m_objects;
    auto it = std::find(children.rbegin(), children.rend(), child);
    if (it == children.rend())
        return;
    children.erase(std::next(it).base());
    child->m_parent = nullptr;
    DoNotify(classType, eventChildrenChanged);
}

int TreeNode::GetNumChildren(unsigned classType) const
{
    return GetNumChildren(&classType, 1);
}

int TreeNode::GetNumChildren(const unsigned* classTypes, int count) const
{
    int found = 0;
    for (int i = 0; i < GetNumChildren(); ++i)
        if (IsOfAny(GetChild(i), classTypes, count))
            ++found;
    return found;
}

int TreeNode::GetNumDescendents() const
{
    return CountDescendents(this, [](const TreeNode*) { return true; });
}

int TreeNode::GetNumDescendents(unsigned classType) const
{
    return GetNumDescendents(&classType, 1);
}

int TreeNode::GetNumDescendents(const unsigned* classTypes, int count) const
{
    // Within a query scope on this root its walk counted the classes below.
    if (const TreeQueryScope::Snapshot* snapshot = TreeQueryScope::Find(this)) {
        int found = 0;
        for (const auto& [prototype, nodes] : snapshot->classes)
            if (std::any_of(classTypes, classTypes + count,
                            [prototype = prototype](unsigned classType) { return prototype->IsA(classType); }))
                found += nodes;
        return found;
    }
    return CountDescendents(this, [&](const TreeNode* node) { return IsOfAny(node, classTypes, count); });
}

int TreeNode::GetNumAncestors() const
{
    int count = 0;
    for (const TreeNode* node = m_parent; node != nullptr; node = node->m_parent)
        ++count;
    return count;
}

int TreeNode::GetNumAncestors(unsigned classType) const
{
    return GetNumAncestors(&classType, 1);
}

int TreeNode::GetNumAncestors(const unsigned* classTypes, int count) const
{
    int found = 0;
    for (const TreeNode* node = m_parent; node != nullptr; node = node->m_parent)
        if (IsOfAny(node, classTypes, count))
            ++found;
    return found;
}

int TreeNode::FindChildIndex(const TreeNode* node) const
{
    if (m_children == nullptr)
        return -1;
    const std::vector<CObject*>& children = m_children->m_objects;
    auto it = std::find(children.begin(), children.end(), node);
    return it != children.end() ? static_cast<int>(it - children.begin()) : -1;
}

int TreeNode::GetIndex() const
{
    return m_parent != nullptr ? m_parent->FindChildIndex(this) : -1;
}

TreeNode* TreeNode::GetRoot()
{
    TreeNode* node = this;
    while (node->m_parent != nullptr)
        node = node->m_parent;
    return node;
}

const TreeNode* TreeNode::GetRoot() const
{
    return const_cast<TreeNode*>(this)->GetRoot();
}

TreeNode* TreeNode::FindCommonAncestor(const TreeNode* node)
{
    if (node == nullptr)
        return nullptr;
    TreeNode* a = this;
    auto* b = const_cast<TreeNode*>(node);
    int depthA = a->GetNumAncestors();
    int depthB = b->GetNumAncestors();
    for (; depthA > depthB; --depthA)
        a = a->m_parent;
    for (; depthB > depthA; --depthB)
        b = b->m_parent;
    while (a != b) {
        a = a->m_parent;
        b = b->m_parent;
    }
    return a;
}

bool TreeNode::HasChild(unsigned classType) const
{
    for (int i = 0; i < GetNumChildren(); ++i)
        if (GetChild(i)->IsA(classType))
            return true;
    return false;
}

bool TreeNode::HasChild(const TreeNode* node) const
{
    return node != nullptr && node->m_parent == this;
}

bool TreeNode::HasDescendent(unsigned classType) const
{
    // Within a query scope on this root its walk counted the classes below.
    if (TreeQueryScope::Find(this) != nullptr)
        return GetNumDescendents(classType) > 0;
    CountTreeWalk();
    if (HasChild(classType))
        return true;
    bool found = false;
    WithStack([&] {
        for (int i = 0; i < GetNumChildren() && !found; ++i)
            found = GetChild(i)->HasDescendent(classType);
    });
    return found;
}

bool TreeNode::HasDescendent(const TreeNode* node) const
{
    return node != nullptr && node->HasAncestor(this);
}

bool TreeNode::HasAncestor(unsigned classType) const
{
    for (const TreeNode* node = m_parent; node != nullptr; node = node->m_parent)
        if (node->IsA(classType))
            return true;
    return false;
}

bool TreeNode::HasAncestor(const TreeNode* node) const
{
    for (const TreeNode* ancestor = m_parent; ancestor != nullptr; ancestor = ancestor->m_parent)
        if (ancestor == node)
            return true;
    return false;
}

// ---- Flags

void TreeNode::Select(bool recurse)
{
    if (m_flags & flagSelected)
        return;
    m_flags |= flagSelected;
    if (recurse && !ForEachChild(this, [](TreeNode* child) { child->Select(true); }))
        return;
    DoNotify(classType, eventSelectionChanged);
}

void TreeNode::UnSelect(bool recurse)
{
    if (m_flags & flagSelected) {
        const uint32_t oid = GetOID();
        SetFlag(flagSelected, false);
        if (m_parent != nullptr)
            WithStack([this] { m_parent->UnSelect(false); });
        if (!IsAlive(this, oid))
            return;
        DoNotify(classType, eventSelectionChanged);
        if (!IsAlive(this, oid))
            return;
    }
    if (recurse)
        ForEachChild(this, [](TreeNode* child) { child->UnSelect(true); });
}

void TreeNode::SetSelect(bool recurse)
{
    if (!(m_flags & flagSelected))
        Select(recurse);
    else if (recurse)
        ForEachChild(this, [](TreeNode* child) { child->SetSelect(true); });
}

void TreeNode::SelectIfChildrenSelected()
{
    if ((m_flags & flagSelected) || GetNumChildren() == 0)
        return;
    if (!ForEachChild(this, [](TreeNode* child) { child->SelectIfChildrenSelected(); }))
        return;
    for (int i = 0; i < GetNumChildren(); ++i)
        if (!GetChild(i)->IsSelected())
            return;
    Select(true);
}

bool TreeNode::IsSelected() const
{
    return (m_flags & flagSelected) && IsActive();
}

void TreeNode::SetVisibility(bool visible)
{
    if (((m_flags & flagVisible) != 0) == visible)
        return;
    SetFlag(flagVisible, visible);
    DoNotify(classType, eventVisibilityChanged);
}

void TreeNode::SetVisible(bool recurse)
{
    const uint32_t oid = GetOID();
    if (!IsVisible())
        SetVisibility(true);
    if (recurse && IsAlive(this, oid))
        ForEachChild(this, [](TreeNode* child) { child->SetVisible(true); });
}

void TreeNode::SetInvisible(bool recurse)
{
    const uint32_t oid = GetOID();
    if (IsVisible())
        SetVisibility(false);
    if (recurse && IsAlive(this, oid))
        ForEachChild(this, [](TreeNode* child) { child->SetInvisible(true); });
}

bool TreeNode::IsVisible() const
{
    return (m_flags & flagVisible) != 0;
}

void TreeNode::SetClipped(bool clipped)
{
    SetFlag(flagClipped, clipped);
    DoNotify(classType, eventVisibilityChanged);
}

void TreeNode::MarkModified()
{
    if (NoModifyScope::IsActive())
        return;
    for (TreeNode* node = this; node != nullptr && !(node->m_flags & flagModified); node = node->m_parent)
        node->m_flags |= flagModified;
}

void TreeNode::ClearModified()
{
    std::vector<TreeNode*> pending{this};
    while (!pending.empty()) {
        TreeNode* node = pending.back();
        pending.pop_back();
        if (!(node->m_flags & flagModified))
            continue;
        node->SetFlag(flagModified, false);
        for (int i = 0; i < node->GetNumChildren(); ++i)
            pending.push_back(node->GetChild(i));
    }
}

// ---- Activation

bool TreeNode::IsActive() const
{
    for (const TreeNode* node = this; node != nullptr; node = node->m_parent)
        if (node->m_deactivation > 0)
            return false;
    return true;
}

void TreeNode::Deactivate()
{
    const bool wasActive = IsActive();
    ++m_deactivation;
    if (wasActive)
        NotifyActiveChanged();
}

void TreeNode::Activate()
{
    if (m_deactivation <= 0)
        return;
    --m_deactivation;
    if (IsActive())
        NotifyActiveChanged();
}

void TreeNode::NotifyActiveChanged()
{
    const uint32_t oid = GetOID();
    DoNotify(classType, eventActivationChanged);
    if (!IsAlive(this, oid))
        return;
    ForEachChild(this, [](TreeNode* child) {
        if (child->m_deactivation <= 0)
            child->NotifyActiveChanged();
    });
}

bool TreeNode::CheckHint(unsigned char bits) const
{
    for (const TreeNode* node = this; node != nullptr; node = node->m_parent)
        if (!(node->m_hints & bits))
            return false;
    return true;
}

// ---- Paths

int TreeNode::GetTreePosition(IntArray& positions, bool fromRoot) const
{
    positions.clear();
    for (const TreeNode* node = this; node->m_parent != nullptr; node = node->m_parent)
        positions.push_back(node->GetIndex());
    if (fromRoot)
        std::reverse(positions.begin(), positions.end());
    return static_cast<int>(positions.size());
}

std::string TreeNode::GetInvariant() const
{
    IntArray positions;
    GetTreePosition(positions, true);
    std::string path = "/";
    for (int position : positions)
        AppendInvariantStep(path, position);
    return path;
}

void TreeNode::AppendInvariantStep(std::string& path, int index)
{
    char digits[16];
    const auto result = std::to_chars(digits, digits + sizeof digits, index);
    path.append(digits, result.ptr);
    path += '/';
}

TreeNode* TreeNode::FindInvariant(const char* path)
{
    if (path == nullptr || *path == '\0')
        return nullptr;
    TreeNode* node = this;
    const char* end = path + std::strlen(path);
    for (const char* p = path; p < end;) {
        if (*p == '/') {
            ++p;
            continue;
        }
        int index = 0;
        const auto result = std::from_chars(p, end, index);
        if (result.ec != std::errc() || result.ptr == p)
            return nullptr;
        node = node->GetChild(index);
        if (node == nullptr)
            return nullptr;
        p = result.ptr;
    }
    return node;
}

// ---- Copies

void TreeNode::DeepenShallowCopy()
{
    Base::DeepenShallowCopy();
    if (m_parent != nullptr)
        m_parent = static_cast<TreeNode*>(m_parent->Copy());
    if (!(m_state & stateBorrowedChildren))
        return;
    const CObArray* source = m_children;
    m_children = nullptr;
    m_state &= static_cast<uint8_t>(~stateBorrowedChildren);
    if (source->m_objects.empty())
        return;
    m_children = new CObArray;
    m_children->m_objects.reserve(source->m_objects.size());
    for (size_t i = 0; i < source->m_objects.size(); ++i)
        if (Base* copy = ChildAt(source, i)->Copy())
            m_children->m_objects.push_back(static_cast<TreeNode*>(copy));
    // A child's deepening may have registered a tree event here (a
    // conformation on its reference): it covers the children linked after it.
    if (m_state & stateUnderTreeEvents)
        for (CObject* child : m_children->m_objects)
            static_cast<TreeNode*>(child)->SetMaskFromParents();
}

TreeNode* TreeNode::TreeCopy() const
{
    auto* self = const_cast<TreeNode*>(this);
    const TreeNode* outerRoot = m_pCopyRoot;
    TreeNode* parent = m_parent;
    m_pCopyRoot = this;
    self->m_parent = nullptr;
    Base* copy = nullptr;
    try {
        copy = Copy();
    } catch (...) {
        self->m_parent = parent;
        m_pCopyRoot = outerRoot;
        throw;
    }
    self->m_parent = parent;
    m_pCopyRoot = outerRoot;
    return static_cast<TreeNode*>(copy);
}

// ---- Events

void TreeNode::SetEventMask(unsigned type, unsigned short code)
{
    if (type == classType)
        m_eventMask = static_cast<uint8_t>(m_eventMask | (code & 0xFF));
    else
        Base::SetEventMask(type, code);
}

void TreeNode::UnsetEventMask(unsigned type, unsigned short code)
{
    if (type == classType)
        m_eventMask = static_cast<uint8_t>(m_eventMask & ~(code & 0xFF));
    else
        Base::UnsetEventMask(type, code);
}

void TreeNode::ClearEventMask()
{
    m_eventMask = 0;
    Base::ClearEventMask();
}

void TreeNode::RegisterEvent(unsigned type, unsigned short eventType, Event::Callback callback, bool treeEvent,
                             void* data, const char* attribute)
{
    Event registration(type, eventType, callback, treeEvent, data, attribute);
    if (!treeEvent)
        registration.SetTreeNode(this);
    if (m_events == nullptr)
        m_events = new std::vector<Event>;
    if (std::find(m_events->begin(), m_events->end(), registration) != m_events->end())
        return;
    registration.m_serial = ++m_lastSerial;
    m_events->push_back(std::move(registration));
    PropagateSetEventMask(type, eventType, treeEvent);
}

void TreeNode::UnregisterEvent(unsigned type, unsigned short eventType, Event::Callback callback, bool treeEvent,
                               void* data, const char* attribute)
{
    if (m_events == nullptr)
        return;
    Event registration(type, eventType, callback, treeEvent, data, attribute);
    if (!treeEvent)
        registration.SetTreeNode(this);
    auto it = std::find(m_events->begin(), m_events->end(), registration);
    if (it == m_events->end())
        return;
    RemoveRegistration(static_cast<size_t>(it - m_events->begin()));
    PropagateUnsetEventMask(type, eventType, treeEvent);
}

void TreeNode::UnregisterAllEvents()
{
    ForSubtree(this, [](TreeNode* node) {
        delete node->m_events;
        node->m_events = nullptr;
    });
    PropagateClearEventMask();
    // What the ancestors' tree registrations want here stays wanted.
    SetMaskFromParents();
}

void TreeNode::UnregisterAllEvents(const void* data)
{
    if (data == nullptr) {
        UnregisterAllEvents();
        return;
    }
    for (size_t i = m_events != nullptr ? m_events->size() : 0; i-- > 0 && m_events != nullptr;) {
        const Event& registration = (*m_events)[i];
        if (registration.m_data != data)
            continue;
        const unsigned type = registration.m_classType;
        const unsigned short eventType = registration.m_eventType;
        const bool treeEvent = registration.m_treeEvent;
        RemoveRegistration(i);
        PropagateUnsetEventMask(type, eventType, treeEvent);
    }
}

void TreeNode::RemoveRegistration(size_t index)
{
    m_events->erase(m_events->begin() + static_cast<std::ptrdiff_t>(index));
    if (m_events->empty()) {
        delete m_events;
        m_events = nullptr;
    }
}

uint8_t TreeNode::RegisteredBits(unsigned type, bool treeOnly) const
{
    uint8_t bits = 0;
    if (m_events != nullptr)
        for (const Event& registration : *m_events)
            if (registration.m_classType == type && (registration.m_treeEvent || !treeOnly))
                bits = static_cast<uint8_t>(bits | (registration.m_eventType & 0xFF));
    return bits;
}

uint8_t TreeNode::AncestorTreeBits(unsigned type) const
{
    uint8_t bits = 0;
    for (const TreeNode* node = m_parent; node != nullptr; node = node->m_parent)
        bits = static_cast<uint8_t>(bits | node->RegisteredBits(type, true));
    return bits;
}

void TreeNode::PropagateSetEventMask(unsigned type, unsigned short eventType, bool tree)
{
    if (!tree) {
        SetEventMask(type, eventType);
        return;
    }
    ForSubtree(this, [&](TreeNode* node) {
        node->SetEventMask(type, eventType);
        node->m_state |= stateUnderTreeEvents;
    });
}

void TreeNode::PropagateUnsetEventMask(unsigned type, unsigned short eventType, bool tree)
{
    // A bit stays where a registration of the node or a tree registration of an
    // ancestor still wants it.
    const auto unwanted = static_cast<uint8_t>(eventType & 0xFF & ~AncestorTreeBits(type));
    std::vector<std::pair<TreeNode*, uint8_t>> pending{{this, unwanted}};
    while (!pending.empty()) {
        auto [node, bits] = pending.back();
        pending.pop_back();
        node->UnsetEventMask(type, static_cast<uint8_t>(bits & ~node->RegisteredBits(type, false)));
        if (!tree)
            continue;
        const auto below = static_cast<uint8_t>(bits & ~node->RegisteredBits(type, true));
        if (below == 0)
            continue;
        for (int i = 0; i < node->GetNumChildren(); ++i)
            pending.emplace_back(node->GetChild(i), below);
    }
}

void TreeNode::PropagateClearEventMask()
{
    ForSubtree(this, [](TreeNode* node) { node->ClearEventMask(); });
}

void TreeNode::SetMaskFromParents()
{
    std::vector<std::pair<unsigned, uint8_t>> wanted;
    for (const TreeNode* node = m_parent; node != nullptr; node = node->m_parent) {
        if (node->m_events == nullptr)
            continue;
        for (const Event& registration : *node->m_events) {
            if (!registration.m_treeEvent)
                continue;
            const auto bits = static_cast<uint8_t>(registration.m_eventType & 0xFF);
            auto it = std::find_if(wanted.begin(), wanted.end(),
                                   [&](const auto& entry) { return entry.first == registration.m_classType; });
            if (it == wanted.end())
                wanted.emplace_back(registration.m_classType, bits);
            else
                it->second = static_cast<uint8_t>(it->second | bits);
        }
    }
    if (wanted.empty())
        return;
    ForSubtree(this, [&](TreeNode* node) {
        for (const auto& [type, bits] : wanted)
            node->SetEventMask(type, bits);
        node->m_state |= stateUnderTreeEvents;
    });
}

// Each level's registrations are handled in registration order, each at most
// once per delivery: a callback may add or remove registrations (a new one may
// still fire), raise events of its own (delivered in full before this delivery
// goes on) or destroy nodes. The delivery stops when the node of the event or the
// level being delivered is destroyed.
void TreeNode::ProcessEvent(TreeNode* node, unsigned type, unsigned short eventType, const char* attribute, bool any)
{
    const uint32_t nodeOID = node->GetOID();
    for (TreeNode* level = node; level != nullptr; level = level->m_parent) {
        const uint32_t levelOID = level->GetOID();
        uint64_t handled = 0;
        // Only a callback can change the registrations: after one, the next
        // is found again by serial; until then the next in line is it.
        size_t at = 0;
        bool called = true;
        while (level->m_events != nullptr) {
            const std::vector<Event>& registrations = *level->m_events;
            if (called) {
                at = static_cast<size_t>(
                    std::upper_bound(registrations.begin(), registrations.end(), handled,
                                     [](uint64_t serial, const Event& e) { return serial < e.m_serial; }) -
                    registrations.begin());
                called = false;
            }
            if (at >= registrations.size())
                break;
            const Event* next = &registrations[at++];
            handled = next->m_serial;
            if (next->m_callback == nullptr || !Matches(*next, type, eventType, attribute, any) ||
                (!next->m_treeEvent && next->m_treeNodeOID != nodeOID))
                continue;
            called = true;
            Event record(*next);
            record.m_classType = type;
            record.m_eventType = eventType;
            record.SetTreeNode(node);
            record.m_classInstance = node->GetClassInstance();
            record.m_callback(record);
            if (!IsAlive(level, levelOID) || !IsAlive(node, nodeOID))
                return;
        }
    }
}

// ---- Persistence

void TreeNode::Serialize(CArchive& ar)
{
    Base::Serialize(ar);
    if (ar.IsStoring())
        WithArchiveStack(ar, [&] { WriteLegacy(ar); });
    else
        WithArchiveStack(ar, [&] { TreeNodeLegacyRead::Load(*this, ar); });
}

void TreeNode::WriteLegacy(CArchive& ar)
{
    ar.WriteObject(m_parent);
    ar.WriteObject(m_children);
    for (uint8_t flag : {flagSelected, flagVisible, flagClipped})
        ar << static_cast<uint8_t>((m_flags & flag) ? 1 : 0);
}

void TreeNode::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key, Storage* storage)
{
    if (mode == modeValue && ar.IsStoring()) {
        Base::GetSetObjectProperties(ar, mode, index, key, storage);
        Storage::WriteProperty(ar, index, "Selected", Storage::BoolStorage, (m_flags & flagSelected) != 0);
        Storage::WriteProperty(ar, index, "Visible", Storage::BoolStorage, (m_flags & flagVisible) != 0);
        Storage::WriteProperty(ar, index, "Clip", Storage::BoolStorage, (m_flags & flagClipped) != 0);
        Storage::WriteProperty(ar, index, "Inactive", Storage::IntStorage, m_deactivation);
        PropertyStorageObject parent(m_parent);
        Storage::WriteProperty(ar, index, "Parent", parent);
        const int children = Storage::WriteArrayProperty(ar, index, "Children", GetNumChildren());
        for (int i = 0; i < GetNumChildren(); ++i) {
            PropertyStorageObject child(GetChild(i));
            Storage::WriteElement(ar, children, child);
        }
        Storage::WriteProperty(ar, index, "Hints", Storage::UnsignedCharStorage, m_hints);
        return;
    }
    if (mode == modeValue) {
        if (key == "Selected"sv)
            SetFlag(flagSelected, storage->GetNumber<bool>());
        else if (key == "Visible"sv)
            SetFlag(flagVisible, storage->GetNumber<bool>());
        else if (key == "Clip"sv)
            SetFlag(flagClipped, storage->GetNumber<bool>());
        else if (key == "Inactive"sv)
            m_deactivation = storage->GetNumber<int32_t>();
        else if (key == "Parent"sv)
            LoadParent(ar, storage->GetObjectAs<TreeNode>());
        else if (key == "Children"sv)
            LoadChild(ar, index, storage->GetObjectAs<TreeNode>());
        else if (key == "Hints"sv)
            m_hints = storage->GetNumber<unsigned char>();
        else
            Base::GetSetObjectProperties(ar, mode, index, key, storage);
        return;
    }
    Base::GetSetObjectProperties(ar, mode, index, key, storage);
    switch (mode) {
    case modeCount:
        index += 7;
        break;
    case modeArraySize:
        if (key == "Children"sv) {
            if (GetNumChildren() != 0)
                ar.ThrowArchiveException(CArchiveException::badIndex); // the children given twice
            OwnChildArray(true);
            m_children->m_objects.assign(static_cast<size_t>(index), nullptr);
        }
        break;
    case modeBefore:
        if (ar.IsLoading())
            m_state &= static_cast<uint8_t>(~(stateLinked | stateWalking | stateRooted));
        break;
    case modeAfter:
        if (ar.IsLoading() && m_children != nullptr) {
            std::erase(m_children->m_objects, nullptr); // references to objects not read
            if (m_children->m_objects.empty())
                DeleteChildArray();
        }
        break;
    case modeDropLinks:
        DropLinks();
        break;
    case modeReadComplete:
        CheckLoadedLinks(ar);
        break;
    default:
        break;
    }
}

// The parent named by the node's own record. Its record may come before or after
// the parent lists the node; both must agree.
void TreeNode::LoadParent(CArchive& ar, TreeNode* parent)
{
    if (m_parent != parent && (m_parent != nullptr || (m_state & stateLinked)))
        ar.ThrowArchiveException(CArchiveException::badIndex);
    m_parent = parent;
}

void TreeNode::LoadChild(CArchive& ar, int index, TreeNode* child)
{
    if (m_children == nullptr || index < 0 || static_cast<size_t>(index) >= m_children->m_objects.size() ||
        m_children->m_objects[static_cast<size_t>(index)] != nullptr)
        ar.ThrowArchiveException(CArchiveException::badIndex);
    if (child == nullptr)
        return;
    // One parent only, and the one the child names (when it named one already).
    if (child == this || (child->m_state & stateLinked) || (child->m_parent != nullptr && child->m_parent != this))
        ar.ThrowArchiveException(CArchiveException::badIndex);
    child->m_parent = this;
    child->m_state |= stateLinked;
    m_children->m_objects[static_cast<size_t>(index)] = child;
}

// Every node that names a parent is listed by it, and the parents lead to a node
// without parent. Marks make the walks linear over the whole read.
void TreeNode::CheckLoadedLinks(CArchive& ar)
{
    if (m_parent != nullptr && !(m_state & stateLinked))
        ar.ThrowArchiveException(CArchiveException::badIndex);
    std::vector<TreeNode*> walk;
    TreeNode* node = this;
    while (node != nullptr && !(node->m_state & (stateWalking | stateRooted))) {
        node->m_state |= stateWalking;
        walk.push_back(node);
        node = node->m_parent;
    }
    if (node != nullptr && (node->m_state & stateWalking))
        ar.ThrowArchiveException(CArchiveException::badIndex);
    for (TreeNode* walked : walk)
        walked->m_state = static_cast<uint8_t>((walked->m_state & ~stateWalking) | stateRooted);
}

// The read failed or left the node unreachable: the reader deletes every object
// it made, each alone. A child array read from an archive is one of them.
void TreeNode::DropLinks()
{
    m_parent = nullptr;
    if (m_children != nullptr)
        m_children->m_objects.clear();
    ForgetArchiveArray();
    DeleteChildArray();
}

} // namespace Orlun_MolecularDataModel
