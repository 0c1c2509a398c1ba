// Drawing a large ball-and-stick scene off screen: 10^5 spheres and
// 1.25 x 10^5 bonds in two colours (each drawn as two half tubes) in a
// 1024 x 768 picture, with llvmpipe on two threads, at quality 0 and in the
// fast mode a view uses while it moves: frames of a view kept open, and the
// first frame of a new one. The triangle counter is what the
// tessellations give: 70 a sphere and 2 x 12 a bond at quality 0, 18 and
// 2 x 4 in the fast mode; back faces are culled before they cost much.
//
// Picking the same scene: a 5 x 5 click (selection mode), the whole window
// by lasso (pick dots) and by rectangle (selection mode, every identifier);
// and a frame of 10^4 four-letter labels.

#include "renderer/COffscreenDC.h"
#include "renderer/CRenderWGL.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <unordered_set>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

constexpr int numSpheres = 100000;
constexpr int numBonds = 125000;

// A 50 x 50 x 40 grid of atoms 1.5 apart, bonded along x, then along y
// until the bond count is reached.
void FillScene(DisplayList3D& list)
{
    const auto at = [](int i, int j, int k) { return Point3d(1.5 * i - 37.5, 1.5 * j - 37.5, 1.5 * k - 30.0); };
    const Color carbon(144, 144, 144);
    const Color oxygen(255, 13, 13);
    unsigned int id = 1;
    for (int k = 0; k < 40; ++k)
        for (int j = 0; j < 50; ++j)
            for (int i = 0; i < 50; ++i)
                list.Add(SpherePrimitive(at(i, j, k), 0.4, (i + j + k) % 3 == 0 ? oxygen : carbon, id++));
    int bonds = 0;
    for (int axis = 0; axis < 2 && bonds < numBonds; ++axis)
        for (int k = 0; k < 40 && bonds < numBonds; ++k)
            for (int j = 0; j < 49 + axis && bonds < numBonds; ++j)
                for (int i = 0; i < 50 - axis && bonds < numBonds; ++i, ++bonds) {
                    const Point3d a = axis == 0 ? at(j, i, k) : at(i, j, k);
                    const Point3d b = axis == 0 ? at(j + 1, i, k) : at(i, j + 1, k);
                    list.Add(CylinderPrimitive(a, oxygen, b, carbon, 0.15, id++));
                }
}

// A target and renderer set up as a view of the scene.
struct View {
    View()
    {
        if (!dc.Create(1024, 768) || renderer.Create(&dc, 0, 0, 24, 16) != 1)
            return;
        created = true;
        renderer.SetWindowSize(1024, 768);
        renderer.SetViewSize(90.0f);
        const Matrix4x4 model(Point3d(1, 1, 0), 30.0);
        renderer.SetModelMatrix(&model);
        renderer.SetLight(0, LightSource(Point3d(0.3, 0.3, 1), Color::White(), true));
    }

    COffscreenDC dc;
    CRenderWGL renderer;
    bool created = false;
};

// One view kept across frames and picks, as a window keeps its renderer;
// null, the benchmark skipped, when no context could be made.
View* SteadyView(benchmark::State& state)
{
    static View view;
    if (view.created)
        return &view;
    state.SkipWithError("no off-screen context");
    return nullptr;
}

// Runs work once in each new view. timeTheView: the making of its context,
// picture and shaders counts too.
template <typename Work>
void InNewViews(benchmark::State& state, bool timeTheView, const Work& work)
{
    for (auto _ : state) {
        if (!timeTheView)
            state.PauseTiming();
        View view;
        if (!timeTheView)
            state.ResumeTiming();
        if (!view.created) {
            state.SkipWithError("no off-screen context");
            return;
        }
        work(view.renderer);
    }
}

const DisplayList3D& Scene(bool fast)
{
    static DisplayList3D lists[2];
    DisplayList3D& list = lists[fast ? 1 : 0];
    if (list.IsEmpty()) {
        list.SetRenderMode(fast ? DisplayList3D::Fast : DisplayList3D::Normal);
        FillScene(list);
    }
    return list;
}

void CountTriangles(benchmark::State& state, bool fast)
{
    const double triangles = fast ? numSpheres * 18.0 + numBonds * 8.0 : numSpheres * 70.0 + numBonds * 24.0;
    state.counters["triangles/frame"] = triangles;
    state.counters["triangles/s"] = benchmark::Counter(triangles, benchmark::Counter::kIsIterationInvariantRate);
}

// Steady state: one view kept across frames, as a window keeps its renderer.
void BM_RenderScene(benchmark::State& state)
{
    const bool fast = state.range(0) != 0;
    View* view = SteadyView(state);
    if (view == nullptr)
        return;
    const DisplayList3D& list = Scene(fast);
    // Untimed: the first frame of a state compiles its shaders.
    view->renderer.Render(&list);
    for (auto _ : state)
        view->renderer.Render(&list);
    CountTriangles(state, fast);
}
BENCHMARK(BM_RenderScene)->ArgName("fast")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first frame of a new view: context, picture and shaders made afresh.
void BM_FirstFrame(benchmark::State& state)
{
    const bool fast = state.range(0) != 0;
    const DisplayList3D& list = Scene(fast);
    InNewViews(state, true, [&list](CRenderWGL& renderer) { renderer.Render(&list); });
    CountTriangles(state, fast);
}
BENCHMARK(BM_FirstFrame)->ArgName("fast")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

