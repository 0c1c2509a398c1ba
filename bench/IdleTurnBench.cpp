// The idle turn of the window with GroEL-GroES (1aon, 58,870 atoms) open in a
// 3-D view: every menu item's and toolbar button's state (the view's
// animation items asked as well), and mouse moves without a button, each
// followed by the idle turn it starts in the program. Run by hand under
//     xvfb-run -a -s "-screen 0 1280x1024x24" build/bin/IdleTurnBench --benchmark_repetitions=5
// Targets: the states without a change within 0.1 ms, after a change of the
// selection within 2 ms, a mouse move with its idle turn within 1 ms of CPU,
// the turn with the automatic clean-up on a relaxed structure within 1 ms.

#include "FlipSelection.h"
#include "GroelWindow.h"

#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"

#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <chrono>

using namespace Orlun_MolecularDataModel;

namespace {

GroelWindow& Groel()
{
    return GroelWindow::Open(800, 600);
}

// What the application's first idle turn after input does for the active
// document's window.
void IdleTurn(GroelWindow& window)
{
    window.doc->DoIdleWork(0);
    window.frame->UpdateAllCommandUI();
    for (unsigned id : {CViewerView::idAnimate, CViewerView::idStart, CViewerView::idStop, CViewerView::idPause,
                        CViewerView::idStepBack, CViewerView::idStepForward, CViewerView::idRewind,
                        CViewerView::idFastForward, CViewerView::idSlowDown, CViewerView::idSpeedUp}) {
        CCmdUI ui(id);
        window.view->OnCmdMsg(id, &ui);
    }
}

void BM_IdleStatesWithoutChange(benchmark::State& state)
{
    GroelWindow& window = Groel();
    IdleTurn(window);
    for (auto _ : state)
        IdleTurn(window);
}
BENCHMARK(BM_IdleStatesWithoutChange)->Unit(benchmark::kMicrosecond);

// An atom's selection flipped (not timed), then the document's update with
// the selection's hint and the idle turn's states.
void BM_IdleStatesAfterChange(benchmark::State& state)
{
    GroelWindow& window = Groel();
    Object* atom = DescendentIterator(window.doc->GetChemDoc().GetTreeRoot(), Atom::classType, false).GetNext();
    for (auto _ : state) {
        state.PauseTiming();
        FlipSelection(*atom);
        state.ResumeTiming();
        window.doc->UpdateDocument(Command::updateDisplayLists);
        IdleTurn(window);
    }
    // The window as the next benchmark expects it.
    if (atom->IsSelected())
        atom->UnSelect(true);
    window.doc->UpdateDocument(Command::updateDisplayLists);
    window.view->repaint();
}
BENCHMARK(BM_IdleStatesAfterChange)->Unit(benchmark::kMillisecond);

// 100 moves across the view, each with its idle turn; the time is of all 100.
void BM_HundredMouseMovesWithoutButton(benchmark::State& state)
{
    GroelWindow& window = Groel();
    window.view->repaint();
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) {
            const QPointF point(100 + 4 * i, 300);
            QMouseEvent move(QEvent::MouseMove, point, window.view->mapToGlobal(point), Qt::NoButton, Qt::NoButton,
                             Qt::NoModifier);
            QApplication::sendEvent(window.view, &move);
            IdleTurn(window);
        }
    }
}
BENCHMARK(BM_HundredMouseMovesWithoutButton)->Unit(benchmark::kMillisecond);

// The clean-ups the relaxing may take.
constexpr int maximumCleanUps = 50;

// The automatic clean-up on, cleaning the selected atoms only: one atom of
// the protein selected, and the structure as its clean-ups left it relaxed;
// the first idle turn after input finds nothing to clean. Not timed: the
// clean-ups that relax it, each a first turn after input (some 2 s each, as
// every clean-up evaluates the whole protein).
void BM_IdleTurnWithAutoCleanOnARelaxedStructure(benchmark::State& state)
{
    GroelWindow& window = Groel();
    ChemDoc& chem = window.doc->GetChemDoc();
    Object* atom = DescendentIterator(chem.GetTreeRoot(), Atom::classType, false).GetNext();
    atom->Select(true);
    window.doc->UpdateDocument(Command::updateDisplayLists);
    chem.SetCleanSelectedAtoms(true);
    chem.SetAutoClean(true);
    // The tree keeps its modified mark while a clean-up stops at its cycles.
    int cleanUps = 0;
    const auto start = std::chrono::steady_clock::now();
    do {
        IdleTurn(window);
        ++cleanUps;
    } while (chem.GetTreeRoot()->IsModified() && cleanUps < maximumCleanUps);
    if (chem.GetTreeRoot()->IsModified())
        state.SkipWithError("not relaxed");
    state.counters["clean-ups"] = cleanUps;
    state.counters["relaxing s"] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    for (auto _ : state)
        IdleTurn(window);
    chem.SetAutoClean(false);
    chem.SetCleanSelectedAtoms(false);
    atom->UnSelect(true);
    window.doc->UpdateDocument(Command::updateDisplayLists);
}
BENCHMARK(BM_IdleTurnWithAutoCleanOnARelaxedStructure)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    return GroelWindow::RunBenchmarks(argc, argv, 800, 600);
}
