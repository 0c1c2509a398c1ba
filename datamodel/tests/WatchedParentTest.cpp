// Objects made below a parent that listeners watch for a class's events: one
// made after the registration hears what one made before hears, at every class
// level that defines events and for every monitor that watches its parent; and
// the monitors' counts stay those of an all-pairs count while a seeded walk of
// edits adds, moves, changes and deletes atoms below them.

#include "AtomTestSupport.h"
#include "ContactTestSupport.h"

#include "core/DisplayList3D.h"
#include "core/Random.h"
#include "datamodel/graphics/CylinderObject.h"
#include "datamodel/graphics/SphereObject.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/BumpMonitor.h"
#include "datamodel/monitors/ChiralityMonitor.h"
#include "datamodel/monitors/HBondMonitor.h"
#include "datamodel/monitors/StructureMonitor.h"
#include "datamodel/objects/Geometric2d.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;
using namespace ContactTest;

// The element that both the element case of the level table and the element change of the monitor
// table switch atoms to, so the two tables make the same edit.
constexpr ElementType watchedOxygen = static_cast<ElementType>(8);

// ---- Bare registrations, level by level

std::vector<uint32_t> g_watchedHeard;

// Appends the tree-node OID that each heard event carries, in arrival order, so a test can compare
// the whole sequence with the OIDs of the objects it raised on.
void WatchedRecord(Event& event)
{
    g_watchedHeard.push_back(event.GetTreeNodeOID());
}

// One row per event: the class level the registration names, the event code defined at that level,
// how to make an object of that level below a parent, and the call expected to raise the event on
// it.
struct LevelCase {
    const char* name;
    unsigned classType;
    unsigned short code;
    std::function<Object*(Object& parent)> make;
    std::function<void(Object& made)> raise;
};

// Lets googletest show the row's name for a parameter in test names and failure output, instead of
// a dump of the struct's bytes.
void PrintTo(const LevelCase& c, std::ostream* os)
{
    *os << c.name;
}

Object* NewCarbon(Object& parent)
{
    return NewAtom(parent, "C");
}

// A bond between two new atoms; the bond is what the case raises on.
Object* NewWatchedBond(Object& parent)
{
    // The object returned, and so raised on, is the bond that MakeBond returns; the two atoms only
    // give it ends and are never raised on themselves.
    return NewAtom(parent, "C")->MakeBond(NewAtom(parent, "C", 1.5), Bond::Single);
}

// Rows run from TreeNode through Object, Geometric, Atom3d and Bond to the 2D and graphics
// classes, so every level that defines events gets its own row.
const LevelCase levelCases[] = {
    {"selection", TreeNode::classType, TreeNode::eventSelectionChanged, NewCarbon,
     [](Object& o) { o.Select(false); }},
    {"destruction", TreeNode::classType, TreeNode::eventDestroyed, NewCarbon, [](Object& o) { delete &o; }},
    {"label", Object::classType, Object::eventLabelChanged, NewCarbon, [](Object& o) { o.SetLabel("X"); }},
    {"identifier", Object::classType, Object::eventIDChanged, NewCarbon, [](Object& o) { o.SetID(5); }},
    {"style", Object::classType, Object::eventDisplayStyleChanged, NewCarbon,
     [](Object& o) { o.SetDisplayStyle(4); }},
    {"user property", Object::classType, Object::eventPropertySet, NewCarbon,
     [](Object& o) { o.SetProperty("Mark", 1, 0); }},
    {"move", Geometric::classType, Geometric::eventMoved, NewCarbon,
     [](Object& o) { static_cast<Geometric&>(o).SetXYZ(Point3d(1, 1, 1)); }},
    {"element", Atom3d::classType, Atom3d::eventElementChanged, NewCarbon,
     [](Object& o) { static_cast<Atom3d&>(o).SetElement(watchedOxygen); }},
    {"formal charge", Atom3d::classType, Atom3d::eventFormalChargeChanged, NewCarbon,
     [](Object& o) { static_cast<Atom3d&>(o).SetFormalCharge(1, 1); }},
    {"bond type", Bond::classType, Bond::eventTypeChanged, NewWatchedBond,
     [](Object& o) { static_cast<Bond&>(o).SetType(Bond::Double); }},
    {"screen move", Geometric2d::classType, Geometric2d::eventMoved,
     [](Object& parent) -> Object* { return new Geometric2d(&parent); },
     [](Object& o) { static_cast<Geometric2d&>(o).SetXY(Point2d(3, 4)); }},
    {"sphere radius", SphereObject::classType, SphereObject::eventRadiusChanged,
     [](Object& parent) -> Object* { return new SphereObject(&parent); },
     [](Object& o) { static_cast<SphereObject&>(o).SetRadius(2.5f); }},
    {"cylinder radius", CylinderObject::classType, CylinderObject::eventRadiusChanged,
     [](Object& parent) -> Object* { return new CylinderObject(&parent); },
     [](Object& o) { static_cast<CylinderObject&>(o).SetRadius(2.5f); }},
};

class WatchedLevel : public testing::TestWithParam<LevelCase> {};

