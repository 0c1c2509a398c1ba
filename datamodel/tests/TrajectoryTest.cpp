// Trajectories, their steps and the states of objects: stepping, the pairs
// of a step, the members' lifetimes (live, after a keyed reload and after a
// checkpoint copy), copies and the keyed forms, damaged ones included.

#include "AtomTestSupport.h"
#include "KeyedArchiveSupport.h"

#include "datamodel/molecule/ObjectFrame.h"
#include "datamodel/molecule/Trajectory.h"
#include "datamodel/molecule/TrajectoryFrame.h"
#include "datamodel/objects/ClassFrame.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/PropertyStoragePair.h"
#include "datamodel/objects/SetCollection.h"
#include "datamodel/objects/Storage.h"
#include "datamodel/objects/TreeRoot.h"
#include "platform/CArchive.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel {

// A state that puts an object at x on the x axis.
class TestPositionFrame : public ObjectFrame {
    // A test state that records every x it applies and moves a Geometric target to (x, 0, 0). A
    // non-Geometric target is recorded but not moved.
    DECLARE_MODEL_CLASS(TestPositionFrame)

public:
    TestPositionFrame() = default;
    TestPositionFrame(Object* parent, float x) : m_x(x) { SetParent(parent); }

    void Apply(Object* target) override
    {
        s_applied.push_back(m_x);
        if (target->IsA(Geometric::classType))
            static_cast<Geometric*>(target)->SetXYZ(Point3d(m_x, 0, 0));
    }

    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override
    {
        // When storing, the base properties are written first and then TestX as a float. When
        // reading, the TestX key sets m_x and every other key goes to the base. When counting, one
        // is added to the base count for TestX.
        if (mode == modeValue && ar.IsStoring()) {
            ObjectFrame::GetSetObjectProperties(ar, mode, index, key, storage);
            Storage::WriteProperty(ar, index, "TestX", Storage::FloatStorage, m_x);
        } else if (mode == modeValue && key == "TestX") {
            m_x = storage->GetNumber<float>();
        } else {
            ObjectFrame::GetSetObjectProperties(ar, mode, index, key, storage);
            if (mode == modeCount)
                ++index;
        }
    }

    float m_x = 0;
    // Every x applied, in order.
    static inline std::vector<float> s_applied;
};

IMPLEMENT_MODEL_CLASS(TestPositionFrame, ObjectFrame)

// Writes the two pair lists it is given instead of its own, as a damaged
// file would hold them; it reads as any trajectory frame.
class TestStoredTrajectoryFrame : public TrajectoryFrame {
    DECLARE_MODEL_CLASS(TestStoredTrajectoryFrame)

public:
    using Pairs = std::vector<std::pair<Object*, Object*>>;
    TestStoredTrajectoryFrame() = default;

    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override
    {
        // Everything except storing values goes to TrajectoryFrame, so counting and reading behave
        // as for an ordinary step.
        if (mode != modeValue || !ar.IsStoring()) {
            TrajectoryFrame::GetSetObjectProperties(ar, mode, index, key, storage);
            return;
        }
        // Calls Object's writer directly, skipping TrajectoryFrame's, so the only pair lists
        // written are the two injected ones below.
        Object::GetSetObjectProperties(ar, mode, index, key, storage);
        // Each list is written as an array with its element count, then one PropertyStoragePair
        // per pair, in the given order and with duplicates and nulls kept.
        for (const auto& [name, pairs] : {std::pair{"Frame List", &m_objectToFrame}, std::pair{"Object List", &m_frameToObject}}) {
            const int array = Storage::WriteArrayProperty(ar, index, name, static_cast<int>(pairs->size()));
            for (const auto& [first, second] : *pairs) {
                PropertyStoragePair value(first, second);
                Storage::WriteElement(ar, array, value);
            }
        }
    }

    Pairs m_objectToFrame;
    Pairs m_frameToObject;
};

IMPLEMENT_MODEL_CLASS(TestStoredTrajectoryFrame, TrajectoryFrame)

