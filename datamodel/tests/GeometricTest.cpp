// Objects with a position in model space (Geometric) and on the screen (Geometric2d).

#include "KeyedArchiveSupport.h"

#include "core/DisplayList3D.h"
#include "core/Matrix4x4.h"
#include "datamodel/objects/Geometric.h"
#include "datamodel/objects/Geometric2d.h"
#include "platform/CArchive.h"
#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace Orlun_MolecularDataModel {
namespace {

// The data registered with the event is a pointer to an int counter, so each event raised adds one
// to it.
void CountGeometricEvent(Event& event)
{
    ++*static_cast<int*>(event.GetData());
}

// Rotations go through floating-point trigonometry, so coordinates are compared within 1e-5 and
// not exactly.
void ExpectNear(const Point3d& actual, const Point3d& expected)
{
    EXPECT_NEAR(actual.GetX(), expected.GetX(), 1e-5);
    EXPECT_NEAR(actual.GetY(), expected.GetY(), 1e-5);
    EXPECT_NEAR(actual.GetZ(), expected.GetZ(), 1e-5);
}

TEST(Geometric, MovesRaiseTheMovedEventOnce)
{
    int moved = 0;
    Geometric g;
    g.RegisterEvent(Geometric::classType, Geometric::eventMoved, &CountGeometricEvent, false, &moved);
    g.SetXYZ(Point3d(1, 0, 0));
    EXPECT_EQ(moved, 1);
    g.Translate(Point3d(1, 2, 3));
    EXPECT_EQ(moved, 2);
    EXPECT_EQ(g.GetXYZ(), Point3d(2, 2, 3));

    g.SetXYZ(Point3d(1, 0, 0));
    // Turning (1, 0, 0) by 90 degrees about the z axis through the origin gives (0, 1, 0).
    g.Rotate(Point3d(0, 0, 1), 90);
    ExpectNear(g.GetXYZ(), Point3d(0, 1, 0));
    // About the line through (1, 0, 0) along z: (2, 0, 0) turns to (0, 0, 0).
    g.SetXYZ(Point3d(2, 0, 0));
    g.Rotate(Point3d(1, 0, 0), Point3d(1, 0, 5), 180);
    ExpectNear(g.GetXYZ(), Point3d(0, 0, 0));
    Matrix4x4 shift(Matrix4x4::IdentityMatrix);
    shift.SetTranslation(1, 2, 3);
    g.Transform(shift);
    ExpectNear(g.GetXYZ(), Point3d(1, 2, 3));
    // Seven position changes, each raising the event once: three SetXYZ, one Translate, two Rotate
    // and one Transform.
    EXPECT_EQ(moved, 7);
    // Drops the registration that holds the address of the local counter.
    g.UnregisterAllEvents();
}

TEST(Geometric, PositionByName)
{
    // Each row starts from (1, 2, 3) and gives a key, its text, whether the write is accepted and
    // the position afterwards. A refused row leaves the position as it was. Keys match in any
    // case, and a single coordinate takes the first number ("-8 9" sets y to -8). A value of 1e39
    // is refused here, while Geometric2d below accepts 1e300.
    const struct {
        const char* key;
        const char* value;
        bool ok;
        Point3d after;
    } rows[] = {
        {"XYZ", "4 5 6", true, Point3d(4, 5, 6)},
        {"xyz", " -1.5\t0 2e1", true, Point3d(-1.5, 0, 20)},
        {"XYZ", "4 5", false, Point3d(1, 2, 3)},
        {"XYZ", "4,5,6", false, Point3d(1, 2, 3)},
        {"XYZ", "4 5 1e39", false, Point3d(1, 2, 3)},
        {"X", "7", true, Point3d(7, 2, 3)},
        {"y", "-8 9", true, Point3d(1, -8, 3)},
        {"Z", "0.5", true, Point3d(1, 2, 0.5)},
        {"Z", "deep", false, Point3d(1, 2, 3)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.key) + " = " + row.value);
        int moved = 0;
        Geometric g;
        g.SetXYZ(Point3d(1, 2, 3));
        g.RegisterEvent(Geometric::classType, Geometric::eventMoved, &CountGeometricEvent, false, &moved);
        EXPECT_EQ(g.SetPropertyFromString(row.key, row.value), row.ok);
        EXPECT_EQ(g.GetXYZ(), row.after);
        // An accepted write raises the moved event once, and a refused one raises none.
        EXPECT_EQ(moved, row.ok ? 1 : 0);
        g.UnregisterAllEvents();
    }

