// The periodic table and Label dialogs on the offscreen platform:
//     build/bin/ElementLabelDialogBench --benchmark_repetitions=5
// Targets: the periodic table shown within 30 ms; Label "Name" applied to
// every atom of GroEL-GroES (1aon) from the dialog within the label
// command's own time plus 10 ms (the command through the document's
// history beside it). bench/label_peers.py times PyMOL's
// "label all, name" beside it.

#include "app/dialogs/CLabelDlg.h"
#include "app/dialogs/CPeriodicTableDlg.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/RegisterFileFormats.h"
#include "commands/CmdLabel.h"
#include "datamodel/molecule/Atom3d.h"
#include "datamodel/objects/ChemDoc.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"
#include "bench/OffscreenBenchMain.h"

#include <QApplication>
#include <QComboBox>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>

using namespace Orlun_MolecularDataModel;

namespace {

const char* const groel = ZYL_SOURCE_DIR "/datamodel/tests/data/pdb/1aon.pdb";

MoleculeIO& IO()
{
    static MoleculeIO io;
    static const bool registered = (RegisterFileFormats(io), true);
    (void)registered;
    return io;
}

CViewerDoc& Groel()
{
    static CViewerDoc* doc = [] {
        auto* opened = new CViewerDoc(IO());
        if (!opened->OnOpenDocument(groel))
            std::abort();
        return opened;
    }();
    return *doc;
}

void BM_PeriodicTableShown(benchmark::State& state)
{
    for (auto _ : state) {
        CPeriodicTableDlg dialog(nullptr);
        dialog.show();
        QApplication::processEvents();
        dialog.hide();
    }
}
BENCHMARK(BM_PeriodicTableShown)->Unit(benchmark::kMillisecond);

// The dialog opened on the atoms and applied with "Name"; taking the labels
// away again is not timed.
void BM_LabelDialogName(benchmark::State& state)
{
    CViewerDoc& doc = Groel();
    CmdLabel remove("", Atom3d::classType, "", "Helvetica", 8, Color::Green());
    for (auto _ : state) {
        CLabelDlg dialog(&doc, nullptr);
        if (dialog.GetAttributeList()->currentText() != "Name" || !dialog.OnApply())
            std::abort();
        state.PauseTiming();
        remove.Do(&doc.GetChemDoc());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LabelDialogName)->Unit(benchmark::kMillisecond);

void BM_LabelDialogOpened(benchmark::State& state)
{
    CViewerDoc& doc = Groel();
    for (auto _ : state)
        CLabelDlg dialog(&doc, nullptr);
}
BENCHMARK(BM_LabelDialogOpened)->Unit(benchmark::kMillisecond);

// The same command through the document's history, as the dialog runs it.
void BM_LabelCommandExecuted(benchmark::State& state)
{
    CViewerDoc& doc = Groel();
    CmdLabel label("Name", Atom3d::classType, "", "Helvetica", 8, Color::Green());
    CmdLabel remove("", Atom3d::classType, "", "Helvetica", 8, Color::Green());
    for (auto _ : state) {
        if (!doc.ExecuteCommand(&label, false, true))
            std::abort();
        state.PauseTiming();
        remove.Do(&doc.GetChemDoc());
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LabelCommandExecuted)->Unit(benchmark::kMillisecond);

// The label command alone, the figure the dialog is held to.
void BM_LabelCommandName(benchmark::State& state)
{
    ChemDoc& doc = Groel().GetChemDoc();
    CmdLabel label("Name", Atom3d::classType, "", "Helvetica", 8, Color::Green());
    CmdLabel remove("", Atom3d::classType, "", "Helvetica", 8, Color::Green());
    for (auto _ : state) {
        benchmark::DoNotOptimize(label.Do(&doc));
        state.PauseTiming();
        remove.Do(&doc);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LabelCommandName)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
