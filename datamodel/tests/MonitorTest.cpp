// Monitors and geometry monitors: items and their registrations through the
// life of a monitor, its items and its document; copies; the two stored forms
// and damaged ones; the selection's conversion into items. Run under ASan: a
// registration left behind calls a freed monitor.

#include "AtomTestSupport.h"
#include "KeyedArchiveSupport.h"
#include "StoredFormsSupport.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/AngleMonitor.h"
#include "datamodel/monitors/DistanceMonitor.h"
#include "datamodel/monitors/TorsionMonitor.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/RuntimeMap.h"
#include "datamodel/objects/Storage.h"
#include "datamodel/objects/TreeRoot.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;

// Stored as a DistanceMonitor (it registers no class of its own), with the
// protected operations open and the choice of staying when an item goes.
class OpenMonitor : public DistanceMonitor {
public:
    // Uses DistanceMonitor's default constructor and attaches to parent afterwards; stays decides
    // whether the monitor survives the loss of an item.
    OpenMonitor(Object* parent, bool stays) : m_stays(stays) { SetParent(parent); }
    using DistanceMonitor::CheckAllObjects;
    using DistanceMonitor::CheckOneObject;
    using DistanceMonitor::RegisterTreeEvent;
    using DistanceMonitor::ShallowCopyOK;
    // Counts calls to Update, so a test can see that a registration fired.
    int updates = 0;

protected:
    // Returning false keeps the monitor alive after an item is destroyed, so tests can inspect
    // what is left. With stays false it is deleted, as a plain DistanceMonitor is.
    bool ShouldDeleteMonitor() const override { return !m_stays; }
    // Counts before forwarding, so the base behaviour on the event is kept.
    void Update(Event& event) override
    {
        ++updates;
        DistanceMonitor::Update(event);
    }

private:
    bool m_stays;
};

// Copies whatever its items, as the tree-wide monitors do.
class CopyingMonitor : public DistanceMonitor {
public:
    CopyingMonitor(Object* parent, Geometric* a, Geometric* b) : DistanceMonitor(parent, a, b) {}
    // Returns a real copy; a plain DistanceMonitor copied alone yields nullptr.
    Base* ShallowCopy() const override { return new CopyingMonitor(*this); }

protected:
    // Protected, so copies are made only through ShallowCopy.
    CopyingMonitor(const CopyingMonitor& other) = default;
};

// Collects the direct geometry-monitor children in child order, so index m matches the order in
// which the monitors were created.
std::vector<GeometryMonitor*> MonitorsOf(const Object& parent)
{
    std::vector<GeometryMonitor*> monitors;
    for (int i = 0; i < parent.GetNumChildren(); ++i)
        if (parent.GetChild(i)->IsA(GeometryMonitor::classType))
            monitors.push_back(static_cast<GeometryMonitor*>(parent.GetChild(i)));
    return monitors;
}

// Looks the OID up in the object registry, which tells whether an object was destroyed without
// dereferencing a pointer that may be freed.
bool Alive(uint32_t oid)
{
    return Base::GetObject(oid) != nullptr;
}

struct TwoMolecules {
    TreeRoot root;
    Molecule* first = new Molecule(&root);
    Molecule* second = new Molecule(&root);
    std::vector<Atom3d*> a = NewChain(*first, 3);
    std::vector<Atom3d*> b = NewChain(*second, 2);
};

TEST(Monitor, AnAtomDeletedTakesItsDistanceMonitorAndNoRegistrationStays)
{
    TwoMolecules scene;
    auto* monitor = new DistanceMonitor(&scene.root, scene.a[0], scene.b[0]);
    const uint32_t oid = monitor->GetOID();
    // Deleting one item destroys the whole monitor, which must also drop its registration on b[0].
    delete scene.a[0];
    EXPECT_FALSE(Alive(oid));
    // A registration left on the other atom would call the freed monitor here.
    scene.b[0]->SetXYZ(Point3d(5, 5, 5));
    delete scene.b[0];
}

