// The display list: routing by transparency, appending, pick dots in 3-D and
// on the screen, and the translation of pick IDs.

#include "core/DisplayList3D.h"

#include <gtest/gtest.h>

#include <memory>
#include <type_traits>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Makes GetNumPrim public so the tests can read the primitive count.
class ListProbe : public DisplayList3D {
public:
    using DisplayList3D::GetNumPrim;
};

class ListedMeshProbe : public TriangleMeshPrimitive {
public:
    using TriangleMeshPrimitive::TriangleMeshPrimitive;
    // Reads the reference count of the data block that copies of a mesh share, so tests can count
    // how many meshes refer to it.
    int RefCount() const { return m_data->refCount; }
};

// Flattens a pick dot into coordinates and ID, so expected dots can be written as brace literals
// and compared with the defaulted ==.
struct Dot {
    float x, y, z;
    unsigned int id;
    bool operator==(const Dot&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Dot& d)
{
    return os << "(" << d.x << ", " << d.y << ", " << d.z << " #" << d.id << ")";
}

std::vector<Dot> Dots(const DisplayList3D::DotArray& dots)
{
    std::vector<Dot> out;
    for (const DotPrimitive& d : dots) {
        float x, y, z;
        d.GetCoord().GetXYZ(x, y, z);
        out.push_back({x, y, z, d.GetID()});
    }
    return out;
}

std::vector<Dot> PickDots(const DisplayList3D& list)
{
    DisplayList3D::DotArray dots;
    // GetPickDots both fills the array and returns a count; the helper checks that the two agree.
    const int n = list.GetPickDots(dots);
    EXPECT_EQ(n, static_cast<int>(dots.size()));
    return Dots(dots);
}

std::vector<Dot> PickDots2D(const DisplayList3D& list)
{
    DisplayList3D::DotArray dots;
    const int n = list.GetPickDots2D(dots);
    EXPECT_EQ(n, static_cast<int>(dots.size()));
    return Dots(dots);
}

// Vertex i sits at x = 3i, so a dot's x tells which vertex it came from. Only vertex 0 takes
// first; the others carry A = 77, which does not affect routing because only the first vertex
// decides it.
TriangleMeshPrimitive::VertexArray Vertices(int n, const Color& first = Color())
{
    TriangleMeshPrimitive::VertexArray v;
    for (int i = 0; i < n; ++i)
        v.emplace_back(Point3d(3 * i, 0, 0), Point3d(0, 0, 1), i == 0 ? first : Color(0, 0, 0, 77));
    return v;
}

} // namespace

// Lists cannot be copied; the tests move contents between lists with Add(list) instead.
static_assert(!std::is_copy_constructible_v<DisplayList3D>);
static_assert(!std::is_copy_assignable_v<DisplayList3D>);

TEST(DisplayListTest, NewListIsEmptyAndCountsMeshVertices)
{
    ListProbe list;
    EXPECT_EQ(list.GetRenderMode(), DisplayList3D::Normal);
    EXPECT_TRUE(list.IsEmpty());

    // The first vertex has A = 9, so the mesh is routed to the transparent meshes, and its five
    // vertices count as five primitives.
    list.Add(TriangleMeshPrimitive(Vertices(5, Color(1, 1, 1, 9)), {}, 1));
    EXPECT_EQ(list.GetNumTransparentTriangleMeshes(), 1);
    EXPECT_FALSE(list.IsEmpty());
    EXPECT_EQ(list.GetNumPrim(), 5);

    // A mesh without vertices counts nothing.
    ListProbe meshOnly;
    meshOnly.Add(TriangleMeshPrimitive());
    EXPECT_TRUE(meshOnly.IsEmpty());

    list.Add(ConePrimitive());
    list.Add(TextCalloutPrimitive());
    // The cone and the callout add one each: 5 + 2 = 7.
    EXPECT_EQ(list.GetNumPrim(), 7);
}

