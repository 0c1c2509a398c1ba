/*
 * Keeps object and state pairs in a vector in the order they were added, with two hash maps from
 * each member's tree node to its slot, so a lookup from either side is direct. A removed pair
 * leaves an empty slot instead of shifting the others, which keeps the slot numbers in both maps
 * valid; Compact squeezes the empty slots out later, but never while Apply is walking them. The
 * destruction of either member removes its pair. Reading fills two stored lists, and PostProcess
 * accepts only the pairs they agree on.
 */
#include "datamodel/molecule/TrajectoryFrame.h"

#include "datamodel/molecule/ObjectFrame.h"
#include "datamodel/objects/Event.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/PropertyStoragePair.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"

#include <algorithm>

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(TrajectoryFrame, Object)

namespace {

const char frameListKey[] = "Frame List";
const char objectListKey[] = "Object List";

// A member of the subtree being copied (the copied root included).
bool IsUnderCopyRoot(const TreeNode* member, const TreeNode* root)
{
    return root != nullptr && (member == root || member->HasAncestor(root));
}

} // namespace

TrajectoryFrame::TrajectoryFrame() = default;

TrajectoryFrame::TrajectoryFrame(const TrajectoryFrame& other) : Object(other)
{
    CopyFrameList(other);
}

TrajectoryFrame::~TrajectoryFrame()
{
    RemoveAllFrames();
}

// ---- Pairs

void TrajectoryFrame::AddFrame(Object* object, ObjectFrame* frame)
{
    // Both maps are checked, so an object and a state each sit in at most one pair.
    if (object == nullptr || frame == nullptr || m_byObject.contains(object) || m_byFrame.contains(frame))
        return;
    TreeNode* objectNode = object;
    TreeNode* frameNode = frame;
    objectNode->RegisterEvent(TreeNode::classType, TreeNode::eventDestroyed, &OnObjectDestroyed, false, this);
    frameNode->RegisterEvent(TreeNode::classType, TreeNode::eventDestroyed, &OnFrameDestroyed, false, this);
    // The new pair's slot is the vector's length before the push.
    const auto index = static_cast<uint32_t>(m_pairs.size());
    m_pairs.push_back({object, frame});
    m_byObject.emplace(objectNode, index);
    m_byFrame.emplace(frameNode, index);
}

void TrajectoryFrame::AddFrameList(const OrdCollection& objects, const OrdCollection& frames)
{
    for (int i = 0; i < objects.GetSize(); ++i) {
        Object* frame = frames.GetAt(i);
        if (frame != nullptr && frame->IsA(ObjectFrame::classType))
            AddFrame(objects.GetAt(i), static_cast<ObjectFrame*>(frame));
    }
}

void TrajectoryFrame::RemoveObject(Object* object)
{
    auto it = m_byObject.find(object);
    if (it != m_byObject.end())
        RemovePair(it->second);
}

void TrajectoryFrame::RemoveFrame(ObjectFrame* frame)
{
    auto it = m_byFrame.find(frame);
    if (it != m_byFrame.end())
        RemovePair(it->second);
}

// The members may be in their destructors: they are reached as tree nodes only.
void TrajectoryFrame::RemovePair(uint32_t index)
{
    Pair& pair = m_pairs[index];
    TreeNode* objectNode = pair.object;
    TreeNode* frameNode = pair.frame;
    objectNode->UnregisterEvent(TreeNode::classType, TreeNode::eventDestroyed, &OnObjectDestroyed, false, this);
    frameNode->UnregisterEvent(TreeNode::classType, TreeNode::eventDestroyed, &OnFrameDestroyed, false, this);
    m_byObject.erase(objectNode);
    m_byFrame.erase(frameNode);
    // The slot is emptied, not erased, so the slot numbers held in both maps stay right.
    // Compaction starts once live pairs fill under half the slots: 4 live of 10 gives 8 < 10.
    pair = {nullptr, nullptr};
    if (m_applying == 0 && m_byObject.size() * 2 < m_pairs.size())
        Compact();
}

