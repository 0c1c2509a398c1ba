#pragma once
// A sequence of other objects of the same tree (the frames: typically the
// models of a multi-model file) shown one at a time. The animation moves
// nothing: it decides which frame is drawn through the frames' display hint
// (bit 1). A player steps through the frames with the activation operations;
// selecting frames shows them together until the next step. The animation
// also gives the view the extents of all its frames.
//
// The frames stay where they are in the tree and are not owned; the
// animation watches each one: a frame destroyed leaves the list, and no
// pointer to a frame outlives its place in the list.

#include "core/Point3d.h"
#include "datamodel/molecule/ListIterator.h"
#include "datamodel/objects/Object.h"

#include <cstdint>
#include <vector>

namespace Orlun_MolecularDataModel {

class BaseCollection;
class DisplayList3D;
class Event;

class Animation : public Object {
    DECLARE_MODEL_CLASS(Animation)

public:
    Animation();
    explicit Animation(Object* parent);
    // The members of frames in order, the first one shown.
    Animation(Object* parent, const BaseCollection& frames);
    // The same frames, watched for the copy, the same indexed and active frames.
    Animation(const Animation& other);
    // Removes every frame, which shows them all again.
    ~Animation() override;
    Animation& operator=(const Animation&) = delete;

    // The legacy form is read only: the Object part, the frames as an object
    // array and five values of an older layout, dropped. Storing writes nothing.
    void Serialize(CArchive& ar) override;
    // Keys "Frame List", "Frame Index" and "Active Frame"; a read keeps the
    // valid frames (PostProcess).
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    // Within a tree copy: the frames under the copied root become their
    // copies, the others are dropped; the copy of the active (else indexed)
    // frame is shown.
    void DeepenShallowCopy() override;
    // Two dots at the corners of the box of all frames, when the animation is
    // active, visible, not clipped and has a display style; it draws nothing else.
    void DisplayExtents(DisplayList3D& list) override;

    // After a read (storing false): the valid frames are watched, activated
    // once when inactive, and hidden; then the indexed frame (else the first)
    // is shown.
    virtual void PostProcess(bool storing);

    // Not null, not listed, and of the animation's tree.
    bool CheckValidFrame(const Object* frame) const;
    // A valid frame is watched, appended and hidden.
    void AddFrame(Object* frame);
    void AddFrameList(const BaseCollection& frames);
    // A listed frame leaves, shown again; when it was the indexed frame,
    // playing moves on to the next one.
    void RemoveFrame(Object* frame);
    void RemoveFrameList(const BaseCollection& frames);
    void RemoveAllFrames();
    void ReplaceFrameList(const BaseCollection& frames);

    // Each hides the active frame, then indexes a frame and shows it; false,
    // with nothing indexed or shown, when there is none (past either end).
    bool ActivateFirstFrame();
    bool ActivateLastFrame();
    // From no index: the first frame.
    bool ActivateNextFrame();
    // From no index: the last frame.
    bool ActivatePreviousFrame();
    // Indexes the frame and shows it; a frame that is not listed clears the
    // index and shows none.
    void ActivateFrame(Object* frame);
    // Hides the active frame and clears the index.
    void ResetFrame();

    Object* GetIndexedFrame() const;
    Object* GetActiveFrame() const { return m_activeFrame; }
    int GetNumFrames() const { return static_cast<int>(m_frames.size()); }
    ListIterator<Object*, Object*> GetFrameIterator() const;
    // The frame's place in the list; -1 for null and for a frame not listed.
    int FindFramePosition(const Object* frame) const;
    // The extents are computed again when next asked for.
    void UpdateExtents() { m_extentsDirty = true; }

private:
    void SetIndexedFrame(const Object* frame) { m_indexedFrame = FindFramePosition(frame); }
    // Shows the indexed frame as the active one.
    void ActivateIndexedFrame();
    // Selection shows a frame beside the others; unselection takes it back.
    void ActivateSelectedFrame(Object* frame);
    void DeactivateSelectedFrame(Object* frame);
    void Watch(Object* frame);
    void Unwatch(TreeNode* frame);
    void RemoveFrameAt(int position);
    // The listed frame that node is, or null.
    Object* FindFrame(const TreeNode* node) const;
    void ComputeExtents();
    void ReadLegacy(CArchive& ar);

    static void OnFrameDestroyed(Event& event);
    static void OnFrameMoved(Event& event);
    static void OnFrameSelected(Event& event);

    Object* m_activeFrame = nullptr;
    int m_indexedFrame = -1; // place in m_frames
    std::vector<Object*> m_frames;
    Point3d m_extentsMaximum;
    Point3d m_extentsMinimum;
    bool m_extentsDirty = true;
    bool m_framesNeedReset = false;
    // Loading: the stored frames and references, settled by PostProcess.
    std::vector<Base*> m_storedFrames;
    Base* m_storedIndex = nullptr;
};

} // namespace Orlun_MolecularDataModel
