// Stored forms of the vertices and of every 3-D, overlay and mesh primitive.

#include "core/ArcPrimitive.h"
#include "core/ConePrimitive.h"
#include "core/CylinderPrimitive.h"
#include "core/DashedLinePrimitive.h"
#include "core/DotPrimitive.h"
#include "core/EllipsePrimitive.h"
#include "core/EllipsoidPrimitive.h"
#include "core/LinePrimitive.h"
#include "core/LineSegmentPrimitive.h"
#include "core/PolylinePrimitive.h"
#include "core/RectanglePrimitive.h"
#include "core/SpherePrimitive.h"
#include "core/Text3DPrimitive.h"
#include "core/TextBoxPrimitive.h"
#include "core/TextCalloutPrimitive.h"
#include "core/TextPrimitive.h"
#include "core/TextStringPrimitive.h"
#include "core/TriangleMeshPrimitive.h"
#include "core/TrianglePrimitive.h"
#include "core/UnlitLinePrimitive.h"
#include "core/UnlitShapePrimitive.h"
#include "core/Vertex.h"
#include "platform/CArchive.h"
#include "platform/CException.h"
#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

using ArchiveBytes::Bytes;

// Takes the primitive by value and serialises the copy into a fresh archive at the given schema.
template <typename T>
Bytes Store(T p, uint32_t schema)
{
    return ArchiveBytes::Store([&](CArchive& ar) { p.Serialize(ar); }, schema);
}

// Loads p from bytes; returns the bytes left unread.
template <typename T>
uint64_t Load(const Bytes& bytes, uint32_t schema, T& p)
{
    // The returned count lets callers check that Serialize consumed the stored form exactly.
    return ArchiveBytes::Load(bytes, [&](CArchive& ar) { p.Serialize(ar); }, schema);
}

// Little-endian byte builder for hand-made stored forms.
struct Writer {
    // Collects a hand-made stored form, which tests compare with Store output or feed straight to
    // Load.
    Bytes bytes;
    template <typename V>
    Writer& operator<<(V v)
    {
        // Copies the value's object bytes, so the type written sets the width: uint16_t adds two
        // bytes and a double adds eight.
        uint8_t raw[sizeof v];
        std::memcpy(raw, &v, sizeof v);
        bytes.insert(bytes.end(), raw, raw + sizeof v);
        return *this;
    }
};

// Both colours use alpha 0, the value that vertex-based colours are stored with in the golden
// tests below.
const Color kTinted(10, 20, 30, 0);
const Color kOther(200, 100, 50, 0);

SpherePrimitive MakeSphere()
{
    // Non-default ID, material and representation, so a field dropped by store or load shows as a
    // difference in the restored bytes.
    SpherePrimitive s(Point3d(1, 2, 3), 0.5, kTinted, 7);
    s.SetMaterial(static_cast<LitPrimitive::Material>(3));
    s.SetRepresentation(LitPrimitive::Wire);
    return s;
}

EllipsoidPrimitive MakeEllipsoid()
{
    Matrix4x4 m(Matrix4x4::IdentityMatrix);
    m.SetRotation(Point3d(0, 0, 1), 30.0);
    EllipsoidPrimitive e(Point3d(1, 2, 3), Point3d(0.5, 1, 1.5), m, kTinted, 8);
    e.SetRepresentation(LitPrimitive::Wire);
    return e;
}

CylinderPrimitive MakeCylinder()
{
    CylinderPrimitive c(Point3d(1, 2, 3), kTinted, Point3d(4, 5, 6), kOther, 0.25, 9);
    c.SetMaterial(static_cast<LitPrimitive::Material>(2));
    return c;
}

ConePrimitive MakeCone()
{
    ConePrimitive c(Point3d(1, 2, 3), Point3d(4, 5, 6), Color(1, 2, 3, 100), 0.75, 10);
    c.SetRepresentation(LitPrimitive::Wire);
    return c;
}

TrianglePrimitive MakeTriangle()
{
    TrianglePrimitive t(Point3d(1, 0, 0), Point3d(0, 1, 0), Point3d(0, 0, 1), Point3d(0.5, 0.5, 0.5), kTinted, 11);
    t.SetRepresentation(LitPrimitive::Wire);
    return t;
}

