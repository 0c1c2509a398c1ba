#pragma once
// The convex hull of a few points as a set of tetrahedral cells, for the
// coordination polyhedra that atoms in the polyhedron style draw around their
// neighbours. The hull starts as the cell of the first four points; each
// further point seen from outside adds a cell on every face that sees it, and
// faces shared by two cells are hidden. The visible faces of all cells are the
// surface of the hull.

#include "core/Color.h"
#include "core/Point3d.h"

#include <cstdint>
#include <vector>

namespace Orlun_MolecularDataModel {

class DisplayList3D;

class PolyhedronCell {
public:
    // Faces 0 to 3 are (V0, V1, V2), (V0, V3, V1), (V0, V2, V3), (V1, V3, V2);
    // face i lies opposite vertex 3 - i. The cell is built from p0 and p3 as V0
    // and V3, with p1 and p2 as V1 and V2 or the other way round, so that the
    // faces wind one way; every face is visible.
    PolyhedronCell(const Point3d& p0, const Point3d& p1, const Point3d& p2, const Point3d& p3);

    // Faces are 0 to 3.
    void GetFaceVertices(int face, Point3d& a, Point3d& b, Point3d& c) const;
    // Sets the face's centroid and its unit normal pointing away from the
    // opposite vertex; true when the face is degenerate (the opposite vertex in
    // its plane), its normal then left unoriented.
    bool ComputeFace(int face);
    // The face is visible and p lies more than 0.001 on its outer side.
    bool IsOutside(int face, const Point3d& p) const;
    bool IsFaceHidden(int face) const { return m_hidden[face] != 0; }
    void SetFaceHidden(int face, bool hidden) { m_hidden[face] = hidden ? 1 : 0; }
    Point3d GetFaceCentroid(int face) const { return m_centroids[face]; }
    // One triangle per visible face, with the face's normal.
    void Draw(const Color& color, unsigned id, DisplayList3D& list) const;

private:
    Point3d m_vertices[4];
    uint8_t m_hidden[4] = {0, 0, 0, 0};
    Point3d m_centroids[4];
    Point3d m_normals[4];
};

class PolyhedronCellArray : public std::vector<PolyhedronCell> {};

// Appends the cells of the hull of the points: the cell of the first four,
// then each further point in order. Fewer than four points add nothing.
void BuildPolyhedron(PolyhedronCellArray& cells, const Point3d::Array& points);
// Extends the hull by p; a point inside it adds nothing.
void AddPolyhedronPoint(PolyhedronCellArray& cells, const Point3d& p);

} // namespace Orlun_MolecularDataModel
