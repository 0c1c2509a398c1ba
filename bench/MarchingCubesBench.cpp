// Contouring a sum of Gaussians on 128^3 and 256^3 grids. Targets: at most
// 15 ms and 100 ms; the mesh at most 28 bytes per vertex and 12 per triangle
// (reported as counters beside the vertex and triangle counts).

#include "datamodel/graphics/MarchingCubes.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Eight Gaussians of width 0.08 spread over the unit cube.
NComponentVolume<float> Gaussians(int n)
{
    const float h = 1.0f / n;
    NComponentVolume<float> grid(1, n, n, n, Point3d(0, 0, 0), h, h, h);
    const double centres[8][3] = {{0.3, 0.3, 0.3}, {0.7, 0.3, 0.3}, {0.3, 0.7, 0.3}, {0.7, 0.7, 0.35},
                                  {0.3, 0.3, 0.7}, {0.65, 0.3, 0.7}, {0.3, 0.7, 0.7}, {0.7, 0.7, 0.7}};
    std::vector<float> values(static_cast<size_t>(grid.GetNumPoints()));
    size_t p = 0;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            for (int k = 0; k <= n; ++k) {
                double sum = 0.0;
                for (const auto& c : centres) {
                    const double dx = i * h - c[0], dy = j * h - c[1], dz = k * h - c[2];
                    sum += std::exp(-(dx * dx + dy * dy + dz * dz) / (2 * 0.08 * 0.08));
                }
                values[p++] = static_cast<float>(sum);
            }
    grid.SetComponent(0, values);
    return grid;
}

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