TEST_P(WatchedLevel, AnObjectMadeAfterTheRegistrationHearsAsOneMadeBefore)
{
    const LevelCase& c = GetParam();
    TreeRoot root;
    auto* molecule = new Molecule(&root);
    Object* before = c.make(*molecule);
    // The same arguments are passed to UnregisterEvent at the end, so the registration does not
    // outlive the test.
    molecule->RegisterEvent(c.classType, c.code, &WatchedRecord, true, &root);
    Object* after = c.make(*molecule);
    // Also below an object made after.
    Object* below = c.make(*new Molecule(molecule));
    // OIDs are read before any raise because the destruction row deletes each object inside raise,
    // after which its pointer must not be touched.
    const std::vector<uint32_t> expected = {before->GetOID(), after->GetOID(), below->GetOID()};
    // Cleared after all objects are made, so events fired while making them, such as by MakeBond,
    // are not counted; only the raise calls fill the vector.
    g_watchedHeard.clear();
    for (Object* object : {before, after, below})
        c.raise(*object);
    // Equality checks at once that each object was heard exactly once and in the order before,
    // after, below.
    EXPECT_EQ(g_watchedHeard, expected);
    molecule->UnregisterEvent(c.classType, c.code, &WatchedRecord, true, &root);
}

INSTANTIATE_TEST_SUITE_P(Table, WatchedLevel, testing::ValuesIn(levelCases));

// ---- Monitors that watch their parent

// A monitor that tells whether it is stale.
template <typename M>
struct WatchedProbe : M {
    using M::M;
    // Forwards NeedsRecalc so the test can read it from outside; using M::M gives the probe the
    // same constructors as the monitor it wraps.
    bool IsStale() const { return this->NeedsRecalc(); }
};

template <typename M>
bool WatchedIsStale(const GeometryMonitor& monitor)
{
    // The cast holds only because each monitor case builds a WatchedProbe of the same M it pairs
    // with this function.
    return static_cast<const WatchedProbe<M>&>(monitor).IsStale();
}

struct MonitorCase {
    const char* name;
    std::function<GeometryMonitor*(Molecule& parent, Atom3d& other)> make;
    std::function<bool(const GeometryMonitor&)> stale;
};

void PrintTo(const MonitorCase& c, std::ostream* os)
{
    *os << c.name;
}

// The selection case hands the monitor a collection holding only the atom passed as other, which
// the test never edits.
const MonitorCase monitorCases[] = {
    {"bumps", [](Molecule& m, Atom3d&) -> GeometryMonitor* { return new WatchedProbe<BumpMonitor>(&m); },
     WatchedIsStale<BumpMonitor>},
    {"hydrogen bonds", [](Molecule& m, Atom3d&) -> GeometryMonitor* { return new WatchedProbe<HBondMonitor>(&m); },
     WatchedIsStale<HBondMonitor>},
    {"hydrogen bonds of a selection",
     [](Molecule& m, Atom3d& other) -> GeometryMonitor* {
         OrdCollection selection;
         selection.Add(&other);
         return new WatchedProbe<HBondMonitor>(&m, selection, false);
     },
     WatchedIsStale<HBondMonitor>},
    {"valences", [](Molecule& m, Atom3d&) -> GeometryMonitor* { return new WatchedProbe<StructureMonitor>(&m); },
     WatchedIsStale<StructureMonitor>},
    {"chirality", [](Molecule& m, Atom3d&) -> GeometryMonitor* { return new WatchedProbe<ChiralityMonitor>(&m); },
     WatchedIsStale<ChiralityMonitor>},
};

struct Change {
    const char* name;
    std::function<void(Atom3d&)> apply;
};

// Each test iteration builds a fresh tree, so the deleting change does not affect the ones after
// it; the bond change also adds a new hydrogen atom below the same parent.
const Change watchedChanges[] = {
    {"element", [](Atom3d& a) { a.SetElement(watchedOxygen); }},
    {"charge", [](Atom3d& a) { a.SetFormalCharge(-1, 1); }},
    {"move", [](Atom3d& a) { a.SetXYZ(a.GetXYZ() + Point3d(0.5, 0, 0)); }},
    {"style", [](Atom3d& a) { a.SetDisplayStyle(4); }},
    {"bond", [](Atom3d& a) { a.MakeBond(NewAtom(*a.GetParent(), "H", 9, 9, 9), Bond::Single); }},
    {"delete", [](Atom3d& a) { delete &a; }},
};

class WatchingMonitor : public testing::TestWithParam<MonitorCase> {};

// Whether the change left the monitor to be calculated again (a drawing
// brings it up to date first).
bool WatchedStale(const MonitorCase& c, GeometryMonitor& monitor, Atom3d& atom, const Change& change)
{
    // Displaying brings the monitor up to date, so the expectation before the change holds and the
    // value returned afterwards reflects the change alone.
    DisplayList3D list;
    monitor.Display(list);
    EXPECT_FALSE(c.stale(monitor));
    change.apply(atom);
    return c.stale(monitor);
}