TEST(DisplayListTest, RoutingByTransparency)
{
    DisplayList3D list;
    // Add returns the position in the array the primitive lands in. The A = 1 sphere is entry 0 of
    // the transparent spheres, and the two A = 0 spheres are entries 0 and 1 of the opaque ones.
    EXPECT_EQ(list.Add(SpherePrimitive(Point3d(), 1, Color(0, 0, 0, 1), 1)), 0);
    EXPECT_EQ(list.Add(SpherePrimitive(Point3d(), 1, Color(0, 0, 0, 0), 1)), 0);
    EXPECT_EQ(list.Add(SpherePrimitive(Point3d(), 1, Color(9, 9, 9, 0), 1)), 1);
    EXPECT_EQ(list.GetNumTransparentSpheres(), 1);
    EXPECT_EQ(list.GetNumOpaqueSpheres(), 2);

    list.Add(EllipsoidPrimitive(Point3d(), Point3d(1, 1, 1), Matrix4x4(), Color(0, 0, 0, 3), 1));
    EXPECT_EQ(list.GetNumTransparentEllipsoids(), 1);
    EXPECT_EQ(list.GetNumOpaqueEllipsoids(), 0);

    // The colour of end 1 decides.
    list.Add(CylinderPrimitive(Point3d(), Color(0, 0, 0, 0), Point3d(), Color(0, 0, 0, 200), 1, 1));
    list.Add(CylinderPrimitive(Point3d(), Color(0, 0, 0, 200), Point3d(), Color(0, 0, 0, 0), 1, 1));
    list.Add(CylinderPrimitive(Point3d(), Color(0, 0, 0, 200), Point3d(), Color(0, 0, 0, 0), 1, 1));
    EXPECT_EQ(list.GetNumOpaqueCylinders(), 1);
    EXPECT_EQ(list.GetNumTransparentCylinders(), 2);

    // The first vertex decides; a mesh without vertices is opaque.
    list.Add(TriangleMeshPrimitive(Vertices(3), {}, 1));
    list.Add(TriangleMeshPrimitive());
    list.Add(TriangleMeshPrimitive(Vertices(1, Color(0, 0, 0, 1)), {}, 1));
    EXPECT_EQ(list.GetNumOpaqueTriangleMeshes(), 2);
    EXPECT_EQ(list.GetNumTransparentTriangleMeshes(), 1);

    // Cones and triangles have one array each.
    list.Add(ConePrimitive(Point3d(), Point3d(0, 0, 1), Color(0, 0, 0, 128), 1, 1));
    list.Add(TrianglePrimitive(Point3d(), Point3d(), Point3d(), Point3d(), Color(0, 0, 0, 128), 1));
    EXPECT_EQ(list.GetNumCones(), 1);
    EXPECT_EQ(list.GetNumTriangles(), 1);
    EXPECT_EQ(list.GetCone(0).GetColor().GetA(), 128);

    // Plain lines return 0 and then 1; the dashed line returns 0 because it goes into its own
    // array, so GetNumLines stays 2.
    EXPECT_EQ(list.Add(LinePrimitive()), 0);
    EXPECT_EQ(list.Add(LinePrimitive()), 1);
    // A dashed line is not a plain line.
    EXPECT_EQ(list.Add(DashedLinePrimitive()), 0);
    EXPECT_EQ(list.GetNumLines(), 2);
}

