/*
 * Tests MarchingCubes, which contours a one-component float grid at an isovalue into vertices with
 * normals and indexed triangles. The table tests compare each of the 256 triangleEdges rows with a
 * published table read from a file. They also check that each row uses exactly the cell edges
 * whose corners lie on opposite sides, and that every triangle faces the inside. The mesh tests
 * build grids with Sample and contour them with Contour. They judge the results with Area, a
 * divergence-theorem Volume, a watertightness check and the Euler characteristic, against
 * closed-form values for spheres and Gaussians and against counts taken straight from the samples.
 */
#include "datamodel/graphics/MarchingCubes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <functional>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

constexpr double pi = 3.14159265358979323846;
// Corner c of a cell as 0/1 offsets along the three axes. The table tests read bit c of a cube
// case as the side that corner c lies on.
constexpr int corners[8][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {0, 0, 1}, {1, 0, 1}, {1, 1, 1}, {0, 1, 1}};
// Corner pairs of edges 1 to 12.
constexpr int edgeCorners[13][2] = {{0, 0}, {0, 1}, {1, 2}, {3, 2}, {0, 3}, {4, 5}, {5, 6},
                                    {7, 6}, {4, 7}, {0, 4}, {1, 5}, {3, 7}, {2, 6}};

using Triangle = std::array<int, 3>;

// A triangle up to the corner it starts with, keeping its winding.
Triangle Canonical(Triangle t)
{
    // Rotating the smallest edge number to the front makes cyclic rotations equal while a reversed
    // winding stays different. {5,2,9} becomes {2,9,5}, but {2,5,9} is still another triangle.
    std::rotate(t.begin(), std::min_element(t.begin(), t.end()), t.end());
    return t;
}

std::multiset<Triangle> RowTriangles(int cubeCase)
{
    // A multiset, so a row that repeats a triangle still differs from a table row that lists it
    // once.
    std::multiset<Triangle> result;
    const int* row = MarchingCubes::triangleEdges[cubeCase];
    // Rows hold triangles in groups of four entries and end at a first entry of 0. Only the first
    // three entries of a group, the edge numbers, are compared.
    for (int t = 0; row[4 * t] != 0; ++t)
        result.insert(Canonical({row[4 * t], row[4 * t + 1], row[4 * t + 2]}));
    return result;
}

struct Mesh {
    TriangleMeshPrimitive::VertexArray vertices;
    TriangleMeshPrimitive::TriangleArray triangles;
    int status = 0;
    int inside = 0;
};

Mesh Contour(const NComponentVolume<float>& grid, float isovalue, bool flip)
{
    Mesh mesh;
    // The constructor does all the work, writing into the vectors it is given. With a field that
    // is larger inside, flip true gives the outward windings that the sphere tests expect, and
    // false gives inward ones.
    MarchingCubes cubes(isovalue, grid, mesh.vertices, mesh.triangles, flip);
    mesh.status = cubes.GetStatus();
    mesh.inside = cubes.GetNumInside();
    return mesh;
}

// A cubic grid of n intervals of spacing h from origin o, sampled by f.
NComponentVolume<float> Sample(int n, float h, const Point3d& o, const std::function<double(double, double, double)>& f)
{
    // n intervals per axis means n + 1 samples per axis, (n + 1)^3 in all.
    NComponentVolume<float> grid(1, n, n, n, o, h, h, h);
    std::vector<float> values(static_cast<size_t>(grid.GetNumPoints()));
    size_t p = 0;
    // The third axis varies fastest. The random-field test indexes the same array with strides
    // (n+1)^2, n+1 and 1, so it relies on this order.
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            for (int k = 0; k <= n; ++k)
                values[p++] = static_cast<float>(f(o[0] + i * h, o[1] + j * h, o[2] + k * h));
    grid.SetComponent(0, values);
    return grid;
}

Point3d Cross(const Point3d& a, const Point3d& b)
{
    return Point3d(a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]);
}
double InnerProduct(const Point3d& a, const Point3d& b) { return double(a[0]) * b[0] + double(a[1]) * b[1] + double(a[2]) * b[2]; }

