// Bump monitors: the clashes found against an all-pairs loop on real
// structures, the rules case by case, the drawing, the property, and the
// monitor's life as atoms come and go.

#include "AtomTestSupport.h"
#include "ContactTestSupport.h"
#include "KeyedArchiveSupport.h"
#include "StoredFormsSupport.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/BumpMonitor.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;
using namespace ContactTest;

// Draws the monitor into a fresh display list and returns the ends of its dashed lines as
// DashedLines reports them; elsewhere in the file that output is compared with a sorted list.
std::vector<Ends> Drawn(BumpMonitor& monitor)
{
    DisplayList3D list;
    monitor.Display(list);
    return DashedLines(list);
}

int Bumps(const BumpMonitor& monitor)
{
    // The property is a decimal string, and std::stoi throws if it is not a number. Each clashing
    // pair shows up twice, once from each atom, so one pair counts 2.
    return std::stoi(monitor.GetPropertyAsString("Bumps"));
}

TEST(BumpMonitor, AProteinAndItsInhibitorAgreeWithAllPairs)
{
    TreeRoot root;
    auto* protein = new Molecule(&root);
    PdbChains::ReadFile(dataDir + "1hpv.pdb", *protein);
    Molecule* inhibitor = ReadLigands(dataDir + "1hpv.pdb", root);
    ASSERT_GT(AtomsBelow(*inhibitor).size(), 30u);
    auto* monitor = new BumpMonitor(&root);

    // The monitor covers the whole tree, so its lines must equal the brute-force all-pairs result
    // on the structure as read.
    const std::vector<Ends> asRead = AllPairsBumps(AtomsBelow(root));
    EXPECT_EQ(Drawn(*monitor), asRead);
    EXPECT_EQ(Bumps(*monitor), static_cast<int>(asRead.size()));

    // One angstrom into the protein: towards its centre.
    Point3d proteinCentre;
    const std::vector<Atom3d*> proteinAtoms = AtomsBelow(*protein);
    for (const Atom3d* atom : proteinAtoms)
        proteinCentre += atom->GetXYZ() / static_cast<double>(proteinAtoms.size());
    const std::vector<Atom3d*> ligandAtoms = AtomsBelow(*inhibitor);
    // This is a unit vector from the first ligand atom towards that centre, so every ligand atom
    // moves 1 Å. The monitor is not rebuilt, so it must notice the moves itself.
    const Point3d shift = (proteinCentre - ligandAtoms.front()->GetXYZ()).Normal();
    for (Atom3d* atom : ligandAtoms)
        atom->SetXYZ(atom->GetXYZ() + shift);
    const std::vector<Ends> moved = AllPairsBumps(AtomsBelow(root));
    EXPECT_GT(moved.size(), asRead.size());
    EXPECT_EQ(Drawn(*monitor), moved);
}

// One pair of atoms, with what makes it bump or not.
TEST(BumpMonitor, TheRulesPairByPair)
{
    enum Setting { Plain, BothHidden, OneHidden, Deleted };
    const struct {
        const char* what;
        const char* a;
        const char* b;
        double distance;
        Setting setting;
        int bumps;
    } rows[] = {
        // Krypton needs no hydrogens: radius 1.9, bumps within 3.179.
        {"within the radii", "Kr", "Kr", 3.1, Plain, 2},
        {"beyond the radii", "Kr", "Kr", 3.3, Plain, 0},
        // Oxygen with a charge of -2 needs none (1.35, within 2.259); without
        // it, it lacks two and counts 1.08 times larger (within 2.440).
        {"complete", "O2-", "O2-", 2.35, Plain, 0},
        {"missing hydrogens", "O", "O", 2.35, Plain, 2},
        // Caesium lacks one: 3.251 each, bumping within 5.44.
        {"two large atoms", "Cs", "Cs", 4.5, Plain, 2},
        {"both hidden", "Kr", "Kr", 3.1, BothHidden, 0},
        {"one hidden", "Kr", "Kr", 3.1, OneHidden, 2},
        {"one deleted", "Kr", "Kr", 3.1, Deleted, 0},
    };
    for (const auto& row : rows) {
        // Each row is run at the origin and again 3000 Å out along x.
        for (const double offset : {0.0, 3000.0}) {
            SCOPED_TRACE(std::string(row.what) + (offset > 0 ? " far out" : ""));
            TreeRoot root;
            // Far from the pair, on the other side of the origin.
            NewAtom(*new Molecule(&root), "Ne", -offset - 20.0, 0, 0);
            auto* first = new Molecule(&root);
            auto* second = new Molecule(&root);
            // The "O2-" rows use oxygen atoms given a formal charge of -2.
            const bool charged = std::string(row.a) == "O2-";
            Atom3d* a = NewAtom(*first, charged ? "O" : row.a, offset, 0, 0);
            Atom3d* b = NewAtom(*second, charged ? "O" : row.b, offset + row.distance, 0, 0);
            if (charged) {
                a->SetFormalCharge(-2, 1);
                b->SetFormalCharge(-2, 1);
            }
            if (row.setting == BothHidden || row.setting == OneHidden)
                a->SetInvisible(false);
            if (row.setting == BothHidden)
                b->SetInvisible(false);
            auto* monitor = new BumpMonitor(&root);
            // The monitor first sees the pair clash; deleting the molecule holding b must then
            // bring the count to 0 without a new monitor.
            if (row.setting == Deleted) {
                EXPECT_EQ(Bumps(*monitor), 2);
                delete second;
            }
            EXPECT_EQ(Bumps(*monitor), row.bumps);
            EXPECT_EQ(static_cast<int>(Drawn(*monitor).size()), row.bumps);
        }
    }
}

