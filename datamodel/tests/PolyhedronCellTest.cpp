// Coordination polyhedra: the hull built cell by cell, against a brute-force
// hull.

#include "core/DisplayList3D.h"
#include "core/Random.h"
#include "datamodel/molecule/PolyhedronCell.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

int VisibleFaces(const PolyhedronCellArray& cells)
{
    int visible = 0;
    for (const PolyhedronCell& cell : cells)
        for (int face = 0; face < 4; ++face)
            visible += cell.IsFaceHidden(face) ? 0 : 1;
    return visible;
}

// Every hidden face is shared: another cell has a hidden face with the same centroid.
void ExpectHiddenFacesShared(const PolyhedronCellArray& cells)
{
    for (size_t i = 0; i < cells.size(); ++i) {
        for (int face = 0; face < 4; ++face) {
            if (!cells[i].IsFaceHidden(face))
                continue;
            bool shared = false;
            for (size_t j = 0; j < cells.size() && !shared; ++j)
                for (int other = 0; other < 4 && !shared; ++other)
                    shared = j != i && cells[j].IsFaceHidden(other) &&
                             Distance(cells[i].GetFaceCentroid(face), cells[j].GetFaceCentroid(other)) < 1e-3;
            EXPECT_TRUE(shared) << i << " " << face;
        }
    }
}

TEST(PolyhedronCell, FacesPointAwayFromTheOppositeVertex)
{
    const Point3d p[] = {Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 1, 0), Point3d(0, 0, 1)};
    // Either winding of the middle points gives outward faces.
    for (bool swap : {false, true}) {
        PolyhedronCell cell(p[0], swap ? p[2] : p[1], swap ? p[1] : p[2], p[3]);
        const Point3d inside(0.1, 0.1, 0.1);
        for (int face = 0; face < 4; ++face) {
            EXPECT_FALSE(cell.IsFaceHidden(face));
            EXPECT_FALSE(cell.IsOutside(face, inside));
            Point3d a, b, c;
            cell.GetFaceVertices(face, a, b, c);
            EXPECT_EQ(cell.GetFaceCentroid(face), (a + b + c) / 3.0);
        }
        EXPECT_TRUE(cell.IsOutside(3, Point3d(1, 1, 1)));
        cell.SetFaceHidden(3, true);
        EXPECT_FALSE(cell.IsOutside(3, Point3d(1, 1, 1)));
        // A point on a face's plane is not outside it.
        EXPECT_FALSE(cell.IsOutside(0, Point3d(0.2, 0.2, 0.0)));
    }
    // The same face seen from the cell: vertex order of the table.
    PolyhedronCell cell(p[0], p[1], p[2], p[3]);
    Point3d a, b, c;
    cell.GetFaceVertices(1, a, b, c);
    EXPECT_EQ(a, p[0]);
    EXPECT_EQ(b, p[3]);
    EXPECT_FALSE(cell.ComputeFace(1));
    // Four points in a plane: every face is degenerate.
    PolyhedronCell flat(Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 1, 0), Point3d(1, 1, 0));
    for (int face = 0; face < 4; ++face)
        EXPECT_TRUE(flat.ComputeFace(face));
}

