// Animations: stepping, selection, extents, the frames' lifetimes (a frame
// deleted or removed in every state the animation can hold it, live, after a
// keyed reload and after a checkpoint copy), copies and the stored forms,
// damaged keyed reads and the read-only legacy form.

#include "AtomTestSupport.h"
#include "KeyedArchiveSupport.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/Animation.h"
#include "datamodel/objects/ClassFrame.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/PropertyStorageObject.h"
#include "datamodel/objects/Storage.h"
#include "datamodel/objects/TreeRoot.h"
#include "platform/CArchive.h"
#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

// Writes the frame list, index and active frame it is given instead of its
// own, as a damaged file would hold them; it reads as any animation.
class TestStoredAnimation : public Animation {
    DECLARE_MODEL_CLASS(TestStoredAnimation)

public:
    TestStoredAnimation() = default;

    // Only storing in value mode is replaced. Reading, and every other mode, goes through
    // Animation, so the damaged data is read the usual way.
    void GetSetObjectProperties(CArchive& ar, int mode, int& index, const std::string& key,
                                Storage* storage) override
    {
        if (mode != modeValue || !ar.IsStoring()) {
            Animation::GetSetObjectProperties(ar, mode, index, key, storage);
            return;
        }
        // Calls Object's version directly, so the base properties are written without Animation's
        // own frame list.
        Object::GetSetObjectProperties(ar, mode, index, key, storage);
        // The array is sized from m_written, whose entries may be null, repeated or outside the
        // stored tree.
        const int array = Storage::WriteArrayProperty(ar, index, "Frame List", static_cast<int>(m_written.size()));
        for (Object* frame : m_written) {
            PropertyStorageObject value(frame);
            Storage::WriteElement(ar, array, value);
        }
        PropertyStorageObject indexed(m_writtenIndex);
        Storage::WriteProperty(ar, index, "Frame Index", indexed);
        // The active frame is always written as null.
        PropertyStorageObject active(nullptr);
        Storage::WriteProperty(ar, index, "Active Frame", active);
    }

    // Frames to write in place of the animation's own list, in order, duplicates and nulls
    // included.
    std::vector<Object*> m_written;
    // Object to write as the frame index; null by default.
    Object* m_writtenIndex = nullptr;
};

IMPLEMENT_MODEL_CLASS(TestStoredAnimation, Animation)

namespace {

using namespace AtomTest;
using namespace KeyedTest;

// root: three frames, each a positioned object holding one atom (a pickable
// point), then the animation playing them.
struct Movie {
    // Children 0 to 2 are the frames and child 3 is the animation. The second constructor relies
    // on this order.
    std::unique_ptr<Object> root = std::make_unique<TreeRoot>();
    std::vector<Object*> frames;
    Animation* animation = nullptr;

    Movie()
    {
        for (int i = 0; i < 3; ++i) {
            auto* frame = new Geometric(root.get());
            frame->SetLabel("frame" + std::to_string(i));
            // Frame i holds one atom at (i, 2i, -i): (0, 0, 0), (1, 2, -1) and (2, 4, -2).
            NewAtom(*frame, "C", i, 2 * i, -i);
            frames.push_back(frame);
        }
        OrdCollection list;
        for (Object* frame : frames)
            list.Add(frame);
        animation = new Animation(root.get(), list);
    }