constexpr int numLabels = 10000;

// The pick of a click: the 5 x 5 square round the window centre, which a
// sphere covers.
const CRect click(510, 382, 515, 387);
const CRect window(0, 0, 1024, 768);
const std::vector<CPoint> windowCorners = {CPoint(0, 0), CPoint(1024, 0), CPoint(1024, 768), CPoint(0, 768)};

void BM_ClickPick(benchmark::State& state)
{
    View* view = SteadyView(state);
    if (view == nullptr)
        return;
    const DisplayList3D& list = Scene(false);
    OIDArray oids;
    for (auto _ : state)
        view->renderer.Pick(list, click, oids);
    state.counters["identifiers"] = static_cast<double>(oids.size());
}
BENCHMARK(BM_ClickPick)->Unit(benchmark::kMillisecond)->UseRealTime();

// A click in a new view: its context made afresh.
void BM_FirstClickPick(benchmark::State& state)
{
    const DisplayList3D& list = Scene(false);
    OIDArray oids;
    InNewViews(state, true, [&](CRenderWGL& renderer) { renderer.Pick(list, click, oids); });
    state.counters["identifiers"] = static_cast<double>(oids.size());
}
BENCHMARK(BM_FirstClickPick)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LassoWholeWindow(benchmark::State& state)
{
    View* view = SteadyView(state);
    if (view == nullptr)
        return;
    const DisplayList3D& list = Scene(false);
    OIDArray oids;
    for (auto _ : state) {
        oids.clear();
        view->renderer.Pick(list, window, windowCorners, oids);
    }
    state.counters["identifiers"] = static_cast<double>(oids.size());
}
BENCHMARK(BM_LassoWholeWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// A lasso in a new view (made untimed), its pick dots gathered into fresh
// memory.
void BM_FirstLassoWholeWindow(benchmark::State& state)
{
    const DisplayList3D& list = Scene(false);
    OIDArray oids;
    InNewViews(state, false, [&](CRenderWGL& renderer) {
        oids = OIDArray();
        renderer.Pick(list, window, windowCorners, oids);
    });
    state.counters["identifiers"] = static_cast<double>(oids.size());
}
BENCHMARK(BM_FirstLassoWholeWindow)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole window in selection mode: it hits at least every object whose
// pick dot lies in the window (a few at the corners reach in from outside).
void BM_RectangleWholeWindow(benchmark::State& state)
{
    View* view = SteadyView(state);
    if (view == nullptr)
        return;
    const DisplayList3D& list = Scene(false);
    OIDArray oids;
    for (auto _ : state)
        view->renderer.Pick(list, window, oids);
    const std::unordered_set<uint32_t> distinct(oids.begin(), oids.end());
    OIDArray inWindow;
    view->renderer.CRender3D::Pick(list, window, inWindow);
    for (const uint32_t id : inWindow)
        if (distinct.count(id) == 0) {
            state.SkipWithError("an identifier in the window is missing");
            break;
        }
    state.counters["identifiers"] = static_cast<double>(distinct.size());
    state.counters["in window"] = static_cast<double>(std::unordered_set<uint32_t>(inWindow.begin(), inWindow.end()).size());
}
BENCHMARK(BM_RectangleWholeWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// 10^4 labels of four letters on a 100 x 100 grid, in the 8-point font.
const DisplayList3D& Labels()
{
    static DisplayList3D list;
    if (list.IsEmpty())
        for (int i = 0; i < numLabels; ++i)
            list.Add(Text3DPrimitive("C12A", Point3d(0.8 * (i % 100) - 40, 0.6 * (i / 100) - 30, 0.0), 0.0,
                                     Color(255, 255, 0), TextPrimitive::Helvetica, 8, static_cast<unsigned int>(i + 1)));
    return list;
}

void BM_RenderLabels(benchmark::State& state)
{
    View* view = SteadyView(state);
    if (view == nullptr)
        return;
    const DisplayList3D& list = Labels();
    // Untimed: the font is made on the first frame.
    view->renderer.Render(&list);
    for (auto _ : state)
        view->renderer.Render(&list);
    state.counters["labels/frame"] = numLabels;
}
BENCHMARK(BM_RenderLabels)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first frame of labels in a new view: context, shaders and font made.
void BM_FirstLabelsFrame(benchmark::State& state)
{
    const DisplayList3D& list = Labels();
    InNewViews(state, true, [&list](CRenderWGL& renderer) { renderer.Render(&list); });
    state.counters["labels/frame"] = numLabels;
}
BENCHMARK(BM_FirstLabelsFrame)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv)
{
    // Before the first context: llvmpipe reads it once.
    setenv("LP_NUM_THREADS", "2", 0);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