DotPrimitive MakeDot()
{
    return DotPrimitive(Point3d(1, 2, 3), kTinted, 4, 28);
}

LinePrimitive MakeLine()
{
    return LinePrimitive(Point3d(1, 2, 3), kTinted, Point3d(4, 5, 6), kOther, 3, 12);
}

DashedLinePrimitive MakeDashedLine()
{
    DashedLinePrimitive d(Point3d(1, 2, 3), kTinted, Point3d(4, 5, 6), kOther, 2, 7, true, 13);
    d.SetID2(14);
    return d;
}

ArcPrimitive MakeArc()
{
    return ArcPrimitive(Point3d(0, 0, 0), Point3d(0, 0, 1), Point3d(1, 0, 0), 90.0, 3, Color(5, 6, 7, 8), 2, 15);
}

TextPrimitive MakeText()
{
    return TextPrimitive("abc", Color(1, 2, 3, 4), TextPrimitive::Courier, 12, 16);
}

Text3DPrimitive MakeText3D()
{
    Text3DPrimitive t("abc", Point3d(1, 2, 3), 0.25, Color(1, 2, 3, 4), TextPrimitive::Times, 10, 17);
    t.SetIsAnnotation(true);
    return t;
}

UnlitLinePrimitive MakeUnlitLine()
{
    return UnlitLinePrimitive({Point2d(1, 2), Point2d(3, 4), Point2d(5, 6)}, Color(9, 8, 7, 6), 3, 18);
}

PolylinePrimitive MakePolyline()
{
    return PolylinePrimitive({Point2d(1, 2), Point2d(3, 4), Point2d(5, 6)}, Color(9, 8, 7, 6), 3, 19);
}

LineSegmentPrimitive MakeLineSegment()
{
    return LineSegmentPrimitive(Point2d(1, 2), Point2d(3, 4), Color(9, 8, 7, 6), 3, 20);
}

UnlitShapePrimitive MakeShape()
{
    return UnlitShapePrimitive(Point2d(1.5, 2.5), false, Color(1, 2, 3, 4), 3, true, Color(5, 6, 7, 8), 21);
}

RectanglePrimitive MakeRectangle()
{
    return RectanglePrimitive(Point2d(10, 20), Point2d(1.5, 2.5), false, Color(1, 2, 3, 4), 3, true,
                              Color(5, 6, 7, 8), 22);
}

EllipsePrimitive MakeEllipse()
{
    return EllipsePrimitive(Point2d(10, 20), Point2d(1.5, 2.5), false, Color(1, 2, 3, 4), 3, true,
                            Color(5, 6, 7, 8), 23);
}

TextStringPrimitive MakeTextString()
{
    // Cursor position and show-cursor are set after construction, and the show-cursor flag ends
    // the stored form, which FlagsReadBack relies on.
    TextStringPrimitive t("abc", TextPrimitive::Courier, 14, Point2d(1.5, 2.5), false, Color(1, 2, 3, 4), 3, true,
                          Color(5, 6, 7, 8), 24);
    t.SetCursorPosition(2);
    t.SetShowCursor(true);
    return t;
}

TextBoxPrimitive MakeTextBox()
{
    TextBoxPrimitive t(120.5f, true, "abc", TextPrimitive::Times, 14, Point2d(1.5, 2.5), false, Color(1, 2, 3, 4),
                       3, true, Color(5, 6, 7, 8), 25);
    t.SetCursorPosition(1);
    return t;
}

TextCalloutPrimitive MakeTextCallout()
{
    TextCalloutPrimitive t(Point3d(7, 8, 9), 120.5f, true, "abc", TextPrimitive::Times, 14, Point2d(1.5, 2.5), false,
                           Color(1, 2, 3, 4), 3, true, Color(5, 6, 7, 8), 26);
    t.SetLocation2d(Point2d(30, 40));
    return t;
}

