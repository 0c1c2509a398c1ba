// The mesh builders of the chain pictures: the counts and layouts of tubes,
// slabs and arrows, their render-mode switches, and sound meshes from
// degenerate input.

#include "datamodel/molecule/ChainMeshBuilders.h"

#include "DisplayListChecks.h"

#include "core/DisplayList3D.h"
#include "tests/support/PointExpectations.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace Orlun_MolecularDataModel;
using namespace Orlun_MolecularDataModel::DisplayListChecks;
using PointExpectations::ExpectPointNear;

namespace {

// One colour per point of the arc. AddTube takes at most these three, so a vertex's RGB tells
// which point coloured it.
const Color pointColors[] = {Color::Red(), Color::Green(), Color::Blue()};

// Casts a raw integer to a render mode, so a test can also pass a value with no named mode (3
// below). It returns the same list so the call can sit inside a builder's argument list.
DisplayList3D& InMode(DisplayList3D& list, int mode)
{
    list.SetRenderMode(static_cast<DisplayList3D::RenderMode>(mode));
    return list;
}

// A gentle arc of count points 3.8 apart.
Point3d::Array Arc(int count)
{
    Point3d::Array points;
    // y grows with i squared, so each segment turns a little from the last and the curve is never
    // a straight line; point 2, for example, is (7.6, 1.6, 0.2).
    for (int i = 0; i < count; ++i)
        points.emplace_back(3.8 * i, 0.4 * i * i, 0.1 * i);
    return points;
}

// The tube through the first count points of the arc, one colour and one
// identifier per point.
DisplayList3D& AddTube(DisplayList3D& list, int count, int samples, bool ids = true)
{
    Point3d::Array points = Arc(count);
    // The colour array is cut to min(count, 3) entries, so for 0 or 1 points it holds that many
    // and pointColors is never read past its end.
    const std::vector<Color> colors(pointColors, pointColors + std::min(count, 3));
    // The identifiers stay 11, 12, 13 whatever the count. With ids false the empty array leaves
    // the mesh to carry only its own identifier.
    const OIDArray pointIDs = ids ? OIDArray{11, 12, 13} : OIDArray{};
    // Six and 0.6 are the ring's vertex count and radius that the tests check against: six
    // vertices per ring, each 0.6 from its point. 99 is the identifier the mesh carries.
    AddSplineTube(points, colors, count, nullptr, nullptr, samples, 6, 0.6, 2.0, 0, 99, pointIDs, list);
    return list;
}

// The normal follows the stored order a, b, c, so its sign shows the triangle's winding. The cap
// and ledge tests compare it with the curve's direction.
Point3d MeshFaceNormal(const TriangleMeshPrimitive& mesh, int triangle)
{
    const TriangleIndex& t = mesh.GetTriangleAt(triangle);
    return Normal(mesh.GetVertexAt(t.a).GetPoint(), mesh.GetVertexAt(t.b).GetPoint(),
                  mesh.GetVertexAt(t.c).GetPoint());
}

} // namespace

TEST(SplineTube, HasRingsOfSidesAndTwoCaps)
{
    // m = (n - 1)(samples - 1) + 1 rings; fewer than three samples per segment
    // count as three.
    const struct {
        // Each case expects m + 2 rings of six vertices, the extra two being the caps. It expects
        // 12m − 4 triangles: 12 per gap between side rings, plus a four-triangle fan for each
        // six-vertex cap. For 3 points and 5 samples m = 9, giving 66 vertices and 96 + 8 = 104
        // triangles; samples 1 and 2 both give m = 3.
        int points;
        int samples;
        int vertices;
        int triangles;
    } cases[] = {
        {2, 5, 6 * 7, 2 * 5 * 6 - 4},
        {3, 5, 6 * 11, 2 * 9 * 6 - 4},
        {2, 2, 6 * 5, 2 * 3 * 6 - 4},
        {2, 1, 6 * 5, 2 * 3 * 6 - 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.points << " points, " << c.samples << " samples");
        DisplayList3D list;
        AddTube(list, c.points, c.samples);
        ASSERT_EQ(list.GetNumOpaqueTriangleMeshes(), 1);
        const TriangleMeshPrimitive& mesh = list.GetOpaqueTriangleMesh(0);
        EXPECT_EQ(mesh.GetNumVertices(), c.vertices);
        EXPECT_EQ(mesh.GetNumTriangles(), c.triangles);
        ExpectSoundPrimitives(list, true);
    }
}

