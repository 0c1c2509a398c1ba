// Off-screen pictures of GroEL-GroES (1aon, 58,870 atoms) as lines, fitted,
// without a display. Targets: RenderToBitmap at 1600 x 1200, 24 bits a
// pixel, within 0.5 s and 12 bytes a pixel at its peak (the growth of the
// process's peak resident size over the first run: only the first
// repetition's counter tells, later ones start from that peak); writing that
// picture as PNG within 0.1 s. At 800 x 600, the picture with every atom
// selected, or with every atom labelled with its element, within 1.3 and 2
// times the plain one.

#include "AttachBenchLibraries.h"
#include "GroelDocument.h"
#include "SteadyHeap.h"

#include "app/shell/ImageWriterLibrary.h"
#include "app/shell/RenderToBitmap.h"
#include "commands/CmdDisplayStyleAtom.h"
#include "commands/CmdFitView.h"
#include "commands/CmdLabel.h"
#include "commands/CmdSelect.h"
#include "renderer/AttachRendererDLL.h"

#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

using namespace Orlun_MolecularDataModel;

namespace {

constexpr int pictureSize[2] = {1600, 1200};

ChemDoc& GroelAsLines()
{
    static const std::unique_ptr<ChemDoc> doc = [] {
        std::unique_ptr<ChemDoc> read = GroelDocument::Read();
        const std::unique_ptr<Command> lines(CmdDisplayStyleAtom::Create("Line"));
        CmdFitView fit;
        if (!lines->Execute(read.get()) || !fit.Execute(read.get()))
            std::abort();
        return read;
    }();
    return *doc;
}

double PeakResidentBytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return static_cast<double>(usage.ru_maxrss) * 1024;
}

void BM_RenderToBitmap(benchmark::State& state)
{
    const ChemDoc& doc = GroelAsLines();
    // The list the renderer draws is filled once before the peak is read.
    {
        QImage warm;
        const int small[2] = {16, 12};
        RenderToBitmap(doc, warm, small, 24);
    }
    const double before = PeakResidentBytes();
    double firstPeak = 0;
    for (auto _ : state) {
        QImage bitmap;
        if (!RenderToBitmap(doc, bitmap, pictureSize, 24))
            state.SkipWithError("RenderToBitmap failed");
        if (firstPeak == 0)
            firstPeak = PeakResidentBytes() - before;
        benchmark::DoNotOptimize(bitmap.constBits());
    }
    state.counters["peak_B_per_pixel"] = firstPeak / (pictureSize[0] * pictureSize[1]);
}
BENCHMARK(BM_RenderToBitmap)->Unit(benchmark::kMillisecond);

// The document as lines, plain (0), with every atom selected (1) or with
// every atom labelled with its element (2).
ChemDoc& GroelMarked(int mark)
{
    static std::unique_ptr<ChemDoc> docs[3];
    std::unique_ptr<ChemDoc>& doc = docs[mark];
    if (doc == nullptr) {
        doc = GroelDocument::Read();
        const std::unique_ptr<Command> lines(CmdDisplayStyleAtom::Create("Line"));
        CmdFitView fit;
        if (!lines->Execute(doc.get()) || !fit.Execute(doc.get()))
            std::abort();
        CmdSelectAll all;
        if (mark != 0 && !all.Execute(doc.get()))
            std::abort();
        if (mark == 2) {
            const std::unique_ptr<Command> label(CmdLabel::Create("Atom Element"));
            CmdUnSelectAll none;
            if (!label->Execute(doc.get()) || !none.Execute(doc.get()))
                std::abort();
        }
    }
    return *doc;
}

void BM_RenderMarkedToBitmap(benchmark::State& state)
{
    const ChemDoc& doc = GroelMarked(static_cast<int>(state.range(0)));
    const int size[2] = {800, 600};
    for (auto _ : state) {
        QImage bitmap;
        if (!RenderToBitmap(doc, bitmap, size, 24))
            state.SkipWithError("RenderToBitmap failed");
        benchmark::DoNotOptimize(bitmap.constBits());
    }
}
BENCHMARK(BM_RenderMarkedToBitmap)->ArgName("mark")->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_WritePng(benchmark::State& state)
{
    QImage bitmap;
    if (!RenderToBitmap(GroelAsLines(), bitmap, pictureSize, 24))
        state.SkipWithError("RenderToBitmap failed");
    const std::string path = (std::filesystem::temp_directory_path() / "PictureBench.png").string();
    for (auto _ : state)
        if (!WritePicture(ImageWriterLibrary::Get(), ImageWriterLibrary::png, bitmap, path))
            state.SkipWithError("writing failed");
    state.counters["file_bytes"] = static_cast<double>(std::filesystem::file_size(path));
    std::filesystem::remove(path);
}
BENCHMARK(BM_WritePng)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("LP_NUM_THREADS", "2", 0);
    AttachBenchLibraries();
    AttachRendererDLL();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
