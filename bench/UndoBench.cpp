// The undo history on GroEL-GroES (1aon, 58,870 atoms). Targets: a recorded
// rotation costs one command copy (under 1 us beyond its Do, under 200 bytes);
// the interval checkpoint under 30 ms and no more heap than the document; an
// undo at the worst place (a restore and 14 replays) under 50 ms.
// bench/undo_peers.py times the peers' copies of the same structure.

#include "GroelDocument.h"
#include "HeapCounter.h"
#include "SteadyHeap.h"

#include "app/shell/CommandProcessor.h"
#include "commands/CmdRotate.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Orlun_MolecularDataModel;

namespace {

std::unique_ptr<CommandProcessor> GroelProcessor()
{
    auto processor = std::make_unique<CommandProcessor>();
    GroelDocument::ReadInto(processor->GetChemDoc());
    processor->Reset();
    return processor;
}

// Records the fourteen rotations before the interval checkpoint, and runs
// them unrecorded: the difference per rotation is the cost of recording.
void RunRotations(benchmark::State& state, bool recorded)
{
    const std::unique_ptr<CommandProcessor> processor = GroelProcessor();
    constexpr int rotations = CommandProcessor::interval - 1;
    CmdRotate turn(0.0f, 2.0f, 0.0f, 0);
    size_t held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        processor->Reset();
        const size_t before = HeapCounter::heapBytes;
        state.ResumeTiming();
        for (int i = 0; i < rotations; ++i)
            benchmark::DoNotOptimize(recorded ? processor->Execute(&turn, false)
                                              : turn.Do(&processor->GetChemDoc()));
        held = HeapCounter::heapBytes - before;
    }
    state.SetItemsProcessed(state.iterations() * rotations);
    state.counters["bytes_per_rotation"] = static_cast<double>(held) / rotations;
}

void BM_RecordRotation(benchmark::State& state)
{
    RunRotations(state, true);
}
BENCHMARK(BM_RecordRotation)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_DoRotation(benchmark::State& state)
{
    RunRotations(state, false);
}
BENCHMARK(BM_DoRotation)->Unit(benchmark::kMicrosecond)->Iterations(200);

// The fifteenth recorded command, which takes the interval checkpoint.
void BM_IntervalCheckpoint(benchmark::State& state)
{
    const std::unique_ptr<CommandProcessor> processor = GroelProcessor();
    CmdRotate turn(0.0f, 2.0f, 0.0f, 0);
    size_t held = 0;
    for (auto _ : state) {
        state.PauseTiming();
        processor->Reset();
        for (int i = 1; i < CommandProcessor::interval; ++i)
            processor->Execute(&turn, false);
        const size_t before = HeapCounter::heapBytes;
        state.ResumeTiming();
        benchmark::DoNotOptimize(processor->Execute(&turn, false));
        held = HeapCounter::heapBytes - before;
    }
    state.counters["bytes"] = static_cast<double>(held);
}
BENCHMARK(BM_IntervalCheckpoint)->Unit(benchmark::kMillisecond);

// The copy the interval checkpoint takes, made and freed in turn.
void BM_CreateCheckpoint(benchmark::State& state)
{
    const std::unique_ptr<CommandProcessor> processor = GroelProcessor();
    for (auto _ : state)
        std::unique_ptr<ChemDoc>(processor->GetChemDoc().CreateCheckpoint());
}
BENCHMARK(BM_CreateCheckpoint)->Unit(benchmark::kMillisecond);

void BM_DocumentHeap(benchmark::State& state)
{
    size_t held = 0;
    for (auto _ : state) {
        const size_t before = HeapCounter::heapBytes;
        auto doc = std::make_unique<ChemDoc>();
        GroelDocument::ReadInto(*doc);
        held = HeapCounter::heapBytes - before;
    }
    state.counters["bytes"] = static_cast<double>(held);
}
BENCHMARK(BM_DocumentHeap)->Unit(benchmark::kMillisecond)->Iterations(1);

// Undo just before the next interval checkpoint: a restore and 14 replays.
void BM_UndoAtTheWorstPlace(benchmark::State& state)
{
    const std::unique_ptr<CommandProcessor> processor = GroelProcessor();
    CmdRotate turn(0.0f, 2.0f, 0.0f, 0);
    for (auto _ : state) {
        state.PauseTiming();
        processor->Reset();
        for (int i = 0; i < CommandProcessor::interval; ++i)
            processor->Execute(&turn, false);
        state.ResumeTiming();
        benchmark::DoNotOptimize(processor->Undo());
    }
}
BENCHMARK(BM_UndoAtTheWorstPlace)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
