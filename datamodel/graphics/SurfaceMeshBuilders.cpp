/*
 * Turns atoms, or bare spheres, into contoured meshes with their volume and area. Each builder
 * filters the spheres into parallel arrays, takes their padded box and sizes a one-component grid
 * to it through FitSpacing. It then fills a scalar field (probe distances for the solvent surface,
 * summed densities for the soft one, the minimum of d² − r² for shapes) and contours it with
 * marching cubes. Every grid array is laid out x-major, point (x, y, z) at (x·ny + y)·nz + z. The
 * work estimate reuses the collecting and spacing steps, so its numbers describe the grid the
 * solvent builder would make.
 */
#include "datamodel/graphics/SurfaceMeshBuilders.h"

#include "core/NeighborList.h"
#include "datamodel/graphics/MarchingCubes.h"
#include "datamodel/molecule/Atom.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

namespace Orlun_MolecularDataModel {

namespace {

// Marks a point inside some grown sphere that no probe has claimed yet; the final square root
// turns it into 10⁵, above any probe radius, so such points count as inside.
constexpr float unsetDistance2 = 1.0e10f;

// Parallel arrays, one entry per kept sphere; weights is filled only when collected with weighting
// and is otherwise empty, which FillSphereField reads as all 1.
struct Spheres {
    Point3d::Array positions;
    std::vector<float> radii;
    std::vector<float> weights;
};

bool IsUsable(const Point3d& p, float radius)
{
    // Rejects NaN or infinite coordinates and radii, and radii of 0 or below.
    return std::isfinite(p[0]) && std::isfinite(p[1]) && std::isfinite(p[2]) && std::isfinite(radius) &&
           radius > 0.0f;
}

Spheres CollectAtoms(const std::vector<const Atom*>& atoms, bool weighted)
{
    Spheres spheres;
    for (const Atom* atom : atoms) {
        // Null atoms are skipped, as are atoms whose position or van der Waals radius fails
        // IsUsable; no weight is added for them either, so the arrays stay parallel.
        if (atom == nullptr)
            continue;
        const Point3d p = atom->GetXYZ();
        const float radius = atom->GetVDWRadius();
        if (!IsUsable(p, radius))
            continue;
        spheres.positions.push_back(p);
        spheres.radii.push_back(radius);
        if (!weighted)
            continue;
        // Buried atoms would swell the soft surface: the more visible
        // neighbours, the less an atom adds.
        int visible = 0;
        for (int i = 0; i < atom->GetNumAttached(); ++i) {
            const Bondable* attached = atom->GetAttached(i);
            if (attached != nullptr && attached->IsVisible())
                ++visible;
        }
        // Visible attached atoms map to weights: 0 or 1 gives 1.0, 2 gives 0.7, 3 gives 0.4, and 4
        // or more give 0.2.
        spheres.weights.push_back(visible <= 1 ? 1.0f : visible == 2 ? 0.7f : visible == 3 ? 0.4f : 0.2f);
    }
    return spheres;
}

Spheres CollectSpheres(const Point3d::Array& positions, const std::vector<float>& radii)
{
    Spheres spheres;
    // Entries past the end of the shorter array are ignored.
    const size_t count = std::min(positions.size(), radii.size());
    for (size_t i = 0; i < count; ++i) {
        if (!IsUsable(positions[i], radii[i]))
            continue;
        spheres.positions.push_back(positions[i]);
        spheres.radii.push_back(radii[i]);
    }
    return spheres;
}

// The box of the spheres; false when there is nothing to grid.
bool BoxOfSpheres(const Spheres& spheres, Point3d& low, Point3d& high)
{
    if (spheres.positions.empty())
        return false;
    // Starting from the first centre is enough, because the loop, which includes sphere 0, pushes
    // each bound out by every radius.
    low = spheres.positions[0];
    high = low;
    for (size_t i = 0; i < spheres.positions.size(); ++i) {
        for (int axis = 0; axis < 3; ++axis) {
            low[axis] = std::min(low[axis], spheres.positions[i][axis] - spheres.radii[i]);
            high[axis] = std::max(high[axis], spheres.positions[i][axis] + spheres.radii[i]);
        }
    }
    for (int axis = 0; axis < 3; ++axis) {
        // Each coordinate is finite, but a centre plus its radius can still overflow float to
        // infinity, and such a box cannot be gridded.
        if (!std::isfinite(low[axis]) || !std::isfinite(high[axis]))
            return false;
    }
    return true;
}

// False when there is nothing to grid.
bool FitGridToSpheres(NComponentVolume<float>& grid, const Spheres& spheres)
{
    Point3d low, high;
    if (!BoxOfSpheres(spheres, low, high))
        return false;
    SurfaceMesh::SetUpSurfaceGrid(grid, low, high);
    return true;
}

// Every builder that finds nothing to grid ends here, so no triangles, volume or area from an
// earlier build survive.
void Clear(TriangleMeshPrimitive& mesh, float& volume, float& area)
{
    mesh.Clear();
    volume = 0.0f;
    area = 0.0f;
}

void BuildShapeMesh(const Spheres& spheres, TriangleMeshPrimitive& mesh, float& volume, float& area)
{
    NComponentVolume<float> grid(1);
    if (!FitGridToSpheres(grid, spheres))
        return Clear(mesh, volume, area);
    std::vector<float> values;
    SurfaceMesh::FillSphereField(grid, spheres.positions, spheres.radii, {}, true, values);
    for (float& value : values)
        value = -value;
    grid.SetComponent(0, std::move(values));
    SurfaceMesh::ExtractSurfaceMesh(grid, -0.2f, mesh, volume, area);
}

// The grid index range [lo, hi) on one axis, clamped to the points.
void ClampRange(double lo, double hi, int64_t points, int64_t& first, int64_t& last)
{
    // A negative start truncates and clamps to 0; the end is exclusive and capped at the point
    // count. For example, lo 3.7 and hi 8.2 with 6 points give [3, 6).
    first = static_cast<int64_t>(std::max(0.0, std::trunc(lo)));
    last = static_cast<int64_t>(std::min(static_cast<double>(points), std::trunc(hi)));
}

// The grid's spacing for the box low..high, with its centre and half point
// counts per axis.
double FitSpacing(const Point3d& low, const Point3d& high, double centre[3], int64_t halfCounts[3])
{
    const double meanEdge = (static_cast<double>(high[0]) - low[0] + static_cast<double>(high[1]) - low[1] +
                             static_cast<double>(high[2]) - low[2]) /
                            3.0;
    // A box of 10 × 20 × 30 has a mean edge of 20 and starts at 0.75.
    double spacing = meanEdge < 15.0 ? 0.5 : meanEdge > 128.0 ? 2.0 : 0.75;
    for (;;) {
        double points = 1.0;
        for (int axis = 0; axis < 3; ++axis) {
            centre[axis] = (static_cast<double>(low[axis]) + high[axis]) / 2.0;
            // The box's half-extent plus a margin of 2.5 cells. A half edge of 5 at spacing 0.5
            // gives 6.25, so 12 half counts and 25 points on that axis.
            const double half = high[axis] - centre[axis] + 2.5 * spacing;
            const double count = std::trunc(half / spacing);
            // Capped so the conversion to int64_t stays in range for huge boxes.
            halfCounts[axis] = static_cast<int64_t>(std::min(count, 1.0e9));
            points *= 2.0 * count + 1.0;
        }
        if (points <= static_cast<double>(SurfaceMesh::maxGridPoints))
            return spacing;
        // Far-apart atoms would ask for more points than memory holds.
        spacing *= std::max(1.01, std::cbrt(points / static_cast<double>(SurfaceMesh::maxGridPoints)));
    }
}

} // namespace

namespace SurfaceMesh {

void SetUpSurfaceGrid(NComponentVolume<float>& grid, const Point3d& low, const Point3d& high)
{
    double centre[3];
    int64_t halfCounts[3];
    const double spacing = FitSpacing(low, high, centre, halfCounts);
    // The origin lies halfCounts cells below the centre, so the box centre falls on a grid point.
    const Point3d origin(centre[0] - spacing * halfCounts[0], centre[1] - spacing * halfCounts[1],
                         centre[2] - spacing * halfCounts[2]);
    const auto s = static_cast<float>(spacing);
    grid.Resize(static_cast<int>(2 * halfCounts[0]), static_cast<int>(2 * halfCounts[1]),
                static_cast<int>(2 * halfCounts[2]), origin, s, s, s);
}

int MakeSphereDots(int maxDots, Point3d::Array& dots)
{
    dots.clear();
    if (maxDots <= 0)
        return 0;
    // band, sqrt(maxDots·π), is about the number of dots on the equator, and half of it is the
    // number of ring steps from pole to pole. A ring at angle θ gets band·sin θ dots, at least
    // one, so each pole gets a single dot. For 300 dots, band is 30, with 15 steps of 12°.
    const int band = static_cast<int>(std::sqrt(maxDots * 3.14159));
    const int rings = std::max(1, static_cast<int>(band * 0.5));
    for (int i = 0; i <= rings; ++i) {
        const double theta = i * 3.14159 / rings;
        const int onRing = std::max(1, static_cast<int>(band * std::sin(theta)));
        for (int k = 0; k < onRing; ++k) {
            const double phi = k * 6.28318 / onRing;
            dots.emplace_back(std::sin(theta) * std::cos(phi), std::sin(theta) * std::sin(phi), std::cos(theta));
            // Stops the moment maxDots is reached, so the count never exceeds it; the rings may
            // also yield fewer.
            if (static_cast<int>(dots.size()) == maxDots)
                return maxDots;
        }
    }
    return static_cast<int>(dots.size());
}

void FillProbeDistances(const NComponentVolume<float>& grid, const Point3d::Array& positions,
                        const std::vector<float>& radii, float probeRadius, std::vector<float>& values)
{
    const int64_t nx = grid.GetNumPoints(0), ny = grid.GetNumPoints(1), nz = grid.GetNumPoints(2);
    // 0 means outside every grown sphere, and such points stay 0 to the end.
    values.assign(static_cast<size_t>(grid.GetNumPoints()), 0.0f);
    const size_t count = std::min(positions.size(), radii.size());
    if (count == 0)
        return;
    const double s = grid.GetSpacing(0);
    const Point3d& origin = grid.GetOrigin();
    const std::vector<float>* axes[3] = {&grid.GetAxis(0), &grid.GetAxis(1), &grid.GetAxis(2)};
    const int64_t points[3] = {nx, ny, nz};

    std::vector<float> expanded(count);
    float largest = 0.0f;
    for (size_t i = 0; i < count; ++i) {
        // Each sphere grows by the probe radius, and the largest grown radius bounds the neighbour
        // search below.
        expanded[i] = radii[i] + probeRadius;
        largest = std::max(largest, expanded[i]);
    }
    auto index = [ny, nz](int64_t x, int64_t y, int64_t z) { return static_cast<size_t>((x * ny + y) * nz + z); };

    // Mark every point inside an expanded sphere.
    for (size_t i = 0; i < count; ++i) {
        const Point3d& c = positions[i];
        const double r = expanded[i];
        int64_t lo[3], hi[3];
        for (int axis = 0; axis < 3; ++axis)
            ClampRange((c[axis] - r - origin[axis]) / s, (c[axis] + r - origin[axis]) / s + 1.0, points[axis],
                       lo[axis], hi[axis]);
        const double r2 = r * r;
        for (int64_t x = lo[0]; x < hi[0]; ++x) {
            const double dx = (*axes[0])[x] - c[0];
            for (int64_t y = lo[1]; y < hi[1]; ++y) {
                const double dy = (*axes[1])[y] - c[1];
                for (int64_t z = lo[2]; z < hi[2]; ++z) {
                    const double dz = (*axes[2])[z] - c[2];
                    if (dx * dx + dy * dy + dz * dz < r2)
                        values[index(x, y, z)] = unsetDistance2;
                }
            }
        }
    }

    Point3d::Array dots;
    // Grids whose first axis step is 0.751 or more get 300 probe directions, and finer ones,
    // including spacing 0.75, get 700.
    MakeSphereDots(grid.GetAxis(0).size() > 1 && grid.GetAxis(0)[1] - grid.GetAxis(0)[0] >= 0.751f ? 300 : 700, dots);

    // Overlapping spheres by a cell search around the grid's centre, so that
    // far-apart atoms still fit the list's cells.
    const Point3d centre = origin.MidPoint(grid.GetFarCorner());
    double reach = 0.0;
    for (int axis = 0; axis < 3; ++axis)
        reach = std::max(reach, static_cast<double>(grid.GetFarCorner()[axis] - origin[axis]));
    // Positions are shifted to the grid centre. The cell size is at least twice the largest grown
    // radius, the farthest apart two grown spheres can overlap, and at least a thousandth of the
    // box's longest edge.
    NeighborList list(std::max(2.0 * largest, reach / 1000.0), 1024);
    for (size_t i = 0; i < count; ++i)
        list.Add(positions[i] - centre);

    std::vector<int> found;
    std::vector<size_t> neighbours;
    Point3d::Array probes;
    for (size_t a = 0; a < count; ++a) {
        const Point3d& c = positions[a];
        const double r = expanded[a];
        const double r2 = r * r;

        found.clear();
        // r + largest reaches every sphere that could overlap this one; the exact test below keeps
        // only other centres closer than the sum of the two grown radii.
        list.GetNeighbors(positions[a] - centre, r + largest, found);
        neighbours.clear();
        for (int b : found) {
            const auto j = static_cast<size_t>(b);
            const double reachAB = r + expanded[j];
            if (j != a && positions[j].Distance2(c) < reachAB * reachAB)
                neighbours.push_back(j);
        }
        // Tells whether a point lies inside any neighbour's grown sphere. The index of the last
        // neighbour that buried a point is kept in last and tried first, so a run of points
        // covered by the same neighbour costs one test; neighbours.size() means no such neighbour
        // yet.
        auto buried = [&](const Point3d& v, size_t& last) {
            if (last < neighbours.size()) {
                const size_t j = neighbours[last];
                if (positions[j].Distance2(v) < static_cast<double>(expanded[j]) * expanded[j])
                    return true;
            }
            for (size_t k = 0; k < neighbours.size(); ++k) {
                const size_t j = neighbours[k];
                if (positions[j].Distance2(v) < static_cast<double>(expanded[j]) * expanded[j]) {
                    last = k;
                    return true;
                }
            }
            return false;
        };

        int64_t lo[3], hi[3];
        for (int axis = 0; axis < 3; ++axis)
            ClampRange((c[axis] - (r + s) - origin[axis]) / s + 1.0, (c[axis] + r + s - origin[axis]) / s,
                       points[axis], lo[axis], hi[axis]);

        // Points whose projection onto the expanded sphere is free hold the
        // squared distance to that probe centre, negated.
        int set = 0;
        size_t last = neighbours.size();
        for (int64_t x = lo[0]; x < hi[0]; ++x) {
            for (int64_t y = lo[1]; y < hi[1]; ++y) {
                for (int64_t z = lo[2]; z < hi[2]; ++z) {
                    float& value = values[index(x, y, z)];
                    // A value below 0.01 is either 0, meaning outside all grown spheres, or
                    // negative, meaning already claimed by an earlier atom's projection; both are
                    // final.
                    if (value < 0.01f)
                        continue;
                    const Point3d p((*axes[0])[x], (*axes[1])[y], (*axes[2])[z]);
                    const double d2 = p.Distance2(c);
                    // A point on the centre has no direction to project along.
                    if (d2 > r2 || d2 == 0.0)
                        continue;
                    const double d = std::sqrt(d2);
                    // v is p pushed out along the ray from the centre onto the grown sphere, a
                    // candidate probe centre, which counts only if no neighbour's grown sphere
                    // covers it.
                    const Point3d v = c + (p - c) * (r / d);
                    if (buried(v, last))
                        continue;
                    const double gap = r - d;
                    // gap is p's distance to that probe centre, stored squared and negated so
                    // later passes leave it. For example, r = 3.2 (1.8 + 1.4) and d = 2.5 give a
                    // gap of 0.7, below the probe radius, so the point ends outside; d = 1.5 gives
                    // 1.7, which is inside.
                    value = static_cast<float>(-gap * gap);
                    ++set;
                }
            }
        }
        // No free projection means no grid point was claimed for this atom, so its crevice probes
        // are skipped too.
        if (set == 0)
            continue;

        // Probes in the crevices between this atom and its neighbours reach
        // points that no projection frees.
        probes.clear();
        for (const Point3d& dot : dots) {
            // Probe positions are the dots scaled onto the grown sphere. A probe is kept when
            // nothing buries it and it lies within 1.05 beyond some neighbour's grown radius.
            const Point3d probe = c + dot * r;
            if (buried(probe, last))
                continue;
            for (size_t j : neighbours) {
                const double touch = expanded[j] + 1.05;
                if (positions[j].Distance2(probe) < touch * touch) {
                    probes.push_back(probe);
                    break;
                }
            }
        }
        if (probes.empty())
            continue;
        for (int64_t x = lo[0]; x < hi[0]; ++x) {
            for (int64_t y = lo[1]; y < hi[1]; ++y) {
                for (int64_t z = lo[2]; z < hi[2]; ++z) {
                    float& value = values[index(x, y, z)];
                    if (value < 0.01f)
                        continue;
                    const Point3d p((*axes[0])[x], (*axes[1])[y], (*axes[2])[z]);
                    double nearest = unsetDistance2;
                    for (const Point3d& probe : probes)
                        nearest = std::min(nearest, p.Distance2(probe));
                    // Positive values hold the squared distance to the nearest crevice probe found
                    // so far, and an unset 10¹⁰ is replaced by the first one found.
                    value = std::min(value, static_cast<float>(nearest));
                }
            }
        }
    }
    for (float& value : values)
        value = std::sqrt(std::fabs(value));
}

void FillSphereField(const NComponentVolume<float>& grid, const Point3d::Array& positions,
                     const std::vector<float>& radii, const std::vector<float>& weights, bool shapeMode,
                     std::vector<float>& values)
{
    const int64_t ny = grid.GetNumPoints(1), nz = grid.GetNumPoints(2);
    const int64_t points[3] = {grid.GetNumPoints(0), ny, nz};
    // Shape mode starts at 100, which is larger than any d² − r² written within reach; density
    // mode sums from 0.
    values.assign(static_cast<size_t>(grid.GetNumPoints()), shapeMode ? 100.0f : 0.0f);
    const double factor = shapeMode ? 1.0 : 2.2;
    const double s = grid.GetSpacing(0);
    const double half = s / 2.0;
    const double margin = 3.0 * s + 0.01;
    const Point3d& origin = grid.GetOrigin();
    const bool useWeights = weights.size() == positions.size();
    const size_t count = std::min(positions.size(), radii.size());
    for (size_t i = 0; i < count; ++i) {
        const Point3d& p = positions[i];
        const double r = radii[i];
        // v is the squared reach: r² in shape mode and (2.2 r)² in density mode, so r = 1.5 gives
        // 10.89 for density.
        const double v = factor * r * factor * r;
        // Shape mode writes only within r plus about three cells (a margin of 1.51 at spacing
        // 0.5), so points farther off keep 100.
        const double shapeReach2 = (margin + r) * (margin + r);
        const double w = useWeights ? weights[i] : 1.0;
        // Half-width, in cells, of the visited box around the nearest grid point; r = 1.8 at
        // spacing 0.5 gives 4 + 3 = 7.
        const double t = std::trunc(half + r / s) + 3.0;
        int64_t lo[3], hi[3];
        for (int axis = 0; axis < 3; ++axis) {
            // Index of the grid point nearest the centre: adding half a cell before truncating
            // rounds non-negative offsets.
            const double d = std::trunc((half + p[axis] - origin[axis]) / s);
            ClampRange(d - t, d + t + 1.0, points[axis], lo[axis], hi[axis]);
        }
        for (int64_t x = lo[0]; x < hi[0]; ++x) {
            const double dx = origin[0] + s * x - p[0];
            for (int64_t y = lo[1]; y < hi[1]; ++y) {
                const double dy = origin[1] + s * y - p[1];
                for (int64_t z = lo[2]; z < hi[2]; ++z) {
                    const double dz = origin[2] + s * z - p[2];
                    const double l = dx * dx + dy * dy + dz * dz;
                    float& value = values[static_cast<size_t>((x * ny + y) * nz + z)];
                    if (shapeMode) {
                        if (l <= shapeReach2)
                            value = std::min(value, static_cast<float>(l - v));
                    } else if (l <= v) {
                        const double q = l / v;
                        // 1 − 2q + q² is (1 − q)², so an atom adds w at its centre, w/4 at q = 0.5
                        // and 0 at the edge of its reach.
                        value += static_cast<float>(w * (1.0 - 2.0 * q + q * q));
                    }
                }
            }
        }
    }
}

void ExtractSurfaceMesh(const NComponentVolume<float>& grid, float isovalue, TriangleMeshPrimitive& mesh,
                        float& volume, float& area)
{
    mesh.Clear();
    TriangleMeshPrimitive::VertexArray& vertices = mesh.GetVertexArray();
    TriangleMeshPrimitive::TriangleArray& triangles = mesh.GetTriangleArray();
    const MarchingCubes cubes(isovalue, grid, vertices, triangles, true);
    // Inside points times one cell's volume; at spacing 0.5 each point adds 0.125, so 8000 points
    // give 1000.
    volume = grid.GetSpacing(0) * grid.GetSpacing(1) * grid.GetSpacing(2) * static_cast<float>(cubes.GetNumInside());
    double sum = 0.0;
    for (const TriangleIndex& t : triangles) {
        const Point3d& a = vertices[static_cast<size_t>(t.a)].GetPoint();
        const Point3d& b = vertices[static_cast<size_t>(t.b)].GetPoint();
        const Point3d& c = vertices[static_cast<size_t>(t.c)].GetPoint();
        // Half the length of a×b + b×c + c×a equals half of |(b − a) × (c − a)|, the triangle's
        // area; the sum is kept in double and narrowed once.
        sum += 0.5 * (a.Cross(b) + b.Cross(c) + c.Cross(a)).Length();
    }
    area = static_cast<float>(sum);
}

} // namespace SurfaceMesh

double EstimateSolventSurfaceWork(const std::vector<const Atom*>& atoms, float probeRadius)
{
    // Collected as the solvent builder does, so both see the same spheres and the same grid
    // spacing.
    const Spheres spheres = CollectAtoms(atoms, false);
    Point3d low, high;
    if (!BoxOfSpheres(spheres, low, high))
        return 0.0;
    double centre[3];
    int64_t halfCounts[3];
    const double spacing = FitSpacing(low, high, centre, halfCounts);
    // BoxOfSpheres succeeded, so radii is not empty here.
    const double expanded = *std::max_element(spheres.radii.begin(), spheres.radii.end()) + probeRadius;
    // The points of one atom's box, as the probe field visits them: no more
    // than the grid holds.
    const double side = 2.0 * (expanded + spacing) / spacing + 1.0;
    double boxPoints = 1.0;
    for (const int64_t half : halfCounts)
        boxPoints *= std::min(side, 2.0 * static_cast<double>(half) + 1.0);

    // Atoms counted in cells one overlap wide: the 27 cells around an atom's
    // hold every atom that can bury its probes. Far cells are clamped
    // together, which only adds to the estimate.
    const double cell = 2.0 * expanded;
    constexpr int64_t cellBits = 20;
    constexpr int64_t lastCell = (int64_t{1} << cellBits) - 3;
    auto cellOf = [&](const Point3d& p, int axis) {
        const double at = std::floor((static_cast<double>(p[axis]) - low[axis]) / cell);
        // Indices are clamped to 0..lastCell and shifted up by one, so after the ±1 steps below
        // every coordinate lies in 0..2²⁰ − 1 and fits its 20 bits of the key.
        return static_cast<int64_t>(std::clamp(at, 0.0, static_cast<double>(lastCell))) + 1;
    };
    auto key = [](int64_t x, int64_t y, int64_t z) {
        return static_cast<uint64_t>((x << (2 * cellBits)) | (y << cellBits) | z);
    };
    std::unordered_map<uint64_t, double> counts;
    for (const Point3d& p : spheres.positions)
        counts[key(cellOf(p, 0), cellOf(p, 1), cellOf(p, 2))] += 1.0;
    double pairs = 0.0;
    for (const auto& [at, count] : counts) {
        const auto x = static_cast<int64_t>(at >> (2 * cellBits));
        const auto y = static_cast<int64_t>((at >> cellBits) & ((int64_t{1} << cellBits) - 1));
        const auto z = static_cast<int64_t>(at & ((int64_t{1} << cellBits) - 1));
        double around = 0.0;
        for (int64_t dx = -1; dx <= 1; ++dx)
            for (int64_t dy = -1; dy <= 1; ++dy)
                for (int64_t dz = -1; dz <= 1; ++dz)
                    if (const auto found = counts.find(key(x + dx, y + dy, z + dz)); found != counts.end())
                        around += found->second;
        // Each cell's atoms times all the atoms in its 27 cells, itself included. Two atoms in one
        // cell and one in an adjacent cell give 2·3 + 1·3 = 9.
        pairs += count * around;
    }
    return boxPoints * pairs;
}

void BuildSolventSurfaceMesh(const std::vector<const Atom*>& atoms, float probeRadius, TriangleMeshPrimitive& mesh,
                             float& volume, float& area)
{
    const Spheres spheres = CollectAtoms(atoms, false);
    NComponentVolume<float> grid(1);
    if (!FitGridToSpheres(grid, spheres))
        return Clear(mesh, volume, area);
    std::vector<float> values;
    SurfaceMesh::FillProbeDistances(grid, spheres.positions, spheres.radii, probeRadius, values);
    grid.SetComponent(0, std::move(values));
    // Contoured at the probe radius: points at least that far from every probe centre, or never
    // reached by one, are inside.
    SurfaceMesh::ExtractSurfaceMesh(grid, probeRadius, mesh, volume, area);
}

void BuildSoftSurfaceMesh(const std::vector<const Atom*>& atoms, TriangleMeshPrimitive& mesh, float& volume,
                          float& area)
{
    // Weighted, so atoms with more visible attached atoms add less density.
    const Spheres spheres = CollectAtoms(atoms, true);
    NComponentVolume<float> grid(1);
    if (!FitGridToSpheres(grid, spheres))
        return Clear(mesh, volume, area);
    std::vector<float> values;
    SurfaceMesh::FillSphereField(grid, spheres.positions, spheres.radii, spheres.weights, false, values);
    grid.SetComponent(0, std::move(values));
    SurfaceMesh::ExtractSurfaceMesh(grid, 0.6f, mesh, volume, area);
}

void BuildShapeSurfaceMesh(const std::vector<const Atom*>& atoms, TriangleMeshPrimitive& mesh, float& volume,
                           float& area)
{
    // Atoms and bare spheres share BuildShapeMesh and differ only in how their spheres are
    // collected.
    BuildShapeMesh(CollectAtoms(atoms, false), mesh, volume, area);
}

void BuildShapeFeatureMesh(const Point3d::Array& positions, const std::vector<float>& radii,
                           TriangleMeshPrimitive& mesh, float& volume, float& area)
{
    BuildShapeMesh(CollectSpheres(positions, radii), mesh, volume, area);
}

} // namespace Orlun_MolecularDataModel
