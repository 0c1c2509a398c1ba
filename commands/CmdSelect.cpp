/*
 * Changes the selection of the document tree. CmdSelectCore keeps the targets as path references
 * in one array that copies share, and sets or toggles a flag on each; CmdSelect clears the whole
 * selection first when not extending, then selects or toggles each listed object, and may then
 * select parents whose children are selected. Factory functions build the lists for selecting
 * parents and for inverting the selection, and the select-all and unselect-all commands replace
 * the list before running CmdSelect::Do.
 */
#include "commands/CmdSelect.h"

#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/objects/BaseCollection.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/SetCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// The scratch-word mark of a subtree already handled in this run.
void* const handled = reinterpret_cast<void*>(1);

// As root.UnSelect(true), which visits every node of the tree: only the
// subtrees that start with a selected or deactivated node are handed to
// UnSelect, in the same order. Below an unselected node nothing else is
// selected, as selecting a node selects its subtree and unselecting one
// unselects its ancestors. Deeper than a molecule goes, UnSelect takes over:
// IsSelected walks up to the root.
void UnSelectEverything(TreeRoot& root)
{
    // At this depth a node is handed to UnSelect whatever its state, which also bounds how deep
    // the walk goes.
    constexpr int deepest = 64;
    std::vector<uint32_t> starts;
    std::vector<std::pair<TreeNode*, int>> pending{{&root, 0}};
    while (!pending.empty()) {
        const auto [node, depth] = pending.back();
        pending.pop_back();
        // Its ancestors were active when walked past: its own state decides.
        if (depth == deepest || !node->IsObjectActive() || node->IsSelected()) {
            starts.push_back(node->GetOID());
            continue;
        }
        // Children are pushed in reverse so they come off in index order, giving the same
        // pre-order as a full walk.
        for (int i = node->GetNumChildren() - 1; i >= 0; --i) {
            if (TreeNode* child = node->GetChild(i))
                pending.push_back({child, depth + 1});
        }
    }
    // The events of one subtree may delete another.
    for (const uint32_t oid : starts) {
        Base* node = Base::GetObject(oid);
        // A node that is gone, or whose id now names something that is not a TreeNode, is skipped.
        if (node != nullptr && node->IsA(TreeNode::classType))
            static_cast<TreeNode*>(node)->UnSelect(true);
    }
}

} // namespace

CmdSelectCore::CmdSelectCore() = default;

CmdSelectCore::CmdSelectCore(Object* object, int extend) : m_extend(extend)
{
    if (object == nullptr)
        return;
    OIV::Array one;
    one.push_back(OIV(object));
    // The array is held const through a shared pointer, so the memberwise copy made by Copy shares
    // it instead of copying the references.
    m_objects = std::make_shared<const OIV::Array>(std::move(one));
}

CmdSelectCore::CmdSelectCore(const OrdCollection& objects, int extend)
    : m_objects(std::make_shared<const OIV::Array>(objects)), m_extend(extend)
{
}

CmdSelectCore::CmdSelectCore(const OIV::Array& objects, int extend)
    : m_objects(std::make_shared<const OIV::Array>(objects)), m_extend(extend)
{
}

CmdSelectCore::CmdSelectCore(OIV::Array&& objects, int extend)
    : m_objects(std::make_shared<const OIV::Array>(std::move(objects))), m_extend(extend)
{
}

CmdSelectCore::~CmdSelectCore() = default;

Command::UpdateHint CmdSelectCore::GetUpdateHint() const
{
    return updateDisplayListsAndLayout;
}

void CmdSelectCore::SetOivArray(OIV::Array& objects)
{
    // A new array replaces the pointer, so copies made earlier keep the old list.
    m_objects = std::make_shared<const OIV::Array>(objects);
}

bool CmdSelectCore::TargetTreeRoot(ChemDoc* doc)
{
    if (doc == nullptr || doc->GetTreeRoot() == nullptr)
        return false;
    OIV::Array root;
    root.push_back(OIV(doc->GetTreeRoot()));
    // With the root as the only target, a non-extending CmdSelect clears the selection and then
    // selects the root with its subtree.
    SetOivArray(root);
    return true;
}

