// Atom, cell and dynamics frames: their registration, their keyed form read
// back into a document, copies, and what applying them may and may not change.

#include "chemistry/AtomFrame.h"
#include "chemistry/CellFrame.h"
#include "chemistry/DynamicsFrame.h"
#include "datamodel/crystal/Cell3d.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/Trajectory.h"
#include "datamodel/objects/ClassNameTable.h"
#include "datamodel/objects/RuntimeMap.h"
#include "datamodel/objects/TreeRoot.h"
#include "datamodel/tests/KeyedArchiveSupport.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace KeyedTest;

TEST(TrajectoryFrames, RegisteredUnderTheirPlainNames)
{
    // One row per frame class: its expected class name, its registered prototype, its type id and
    // the base type that objects made from it must also report.
    const struct {
        const char* name;
        const Base* prototype;
        unsigned classType;
        unsigned baseType;
        int baseDepth;
    } rows[] = {
        {"AtomFrame", &AtomFrame::classInstance, AtomFrame::classType, ObjectFrame::classType, 0},
        {"CellFrame", &CellFrame::classInstance, CellFrame::classType, ObjectFrame::classType, 0},
        {"DynamicsFrame", &DynamicsFrame::classInstance, DynamicsFrame::classType, TrajectoryFrame::classType, 0},
    };
    // The depths of the two base classes are read first, so that each frame class can be expected
    // exactly one level below its own base; GetDepth fills the int it is given.
    int objectFrameDepth = 0;
    ObjectFrame::classInstance.GetDepth(objectFrameDepth);
    int trajectoryFrameDepth = 0;
    TrajectoryFrame::classInstance.GetDepth(trajectoryFrameDepth);
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_STREQ(row.prototype->GetClassName(), row.name);
        // The name must resolve through ClassNameTable to the class's own type id, and that id
        // must be nonzero, for a document to name the class.
        EXPECT_EQ(ClassNameTable::FindType(row.name), row.classType);
        EXPECT_NE(row.classType, 0u);
        EXPECT_STREQ(row.prototype->GetRuntimeClass()->m_className, row.name);
        EXPECT_EQ(row.prototype->GetRuntimeClass()->m_schema, modelClassSchema);
        // RuntimeMap builds a fresh object from the name alone, and the unique_ptr owns it.
        std::unique_ptr<Base> made(RuntimeMap::CreateObject(row.name));
        ASSERT_NE(made, nullptr);
        EXPECT_TRUE(made->IsA(row.classType));
        EXPECT_TRUE(made->IsA(row.baseType));
        int depth = 0;
        made->GetDepth(depth);
        // For example, AtomFrame derives from ObjectFrame, so its depth must be objectFrameDepth +
        // 1; DynamicsFrame is measured against TrajectoryFrame instead.
        const int baseDepth = row.baseType == ObjectFrame::classType ? objectFrameDepth : trajectoryFrameDepth;
        EXPECT_EQ(depth, baseDepth + 1);
    }
}

TEST(TrajectoryFrames, DefaultsAndValues)
{
    const DynamicsFrame empty;
    // A default step has frame number -1, while its energy, temperature and time are 0.
    EXPECT_EQ(empty.GetFrameNumber(), -1);
    EXPECT_EQ(empty.GetEnergy(), 0.0);
    EXPECT_EQ(empty.GetTemperature(), 0.0);
    EXPECT_EQ(empty.GetTime(), 0.0);
    const AtomFrame atom(Point3d(1, 2, 3), Point3d(4, 5, 6));
    // ShallowCopy returns a new Base that the test owns; the static_casts assume the copy keeps
    // the source's class.
    std::unique_ptr<Base> atomCopy(atom.ShallowCopy());
    EXPECT_EQ(static_cast<AtomFrame*>(atomCopy.get())->GetPosition(), Point3d(1, 2, 3));
    EXPECT_EQ(static_cast<AtomFrame*>(atomCopy.get())->GetVelocity(), Point3d(4, 5, 6));
    // CellFrame takes its angles first and its lengths second, as the getters below confirm.
    const CellFrame cell(Point3d(80, 85, 95), Point3d(5, 6, 7));
    std::unique_ptr<Base> cellCopy(cell.ShallowCopy());
    EXPECT_EQ(static_cast<CellFrame*>(cellCopy.get())->GetAngles(), Point3d(80, 85, 95));
    EXPECT_EQ(static_cast<CellFrame*>(cellCopy.get())->GetLengths(), Point3d(5, 6, 7));
    // The arguments are frame number, energy, temperature and time, in that order.
    const DynamicsFrame step(12, -3.5, 300.25, 1.5e-12);
    std::unique_ptr<Base> stepCopy(step.ShallowCopy());
    const auto* copied = static_cast<DynamicsFrame*>(stepCopy.get());
    EXPECT_EQ(copied->GetFrameNumber(), 12);
    EXPECT_EQ(copied->GetEnergy(), -3.5);
    EXPECT_EQ(copied->GetTemperature(), 300.25);
    EXPECT_EQ(copied->GetTime(), 1.5e-12);
}