TriangleMeshPrimitive MakeTriangleMesh()
{
    const TriangleMeshPrimitive::VertexArray vertices = {
        VertexNormal(Point3d(0, 0, 0), Point3d(0, 0, 1), kTinted),
        VertexNormal(Point3d(1, 0, 0), Point3d(0, 1, 0), kOther),
        VertexNormal(Point3d(0, 1, 0), Point3d(1, 0, 0), kTinted),
    };
    // One triangle indexing vertices 0, 1 and 2, with representation and two-sidedness set through
    // setters rather than the constructor.
    TriangleMeshPrimitive m(vertices, {TriangleIndex(0, 1, 2)}, 27);
    m.SetRepresentation(LitPrimitive::Wire);
    m.SetTwoSided(true);
    return m;
}

// Holds the results of one round trip: the stored bytes, the reloaded copy stored again, the bytes
// left unread, and whether a load one byte short threw.
struct RoundTrip {
    Bytes stored;
    Bytes restored; // the loaded copy stored again
    uint64_t left = 0;
    bool truncatedThrows = false;
};

template <typename T>
RoundTrip RoundTripOf(const T& original, uint32_t schema)
{
    RoundTrip r;
    r.stored = Store(original, schema);
    // Loads into a default object, so any field that is stored but not read back keeps its default
    // and changes the restored bytes.
    T loaded;
    r.left = Load(r.stored, schema, loaded);
    r.restored = Store(loaded, schema);
    // Dropping the last byte must make the load throw. Every stored form here is at least four
    // bytes, so this range is never empty.
    Bytes truncated(r.stored.begin(), r.stored.end() - 1);
    T partial;
    try {
        Load(truncated, schema, partial);
    } catch (const CArchiveException&) {
        // Only CArchiveException counts, and any other exception escapes and fails the test.
        r.truncatedThrows = true;
    }
    return r;
}

struct Case {
    const char* name;
    uint32_t schema;
    size_t size; // bytes of the stored form
    // Takes the schema and runs the round trip at it.
    std::function<RoundTrip(uint32_t)> run;
};

template <typename T>
std::function<RoundTrip(uint32_t)> With(T (*make)())
{
    // Captures the maker, so each run builds a fresh original.
    return [make](uint32_t schema) { return RoundTripOf(make(), schema); };
}

} // namespace

