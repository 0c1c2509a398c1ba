#pragma once
// Helpers of the tests of chain pictures: a checker that every primitive of a
// display list is sound (mesh indices in range, per-vertex identifiers for
// every vertex or none, positions and normals finite; where the input is not
// degenerate also normals of unit length and triangles wound to face along
// them but for a few where a ribbon twists, as the renderer culls back
// faces), and counts of what a list holds.

#include "core/DisplayList3D.h"

#include <gtest/gtest.h>

#include <cmath>

namespace Orlun_MolecularDataModel::DisplayListChecks {

inline bool IsFinite(const Point3d& p)
{
    return std::isfinite(p.GetX()) && std::isfinite(p.GetY()) && std::isfinite(p.GetZ());
}

// Whether a triangle of more than a sliver's area faces along the normal.
inline bool FacesAlong(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& normal)
{
    // Not Point3d::Cross, which answers a perpendicular for a zero product.
    const Point3d u = b - a;
    const Point3d v = c - b;
    const Point3d face(u.GetY() * v.GetZ() - u.GetZ() * v.GetY(), u.GetZ() * v.GetX() - u.GetX() * v.GetZ(),
                       u.GetX() * v.GetY() - u.GetY() * v.GetX());
    return face.Length() < 1e-6 || face.Dot(normal) > 0.0;
}

inline void ExpectSoundMesh(const TriangleMeshPrimitive& mesh, bool unitNormals)
{
    const int vertices = mesh.GetNumVertices();
    EXPECT_TRUE(mesh.GetNumOIDs() == 0 || mesh.GetNumOIDs() == vertices);
    for (int i = 0; i < vertices; ++i) {
        const VertexNormal& v = mesh.GetVertexAt(i);
        ASSERT_TRUE(IsFinite(v.GetPoint())) << "vertex " << i;
        ASSERT_TRUE(IsFinite(v.GetNormal())) << "vertex " << i;
        if (unitNormals) {
            ASSERT_NEAR(v.GetNormal().Length(), 1.0, 1e-4) << "vertex " << i;
        }
    }
    // A ribbon's edges may cross over where it twists sharply, so a few of its
    // triangles may face away; a winding error turns them all.
    int facingAway = 0;
    for (int i = 0; i < mesh.GetNumTriangles(); ++i) {
        const TriangleIndex& t = mesh.GetTriangleAt(i);
        for (const int corner : {t.a, t.b, t.c})
            ASSERT_TRUE(corner >= 0 && corner < vertices) << "triangle " << i;
        const VertexNormal& a = mesh.GetVertexAt(t.a);
        const VertexNormal& b = mesh.GetVertexAt(t.b);
        const VertexNormal& c = mesh.GetVertexAt(t.c);
        if (!FacesAlong(a.GetPoint(), b.GetPoint(), c.GetPoint(), a.GetNormal() + b.GetNormal() + c.GetNormal()))
            ++facingAway;
    }
    if (unitNormals) {
        EXPECT_LE(facingAway, mesh.GetNumTriangles() / 100);
    }
}

// Every primitive that the chain pictures make.
inline void ExpectSoundPrimitives(const DisplayList3D& list, bool unitNormals)
{
    for (int i = 0; i < list.GetNumOpaqueTriangleMeshes(); ++i)
        ExpectSoundMesh(list.GetOpaqueTriangleMesh(i), unitNormals);
    for (int i = 0; i < list.GetNumTransparentTriangleMeshes(); ++i)
        ExpectSoundMesh(list.GetTransparentTriangleMesh(i), unitNormals);
    for (int i = 0; i < list.GetNumLines(); ++i)
        ASSERT_TRUE(IsFinite(list.GetLine(i).GetEnd1()) && IsFinite(list.GetLine(i).GetEnd2()));
    for (int i = 0; i < list.GetNumOpaqueCylinders(); ++i)
        ASSERT_TRUE(IsFinite(list.GetOpaqueCylinder(i).GetEnd1()) && IsFinite(list.GetOpaqueCylinder(i).GetEnd2()));
    for (int i = 0; i < list.GetNumCones(); ++i)
        ASSERT_TRUE(IsFinite(list.GetCone(i).GetBase()) && IsFinite(list.GetCone(i).GetTip()));
    for (int i = 0; i < list.GetNumOpaqueSpheres(); ++i)
        ASSERT_TRUE(IsFinite(list.GetOpaqueSphere(i).GetCenter()));
    for (int i = 0; i < list.GetNumDots(); ++i)
        ASSERT_TRUE(IsFinite(list.GetDot(i).GetCoord()));
    for (int i = 0; i < list.GetNumTriangles(); ++i) {
        const TrianglePrimitive& t = list.GetTriangle(i);
        ASSERT_TRUE(IsFinite(t.GetEnd1()) && IsFinite(t.GetEnd2()) && IsFinite(t.GetEnd3()));
        ASSERT_TRUE(IsFinite(t.GetNormal()));
        if (unitNormals) {
            ASSERT_NEAR(t.GetNormal().Length(), 1.0, 1e-4);
            ASSERT_TRUE(FacesAlong(t.GetEnd1(), t.GetEnd2(), t.GetEnd3(), t.GetNormal()));
        }
    }
}

inline int CountMeshVertices(const DisplayList3D& list)
{
    int count = 0;
    for (int i = 0; i < list.GetNumOpaqueTriangleMeshes(); ++i)
        count += list.GetOpaqueTriangleMesh(i).GetNumVertices();
    return count;
}

inline int CountMeshTriangles(const DisplayList3D& list)
{
    int count = 0;
    for (int i = 0; i < list.GetNumOpaqueTriangleMeshes(); ++i)
        count += list.GetOpaqueTriangleMesh(i).GetNumTriangles();
    return count;
}

} // namespace Orlun_MolecularDataModel::DisplayListChecks