double Area(const Mesh& m)
{
    double area = 0.0;
    for (const TriangleIndex& t : m.triangles) {
        const Point3d& a = m.vertices[t.a].GetPoint();
        const Point3d c = Cross(m.vertices[t.b].GetPoint() - a, m.vertices[t.c].GetPoint() - a);
        // Half the length of the cross product of two edges is the triangle's area.
        area += 0.5 * std::sqrt(InnerProduct(c, c));
    }
    return area;
}

// Enclosed volume by the divergence theorem: positive for outward windings.
double Volume(const Mesh& m)
{
    double volume = 0.0;
    // Each triangle adds the signed volume of the tetrahedron it forms with the origin. For a
    // closed mesh the sum does not depend on that origin, and its sign follows the winding.
    for (const TriangleIndex& t : m.triangles)
        volume += InnerProduct(m.vertices[t.a].GetPoint(),
                      Cross(m.vertices[t.b].GetPoint(), m.vertices[t.c].GetPoint())) / 6.0;
    return volume;
}

// Every edge in exactly two triangles, once each way.
bool Closed(const Mesh& m)
{
    // Each directed edge, keyed as a vertex pair.
    std::map<std::pair<int, int>, int> directed;
    for (const TriangleIndex& t : m.triangles) {
        const int v[3] = {t.a, t.b, t.c};
        for (int e = 0; e < 3; ++e)
            if (++directed[{v[e], v[(e + 1) % 3]}] != 1)
                return false;
    }
    for (const auto& [edge, count] : directed)
        if (!directed.count({edge.second, edge.first}))
            return false;
    return true;
}

int EulerCharacteristic(const Mesh& m)
{
    std::set<std::pair<int, int>> edges;
    for (const TriangleIndex& t : m.triangles) {
        const int v[3] = {t.a, t.b, t.c};
        for (int e = 0; e < 3; ++e)
            edges.insert(std::minmax(v[e], v[(e + 1) % 3]));
    }
    // V - E + F counts every vertex, referenced or not. It is 2 for one sphere-like surface and 4
    // for two separate ones.
    return static_cast<int>(m.vertices.size()) - static_cast<int>(edges.size()) + static_cast<int>(m.triangles.size());
}

} // namespace

TEST(MarchingCubesTable, EqualsThePublishedTableRenumbered)
{
    std::ifstream in(ZYL_TEST_DATA_DIR "/graphics/marching_cubes_triangles_bourke.txt");
    ASSERT_TRUE(in);
    // Published edge numbers 0 to 11 become 1 to 12, except that 10 and 11 trade places. Here edge
    // 11 joins corners 3 and 7, and edge 12 joins corners 2 and 6.
    const int renumber[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 12, 11};
    std::string line;
    int cubeCase = 0;
    // The row limit ignores anything after case 255. The final check then requires the file to
    // hold at least 256 rows.
    while (std::getline(in, line) && cubeCase < 256) {
        if (line.rfind("#", 0) == 0)
            continue;
        std::istringstream row(line);
        std::multiset<Triangle> published;
        int a, b, c;
        while (row >> a >> b >> c)
            published.insert(Canonical({renumber[a], renumber[b], renumber[c]}));
        EXPECT_EQ(RowTriangles(cubeCase), published) << "case " << cubeCase;
        EXPECT_EQ(MarchingCubes::triangleCounts[cubeCase], static_cast<int>(published.size())) << "case " << cubeCase;
        ++cubeCase;
    }
    EXPECT_EQ(cubeCase, 256);
}

