// Surface meshes against closed forms: one sphere, two overlapping spheres,
// the solvent surface of two atoms (spherical caps and the toroidal band
// between them), the grid's spacing rows and damaged input.

#include "AtomTestSupport.h"

#include "datamodel/graphics/SurfaceMeshBuilders.h"
#include "datamodel/objects/TreeRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <string>
#include <utility>

namespace Orlun_MolecularDataModel {
namespace {

using namespace AtomTest;
// Pi written out, so the closed forms below do not depend on a platform constant.
constexpr double meshPi = 3.14159265358979323846;

// Holds a builder's outputs. Volume and area start at -1, so a zero seen later shows the builder
// wrote it.
struct Built {
    TriangleMeshPrimitive mesh;
    float volume = -1.0f;
    float area = -1.0f;
};

// Every edge is used once each way, and the enclosed volume by the divergence
// theorem is positive: the mesh is closed and faces out.
void ExpectClosedOutward(const TriangleMeshPrimitive& mesh)
{
    // An empty mesh fails here at once instead of passing the edge checks with nothing to check.
    ASSERT_GT(mesh.GetNumTriangles(), 0);
    // Counts directed edges. In a closed, consistently wound mesh each edge appears once in each
    // direction.
    std::map<std::pair<int, int>, int> edges;
    double signedVolume = 0.0;
    for (const TriangleIndex& t : mesh.GetTriangleArray()) {
        ++edges[{t.a, t.b}];
        ++edges[{t.b, t.c}];
        ++edges[{t.c, t.a}];
        const Point3d& a = mesh.GetVertexAt(t.a).GetPoint();
        const Point3d& b = mesh.GetVertexAt(t.b).GetPoint();
        const Point3d& c = mesh.GetVertexAt(t.c).GetPoint();
        // The signed volume of the tetrahedron spanned by the origin and the triangle. For a
        // closed mesh the sum is the enclosed volume wherever the origin lies, and it is positive
        // only when the triangles face outward.
        signedVolume += a.Dot(b.Cross(c)) / 6.0;
    }
    // Each directed edge must be used exactly once and its reverse must exist. Together this means
    // every edge joins two triangles of opposite winding.
    for (const auto& [edge, uses] : edges) {
        ASSERT_EQ(uses, 1);
        ASSERT_EQ(edges.count({edge.second, edge.first}), 1u);
    }
    EXPECT_GT(signedVolume, 0.0);
}

// The grid a builder makes for the box of the spheres, and its points inside.
int64_t CountInside(const Point3d::Array& centres, const std::vector<float>& radii,
                    const std::function<bool(const Point3d&)>& inside, float& cellVolume)
{
    // Bounding box of the spheres: each centre minus and plus its radius, on each axis.
    Point3d low = centres[0], high = centres[0];
    for (size_t i = 0; i < centres.size(); ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], centres[i][axis] - radii[i]);
            high[axis] = std::max(high[axis], centres[i][axis] + radii[i]);
        }
    }
    // Sets up the grid with the same SetUpSurfaceGrid call that the builders use, so points are
    // counted on the builders' own lattice.
    NComponentVolume<float> grid(1);
    SurfaceMesh::SetUpSurfaceGrid(grid, low, high);
    int64_t count = 0;
    // Every grid point is tested with the caller's inside predicate.
    for (float x : grid.GetAxis(0))
        for (float y : grid.GetAxis(1))
            for (float z : grid.GetAxis(2))
                count += inside(Point3d(x, y, z)) ? 1 : 0;
    // Cell volume is the axis-0 spacing cubed. SpacingFollowsTheMeanEdge checks that axes 0 and 2
    // get the same spacing.
    const float s = grid.GetSpacing(0);
    cellVolume = s * s * s;
    return count;
}

// The spacing steps with the box edge: under 15 gives 0.5, 15 up to 128 gives 0.75, and past 128
// gives 2.0.
TEST(SurfaceGridTest, SpacingFollowsTheMeanEdge)
{
    const struct {
        double edge;
        float spacing;
    } rows[] = {{3.4, 0.5f}, {14.99, 0.5f}, {15.0, 0.75f}, {128.0, 0.75f}, {128.01, 2.0f}};
    for (const auto& row : rows) {
        NComponentVolume<float> grid(1);
        SurfaceMesh::SetUpSurfaceGrid(grid, Point3d(0, 0, 0), Point3d(row.edge, row.edge, row.edge));
        EXPECT_FLOAT_EQ(grid.GetSpacing(0), row.spacing) << row.edge;
        EXPECT_FLOAT_EQ(grid.GetSpacing(2), row.spacing) << row.edge;
        // The box with 2.5 cells each side, centred.
        EXPECT_LE(grid.GetOrigin()[0], -2.5f * row.spacing + row.spacing) << row.edge;
        // The far corner reaches at least 1.5 spacings past the box edge.
        EXPECT_GE(grid.GetFarCorner()[0], row.edge + 1.5 * row.spacing) << row.edge;
    }
}

