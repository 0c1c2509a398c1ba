/*
 * Plays a list of frame objects from the animation's own tree by showing one frame at a time
 * through a display-hint bit and hiding the rest. m_frames holds the frames and m_indexedFrame is
 * a position in it, or -1 for none. m_activeFrame is the frame currently shown. Listeners on each
 * frame keep the list in step with frame destruction, movement and selection. Selecting frames
 * overrides playing until no frame is selected, and m_framesNeedReset makes the next activation
 * hide every frame first. The bounding extents of all frames are cached as two dots, and the list
 * is copied with the tree and stored or loaded as properties or in a legacy layout.
 */
#include "datamodel/molecule/Animation.h"

#include "core/DisplayList3D.h"
#include "core/DotPrimitive.h"
#include "datamodel/objects/BaseCollection.h"
#include "datamodel/objects/Event.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/PropertyStorageObject.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"

#include <algorithm>

namespace Orlun_MolecularDataModel {

IMPLEMENT_MODEL_CLASS(Animation, Object)

namespace {

// Property names for the stored frame list, indexed frame and active frame; modeCount adds 3 to
// the property count for these three.
const char frameListKey[] = "Frame List";
const char frameIndexKey[] = "Frame Index";
const char activeFrameKey[] = "Active Frame";

// Bit 1 of the display hints: the subtree is drawn.
constexpr unsigned char shownHint = 1;

// Frames are shown and hidden as tree nodes: a frame may be in its destructor.
void Show(TreeNode* frame)
{
    // Null is ignored, so callers can pass m_activeFrame or GetIndexedFrame() when nothing is
    // active or indexed.
    if (frame != nullptr)
        frame->SetHint(shownHint);
}

void Hide(TreeNode* frame)
{
    if (frame != nullptr)
        frame->ClearHint(shownHint);
}

} // namespace

Animation::Animation()
{
    // A nonzero style is needed for DisplayExtents to draw anything, since style 0 returns early.
    SetDisplayStyle(1);
}

Animation::Animation(Object* parent) : Object(parent)
{
    SetDisplayStyle(1);
}

Animation::Animation(Object* parent, const BaseCollection& frames) : Animation(parent)
{
    // Frames that fail CheckValidFrame are skipped, and the first accepted frame is then shown.
    AddFrameList(frames);
    ActivateFirstFrame();
}

Animation::Animation(const Animation& other)
    : Object(other), m_activeFrame(other.m_activeFrame), m_indexedFrame(other.m_indexedFrame),
      m_frames(other.m_frames), m_extentsMaximum(other.m_extentsMaximum), m_extentsMinimum(other.m_extentsMinimum),
      m_extentsDirty(other.m_extentsDirty), m_framesNeedReset(other.m_framesNeedReset)
{
    // The copy holds the same frame pointers, so it registers its own listeners; DeepenShallowCopy
    // later swaps these frames for copies.
    for (Object* frame : m_frames)
        Watch(frame);
}

Animation::~Animation()
{
    // Each frame is unwatched and left shown, so no frame stays hidden once its animation is gone.
    RemoveAllFrames();
}

// ---- Frames

bool Animation::CheckValidFrame(const Object* frame) const
{
    // A frame must be non-null, not already in the list and in the same tree as the animation, so
    // duplicates and frames from other trees are refused.
    return frame != nullptr && FindFramePosition(frame) < 0 && frame->TreeNode::GetRoot() == TreeNode::GetRoot();
}

void Animation::Watch(Object* frame)
{
    TreeNode* node = frame;
    // The animation is passed as event data, and the static listeners cast it back; Unwatch must
    // pass the same arguments to match.
    node->RegisterEvent(TreeNode::classType, TreeNode::eventDestroyed, &OnFrameDestroyed, false, this);
    node->RegisterEvent(Geometric::classType, Geometric::eventMoved, &OnFrameMoved, false, this);
    node->RegisterEvent(TreeNode::classType, TreeNode::eventSelectionChanged, &OnFrameSelected, false, this);
}

void Animation::Unwatch(TreeNode* frame)
{
    frame->UnregisterEvent(TreeNode::classType, TreeNode::eventDestroyed, &OnFrameDestroyed, false, this);
    frame->UnregisterEvent(Geometric::classType, Geometric::eventMoved, &OnFrameMoved, false, this);
    frame->UnregisterEvent(TreeNode::classType, TreeNode::eventSelectionChanged, &OnFrameSelected, false, this);
}

void Animation::AddFrame(Object* frame)
{
    if (!CheckValidFrame(frame))
        return;
    Watch(frame);
    m_frames.push_back(frame);
    // New frames start hidden; only the active frame or selected frames are shown.
    Hide(frame);
    m_extentsDirty = true;
}

void Animation::AddFrameList(const BaseCollection& frames)
{
    for (POSITION pos = frames.GetStartPosition(); pos != nullptr;)
        AddFrame(frames.GetNext(pos));
}

void Animation::RemoveFrame(Object* frame)
{
    const int position = FindFramePosition(frame);
    if (position >= 0)
        RemoveFrameAt(position);
}

// The frame may be in its destructor: it is reached as a tree node only.
void Animation::RemoveFrameAt(int position)
{
    // When the indexed frame is removed, the next frame is indexed before the erase. For frames
    // A,B,C with B at 1, C becomes index 2, the erase drops B and the decrement makes it index 1,
    // still C. If B was last, the index becomes -1. The next frame is shown only if the animation
    // was showing a frame.
    TreeNode* frame = m_frames[static_cast<size_t>(position)];
    Unwatch(frame);
    if (position == m_indexedFrame) {
        const bool wasPlaying = m_activeFrame != nullptr;
        ActivateNextFrame();
        if (!wasPlaying)
            Hide(GetIndexedFrame());
    }
    m_frames.erase(m_frames.begin() + position);
    if (m_indexedFrame > position)
        --m_indexedFrame;
    // A frame shown past the end of playing is active without being indexed.
    if (m_activeFrame != nullptr && static_cast<TreeNode*>(m_activeFrame) == frame)
        m_activeFrame = nullptr;
    // The removed frame is left shown so it stays visible outside the animation.
    Show(frame);
    m_extentsDirty = true;
}

void Animation::RemoveFrameList(const BaseCollection& frames)
{
    for (POSITION pos = frames.GetStartPosition(); pos != nullptr;)
        RemoveFrame(frames.GetNext(pos));
}

void Animation::RemoveAllFrames()
{
    // Clearing the index first means no removal below advances to another frame; removing from the
    // back avoids shifting positions.
    ResetFrame();
    while (!m_frames.empty())
        RemoveFrameAt(static_cast<int>(m_frames.size()) - 1);
}

void Animation::ReplaceFrameList(const BaseCollection& frames)
{
    RemoveAllFrames();
    AddFrameList(frames);
}

Object* Animation::FindFrame(const TreeNode* node) const
{
    // Frames are compared as tree nodes, so a frame in its destructor can still be matched.
    for (Object* frame : m_frames)
        if (static_cast<const TreeNode*>(frame) == node)
            return frame;
    return nullptr;
}

int Animation::FindFramePosition(const Object* frame) const
{
    if (frame == nullptr)
        return -1;
    auto it = std::find(m_frames.begin(), m_frames.end(), frame);
    return it != m_frames.end() ? static_cast<int>(it - m_frames.begin()) : -1;
}

Object* Animation::GetIndexedFrame() const
{
    // Returns null when nothing is indexed, which Show and Hide accept.
    return m_indexedFrame >= 0 ? m_frames[static_cast<size_t>(m_indexedFrame)] : nullptr;
}

ListIterator<Object*, Object*> Animation::GetFrameIterator() const
{
    return ListIterator<Object*, Object*>(m_frames);
}

// ---- Playing

void Animation::ActivateIndexedFrame()
{
    // After frames were shown by selection, every frame is hidden once so that only the indexed
    // frame is shown again.
    if (m_framesNeedReset) {
        for (TreeNode* frame : m_frames)
            Hide(frame);
        m_activeFrame = nullptr;
        m_framesNeedReset = false;
    }
    Hide(m_activeFrame);
    m_activeFrame = GetIndexedFrame();
    Show(m_activeFrame);
}

bool Animation::ActivateFirstFrame()
{
    Hide(m_activeFrame);
    // Returns false on an empty list, leaving nothing shown.
    m_indexedFrame = m_frames.empty() ? -1 : 0;
    ActivateIndexedFrame();
    return m_indexedFrame >= 0;
}

bool Animation::ActivateLastFrame()
{
    Hide(m_activeFrame);
    m_indexedFrame = static_cast<int>(m_frames.size()) - 1;
    ActivateIndexedFrame();
    return m_indexedFrame >= 0;
}

bool Animation::ActivateNextFrame()
{
    if (m_indexedFrame < 0)
        return ActivateFirstFrame();
    Hide(m_activeFrame);
    // Stepping past the last frame sets the index to -1 and shows nothing; the next call starts
    // again at the first frame. With 3 frames, index 2 becomes -1 and false is returned.
    if (++m_indexedFrame >= static_cast<int>(m_frames.size()))
        m_indexedFrame = -1;
    ActivateIndexedFrame();
    return m_indexedFrame >= 0;
}

bool Animation::ActivatePreviousFrame()
{
    if (m_indexedFrame < 0)
        return ActivateLastFrame();
    Hide(m_activeFrame);
    // From index 0 this gives -1 with nothing shown, and the next call wraps to the last frame.
    --m_indexedFrame;
    ActivateIndexedFrame();
    return m_indexedFrame >= 0;
}

void Animation::ActivateFrame(Object* frame)
{
    // Whatever frame SetIndexedFrame indexes is then shown in place of the active one.
    SetIndexedFrame(frame);
    ActivateIndexedFrame();
}

void Animation::ResetFrame()
{
    // m_activeFrame is left pointing at the hidden frame; the next activation hides it again and
    // replaces it.
    Hide(m_activeFrame);
    m_indexedFrame = -1;
}

// ---- Listeners

void Animation::OnFrameDestroyed(Event& event)
{
    auto* animation = static_cast<Animation*>(event.GetData());
    const TreeNode* node = event.GetTreeNode(false);
    // The frame is matched only as a tree node, since it may already be partly destroyed.
    for (size_t i = 0; i < animation->m_frames.size(); ++i)
        if (static_cast<const TreeNode*>(animation->m_frames[i]) == node) {
            animation->RemoveFrameAt(static_cast<int>(i));
            return;
        }
}

void Animation::OnFrameMoved(Event& event)
{
    // Only marks the extents dirty; they are recomputed on the next DisplayExtents.
    static_cast<Animation*>(event.GetData())->m_extentsDirty = true;
}

void Animation::OnFrameSelected(Event& event)
{
    auto* animation = static_cast<Animation*>(event.GetData());
    const TreeNode* node = event.GetTreeNode(false);
    Object* frame = animation->FindFrame(node);
    if (frame == nullptr)
        return;
    // The node reports its new selection state, so a deselected frame is already unselected when
    // DeactivateSelectedFrame checks the list.
    if (node->IsSelected())
        animation->ActivateSelectedFrame(frame);
    else
        animation->DeactivateSelectedFrame(frame);
}

void Animation::ActivateSelectedFrame(Object* frame)
{
    Show(frame);
    // A playing frame that is not itself selected is hidden, so only selected frames show while
    // any frame is selected.
    if (m_activeFrame != nullptr && !m_activeFrame->IsSelected()) {
        Hide(m_activeFrame);
        m_activeFrame = nullptr;
    }
    // The next ActivateIndexedFrame then hides every frame that selection showed.
    m_framesNeedReset = true;
}

void Animation::DeactivateSelectedFrame(Object* frame)
{
    if (frame == m_activeFrame) {
        Hide(m_activeFrame);
        m_activeFrame = nullptr;
    } else {
        Hide(frame);
    }
    // Once no frame is selected, playing resumes by showing the indexed frame.
    if (std::none_of(m_frames.begin(), m_frames.end(), [](const Object* f) { return f->IsSelected(); }))
        ActivateIndexedFrame();
    m_framesNeedReset = true;
}

// ---- Extents

void Animation::DisplayExtents(DisplayList3D& list)
{
    // Nothing is drawn, and stale extents are not recomputed, while the animation is inactive,
    // invisible, clipped or has style 0.
    if (!IsActive() || !IsVisible() || IsClipped() || GetDisplayStyle() == 0)
        return;
    if (m_extentsDirty)
        ComputeExtents();
    // The two dots mark opposite corners of the box around all frames and carry the animation's
    // OID.
    list.Add(DotPrimitive(m_extentsMaximum, Color(0u), 0, GetOID()));
    list.Add(DotPrimitive(m_extentsMinimum, Color(0u), 0, GetOID()));
}

void Animation::ComputeExtents()
{
    DisplayList3D frames;
    // Frames are drawn into a separate list only to collect their pick dots, so only coordinates
    // matter here.
    frames.SetRenderMode(DisplayList3D::Fast);
    for (Object* frame : m_frames) {
        // Drawn shown, each frame keeps its hint as it was; a frame that an
        // ancestor hides draws nothing.
        const TreeNode* parent = frame->TreeNode::GetParent();
        if (parent != nullptr && !parent->CheckHint(shownHint))
            continue;
        const bool shown = frame->CheckHint(shownHint);
        // Each frame is shown while drawn so hidden frames count too, then put back to its former
        // hint.
        Show(frame);
        frame->DisplayAll(frames, false);
        if (!shown)
            Hide(frame);
    }
    DisplayList3D::DotArray dots;
    frames.GetPickDots(dots);
    // The box starts at the first dot and widens per axis; dots (1,5,0) and (3,2,-1) give maximum
    // (3,5,0) and minimum (1,2,-1). With no dots both corners are a default Point3d.
    m_extentsMaximum = m_extentsMinimum = dots.empty() ? Point3d() : dots.front().GetCoord();
    for (const DotPrimitive& dot : dots) {
        const Point3d& p = dot.GetCoord();
        m_extentsMaximum.SetXYZ(std::max(m_extentsMaximum.GetX(), p.GetX()), std::max(m_extentsMaximum.GetY(), p.GetY()),
                                std::max(m_extentsMaximum.GetZ(), p.GetZ()));
        m_extentsMinimum.SetXYZ(std::min(m_extentsMinimum.GetX(), p.GetX()), std::min(m_extentsMinimum.GetY(), p.GetY()),
                                std::min(m_extentsMinimum.GetZ(), p.GetZ()));
    }
    m_extentsDirty = false;
}

// ---- Copies

void Animation::DeepenShallowCopy()
{
    Object::DeepenShallowCopy();
    const TreeNode* root = GetCopyRoot();
    const Object* active = m_activeFrame;
    const Object* indexed = GetIndexedFrame();
    std::vector<Object*> originals;
    // The list still holds the originals' frames; they are unwatched and swapped out so that only
    // copies are added and watched.
    originals.swap(m_frames);
    for (TreeNode* frame : originals)
        Unwatch(frame);
    m_activeFrame = nullptr;
    m_indexedFrame = -1;
    const Object* activeCopy = nullptr;
    const Object* indexedCopy = nullptr;
    for (Object* frame : originals) {
        // Only frames inside the copied subtree are copied; with no copy root every frame is
        // dropped.
        if (root == nullptr || (frame != root && !frame->HasAncestor(root)))
            continue;
        auto* copy = static_cast<Object*>(frame->Copy());
        AddFrame(copy);
        if (frame == active)
            activeCopy = copy;
        if (frame == indexed)
            indexedCopy = copy;
    }
    // The copy of the active frame takes precedence over the copy of the indexed frame; with
    // neither, the first frame is shown.
    SetIndexedFrame(activeCopy != nullptr ? activeCopy : indexedCopy);
    if (m_indexedFrame >= 0)
        ActivateIndexedFrame();
    else
        ActivateFirstFrame();
}

// ---- Persistence

void Animation::Serialize(CArchive& ar)
{
    // Storing writes nothing here; stored data is written through GetSetObjectProperties.
    if (ar.IsStoring())
        return;
    Object::Serialize(ar);
    ReadLegacy(ar);
}

void Animation::ReadLegacy(CArchive& ar)
{
    const uint32_t count = ar.ReadCount();
    // The count is checked against the bytes left before the reserve below uses it.
    ar.EnsureBytesLeft(count, 2); // every reference takes at least its 16-bit tag
    std::vector<std::pair<Object*, uint32_t>> frames;
    frames.reserve(count);
    for (uint32_t i = 0; i < count; ++i)
        if (auto* frame = static_cast<Object*>(ar.ReadObject(&Object::runtimeClass)))
            frames.emplace_back(frame, frame->GetOID());
    // The frames join once the tree they belong to is linked.
    ar.AfterObjectsRead([this, oid = GetOID(), frames = std::move(frames)] {
        // The callback runs after reading, so it first checks that the OID still maps to this
        // animation and each frame OID to the same frame, skipping the rest.
        if (GetObject(oid) != this)
            return;
        for (const auto& [frame, frameOID] : frames)
            if (GetObject(frameOID) == frame)
                AddFrame(frame);
        ActivateFirstFrame();
    });
    // An older layout's player settings, no longer used.
    uint32_t word = 0;
    uint8_t byte = 0;
    ar >> word >> word >> byte >> word >> byte;
}

void Animation::GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                       Storage* storage)
{
    if (mode == modeValue && ar.IsStoring()) {
        Object::GetSetObjectProperties(ar, mode, index, key, storage);
        // With no parent the animation has no tree to compare against, so every frame is stored;
        // otherwise only frames sharing its root are.
        const TreeNode* root = TreeNode::GetParent() != nullptr ? TreeNode::GetRoot() : nullptr;
        auto stored = [root](const Object* frame) { return root == nullptr || frame->TreeNode::GetRoot() == root; };
        std::vector<Object*> frames;
        std::copy_if(m_frames.begin(), m_frames.end(), std::back_inserter(frames), stored);
        // Only frames in the stored tree are written, and the indexed and active frames become
        // null when they fall outside it.
        const int array = Storage::WriteArrayProperty(ar, index, frameListKey, static_cast<int>(frames.size()));
        for (Object* frame : frames) {
            PropertyStorageObject value(frame);
            Storage::WriteElement(ar, array, value);
        }
        Object* indexed = GetIndexedFrame();
        PropertyStorageObject indexValue(indexed != nullptr && stored(indexed) ? indexed : nullptr);
        Storage::WriteProperty(ar, index, frameIndexKey, indexValue);
        PropertyStorageObject activeValue(m_activeFrame != nullptr && stored(m_activeFrame) ? m_activeFrame : nullptr);
        Storage::WriteProperty(ar, index, activeFrameKey, activeValue);
        return;
    }
    if (mode == modeArraySize && key == frameListKey) {
        // On reading, the array size arrives first and creates the slots that the element values
        // below fill.
        m_storedFrames.assign(static_cast<size_t>(index), nullptr);
        return;
    }
    if (mode == modeValue && key == frameListKey) {
        // An element with an index outside the sized slots is ignored.
        if (index >= 0 && static_cast<size_t>(index) < m_storedFrames.size())
            m_storedFrames[static_cast<size_t>(index)] = storage->GetObject();
        return;
    }
    if (mode == modeValue && key == frameIndexKey) {
        m_storedIndex = storage->GetObject();
        return;
    }
    if (mode == modeValue && key == activeFrameKey)
        return; // the read shows the indexed frame (or the first) instead
    Object::GetSetObjectProperties(ar, mode, index, key, storage);
    switch (mode) {
    case modeCount:
        index += 3;
        break;
    case modeAfter:
        PostProcess(ar.IsStoring());
        break;
    case modeDropLinks:
        // The frames are dropped without being shown or hidden, unlike in RemoveAllFrames.
        m_storedFrames.clear();
        m_storedIndex = nullptr;
        for (TreeNode* frame : m_frames)
            Unwatch(frame);
        m_frames.clear();
        m_activeFrame = nullptr;
        m_indexedFrame = -1;
        break;
    default:
        break;
    }
}

void Animation::PostProcess(bool storing)
{
    if (storing)
        return;
    // Null entries, non-objects and frames failing CheckValidFrame are skipped, so a bad or
    // duplicate stored reference does not enter the list.
    std::vector<Base*> stored;
    stored.swap(m_storedFrames);
    const Base* indexed = m_storedIndex;
    m_storedIndex = nullptr;
    for (Base* candidate : stored) {
        if (candidate == nullptr || !candidate->IsA(Object::classType))
            continue;
        auto* frame = static_cast<Object*>(candidate);
        if (!CheckValidFrame(frame))
            continue;
        // Stored files rely on their frames being activated here.
        if (!frame->IsActive())
            frame->Activate();
        AddFrame(frame);
    }
    // Added frames are all hidden, so activation starts with nothing to hide; the stored active
    // frame is not restored.
    m_activeFrame = nullptr;
    SetIndexedFrame(indexed != nullptr && indexed->IsA(Object::classType) ? static_cast<const Object*>(indexed)
                                                                          : nullptr);
    if (m_indexedFrame >= 0)
        ActivateIndexedFrame();
    else
        ActivateFirstFrame();
}

} // namespace Orlun_MolecularDataModel