void CmdSelectCore::SetFlagOfEach(TreeRoot& root, bool extend, bool (*hasFlag)(const Object& object),
                                  void (*setFlag)(Object& object, bool on)) const
{
    // Setting a flag twice changes nothing: only toggles need the marks.
    if (!extend) {
        for (const OIV& reference : GetOivArray()) {
            if (Object* object = reference.GetObject(root))
                setFlag(*object, true);
        }
        return;
    }
    // Clears the marks of earlier runs before any object is toggled.
    root.SetTempData(nullptr, true);
    for (const OIV& reference : GetOivArray()) {
        Object* object = reference.GetObject(root);
        if (object == nullptr || object->GetTempData() == handled)
            continue;
        setFlag(*object, !hasFlag(*object));
        // Marked after the toggle so that a duplicate reference, or, where the mark reaches the
        // subtree, a listed descendant whose flag this toggle already changed, is not toggled
        // back.
        object->SetTempData(handled, true);
    }
}

void CmdSelectCore::SetExtend(int extend)
{
    m_extend = extend;
}

OIV::Array CmdSelectCore::InvertedReferences(const TreeRoot& root, bool (*hasFlag)(const Object& object))
{
    // One walk in tree order, the order the references keep, that makes each
    // path from its parent's as it goes down. Whether an object with children
    // holds a flagged descendant is known only past its subtree: such
    // references are dropped at the end. Reading flags changes nothing, so
    // the walk needs no guard against nodes going.
    OIV::Array references;
    // Index into references and object, for each kept object with children, added in walk order so
    // the indexes ascend.
    std::vector<std::pair<size_t, const Object*>> withChildren;
    // Ancestors of flagged objects; an object found here has a flagged descendant.
    std::unordered_set<const TreeNode*> holdsFlag;
    // Each place holds a node, the index of its next child, and the length of the node's own path,
    // to which the path is cut back before each child's step is appended.
    struct Place {
        const TreeNode* node;
        int next;
        size_t pathLength;
    };
    std::string path = "/";
    std::vector<Place> pending{{&root, 0, path.size()}};
    while (!pending.empty()) {
        Place& place = pending.back();
        if (place.next >= place.node->GetNumChildren()) {
            pending.pop_back();
            continue;
        }
        const int index = place.next++;
        const TreeNode* child = place.node->GetChild(index);
        if (child == nullptr)
            continue;
        path.resize(place.pathLength);
        TreeNode::AppendInvariantStep(path, index);
        // Pushed now, its subtree is walked on the following turns, right after its own reference
        // is added, keeping references in pre-order.
        if (child->GetNumChildren() > 0)
            pending.push_back({child, 0, path.size()});
        // Nodes that are not Objects get no reference, but their children are still walked.
        if (!child->IsA(Object::classType))
            continue;
        const auto* object = static_cast<const Object*>(child);
        const bool flagged = hasFlag(*object);
        if (flagged) {
            // The climb stops at the first ancestor already present, as every node above it went
            // in with it.
            for (const TreeNode* up = object->GetParent(); up != nullptr && holdsFlag.insert(up).second;
                 up = up->GetParent()) {
            }
            // Flagged atoms and bonds never become candidates; other flagged objects go on to the
            // checks below.
            if (object->IsA(Atom::classType) || object->IsA(Bond::classType))
                continue;
        }
        // A named group passes the change on to its members, which would
        // undo the inversion of those already flagged; they are candidates
        // of their own.
        if (object->IsA(BaseCollection::classType))
            continue;
        if (object->GetNumChildren() > 0)
            withChildren.push_back({references.size(), object});
        references.AddObject(*object, path);
    }
    std::vector<size_t> dropped;
    // Example: a molecule added at index 3 with a flagged atom is found in holdsFlag, so index 3
    // is dropped.
    for (const auto& [at, object] : withChildren)
        if (holdsFlag.count(object) != 0)
            dropped.push_back(at);
    if (!dropped.empty()) {
        size_t kept = 0;
        auto drop = dropped.begin();
        // Removal in place that keeps order: with references A B C D and dropped 1 and 3, A stays,
        // C moves to 1, and the size becomes 2.
        for (size_t at = 0; at < references.size(); ++at) {
            if (drop != dropped.end() && *drop == at) {
                ++drop;
                continue;
            }
            if (kept != at)
                references[kept] = std::move(references[at]);
            ++kept;
        }
        references.resize(kept);
    }
    return references;
}

CmdSelect::CmdSelect() = default;

CmdSelect::CmdSelect(Object* object, int extend, int propagateUp)
    : CmdSelectCore(object, extend), m_propagateUp(propagateUp)
{
}

CmdSelect::CmdSelect(const OrdCollection& objects, int extend, int propagateUp)
    : CmdSelectCore(objects, extend), m_propagateUp(propagateUp)
{
}

CmdSelect::CmdSelect(const OIV::Array& objects, int extend, int propagateUp)
    : CmdSelectCore(objects, extend), m_propagateUp(propagateUp)
{
}

