// Distance monitors: the measure, its label and picture, its property, and
// setting a distance, which moves one side.

#include "AtomTestSupport.h"

#include "core/DisplayList3D.h"
#include "core/Random.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/DistanceMonitor.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;

// Two free points are moved to 200 random pairs of positions, and the measure must follow each
// SetXYZ with no other call between.
TEST(DistanceMonitor, MeasuresRandomPoints)
{
    // The fixed seed gives the same 200 pairs on every run. Coordinates lie in [-20, 20], so
    // distances reach about 69, the diagonal 40·√3.
    RandomInteger generator(42);
    UniformRandomSequence coordinate(generator, -20.0, 20.0);
    TreeRoot root;
    auto* a = new Geometric(&root);
    auto* b = new Geometric(&root);
    auto* monitor = new DistanceMonitor(&root, a, b);
    for (int i = 0; i < 200; ++i) {
        const Point3d p = Point3d::Random(coordinate);
        const Point3d q = Point3d::Random(coordinate);
        a->SetXYZ(p);
        b->SetXYZ(q);
        const double dx = p.GetX() - q.GetX();
        const double dy = p.GetY() - q.GetY();
        const double dz = p.GetZ() - q.GetZ();
        // The expected value is the plain Euclidean formula, within 1e-4.
        EXPECT_NEAR(monitor->GetDistance(), std::sqrt(dx * dx + dy * dy + dz * dz), 1e-4);
    }
}

TEST(DistanceMonitor, TheLabelSitsBesideTheMidPoint)
{
    TreeRoot root;
    // The chain's two atoms stand 1.5 apart on the x axis, the second at (1.5, 0, 0), as a later
    // test also expects; hence the two-decimal label "1.50".
    std::vector<Atom3d*> atoms = NewChain(root, 2);
    auto* monitor = new DistanceMonitor(&root, atoms[0], atoms[1]);
    EXPECT_EQ(monitor->GetAnnotation(), "1.50");
    // Worked: the midpoint is (0.75, 0, 0) and the unit vector from the second atom to the first
    // is (-1, 0, 0). The anchor is therefore (0.55, 0, 0) and the label sits at (0.60, 0, 0).
    const Point3d anchor = MidPoint(atoms[0]->GetXYZ(), atoms[1]->GetXYZ()) +
                           0.2 * (atoms[0]->GetXYZ() - atoms[1]->GetXYZ()).Normal();
    EXPECT_TRUE(monitor->GetXYZ().Compare(anchor, 1e-6));
    EXPECT_NEAR(Distance(monitor->GetXYZ(), Point3d(0.75, 0, 0)), 0.2, 1e-6);
    EXPECT_TRUE(monitor->GetAnnotationXYZ().Compare(anchor + Point3d(0.05, 0, 0), 1e-6));

    DisplayList3D list;
    monitor->Display(list);
    ASSERT_EQ(list.GetNumLines(), 1);
    // The line runs from the second item to the first, and carries the monitor's identifier as its
    // own.
    EXPECT_EQ(list.GetLine(0).GetEnd1(), atoms[1]->GetXYZ());
    EXPECT_EQ(list.GetLine(0).GetEnd2(), atoms[0]->GetXYZ());
    EXPECT_EQ(list.GetLine(0).GetID(), monitor->GetOID());
    ASSERT_EQ(list.GetNumText3D(), 1);
    EXPECT_STREQ(list.GetText3D(0).GetText(), "1.50");
    EXPECT_EQ(list.GetText3D(0).GetColor(), Color::Green());

    // After this call the label is expected in the selection colour instead of green.
    monitor->Select(false);
    DisplayList3D selected;
    monitor->Display(selected);
    EXPECT_EQ(selected.GetText3D(0).GetColor(), Color::Selected());

    // With this call on one end, the monitor is expected to draw neither line nor label.
    atoms[1]->SetInvisible(false);
    DisplayList3D hidden;
    monitor->Display(hidden);
    EXPECT_EQ(hidden.GetNumLines() + hidden.GetNumText3D(), 0);
}