// The lengths go into slots 0 to 2 and the angles into slots 3 to 5, so every expected array reads
// {a, b, c, alpha, beta, gamma}.
std::array<double, 6> CellGeometry(const Cell3d& cell)
{
    std::array<double, 6> values{};
    cell.GetLengths(values.data());
    cell.GetAngles(values.data() + 3);
    return values;
}

// A document: a molecule of three atoms, a cell, and a trajectory of one
// dynamics step that holds a state for each.
struct Document {
    // The root owns the whole tree; atoms, cell and step are raw pointers into it and are valid
    // only while root holds that tree.
    std::unique_ptr<Object> root = std::make_unique<TreeRoot>();
    std::vector<Atom3d*> atoms;
    Cell3d* cell = nullptr;
    DynamicsFrame* step = nullptr;

    Document()
    {
        // Each object is created with its parent, which joins it to the tree under root.
        auto* molecule = new Molecule(root.get());
        for (int a = 0; a < 3; ++a) {
            atoms.push_back(new Atom3d(molecule, "C"));
            atoms.back()->SetXYZ(Point3d(a, 0, 0));
        }
        // The bond between atoms 0 and 1 gives ApplyingToTheWrongKindChangesNothing a Bond to
        // apply a frame to.
        atoms[0]->MakeBond(atoms[1], Bond::Single);
        cell = new Cell3d(root.get());
        // The cell's starting geometry, lengths 5, 6, 7 and angles 80, 85, 95, differs from its
        // frame, so applying the frame visibly changes it.
        EXPECT_TRUE(cell->SetGeometry(5, 6, 7, 80, 85, 95));
        auto* trajectory = new Trajectory;
        trajectory->SetParent(root.get());
        // These step values are the ones ExpectAppliesEveryValue checks after a reload or a copy.
        step = new DynamicsFrame(7, -12.5, 298.15, 0.25);
        step->SetParent(trajectory);
        trajectory->AddFrame(step);
        for (int a = 0; a < 3; ++a) {
            // Atom a gets position (10 + a, 20, 30) and velocity (0.5, -a, 2); for example, atom 2
            // is sent to (12, 20, 30).
            auto* state = new AtomFrame(Point3d(10 + a, 20, 30), Point3d(0.5, -a, 2));
            state->SetParent(step);
            // Each AddFrame pairs a member with its state, so the step ends with four pairs: three
            // atoms and then the cell.
            step->AddFrame(atoms[static_cast<size_t>(a)], state);
        }
        auto* cellState = new CellFrame(Point3d(90, 100, 110), Point3d(8, 9, 10));
        cellState->SetParent(step);
        step->AddFrame(cell, cellState);
    }

    // The same shape found in another tree.
    explicit Document(std::unique_ptr<Object> other) : root(std::move(other))
    {
        // The lookup depends on the order in which the first constructor adds children: the
        // molecule at 0, the cell at 1 and the trajectory at 2, with the step as the trajectory's
        // first child.
        Object* molecule = root->GetChild(0);
        // Children that are not Atom3d are skipped, so atoms[a] lines up with the a-th atom that
        // was made.
        for (int a = 0; a < molecule->GetNumChildren(); ++a)
            if (molecule->GetChild(a)->IsA(Atom3d::classType))
                atoms.push_back(static_cast<Atom3d*>(molecule->GetChild(a)));
        cell = static_cast<Cell3d*>(root->GetChild(1));
        step = static_cast<DynamicsFrame*>(root->GetChild(2)->GetChild(0));
    }
};

