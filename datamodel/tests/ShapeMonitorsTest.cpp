// Centroid, line, plane, normal and vector monitors: what they build from
// their items, how they draw, their static tests and their stored forms, and
// monitors that watch monitors (cycles, long chains).

#include "AtomTestSupport.h"
#include "StoredFormsSupport.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/CentroidMonitor.h"
#include "datamodel/monitors/DistanceMonitor.h"
#include "datamodel/monitors/LineMonitor.h"
#include "datamodel/monitors/NormalMonitor.h"
#include "datamodel/monitors/PlaneMonitor.h"
#include "datamodel/monitors/VectorMonitor.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;

// Adds the objects in the given order. The result is returned by value.
OrdCollection MonitorCollection(const std::vector<Object*>& objects)
{
    OrdCollection collection;
    for (Object* object : objects)
        collection.Add(object);
    return collection;
}

// Makes one plain Geometric child of parent at each point, in order. The parent owns them through
// the parent pointer passed on construction.
std::vector<Object*> PointPositions(Object& parent, const std::vector<Point3d>& points)
{
    std::vector<Object*> objects;
    for (const Point3d& p : points) {
        auto* object = new Geometric(&parent);
        object->SetXYZ(p);
        objects.push_back(object);
    }
    return objects;
}

// Compares each coordinate separately within the tolerance, which defaults to 1e-4.
void ExpectMonitorNear(const Point3d& actual, const Point3d& expected, double tolerance = 1e-4)
{
    EXPECT_NEAR(actual.GetX(), expected.GetX(), tolerance);
    EXPECT_NEAR(actual.GetY(), expected.GetY(), tolerance);
    EXPECT_NEAR(actual.GetZ(), expected.GetZ(), tolerance);
}

// ---- Centroid

TEST(CentroidMonitor, FollowsTheMeanOfItsItems)
{
    // Six carbons on a circle of radius 1.4 around (2,0,1). Their mean is the centre, and the
    // annotation sits 0.3 above it along z.
    TreeRoot root;
    std::vector<Atom3d*> ring;
    for (int i = 0; i < 6; ++i)
        ring.push_back(NewAtom(root, "C", 1.4 * std::cos(i * M_PI / 3) + 2, 1.4 * std::sin(i * M_PI / 3), 1));
    auto* centroid = new CentroidMonitor(&root, MonitorCollection({ring.begin(), ring.end()}));
    ExpectMonitorNear(centroid->GetCenter(), Point3d(2, 0, 1));
    ExpectMonitorNear(centroid->GetXYZ(), Point3d(2, 0, 1));
    ExpectMonitorNear(centroid->GetAnnotationXYZ(), Point3d(2, 0, 1.3));
    // Moving one of six atoms by 6 along x moves the mean by 6 / 6 = 1, to (3,0,1).
    ring[0]->SetXYZ(ring[0]->GetXYZ() + Point3d(6, 0, 0));
    ExpectMonitorNear(centroid->GetXYZ(), Point3d(3, 0, 1));
    // With items, setting the position does nothing.
    centroid->SetXYZ(Point3d(9, 9, 9));
    ExpectMonitorNear(centroid->GetXYZ(), Point3d(3, 0, 1));

    DisplayList3D list;
    centroid->Display(list);
    ASSERT_EQ(list.GetNumOpaqueSpheres(), 1);
    // The centroid draws as one green sphere of radius 0.3 that carries its OID.
    EXPECT_FLOAT_EQ(list.GetOpaqueSphere(0).GetRadius(), 0.3f);
    EXPECT_EQ(list.GetOpaqueSphere(0).GetID(), centroid->GetOID());
    EXPECT_EQ(list.GetOpaqueSphere(0).GetColor(), Color::Green());
}

// With no items, SetXYZ moves the centroid, but only while it is movable.
TEST(CentroidMonitor, AnEmptyCentroidMovesOnlyWhileMovable)
{
    TreeRoot root;
    auto* centroid = new CentroidMonitor(&root);
    centroid->SetXYZ(Point3d(1, 2, 3));
    EXPECT_EQ(centroid->GetXYZ(), Point3d(1, 2, 3));
    centroid->SetMovable(false);
    centroid->SetXYZ(Point3d(4, 5, 6));
    EXPECT_EQ(centroid->GetXYZ(), Point3d(1, 2, 3));
}