// Every class stores every field it names and reads back exactly the bytes
// it wrote. Sizes pin the layout: a point is 12 bytes from schema 7 on and 24
// below, an overlay point always 16.
TEST(PrimitiveArchiveTest, EveryClassRoundTrips)
{
    // Sizes follow the parts. Vertex at 8 is a 12-byte point plus a 4-byte colour (16), and at 6 a
    // 24-byte point plus the colour (28). The sphere's 32 is ID, material, representation and
    // colour at 4 bytes each, a 12-byte centre and a 4-byte radius. TextPrimitive's 20 is ID,
    // colour, a one-byte length, 'abc', font and size. LinePrimitive's 44 and 68 differ by 24
    // bytes, 12 for each of its two points.
    const std::vector<Case> cases = {
        {"Vertex", 8, 16, [](uint32_t s) { return RoundTripOf(Vertex(Point3d(1, 2, 3), kTinted), s); }},
        {"Vertex", 6, 28, [](uint32_t s) { return RoundTripOf(Vertex(Point3d(1, 2, 3), kTinted), s); }},
        {"VertexNormal", 8, 28,
         [](uint32_t s) { return RoundTripOf(VertexNormal(Point3d(1, 2, 3), Point3d(0, 1, 0), kTinted), s); }},
        {"VertexNormal", 6, 52,
         [](uint32_t s) { return RoundTripOf(VertexNormal(Point3d(1, 2, 3), Point3d(0, 1, 0), kTinted), s); }},
        {"GraphicsPrimitive", 8, 4, [](uint32_t s) { return RoundTripOf(GraphicsPrimitive(42), s); }},
        {"SpherePrimitive", 8, 32, With(MakeSphere)},
        {"EllipsoidPrimitive", 8, 168, With(MakeEllipsoid)},
        {"CylinderPrimitive", 8, 48, With(MakeCylinder)},
        {"ConePrimitive", 8, 44, With(MakeCone)},
        {"TrianglePrimitive", 8, 72, With(MakeTriangle)},
        {"LinePrimitive", 8, 44, With(MakeLine)},
        {"LinePrimitive", 6, 68, With(MakeLine)},
        {"DashedLinePrimitive", 8, 49, With(MakeDashedLine)},
        {"DashedLinePrimitive", 6, 73, With(MakeDashedLine)},
        {"DotPrimitive", 8, 24, With(MakeDot)},
        {"DotPrimitive", 6, 36, With(MakeDot)},
        {"ArcPrimitive", 8, 106, With(MakeArc)},
        {"ArcPrimitive", 6, 142, With(MakeArc)},
        {"TextPrimitive", 8, 20, With(MakeText)},
        {"Text3DPrimitive", 8, 44, With(MakeText3D)},
        {"Text3DPrimitive", 6, 56, With(MakeText3D)},
        {"UnlitLinePrimitive", 8, 62, With(MakeUnlitLine)},
        {"PolylinePrimitive", 8, 62, With(MakePolyline)},
        {"LineSegmentPrimitive", 8, 46, With(MakeLineSegment)},
        {"UnlitShapePrimitive", 8, 40, With(MakeShape)},
        {"RectanglePrimitive", 8, 56, With(MakeRectangle)},
        {"EllipsePrimitive", 8, 56, With(MakeEllipse)},
        {"TextStringPrimitive", 8, 60, With(MakeTextString)},
        {"TextBoxPrimitive", 8, 68, With(MakeTextBox)},
        {"TextCalloutPrimitive", 8, 96, With(MakeTextCallout)},
        {"TextCalloutPrimitive", 6, 108, With(MakeTextCallout)},
        {"TriangleMeshPrimitive", 8, 120, With(MakeTriangleMesh)},
    };
    for (const Case& c : cases) {
        // Names the class and schema in any failure below, since several classes appear at more
        // than one schema.
        SCOPED_TRACE(testing::Message() << c.name << " at schema " << c.schema);
        const RoundTrip r = c.run(c.schema);
        EXPECT_EQ(r.stored.size(), c.size);
        EXPECT_EQ(r.restored, r.stored);
        // Zero left here and the throw on truncation together pin the read length: no byte fewer
        // and no byte more than was stored.
        EXPECT_EQ(r.left, 0u);
        EXPECT_TRUE(r.truncatedThrows);
    }
}

TEST(PrimitiveArchiveTest, SphereGoldenBytes)
{
    SpherePrimitive s(Point3d(1, 2, 3), 0.5, Color(10, 20, 30, 100), 7);
    s.SetRepresentation(LitPrimitive::Wire);
    // Material is 0 because this sphere never sets one, Wire is stored as 1, and the alpha of 100
    // does not reach the stored colour.
    const Bytes expected = {
        0x07, 0x00, 0x00, 0x00, // ID
        0x00, 0x00, 0x00, 0x00, // material
        0x01, 0x00, 0x00, 0x00, // representation
        0x0A, 0x14, 0x1E, 0x00, // colour, A written as 0
        0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0x00, 0x40, 0x00, 0x00, 0x40, 0x40, // centre 1, 2, 3
        0x00, 0x00, 0x00, 0x3F, // radius 0.5
    };
    EXPECT_EQ(Store(s, 8), expected);
}

