// The mouse tools on GroEL-GroES (1aon, 58,870 atoms) as lines in a
// 1024 x 768 view; run by hand under
// `xvfb-run -a -s "-screen 0 1280x1024x24"`. Targets: a click-select (pick,
// nearest, select) within 20 ms, a box or a 1,000-point lasso within 50 ms,
// a rotate step within 50 us, a torsion press within 20 ms and a backbone
// step within 2 ms. The tools update the view after each step;
// the steps are timed as the tools run them.

#include "GroelWindow.h"
#include "SteadyHeap.h"

#include "app/shell/ApplicationServices.h"
#include "app/shell/CRotateTool.h"
#include "app/shell/CSelectTool.h"
#include "app/shell/CTorsionTool.h"
#include "app/shell/CViewerView.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "renderer/CRenderWGL.h"


#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>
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

// The drawing list the gesture changed rebuilt outside the time, as the
// redraw after it does on screen (a pick rebuilds it too; the hidden bench
// window does not always paint): else the next press would pay for it.
void RedrawUntimed(benchmark::State& state)
{
    state.PauseTiming();
    OIDArray ids;
    Groel().view->PickObjects(0, 0, 1, ids);
    state.ResumeTiming();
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
        RedrawUntimed(state);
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

// The view zoomed 5 times for a while, as a user twisting a bond would:
// otherwise every bond of 1aon shares its pixels with others.
class ZoomedIn {
public:
    ZoomedIn() : m_size(Groel().doc->GetChemDoc().GetViewSize()) { SetSize(m_size / 5); }
    ~ZoomedIn() { SetSize(m_size); }

private:
    static void SetSize(double size)
    {
        Groel().doc->GetChemDoc().SetViewSize(size);
        Groel().view->ViewChanged(Command::updateViewMatrix);
    }
    double m_size;
};

// The point of a backbone bond (CA-C) inside the view that picks that bond
// alone.
CPoint BackboneBondPoint()
{
    CViewerView& view = *Groel().view;
    CRenderWGL& renderer = *view.GetRenderer();
    DescendentIterator bonds(Groel().doc->GetChemDoc().GetTreeRoot(), Bond::classType, false);
    while (Object* object = bonds.GetNext()) {
        auto* bond = static_cast<Bond*>(object);
        const std::string first = bond->GetAtom1()->GetLabel();
        const std::string second = bond->GetAtom2()->GetLabel();
        if (!((first == "CA" && second == "C") || (first == "C" && second == "CA")))
            continue;
        Point3d middle = bond->GetAtom1()->GetXYZ() + bond->GetAtom2()->GetXYZ();
        middle *= 0.5;
        renderer.ModelToScreen(middle);
        const CPoint point(static_cast<int>(std::lround(middle.GetX())), static_cast<int>(std::lround(middle.GetY())));
        if (point.x < 50 || point.y < 50 || point.x > view.width() - 50 || point.y > view.height() - 50)
            continue;
        OIDArray ids;
        view.PickObjects(point.x, point.y, GetPickingTolerance(), ids);
        if (std::all_of(ids.begin(), ids.end(), [&](uint32_t id) {
                const Object* hit = Object::GetObject(id);
                return hit == nullptr || !hit->IsA(Bond::classType) || hit == bond;
            }) && std::find(ids.begin(), ids.end(), bond->GetOID()) != ids.end()) {
            // A bond well inside its chain: the smaller side of a thousand
            // atoms or more.
            auto& torsion = static_cast<CTorsionTool&>(Tool(CTorsionTool::toolId));
            auto* one = static_cast<Atom*>(bond->GetAtom1());
            auto* two = static_cast<Atom*>(bond->GetAtom2());
            OIDArray side;
            torsion.CollectSide(side, one, two);
            const std::size_t oneSide = side.size();
            torsion.CollectSide(side, two, one);
            if (std::min(oneSide, side.size()) >= 1000)
                return point;
        }
    }
    std::abort();
}

// A press on the bond and a release without moving: the sides are found,
// the monitor made and dropped, nothing recorded.
void BM_TorsionPress(benchmark::State& state)
{
    const ZoomedIn zoomed;
    const CPoint point = BackboneBondPoint();
    auto& tool = static_cast<CTorsionTool&>(Tool(CTorsionTool::toolId));
    for (auto _ : state) {
        tool.OnLButtonDown(CMouseTool::leftButton, point.x, point.y);
        if (!tool.IsTurning())
            std::abort();
        tool.OnLButtonUp(0, point.x, point.y);
        RedrawUntimed(state);
    }
}
BENCHMARK(BM_TorsionPress)->Unit(benchmark::kMillisecond);

// One step of a drag on that bond: the turn, merged into the drag's entry,
// and this view's update.
void BM_TorsionStep(benchmark::State& state)
{
    const ZoomedIn zoomed;
    const CPoint point = BackboneBondPoint();
    CMouseTool& tool = Tool(CTorsionTool::toolId);
    tool.OnLButtonDown(CMouseTool::leftButton, point.x, point.y);
    int x = point.x;
    for (auto _ : state) {
        x = x == point.x ? point.x + 1 : point.x;
        tool.OnMouseMove(CMouseTool::leftButton, x, point.y);
    }
    // The atoms one more step turns: the side the steps above turned.
    std::vector<Point3d> before;
    DescendentIterator atoms(Groel().doc->GetChemDoc().GetTreeRoot(), Atom::classType, false);
    while (Object* atom = atoms.GetNext())
        before.push_back(static_cast<Atom*>(atom)->GetXYZ());
    tool.OnMouseMove(CMouseTool::leftButton, x + 5, point.y);
    int turned = 0;
    DescendentIterator after(Groel().doc->GetChemDoc().GetTreeRoot(), Atom::classType, false);
    for (std::size_t i = 0; Object* atom = after.GetNext(); ++i)
        turned += static_cast<Atom*>(atom)->GetXYZ().GetX() != before[i].GetX() ? 1 : 0;
    state.counters["turned"] = turned;
    tool.OnLButtonUp(0, x + 5, point.y);
}
BENCHMARK(BM_TorsionStep)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return GroelWindow::RunBenchmarks(argc, argv, 1024, 768);
}