// ---- Best fits against numpy's SVD

struct FitCase {
    // One fit case: "line" or another kind (treated as a plane), the noisy points, the expected
    // centre and the expected axis (the line's direction or the plane's normal).
    std::string kind;
    std::vector<Point3d> points;
    Point3d centre;
    Point3d axis;
};

// Reads three numbers separated by whitespace. Coordinates that are missing or not numbers stay 0.
Point3d ReadPoint(const std::string& text)
{
    std::istringstream in(text);
    double x = 0, y = 0, z = 0;
    in >> x >> y >> z;
    return Point3d(x, y, z);
}

// Each line has the form kind;points;centre;axis, with the points separated by commas. A line
// without exactly four fields is skipped. If the file is missing, no cases are read and the size
// check fails.
std::vector<FitCase> ReadFitCases()
{
    std::ifstream file(ZYL_TEST_DATA_DIR "/bestfit/bestfit.txt");
    std::vector<FitCase> cases;
    std::string line;
    while (std::getline(file, line)) {
        std::vector<std::string> fields;
        std::istringstream in(line);
        for (std::string field; std::getline(in, field, ';');)
            fields.push_back(field);
        if (fields.size() != 4)
            continue;
        FitCase fit{fields[0], {}, ReadPoint(fields[2]), ReadPoint(fields[3])};
        std::istringstream points(fields[1]);
        for (std::string point; std::getline(points, point, ',');)
            fit.points.push_back(ReadPoint(point));
        cases.push_back(fit);
    }
    return cases;
}

TEST(BestFit, LinesAndPlanesMatchTheSvdOfNoisyPoints)
{
    const std::vector<FitCase> cases = ReadFitCases();
    ASSERT_EQ(cases.size(), 12u);
    for (const FitCase& fit : cases) {
        TreeRoot root;
        const OrdCollection items = MonitorCollection(PointPositions(root, fit.points));
        if (fit.kind == "line") {
            auto* line = new LineMonitor(&root, items);
            const Point3d direction = Normalize(line->GetP1() - line->GetP0());
            // The sign of an axis is arbitrary, so the direction is only required to be parallel,
            // with |dot| = 1.
            EXPECT_NEAR(std::fabs(DotProduct(direction, fit.axis)), 1.0, 1e-4);
            // The centre lies on the line.
            EXPECT_LT(fit.centre.DistanceToLine(line->GetP0(), line->GetP1()), 1e-3);
        } else {
            auto* plane = new PlaneMonitor(&root, items);
            EXPECT_NEAR(std::fabs(DotProduct(plane->GetNormal(), fit.axis)), 1.0, 1e-4);
            int side = 0;
            // The centre must lie in the plane through GetCenter with the fitted normal.
            EXPECT_LT(fit.centre.DistanceToPlane(plane->GetCenter(), plane->GetCenter() + plane->GetNormal(), side),
                      1e-3);
        }
    }
}

TEST(LineMonitor, ReachesOneBeyondEachAtomWithItsLabelBeside)
{
    TreeRoot root;
    // Two atoms whose midpoint is 0.75 on x. The expected ends of −1 and 2.5 lie 1 beyond each
    // atom.
    std::vector<Atom3d*> atoms = NewChain(root, 2);
    auto* line = new LineMonitor(&root, MonitorCollection({atoms[0], atoms[1]}));
    line->SetLabel("axis");
    const double ends[2] = {std::min(line->GetP0().GetX(), line->GetP1().GetX()),
                            std::max(line->GetP0().GetX(), line->GetP1().GetX())};
    EXPECT_NEAR(ends[0], -1.0, 1e-5);
    EXPECT_NEAR(ends[1], 2.5, 1e-5);
    ExpectMonitorNear(line->GetXYZ(), Point3d(0.75, 0, 0));
    // The label sits 0.2 from the line's position.
    EXPECT_NEAR(Distance(line->GetAnnotationXYZ(), line->GetXYZ()), 0.2, 1e-5);
    EXPECT_EQ(line->GetAnnotation(), "axis");
    // A line with items ignores SetXYZ.
    line->SetXYZ(Point3d(7, 7, 7));
    ExpectMonitorNear(line->GetXYZ(), Point3d(0.75, 0, 0));

    DisplayList3D list;
    line->NormalDisplay(list);
    ASSERT_EQ(list.GetNumOpaqueCylinders(), 1);
    // Normal mode draws one cylinder of radius 0.1; fast mode draws one line.
    EXPECT_FLOAT_EQ(list.GetOpaqueCylinder(0).GetRadius(), 0.1f);
    DisplayList3D fast;
    line->FastDisplay(fast);
    EXPECT_EQ(fast.GetNumLines(), 1);
}

