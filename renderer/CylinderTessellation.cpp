/*
 * Builds triangle meshes for tube and cone sides into a TriangleBatch, using a circle of sides
 * precomputed at construction. Each Add call notes the batch's vertex count first, appends its
 * vertices, then adds triangles by indexes counted from that start, so it may follow other
 * geometry in the same batch. Points and normals go through Place, which maps local coordinates by
 * the frame's rows.
 */
#include "renderer/CylinderTessellation.h"

#include "renderer/TriangleBatch.h"

#include <cmath>
#include <numbers>

using Orlun_MolecularDataModel::Color;
using Orlun_MolecularDataModel::Matrix4x4;

namespace {

// (x, y, z) through the frame; a normal (w = 0) leaves out the origin.
void Place(const Matrix4x4& frame, double x, double y, double z, double w, double out[3])
{
    // Row k of the frame scales coordinate k and row 3 is added w times, so w = 1 places a point
    // and w = 0 turns a direction without moving it.
    for (int k = 0; k < 3; ++k)
        out[k] = x * frame.Get(0, k) + y * frame.Get(1, k) + z * frame.Get(2, k) + w * frame.Get(3, k);
}

} // namespace

CylinderTessellation::CylinderTessellation(int sides) : m_sides(sides)
{
    for (int j = 0; j < sides; ++j) {
        // These are the angles of the corners; each halfway angle sits midway between corner j and
        // corner j + 1 and gives a cone's tip normals.
        const double angle = 2 * std::numbers::pi * j / sides;
        m_circle.push_back(std::cos(angle));
        m_circle.push_back(std::sin(angle));
        const double halfway = 2 * std::numbers::pi * (j + 0.5) / sides;
        m_halfway.push_back(std::cos(halfway));
        m_halfway.push_back(std::sin(halfway));
    }
}

void CylinderTessellation::AddTube(TriangleBatch& batch, const Matrix4x4& frame, double radius, double length,
                                   bool half, const Color& color) const
{
    // A half tube closes with the pair at pi; a whole one reuses the first.
    const int pairs = half ? m_sides / 2 + 1 : m_sides;
    const unsigned int first = batch.GetNumVertices();
    // Vertices alternate top then bottom, so pair j is first + 2j for the top and first + 2j + 1
    // for the bottom; the normal is the corner's radial direction with no z part.
    for (int j = 0; j < pairs; ++j) {
        const double c = m_circle[2 * (j % m_sides)];
        const double s = m_circle[2 * (j % m_sides) + 1];
        double normal[3];
        double top[3];
        double bottom[3];
        Place(frame, c, s, 0, 0, normal);
        Place(frame, radius * c, radius * s, length, 1, top);
        Place(frame, radius * c, radius * s, 0, 1, bottom);
        batch.AddVertex(top, normal, color);
        batch.AddVertex(bottom, normal, color);
    }
    // With 8 sides a half tube has 5 pairs at 0, 45, ..., 180 degrees and 4 quads, so (j + 1) %
    // pairs never wraps; a whole tube has 8 of each, and its last quad joins pair 7 to pair 0.
    const int quads = half ? m_sides / 2 : m_sides;
    for (int j = 0; j < quads; ++j) {
        const unsigned int top = first + 2 * j;
        const unsigned int next = first + 2 * ((j + 1) % pairs);
        // Two triangles per quad: top, bottom, next bottom, then top, next bottom, next top.
        batch.AddTriangle(top, top + 1, next + 1);
        batch.AddTriangle(top, next + 1, next);
    }
}

void CylinderTessellation::AddCone(TriangleBatch& batch, const Matrix4x4& frame, double radius, double height,
                                   const Color& color) const
{
    // The slant's outward normal at angle a is (h cos a, h sin a, r) / slant.
    const double slant = std::hypot(height, radius);
    // Example: height 3 and radius 4 give slant 5, spread 0.6 and rise 0.8, so each normal is (0.6
    // cos a, 0.6 sin a, 0.8) before the frame.
    const double rise = radius / slant;
    const double spread = height / slant;
    double tip[3];
    Place(frame, 0, 0, height, 1, tip);
    // Each side gets its own tip vertex, since the tip normal differs per side; vertex 2j is tip j
    // and vertex 2j + 1 is base corner j.
    const unsigned int first = batch.GetNumVertices();
    for (int j = 0; j < m_sides; ++j) {
        double normal[3];
        double base[3];
        Place(frame, spread * m_halfway[2 * j], spread * m_halfway[2 * j + 1], rise, 0, normal);
        batch.AddVertex(tip, normal, color);
        const double c = m_circle[2 * j];
        const double s = m_circle[2 * j + 1];
        Place(frame, spread * c, spread * s, rise, 0, normal);
        Place(frame, radius * c, radius * s, 0, 1, base);
        batch.AddVertex(base, normal, color);
    }
    for (int j = 0; j < m_sides; ++j) {
        const unsigned int tipVertex = first + 2 * j;
        // The last side wraps to base corner 0, giving n triangles over 2n vertices.
        const unsigned int nextBase = first + 2 * ((j + 1) % m_sides) + 1;
        batch.AddTriangle(tipVertex, tipVertex + 1, nextBase);
    }
}