TEST(PrimitiveArchiveTest, CylinderGoldenBytes)
{
    // The end IDs and the capped flag are not stored.
    CylinderPrimitive c(Point3d(0, 0, 0), Color(255, 0, 0), Point3d(0, 0, 1), Color(0, 0, 255, 9), 0.25, 5, 6, 7);
    c.SetMaterial(static_cast<LitPrimitive::Material>(2));
    c.SetIsCapped(false);
    const Bytes expected = {
        0x05, 0x00, 0x00, 0x00, // ID
        0x02, 0x00, 0x00, 0x00, // material
        0x00, 0x00, 0x00, 0x00, // representation
        0xFF, 0x00, 0x00, 0x00, // colour 1
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, // end 1
        0x00, 0x00, 0xFF, 0x00, // colour 2, A written as 0
        0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x00, 0x80, 0x3F, // end 2
        0x00, 0x00, 0x80, 0x3E, // radius 0.25
    };
    EXPECT_EQ(Store(c, 8), expected);

    // Presets that are not part of the stored form survive the load: End1ID stays 33 and capped
    // stays false, while End2ID shows the default 0.
    CylinderPrimitive loaded;
    loaded.SetEnd1ID(33);
    loaded.SetIsCapped(false);
    Load(expected, 8, loaded);
    EXPECT_EQ(loaded.GetID(), 5u);
    EXPECT_EQ(loaded.GetEnd1ID(), 33u);
    EXPECT_EQ(loaded.GetEnd2ID(), 0u);
    EXPECT_FALSE(loaded.GetIsCapped());
    // The stored alpha of 9 comes back as 0, which equals the three-argument Color.
    EXPECT_EQ(loaded.GetColor2(), Color(0, 0, 255));
}

TEST(PrimitiveArchiveTest, TextGoldenBytes)
{
    const TextPrimitive t("Hi", Color(1, 2, 3, 4), TextPrimitive::Courier, 12, 9);
    // Text is stored as a one-byte length followed by its characters, with no terminator.
    const Bytes expected = {
        0x09, 0x00, 0x00, 0x00, // ID
        0x01, 0x02, 0x03, 0x04, // colour, A kept
        0x02, 'H', 'i',         // text
        0x03, 0x00, 0x00, 0x00, // Courier
        0x0C, 0x00, 0x00, 0x00, // size
    };
    EXPECT_EQ(Store(t, 8), expected);
    TextPrimitive loaded;
    Load(expected, 8, loaded);
    EXPECT_STREQ(loaded.GetText(), "Hi");
    EXPECT_EQ(loaded.GetColor(), Color(1, 2, 3, 4));
    EXPECT_EQ(loaded.GetFontFamily(), TextPrimitive::Courier);
}

TEST(PrimitiveArchiveTest, VertexColoursLoseTheirAlphaOthersKeepIt)
{
    SpherePrimitive sphere(Point3d(), 1.0, Color(1, 2, 3, 100), 1);
    SpherePrimitive sphereBack;
    Load(Store(sphere, 8), 8, sphereBack);
    EXPECT_EQ(sphereBack.GetColor(), Color(1, 2, 3, 0));

    TrianglePrimitive triangle(Point3d(1, 0, 0), Point3d(0, 1, 0), Point3d(0, 0, 1), Point3d(), Color(1, 2, 3, 100), 1);
    TrianglePrimitive triangleBack;
    Load(Store(triangle, 8), 8, triangleBack);
    EXPECT_EQ(triangleBack.GetColor(), Color(1, 2, 3, 0));

    ConePrimitive cone(Point3d(), Point3d(0, 0, 1), Color(1, 2, 3, 100), 1.0, 1);
    ConePrimitive coneBack;
    Load(Store(cone, 8), 8, coneBack);
    // The cone keeps alpha 100 through the round trip, unlike the sphere and triangle above.
    EXPECT_EQ(coneBack.GetColor(), Color(1, 2, 3, 100));
}

// An old writer (schema 6) wrote no representation and points as doubles.
TEST(PrimitiveArchiveTest, LitPrimitiveOfSchema6HasNoRepresentation)
{
    Writer w;
    // Hand-written schema-6 form: ID 7, material 3, the packed colour word, the centre as three
    // doubles and a float radius, with no representation field.
    w << uint32_t{7} << int32_t{3} << uint32_t{0x001E140A} << 1.0 << 2.0 << 3.0 << 0.5f;
    SpherePrimitive s;
    // Preset to Wire so the check can show that the load leaves the representation alone.
    s.SetRepresentation(LitPrimitive::Wire);
    // All 40 bytes are consumed: 4 + 4 + 4 + 24 + 4.
    EXPECT_EQ(Load(w.bytes, 6, s), 0u);
    EXPECT_EQ(s.GetRepresentation(), LitPrimitive::Wire);
    EXPECT_EQ(s.GetMaterial(), 3);
    EXPECT_EQ(s.GetID(), 7u);
    EXPECT_EQ(s.GetCenter(), Point3d(1, 2, 3));
    EXPECT_EQ(s.GetColor(), Color(10, 20, 30));
    EXPECT_EQ(s.GetRadius(), 0.5);

    // An unset schema counts as old as well.
    SpherePrimitive unset;
    EXPECT_EQ(Load(w.bytes, CArchive::schemaUnset, unset), 0u);
    // Solid is a fresh object's default, so an unset schema also skips the representation.
    EXPECT_EQ(unset.GetRepresentation(), LitPrimitive::Solid);
}

