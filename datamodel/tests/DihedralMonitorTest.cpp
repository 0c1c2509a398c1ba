// Dihedral, torsion and rotatable-bond monitors: the signed measure, the
// conversion of a selection into a chain of four, the measured bond and the
// pictures.

#include "AtomTestSupport.h"

#include "core/DisplayList3D.h"
#include "core/Matrix3x3.h"
#include "core/Random.h"
#include "datamodel/monitors/RotatableBondMonitor.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;

// Inherits the constructors unchanged and makes the protected GetEndPoint1 public, so the
// rotatable-bond test can check that the arrow's cone tip sits exactly on the first end point.
struct OpenRotatable : RotatableBondMonitor {
    using RotatableBondMonitor::RotatableBondMonitor;
    using DihedralMonitor::GetEndPoint1;
};

// Makes protected helpers of DihedralMonitor public for direct checks; ReorderObjects is called
// through the class with no instance, and ExtractParent is given a plain collection of items.
struct OpenDihedral : DihedralMonitor {
    using DihedralMonitor::DihedralMonitor;
    using DihedralMonitor::ExtractParent;
    using DihedralMonitor::GetEndPoint1;
    using DihedralMonitor::GetEndPoint2;
    using DihedralMonitor::ReorderObjects;
};

// The signed dihedral in closed form.
double ClosedForm(const Point3d& p0, const Point3d& p1, const Point3d& p2, const Point3d& p3)
{
    // b1, b2 and b3 are the three successive vectors along the chain p0 to p3, with b2 being the
    // central axis the dihedral turns about.
    const Point3d b1 = p1 - p0;
    const Point3d b2 = p2 - p1;
    const Point3d b3 = p3 - p2;
    // n1 is b1 × b2, the normal of the plane p0 p1 p2, and n2 is b2 × b3, the normal of the plane
    // p1 p2 p3, both written out in components.
    const Point3d n1(b1.GetY() * b2.GetZ() - b1.GetZ() * b2.GetY(), b1.GetZ() * b2.GetX() - b1.GetX() * b2.GetZ(),
                     b1.GetX() * b2.GetY() - b1.GetY() * b2.GetX());
    const Point3d n2(b2.GetY() * b3.GetZ() - b2.GetZ() * b3.GetY(), b2.GetZ() * b3.GetX() - b2.GetX() * b3.GetZ(),
                     b2.GetX() * b3.GetY() - b2.GetY() * b3.GetX());
    // atan2 of |b2|(b1·n2) against n1·n2 gives a signed angle in (-180, 180], positive for a
    // right-handed turn about b2. For FourPoints(θ), n1 = (0, 1.8, 0) and n2 = (-1.95 sin θ, 1.95
    // cos θ, 0), so this gives atan2(3.51 sin θ, 3.51 cos θ) = θ.
    return std::atan2(b2.Length() * b1.Dot(n2), n1.Dot(n2)) * 180.0 / M_PI;
}

// A free point, drawn (a plain Geometric has no display style).
Geometric* NewDihedralPoint(Object& parent)
{
    auto* point = new Geometric(&parent);
    point->SetDisplayStyle(1);
    return point;
}

// Four free points at a dihedral of degrees about the z axis.
struct FourPoints {
    TreeRoot root;
    // Members are built in declaration order, so root already exists when the four points are
    // parented to it.
    Geometric* g[4] = {NewDihedralPoint(root), NewDihedralPoint(root), NewDihedralPoint(root), NewDihedralPoint(root)};

    explicit FourPoints(double degrees)
    {
        const double r = degrees * M_PI / 180.0;
        g[0]->SetXYZ(Point3d(1.2, 0, -0.5));
        g[1]->SetXYZ(Point3d(0, 0, 0));
        g[2]->SetXYZ(Point3d(0, 0, 1.5));
        // Only g3 depends on the angle: it sits at radius 1.3 about the z axis, turned by r. Its
        // height does not change n2, so the dihedral is exactly the requested degrees.
        g[3]->SetXYZ(Point3d(1.3 * std::cos(r), 1.3 * std::sin(r), 2.0));
    }
};

