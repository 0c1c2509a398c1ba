// The options sheet and its light-direction control, in a window on a
// display (xvfb-run -a build/bin/OptionsSheetBench --benchmark_repetitions=5).
// Targets: a drag step of the control on a 200 x 200 picture (pick, turn,
// list, render) within 5 ms and 1 MB of heap beside its context; "Options"
// shown on GroEL-GroES (1aon) within 100 ms; Apply of a moved light within
// 10 ms, and with the view's redraw at least twice as fast as PyMOL's
// light change and refresh (bench/options_sheet_peers.py).

#include "bench/GroelWindow.h"
#include "bench/HeapCounter.h"

#include "app/dialogs/CLightDirectionCtrl.h"
#include "app/dialogs/COptionsGeneralPage.h"
#include "app/dialogs/COptionsGraphicsPage.h"
#include "app/dialogs/COptionsImportPage.h"
#include "app/dialogs/COptionsLightingPage.h"
#include "app/dialogs/COptionsSheet.h"
#include "app/dialogs/COptionsStereoPage.h"
#include "app/dialogs/COptionsStylesPage.h"
#include "app/shell/CMouseTool.h"
#include "app/shell/CViewerOptions.h"
#include "renderer/COffscreenDC.h"
#include "renderer/CRenderWGL.h"

#include <cmath>

using namespace Orlun_MolecularDataModel;

namespace {

void BM_LightDragStep(benchmark::State& state)
{
    // The OSMesa context allocates with malloc, which the counter leaves
    // out: what it counts is the control's own heap.
    const size_t beforeControl = HeapCounter::heapBytes;
    auto target = std::make_unique<COffscreenDC>();
    if (!target->Create(200, 200))
        std::abort();
    CLightDirectionCtrl control(nullptr, std::move(target));
    control.resize(200, 200);
    control.Paint();
    control.SetLightDirection(0, 0, 1, 0);
    state.counters["control_heap_bytes"] = static_cast<double>(HeapCounter::heapBytes - beforeControl);
    size_t peak = 0;
    int step = 0;
    for (auto _ : state) {
        // Where light 1's stem is now: the press picks it.
        float x = 0, y = 0, z = 0;
        control.GetLightDirection(0, &x, &y, &z);
        Point3d stem = CLightDirectionCtrl::DrawnDirection(Point3d(x, y, z)) * 1.7;
        control.GetRenderer()->ModelToScreen(stem);
        const size_t before = HeapCounter::heapBytes;
        control.OnLButtonDown(static_cast<int>(stem.GetX()), static_cast<int>(stem.GetY()));
        const int dx = (step++ % 2) == 0 ? 3 : -3;
        control.OnMouseMove(CMouseTool::leftButton, static_cast<int>(stem.GetX()) + dx, static_cast<int>(stem.GetY()));
        control.OnLButtonUp();
        peak = std::max(peak, HeapCounter::heapBytes - std::min(HeapCounter::heapBytes, before));
        if (control.GetDraggedLight() != 0)
            std::abort();
    }
    state.counters["heap_growth_bytes"] = static_cast<double>(peak);
}
BENCHMARK(BM_LightDragStep)->Unit(benchmark::kMillisecond);

// The document form of the sheet, shown until it has painted.
void BM_ShowOptions(benchmark::State& state)
{
    GroelWindow& window = GroelWindow::Open(800, 600);
    for (auto _ : state) {
        CViewerOptions record;
        record.LoadFromDocument(window.doc->GetChemDoc());
        COptionsSheet sheet(133, &record);
        COptionsGraphicsPage graphics(window.doc.get(), &record);
        COptionsGeneralPage general(window.doc.get(), &record);
        COptionsStereoPage stereo(window.doc.get(), &record);
        COptionsLightingPage lighting(window.doc.get(), &record);
        COptionsStylesPage styles(window.doc.get(), &record);
        COptionsImportPage import(window.doc.get(), &record);
        for (COptionsPage* page :
             std::initializer_list<COptionsPage*>{&graphics, &general, &stereo, &lighting, &styles, &import})
            sheet.AddPageIfApplicable(page);
        sheet.show();
        QApplication::processEvents();
        sheet.hide();
        sheet.RemoveAddedPages();
    }
}
BENCHMARK(BM_ShowOptions)->Unit(benchmark::kMillisecond);

// Apply of a turned light: range 0 on a document without a view (the
// sheet's Apply alone), 1 on the window's document with the view's redraw.
void BM_ApplyMovedLight(benchmark::State& state)
{
    GroelWindow& window = GroelWindow::Open(800, 600);
    const bool redraw = state.range(0) == 1;
    std::unique_ptr<CViewerDoc> alone;
    if (!redraw) {
        alone = std::make_unique<CViewerDoc>(window.io);
        if (!alone->OnOpenDocument(ZYL_SOURCE_DIR "/datamodel/tests/data/pdb/1aon.pdb"))
            std::abort();
    }
    CViewerDoc* doc = redraw ? window.doc.get() : alone.get();
    CViewerOptions record;
    record.LoadFromDocument(doc->GetChemDoc());
    COptionsSheet sheet(133, &record);
    COptionsLightingPage lighting(doc, &record);
    sheet.AddPageIfApplicable(&lighting);
    int step = 0;
    for (auto _ : state) {
        const double angle = (step++ % 36) * 10.0 * M_PI / 180.0;
        record.options.SetLightingDirection(0, Point3d(std::sin(angle), 0.3, std::cos(angle)));
        lighting.NotifyChanged();
        if (!sheet.ApplyOptions())
            std::abort();
        if (redraw)
            window.view->repaint();
    }
    sheet.RemoveAddedPages();
}
BENCHMARK(BM_ApplyMovedLight)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

} // namespace

int main(int argc, char** argv)
{
    return GroelWindow::RunBenchmarks(argc, argv, 800, 600);
}
