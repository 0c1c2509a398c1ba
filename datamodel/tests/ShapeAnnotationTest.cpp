// The overlay shapes: lines, polylines, rectangles, ellipses and their
// decorated base.

#include "KeyedArchiveSupport.h"

#include "core/DisplayList3D.h"
#include "datamodel/graphics/DecoratedAnnotation.h"
#include "datamodel/graphics/EllipseAnnotation.h"
#include "datamodel/graphics/LineAnnotation.h"
#include "datamodel/graphics/PolylineAnnotation.h"
#include "datamodel/graphics/RectangleAnnotation.h"
#include "datamodel/objects/TreeRoot.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <string>

namespace Orlun_MolecularDataModel {
namespace {

using KeyedTest::Bytes;
using KeyedTest::Int32;
using KeyedTest::Text;
using KeyedTest::operator+;

// Builds the bytes that start a keyed entry: the key's text from Text, then a zero byte, then the
// type code as one byte. A type above 255 keeps only its low byte because of the cast. The tests
// append the expected value bytes and search the written stream for the whole run.
Bytes ShapeKeyEntry(const std::string& key, int type)
{
    return Text(key) + Bytes{0, static_cast<uint8_t>(type)};
}

// Copies all eight bytes of the double in the host's native byte order, with no conversion.
Bytes Double(double value)
{
    Bytes bytes(8);
    std::memcpy(bytes.data(), &value, 8);
    return bytes;
}

// Little-endian: the low byte comes first, then the high byte. For example, 0x1234 gives {0x34,
// 0x12} and 0xFFFF gives {0xFF, 0xFF}.
Bytes Uint16(uint16_t value)
{
    return {static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8)};
}

// Returns child 0 of a root that was read back, cast to Shape. It assumes the root is a TreeNode.
// The two checks are non-fatal EXPECTs, so a wrong child is reported but the function still
// returns the cast pointer.
template <typename Shape>
Shape* FirstChild(const std::unique_ptr<Base>& root)
{
    auto* child = static_cast<TreeNode*>(root.get())->GetChild(0);
    EXPECT_NE(child, nullptr);
    EXPECT_EQ(child->GetClassType(), Shape::classType);
    return static_cast<Shape*>(child);
}

// Replaces the block that follows the key's entry (int32 length, then the
// bytes) by another.
Bytes ReplaceBlock(Bytes stream, const std::string& key, int type, const Bytes& block)
{
    // The key is located by searching for its entry bytes, so the first occurrence of that key and
    // type in the stream is the one replaced.
    const Bytes entry = ShapeKeyEntry(key, type);
    const size_t at = KeyedTest::Find(stream, entry);
    EXPECT_NE(at, std::string::npos);
    // start is the first byte of the old block's int32 length prefix.
    const size_t start = at + entry.size();
    int32_t length = 0;
    // The old length is read in host byte order, matching how Int32 writes the new one.
    std::memcpy(&length, stream.data() + start, 4);
    // The new block gets its own length prefix. A two-byte block becomes Int32(2) followed by the
    // two bytes, six bytes in all.
    const Bytes replaced = Int32(static_cast<int32_t>(block.size())) + block;
    // Removes the old prefix and payload together. An old length of 34 erases 4 + 34 = 38 bytes
    // starting at start.
    stream.erase(stream.begin() + static_cast<std::ptrdiff_t>(start),
                 stream.begin() + static_cast<std::ptrdiff_t>(start + 4 + static_cast<size_t>(length)));
    // Inserts the new prefix and block at the same offset, so every byte before and after the
    // block stays as it was.
    stream.insert(stream.begin() + static_cast<std::ptrdiff_t>(start), replaced.begin(), replaced.end());
    return stream;
}

// ---- Construction and Create

TEST(ShapeConstruction, EveryConstructorSetsEveryField)
{
    // Checks the starting state each constructor gives. A default line and a default rectangle
    // already hold two points, while a new polyline holds none. The decorated base starts with
    // width 1, neither outlined nor filled, and a fill colour of white with alpha 0. The shapes
    // made with new get &root as parent and are not deleted in the test.
    TreeRoot root;
    Point2d::Array points;
    LineAnnotation defaultLine;
    defaultLine.GetPoints(points);
    EXPECT_EQ(points.size(), 2u);
    EXPECT_EQ((new LineAnnotation(&root))->GetLineWidth(), 1.0f);
    PolylineAnnotation polyline(&root);
    polyline.GetPoints(points);
    EXPECT_TRUE(points.empty());
    RectangleAnnotation defaultRectangle;
    defaultRectangle.GetCorners(points);
    EXPECT_EQ(points.size(), 2u);
    auto* decorated = new DecoratedAnnotation(&root);
    EXPECT_EQ(decorated->GetLineWidth(), 1.0f);
    EXPECT_FALSE(decorated->GetIsOutlined());
    EXPECT_FALSE(decorated->GetIsFilled());
    EXPECT_EQ(decorated->GetFillColor(), Color(255, 255, 255, 0));
    EXPECT_EQ((new EllipseAnnotation(&root))->GetSize(), Point2d(0, 0));
}

// Create adds a new child when the target is some other object. It returns the target itself,
// updated, when the target is already a shape of the same class. It returns null when there is no
// target.
TEST(ShapeCreate, ANewShapeUnderTheTargetOrTheExactShapeUpdated)
{
    TreeRoot root;
    auto* assembly = new Object(&root);
    LineAnnotation* line = LineAnnotation::Create(assembly, Point2d(1, 2), Point2d(3, 4), Color(1, 2, 3), 2.5f);
    ASSERT_NE(line, nullptr);
    Point2d::Array points;
    line->GetPoints(points);
    EXPECT_EQ(points, (Point2d::Array{Point2d(1, 2), Point2d(3, 4)}));
    EXPECT_EQ(line->GetColor(), Color(1, 2, 3));
    EXPECT_EQ(line->GetLineWidth(), 2.5f);
    // Create leaves the line with display style 1.
    EXPECT_EQ(line->GetDisplayStyle(), 1);
    // The target is a LineAnnotation, so the same pointer comes back and no child is added.
    EXPECT_EQ(LineAnnotation::Create(line, Point2d(), Point2d(5, 5), Color(), 1), line);

    // The corners are normalised into minimum and maximum. (5,1) and (2,4) are stored as (2,1) and
    // (5,4).
    RectangleAnnotation* rectangle = RectangleAnnotation::Create(assembly, Point2d(5, 1), Point2d(2, 4), 3.0f,
                                                                 Color(9, 9, 9), true, Color(1, 1, 1), true);
    rectangle->GetCorners(points);
    EXPECT_EQ(points, (Point2d::Array{Point2d(2, 1), Point2d(5, 4)}));
    EXPECT_TRUE(rectangle->GetIsOutlined() && rectangle->GetIsFilled());
    // Updating in place replaces the corners and adds no child, as the zero child count below
    // confirms.
    EXPECT_EQ(RectangleAnnotation::Create(rectangle, Point2d(0, 0), Point2d(1, 1), 1, Color(), false, Color(), false),
              rectangle);
    rectangle->GetCorners(points);
    EXPECT_EQ(points, (Point2d::Array{Point2d(0, 0), Point2d(1, 1)}));
    EXPECT_EQ(rectangle->GetNumChildren(), 0);

    EllipseAnnotation* ellipse = EllipseAnnotation::Create(assembly, Point2d(7, 8), Point2d(2, 1), 1.0f, Color(),
                                                           false, Color(), false);
    EXPECT_EQ(ellipse->GetXY(), Point2d(7, 8));
    EXPECT_EQ(ellipse->GetSize(), Point2d(2, 1));
    // A shape of another class as target gets a new child: children are not searched.
    PolylineAnnotation* polyline = PolylineAnnotation::Create(line, {Point2d(1, 1)}, Color(), 1.0f);
    EXPECT_EQ(polyline->GetParent(), line);
    EXPECT_EQ(PolylineAnnotation::Create(line, {}, Color(), 1.0f)->GetParent(), line);
    // The line now holds both polylines, including the one made from an empty point list.
    EXPECT_EQ(line->GetNumChildren(), 2);
    // The assembly holds only the line, the rectangle and the ellipse; the polylines went under
    // the line.
    EXPECT_EQ(assembly->GetNumChildren(), 3);
    EXPECT_EQ(LineAnnotation::Create(nullptr, Point2d(), Point2d(), Color(), 1), nullptr);
}

TEST(ShapePoints, FewerThanTwoPointsKeepALineOrRectangle)
{
    // A line keeps exactly two points. Setting three keeps the first two, and setting one point or
    // none leaves the stored pair unchanged.
    LineAnnotation line;
    line.SetPoints({Point2d(1, 1), Point2d(2, 2), Point2d(3, 3)});
    line.SetPoints({Point2d(9, 9)});
    line.SetPoints({});
    Point2d::Array points;
    line.GetPoints(points);
    EXPECT_EQ(points, (Point2d::Array{Point2d(1, 1), Point2d(2, 2)}));
    RectangleAnnotation rectangle;
    // These corners are normalised to (1,1) and (4,4). The one-point call that follows is ignored,
    // so that pair survives.
    rectangle.SetCorners({Point2d(4, 4), Point2d(1, 1)});
    rectangle.SetCorners({Point2d(9, 9)});
    rectangle.GetCorners(points);
    EXPECT_EQ(points, (Point2d::Array{Point2d(1, 1), Point2d(4, 4)}));
}

// ---- Properties

struct ShapePropertyCase {
    // One row per case: the property name, the text given to SetPropertyFromString, whether it is
    // accepted, and the text GetPropertyAsString should give afterwards (nullptr skips that
    // check).
    const char* name;
    const char* value;
    bool taken;
    const char* shown;
};

// Line and polyline share the "LineWidth" property. The name matches regardless of case, negative
// widths are accepted, and values show with four decimals. Text that is not a number is refused
// and leaves the default 1.0000.
TEST(ShapeProperties, LineParseRows)
{
    const ShapePropertyCase cases[] = {
        {"LineWidth", "0.5", true, "0.5000"},
        {"linewidth", "-2", true, "-2.0000"},
        {"LineWidth", "wide", false, "1.0000"},
    };
    for (const ShapePropertyCase& c : cases) {
        LineAnnotation line;
        PolylineAnnotation polyline;
        EXPECT_EQ(line.SetPropertyFromString(c.name, c.value), c.taken) << c.value;
        EXPECT_EQ(line.GetPropertyAsString(c.name), c.shown) << c.value;
        EXPECT_EQ(polyline.SetPropertyFromString(c.name, c.value), c.taken) << c.value;
        EXPECT_EQ(polyline.GetPropertyAsString(c.name), c.shown) << c.value;
    }
}

// The decorated "Line Width" refuses 0.5 but takes 2.25, which shows with one decimal as "2.2".
// The booleans take "TRUE" and "1" as true and "0" as false. "yes" is accepted but reads back as
// False. The shown text of the fill colour is not checked.
TEST(ShapeProperties, DecoratedParseRows)
{
    const ShapePropertyCase cases[] = {
        {"Line Width", "0.5", false, "1.0"},       {"Line Width", "2.25", true, "2.2"},
        {"line width", "x", false, "1.0"},         {"Outlined", "yes", true, "False"},
        {"Outlined", "TRUE", true, "True"},        {"Outlined", "1", true, "True"},
        {"Filled", "true", true, "True"},          {"Filled", "0", true, "False"},
        {"Fill Color", "255 0 0", true, nullptr},
    };
    for (const ShapePropertyCase& c : cases) {
        TreeRoot root;
        // Each row gets a fresh rectangle, so a value set by one row cannot affect the next.
        auto* rectangle = new RectangleAnnotation(&root);
        EXPECT_EQ(rectangle->SetPropertyFromString(c.name, c.value), c.taken) << c.name << " " << c.value;
        if (c.shown != nullptr) {
            EXPECT_EQ(rectangle->GetPropertyAsString(c.name), c.shown) << c.name << " " << c.value;
        }
    }
}

// The decorated shapes append exactly four properties after Geometric2d's list, in the order Line
// Width, Outlined, Fill Color, Filled, each with the type shown in the table.
TEST(ShapeProperties, ListedAfterGeometric2dInTableOrder)
{
    TreeRoot root;
    auto* ellipse = new EllipseAnnotation(&root);
    auto* base = new Geometric2d(&root);
    ObjectProperty::Array before;
    base->GetProperties(before);
    ObjectProperty::Array properties;
    ellipse->GetProperties(properties);
    ASSERT_EQ(properties.size(), before.size() + 4);
    const struct {
        const char* name;
        ObjectProperty::PropertyType type;
    } added[] = {{"Line Width", ObjectProperty::PlainProperty},
                 {"Outlined", ObjectProperty::BooleanProperty},
                 {"Fill Color", ObjectProperty::ColorProperty},
                 {"Filled", ObjectProperty::BooleanProperty}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(properties[before.size() + i].GetName(), added[i].name);
        EXPECT_EQ(properties[before.size() + i].GetPropertyType(), added[i].type);
    }
    LineAnnotation line;
    ObjectProperty::Array lineProperties;
    line.GetProperties(lineProperties);
    // The line's width property is spelled "LineWidth", with no space, unlike the decorated "Line
    // Width".
    EXPECT_EQ(lineProperties.back().GetName(), "LineWidth");
}

TEST(ShapeProperties, TextsIgnoreTheLocale)
{
    // The returned name is copied into a std::string, because later setlocale calls may overwrite
    // the buffer it points to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    // In this locale the decimal separator is a comma, so parsing or formatting "2.5" through the
    // C locale would differ.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr)
        << "the test locale de_DE.UTF-8 is missing; the set-up script generates it";
    LineAnnotation line;
    const bool lineTaken = line.SetPropertyFromString("LineWidth", "2.5");
    const std::string lineShown = line.GetPropertyAsString("LineWidth");
    TreeRoot root;
    auto* rectangle = new RectangleAnnotation(&root);
    const bool rectangleTaken = rectangle->SetPropertyFromString("Line Width", "1.5");
    const std::string rectangleShown = rectangle->GetPropertyAsString("Line Width");
    // Every call under test runs between setting and restoring the locale. The checks come after
    // the restore, so a failure is reported in the usual locale.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_TRUE(lineTaken);
    EXPECT_EQ(lineShown, "2.5000");
    EXPECT_TRUE(rectangleTaken);
    EXPECT_EQ(rectangleShown, "1.5");
}

// ---- Golden bytes

TEST(ShapeKeyed, LinePointsAndWidthBytes)
{
    TreeRoot root;
    LineAnnotation::Create(&root, Point2d(1, 2), Point2d(3, 4), Color(), 2.5f);
    const Bytes bytes = KeyedTest::WriteKeyed(root);
    // The Points block has a length of 34: a uint16 count of 2 (2 bytes) plus two points of two
    // doubles each (2 × 16 bytes). The points follow as x1, y1, x2, y2.
    const Bytes points = ShapeKeyEntry("Points", 2) + Int32(2 + 32) + Uint16(2) + Double(1) + Double(2) + Double(3) +
                         Double(4);
    EXPECT_NE(KeyedTest::Find(bytes, points), std::string::npos);
    // The width is stored as a raw four-byte float directly after its entry, with no length
    // prefix.
    float width = 2.5f;
    Bytes widthBytes(4);
    std::memcpy(widthBytes.data(), &width, 4);
    EXPECT_NE(KeyedTest::Find(bytes, ShapeKeyEntry("LineWidth", 11) + widthBytes), std::string::npos);
}

// 65536 points do not fit a uint16 count, whose largest value is 65535.
TEST(ShapeKeyed, PolylineOf65536PointsTakesTheLongCount)
{
    TreeRoot root;
    Point2d::Array many(65536, Point2d(0.5, -0.5));
    PolylineAnnotation::Create(&root, many, Color(), 1.0f);
    const Bytes bytes = KeyedTest::WriteKeyed(root);
    // The count is written as the 0xFFFF marker followed by an int32 count. The length is 2 + 4 +
    // 65536 × 16 = 1048582. Only the first point is matched here; the read-back below compares
    // every point.
    const Bytes head = ShapeKeyEntry("Points", 2) + Int32(2 + 4 + 65536 * 16) + Uint16(0xFFFF) + Int32(65536) +
                       Double(0.5) + Double(-0.5);
    EXPECT_NE(KeyedTest::Find(bytes, head), std::string::npos);
    std::unique_ptr<Base> back(KeyedTest::ReadKeyed(bytes));
    Point2d::Array points;
    FirstChild<PolylineAnnotation>(back)->GetPoints(points);
    EXPECT_EQ(points, many);
}

TEST(ShapeKeyed, DecoratedAndSizeBytes)
{
    TreeRoot root;
    EllipseAnnotation::Create(&root, Point2d(0, 0), Point2d(2, 3), 1.0f, Color(), true, Color(0x10, 0x20, 0x30, 0x40),
                              false);
    const Bytes bytes = KeyedTest::WriteKeyed(root);
    // The colour block has a length of 4 and holds the bytes in R, G, B, A order.
    EXPECT_NE(KeyedTest::Find(bytes, ShapeKeyEntry("FillColor", 2) + Int32(4) + Bytes{0x10, 0x20, 0x30, 0x40}),
              std::string::npos);
    // Each boolean is a single byte right after its entry, with no length prefix.
    EXPECT_NE(KeyedTest::Find(bytes, ShapeKeyEntry("IsOutlined", 13) + Bytes{1}), std::string::npos);
    EXPECT_NE(KeyedTest::Find(bytes, ShapeKeyEntry("IsFilled", 13) + Bytes{0}), std::string::npos);
    // Size is a 16-byte block of two doubles, width then height.
    EXPECT_NE(KeyedTest::Find(bytes, ShapeKeyEntry("Size", 2) + Int32(16) + Double(2) + Double(3)), std::string::npos);
}

TEST(ShapeKeyed, EveryShapeRoundTrips)
{
    TreeRoot root;
    LineAnnotation::Create(&root, Point2d(1, 2), Point2d(3, 4), Color(1, 2, 3), 2.0f);
    PolylineAnnotation::Create(&root, {Point2d(1, 1), Point2d(2, 2), Point2d(3, 1)}, Color(4, 5, 6), 3.0f);
    RectangleAnnotation::Create(&root, Point2d(1, 1), Point2d(4, 5), 2.0f, Color(7, 8, 9), true, Color(1, 1, 1, 1),
                                true);
    EllipseAnnotation::Create(&root, Point2d(3, 3), Point2d(1, 2), 4.0f, Color(), false, Color(2, 2, 2, 2), true);
    // The four children come back in the order they were created, so each can be cast by its
    // index.
    std::unique_ptr<Base> back(KeyedTest::ReadKeyed(KeyedTest::WriteKeyed(root)));
    auto* tree = static_cast<TreeNode*>(back.get());
    ASSERT_EQ(tree->GetNumChildren(), 4);
    Point2d::Array points;
    auto* line = static_cast<LineAnnotation*>(tree->GetChild(0));
    line->GetPoints(points);
    EXPECT_EQ(points, (Point2d::Array{Point2d(1, 2), Point2d(3, 4)}));
    EXPECT_EQ(line->GetLineWidth(), 2.0f);
    auto* polyline = static_cast<PolylineAnnotation*>(tree->GetChild(1));
    polyline->GetPoints(points);
    EXPECT_EQ(points.size(), 3u);
    auto* rectangle = static_cast<RectangleAnnotation*>(tree->GetChild(2));
    rectangle->GetCorners(points);
    EXPECT_EQ(points, (Point2d::Array{Point2d(1, 1), Point2d(4, 5)}));
    EXPECT_EQ(rectangle->GetFillColor(), Color(1, 1, 1, 1));
    EXPECT_TRUE(rectangle->GetIsOutlined() && rectangle->GetIsFilled());
    auto* ellipse = static_cast<EllipseAnnotation*>(tree->GetChild(3));
    EXPECT_EQ(ellipse->GetSize(), Point2d(1, 2));
    EXPECT_EQ(ellipse->GetLineWidth(), 4.0f);
}

// Replaces the stored corners with damaged blocks. Each stream must still read back as a rectangle
// that keeps the corners its constructor set.
TEST(ShapeKeyed, DamagedBlocksLeaveTheField)
{
    TreeRoot root;
    RectangleAnnotation::Create(&root, Point2d(1, 1), Point2d(4, 5), 2.0f, Color(), false, Color(3, 3, 3, 3), false);
    const Bytes stream = KeyedTest::WriteKeyed(root);
    // A count of 3 would need 48 bytes of points, but only 16 follow. The long count 0x10000000
    // would need 2^32 bytes, but only 8 follow. The cut-off long count has only 2 of its 4 bytes.
    const Bytes damaged[] = {
        {},                                              // empty
        Uint16(1) + Double(9) + Double(9),               // one point
        Uint16(3) + Double(9) + Double(9),               // a count beyond the bytes
        Uint16(0xFFFF) + Bytes{1, 0},                    // a cut-off long count
        Uint16(0xFFFF) + Int32(0x10000000) + Double(9),  // a long count beyond the bytes
    };
    for (const Bytes& block : damaged) {
        std::unique_ptr<Base> back(KeyedTest::ReadKeyed(ReplaceBlock(stream, "Corners", 2, block)));
        Point2d::Array corners;
        FirstChild<RectangleAnnotation>(back)->GetCorners(corners);
        // The constructor's corners: the stored ones were not taken.
        EXPECT_EQ(corners, (Point2d::Array{Point2d(), Point2d()})) << block.size();
    }
    // A colour block of two bytes instead of four is not taken, and the fill colour read back
    // equals Color().
    std::unique_ptr<Base> shortColor(KeyedTest::ReadKeyed(ReplaceBlock(stream, "FillColor", 2, Bytes{1, 2})));
    EXPECT_EQ(FirstChild<RectangleAnnotation>(shortColor)->GetFillColor(), Color());
}

// ---- Drawing

TEST(ShapeDisplay, PolylinesOfOneAndThreePoints)
{
    // A one-point polyline draws nothing. Three points draw two segments of the stored width. When
    // the polyline is selected it also draws three 5×5 handles, one per point, in the selection
    // colour, and its segments take that colour and carry the shape's OID.
    TreeRoot root;
    PolylineAnnotation* one = PolylineAnnotation::Create(&root, {Point2d(1, 1)}, Color(1, 2, 3), 1.0f);
    PolylineAnnotation* three =
        PolylineAnnotation::Create(&root, {Point2d(0, 0), Point2d(1, 0), Point2d(1, 1)}, Color(1, 2, 3), 2.0f);
    one->Select(false);
    DisplayList3D list;
    one->Display(list);
    EXPECT_TRUE(list.IsEmpty());
    // The same list is reused, so the count of two segments also shows that the one-point polyline
    // added nothing.
    three->Display(list);
    EXPECT_EQ(list.GetNumLineSegments(), 2);
    EXPECT_EQ(list.GetNumRect2D(), 0);
    EXPECT_EQ(list.GetLineSegment(1).GetWidth(), 2);
    three->Select(false);
    DisplayList3D selected;
    three->Display(selected);
    EXPECT_EQ(selected.GetNumLineSegments(), 2);
    ASSERT_EQ(selected.GetNumRect2D(), 3);
    EXPECT_EQ(selected.GetRect2D(2).GetColor(), Color::Selected());
    EXPECT_EQ(selected.GetRect2D(2).GetWidth(), 5);
    EXPECT_EQ(selected.GetRect2D(2).GetHeight(), 5);
    EXPECT_EQ(selected.GetLineSegment(0).GetColor(), Color::Selected());
    EXPECT_EQ(selected.GetLineSegment(0).GetID(), three->GetOID());
}

// A selected rectangle keeps its own outline and fill colours. Its size is (4−1, 5−1) = (3, 4)
// from origin (1,1). It draws four handles, one per corner; handle 1 sits at (4,1,0).
TEST(ShapeDisplay, SelectedRectangleKeepsItsOutlineColour)
{
    TreeRoot root;
    RectangleAnnotation* rectangle = RectangleAnnotation::Create(&root, Point2d(1, 1), Point2d(4, 5), 2.0f,
                                                                 Color(9, 8, 7), true, Color(1, 1, 1), true);
    rectangle->Select(false);
    DisplayList3D list;
    rectangle->Display(list);
    ASSERT_EQ(list.GetNumRectangles(), 1);
    const RectanglePrimitive& shape = list.GetRectangle(0);
    EXPECT_EQ(shape.GetForegroundColor(), Color(9, 8, 7));
    EXPECT_EQ(shape.GetBackgroundColor(), Color(1, 1, 1));
    EXPECT_EQ(shape.GetSize(), Point2d(3, 4));
    EXPECT_EQ(shape.GetOrigin(), Point2d(1, 1));
    ASSERT_EQ(list.GetNumRect2D(), 4);
    EXPECT_EQ(list.GetRect2D(1).GetCoord(), Point3d(4, 1, 0));
    EXPECT_EQ(list.GetRect2D(3).GetColor(), Color::Selected());
}

// Unselected, the ellipse draws in its own colour with no box. Selected, its outline takes the
// selection colour and a four-segment box plus four handles are added.
TEST(ShapeDisplay, SelectedEllipseDrawsItsBoxInTheSelectionColour)
{
    TreeRoot root;
    EllipseAnnotation* ellipse = EllipseAnnotation::Create(&root, Point2d(10, 10), Point2d(2, 1), 3.0f, Color(9, 8, 7),
                                                           true, Color(1, 1, 1), true);
    DisplayList3D plain;
    ellipse->Display(plain);
    EXPECT_EQ(plain.GetEllipse(0).GetForegroundColor(), Color(9, 8, 7));
    EXPECT_EQ(plain.GetNumLineSegments(), 0);
    ellipse->Select(false);
    DisplayList3D list;
    ellipse->Display(list);
    ASSERT_EQ(list.GetNumEllipses(), 1);
    EXPECT_EQ(list.GetEllipse(0).GetForegroundColor(), Color::Selected());
    EXPECT_EQ(list.GetEllipse(0).GetBackgroundColor(), Color(1, 1, 1));
    ASSERT_EQ(list.GetNumLineSegments(), 4);
    // The size acts as a half extent. With centre (10,10) and size (2,1), the corner is (10+2,
    // 10−1) = (12,9). The first segment starts there and the last ends there, which closes the
    // box.
    EXPECT_EQ(list.GetLineSegment(0).GetPoints()[0], Point2d(12, 9));
    EXPECT_EQ(list.GetLineSegment(3).GetPoints()[1], Point2d(12, 9));
    // The box segments use the ellipse's line width of 3.
    EXPECT_EQ(list.GetLineSegment(0).GetWidth(), 3);
    EXPECT_EQ(list.GetNumRect2D(), 4);
}

TEST(ShapeDisplay, AHiddenOrClippedParentHidesTheShape)
{
    TreeRoot root;
    auto* group = new Object(&root);
    LineAnnotation* line = LineAnnotation::Create(group, Point2d(), Point2d(1, 1), Color(), 1.0f);
    group->SetInvisible(false);
    line->SetVisible(false);
    DisplayList3D list;
    // Both Display calls write into one list, so the single IsEmpty check covers the hidden-parent
    // case and the clipped-parent case.
    line->Display(list);
    group->SetVisible(false);
    group->SetClipped(true);
    line->Display(list);
    EXPECT_TRUE(list.IsEmpty());
}

// Shows how the float width becomes an int width when drawn. NaN draws as 1. Values beyond the int
// range clamp to INT_MAX or INT_MIN. 2.9 is cut toward zero to 2.
TEST(ShapeDisplay, StoredWidthsBeyondAnIntAreClamped)
{
    const struct {
        float stored;
        int drawn;
    } rows[] = {
        {std::numeric_limits<float>::quiet_NaN(), 1},
        {1e30f, INT_MAX},
        {-1e30f, INT_MIN},
        {2.9f, 2},
    };
    for (const auto& row : rows) {
        TreeRoot root;
        LineAnnotation* line = LineAnnotation::Create(&root, Point2d(), Point2d(1, 1), Color(), row.stored);
        DisplayList3D list;
        line->Display(list);
        EXPECT_EQ(list.GetLineSegment(0).GetWidth(), row.drawn) << row.stored;
    }
}

} // namespace
} // namespace Orlun_MolecularDataModel
