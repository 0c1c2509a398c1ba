// The import, copy and paste, fit and tiling commands on real files.
// GroEL-GroES (1aon.pdb, 58,870 atoms): the import command (read, default
// styles, fit) under 0.15 s and within 1.3 times the bare read through the
// same registry; copying the whole document under 0.1 s, one ADP under 10 ms;
// pasting the whole copy under 0.15 s; fitting the view under 5 ms. Tiling
// egfr.sdf repeated to 10,000 molecules under 50 ms; the layout of 10^6
// molecules under 1 ms.

#include "SteadyHeap.h"

#include "commands/CmdCopy.h"
#include "commands/CmdFitView.h"
#include "commands/CmdImport.h"
#include "commands/CmdPaste.h"
#include "commands/CmdTileMolecules.h"
#include "datamodel/molecule/Molecule.h"
#include "datamodel/molecule/Residue.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/ImportMOL.h"
#include "import/formats/ImportPDB.h"
#include "import/formats/ImportQRV.h"
#include "import/formats/MoleculeIO.h"
#include "platform/CArchive.h"
#include "platform/CFile.h"
#include "platform/CMemFile.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// The same file is read by the bare read and by the import command, so the ratio between the two
// compares like with like.
const char* const groelPath = ZYL_SOURCE_DIR "/datamodel/tests/data/pdb/1aon.pdb";

// Built once, on the first call, with the QRV, PDB and MOL importers; benchmarks that call
// ImportMol work on their own copy of it.
const MoleculeIO& Registry()
{
    static const MoleculeIO registry = [] {
        MoleculeIO io;
        io.RegisterImporter(new ImportQRV);
        io.RegisterImporter(new ImportPDB);
        io.RegisterImporter(new ImportMOL);
        return io;
    }();
    return registry;
}

// Imported once and shared by the copy, paste and fit benchmarks; a failed import aborts, as every
// benchmark using it would measure an empty document.
ChemDoc& Groel()
{
    static const std::unique_ptr<ChemDoc> doc = [] {
        auto groel = std::make_unique<ChemDoc>();
        CmdImport load(Registry(), groelPath, CmdImport::loadMolecule);
        if (!load.Do(groel.get()))
            std::abort();
        return groel;
    }();
    return *doc;
}

// The archive lives in its own scope and is destroyed before Detach takes the buffer, so the bytes
// returned are what the copy wrote through it.
std::vector<uint8_t> CopyBytes(ChemDoc& doc)
{
    // The clipboard's buffer grows by a megabyte at a time.
    CMemFile file(1u << 20);
    {
        CArchive ar(&file, CArchive::store);
        CmdCopy copy(&ar);
        copy.Do(&doc);
    }
    return file.Detach();
}

// The baseline for the import command's 1.3 times target: each turn reads into a new, empty
// document, and that document's destruction at the end of the loop body is timed as well.
void BM_ReadPdbThroughRegistry(benchmark::State& state)
{
    MoleculeIO io = Registry();
    for (auto _ : state) {
        ChemDoc doc;
        CFile file(groelPath, CFile::modeRead);
        benchmark::DoNotOptimize(io.ImportMol(doc, file));
    }
}
BENCHMARK(BM_ReadPdbThroughRegistry)->Unit(benchmark::kMillisecond);

// Timed like the bare read, a new document each turn, so the two differ only by what the command
// adds to the read.
void BM_ImportCommand(benchmark::State& state)
{
    for (auto _ : state) {
        ChemDoc doc;
        CmdImport load(Registry(), groelPath, CmdImport::loadMolecule);
        benchmark::DoNotOptimize(load.Do(&doc));
    }
}
BENCHMARK(BM_ImportCommand)->Unit(benchmark::kMillisecond);

// The shared document's selection is cleared first, so a selection left by another benchmark does
// not change what is copied.
void BM_CopyAll(benchmark::State& state)
{
    ChemDoc& doc = Groel();
    doc.GetTreeRoot()->UnSelect(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(CopyBytes(doc));
}
BENCHMARK(BM_CopyAll)->Unit(benchmark::kMillisecond);

void BM_CopyOneLigand(benchmark::State& state)
{
    ChemDoc& doc = Groel();
    doc.GetTreeRoot()->UnSelect(true);
    DescendentIterator walk(doc.GetTreeRoot(), Residue::classType, false);
    Object* ligand = nullptr;
    while (Object* residue = walk.GetNext())
        if (residue->GetLabel().rfind("ADP", 0) == 0) {
            ligand = residue;
            break;
        }
    if (ligand == nullptr) {
        state.SkipWithError("no ADP residue");
        return;
    }
    // Only the ligand is selected during the timed copies, and the selection is cleared afterwards
    // for the benchmarks that follow.
    ligand->Select(true);
    for (auto _ : state)
        benchmark::DoNotOptimize(CopyBytes(doc));
    doc.GetTreeRoot()->UnSelect(true);
}
BENCHMARK(BM_CopyOneLigand)->Unit(benchmark::kMillisecond);

void BM_PasteAll(benchmark::State& state)
{
    ChemDoc& doc = Groel();
    doc.GetTreeRoot()->UnSelect(true);
    // Copied once, untimed; each turn pastes the same bytes from their start into a new, empty
    // document.
    const std::vector<uint8_t> bytes = CopyBytes(doc);
    for (auto _ : state) {
        ChemDoc target;
        CMemFile file(bytes.data(), bytes.size());
        CArchive ar(&file, CArchive::load);
        CmdPaste paste(&ar);
        benchmark::DoNotOptimize(paste.Do(&target));
    }
}
BENCHMARK(BM_PasteAll)->Unit(benchmark::kMillisecond);

void BM_FitView(benchmark::State& state)
{
    ChemDoc& doc = Groel();
    doc.GetTreeRoot()->UnSelect(true);
    CmdFitView fit;
    for (auto _ : state)
        benchmark::DoNotOptimize(fit.Do(&doc));
}
BENCHMARK(BM_FitView)->Unit(benchmark::kMillisecond);

// egfr.sdf (365 molecules) read again and again into one document.
void BM_TileTenThousandMolecules(benchmark::State& state)
{
    ChemDoc doc;
    MoleculeIO io = Registry();
    while (doc.GetTreeRoot()->GetNumChildren() < 10000) {
        CFile file(ZYL_SOURCE_DIR "/import/tests/data/mdl/egfr.sdf", CFile::modeRead);
        if (!io.ImportMol(doc, file))
            std::abort();
    }
    // The loop ends only because deleting a child lowers the root's child count.
    while (doc.GetTreeRoot()->GetNumChildren() > 10000)
        delete doc.GetTreeRoot()->GetChild(doc.GetTreeRoot()->GetNumChildren() - 1);
    CmdTileMolecules tile;
    // The same document is tiled on every turn, so every turn after the first tiles molecules
    // already tiled.
    for (auto _ : state)
        benchmark::DoNotOptimize(tile.Do(&doc));
    state.counters["molecules"] = static_cast<double>(doc.GetTreeRoot()->GetNumChildren());
}
BENCHMARK(BM_TileTenThousandMolecules)->Unit(benchmark::kMillisecond);

void BM_LayoutOfAMillion(benchmark::State& state)
{
    // Layout only computes columns and rows from a count, with no document; their sum goes to
    // DoNotOptimize so that the call is kept.
    CmdTileMolecules tile;
    for (auto _ : state) {
        int columns = 0;
        int rows = 0;
        tile.Layout(1000000, columns, rows);
        benchmark::DoNotOptimize(columns + rows);
    }
}
BENCHMARK(BM_LayoutOfAMillion)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