TEST(DihedralMonitor, MeasuresRandomPointsWithItsSign)
{
    // A fixed seed makes all 300 random draws repeat from run to run, so a failing draw index can
    // be reproduced.
    RandomInteger generator(11);
    UniformRandomSequence coordinate(generator, -5.0, 5.0);
    TreeRoot root;
    Geometric* points[4] = {NewDihedralPoint(root), NewDihedralPoint(root), NewDihedralPoint(root), NewDihedralPoint(root)};
    // The monitor is built once and the points are moved under it afterwards, so each GetAngle
    // must read the current positions rather than values stored at construction.
    auto* monitor = new OpenDihedral(&root, points[0], points[1], points[2], points[3]);
    for (int i = 0; i < 300; ++i) {
        for (Geometric* point : points)
            point->SetXYZ(Point3d::Random(coordinate));
        const Point3d p[4] = {points[0]->GetXYZ(), points[1]->GetXYZ(), points[2]->GetXYZ(), points[3]->GetXYZ()};
        const double expected = ClosedForm(p[0], p[1], p[2], p[3]);
        // The monitor must match the closed form to within a thousandth of a degree, sign
        // included.
        ASSERT_NEAR(monitor->GetAngle(), expected, 1e-3) << "draw " << i;

        // The arc turns the first end point onto the second about its axis.
        DisplayList3D list;
        monitor->Display(list);
        ASSERT_EQ(list.GetNumArcs(), 1);
        const ArcPrimitive& arc = list.GetArc(0);
        // The arc stores only the magnitude of the angle; the sign is carried by the direction of
        // its normal, as ArcSegmentsAndAxis checks.
        EXPECT_NEAR(arc.GetAngle(), std::fabs(expected), 1e-3);
        Matrix3x3 turn;
        turn.SetRotation(arc.GetNormal(), arc.GetAngle());
        const Point3d m = arc.GetCenter();
        // Turning the arc's start about its normal by its angle should land along the direction
        // from the centre to the second end point.
        const Point3d end = turn.Rotate(arc.GetStart() - m);
        const Point3d second = monitor->GetEndPoint2() - m;
        // Draws are skipped when either vector is shorter than 1e-3 or the angle is within half a
        // degree of 0 or 180, where the direction comparison is poorly conditioned.
        if (end.Length() > 1e-3 && second.Length() > 1e-3 && std::fabs(expected) > 0.5 &&
            std::fabs(expected) < 179.5) {
            EXPECT_NEAR(Normalize(end).Dot(Normalize(second)), 1.0, 1e-3) << "draw " << i;
        }
    }
}

TEST(DihedralMonitor, TheAngleTextIsRecalculatedWhenRead)
{
    FourPoints scene(-60);
    auto* monitor = new TorsionMonitor(&scene.root, scene.g[0], scene.g[1], scene.g[2], scene.g[3]);
    // Property names are matched without regard to case ("angle", "Angle", "ANGLE"), and the value
    // is formatted with one decimal.
    EXPECT_EQ(monitor->GetPropertyAsString("angle"), "-60.0");
    EXPECT_EQ(monitor->GetAnnotation(), "-60.0");
    // Moving g3 to (0, -1.3, 2.0) is the FourPoints position for -90 degrees (cos = 0, sin = -1).
    scene.g[3]->SetXYZ(Point3d(0, -1.3, 2.0));
    // No drawing in between: a script reads the moved value.
    EXPECT_EQ(monitor->GetPropertyAsString("Angle"), "-90.0");
    // Angle is read-only: setting it fails, and its descriptor reports it as not writable, under
    // the canonical name "Angle".
    EXPECT_FALSE(monitor->SetPropertyFromString("Angle", "10"));
    const ObjectProperty angle = monitor->GetPropertyAsObjectProperty("ANGLE");
    EXPECT_EQ(angle.GetName(), "Angle");
    EXPECT_FALSE(angle.IsWritable());
    ObjectProperty::Array properties;
    monitor->GetProperties(properties);
    // Angle is the last entry in the property list.
    EXPECT_EQ(properties.back().GetName(), "Angle");
}

