// The automatic clean-up: which events ask for a run, a run starts from the
// document as it is (moved atoms, deleted atoms), the notification switch is
// left as it was, and registrations go with the watcher.

#include "ForceFieldTestSupport.h"

#include "chemistry/CleanAuto.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace ForceFieldTest;

// Propane with hydrogens under a molecule under a tree root.
struct Watched {
    // The root is what most tests hand to SetApplyTo, and the molecule is created as its child, so
    // edits to the molecule are edits under the watched object.
    TreeRoot root;
    Molecule* molecule = nullptr;
    std::vector<Atom3d*> carbons;

    Watched()
    {
        molecule = new Molecule(&root);
        // Carbons sit 1.3 apart along x, with y alternating between 0 and 0.9, so the chain is
        // bent; each carbon after the first is bonded to the one before it.
        for (int i = 0; i < 3; ++i) {
            carbons.push_back(NewAtom(*molecule, "C", 1.3 * i, (i % 2) * 0.9, 0));
            if (i > 0)
                carbons[static_cast<size_t>(i) - 1]->MakeBond(carbons.back(), Bond::Single);
        }
        // Hydrogens are added only after the carbon bonds exist, so every carbon gets its full
        // set.
        molecule->AddHydrogens(Atom::AllAtoms);
    }
};

// Sums the position of each Atom3d the walk finds below parent, then scales the sum by one over
// the count.
Point3d Centroid(const Object& parent)
{
    Point3d sum;
    int count = 0;
    DescendentIterator walk(&parent, Atom3d::classType, false);
    while (Object* atom = walk.GetNext()) {
        sum = sum + static_cast<Atom3d*>(atom)->GetXYZ();
        ++count;
    }
    return sum * (1.0 / count);
}

// Right after SetApplyTo, Clean returns false and leaves positions as they were, and a second call
// with no edit in between also returns false.
TEST(CleanAuto, TheFirstCleanOnlyBuilds)
{
    Watched doc;
    const Point3d before = doc.carbons[0]->GetXYZ();
    CleanAuto clean;
    clean.SetApplyTo(&doc.root);
    EXPECT_FALSE(clean.Clean());
    EXPECT_EQ(doc.carbons[0]->GetXYZ(), before);
    EXPECT_FALSE(clean.Clean());
}

TEST(CleanAuto, EventsThatAskForARun)
{
    // Each row names an edit, applies it to a fresh document and says whether the next Clean
    // should run (true) or find nothing to do (false).
    struct Row {
        std::string edit;
        std::function<void(Watched&)> apply;
        bool runs;
    };
    const std::vector<Row> rows = {
        {"selection", [](Watched& d) { d.carbons[0]->Select(false); }, false},
        {"an atom's property", [](Watched& d) { d.carbons[0]->SetProperty("Mark", int32_t{1}, 0u); }, false},
        {"a bond's type", [](Watched& d) { d.carbons[0]->GetBond(0)->SetType(Bond::Double); }, true},
        {"an atom moved", [](Watched& d) { d.carbons[2]->SetXYZ(Point3d(3, 1, 1)); }, true},
        {"an element", [](Watched& d) { d.carbons[2]->SetElement(std::string("N")); }, true},
        {"an atom added", [](Watched& d) { NewAtom(*d.molecule, "O", 5, 5, 5); }, true},
    };
    // A fresh document and watcher per row keeps one row's edits from reaching the next, and the
    // first Clean clears the setup so only the row's own edit is counted.
    for (const Row& row : rows) {
        Watched doc;
        CleanAuto clean;
        clean.SetApplyTo(&doc.root);
        clean.Clean();
        row.apply(doc);
        EXPECT_EQ(clean.Clean(), row.runs) << row.edit;
        // A run clears the request.
        EXPECT_FALSE(clean.Clean()) << row.edit;
    }
}

// After the first Clean every atom is shifted 10 along x; the carbons began at x 0 to 2.6, so a
// centroid above 9 shows the run started from the moved positions.
TEST(CleanAuto, AMovedMoleculeIsCleanedWhereItWasMoved)
{
    Watched doc;
    CleanAuto clean;
    clean.SetApplyTo(&doc.root);
    clean.Clean();
    DescendentIterator walk(doc.molecule, Atom3d::classType, false);
    while (Object* atom = walk.GetNext()) {
        auto* a = static_cast<Atom3d*>(atom);
        a->SetXYZ(a->GetXYZ() + Point3d(10, 0, 0));
    }
    ASSERT_TRUE(clean.Clean());
    EXPECT_GT(Centroid(*doc.molecule).GetX(), 9.0);
}

TEST(CleanAuto, AtomsDeletedQuietlyAreNotTouched)
{
    Watched doc;
    CleanAuto clean;
    clean.SetApplyTo(&doc.root);
    clean.Clean();
    // With notification off the deletion goes unreported, and the later move of the middle carbon
    // is what asks for the run; the run must then work on the two carbons left and bring their
    // bond near 1.53.
    TreeNode::SetEventNotify(false);
    delete doc.carbons[2];
    TreeNode::SetEventNotify(true);
    doc.carbons[1]->SetXYZ(doc.carbons[1]->GetXYZ() + Point3d(0.2, 0, 0));
    EXPECT_TRUE(clean.Clean());
    EXPECT_NEAR(Distance(doc.carbons[0]->GetXYZ(), doc.carbons[1]->GetXYZ()), 1.53, 0.1);
}

TEST(CleanAuto, TheNotificationSwitchIsLeftAsItWas)
{
    // Both settings are tried, and the switch is set back to true at the end of each pass so later
    // tests start with notification on.
    for (const bool on : {true, false}) {
        Watched doc;
        CleanAuto clean;
        clean.SetApplyTo(&doc.root);
        clean.Clean();
        doc.carbons[1]->SetXYZ(doc.carbons[1]->GetXYZ() + Point3d(0.2, 0, 0));
        TreeNode::SetEventNotify(on);
        EXPECT_TRUE(clean.Clean());
        EXPECT_EQ(TreeNode::GetEventNotify(), on);
        TreeNode::SetEventNotify(true);
    }
}

// The positions a run writes back must not themselves queue another run, so the Clean right after
// a successful one returns false.
TEST(CleanAuto, ItsOwnMovesAskForNoRun)
{
    Watched doc;
    CleanAuto clean;
    clean.SetApplyTo(&doc.root);
    clean.Clean();
    doc.carbons[1]->SetXYZ(doc.carbons[1]->GetXYZ() + Point3d(0.2, 0, 0));
    EXPECT_TRUE(clean.Clean());
    EXPECT_FALSE(clean.Clean());
}

TEST(CleanAuto, RegistrationsGoWithTheWatcher)
{
    Watched doc;
    {
        CleanAuto clean;
        clean.SetApplyTo(&doc.root);
        // Watching another object takes the first registration off.
        clean.SetApplyTo(doc.molecule);
        clean.Clean();
    }
    // No watcher left to call: events after its end reach nothing freed.
    doc.carbons[0]->SetXYZ(Point3d(0.1, 0.1, 0.1));
    NewAtom(*doc.molecule, "O", 4, 4, 4);

    // The watched object deleted first: nothing to clean, nothing to take off.
    CleanAuto clean;
    clean.SetApplyTo(doc.molecule);
    delete doc.molecule;
    // With its target deleted before any Clean, the watcher has nothing to run on and returns
    // false.
    EXPECT_FALSE(clean.Clean());
}

} // namespace
} // namespace Orlun_MolecularDataModel
