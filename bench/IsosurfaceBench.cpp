// The isosurface object on a sum of Gaussians: an undo checkpoint of a
// document holding a 256^3 grid must not copy the grid's values (64 MB), and
// drawing an unchanged surface of 10^6 vertices or more must not copy them
// (target: fill at most 0.1 ms).

#include "HeapCounter.h"

#include "core/DisplayList3D.h"
#include "datamodel/graphics/IsosurfaceObject.h"
#include "datamodel/objects/AttachDataModelDLL.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"

#include "GaussianGrid.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// A periodic surface, six periods along each side of the unit cube: about
// 1.5 million vertices on 256^3.
NComponentVolume<float> Periodic(int n)
{
    const float h = 1.0f / n;
    NComponentVolume<float> grid(1, n, n, n, Point3d(0, 0, 0), h, h, h);
    const double k = 2 * 3.14159265358979323846 * 6;
    std::vector<float> values(static_cast<size_t>(grid.GetNumPoints()));
    size_t p = 0;
    for (int i = 0; i <= n; ++i)
        for (int j = 0; j <= n; ++j)
            for (int l = 0; l <= n; ++l)
                values[p++] = static_cast<float>(std::cos(k * i * h) + std::cos(k * j * h) + std::cos(k * l * h));
    grid.SetComponent(0, values);
    return grid;
}

struct Document {
    ChemDoc doc;
    IsosurfaceObject* surface = nullptr;
};

std::unique_ptr<Document> SurfaceDocument(const NComponentVolume<float>& grid, float isovalue)
{
    AttachDataModelDLL();
    auto document = std::make_unique<Document>();
    document->surface = new IsosurfaceObject(document->doc.GetTreeRoot());
    document->surface->SetIsovalue(isovalue);
    document->surface->SetVolume(grid);
    DisplayList3D list;
    document->surface->NormalDisplay(list);
    return document;
}

void BM_CheckpointWithGrid(benchmark::State& state)
{
    const std::unique_ptr<Document> document = SurfaceDocument(Gaussians(256), 0.5f);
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
    const std::unique_ptr<Document> document = SurfaceDocument(Periodic(256), 0.0f);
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