TEST(DistanceMonitor, CreatedFromASelectionOfTwo)
{
    TreeRoot root;
    std::vector<Atom3d*> atoms = NewChain(root, 3);
    OrdCollection bond;
    bond.Add(atoms[1]->FindBond(atoms[2]));
    EXPECT_TRUE(DistanceMonitor::CanCreate(bond));
    // One bond counts as two items, its two atoms, and the first of them is atoms[1].
    auto* monitor = new DistanceMonitor(&root, bond);
    ASSERT_EQ(monitor->GetNumItemsMonitoring(), 2);
    EXPECT_EQ(monitor->GetItem(0), atoms[1]);
    OrdCollection three;
    for (Atom3d* atom : atoms)
        three.Add(atom);
    // CanCreate refuses three atoms. Given four items, the constructor still makes a monitor, but
    // it monitors nothing.
    EXPECT_FALSE(DistanceMonitor::CanCreate(three));
    OrdCollection four = three;
    four.Add(NewAtom(root, "O", 0, 2, 0));
    EXPECT_EQ((new DistanceMonitor(&root, four))->GetNumItemsMonitoring(), 0);
}

TEST(DistanceMonitor, SettingTheDistanceMovesOneSide)
{
    // Which of the two sides moves, by the kind of link between the items.
    enum Link { TwoMolecules, Ring, FreePoints, OneBond, Coincident };
    // Each row gives the kind of link, whether setting 4.0 is taken, and how many objects of each
    // side are expected to move.
    const struct {
        Link link;
        bool taken;
        int firstMoved;  // objects of the first side that move
        int secondMoved; // objects of the second side that move
    } rows[] = {
        {TwoMolecules, true, 0, 3}, {Ring, true, 1, 0}, {FreePoints, true, 1, 0},
        {OneBond, true, 0, 2},      {Coincident, false, 0, 0},
    };
    for (const auto& row : rows) {
        TreeRoot root;
        auto* first = new Molecule(&root);
        auto* second = new Molecule(&root);
        std::vector<Geometric*> side1;
        std::vector<Geometric*> side2;
        Geometric* item0 = nullptr;
        Geometric* item1 = nullptr;
        switch (row.link) {
        // These are two separate molecules, the second shifted 5 along y, and the whole second
        // molecule (3 atoms) is expected to move.
        case TwoMolecules: {
            std::vector<Atom3d*> a = NewChain(*first, 3);
            std::vector<Atom3d*> b = NewChain(*second, 3);
            for (Atom3d* atom : b)
                atom->SetXYZ(atom->GetXYZ() + Point3d(0, 5, 0));
            side1.assign(a.begin(), a.end());
            side2.assign(b.begin(), b.end());
            item0 = a[2];
            item1 = b[0];
            break;
        }
        // The five chain atoms are closed into a ring by a bond from the last to the first, so no
        // single bond separates item0 from item1. The row expects just one object of the first
        // side to move.
        case Ring: {
            std::vector<Atom3d*> ring = NewChain(*first, 5);
            ring[4]->SetXYZ(Point3d(1, 1, 0));
            ring[4]->MakeBond(ring[0], Bond::Single);
            side1 = {ring[0], ring[1], ring[4]};
            side2 = {ring[2], ring[3]};
            item0 = ring[0];
            item1 = ring[2];
            break;
        }
        // Two lone points sit in different molecules, and the first is expected to move. For
        // Coincident, item1 is put at the origin, and the row expects the set to be refused with
        // nothing moved.
        case FreePoints:
        case Coincident: {
            item0 = new Geometric(first);
            item1 = new Geometric(second);
            item1->SetXYZ(row.link == Coincident ? Point3d(0, 0, 0) : Point3d(0, 0, 2));
            side1 = {item0};
            side2 = {item1};
            break;
        }
        // Only the bond between chain[1] and chain[2] separates the items, so the side of item1
        // (chain[2] and chain[3]) is expected to move.
        case OneBond: {
            std::vector<Atom3d*> chain = NewChain(*first, 4);
            side1 = {chain[0], chain[1]};
            side2 = {chain[2], chain[3]};
            item0 = chain[1];
            item1 = chain[2];
            break;
        }
        }
        auto* monitor = new DistanceMonitor(&root, item0, item1);
        std::vector<Point3d> before1;
        std::vector<Point3d> before2;
        for (Geometric* g : side1)
            before1.push_back(g->GetXYZ());
        for (Geometric* g : side2)
            before2.push_back(g->GetXYZ());
        // The bool result says whether the text was taken; when it was, the side has already
        // moved.
        EXPECT_EQ(monitor->SetPropertyFromString("Distance", "4.0"), row.taken) << "row " << row.link;
        int moved1 = 0;
        int moved2 = 0;
        // Moves are counted by exact inequality of positions, so any shift, however small, counts
        // as a move.
        for (size_t i = 0; i < side1.size(); ++i)
            moved1 += side1[i]->GetXYZ() != before1[i];
        for (size_t i = 0; i < side2.size(); ++i)
            moved2 += side2[i]->GetXYZ() != before2[i];
        EXPECT_EQ(moved1, row.firstMoved) << "row " << row.link;
        EXPECT_EQ(moved2, row.secondMoved) << "row " << row.link;
        if (row.taken) {
            EXPECT_NEAR(monitor->GetDistance(), 4.0, 1e-5) << "row " << row.link;
        }
    }
}

