// The "save" command on GroEL-GroES (1aon, 58,870 atoms) as PDB. Target:
// within 5% of the bare writer, the same export into a plain stdio file at
// the same place, overwritten; the command adds the file beside the old one,
// its flush to disk and the rename over the old one. The new file's disk
// writes start as it is written, so the flush waits for its last piece only;
// the old file is freed on a thread of its own. Saved to a new name, the
// command has no old file to keep and skips the flush.

#include "GroelDocument.h"

#include "app/shell/CmdExportMolecule.h"
#include "app/shell/RegisterFileFormats.h"
#include "import/formats/Importer.h"
#include "platform/CStdioFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace Orlun_MolecularDataModel;

namespace {

struct SaveSetup {
    SaveSetup() : doc(GroelDocument::Read())
    {
        RegisterFileFormats(io);
        std::string pattern = (std::filesystem::temp_directory_path() / "zyl-save-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        folder = pattern;
    }
    ~SaveSetup() { std::filesystem::remove_all(folder); }

    std::unique_ptr<ChemDoc> doc;
    MoleculeIO io;
    std::filesystem::path folder;
};

SaveSetup& Setup()
{
    static SaveSetup setup;
    return setup;
}

void BM_BareWriter(benchmark::State& state)
{
    SaveSetup& setup = Setup();
    const std::string path = (setup.folder / "bare.pdb").string();
    for (auto _ : state) {
        CStdioFile file(path, CFile::modeCreate | CFile::modeWrite);
        CArchive ar(&file, CArchive::store, 4096);
        if (!setup.io.ExportMol(*setup.doc, ar, "pdb"))
            std::abort();
        ar.Close();
        file.Close();
    }
}
BENCHMARK(BM_BareWriter)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_SaveCommand(benchmark::State& state)
{
    SaveSetup& setup = Setup();
    const std::string path = (setup.folder / "saved.pdb").string();
    CmdExportMolecule save(setup.io, path, "pdb", 1, 1);
    for (auto _ : state)
        if (!save.Do(setup.doc.get()))
            std::abort();
}
BENCHMARK(BM_SaveCommand)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Save As to a new name: no old file to keep, so no flush to disk.
void BM_SaveCommandNewFile(benchmark::State& state)
{
    SaveSetup& setup = Setup();
    const std::string path = (setup.folder / "new.pdb").string();
    CmdExportMolecule save(setup.io, path, "pdb", 1, 1);
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::remove(path);
        state.ResumeTiming();
        if (!save.Do(setup.doc.get()))
            std::abort();
    }
}
BENCHMARK(BM_SaveCommandNewFile)->Unit(benchmark::kMillisecond)->MinTime(2.0);

} // namespace

BENCHMARK_MAIN();
