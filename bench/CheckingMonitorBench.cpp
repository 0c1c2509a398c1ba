// The tree-wide checking monitors on large real structures (GroEL-GroES,
// 1aon, about 58,000 atoms; HIV protease, 1hpv). Targets: bumps made and
// computed in 0.1 s and recalculated after a move in 0.1 s; hydrogen bonds
// made and computed in 0.1 s; a frame with nothing changed in 5 ms; at most
// 300 bytes of heap per watched atom; chirality of 1hpv no slower than
// RDKit's AssignStereochemistryFrom3D and linear up to 1aon; the valence
// check of 1aon in 50 ms. The peers' times are measured by
// bench/checking_monitor_peers.py.

#include "HeapCounter.h"
#include "SteadyHeap.h"

#include "core/DisplayList3D.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/monitors/BumpMonitor.h"
#include "datamodel/monitors/ChiralityMonitor.h"
#include "datamodel/monitors/HBondMonitor.h"
#include "datamodel/monitors/StructureMonitor.h"
#include "datamodel/objects/TreeRoot.h"
#include "tests/support/PdbChains.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

struct Structure {
    TreeRoot root;
    Object* protein = new Object(&root);
    std::vector<Atom3d*> atoms;
};

std::unique_ptr<Structure> Read(const char* name, bool addHydrogens = false)
{
    auto structure = std::make_unique<Structure>();
    PdbChains::ReadFile(std::string(ZYL_SOURCE_DIR "/datamodel/tests/data/pdb/") + name, *structure->protein);
    if (addHydrogens) {
        std::vector<Atom3d*> heavy;
        structure->root.VisitDescendents([&](Object& object) {
            if (object.IsA(Atom3d::classType))
                heavy.push_back(static_cast<Atom3d*>(&object));
            return false;
        });
        for (Atom3d* atom : heavy)
            atom->UpdateHydrogens(Atom::AllAtoms, true);
    }
    structure->root.VisitDescendents([&](Object& object) {
        if (object.IsA(Atom3d::classType))
            structure->atoms.push_back(static_cast<Atom3d*>(&object));
        return false;
    });
    return structure;
}

Structure& Groel()
{
    static const std::unique_ptr<Structure> structure = Read("1aon.pdb");
    return *structure;
}

// With hydrogens, which make the alpha carbons stereocentres.
Structure& ProteaseWithHydrogens()
{
    static const std::unique_ptr<Structure> structure = Read("1hpv.pdb", true);
    return *structure;
}

Structure& GroelWithHydrogens()
{
    static const std::unique_ptr<Structure> structure = Read("1aon.pdb", true);
    return *structure;
}

int Count(const Object& monitor, const char* name)
{
    return std::stoi(monitor.GetPropertyAsString(name));
}

// Made over the whole structure and counted, as a command and the first frame do.
template <class MonitorClass>
void MadeAndCounted(benchmark::State& state, Structure& structure, const char* count)
{
    int found = 0;
    size_t madeBytes = 0;
    for (auto _ : state) {
        const size_t before = HeapCounter::heapBytes;
        auto* monitor = new MonitorClass(structure.protein);
        madeBytes = HeapCounter::heapBytes - before;
        found = Count(*monitor, count);
        state.PauseTiming();
        delete monitor;
        state.ResumeTiming();
    }
    state.counters[count] = found;
    state.counters["atoms"] = static_cast<double>(structure.atoms.size());
    // The items, their index and the registrations.
    state.counters["heap bytes/atom"] = static_cast<double>(madeBytes) / static_cast<double>(structure.atoms.size());
    auto* monitor = new MonitorClass(structure.protein);
    state.counters["heap bytes/item"] =
        static_cast<double>(madeBytes) / static_cast<double>(std::max(monitor->GetNumItemsMonitoring(), 1));
    delete monitor;
}

