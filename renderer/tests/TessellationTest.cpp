/*
 * Checks the geometry builders that fill a TriangleBatch: the sphere's unit vectors and triangle
 * counts, tubes and cones on a frame, and the frames built from tube endpoints. Each builder is
 * run into a fresh batch. The vertices are then read back through At to check radii, unit normals
 * and which side they lie on. ExpectOutwardFaces recomputes each triangle's face normal to confirm
 * the winding agrees with the stored normals. The frame tests give HalfTubeFrame or AxisFrame two
 * endpoints and expect false when they meet. Otherwise they expect an orthonormal frame whose
 * third row follows the axis.
 */
#include "renderer/CylinderTessellation.h"
#include "renderer/SphereTessellation.h"
#include "renderer/TriangleBatch.h"
#include "renderer/TubeFrame.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Orlun_MolecularDataModel;

namespace {

// Widens each float component to double before summing the squares.
double Length(const float* v)
{
    return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
}

// Returns a reference into GetVertices(), valid only while the batch is unchanged.
const TriangleBatch::Vertex& At(const TriangleBatch& batch, unsigned int i)
{
    return batch.GetVertices()[i];
}

// Every triangle's corners wind anticlockwise seen from outside: the face
// normal points the way of its corners' normals.
void ExpectOutwardFaces(const TriangleBatch& batch)
{
    const auto& idx = batch.GetIndices();
    // Indices are read three at a time, one triangle each.
    for (size_t t = 0; t < idx.size(); t += 3) {
        const float* a = At(batch, idx[t]).position;
        const float* b = At(batch, idx[t + 1]).position;
        const float* c = At(batch, idx[t + 2]).position;
        const double e1[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
        const double e2[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
        // The cross product e1 × e2 points out of the side from which a, b, c run anticlockwise.
        const double face[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                                e1[0] * e2[1] - e1[1] * e2[0]};
        double along = 0.0;
        for (int k = 0; k < 3; ++k)
            along += face[k] * (At(batch, idx[t]).normal[k] + At(batch, idx[t + 1]).normal[k] +
                                At(batch, idx[t + 2]).normal[k]);
        // A non-negative dot with the summed corner normals means the winding matches them; a
        // degenerate triangle gives 0 and passes.
        EXPECT_GE(along, 0.0) << "triangle " << t / 3;
    }
}

} // namespace

TEST(Tessellation, SphereVectorsAreUnitAndOnTheirStacks)
{
    const SphereTessellation s(10, 8);
    // Only stacks 1 to 7 are read, leaving out the poles at stacks 0 and 8.
    for (int i = 1; i < 8; ++i)
        for (int j = 0; j < 10; ++j) {
            const double* v = s.Get(j, i);
            EXPECT_NEAR(v[0] * v[0] + v[1] * v[1] + v[2] * v[2], 1.0, 1e-12);
            // Stack i sits at polar angle π i / 8 from +z, so stack 4 has z = 0.
            EXPECT_NEAR(v[2], std::cos(M_PI * i / 8), 1e-12);
            // remainder brings the azimuth into atan2's range: j = 6 gives 3.77, which becomes
            // -2.51.
            EXPECT_NEAR(std::atan2(v[1], v[0]), std::remainder(2 * M_PI * j / 10, 2 * M_PI), 1e-12);
        }
}

// Opaque: the top fan and the bands down to the equator; transparent: both
// fans and every band.
TEST(Tessellation, SphereTriangleCounts)
{
    struct Case {
        int slices, stacks;
        bool whole;
        unsigned int triangles;
    };
    // An opaque sphere has a top fan of one triangle per slice plus stacks / 2 - 1 bands of two
    // per slice, down to the equator: 16 × 10 gives 16 + 4 × 32. A whole sphere has two fans and
    // stacks - 2 bands.
    for (const Case& c : {Case{6, 4, false, 6 + 12}, Case{6, 4, true, 6 + 6 + 2 * 12},
                          Case{16, 10, false, 16 + 4 * 32}, Case{10, 8, false, 10 + 3 * 20}}) {
        TriangleBatch batch;
        const double centre[3] = {1, 2, 3};
        SphereTessellation(c.slices, c.stacks).AddSphere(batch, centre, 2.0, Color(1, 2, 3), c.whole);
        EXPECT_EQ(batch.GetNumTriangles(), c.triangles) << c.slices << "x" << c.stacks;
        ExpectOutwardFaces(batch);
        // Opaque spheres keep to the hemisphere towards the viewer (+z).
        for (unsigned int v = 0; v < batch.GetNumVertices(); ++v) {
            const float* p = At(batch, v).position;
            const double d[3] = {p[0] - 1.0, p[1] - 2.0, p[2] - 3.0};
            // Every vertex lies at radius 2 from the centre (1, 2, 3).
            EXPECT_NEAR(std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]), 2.0, 1e-5);
            if (!c.whole) {
                EXPECT_GE(d[2], -1e-5);
            }
            EXPECT_NEAR(Length(At(batch, v).normal), 1.0, 1e-6);
        }
    }
}

