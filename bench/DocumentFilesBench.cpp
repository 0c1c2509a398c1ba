// Document files and the clipboard on GroEL-GroES (1aon, 58,870 atoms).
// Targets: native Save <= 0.2 s, Open <= 0.3 s; Copy of all (the copy, the
// clipboard document, its unselection) <= 0.25 s with the formats rendered
// only when asked; Paste of the native data, and of the program's own copy,
// <= 0.2 s; the molfile data of a small molecule <= 5 ms.

#include "app/shell/CViewerDoc.h"
#include "app/shell/CViewerSrvrItem.h"
#include "app/shell/MessageBox.h"
#include "app/shell/RegisterFileFormats.h"
#include "commands/CmdSelect.h"
#include "datamodel/objects/ChemDoc.h"
#include "import/formats/Importer.h"

#include <benchmark/benchmark.h>

#include <QMimeData>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace Orlun_MolecularDataModel;

namespace {

const char* const groel = ZYL_SOURCE_DIR "/datamodel/tests/data/pdb/1aon.pdb";

// One shared fixture for every benchmark: it registers the formats, makes a private temporary
// folder, opens GroEL-GroES, selects everything and routes the document's clipboard into the
// clipboard member. Any copy therefore covers the whole structure.
struct Setup {
    Setup()
    {
        RegisterFileFormats(io);
        std::string pattern = (std::filesystem::temp_directory_path() / "zyl-docfiles-XXXXXX").string();
        // mkdtemp fills in the X's of the pattern in place, so folder takes the unique name it
        // made; without a folder nothing can be saved, hence the abort.
        if (::mkdtemp(pattern.data()) == nullptr)
            std::abort();
        folder = pattern;
        doc = std::make_unique<CViewerDoc>(io);
        if (!doc->OnOpenDocument(groel))
            std::abort();
        // With all selected, each OnEditCopy below copies every atom, not an empty selection.
        CmdSelectAll all;
        doc->ExecuteCommand(&all);
        // The setter takes ownership of each new QMimeData and frees the previous one, while the
        // getter hands out a non-owning pointer. Both capture this, so the Setup must outlive
        // every clipboard call.
        CViewerDoc::SetClipboard([this](QMimeData* data) { clipboard.reset(data); },
                                 [this] { return clipboard.get(); });
    }
    // Removes the folder and every file saved into it at program exit.
    ~Setup() { std::filesystem::remove_all(folder); }

    MoleculeIO io;
    std::filesystem::path folder;
    std::unique_ptr<CViewerDoc> doc;
    std::unique_ptr<QMimeData> clipboard;
};

Setup& TheSetup()
{
    // Built on first use only, so the file is read once, whichever benchmark runs first.
    static Setup setup;
    return setup;
}

void BM_NativeSave(benchmark::State& state)
{
    Setup& setup = TheSetup();
    // Each run overwrites the same file.
    const std::string path = (setup.folder / "groel.qrv").string();
    for (auto _ : state)
        if (!setup.doc->OnSaveDocument(path))
            std::abort();
}
BENCHMARK(BM_NativeSave)->Unit(benchmark::kMillisecond);

void BM_NativeOpen(benchmark::State& state)
{
    Setup& setup = TheSetup();
    const std::string path = (setup.folder / "open.qrv").string();
    // Saved once to its own file so that Open does not depend on whether BM_NativeSave ran first.
    if (!setup.doc->OnSaveDocument(path))
        std::abort();
    // The opened document's teardown is not part of Open.
    for (auto _ : state) {
        state.PauseTiming();
        // A fresh empty document is made outside the timing, so only reading the file is measured.
        auto opened = std::make_unique<CViewerDoc>(setup.io);
        state.ResumeTiming();
        if (!opened->OnOpenDocument(path))
            std::abort();
        state.PauseTiming();
        opened.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_NativeOpen)->Unit(benchmark::kMillisecond);

void BM_CopyAll(benchmark::State& state)
{
    Setup& setup = TheSetup();
    for (auto _ : state)
        setup.doc->OnEditCopy();
}
BENCHMARK(BM_CopyAll)->Unit(benchmark::kMillisecond);

void BM_PasteNative(benchmark::State& state)
{
    Setup& setup = TheSetup();
    // Relies on the copy landing in setup.clipboard through the hooks set in Setup.
    setup.doc->OnEditCopy();
    QMimeData data;
    // Only the native format is carried over, so the paste cannot pick any other format.
    data.setData(CViewerSrvrItem::nativeFormat, setup.clipboard->data(CViewerSrvrItem::nativeFormat));
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<CViewerDoc>(setup.io);
        state.ResumeTiming();
        if (!target->PasteMimeData(data))
            std::abort();
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteNative)->Unit(benchmark::kMillisecond);

// Paste within the program: the clipboard holds this program's own copy.
void BM_PasteOwnCopy(benchmark::State& state)
{
    Setup& setup = TheSetup();
    // Here the whole clipboard object is pasted, with every format the copy offered.
    setup.doc->OnEditCopy();
    for (auto _ : state) {
        state.PauseTiming();
        auto target = std::make_unique<CViewerDoc>(setup.io);
        state.ResumeTiming();
        if (!target->PasteMimeData(*setup.clipboard))
            std::abort();
        state.PauseTiming();
        target.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_PasteOwnCopy)->Unit(benchmark::kMillisecond);

void BM_SmallMolfile(benchmark::State& state)
{
    Setup& setup = TheSetup();
    // Opened once, outside the loop, so only producing the molfile text is timed.
    CViewerDoc small(setup.io);
    if (!small.OnOpenDocument(ZYL_SOURCE_DIR "/import/tests/data/mdl/FeCO5.mol"))
        std::abort();
    for (auto _ : state)
        benchmark::DoNotOptimize(CViewerSrvrItem::RenderMolfile(small.GetChemDoc()));
}
BENCHMARK(BM_SmallMolfile)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
