// Contouring a sum of Gaussians on 128^3 and 256^3 grids. Targets: at most
// 15 ms and 100 ms; the mesh at most 28 bytes per vertex and 12 per triangle
// (reported as counters beside the vertex and triangle counts).

#include "datamodel/graphics/MarchingCubes.h"

#include "GaussianGrid.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

void BM_ContourGaussians(benchmark::State& state)
{
    const NComponentVolume<float> grid = Gaussians(static_cast<int>(state.range(0)));
    TriangleMeshPrimitive::VertexArray vertices;
    TriangleMeshPrimitive::TriangleArray triangles;
    for (auto _ : state) {
        vertices.clear();
        triangles.clear();
        MarchingCubes cubes(0.5f, grid, vertices, triangles, true);
        benchmark::DoNotOptimize(cubes.GetNumInside());
    }
    state.counters["vertices"] = static_cast<double>(vertices.size());
    state.counters["triangles"] = static_cast<double>(triangles.size());
    state.counters["bytes_per_vertex"] = static_cast<double>(sizeof(VertexNormal));
    state.counters["bytes_per_triangle"] = static_cast<double>(sizeof(TriangleIndex));
}
BENCHMARK(BM_ContourGaussians)->Arg(128)->Arg(256)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
