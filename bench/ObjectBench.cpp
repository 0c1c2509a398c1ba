// The footprint of model objects: 10^6 bare objects (no label, user properties,
// registrations or children) under one parent, as the atoms of a large structure
// are. Counters: the object's size, the heap bytes per object (the object's own
// block, its entry in the identifier table and its slot in the parent's child
// array) and the allocations per object; timings of building and of destroying,
// and of building under a watched parent.

#include "HeapCounter.h"

#include "datamodel/objects/Object.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Orlun_MolecularDataModel;

namespace {

void Build(Object& parent, int count)
{
    for (int i = 0; i < count; ++i)
        new Object(&parent);
}

void BM_BuildBareObjects(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    size_t bytes = 0;
    size_t made = 0;
    for (auto _ : state) {
        auto parent = std::make_unique<Object>();
        const size_t heapBefore = HeapCounter::heapBytes;
        const size_t allocationsBefore = HeapCounter::allocations;
        Build(*parent, count);
        bytes = HeapCounter::heapBytes - heapBefore;
        made = HeapCounter::allocations - allocationsBefore;
        state.PauseTiming();
        parent.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["sizeof"] = static_cast<double>(sizeof(Object));
    state.counters["heap bytes/object"] = static_cast<double>(bytes) / count;
    state.counters["allocations/object"] = static_cast<double>(made) / count;
}
BENCHMARK(BM_BuildBareObjects)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_DestroyBareObjects(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto parent = std::make_unique<Object>();
        Build(*parent, count);
        state.ResumeTiming();
        parent.reset();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_DestroyBareObjects)->Arg(1000000)->Unit(benchmark::kMillisecond);

// The same objects with a label each, for comparison: what an atom name costs.
void BM_BuildLabelledObjects(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    size_t bytes = 0;
    for (auto _ : state) {
        auto parent = std::make_unique<Object>();
        const size_t heapBefore = HeapCounter::heapBytes;
        for (int i = 0; i < count; ++i)
            (new Object(parent.get()))->SetLabel("CA");
        bytes = HeapCounter::heapBytes - heapBefore;
        state.PauseTiming();
        parent.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["heap bytes/object"] = static_cast<double>(bytes) / count;
}
BENCHMARK(BM_BuildLabelledObjects)->Arg(1000000)->Unit(benchmark::kMillisecond);

void IgnoreEvent(Event&) {}

// The same objects under a parent that a listener watches for labels below it,
// as the hierarchy view watches a document: each new object starts with the
// parent's mask.
void BM_BuildWatchedObjects(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    for (auto _ : state) {
        auto parent = std::make_unique<Object>();
        parent->RegisterEvent(Object::classType, Object::eventLabelChanged, IgnoreEvent, true);
        Build(*parent, count);
        state.PauseTiming();
        parent.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
}
BENCHMARK(BM_BuildWatchedObjects)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