CmdSelect::CmdSelect(OIV::Array&& objects, int extend, int propagateUp)
    : CmdSelectCore(std::move(objects), extend), m_propagateUp(propagateUp)
{
}

CmdSelect::~CmdSelect() = default;

void CmdSelect::SetPropagateUp(int propagateUp)
{
    m_propagateUp = propagateUp;
}

CmdSelect* CmdSelect::CreateSelectParent(ChemDoc* doc, int extend)
{
    OIV::Array parents;
    if (doc != nullptr && doc->GetTreeRoot() != nullptr) {
        OrdCollection selected;
        doc->GetTreeRoot()->GetSelectionSet(selected, TreeRoot::allObjects);
        // Sized from the selection count; the set holds each parent once, so selected siblings
        // give their parent only once, and an object with no parent stands for itself.
        SetCollection distinct(SetCollection::FindBestHashSize(selected.GetSize()));
        for (int i = 0; i < selected.GetSize(); ++i) {
            Object* object = selected.GetAt(i);
            Object* parent = object->GetParent();
            distinct.Add(parent != nullptr ? parent : object);
        }
        parents = distinct;
    }
    return new CmdSelect(std::move(parents), extend, 0);
}

CmdSelect* CmdSelect::CreateSelectParent(ChemDoc* doc, const OIV::Array& objects, int extend)
{
    OIV::Array parents;
    if (doc != nullptr && doc->GetTreeRoot() != nullptr) {
        SetCollection distinct;
        for (const OIV& reference : objects) {
            const Object* object = reference.GetObject(*doc->GetTreeRoot());
            // Unlike the overload above, an object without a parent, or a reference that no longer
            // resolves, adds nothing.
            if (object != nullptr && object->GetParent() != nullptr)
                distinct.Add(object->GetParent());
        }
        parents = distinct;
    }
    return new CmdSelect(std::move(parents), extend, 0);
}

CmdSelect* CmdSelect::CreateInvertSelection(ChemDoc* doc)
{
    OIV::Array inverted;
    if (doc != nullptr && doc->GetTreeRoot() != nullptr) {
        // Extend 0 makes Do clear the selection first, so only the inverted references end up
        // selected.
        inverted = InvertedReferences(*doc->GetTreeRoot(), [](const Object& object) { return object.IsSelected(); });
    }
    return new CmdSelect(std::move(inverted), 0, 0);
}

Command* CmdSelect::Copy() const
{
    return new CmdSelect(*this);
}

bool CmdSelect::Do(ChemDoc* doc)
{
    if (doc == nullptr || doc->GetTreeRoot() == nullptr)
        return false;
    TreeRoot& root = *doc->GetTreeRoot();
    const bool extend = GetExtend() != 0;
    // Without extend, the whole selection is cleared and each object is then selected; with
    // extend, each listed object is toggled instead.
    if (!extend)
        UnSelectEverything(root);
    SetFlagOfEach(
        root, extend, [](const Object& object) { return object.IsSelected(); },
        [](Object& object, bool on) {
            if (on)
                object.Select(true);
            else
                object.UnSelect(true);
        });
    // Runs after the listed objects change, so parents are judged on the new selection.
    if (m_propagateUp != 0)
        root.SelectIfChildrenSelected();
    return true;
}

std::string CmdSelect::GetName() const
{
    return "Select";
}

CmdSelectAll::CmdSelectAll() = default;

Command* CmdSelectAll::Create(const char*)
{
    return new CmdSelectAll;
}

Command* CmdSelectAll::Copy() const
{
    return new CmdSelectAll(*this);
}

bool CmdSelectAll::Do(ChemDoc* doc)
{
    // The root replaces the list before every run, so a stored copy replays on the tree as it is
    // then.
    return TargetTreeRoot(doc) && CmdSelect::Do(doc);
}

std::string CmdSelectAll::GetName() const
{
    return "Select All";
}

CmdUnSelectAll::CmdUnSelectAll() = default;

Command* CmdUnSelectAll::Create(const char*)
{
    return new CmdUnSelectAll;
}

Command* CmdUnSelectAll::Copy() const
{
    return new CmdUnSelectAll(*this);
}

bool CmdUnSelectAll::Do(ChemDoc* doc)
{
    OIV::Array none;
    // With an empty list, a run with extend 0 does only the clearing pass; with extend set it
    // changes nothing.
    SetOivArray(none);
    return CmdSelect::Do(doc);
}

std::string CmdUnSelectAll::GetName() const
{
    return "Un-Select All";
}