TEST(BumpMonitor, HydrogenBondPartnersNeverBump)
{
    for (const char* partner : {"N", "C"}) {
        SCOPED_TRACE(partner);
        TreeRoot root;
        auto* first = new Molecule(&root);
        Atom3d* oxygen = NewAtom(*first, "O", 0, 0, 0);
        // The oxygen is bonded to a carbon, and its partner sits 2.0 Å away on the other side.
        oxygen->MakeBond(NewAtom(*first, "C", -1.4, 0, 0), Bond::Single);
        auto* second = new Molecule(&root);
        // A lone nitrogen lacks its hydrogens: a donor; a carbon is none.
        NewAtom(*second, partner, 2.0, 0, 0);
        auto* monitor = new BumpMonitor(&root);
        EXPECT_EQ(Bumps(*monitor), std::string(partner) == "N" ? 0 : 2);
    }
}

TEST(BumpMonitor, FourBondsApartNeverBumpFiveCan)
{
    TreeRoot root;
    std::vector<Atom3d*> chain = NewChain(root, 6);
    // Far apart along the chain, but its ends close to its first atom.
    for (size_t i = 1; i < 4; ++i)
        chain[i]->SetXYZ(Point3d(10.0 * static_cast<double>(i), 10, 0));
    chain[4]->SetXYZ(Point3d(2.0, 0, 0));
    chain[5]->SetXYZ(Point3d(0, 2.0, 0));
    auto* monitor = new BumpMonitor(&root);
    DisplayList3D list;
    monitor->Display(list);
    // Only the 0-5 pair is drawn, once from each end; 0-4 is too few bonds apart. The expected
    // ends are sorted to match DashedLines' order.
    const std::vector<Ends> expected = {EndsOf(chain[0]->GetXYZ(), chain[5]->GetXYZ()),
                                        EndsOf(chain[5]->GetXYZ(), chain[0]->GetXYZ())};
    std::vector<Ends> sorted = expected;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(DashedLines(list), sorted);
    ASSERT_EQ(list.GetNumDashedLines(), 2);
    const DashedLinePrimitive& line = list.GetDashedLine(0);
    // Each bump line is magenta, width 1, with 5 dashes starting blank, and carries the monitor's
    // OID as its ID.
    EXPECT_EQ(line.GetColor1(), Color::Magenta());
    EXPECT_EQ(line.GetWidth(), 1);
    EXPECT_EQ(line.GetNumDashes(), 5);
    EXPECT_TRUE(line.GetStartBlank());
    EXPECT_EQ(line.GetID(), monitor->GetOID());
}

TEST(BumpMonitor, ASelectionChecksItsOwnAtoms)
{
    TreeRoot root;
    auto* first = new Molecule(&root);
    auto* second = new Molecule(&root);
    Atom3d* a = NewAtom(*first, "Kr", 0, 0, 0);
    NewAtom(*second, "Kr", 3.0, 0, 0);
    Atom3d* far = NewAtom(*second, "Kr", 50.0, 0, 0);
    OrdCollection selection;
    selection.Add(a);
    selection.Add(far);
    auto* monitor = new BumpMonitor(&root, selection);
    EXPECT_FALSE(monitor->IsTreeMonitor());
    EXPECT_EQ(monitor->GetItem(0), &root);
    // Only the selected atoms are checked, with each other.
    EXPECT_EQ(Bumps(*monitor), 0);
    far->SetXYZ(Point3d(0, 3.0, 0));
    EXPECT_EQ(Bumps(*monitor), 2);
    // An atom made below the parent is not selected.
    NewAtom(*new Molecule(&root), "Kr", 0, 0, 3.0);
    EXPECT_EQ(Bumps(*monitor), 2);
}

TEST(BumpMonitor, TheMonitorStaysWhenAtomsGoAndDrawsNoFreedAtom)
{
    TreeRoot root;
    auto* first = new Molecule(&root);
    auto* second = new Molecule(&root);
    NewAtom(*first, "Kr", 0, 0, 0);
    NewAtom(*second, "Kr", 3.0, 0, 0);
    auto* monitor = new BumpMonitor(&root);
    const uint32_t oid = monitor->GetOID();
    EXPECT_EQ(Drawn(*monitor).size(), 2u);
    delete first;
    // The monitor survives the deletion, draws no line to the freed atom, and still reports 2
    // items.
    ASSERT_NE(Base::GetObject(oid), nullptr);
    EXPECT_TRUE(Drawn(*monitor).empty());
    EXPECT_EQ(monitor->GetNumItemsMonitoring(), 2);
}