TEST(Monitor, DocumentsWithMonitorsAreDeletedWhole)
{
    // The document's destruction must bring the live-object count back to this value, so every
    // monitor and atom must be freed wherever it sits in the tree.
    const size_t before = Base::GetNumObjects();
    {
        ChemDoc doc;
        TreeRoot& root = *doc.GetTreeRoot();
        // Monitors before and after their molecule, inside it, and across two.
        auto* early = new DistanceMonitor(&root, nullptr, nullptr);
        auto* molecule = new Molecule(&root);
        std::vector<Atom3d*> atoms = NewChain(*molecule, 4);
        auto* other = new Molecule(&root);
        std::vector<Atom3d*> more = NewChain(*other, 2);
        new TorsionMonitor(molecule, atoms[0], atoms[1], atoms[2], atoms[3]);
        new AngleMonitor(&root, atoms[0], atoms[1], more[0]);
        new DistanceMonitor(&root, atoms[3], more[1]);
        early->AddMonitoredItem(atoms[2]);
        early->AddMonitoredItem(more[1]);
    }
    EXPECT_EQ(Base::GetNumObjects(), before);
}

TEST(Monitor, ARepeatedItemLeavesWithAllItsEntries)
{
    TwoMolecules scene;
    auto* monitor = new OpenMonitor(&scene.root, true);
    monitor->AddMonitoredItem(scene.a[0]);
    monitor->AddMonitoredItem(scene.a[1]);
    monitor->AddMonitoredItem(scene.a[0]);
    ASSERT_EQ(monitor->GetNumItemsMonitoring(), 3);
    // Deleting a[0] removes both of its entries and leaves a[1] alone. GetItem past the end gives
    // nullptr, and the Objects property lists each item's invariant followed by a space.
    delete scene.a[0];
    ASSERT_EQ(monitor->GetNumItemsMonitoring(), 1);
    EXPECT_EQ(monitor->GetItem(0), scene.a[1]);
    EXPECT_EQ(monitor->GetItem(1), nullptr);
    EXPECT_EQ(monitor->GetPropertyAsString("Objects"), scene.a[1]->GetInvariant() + " ");
    // A positive count shows the deletion reached the monitor through Update.
    EXPECT_GT(monitor->updates, 0);
}

TEST(Monitor, RemovingARepeatedItemOnceKeepsItWatched)
{
    TwoMolecules scene;
    auto* monitor = new OpenMonitor(&scene.root, true);
    monitor->AddMonitoredItem(scene.a[0]);
    monitor->AddMonitoredItem(scene.a[0]);
    // RemoveMonitoredItem drops a single entry. The one left keeps its registration, so deleting
    // the atom later still empties the monitor.
    monitor->RemoveMonitoredItem(scene.a[0]);
    ASSERT_EQ(monitor->GetNumItemsMonitoring(), 1);
    delete scene.a[0];
    EXPECT_EQ(monitor->GetNumItemsMonitoring(), 0);
}

TEST(Monitor, ARemovedItemKeepsNoTreeRegistration)
{
    TwoMolecules scene;
    auto* monitor = new OpenMonitor(&scene.root, true);
    // A tree registration on the molecule makes the molecule an item, and a move of one of its
    // atoms reaches the monitor once.
    monitor->RegisterTreeEvent(scene.first, Geometric::classType, Geometric::eventMoved, true, nullptr);
    ASSERT_EQ(monitor->GetNumItemsMonitoring(), 1);
    scene.a[1]->SetXYZ(Point3d(1, 2, 3));
    EXPECT_EQ(monitor->updates, 1);
    // Removing the molecule must also drop the tree registration before the monitor is deleted.
    monitor->RemoveMonitoredItem(scene.first);
    delete monitor;
    // A tree registration left on the molecule would call the freed monitor.
    scene.a[1]->SetXYZ(Point3d(3, 2, 1));
}

TEST(Monitor, RegisteringOnANewObjectMakesItAnItemOnce)
{
    TwoMolecules scene;
    auto* monitor = new OpenMonitor(&scene.root, false);
    // Registering twice on the same atom adds it as an item once. Because stays is false, the
    // atom's deletion destroys the monitor.
    for (int i = 0; i < 2; ++i)
        monitor->RegisterTreeEvent(scene.a[0], Geometric::classType, Geometric::eventMoved, false, nullptr);
    EXPECT_EQ(monitor->GetNumItemsMonitoring(), 1);
    const uint32_t oid = monitor->GetOID();
    delete scene.a[0];
    EXPECT_FALSE(Alive(oid));
}