TEST(LineMonitor, ExactlyCollinearPointsGiveTheirLine)
{
    TreeRoot root;
    // The points are exactly collinear along (1,1,1) and listed out of order. The fit must still
    // find that direction.
    const OrdCollection items =
        MonitorCollection(PointPositions(root, {Point3d(1, 1, 1), Point3d(2, 2, 2), Point3d(4, 4, 4), Point3d(3, 3, 3)}));
    auto* line = new LineMonitor(&root, items);
    EXPECT_NEAR(std::fabs(DotProduct(Normalize(line->GetP1() - line->GetP0()), Normalize(Point3d(1, 1, 1)))), 1.0,
                1e-6);
    // The points span from (1,1,1) to (4,4,4), which is √27 ≈ 5.196 long. Adding 1 beyond each end
    // gives √27 + 2.
    EXPECT_NEAR(Distance(line->GetP0(), line->GetP1()), std::sqrt(27.0) + 2.0, 1e-4);
}

// ---- Planes

TEST(PlaneMonitor, ThreeAtomsGiveAPerpendicularNormalAndATranslucentTwoSidedMesh)
{
    TreeRoot root;
    // Three points in the plane z = 2, so the normal is ±z and the centre and all four corners
    // stay at z = 2.
    const OrdCollection items = MonitorCollection(PointPositions(root, {Point3d(0, 0, 2), Point3d(3, 0, 2), Point3d(0, 2, 2)}));
    auto* plane = new PlaneMonitor(&root, items);
    // The colour is given alpha 0, yet the mesh vertices come out with alpha 127.
    plane->SetColor(Color(10, 20, 30, 0));
    EXPECT_NEAR(std::fabs(plane->GetNormal().GetZ()), 1.0, 1e-6);
    EXPECT_NEAR(plane->GetCenter().GetZ(), 2.0, 1e-5);
    for (const Point3d& corner : {plane->GetP0(), plane->GetP1(), plane->GetP2(), plane->GetP3()})
        EXPECT_NEAR(corner.GetZ(), 2.0, 1e-5);

    DisplayList3D list;
    plane->NormalDisplay(list);
    ASSERT_EQ(list.GetNumTransparentTriangleMeshes(), 1);
    const TriangleMeshPrimitive& mesh = list.GetTransparentTriangleMesh(0);
    // Eight vertices: four facing along the normal, then four copies 0.01 behind facing the
    // opposite way. Triangle 2 starts at vertex 5, so the back faces use those copies.
    ASSERT_EQ(mesh.GetNumVertices(), 8);
    ASSERT_EQ(mesh.GetNumTriangles(), 4);
    EXPECT_EQ(mesh.GetVertexAt(0).GetColor().GetA(), 127);
    EXPECT_EQ(mesh.GetVertexAt(0).GetColor().GetR(), 10);
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(mesh.GetVertexAt(i).GetNormal(), plane->GetNormal());
        EXPECT_EQ(mesh.GetVertexAt(i + 4).GetNormal(), -plane->GetNormal());
        ExpectMonitorNear(mesh.GetVertexAt(i + 4).GetPoint(), mesh.GetVertexAt(i).GetPoint() - 0.01 * plane->GetNormal(), 1e-6);
    }
    EXPECT_EQ(mesh.GetTriangleAt(2).a, 5);
    DisplayList3D fast;
    plane->FastDisplay(fast);
    EXPECT_EQ(fast.GetNumLines(), 6);
}