TEST(Tessellation, BatchColoursFollowTheLitRule)
{
    TriangleBatch batch;
    const double p[3] = {0, 0, 0};
    batch.AddVertex(p, p, Color(10, 20, 30));
    batch.AddVertex(p, p, Color(10, 20, 30, 64));
    // A colour given without alpha is stored with alpha 255, while an explicit 64 is kept.
    EXPECT_EQ(std::vector<uint8_t>(At(batch, 0).color, At(batch, 0).color + 4), (std::vector<uint8_t>{10, 20, 30, 255}));
    EXPECT_EQ(std::vector<uint8_t>(At(batch, 1).color, At(batch, 1).color + 4), (std::vector<uint8_t>{10, 20, 30, 64}));
    batch.Clear();
    EXPECT_EQ(batch.GetNumVertices(), 0u);
}

TEST(Tessellation, TubesHalfOrWhole)
{
    Matrix4x4 frame;
    ASSERT_TRUE(HalfTubeFrame(Point3d(0, 0, 0), Point3d(4, 0, 0), Point3d(0, 0, 1), frame));
    TriangleBatch half;
    CylinderTessellation(12).AddTube(half, frame, 0.5, 4.0, true, Color(1, 2, 3));
    // Twelve slices round the whole circle give six across the half, two triangles each; the whole
    // tube has 24.
    EXPECT_EQ(half.GetNumTriangles(), 12u);
    ExpectOutwardFaces(half);
    // The half faces the viewer: no normal points away, and it spans the
    // full diameter across the view.
    double minY = 1e9, maxY = -1e9;
    for (unsigned int v = 0; v < half.GetNumVertices(); ++v) {
        EXPECT_GE(At(half, v).normal[2], -1e-6);
        minY = std::min<double>(minY, At(half, v).position[1]);
        maxY = std::max<double>(maxY, At(half, v).position[1]);
    }
    // The y values span 1.0, the diameter from radius 0.5.
    EXPECT_NEAR(maxY - minY, 1.0, 1e-6);

    ASSERT_TRUE(AxisFrame(Point3d(0, 0, 0), Point3d(4, 0, 0), frame));
    TriangleBatch whole;
    CylinderTessellation(12).AddTube(whole, frame, 0.5, 4.0, false, Color(1, 2, 3));
    EXPECT_EQ(whole.GetNumTriangles(), 24u);
    ExpectOutwardFaces(whole);
}

TEST(Tessellation, ConeSideFromBaseToTip)
{
    Matrix4x4 frame;
    ASSERT_TRUE(AxisFrame(Point3d(0, 0, 0), Point3d(0, 3, 0), frame));
    TriangleBatch cone;
    CylinderTessellation(16).AddCone(cone, frame, 1.0, 3.0, Color(1, 2, 3));
    // One triangle per slice, with no base.
    EXPECT_EQ(cone.GetNumTriangles(), 16u);
    ExpectOutwardFaces(cone);
    for (unsigned int v = 0; v < cone.GetNumVertices(); ++v) {
        const float* p = At(cone, v).position;
        // On the slant: radius shrinks linearly to the tip at y = 3.
        EXPECT_NEAR(std::hypot(p[0], p[2]), 1.0 - p[1] / 3.0, 1e-5);
        EXPECT_NEAR(Length(At(cone, v).normal), 1.0, 1e-5);
    }
}

// Ends that meet have no axis; an axis towards the viewer, or a viewer on
// the tube, still gives a proper frame.
TEST(Tessellation, TubeFramesOfDegenerateInput)
{
    Matrix4x4 frame;
    EXPECT_FALSE(HalfTubeFrame(Point3d(1, 1, 1), Point3d(1, 1, 1), Point3d(0, 0, 1), frame));
    EXPECT_FALSE(AxisFrame(Point3d(1, 1, 1), Point3d(1, 1, 1), frame));
    // The viewer lies along the axis, against it, or at the origin, the tube's midpoint.
    for (const Point3d& towards : {Point3d(0, 0, 1), Point3d(0, 0, -3), Point3d(0, 0, 0)}) {
        ASSERT_TRUE(HalfTubeFrame(Point3d(0, 0, -1), Point3d(0, 0, 1), towards, frame));
        for (int i = 0; i < 3; ++i) {
            double norm = 0.0;
            for (int j = 0; j < 3; ++j) {
                ASSERT_TRUE(std::isfinite(frame(i, j)));
                norm += frame(i, j) * frame(i, j);
                double dot = 0.0;
                for (int k = 0; k < 3; ++k)
                    dot += frame(i, k) * frame(j, k);
                if (i != j) {
                    EXPECT_NEAR(dot, 0.0, 1e-6);
                }
            }
            EXPECT_NEAR(norm, 1.0, 1e-6);
        }
        // The third row of the frame is the axis direction, (0, 0, 1) for a tube from z = -1 to 1.
        EXPECT_NEAR(frame(2, 2), 1.0, 1e-6);
    }
}
