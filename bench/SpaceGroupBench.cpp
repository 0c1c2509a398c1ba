// Space groups from the built-in table: all 482 settings loaded by number
// (operators generated, texts written), the 192 operators of Fd-3m, and the
// heap a loaded 192-operator symmetry holds. bench/space_group_peers.py times
// gemmi on the same work.

#include "HeapCounter.h"

#include "datamodel/crystal/SpaceGroupTable.h"
#include "datamodel/crystal/Symmetry.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Orlun_MolecularDataModel;

namespace {

void BM_LoadEverySettingByNumber(benchmark::State& state)
{
    size_t operators = 0;
    for (auto _ : state) {
        // Reset on every pass, so the counter reports the operators of one sweep over the table
        // rather than a sum across iterations.
        operators = 0;
        // Table rows run from 1 to rowCount inclusive, each loaded by its number, qualifier and
        // choice.
        for (int row = 1; row <= SpaceGroupTable::rowCount; ++row) {
            const SpaceGroupTable::Row& r = SpaceGroupTable::rows[row];
            Symmetry symmetry;
            symmetry.LoadSpaceGroup(r.number, r.qualifier, r.choice);
            operators += static_cast<size_t>(symmetry.GetNumSymmetryOps());
            // Reading the first operator keeps the load from being optimised away.
            benchmark::DoNotOptimize(symmetry.GetSymmetryOp(0));
        }
    }
    state.counters["operators"] = static_cast<double>(operators);
}
BENCHMARK(BM_LoadEverySettingByNumber)->Unit(benchmark::kMillisecond);

void BM_LoadFd3m(benchmark::State& state)
{
    for (auto _ : state) {
        Symmetry symmetry;
        symmetry.LoadSpaceGroup(227, "Origin-1", 0);
        // Index 191 is the last of the 192 operators.
        benchmark::DoNotOptimize(symmetry.GetSymmetryOp(191));
    }
}
BENCHMARK(BM_LoadFd3m)->Unit(benchmark::kMicrosecond);

void BM_HeapOf192Operators(benchmark::State& state)
{
    size_t bytes = 0;
    int count = 0;
    for (auto _ : state) {
        // Heap use is the rise in HeapCounter::heapBytes across the load, so it counts the
        // Symmetry object itself as well as what it allocates.
        const size_t before = HeapCounter::heapBytes;
        auto symmetry = std::make_unique<Symmetry>();
        symmetry->LoadSpaceGroup(227, "Origin-2", 0);
        // Read before the unique_ptr frees the symmetry at the end of the iteration, so that
        // release does not lower the figure.
        bytes = HeapCounter::heapBytes - before;
        count = symmetry->GetNumSymmetryOps();
    }
    state.counters["operators"] = count;
    state.counters["heap bytes"] = static_cast<double>(bytes);
}
BENCHMARK(BM_HeapOf192Operators)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
