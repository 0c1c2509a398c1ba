// The data-model text reader on 1aon.pdb (GroEL-GroES, 58,870 atoms) written
// as a qrt file by bench/qrt_1aon.py (a sequence per chain, a subunit per
// residue, 59,296 bonds), read from memory with its chains, residues and
// bonds. The file is taken from ZYL_QRT_FILE, else /tmp/1aon.qrt.
// Targets: at most 0.15 s and 400 heap bytes per atom held. The pass after
// reading (rings and charges of the molecule) is timed on its own, so the
// reading itself shows as the difference. Beside it, our PDB reader on
// 1aon.pdb; gemmi's read_structure on the same file is timed by
// bench/qrt_peers.py.

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportPDB.h"
#include "import/formats/ImportQRT.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include "HeapCounter.h"
#include "SteadyHeap.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

using namespace Orlun_MolecularDataModel;

namespace {

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string QrtPath()
{
    const char* path = std::getenv("ZYL_QRT_FILE");
    return path != nullptr ? path : "/tmp/1aon.qrt";
}

// A reader with the time and heap of its pass after reading kept apart.
template <typename Reader>
class Timed : public Reader {
public:
    void PostProcess(Object* parent) override
    {
        const auto start = std::chrono::steady_clock::now();
        const size_t before = HeapCounter::heapBytes;
        Reader::PostProcess(parent);
        postSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        postHeap = static_cast<double>(HeapCounter::heapBytes) - static_cast<double>(before);
    }
    double postSeconds = 0.0;
    double postHeap = 0.0;
};

template <typename Reader>
void ReadWhole(benchmark::State& state, const std::string& text)
{
    Timed<Reader> handler;
    if (text.empty())
        state.SkipWithError("input not found: run bench/qrt_1aon.py, set ZYL_TESTDATA_DIR");
    int atoms = 0;
    int bonds = 0;
    size_t heap = 0;
    double postSeconds = 0.0;
    for (auto _ : state) {
        auto root = std::make_unique<TreeRoot>();
        const size_t before = HeapCounter::heapBytes;
        {
            CMemFile file(text.data(), text.size());
            CArchive ar(&file, CArchive::load);
            if (!handler.Import(ar, root.get()))
                state.SkipWithError(handler.GetErrorMessage().c_str());
        }
        heap = HeapCounter::heapBytes - before;
        postSeconds += handler.postSeconds;
        state.PauseTiming();
        atoms = root->GetNumDescendents(Atom3d::classType);
        bonds = root->GetNumDescendents(Bond::classType);
        root.reset();
        state.ResumeTiming();
    }
    state.counters["atoms"] = atoms;
    state.counters["bonds"] = bonds;
    state.counters["heap bytes/atom"] = static_cast<double>(heap) / std::max(atoms, 1);
    state.counters["of which after reading"] = handler.postHeap / std::max(atoms, 1);
    state.counters["pass after reading s"] = postSeconds / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

void BM_ReadQrt(benchmark::State& state)
{
    ReadWhole<ImportQRT>(state, FileText(QrtPath()));
}

void BM_ReadPdb(benchmark::State& state)
{
    ReadWhole<ImportPDB>(state, FileText(std::string(ZYL_TESTDATA_DIR) + "/pdb/1aon.pdb"));
}

} // namespace

BENCHMARK(BM_ReadQrt)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadPdb)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
