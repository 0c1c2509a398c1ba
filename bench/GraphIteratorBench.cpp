// Walks of the bond graph over a chain of 10^4 to 10^6 atoms, breadth first
// and depth first, over atoms and over bonds: the whole walk runs when the
// iterator is made (the clearing of the marks of what it can reach included),
// and the time per atom must stay flat as the chain grows.

#include "SteadyHeap.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/objects/AtomIterator.h"
#include "datamodel/objects/BondIterator.h"
#include "datamodel/objects/SetCollection.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace Orlun_MolecularDataModel;

namespace {

// A chain of count carbons, built once per size.
const Atom3d& ChainStart(int count)
{
    static std::map<int, std::unique_ptr<Object>> chains;
    std::unique_ptr<Object>& root = chains[count];
    if (!root) {
        root = std::make_unique<Object>();
        Atom3d* previous = nullptr;
        for (int i = 0; i < count; ++i) {
            auto* atom = new Atom3d(root.get(), "C");
            atom->SetXYZ(Point3d(1.5 * i, 0, 0));
            if (previous != nullptr)
                previous->MakeBond(atom, Bond::Single);
            previous = atom;
        }
    }
    return *static_cast<const Atom3d*>(root->GetChild(0));
}

template <typename Walk>
void Run(benchmark::State& state, Walk walk)
{
    const int count = static_cast<int>(state.range(0));
    const Atom3d& start = ChainStart(count);
    for (auto _ : state)
        benchmark::DoNotOptimize(walk(start));
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["seconds/atom"] =
        benchmark::Counter(static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

void BM_AtomsBreadthFirst(benchmark::State& state)
{
    Run(state, [](const Atom3d& start) {
        return AtomIterator(&start, GraphIterator::BreadthFirst, nullptr, false).GetNumToVisit();
    });
}
BENCHMARK(BM_AtomsBreadthFirst)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_AtomsDepthFirst(benchmark::State& state)
{
    Run(state, [](const Atom3d& start) {
        return AtomIterator(&start, GraphIterator::DepthFirst, nullptr, false).GetNumToVisit();
    });
}
BENCHMARK(BM_AtomsDepthFirst)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_BondsBreadthFirst(benchmark::State& state)
{
    Run(state, [](const Atom3d& start) {
        return BondIterator(start.GetBond(0), GraphIterator::BreadthFirst, nullptr, false).GetNumToVisit();
    });
}
BENCHMARK(BM_BondsBreadthFirst)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

// Bondable::GetFragment on the same chain, for comparison: the fragment into
// two sets.
void BM_Fragment(benchmark::State& state)
{
    Run(state, [](const Atom3d& start) {
        SetCollection atoms(1000, 50);
        SetCollection bonds(1000, 50);
        start.GetFragment(&atoms, &bonds, nullptr, nullptr, false);
        return atoms.GetSize();
    });
}
BENCHMARK(BM_Fragment)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
