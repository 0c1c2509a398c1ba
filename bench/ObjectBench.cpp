// The footprint of model objects: 10^6 bare objects (no label, user properties,
// registrations or children) under one parent, as the atoms of a large structure
// are. Counters: the object's size, the heap bytes per object (the object's own
// block, its entry in the identifier table and its slot in the parent's child
// array) and the allocations per object; timings of building and of destroying.

#include "datamodel/objects/Object.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <malloc.h>
#include <memory>
#include <new>

using namespace Orlun_MolecularDataModel;

namespace {

// Heap bytes in use and allocations made, counted by the replaced global
// allocation functions.
size_t g_heapBytes = 0;
size_t g_allocations = 0;

void Build(Object& parent, int count)
{
    for (int i = 0; i < count; ++i)
        new Object(&parent);
}

void BM_BuildBareObjects(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    size_t bytes = 0;
    size_t allocations = 0;
    for (auto _ : state) {
        auto parent = std::make_unique<Object>();
        const size_t heapBefore = g_heapBytes;
        const size_t allocationsBefore = g_allocations;
        Build(*parent, count);
        bytes = g_heapBytes - heapBefore;
        allocations = g_allocations - allocationsBefore;
        state.PauseTiming();
        parent.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["sizeof"] = static_cast<double>(sizeof(Object));
    state.counters["heap bytes/object"] = static_cast<double>(bytes) / count;
    state.counters["allocations/object"] = static_cast<double>(allocations) / count;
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
        const size_t heapBefore = g_heapBytes;
        for (int i = 0; i < count; ++i)
            (new Object(parent.get()))->SetLabel("CA");
        bytes = g_heapBytes - heapBefore;
        state.PauseTiming();
        parent.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["heap bytes/object"] = static_cast<double>(bytes) / count;
}
BENCHMARK(BM_BuildLabelledObjects)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

// Not inlined, so that the compiler never pairs the malloc inside with a delete.
__attribute__((noinline)) void* operator new(size_t size)
{
    void* p = std::malloc(size != 0 ? size : 1);
    if (p == nullptr)
        throw std::bad_alloc();
    g_heapBytes += malloc_usable_size(p);
    ++g_allocations;
    return p;
}

void operator delete(void* p) noexcept
{
    if (p != nullptr)
        g_heapBytes -= malloc_usable_size(p);
    std::free(p);
}

void operator delete(void* p, size_t) noexcept
{
    if (p != nullptr)
        g_heapBytes -= malloc_usable_size(p);
    std::free(p);
}

BENCHMARK_MAIN();