// Two-point planes: through the first item, across the line to the second,
// corners 1 away, the normal towards the second; also when the first item
// lies on the line's own direction from the origin.
TEST(PlaneMonitor, TwoPointPlanes)
{
    // Each row gives the two ends. The normal must equal the unit direction from q0 to q1, the
    // centre must be q0, and every corner must lie 1 from q0 in the plane at right angles to that
    // direction.
    const struct {
        Point3d q0;
        Point3d q1;
    } rows[] = {
        {Point3d(1, 2, 3), Point3d(1, 2, 5)},
        {Point3d(0, 0, 0), Point3d(0, 3, 0)},
        {Point3d(1, 1, 1), Point3d(2, 2, 2)},
        {Point3d(0, 0, 2), Point3d(0, 0, 5)},
        {Point3d(-3, 0, 0), Point3d(-1, 0, 0)},
        // The line runs along the direction first tried across it.
        {Point3d(0, 0, 2), Point3d(0, 0, 2) + 3.0 * Normal(Point3d(0, 0, 2))},
        {Point3d(1, 2, 3), Point3d(1, 2, 3) - 2.0 * Normal(Point3d(1, 2, 3))},
    };
    for (const auto& row : rows) {
        TreeRoot root;
        std::vector<Object*> ends = PointPositions(root, {row.q0, row.q1});
        auto* plane = new PlaneMonitor(&root, ends[0], ends[1]);
        const Point3d d = Normalize(row.q1 - row.q0);
        ExpectMonitorNear(plane->GetNormal(), d, 1e-6);
        ExpectMonitorNear(plane->GetCenter(), row.q0, 1e-5);
        const Point3d corners[4] = {plane->GetP0(), plane->GetP1(), plane->GetP2(), plane->GetP3()};
        for (const Point3d& corner : corners) {
            EXPECT_NEAR(Distance(corner, row.q0), 1.0, 1e-5);
            EXPECT_NEAR(DotProduct(corner - row.q0, d), 0.0, 1e-5);
        }
        // Corners 0 and 1 must be more than 1 apart, which rules out two corners at the same
        // point.
        EXPECT_GT(Distance(corners[0], corners[1]), 1.0);
    }
}

// ---- Normals

TEST(NormalMonitor, StandsItsLengthAboveTheFootOfThePoint)
{
    // The plane is z = 0 and the point is (1,1,5), so the foot is (1,1,0) and the head lies 2.5
    // along the normal from it.
    TreeRoot root;
    const OrdCollection items = MonitorCollection(PointPositions(root, {Point3d(0, 0, 0), Point3d(4, 0, 0), Point3d(0, 4, 0)}));
    auto* plane = new PlaneMonitor(&root, items);
    auto* point = new Geometric(&root);
    point->SetXYZ(Point3d(1, 1, 5));
    auto* normal = new NormalMonitor(&root, plane, point);
    // The property name matches regardless of case, and the value shows as "2.5".
    ASSERT_TRUE(normal->SetPropertyFromString("length", "2.5"));
    EXPECT_EQ(normal->GetPropertyAsString("Length"), "2.5");
    const Point3d n = plane->GetNormal();
    ExpectMonitorNear(normal->GetXYZ(), Point3d(1, 1, 0) + 2.5 * n);
    ExpectMonitorNear(normal->GetAnnotationXYZ(), normal->GetXYZ() + 0.2 * n);

    DisplayList3D list;
    normal->NormalDisplay(list);
    ASSERT_EQ(list.GetNumOpaqueCylinders(), 1);
    // The cylinder runs from the foot to the head, and a sphere of radius 0.2 is drawn with it.
    // Fast mode draws one line and one sphere.
    ExpectMonitorNear(list.GetOpaqueCylinder(0).GetEnd1(), Point3d(1, 1, 0));
    ExpectMonitorNear(list.GetOpaqueCylinder(0).GetEnd2(), normal->GetXYZ());
    ASSERT_EQ(list.GetNumOpaqueSpheres(), 1);
    EXPECT_FLOAT_EQ(list.GetOpaqueSphere(0).GetRadius(), 0.2f);
    DisplayList3D fast;
    normal->FastDisplay(fast);
    EXPECT_EQ(fast.GetNumLines(), 1);
    EXPECT_EQ(fast.GetNumOpaqueSpheres(), 1);
}

