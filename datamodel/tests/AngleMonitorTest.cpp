// Angle monitors: the measure, the orientation, the reordering of a
// selection and the picture.

#include "AtomTestSupport.h"

#include "core/DisplayList3D.h"
#include "core/Random.h"
#include "datamodel/monitors/AngleMonitor.h"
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

// A free point, drawn (a plain Geometric has no display style).
Geometric* NewPoint(Object& parent)
{
    auto* point = new Geometric(&parent);
    point->SetDisplayStyle(1);
    return point;
}

// Reference angle at vertex v between the arms to a and c, in degrees from 0 to 180, using the
// arccosine of the normalised dot product. Zero-length arms are not handled.
double Degrees(const Point3d& a, const Point3d& v, const Point3d& c)
{
    const Point3d u = a - v;
    const Point3d w = c - v;
    return std::acos(u.Dot(w) / (u.Length() * w.Length())) * 180.0 / M_PI;
}

TEST(AngleMonitor, MeasuresRandomPointsInEachOrientation)
{
    // The fixed seed 7 makes the 300 random triples the same on every run.
    RandomInteger generator(7);
    UniformRandomSequence coordinate(generator, -10.0, 10.0);
    TreeRoot root;
    Geometric* points[3] = {NewPoint(root), NewPoint(root), NewPoint(root)};
    auto* monitor = new AngleMonitor(&root, points[0], points[1], points[2]);
    const char* names[3] = {"first", "Second angle", "THIRD"};
    for (int i = 0; i < 300; ++i) {
        for (Geometric* point : points)
            point->SetXYZ(Point3d::Random(coordinate));
        // Orientation k takes points[k] as one arm end, points[(k+1)%3] as the vertex and
        // points[(k+2)%3] as the other arm end. For k = 2 that is points[2], then points[0] as the
        // vertex, then points[1].
        const int k = i % 3;
        ASSERT_TRUE(monitor->SetPropertyFromString("Orientation", names[k]));
        ASSERT_EQ(monitor->GetOrientation(), k);
        const Point3d a = points[k]->GetXYZ();
        const Point3d v = points[(k + 1) % 3]->GetXYZ();
        const Point3d c = points[(k + 2) % 3]->GetXYZ();
        EXPECT_NEAR(monitor->GetAngle(), Degrees(a, v, c), 1e-3);
        // The label lies on the bisector, just beyond the shorter arm.
        const Point3d bisector = Normalize(Normalize(a - v) + Normalize(c - v));
        const Point3d anchor = monitor->GetXYZ() - v;
        // The label's distance from the vertex is the shorter arm length plus 0.05.
        EXPECT_NEAR(anchor.Length(), std::min(Distance(a, v), Distance(c, v)) + 0.05, 1e-3);
        EXPECT_NEAR(Normalize(anchor).Dot(bisector), 1.0, 1e-4);
    }
}

TEST(AngleMonitor, OrientationTexts)
{
    const struct {
        const char* text;
        int orientation;
        // The orientation text expected back after setting the row's text.
        const char* shown;
    } rows[] = {
        {"First Angle", 0, "First Angle"}, {"second", 1, "Second Angle"}, {"SECONDS", 1, "Second Angle"},
        {"third one", 2, "Third Angle"},   {"fourth", 0, "First Angle"},  {"", 0, "First Angle"},
        {"sec", 0, "First Angle"},
    };
    TreeRoot root;
    std::vector<Atom3d*> atoms = NewChain(root, 3);
    auto* monitor = new AngleMonitor(&root, atoms[0], atoms[1], atoms[2]);
    for (const auto& row : rows) {
        // Each row starts from "third", so a text that falls back to orientation 0 is visible as a
        // change.
        ASSERT_TRUE(monitor->SetPropertyFromString("orientation", "third"));
        // Every row is accepted. From the rows, text that begins with "first", "second" or "third"
        // in any case selects that angle. Anything else, including "" and "sec", gives the first
        // angle.
        EXPECT_TRUE(monitor->SetPropertyFromString("Orientation", row.text)) << row.text;
        EXPECT_EQ(monitor->GetOrientation(), row.orientation) << row.text;
        EXPECT_EQ(monitor->GetPropertyAsString("Orientation"), row.shown) << row.text;
    }
    // The measured "Angle" is read-only, so setting it fails.
    EXPECT_FALSE(monitor->SetPropertyFromString("Angle", "90"));
    EXPECT_FALSE(monitor->SetPropertyFromString("", "first"));
    // Property lookup ignores case, so "ORIENTATION" finds the property.
    const ObjectProperty orientation = monitor->GetPropertyAsObjectProperty("ORIENTATION");
    std::vector<std::string> values;
    orientation.GetAllValues(values);
    EXPECT_EQ(values, (std::vector<std::string>{"First Angle", "Second Angle", "Third Angle"}));
    EXPECT_EQ(orientation.GetPropertyType(), ObjectProperty::ChoiceProperty);
    EXPECT_TRUE(orientation.IsWritable());
    EXPECT_FALSE(monitor->GetPropertyAsObjectProperty("angle").IsWritable());
}

