// Geometry editing on real structures. On GroEL-GroES (1aon, 58,870 atoms),
// all and nothing selected: a translate or a rotate drag step under 10 ms; a
// torsion step about chain A residue 200's N-CA under 2 ms, with its atom
// references under 64 bytes per moved atom; a stereocentre of chain A (that
// residue's CA) inverted under 100 ms. On the ligands of egfr.sdf: a contract
// and an expand under 12 ms each. bench/geometry_edit_peers.py times the
// peers' moves on 1aon.

#include "GroelDocument.h"
#include "HeapCounter.h"
#include "SteadyHeap.h"

#include "commands/CmdContract.h"
#include "commands/CmdExpand.h"
#include "commands/CmdInvert.h"
#include "commands/CmdRotateSelection.h"
#include "commands/CmdTorsion.h"
#include "commands/CmdTranslateSelection.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/SetCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportMOL.h"
#include "platform/CArchive.h"
#include "platform/CFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// The structure that the drag steps move about.
ChemDoc& Groel()
{
    static const std::unique_ptr<ChemDoc> doc = GroelDocument::Read();
    return *doc;
}

// A structure as read, whose atoms the file's records still find.
ChemDoc& GroelAsRead()
{
    static const std::unique_ptr<ChemDoc> doc = GroelDocument::Read();
    return *doc;
}

// The position of an atom of 1aon as its ATOM record gives it.
Point3d RecordPosition(const std::string& name, char chain, int residue)
{
    std::ifstream file(ZYL_SOURCE_DIR "/datamodel/tests/data/pdb/1aon.pdb");
    for (std::string line; std::getline(file, line);)
        if (line.rfind("ATOM", 0) == 0 && line.size() > 54 && line.substr(12, 4) == name && line[21] == chain &&
            std::stoi(line.substr(22, 4)) == residue)
            return Point3d(std::stod(line.substr(30, 8)), std::stod(line.substr(38, 8)), std::stod(line.substr(46, 8)));
    std::abort();
}

Atom* AtomAt(ChemDoc& doc, const Point3d& position)
{
    Object* found = doc.GetTreeRoot()->VisitDescendents(
        [&](Object& object) { return object.IsA(Atom::classType) && static_cast<Atom&>(object).GetXYZ() == position; });
    if (found == nullptr)
        std::abort();
    return static_cast<Atom*>(found);
}

void Select(ChemDoc& doc, bool all)
{
    doc.GetTreeRoot()->UnSelect(true);
    if (all)
        doc.GetTreeRoot()->Select(true);
}

void BM_TranslateStep(benchmark::State& state)
{
    ChemDoc& doc = Groel();
    Select(doc, state.range(0) != 0);
    CmdTranslateSelection steps[] = {CmdTranslateSelection(0.5f, 0.0f, 0.0f), CmdTranslateSelection(-0.5f, 0.0f, 0.0f)};
    int turn = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(steps[turn].Do(&doc));
        turn ^= 1;
    }
}
BENCHMARK(BM_TranslateStep)->Arg(1)->Arg(0)->ArgName("all")->Unit(benchmark::kMillisecond);

void BM_RotateStep(benchmark::State& state)
{
    ChemDoc& doc = Groel();
    Select(doc, state.range(0) != 0);
    CmdRotateSelection step(1.0f, 2.0f, 0.0f, false);
    for (auto _ : state)
        benchmark::DoNotOptimize(step.Do(&doc));
}
BENCHMARK(BM_RotateStep)->Arg(1)->Arg(0)->ArgName("all")->Unit(benchmark::kMillisecond);

// Phi of chain A residue 200: the atoms past CA (seen from N) turn.
void BM_TorsionStep(benchmark::State& state)
{
    ChemDoc& doc = GroelAsRead();
    Select(doc, false);
    Atom* n = AtomAt(doc, RecordPosition(" N  ", 'A', 200));
    Atom* ca = AtomAt(doc, RecordPosition(" CA ", 'A', 200));
    SetCollection stop;
    stop.Add(n);
    SetCollection moved;
    ca->GetFragment(&moved, nullptr, &stop, nullptr, false);
    const size_t before = HeapCounter::heapBytes;
    OIV::Array references;
    references.reserve(static_cast<size_t>(moved.GetSize()));
    references.AddObjects(moved);
    const size_t bytes = HeapCounter::heapBytes - before;
    CmdTorsion step(ca->GetXYZ() - n->GetXYZ(), n->GetXYZ(), references, 2.0);
    for (auto _ : state)
        benchmark::DoNotOptimize(step.Do(&doc));
    state.counters["moved atoms"] = static_cast<double>(references.size());
    state.counters["reference bytes per atom"] = static_cast<double>(bytes) / static_cast<double>(references.size());
}
BENCHMARK(BM_TorsionStep)->Unit(benchmark::kMillisecond);

// Chain A residue 200's CA, inverted back and forth.
void BM_InvertCentre(benchmark::State& state)
{
    const std::unique_ptr<ChemDoc> groel = GroelDocument::Read();
    ChemDoc& doc = *groel;
    Select(doc, false);
    AtomAt(doc, RecordPosition(" CA ", 'A', 200))->Select(false);
    CmdInvert invert;
    for (auto _ : state)
        benchmark::DoNotOptimize(invert.Do(&doc));
}
BENCHMARK(BM_InvertCentre)->Unit(benchmark::kMillisecond);

// The first ligand of egfr.sdf (a ring system), its first carbon-carbon bond
// selected; each run starts from that state.
template <typename Edit>
void RunOnLigand(benchmark::State& state)
{
    ChemDoc doc;
    {
        CFile file(ZYL_SOURCE_DIR "/chemistry/tests/data/egfr.sdf", CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        ImportMOL reader;
        if (!reader.Import(ar, doc.GetTreeRoot()))
            std::abort();
    }
    Object* bond = doc.GetTreeRoot()->VisitDescendents([](Object& object) {
        if (!object.IsA(Bond::classType))
            return false;
        const auto& b = static_cast<Bond&>(object);
        const auto* a1 = static_cast<const Atom*>(b.GetAtom1());
        const auto* a2 = static_cast<const Atom*>(b.GetAtom2());
        return a1->GetAtomicNumber() == 6 && a2->GetAtomicNumber() == 6;
    });
    if (bond == nullptr)
        std::abort();
    bond->Select(false);
    const std::unique_ptr<ChemDoc> start(doc.CreateCheckpoint());
    for (auto _ : state) {
        state.PauseTiming();
        doc.RestoreCheckpoint(start.get());
        Edit edit(false);
        state.ResumeTiming();
        benchmark::DoNotOptimize(edit.Do(&doc));
    }
}

void BM_ContractLigandBond(benchmark::State& state)
{
    RunOnLigand<CmdContract>(state);
}
BENCHMARK(BM_ContractLigandBond)->Unit(benchmark::kMillisecond);

void BM_ExpandLigandBond(benchmark::State& state)
{
    RunOnLigand<CmdExpand>(state);
}
BENCHMARK(BM_ExpandLigandBond)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