    Geometric g;
    g.SetXYZ(Point3d(1, 2, 3));
    // GetPropertyAsString writes four decimals, while the ObjectProperty string value below has
    // three.
    EXPECT_EQ(g.GetPropertyAsString("XYZ"), "1.0000 2.0000 3.0000");
    EXPECT_EQ(g.GetPropertyAsString("x"), "1.0000");
    EXPECT_EQ(g.GetPropertyAsString("Y"), "2.0000");
    EXPECT_EQ(g.GetPropertyAsString("Z"), "3.0000");
    // "Label" and "name" reach the same value.
    ASSERT_TRUE(g.SetPropertyFromString("Label", "C1"));
    EXPECT_EQ(g.GetPropertyAsString("name"), "C1");

    // Lookup ignores case, but the returned property carries the name as "XYZ".
    const ObjectProperty xyz = g.GetPropertyAsObjectProperty("xyz");
    EXPECT_EQ(xyz.GetName(), "XYZ");
    EXPECT_EQ(xyz.GetType(), "Point3d");
    EXPECT_EQ(xyz.GetStringValue(), "1.000 2.000 3.000");
    EXPECT_TRUE(xyz.IsWritable());
    EXPECT_EQ(xyz.GetPropertyType(), ObjectProperty::Point3dProperty);
    EXPECT_EQ(g.GetPropertyAsObjectProperty("ID").GetName(), "ID");
    ObjectProperty::Array array;
    // Four properties, with the position last after the inherited ones.
    EXPECT_EQ(g.GetProperties(array), 4);
    EXPECT_EQ(array[3].GetName(), "XYZ");
}

TEST(Geometric, CentreAndExtentsOfTheDescendants)
{
    Geometric molecule;
    molecule.SetXYZ(Point3d(100, 100, 100));
    Point3d first;
    Point3d second;
    // With no descendants, both corners and the centre are the object's own position.
    molecule.CalculateExtents(first, second);
    EXPECT_EQ(first, Point3d(100, 100, 100));
    EXPECT_EQ(second, Point3d(100, 100, 100));
    EXPECT_EQ(molecule.CalculateCenter(), Point3d(100, 100, 100));

    (new Geometric(&molecule))->SetXYZ(Point3d(1, 5, -2));
    // A plain Object in between: the Geometric below it still counts, so descendants are found at
    // any depth.
    auto* group = new Object(&molecule);
    (new Geometric(group))->SetXYZ(Point3d(3, -1, 0));
    (new Geometric(&molecule))->SetXYZ(Point3d(-1, 2, 8));
    molecule.CalculateExtents(first, second);
    // Once there are descendants, the object's own (100, 100, 100) plays no part: the first corner
    // takes the largest coordinates (3, 5, 8) and the second the smallest (-1, -1, -2).
    EXPECT_EQ(first, Point3d(3, 5, 8));
    EXPECT_EQ(second, Point3d(-1, -1, -2));
    EXPECT_EQ(molecule.GetAnnotationXYZ(), Point3d(3, 5, 8));
    // The centre is the mean of the three points, not the middle of the box: z is (-2 + 0 + 8) / 3
    // = 2, while the box middle would be 3.
    ExpectNear(molecule.CalculateCenter(), Point3d(1, 2, 2));
}

// Exposes the Geometric event mask and makes copies as the copy operations do.
class Probe : public Geometric {
public:
    Probe() = default;
    Probe(const Probe& other) : Geometric(other) {}
    bool Wants(unsigned short code) const { return IsEventMaskSet(Geometric::classType, code); }
};

TEST(Geometric, ACopyKeepsThePositionButNotTheMask)
{
    int moved = 0;
    Probe original;
    original.SetXYZ(Point3d(1, 2, 3));
    original.RegisterEvent(Geometric::classType, Geometric::eventMoved, &CountGeometricEvent, false, &moved);
    EXPECT_TRUE(original.Wants(Geometric::eventMoved));
    // The copy takes the position but none of the event registrations.
    const Probe copy(original);
    EXPECT_EQ(copy.GetXYZ(), Point3d(1, 2, 3));
    EXPECT_FALSE(copy.Wants(Geometric::eventMoved));
    original.UnregisterAllEvents();
    EXPECT_FALSE(original.Wants(Geometric::eventMoved));
}