void BM_BumpsMadeAndComputed(benchmark::State& state)
{
    MadeAndCounted<BumpMonitor>(state, Groel(), "Bumps");
}
BENCHMARK(BM_BumpsMadeAndComputed)->Unit(benchmark::kMillisecond);

void BM_HBondsMadeAndComputed(benchmark::State& state)
{
    MadeAndCounted<HBondMonitor>(state, Groel(), "Hydrogen Bonds");
}
BENCHMARK(BM_HBondsMadeAndComputed)->Unit(benchmark::kMillisecond);

void BM_ValenceCheckMadeAndComputed(benchmark::State& state)
{
    MadeAndCounted<StructureMonitor>(state, Groel(), "Over-valence Atoms");
}
BENCHMARK(BM_ValenceCheckMadeAndComputed)->Unit(benchmark::kMillisecond);

void BM_ChiralityMadeAndComputed(benchmark::State& state)
{
    Structure& structure = state.range(0) == 0 ? ProteaseWithHydrogens() : GroelWithHydrogens();
    MadeAndCounted<ChiralityMonitor>(state, structure, "Chiral atoms");
    state.SetComplexityN(static_cast<int64_t>(structure.atoms.size()));
}
BENCHMARK(BM_ChiralityMadeAndComputed)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// One oxygen moves, which marks the monitor stale; the count recalculates.
template <class MonitorClass>
void RecalculatedAfterAMove(benchmark::State& state, const char* count)
{
    Structure& structure = Groel();
    auto* monitor = new MonitorClass(structure.protein);
    size_t index = structure.atoms.size() / 2;
    while (structure.atoms[index]->GetElementSymbol() != "O")
        ++index;
    Atom3d* atom = structure.atoms[index];
    const Point3d home = atom->GetXYZ();
    double by = 0.1;
    int found = 0;
    for (auto _ : state) {
        atom->SetXYZ(atom->GetXYZ() + Point3d(by, 0, 0));
        by = -by;
        found = Count(*monitor, count);
    }
    state.counters[count] = found;
    atom->SetXYZ(home);
    delete monitor;
}

void BM_BumpsRecalculated(benchmark::State& state)
{
    RecalculatedAfterAMove<BumpMonitor>(state, "Bumps");
}
BENCHMARK(BM_BumpsRecalculated)->Unit(benchmark::kMillisecond);

void BM_HBondsRecalculated(benchmark::State& state)
{
    RecalculatedAfterAMove<HBondMonitor>(state, "Hydrogen Bonds");
}
BENCHMARK(BM_HBondsRecalculated)->Unit(benchmark::kMillisecond);

// A frame with nothing changed: a monitor only draws what it keeps.
template <class MonitorClass>
void FrameWithNothingChanged(benchmark::State& state)
{
    Structure& structure = Groel();
    auto* monitor = new MonitorClass(structure.protein);
    DisplayList3D list;
    monitor->Display(list);
    int primitives = 0;
    for (auto _ : state) {
        list.Clear();
        monitor->Display(list);
        primitives = list.GetNumDashedLines() + list.GetNumText3D() + list.GetNumArcs();
    }
    state.counters["primitives"] = primitives;
    delete monitor;
}

void BM_BumpFrameWithNothingChanged(benchmark::State& state)
{
    FrameWithNothingChanged<BumpMonitor>(state);
}
BENCHMARK(BM_BumpFrameWithNothingChanged)->Unit(benchmark::kMillisecond);

void BM_HBondFrameWithNothingChanged(benchmark::State& state)
{
    FrameWithNothingChanged<HBondMonitor>(state);
}
BENCHMARK(BM_HBondFrameWithNothingChanged)->Unit(benchmark::kMillisecond);

// Every atom of a structure read without hydrogens is under-valence: three
// rings each.
void BM_ValenceFrameWithNothingChanged(benchmark::State& state)
{
    FrameWithNothingChanged<StructureMonitor>(state);
}
BENCHMARK(BM_ValenceFrameWithNothingChanged)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
