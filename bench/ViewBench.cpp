// The 3-D view in a window on GroEL-GroES (1aon, 58,870 atoms) as lines, at
// 800 x 600; run by hand under `xvfb-run -a`. Targets: a redraw within
// 40 ms, refilling the display list after hint 1 within 30 ms, a spin tick
// (the rotation command, the update and the redraw) within 50 ms, and
// PickNearest within 5 ms; also timed, the whole frame after hint 1. A redraw is timed as the view's frame drawn into
// its framebuffer and read back (grabFramebuffer), which adds the read of
// 800 x 600 pixels to the drawing.

#include "GroelWindow.h"
#include "SteadyHeap.h"

#include "app/shell/CViewerView.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/Command.h"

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
