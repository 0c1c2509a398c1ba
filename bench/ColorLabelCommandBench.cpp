// Colour, label and cell commands on GroEL-GroES (1aon, 58,870 atoms) read by
// the PDB reader. Targets: "color 255 0 0" with nothing selected under 2 ms,
// "label Atom Element" under 35 ms, recolouring by element after a carbon
// change under 4 ms, "cellparameters" on a built cell under 10 ms; each
// command's copy under 256 bytes.

#include "GroelDocument.h"

#include "commands/CmdCellParameters.h"
#include "commands/CmdLabel.h"
#include "commands/CmdSetColor.h"
#include "commands/CmdSetElementColor.h"
#include "datamodel/molecule/ElementFactory.h"
#include "datamodel/objects/ChemDoc.h"

#include <benchmark/benchmark.h>

#include <memory>

using namespace Orlun_MolecularDataModel;

namespace {

ChemDoc& Groel()
{
    static const std::unique_ptr<ChemDoc> doc = GroelDocument::Read();
    return *doc;
}

const ElementType carbon = static_cast<ElementType>(6);

// Each run switches between two colours, so that every run changes every atom.
void BM_ColorNothingSelected(benchmark::State& state)
{
    ChemDoc& doc = Groel();
    std::unique_ptr<Command> commands[] = {std::unique_ptr<Command>(CmdSetColor::Create("255 0 0")),
                                           std::unique_ptr<Command>(CmdSetColor::Create("0 0 255"))};
    int turn = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(commands[turn]->Do(&doc));
        turn ^= 1;
    }
    state.counters["copy bytes"] = sizeof(CmdSetColor);
}
BENCHMARK(BM_ColorNothingSelected)->Unit(benchmark::kMillisecond);

// New labels on every atom; removing them again is not timed.
void BM_LabelAtomElement(benchmark::State& state)
{
    ChemDoc& doc = Groel();
    std::unique_ptr<Command> label(CmdLabel::Create("Atom Element"));
    std::unique_ptr<Command> remove(CmdLabel::Create("Atom None"));
    for (auto _ : state) {
        state.PauseTiming();
        remove->Do(&doc);
        state.ResumeTiming();
        benchmark::DoNotOptimize(label->Do(&doc));
    }
    remove->Do(&doc);
    state.counters["copy bytes"] = sizeof(CmdLabel);
}
BENCHMARK(BM_LabelAtomElement)->Unit(benchmark::kMillisecond);

// The table's carbon colour changes between runs, untimed.
void BM_SetElementColorAfterCarbonChange(benchmark::State& state)
{
    ChemDoc& doc = Groel();
    ElementFactory& table = *ElementFactory::GetElementFactory();
    const Color colors[] = {Color(255, 0, 0), Color(127, 127, 127)};
    int turn = 0;
    for (auto _ : state) {
        state.PauseTiming();
        table.ChangeColor(carbon, colors[turn]);
        turn ^= 1;
        state.ResumeTiming();
        CmdSetElementColor command;
        benchmark::DoNotOptimize(command.Do(&doc));
    }
    table.ResetElementData(carbon);
    state.counters["copy bytes"] = sizeof(CmdSetElementColor);
}
BENCHMARK(BM_SetElementColorAfterCarbonChange)->Unit(benchmark::kMillisecond);

// A cell made around its own copy of the structure, then reshaped.
void BM_CellParametersOnBuiltCell(benchmark::State& state)
{
    std::unique_ptr<ChemDoc> doc(Groel().CreateCheckpoint());
    CmdCellParameters(Point3d(90, 90, 90), Point3d(250, 250, 250), false).Do(doc.get());
    CmdCellParameters commands[] = {CmdCellParameters(Point3d(90, 90, 90), Point3d(260, 250, 250), false),
                                    CmdCellParameters(Point3d(90, 90, 90), Point3d(250, 250, 250), false)};
    int turn = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(commands[turn].Do(doc.get()));
        turn ^= 1;
    }
    state.counters["copy bytes"] = sizeof(CmdCellParameters);
}
BENCHMARK(BM_CellParametersOnBuiltCell)->Unit(benchmark::kMillisecond);

// A new cell around a copy of the structure: its build and the move under it.
void BM_NewCellAroundTheDocument(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<ChemDoc> doc(Groel().CreateCheckpoint());
        state.ResumeTiming();
        benchmark::DoNotOptimize(CmdCellParameters(Point3d(90, 90, 90), Point3d(250, 250, 250), false).Do(doc.get()));
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NewCellAroundTheDocument)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
