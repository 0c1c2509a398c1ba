// Monitors on a large real structure: torsion monitors for phi and psi of
// every residue of GroEL-GroES (1aon, 21 chains, about 16,000 torsions).
// Targets: all made in 30 ms; all angles read after a move of every atom in
// 5 ms; a frame's display-list fill in 20 ms; at most 1.2 KB of heap each,
// registrations included. Also setting a distance that moves a 4,000-atom
// chain (5 ms), and a monitor that watches n atoms, whose registering asks
// whether each is an item already: linear in n. RDKit's time for the same phi
// torsions is measured by bench/monitor_peers.py.

#include "HeapCounter.h"
#include "MonitoredGroel.h"
#include "SteadyHeap.h"

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/monitors/DistanceMonitor.h"
#include "datamodel/monitors/TorsionMonitor.h"
#include "datamodel/objects/TreeRoot.h"
#include "tests/support/PdbChains.h"

#include <benchmark/benchmark.h>

#include <array>
#include <memory>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

using Torsion = std::array<Atom3d*, 4>;

struct Groel {
    TreeRoot root;
    std::vector<Atom3d*> atoms;
    // phi and psi of every residue that has the neighbour they need.
    std::vector<Torsion> torsions;
};

Atom3d* Find(const Residue* residue, const char* name)
{
    return static_cast<Atom3d*>(residue->FindChild(name, Atom3d::classType));
}

std::unique_ptr<Groel> ReadGroel()
{
    auto groel = std::make_unique<Groel>();
    const PdbChains::Structure read =
        PdbChains::ReadFile(MonitoredGroel::path, groel->root);
    const std::vector<PdbChains::ResidueRecord>& residues = read.residues;
    for (size_t i = 0; i < residues.size(); ++i) {
        const Residue* r = residues[i].residue;
        Atom3d* n = Find(r, "N");
        Atom3d* ca = Find(r, "CA");
        Atom3d* c = Find(r, "C");
        if (n == nullptr || ca == nullptr || c == nullptr)
            continue;
        if (i > 0 && residues[i - 1].residue->GetParent() == r->GetParent())
            if (Atom3d* previous = Find(residues[i - 1].residue, "C"))
                groel->torsions.push_back({previous, n, ca, c});
        if (i + 1 < residues.size() && residues[i + 1].residue->GetParent() == r->GetParent())
            if (Atom3d* next = Find(residues[i + 1].residue, "N"))
                groel->torsions.push_back({n, ca, c, next});
    }
    groel->atoms = MonitoredGroel::AtomsBelow(groel->root);
    return groel;
}

Groel& Structure()
{
    static const std::unique_ptr<Groel> structure = ReadGroel();
    return *structure;
}

// The monitors live under a holder of their own, so that deleting it removes them.
std::vector<TorsionMonitor*> MakeMonitors(Groel& groel, Object& holder)
{
    std::vector<TorsionMonitor*> monitors;
    monitors.reserve(groel.torsions.size());
    for (const Torsion& t : groel.torsions)
        monitors.push_back(new TorsionMonitor(&holder, t[0], t[1], t[2], t[3]));
    return monitors;
}

void BM_TorsionMonitorsMade(benchmark::State& state)
{
    Groel& groel = Structure();
    size_t bytes = 0;
    for (auto _ : state) {
        auto* holder = new Object(&groel.root);
        const size_t before = HeapCounter::heapBytes;
        std::vector<TorsionMonitor*> monitors = MakeMonitors(groel, *holder);
        state.PauseTiming();
        // The array of pointers is the benchmark's own.
        bytes = HeapCounter::heapBytes - before - monitors.capacity() * sizeof(TorsionMonitor*);
        delete holder;
        state.ResumeTiming();
    }
    const double count = static_cast<double>(groel.torsions.size());
    state.counters["monitors"] = count;
    state.counters["heap bytes/monitor"] = static_cast<double>(bytes) / count;
}
BENCHMARK(BM_TorsionMonitorsMade)->Unit(benchmark::kMillisecond);