namespace {

using namespace AtomTest;
using namespace KeyedTest;

// root: a molecule of three atoms and a trajectory of three steps; step s
// puts atom a at x = 10 s + a, each state a child of its step.
struct Played {
    std::unique_ptr<Object> root = std::make_unique<TreeRoot>();
    std::vector<Atom3d*> atoms;
    Trajectory* trajectory = nullptr;
    std::vector<TrajectoryFrame*> steps;

    Played()
    {
        auto* molecule = new Object(root.get());
        for (int a = 0; a < 3; ++a)
            atoms.push_back(NewAtom(*molecule, "C", -1, -1, -1));
        trajectory = new Trajectory;
        trajectory->SetParent(root.get());
        for (int s = 0; s < 3; ++s) {
            auto* step = new TrajectoryFrame;
            step->SetParent(trajectory);
            for (int a = 0; a < 3; ++a)
                step->AddFrame(atoms[static_cast<size_t>(a)], new TestPositionFrame(step, static_cast<float>(10 * s + a)));
            trajectory->AddFrame(step);
            steps.push_back(step);
        }
    }

    // The same shape read from another tree.
    explicit Played(std::unique_ptr<Object> other) : root(std::move(other))
    {
        Object* molecule = root->GetChild(0);
        for (int a = 0; a < molecule->GetNumChildren(); ++a)
            atoms.push_back(static_cast<Atom3d*>(molecule->GetChild(a)));
        trajectory = static_cast<Trajectory*>(root->GetChild(1));
        for (int s = 0; s < trajectory->GetNumChildren(); ++s)
            steps.push_back(static_cast<TrajectoryFrame*>(trajectory->GetChild(s)));
    }