TEST(BumpMonitor, ThePropertyIsReadOnlyAndListed)
{
    TreeRoot root;
    NewAtom(*new Molecule(&root), "Kr", 0, 0, 0);
    NewAtom(*new Molecule(&root), "Kr", 3.0, 0, 0);
    auto* monitor = new BumpMonitor(&root);
    ObjectProperty::Array properties;
    monitor->GetProperties(properties);
    ASSERT_FALSE(properties.empty());
    EXPECT_EQ(properties.back().GetName(), "Bumps");
    EXPECT_TRUE(properties.back().IsReadable());
    EXPECT_FALSE(properties.back().IsWritable());
    // Property lookup ignores case: "bumps" and "BUMPS" both find "Bumps". Writing is refused and
    // leaves the value at 2.
    const ObjectProperty byName = monitor->GetPropertyAsObjectProperty("bumps");
    EXPECT_EQ(byName.GetName(), "Bumps");
    EXPECT_EQ(byName.GetStringValue(), "2");
    EXPECT_FALSE(monitor->SetPropertyFromString("Bumps", "5"));
    EXPECT_EQ(monitor->GetPropertyAsString("BUMPS"), "2");
}

TEST(BumpMonitor, BothStoredFormsKeepTheModeAndFindTheBumpsAgain)
{
    Object root;
    auto* first = new Molecule(&root);
    auto* second = new Molecule(&root);
    Atom3d* a = NewAtom(*first, "Kr", 0, 0, 0);
    NewAtom(*second, "Kr", 3.0, 0, 0);
    new BumpMonitor(&root);
    OrdCollection selection;
    selection.Add(a);
    new BumpMonitor(&root, selection);

    StoredFormsTest::ReadBack read(root);
    // ReadBack yields one root per stored form. Each holds the two molecules, then the tree
    // monitor and then the selection monitor.
    ASSERT_EQ(read.Roots().size(), 2u);
    for (Object* copy : read.Roots()) {
        ASSERT_EQ(copy->GetNumChildren(), 4);
        auto* tree = static_cast<BumpMonitor*>(copy->GetChild(2));
        auto* chosen = static_cast<BumpMonitor*>(copy->GetChild(3));
        ASSERT_TRUE(tree->IsA(BumpMonitor::classType));
        ASSERT_TRUE(chosen->IsA(BumpMonitor::classType));
        EXPECT_TRUE(tree->IsTreeMonitor());
        EXPECT_FALSE(chosen->IsTreeMonitor());
        EXPECT_EQ(tree->GetColor(), Color::Magenta());
        EXPECT_EQ(Bumps(*tree), 2);
        // The selection monitor checks only a, so it counts 0.
        EXPECT_EQ(Bumps(*chosen), 0);
        // The read items are watched: a move is seen, a deletion keeps the monitors.
        static_cast<Geometric*>(copy->GetChild(1)->GetChild(0))->SetXYZ(Point3d(10, 0, 0));
        EXPECT_EQ(Bumps(*tree), 0);
        delete copy->GetChild(0);
        EXPECT_EQ(copy->GetNumChildren(), 3);
        EXPECT_EQ(Bumps(*tree), 0);
    }
    const KeyedTest::Bytes bytes = KeyedTest::WriteKeyed(root);
    // The keyed output stores the tree-monitor mode under this key text.
    EXPECT_NE(KeyedTest::Find(bytes, KeyedTest::Text("BumpMonitor Tree Monitor")), std::string::npos);
}

TEST(BumpMonitor, ACopyOfTheDocumentFindsItsOwnBumps)
{
    TreeRoot root;
    auto* molecule = new Molecule(&root);
    NewAtom(*molecule, "Kr", 0, 0, 0);
    NewAtom(*molecule, "Kr", 3.0, 0, 0);
    auto* monitor = new BumpMonitor(molecule);
    EXPECT_EQ(Bumps(*monitor), 2);
    std::unique_ptr<TreeNode> copy(molecule->TreeCopy());
    ASSERT_EQ(copy->GetNumChildren(), 3);
    auto* copied = static_cast<BumpMonitor*>(copy->GetChild(2));
    EXPECT_TRUE(copied->IsTreeMonitor());
    // The copied monitor watches the copy, not the original molecule, so moving a copied atom
    // changes only its count.
    EXPECT_EQ(copied->GetItem(0), copy.get());
    EXPECT_EQ(Bumps(*copied), 2);
    static_cast<Geometric*>(copy->GetChild(0))->SetXYZ(Point3d(-10, 0, 0));
    EXPECT_EQ(Bumps(*copied), 0);
    EXPECT_EQ(Bumps(*monitor), 2);
}

} // namespace
} // namespace Orlun_MolecularDataModel
