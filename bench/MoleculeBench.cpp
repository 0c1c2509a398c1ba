// Atoms and bonds at the scale of large structures. The footprint of 10^6 bare
// atoms, of 10^6 atoms named as residues name them, and of 10^6 bonds (each
// with its entries in the atoms' bond arrays); and bonding by distance
// (Atom::ConstructBonds) of caffeine tiled at protein density, 10^4 to 10^6
// atoms, beside the neighbour search that it runs, so that the time per atom
// beyond the search shows.
//
// Heap counters are the bytes the allocator hands out (malloc_usable_size) per
// object: the object's block, its identifier-table entry and its slot in the
// parent's child array, and for bonds the atoms' bond arrays.

#include "HeapCounter.h"
#include "SteadyHeap.h"
#include "TiledCaffeine.h"

#include "core/NeighborList.h"
#include "datamodel/molecule/Atom3d.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

struct Footprint {
    size_t bytes = 0;
    size_t allocations = 0;
    template <typename Work>
    void Measure(Work work)
    {
        const size_t bytesBefore = HeapCounter::heapBytes;
        const size_t allocationsBefore = HeapCounter::allocations;
        work();
        bytes = HeapCounter::heapBytes - bytesBefore;
        allocations = HeapCounter::allocations - allocationsBefore;
    }
    void Report(benchmark::State& state, const char* what, double count) const
    {
        state.counters[std::string("heap bytes/") + what] = static_cast<double>(bytes) / count;
        state.counters[std::string("allocations/") + what] = static_cast<double>(allocations) / count;
    }
};

void BM_BuildBareAtoms(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Footprint footprint;
    for (auto _ : state) {
        auto parent = std::make_unique<Object>();
        footprint.Measure([&] {
            for (int i = 0; i < count; ++i)
                new Atom3d(parent.get(), "C");
        });
        state.PauseTiming();
        parent.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["sizeof"] = static_cast<double>(sizeof(Atom3d));
    footprint.Report(state, "atom", count);
}
BENCHMARK(BM_BuildBareAtoms)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_BuildNamedAtoms(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const char* const names[] = {"N", "CA", "C", "O", "CB", "CG", "CD", "NE"};
    Footprint footprint;
    for (auto _ : state) {
        auto parent = std::make_unique<Object>();
        footprint.Measure([&] {
            for (int i = 0; i < count; ++i)
                (new Atom3d(parent.get(), "C"))->SetLabel(names[i % 8]);
        });
        state.PauseTiming();
        parent.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    footprint.Report(state, "atom", count);
}
BENCHMARK(BM_BuildNamedAtoms)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Bonds along a chain of count atoms, made after the atoms.
void BM_MakeBonds(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Footprint footprint;
    for (auto _ : state) {
        state.PauseTiming();
        auto parent = std::make_unique<Object>();
        std::vector<Atom3d*> atoms;
        atoms.reserve(static_cast<size_t>(count));
        for (int i = 0; i < count; ++i)
            atoms.push_back(new Atom3d(parent.get(), "C"));
        state.ResumeTiming();
        footprint.Measure([&] {
            for (int i = 1; i < count; ++i)
                atoms[static_cast<size_t>(i) - 1]->MakeBond(atoms[static_cast<size_t>(i)], Bond::Single);
        });
        state.PauseTiming();
        parent.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * (count - 1));
    state.counters["sizeof"] = static_cast<double>(sizeof(Bond));
    footprint.Report(state, "bond", count - 1);
}
BENCHMARK(BM_MakeBonds)->Arg(1000000)->Unit(benchmark::kMillisecond);

using Caffeine::Placed;

// The neighbour search that ConstructBonds runs: the list of the atoms'
// positions with the cut-off of the largest bonding distance here (twice
// carbon's bonding radius of 0.8855), and the neighbours of every atom.
size_t SearchNeighbours(const std::vector<Placed>& placed)
{
    NeighborList list(2 * 0.8855, 1003);
    for (const Placed& atom : placed)
        list.Add(atom.position);
    std::vector<int> near;
    size_t found = 0;
    for (const Placed& atom : placed) {
        near.clear();
        list.GetNeighbors(atom.position, near);
        found += near.size();
    }
    return found;
}

double SecondsOf(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Each iteration times ConstructBonds and then the search alone on the same
// atoms, so that both see the same load of the machine: the difference is
// the work per atom beyond the search.
void BM_ConstructBonds(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::vector<Placed>& placed = Caffeine::Tiled(count);
    Footprint footprint;
    int bonds = 0;
    double bonding = 0.0;
    double search = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto parent = std::make_unique<Object>();
        for (const Placed& atom : placed)
            (new Atom3d(parent.get(), atom.symbol.c_str()))->SetXYZ(atom.position);
        state.ResumeTiming();
        bonding += SecondsOf([&] { footprint.Measure([&] { bonds = Atom::ConstructBonds(parent.get()); }); });
        state.PauseTiming();
        search += SecondsOf([&] { benchmark::DoNotOptimize(SearchNeighbours(placed)); });
        parent.reset();
        state.ResumeTiming();
    }
    const double atoms = static_cast<double>(state.iterations()) * count;
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["bonds"] = bonds;
    state.counters["bonding s/atom"] = bonding / atoms;
    state.counters["search s/atom"] = search / atoms;
    state.counters["beyond search s/atom"] = (bonding - search) / atoms;
    footprint.Report(state, "bond", bonds);
}
BENCHMARK(BM_ConstructBonds)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