TEST(DisplayListTest, PickDotsPerArray)
{
    const Point3d a(1, 2, 3);
    const Point3d b(3, 4, 5);
    struct Case {
        const char* name;
        void (*fill)(DisplayList3D&, const Point3d&, const Point3d&);
        std::vector<Dot> expected;
        size_t screenDots = 0;
    };
    // Each case fills a fresh list, compares the 3-D pick dots within 1e-6 per coordinate and by
    // exact ID, and counts the screen dots, which default to none.
    const std::vector<Case> cases = {
        {"line, both halves", [](DisplayList3D& l, const Point3d& p, const Point3d& q) {
             // A line gives a dot at each end carrying that end's ID; in the next case, an ID of 0
             // on the first end drops that end's dot.
             l.Add(LinePrimitive(p, q, Color(), 1, 4, 5));
         },
         {{1, 2, 3, 4}, {3, 4, 5, 5}}},
        {"line, second half only", [](DisplayList3D& l, const Point3d& p, const Point3d& q) {
             l.Add(LinePrimitive(p, q, Color(), 1, 0, 9));
         },
         {{3, 4, 5, 9}}},
        {"dashed line: ends and middle", [](DisplayList3D& l, const Point3d& p, const Point3d& q) {
             // A dashed line with ID 6 gives dots at both ends and at the midpoint (2, 3, 4), all
             // with ID 6, even though its second ID is 0; a dashed line with ID 0 gives none.
             DashedLinePrimitive d(p, q, Color(), 1, 10, false, 6);
             d.SetID2(0);
             l.Add(d);
             l.Add(DashedLinePrimitive(p, q, Color(), 1, 10, false, 0));
         },
         {{1, 2, 3, 6}, {3, 4, 5, 6}, {2, 3, 4, 6}}},
        {"spheres, opaque first", [](DisplayList3D& l, const Point3d& p, const Point3d& q) {
             // The transparent sphere is added first, but opaque spheres give their dots first,
             // and a sphere with ID 0 gives no dot.
             l.Add(SpherePrimitive(q, 1, Color(0, 0, 0, 1), 2));
             l.Add(SpherePrimitive(p, 1, Color(), 1));
             l.Add(SpherePrimitive(p, 1, Color(), 0));
         },
         {{1, 2, 3, 1}, {3, 4, 5, 2}}},
        {"ellipsoids", [](DisplayList3D& l, const Point3d& p, const Point3d&) {
             l.Add(EllipsoidPrimitive(p, Point3d(1, 1, 1), Matrix4x4(), Color(), 3));
         },
         {{1, 2, 3, 3}}},
        {"cylinder: end dots whatever their IDs", [](DisplayList3D& l, const Point3d& p, const Point3d& q) {
             // A cylinder gives dots only when its own ID is nonzero. The first one gives a dot at
             // each end carrying that end's ID, even the 0 at p, and a midpoint dot with the
             // cylinder ID 4. The second, with ID 0, gives none despite end IDs 7 and 8.
             l.Add(CylinderPrimitive(p, Color(), q, Color(), 1, 4, 0, 6));
             l.Add(CylinderPrimitive(p, Color(), q, Color(), 1, 0, 7, 8));
         },
         {{1, 2, 3, 0}, {2, 3, 4, 4}, {3, 4, 5, 6}}},
        {"cone: none", [](DisplayList3D& l, const Point3d& p, const Point3d& q) {
             // Cones give no pick dots.
             l.Add(ConePrimitive(p, q, Color(), 1, 5));
         },
         {}},
        {"dot", [](DisplayList3D& l, const Point3d& p, const Point3d&) { l.Add(DotPrimitive(p, Color(), 7, 5)); },
         {{1, 2, 3, 5}}},
        {"triangle corners", [](DisplayList3D& l, const Point3d& p, const Point3d& q) {
             // A triangle gives one dot at each of its three corners, all with the triangle's ID.
             l.Add(TrianglePrimitive(p, q, Point3d(), Point3d(), Color(), 5));
         },
         {{1, 2, 3, 5}, {3, 4, 5, 5}, {0, 0, 0, 5}}},
        {"arc points", [](DisplayList3D& l, const Point3d&, const Point3d&) {
             // This arc gives two dots, at (1, 0, 0) and (-1, 0, 0), both with ID 5; they are
             // compared within 1e-6 because they are computed.
             l.Add(ArcPrimitive(Point3d(), Point3d(0, 0, 1), Point3d(1, 0, 0), 180, 1, Color(), 1, 5));
         },
         {{1, 0, 0, 5}, {-1, 0, 0, 5}}},
        {"3-D text, not an annotation", [](DisplayList3D& l, const Point3d& p, const Point3d& q) {
             // Plain 3-D text gives a 3-D dot, but an annotation gives a screen dot instead, hence
             // one screen dot in this case.
             l.Add(Text3DPrimitive("a", p, Color(), 5));
             Text3DPrimitive annotation("b", q, Color(), 6);
             annotation.SetIsAnnotation(true);
             l.Add(annotation);
         },
         {{1, 2, 3, 5}},
         1},
        {"2-D rectangle anchor", [](DisplayList3D& l, const Point3d& p, const Point3d&) {
             l.Add(Rect2DPrimitive(p, Color(), 4, 4, 5));
         },
         {{1, 2, 3, 5}}},
        {"order of the arrays", [](DisplayList3D& l, const Point3d& p, const Point3d&) {
             // They are added as rectangle, dot, sphere, line, but the expected dots come as line,
             // sphere, dot, rectangle, so the order follows the arrays, not the order of adding.
             l.Add(Rect2DPrimitive(p, Color(), 4, 4, 9));
             l.Add(DotPrimitive(p, Color(), 1, 6));
             l.Add(SpherePrimitive(p, 1, Color(), 3));
             l.Add(LinePrimitive(p, p, Color(), 1, 1, 0));
         },
         {{1, 2, 3, 1}, {1, 2, 3, 3}, {1, 2, 3, 6}, {1, 2, 3, 9}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayList3D list;
        c.fill(list, a, b);
        const std::vector<Dot> dots = PickDots(list);
        ASSERT_EQ(dots.size(), c.expected.size());
        for (size_t i = 0; i < dots.size(); ++i) {
            EXPECT_NEAR(dots[i].x, c.expected[i].x, 1e-6);
            EXPECT_NEAR(dots[i].y, c.expected[i].y, 1e-6);
            EXPECT_NEAR(dots[i].z, c.expected[i].z, 1e-6);
            EXPECT_EQ(dots[i].id, c.expected[i].id);
        }
        EXPECT_EQ(PickDots2D(list).size(), c.screenDots);
    }
}

TEST(DisplayListTest, PickDotsAreBlackWidthOneAndReplaceTheArray)
{
    DisplayList3D list;
    list.Add(DotPrimitive(Point3d(), Color(9, 9, 9, 9), 5, 1));
    DisplayList3D::DotArray dots(3);
    // The pick dot drops the source's colour and width of 5, and the three entries already in the
    // array are discarded, not appended to; GetPickDots2D empties the array the same way.
    EXPECT_EQ(list.GetPickDots(dots), 1);
    EXPECT_EQ(dots[0].GetColor(), Color(0, 0, 0, 0));
    EXPECT_EQ(dots[0].GetWidth(), 1);
    EXPECT_EQ(list.GetPickDots2D(dots), 0);
    EXPECT_TRUE(dots.empty());
}

TEST(DisplayListTest, MeshPickDots)
{
    // The same three vertices in opposite orders; each triangle's dot lies at their centroid, (0 +
    // 3 + 6) / 3 = 3 on x.
    const TriangleMeshPrimitive::TriangleArray triangles = {TriangleIndex(0, 1, 2), TriangleIndex(2, 1, 0)};
    struct Case {
        const char* name;
        TriangleMeshPrimitive mesh;
        std::vector<Dot> expected;
    };
    // A nonzero mesh ID gives one dot per vertex, and every triangle gives a centroid dot even
    // when the ID is 0. With per-vertex IDs, a vertex with ID 0 gives no dot, and a triangle's dot
    // takes the ID of its first vertex: (0, 1, 2) gets 7 and (2, 1, 0) gets 9. An ID array shorter
    // than the vertex list falls back to the mesh ID, and a triangle indexing outside the vertices
    // gives no dot.
    const Case cases[] = {
        {"mesh ID 0: triangle dots only", TriangleMeshPrimitive(Vertices(3), triangles, 0u),
         {{3, 0, 0, 0}, {3, 0, 0, 0}}},
        {"mesh ID", TriangleMeshPrimitive(Vertices(3), triangles, 5u),
         {{0, 0, 0, 5}, {3, 0, 0, 5}, {6, 0, 0, 5}, {3, 0, 0, 5}, {3, 0, 0, 5}}},
        {"per-vertex IDs, a zero one skipped", TriangleMeshPrimitive(Vertices(3), triangles, OIDArray{7, 0, 9}),
         {{0, 0, 0, 7}, {6, 0, 0, 9}, {3, 0, 0, 7}, {3, 0, 0, 9}}},
        {"fewer IDs than vertices: the mesh ID", [&] {
             TriangleMeshPrimitive m(Vertices(3), triangles, OIDArray{7, 8});
             m.SetID(4);
             return m;
         }(),
         {{0, 0, 0, 4}, {3, 0, 0, 4}, {6, 0, 0, 4}, {3, 0, 0, 4}, {3, 0, 0, 4}}},
        {"a triangle outside the vertices yields nothing",
         TriangleMeshPrimitive(Vertices(3), {TriangleIndex(0, 1, 3), TriangleIndex(-1, 0, 1)}, 0u), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DisplayList3D list;
        list.Add(c.mesh);
        EXPECT_EQ(PickDots(list), c.expected);
    }

    // Opaque meshes come before transparent ones.
    DisplayList3D list;
    // Each mesh has only vertex 0 and no triangles, so each gives a single dot.
    list.Add(TriangleMeshPrimitive(Vertices(1, Color(0, 0, 0, 5)), {}, 2u));
    list.Add(TriangleMeshPrimitive(Vertices(1), {}, 1u));
    EXPECT_EQ(PickDots(list), (std::vector<Dot>{{0, 0, 0, 1}, {0, 0, 0, 2}}));
}

TEST(DisplayListTest, ScreenPickDots)
{
    DisplayList3D list;
    // The annotation's screen dot keeps its stored z of 3; every other screen dot has z = 0.
    Text3DPrimitive annotation("a", Point3d(1, 2, 3), Color(), 1);
    annotation.SetIsAnnotation(true);
    list.Add(annotation);
    list.Add(LineSegmentPrimitive(Point2d(1, 1), Point2d(2, 2), Color(), 1, 2));
    list.Add(LineSegmentPrimitive(Color(), 1, 3)); // no points yet
    list.Add(PolylinePrimitive({Point2d(5, 5), Point2d(6, 6), Point2d(7, 7)}, Color(), 1, 4));
    // A polyline with ID 0 gives no dots.
    list.Add(PolylinePrimitive({Point2d(5, 5)}, Color(), 1, 0));
    // The same two points give rectangle corners 1 .. 11 × 2 .. 22, but ellipse bounds 1 ± 10 × 2
    // ± 20.
    list.Add(RectanglePrimitive(Point2d(10, 20), Point2d(1, 2), true, Color(), 1, false, Color(), 5));
    list.Add(EllipsePrimitive(Point2d(10, 20), Point2d(1, 2), true, Color(), 1, false, Color(), 6));
    // Callouts, boxes and strings each give one dot at their position, but they are expected in
    // the order strings, boxes, callouts, and the string with ID 0 gives none.
    list.Add(TextCalloutPrimitive(0.0f, false, "c", TextPrimitive::Helvetica, 8, Point2d(9, 9), true, Color(), 1,
                                  false, Color(), 9));
    list.Add(TextBoxPrimitive("b", TextPrimitive::Helvetica, 8, Point2d(8, 8), true, Color(), 1, false, Color(), 8));
    list.Add(TextStringPrimitive("s", TextPrimitive::Helvetica, 8, Point2d(7, 8), true, Color(), 1, false, Color(),
                                 7));
    list.Add(TextStringPrimitive("s", TextPrimitive::Helvetica, 8, Point2d(7, 8), true, Color(), 1, false, Color(),
                                 0));

    const std::vector<Dot> expected = {
        {1, 2, 3, 1},                                                 // annotation, z as stored
        {1, 1, 0, 2},     {2, 2, 0, 2},                               // segment
        {5, 5, 0, 4},     {6, 6, 0, 4},   {7, 7, 0, 4},               // polyline
        {1, 2, 0, 5},     {11, 2, 0, 5},  {11, 22, 0, 5}, {1, 22, 0, 5},  // rectangle corners
        {11, 22, 0, 6},   {-9, 22, 0, 6}, {-9, -18, 0, 6}, {11, -18, 0, 6}, // ellipse bounds
        {7, 8, 0, 7},     {8, 8, 0, 8},   {9, 9, 0, 9},               // strings, boxes, callouts
    };
    EXPECT_EQ(PickDots2D(list), expected);
    // Nothing in this list gives a 3-D dot, including the annotation text.
    EXPECT_TRUE(PickDots(list).empty());
}

TEST(DisplayListTest, TranslateOIDs)
{
    // Each ID is looked up once in the original map, so the line's 1 becomes 2, not 3; the IDs 5
    // and 7 are not keys and stay as they are.
    const DisplayList3D::OIDMap map = {{1, 2}, {2, 3}, {6, 60}};
    DisplayList3D list;
    list.Add(LinePrimitive(Point3d(), Point3d(), Color(), 1, 1, 2));
    list.Add(Text3DPrimitive("t", Point3d(), Color(), 1));
    list.Add(CylinderPrimitive(Point3d(), Color(), Point3d(), Color(), 1, 1, 2, 5));
    // The test expects the cone's ID 1 to stay 1, while the other primitives with ID 1 become 2.
    list.Add(ConePrimitive(Point3d(), Point3d(), Color(), 1, 1));
    list.Add(SpherePrimitive(Point3d(), 1, Color(0, 0, 0, 1), 6));
    list.Add(TextCalloutPrimitive(1));

    // The model's mesh shares its block with the list's copies; one copy is
    // in the list twice.
    ListedMeshProbe model(Vertices(3), {TriangleIndex(0, 1, 2)}, OIDArray{1, 2, 7});
    model.SetID(6);
    list.Add(model);
    // Adding the list to itself doubles every array, so each check below runs on index 0 and index
    // 1; the model's block is now held by the model and both list copies, three in all.
    list.Add(list);
    EXPECT_EQ(model.RefCount(), 3);

    // The list's meshes get the new IDs while the model keeps 1, 2 and 6, so the translation does
    // not write into the model's block.
    list.TranslateOIDs(map);
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(list.GetLine(i).GetID(), 2u);
        EXPECT_EQ(list.GetLine(i).GetID2(), 3u);
        EXPECT_EQ(list.GetText3D(i).GetID(), 2u);
        EXPECT_EQ(list.GetOpaqueCylinder(i).GetID(), 2u);
        EXPECT_EQ(list.GetOpaqueCylinder(i).GetEnd1ID(), 3u);
        EXPECT_EQ(list.GetOpaqueCylinder(i).GetEnd2ID(), 5u);
        EXPECT_EQ(list.GetCone(i).GetID(), 1u);
        EXPECT_EQ(list.GetTransparentSphere(i).GetID(), 60u);
        EXPECT_EQ(list.GetTextCallout(i).GetID(), 2u);
        const TriangleMeshPrimitive& mesh = list.GetOpaqueTriangleMesh(i);
        EXPECT_EQ(mesh.GetID(), 60u);
        EXPECT_EQ(mesh.GetOIDAt(0), 2u); // translated once, not twice
        EXPECT_EQ(mesh.GetOIDAt(1), 3u);
        EXPECT_EQ(mesh.GetOIDAt(2), 7u);
    }
    EXPECT_EQ(model.GetOIDAt(0), 1u);
    EXPECT_EQ(model.GetOIDAt(1), 2u);
    EXPECT_EQ(model.GetID(), 6u);

    // A mesh whose per-vertex IDs do not change keeps sharing.
    DisplayList3D other;
    // None of 7, 8 or 9 is a key in the map, so the block stays shared by the model and the list's
    // copy.
    ListedMeshProbe untouched(Vertices(3), {}, OIDArray{7, 8, 9});
    other.Add(untouched);
    other.TranslateOIDs(map);
    EXPECT_EQ(untouched.RefCount(), 2);
}

TEST(DisplayListTest, AppendingAndClearing)
{
    DisplayList3D list;
    // Add(list) does not copy the render mode, so the other list stays Normal, and Clear keeps
    // Fast.
    list.SetRenderMode(DisplayList3D::Fast);
    list.Add(SpherePrimitive(Point3d(), 1, Color(0, 0, 0, 1), 1));
    list.Add(LineSegmentPrimitive(Point2d(), Point2d(1, 1), Color(), 1, 2));
    ListedMeshProbe mesh(Vertices(2), {}, 3u);
    list.Add(mesh);

    DisplayList3D other;
    // The A = 1 sphere sits among the transparent spheres and is copied there; the mesh block is
    // now held by the mesh, this list and the other list.
    other.Add(list);
    EXPECT_EQ(other.GetRenderMode(), DisplayList3D::Normal);
    EXPECT_EQ(other.GetNumTransparentSpheres(), 1);
    EXPECT_EQ(other.GetNumOpaqueSpheres(), 0);
    EXPECT_EQ(other.GetNumLineSegments(), 1);
    EXPECT_EQ(mesh.RefCount(), 3);

    // A list added to itself doubles.
    list.Add(list);
    list.Add(list);
    EXPECT_EQ(list.GetNumTransparentSpheres(), 4);
    EXPECT_EQ(list.GetNumLineSegments(), 4);
    EXPECT_EQ(list.GetLineSegment(3).GetPoints()[1], Point2d(1, 1));
    EXPECT_EQ(list.GetNumOpaqueTriangleMeshes(), 4);
    EXPECT_EQ(mesh.RefCount(), 6);

    list.Clear();
    EXPECT_TRUE(list.IsEmpty());
    EXPECT_EQ(list.GetNumOpaqueTriangleMeshes(), 0);
    EXPECT_EQ(list.GetRenderMode(), DisplayList3D::Fast);
    // Clear drops the four references in this list, leaving the mesh and the other list.
    EXPECT_EQ(mesh.RefCount(), 2);
}

// Whatever changes the primitives renews the version; drawing and queries
// keep it, and no two lists share one.
TEST(DisplayList3D, VersionFollowsChangesOfThePrimitives)
{
    DisplayList3D other;
    other.Add(DotPrimitive(Point3d(0, 0, 0), Color(1, 2, 3), 1, 9));
    // The changes run in order on the same list; each one must give a version unlike both the one
    // before it and the other list's.
    const std::pair<const char*, void (*)(DisplayList3D&, const DisplayList3D&)> changes[] = {
        {"add a line", [](DisplayList3D& l, const DisplayList3D&) {
             l.Add(LinePrimitive(Point3d(0, 0, 0), Point3d(1, 0, 0), Color(1, 2, 3), 1, 7));
         }},
        {"add a mesh", [](DisplayList3D& l, const DisplayList3D&) { l.Add(TriangleMeshPrimitive()); }},
        {"add a list", [](DisplayList3D& l, const DisplayList3D& o) { l.Add(o); }},
        {"translate IDs", [](DisplayList3D& l, const DisplayList3D&) { l.TranslateOIDs({{7, 8}}); }},
        {"clear", [](DisplayList3D& l, const DisplayList3D&) { l.Clear(); }},
    };
    DisplayList3D list;
    // Even two newly made lists start with different versions.
    EXPECT_NE(list.GetVersion(), other.GetVersion());
    for (const auto& [name, change] : changes) {
        const uint64_t before = list.GetVersion();
        change(list, other);
        EXPECT_NE(list.GetVersion(), before) << name;
        EXPECT_NE(list.GetVersion(), other.GetVersion()) << name;
    }

    const uint64_t kept = list.GetVersion();
    // Changing the render mode and reading pick dots must leave the version as it was.
    list.SetRenderMode(DisplayList3D::Fast);
    DisplayList3D::DotArray dots;
    list.GetPickDots(dots);
    EXPECT_EQ(list.GetVersion(), kept);
    // A fresh list never takes the stamp of one that went before.
    auto fresh = std::make_unique<DisplayList3D>();
    EXPECT_GT(fresh->GetVersion(), kept);
}