TEST(Geometric, Jack)
{
    Geometric g;
    g.SetXYZ(Point3d(1, 2, 3));
    const Color color(9, 8, 7);
    DisplayList3D list;
    // The jack is three lines crossing at the position, one along each axis, with line ID 0, plus
    // one dot carrying the given ID 42.
    g.DisplayJack(color, 42, list);
    ASSERT_EQ(list.GetNumLines(), 3);
    ASSERT_EQ(list.GetNumDots(), 1);
    // Each line reaches 0.2 either side of the position, so its length is 0.4.
    const Point3d half[] = {Point3d(0.2, 0, 0), Point3d(0, 0.2, 0), Point3d(0, 0, 0.2)};
    for (int i = 0; i < 3; ++i) {
        const LinePrimitive& line = list.GetLine(i);
        EXPECT_EQ(line.GetID1(), 0u);
        EXPECT_EQ(line.GetWidth(), 1);
        EXPECT_EQ(line.GetColor1(), color);
        EXPECT_EQ(line.GetColor2(), color);
        ExpectNear(line.GetEnd1(), Point3d(1, 2, 3) + half[i]);
        ExpectNear(line.GetEnd2(), Point3d(1, 2, 3) - half[i]);
    }
    EXPECT_EQ(list.GetDot(0).GetID(), 42u);
    EXPECT_EQ(list.GetDot(0).GetCoord(), Point3d(1, 2, 3));
    EXPECT_EQ(list.GetDot(0).GetColor(), color);
    EXPECT_EQ(list.GetDot(0).GetWidth(), 1);

    DisplayList3D off;
    // With the render mode set to 0, DisplayJack adds neither lines nor dots.
    off.SetRenderMode(DisplayList3D::RenderMode(0));
    g.DisplayJack(color, 42, off);
    EXPECT_EQ(off.GetNumLines() + off.GetNumDots(), 0);
}

TEST(Geometric, StoredForms)
{
    Object root;
    auto* g = new Geometric(&root);
    g->SetXYZ(Point3d(1.5, -2.25, 1e6));
    g->SetLabel("kept");
    auto* flat = new Geometric2d(&root);
    flat->SetXY(Point2d(0.1, -7.5));

    // A round trip through the keyed form keeps each child's class, its position and its label.
    std::unique_ptr<Base> keyed(KeyedTest::ReadKeyed(KeyedTest::WriteKeyed(root)));
    ASSERT_NE(keyed, nullptr);
    auto& read = static_cast<Object&>(*keyed);
    ASSERT_TRUE(read.GetChild(0)->IsA(Geometric::classType));
    ASSERT_TRUE(read.GetChild(1)->IsA(Geometric2d::classType));
    EXPECT_EQ(static_cast<Geometric*>(read.GetChild(0))->GetXYZ(), Point3d(1.5, -2.25, 1e6));
    EXPECT_EQ(read.GetChild(0)->GetLabel(), "kept");
    EXPECT_EQ(static_cast<Geometric2d*>(read.GetChild(1))->GetXY(), Point2d(0.1, -7.5));

    // The CArchive form is written and read back with Object as the expected class, and the
    // Geometric child's position survives.
    const ArchiveBytes::Bytes stored = ArchiveBytes::Store([&](CArchive& ar) { ar.WriteObject(&root); }, 8);
    std::unique_ptr<CObject> legacy;
    ArchiveBytes::Load(stored, [&](CArchive& ar) { legacy.reset(ar.ReadObject(&Object::runtimeClass)); }, 8);
    ASSERT_NE(legacy, nullptr);
    auto* legacyG = static_cast<Object&>(*legacy).GetChild(0);
    ASSERT_TRUE(legacyG->IsA(Geometric::classType));
    EXPECT_EQ(static_cast<Geometric*>(legacyG)->GetXYZ(), Point3d(1.5, -2.25, 1e6));
}