TEST(DistanceMonitor, TheDistancePropertyRefusesWhatCannotBeMeasured)
{
    TreeRoot root;
    std::vector<Atom3d*> atoms = NewChain(root, 2);
    auto* monitor = new DistanceMonitor(&root, atoms[0], atoms[1]);
    // Zero, negative, too large, empty, non-numeric and NaN texts are all refused, as is an empty
    // property name. The second atom must stay at its place.
    for (const char* text : {"0", "-1", "200000", "", "abc", "nan"})
        EXPECT_FALSE(monitor->SetPropertyFromString("Distance", text)) << text;
    EXPECT_FALSE(monitor->SetPropertyFromString("", "2"));
    EXPECT_EQ(atoms[1]->GetXYZ(), Point3d(1.5, 0, 0));
    // The name matches in any case. 100000 is within range, while 200000 was not.
    EXPECT_TRUE(monitor->SetPropertyFromString("distance", "100000"));
    // X is a second name, besides Distance, whose write the monitor takes.
    EXPECT_TRUE(monitor->SetPropertyFromString("X", "1"));
}

TEST(DistanceMonitor, PropertiesIgnoreTheLocale)
{
    TreeRoot root;
    std::vector<Atom3d*> atoms = NewChain(root, 2);
    auto* monitor = new DistanceMonitor(&root, atoms[0], atoms[1]);
    // The old locale name is copied into a string because the next setlocale call may overwrite
    // the buffer it points to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // This locale writes the decimal separator as a comma, so a parse or print of 2.25 that
    // followed the locale would go wrong.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "the test locale de_DE.UTF-8 is missing; the set-up script generates it";
    // Every call under test runs before the locale is restored, so an assertion that returns early
    // below cannot leave the process in the German locale.
    const bool taken = monitor->SetPropertyFromString("Distance", "2.25");
    const std::string text = monitor->GetPropertyAsString("Distance");
    ObjectProperty::Array properties;
    monitor->GetProperties(properties);
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_TRUE(taken);
    EXPECT_EQ(text, "2.25");
    ASSERT_FALSE(properties.empty());
    // Distance is expected as the last property listed, plain and writable.
    const ObjectProperty& distance = properties.back();
    EXPECT_EQ(distance.GetName(), "Distance");
    EXPECT_EQ(distance.GetStringValue(), "2.25");
    EXPECT_TRUE(distance.IsWritable());
    EXPECT_EQ(distance.GetPropertyType(), ObjectProperty::PlainProperty);
    // Lookup by name ignores case and answers with the canonical spelling.
    EXPECT_EQ(monitor->GetPropertyAsObjectProperty("DISTANCE").GetName(), "Distance");
}

} // namespace
} // namespace Orlun_MolecularDataModel