TEST(Monitor, ManyItemsAreFoundByIndex)
{
    TreeRoot root;
    std::vector<Atom3d*> atoms = NewChain(root, 40);
    auto* monitor = new OpenMonitor(&root, true);
    for (Atom3d* atom : atoms)
        monitor->RegisterTreeEvent(atom, Geometric::classType, Geometric::eventMoved, false, nullptr);
    // A second event on the same atoms adds no items; the count stays at one per object.
    for (Atom3d* atom : atoms)
        monitor->RegisterTreeEvent(atom, TreeNode::classType, TreeNode::eventSelectionChanged, false, nullptr);
    EXPECT_EQ(monitor->GetNumItemsMonitoring(), 40);
    // The removed atom, registered again, goes to the end of the list at index 39. Deleting
    // another atom still finds its entry among the 40.
    monitor->RemoveMonitoredItem(atoms[7]);
    monitor->RegisterTreeEvent(atoms[7], Geometric::classType, Geometric::eventMoved, false, nullptr);
    EXPECT_EQ(monitor->GetNumItemsMonitoring(), 40);
    EXPECT_EQ(monitor->GetItem(39), atoms[7]);
    delete atoms[20];
    EXPECT_EQ(monitor->GetNumItemsMonitoring(), 39);
}

TEST(Monitor, ItemsAreCheckedOneAndAll)
{
    TwoMolecules scene;
    OpenMonitor& monitor = *new OpenMonitor(&scene.root, true);
    // With no items, the all-items check holds vacuously and the one-item check fails, whether
    // given a check function or nullptr.
    EXPECT_TRUE(monitor.CheckAllObjects(Monitor::CheckDisplayed));
    EXPECT_FALSE(monitor.CheckOneObject(Monitor::CheckDisplayed));
    EXPECT_TRUE(monitor.CheckAllObjects(nullptr));
    EXPECT_FALSE(monitor.CheckOneObject(nullptr));
    monitor.AddMonitoredItem(scene.a[0]);
    monitor.AddMonitoredItem(scene.a[1]);
    scene.a[1]->SetInvisible(false);
    // Once the two items differ under CheckDisplayed, the all-items check fails and the one-item
    // check succeeds.
    EXPECT_FALSE(monitor.CheckAllObjects(Monitor::CheckDisplayed));
    EXPECT_TRUE(monitor.CheckOneObject(Monitor::CheckDisplayed));
    EXPECT_FALSE(Monitor::CheckDisplayed(nullptr));
    // The property lookup ignores case, and an empty name gives an empty string.
    EXPECT_EQ(monitor.GetPropertyAsString("objects"),
              scene.a[0]->GetInvariant() + " " + scene.a[1]->GetInvariant() + " ");
    EXPECT_EQ(monitor.GetPropertyAsString(""), "");
}

TEST(Monitor, AGeometryMonitorTakesOnlyPositionedObjects)
{
    TreeRoot root;
    auto* plain = new Object(&root);
    auto* monitor = new DistanceMonitor(&root, nullptr, nullptr);
    // A plain Object has no position and nullptr is nothing, so neither becomes an item. A new
    // monitor is green with display style 1.
    monitor->AddMonitoredItem(plain);
    monitor->AddMonitoredItem(nullptr);
    EXPECT_EQ(monitor->GetNumItemsMonitoring(), 0);
    EXPECT_EQ(monitor->GetColor(), Color::Green());
    EXPECT_EQ(monitor->GetDisplayStyle(), 1);
}

TEST(Monitor, AMoveMarksTheValueStaleUntilAsked)
{
    TwoMolecules scene;
    auto* monitor = new DistanceMonitor(&scene.root, scene.a[0], scene.a[1]);
    EXPECT_FLOAT_EQ(monitor->GetDistance(), 1.5f);
    scene.a[1]->SetXYZ(Point3d(0, 4, 0));
    // The move marks the stored 1.5 stale, and the next GetDistance recomputes it as 4.0.
    EXPECT_FLOAT_EQ(monitor->GetDistance(), 4.0f);
}

TEST(Monitor, AskingForAValueLeavesTheDocumentUnmodified)
{
    TwoMolecules scene;
    auto* monitor = new DistanceMonitor(&scene.root, scene.a[0], scene.a[1]);
    // The flag is cleared first, so the check shows that recomputing a value on request does not
    // mark the document modified.
    scene.root.ClearModified();
    EXPECT_FLOAT_EQ(monitor->GetDistance(), 1.5f);
    EXPECT_FALSE(scene.root.IsModified());
}

