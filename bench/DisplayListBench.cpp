// Filling a display list with mixed spheres, cylinders and lines, and taking
// its pick dots. Both must grow linearly with the number of primitives; the
// counters give the heap bytes per primitive of the list and of its dots.
// A new list takes fresh memory, so where page faults are dear the fill of
// the largest list is dominated by them.

#include "core/DisplayList3D.h"

#include "HeapCounter.h"

#include <benchmark/benchmark.h>

using namespace Orlun_MolecularDataModel;

namespace {

void Fill(DisplayList3D& list, int count)
{
    for (int i = 0; i < count; ++i) {
        const Point3d p(i % 100, (i / 100) % 100, i / 10000);
        const unsigned int id = static_cast<unsigned int>(i) + 1;
        switch (i % 3) {
        case 0:
            list.Add(SpherePrimitive(p, 0.4, Color(200, 200, 200), id));
            break;
        case 1:
            list.Add(CylinderPrimitive(p, Color(200, 0, 0), p + Point3d(1, 0, 0), Color(0, 0, 200), 0.2, id));
            break;
        default:
            list.Add(LinePrimitive(p, p + Point3d(0, 1, 0), Color(0, 200, 0), 1, id));
            break;
        }
    }
}

void BM_FillDisplayList(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    size_t listBytes = 0;
    for (auto _ : state) {
        const size_t before = HeapCounter::heapBytes;
        DisplayList3D list;
        Fill(list, count);
        listBytes = HeapCounter::heapBytes - before;
        benchmark::DoNotOptimize(list.GetNumLines());
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetComplexityN(count);
    state.counters["bytes/prim"] = static_cast<double>(listBytes) / count;
}
BENCHMARK(BM_FillDisplayList)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

// The dot array is kept from one call to the next, as a picker keeps it: the
// call empties it and refills it within the room it already has.
void BM_PickDots(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    DisplayList3D list;
    Fill(list, count);
    DisplayList3D::DotArray dots;
    int numDots = 0;
    for (auto _ : state) {
        numDots = list.GetPickDots(dots);
        benchmark::DoNotOptimize(dots.data());
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.SetComplexityN(count);
    state.counters["dots/prim"] = static_cast<double>(numDots) / count;
    state.counters["bytes/prim"] = static_cast<double>(dots.capacity() * sizeof(DotPrimitive)) / count;
}
BENCHMARK(BM_PickDots)
    ->RangeMultiplier(10)
    ->Range(10000, 1000000)
    ->Unit(benchmark::kMillisecond)
    ->Complexity(benchmark::oN);

} // namespace

BENCHMARK_MAIN();
