// The sketch operations on large structures. Atom::FindOverlaps and
// Atom::FuseOverlaps with a depth limit of 8, from a carbon mid-way along an
// alkane chain of 10^4 to 10^6 atoms with its hydrogens: they must visit only
// what lies within 8 bonds, so their time must not grow with the chain (the
// target is 10 microseconds). Bond::FuseRing onto a bond mid-way along the
// same chains: one walk of the fragment per ring atom, so the time per atom
// must stay flat.

#include "SteadyHeap.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/objects/OrdCollection.h"

#include <benchmark/benchmark.h>

#include <map>
#include <memory>

using namespace Orlun_MolecularDataModel;

namespace {

// An alkane chain of about count atoms with its hydrogens, built once per size.
struct Alkane {
    std::unique_ptr<Object> root = std::make_unique<Object>();
    OrdCollection carbons;
    OrdCollection bonds;
};

Alkane& Chain(int count)
{
    static std::map<int, Alkane> chains;
    Alkane& chain = chains[count];
    if (chain.carbons.GetSize() == 0) {
        Atom3d::CreateChain(chain.root.get(), count / 3, 1.54, Point3d(), Point3d(), false, chain.carbons,
                            chain.bonds);
        for (int i = 0; i < chain.carbons.GetSize(); ++i)
            static_cast<Atom3d*>(chain.carbons[i])->UpdateHydrogens(Atom::AllAtoms, true);
    }
    return chain;
}

Atom3d& MiddleCarbon(int count)
{
    const Alkane& chain = Chain(count);
    return *static_cast<Atom3d*>(chain.carbons[chain.carbons.GetSize() / 2]);
}

void BM_FindOverlapsDepth8(benchmark::State& state)
{
    const Atom3d& atom = MiddleCarbon(static_cast<int>(state.range(0)));
    OrdCollection found;
    for (auto _ : state) {
        found.RemoveAll();
        atom.FindOverlaps(2.6, 8, found);
        benchmark::DoNotOptimize(found.GetSize());
    }
    state.counters["found"] = found.GetSize();
}
BENCHMARK(BM_FindOverlapsDepth8)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Finds no atom to close a ring with, so every run walks the same atoms.
void BM_FuseOverlapsDepth8(benchmark::State& state)
{
    Atom3d& atom = MiddleCarbon(static_cast<int>(state.range(0)));
    const int bonds = atom.GetNumBonds();
    for (auto _ : state)
        atom.FuseOverlaps(Bond::Single, 8, true);
    if (atom.GetNumBonds() != bonds)
        state.SkipWithError("a ring was closed");
}
BENCHMARK(BM_FuseOverlapsDepth8)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);

// Each run fuses a new benzene ring onto the next bond of the chain, from the
// middle on: the chain grows by a few atoms per run.
void BM_BondFuseRing(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    Alkane& chain = Chain(count);
    static std::map<int, int> nextBond;
    int& next = nextBond.emplace(count, chain.bonds.GetSize() / 2).first->second;
    OrdCollection ring;
    OrdCollection ringBonds;
    for (auto _ : state) {
        auto* bond = static_cast<Bond*>(chain.bonds[next]);
        next = (next + 4) % chain.bonds.GetSize();
        Atom3d::CreateRing(chain.root.get(), 6, bond->GetLength(), Point3d(), Point3d(), true, ring, ringBonds);
        bond->FuseRing(ring, 0.5f, 0, 1);
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["seconds/atom"] = benchmark::Counter(
        static_cast<double>(count), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BondFuseRing)->Arg(10000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