TEST(MarchingCubesTable, RowsUseTheCrossedEdgesAndFaceTheInside)
{
    for (int cubeCase = 0; cubeCase < 256; ++cubeCase) {
        double sign[8];
        for (int c = 0; c < 8; ++c)
            sign[c] = (cubeCase >> c) & 1 ? 1.0 : -1.0;
        std::set<int> crossed, used;
        for (int e = 1; e <= 12; ++e)
            if (sign[edgeCorners[e][0]] != sign[edgeCorners[e][1]])
                crossed.insert(e);
        const int* row = MarchingCubes::triangleEdges[cubeCase];
        for (int t = 0; row[4 * t] != 0; ++t) {
            double p[3][3];
            for (int v = 0; v < 3; ++v) {
                const int e = row[4 * t + v];
                used.insert(e);
                for (int a = 0; a < 3; ++a)
                    p[v][a] = 0.5 * (corners[edgeCorners[e][0]][a] + corners[edgeCorners[e][1]][a]);
            }
            const Point3d u(p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]);
            const Point3d w(p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]);
            const Point3d normal = Cross(u, w);
            double centre[3], gradient[3] = {0, 0, 0};
            for (int a = 0; a < 3; ++a)
                centre[a] = (p[0][a] + p[1][a] + p[2][a]) / 3.0;
            // The trilinear interpolant of the corner signs, differentiated.
            for (int c = 0; c < 8; ++c) {
                double weight[3], slope[3];
                for (int a = 0; a < 3; ++a) {
                    // Trilinear weights at the triangle centre: x for a corner at 1 and 1 - x for
                    // a corner at 0 on each axis. The slope is the derivative of that weight, +1
                    // or -1.
                    weight[a] = corners[c][a] ? centre[a] : 1.0 - centre[a];
                    slope[a] = corners[c][a] ? 1.0 : -1.0;
                }
                gradient[0] += sign[c] * slope[0] * weight[1] * weight[2];
                gradient[1] += sign[c] * weight[0] * slope[1] * weight[2];
                gradient[2] += sign[c] * weight[0] * weight[1] * slope[2];
            }
            // The gradient points toward the inside corners, so a positive product means the
            // winding's normal faces the inside.
            EXPECT_GT(InnerProduct(normal, Point3d(gradient[0], gradient[1], gradient[2])), 0.0)
                << "case " << cubeCase << " triangle " << t;
        }
        // Every crossed edge must get a vertex, and no uncrossed edge may be used.
        EXPECT_EQ(used, crossed) << "case " << cubeCase;
    }
}

TEST(MarchingCubes, RandomFieldsGiveClosedMeshesWithAVertexPerCrossedEdge)
{
    // A fixed seed makes all 50 runs the same on every build.
    std::mt19937 random(62);
    std::uniform_real_distribution<float> sample(-1.0f, 1.0f);
    for (int run = 0; run < 50; ++run) {
        const int n = 6;
        auto grid = Sample(n, 1.0f, Point3d(0, 0, 0), [&](double x, double y, double z) {
            const bool border = x == 0 || y == 0 || z == 0 || x == n || y == n || z == n;
            // Border samples below the isovalue keep the surface off the grid's faces, so it must
            // close.
            return border ? -1.0 : sample(random);
        });
        const Mesh mesh = Contour(grid, 0.0f, false);
        // Valid grids report status 1. The bad-grid test shows 0 for rejected input.
        ASSERT_EQ(mesh.status, 1);
        EXPECT_TRUE(Closed(mesh)) << "run " << run;
        const std::vector<float>& v = grid.GetComponent(0);
        int crossed = 0, inside = 0;
        const int stride[3] = {(n + 1) * (n + 1), n + 1, 1};
        for (int i = 0; i <= n; ++i)
            for (int j = 0; j <= n; ++j)
                for (int k = 0; k <= n; ++k) {
                    // Same layout as Sample, with the third axis fastest.
                    const int p = i * stride[0] + j * stride[1] + k;
                    // A sample at or above the isovalue counts as inside, the same rule
                    // GetNumInside must follow.
                    inside += v[p] >= 0.0f;
                    const int at[3] = {i, j, k};
                    for (int a = 0; a < 3; ++a)
                        if (at[a] < n)
                            crossed += (v[p] >= 0.0f) != (v[p + stride[a]] >= 0.0f);
                }
        // One shared vertex per crossed grid edge, not one per triangle corner.
        EXPECT_EQ(static_cast<int>(mesh.vertices.size()), crossed) << "run " << run;
        EXPECT_EQ(mesh.inside, inside);
    }
}

