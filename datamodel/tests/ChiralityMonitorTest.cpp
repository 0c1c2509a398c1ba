// Chirality monitors: which atoms are labelled, the label, the count, and the
// set as atoms change and go.

#include "AtomTestSupport.h"
#include "KeyedArchiveSupport.h"
#include "StoredFormsSupport.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/ChiralityMonitor.h"
#include "datamodel/objects/TreeRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;

// A centre with four different substituents at the corners of a tetrahedron
// (mirrored through the x axis with mirror).
Atom3d* NewCentre(Object& parent, const char* centre, bool mirror, const Point3d& at = Point3d(0, 0, 0))
{
    // The centre goes at `at`. Each substituent sits 0.9 units along one of four cube-corner
    // directions, and those four corners form a regular tetrahedron.
    Atom3d* atom = NewAtom(parent, centre, at.GetX(), at.GetY(), at.GetZ());
    // Each element is paired with one corner. Changing the pairing changes which label a centre
    // receives.
    const char* symbols[] = {"H", "F", "Cl", "Br"};
    const Point3d corners[] = {Point3d(1, 1, 1), Point3d(1, -1, -1), Point3d(-1, 1, -1), Point3d(-1, -1, 1)};
    for (int i = 0; i < 4; ++i) {
        // Each bond ends up 0.9 × √3 ≈ 1.56 units long.
        Point3d corner = 0.9 * corners[i];
        // Flipping only the x component turns the arrangement into its mirror image, so a mirrored
        // centre should get the opposite label.
        if (mirror)
            corner = Point3d(-corner.GetX(), corner.GetY(), corner.GetZ());
        Point3d p = at + corner;
        // The substituents are new atoms under parent, each joined to the centre by a single bond.
        // Within this arrangement, only the centre has four neighbours.
        atom->MakeBond(NewAtom(parent, symbols[i], p.GetX(), p.GetY(), p.GetZ()), Bond::Single);
    }
    return atom;
}

int ChiralityCount(const ChiralityMonitor& monitor)
{
    // Reads the count through the property interface as text. std::stoi throws
    // std::invalid_argument if the text is not a number.
    return std::stoi(monitor.GetPropertyAsString("Chiral atoms"));
}

TEST(ChiralityMonitor, LabelsChiralCarbonsOnly)
{
    TreeRoot root;
    auto* molecule = new Molecule(&root);
    // Two mirror-image carbon centres should be labelled. The nitrogen centre and the carbon with
    // one bond should not.
    Atom3d* left = NewCentre(*molecule, "C", false);
    Atom3d* right = NewCentre(*molecule, "C", true, Point3d(10, 0, 0));
    // Four different substituents on a nitrogen: never looked at.
    NewCentre(*molecule, "N", false, Point3d(20, 0, 0));
    // Fewer than four neighbours and more than one hydrogen: skipped.
    Atom3d* methylene = NewAtom(*molecule, "C", 30, 0, 0);
    methylene->MakeBond(NewAtom(*molecule, "F", 31, 0, 0), Bond::Single);
    // This monitor watches the molecule directly, not the root.
    auto* monitor = new ChiralityMonitor(molecule);
    EXPECT_TRUE(monitor->IsTreeMonitor());
    // Counted before any drawing.
    EXPECT_EQ(ChiralityCount(*monitor), 2);

    DisplayList3D list;
    // Display adds one 3D text per labelled atom. The checks below expect them in creation order,
    // left first.
    monitor->Display(list);
    ASSERT_EQ(list.GetNumText3D(), 2);
    const std::string first = list.GetText3D(0).GetText();
    const std::string second = list.GetText3D(1).GetText();
    EXPECT_TRUE(first == "R" || first == "S") << first;
    EXPECT_TRUE(second == "R" || second == "S") << second;
    // Mirror images must get opposite labels, one R and one S.
    EXPECT_NE(first, second) << "mirror images";
    const Text3DPrimitive& label = list.GetText3D(0);
    // The label sits at the atom's own position. Its z offset is the distance from the atom to its
    // annotation point, compared in float with EXPECT_FLOAT_EQ's tolerance.
    EXPECT_EQ(label.GetPosition(), left->GetXYZ());
    EXPECT_FLOAT_EQ(static_cast<float>(label.GetZOffset()),
                    static_cast<float>(Distance(left->GetXYZ(), left->GetAnnotationXYZ())));
    EXPECT_EQ(label.GetColor(), Color::Green());
    EXPECT_EQ(label.GetSize(), 12);
    // The text carries the monitor's OID, not the atom's.
    EXPECT_EQ(label.GetID(), monitor->GetOID());
    EXPECT_EQ(list.GetText3D(1).GetPosition(), right->GetXYZ());

    // Hidden atoms are neither drawn nor counted.
    right->SetInvisible(false);
    // The count drops from 2 to 1 without another Display call.
    EXPECT_EQ(ChiralityCount(*monitor), 1);
}

