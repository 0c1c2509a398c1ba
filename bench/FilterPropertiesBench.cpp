// The filter and properties dialogs on GroEL-GroES (1aon), offscreen:
//     build/bin/FilterPropertiesBench --benchmark_repetitions=5
// Targets: the filter dialog shown within 30 ms; Select of element C within
// 20 ms and twice as fast as PyMOL's cmd.select("elem C")
// (bench/filter_properties_peers.py); an atom's Properties within 10 ms.

#include "app/dialogs/CPropertiesDlg.h"
#include "app/dialogs/CSelectFilterDlg.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/RegisterFileFormats.h"
#include "commands/CmdFiltered.h"
#include "commands/CmdSelect.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Element.h"
#include "datamodel/molecule/ElementFactory.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/FilterElement.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"
#include "bench/OffscreenBenchMain.h"

#include <QApplication>
#include <QComboBox>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <string>

using namespace Orlun_MolecularDataModel;

namespace {

// The PDB file that Groel opens; every benchmark here works on that one structure.
const char* const groel = ZYL_SOURCE_DIR "/datamodel/tests/data/pdb/1aon.pdb";

// Declared before document, so it is constructed first and destroyed after the document has been
// released.
MoleculeIO io;
// Opened once; closed before the application goes.
std::unique_ptr<CViewerDoc> document;

// Opens the structure on the first call only, registering the formats before the document is made,
// and stops the run if the open fails. Every benchmark gets this same document, so a selection
// left by one is seen by the next.
CViewerDoc& Groel()
{
    if (document == nullptr) {
        RegisterFileFormats(io);
        document = std::make_unique<CViewerDoc>(io);
        if (!document->OnOpenDocument(groel))
            std::abort();
    }
    return *document;
}

// Each iteration makes, binds, shows and hides a new dialog. processEvents lets the queued show
// and paint work run inside the timing. The dialog's destruction at the end of the iteration is
// timed as well.
void BM_ShowFilterDialog(benchmark::State& state)
{
    CViewerDoc& document = Groel();
    for (auto _ : state) {
        CSelectFilterDlg dialog(nullptr);
        dialog.SetDocument(&document);
        dialog.show();
        QApplication::processEvents();
        dialog.hide();
    }
}
BENCHMARK(BM_ShowFilterDialog)->Unit(benchmark::kMillisecond);

// Only OnApply is timed. Clearing the selection and choosing C in the element list are paused, so
// every Apply starts from an empty selection.
void BM_SelectElementCarbon(benchmark::State& state)
{
    CViewerDoc& document = Groel();
    CSelectFilterDlg dialog(nullptr);
    dialog.SetDocument(&document);
    dialog.show();
    for (auto _ : state) {
        state.PauseTiming();
        CmdUnSelectAll none;
        document.ExecuteCommand(&none);
        QComboBox& elements = *dialog.GetElementList();
        elements.setCurrentIndex(elements.findText("C"));
        // setCurrentIndex does not emit activated, which Qt sends only for user choices, so it is
        // emitted by hand for the dialog to take up the element.
        emit elements.activated(elements.currentIndex());
        state.ResumeTiming();
        dialog.OnApply();
    }
    dialog.hide();
}
BENCHMARK(BM_SelectElementCarbon)->Unit(benchmark::kMillisecond);

// The command that Select runs, without the dialog: what the dialog adds is
// the difference.
void BM_SelectFilteredCarbonCommand(benchmark::State& state)
{
    CViewerDoc& document = Groel();
    const Element* carbon = ElementFactory::GetElementFactory()->FindElement("C");
    for (auto _ : state) {
        state.PauseTiming();
        CmdUnSelectAll none;
        document.ExecuteCommand(&none);
        state.ResumeTiming();
        // Building the command and its two filters, atoms of carbon's element type, is timed along
        // with its execution.
        CmdSelectFiltered select(true);
        select.AddFilter(FilterType(Atom::classType, Filter::include));
        select.AddFilter(FilterElement(carbon->GetType(), Filter::include));
        document.ExecuteCommand(&select, false, true);
    }
}
BENCHMARK(BM_SelectFilteredCarbonCommand)->Unit(benchmark::kMillisecond);

void BM_AtomProperties(benchmark::State& state)
{
    CViewerDoc& document = Groel();
    // The first atom under the tree root, found once outside the timing; each iteration opens that
    // atom's Properties.
    Object* atom = DescendentIterator(document.GetChemDoc().GetTreeRoot(), Atom::classType, false).GetNext();
    for (auto _ : state) {
        CPropertiesDlg dialog(&document, atom, nullptr);
        dialog.show();
        QApplication::processEvents();
        dialog.hide();
    }
}
BENCHMARK(BM_AtomProperties)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The lambda releases the document that Groel opened, leaving io to outlive it.
    return RunOffscreenBenchmarks(argc, argv, [] { document.reset(); });
}