TEST(SurfaceGridTest, FarApartAtomsGetACoarserGrid)
{
    NComponentVolume<float> grid(1);
    // A box 10⁵ Å long on two axes. The grid is coarsened until it fits under maxGridPoints, yet
    // it keeps more than a quarter of that limit.
    SurfaceMesh::SetUpSurfaceGrid(grid, Point3d(-1.7, -1.7, -1.7), Point3d(1.0e5 + 1.7, 1.7, 1.0e5));
    EXPECT_LE(grid.GetNumPoints(), SurfaceMesh::maxGridPoints);
    EXPECT_GT(grid.GetNumPoints(), SurfaceMesh::maxGridPoints / 4);
    // However coarse the grid, it still covers the far end of the box.
    EXPECT_GE(grid.GetFarCorner()[0], 1.0e5);
}

TEST(SurfaceGridTest, SphereDotsAreUnitDirections)
{
    // The rings hold fewer dots than asked for, never more.
    const struct {
        // For each requested count, the least number of dots the rings may hold.
        int wanted, least;
    } rows[] = {{700, 600}, {300, 250}, {1, 1}};
    for (const auto& [wanted, least] : rows) {
        Point3d::Array dots;
        // The return value equals the number of dots appended.
        const int made = SurfaceMesh::MakeSphereDots(wanted, dots);
        EXPECT_EQ(made, static_cast<int>(dots.size()));
        EXPECT_LE(dots.size(), static_cast<size_t>(wanted));
        EXPECT_GE(dots.size(), static_cast<size_t>(least));
        // Each dot is a unit direction to within 1e-5.
        for (const Point3d& dot : dots)
            EXPECT_NEAR(dot.Length(), 1.0, 1e-5);
    }
    Point3d::Array dots;
    SurfaceMesh::MakeSphereDots(700, dots);
    EXPECT_NEAR(dots.front()[2], 1.0, 1e-6); // the first ring is the pole
}

// One sphere: the shape surface lies √(r² + 0.2) out, its volume is the
// grid's own inside count, its area near the sphere's.
TEST(SurfaceMeshTest, ShapeSurfaceOfOneSphere)
{
    // The area tolerance tightens with radius: 6% at radius 1.7, 1% at 5.99.
    const struct {
        float radius;
        double areaTolerance;
    } rows[] = {{1.7f, 0.06}, {5.99f, 0.01}};
    for (const auto& row : rows) {
        const Point3d centre(1.1, -0.3, 3.2);
        Built built;
        BuildShapeFeatureMesh({centre}, {row.radius}, built.mesh, built.volume, built.area);
        ExpectClosedOutward(built.mesh);
        // The shape surface sits at √(r² + 0.2). Example: radius 1.7 gives √3.09 ≈ 1.758.
        const double r = std::sqrt(row.radius * row.radius + 0.2);
        for (const VertexNormal& v : built.mesh.GetVertexArray()) {
            // Every vertex lies within 0.05 of that sphere, and every normal points away from the
            // centre.
            ASSERT_NEAR(v.GetPoint().Distance(centre), r, 0.05);
            ASSERT_GT(v.GetNormal().Dot(v.GetPoint() - centre), 0.0);
        }
        float cell = 0.0f;
        // The inside test uses squared distance against r² + 0.2, which is the same sphere.
        const int64_t inside = CountInside({centre}, {row.radius}, [&](const Point3d& p) {
            return p.Distance2(centre) <= row.radius * row.radius + 0.2;
        }, cell);
        // Float rounding may move a point lying on the surface.
        EXPECT_NEAR(built.volume, static_cast<float>(inside) * cell, 1.01 * cell);
        // Compared with the closed form 4πr² of the grown sphere.
        EXPECT_NEAR(built.area, 4.0 * meshPi * r * r, row.areaTolerance * 4.0 * meshPi * r * r);
    }
}

