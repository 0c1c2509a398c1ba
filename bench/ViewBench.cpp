// The 3-D view in a window on GroEL-GroES (1aon, 58,870 atoms) as lines, at
// 800 x 600; run by hand under `xvfb-run -a`. Targets: a redraw within
// 40 ms, refilling the display list after hint 1 within 30 ms, a spin tick
// (the rotation command, the update and the redraw) within 50 ms, and
// PickNearest within 5 ms; also timed, the whole frame after hint 1. A redraw is timed as the view's frame drawn into
// its framebuffer and read back (grabFramebuffer), which adds the read of
// 800 x 600 pixels to the drawing.
// With every atom selected, or every atom labelled with its element, the
// redraw and the frame after hint 1 stay within 1.3 and 2 times those of the
// plain model; Select All, Invert Set with every CA selected, and Undo of
// either reach their next frame within 0.5 s.

#include "GroelWindow.h"
#include "SteadyHeap.h"

#include "app/shell/CommandIds.h"
#include "app/shell/CViewerView.h"
#include "app/shell/DocumentMenuIds.h"
#include "commands/CmdLabel.h"
#include "commands/CmdSelect.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/Command.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace Orlun_MolecularDataModel;

namespace {

GroelWindow& Groel()
{
    return GroelWindow::Open(800, 600);
}

void BM_Redraw(benchmark::State& state)
{
    CViewerView& view = *Groel().view;
    for (auto _ : state)
        benchmark::DoNotOptimize(view.grabFramebuffer().constBits());
}
BENCHMARK(BM_Redraw)->Unit(benchmark::kMillisecond);

// The frame after hint 1: the list filled again and its vertex arrays built
// before the drawing.
void BM_RedrawAfterHint1(benchmark::State& state)
{
    CViewerView& view = *Groel().view;
    for (auto _ : state) {
        view.OnUpdate(nullptr, Command::updateDisplayLists);
        benchmark::DoNotOptimize(view.grabFramebuffer().constBits());
    }
}
BENCHMARK(BM_RedrawAfterHint1)->Unit(benchmark::kMillisecond);

void BM_RefillAfterHint1(benchmark::State& state)
{
    const ChemDoc& doc = Groel().doc->GetChemDoc();
    for (auto _ : state) {
        DisplayList3D list;
        doc.Display(list, false);
        benchmark::DoNotOptimize(list.IsEmpty());
    }
}
BENCHMARK(BM_RefillAfterHint1)->Unit(benchmark::kMillisecond);

void BM_SpinTick(benchmark::State& state)
{
    CViewerView& view = *Groel().view;
    if (!view.hasFocus())
        state.SkipWithError("the view has no focus");
    view.ToggleSpin();
    for (auto _ : state) {
        view.SpinTick(0);
        benchmark::DoNotOptimize(view.grabFramebuffer().constBits());
    }
    view.ToggleSpin();
}
BENCHMARK(BM_SpinTick)->Unit(benchmark::kMillisecond);

// A menu command of the document, as its menu item runs it; the view's next
// frame drawn and read back.
void RunToFrame(unsigned id)
{
    GroelWindow& groel = Groel();
    if (!groel.doc->OnCmdMsg(id, nullptr))
        std::abort();
    benchmark::DoNotOptimize(groel.view->grabFramebuffer().constBits());
}

// While it lives, every atom is selected (select) or labelled with its
// element (label); the model is plain again after it.
class MarkedModel {
public:
    enum Mark { Selected, Labelled };

