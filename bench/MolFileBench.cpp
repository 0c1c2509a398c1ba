// The MOL and SD handler at scale: the V2000 SD files of the shared test files
// (ZYL_TESTDATA_DIR/sdf, every one but v3000.sdf, 1,630 records) tiled to 10^4
// and 10^5 records (10^5: 2.04 x 10^6 atoms, 177 MB), read from a file on disk
// (page cache) with the clean-up of flat molecules to 3-D off, and written
// back.
//
// Targets: reading no slower than RDKit's SDMolSupplier(F, removeHs=False) and
// within a third of Open Babel's pybel.readfile("sdf", F) on the same file
// (bench/mol_file_peers.py times both), time per record flat from 10^4 to
// 10^5; at most 450 heap bytes per atom held, everything the read built
// included; writing linear.

#include "HeapCounter.h"
#include "SteadyHeap.h"

#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportMOL.h"
#include "platform/CArchive.h"
#include "platform/CFile.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

const char* const sdFiles[] = {"01W_ideal.sdf", "CID_6830.sdf",       "NCI_aids_few.sdf", "cdk2.sdf",
                               "egfr.sdf",      "long_animation.sdf", "pubchem.200.sdf"};

// The records of the files in turn, each with its "$$$$" line.
std::vector<std::string> Records()
{
    std::vector<std::string> records;
    for (const char* name : sdFiles) {
        std::ifstream in(std::string(ZYL_TESTDATA_DIR "/sdf/") + name, std::ios::binary);
        std::string record;
        for (std::string line; std::getline(in, line);) {
            record += line + "\n";
            if (line == "$$$$") {
                records.push_back(std::move(record));
                record.clear();
            }
        }
    }
    return records;
}

// The path of a file of count records, the files' records repeated in turn;
// written when it is not there yet.
std::string TiledFile(int count)
{
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("mol-bench-" + std::to_string(count) + ".sdf");
    if (!std::filesystem::exists(path)) {
        const std::vector<std::string> records = Records();
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < count; ++i)
            out << records[static_cast<size_t>(i) % records.size()];
    }
    return path.string();
}

// Reads the file below root; the heap bytes it left and the atoms it built.
bool ReadFile(const std::string& path, TreeRoot& root, size_t& heapBytes)
{
    CFile file;
    if (!file.Open(path, CFile::modeRead))
        return false;
    const size_t before = HeapCounter::heapBytes;
    bool read = false;
    {
        CArchive ar(&file, CArchive::load);
        ImportMOL reader;
        read = reader.Import(ar, &root);
    }
    heapBytes = HeapCounter::heapBytes - before;
    return read;
}

void BM_ReadTiledRecords(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string path = TiledFile(count);
    Importer::SetConvert2DMoleculesTo3D(false);
    size_t heapBytes = 0;
    int atoms = 0;
    for (auto _ : state) {
        auto root = std::make_unique<TreeRoot>();
        if (!ReadFile(path, *root, heapBytes)) {
            state.SkipWithError(("cannot read " + path).c_str());
            return;
        }
        state.PauseTiming();
        atoms = root->GetNumDescendents(Atom::classType);
        root.reset();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["atoms"] = atoms;
    state.counters["us/record"] = benchmark::Counter(
        static_cast<double>(count) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["heap bytes/atom"] = static_cast<double>(heapBytes) / atoms;
}
BENCHMARK(BM_ReadTiledRecords)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_WriteTiledRecords(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    TreeRoot root;
    size_t heapBytes = 0;
    Importer::SetConvert2DMoleculesTo3D(false);
    if (!ReadFile(TiledFile(count), root, heapBytes)) {
        state.SkipWithError("cannot read the tiled file");
        return;
    }
    // Written to the null device: a 177 MB buffer in memory would add the first
    // touch of its fresh pages, which grows faster than the records.
    for (auto _ : state) {
        CFile file;
        if (!file.Open("/dev/null", CFile::modeCreate | CFile::modeWrite)) {
            state.SkipWithError("cannot open /dev/null");
            return;
        }
        CArchive ar(&file, CArchive::store);
        ImportMOL writer;
        writer.Export(ar, &root);
    }
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["us/record"] = benchmark::Counter(
        static_cast<double>(count) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_WriteTiledRecords)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