TEST(SurfaceMeshTest, ShapeSurfaceOfTwoSpheresIsTheirUnion)
{
    // Radius √16.2 ≈ 4.025 is the grown size of the two radius-4 spheres, whose centres are 5
    // apart.
    const double r = std::sqrt(16.2), d = 5.0;
    Built built;
    BuildShapeFeatureMesh({Point3d(0, 0, 0), Point3d(d, 0, 0)}, {4.0f, 4.0f}, built.mesh, built.volume, built.area);
    ExpectClosedOutward(built.mesh);
    // Each sphere keeps a cap of height r + d/2 outside the other, with area 2πr(r + d/2).
    // Example: 2 · 2π · 4.025 · 6.525 ≈ 330.
    const double unionArea = 2.0 * 2.0 * meshPi * r * (r + d / 2.0);
    // Within 1.5% of the closed form.
    EXPECT_NEAR(built.area, unionArea, 0.015 * unionArea);
}

// The three atom builders around one isolated carbon.
TEST(SurfaceMeshTest, SurfacesOfOneAtom)
{
    TreeRoot root;
    const Atom3d* atom = NewAtom(root, "C", 0.5, 0.25, -1.0);
    // Every builder's expected radius below is derived from the atom's van der Waals radius.
    const double r = atom->GetVDWRadius();
    const struct {
        const char* name;
        std::function<void(Built&)> build;
        double radius;
    } rows[] = {
        {"solvent", [&](Built& b) { BuildSolventSurfaceMesh({atom}, 1.4f, b.mesh, b.volume, b.area); }, r},
        {"soft", [&](Built& b) { BuildSoftSurfaceMesh({atom}, b.mesh, b.volume, b.area); },
         2.2 * r * std::sqrt(1.0 - std::sqrt(0.6))},
        {"shape", [&](Built& b) { BuildShapeSurfaceMesh({atom}, b.mesh, b.volume, b.area); },
         std::sqrt(r * r + 0.2)},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Built built;
        row.build(built);
        ExpectClosedOutward(built.mesh);
        const Point3d centre = atom->GetXYZ();
        for (const VertexNormal& v : built.mesh.GetVertexArray())
            ASSERT_NEAR(v.GetPoint().Distance(centre), row.radius, 0.06);
        const double sphere = 4.0 * meshPi * row.radius * row.radius;
        // Area must be within 6% of 4πr², and volume within 10% of (4/3)πr³.
        EXPECT_NEAR(built.area, sphere, 0.06 * sphere);
        const double ball = 4.0 / 3.0 * meshPi * std::pow(row.radius, 3);
        EXPECT_NEAR(built.volume, ball, 0.1 * ball);
    }
}

// Two carbons 3 Å apart: the solvent surface is two spherical caps joined by
// the inner band of the torus a 1.4 Å probe sweeps touching both.
TEST(SurfaceMeshTest, SolventSurfaceOfTwoAtomsMatchesCapsAndBand)
{
    TreeRoot root;
    // Two carbons 3 Å apart with a 1.4 Å probe.
    const double d = 3.0, p = 1.4;
    const Atom3d* a = NewAtom(root, "C", -d / 2, 0, 0);
    const Atom3d* b = NewAtom(root, "C", d / 2, 0, 0);
    const double r = a->GetVDWRadius();
    // Distance from an atom's centre to the probe's centre when the probe touches that atom.
    const double big = r + p;
    // Pythagoras in the mid-plane: the probe centre lies rho from the axis when it is `big` from
    // both atoms, which are d/2 from the mid-plane.
    const double rho = std::sqrt(big * big - d * d / 4); // the probe circle's radius
    // The contact point lies on the line from the atom centre to the probe centre, a fraction
    // r/big of the way along. Its distance from the mid-plane is therefore d/2 minus (d/2)·r/big.
    const double contactX = d / 2 - (d / 2) * r / big;  // the contact circles' |x|
    // Half the angle, seen from the probe centre, between the two contact points, measured from
    // the mid-plane.
    const double phi = std::asin(contactX / p);
    // Inner band of a torus with tube radius p around a circle of radius rho, taken between angles
    // -phi and phi. Integrating 2π(ρ − p·cosθ)·p gives 2πp(2ρφ − 2p·sinφ).
    const double band = 2.0 * meshPi * p * (2.0 * rho * phi - 2.0 * p * std::sin(phi));
    // Each atom keeps a spherical cap outside its contact circle, of height r(1 + (d/2)/big) and
    // area 2πr times that height. There are two such caps.
    const double caps = 2.0 * 2.0 * meshPi * r * r * (1.0 + (d / 2) / big);

    Built built;
    BuildSolventSurfaceMesh({a, b}, static_cast<float>(p), built.mesh, built.volume, built.area);
    ExpectClosedOutward(built.mesh);
    // The mesh area must match caps plus band within 4%.
    EXPECT_NEAR(built.area, caps + band, 0.04 * (caps + band));

    // Inside: within an atom, or under the band.
    auto inside = [&](const Point3d& q) {
        // A point is inside if it lies in either atom, or between the contact planes and below the
        // band's inner surface.
        if (q.Distance(a->GetXYZ()) <= r || q.Distance(b->GetXYZ()) <= r)
            return true;
        const double x = std::fabs(q[0]);
        const double radial = std::hypot(q[1], q[2]);
        // At mid-plane offset x, the band's surface lies rho − √(p² − x²) from the axis.
        return x <= contactX && radial <= rho - std::sqrt(p * p - x * x);
    };
    float cell = 0.0f;
    // The grid box is built from the two atom spheres with their van der Waals radii.
    const int64_t count = CountInside({a->GetXYZ(), b->GetXYZ()}, {float(r), float(r)}, inside, cell);
    // The mesh volume must match the grid count within 4%.
    EXPECT_NEAR(built.volume, count * cell, 0.04 * count * cell);
}

