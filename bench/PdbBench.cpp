// The PDB reader and writer on the shared 1aon.pdb (GroEL-GroES, 58,870 atoms,
// ZYL_TESTDATA_DIR set when configuring), read from memory into a tree with
// bonds, residues, chains and secondary structure. Targets: reading in at most
// 0.1 s and 400 heap bytes per atom held; writing as fast as reading.
// Besides the whole read, the pass after reading (rings and charges of every
// molecule) is timed and weighed on its own, and the residue bonding on its
// own, so that the records with chains and secondary structure show as the
// difference.

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/objects/TreeRoot.h"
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

std::string FileText(const char* name)
{
    std::ifstream in(std::string(ZYL_TESTDATA_DIR) + "/pdb/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The reader, with the time and heap of its pass after reading kept apart.
using ReaderStages::Read;

void BM_ReadPdb(benchmark::State& state)
{
    ReaderStages::ReadWhole<ReaderStages::Timed<ImportPDB>>(state, FileText("1aon.pdb"),
                                                            "1aon.pdb not found: set ZYL_TESTDATA_DIR");
}

void BM_BondPdbResidues(benchmark::State& state)
{
    ImportPDB handler;
    const std::unique_ptr<TreeRoot> root = Read(handler, FileText("1aon.pdb"));
    ReaderStages::TimeResidueBonding(state, *root);
}

void BM_WritePdb(benchmark::State& state)
{
    ImportPDB handler;
    const std::unique_ptr<TreeRoot> root = Read(handler, FileText("1aon.pdb"));
    size_t bytes = 0;
    for (auto _ : state) {
        CMemFile file;
        {
            CArchive ar(&file, CArchive::store);
            handler.Export(ar, root.get());
        }
        bytes = file.GetLength();
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}

} // namespace

BENCHMARK(BM_ReadPdb)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_BondPdbResidues)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_WritePdb)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