    // The step that the atoms show: s when atom a is at 10 s + a, else -1.
    int Applied() const
    {
        // For example, after step 2 the atoms sit at 20, 21 and 22. Atom 0 gives x = 20, each
        // later atom is one further along x, and 20 % 10 == 0 yields 2.
        const double x = atoms[0]->GetXYZ().GetX();
        for (size_t a = 0; a < atoms.size(); ++a)
            if (atoms[a]->GetXYZ() != Point3d(x + static_cast<double>(a), 0, 0))
                return -1;
        return static_cast<int>(x) % 10 == 0 ? static_cast<int>(x) / 10 : -1;
    }
};

int IndexOf(const Played& run)
{
    // Maps the current indexed step to its position in the list, so stepping tests can check where
    // the index stands.
    return run.trajectory->FindFrameIndex(run.trajectory->GetIndexedFrame());
}

TEST(Trajectory, StepsApplyEachFrameInTurnAndStartAgainPastEitherEnd)
{
    Played run;
    for (int s = 0; s < 3; ++s) {
        EXPECT_TRUE(run.trajectory->ApplyNextFrame());
        EXPECT_EQ(run.Applied(), s);
        EXPECT_EQ(IndexOf(run), s);
    }
    // Stepping past the last step returns false and clears the index. The next call then starts
    // again at step 0.
    EXPECT_FALSE(run.trajectory->ApplyNextFrame());
    EXPECT_EQ(run.trajectory->GetIndexedFrame(), nullptr);
    EXPECT_TRUE(run.trajectory->ApplyNextFrame());
    EXPECT_EQ(run.Applied(), 0);
    // The same happens backwards: Previous from step 0 fails and clears the index, then Previous
    // from no index goes to the last step.
    EXPECT_FALSE(run.trajectory->ApplyPreviousFrame());
    EXPECT_EQ(run.trajectory->GetIndexedFrame(), nullptr);
    EXPECT_TRUE(run.trajectory->ApplyPreviousFrame());
    EXPECT_EQ(run.Applied(), 2);
    EXPECT_TRUE(run.trajectory->ApplyFirstFrame());
    EXPECT_EQ(run.Applied(), 0);
    EXPECT_TRUE(run.trajectory->ApplyLastFrame());
    EXPECT_EQ(run.Applied(), 2);
    // With the index cleared, there is no step for ApplyIndexedFrame to apply.
    run.trajectory->ResetFrame();
    EXPECT_FALSE(run.trajectory->ApplyIndexedFrame());

    auto walk = run.trajectory->GetFrameIterator();
    for (TrajectoryFrame* step : run.steps)
        EXPECT_EQ(walk.GetNext(), step);
    EXPECT_EQ(walk.GetNext(), nullptr);

    Trajectory empty;
    EXPECT_FALSE(empty.ApplyFirstFrame());
    EXPECT_FALSE(empty.ApplyLastFrame());
    EXPECT_FALSE(empty.ApplyNextFrame());
    EXPECT_FALSE(empty.ApplyPreviousFrame());
}

TEST(Trajectory, RemovingAnyListedStepClearsTheIndex)
{
    Played run;
    run.trajectory->SetIndexedFrame(run.steps[2]);
    run.trajectory->RemoveFrame(run.steps[0]);
    EXPECT_EQ(run.trajectory->GetNumFrames(), 2);
    EXPECT_EQ(run.trajectory->GetIndexedFrame(), nullptr);
    run.trajectory->SetIndexedFrame(run.steps[2]);
    run.trajectory->RemoveFrame(run.steps[0]); // not listed any more
    EXPECT_EQ(run.trajectory->GetIndexedFrame(), run.steps[2]);
    run.trajectory->SetIndexedFrame(nullptr);
    EXPECT_EQ(run.trajectory->GetIndexedFrame(), nullptr);
}

TEST(Trajectory, RefusesRepeatedStepsAndMembersThatAreNoSteps)
{
    Played run;
    // A step already listed and a null step are both ignored, so the count stays at 3.
    run.trajectory->AddFrame(run.steps[1]);
    run.trajectory->AddFrame(nullptr);
    OrdCollection members;
    members.Add(run.atoms[0]);
    members.Add(run.steps[0]);
    auto* extra = new TrajectoryFrame;
    extra->SetParent(run.trajectory);
    members.Add(extra);
    // From the list, the atom (not a step) and step 0 (already listed) are skipped. Only extra is
    // added, at index 3.
    run.trajectory->AddFrameList(members);
    EXPECT_EQ(run.trajectory->GetNumFrames(), 4);
    EXPECT_EQ(run.trajectory->FindFrameIndex(extra), 3);

    Trajectory copy;
    run.trajectory->SetIndexedFrame(run.steps[1]);
    // CopyFrameList takes both the step list and the indexed step.
    copy.CopyFrameList(*run.trajectory);
    EXPECT_EQ(copy.GetNumFrames(), 4);
    EXPECT_EQ(copy.GetIndexedFrame(), run.steps[1]);
    // The copy watches its steps too: deleting extra shrinks the copy's list as well.
    delete extra;
    EXPECT_EQ(copy.GetNumFrames(), 3);
}

TEST(TrajectoryFrame, PairsEachObjectWithOneStateAndEachStateWithOneObject)
{
    Played run;
    TrajectoryFrame* step = run.steps[0];
    auto* spare = new TestPositionFrame(step, 99);
    // Atom 0 already has a state, so the new pair is refused.
    step->AddFrame(run.atoms[0], spare);                      // the atom has a state
    // Atom 1's state is already paired, so it cannot be paired again. The null pairs on the next
    // two lines are refused as well, which leaves 3 pairs.
    step->AddFrame(run.steps[1], step->FindFrame(run.atoms[1])); // the state has an object
    step->AddFrame(nullptr, spare);
    step->AddFrame(run.atoms[0], nullptr);
    EXPECT_EQ(step->GetNumFrames(), 3);
    EXPECT_EQ(step->FindObject(spare), nullptr);

    TrajectoryFrame listed;
    OrdCollection objects;
    OrdCollection frames;
    objects.Add(run.atoms[0]);
    objects.Add(run.atoms[1]);
    objects.Add(run.atoms[2]);
    frames.Add(spare);
    // Objects and frames are taken pair by pair. The second frame is an atom, not a state, and the
    // third object has no frame, so only (atom 0, spare) is added.
    frames.Add(run.atoms[2]); // no state: skipped
    listed.AddFrameList(objects, frames);
    EXPECT_EQ(listed.GetNumFrames(), 1);
    EXPECT_EQ(listed.FindFrame(run.atoms[0]), spare);
    EXPECT_EQ(listed.FindObject(spare), run.atoms[0]);

    // Removing the state's pair empties the list, but the state object itself survives.
    listed.RemoveFrame(spare);
    EXPECT_EQ(listed.GetNumFrames(), 0);
    EXPECT_NE(Base::GetObject(spare->GetOID()), nullptr) << "states are not deleted";
}

TEST(TrajectoryFrame, PlainStatesChangeNothing)
{
    Object molecule;
    Atom3d* atom = NewAtom(molecule, "C", 1, 2, 3);
    TrajectoryFrame step;
    auto* state = new ObjectFrame;
    state->SetParent(&molecule);
    step.AddFrame(atom, state);
    // A plain ObjectFrame's Apply leaves the atom's position unchanged.
    step.Apply();
    EXPECT_EQ(atom->GetXYZ(), Point3d(1, 2, 3));
}

TEST(TrajectoryFrame, AppliesItsPairsInTheOrderTheyWereAdded)
{
    Object molecule;
    std::vector<Atom3d*> atoms;
    for (int i = 0; i < 9; ++i)
        atoms.push_back(NewAtom(molecule, "C"));
    TrajectoryFrame step;
    // Added in an order unlike that of the atoms' creation.
    for (int i : {4, 0, 8, 2, 6, 1, 7, 3, 5})
        step.AddFrame(atoms[static_cast<size_t>(i)], new TestPositionFrame(&molecule, static_cast<float>(i)));
    TestPositionFrame::s_applied.clear();
    step.Apply();
    EXPECT_EQ(TestPositionFrame::s_applied, (std::vector<float>{4, 0, 8, 2, 6, 1, 7, 3, 5}));
    // Removals (enough to make the frame pack its pairs) keep the order.
    for (int i : {0, 8, 6, 1, 3})
        delete atoms[static_cast<size_t>(i)];
    EXPECT_EQ(step.GetNumFrames(), 4);
    TestPositionFrame::s_applied.clear();
    step.Apply();
    EXPECT_EQ(TestPositionFrame::s_applied, (std::vector<float>{4, 2, 7, 5}));
    // Atom 7's state has x = 7, so applying the packed step moves it to (7, 0, 0).
    EXPECT_EQ(atoms[7]->GetXYZ(), Point3d(7, 0, 0));
}

// ---- Lifetimes

enum class TrajectoryStage { live, afterKeyedReload, afterCheckpointCopy };

std::unique_ptr<Played> StagedTrajectory(TrajectoryStage stage)
{
    auto run = std::make_unique<Played>();
    // Step 1 is made the indexed step before staging, so each stage can check that the index
    // survives.
    run->trajectory->SetIndexedFrame(run->steps[1]);
    switch (stage) {
    case TrajectoryStage::live:
        return run;
    case TrajectoryStage::afterKeyedReload:
        // The original run is freed when the function returns. Only the reread tree stays, so the
        // reread objects must not point back into it.
        return std::make_unique<Played>(std::unique_ptr<Object>(static_cast<Object*>(ReadKeyed(WriteKeyed(*run->root)))));
    case TrajectoryStage::afterCheckpointCopy:
        return std::make_unique<Played>(std::unique_ptr<Object>(run->root->TreeCopy()));
    }
    // Reached only for a value outside the enum.
    return nullptr;
}

struct MemberLoss {
    std::string name;
    TrajectoryStage stage;
    std::function<void(Played&)> remove;
    int pairsLeft;  // in step 0
    int stepsLeft;
};

class TrajectoryMemberLoss : public testing::TestWithParam<MemberLoss> {};

// Stepping four times in each direction passes both ends and touches every remaining step and
// pair. Resetting the root then frees the whole tree, so any pointer left to the removed member
// gets used.
TEST_P(TrajectoryMemberLoss, LeavesNoPointerToTheMember)
{
    const MemberLoss& c = GetParam();
    auto run = StagedTrajectory(c.stage);
    ASSERT_EQ(run->trajectory->GetNumFrames(), 3);
    ASSERT_EQ(run->steps[0]->GetNumFrames(), 3);
    EXPECT_EQ(IndexOf(*run), 1);
    c.remove(*run);
    EXPECT_EQ(run->trajectory->GetNumFrames(), c.stepsLeft);
    // When a step was deleted, the case checks only the step list. The pair count is checked only
    // while all three steps remain.
    if (c.stepsLeft == 3) {
        EXPECT_EQ(run->steps[0]->GetNumFrames(), c.pairsLeft);
    }
    for (int i = 0; i < 4; ++i)
        run->trajectory->ApplyNextFrame();
    for (int i = 0; i < 4; ++i)
        run->trajectory->ApplyPreviousFrame();
    run->root.reset();
}

std::vector<MemberLoss> MemberLossCases()
{
    // Deleting atom 1 or atom 2's state leaves 2 pairs in step 0. Deleting step 2 or the indexed
    // step 1 leaves 2 steps. Deleting the molecule frees all three atoms, so step 0 keeps no
    // pairs.
    const std::vector<MemberLoss> losses = {
        {"AnObject", TrajectoryStage::live, [](Played& r) { delete r.atoms[1]; }, 2, 3},
        {"AState", TrajectoryStage::live, [](Played& r) { delete r.steps[0]->FindFrame(r.atoms[2]); }, 2, 3},
        {"AListedStep", TrajectoryStage::live, [](Played& r) { delete r.steps[2]; }, 3, 2},
        {"TheIndexedStep", TrajectoryStage::live, [](Played& r) { delete r.steps[1]; }, 3, 2},
        {"TheMolecule", TrajectoryStage::live, [](Played& r) { delete r.root->GetChild(0); }, 0, 3},
    };
    const std::pair<std::string, TrajectoryStage> stages[] = {
        {"Live", TrajectoryStage::live}, {"AfterKeyedReload", TrajectoryStage::afterKeyedReload},
        {"AfterCheckpointCopy", TrajectoryStage::afterCheckpointCopy}};
    std::vector<MemberLoss> cases;
    for (const auto& [stageName, stage] : stages)
        for (MemberLoss loss : losses) {
            loss.name += stageName;
            loss.stage = stage;
            cases.push_back(loss);
        }
    return cases;
}

// gtest needs each generated name to be unique. Joining the loss name with the stage name ensures
// this.
INSTANTIATE_TEST_SUITE_P(Table, TrajectoryMemberLoss, testing::ValuesIn(MemberLossCases()),
                         [](const testing::TestParamInfo<MemberLoss>& info) { return info.param.name; });

// ---- Copies and stored forms

TEST(Trajectory, ACheckpointCopyAppliesItsCopiedStatesToTheCopiedAtoms)
{
    Played run;
    run.trajectory->SetIndexedFrame(run.steps[2]);
    Played copy(std::unique_ptr<Object>(run.root->TreeCopy()));
    EXPECT_EQ(copy.trajectory->GetNumFrames(), 3);
    EXPECT_EQ(IndexOf(copy), 2);
    // Applying the copy's step 2 moves the copied atoms to 20, 21 and 22, while the original atoms
    // stay at -1.
    EXPECT_TRUE(copy.trajectory->ApplyIndexedFrame());
    EXPECT_EQ(copy.Applied(), 2);
    EXPECT_EQ(run.atoms[0]->GetXYZ(), Point3d(-1, -1, -1));
    // In every copied step, the first state maps to the copied atom 0, not to the original atom.
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(copy.steps[static_cast<size_t>(s)]->FindObject(static_cast<ObjectFrame*>(copy.steps[static_cast<size_t>(s)]->GetChild(0))),
                  copy.atoms[0]);
}

TEST(TrajectoryFrame, ACopyOfAStepAloneKeepsTheObjectsOutsideAndWatchesThem)
{
    Played run;
    std::unique_ptr<Object> copied(run.steps[0]->TreeCopy());
    auto* copy = static_cast<TrajectoryFrame*>(copied.get());
    ASSERT_EQ(copy->GetNumFrames(), 3);
    auto* state = static_cast<ObjectFrame*>(copy->GetChild(1));
    // The atoms lie outside the copied step, so the copied states stay paired with the original
    // atoms.
    EXPECT_EQ(copy->FindObject(state), run.atoms[1]) << "the atoms are outside the copy";
    EXPECT_EQ(run.steps[0]->FindFrame(run.atoms[1]), run.steps[0]->GetChild(1));
    // Both the original step and its copy watch atom 1. Its deletion drops the pair from both.
    delete run.atoms[1];
    EXPECT_EQ(copy->GetNumFrames(), 2);
    EXPECT_EQ(run.steps[0]->GetNumFrames(), 2);
    copy->Apply();
    // The copy's state for atom 2 has x = 2 (step 0).
    EXPECT_EQ(run.atoms[2]->GetXYZ(), Point3d(2, 0, 0));
}

TEST(Trajectory, TheKeyedFormKeepsStepsPairsAndIndex)
{
    Played run;
    run.trajectory->SetIndexedFrame(run.steps[1]);
    Played read(std::unique_ptr<Object>(static_cast<Object*>(ReadKeyed(WriteKeyed(*run.root)))));
    ASSERT_EQ(read.trajectory->GetNumFrames(), 3);
    for (int s = 0; s < 3; ++s)
        EXPECT_EQ(read.trajectory->FindFrameIndex(read.steps[static_cast<size_t>(s)]), s);
    EXPECT_EQ(IndexOf(read), 1);
    // Applied in reverse order, each reread step still moves the atoms to its own values and keeps
    // all 3 pairs.
    for (int s = 2; s >= 0; --s) {
        read.steps[static_cast<size_t>(s)]->Apply();
        EXPECT_EQ(read.Applied(), s);
        EXPECT_EQ(read.steps[static_cast<size_t>(s)]->GetNumFrames(), 3);
    }
}

TEST(TrajectoryFrame, AKeyedReadKeepsOnlyThePairsBothListsHold)
{
    auto root = std::make_unique<TreeRoot>();
    auto* molecule = new Object(root.get());
    std::vector<Object*> atoms;
    for (int a = 0; a < 3; ++a)
        atoms.push_back(NewAtom(*molecule, "C"));
    auto* step = new TestStoredTrajectoryFrame;
    step->SetParent(root.get());
    std::vector<Object*> states;
    for (int f = 0; f < 3; ++f)
        states.push_back(new TestPositionFrame(step, static_cast<float>(f + 1)));
    // The lists conflict: a null object, a state given twice, a duplicate pair, and one pair
    // written the wrong way round.
    step->m_objectToFrame = {{atoms[0], states[0]}, {atoms[1], states[1]}, {nullptr, states[2]},
                             {atoms[2], states[0]}, {atoms[2], states[2]}, {atoms[0], states[0]},
                             {states[1], atoms[1]}};
    step->m_frameToObject = {{states[0], atoms[0]}, {states[1], atoms[2]}, {states[2], atoms[2]},
                             {atoms[1], states[1]}};
    // Only pairs held by both lists survive: atom 0 with state 0, and atom 2 with state 2. Atom 1
    // is dropped because the second list pairs state 1 with atom 2.
    std::unique_ptr<Object> read(static_cast<Object*>(ReadKeyed(WriteKeyed(*root))));
    ASSERT_NE(read, nullptr);
    Object* readMolecule = read->GetChild(0);
    auto* readStep = static_cast<TrajectoryFrame*>(read->GetChild(1));
    EXPECT_EQ(readStep->GetNumFrames(), 2);
    EXPECT_EQ(readStep->FindFrame(readMolecule->GetChild(0)), readStep->GetChild(0));
    EXPECT_EQ(readStep->FindFrame(readMolecule->GetChild(1)), nullptr);
    EXPECT_EQ(readStep->FindFrame(readMolecule->GetChild(2)), readStep->GetChild(2));
    // The read pairs are watched.
    delete readMolecule->GetChild(2);
    EXPECT_EQ(readStep->GetNumFrames(), 1);
    readStep->Apply();
    EXPECT_EQ(static_cast<Geometric*>(readMolecule->GetChild(0))->GetXYZ(), Point3d(1, 0, 0));
}

} // namespace
} // namespace Orlun_MolecularDataModel
