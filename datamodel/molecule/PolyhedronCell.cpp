/*
 * Tetrahedral cells whose four faces each keep a centroid, an outward unit normal and a hidden
 * flag, and the two functions that grow a hull out of such cells. The constructor orders the
 * vertices and computes every face. AddPolyhedronPoint then uses IsOutside to find the faces that
 * see a new point, and hides both those faces and the faces where the new cells meet. Draw emits
 * only the faces still visible.
 */
#include "datamodel/molecule/PolyhedronCell.h"

#include "core/DisplayList3D.h"

#include <cmath>

namespace Orlun_MolecularDataModel {

namespace {

// Distances below this count as zero: a point on a face's plane is not outside
// it, and two faces with centroids this close are one shared triangle.
constexpr double tolerance = 0.001;

// The vertices of each face, and the vertex opposite it.
constexpr int faceVertices[4][3] = {{0, 1, 2}, {0, 3, 1}, {0, 2, 3}, {1, 3, 2}};

} // namespace

PolyhedronCell::PolyhedronCell(const Point3d& p0, const Point3d& p1, const Point3d& p2, const Point3d& p3)
{
    // The triple product's sign tells which side of (V0, V1, V2) p3 lies on; for example, p0 at
    // the origin, p1 (1,0,0), p2 (0,1,0) and p3 (0,0,1) give +1, so V1 becomes (0,1,0) and V2
    // becomes (1,0,0).
    const bool swap = DotProduct(p3 - p0, CrossProduct(p1 - p0, p2 - p0)) > 0.0;
    m_vertices[0] = p0;
    m_vertices[1] = swap ? p2 : p1;
    m_vertices[2] = swap ? p1 : p2;
    m_vertices[3] = p3;
    for (int face = 0; face < 4; ++face)
        ComputeFace(face);
}

void PolyhedronCell::GetFaceVertices(int face, Point3d& a, Point3d& b, Point3d& c) const
{
    a = m_vertices[faceVertices[face][0]];
    b = m_vertices[faceVertices[face][1]];
    c = m_vertices[faceVertices[face][2]];
}

bool PolyhedronCell::ComputeFace(int face)
{
    Point3d a;
    Point3d b;
    Point3d c;
    GetFaceVertices(face, a, b, c);
    const Point3d centroid = (a + b + c) / 3.0;
    Point3d normal = CrossProduct(c - b, a - b);
    normal.Normalize();
    m_centroids[face] = centroid;
    const double d = DotProduct(normal, m_vertices[3 - face] - centroid);
    if (std::fabs(d) < tolerance) {
        m_normals[face] = normal;
        return true;
    }
    // A positive d means the raw normal points toward the opposite vertex, so it is flipped to
    // face outward.
    m_normals[face] = d > 0.0 ? -normal : normal;
    return false;
}

bool PolyhedronCell::IsOutside(int face, const Point3d& p) const
{
    return !IsFaceHidden(face) && DotProduct(p - m_centroids[face], m_normals[face]) > tolerance;
}

void PolyhedronCell::Draw(const Color& color, unsigned id, DisplayList3D& list) const
{
    for (int face = 0; face < 4; ++face) {
        if (IsFaceHidden(face))
            continue;
        Point3d a;
        Point3d b;
        Point3d c;
        GetFaceVertices(face, a, b, c);
        list.Add(TrianglePrimitive(a, b, c, m_normals[face], color, id));
    }
}

void BuildPolyhedron(PolyhedronCellArray& cells, const Point3d::Array& points)
{
    if (points.size() < 4)
        return;
    cells.push_back(PolyhedronCell(points[0], points[1], points[2], points[3]));
    for (size_t i = 4; i < points.size(); ++i)
        AddPolyhedronPoint(cells, points[i]);
}

void AddPolyhedronPoint(PolyhedronCellArray& cells, const Point3d& p)
{
    // New cells are appended past this count, so they are not tested against p in this pass.
    const size_t before = cells.size();
    // A cell on every face that sees the point; the face becomes inner.
    for (size_t i = 0; i < before; ++i) {
        for (int face = 0; face < 4; ++face) {
            if (!cells[i].IsOutside(face, p))
                continue;
            Point3d a;
            Point3d b;
            Point3d c;
            cells[i].GetFaceVertices(face, a, b, c);
            cells[i].SetFaceHidden(face, true);
            PolyhedronCell cell(a, b, c, p);
            // The new cell's V0, V1 and V2 are a, b and c in some order, so its face 0 is the old
            // face it sits on.
            cell.SetFaceHidden(0, true);
            cells.push_back(cell);
        }
    }
    // The new cells meet in triangles around the point: those are inner too.
    for (size_t i = before; i < cells.size(); ++i) {
        for (int face = 0; face < 4; ++face) {
            if (cells[i].IsFaceHidden(face))
                continue;
            for (size_t j = i + 1; j < cells.size(); ++j) {
                for (int other = 0; other < 4; ++other) {
                    if (Distance(cells[i].GetFaceCentroid(face), cells[j].GetFaceCentroid(other)) < tolerance) {
                        cells[i].SetFaceHidden(face, true);
                        cells[j].SetFaceHidden(other, true);
                    }
                }
            }
        }
    }
}

} // namespace Orlun_MolecularDataModel