void TrajectoryFrame::Compact()
{
    // After empty slots are dropped, each live pair sits at a new place, and both maps are
    // rewritten with it.
    std::erase_if(m_pairs, [](const Pair& pair) { return pair.object == nullptr; });
    for (uint32_t i = 0; i < m_pairs.size(); ++i) {
        m_byObject[m_pairs[i].object] = i;
        m_byFrame[m_pairs[i].frame] = i;
    }
}

void TrajectoryFrame::RemoveAllFrames()
{
    for (uint32_t i = 0; i < m_pairs.size(); ++i) {
        // Empty slots were unregistered when their pair left.
        if (m_pairs[i].object == nullptr)
            continue;
        TreeNode* objectNode = m_pairs[i].object;
        TreeNode* frameNode = m_pairs[i].frame;
        objectNode->UnregisterEvent(TreeNode::classType, TreeNode::eventDestroyed, &OnObjectDestroyed, false, this);
        frameNode->UnregisterEvent(TreeNode::classType, TreeNode::eventDestroyed, &OnFrameDestroyed, false, this);
    }
    m_pairs.clear();
    m_byObject.clear();
    m_byFrame.clear();
}

void TrajectoryFrame::CopyFrameList(const TrajectoryFrame& other)
{
    if (&other == this)
        return;
    RemoveAllFrames();
    // Empty slots of the other are skipped; AddFrame registers this frame with each member.
    for (const Pair& pair : other.m_pairs)
        if (pair.object != nullptr)
            AddFrame(pair.object, pair.frame);
}

void TrajectoryFrame::Apply()
{
    // Listeners of what a state changes may remove pairs, or delete this frame.
    const uint32_t oid = GetOID();
    // The counter holds off compaction, so slot i keeps meaning the same pair while states are
    // applied; the loop rereads the size, so pairs added meanwhile are applied too.
    ++m_applying;
    for (size_t i = 0; i < m_pairs.size(); ++i) {
        // A copy, since a listener adding a pair may reallocate the vector under a reference.
        const Pair pair = m_pairs[i];
        if (pair.object == nullptr)
            continue;
        pair.frame->Apply(pair.object);
        // When a lookup of its OID no longer yields this frame, a listener has deleted it, and
        // nothing of it may be touched.
        if (GetObject(oid) != this)
            return;
    }
    // Compaction held back during the walk happens once the outermost Apply ends.
    if (--m_applying == 0 && m_byObject.size() * 2 < m_pairs.size())
        Compact();
}

ObjectFrame* TrajectoryFrame::FindFrame(const Object* object) const
{
    auto it = m_byObject.find(object);
    return it != m_byObject.end() ? m_pairs[it->second].frame : nullptr;
}

Object* TrajectoryFrame::FindObject(const ObjectFrame* frame) const
{
    auto it = m_byFrame.find(frame);
    return it != m_byFrame.end() ? m_pairs[it->second].object : nullptr;
}

void TrajectoryFrame::OnObjectDestroyed(Event& event)
{
    auto* owner = static_cast<TrajectoryFrame*>(event.GetData());
    // The member is in its destructor, so only its tree-node address is used to find the pair.
    auto it = owner->m_byObject.find(event.GetTreeNode(false));
    if (it != owner->m_byObject.end())
        owner->RemovePair(it->second);
}

void TrajectoryFrame::OnFrameDestroyed(Event& event)
{
    auto* owner = static_cast<TrajectoryFrame*>(event.GetData());
    auto it = owner->m_byFrame.find(event.GetTreeNode(false));
    if (it != owner->m_byFrame.end())
        owner->RemovePair(it->second);
}

// ---- Copies

void TrajectoryFrame::DeepenShallowCopy()
{
    Object::DeepenShallowCopy();
    const TreeNode* root = GetCopyRoot();
    auto copied = [root](Object* member) {
        return IsUnderCopyRoot(member, root) ? static_cast<Object*>(member->Copy()) : member;
    };
    std::vector<Pair> pairs;
    // Live pairs are saved first, since RemoveAllFrames empties the list and unregisters the
    // originals.
    for (const Pair& pair : m_pairs)
        if (pair.object != nullptr)
            pairs.push_back(pair);
    RemoveAllFrames();
    OrdCollection objects;
    OrdCollection frames;
    for (const Pair& pair : pairs) {
        objects.Add(copied(pair.object));
        frames.Add(copied(pair.frame));
    }
    // Adding the new members registers the frame with them; a pair whose state's copy is null or
    // not an ObjectFrame is dropped.
    AddFrameList(objects, frames);
}

