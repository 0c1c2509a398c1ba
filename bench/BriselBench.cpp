// The Brisel reader on 1aon (GroEL-GroES, 58,870 atoms) as a version-98 file,
// bench/data/1aon-98.qrf (written by import/tests/data/brisel/make_brisel.py),
// read from memory into a tree with chains, residues and residue bonds; in the
// same run our PDB reader on the shared 1aon.pdb (ZYL_TESTDATA_DIR). Targets:
// the whole read in at most 0.06 s and 400 heap bytes per atom held; the array
// stage at least twice as fast as gemmi's whole read of 1aon.pdb, which
// bench/brisel_peers.py times.
// Stages: the arrays alone (records 1 to 21), the residue bonding alone, and
// within the whole read the pass after reading (rings and charges of the
// molecule), timed on its own.

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/Chain.h"
#include "datamodel/molecule/Residue.h"
#include "datamodel/molecule/ResiduePool.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportBrisel.h"
#include "import/formats/ImportPDB.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include "HeapCounter.h"
#include "ResidueBondingStage.h"
#include "SteadyHeap.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

std::string FileText(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string QrfFile()
{
    return FileText(std::string(ZYL_SOURCE_DIR) + "/bench/data/1aon-98.qrf");
}

// The reader with its stages open: the arrays alone, and the pass after
// reading timed within the whole read.
class TimedBrisel : public ImportBrisel {
public:
    using ImportBrisel::Arrays;
    bool ReadArraysOnly(CArchive& ar, Arrays& arrays) { return ReadArrays(ar, arrays); }
    void PostProcess(Object* parent) override
    {
        const auto start = std::chrono::steady_clock::now();
        ImportBrisel::PostProcess(parent);
        postSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    double postSeconds = 0.0;
};

template <typename Handler>
std::unique_ptr<TreeRoot> Read(Handler& handler, const std::string& bytes)
{
    auto root = std::make_unique<TreeRoot>();
    CMemFile file(bytes.data(), bytes.size());
    CArchive ar(&file, CArchive::load);
    if (!handler.Import(ar, root.get()))
        root.reset();
    return root;
}

void BM_ReadQrf(benchmark::State& state)
{
    const std::string bytes = QrfFile();
    TimedBrisel handler;
    int atoms = 0;
    int bonds = 0;
    int residues = 0;
    int chains = 0;
    size_t heap = 0;
    double postSeconds = 0.0;
    for (auto _ : state) {
        const size_t before = HeapCounter::heapBytes;
        std::unique_ptr<TreeRoot> root = Read(handler, bytes);
        heap = HeapCounter::heapBytes - before;
        state.PauseTiming();
        if (root == nullptr) {
            state.SkipWithError("1aon-98.qrf does not read");
            break;
        }
        postSeconds += handler.postSeconds;
        atoms = root->GetNumDescendents(Atom3d::classType);
        bonds = root->GetNumDescendents(Bond::classType);
        residues = root->GetNumDescendents(Residue::classType);
        chains = root->GetNumDescendents(Chain::classType);
        root.reset();
        state.ResumeTiming();
    }
    state.counters["atoms"] = atoms;
    state.counters["bonds"] = bonds;
    state.counters["residues"] = residues;
    state.counters["chains"] = chains;
    state.counters["heap bytes/atom"] = static_cast<double>(heap) / std::max(atoms, 1);
    state.counters["pass after reading s"] = postSeconds / static_cast<double>(std::max<int64_t>(state.iterations(), 1));
}

void BM_ReadQrfArrays(benchmark::State& state)
{
    const std::string bytes = QrfFile();
    TimedBrisel handler;
    int atoms = 0;
    for (auto _ : state) {
        CMemFile file(bytes.data(), bytes.size());
        CArchive ar(&file, CArchive::load);
        TimedBrisel::Arrays arrays;
        if (!handler.ReadArraysOnly(ar, arrays)) {
            state.SkipWithError("1aon-98.qrf does not read");
            break;
        }
        atoms = arrays.atomCount;
        benchmark::DoNotOptimize(arrays);
    }
    state.counters["atoms"] = atoms;
}

void BM_BondQrfResidues(benchmark::State& state)
{
    ImportBrisel handler;
    const std::unique_ptr<TreeRoot> root = Read(handler, QrfFile());
    if (root == nullptr) {
        state.SkipWithError("1aon-98.qrf does not read");
        return;
    }
    TimeResidueBonding(state, *root);
}

void BM_ReadPdb(benchmark::State& state)
{
    const std::string text = FileText(std::string(ZYL_TESTDATA_DIR) + "/pdb/1aon.pdb");
    ImportPDB handler;
    int atoms = 0;
    for (auto _ : state) {
        std::unique_ptr<TreeRoot> root = Read(handler, text);
        state.PauseTiming();
        if (root == nullptr) {
            state.SkipWithError("1aon.pdb not found: set ZYL_TESTDATA_DIR");
            break;
        }
        atoms = root->GetNumDescendents(Atom3d::classType);
        root.reset();
        state.ResumeTiming();
    }
    state.counters["atoms"] = atoms;
}

} // namespace

BENCHMARK(BM_ReadQrf)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadQrfArrays)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BondQrfResidues)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadPdb)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
