// The PDB reader and writer on the shared 1aon.pdb (GroEL-GroES, 58,870 atoms,
// ZYL_TESTDATA_DIR set when configuring), read from memory into a tree with
// bonds, residues, chains and secondary structure. Targets: reading in at most
// 0.1 s and 400 heap bytes per atom held; writing as fast as reading.
// Besides the whole read, the pass after reading (rings and charges of every
// molecule) is timed and weighed on its own, and the residue bonding on its
// own, so that the records with chains and secondary structure show as the
// difference.

#include "datamodel/molecule/Atom3d.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/molecule/ResiduePool.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportPDB.h"
#include "platform/CArchive.h"
#include "platform/CMemFile.h"

#include "HeapCounter.h"
#include "ResidueBondingStage.h"
#include "SteadyHeap.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

std::string FileText(const char* name)
{
    std::ifstream in(std::string(ZYL_TESTDATA_DIR) + "/pdb/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The reader, with the time and heap of its pass after reading kept apart.
class TimedPDB : public ImportPDB {
public:
    void PostProcess(Object* parent) override
    {
        const auto start = std::chrono::steady_clock::now();
        const size_t before = HeapCounter::heapBytes;
        ImportPDB::PostProcess(parent);
        postSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        // Negative when the pass gives back more than it takes.
        postHeap = static_cast<double>(HeapCounter::heapBytes) - static_cast<double>(before);
    }
    double postSeconds = 0.0;
    double postHeap = 0.0;
};

std::unique_ptr<TreeRoot> Read(ImportPDB& handler, const std::string& text)
{
    auto root = std::make_unique<TreeRoot>();
    CMemFile file(text.data(), text.size());
    CArchive ar(&file, CArchive::load);
    handler.Import(ar, root.get());
    return root;
}

void BM_ReadPdb(benchmark::State& state)
{
    const std::string text = FileText("1aon.pdb");
    TimedPDB handler;
    if (text.empty())
        state.SkipWithError("1aon.pdb not found: set ZYL_TESTDATA_DIR");
    int atoms = 0;
    size_t heap = 0;
    double postSeconds = 0.0;
    for (auto _ : state) {
        const size_t before = HeapCounter::heapBytes;
        std::unique_ptr<TreeRoot> root = Read(handler, text);
        heap = HeapCounter::heapBytes - before;
        postSeconds += handler.postSeconds;
        state.PauseTiming();
        atoms = root->GetNumDescendents(Atom3d::classType);
        root.reset();
        state.ResumeTiming();
    }
    state.counters["atoms"] = atoms;
    state.counters["heap bytes/atom"] = static_cast<double>(heap) / std::max(atoms, 1);
    state.counters["of which after reading"] = handler.postHeap / std::max(atoms, 1);
    state.counters["pass after reading s"] = postSeconds / static_cast<double>(state.iterations());
}

void BM_BondPdbResidues(benchmark::State& state)
{
    ImportPDB handler;
    const std::unique_ptr<TreeRoot> root = Read(handler, FileText("1aon.pdb"));
    TimeResidueBonding(state, *root);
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