TEST(DihedralMonitor, ArcSegmentsAndAxis)
{
    const struct {
        double degrees;
        int segments;
    } rows[] = {{-60.5, 15}, {60.5, 15}, {3, 0}, {179, 44}};
    for (const auto& row : rows) {
        FourPoints scene(row.degrees);
        auto* monitor = new DihedralMonitor(&scene.root, scene.g[0], scene.g[1], scene.g[2], scene.g[3]);
        DisplayList3D list;
        monitor->Display(list);
        ASSERT_EQ(list.GetNumArcs(), 1) << row.degrees;
        EXPECT_EQ(list.GetArc(0).GetNumSegments(), row.segments) << row.degrees;
        EXPECT_NEAR(list.GetArc(0).GetAngle(), std::fabs(row.degrees), 1e-3) << row.degrees;
        // From the third atom towards the second for a negative angle.
        const Point3d axis = row.degrees < 0 ? Point3d(0, 0, -1.5) : Point3d(0, 0, 1.5);
        EXPECT_TRUE(list.GetArc(0).GetNormal().Compare(axis, 1e-5)) << row.degrees;
        EXPECT_EQ(list.GetNumLines(), 4);
        ASSERT_EQ(list.GetNumText3D(), 1);
        // The single label carries the monitor's object ID.
        EXPECT_EQ(list.GetText3D(0).GetID(), monitor->GetOID());
    }
}

TEST(DihedralMonitor, NearlyCollinearAtomsDrawShortSegments)
{
    FourPoints scene(40);
    // So near the bond's line that the bond angle comes out as 180 degrees.
    scene.g[0]->SetXYZ(Point3d(2e-8, 0, -2));
    auto* monitor = new OpenDihedral(&scene.root, scene.g[0], scene.g[1], scene.g[2], scene.g[3]);
    DisplayList3D list;
    monitor->Display(list);
    ASSERT_EQ(list.GetNumLines(), 4);
    // m is the midpoint of g1 (the origin) and g2 (0, 0, 1.5).
    const Point3d m(0, 0, 0.75);
    const double r = Distance(monitor->GetEndPoint1(), m);
    for (int i = 0; i < list.GetNumLines(); ++i) {
        // Every line end must stay within 12r + 1.5 of the bond midpoint, so the near-degenerate
        // geometry must not throw lines far out.
        EXPECT_LE(Distance(list.GetLine(i).GetEnd1(), m), 12 * r + 1.5) << "line " << i;
        EXPECT_LE(Distance(list.GetLine(i).GetEnd2(), m), 12 * r + 1.5) << "line " << i;
    }
}

TEST(DihedralMonitor, HiddenItemsHideTheMonitor)
{
    FourPoints scene(30);
    auto* monitor = new DihedralMonitor(&scene.root, scene.g[0], scene.g[1], scene.g[2], scene.g[3]);
    scene.g[3]->SetInvisible(false);
    DisplayList3D list;
    monitor->Display(list);
    EXPECT_EQ(list.GetNumLines() + list.GetNumArcs() + list.GetNumText3D(), 0);
}

// Four atoms can be strung into twelve distinct paths. The path 0-1-2-3 needs no reordering, so
// the eleven other paths are listed, and the last row checks that with no bonds the given order is
// kept. In every row the expected order runs in the direction that puts g0 first or second.
TEST(DihedralMonitor, TheElevenChainRules)
{
    // Bonds among g0..g3 (pairs of indices) and the chain order they give.
    const struct {
        std::vector<std::pair<int, int>> bonds;
        int order[4];
    } rows[] = {
        {{{0, 1}, {1, 2}, {0, 3}}, {3, 0, 1, 2}}, {{{0, 1}, {1, 3}, {0, 2}}, {2, 0, 1, 3}},
        {{{0, 1}, {1, 3}, {3, 2}}, {0, 1, 3, 2}}, {{{0, 1}, {0, 2}, {2, 3}}, {1, 0, 2, 3}},
        {{{0, 2}, {2, 3}, {3, 1}}, {0, 2, 3, 1}}, {{{0, 3}, {0, 2}, {2, 1}}, {3, 0, 2, 1}},
        {{{0, 2}, {2, 1}, {1, 3}}, {0, 2, 1, 3}}, {{{0, 2}, {0, 3}, {3, 1}}, {2, 0, 3, 1}},
        {{{0, 3}, {3, 1}, {1, 2}}, {0, 3, 1, 2}}, {{{0, 1}, {0, 3}, {3, 2}}, {1, 0, 3, 2}},
        {{{0, 3}, {3, 2}, {2, 1}}, {0, 3, 2, 1}}, {{}, {0, 1, 2, 3}},
    };
    for (size_t r = 0; r < std::size(rows); ++r) {
        TreeRoot root;
        Atom3d* g[4] = {NewAtom(root, "C", 0, 0, 0), NewAtom(root, "C", 1, 0, 0), NewAtom(root, "C", 0, 1, 0),
                        NewAtom(root, "C", 0, 0, 1)};
        for (const auto& [a, b] : rows[r].bonds)
            g[a]->MakeBond(g[b], Bond::Single);
        OrdCollection list;
        // The reordered chain is written into list, and the call reports success.
        ASSERT_TRUE(OpenDihedral::ReorderObjects(g[0], g[1], g[2], g[3], list));
        ASSERT_EQ(list.GetSize(), 4);
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(list.GetAt(i), g[rows[r].order[i]]) << "row " << r << " item " << i;

        // The same from a selection in that shuffled order.
        OrdCollection selection;
        for (Atom3d* atom : g)
            selection.Add(atom);
        // Building from the selection must reach the same order, checked here through the first
        // item.
        auto* monitor = new DihedralMonitor(&root, selection);
        ASSERT_EQ(monitor->GetNumItemsMonitoring(), 4);
        EXPECT_EQ(monitor->GetItem(0), g[rows[r].order[0]]) << "row " << r;
    }
    OrdCollection list;
    TreeRoot root;
    auto* point = new Geometric(&root);
    // A null in the third place makes ReorderObjects fail, even though the other three slots hold
    // the same point.
    EXPECT_FALSE(OpenDihedral::ReorderObjects(point, point, nullptr, point, list));
}

