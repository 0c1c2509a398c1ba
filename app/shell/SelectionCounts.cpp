#include "app/shell/SelectionCounts.h"

#include "datamodel/objects/Event.h"
#include "datamodel/objects/TreeRoot.h"
#include "datamodel/objects/TreeWalks.h"

#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Any of these may change which objects the tree holds, their classes or
// whether they count as selected: the whole tree is counted again.
constexpr unsigned short structureEvents[] = {TreeNode::eventCreated, TreeNode::eventDestroyed,
                                              TreeNode::eventParentChanged, TreeNode::eventChildrenChanged,
                                              TreeNode::eventActivationChanged};

template <typename F>
void ForEachFollowedEvent(F&& f)
{
    for (unsigned short code : structureEvents)
        f(code);
    f(TreeNode::eventSelectionChanged);
    f(TreeNode::eventVisibilityChanged);
}

const Object* ObjectOf(const Base* base)
{
    return base != nullptr && base->IsA(Object::classType) ? static_cast<const Object*>(base) : nullptr;
}

bool IsTopmostSelected(const Object& object)
{
    if (!object.IsSelected())
        return false;
    const Object* parent = object.GetParent();
    return parent == nullptr || !parent->IsSelected();
}

} // namespace

SelectionCounts::~SelectionCounts()
{
    Unfollow();
}

void SelectionCounts::Update(TreeRoot* root)
{
    // A root made at the address of a deleted one has another identifier.
    if (root != m_root || (root != nullptr && root->GetOID() != m_rootOid)) {
        Unfollow();
        Follow(root);
    }
    if (root == nullptr) {
        m_perClass.clear();
        m_selected.clear();
        m_topmost.clear();
    } else if (m_recount) {
        Recount(*root);
    }
    m_recount = false;
    m_changed = false;
}

bool SelectionCounts::IsUpToDate(const TreeRoot* root) const
{
    return !m_changed && root == m_root && (root == nullptr || root->GetOID() == m_rootOid);
}

const Object* SelectionCounts::GetSingleTopmost() const
{
    return m_topmost.size() == 1 ? ObjectOf(Base::GetObject(m_topmost.Any())) : nullptr;
}

void SelectionCounts::OnTreeEvent(Event& event)
{
    auto* counts = static_cast<SelectionCounts*>(event.GetData());
    counts->m_changed = true;
    // What is visible is not counted.
    if (counts->m_recount || event.GetEventType() == TreeNode::eventVisibilityChanged)
        return;
    if (event.GetEventType() != TreeNode::eventSelectionChanged) {
        counts->m_recount = true;
        return;
    }
    // Counted while the node is fresh in the cache: a command that selects
    // most of a large tree would otherwise have every node fetched again.
    if (const TreeNode* node = event.GetTreeNode(false))
        counts->CountSelectionChange(*node);
}

void SelectionCounts::Follow(TreeRoot* root)
{
    m_root = root;
    m_rootOid = root != nullptr ? root->GetOID() : 0;
    m_recount = true;
    if (root != nullptr)
        ForEachFollowedEvent([&](unsigned short code) {
            root->RegisterEvent(TreeNode::classType, code, &SelectionCounts::OnTreeEvent, true, this);
        });
}

void SelectionCounts::Unfollow()
{
    // A replaced root went with its registrations.
    if (m_root != nullptr && Base::GetObject(m_rootOid) == m_root)
        ForEachFollowedEvent([&](unsigned short code) {
            m_root->UnregisterEvent(TreeNode::classType, code, &SelectionCounts::OnTreeEvent, true, this);
        });
    m_root = nullptr;
    m_rootOid = 0;
}

void SelectionCounts::Recount(const TreeRoot& root)
{
    CountTreeWalk();
    m_perClass.clear();
    m_selected.clear();
    m_topmost.clear();
    // Whether a node is active and selected is handed down the walk: asking
    // each node would climb to the root from each.
    struct Place {
        const TreeNode* node;
        bool active;
        // What the children see as their parent's selection: a node that is
        // not an object is no object's parent.
        bool selectedParent;
    };
    std::vector<Place> pending{{&root, root.IsActive(), root.IsSelected()}};
    // Runs of objects of one class are the rule (a chain's atoms): the last
    // class saves most look-ups.
    const Base* lastClass = nullptr;
    long* lastCount = nullptr;
    while (!pending.empty()) {
        const Place place = pending.back();
        pending.pop_back();
        for (int i = 0; i < place.node->GetNumChildren(); ++i) {
            const TreeNode* child = place.node->GetChild(i);
            if (child == nullptr)
                continue;
            const Base* prototype = child->GetClassInstance();
            if (prototype != lastClass) {
                lastClass = prototype;
                lastCount = prototype->IsA(Object::classType) ? &m_perClass[prototype] : nullptr;
            }
            const bool active = place.active && child->IsObjectActive();
            const bool selected = active && child->IsSelected();
            const bool isObject = lastCount != nullptr;
            if (isObject && selected) {
                ++*lastCount;
                m_selected.Insert(child->GetOID());
                if (!place.selectedParent)
                    m_topmost.Insert(child->GetOID());
            }
            if (child->GetNumChildren() > 0)
                pending.push_back({child, active, isObject && selected});
        }
    }
}

void SelectionCounts::CountSelectionChange(const TreeNode& node)
{
    const Object* object = ObjectOf(&node);
    if (object != nullptr && object != m_root) {
        const uint32_t oid = object->GetOID();
        const bool selected = object->IsSelected();
        if (selected != m_selected.Contains(oid)) {
            m_perClass[object->GetClassInstance()] += selected ? 1 : -1;
            if (selected)
                m_selected.Insert(oid);
            else
                m_selected.Erase(oid);
        }
        SetTopmost(*object);
    }
    // Whether an object is topmost depends on its parent, so its children
    // are looked at again; a later change of either side is an event of its own.
    for (int i = 0; i < node.GetNumChildren(); ++i)
        if (const Object* child = ObjectOf(node.GetChild(i)))
            SetTopmost(*child);
}

void SelectionCounts::SetTopmost(const Object& object)
{
    if (IsTopmostSelected(object))
        m_topmost.Insert(object.GetOID());
    else
        m_topmost.Erase(object.GetOID());
}