// Checks the stored values first, then applies the step and checks that each member took its
// state.
void ExpectAppliesEveryValue(Document& doc)
{
    ASSERT_TRUE(doc.step->IsA(DynamicsFrame::classType));
    EXPECT_EQ(doc.step->GetFrameNumber(), 7);
    EXPECT_EQ(doc.step->GetEnergy(), -12.5);
    EXPECT_EQ(doc.step->GetTemperature(), 298.15);
    EXPECT_EQ(doc.step->GetTime(), 0.25);
    // Four pairs: the three atoms and the cell.
    ASSERT_EQ(doc.step->GetNumFrames(), 4);
    for (size_t a = 0; a < doc.atoms.size(); ++a) {
        const auto* state = static_cast<const AtomFrame*>(doc.step->FindFrame(doc.atoms[a]));
        ASSERT_NE(state, nullptr);
        EXPECT_EQ(state->GetVelocity(), Point3d(0.5, -static_cast<double>(a), 2));
    }
    // Apply writes each state into its member: each atom takes its state's position, and the cell
    // takes its lengths and angles.
    doc.step->Apply();
    for (size_t a = 0; a < doc.atoms.size(); ++a)
        EXPECT_EQ(doc.atoms[a]->GetXYZ(), Point3d(10.0 + static_cast<double>(a), 20, 30));
    const std::array<double, 6> expected{8, 9, 10, 90, 100, 110};
    const std::array<double, 6> applied = CellGeometry(*doc.cell);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(applied[i], expected[i], 1e-9) << i;
}

TEST(TrajectoryFrames, KeyedReloadKeepsAndAppliesEveryValue)
{
    Document doc;
    // The tree is written in keyed form and read back; the Document constructor then takes
    // ownership of the result and locates its members by position.
    Document read(std::unique_ptr<Object>(static_cast<Object*>(ReadKeyed(WriteKeyed(*doc.root)))));
    ExpectAppliesEveryValue(read);
}

TEST(TrajectoryFrames, CheckpointCopyKeepsAndAppliesEveryValue)
{
    Document doc;
    // TreeCopy copies the whole tree, so applying the copy's step moves only the copy's atoms.
    Document copy(std::unique_ptr<Object>(doc.root->TreeCopy()));
    ExpectAppliesEveryValue(copy);
    // Atom 0 of the original was made at (0, 0, 0) and must still be there.
    EXPECT_EQ(doc.atoms[0]->GetXYZ(), Point3d(0, 0, 0)) << "the original is left alone";
}

// Keys are stored literally, the base's first, in this order.
TEST(TrajectoryFrames, KeysInStoredOrder)
{
    Document doc;
    const Bytes bytes = WriteKeyed(*doc.root);
    const std::string text(bytes.begin(), bytes.end());
    // Within each group, every key must appear in the text at a larger offset than the key before
    // it; find returns the first occurrence of each.
    for (const auto& keys : std::vector<std::vector<std::string>>{
             {"Frame List", "Object List", "Frame Energy", "Frame Number", "Frame Temperature", "Frame Time"},
             {"Position", "Velocity"},
             {"Angles", "Lengths"}}) {
        size_t previous = 0;
        for (const std::string& key : keys) {
            const size_t at = text.find(key);
            ASSERT_NE(at, std::string::npos) << key;
            EXPECT_GT(at, previous) << key;
            previous = at;
        }
    }
}

// A document of another version may spell keys in another case.
TEST(TrajectoryFrames, KeysInOtherCaseLoad)
{
    Document doc;
    Bytes bytes = WriteKeyed(*doc.root);
    std::string text(bytes.begin(), bytes.end());
    // Each replacement has the same length as the key it overwrites, so no other byte of the keyed
    // data moves.
    for (const auto& [from, to] : {std::pair{"Position", "POSITION"}, std::pair{"Lengths", "lengths"},
                                   std::pair{"Frame Energy", "frame energy"}}) {
        const size_t at = text.find(from);
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(to).size(), to);
    }
    Document read(std::unique_ptr<Object>(static_cast<Object*>(ReadKeyed(Bytes(text.begin(), text.end())))));
    ExpectAppliesEveryValue(read);
}