TEST(ChiralityMonitor, ADeletedChiralAtomLeavesTheSetBeforeTheNextDrawing)
{
    TreeRoot root;
    auto* molecule = new Molecule(&root);
    NewCentre(*molecule, "C", false);
    Atom3d* doomed = NewCentre(*molecule, "C", true, Point3d(10, 0, 0));
    // This monitor watches the root, two levels above the atoms.
    auto* monitor = new ChiralityMonitor(&root);
    DisplayList3D before;
    monitor->Display(before);
    EXPECT_EQ(before.GetNumText3D(), 2);
    // Under ASan, a freed atom read by the drawing fails here.
    delete doomed;
    DisplayList3D after;
    monitor->Display(after);
    // The deleted centre is gone from the set, so only one label is drawn and counted.
    EXPECT_EQ(after.GetNumText3D(), 1);
    EXPECT_EQ(ChiralityCount(*monitor), 1);
    // A whole molecule deleted: the monitor stays under the root.
    delete molecule;
    EXPECT_EQ(ChiralityCount(*monitor), 0);
    // The monitor is the root's only child left; deleting the molecule did not take the monitor
    // with it.
    EXPECT_EQ(root.GetNumChildren(), 1);
}

TEST(ChiralityMonitor, ChangesBelowTheParentAreSeen)
{
    TreeRoot root;
    auto* molecule = new Molecule(&root);
    Atom3d* centre = NewCentre(*molecule, "C", false);
    auto* monitor = new ChiralityMonitor(&root);
    EXPECT_EQ(ChiralityCount(*monitor), 1);
    // As nitrogen the atom stops counting, because only carbons are labelled. Setting it back to
    // carbon restores the count.
    centre->SetElement(std::string("N"));
    EXPECT_EQ(ChiralityCount(*monitor), 0);
    centre->SetElement(std::string("C"));
    EXPECT_EQ(ChiralityCount(*monitor), 1);
    // A molecule created after the monitor is still picked up under the watched root, which brings
    // the count to 2.
    NewCentre(*new Molecule(&root), "C", true, Point3d(10, 0, 0));
    EXPECT_EQ(ChiralityCount(*monitor), 2);
}

TEST(ChiralityMonitor, PropertiesStoredFormsAndNames)
{
    // The root here is a plain Object, not a TreeRoot.
    Object root;
    NewCentre(*new Molecule(&root), "C", false);
    auto* monitor = new ChiralityMonitor(&root);
    ObjectProperty::Array properties;
    monitor->GetProperties(properties);
    ASSERT_FALSE(properties.empty());
    // The count is the last property, and it is read only.
    EXPECT_EQ(properties.back().GetName(), "Chiral atoms");
    EXPECT_FALSE(properties.back().IsWritable());
    // Property names are matched in any case.
    EXPECT_EQ(monitor->GetPropertyAsObjectProperty("CHIRAL ATOMS").GetStringValue(), "1");
    // Writing a read-only property reports failure.
    EXPECT_FALSE(monitor->SetPropertyFromString("Chiral atoms", "3"));

    StoredFormsTest::ReadBack read(root);
    // ReadBack gives one copy of the root for each stored form. Each copy has the molecule at
    // child 0 and the monitor at child 1.
    ASSERT_EQ(read.Roots().size(), 2u);
    for (Object* copy : read.Roots()) {
        ASSERT_EQ(copy->GetNumChildren(), 2);
        auto* readMonitor = static_cast<ChiralityMonitor*>(copy->GetChild(1));
        ASSERT_TRUE(readMonitor->IsA(ChiralityMonitor::classType));
        EXPECT_TRUE(readMonitor->IsTreeMonitor());
        EXPECT_EQ(ChiralityCount(*readMonitor), 1);
        delete copy->GetChild(0);
        // The monitor that was read back still follows its tree: deleting the copied molecule
        // brings its count to 0.
        EXPECT_EQ(ChiralityCount(*readMonitor), 0);
    }
    const KeyedTest::Bytes bytes = KeyedTest::WriteKeyed(root);
    // The keyed bytes must contain this text somewhere; Find returns npos if it is absent.
    EXPECT_NE(KeyedTest::Find(bytes, KeyedTest::Text("ChiralityMonitor Tree Monitor")), std::string::npos);
}

} // namespace
} // namespace Orlun_MolecularDataModel