    // Takes the animation and frames from another tree of the same shape.
    explicit Movie(std::unique_ptr<Object> other) : root(std::move(other))
    {
        // Takes the first three children as frames and the fourth as the animation, unchecked. It
        // needs a tree built by the default constructor or copied from one.
        for (int i = 0; i < 3; ++i)
            frames.push_back(root->GetChild(i));
        animation = static_cast<Animation*>(root->GetChild(3));
    }
};

// The frames drawn, by index ("" for none).
std::string Shown(const Movie& movie)
{
    // Builds the indices of the frames for which CheckHint(1) holds, in order. For example, frames
    // 0 and 2 give "02".
    std::string shown;
    for (size_t i = 0; i < movie.frames.size(); ++i)
        if (movie.frames[i]->CheckHint(1))
            shown += std::to_string(i);
    return shown;
}

// Returns -1 for a null frame or one not in the movie.
int IndexOf(const Movie& movie, const Object* frame)
{
    for (size_t i = 0; i < movie.frames.size(); ++i)
        if (movie.frames[i] == frame)
            return static_cast<int>(i);
    return -1;
}

TEST(Animation, ShowsItsFirstFrameAloneAndListsTheFramesInOrder)
{
    Movie movie;
    // A new animation has display style 1 and shows only its first frame.
    EXPECT_EQ(movie.animation->GetDisplayStyle(), 1);
    EXPECT_EQ(movie.animation->GetNumFrames(), 3);
    EXPECT_EQ(Shown(movie), "0");
    EXPECT_EQ(movie.animation->GetIndexedFrame(), movie.frames[0]);
    EXPECT_EQ(movie.animation->GetActiveFrame(), movie.frames[0]);
    auto walk = movie.animation->GetFrameIterator();
    for (Object* frame : movie.frames)
        EXPECT_EQ(walk.GetNext(), frame);
    EXPECT_EQ(walk.GetNext(), nullptr);
    walk.Reset();
    EXPECT_EQ(walk.GetNext(), movie.frames[0]);
    // A copied iterator keeps its position: it is still at frame 0 and goes on to frame 1.
    std::unique_ptr<ListIterator<Object*, Object*>> copy(walk.Copy());
    EXPECT_EQ(copy->GetCurrent(), movie.frames[0]);
    EXPECT_EQ(copy->GetNext(), movie.frames[1]);
    EXPECT_EQ(movie.animation->FindFramePosition(movie.frames[2]), 2);
    EXPECT_EQ(movie.animation->FindFramePosition(nullptr), -1);
}

struct Step {
    std::function<bool(Movie&)> act;
    bool result;
    std::string shown;
    // Index into movie.frames of the expected indexed frame after the step.
    int indexed; // -1 for none
};

TEST(Animation, StepsThroughItsFramesAndStartsAgainPastEitherEnd)
{
    auto next = [](Movie& m) { return m.animation->ActivateNextFrame(); };
    auto previous = [](Movie& m) { return m.animation->ActivatePreviousFrame(); };
    const std::vector<Step> steps = {
        {next, true, "1", 1},
        {next, true, "2", 2},
        {next, false, "", -1},
        {next, true, "0", 0},
        {previous, false, "", -1},
        {previous, true, "2", 2},
        {previous, true, "1", 1},
        {[](Movie& m) { return m.animation->ActivateLastFrame(); }, true, "2", 2},
        {[](Movie& m) { return m.animation->ActivateFirstFrame(); }, true, "0", 0},
        {[](Movie& m) {
             m.animation->ActivateFrame(m.frames[1]);
             return true;
         },
         true, "1", 1},
        {[](Movie& m) {
             // Reset clears the index and hides every frame. The next step then plays frame 0.
             m.animation->ResetFrame();
             return true;
         },
         true, "", -1},
        {next, true, "0", 0},
    };
    Movie movie;
    for (size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("step " + std::to_string(i));
        EXPECT_EQ(steps[i].act(movie), steps[i].result);
        EXPECT_EQ(Shown(movie), steps[i].shown);
        EXPECT_EQ(IndexOf(movie, movie.animation->GetIndexedFrame()), steps[i].indexed);
    }
}

TEST(Animation, RefusesNullRepeatedAndForeignFrames)
{
    Movie movie;
    TreeRoot elsewhere;
    auto* foreign = new Object(&elsewhere);
    movie.animation->AddFrame(nullptr);
    movie.animation->AddFrame(movie.frames[1]);
    movie.animation->AddFrame(foreign);
    // The null, the repeated and the foreign frame are all ignored, so the count stays 3.
    EXPECT_EQ(movie.animation->GetNumFrames(), 3);
    // The foreign frame, never taken in, stays shown.
    EXPECT_TRUE(foreign->CheckHint(1));
}

TEST(Animation, ARemovedFrameIsShownAgainAndRemovingTheIndexedOneMovesOn)
{
    Movie movie;
    // A removed frame is shown again, so hidden frame 2 reappears beside frame 0.
    movie.animation->RemoveFrame(movie.frames[2]);
    EXPECT_EQ(movie.animation->GetNumFrames(), 2);
    EXPECT_EQ(Shown(movie), "02");
    // Removing the indexed frame 0 moves the index to frame 1, and frame 0 is shown again too.
    movie.animation->RemoveFrame(movie.frames[0]);
    EXPECT_EQ(movie.animation->GetIndexedFrame(), movie.frames[1]);
    EXPECT_EQ(Shown(movie), "012");
    // Without an active frame the next one stays hidden.
    movie.animation->ReplaceFrameList(OrdCollection());
    OrdCollection two;
    two.Add(movie.frames[0]);
    two.Add(movie.frames[1]);
    movie.animation->AddFrameList(two);
    movie.animation->ActivateFrame(movie.frames[0]);
    movie.animation->ResetFrame();
    // After a reset, activating null leaves no active frame. Frames 0 and 1 stay hidden and only
    // frame 2, now outside the list, is shown.
    movie.animation->ActivateFrame(nullptr);
    EXPECT_EQ(movie.animation->GetActiveFrame(), nullptr);
    EXPECT_EQ(Shown(movie), "2");
}

TEST(Animation, DestroyingItShowsEveryFrame)
{
    Movie movie;
    delete movie.animation;
    // Deleting the animation shows every frame it had hidden.
    EXPECT_EQ(Shown(movie), "012");
}

// ---- Selection

TEST(Animation, SelectedFramesShowTogetherAndUnselectingThemShowsTheIndexedOneAlone)
{
    Movie movie;
    movie.animation->ActivateFrame(movie.frames[1]);
    // Selected frames are shown in place of the active frame 1. Once none is selected, frame 1
    // alone returns.
    movie.frames[0]->Select(true);
    EXPECT_EQ(Shown(movie), "0");
    movie.frames[2]->Select(true);
    EXPECT_EQ(Shown(movie), "02");
    movie.frames[0]->UnSelect(true);
    EXPECT_EQ(Shown(movie), "2");
    movie.frames[2]->UnSelect(true);
    EXPECT_EQ(Shown(movie), "1");
    EXPECT_EQ(movie.animation->GetActiveFrame(), movie.frames[1]);
    // The next step plays single frames again.
    movie.frames[0]->Select(true);
    movie.frames[2]->Select(true);
    // With frames 0 and 2 selected, stepping from active frame 1 plays single frames again, so
    // only frame 2 is shown.
    EXPECT_TRUE(movie.animation->ActivateNextFrame());
    EXPECT_EQ(Shown(movie), "2");
}

// ---- Lifetimes

enum class Stage { live, afterKeyedReload, afterCheckpointCopy };

std::unique_ptr<Movie> Staged(Stage stage)
{
    // For the two copy stages, this original is destroyed on return. The returned movie must
    // therefore stand on its own tree.
    auto movie = std::make_unique<Movie>();
    switch (stage) {
    case Stage::live:
        return movie;
    case Stage::afterKeyedReload:
        // Writes the whole tree to the keyed form and reads it back as a new tree.
        return std::make_unique<Movie>(std::unique_ptr<Object>(static_cast<Object*>(ReadKeyed(WriteKeyed(*movie->root)))));
    case Stage::afterCheckpointCopy:
        return std::make_unique<Movie>(std::unique_ptr<Object>(movie->root->TreeCopy()));
    }
    return nullptr;
}

struct FrameLoss {
    std::string name;
    Stage stage;
    // Puts the animation in a state, then takes a frame from it.
    std::function<void(Movie&)> act;
};

class AnimationFrameLoss : public testing::TestWithParam<FrameLoss> {};

// Each call below would reach the lost frame if the animation still pointed to it. Selecting and
// unselecting every child, the animation included, covers the selection paths.
TEST_P(AnimationFrameLoss, LeavesNoPointerToTheFrame)
{
    auto movie = Staged(GetParam().stage);
    ASSERT_EQ(movie->animation->GetNumFrames(), 3);
    GetParam().act(*movie);
    // Everything the animation does with its frames.
    for (int i = 0; i < 5; ++i)
        movie->animation->ActivateNextFrame();
    for (int i = 0; i < 5; ++i)
        movie->animation->ActivatePreviousFrame();
    for (int i = 0; i < movie->root->GetNumChildren(); ++i) {
        movie->root->GetChild(i)->Select(true);
        movie->root->GetChild(i)->UnSelect(true);
    }
    movie->animation->UpdateExtents();
    DisplayList3D list;
    movie->animation->DisplayExtents(list);
    movie->animation->ResetFrame();
    movie->animation->ActivateFirstFrame();
    EXPECT_LT(movie->animation->GetNumFrames(), 3);
    // Destroys the tree, the animation and its remaining frames with it, while the movie object is
    // still alive.
    movie->root.reset();
}

std::vector<FrameLoss> FrameLossCases()
{
    const std::vector<std::pair<std::string, std::function<void(Movie&)>>> acts = {
        {"DeletedIndexed", [](Movie& m) { delete m.animation->GetIndexedFrame(); }},
        {"DeletedActiveNotIndexed",
         [](Movie& m) {
             m.animation->ActivateFrame(m.frames[1]);
             m.animation->ResetFrame();
             // Frame 1 is active but no longer indexed when it is deleted.
             delete m.frames[1];
         }},
        {"RemovedActiveNotIndexedThenDeleted",
         [](Movie& m) {
             m.animation->ActivateFrame(m.frames[2]);
             m.animation->ResetFrame();
             m.animation->RemoveFrame(m.frames[2]);
             // Removed from the list and then deleted, so the animation must not keep it as its
             // active frame.
             delete m.frames[2];
         }},
        {"DeletedPastTheEnd",
         [](Movie& m) {
             m.animation->ActivateLastFrame();
             // Stepping past the last frame leaves no indexed frame before frame 2 is deleted.
             m.animation->ActivateNextFrame();
             delete m.frames[2];
         }},
        {"DeletedSelected",
         [](Movie& m) {
             m.frames[1]->Select(true);
             delete m.frames[1];
         }},
        {"DeletedWhileAnotherIsSelected",
         [](Movie& m) {
             m.frames[2]->Select(true);
             delete m.frames[0];
         }},
    };
    const std::pair<std::string, Stage> stages[] = {
        {"Live", Stage::live}, {"AfterKeyedReload", Stage::afterKeyedReload},
        {"AfterCheckpointCopy", Stage::afterCheckpointCopy}};
    std::vector<FrameLoss> cases;
    // Three stages times six acts give 18 cases, each named act then stage, such as
    // "DeletedIndexedLive".
    for (const auto& [stageName, stage] : stages)
        for (const auto& [actName, act] : acts)
            cases.push_back({actName + stageName, stage, act});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Table, AnimationFrameLoss, testing::ValuesIn(FrameLossCases()),
                         [](const testing::TestParamInfo<FrameLoss>& info) { return info.param.name; });

TEST(Animation, DeletingTheIndexedFrameMovesPlayingToTheNextFrame)
{
    Movie movie;
    delete movie.frames[0];
    // Frame 0 is dropped from the list too, so frames[0] is now the former frame 1, which has
    // become the indexed frame and the only one shown.
    movie.frames.erase(movie.frames.begin());
    EXPECT_EQ(movie.animation->GetIndexedFrame(), movie.frames[0]);
    EXPECT_EQ(Shown(movie), "0");
}

// ---- Extents

std::pair<Point3d, Point3d> ExtentsOf(Animation& animation)
{
    // Returns the maximum corner (dot 0) and the minimum corner (dot 1). It records a failure and
    // returns default points unless exactly two dots were drawn.
    DisplayList3D list;
    animation.DisplayExtents(list);
    EXPECT_EQ(list.GetNumDots(), 2);
    if (list.GetNumDots() != 2)
        return {};
    EXPECT_EQ(list.GetDot(0).GetID(), animation.GetOID());
    EXPECT_EQ(list.GetDot(0).GetWidth(), 0);
    return {list.GetDot(0).GetCoord(), list.GetDot(1).GetCoord()};
}

TEST(Animation, ExtentsCoverEveryFrameAndKeepEachFrameAsItWasShown)
{
    Movie movie;
    // Frame 2 is shown beside the active frame 0. Measuring the extents must leave both as they
    // were.
    movie.frames[2]->Select(true); // shown beside the active frame
    const std::string shown = Shown(movie);
    const auto [maximum, minimum] = ExtentsOf(*movie.animation);
    EXPECT_EQ(Shown(movie), shown);
    // Sphere pick dots at the atoms (0,0,0), (1,2,-1) and (2,4,-2).
    EXPECT_EQ(maximum, Point3d(2, 4, 0));
    EXPECT_EQ(minimum, Point3d(0, 0, -2));

    // A moved atom is seen once its frame reports a move.
    static_cast<Geometric*>(movie.frames[1]->GetChild(0))->SetXYZ(Point3d(9, 0, 0));
    // Moving only the atom, to (9, 0, 0), leaves the maximum unchanged.
    EXPECT_EQ(ExtentsOf(*movie.animation).first, Point3d(2, 4, 0));
    static_cast<Geometric*>(movie.frames[1])->SetXYZ(Point3d(1, 1, 1));
    // Once frame 1 itself reports a move, the atom's x of 9 shows in the maximum (9, 4, 0).
    EXPECT_EQ(ExtentsOf(*movie.animation).first, Point3d(9, 4, 0));
}

TEST(Animation, ExtentsWithoutPickablePointsAreAtTheOriginAndNeedADisplayStyle)
{
    TreeRoot root;
    auto* empty = new Object(&root);
    OrdCollection frames;
    frames.Add(empty);
    auto* animation = new Animation(&root, frames);
    const auto [maximum, minimum] = ExtentsOf(*animation);
    // A frame with no pickable points gives both corners at the origin.
    EXPECT_EQ(maximum, Point3d());
    EXPECT_EQ(minimum, Point3d());
    // With display style 0, no extent dots are drawn.
    animation->SetDisplayStyle(0);
    DisplayList3D list;
    animation->DisplayExtents(list);
    EXPECT_EQ(list.GetNumDots(), 0);
}

// ---- Copies and stored forms

TEST(Animation, ACheckpointCopyPlaysTheCopiedFramesFromTheCopiedActiveFrame)
{
    Movie movie;
    movie.animation->ActivateFrame(movie.frames[1]);
    Movie copy(std::unique_ptr<Object>(movie.root->TreeCopy()));
    EXPECT_EQ(copy.animation->GetNumFrames(), 3);
    // The copy's frames are the copied children, and its active frame is the copy of frame 1.
    EXPECT_EQ(copy.animation->GetActiveFrame(), copy.frames[1]);
    EXPECT_EQ(Shown(copy), "1");
    EXPECT_TRUE(copy.animation->ActivateNextFrame());
    EXPECT_EQ(Shown(copy), "2");
    // Stepping the copy leaves the original still on frame 1.
    EXPECT_EQ(Shown(movie), "1");
    // Copied alone, it has no frames.
    std::unique_ptr<Object> alone(movie.animation->TreeCopy());
    EXPECT_EQ(static_cast<Animation*>(alone.get())->GetNumFrames(), 0);
}

TEST(Animation, TheKeyedFormKeepsTheFramesAndTheIndexedFrame)
{
    Movie movie;
    movie.animation->ActivateFrame(movie.frames[2]);
    // Frame 1 is deactivated here, so the IsActive check after the read shows that the read
    // activated it.
    movie.frames[1]->Deactivate(); // activated once by the read
    Movie read(std::unique_ptr<Object>(static_cast<Object*>(ReadKeyed(WriteKeyed(*movie.root)))));
    ASSERT_EQ(read.animation->GetNumFrames(), 3);
    auto walk = read.animation->GetFrameIterator();
    for (Object* frame : read.frames)
        EXPECT_EQ(walk.GetNext(), frame);
    // The indexed frame 2 survives the keyed round trip.
    EXPECT_EQ(read.animation->GetIndexedFrame(), read.frames[2]);
    EXPECT_EQ(Shown(read), "2");
    EXPECT_TRUE(read.frames[1]->IsActive());
    EXPECT_TRUE(read.animation->ActivateFirstFrame());
    EXPECT_EQ(Shown(read), "0");
}

TEST(Animation, AKeyedReadKeepsOnlyTheValidFrames)
{
    // Objects made from here on have IDs of at least this value. This lets the end of the test
    // check that none of them outlives it.
    const uint32_t from = NextOID();
    {
        auto root = std::make_unique<Object>();
        std::vector<Object*> frames;
        for (int i = 0; i < 3; ++i)
            frames.push_back(new Object(root.get()));
        auto* foreign = new Object;
        foreign->SetLabel("foreign");
        auto* animation = new TestStoredAnimation;
        animation->SetParent(root.get());
        // A null, a repeat and a frame outside the stored tree are mixed with the three real
        // frames. Only the first occurrence of each real frame is kept, in the order 1, 0, 2.
        animation->m_written = {frames[1], nullptr, frames[1], foreign, frames[0], frames[2]};
        // The index points to the foreign frame, so no index is read back.
        animation->m_writtenIndex = foreign;
        std::unique_ptr<Object> read(static_cast<Object*>(ReadKeyed(WriteKeyed(*root))));
        // Deletes the original foreign object. The read made its own copy of it.
        delete foreign;
        ASSERT_NE(read, nullptr);
        auto* readAnimation = static_cast<Animation*>(read->GetChild(3));
        ASSERT_EQ(readAnimation->GetNumFrames(), 3);
        EXPECT_EQ(readAnimation->FindFramePosition(read->GetChild(1)), 0);
        EXPECT_EQ(readAnimation->FindFramePosition(read->GetChild(0)), 1);
        EXPECT_EQ(readAnimation->FindFramePosition(read->GetChild(2)), 2);
        // No index read: the first frame plays.
        EXPECT_EQ(readAnimation->GetActiveFrame(), read->GetChild(1));
        // The kept frames are watched.
        delete read->GetChild(1);
        // Deleting a kept frame shrinks the read animation's list to 2, so the read animation
        // keeps track of the frames it read.
        EXPECT_EQ(readAnimation->GetNumFrames(), 2);
        // The foreign frame was read too, owned by nothing: it is the caller's.
        const uint32_t to = NextOID();
        // Scans every ID made since from and deletes the parentless object labelled "foreign", the
        // copy the read left unowned.
        for (uint32_t oid = from; oid < to; ++oid) {
            Base* made = Base::GetObject(oid);
            if (made == nullptr || !made->IsA(Object::classType))
                continue;
            auto* object = static_cast<Object*>(made);
            if (object->TreeNode::GetParent() == nullptr && object->GetLabel() == "foreign")
                delete object;
        }
    }
    // Nothing created since from is still alive.
    EXPECT_EQ(AliveSince(from), 0);
}

TEST(Animation, TheLegacyFormIsReadAndNeverWritten)
{
    // The legacy form, written by hand after the class tag (the animation
    // itself writes nothing): the Object part, the frames as an object array
    // and five values of an older player.
    Animation prototype;
    // The two frames are children of the prototype, so the read animation owns the copies read
    // back.
    const std::vector<Object*> frames = {new Object(&prototype), new Object(&prototype)};
    const Bytes bytes = ArchiveBytes::Store(
        [&](CArchive& ar) {
            ar.WriteObject(&prototype);
            prototype.Object::Serialize(ar);
            // The count is 3, with a null between the two frames.
            ar.WriteCount(3);
            ar.WriteObject(frames[1]);
            ar.WriteObject(nullptr);
            ar.WriteObject(frames[0]);
            // The five values of the older player; the read consumes and drops them.
            ar << uint32_t{1} << uint32_t{2} << uint8_t{3} << uint32_t{4} << uint8_t{5};
        },
        8);
    std::unique_ptr<Animation> read;
    const uint64_t left = ArchiveBytes::Load(
        bytes, [&](CArchive& ar) { read.reset(static_cast<Animation*>(ar.ReadObject(&Animation::runtimeClass))); },
        8);
    // The read consumes the whole stream.
    EXPECT_EQ(left, 0u);
    ASSERT_NE(read, nullptr);
    // The null is dropped, leaving child 1 then child 0 in that order.
    ASSERT_EQ(read->GetNumFrames(), 2);
    EXPECT_EQ(read->FindFramePosition(read->GetChild(1)), 0);
    EXPECT_EQ(read->FindFramePosition(read->GetChild(0)), 1);
    // The first listed frame becomes active, and the other frame is not shown.
    EXPECT_EQ(read->GetActiveFrame(), read->GetChild(1));
    EXPECT_FALSE(read->GetChild(0)->CheckHint(1));

    const Bytes written = ArchiveBytes::Store([&](CArchive& ar) { read->Serialize(ar); }, 8);
    // Serialising the read animation writes nothing.
    EXPECT_TRUE(written.empty());

    // Cut short among the frames, the read fails and leaves nothing.
    const uint32_t from = NextOID();
    const Bytes cut(bytes.begin(), bytes.end() - 14 - 3);
    EXPECT_THROW(ArchiveBytes::Load(cut, [](CArchive& ar) { delete ar.ReadObject(&Animation::runtimeClass); }, 8),
                 CArchiveException);
    // The failed read leaves no object alive.
    EXPECT_EQ(AliveSince(from), 0);
}

} // namespace
} // namespace Orlun_MolecularDataModel
