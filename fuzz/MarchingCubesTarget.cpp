/*
 * Builds a scalar grid from the fuzz bytes, contours it with MarchingCubes and checks the mesh
 * that comes back. Bytes 0 to 2 give each axis a size from 0 to 15, and the fill loop visits size
 * + 1 points along that axis. Byte 3 picks the spacings and two switches, byte 4 the isovalue, and
 * the remaining bytes the interior samples in order. Border samples stay below the isovalue, so
 * every vertex must be finite, every index in range, and every directed edge used once with its
 * reverse also present.
 */
#include "fuzz/FuzzTargets.h"

#include "datamodel/graphics/MarchingCubes.h"

#include <cmath>
#include <map>
#include <utility>
#include <vector>

namespace ZylFuzz {

using namespace Orlun_MolecularDataModel;

namespace {

// A sample byte: 255 NaN, 254 infinity, 253 minus infinity, else (b - 128) / 16.
float Sample(uint8_t b)
{
    if (b == 255)
        return NAN;
    if (b == 254)
        return INFINITY;
    if (b == 253)
        return -INFINITY;
    // Byte 144 gives 1.0, byte 0 gives -8.0 and byte 252 gives 7.75.
    return (b - 128) / 16.0f;
}

// Two bits pick one of four spacings, one of them negative and one zero.
float Spacing(int bits)
{
    const float spacings[4] = {0.5f, -0.75f, 0.0f, 1.0f};
    return spacings[bits & 3];
}

} // namespace

void ContourGrid(const uint8_t* data, size_t size)
{
    if (size < 6)
        return;
    // A zero count gives a single plane of points on that axis, all of them border.
    const int n[3] = {data[0] % 16, data[1] % 16, data[2] % 16};
    const int flags = data[3];
    // Byte 160 gives isovalue 2.0, so every unsampled point is set to 1.0, below it.
    const float isovalue = (data[4] - 128) / 16.0f;
    // Flags 70 give x spacing 0.0 (70 & 3 = 2), y spacing -0.75 (70 >> 2 = 17, 17 & 3 = 1) and z
    // spacing 0.5 (70 >> 4 = 4, 4 & 3 = 0), and bit 64 of 70 also sets flip.
    NComponentVolume<float> grid(1, n[0], n[1], n[2], Point3d(1, -2, 3), Spacing(flags), Spacing(flags >> 2),
                                 Spacing(flags >> 4));
    const bool flip = flags & 64;
    std::vector<float> values(static_cast<size_t>(grid.GetNumPoints()), isovalue - 1.0f);
    // Samples start after the five header bytes. When the input runs out, the remaining interior
    // points keep isovalue - 1, and surplus bytes are ignored.
    size_t next = 5;
    size_t p = 0;
    for (int i = 0; i <= n[0]; ++i)
        for (int j = 0; j <= n[1]; ++j)
            for (int k = 0; k <= n[2]; ++k, ++p) {
                const bool border = i == 0 || j == 0 || k == 0 || i == n[0] || j == n[1] || k == n[2];
                if (!border && next < size)
                    values[p] = Sample(data[next++]);
            }
    // A damaged grid: the last byte's top bit cuts the component short.
    if ((flags & 128) && !values.empty())
        values.pop_back();
    grid.SetComponent(0, values);

    TriangleMeshPrimitive::VertexArray vertices;
    TriangleMeshPrimitive::TriangleArray triangles;
    // The results are read straight after construction, through the vertex and triangle arrays
    // passed in by reference.
    MarchingCubes cubes(isovalue, grid, vertices, triangles, flip);
    // A status other than 1 is accepted only when both arrays are left empty.
    Require(cubes.GetStatus() == 1 || (vertices.empty() && triangles.empty()), "a failed run with output");
    for (const VertexNormal& v : vertices)
        for (int a = 0; a < 3; ++a)
            Require(std::isfinite(v.GetPoint()[a]) && std::isfinite(v.GetNormal()[a]), "a vertex that is not finite");
    // Counts each edge in its triangle's winding direction; a consistently wound closed surface
    // uses every directed edge exactly once.
    std::map<std::pair<int, int>, int> directed;
    for (const TriangleIndex& t : triangles) {
        const int corners[3] = {t.a, t.b, t.c};
        for (int e = 0; e < 3; ++e) {
            Require(corners[e] >= 0 && corners[e] < static_cast<int>(vertices.size()), "an index out of range");
            Require(++directed[{corners[e], corners[(e + 1) % 3]}] == 1, "an edge twice the same way");
        }
    }
    // The border is outside, so the surface is closed.
    for (const auto& [edge, count] : directed)
        Require(directed.count({edge.second, edge.first}) == 1, "an edge in one triangle only");
}

} // namespace ZylFuzz
