// The monitor commands on GroEL-GroES (1aon, 58,870 atoms): a bump monitor of
// every atom selected (the command keeps a lasting reference per object) and
// a surface command's charges and surface set-up. Targets: the bump monitor
// at most 30 ms and 64 heap bytes per kept reference.

#include "GroelDocument.h"
#include "HeapCounter.h"
#include "TiledCaffeine.h"
#include "commands/CmdMonitor.h"
#include "commands/CmdSurface.h"
#include "datamodel/graphics/SolidSurface.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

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
    // The heap the command's references hold, made from the selection.
    std::unique_ptr<ChemDoc> copy(doc->CreateCheckpoint());
    copy->GetTreeRoot()->Select(true);
    CmdBumpMonitor command;
    const size_t before = HeapCounter::heapBytes;
    command.ExtractObjects(*copy);
    const double kept = static_cast<double>(HeapCounter::heapBytes - before);
    OrdCollection references;
    command.GetObjects(*copy, references);
    state.counters["references"] = references.GetSize();
    state.counters["bytes/reference"] = kept / references.GetSize();
}
BENCHMARK(BM_BumpMonitorAllSelected)->Unit(benchmark::kMillisecond);

// 10^5 atoms of tiled caffeine straight under one molecule: a flat parent,
// where finding each child's place once per reference would be quadratic.
void BM_BumpMonitorFlatTiledCaffeine(benchmark::State& state)
{
    const std::vector<Caffeine::Placed>& placed = Caffeine::Tiled(100000);
    for (auto _ : state) {
        state.PauseTiming();
        ChemDoc doc;
        auto* molecule = new Molecule(doc.GetTreeRoot());
        for (const Caffeine::Placed& atom : placed)
            (new Atom3d(molecule, atom.symbol.c_str()))->SetXYZ(atom.position);
        doc.GetTreeRoot()->Select(true);
        state.ResumeTiming();
        CmdBumpMonitor command;
        benchmark::DoNotOptimize(command.Do(&doc));
        state.PauseTiming();
        doc.GetTreeRoot()->Empty();
        state.ResumeTiming();
    }
    state.counters["seconds/atom"] = benchmark::Counter(static_cast<double>(placed.size()),
                                                        benchmark::Counter::kIsIterationInvariantRate |
                                                            benchmark::Counter::kInvert);
}
BENCHMARK(BM_BumpMonitorFlatTiledCaffeine)->Unit(benchmark::kMillisecond);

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

// The mesh alone, as the command builds it on every atom: the command's time
// without its mesh is the difference of the two.
void BM_SurfaceMeshOfTheCommand(benchmark::State& state)
{
    std::unique_ptr<ChemDoc> doc = GroelDocument::Read();
    OrdCollection atoms;
    DescendentIterator walk(doc->GetTreeRoot(), Atom::classType, false);
    while (Object* atom = walk.GetNext())
        atoms.Add(atom);
    Object* parent = doc->GetTreeRoot()->GetChild(0);
    for (auto _ : state) {
        state.PauseTiming();
        auto* surface = new SolidSurface(parent, atoms);
        surface->SetColorScheme("Electrostatic Potential");
        state.ResumeTiming();
        benchmark::DoNotOptimize(surface->GetPropertyAsString("Volume"));
        state.PauseTiming();
        delete surface;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SurfaceMeshOfTheCommand)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
