#pragma once
// The meshes of molecular surfaces and shape features: a scalar field over a
// scratch grid of cubic cells, contoured by marching cubes with normals and
// windings facing out. Each builder replaces the mesh's triangles and
// vertices and reports the enclosed volume (inside grid points times the
// cell volume) and the surface area.
//
// Spheres whose centre is not finite or whose radius is not above 0 are
// skipped; without spheres the mesh is empty and volume and area are 0.

#include "core/Point3d.h"
#include "core/TriangleMeshPrimitive.h"
#include "datamodel/graphics/NComponentVolume.h"

#include <cstdint>
#include <vector>

namespace Orlun_MolecularDataModel {

class Atom;

// The solvent-excluded surface: where a probe of probeRadius rolling over the
// atoms' van der Waals spheres cannot reach.
void BuildSolventSurfaceMesh(const std::vector<const Atom*>& atoms, float probeRadius, TriangleMeshPrimitive& mesh,
                             float& volume, float& area);
// What the solvent surface would cost: an upper estimate of the grid points
// its probe field visits times the atoms each visit may test, found in time
// linear in the atoms. On GroEL-GroES (59,000 atoms) a probe of 1.4 gives
// 3.3e9 and builds in 0.6 s, 5.0 gives 8.5e10 (1.5 s), 10 gives 1.1e12
// (6 s), 20 gives 1.9e13 (a minute); past maxSolventSurfaceWork a surface
// is not built.
double EstimateSolventSurfaceWork(const std::vector<const Atom*>& atoms, float probeRadius);
constexpr double maxSolventSurfaceWork = 1.2e12;
// The 0.6 contour of smooth atom densities reaching 2.2 van der Waals radii,
// each weighted down by the atom's visible attached atoms.
void BuildSoftSurfaceMesh(const std::vector<const Atom*>& atoms, TriangleMeshPrimitive& mesh, float& volume,
                          float& area);
// Where d² ≤ r² + 0.2 for some atom: just outside the van der Waals spheres.
void BuildShapeSurfaceMesh(const std::vector<const Atom*>& atoms, TriangleMeshPrimitive& mesh, float& volume,
                           float& area);
// The shape surface of explicit spheres; radii runs parallel to positions.
void BuildShapeFeatureMesh(const Point3d::Array& positions, const std::vector<float>& radii,
                           TriangleMeshPrimitive& mesh, float& volume, float& area);

// The steps the builders share, open for the tests.
namespace SurfaceMesh {

// Grids past this many points get a coarser spacing.
constexpr int64_t maxGridPoints = 30'000'000;

// Sizes the grid to the box low..high with a margin of 2.5 cells: spacing 0.5
// below a mean edge of 15, 2.0 above 128, else 0.75, and coarser still when
// the grid would pass maxGridPoints. Every value is 0.
void SetUpSurfaceGrid(NComponentVolume<float>& grid, const Point3d& low, const Point3d& high);
// Up to maxDots directions on rings of the unit sphere; returns the count made.
int MakeSphereDots(int maxDots, Point3d::Array& dots);
// The solvent field: each point's distance to the nearest accessible probe
// centre (0 outside every expanded sphere, 10⁵ where no probe claims it).
// values has the grid's point count.
void FillProbeDistances(const NComponentVolume<float>& grid, const Point3d::Array& positions,
                        const std::vector<float>& radii, float probeRadius, std::vector<float>& values);
// Shape mode: the minimum of d² − r² over the spheres, from 100. Density mode:
// the sum of w (1 − d²/(2.2 r)²)² within 2.2 r, w from weights when it is as
// long as positions, else 1.
void FillSphereField(const NComponentVolume<float>& grid, const Point3d::Array& positions,
                     const std::vector<float>& radii, const std::vector<float>& weights, bool shapeMode,
                     std::vector<float>& values);
// Contours component 0 at isovalue into mesh, inside at or above it.
void ExtractSurfaceMesh(const NComponentVolume<float>& grid, float isovalue, TriangleMeshPrimitive& mesh,
                        float& volume, float& area);

} // namespace SurfaceMesh

} // namespace Orlun_MolecularDataModel