// c0 - c1 - c2 - c3, c1 also bonded to c4, which carries c5 and c6.
struct Branched {
    TreeRoot root;
    std::vector<Atom3d*> c = NewChain(root, 4);
    Atom3d* c4 = NewAtom(root, "C", 1.5, 1.5, 0);
    Atom3d* c5 = NewAtom(root, "C", 1.5, 3, 0);
    Atom3d* c6 = NewAtom(root, "C", 3, 1.5, 0);

    Branched()
    {
        c[1]->MakeBond(c4, Bond::Single);
        c4->MakeBond(c5, Bond::Single);
        c4->MakeBond(c6, Bond::Single);
    }
};

TEST(DihedralMonitor, ALoneBondIsExtendedByItsBusiestNeighbours)
{
    Branched scene;
    Bond* bond = scene.c[1]->FindBond(scene.c[2]);
    // Selecting the bond and selecting its two atoms must give the same monitor.
    for (const bool byAtoms : {false, true}) {
        OrdCollection selection;
        if (byAtoms) {
            selection.Add(scene.c[1]);
            selection.Add(scene.c[2]);
        } else {
            selection.Add(bond);
        }
        ASSERT_TRUE(DihedralMonitor::CanCreate(selection));
        auto* monitor = new TorsionMonitor(&scene.root, selection);
        ASSERT_EQ(monitor->GetNumItemsMonitoring(), 4);
        // c4 is chosen over c0 because it has three bonds to c0's one.
        const Object* expected[4] = {scene.c4, scene.c[1], scene.c[2], scene.c[3]};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(monitor->GetItem(i), expected[i]) << "item " << i;
        EXPECT_EQ(monitor->GetMeasuredBond(), bond);
        OrdCollection items;
        for (int i = 0; i < 4; ++i)
            items.Add(monitor->GetItem(i));
        // ExtractParent finds the tree root shared by all four items.
        EXPECT_EQ(OpenDihedral::ExtractParent(items), &scene.root);
    }
}

TEST(DihedralMonitor, ATerminalAtomOrAThreeRingIsRefused)
{
    Branched scene;
    std::vector<Atom3d*> triangle = NewChain(scene.root, 3);
    triangle[2]->SetXYZ(Point3d(0.75, 1.3, 0));
    triangle[2]->MakeBond(triangle[0], Bond::Single);
    // c3 has no neighbour besides c2, so this bond has no fourth atom to extend to on that side.
    Bond* terminal = scene.c[2]->FindBond(scene.c[3]);
    // In the triangle, both ends of this bond reach only the same third atom, so no chain of four
    // distinct atoms exists.
    Bond* inRing = triangle[0]->FindBond(triangle[1]);
    for (Bond* bond : {terminal, inRing}) {
        OrdCollection selection;
        selection.Add(bond);
        EXPECT_FALSE(DihedralMonitor::CanCreate(selection));
        // The monitor object is still constructed but is left empty.
        auto* monitor = new DihedralMonitor(&scene.root, selection);
        // Nothing measured, drawn or offered to the torsion tool.
        EXPECT_EQ(monitor->GetNumItemsMonitoring(), 0);
        EXPECT_EQ(monitor->GetMeasuredBond(), nullptr);
        EXPECT_EQ(monitor->GetAngle(), 0.0);
        DisplayList3D list;
        monitor->Display(list);
        EXPECT_EQ(list.GetNumLines() + list.GetNumArcs() + list.GetNumText3D(), 0);
    }
    // A missing fourth item likewise leaves the monitor empty, with no measured bond.
    auto* partial = new DihedralMonitor(&scene.root, scene.c[0], scene.c[1], scene.c[2], nullptr);
    EXPECT_EQ(partial->GetNumItemsMonitoring(), 0);
    EXPECT_EQ(partial->GetMeasuredBond(), nullptr);
}