TEST(SplineTube, ColoursEachStretchOfRingsByItsNearestPoint)
{
    // m = 9 rings, q = 4 per point: point 0 colours rings 0-1, point 1 rings
    // 2-5, point 2 rings 6-8; the caps take the end points'.
    DisplayList3D list;
    // Rings 0 to 8 run along the curve and rings 9 and 10 are the start and end caps, which is why
    // pointOfRing ends with 0, 2.
    AddTube(list, 3, 5);
    const TriangleMeshPrimitive& mesh = list.GetOpaqueTriangleMesh(0);
    // Ring 2 lies midway between points 0 and 1, and ring 6 midway between points 1 and 2; the
    // table expects each tie to go to the later point.
    const int pointOfRing[] = {0, 0, 1, 1, 1, 1, 2, 2, 2, 0, 2};
    // There is one identifier per vertex here, 66 in all, because an identifier was given for
    // every point.
    ASSERT_EQ(mesh.GetNumOIDs(), mesh.GetNumVertices());
    for (int ring = 0; ring < 11; ++ring) {
        for (int side = 0; side < 6; ++side) {
            const int v = ring * 6 + side;
            EXPECT_EQ(mesh.GetVertexAt(v).GetColor().GetRGB(), pointColors[pointOfRing[ring]].GetRGB()) << v;
            // Each vertex carries the identifier of the same point that gave its colour, 11 plus
            // that point's index.
            EXPECT_EQ(mesh.GetOIDAt(v), 11u + pointOfRing[ring]) << v;
        }
    }
}

TEST(SplineTube, CarriesTheMeshIdentifierWithoutOneIdentifierPerPoint)
{
    DisplayList3D list;
    AddTube(list, 3, 5, false);
    const TriangleMeshPrimitive& mesh = list.GetOpaqueTriangleMesh(0);
    // With no per-point identifiers the mesh keeps none per vertex and carries only the 99 passed
    // to the builder.
    EXPECT_EQ(mesh.GetNumOIDs(), 0);
    EXPECT_EQ(mesh.GetID(), 99u);
}

TEST(SplineTube, RunsItsRingsAroundTheCurveAndClosesItsEnds)
{
    DisplayList3D list;
    // Two points and five samples give side rings 0 to 4 and cap rings 5 and 6.
    AddTube(list, 2, 5);
    const TriangleMeshPrimitive& mesh = list.GetOpaqueTriangleMesh(0);
    const Point3d::Array points = Arc(2);
    // Ring 0 lies around the first point, the last ring around the second.
    for (int side = 0; side < 6; ++side) {
        EXPECT_NEAR(mesh.GetVertexAt(side).GetPoint().Distance(points[0]), 0.6, 1e-5);
        // Ring 4 starts at vertex 24. Both end rings sit at the 0.6 radius passed in AddTube.
        EXPECT_NEAR(mesh.GetVertexAt(4 * 6 + side).GetPoint().Distance(points[1]), 0.6, 1e-5);
    }
    // The start cap faces back along the curve, the end cap forward.
    const Point3d along = Normalize(points[1] - points[0]);
    // Vertices 30 and 36 are the first of the start and end cap rings. Their normals are checked
    // against the direction of the only segment.
    EXPECT_LT(mesh.GetVertexAt(5 * 6).GetNormal().Dot(along), -0.5);
    EXPECT_GT(mesh.GetVertexAt(6 * 6).GetNormal().Dot(along), 0.5);
    // The test expects the second-to-last triangle to lie in the start cap and the last in the end
    // cap. It checks their winding, not their stored normals.
    EXPECT_LT(MeshFaceNormal(mesh, mesh.GetNumTriangles() - 2).Dot(along), -0.5);
    EXPECT_GT(MeshFaceNormal(mesh, mesh.GetNumTriangles() - 1).Dot(along), 0.5);
}

TEST(SplineTube, DrawsNothingThroughFewerThanTwoPoints)
{
    // Zero points and one point both leave the list empty, with no mesh started.
    for (const int count : {0, 1}) {
        DisplayList3D list;
        AddTube(list, count, 5);
        EXPECT_TRUE(list.IsEmpty()) << count;
    }
}

TEST(SplineTube, StaysFiniteThroughCoincidentPoints)
{
    // Three identical points give segments of zero length, so there is no direction to build rings
    // from. The builder must still produce one mesh whose primitives the helper accepts.
    Point3d::Array points(3, Point3d(1, 2, 3));
    const std::vector<Color> colors(3, Color::White());
    const Point3d target(1, 2, 3);
    DisplayList3D list;
    // Both pointer arguments point at that same position, so the test covers them without adding
    // any distinct point.
    AddSplineTube(points, colors, 3, &target, &target, 4, 6, 0.4, 2.0, 3, 7, OIDArray(), list);
    ASSERT_EQ(list.GetNumOpaqueTriangleMeshes(), 1);
    ExpectSoundPrimitives(list, false);
}