TEST(NormalMonitor, RefusesLengthsThatAreNoFiniteNumber)
{
    // Text that is not a number, NaN, either infinity, "1e999" (which overflows a double) and the
    // empty string are all refused. The length stays at its default of 1.
    NormalMonitor normal;
    for (const char* text : {"abc", "nan", "inf", "-inf", "1e999", ""})
        EXPECT_FALSE(normal.SetPropertyFromString("Length", text)) << text;
    EXPECT_FLOAT_EQ(normal.GetNormalLength(), 1.0f);
}

// A normal whose first item is no plane (a hand-made selection, a damaged
// file) measures and draws nothing.
TEST(NormalMonitor, WithoutAPlaneItDrawsNothing)
{
    TreeRoot root;
    std::vector<Object*> points = PointPositions(root, {Point3d(0, 0, 0), Point3d(1, 1, 1)});
    auto* normal = new NormalMonitor(&root, MonitorCollection(points));
    // A null plane is passed on purpose, alongside the normal built from points above.
    auto* forced = new NormalMonitor(&root, static_cast<PlaneMonitor*>(nullptr), static_cast<Geometric*>(points[1]));
    for (NormalMonitor* monitor : {normal, forced}) {
        EXPECT_EQ(monitor->GetNormal(), Point3d());
        DisplayList3D list;
        monitor->NormalDisplay(list);
        // Both display modes write into one list, so a single IsEmpty covers both.
        monitor->FastDisplay(list);
        EXPECT_TRUE(list.IsEmpty());
    }
}

TEST(NormalMonitor, LengthTextIgnoresTheLocale)
{
    // As in the other locale tests, all calls run between setting and restoring the locale, and
    // the checks come after.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "the test locale de_DE.UTF-8 is missing; the set-up script generates it";
    NormalMonitor normal;
    const bool set = normal.SetPropertyFromString("Length", "2.5");
    const std::string text = normal.GetPropertyAsString("Length");
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_TRUE(set);
    EXPECT_EQ(text, "2.5");
}

// Monitors without items (a damaged file, a failed selection) measure from
// what the fits give for no points, and draw without fault.
TEST(ShapeMonitors, EmptyMonitorsDrawWithoutFault)
{
    TreeRoot root;
    // One empty monitor of each kind. Each must draw and then give a finite position.
    std::vector<GeometryMonitor*> monitors = {new LineMonitor(&root, OrdCollection()),
                                              new PlaneMonitor(&root, OrdCollection()),
                                              new CentroidMonitor(&root), new VectorMonitor(&root, nullptr, nullptr)};
    for (GeometryMonitor* monitor : monitors) {
        DisplayList3D list;
        monitor->Display(list);
        const Point3d p = monitor->GetXYZ();
        EXPECT_TRUE(std::isfinite(p.GetX()) && std::isfinite(p.GetY()) && std::isfinite(p.GetZ()))
            << monitor->GetClassName();
    }
}

// ---- Vectors