// ---- Persistence

void TrajectoryFrame::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                             Storage* storage)
{
    if (mode == modeValue && ar.IsStoring()) {
        Object::GetSetObjectProperties(ar, mode, index, key, storage);
        // With no parent every live pair is stored; otherwise both members must share this frame's
        // tree root.
        const TreeNode* root = TreeNode::GetParent() != nullptr ? TreeNode::GetRoot() : nullptr;
        std::vector<Pair> stored;
        for (const Pair& pair : m_pairs)
            if (pair.object != nullptr &&
                (root == nullptr || (pair.object->TreeNode::GetRoot() == root && pair.frame->TreeNode::GetRoot() == root)))
                stored.push_back(pair);
        const auto count = static_cast<int>(stored.size());
        const int objectToFrame = Storage::WriteArrayProperty(ar, index, frameListKey, count);
        for (const Pair& pair : stored) {
            PropertyStoragePair value(pair.object, pair.frame);
            Storage::WriteElement(ar, objectToFrame, value);
        }
        // The same pairs again with the members swapped, read back as a check on the first list.
        const int frameToObject = Storage::WriteArrayProperty(ar, index, objectListKey, count);
        for (const Pair& pair : stored) {
            PropertyStoragePair value(pair.frame, pair.object);
            Storage::WriteElement(ar, frameToObject, value);
        }
        return;
    }
    if (mode == modeArraySize && (key == frameListKey || key == objectListKey)) {
        if (m_stored == nullptr)
            m_stored = std::make_unique<StoredPairs>();
        (key == frameListKey ? m_stored->objectToFrame : m_stored->frameToObject)
            .assign(static_cast<size_t>(index), {nullptr, nullptr});
        return;
    }
    if (mode == modeValue && (key == frameListKey || key == objectListKey)) {
        if (m_stored == nullptr)
            return; // not stored as an array: nothing to pair
        auto& list = key == frameListKey ? m_stored->objectToFrame : m_stored->frameToObject;
        // Here index is the element's position; elements past the announced size are ignored.
        if (index >= 0 && static_cast<size_t>(index) < list.size())
            list[static_cast<size_t>(index)] = {storage->GetObject(0), storage->GetObject(1)};
        return;
    }
    Object::GetSetObjectProperties(ar, mode, index, key, storage);
    switch (mode) {
    case modeCount:
        // Two keys of its own, the two lists.
        index += 2;
        break;
    case modeAfter:
        PostProcess(ar.IsStoring());
        break;
    case modeDropLinks:
        m_stored.reset();
        RemoveAllFrames();
        break;
    default:
        break;
    }
}

void TrajectoryFrame::PostProcess(bool storing)
{
    if (storing || m_stored == nullptr)
        return;
    // Moved out of the member, so the stored lists are freed when this returns and m_stored is
    // left empty.
    std::unique_ptr<StoredPairs> stored = std::move(m_stored);
    // A pair counts when both lists hold it.
    auto& inverse = stored->frameToObject;
    // Sorting the reverse list lets each pair be checked by binary search: n pairs cost about n
    // log n rather than n squared.
    std::sort(inverse.begin(), inverse.end());
    for (const auto& [object, frame] : stored->objectToFrame) {
        if (object == nullptr || frame == nullptr || !object->IsA(Object::classType) ||
            !frame->IsA(ObjectFrame::classType) ||
            !std::binary_search(inverse.begin(), inverse.end(), std::make_pair(frame, object)))
            continue;
        // AddFrame drops a repeated object or state, keeping the first.
        AddFrame(static_cast<Object*>(object), static_cast<ObjectFrame*>(frame));
    }
}

} // namespace Orlun_MolecularDataModel
