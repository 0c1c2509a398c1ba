// Selection, visibility, deletion and property commands on GroEL-GroES (1aon,
// 58,870 atoms, seven ADPs). Targets: select all, unselect all, hide all,
// show all, show only under 10 ms each; selectbyradius 5 around the ADPs
// under 15 ms, around chain A under 30 ms; invert selection under 50 ms and
// its stored command under 80 bytes per listed object; deleting chain A under
// 20 ms, everything selected under 0.1 s; getproperty of every atom's XYZ
// under 0.1 s (timed on the alpha carbons, which a path step names by label). bench/selection_command_peers.py times PyMOL beside it.

#include "HeapCounter.h"
#include "SteadyHeap.h"

#include "commands/CmdDelete.h"
#include "commands/CmdHide.h"
#include "commands/CmdProperty.h"
#include "commands/CmdSelect.h"
#include "commands/CmdSelectByRadius.h"
#include "commands/CmdShow.h"
#include "datamodel/molecule/Chain.h"
#include "datamodel/molecule/Residue.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportPDB.h"
#include "platform/CArchive.h"
#include "platform/CFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Reads 1aon.pdb once, on the first call, into a static document and aborts if the import fails.
// Every later call returns that same document, so whatever selection or visibility one benchmark
// leaves behind is what the next one starts from.
ChemDoc& Groel()
{
    static const std::unique_ptr<ChemDoc> doc = [] {
        auto groel = std::make_unique<ChemDoc>();
        CFile file(ZYL_SOURCE_DIR "/datamodel/tests/data/pdb/1aon.pdb", CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        ImportPDB reader;
        if (!reader.Import(ar, groel->GetTreeRoot()))
            std::abort();
        return groel;
    }();
    return *doc;
}

// Collects, in walk order, the descendants of the given class whose label starts with labelStart.
// rfind at position 0 can only match at the front, so "ADP" takes any label beginning with those
// three letters and nothing that merely contains them.
std::vector<Object*> Find(TreeRoot& root, unsigned classType, const char* labelStart)
{
    std::vector<Object*> found;
    DescendentIterator walk(&root, classType, false);
    while (Object* object = walk.GetNext())
        if (object->GetLabel().rfind(labelStart, 0) == 0)
            found.push_back(object);
    return found;
}

void SelectOnly(ChemDoc& doc, const std::vector<Object*>& objects)
{
    // The whole tree is unselected first, so afterwards exactly the listed objects are selected;
    // an empty list leaves nothing selected.
    doc.GetTreeRoot()->UnSelect(true);
    for (Object* object : objects)
        object->Select(true);
}

// Runs the command, after the set-up (not timed) that puts the document back.
template <typename Make, typename Reset>
void RunTimed(benchmark::State& state, Make make, Reset reset)
{
    ChemDoc& doc = Groel();
    for (auto _ : state) {
        // The reset and the building of the command are both untimed, so only Do is measured. make
        // runs after reset, so a maker that is handed the document sees it in its reset state.
        state.PauseTiming();
        reset(doc);
        std::unique_ptr<Command> command(make(doc));
        state.ResumeTiming();
        benchmark::DoNotOptimize(command->Do(&doc));
    }
    // Clears the selection and shows everything again for the next benchmark on the shared
    // document. BM_HideAll passes Nothing as its reset, so from its second run on, hide all meets
    // a tree that is already hidden.
    doc.GetTreeRoot()->UnSelect(true);
    doc.GetTreeRoot()->SetVisible(true);
}

void Nothing(ChemDoc&) {}

void BM_SelectAll(benchmark::State& state)
{
    RunTimed(state, [](ChemDoc&) { return new CmdSelectAll; }, [](ChemDoc& doc) { doc.GetTreeRoot()->UnSelect(true); });
}
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond);

void BM_UnSelectAll(benchmark::State& state)
{
    RunTimed(state, [](ChemDoc&) { return new CmdUnSelectAll; }, [](ChemDoc& doc) { doc.GetTreeRoot()->Select(true); });
}
BENCHMARK(BM_UnSelectAll)->Unit(benchmark::kMillisecond);

void BM_HideAll(benchmark::State& state)
{
    RunTimed(state, [](ChemDoc&) { return new CmdHideAll; }, Nothing);
}
BENCHMARK(BM_HideAll)->Unit(benchmark::kMillisecond);

void BM_ShowAll(benchmark::State& state)
{
    RunTimed(state, [](ChemDoc&) { return new CmdShowAll; }, [](ChemDoc& doc) { doc.GetTreeRoot()->SetVisible(false); });
}
BENCHMARK(BM_ShowAll)->Unit(benchmark::kMillisecond);

