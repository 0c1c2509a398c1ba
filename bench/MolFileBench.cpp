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
//
// The same records with queries (an atom list, a query bond and a point
// offset in each): time per atom within 10% of the plain records; RDKit's
// SDMolSupplier on that file (bench/mol_query_peers.py) at most as fast.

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

// A record given an atom list on atom 1, a query bond (single or aromatic) for
// its first bond and a point offset from atom 1 to atom 2; records with fewer
// than two atoms or no bond stay as they are.
std::string WithQueries(const std::string& record)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = record.find('\n'); end != std::string::npos; end = record.find('\n', start)) {
        lines.push_back(record.substr(start, end - start));
        start = end + 1;
    }
    if (lines.size() < 4 || lines[3].size() < 9)
        return record;
    const int atoms = std::stoi(lines[3].substr(0, 3));
    const int bonds = std::stoi(lines[3].substr(3, 3));
    const size_t firstBond = 4 + static_cast<size_t>(atoms);
    const size_t afterBonds = firstBond + static_cast<size_t>(bonds);
    if (atoms < 2 || bonds < 1 || lines.size() <= afterBonds || lines[firstBond].size() < 9)
        return record;
    lines[3].replace(6, 3, "  1");
    lines[firstBond].replace(6, 3, "  6");
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(afterBonds), "  1 F    3   6   7   8");
    for (size_t i = afterBonds; i < lines.size(); ++i) {
        if (lines[i] == "M  END") {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(i),
                         {"M  $3D  1", "M  $3D -1  2 offset", "M  $3D  1  2    0.5000"});
            break;
        }
    }
    std::string text;
    for (const std::string& line : lines)
        text += line + "\n";
    return text;
}

enum class Queries { without, with };

// The path of a file of count records, the files' records repeated in turn,
// each given queries where asked; written when it is not there yet.
std::string TiledFile(int count, Queries queries = Queries::without)
{
    const std::string name = queries == Queries::with ? "mol-bench-queries-" : "mol-bench-";
    const std::filesystem::path path = std::filesystem::temp_directory_path() / (name + std::to_string(count) + ".sdf");
    if (!std::filesystem::exists(path)) {
        const std::vector<std::string> records = Records();
        std::ofstream out(path, std::ios::binary);
        for (int i = 0; i < count; ++i) {
            const std::string& record = records[static_cast<size_t>(i) % records.size()];
            out << (queries == Queries::with ? WithQueries(record) : record);
        }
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

// Reads the file into a new tree each run, the tree counted and taken away
// untimed; false, the benchmark skipped, where the file cannot be read.
bool TimeReads(benchmark::State& state, const std::string& path, size_t& heapBytes, int& atoms)
{
    for (auto _ : state) {
        auto root = std::make_unique<TreeRoot>();
        if (!ReadFile(path, *root, heapBytes)) {
            state.SkipWithError(("cannot read " + path).c_str());
            return false;
        }
        state.PauseTiming();
        atoms = root->GetNumDescendents(Atom::classType);
        root.reset();
        state.ResumeTiming();
    }
    return true;
}

void BM_ReadTiledRecords(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string path = TiledFile(count);
    Importer::SetConvert2DMoleculesTo3D(false);
    size_t heapBytes = 0;
    int atoms = 0;
    if (!TimeReads(state, path, heapBytes, atoms))
        return;
    state.SetItemsProcessed(state.iterations() * count);
    state.counters["atoms"] = atoms;
    state.counters["us/record"] = benchmark::Counter(
        static_cast<double>(count) * 1e-6, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["heap bytes/atom"] = static_cast<double>(heapBytes) / atoms;
}
BENCHMARK(BM_ReadTiledRecords)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ReadTiledQueryRecords(benchmark::State& state)
{
    const int count = static_cast<int>(state.range(0));
    const std::string path = TiledFile(count, Queries::with);
    Importer::SetConvert2DMoleculesTo3D(false);
    size_t heapBytes = 0;
    int atoms = 0;
    if (!TimeReads(state, path, heapBytes, atoms))
        return;
    state.counters["atoms"] = atoms;
    state.counters["ns/atom"] = benchmark::Counter(static_cast<double>(atoms) * 1e-9,
                                                   benchmark::Counter::kIsIterationInvariantRate |
                                                       benchmark::Counter::kInvert);
}
BENCHMARK(BM_ReadTiledQueryRecords)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1);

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