// ---- Copies

TEST(Monitor, CopiesInsideAMoleculeFollowTheCopiedAtoms)
{
    TwoMolecules scene;
    // inside measures a[0] to a[2], 3.0 apart. The second monitor reaches into the other molecule.
    auto* inside = new DistanceMonitor(scene.first, scene.a[0], scene.a[2]);
    new DistanceMonitor(scene.first, scene.a[0], scene.b[0]);
    std::unique_ptr<Object> copy(scene.first->TreeCopy());
    int monitors = 0;
    for (int i = 0; i < copy->GetNumChildren(); ++i) {
        Object* child = copy->GetChild(i);
        if (!child->IsA(DistanceMonitor::classType))
            continue;
        ++monitors;
        auto* monitor = static_cast<DistanceMonitor*>(child);
        ASSERT_EQ(monitor->GetNumItemsMonitoring(), 2);
        // Both items of the copied monitor are atoms of the copy. Moving one changes only the
        // copy's distance, and the original stays at 3.0.
        EXPECT_EQ(monitor->GetItem(0)->GetParent(), copy.get());
        EXPECT_EQ(monitor->GetItem(1)->GetParent(), copy.get());
        EXPECT_FLOAT_EQ(monitor->GetDistance(), inside->GetDistance());
        static_cast<Geometric*>(monitor->GetItem(1))->SetXYZ(Point3d(0, 0, 7));
        EXPECT_FLOAT_EQ(monitor->GetDistance(), 7.0f);
    }
    // The monitor that reaches the other molecule is not copied.
    EXPECT_EQ(monitors, 1);
    EXPECT_FLOAT_EQ(inside->GetDistance(), 3.0f);
}

TEST(Monitor, AMonitorCopiedAloneGivesNoCopy)
{
    TwoMolecules scene;
    auto* monitor = new DistanceMonitor(&scene.root, scene.a[0], scene.a[1]);
    // A plain DistanceMonitor copied by itself gives nullptr.
    EXPECT_EQ(monitor->Copy(), nullptr);
}

TEST(Monitor, ACopiedMonitorDropsItemsOutsideTheCopy)
{
    TwoMolecules scene;
    // Placed before the atoms, so that their copies are made after it.
    auto* monitor = new CopyingMonitor(nullptr, scene.a[1], scene.b[0]);
    // Index 0 puts the monitor first among the molecule's children.
    monitor->SetParentAt(scene.first, 0);
    const size_t before = Base::GetNumObjects();
    std::unique_ptr<Object> copy(scene.first->TreeCopy());
    auto* copied = static_cast<DistanceMonitor*>(copy->GetChild(0));
    ASSERT_TRUE(copied->IsA(DistanceMonitor::classType));
    // Only the item inside the copied molecule is kept, the copy of a[1]; b[0] is dropped rather
    // than copied.
    ASSERT_EQ(copied->GetNumItemsMonitoring(), 1);
    EXPECT_EQ(copied->GetItem(0)->GetParent(), copy.get());
    // The molecule, its three atoms, two bonds and the monitor: no copy of the
    // other molecule's atom.
    EXPECT_EQ(Base::GetNumObjects() - before, 7u);
}

TEST(Monitor, ADocumentCopyMeasuresItsOwnAtoms)
{
    ChemDoc doc;
    auto* molecule = new Molecule(doc.GetTreeRoot());
    std::vector<Atom3d*> atoms = NewChain(*molecule, 2);
    new DistanceMonitor(doc.GetTreeRoot(), atoms[0], atoms[1]);
    // CreateCheckpoint copies the whole document. Moving an original atom afterwards leaves the
    // copy measuring its own atoms at 1.5.
    std::unique_ptr<ChemDoc> checkpoint(doc.CreateCheckpoint());
    ASSERT_NE(checkpoint, nullptr);
    atoms[1]->SetXYZ(Point3d(0, 0, 9));
    TreeRoot* copyRoot = checkpoint->GetTreeRoot();
    ASSERT_EQ(copyRoot->GetNumChildren(), 2);
    auto* copied = static_cast<DistanceMonitor*>(copyRoot->GetChild(1));
    ASSERT_TRUE(copied->IsA(DistanceMonitor::classType));
    EXPECT_FLOAT_EQ(copied->GetDistance(), 1.5f);
    // Deleting the copied molecule also takes the copied monitor, leaving the checkpoint's root
    // empty.
    delete copyRoot->GetChild(0);
    EXPECT_EQ(copyRoot->GetNumChildren(), 0);
}

