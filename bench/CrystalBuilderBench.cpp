// The Crystal Builder on GroEL-GroES (1aon, 58,870 atoms, P 21 21 2) on the
// offscreen platform:
//     build/bin/CrystalBuilderBench --benchmark_repetitions=5
// Targets: the sheet made, its pages read from the cell and shown within
// 30 ms; a new space group applied from its page (the command, its undo
// record and the build) within the whole build's 0.8 s of CellBuildBench.

#include "app/dialogs/CCrystalBuilder.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/RegisterFileFormats.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"
#include "bench/OffscreenBenchMain.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

using namespace Orlun_MolecularDataModel;

namespace {

// Opened once: a benchmark without its structure measures nothing.
CViewerDoc& Groel()
{
    static MoleculeIO io;
    static CViewerDoc* doc = [] {
        RegisterFileFormats(io);
        auto* opened = new CViewerDoc(io);
        if (!opened->OnOpenDocument(ZYL_SOURCE_DIR "/datamodel/tests/data/pdb/1aon.pdb"))
            std::abort();
        return opened;
    }();
    return *doc;
}

void BM_ShowCrystalBuilder(benchmark::State& state)
{
    CViewerDoc& doc = Groel();
    for (auto _ : state) {
        CCrystalBuilder sheet(&doc, nullptr);
        sheet.show();
        QApplication::processEvents();
        sheet.hide();
    }
}
BENCHMARK(BM_ShowCrystalBuilder)->Unit(benchmark::kMillisecond);

// Switches between two groups of four operators, so that every run builds.
void BM_ApplyNewSpaceGroup(benchmark::State& state)
{
    CViewerDoc& doc = Groel();
    CCrystalBuilder sheet(&doc, nullptr);
    CCellSpaceGroupDlg& page = sheet.GetSpaceGroupPage();
    QLineEdit* group = page.findChild<QComboBox*>("1136")->lineEdit();
    bool other = false;
    for (auto _ : state) {
        other = !other;
        group->setText(other ? "19" : "18");
        page.SetModified(true);
        if (!page.OnApply())
            state.SkipWithError("the space group was refused");
    }
}
BENCHMARK(BM_ApplyNewSpaceGroup)->Unit(benchmark::kMillisecond)->Iterations(4);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks(argc, argv, [] { delete &Groel(); });
}