TEST(VectorMonitor, DrawsAnArrowFromTheTailToTheHead)
{
    TreeRoot root;
    // A vector from the first atom to the second, with its position at their midpoint, 0.75.
    std::vector<Atom3d*> atoms = NewChain(root, 2);
    auto* vector = new VectorMonitor(&root, atoms[0], atoms[1]);
    ExpectMonitorNear(vector->GetXYZ(), Point3d(0.75, 0, 0));
    DisplayList3D list;
    vector->NormalDisplay(list);
    ASSERT_EQ(list.GetNumCones(), 1);
    // The cone's tip is at the first atom and its base at x = 1.35, with radius 0.5. The cylinder
    // starts at the second atom.
    ExpectMonitorNear(list.GetCone(0).GetTip(), atoms[0]->GetXYZ());
    ExpectMonitorNear(list.GetCone(0).GetBase(), Point3d(1.35, 0, 0));
    EXPECT_FLOAT_EQ(list.GetCone(0).GetRadius(), 0.5f);
    ASSERT_EQ(list.GetNumOpaqueCylinders(), 1);
    ExpectMonitorNear(list.GetOpaqueCylinder(0).GetEnd1(), atoms[1]->GetXYZ());

    // A fixed point (0,0,4) and the atom at midpoint x 0.75 give (0.75, 0, 2).
    auto* fromPoint = new VectorMonitor(&root, Point3d(0, 0, 4), atoms[1]);
    ExpectMonitorNear(fromPoint->GetXYZ(), Point3d(0.75, 0, 2));
    // Two fixed points give the midpoint (0,1,2). SetXYZ does not move a vector.
    auto* free = new VectorMonitor(&root, Point3d(0, 0, 4), Point3d(0, 2, 0));
    ExpectMonitorNear(free->GetXYZ(), Point3d(0, 1, 2));
    free->SetXYZ(Point3d(5, 5, 5));
    ExpectMonitorNear(free->GetXYZ(), Point3d(0, 1, 2));
}

// The fixed ends of a vector are kept by the stored form, so that a vector
// from points reloads where it was.
TEST(VectorMonitor, FixedEndsSurviveTheKeyedForm)
{
    // A plain Object root whose children are the single atom (a one-atom chain has no bond)
    // followed by the two vectors.
    Object root;
    std::vector<Atom3d*> atoms = NewChain(root, 1);
    new VectorMonitor(&root, Point3d(1, 2, 3), Point3d(4, 5, 6));
    new VectorMonitor(&root, Point3d(7, 8, 9), atoms[0]);
    const std::unique_ptr<Base> read(KeyedTest::ReadKeyed(KeyedTest::WriteKeyed(root)));
    ASSERT_NE(read, nullptr);
    auto* copy = static_cast<Object*>(read.get());
    ASSERT_EQ(copy->GetNumChildren(), 3);
    auto* free = static_cast<VectorMonitor*>(copy->GetChild(1));
    EXPECT_EQ(free->GetE1(), Point3d(1, 2, 3));
    EXPECT_EQ(free->GetE2(), Point3d(4, 5, 6));
    // The midpoint of (1,2,3) and (4,5,6) is (2.5, 3.5, 4.5).
    ExpectMonitorNear(free->GetXYZ(), Point3d(2.5, 3.5, 4.5));
    auto* half = static_cast<VectorMonitor*>(copy->GetChild(2));
    EXPECT_EQ(half->GetE1(), Point3d(7, 8, 9));
    ASSERT_EQ(half->GetNumItemsMonitoring(), 1);
    // The mixed vector keeps its fixed end and watches the atom that was read back, not the
    // original.
    EXPECT_EQ(half->GetItem(0), copy->GetChild(0));
}

// ---- Static tests

