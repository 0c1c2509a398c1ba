// The XYZ and MOL2 readers over the shared test files of each format, tiled to
// 10^4 and 10^5 molecules (blank lines dropped), read from memory with bonds,
// the clean-up of flat molecules to 3-D off. Time and heap per atom should stay
// flat from 10^4 to 10^5; the target is at most a third of Open Babel's
// pybel.readfile on the same 10^4 file (ZYL_TESTDATA_DIR, set when configuring).

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportTripos.h"
#include "import/formats/ImportXYZ.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include "HeapCounter.h"
#include "SteadyHeap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// The molecules of every file of a test folder, in name order, without blank
// lines: an XYZ block is its count line, its comment and its atoms; a MOL2
// molecule runs from its MOLECULE record to the next.
std::vector<std::string> MoleculeTexts(const std::string& folder, bool xyz)
{
    std::vector<std::filesystem::path> paths;
    for (const auto& entry : std::filesystem::directory_iterator(std::string(ZYL_TESTDATA_DIR) + "/" + folder))
        paths.push_back(entry.path());
    std::sort(paths.begin(), paths.end());
    std::vector<std::string> molecules;
    for (const auto& path : paths) {
        std::ifstream in(path);
        std::vector<std::string> lines;
        for (std::string line; std::getline(in, line);) {
            if (line.find_first_not_of(" \t\r") != std::string::npos)
                lines.push_back(line + "\n");
        }
        for (size_t i = 0; i < lines.size();) {
            std::string text;
            if (xyz) {
                const size_t end = std::min(lines.size(), i + 2 + std::stoul(lines[i]));
                for (; i < end; ++i)
                    text += lines[i];
            } else {
                if (lines[i].rfind("@<TRIPOS>MOLECULE", 0) != 0) {
                    ++i;
                    continue;
                }
                do
                    text += lines[i++];
                while (i < lines.size() && lines[i].rfind("@<TRIPOS>MOLECULE", 0) != 0);
            }
            molecules.push_back(text);
        }
    }
    return molecules;
}

std::string Tiled(const std::vector<std::string>& molecules, int count)
{
    std::string text;
    for (int i = 0; i < count; ++i)
        text += molecules[static_cast<size_t>(i) % molecules.size()];
    return text;
}

template <typename Handler>
void Read(benchmark::State& state, const std::string& folder, bool xyz)
{
    const bool convert = Importer::GetConvert2DMoleculesTo3D();
    Importer::SetConvert2DMoleculesTo3D(false);
    const std::string text = Tiled(MoleculeTexts(folder, xyz), static_cast<int>(state.range(0)));
    Handler handler;
    int atoms = 0;
    size_t heap = 0;
    for (auto _ : state) {
        auto root = std::make_unique<TreeRoot>();
        CMemFile file(text.data(), text.size());
        CArchive ar(&file, CArchive::load);
        const size_t before = HeapCounter::heapBytes;
        if (!handler.Import(ar, root.get()))
            state.SkipWithError(handler.GetErrorMessage().c_str());
        heap = HeapCounter::heapBytes - before;
        atoms = root->GetNumDescendents(Atom3d::classType);
        state.PauseTiming();
        root.reset();
        state.ResumeTiming();
    }
    Importer::SetConvert2DMoleculesTo3D(convert);
    state.counters["atoms"] = atoms;
    state.counters["heap bytes/atom"] = static_cast<double>(heap) / std::max(atoms, 1);
    state.counters["time/atom"] =
        benchmark::Counter(static_cast<double>(atoms), benchmark::Counter::kIsIterationInvariantRate |
                                                           benchmark::Counter::kInvert);
}

void BM_ReadXyz(benchmark::State& state)
{
    Read<ImportXYZ>(state, "xyz", true);
}

void BM_ReadMol2(benchmark::State& state)
{
    Read<ImportTripos>(state, "mol2", false);
}

} // namespace

BENCHMARK(BM_ReadXyz)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadMol2)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
