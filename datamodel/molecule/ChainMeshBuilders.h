#pragma once
// The solid geometry of the chain pictures: ring edges and ring slabs for the
// bases and sugars of nucleic acids, tubes along a Hermite spline for protein
// tubes and cartoon coils, and flat arrows for strands and nucleic-acid
// backbones. Each adds its primitives to a display list. Edges, slabs and
// arrows look at the list's render mode (1 lit solids, otherwise outlines or
// nothing); the tube always builds its mesh. Nothing is kept between calls.
//
// Any finite input gives finite positions and normals: a degenerate vector
// takes the fallbacks of Point3d and Matrix3x3.

#include "core/Color.h"
#include "core/OIDArray.h"
#include "core/Point3d.h"

#include <vector>

namespace Orlun_MolecularDataModel {

class DisplayList3D;

// Render mode 1: a cylinder from a to b; mode 2: a line of width 2; other
// modes nothing.
void AddRingEdge(const Point3d& a, const Color& colorA, const Point3d& b, const Color& colorB, double radius,
                 unsigned int id, DisplayList3D& list);

// The first n points, in ring order, as a plate 2t thick whose outline lies
// t/2 outside the ring. Render mode 1: a fan mesh on each face (n + 1 vertices,
// n triangles) and two side triangles per edge; other modes a wire prism of
// three lines per edge. Nothing for fewer than three points.
void AddRingSlab(const Point3d::Array& points, int n, double halfThickness, const Color& color, unsigned int id,
                 DisplayList3D& list);

// A tube of `sides` sides around the Hermite spline through the first n
// points (smoothed in place by smoothingPasses), with end tangents towards the
// targets when given. m = (n - 1)(samplesPerSegment - 1) + 1 rings and two end
// caps make one mesh of (m + 2) sides vertices and 2 m sides - 4 triangles,
// each stretch of rings coloured by its nearest point. With one identifier per
// point the vertices carry their point's; otherwise the mesh has meshID.
// Fewer than three samples per segment count as three; nothing for fewer than
// two points or three sides.
void AddSplineTube(Point3d::Array& points, const std::vector<Color>& colors, int n, const Point3d* startTarget,
                   const Point3d* endTarget, int samplesPerSegment, int sides, double radius, double tangentScale,
                   int smoothingPasses, unsigned int meshID, const OIDArray& pointIDs, DisplayList3D& list);

// A flat arrow along the first c points (smoothed in place by
// smoothingPasses): a body of half-width bodyHalfWidth up to the last but one
// point, then a head from headHalfWidth down to nothing at the last point,
// halfThickness thick on each side. Render mode 2 draws its outline in lines;
// any other mode one mesh. Two points make a head alone; fewer draw nothing.
// Fewer than three samples per segment count as three.
void AddStrandArrow(Point3d::Array& points, int c, double tangentLength, double headHalfWidth, double bodyHalfWidth,
                    double halfThickness, int samplesPerSegment, int smoothingPasses, const Color& color,
                    unsigned int id, DisplayList3D& list);

} // namespace Orlun_MolecularDataModel
