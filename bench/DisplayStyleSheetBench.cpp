// The Display Style sheet on GroEL-GroES (1aon, 58,870 atoms, 21 chains, a
// cell) on the offscreen platform:
//     build/bin/DisplayStyleSheetBench --benchmark_repetitions=5
// Targets: the sheet made and shown (each applicable page read from the
// document) within 60 ms; Apply of the Atom and Protein pages within the
// display-style commands' own figures (DisplayStyleBench: atoms 10 ms,
// protein 2 ms) plus 5 ms.

#include "app/dialogs/CAtomStylePage.h"
#include "app/dialogs/CCellStylePage.h"
#include "app/dialogs/CDisplayStyleSheet.h"
#include "app/dialogs/CDnaRnaStylePage.h"
#include "app/dialogs/CLabelStylePage.h"
#include "app/dialogs/CProteinStylePage.h"
#include "app/dialogs/CSurfaceStylePage.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/RegisterFileFormats.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"
#include "bench/OffscreenBenchMain.h"

#include <QAbstractButton>
#include <QApplication>
#include <QButtonGroup>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

using namespace Orlun_MolecularDataModel;

namespace {

const char* const groel = ZYL_SOURCE_DIR "/datamodel/tests/data/pdb/1aon.pdb";

CViewerDoc& Groel()
{
    static MoleculeIO io;
    static std::unique_ptr<CViewerDoc> doc;
    if (doc == nullptr) {
        RegisterFileFormats(io);
        doc = std::make_unique<CViewerDoc>(io);
        if (!doc->OnOpenDocument(groel))
            std::abort();
    }
    return *doc;
}

// The six pages offered as the document's command offers them.
struct Sheet {
    explicit Sheet(CViewerDoc& doc) : sheet(CDisplayStyleSheet::captionId, nullptr, 0, &doc)
    {
        for (CDisplayStylePage* page : {static_cast<CDisplayStylePage*>(&atom), static_cast<CDisplayStylePage*>(&label),
                                        static_cast<CDisplayStylePage*>(&protein), static_cast<CDisplayStylePage*>(&dna),
                                        static_cast<CDisplayStylePage*>(&cell), static_cast<CDisplayStylePage*>(&surface)})
            sheet.AddPageIfApplicable(page);
    }

    CAtomStylePage atom;
    CLabelStylePage label;
    CProteinStylePage protein;
    CDnaRnaStylePage dna;
    CCellStylePage cell;
    CSurfaceStylePage surface;
    CDisplayStyleSheet sheet;
};

void BM_ShowSheet(benchmark::State& state)
{
    CViewerDoc& doc = Groel();
    for (auto _ : state) {
        Sheet sheet(doc);
        sheet.sheet.show();
        QApplication::processEvents();
        sheet.sheet.hide();
    }
}
BENCHMARK(BM_ShowSheet)->Unit(benchmark::kMillisecond);

// One page made, asked whether it applies and read from the document:
// atoms, label, protein, DNA/RNA, cell, surface.
void BM_PreparePage(benchmark::State& state)
{
    CViewerDoc& doc = Groel();
    const CDisplayStyleSheet sheet(CDisplayStyleSheet::captionId, nullptr, 0, &doc);
    for (auto _ : state) {
        std::unique_ptr<CDisplayStylePage> page;
        switch (state.range(0)) {
        case 0: page = std::make_unique<CAtomStylePage>(); break;
        case 1: page = std::make_unique<CLabelStylePage>(); break;
        case 2: page = std::make_unique<CProteinStylePage>(); break;
        case 3: page = std::make_unique<CDnaRnaStylePage>(); break;
        case 4: page = std::make_unique<CCellStylePage>(); break;
        default: page = std::make_unique<CSurfaceStylePage>(); break;
        }
        if (page->IsApplicable())
            page->PreparePage();
    }
}
BENCHMARK(BM_PreparePage)->Unit(benchmark::kMillisecond)->DenseRange(0, 5);

// Alternates two styles, so that every run changes every atom and chain.
void BM_ApplyAtomAndProtein(benchmark::State& state)
{
    CViewerDoc& doc = Groel();
    bool second = false;
    for (auto _ : state) {
        state.PauseTiming();
        auto sheet = std::make_unique<Sheet>(doc);
        sheet->atom.GetStyleGroup()->button(second ? CAtomStylePage::stick : CAtomStylePage::line)->click();
        sheet->protein.GetStyleGroup()->button(second ? CProteinStylePage::tube : CProteinStylePage::caWire)->click();
        second = !second;
        state.ResumeTiming();
        if (!sheet->sheet.ApplyPages())
            std::abort();
        state.PauseTiming();
        sheet.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ApplyAtomAndProtein)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