// ---- Selections

TEST(Monitor, ExtractObjectsTable)
{
    TwoMolecules scene;
    Bond* bond = scene.a[0]->FindBond(scene.a[1]);
    auto* plain = new Object(&scene.root);
    // A bond stands for its two atoms, and an atom already output is not added again, so {bond,
    // a[1]} gives a[0], a[1] and {a[1], bond} gives a[1], a[0]. Four atoms against a max of 3
    // return false yet are all output, while max 0 sets no limit. A plain Object is skipped, a
    // nullptr stops with false after a[0], and an empty selection succeeds with nothing.
    const struct {
        std::vector<Object*> selection;
        int max;
        bool result;
        std::vector<Object*> objects;
    } rows[] = {
        {{bond, scene.a[1]}, 3, true, {scene.a[0], scene.a[1]}},
        {{scene.a[1], bond}, 3, true, {scene.a[1], scene.a[0]}},
        {{scene.a[0], scene.a[1], scene.a[2], scene.b[0]}, 3, false, {scene.a[0], scene.a[1], scene.a[2], scene.b[0]}},
        {{scene.a[0], scene.a[1], scene.a[2], scene.b[0]}, 0, true, {scene.a[0], scene.a[1], scene.a[2], scene.b[0]}},
        {{scene.a[0], plain, scene.b[0]}, 3, true, {scene.a[0], scene.b[0]}},
        {{scene.a[0], nullptr, scene.b[0]}, 3, false, {scene.a[0]}},
        {{scene.a[2], scene.a[2]}, 3, true, {scene.a[2]}},
        {{}, 3, true, {}},
    };
    for (size_t r = 0; r < std::size(rows); ++r) {
        OrdCollection selection;
        for (Object* object : rows[r].selection)
            selection.Add(object);
        OrdCollection output;
        EXPECT_EQ(GeometryMonitor::ExtractObjects(selection, output, rows[r].max), rows[r].result) << "row " << r;
        ASSERT_EQ(output.GetSize(), static_cast<int>(rows[r].objects.size())) << "row " << r;
        for (int i = 0; i < output.GetSize(); ++i)
            EXPECT_EQ(output.GetAt(i), rows[r].objects[static_cast<size_t>(i)]) << "row " << r;
    }
}

TEST(Monitor, AnnotationsAreSkippedOnceTheirClassExists)
{
    // The test runs only when the annotation class is registered and can be made as an Object.
    const unsigned annotation = Base::FindClassType("XXAnnotation");
    if (annotation == 0)
        GTEST_SKIP() << "no annotation class in this build";
    std::unique_ptr<Base> made(RuntimeMap::CreateObject("Annotation"));
    if (made == nullptr || !made->IsA(Object::classType))
        GTEST_SKIP() << "the annotation class cannot be made here";
    OrdCollection selection;
    selection.Add(static_cast<Object*>(made.get()));
    OrdCollection output;
    // An annotation is left out of the output without failing the extraction.
    EXPECT_TRUE(GeometryMonitor::ExtractObjects(selection, output, 0));
    EXPECT_EQ(output.GetSize(), 0);
}

// ---- Stored forms