TEST(RingSlab, IsTwoFansAndSideWallsOrAWirePrism)
{
    // A flat hexagon of side 1.4 in the xy plane.
    Point3d::Array ring;
    // A regular hexagon's corners lie at its side length from the centre, so every corner is 1.4
    // from the origin.
    for (int k = 0; k < 6; ++k)
        ring.emplace_back(1.4 * std::cos(k * std::numbers::pi / 3), 1.4 * std::sin(k * std::numbers::pi / 3), 0.0);
    DisplayList3D solid;
    // The 0.3 is the t of the comment below, and 5 is the identifier both faces carry.
    AddRingSlab(ring, 6, 0.3, Color::Red(), 5, solid);
    ASSERT_EQ(solid.GetNumOpaqueTriangleMeshes(), 2);
    for (int face = 0; face < 2; ++face) {
        const TriangleMeshPrimitive& mesh = solid.GetOpaqueTriangleMesh(face);
        // Each face is a fan around a centre vertex (index 6) over the six corners: 7 vertices and
        // 6 triangles.
        EXPECT_EQ(mesh.GetNumVertices(), 7);
        EXPECT_EQ(mesh.GetNumTriangles(), 6);
        EXPECT_EQ(mesh.GetID(), 5u);
        // The faces lie t above and below the ring, each lit on its own side,
        // and the outline is t/2 wider than the ring.
        const double side = face == 0 ? 1.0 : -1.0;
        for (int v = 0; v < 6; ++v) {
            // The product of z and the normal's z is 0.3 on both faces: +0.3 with an upward normal
            // on one face, −0.3 with a downward normal on the other. The outline radius 1.55 is
            // 1.4 + 0.3 / 2.
            EXPECT_NEAR(mesh.GetVertexAt(v).GetPoint().GetZ() * mesh.GetVertexAt(v).GetNormal().GetZ(), 0.3, 1e-6);
            EXPECT_NEAR(Point3d(mesh.GetVertexAt(v).GetPoint()).SetZ(0).Length(), 1.55, 1e-5);
        }
        // The first triangle's winding agrees with the centre vertex's normal, so each face is
        // wound to be seen from its lit side.
        EXPECT_GT(MeshFaceNormal(mesh, 0).Dot(mesh.GetVertexAt(6).GetNormal()), 0.99) << side;
    }
    EXPECT_NEAR(std::fabs(solid.GetOpaqueTriangleMesh(0).GetVertexAt(0).GetPoint().GetZ() -
                          solid.GetOpaqueTriangleMesh(1).GetVertexAt(0).GetPoint().GetZ()),
                0.6, 1e-6);
    // The walls are 12 separate triangles, two for each of the six edges.
    ASSERT_EQ(solid.GetNumTriangles(), 12);
    for (int i = 0; i < 12; ++i) {
        const TrianglePrimitive& wall = solid.GetTriangle(i);
        EXPECT_NEAR(wall.GetNormal().GetZ(), 0.0, 1e-6);
        // The ring is centred on the origin, so an outward wall normal has a positive dot product
        // with any corner on that wall.
        EXPECT_GT(wall.GetNormal().Dot(wall.GetEnd1()), 0.0) << "walls face outwards";
    }
    ExpectSoundPrimitives(solid, true);

    DisplayList3D outline;
    AddRingSlab(ring, 6, 0.3, Color::Red(), 5, InMode(outline, DisplayList3D::Fast));
    // In the fast mode the slab is a wire prism: six edges on each face plus six uprights give 18
    // lines, and no triangles are drawn.
    EXPECT_EQ(outline.GetNumLines(), 18);
    EXPECT_EQ(outline.GetNumOpaqueTriangleMeshes() + outline.GetNumTriangles(), 0);
}

TEST(RingSlab, DrawsNothingForFewerThanThreePoints)
{
    Point3d::Array ring = {Point3d(0, 0, 0), Point3d(1, 0, 0)};
    DisplayList3D list;
    // Two points cannot make a ring. The second call passes a count of 6 with the same two-point
    // array, and the test expects that to draw nothing too.
    AddRingSlab(ring, 2, 0.3, Color::Red(), 5, list);
    AddRingSlab(ring, 6, 0.3, Color::Red(), 5, list);
    EXPECT_TRUE(list.IsEmpty());
}