// Every atom moves (each move marks its monitors stale), then every angle is read.
void BM_TorsionAnglesAfterMove(benchmark::State& state)
{
    Groel& groel = Structure();
    auto* holder = new Object(&groel.root);
    const std::vector<TorsionMonitor*> monitors = MakeMonitors(groel, *holder);
    MonitoredGroel::ReadAfterMoves(state, groel.atoms, monitors,
                                   [](TorsionMonitor& monitor) { return monitor.GetAngle(); });
    state.counters["monitors"] = static_cast<double>(monitors.size());
    state.counters["seconds/dihedral"] = benchmark::Counter(static_cast<double>(monitors.size()),
                                                            benchmark::Counter::kIsIterationInvariantRate |
                                                                benchmark::Counter::kInvert);
    delete holder;
}
BENCHMARK(BM_TorsionAnglesAfterMove)->Unit(benchmark::kMillisecond);

// The move itself: the events that mark the monitors stale.
void BM_MoveEveryAtomWithTorsions(benchmark::State& state)
{
    Groel& groel = Structure();
    auto* holder = new Object(&groel.root);
    const std::vector<TorsionMonitor*> monitors = MakeMonitors(groel, *holder);
    double by = 0.5;
    for (auto _ : state) {
        MonitoredGroel::MoveEveryAtom(groel.atoms, by);
        by = -by;
    }
    state.counters["atoms"] = static_cast<double>(groel.atoms.size());
    delete holder;
}
BENCHMARK(BM_MoveEveryAtomWithTorsions)->Unit(benchmark::kMillisecond);

// A frame after a move: every monitor recomputes and draws.
void BM_TorsionDisplayFill(benchmark::State& state)
{
    Groel& groel = Structure();
    auto* holder = new Object(&groel.root);
    const std::vector<TorsionMonitor*> monitors = MakeMonitors(groel, *holder);
    state.counters["lines"] = MonitoredGroel::DrawAfterMoves(state, groel.atoms, monitors);
    delete holder;
}
BENCHMARK(BM_TorsionDisplayFill)->Unit(benchmark::kMillisecond);

// Setting a distance moves a 4,000-atom chain of another molecule.
void BM_SetDistanceMovesAChain(benchmark::State& state)
{
    TreeRoot root;
    auto* small = new Molecule(&root);
    auto* anchor = new Atom3d(small, "C");
    auto* chain = new Molecule(&root);
    Atom3d* previous = nullptr;
    Atom3d* first = nullptr;
    for (int i = 0; i < 4000; ++i) {
        auto* atom = new Atom3d(chain, "C");
        atom->SetXYZ(Point3d(3.0 + 1.5 * i, 0, 0));
        if (previous != nullptr)
            previous->MakeBond(atom, Bond::Single);
        else
            first = atom;
        previous = atom;
    }
    auto* monitor = new DistanceMonitor(&root, anchor, first);
    double distance = 4.0;
    for (auto _ : state) {
        monitor->SetDistance(distance);
        distance = distance == 4.0 ? 3.0 : 4.0;
    }
    state.counters["moved atoms"] = 4000;
}
BENCHMARK(BM_SetDistanceMovesAChain)->Unit(benchmark::kMillisecond);

// One monitor watching n atoms: registering each asks whether it is an item.
void BM_MonitorWatchingManyAtoms(benchmark::State& state)
{
    Groel& groel = Structure();
    const auto n = static_cast<size_t>(state.range(0));
    for (auto _ : state) {
        auto* monitor = new DistanceMonitor(&groel.root, nullptr, nullptr);
        for (size_t i = 0; i < n; ++i)
            monitor->AddMonitoredItem(groel.atoms[i]);
        state.PauseTiming();
        delete monitor;
        state.ResumeTiming();
    }
    state.SetComplexityN(state.range(0));
}
BENCHMARK(BM_MonitorWatchingManyAtoms)
    ->RangeMultiplier(4)
    ->Range(1 << 10, 1 << 15)
    ->Complexity(benchmark::oN)
    ->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