TEST(AngleMonitor, SelectionsAreReorderedAroundTheVertex)
{
    TreeRoot root;
    // end - centre - end, the first end nearer the centre; a free point apart.
    Atom3d* near = NewAtom(root, "C", 1.0, 0, 0);
    Atom3d* centre = NewAtom(root, "C", 0, 0, 0);
    Atom3d* far = NewAtom(root, "C", 0, 2.0, 0);
    near->MakeBond(centre, Bond::Single);
    far->MakeBond(centre, Bond::Single);
    Atom3d* loose = NewAtom(root, "C", 5, 5, 5);
    const struct {
        std::vector<Object*> selection;
        std::vector<Object*> items;
    } rows[] = {
        {{far, near, centre}, {near, centre, far}},
        {{near, far, centre}, {near, centre, far}},
        {{centre, far, near}, {near, centre, far}},
        {{near, centre, far}, {near, centre, far}},
        {{far, centre, near}, {near, centre, far}},
        // Unbonded: the middle one stays the vertex; the nearer end goes first.
        {{loose, near, far}, {far, near, loose}},
    };
    for (size_t r = 0; r < std::size(rows); ++r) {
        OrdCollection selection;
        for (Object* object : rows[r].selection)
            selection.Add(object);
        ASSERT_TRUE(AngleMonitor::CanCreate(selection));
        auto* monitor = new AngleMonitor(&root, selection);
        ASSERT_EQ(monitor->GetNumItemsMonitoring(), 3);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(monitor->GetItem(i), rows[r].items[static_cast<size_t>(i)]) << "row " << r << " item " << i;
        // Each row's monitor is deleted before the next is made, so rows do not share state.
        delete monitor;
    }
    OrdCollection two;
    two.Add(near);
    two.Add(far);
    EXPECT_FALSE(AngleMonitor::CanCreate(two));
    // A monitor built from a two-item selection anyway monitors nothing.
    EXPECT_EQ((new AngleMonitor(&root, two))->GetNumItemsMonitoring(), 0);
}

TEST(AngleMonitor, ArcsHaveAQuarterSegmentPerDegree)
{
    const struct {
        double degrees;
        int segments;
    } rows[] = {{2, 1}, {0.5, 1}, {90, 22}, {180, 45}};
    for (const auto& row : rows) {
        TreeRoot root;
        const double r = row.degrees * M_PI / 180.0;
        auto* a = NewPoint(root);
        auto* v = NewPoint(root);
        auto* c = NewPoint(root);
        a->SetXYZ(Point3d(2, 0, 0));
        // The arm to a has length 2 and the arm to c length 3, with the vertex left at the origin,
        // so a is on the shorter arm.
        c->SetXYZ(Point3d(3 * std::cos(r), 3 * std::sin(r), 0));
        auto* monitor = new AngleMonitor(&root, a, v, c);
        DisplayList3D list;
        monitor->Display(list);
        ASSERT_EQ(list.GetNumArcs(), 1) << row.degrees;
        EXPECT_EQ(list.GetArc(0).GetNumSegments(), row.segments) << row.degrees;
        EXPECT_NEAR(list.GetArc(0).GetAngle(), row.degrees, 1e-3);
        // The arc starts on the shorter arm.
        EXPECT_EQ(list.GetArc(0).GetStart(), a->GetXYZ());
        EXPECT_EQ(list.GetArc(0).GetCenter(), v->GetXYZ());
        // Besides the arc, one line per arm and one text label are drawn.
        EXPECT_EQ(list.GetNumLines(), 2);
        EXPECT_EQ(list.GetNumText3D(), 1);
    }
}

TEST(AngleMonitor, TheArcStartsOnTheShorterArmWhicheverItIs)
{
    TreeRoot root;
    auto* a = NewPoint(root);
    auto* v = NewPoint(root);
    auto* c = NewPoint(root);
    // Here the arm to a has length 3 and the arm to c length 1, so the arc starts on c. It sweeps
    // back to a, giving -90 degrees.
    a->SetXYZ(Point3d(3, 0, 0));
    c->SetXYZ(Point3d(0, 1, 0));
    auto* monitor = new AngleMonitor(&root, a, v, c);
    DisplayList3D list;
    monitor->Display(list);
    ASSERT_EQ(list.GetNumArcs(), 1);
    EXPECT_EQ(list.GetArc(0).GetStart(), c->GetXYZ());
    EXPECT_NEAR(list.GetArc(0).GetAngle(), -90.0, 1e-3);
    // After this call on one end point, the monitor draws no lines, arcs or text.
    c->SetInvisible(false);
    DisplayList3D hidden;
    monitor->Display(hidden);
    EXPECT_EQ(hidden.GetNumLines() + hidden.GetNumArcs() + hidden.GetNumText3D(), 0);
}

TEST(AngleMonitor, PropertiesIgnoreTheLocale)
{
    TreeRoot root;
    std::vector<Atom3d*> atoms = NewChain(root, 3);
    atoms[2]->SetXYZ(Point3d(1.5, 1.5, 0));
    auto* monitor = new AngleMonitor(&root, atoms[0], atoms[1], atoms[2]);
    // Saves the current numeric locale so it can be restored before the assertion, leaving later
    // tests unaffected.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // The test stops here if the German locale, which writes decimals with a comma, is not
    // installed.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr);
    const std::string text = monitor->GetAnnotation();
    std::setlocale(LC_NUMERIC, previous.c_str());
    // The annotation still uses a point as the decimal separator.
    EXPECT_EQ(text, "90.0");
}

} // namespace
} // namespace Orlun_MolecularDataModel