TEST(MarchingCubes, SphereMeetsItsClosedForms)
{
    const Point3d centre(0.13f, -0.07f, 0.21f);
    for (double radius : {2.0, 2.7, 3.4, 4.1, 4.8, 5.5, 6.2, 6.9, 7.6, 8.3}) {
        const float h = 0.25f;
        // Enough intervals for the diameter plus four. With r = 2 and h = 0.25, n = 16 + 4 = 20,
        // and the grid spans -2.5 to 2.5 around the slightly offset centre.
        const int n = static_cast<int>(std::ceil(2 * radius / h)) + 4;
        const Point3d origin(-n * h / 2, -n * h / 2, -n * h / 2);
        auto grid = Sample(n, h, origin, [&](double x, double y, double z) {
            return radius - Point3d(x, y, z).Distance(centre);
        });
        const Mesh outward = Contour(grid, 0.0f, true);
        ASSERT_EQ(outward.status, 1);
        const double area = 4 * pi * radius * radius, volume = 4.0 / 3.0 * pi * radius * radius * radius;
        EXPECT_NEAR(Area(outward), area, 0.005 * area) << radius;
        EXPECT_NEAR(Volume(outward), volume, 0.01 * volume) << radius;
        // The count of inside samples, each standing for one h^3 cell, approximates the volume
        // too.
        EXPECT_NEAR(outward.inside * h * h * h, volume, 0.01 * volume) << radius;
        EXPECT_TRUE(Closed(outward));
        EXPECT_EQ(EulerCharacteristic(outward), 2);
        for (const VertexNormal& v : outward.vertices) {
            const Point3d radial = v.GetPoint() - centre;
            // This divides only by the radial length, so it is the cosine only if the normal has
            // unit length. The limit keeps every normal within one degree of radial.
            const double cosine = InnerProduct(v.GetNormal(), radial) / v.GetPoint().Distance(centre);
            ASSERT_GT(cosine, std::cos(pi / 180.0)) << radius;
        }
        const Mesh inward = Contour(grid, 0.0f, false);
        // Without flip the same surface winds inward, so its signed volume is negative.
        EXPECT_NEAR(Volume(inward), -volume, 0.01 * volume);
    }
}

TEST(MarchingCubes, HalvingTheSpacingQuartersTheAreaError)
{
    const double radius = 3.0, area = 4 * pi * radius * radius;
    double error[2];
    for (int run = 0; run < 2; ++run) {
        // The helpers imply second-order convergence: halving h from 0.4 to 0.2 should cut the
        // area error about fourfold. Ratios from 2.5 to 5.5 are accepted.
        const float h = run == 0 ? 0.4f : 0.2f;
        const int n = static_cast<int>(std::ceil(2 * radius / h)) + 4;
        auto grid = Sample(n, h, Point3d(-n * h / 2, -n * h / 2, -n * h / 2),
                           [&](double x, double y, double z) { return radius - std::sqrt(x * x + y * y + z * z); });
        error[run] = std::abs(Area(Contour(grid, 0.0f, true)) - area);
    }
    EXPECT_NEAR(error[0] / error[1], 4.0, 1.5);
}

TEST(MarchingCubes, GaussiansFarApartGiveTwoSpheres)
{
    const double sigma = 1.0;
    // Pairs of centre distance and expected Euler characteristic. At 2 apart, each Gaussian is
    // exp(-0.5) ≈ 0.61 at the midpoint, so their sum of 1.21 exceeds the 0.5 isovalue and the
    // balls merge into one surface.
    for (const auto& [apart, chi] : {std::pair{6.0, 4}, std::pair{2.0, 2}}) {
        auto gauss = [&](double x, double y, double z, double cx) {
            return std::exp(-((x - cx) * (x - cx) + y * y + z * z) / (2 * sigma * sigma));
        };
        const float h = 0.1f;
        // With 6 apart, n = 120 and the grid spans -6 to 6, keeping each ball of radius about 1.18
        // well inside.
        const int n = static_cast<int>((apart + 6 * sigma) / h);
        auto grid = Sample(n, h, Point3d(-n * h / 2, -n * h / 2, -n * h / 2), [&](double x, double y, double z) {
            return gauss(x, y, z, -apart / 2) + gauss(x, y, z, apart / 2);
        });
        const float isovalue = 0.5f;
        const Mesh mesh = Contour(grid, isovalue, true);
        EXPECT_TRUE(Closed(mesh));
        EXPECT_EQ(EulerCharacteristic(mesh), chi) << apart;
        if (chi == 4) {
            // Each ball, the other's tail neglected: radius where one Gaussian is 0.5.
            const double r = sigma * std::sqrt(2 * std::log(2.0)), volume = 2 * 4.0 / 3.0 * pi * r * r * r;
            EXPECT_NEAR(Volume(mesh), volume, 0.01 * volume);
        }
    }
}

