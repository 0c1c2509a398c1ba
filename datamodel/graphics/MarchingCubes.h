#pragma once
// Contours the first component of a volume grid into a triangle mesh at an
// isovalue: the surface between points at or above it (inside) and points
// below it. Each crossed grid edge gives exactly one vertex, shared by every
// triangle through that edge. Without the flip, normals and windings face the
// inside; with it, both face lower values.
//
// Non-finite samples count as outside. A grid whose component 0 is shorter
// than its point count, whose axis coordinates are not strictly monotonic and
// finite, or whose points or output exceed 32-bit indices gives no output and
// status 0; so does any failure while building. Without output the arrays
// are left exactly as they came in.

#include "core/TriangleMeshPrimitive.h"
#include "datamodel/graphics/NComponentVolume.h"

namespace Orlun_MolecularDataModel {

class MarchingCubes {
public:
    MarchingCubes(float isovalue, const NComponentVolume<float>& grid, TriangleMeshPrimitive::VertexArray& vertices,
                  TriangleMeshPrimitive::TriangleArray& triangles, bool flip);
    virtual ~MarchingCubes() = default;

    // Grid points at or above the isovalue in the last run.
    int GetNumInside() const { return m_numInside; }
    // 1 unless the run failed.
    int GetStatus() const { return m_status; }

    // The case tables: triangles per case, and per case up to five
    // triangles as three edge numbers (1 to 12) and a 0, ending with a 0.
    static const int triangleCounts[256];
    static const int triangleEdges[256][21];

private:
    void Run(float isovalue, const NComponentVolume<float>& grid, TriangleMeshPrimitive::VertexArray& vertices,
             TriangleMeshPrimitive::TriangleArray& triangles, bool flip);

    int m_status = 1;
    int m_numInside = 0;
};

} // namespace Orlun_MolecularDataModel
