// The native document file of 1aon.pdb (58,870 atoms), read once untimed into a
// document: saving it as a compound file (ExportStream and the root's commit)
// and opening it (ImportStream) against the flat stream written to and read
// from a file; the content test and the short-file test on the PDB file itself
// (5 MB without a document header, scanned to its end). Counters: the file's
// bytes, and the heap a save leaves behind (mallinfo2, which sees libgsf's
// glib allocations too).
// Peer: bench/native_document_peers.py (a PyMOL session of the same file).

#include "bench/SteadyHeap.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportPDB.h"
#include "import/formats/ImportQRV.h"
#include "platform/CArchive.h"
#include "platform/CFile.h"
#include "platform/storage/IStorage.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <malloc.h>
#include <memory>
#include <string>

using namespace Orlun_MolecularDataModel;

namespace {

const std::string pdbPath = ZYL_TESTDATA_DIR "/pdb/1aon.pdb";

std::string TempPath(const char* name)
{
    return (std::filesystem::temp_directory_path() / name).string();
}

ChemDoc& Document()
{
    static std::unique_ptr<ChemDoc> doc = [] {
        auto read = std::make_unique<ChemDoc>();
        CFile file(pdbPath, CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        ImportPDB handler;
        if (!handler.Import(ar, read->GetTreeRoot()))
            std::fprintf(stderr, "cannot read %s\n", pdbPath.c_str());
        return read;
    }();
    return *doc;
}

size_t HeapInUse()
{
    return mallinfo2().uordblks + mallinfo2().hblkhd;
}

bool SaveNative(ChemDoc& doc, const std::string& path)
{
    IStorage* root = StgCreateDocfile(path, STGM_CREATE | STGM_READWRITE | STGM_SHARE_EXCLUSIVE);
    const bool saved = root != nullptr && ImportQRV::ExportStream(root, doc) && root->Commit();
    if (root != nullptr)
        root->Release();
    return saved;
}

void SaveFlat(ChemDoc& doc, const std::string& path)
{
    CFile file(path, CFile::modeCreate | CFile::modeWrite);
    CArchive ar(&file, CArchive::store);
    ImportQRV().ExportChemDoc(ar, doc);
    ar.Close();
}

void BM_SaveNative(benchmark::State& state)
{
    ChemDoc& doc = Document();
    const std::string path = TempPath("bench-1aon.qrv");
    size_t extra = 0;
    for (auto _ : state) {
        const size_t before = HeapInUse();
        if (!SaveNative(doc, path))
            state.SkipWithError("save failed");
        extra = HeapInUse() > before ? HeapInUse() - before : 0;
    }
    state.counters["file bytes"] = static_cast<double>(std::filesystem::file_size(path));
    state.counters["heap left"] = static_cast<double>(extra);
}

void BM_SaveFlat(benchmark::State& state)
{
    ChemDoc& doc = Document();
    const std::string path = TempPath("bench-1aon.qrl");
    for (auto _ : state)
        SaveFlat(doc, path);
    state.counters["file bytes"] = static_cast<double>(std::filesystem::file_size(path));
}

// Each open into a new document, freed untimed.
template <typename Open>
void OpenLoop(benchmark::State& state, const Open& open)
{
    for (auto _ : state) {
        auto doc = std::make_unique<ChemDoc>();
        if (!open(*doc))
            state.SkipWithError("open failed");
        state.PauseTiming();
        doc.reset();
        state.ResumeTiming();
    }
}

void BM_OpenNative(benchmark::State& state)
{
    const std::string path = TempPath("bench-1aon.qrv");
    SaveNative(Document(), path);
    OpenLoop(state, [&](ChemDoc& doc) { return ImportQRV::ImportStream(path, doc); });
}

void BM_OpenFlat(benchmark::State& state)
{
    const std::string path = TempPath("bench-1aon.qrl");
    SaveFlat(Document(), path);
    OpenLoop(state, [&](ChemDoc& doc) {
        CFile file(path, CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        return ImportQRV().ImportChemDoc(ar, doc);
    });
}

void BM_TestHeaderless(benchmark::State& state)
{
    ImportQRV handler;
    for (auto _ : state) {
        CFile file(pdbPath, CFile::modeRead);
        CArchive ar(&file, CArchive::load);
        benchmark::DoNotOptimize(handler.Test(ar));
    }
}

void BM_IsShortFile(benchmark::State& state)
{
    for (auto _ : state)
        benchmark::DoNotOptimize(ImportQRV::IsShortFile(pdbPath));
}

BENCHMARK(BM_SaveNative)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SaveFlat)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenNative)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_OpenFlat)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_TestHeaderless)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_IsShortFile)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

BENCHMARK_MAIN();