TEST(PrimitiveArchiveTest, FlagsReadBack)
{
    struct FlagCase {
        int32_t stored;
        bool annotation; // any non-zero value
        bool shown;      // only 1
    };
    for (const FlagCase& c : {FlagCase{0, false, false}, FlagCase{1, true, true}, FlagCase{2, true, false},
                              FlagCase{-1, true, false}}) {
        SCOPED_TRACE(c.stored);
        Bytes text = Store(MakeText3D(), 8);
        // The last four bytes of each of these stored forms are the flag, overwritten in place
        // with the case's value.
        std::memcpy(text.data() + text.size() - 4, &c.stored, 4);
        Text3DPrimitive t;
        Load(text, 8, t);
        EXPECT_EQ(t.GetIsAnnotation(), c.annotation);

        Bytes string = Store(MakeTextString(), 8);
        std::memcpy(string.data() + string.size() - 4, &c.stored, 4);
        TextStringPrimitive s;
        Load(string, 8, s);
        // Show-cursor and show-handles read as true only for exactly 1, so 2 and -1 give false.
        EXPECT_EQ(s.GetShowCursor(), c.shown);

        Bytes box = Store(MakeTextBox(), 8);
        std::memcpy(box.data() + box.size() - 4, &c.stored, 4);
        TextBoxPrimitive b;
        Load(box, 8, b);
        EXPECT_EQ(b.GetShowHandles(), c.shown);
    }

    // A dashed line's start-blank flag is one byte; any non-zero byte is true.
    Bytes dashed = Store(MakeDashedLine(), 8);
    // The start-blank flag is the final byte of the stored form.
    dashed.back() = 0x80;
    DashedLinePrimitive d;
    Load(dashed, 8, d);
    EXPECT_TRUE(d.GetStartBlank());
}

TEST(PrimitiveArchiveTest, ShapeStoresColoursBeforeFlags)
{
    const Bytes bytes = Store(MakeShape(), 8);
    Writer w;
    // Expected layout: ID 21, the point as two doubles, the two packed colour words, then the
    // three int fields 0, 3 and 1, taken from false, 3 and true.
    w << uint32_t{21} << 1.5 << 2.5 << uint32_t{0x04030201} << uint32_t{0x08070605} << int32_t{0} << int32_t{3}
      << int32_t{1};
    EXPECT_EQ(bytes, w.bytes);
}

// Counts that the remaining bytes cannot hold are refused before anything is
// allocated.
TEST(PrimitiveArchiveTest, HugeCountsThrow)
{
    Writer arc;
    // ID, then three points as nine floats, then a 4-byte zero and a 2-byte field before the
    // count.
    arc << uint32_t{1};
    for (int i = 0; i < 9; ++i)
        arc << 0.0f;
    // The count far exceeds the zero bytes that follow it.
    arc << uint32_t{0} << uint16_t{0xFFFF} << uint32_t{0xFFFFFFF0};
    ArcPrimitive a;
    EXPECT_THROW(Load(arc.bytes, 8, a), CArchiveException);

    Writer polyline;
    // ID, a 2-byte field and a count of 0x7FFFFFFF points with no data behind them.
    polyline << uint32_t{1} << uint16_t{0xFFFF} << uint32_t{0x7FFFFFFF};
    PolylinePrimitive p;
    EXPECT_THROW(Load(polyline.bytes, 8, p), CArchiveException);
    // The throw leaves the polyline with no points rather than a partly filled list.
    EXPECT_TRUE(p.GetPoints().empty());
}