TEST(Monitor, EachClassRoundTripsThroughBothForms)
{
    Object root;
    std::vector<Atom3d*> atoms = NewChain(root, 4);
    atoms[3]->SetXYZ(Point3d(4.5, 1, 0.5));
    auto* angle = new AngleMonitor(&root, atoms[0], atoms[1], atoms[2]);
    // Reads back as "Third Angle" where the orientation survives.
    ASSERT_TRUE(angle->SetPropertyFromString("Orientation", "Third"));
    auto* distance = new DistanceMonitor(&root, atoms[0], atoms[3]);
    auto* torsion = new TorsionMonitor(&root, atoms[0], atoms[1], atoms[2], atoms[3]);
    const std::vector<GeometryMonitor*> originals = {angle, distance, torsion};

    // root is stored in both forms and read back, giving two roots. roots[0] keeps the
    // orientation, so it comes from the keyed form.
    StoredFormsTest::ReadBack read(root);
    const std::vector<Object*> roots = read.Roots();
    ASSERT_EQ(roots.size(), 2u);
    // Only the keyed form keeps the orientation.
    ASSERT_EQ(MonitorsOf(*roots[0]).size(), 3u);
    EXPECT_EQ(MonitorsOf(*roots[0])[0]->GetPropertyAsString("Orientation"), "Third Angle");
    EXPECT_EQ(MonitorsOf(*roots[0])[0]->GetAnnotation(), angle->GetAnnotation());
    ASSERT_EQ(MonitorsOf(*roots[1]).size(), 3u);
    EXPECT_EQ(MonitorsOf(*roots[1])[0]->GetPropertyAsString("Orientation"), "First Angle");
    for (Object* copy : roots) {
        const std::vector<GeometryMonitor*> monitors = MonitorsOf(*copy);
        ASSERT_EQ(monitors.size(), 3u);
        for (size_t m = 0; m < 3; ++m) {
            EXPECT_STREQ(monitors[m]->GetClassName(), originals[m]->GetClassName());
            ASSERT_EQ(monitors[m]->GetNumItemsMonitoring(), originals[m]->GetNumItemsMonitoring());
            // Each read item must be the copy's child at the index the original item had in root,
            // so items point into their own copy.
            for (int i = 0; i < monitors[m]->GetNumItemsMonitoring(); ++i)
                EXPECT_EQ(monitors[m]->GetItem(i), copy->GetChild(root.FindChildIndex(originals[m]->GetItem(i))))
                    << "monitor " << m << " item " << i;
        }
        EXPECT_EQ(monitors[1]->GetAnnotation(), distance->GetAnnotation());
        EXPECT_EQ(monitors[2]->GetAnnotation(), torsion->GetAnnotation());
        // The items are watched again.
        static_cast<Geometric*>(copy->GetChild(5))->SetXYZ(Point3d(0, 10, 0));
        EXPECT_NE(monitors[1]->GetAnnotation(), distance->GetAnnotation());
        // The first child is an item of all three monitors, so deleting it takes them all.
        delete copy->GetChild(0);
        EXPECT_TRUE(MonitorsOf(*copy).empty());
    }
}

TEST(Monitor, DamagedItemsAreDroppedOnReading)
{
    Object root;
    std::vector<Atom3d*> atoms = NewChain(root, 2);
    auto* plain = new Object(&root);
    new DistanceMonitor(&root, nullptr, nullptr);
    new DistanceMonitor(&root, atoms[0], nullptr);
    auto* foreign = new OpenMonitor(&root, false);
    foreign->RegisterTreeEvent(plain, TreeNode::classType, TreeNode::eventDestroyed, false, nullptr);
    foreign->AddMonitoredItem(atoms[1]);
    auto* itself = new OpenMonitor(&root, false);
    itself->RegisterTreeEvent(itself, TreeNode::classType, TreeNode::eventDestroyed, false, nullptr);
    itself->AddMonitoredItem(atoms[0]);
    auto* repeated = new OpenMonitor(&root, false);
    repeated->AddMonitoredItem(atoms[0]);
    repeated->AddMonitoredItem(atoms[1]);
    repeated->AddMonitoredItem(atoms[0]);
    // Monitor by monitor: no items; a[0] without the null; a[1] without the plain object; a[0]
    // without the monitor itself; a[0] and a[1] without the repeat.
    const int kept[] = {0, 1, 1, 1, 2};

    StoredFormsTest::ReadBack read(root);
    ASSERT_EQ(read.Roots().size(), 2u);
    for (Object* copy : read.Roots()) {
        const std::vector<GeometryMonitor*> monitors = MonitorsOf(*copy);
        ASSERT_EQ(monitors.size(), 5u);
        for (size_t m = 0; m < 5; ++m) {
            auto* monitor = static_cast<DistanceMonitor*>(monitors[m]);
            ASSERT_EQ(monitor->GetNumItemsMonitoring(), kept[m]) << "monitor " << m;
            for (int i = 0; i < kept[m]; ++i)
                EXPECT_TRUE(monitor->GetItem(i)->IsA(Atom3d::classType));
            DisplayList3D list;
            monitor->Display(list);
            // Only the monitor of two distinct atoms draws: a line and a label.
            EXPECT_EQ(list.GetNumLines(), m == 4 ? 1 : 0) << "monitor " << m;
            EXPECT_EQ(list.GetNumText3D(), m == 4 ? 1 : 0) << "monitor " << m;
            // Only monitor 4 measures 1.5 and accepts a new distance; the others give 0 and
            // refuse.
            EXPECT_FLOAT_EQ(monitor->GetDistance(), m == 4 ? 1.5f : 0.0f);
            EXPECT_EQ(monitor->SetDistance(2.0), m == 4) << "monitor " << m;
        }
        // The first atom takes the monitors that hold it.
        delete copy->GetChild(0);
        // Monitors 1, 3 and 4 hold that atom, leaving 0 and 2.
        EXPECT_EQ(MonitorsOf(*copy).size(), 2u);
    }
}