TEST(TrajectoryFrames, ApplyingToTheWrongKindChangesNothing)
{
    Document doc;
    // This is the bond made between atoms 0 and 1.
    Bond* bond = doc.atoms[0]->FindBond(doc.atoms[1]);
    ASSERT_NE(bond, nullptr);
    const Point3d bondPlace = bond->GetXYZ();
    // An atom frame applied to a bond must move neither the bond nor the atom at its end.
    AtomFrame(Point3d(9, 9, 9), Point3d()).Apply(bond);
    EXPECT_EQ(bond->GetXYZ(), bondPlace);
    EXPECT_EQ(doc.atoms[0]->GetXYZ(), Point3d(0, 0, 0));
    // A cell frame applied to an atom must leave the atom at (2, 0, 0), where it was made.
    CellFrame(Point3d(90, 90, 90), Point3d(3, 3, 3)).Apply(doc.atoms[2]);
    EXPECT_EQ(doc.atoms[2]->GetXYZ(), Point3d(2, 0, 0));
    AtomFrame(Point3d(9, 9, 9), Point3d()).Apply(doc.cell);
    // Null targets must be accepted without effect.
    CellFrame().Apply(nullptr);
    AtomFrame().Apply(nullptr);
    const std::array<double, 6> unchanged{5, 6, 7, 80, 85, 95};
    const auto geometry = CellGeometry(*doc.cell);
    for (size_t i = 0; i < 6; ++i)
        EXPECT_NEAR(geometry[i], unchanged[i], 1e-9) << i;
}

// Zeros of a default frame and NaN of a damaged file are refused by the cell;
// a refused angle triple leaves the lengths applied.
TEST(TrajectoryFrames, RefusedCellValuesLeaveTheCell)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* what;
        CellFrame frame;
        std::array<double, 6> expected;
    } rows[] = {
        {"default zeros", CellFrame(), {5, 6, 7, 80, 85, 95}},
        {"NaN lengths", CellFrame(Point3d(90, 90, 90), Point3d(nan, 2, 3)), {5, 6, 7, 90, 90, 90}},
        {"NaN angles", CellFrame(Point3d(nan, 90, 90), Point3d(2, 3, 4)), {2, 3, 4, 80, 85, 95}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        // A fresh Document for each row, so that no row's change carries into the next.
        Document doc;
        // A non-const copy of the row's const frame is the one applied.
        CellFrame frame(row.frame);
        frame.Apply(doc.cell);
        const auto geometry = CellGeometry(*doc.cell);
        for (size_t i = 0; i < 6; ++i)
            EXPECT_NEAR(geometry[i], row.expected[i], 1e-9) << i;
    }
}

// A read step watches its pairs: deleting a member after the reload leaves
// no pair behind that would write through it.
TEST(TrajectoryFrames, AtomDeletedAfterReloadLeavesItsPair)
{
    Document doc;
    Document read(std::unique_ptr<Object>(static_cast<Object*>(ReadKeyed(WriteKeyed(*doc.root)))));
    ASSERT_EQ(read.step->GetNumFrames(), 4);
    // Deleting the atom removes it from the read tree; read.atoms[1] is left dangling and is not
    // used again.
    delete read.atoms[1];
    EXPECT_EQ(read.step->GetNumFrames(), 3);
    // The two remaining atoms still take their states, 10 + a on x.
    read.step->Apply();
    EXPECT_EQ(read.atoms[0]->GetXYZ(), Point3d(10, 20, 30));
    EXPECT_EQ(read.atoms[2]->GetXYZ(), Point3d(12, 20, 30));
}

// A point block cut short fails the read rather than reading past it.
TEST(TrajectoryFrames, ShortPointBlockFailsTheRead)
{
    Document doc;
    Bytes bytes = WriteKeyed(*doc.root);
    const std::string text(bytes.begin(), bytes.end());
    // The search for the length starts at the Velocity key, so it finds that block's length and
    // not an earlier one.
    const size_t key = text.find("Velocity");
    ASSERT_NE(key, std::string::npos);
    // After the key's entry: the storage tag, then the block's int32 length 12.
    const std::string twelve("\x0c\x00\x00\x00", 4);
    const size_t length = text.find(twelve, key);
    ASSERT_NE(length, std::string::npos);
    // Lowers the stored length from 12 to 4, so the block declares fewer bytes than it holds.
    bytes[length] = 4;
    // The read must throw; if a result is returned, the unique_ptr frees it.
    EXPECT_ANY_THROW(std::unique_ptr<Base>(ReadKeyed(bytes)));
}

} // namespace
} // namespace Orlun_MolecularDataModel
