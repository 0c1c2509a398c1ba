/*
 * Keeps an ordered list of steps it does not own, plus an index that is -1 or a valid position in
 * that list. Each listed step is watched for destruction through its tree node, so a destroyed
 * step leaves by way of OnFrameDestroyed and RemoveFrame, which also clears the index. The Apply
 * calls move the index first and apply only when it lands on a step. Reading sets the stored steps
 * and index aside and adds them only in PostProcess, once the record is complete.
 */
#include "datamodel/molecule/Trajectory.h"

#include "datamodel/molecule/TrajectoryFrame.h"
#include "datamodel/objects/BaseCollection.h"
#include "datamodel/objects/Event.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/PropertyStorageObject.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"

#include <algorithm>

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(Trajectory, Object)

namespace {

const char frameListKey[] = "Frame List";
const char frameIndexKey[] = "Frame Index";

} // namespace

Trajectory::Trajectory() = default;

Trajectory::Trajectory(const Trajectory& other) : Object(other)
{
    CopyFrameList(other);
}

Trajectory::~Trajectory()
{
    // Stops each still-listed step from calling back into this trajectory after it is gone.
    for (TreeNode* frame : m_frames)
        frame->UnregisterEvent(TreeNode::classType, TreeNode::eventDestroyed, &OnFrameDestroyed, false, this);
}

// ---- Steps

void Trajectory::AddFrame(TrajectoryFrame* frame)
{
    // Rejecting a listed step keeps each step registered once, which OnFrameDestroyed relies on
    // when it removes only the first match.
    if (frame == nullptr || FindFrameIndex(frame) >= 0)
        return;
    TreeNode* node = frame;
    node->RegisterEvent(TreeNode::classType, TreeNode::eventDestroyed, &OnFrameDestroyed, false, this);
    m_frames.push_back(frame);
}

// The step may be in its destructor: it is reached as a tree node only.
void Trajectory::RemoveFrame(TrajectoryFrame* frame)
{
    const int index = FindFrameIndex(frame);
    if (index < 0)
        return;
    m_frames.erase(m_frames.begin() + index);
    // The index is dropped rather than shifted, so it can never point past the shortened list.
    m_index = -1;
    TreeNode* node = frame;
    node->UnregisterEvent(TreeNode::classType, TreeNode::eventDestroyed, &OnFrameDestroyed, false, this);
}

void Trajectory::AddFrameList(const BaseCollection& frames)
{
    for (POSITION pos = frames.GetStartPosition(); pos != nullptr;) {
        Object* frame = frames.GetNext(pos);
        if (frame != nullptr && frame->IsA(TrajectoryFrame::classType))
            AddFrame(static_cast<TrajectoryFrame*>(frame));
    }
}

void Trajectory::RemoveAllFrames()
{
    while (!m_frames.empty())
        RemoveFrame(m_frames.back());
}

void Trajectory::CopyFrameList(const Trajectory& other)
{
    if (&other == this)
        return;
    // Clearing first unregisters the old steps; the other's indexed step is found again in the
    // refilled list because the same pointers are added.
    RemoveAllFrames();
    for (TrajectoryFrame* frame : other.m_frames)
        AddFrame(frame);
    SetIndexedFrame(other.GetIndexedFrame());
}

void Trajectory::OnFrameDestroyed(Event& event)
{
    auto* trajectory = static_cast<Trajectory*>(event.GetData());
    const TreeNode* node = event.GetTreeNode(false);
    for (TrajectoryFrame* frame : trajectory->m_frames)
        if (static_cast<const TreeNode*>(frame) == node) {
            trajectory->RemoveFrame(frame);
            return;
        }
}

// ---- The index

TrajectoryFrame* Trajectory::GetIndexedFrame() const
{
    return m_index >= 0 ? m_frames[static_cast<size_t>(m_index)] : nullptr;
}

void Trajectory::SetIndexedFrame(const TrajectoryFrame* frame)
{
    m_index = FindFrameIndex(frame);
}

int Trajectory::FindFrameIndex(const TrajectoryFrame* frame) const
{
    if (frame == nullptr)
        return -1;
    auto it = std::find(m_frames.begin(), m_frames.end(), frame);
    return it != m_frames.end() ? static_cast<int>(it - m_frames.begin()) : -1;
}

ListIterator<TrajectoryFrame*, TrajectoryFrame*> Trajectory::GetFrameIterator() const
{
    return ListIterator<TrajectoryFrame*, TrajectoryFrame*>(m_frames);
}

bool Trajectory::IndexFirstFrame()
{
    m_index = m_frames.empty() ? -1 : 0;
    return m_index >= 0;
}

bool Trajectory::IndexLastFrame()
{
    // An empty list gives 0 - 1 = -1, no index.
    m_index = static_cast<int>(m_frames.size()) - 1;
    return m_index >= 0;
}

bool Trajectory::IndexNextFrame()
{
    if (m_index < 0)
        return IndexFirstFrame();
    // With 3 steps, index 2 moves to 3, which is past the end and becomes -1, so false.
    if (++m_index >= static_cast<int>(m_frames.size()))
        m_index = -1;
    return m_index >= 0;
}