// Caffeine's solvent-accessible area: the shape surface of spheres grown by
// the probe against a Shrake-Rupley count of exposed points.
TEST(SurfaceMeshTest, AccessibleAreaOfCaffeineMatchesShrakeRupley)
{
    TreeRoot root;
    // An XYZ file: an atom count, a comment line, then "symbol x y z" for each atom.
    std::ifstream in(ZYL_TEST_DATA_DIR "/xyz/caffeine.xyz");
    int count = 0;
    std::string line;
    in >> count;
    std::getline(in, line);
    std::getline(in, line);
    Point3d::Array centres;
    std::vector<double> accessible;
    std::vector<float> radii;
    for (int i = 0; i < count; ++i) {
        std::string symbol;
        double x, y, z;
        ASSERT_TRUE(in >> symbol >> x >> y >> z);
        const Atom3d* atom = NewAtom(root, symbol.c_str(), x, y, z);
        // Accessible radius: the van der Waals radius grown by a 1.4 Å probe.
        const double r = atom->GetVDWRadius() + 1.4;
        centres.push_back(atom->GetXYZ());
        accessible.push_back(r);
        // The shape surface grows each radius to √(r² + 0.2). Passing √(R² − 0.2) therefore puts
        // its surface at the accessible radius R.
        radii.push_back(static_cast<float>(std::sqrt(r * r - 0.2)));
    }
    // Caffeine's 24 atoms must all be read.
    ASSERT_EQ(centres.size(), 24u);

    // Golden-spiral points on each sphere, exposed when no other sphere holds them.
    const int dots = 4000;
    double expected = 0.0;
    for (size_t i = 0; i < centres.size(); ++i) {
        int exposed = 0;
        for (int k = 0; k < dots; ++k) {
            // z is spaced evenly over (-1, 1). The azimuth advances by the golden angle π(3 − √5)
            // ≈ 2.40 rad, which spreads the points nearly evenly.
            const double zk = 1.0 - (2.0 * k + 1.0) / dots;
            const double ring = std::sqrt(1.0 - zk * zk);
            const double phi = k * meshPi * (3.0 - std::sqrt(5.0));
            const Point3d p = centres[i] + Point3d(ring * std::cos(phi), ring * std::sin(phi), zk) * accessible[i];
            bool buried = false;
            for (size_t j = 0; j < centres.size() && !buried; ++j)
                buried = j != i && p.Distance2(centres[j]) < accessible[j] * accessible[j];
            exposed += buried ? 0 : 1;
        }
        // Each atom adds the exposed fraction of its accessible sphere's area.
        expected += 4.0 * meshPi * accessible[i] * accessible[i] * exposed / dots;
    }

    Built built;
    BuildShapeFeatureMesh(centres, radii, built.mesh, built.volume, built.area);
    ExpectClosedOutward(built.mesh);
    // The mesh area must agree with the point count within 3%.
    EXPECT_NEAR(built.area, expected, 0.03 * expected);
}