TEST(ShapeMonitors, StaticTestsOnSelections)
{
    TreeRoot root;
    std::vector<Atom3d*> atoms = NewChain(root, 4);
    auto* point = new Geometric(&root);
    auto* plane = new PlaneMonitor(&root, MonitorCollection({atoms[0], atoms[1], atoms[2]}));
    const OrdCollection one = MonitorCollection({atoms[0]});
    const OrdCollection twoAtoms = MonitorCollection({atoms[0], atoms[1]});
    const OrdCollection atomAndPoint = MonitorCollection({atoms[0], point});
    const OrdCollection three = MonitorCollection({atoms[0], atoms[1], atoms[2]});
    const OrdCollection four = MonitorCollection({atoms[0], atoms[1], atoms[2], atoms[3]});
    const OrdCollection planeAndPoint = MonitorCollection({plane, point});
    // One row per static test: the selection, whether CanCreate accepts it, and what
    // SuggestedValue returns and leaves in text. The text starts as "x", so "x" means the text was
    // left unchanged. A null suggest skips that part.
    const struct {
        const char* name;
        bool (*canCreate)(const OrdCollection&);
        bool (*suggest)(const OrdCollection&, std::string&);
        const OrdCollection* selection;
        bool can;
        bool suggests;
        const char* text;
    } rows[] = {
        {"centroid of one", CentroidMonitor::CanCreate, CentroidMonitor::SuggestedValue, &one, false, false, "x"},
        {"centroid of two", CentroidMonitor::CanCreate, CentroidMonitor::SuggestedValue, &twoAtoms, true, false, "x"},
        {"centroid of atom and point", CentroidMonitor::CanCreate, nullptr, &atomAndPoint, false, false, "x"},
        {"line of one", LineMonitor::CanCreate, LineMonitor::SuggestedValue, &one, false, false, "x"},
        {"line of atom and point", LineMonitor::CanCreate, LineMonitor::SuggestedValue, &atomAndPoint, true, true,
         "x"},
        {"line of four", LineMonitor::CanCreate, LineMonitor::SuggestedValue, &four, true, true, "0.5"},
        {"plane of two", PlaneMonitor::CanCreate, PlaneMonitor::SuggestedValue, &twoAtoms, false, false, "x"},
        {"plane of three", PlaneMonitor::CanCreate, PlaneMonitor::SuggestedValue, &three, true, true, "x"},
        {"plane of four", PlaneMonitor::CanCreate, PlaneMonitor::SuggestedValue, &four, true, true, "0.5"},
        {"normal of plane and point", NormalMonitor::CanCreate, NormalMonitor::SuggestedValue, &planeAndPoint, true,
         true, "x"},
        {"normal of two atoms", NormalMonitor::CanCreate, nullptr, &twoAtoms, false, false, "x"},
        {"normal of three", NormalMonitor::CanCreate, nullptr, &three, false, false, "x"},
        {"vector of one", VectorMonitor::CanCreate, VectorMonitor::SuggestedValue, &one, false, true, "x"},
        {"vector of two", VectorMonitor::CanCreate, VectorMonitor::SuggestedValue, &twoAtoms, true, true, "x"},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.canCreate(*row.selection), row.can) << row.name;
        if (row.suggest == nullptr)
            continue;
        std::string text = "x";
        EXPECT_EQ(row.suggest(*row.selection, text), row.suggests) << row.name;
        EXPECT_EQ(text, row.text) << row.name;
    }
}

// ---- Stored forms and copies

TEST(ShapeMonitors, RoundTripThroughBothFormsAndFollowTheirItems)
{
    Object root;
    // Four atoms, two of them moved off the chain, so the plane and the normal are defined.
    std::vector<Atom3d*> atoms = NewChain(root, 4);
    atoms[2]->SetXYZ(Point3d(1, 2, 0));
    atoms[3]->SetXYZ(Point3d(0, 1, 3));
    auto* centroid = new CentroidMonitor(&root, MonitorCollection({atoms[0], atoms[1], atoms[2]}));
    auto* line = new LineMonitor(&root, MonitorCollection({atoms[0], atoms[1], atoms[2]}));
    auto* plane = new PlaneMonitor(&root, MonitorCollection({atoms[0], atoms[1], atoms[2]}));
    auto* normal = new NormalMonitor(&root, plane, atoms[3]);
    normal->SetNormalLength(2.5f);
    auto* vector = new VectorMonitor(&root, centroid, atoms[3]);
    const std::vector<GeometryMonitor*> originals = {centroid, line, plane, normal, vector};

    StoredFormsTest::ReadBack read(root);
    ASSERT_EQ(read.Roots().size(), 2u);
    for (Object* copy : read.Roots()) {
        // Four atoms, three bonds, the monitors.
        ASSERT_EQ(copy->GetNumChildren(), 12);
        for (size_t m = 0; m < originals.size(); ++m) {
            auto* monitor = static_cast<GeometryMonitor*>(copy->GetChild(static_cast<int>(7 + m)));
            EXPECT_STREQ(monitor->GetClassName(), originals[m]->GetClassName());
            ExpectMonitorNear(monitor->GetXYZ(), originals[m]->GetXYZ());
        }
        // Child 10 is the normal monitor, the fourth monitor.
        EXPECT_FLOAT_EQ(static_cast<NormalMonitor*>(copy->GetChild(10))->GetNormalLength(), 2.5f);
        // Moving the copy's first atom moves the copy's centroid away from the original's, which
        // shows the copy watches its own atoms.
        static_cast<Geometric*>(copy->GetChild(0))->SetXYZ(Point3d(0, 0, -3));
        EXPECT_NE(static_cast<Geometric*>(copy->GetChild(7))->GetXYZ(), centroid->GetXYZ());
    }
}

