// The mouse tools on GroEL-GroES (1aon, 58,870 atoms) as lines in a
// 1024 x 768 view; run by hand under
// `xvfb-run -a -s "-screen 0 1280x1024x24"`. Targets: a click-select (pick,
// nearest, select) within 20 ms, a box or a 1,000-point lasso within 50 ms,
// a rotate step within 50 us. The tools update the view after each step;
// the steps are timed as the tools run them.

#include "GroelWindow.h"
#include "SteadyHeap.h"

#include "app/shell/CRotateTool.h"
#include "app/shell/CSelectTool.h"
#include "app/shell/CViewerView.h"
#include "chemistry/AttachChemistryDLL.h"
#include "commands/AttachCmdDLL.h"
#include "core/AttachCoreDLL.h"
#include "datamodel/objects/AttachDataModelDLL.h"
#include "datamodel/objects/ChemDoc.h"
#include "import/formats/AttachImportDLL.h"
#include "renderer/AttachRendererDLL.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

GroelWindow& Groel()
{
    return GroelWindow::Open(1024, 768);
}

CMouseTool& Tool(unsigned id)
{
    Groel().view->ActivateTool(id);
    return *Groel().view->GetCurrentTool();
}

void BM_ClickSelect(benchmark::State& state)
{
    CViewerView& view = *Groel().view;
    CMouseTool& tool = Tool(CSelectTool::toolId);
    const int x = view.width() / 2;
    const int y = view.height() / 2;
    for (auto _ : state) {
        tool.OnLButtonDown(CMouseTool::leftButton, x, y);
        tool.OnLButtonUp(0, x, y);
    }
}
BENCHMARK(BM_ClickSelect)->Unit(benchmark::kMillisecond);

void BM_BoxSelect(benchmark::State& state)
{
    CViewerView& view = *Groel().view;
    CMouseTool::SetSelectMode(0);
    CMouseTool& tool = Tool(CSelectTool::toolId);
    for (auto _ : state) {
        tool.OnLButtonDown(CMouseTool::leftButton, 100, 100);
        tool.OnMouseMove(CMouseTool::leftButton, 300, 300);
        tool.OnMouseMove(CMouseTool::leftButton, view.width() / 2, view.height() / 2);
        tool.OnLButtonUp(0, view.width() / 2, view.height() / 2);
    }
    OIDArray ids;
    view.PickInRectangle(100, 100, view.width() / 2, view.height() / 2, ids);
    state.counters["picked"] = static_cast<double>(ids.size());
    std::sort(ids.begin(), ids.end());
    state.counters["distinct"] = static_cast<double>(std::unique(ids.begin(), ids.end()) - ids.begin());
}
BENCHMARK(BM_BoxSelect)->Unit(benchmark::kMillisecond);

// The lasso's release: the pick inside 1,000 points round the middle.
void BM_LassoRelease(benchmark::State& state)
{
    CViewerView& view = *Groel().view;
    CMouseTool::SetSelectMode(1);
    std::vector<CPoint> circle;
    for (int i = 0; i < 1000; ++i)
        circle.emplace_back(static_cast<int>(view.width() / 2 + 200 * std::cos(i * 2 * M_PI / 1000)),
                            static_cast<int>(view.height() / 2 + 200 * std::sin(i * 2 * M_PI / 1000)));
    circle.push_back(circle.front());
    OIDArray ids;
    for (auto _ : state)
        benchmark::DoNotOptimize(view.PickInPolygon(circle, ids));
    state.counters["picked"] = static_cast<double>(ids.size());
}
BENCHMARK(BM_LassoRelease)->Unit(benchmark::kMillisecond);

void BM_RotateStep(benchmark::State& state)
{
    CMouseTool& tool = Tool(CRotateTool::toolId);
    tool.OnLButtonDown(CMouseTool::leftButton, 300, 300);
    for (int i = 0; i < 3; ++i)
        tool.OnMouseMove(CMouseTool::leftButton, 300 + i, 300);
    int x = 303;
    for (auto _ : state) {
        x = x == 303 ? 304 : 303;
        tool.OnMouseMove(CMouseTool::leftButton, x, 300);
    }
    tool.OnLButtonUp(0, x, 300);
}
BENCHMARK(BM_RotateStep)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("LP_NUM_THREADS", "2", 0);
    QApplication app(argc, argv);
    AttachCoreDLL();
    AttachDataModelDLL();
    AttachChemistryDLL();
    AttachImportDLL();
    AttachCmdDLL();
    AttachRendererDLL();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // The window goes before the application.
    Groel().frame.reset();
    return 0;
}
