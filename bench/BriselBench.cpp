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
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportBrisel.h"
#include "import/formats/ImportPDB.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include "HeapCounter.h"
#include "ReaderStages.h"
#include "SteadyHeap.h"

#include <benchmark/benchmark.h>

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

std::string QrfFile()
{
    return FileText(std::string(ZYL_SOURCE_DIR) + "/bench/data/1aon-98.qrf");
}

// The reader with its array stage open.
class TimedBrisel : public ReaderStages::Timed<ImportBrisel> {
public:
    using ImportBrisel::Arrays;
    bool ReadArraysOnly(CArchive& ar, Arrays& arrays) { return ReadArrays(ar, arrays); }
};

using ReaderStages::Read;

void BM_ReadQrf(benchmark::State& state)
{
    ReaderStages::ReadWhole<TimedBrisel>(state, QrfFile(), "bench/data/1aon-98.qrf not found");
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
    ReaderStages::TimeResidueBonding(state, *root);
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