TEST(PolyhedronCell, KnownHulls)
{
    const Point3d x(2, 0, 0), y(0, 2, 0), z(0, 0, 2);
    const struct {
        const char* name;
        Point3d::Array points;
        int cells;
        int visible;
    } rows[] = {
        {"a tetrahedron", {x, y, z, Point3d(-1, -1, -1)}, 1, 4},
        {"a point inside adds nothing", {x, y, z, Point3d(-1, -1, -1), Point3d(0.1, 0.1, 0.1)}, 1, 4},
        {"an octahedron", {x, y, z, -x, -y, -z}, 0, 8},
        {"an octahedron, the square first", {x, -x, y, -y, z, -z}, 0, 8},
        {"fewer than four points", {x, y, z}, 0, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        PolyhedronCellArray cells;
        BuildPolyhedron(cells, row.points);
        if (row.cells > 0) {
            EXPECT_EQ(static_cast<int>(cells.size()), row.cells);
        }
        EXPECT_EQ(VisibleFaces(cells), row.visible);
        ExpectHiddenFacesShared(cells);
    }

    // A point that sees two faces adds two cells; their common triangle is hidden.
    PolyhedronCellArray cells;
    BuildPolyhedron(cells, {Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 1, 0), Point3d(0, 0, 1)});
    AddPolyhedronPoint(cells, Point3d(1, 1, -0.2));
    EXPECT_EQ(cells.size(), 3u);
    EXPECT_EQ(VisibleFaces(cells), 6);
    ExpectHiddenFacesShared(cells);

    // Drawing: a triangle per visible face, in the colour, with the identifier.
    DisplayList3D list;
    for (const PolyhedronCell& cell : cells)
        cell.Draw(Color::Green(), 42, list);
    ASSERT_EQ(list.GetNumTriangles(), 6);
    EXPECT_EQ(list.GetTriangle(0).GetColor(), Color::Green());
    EXPECT_EQ(list.GetTriangle(5).GetID(), 42u);
}

// The faces of the hull by brute force: the triples whose plane has every
// other point on one side (a triangulated surface when the points are in
// general position).
int HullTriangles(const Point3d::Array& points)
{
    int triangles = 0;
    const size_t n = points.size();
    for (size_t i = 0; i < n; ++i)
        for (size_t j = i + 1; j < n; ++j)
            for (size_t k = j + 1; k < n; ++k) {
                Point3d normal = CrossProduct(points[j] - points[i], points[k] - points[i]);
                normal.Normalize();
                int above = 0;
                int below = 0;
                for (size_t m = 0; m < n; ++m) {
                    if (m == i || m == j || m == k)
                        continue;
                    const double d = DotProduct(normal, points[m] - points[i]);
                    above += d > 0.0 ? 1 : 0;
                    below += d < 0.0 ? 1 : 0;
                }
                triangles += (above == 0 || below == 0) ? 1 : 0;
            }
    return triangles;
}

TEST(PolyhedronCell, RandomHullsAgreeWithBruteForce)
{
    RandomInteger random(11);
    for (int trial = 0; trial < 60; ++trial) {
        Point3d::Array points;
        const int count = 4 + trial % 9;
        for (int i = 0; i < count; ++i) {
            // Directions around a centre at distances 1.8 to 2.4, as neighbours lie.
            Point3d p(random() % 2001 - 1000, random() % 2001 - 1000, random() % 2001 - 1000);
            p.ChangeLength(1.8 + (random() % 601) / 1000.0);
            points.push_back(p);
        }
        PolyhedronCellArray cells;
        BuildPolyhedron(cells, points);
        EXPECT_EQ(VisibleFaces(cells), HullTriangles(points)) << trial;
        ExpectHiddenFacesShared(cells);
        // Every visible face has all points behind it, or within a hair: a
        // point seen from within the 0.001 tolerance leaves a face next to it
        // standing that is a little off the hull.
        Point3d mean;
        for (const Point3d& p : points)
            mean += p / count;
        for (const PolyhedronCell& cell : cells) {
            for (int face = 0; face < 4; ++face) {
                if (cell.IsFaceHidden(face))
                    continue;
                Point3d a, b, c;
                cell.GetFaceVertices(face, a, b, c);
                Point3d outward = CrossProduct(b - a, c - a);
                outward.Normalize();
                if (DotProduct(outward, cell.GetFaceCentroid(face) - mean) < 0.0)
                    outward = -outward;
                for (const Point3d& p : points)
                    EXPECT_LT(DotProduct(outward, p - a), 0.05) << trial;
            }
        }
    }
}

} // namespace
} // namespace Orlun_MolecularDataModel
