// The sketching commands on a large real structure: GroEL-GroES (1aon, 58,870
// atoms in one molecule) read by the PDB reader, with the document's option to
// keep hydrogens up to date on, so that every edit makes hydrogens again and
// rings are perceived again where an edit can close one. Targets: a sketched
// atom, a sprouted atom, a bond closing a ring and a 6-ring drag step under
// 8 ms each; adding hydrogens to the whole structure under 0.28 s; a drag of
// 100 steps holds one undo entry. Each run's result is taken away again
// (untimed) so that every run meets the same structure.

#include "GroelDocument.h"
#include "HeapCounter.h"
#include "SteadyHeap.h"

#include "commands/CmdHydrogens.h"
#include "commands/CmdSketchAtom.h"
#include "commands/CmdSketchBond.h"
#include "commands/CmdSproutAtom.h"
#include "commands/CmdSproutRing.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

std::unique_ptr<ChemDoc> ReadGroel()
{
    std::unique_ptr<ChemDoc> groel = GroelDocument::Read();
    groel->SetUpdateHydrogens(true);
    return groel;
}

ChemDoc& Groel()
{
    static const std::unique_ptr<ChemDoc> doc = ReadGroel();
    return *doc;
}

// The atoms of the structure in tree order.
std::vector<Atom3d*> Atoms(ChemDoc& doc)
{
    std::vector<Atom3d*> atoms;
    DescendentIterator walk(doc.GetTreeRoot(), Atom3d::classType, false);
    while (Object* atom = walk.GetNext())
        atoms.push_back(static_cast<Atom3d*>(atom));
    return atoms;
}

// The skip+1-th atom of the structure with that name.
Atom3d* Named(ChemDoc& doc, const std::string& name, int skip)
{
    for (Atom3d* atom : Atoms(doc))
        if (atom->GetLabel() == name && skip-- <= 0)
            return atom;
    std::abort();
}

// Takes away what a drag left: its last atoms with their hydrogens.
void RemoveDragAtoms(const OrdCollection& atoms)
{
    for (int i = 0; i < atoms.GetSize(); ++i)
        static_cast<Atom*>(atoms.GetAt(i))->RemoveHydrogens(Atom::AllAtoms);
    for (int i = 0; i < atoms.GetSize(); ++i)
        delete atoms.GetAt(i);
}

// A bond inside a lysine side chain (CD - CE): a ring fused on it overlaps
// no other atom, as a ring drawn onto a free bond does.
Bond* SideChainBond(ChemDoc& doc, int skip)
{
    for (Atom3d* atom : Atoms(doc)) {
        if (atom->GetLabel() != "CE")
            continue;
        for (int i = 0; i < atom->GetNumBonds(); ++i)
            if (atom->GetAttached(i)->GetLabel() == "CD" && skip-- <= 0)
                return atom->GetBond(i);
    }
    std::abort();
}

void BM_SketchAtom(benchmark::State& state)
{
    ChemDoc& doc = Groel();
    Atom3d* source = Named(doc, "CB", 4000);
    for (auto _ : state) {
        CmdSketchAtom command(source, source->GetXYZ() + Point3d(0.3, 1.2, 0.8), "C", Bond::Single);
        benchmark::DoNotOptimize(command.Do(&doc));
        state.PauseTiming();
        delete command.GetCreatedAtom();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SketchAtom)->Unit(benchmark::kMillisecond);

void BM_SproutAtom(benchmark::State& state)
{
    ChemDoc& doc = Groel();
    // A carbonyl oxygen: terminal, its carbon takes the new atom.
    Atom3d* oxygen = Named(doc, "O", 4000);
    auto* carbon = static_cast<Atom3d*>(oxygen->GetAttached(0));
    for (auto _ : state) {
        CmdSproutAtom command(oxygen, "C", Bond::Single);
        benchmark::DoNotOptimize(command.Do(&doc));
        state.PauseTiming();
        delete carbon->GetAttached(carbon->GetNumBonds() - 1);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SproutAtom)->Unit(benchmark::kMillisecond);

void BM_BondClosingRing(benchmark::State& state)
{
    ChemDoc& doc = Groel();
    // Two alpha carbons three residues apart along one chain.
    Atom3d* first = Named(doc, "CA", 4000);
    Atom3d* second = Named(doc, "CA", 4003);
    for (auto _ : state) {
        CmdSketchBond command(first, second, Bond::Single);
        benchmark::DoNotOptimize(command.Do(&doc));
        state.PauseTiming();
        delete first->FindBond(second);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BondClosingRing)->Unit(benchmark::kMillisecond);

// Each run is one step of a drag: the ring of the step before goes and a new
// one is fused onto a bond of the structure.
void BM_RingDragStep(benchmark::State& state)
{
    ChemDoc& doc = Groel();
    Bond* bond = SideChainBond(doc, 400);
    OrdCollection previous;
    int step = 0;
    for (auto _ : state) {
        CmdSproutRing command(bond, previous, Point3d(), Point3d(), 5 + step % 2, 0, 1);
        benchmark::DoNotOptimize(command.Do(&doc));
        command.GetCreatedAtoms(previous);
        ++step;
    }
    RemoveDragAtoms(previous);
}
BENCHMARK(BM_RingDragStep)->Unit(benchmark::kMillisecond);

void BM_AddHydrogens(benchmark::State& state)
{
    const std::unique_ptr<ChemDoc> doc = ReadGroel();
    const std::unique_ptr<ChemDoc> bare(doc->CreateCheckpoint());
    CmdHydrogens add(CmdHydrogens::hAdd, Atom::AllAtoms);
    for (auto _ : state) {
        benchmark::DoNotOptimize(add.Do(doc.get()));
        state.PauseTiming();
        doc->RestoreCheckpoint(bare.get());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AddHydrogens)->Unit(benchmark::kMillisecond);

// A drag of 100 ring steps run as the command processor runs them: one entry,
// the first step's copy, absorbs every later step.
void BM_HundredStepDrag(benchmark::State& state)
{
    ChemDoc& doc = Groel();
    Bond* bond = SideChainBond(doc, 500);
    int entries = 0;
    size_t entryBytes = 0;
    for (auto _ : state) {
        std::unique_ptr<Command> entry;
        entries = 0;
        OrdCollection previous;
        for (int step = 0; step < 100; ++step) {
            CmdSproutRing command(bond, previous, Point3d(), Point3d(), 3 + step % 5, 0, 1);
            command.Do(&doc);
            command.GetCreatedAtoms(previous);
            if (entry == nullptr || !entry->Merge(&command)) {
                const size_t before = HeapCounter::heapBytes;
                entry.reset(command.Copy());
                entryBytes = HeapCounter::heapBytes - before;
                ++entries;
            }
        }
        state.PauseTiming();
        RemoveDragAtoms(previous);
        state.ResumeTiming();
    }
    state.counters["entries"] = entries;
    state.counters["entryBytes"] = static_cast<double>(entryBytes);
}
BENCHMARK(BM_HundredStepDrag)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