TEST(MarchingCubes, SingleCellWithOneCornerAtTheIsovalue)
{
    NComponentVolume<float> grid(1, 1, 1, 1, Point3d(0, 0, 0), 1.0f, 1.0f, 1.0f);
    // Corner 0 lies exactly at the isovalue and counts as inside, giving case 1: one triangle on
    // the three edges leaving corner 0.
    grid.SetComponent(0, {0.5f, -1, -1, -1, -1, -1, -1, -1});
    const Mesh mesh = Contour(grid, 0.5f, false);
    EXPECT_EQ(mesh.inside, 1);
    ASSERT_EQ(mesh.triangles.size(), 1u);
    ASSERT_EQ(mesh.vertices.size(), 3u);
    for (const VertexNormal& v : mesh.vertices)
        EXPECT_EQ(v.GetPoint(), Point3d(0, 0, 0));
}

TEST(MarchingCubes, FlipReversesWindingsAndNormals)
{
    // The surface 1.5 - r^2 = 0 is a sphere of radius about 1.22 on a grid from -2 to 2.
    auto grid = Sample(8, 0.5f, Point3d(-2, -2, -2), [](double x, double y, double z) { return 1.5 - x * x - y * y - z * z; });
    const Mesh plain = Contour(grid, 0.0f, false), flipped = Contour(grid, 0.0f, true);
    ASSERT_EQ(plain.vertices.size(), flipped.vertices.size());
    ASSERT_EQ(plain.triangles.size(), flipped.triangles.size());
    for (size_t i = 0; i < plain.vertices.size(); ++i)
        EXPECT_EQ(flipped.vertices[i].GetNormal(), -plain.vertices[i].GetNormal());
    for (size_t i = 0; i < plain.triangles.size(); ++i) {
        // Flip swaps the first and last index of each triangle and keeps the vertex order, so the
        // arrays match index for index.
        EXPECT_EQ(flipped.triangles[i].a, plain.triangles[i].c);
        EXPECT_EQ(flipped.triangles[i].c, plain.triangles[i].a);
    }
}

TEST(MarchingCubes, NegativeSpacingKeepsTrianglesFacingTheirNormals)
{
    auto ball = [](double x, double y, double z) { return 2.0 - std::sqrt(x * x + y * y + z * z); };
    for (int mirrored = 0; mirrored < 3; ++mirrored) {
        const float h = 0.25f;
        float d[3] = {h, h, h};
        // One axis at a time gets a negative spacing. Its origin becomes +3, so the 24 intervals
        // of 0.25 still cover -3 to 3, walking downward.
        d[mirrored] = -h;
        NComponentVolume<float> grid(1, 24, 24, 24, Point3d(-3 * d[0] / h, -3 * d[1] / h, -3 * d[2] / h), d[0], d[1], d[2]);
        std::vector<float> values;
        // GetAxis yields coordinates in storage order, so the values follow the mirrored axis.
        for (float x : grid.GetAxis(0))
            for (float y : grid.GetAxis(1))
                for (float z : grid.GetAxis(2))
                    values.push_back(static_cast<float>(ball(x, y, z)));
        grid.SetComponent(0, values);
        const Mesh mesh = Contour(grid, 0.0f, true);
        ASSERT_EQ(mesh.status, 1);
        const double volume = 4.0 / 3.0 * pi * 8.0;
        EXPECT_NEAR(Volume(mesh), volume, 0.01 * volume) << mirrored;
        for (const TriangleIndex& t : mesh.triangles) {
            const Point3d& a = mesh.vertices[t.a].GetPoint();
            const Point3d face = Cross(mesh.vertices[t.b].GetPoint() - a, mesh.vertices[t.c].GetPoint() - a);
            // The normal at the first vertex stands for the triangle. A mirrored grid must not
            // leave faces pointing against their normals.
            ASSERT_GE(InnerProduct(face, mesh.vertices[t.a].GetNormal()), 0.0);
        }
    }
}

