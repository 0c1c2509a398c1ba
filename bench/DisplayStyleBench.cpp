// Display-style commands on a large real structure: GroEL-GroES (1aon,
// 58,870 atoms, 21 protein chains) read by the PDB reader. Targets:
// "atomstyle Stick" under 10 ms, "proteinstyle Tube" under 2 ms, the atom
// SetInitialValues under 10 ms, a three-page sheet (atoms, proteins, nucleic
// acids as one command) under 15 ms; a command with two sub-commands copies in
// under 1 us and holds under 512 bytes. Each styling run switches between two
// styles, so that every run changes every object.

#include "GroelDocument.h"
#include "HeapCounter.h"
#include "SteadyHeap.h"

#include "commands/CmdDisplayStyleAminoAcidChain.h"
#include "commands/CmdDisplayStyleAtom.h"
#include "commands/CmdDisplayStyleNucleicAcidChain.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Orlun_MolecularDataModel;

namespace {

ChemDoc& Groel()
{
    static const std::unique_ptr<ChemDoc> doc = GroelDocument::Read();
    return *doc;
}

// Runs the commands that the two script lines make, in turn.
void RunScript(benchmark::State& state, Command* (*create)(const char*), const char* line, const char* other)
{
    ChemDoc& doc = Groel();
    std::unique_ptr<Command> commands[] = {std::unique_ptr<Command>(create(line)),
                                           std::unique_ptr<Command>(create(other))};
    int turn = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(commands[turn]->Execute(&doc));
        turn ^= 1;
    }
}

void BM_AtomStyleStick(benchmark::State& state)
{
    RunScript(state, &CmdDisplayStyleAtom::Create, "Stick", "Line");
}
BENCHMARK(BM_AtomStyleStick)->Unit(benchmark::kMillisecond);

void BM_ProteinStyleTube(benchmark::State& state)
{
    RunScript(state, &CmdDisplayStyleAminoAcidChain::Create, "Tube", "FlatRibbon");
}
BENCHMARK(BM_ProteinStyleTube)->Unit(benchmark::kMillisecond);

void BM_AtomInitialValues(benchmark::State& state)
{
    ChemDoc& doc = Groel();
    for (auto _ : state) {
        CmdDisplayStyleAtom command;
        command.SetInitialValues(doc.GetTreeRoot());
        benchmark::DoNotOptimize(command.IsStyleDefined());
    }
}
BENCHMARK(BM_AtomInitialValues)->Unit(benchmark::kMillisecond);

// The sheet's head and its two further pages.
std::unique_ptr<CmdDisplayStyle> Sheet(long atomStyle, long proteinStyle)
{
    auto head = std::make_unique<CmdDisplayStyleAtom>();
    head->SetStyle(atomStyle);
    head->SetBallSize(0.3f);
    CmdDisplayStyleAminoAcidChain protein;
    protein.SetStyle(proteinStyle);
    protein.SetDisplaySize(1.2);
    head->AddDisplayStyleCommand(&protein);
    CmdDisplayStyleNucleicAcidChain nucleic;
    nucleic.SetStyle(1);
    head->AddDisplayStyleCommand(&nucleic);
    return head;
}

void BM_ThreePageSheet(benchmark::State& state)
{
    ChemDoc& doc = Groel();
    std::unique_ptr<CmdDisplayStyle> sheets[] = {Sheet(2, 5), Sheet(3, 2)};
    int turn = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sheets[turn]->Do(&doc));
        turn ^= 1;
    }
}
BENCHMARK(BM_ThreePageSheet)->Unit(benchmark::kMillisecond);

void BM_CopyWithSubCommands(benchmark::State& state)
{
    const std::unique_ptr<CmdDisplayStyle> sheet = Sheet(2, 5);
    size_t held = 0;
    for (auto _ : state) {
        const size_t before = HeapCounter::heapBytes;
        Command* copy = sheet->Copy();
        held = HeapCounter::heapBytes - before;
        benchmark::DoNotOptimize(copy);
        delete copy;
    }
    state.counters["bytes"] = static_cast<double>(held);
}
BENCHMARK(BM_CopyWithSubCommands)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