TEST(Geometric2d, MovesAndPositionByName)
{
    int moved = 0;
    Geometric2d g;
    g.RegisterEvent(Geometric2d::classType, Geometric2d::eventMoved, &CountGeometricEvent, false, &moved);
    g.SetXY(Point2d(1, 2));
    EXPECT_EQ(moved, 1);
    // Translation is silent.
    g.Translate(Point2d(0.5, 0.5));
    // The second argument plays no part in the result: 1 + 0.5 + 1 = 2.5 and 2 + 0.5 + 1 = 3.5.
    g.Translate(Point2d(1, 1), Point2d(100, 100));
    EXPECT_EQ(moved, 1);
    EXPECT_EQ(g.GetXY(), Point2d(2.5, 3.5));

    EXPECT_EQ(g.GetPropertyAsString("XY"), "2.5000 3.5000");
    EXPECT_EQ(g.GetPropertyAsString("y"), "3.5000");
    // A single number is refused for both coordinates, and no event is raised.
    EXPECT_FALSE(g.SetPropertyFromString("XY", "1"));
    EXPECT_EQ(moved, 1);
    EXPECT_TRUE(g.SetPropertyFromString("xy", "1e300 -4"));
    EXPECT_EQ(g.GetXY(), Point2d(1e300, -4));
    EXPECT_TRUE(g.SetPropertyFromString("X", "6"));
    EXPECT_EQ(g.GetXY(), Point2d(6, -4));
    EXPECT_FALSE(g.SetPropertyFromString("Y", "nan"));
    // Three events: SetXY, the accepted "xy" and the accepted "X". The refused "nan" adds none.
    EXPECT_EQ(moved, 3);
    // No third coordinate on the screen: a user property.
    EXPECT_TRUE(g.SetPropertyFromString("Z", "1"));
    EXPECT_TRUE(g.HasProperty("Z"));

    const ObjectProperty xy = g.GetPropertyAsObjectProperty("XY");
    EXPECT_EQ(xy.GetType(), "Point2d");
    EXPECT_EQ(xy.GetPropertyType(), ObjectProperty::Point2dProperty);
    // Three decimals here as well, as for Point3d.
    EXPECT_EQ(xy.GetStringValue(), "6.000 -4.000");
    ObjectProperty::Array array;
    EXPECT_EQ(g.GetProperties(array), 4);
    EXPECT_EQ(array.back().GetName(), "XY");
    g.UnregisterAllEvents();
}

class FlatProbe : public Geometric2d {
public:
    FlatProbe() = default;
    // Plays the same role for Geometric2d as Probe does for Geometric.
    FlatProbe(const FlatProbe& other) : Geometric2d(other) {}
    bool Wants(unsigned short code) const { return IsEventMaskSet(Geometric2d::classType, code); }
};

TEST(Geometric2d, ACopyKeepsThePositionButNotTheMask)
{
    int moved = 0;
    FlatProbe original;
    original.SetXY(Point2d(1, 2));
    original.RegisterEvent(Geometric2d::classType, Geometric2d::eventMoved, &CountGeometricEvent, false, &moved);
    EXPECT_TRUE(original.Wants(Geometric2d::eventMoved));
    FlatProbe copy(original);
    EXPECT_EQ(copy.GetXY(), Point2d(1, 2));
    EXPECT_FALSE(copy.Wants(Geometric2d::eventMoved));
    // The copy has no registrations, so moving it leaves the original's counter at 0. The SetXY on
    // the original came before registration.
    copy.SetXY(Point2d(3, 4));
    EXPECT_EQ(moved, 0);
    original.UnregisterAllEvents();
    EXPECT_FALSE(original.Wants(Geometric2d::eventMoved));
}

TEST(Geometric2d, ExtentsAreTheBoundingBox)
{
    Geometric2d box;
    box.SetXY(Point2d(50, 50));
    Point2d first;
    Point2d second;
    box.CalculateExtents(first, second);
    EXPECT_EQ(first, Point2d(50, 50));
    EXPECT_EQ(second, Point2d(50, 50));
    EXPECT_EQ(box.CalculateCenter(), Point2d(50, 50));

    // No corner is one of the points, and nearest and farthest from the origin
    // would give (-3, 0) and (1, 5).
    (new Geometric2d(&box))->SetXY(Point2d(1, 5));
    (new Geometric2d(new Object(&box)))->SetXY(Point2d(4, -2));
    (new Geometric2d(&box))->SetXY(Point2d(-3, 0));
    new Geometric(&box);
    box.CalculateExtents(first, second);
    EXPECT_EQ(first, Point2d(4, 5));
    EXPECT_EQ(second, Point2d(-3, -2));
    // The centre is the mean of the three Geometric2d positions: x (1 + 4 - 3) / 3 = 2/3 and y (5
    // - 2 + 0) / 3 = 1. The middle of the box would be (0.5, 1.5).
    EXPECT_EQ(box.CalculateCenter(), Point2d(2.0 / 3.0, 1));
}

} // namespace
} // namespace Orlun_MolecularDataModel
