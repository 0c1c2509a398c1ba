#pragma once
// The steps of a trajectory in order, with the current step (the index).
// Stepping indexes a step and applies it: each object of the step takes its
// recorded state. The trajectory owns no step; a step leaves it when it is
// destroyed. Removing any step clears the index.

#include "datamodel/molecule/ListIterator.h"
#include "datamodel/objects/Object.h"

#include <vector>

namespace Orlun_MolecularDataModel {

class BaseCollection;
class Event;
class TrajectoryFrame;

class Trajectory : public Object {
    DECLARE_MODEL_CLASS(Trajectory)

public:
    Trajectory();
    // The same steps (CopyFrameList), watched for the copy.
    Trajectory(const Trajectory& other);
    ~Trajectory() override;
    Trajectory& operator=(const Trajectory&) = delete;

    // Keys "Frame List" (the steps in order) and "Frame Index" (the indexed
    // step or none). A trajectory in a tree stores the steps of that tree only.
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    // Within a tree copy: a step under the copied root becomes its copy, one
    // without a copy is dropped, the others stay; the copy of the indexed step
    // is indexed.
    void DeepenShallowCopy() override;

    // Appends a step that is not null and not listed.
    virtual void AddFrame(TrajectoryFrame* frame);
    // Removes a listed step and clears the index.
    virtual void RemoveFrame(TrajectoryFrame* frame);
    // Each indexes a step and applies it; false, with no step indexed, when
    // there is none to index (past either end).
    virtual bool ApplyFirstFrame();
    virtual bool ApplyLastFrame();
    // From no index: the first step.
    virtual bool ApplyNextFrame();
    // From no index: the last step.
    virtual bool ApplyPreviousFrame();
    virtual void ResetFrame();

    // AddFrame of each member that is a TrajectoryFrame.
    void AddFrameList(const BaseCollection& frames);
    void RemoveAllFrames();
    // The other's steps in order, and its indexed step.
    void CopyFrameList(const Trajectory& other);
    // Null when no step is indexed.
    TrajectoryFrame* GetIndexedFrame() const;
    // Indexes a listed step; anything else (null included) clears the index.
    void SetIndexedFrame(const TrajectoryFrame* frame);
    // The step's place in the list, -1 when it is not listed.
    int FindFrameIndex(const TrajectoryFrame* frame) const;
    int GetNumFrames() const { return static_cast<int>(m_frames.size()); }
    ListIterator<TrajectoryFrame*, TrajectoryFrame*> GetFrameIterator() const;
    // The index moves; false, leaving no index, when there is no step there.
    bool IndexFirstFrame();
    bool IndexLastFrame();
    bool IndexNextFrame();
    bool IndexPreviousFrame();
    // Applies the indexed step; false when none is indexed.
    bool ApplyIndexedFrame();

private:
    void PostProcess(bool storing);
    static void OnFrameDestroyed(Event& event);

    std::vector<TrajectoryFrame*> m_frames;
    int m_index = -1;
    // Loading: the stored steps and index, settled once the record is complete.
    std::vector<Base*> m_storedFrames;
    Base* m_storedIndex = nullptr;
};

} // namespace Orlun_MolecularDataModel