// ---- Monitors that watch monitors

// Two centroids that each watch the other (only a file can make this) answer
// their last positions instead of asking round for ever.
TEST(ShapeMonitors, ACycleOfCentroidsAnswersItsLastPositions)
{
    TreeRoot root;
    std::vector<Atom3d*> atoms = NewChain(root, 2);
    auto* a = new CentroidMonitor(&root, MonitorCollection({atoms[0]}));
    auto* b = new CentroidMonitor(&root, MonitorCollection({atoms[1], a}));
    // This call closes the cycle: a watches b and b watches a.
    a->AddMonitoredItem(b);
    const Point3d pa = a->GetXYZ();
    const Point3d pb = b->GetXYZ();
    EXPECT_TRUE(std::isfinite(pa.GetX()) && std::isfinite(pb.GetX()));
    DisplayList3D list;
    // Both centroids still draw one sphere each.
    root.DisplayAll(list, false);
    EXPECT_EQ(list.GetNumOpaqueSpheres(), 2);
    atoms[1]->SetXYZ(Point3d(3, 0, 0));
    b->GetXYZ();
    // The root's five children (two atoms, the bond, a and b) drop to one when the first atom is
    // deleted.
    delete atoms[0];
    EXPECT_EQ(root.GetNumChildren(), 1);
}

TEST(ShapeMonitors, ADeepChainOfCentroidsIsReadDrawnAndDeleted)
{
    // 100,000 centroids, each watching the one before, in 100 holders of 1,000.
    constexpr int depth = 100000;
    constexpr int perHolder = 1000;
    Object root;
    Atom3d* atom = NewAtom(root, "C", 1, 2, 3);
    Object* previous = atom;
    // In holders of a thousand: a child leaves its parent's list in a time
    // that grows with the list.
    Object* holder = nullptr;
    for (int i = 0; i < depth; ++i) {
        if (i % perHolder == 0)
            holder = new Object(&root);
        previous = new CentroidMonitor(holder, MonitorCollection({previous}));
    }
    auto* last = static_cast<CentroidMonitor*>(previous);
    // Every link takes its single item's position, so the last one sits at the atom and follows it
    // when the atom moves.
    ExpectMonitorNear(last->GetXYZ(), Point3d(1, 2, 3));
    atom->SetXYZ(Point3d(4, 5, 6));
    ExpectMonitorNear(last->GetXYZ(), Point3d(4, 5, 6));

    const std::unique_ptr<Base> read(KeyedTest::ReadKeyed(KeyedTest::WriteKeyed(root)));
    ASSERT_NE(read, nullptr);
    auto* copy = static_cast<Object*>(read.get());
    // The copy holds the atom at index 0 and then the 100 holders, 101 children in all. The last
    // holder is at index 100 and its last child is the final centroid.
    ASSERT_EQ(copy->GetNumChildren(), depth / perHolder + 1);
    Object* lastHolder = copy->GetChild(depth / perHolder);
    ExpectMonitorNear(static_cast<Geometric*>(lastHolder->GetChild(perHolder - 1))->GetXYZ(), Point3d(4, 5, 6));
    DisplayList3D list;
    copy->DisplayAll(list, false);
    // Every centroid draws one sphere: 100,000 in all.
    EXPECT_EQ(list.GetNumOpaqueSpheres(), depth);
    // Deleting the atom removes every centroid in the chain.
    delete copy->GetChild(0);
    EXPECT_EQ(copy->GetNumDescendents(CentroidMonitor::classType), 0);
}

} // namespace
} // namespace Orlun_MolecularDataModel
