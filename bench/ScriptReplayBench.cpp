// Script replay on GroEL-GroES (1aon, 58,870 atoms): PlayScript with delay 0
// of 10^4 lines "rotate 0 1 0", beside the same rotations made and run
// without a script. Target: at most 20 us a line beyond the command itself
// (the difference of the two per-line counters). The replay's end (the
// update and the undo checkpoint of the whole document) is in the first.
// PyMOL's figure: bench/script_replay_peers.py.

#include "AttachBenchLibraries.h"
#include "GroelDocument.h"
#include "SteadyHeap.h"

#include "app/shell/CViewerDoc.h"
#include "app/shell/CommandRegistry.h"
#include "app/shell/PlayScript.h"
#include "app/shell/ScriptCommandTable.h"
#include "import/formats/CTextArchiveParser.h"
#include "import/formats/MoleculeIO.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

using namespace Orlun_MolecularDataModel;

namespace {

constexpr int lineCount = 10000;

struct Groel {
    Groel()
    {
        RegisterScriptCommands(*CommandRegistry::GetCommandRegistry());
        GroelDocument::ReadInto(doc.GetChemDoc());
        doc.GetProcessor().Reset();
        for (int i = 0; i < lineCount; ++i)
            script += "rotate 0 1 0\n";
    }
    MoleculeIO io;
    CViewerDoc doc{io};
    std::string script;
};

Groel& Shared()
{
    static Groel groel;
    return groel;
}

void BM_PlayScriptRotations(benchmark::State& state)
{
    Groel& groel = Shared();
    for (auto _ : state) {
        CMemFile file(groel.script.data(), groel.script.size());
        CArchive ar(&file, CArchive::load);
        CTextArchiveParser lines(ar);
        benchmark::DoNotOptimize(PlayScript(&groel.doc, lines, 0));
    }
    state.counters["us_per_line"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * lineCount * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlayScriptRotations)->Unit(benchmark::kMillisecond);

// The command itself: made by the registry from its arguments, run on the
// model and deleted, as replay does, without reading or splitting lines.
void BM_RotationCommands(benchmark::State& state)
{
    Groel& groel = Shared();
    const CommandRegistry& registry = *CommandRegistry::GetCommandRegistry();
    for (auto _ : state) {
        for (int i = 0; i < lineCount; ++i) {
            const std::unique_ptr<Command> rotate(registry.CreateByName("rotate", "0 1 0"));
            benchmark::DoNotOptimize(rotate->Execute(&groel.doc.GetChemDoc()));
        }
    }
    state.counters["us_per_line"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * lineCount * 1e-6,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RotationCommands)->Unit(benchmark::kMillisecond);

// The replay's end alone: the update and the checkpoint of the whole
// document that its undo entry holds.
void BM_ReplayEnd(benchmark::State& state)
{
    Groel& groel = Shared();
    for (auto _ : state) {
        groel.doc.UpdateDocument(0);
        groel.doc.GetProcessor().CheckpointNow();
    }
}
BENCHMARK(BM_ReplayEnd)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    AttachBenchLibraries();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
