// The grid reader over HKUST1_nitrogen_network.grd (79,507 values, target
// 5 ms; numpy.loadtxt takes 11-20 ms here) and over a generated grid of 200^3
// intervals (target 0.5 s), read from memory into a fresh tree. The heap
// counter reports the bytes the tree keeps per value read.

#include "datamodel/graphics/IsosurfaceObject.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportGRD.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include "HeapCounter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

using namespace Orlun_MolecularDataModel;

namespace {

// Reads the whole file in binary into a string, so the reader later parses it from memory; a file
// that fails to open gives an empty text.
std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Writes a header, then one value per line. For 200 intervals that is 201³ = 8,120,601 values
// cycling through 0.00 to 9.76 in steps of 0.01.
std::string GeneratedGrid(int intervals)
{
    std::string text = "generated\n(1p,e12.5)\n 50.0 50.0 50.0 90.0 90.0 90.0\n";
    text += " " + std::to_string(intervals) + " " + std::to_string(intervals) + " " + std::to_string(intervals) + "\n";
    text += " 1 0 " + std::to_string(intervals) + " 0 " + std::to_string(intervals) + " 0 " + std::to_string(intervals) + "\n";
    const long points = static_cast<long>(intervals + 1) * (intervals + 1) * (intervals + 1);
    char value[32];
    for (long i = 0; i < points; ++i) {
        std::snprintf(value, sizeof value, " %.5E\n", static_cast<double>(i % 977) * 0.01);
        text += value;
    }
    return text;
}

// Counts the values in the first child's volume; with no child, for example after a failed read,
// it gives 1 so the division below stays finite.
size_t ValueCount(const TreeRoot& root)
{
    const auto* surface = static_cast<const IsosurfaceObject*>(root.GetChild(0));
    return surface != nullptr ? surface->GetVolume().GetComponent(0).size() : 1;
}

// The reader is reused, while each iteration reads into a new tree. The memory file is made and
// freed with timing paused, so only the import and the tree's destruction are timed. Freeing the
// file before the count leaves only what the tree keeps.
void ReadGrid(benchmark::State& state, const std::string& text)
{
    ImportGRD reader;
    for (auto _ : state) {
        // The file's copy of the text is made outside the timing.
        TreeRoot root;
        const size_t before = HeapCounter::heapBytes;
        state.PauseTiming();
        auto file = std::make_unique<CMemFile>(text.data(), text.size());
        state.ResumeTiming();
        {
            CArchive ar(file.get(), CArchive::load);
            if (!reader.Import(ar, &root))
                state.SkipWithError(reader.GetErrorMessage().c_str());
        }
        state.PauseTiming();
        file.reset();
        state.ResumeTiming();
        // Overwritten on every iteration, so the value reported is the last iteration's.
        state.counters["kept_bytes_per_value"] = static_cast<double>(HeapCounter::heapBytes - before) /
                                                 static_cast<double>(ValueCount(root));
        benchmark::DoNotOptimize(root);
    }
}

void BM_ReadHKUST1(benchmark::State& state)
{
    static const std::string text = FileText(std::string(ZYL_SOURCE_DIR) + "/import/tests/data/grid/HKUST1_nitrogen_network.grd");
    ReadGrid(state, text);
}
BENCHMARK(BM_ReadHKUST1)->Unit(benchmark::kMillisecond);

void BM_ReadGrid200(benchmark::State& state)
{
    static const std::string text = GeneratedGrid(200);
    ReadGrid(state, text);
}
// Fixed at three iterations, since each one reads over eight million values.
BENCHMARK(BM_ReadGrid200)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