TEST(RingEdge, IsACylinderALineOrNothingByRenderMode)
{
    const Point3d a(0, 0, 0);
    const Point3d b(1, 0, 0);
    DisplayList3D full;
    // 0.3 is the cylinder's radius and 4 the identifier. The full mode keeps both colours, one for
    // each end of the cylinder.
    AddRingEdge(a, Color::Red(), b, Color::Blue(), 0.3, 4, full);
    ASSERT_EQ(full.GetNumOpaqueCylinders(), 1);
    EXPECT_FLOAT_EQ(full.GetOpaqueCylinder(0).GetRadius(), 0.3f);
    EXPECT_EQ(full.GetOpaqueCylinder(0).GetColor2().GetRGB(), Color::Blue().GetRGB());
    DisplayList3D light;
    AddRingEdge(a, Color::Red(), b, Color::Blue(), 0.3, 4, InMode(light, DisplayList3D::Fast));
    // The fast mode draws one line of width 2 carrying the identifier, in place of the cylinder.
    ASSERT_EQ(light.GetNumLines(), 1);
    EXPECT_EQ(light.GetLine(0).GetWidth(), 2);
    EXPECT_EQ(light.GetLine(0).GetID1(), 4u);
    DisplayList3D other;
    // Mode value 3 draws nothing at all.
    AddRingEdge(a, Color::Red(), b, Color::Blue(), 0.3, 4, InMode(other, 3));
    EXPECT_TRUE(other.IsEmpty());
}

namespace {

struct ArrowCase {
    int points;
    int samples;
};

DisplayList3D& AddArrow(DisplayList3D& list, Point3d::Array points, int samples)
{
    // The half-widths the tests measure come from the 1.3 of the body and the 1.9 of the head's
    // base, and 8 is the identifier the mesh carries. The count is taken from the array so the two
    // always match.
    AddStrandArrow(points, static_cast<int>(points.size()), 3.8, 1.9, 1.3, 0.3, samples, 0, Color::Yellow(), 8, list);
    return list;
}

} // namespace

TEST(StrandArrow, BuildsSoundMeshesAndOutlinesForAnyNumberOfPointsAndSamples)
{
    for (const int count : {0, 1, 2, 3, 4, 6}) {
        for (const int samples : {1, 2, 3, 4, 5}) {
            SCOPED_TRACE(testing::Message() << count << " points, " << samples << " samples");
            // a - 1 samples per segment, a counted as 3 at least; the body is
            // all but the last segment.
            const int a = std::max(samples, 3);
            // q counts the samples along the whole arrow and body those before the head. For 4
            // points and 4 samples a = 4, q = 9 and body = 6.
            const int q = (a - 1) * (count - 1);
            const int body = (a - 1) * (count - 2);
            DisplayList3D solid;
            AddArrow(solid, Arc(count), samples);
            DisplayList3D outline;
            AddArrow(InMode(outline, DisplayList3D::Fast), Arc(count), samples);
            if (count < 2) {
                EXPECT_TRUE(solid.IsEmpty());
                EXPECT_TRUE(outline.IsEmpty());
                continue;
            }
            ASSERT_EQ(solid.GetNumOpaqueTriangleMeshes(), 1);
            const TriangleMeshPrimitive& mesh = solid.GetOpaqueTriangleMesh(0);
            // For that case the mesh has 8·9 + 12 = 84 vertices, eight strips of q samples plus
            // twelve more. With only two points body is 0 and just 4 extra vertices are expected.
            EXPECT_EQ(mesh.GetNumVertices(), 8 * q + (body > 0 ? 12 : 4));
            // Still for 4 points and 4 samples: 32 + 20 + 8 + 6 = 66 triangles. With a body, the
            // last 6 are the rear's two and the head's four ledges, as the closing test checks;
            // with no body only 2 are expected.
            EXPECT_EQ(mesh.GetNumTriangles(),
                      4 * (q - 1) + 4 * std::max(body - 1, 0) + 4 * (a - 2) + (body > 0 ? 6 : 2));
            EXPECT_EQ(mesh.GetID(), 8u);
            ExpectSoundPrimitives(solid, true);
            // The outline for 4 points has 6 + 4 + 4 = 14 lines, and for 2 points 2 + 0 + 4 = 6.
            EXPECT_EQ(outline.GetNumLines(), 2 * (count - 1) + 2 * (count - 2) + 4);
            EXPECT_EQ(outline.GetLine(0).GetWidth(), 2);
        }
    }
}