    explicit MarkedModel(Mark mark) : m_mark(mark)
    {
        GroelWindow& groel = Groel();
        groel.doc->OnCmdMsg(DocumentMenuIds::selectAll, nullptr);
        if (mark == Labelled) {
            const std::unique_ptr<Command> label(CmdLabel::Create("Atom Element"));
            if (!groel.doc->ExecuteCommand(label.get()))
                std::abort();
            groel.doc->OnCmdMsg(DocumentMenuIds::unselectAll, nullptr);
        }
        benchmark::DoNotOptimize(groel.view->grabFramebuffer().constBits());
    }
    ~MarkedModel()
    {
        GroelWindow& groel = Groel();
        // Un-select All, then the labels, undone.
        if (m_mark == Labelled) {
            groel.doc->OnCmdMsg(CommandIds::editUndo, nullptr);
            groel.doc->OnCmdMsg(CommandIds::editUndo, nullptr);
        }
        groel.doc->OnCmdMsg(DocumentMenuIds::unselectAll, nullptr);
        benchmark::DoNotOptimize(groel.view->grabFramebuffer().constBits());
    }

private:
    Mark m_mark;
};

void BM_RedrawMarked(benchmark::State& state)
{
    const MarkedModel marked(static_cast<MarkedModel::Mark>(state.range(0)));
    CViewerView& view = *Groel().view;
    for (auto _ : state)
        benchmark::DoNotOptimize(view.grabFramebuffer().constBits());
}
BENCHMARK(BM_RedrawMarked)->ArgName("labelled")->Arg(MarkedModel::Selected)->Arg(MarkedModel::Labelled)->Unit(benchmark::kMillisecond);

void BM_RedrawMarkedAfterHint1(benchmark::State& state)
{
    const MarkedModel marked(static_cast<MarkedModel::Mark>(state.range(0)));
    CViewerView& view = *Groel().view;
    for (auto _ : state) {
        view.OnUpdate(nullptr, Command::updateDisplayLists);
        benchmark::DoNotOptimize(view.grabFramebuffer().constBits());
    }
}
BENCHMARK(BM_RedrawMarkedAfterHint1)
    ->ArgName("labelled")
    ->Arg(MarkedModel::Selected)
    ->Arg(MarkedModel::Labelled)
    ->Unit(benchmark::kMillisecond);

// From nothing selected: Select All and its frame, or (that not timed) its
// Undo and that frame.
void BM_SelectAllThenUndo(benchmark::State& state)
{
    const bool undo = state.range(0) != 0;
    for (auto _ : state) {
        if (undo) {
            state.PauseTiming();
            RunToFrame(DocumentMenuIds::selectAll);
            state.ResumeTiming();
            RunToFrame(CommandIds::editUndo);
        } else {
            RunToFrame(DocumentMenuIds::selectAll);
            state.PauseTiming();
            RunToFrame(CommandIds::editUndo);
            state.ResumeTiming();
        }
    }
}
BENCHMARK(BM_SelectAllThenUndo)->ArgName("undo")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// With every CA selected (not timed): Invert Set and its frame, or its Undo
// and that frame.
void BM_InvertSetOfEveryCA(benchmark::State& state)
{
    GroelWindow& groel = Groel();
    OrdCollection ca;
    DescendentIterator atoms(groel.doc->GetChemDoc().GetTreeRoot(), Atom::classType, false);
    while (Object* atom = atoms.GetNext())
        if (atom->GetLabel() == "CA")
            ca.Add(atom);
    const bool undo = state.range(0) != 0;
    for (auto _ : state) {
        state.PauseTiming();
        CmdSelect select(ca, 0, 0);
        if (!groel.doc->ExecuteCommand(&select))
            std::abort();
        benchmark::DoNotOptimize(groel.view->grabFramebuffer().constBits());
        if (undo)
            RunToFrame(DocumentMenuIds::selectInvert);
        state.ResumeTiming();
        RunToFrame(undo ? CommandIds::editUndo : DocumentMenuIds::selectInvert);
        state.PauseTiming();
        RunToFrame(DocumentMenuIds::unselectAll);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InvertSetOfEveryCA)->ArgName("undo")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_PickNearest(benchmark::State& state)
{
    CViewerView& view = *Groel().view;
    const int x = view.width() / 2;
    const int y = view.height() / 2;
    unsigned id = 0;
    for (auto _ : state)
        benchmark::DoNotOptimize(view.PickNearest(x, y, 4, id));
    state.counters["hit"] = id != 0 ? 1 : 0;
}
BENCHMARK(BM_PickNearest)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return GroelWindow::RunBenchmarks(argc, argv, 800, 600);
}