TEST(MarchingCubes, NonFiniteSamplesCountAsOutside)
{
    auto grid = Sample(6, 1.0f, Point3d(0, 0, 0), [](double x, double y, double z) {
        if (x == 3 && y == 3 && z == 3)
            return std::nan("");
        if (x == 2 && y == 3 && z == 3)
            return HUGE_VAL;
        // The NaN at (3,3,3) and the infinity at (2,3,3) both lie inside the block of 1s.
        return (x > 0 && x < 6 && y > 0 && y < 6 && z > 0 && z < 6) ? 1.0 : -1.0;
    });
    const Mesh mesh = Contour(grid, 0.0f, true);
    ASSERT_EQ(mesh.status, 1);
    // Both non-finite samples count as outside, even the +infinity, which compares above the
    // isovalue.
    EXPECT_EQ(mesh.inside, 5 * 5 * 5 - 2);
    EXPECT_TRUE(Closed(mesh));
    for (const VertexNormal& v : mesh.vertices) {
        // No vertex or normal may be interpolated from the non-finite samples.
        for (float c : {v.GetPoint()[0], v.GetPoint()[1], v.GetPoint()[2], v.GetNormal()[0], v.GetNormal()[1], v.GetNormal()[2]})
            ASSERT_TRUE(std::isfinite(c));
    }
}

TEST(MarchingCubes, BadGridsGiveNoOutputAndLeaveTheArrays)
{
    auto sphere = [](double x, double y, double z) { return 1.0 - (x * x + y * y + z * z); };
    struct Case {
        const char* name;
        std::function<void(NComponentVolume<float>&)> damage;
        int status;
    };
    // A short component and a zero or NaN spacing are rejected with status 0. No components, no
    // cells, or a field all on one side are accepted with status 1 and just produce no mesh. 7 * 7
    // * 7 is the full sample count for six intervals.
    const Case cases[] = {
        {"short component", [](NComponentVolume<float>& g) { g.SetComponent(0, std::vector<float>(10, 1.0f)); }, 0},
        {"zero spacing", [](NComponentVolume<float>& g) { g.SetGeometry(6, 6, 6, Point3d(-1.5f, -1.5f, -1.5f), 0.5f, 0.0f, 0.5f); }, 0},
        {"nan spacing", [](NComponentVolume<float>& g) { g.SetGeometry(6, 6, 6, Point3d(-1.5f, -1.5f, -1.5f), NAN, 0.5f, 0.5f); }, 0},
        {"no components", [](NComponentVolume<float>& g) { g.CopyComponents({}); }, 1},
        {"no cells", [](NComponentVolume<float>& g) { g.SetGeometry(6, 0, 6, Point3d(-1.5f, -1.5f, -1.5f), 0.5f, 0.5f, 0.5f); }, 1},
        {"all below", [](NComponentVolume<float>& g) { g.SetComponent(0, std::vector<float>(7 * 7 * 7, -1.0f)); }, 1},
        {"all above", [](NComponentVolume<float>& g) { g.SetComponent(0, std::vector<float>(7 * 7 * 7, 1.0f)); }, 1},
    };
    for (const Case& c : cases) {
        auto grid = Sample(6, 0.5f, Point3d(-1.5f, -1.5f, -1.5f), sphere);
        c.damage(grid);
        Mesh mesh;
        // The arrays start non-empty, and their sizes must survive: on these paths the mesher
        // neither clears nor appends.
        mesh.vertices.resize(2);
        mesh.triangles.resize(5);
        MarchingCubes cubes(0.0f, grid, mesh.vertices, mesh.triangles, true);
        EXPECT_EQ(cubes.GetStatus(), c.status) << c.name;
        EXPECT_EQ(mesh.vertices.size(), 2u) << c.name;
        EXPECT_EQ(mesh.triangles.size(), 5u) << c.name;
    }
}
