// The isosurface object on a sum of Gaussians: an undo checkpoint of a
// document holding a 256^3 grid must not copy the grid's values (64 MB), and
// drawing an unchanged surface of about 10^6 vertices must not copy them
// (target: fill at most 0.1 ms).

#include "HeapCounter.h"

#include "core/DisplayList3D.h"
#include "datamodel/graphics/IsosurfaceObject.h"
#include "datamodel/objects/AttachDataModelDLL.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Eight Gaussians of the given width spread over the unit cube.
NComponentVolume<float> Gaussians(int n, double width)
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
                    sum += std::exp(-(dx * dx + dy * dy + dz * dz) / (2 * width * width));
                }
                values[p++] = static_cast<float>(sum);
            }
    grid.SetComponent(0, values);
    return grid;
}

struct Document {
    ChemDoc doc;
    IsosurfaceObject* surface = nullptr;
};

std::unique_ptr<Document> SurfaceDocument(int n, double width)
{
    AttachDataModelDLL();
    auto document = std::make_unique<Document>();
    document->surface = new IsosurfaceObject(document->doc.GetTreeRoot());
    document->surface->SetIsovalue(0.5f);
    document->surface->SetVolume(Gaussians(n, width));
    DisplayList3D list;
    document->surface->NormalDisplay(list);
    return document;
}

void BM_CheckpointWithGrid(benchmark::State& state)
{
    const std::unique_ptr<Document> document = SurfaceDocument(256, 0.08);
    size_t added = 0;
    for (auto _ : state) {
        const size_t before = HeapCounter::heapBytes;
        std::unique_ptr<ChemDoc> checkpoint(document->doc.CreateCheckpoint());
        added = HeapCounter::heapBytes - before;
        benchmark::DoNotOptimize(checkpoint.get());
    }
    state.counters["grid_bytes"] = static_cast<double>(document->surface->GetVolume().GetNumPoints() * sizeof(float));
    state.counters["checkpoint_bytes"] = static_cast<double>(added);
    state.counters["mesh_vertices"] = document->surface->GetMesh().GetNumVertices();
}
BENCHMARK(BM_CheckpointWithGrid)->Unit(benchmark::kMillisecond);

void BM_DrawUnchangedSurface(benchmark::State& state)
{
    // Narrower Gaussians on 256^3: about a million vertices.
    const std::unique_ptr<Document> document = SurfaceDocument(256, 0.14);
    DisplayList3D list;
    for (auto _ : state) {
        document->surface->NormalDisplay(list);
        list.Clear();
    }
    state.counters["vertices"] = document->surface->GetMesh().GetNumVertices();
}
BENCHMARK(BM_DrawUnchangedSurface)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