bool Trajectory::IndexPreviousFrame()
{
    if (m_index < 0)
        return IndexLastFrame();
    --m_index;
    return m_index >= 0;
}

void Trajectory::ResetFrame()
{
    m_index = -1;
}

bool Trajectory::ApplyIndexedFrame()
{
    TrajectoryFrame* frame = GetIndexedFrame();
    if (frame == nullptr)
        return false;
    frame->Apply();
    return true;
}

bool Trajectory::ApplyFirstFrame()
{
    // The && stops before applying when the index lands nowhere.
    return IndexFirstFrame() && ApplyIndexedFrame();
}

bool Trajectory::ApplyLastFrame()
{
    return IndexLastFrame() && ApplyIndexedFrame();
}

bool Trajectory::ApplyNextFrame()
{
    return IndexNextFrame() && ApplyIndexedFrame();
}

bool Trajectory::ApplyPreviousFrame()
{
    return IndexPreviousFrame() && ApplyIndexedFrame();
}

// ---- Copies

void Trajectory::DeepenShallowCopy()
{
    Object::DeepenShallowCopy();
    const TreeNode* root = GetCopyRoot();
    // The indexed step is read now, because RemoveAllFrames below clears the index.
    const TrajectoryFrame* indexed = GetIndexedFrame();
    const Base* indexedCopy = nullptr;
    OrdCollection frames;
    for (TrajectoryFrame* frame : m_frames) {
        Base* kept = frame;
        // Copy is asked only for steps inside the copied subtree; a null result is skipped by
        // AddFrameList.
        if (root != nullptr && (frame == root || frame->HasAncestor(root)))
            kept = frame->Copy();
        frames.Add(static_cast<Object*>(kept));
        if (frame == indexed)
            indexedCopy = kept;
    }
    RemoveAllFrames();
    AddFrameList(frames);
    SetIndexedFrame(static_cast<const TrajectoryFrame*>(indexedCopy));
}

// ---- Persistence

void Trajectory::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                        Storage* storage)
{
    if (mode == modeValue && ar.IsStoring()) {
        Object::GetSetObjectProperties(ar, mode, index, key, storage);
        // A trajectory with no parent stores every step; otherwise steps outside its own tree are
        // left out, and the index is stored only when its step was stored.
        const TreeNode* root = TreeNode::GetParent() != nullptr ? TreeNode::GetRoot() : nullptr;
        std::vector<TrajectoryFrame*> stored;
        for (TrajectoryFrame* frame : m_frames)
            if (root == nullptr || frame->TreeNode::GetRoot() == root)
                stored.push_back(frame);
        const int array = Storage::WriteArrayProperty(ar, index, frameListKey, static_cast<int>(stored.size()));
        for (TrajectoryFrame* frame : stored) {
            PropertyStorageObject value(frame);
            Storage::WriteElement(ar, array, value);
        }
        TrajectoryFrame* indexed = GetIndexedFrame();
        PropertyStorageObject value(std::find(stored.begin(), stored.end(), indexed) != stored.end() ? indexed : nullptr);
        Storage::WriteProperty(ar, index, frameIndexKey, value);
        return;
    }
    if (mode == modeArraySize && key == frameListKey) {
        // In this mode index holds the array's length; slots start null, so an element that never
        // arrives stays null and is skipped later.
        m_storedFrames.assign(static_cast<size_t>(index), nullptr);
        return;
    }
    if (mode == modeValue && key == frameListKey) {
        // Here index is the element's position; one outside the announced size is ignored.
        if (index >= 0 && static_cast<size_t>(index) < m_storedFrames.size())
            m_storedFrames[static_cast<size_t>(index)] = storage->GetObject();
        return;
    }
    if (mode == modeValue && key == frameIndexKey) {
        m_storedIndex = storage->GetObject();
        return;
    }
    Object::GetSetObjectProperties(ar, mode, index, key, storage);
    switch (mode) {
    case modeCount:
        // Two keys of its own: the step list and the index.
        index += 2;
        break;
    case modeAfter:
        PostProcess(ar.IsStoring());
        break;
    case modeDropLinks:
        m_storedFrames.clear();
        m_storedIndex = nullptr;
        RemoveAllFrames();
        break;
    default:
        break;
    }
}

// Loading appended the stored steps; they are watched like added ones, and a
// missing, repeated or foreign one is dropped.
void Trajectory::PostProcess(bool storing)
{
    if (storing)
        return;
    for (Base* frame : m_storedFrames)
        if (frame != nullptr && frame->IsA(TrajectoryFrame::classType))
            AddFrame(static_cast<TrajectoryFrame*>(frame));
    const Base* indexed = m_storedIndex;
    m_storedFrames.clear();
    m_storedIndex = nullptr;
    // The index is set after the steps are added, so FindFrameIndex can find it; a stored index
    // whose step was not kept clears it.
    SetIndexedFrame(indexed != nullptr && indexed->IsA(TrajectoryFrame::classType)
                        ? static_cast<const TrajectoryFrame*>(indexed)
                        : nullptr);
}

} // namespace Orlun_MolecularDataModel