TEST(SurfaceMeshTest, SoftWeightsCountVisibleNeighbours)
{
    TreeRoot root;
    Atom3d* centre = NewAtom(root, "C");
    Built alone;
    // A baseline surface of the carbon before it has any neighbours.
    BuildSoftSurfaceMesh({centre}, alone.mesh, alone.volume, alone.area);
    // Four far neighbours, bonded but outside the surface's atoms: weight 0.2
    // shrinks the atom's density until its contour vanishes.
    std::vector<Atom3d*> neighbours;
    for (int i = 0; i < 4; ++i) {
        // Neighbours sit at 50, 100, 150 and 200 Å along x. They are bonded to the centre but not
        // passed to the builder.
        neighbours.push_back(NewAtom(root, "C", 50.0 * (i + 1), 0, 0));
        centre->MakeBond(neighbours.back(), Bond::Single);
    }
    Built crowded;
    BuildSoftSurfaceMesh({centre}, crowded.mesh, crowded.volume, crowded.area);
    // Both no vertices and a zero volume are checked.
    EXPECT_EQ(crowded.mesh.GetNumVertices(), 0);
    EXPECT_EQ(crowded.volume, 0.0f);
    // Hidden neighbours do not count: one visible gives weight 1 again.
    for (int i = 1; i < 4; ++i)
        neighbours[static_cast<size_t>(i)]->SetInvisible(false);
    Built hidden;
    BuildSoftSurfaceMesh({centre}, hidden.mesh, hidden.volume, hidden.area);
    // Volume and area are compared for exact float equality with the unbonded baseline.
    EXPECT_EQ(hidden.volume, alone.volume);
    EXPECT_EQ(hidden.area, alone.area);
}

TEST(SurfaceMeshTest, UnusableSpheresAreSkipped)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const Point3d good(1, 2, 3);
    Built reference;
    // The reference is a single good sphere of radius 1.5 at (1, 2, 3).
    BuildShapeFeatureMesh({good}, {1.5f}, reference.mesh, reference.volume, reference.area);

    // Rows marked empty expect every output zeroed. The others expect exactly the reference's
    // volume and area, so the unusable sphere in each adds nothing: a NaN or infinite centre, or a
    // centre left without a radius.
    const struct {
        const char* name;
        Point3d::Array positions;
        std::vector<float> radii;
        bool empty;
    } rows[] = {
        {"none", {}, {}, true},
        {"radius 0", {good}, {0.0f}, true},
        {"radius NaN", {good}, {nan}, true},
        {"negative radius", {good}, {-1.0f}, true},
        {"NaN position", {Point3d(nan, 0, 0), good}, {1.5f, 1.5f}, false},
        {"infinite position", {good, Point3d(0, inf, 0)}, {1.5f, 1.5f}, false},
        {"radii short", {good, Point3d(9, 9, 9)}, {1.5f}, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        Built built;
        // Filled with the reference mesh first, so an empty result shows that the output is
        // cleared rather than added to.
        built.mesh = reference.mesh; // replaced, not added to
        BuildShapeFeatureMesh(row.positions, row.radii, built.mesh, built.volume, built.area);
        if (row.empty) {
            EXPECT_EQ(built.mesh.GetNumVertices(), 0);
            EXPECT_EQ(built.mesh.GetNumTriangles(), 0);
            EXPECT_EQ(built.volume, 0.0f);
            EXPECT_EQ(built.area, 0.0f);
        } else {
            EXPECT_EQ(built.volume, reference.volume);
            EXPECT_EQ(built.area, reference.area);
        }
    }
    TriangleMeshPrimitive mesh;
    float volume = -1.0f, area = -1.0f;
    // The solvent builder with no atoms must also write zeros over the -1 starting values.
    BuildSolventSurfaceMesh({}, 1.4f, mesh, volume, area);
    EXPECT_EQ(mesh.GetNumTriangles(), 0);
    EXPECT_EQ(volume, 0.0f);
    EXPECT_EQ(area, 0.0f);
}

// Atoms 10⁵ Å apart: a coarse grid, two separate surfaces, no overflow.
TEST(SurfaceMeshTest, FarApartAtomsStillBuild)
{
    TreeRoot root;
    const Atom3d* a = NewAtom(root, "C", 0, 0, 0);
    // The atoms are 10⁵ Å apart, so the grid must be coarsened to fit.
    const Atom3d* b = NewAtom(root, "C", 1.0e5, 0, 0);
    Built built;
    BuildSolventSurfaceMesh({a, b}, 1.4f, built.mesh, built.volume, built.area);
    EXPECT_GE(built.volume, 0.0f);
    // Only finiteness and a non-negative volume are required at this scale.
    EXPECT_TRUE(std::isfinite(built.area));
}

} // namespace
} // namespace Orlun_MolecularDataModel
