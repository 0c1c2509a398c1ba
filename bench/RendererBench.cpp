// Drawing a large ball-and-stick scene off screen: 10^5 spheres and
// 1.25 x 10^5 bonds in two colours (each drawn as two half tubes) in a
// 1024 x 768 picture, with llvmpipe on two threads, at quality 0 and in the
// fast mode a view uses while it moves: frames of a view kept open, and the
// first frame of a new one. The triangle counter is what the
// tessellations give: 70 a sphere and 2 x 12 a bond at quality 0, 18 and
// 2 x 4 in the fast mode; back faces are culled before they cost much.

#include "renderer/COffscreenDC.h"
#include "renderer/CRenderWGL.h"

#include <benchmark/benchmark.h>

#include <cstdlib>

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
    static View view;
    if (!view.created) {
        state.SkipWithError("no off-screen context");
        return;
    }
    const DisplayList3D& list = Scene(fast);
    // Untimed: the first frame of a state compiles its shaders.
    view.renderer.Render(&list);
    for (auto _ : state)
        view.renderer.Render(&list);
    CountTriangles(state, fast);
}
BENCHMARK(BM_RenderScene)->ArgName("fast")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The first frame of a new view: context, picture and shaders made afresh.
void BM_FirstFrame(benchmark::State& state)
{
    const bool fast = state.range(0) != 0;
    const DisplayList3D& list = Scene(fast);
    for (auto _ : state) {
        View view;
        if (!view.created) {
            state.SkipWithError("no off-screen context");
            return;
        }
        view.renderer.Render(&list);
    }
    CountTriangles(state, fast);
}
BENCHMARK(BM_FirstFrame)->ArgName("fast")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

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
