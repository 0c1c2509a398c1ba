// The monitor commands on GroEL-GroES (1aon, 58,870 atoms): a bump monitor of
// every atom selected (the command keeps a lasting reference per object) and
// a surface command's charges and surface set-up.

#include "GroelDocument.h"
#include "commands/CmdMonitor.h"
#include "commands/CmdSurface.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Orlun_MolecularDataModel;

namespace {

void BM_BumpMonitorAllSelected(benchmark::State& state)
{
    std::unique_ptr<ChemDoc> doc = GroelDocument::Read();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<ChemDoc> copy(doc->CreateCheckpoint());
        copy->GetTreeRoot()->Select(true);
        state.ResumeTiming();
        CmdBumpMonitor command;
        benchmark::DoNotOptimize(command.Do(copy.get()));
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BumpMonitorAllSelected)->Unit(benchmark::kMillisecond);

void BM_SurfaceNothingSelected(benchmark::State& state)
{
    std::unique_ptr<ChemDoc> doc = GroelDocument::Read();
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<ChemDoc> copy(doc->CreateCheckpoint());
        state.ResumeTiming();
        CmdSurface command;
        benchmark::DoNotOptimize(command.Do(copy.get()));
        state.PauseTiming();
        copy.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SurfaceNothingSelected)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