TEST(DihedralMonitor, UnbondedPointsHaveNoMeasuredBond)
{
    FourPoints scene(45);
    auto* monitor = new DihedralMonitor(&scene.root, scene.g[0], scene.g[1], scene.g[2], scene.g[3]);
    EXPECT_EQ(monitor->GetMeasuredBond(), nullptr);
    OrdCollection selection;
    for (Geometric* g : scene.g)
        selection.Add(g);
    // With no bonds among the points, the selection order is kept as given.
    auto* fromSelection = new DihedralMonitor(&scene.root, selection);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(fromSelection->GetItem(i), scene.g[i]);
}

TEST(RotatableBondMonitor, DrawsAnArrowEvenOverHiddenAtoms)
{
    FourPoints scene(-30);
    auto* monitor = new OpenRotatable(&scene.root, scene.g[0], scene.g[1], scene.g[2], scene.g[3]);
    for (Geometric* g : scene.g)
        g->SetInvisible(false);
    DisplayList3D list;
    monitor->Display(list);
    ASSERT_EQ(list.GetNumArcs(), 1);
    // The arc is a fixed 220 degrees in 55 segments, not the measured -30; only the normal's
    // direction follows the sign, pointing down the axis as for a negative dihedral.
    EXPECT_EQ(list.GetArc(0).GetAngle(), 220.0);
    EXPECT_EQ(list.GetArc(0).GetNumSegments(), 55);
    EXPECT_TRUE(list.GetArc(0).GetNormal().Compare(Point3d(0, 0, -1.5), 1e-5));
    ASSERT_EQ(list.GetNumCones(), 1);
    const Point3d end1 = monitor->GetEndPoint1();
    EXPECT_EQ(list.GetCone(0).GetTip(), end1);
    // The arrowhead cone has its tip on the first end point and its base 0.15 away, and no lines
    // or label are drawn.
    EXPECT_NEAR(Distance(list.GetCone(0).GetBase(), end1), 0.15, 1e-6);
    EXPECT_EQ(list.GetNumLines(), 0);
    EXPECT_EQ(list.GetNumText3D(), 0);
    EXPECT_EQ(monitor->GetCommonName(), "Rotatable Bond");
}

TEST(DihedralMonitor, ClassNames)
{
    const struct {
        const char* className;
        const char* commonName;
        unsigned classType;
        unsigned baseType;
    } rows[] = {
        {"XXDihedralMonitor", "DihedralMonitor", DihedralMonitor::classType, GeometryMonitor::classType},
        {"XXTorsionMonitor", "TorsionMonitor", TorsionMonitor::classType, DihedralMonitor::classType},
        {"XXRotatableBondMonitor", "Rotatable Bond", RotatableBondMonitor::classType, TorsionMonitor::classType},
    };
    for (const auto& row : rows) {
        // FindClassInstance looks up a registered prototype by class name. IsA then checks the
        // chain RotatableBondMonitor → TorsionMonitor → DihedralMonitor → GeometryMonitor, one
        // step per row.
        const Base* prototype = Base::FindClassInstance(row.className);
        ASSERT_NE(prototype, nullptr) << row.className;
        EXPECT_EQ(prototype->GetClassType(), row.classType);
        EXPECT_STREQ(prototype->GetClassName(), row.className);
        EXPECT_EQ(prototype->GetCommonName(), row.commonName);
        EXPECT_TRUE(prototype->IsA(row.baseType));
    }
}

} // namespace
} // namespace Orlun_MolecularDataModel