TEST(StrandArrow, StaysFiniteThroughCoincidentPoints)
{
    // The inputs cover: all points coincident, a repeated point inside the body, a repeated tip,
    // three points on a straight line, and two coincident points.
    const Point3d::Array inputs[] = {
        Point3d::Array(4, Point3d(1, 2, 3)),
        {Point3d(0, 0, 0), Point3d(3.8, 0, 0), Point3d(3.8, 0, 0), Point3d(7.6, 1, 0)},
        {Point3d(0, 0, 0), Point3d(3.8, 0, 0), Point3d(7.6, 1, 0), Point3d(7.6, 1, 0)},
        {Point3d(0, 0, 0), Point3d(3.8, 0, 0), Point3d(7.6, 0, 0)},
        Point3d::Array(2, Point3d(1, 2, 3)),
    };
    for (const Point3d::Array& points : inputs) {
        // Both raw render modes 1 and 2 must draw something for every input.
        for (const int mode : {1, 2}) {
            DisplayList3D list;
            AddArrow(InMode(list, mode), points, 4);
            EXPECT_FALSE(list.IsEmpty());
            ExpectSoundPrimitives(list, false);
        }
    }
}

TEST(StrandArrow, KeepsItsBodyWidthToTheHeadWhichNarrowsToTheTip)
{
    DisplayList3D list;
    AddArrow(list, Arc(4), 4);
    const TriangleMeshPrimitive& mesh = list.GetOpaqueTriangleMesh(0);
    // With 4 points and 4 samples, a = 4 gives 3 samples per segment: 9 in all, 6 of them in the
    // body.
    const int q = 3 * 3;
    const int body = 3 * 2;
    // Strips 0 and 1 hold the e = -1 and e = +1 corners of the f = -1 face.
    const auto halfWidth = [&](int sample) {
        // Half the distance between the two corners of one sample, taken from strip 0 and from
        // strip 1 at offset q.
        return mesh.GetVertexAt(sample).GetPoint().Distance(mesh.GetVertexAt(q + sample).GetPoint()) / 2.0;
    };
    for (int sample = 0; sample < body; ++sample)
        EXPECT_NEAR(halfWidth(sample), 1.3, 1e-5) << sample;
    // Sample 6 is the head's base, where the half-width jumps from the body's 1.3 to 1.9. Sample
    // 8, the last, is the tip and has no width.
    EXPECT_NEAR(halfWidth(body), 1.9, 1e-5);
    EXPECT_NEAR(halfWidth(q - 1), 0.0, 1e-6);
    // The tip's midpoint, taken between strips 0 and 2, lies on the last point of the arc.
    ExpectPointNear(MidPoint(mesh.GetVertexAt(q - 1).GetPoint(), mesh.GetVertexAt(3 * q - 1).GetPoint()), Arc(4)[3],
                    1e-5);
    // The body ends just short of the head's base.
    const Point3d base = Arc(4)[2];
    const Point3d bodyEnd =
        MidPoint(mesh.GetVertexAt(body - 1).GetPoint(), mesh.GetVertexAt(3 * q + body - 1).GetPoint());
    EXPECT_GT(bodyEnd.Distance(base), 0.0);
    // The gap is positive but under 0.1, so the body stops short of point 2 rather than on it.
    EXPECT_LT(bodyEnd.Distance(base), 0.1);
}

TEST(StrandArrow, ClosesItsRearAndTheHeadsLedgesFacingBackwards)
{
    const Point3d::Array points = Arc(4);
    DisplayList3D list;
    AddArrow(list, points, 4);
    const TriangleMeshPrimitive& mesh = list.GetOpaqueTriangleMesh(0);
    const int triangles = mesh.GetNumTriangles();
    const Point3d rearward = Normalize(points[0] - points[1]);
    // Triangles count − 6 and count − 5 close the rear: their normals point against the direction
    // of the arrow's first segment.
    EXPECT_LT(MeshFaceNormal(mesh, triangles - 6).Dot(-rearward), 0.0);
    EXPECT_LT(MeshFaceNormal(mesh, triangles - 5).Dot(-rearward), 0.0);
    // The ledges face back along the head's start tangent.
    const Point3d headward = Normalize(points[3] - points[1]);
    for (int i = triangles - 4; i < triangles; ++i) {
        EXPECT_LT(MeshFaceNormal(mesh, i).Dot(headward), 0.0) << i;
        const TriangleIndex& t = mesh.GetTriangleAt(i);
        // Each ledge triangle's winding agrees with the stored normal of its first vertex.
        EXPECT_GT(MeshFaceNormal(mesh, i).Dot(mesh.GetVertexAt(t.a).GetNormal()), 0.0) << i;
    }
}