// The test does not require a change to make the monitor stale; it requires only that an atom made
// after the monitor gives the same answer as one made before it.
TEST_P(WatchingMonitor, AnAtomMadeAfterTheMonitorIsWatchedAsOneMadeBefore)
{
    const MonitorCase& c = GetParam();
    for (const Change& change : watchedChanges) {
        SCOPED_TRACE(change.name);
        TreeRoot root;
        auto* molecule = new Molecule(&root);
        Atom3d* other = NewAtom(*molecule, "N", 5, 5, 5);
        Atom3d* before = NewAtom(*molecule, "C", 1, 0, 0);
        GeometryMonitor* monitor = c.make(*molecule, *other);
        Atom3d* after = NewAtom(*molecule, "C", -1, 0, 0);
        const bool heardBefore = WatchedStale(c, *monitor, *before, change);
        // The second call reuses the same monitor after the first change; its Display refreshes it
        // first, so the first change does not leak into the second answer.
        EXPECT_EQ(WatchedStale(c, *monitor, *after, change), heardBefore);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, WatchingMonitor, testing::ValuesIn(monitorCases));

// ---- A seeded walk of edits

int WatchedCount(const Object& monitor, const char* property)
{
    // std::stoi throws if the property text does not start with a number, which fails the test
    // rather than yielding a count.
    return std::stoi(monitor.GetPropertyAsString(property));
}

// The over- and under-valence atoms by the atoms' own hydrogen counts.
std::pair<int, int> AllAtomsValences(const std::vector<Atom3d*>& atoms)
{
    // Both counts are value-initialised to zero; an atom is over-valence if it has hydrogens to
    // delete, and under-valence only if it has none to delete but some to sprout, so no atom is
    // counted twice.
    std::pair<int, int> counts;
    for (const Atom3d* atom : atoms) {
        counts.first += atom->GetNumHydrogensToDelete() > 0 ? 1 : 0;
        counts.second += atom->GetNumHydrogensToDelete() == 0 && atom->GetNumHydrogensToSprout() > 0 ? 1 : 0;
    }
    return counts;
}

TEST(WatchedParentWalk, MonitorCountsFollowEveryEditAsAnAllPairsCount)
{
    TreeRoot root;
    auto* molecule = new Molecule(&root);
    // A fixed seed makes the walk repeat exactly, so the step number in a failure message is
    // enough to replay it.
    RandomInteger random(20261216);
    const char* const symbols[] = {"C", "N", "O", "H"};
    const int numbers[] = {6, 7, 8, 1};
    // Each coordinate lies between 0.00 and 5.99 in steps of 0.01, for example 437 % 600 = 437,
    // giving 4.37.
    const auto place = [&random] {
        return Point3d((random() % 600) / 100.0, (random() % 600) / 100.0, (random() % 600) / 100.0);
    };
    for (int i = 0; i < 4; ++i)
        NewAtom(*molecule, symbols[i], 1.2 * i);
    // The monitors are made after the first four atoms, so every atom the walk adds tests the
    // watched-parent rule.
    auto* bumps = new BumpMonitor(molecule);
    auto* hbonds = new HBondMonitor(molecule);
    auto* valences = new StructureMonitor(molecule);

    for (int step = 0; step < 400; ++step) {
        std::vector<Atom3d*> atoms = AtomsBelow(*molecule);
        // The walk starts from four atoms and deletes only while there are more than six, so the
        // list never empties; if it did, the null check would force case 0.
        Atom3d* some = atoms.empty() ? nullptr : atoms[static_cast<size_t>(random()) % atoms.size()];
        switch (some == nullptr ? 0 : random() % 5) {
        case 0: {
            Atom3d* atom = NewAtom(*molecule, symbols[random() % 4]);
            atom->SetXYZ(place());
            // Half of the new atoms in case 0 are bonded to the chosen atom; case 4 adds one that
            // is never bonded.
            if (some != nullptr && random() % 2 == 0)
                atom->MakeBond(some, Bond::Single);
            break;
        }
        case 1:
            some->SetXYZ(place());
            break;
        case 2:
            some->SetElement(static_cast<ElementType>(numbers[random() % 4]));
            break;
        case 3:
            // Deleting only above six atoms keeps at least six after each step.
            if (atoms.size() > 6)
                delete some;
            break;
        default:
            NewAtom(*molecule, symbols[random() % 4])->SetXYZ(place());
            break;
        }
        // Re-read because the step may have added or deleted atoms.
        atoms = AtomsBelow(*molecule);
        // ASSERT stops at the first mismatch, so a wrong count does not cascade into failures at
        // every later step.
        ASSERT_EQ(WatchedCount(*bumps, "Bumps"), static_cast<int>(AllPairsBumps(atoms).size())) << "step " << step;
        ASSERT_EQ(WatchedCount(*hbonds, "Hydrogen Bonds"), static_cast<int>(AllPairsHBonds(atoms).size()))
            << "step " << step;
        const auto [over, under] = AllAtomsValences(atoms);
        ASSERT_EQ(WatchedCount(*valences, "Over-valence Atoms"), over) << "step " << step;
        ASSERT_EQ(WatchedCount(*valences, "Under-valence Atoms"), under) << "step " << step;
    }
}

} // namespace
} // namespace Orlun_MolecularDataModel
