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
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportPDB.h"
#include "import/formats/ImportQRT.h"
#include "platform/CArchive.h"

#include "HeapCounter.h"
#include "ReaderStages.h"
#include "SteadyHeap.h"

#include <benchmark/benchmark.h>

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

void BM_ReadQrt(benchmark::State& state)
{
    ReaderStages::ReadWhole<ReaderStages::Timed<ImportQRT>>(
        state, FileText(QrtPath()), "input not found: run bench/qrt_1aon.py, set ZYL_TESTDATA_DIR");
}

void BM_ReadPdb(benchmark::State& state)
{
    ReaderStages::ReadWhole<ReaderStages::Timed<ImportPDB>>(
        state, FileText(std::string(ZYL_TESTDATA_DIR) + "/pdb/1aon.pdb"), "1aon.pdb not found: set ZYL_TESTDATA_DIR");
}

} // namespace

BENCHMARK(BM_ReadQrt)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReadPdb)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