void BM_ShowOnlyTheAdps(benchmark::State& state)
{
    RunTimed(
        state, [](ChemDoc&) { return new CmdShowOnly; },
        [](ChemDoc& doc) { SelectOnly(doc, Find(*doc.GetTreeRoot(), Residue::classType, "ADP")); });
}
BENCHMARK(BM_ShowOnlyTheAdps)->Unit(benchmark::kMillisecond);

void BM_SelectByRadiusAroundTheAdps(benchmark::State& state)
{
    RunTimed(
        state, [](ChemDoc&) { return CmdSelectByRadius::Create("inside 5"); },
        [](ChemDoc& doc) { SelectOnly(doc, Find(*doc.GetTreeRoot(), Residue::classType, "ADP")); });
}
BENCHMARK(BM_SelectByRadiusAroundTheAdps)->Unit(benchmark::kMillisecond);

void BM_SelectByRadiusAroundChainA(benchmark::State& state)
{
    RunTimed(
        state, [](ChemDoc&) { return CmdSelectByRadius::Create("inside 5"); },
        [](ChemDoc& doc) {
            std::vector<Object*> chains = Find(*doc.GetTreeRoot(), Chain::classType, "A");
            // Keeps only the first match in walk order, so one chain is selected even when other
            // chain labels also start with "A".
            chains.resize(1);
            SelectOnly(doc, chains);
        });
}
BENCHMARK(BM_SelectByRadiusAroundChainA)->Unit(benchmark::kMillisecond);

void BM_InvertSelection(benchmark::State& state)
{
    size_t held = 0;
    RunTimed(
        state,
        [&held](ChemDoc& doc) {
            // The growth of the heap counter across creation is the memory the command holds. held
            // keeps the value from the last run only, and that value is what the counter reports.
            const size_t before = HeapCounter::heapBytes;
            Command* command = CmdSelect::CreateInvertSelection(&doc);
            held = HeapCounter::heapBytes - before;
            return command;
        },
        [](ChemDoc& doc) { SelectOnly(doc, Find(*doc.GetTreeRoot(), Residue::classType, "ADP")); });
    state.counters["command_bytes"] = static_cast<double>(held);
}
BENCHMARK(BM_InvertSelection)->Unit(benchmark::kMillisecond);

// Deletions run on a copy of the document made before each run.
template <typename Select>
void RunDelete(benchmark::State& state, Select select)
{
    for (auto _ : state) {
        state.PauseTiming();
        // Each run deletes from a fresh checkpoint copy, so the shared document keeps every chain
        // and later runs meet the same structure.
        std::unique_ptr<ChemDoc> copy(Groel().CreateCheckpoint());
        select(*copy);
        CmdDelete command;
        state.ResumeTiming();
        benchmark::DoNotOptimize(command.Do(copy.get()));
        state.PauseTiming();
        // The copy is freed while timing is paused, so tearing down the deleted remainder is not
        // counted.
        copy.reset();
        state.ResumeTiming();
    }

}

void BM_DeleteChainA(benchmark::State& state)
{
    RunDelete(state, [](ChemDoc& doc) {
        std::vector<Object*> chains = Find(*doc.GetTreeRoot(), Chain::classType, "A");
        chains.resize(1);
        SelectOnly(doc, chains);
    });
}
BENCHMARK(BM_DeleteChainA)->Unit(benchmark::kMillisecond);

void BM_DeleteEverythingSelected(benchmark::State& state)
{
    RunDelete(state, [](ChemDoc& doc) { doc.GetTreeRoot()->Select(true); });
}
BENCHMARK(BM_DeleteEverythingSelected)->Unit(benchmark::kMillisecond);

void BM_GetPropertyOfEveryAlphaCarbonsXYZ(benchmark::State& state)
{
    RunTimed(state, [](ChemDoc&) { return CmdGetProperty::Create("Atom label=CA : XYZ"); }, Nothing);
    // After the timed runs, one more untimed run measures the size of the result joined with
    // newlines. The selector names the alpha carbons by label=CA.
    std::unique_ptr<Command> command(CmdGetProperty::Create("Atom label=CA : XYZ"));
    command->Do(&Groel());
    state.counters["result_bytes"] = static_cast<double>(command->GetResultString("\n").size());
}
BENCHMARK(BM_GetPropertyOfEveryAlphaCarbonsXYZ)->Unit(benchmark::kMillisecond);

} // namespace

// Provides main, which runs every benchmark registered above in this file.
BENCHMARK_MAIN();
