// The program's start, run by hand under a display of its own:
//     xvfb-run -a -s "-screen 0 1024x768x24" build/bin/StartupBench --benchmark_repetitions=5
// Targets: GroEL-GroES (1aon, 58,870 atoms) from nothing to its first drawn
// frame at 800x600 within 0.7 s and 200 MB of peak memory, at least twice as
// fast as PyMOL drawing it to a picture (BM_PymolPeer, the same run); the
// empty program to a shown window within 0.3 s; -NoGraph on 1aon within
// 0.15 s; a rotation of 1aon through ExecuteCommand and UpdateDocument,
// drawing aside, within 2 ms.

#include "AttachBenchLibraries.h"

#include "app/shell/CChildFrame.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CViewerApp.h"
#include "app/shell/CViewerCommandLineInfo.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/NoGraphRun.h"
#include "app/shell/RegisterFileFormats.h"
#include "commands/CmdRotate.h"
#include "import/formats/Importer.h"
#include "renderer/AttachRendererDLL.h"

#include <QElapsedTimer>
#include <QOpenGLWidget>
#include <QWindow>

#include <benchmark/benchmark.h>
#include <xcb/xcb.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

using namespace Orlun_MolecularDataModel;

extern char** environ;

namespace {

const char* const groel = ZYL_SOURCE_DIR "/datamodel/tests/data/pdb/1aon.pdb";

int programArgc = 1;
char programName[] = "StartupBench";
char* programArgv[] = {programName, nullptr};

double PeakMegabytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// Runs the program's start on files until done() holds, asked once before
// the event loop turns and after each turn; the seconds it took.
template <typename Done>
double TimeStart(const std::vector<std::string>& files, Done done)
{
    const auto start = std::chrono::steady_clock::now();
    CViewerApp app(programArgc, programArgv);
    CViewerCommandLineInfo commandLine;
    commandLine.m_fileNames = files;
    if (!app.InitInstance(commandLine))
        std::abort();
    // The first call comes before any event is handled.
    bool finished = done(app);
    QElapsedTimer waited;
    waited.start();
    while (!finished && waited.elapsed() < 60000) {
        QCoreApplication::processEvents();
        finished = done(app);
    }
    const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
    if (!finished)
        std::abort();
    return elapsed.count();
}

// GroEL-GroES opened and drawn once: the seam is the view's first swapped
// frame.
void BM_FirstFrame(benchmark::State& state)
{
    for (auto _ : state) {
        bool drawn = false;
        QMetaObject::Connection swapped;
        const double seconds = TimeStart({groel}, [&](CViewerApp& app) {
            if (!swapped) {
                CChildFrame* frame = app.GetMainFrame()->GetActiveFrame();
                auto* view = static_cast<QOpenGLWidget*>(frame->widget());
                swapped = QObject::connect(view, &QOpenGLWidget::frameSwapped, view, [&] { drawn = true; });
            }
            return drawn;
        });
        state.SetIterationTime(seconds);
    }
    state.counters["peak_MB"] = PeakMegabytes();
}
BENCHMARK(BM_FirstFrame)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_EmptyStartToShownWindow(benchmark::State& state)
{
    for (auto _ : state) {
        const double seconds = TimeStart({}, [](CViewerApp& app) {
            const QWindow* window = app.GetMainFrame()->windowHandle();
            return window != nullptr && window->isExposed();
        });
        state.SetIterationTime(seconds);
    }
}
BENCHMARK(BM_EmptyStartToShownWindow)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

void BM_NoGraph(benchmark::State& state)
{
    for (auto _ : state) {
        MoleculeIO io;
        RegisterFileFormats(io);
        std::ostringstream out;
        std::ostringstream err;
        if (RunNoGraph(io, {groel}, out, err) != 0)
            std::abort();
    }
}
BENCHMARK(BM_NoGraph)->Unit(benchmark::kMillisecond)->Iterations(1);

// Turns of 2 degrees, views aside: merged as a spin or a drag makes them
// (0), or each recorded, with the interval checkpoint every fifteenth (1).
void BM_Rotation(benchmark::State& state)
{
    const bool merged = state.range(0) == 0;
    MoleculeIO io;
    RegisterFileFormats(io);
    CViewerDoc doc(io);
    if (!doc.OnOpenDocument(groel))
        std::abort();
    CmdRotate turn(0.0f, 2.0f, 0.0f, 0);
    for (auto _ : state)
        benchmark::DoNotOptimize(doc.ExecuteCommand(&turn, merged, true));
}
BENCHMARK(BM_Rotation)->Unit(benchmark::kMicrosecond)->Arg(0)->Arg(1);

// PyMOL drawing 1aon at 800x600 into a picture, as a process of its own.
void BM_PymolPeer(benchmark::State& state)
{
    const std::string picture = (std::filesystem::temp_directory_path() / "startup-bench-pymol.png").string();
    const std::string save = "png " + picture + ", ray=0";
    std::vector<std::string> words{"/usr/bin/python3", "-m", "pymol", "-q", groel, "-d", "viewport 800,600", "-d",
                                   "refresh", "-d", save, "-d", "quit"};
    std::vector<char*> argv;
    for (std::string& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    long peakKilobytes = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        pid_t child = 0;
        if (posix_spawn(&child, argv[0], nullptr, nullptr, argv.data(), environ) != 0)
            std::abort();
        int status = 0;
        rusage usage{};
        wait4(child, &status, 0, &usage);
        const std::chrono::duration<double> elapsed = std::chrono::steady_clock::now() - start;
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0)
            state.SkipWithError("pymol failed");
        peakKilobytes = usage.ru_maxrss;
        state.SetIterationTime(elapsed.count());
    }
    std::filesystem::remove(picture);
    state.counters["peak_MB"] = static_cast<double>(peakKilobytes) / 1024.0;
}
BENCHMARK(BM_PymolPeer)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(1);

} // namespace

int main(int argc, char** argv)
{
    // The main window at its own 800x600, whatever the user's settings hold.
    const std::filesystem::path settings = std::filesystem::temp_directory_path() / "startup-bench-settings";
    std::filesystem::create_directories(settings);
    setenv("XDG_CONFIG_HOME", settings.c_str(), 1);
    // A display server left without clients resets itself, its keyboard map
    // compiled again, and each repetition's start after the first would wait
    // for that; on a desktop the program never finds its server resetting.
    // So one client stays connected through the whole run.
    xcb_connection_t* display = xcb_connect(nullptr, nullptr);
    AttachBenchLibraries();
    AttachRendererDLL();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    xcb_disconnect(display);
    std::filesystem::remove_all(settings);
    return 0;
}
