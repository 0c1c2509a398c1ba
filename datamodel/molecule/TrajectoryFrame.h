#pragma once
// One step of a trajectory: which state (ObjectFrame) belongs to which object
// (an atom, a cell). An object has at most one state here and a state belongs
// to at most one object; applying the step writes each state into its object.
// The frame owns neither side: each pair goes when its object or its state is
// destroyed. Pairs are kept, applied and stored in the order they were added.
//
// A read refills the pairs through AddFrame once its record is complete, so
// read pairs are watched as added ones are; a pair that the two stored lists
// disagree on, a missing member and a repeated one are dropped.

#include "datamodel/objects/Object.h"

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace Orlun_MolecularDataModel {

class Event;
class ObjectFrame;
class OrdCollection;

class TrajectoryFrame : public Object {
    DECLARE_MODEL_CLASS(TrajectoryFrame)

public:
    TrajectoryFrame();
    // The same pairs, watched for the copy.
    TrajectoryFrame(const TrajectoryFrame& other);
    ~TrajectoryFrame() override;
    TrajectoryFrame& operator=(const TrajectoryFrame&) = delete;

    // Keys "Frame List" (pairs object, state) and "Object List" (pairs state,
    // object). A frame in a tree stores the pairs of that tree only.
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override;
    // Within a tree copy: the members under the copied root become their
    // copies, the others stay.
    void DeepenShallowCopy() override;

    // Nothing for a null member, an object that has a state here, or a state
    // that has an object.
    void AddFrame(Object* object, ObjectFrame* frame);
    // Pairs objects[i] with frames[i] over the objects' count; a member of
    // frames that is no ObjectFrame is skipped.
    void AddFrameList(const OrdCollection& objects, const OrdCollection& frames);
    // The object's pair leaves (its state is not deleted).
    void RemoveObject(Object* object);
    // The state's pair leaves.
    void RemoveFrame(ObjectFrame* frame);
    void RemoveAllFrames();
    // RemoveAllFrames, then the other's pairs.
    void CopyFrameList(const TrajectoryFrame& other);
    // Each state into its object, in the order the pairs were added.
    void Apply();

    int GetNumFrames() const { return static_cast<int>(m_byObject.size()); }
    // The object's state, or null.
    ObjectFrame* FindFrame(const Object* object) const;
    // The state's object, or null.
    Object* FindObject(const ObjectFrame* frame) const;

private:
    struct Pair {
        Object* object; // null once removed
        ObjectFrame* frame;
    };
    // Keyed by tree node: a member being destroyed is one no more.
    using PairIndex = std::unordered_map<const TreeNode*, uint32_t>;

    // Loading: the stored lists, settled once the record is complete.
    struct StoredPairs {
        std::vector<std::pair<Base*, Base*>> objectToFrame;
        std::vector<std::pair<Base*, Base*>> frameToObject;
    };

    void RemovePair(uint32_t index);
    // Drops the places of removed pairs (never while applying).
    void Compact();
    void PostProcess(bool storing);
    static void OnObjectDestroyed(Event& event);
    static void OnFrameDestroyed(Event& event);

    std::vector<Pair> m_pairs;
    PairIndex m_byObject;
    PairIndex m_byFrame;
    int m_applying = 0;
    std::unique_ptr<StoredPairs> m_stored;
};

} // namespace Orlun_MolecularDataModel