TEST(Monitor, AStoredOrientationOutsideItsRangeReadsAsTheFirst)
{
    AngleMonitor monitor;
    // A stored int of 7, outside the range of orientations.
    SimpleStorage<int32_t> seven(Storage::IntStorage, 7);
    // Runs the callback with an archive loading an empty byte buffer; the property value itself
    // comes from seven.
    ArchiveBytes::Load({}, [&](CArchive& ar) {
        int index = 0;
        monitor.GetSetObjectProperties(ar, Base::modeValue, index, "AngleMonitor Orientation", &seven);
    });
    EXPECT_EQ(monitor.GetOrientation(), 0);
    EXPECT_EQ(monitor.GetPropertyAsString("Orientation"), "First Angle");
    DisplayList3D list;
    monitor.NormalDisplay(list);
    // A monitor with no items draws no lines.
    EXPECT_EQ(list.GetNumLines(), 0);
}

TEST(Monitor, ClassNamesAndKeys)
{
    const struct {
        const Base* prototype;
        const char* className;
        const char* commonName;
        unsigned classType;
    } rows[] = {
        {Base::FindClassInstance("XXMonitor"), "XXMonitor", "Monitor", Monitor::classType},
        {Base::FindClassInstance("XXGeometryMonitor"), "XXGeometryMonitor", "GeometryMonitor",
         GeometryMonitor::classType},
        {Base::FindClassInstance("XXDistanceMonitor"), "XXDistanceMonitor", "DistanceMonitor",
         DistanceMonitor::classType},
        {Base::FindClassInstance("XXAngleMonitor"), "XXAngleMonitor", "AngleMonitor", AngleMonitor::classType},
        {Base::FindClassInstance("XXTorsionMonitor"), "XXTorsionMonitor", "TorsionMonitor",
         TorsionMonitor::classType},
    };
    for (const auto& row : rows) {
        ASSERT_NE(row.prototype, nullptr) << row.className;
        EXPECT_STREQ(row.prototype->GetClassName(), row.className);
        EXPECT_EQ(row.prototype->GetClassType(), row.classType);
        EXPECT_EQ(row.prototype->GetCommonName(), row.commonName);
        EXPECT_TRUE(row.prototype->IsA(Monitor::classType));
        // Adding 2 skips the two-letter prefix of the class name, giving the name that RuntimeMap
        // creates from.
        std::unique_ptr<CObject> made(RuntimeMap::CreateObject(row.className + 2));
        ASSERT_NE(made, nullptr) << row.className;
        EXPECT_EQ(static_cast<Base*>(made.get())->GetClassType(), row.classType);
    }
    Object root;
    std::vector<Atom3d*> atoms = NewChain(root, 3);
    new AngleMonitor(&root, atoms[0], atoms[1], atoms[2]);
    // Writes a tree holding an angle monitor in the keyed form and checks that both keys occur in
    // the bytes.
    const KeyedTest::Bytes bytes = KeyedTest::WriteKeyed(root);
    for (const char* key : {"Monitor Array", "AngleMonitor Orientation"})
        EXPECT_NE(KeyedTest::Find(bytes, KeyedTest::Text(key)), std::string::npos) << key;
}

} // namespace
} // namespace Orlun_MolecularDataModel
