// The hierarchy view with GroEL-GroES (1aon, 58,870 atoms) on the offscreen
// platform:
//     build/bin/HierarchyBench --benchmark_repetitions=5
// Targets: a hierarchy window to its first painted tree within 0.15 s (with
// bonds within 0.25 s) and 4 MB beyond the document; a click selecting a
// chain, command to repainted icons, within 20 ms; Select All to repainted
// icons within 20 ms; a label change rebuilding its residue within 5 ms; an
// undo that replaces the tree root, refilled, within 0.15 s.

#include "AttachBenchLibraries.h"
#include "HeapCounter.h"

#include "app/shell/CDMTreeView.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/CommandIds.h"
#include "app/shell/RegisterFileFormats.h"
#include "commands/CmdSelect.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/Command.h"
#include "datamodel/objects/FilterType.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"
#include "renderer/AttachRendererDLL.h"

#include <QApplication>
#include <QMouseEvent>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace Orlun_MolecularDataModel;

namespace {

struct Groel {
    MoleculeIO io;
    std::unique_ptr<CViewerDoc> doc;
    CMainFrame frame;

    // A benchmark without its structure measures nothing: a failure stops.
    static Groel& Get()
    {
        static Groel& groel = *[] {
            auto* g = new Groel;
            RegisterFileFormats(g->io);
            g->doc = std::make_unique<CViewerDoc>(g->io);
            if (!g->doc->OnOpenDocument(ZYL_SOURCE_DIR "/datamodel/tests/data/pdb/1aon.pdb"))
                std::abort();
            return g;
        }();
        return groel;
    }
    TreeRoot& Root() { return *doc->GetChemDoc().GetTreeRoot(); }
};

// A tree view in a window of its own, shown and painted.
std::unique_ptr<CDMTreeView> ShownTree()
{
    auto view = std::make_unique<CDMTreeView>(*Groel::Get().doc, &Groel::Get().frame);
    view->resize(300, 800);
    view->show();
    view->viewport()->repaint();
    return view;
}

void Click(CDMTreeView& view, const QPoint& point)
{
    QMouseEvent press(QEvent::MouseButtonPress, point, view.viewport()->mapToGlobal(point), Qt::LeftButton,
                      Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &press);
    QMouseEvent release(QEvent::MouseButtonRelease, point, view.viewport()->mapToGlobal(point), Qt::LeftButton,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &release);
}

// On the text of the object's item, which must be shown.
QPoint PointOn(CDMTreeView& view, const Object& object)
{
    HierarchyModel& model = view.GetModel();
    const QRect rect = view.visualRect(model.IndexOf(model.MakeItemFor(object)));
    if (!rect.isValid())
        std::abort();
    return QPoint(rect.left() + 4, rect.center().y());
}

// Display bonds off (0) or on (1); the heap the view holds afterwards.
void BM_FirstPaintedTree(benchmark::State& state)
{
    Groel::Get();
    CDMTreeView::SetDisplayBonds(state.range(0) != 0);
    size_t held = 0;
    for (auto _ : state) {
        const size_t before = HeapCounter::heapBytes;
        std::unique_ptr<CDMTreeView> view = ShownTree();
        held = HeapCounter::heapBytes - before;
        state.PauseTiming();
        view.reset();
        state.ResumeTiming();
    }
    CDMTreeView::SetDisplayBonds(false);
    state.counters["heapMB"] = static_cast<double>(held) / (1 << 20);
}
BENCHMARK(BM_FirstPaintedTree)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// A click on the first chain's item selects the chain; a click on its first
// residue, not timed, selects that alone again.
void BM_ClickSelectingAChain(benchmark::State& state)
{
    Groel& groel = Groel::Get();
    const std::unique_ptr<CDMTreeView> view = ShownTree();
    const Object* chain = groel.Root().GetChild(0)->GetChild(0);
    const QPoint onChain = PointOn(*view, *chain);
    const QPoint onResidue = PointOn(*view, *chain->GetChild(0));
    for (auto _ : state) {
        Click(*view, onChain);
        view->viewport()->repaint();
        if (!chain->IsSelected())
            std::abort();
        state.PauseTiming();
        Click(*view, onResidue);
        view->viewport()->repaint();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ClickSelectingAChain)->Unit(benchmark::kMillisecond);

// Select All through the document, as the 3-D view runs it, to repainted
// icons; un-selecting again is not timed.
void BM_SelectAllToIcons(benchmark::State& state)
{
    Groel& groel = Groel::Get();
    const std::unique_ptr<CDMTreeView> view = ShownTree();
    for (auto _ : state) {
        CmdSelectAll all;
        groel.doc->ExecuteCommand(&all, false, true);
        view->viewport()->repaint();
        state.PauseTiming();
        CmdUnSelectAll none;
        groel.doc->ExecuteCommand(&none, false, true);
        view->viewport()->repaint();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_SelectAllToIcons)->Unit(benchmark::kMillisecond);

// An atom's label changed, then the view's update: its residue rebuilt.
void BM_LabelChange(benchmark::State& state)
{
    Groel& groel = Groel::Get();
    const std::unique_ptr<CDMTreeView> view = ShownTree();
    Object* atom = groel.Root().FindDescendent(FilterType(Atom::classType, Filter::include));
    view->GetModel().MakeItemFor(*atom);
    const std::string label = atom->GetLabel();
    int turn = 0;
    for (auto _ : state) {
        atom->SetLabel(turn == 0 ? "XX" : label);
        view->OnUpdate(Command::updateDisplayLists);
        view->viewport()->repaint();
        turn = 1 - turn;
    }
    atom->SetLabel(label);
}
BENCHMARK(BM_LabelChange)->Unit(benchmark::kMillisecond);

// Undo rebuilds the document from its checkpoint: a new tree root, the tree
// refilled. The redo between undos is not timed.
void BM_UndoReplacingTheRoot(benchmark::State& state)
{
    Groel& groel = Groel::Get();
    const std::unique_ptr<CDMTreeView> view = ShownTree();
    CmdSelectAll all;
    groel.doc->ExecuteCommand(&all, false, true);
    for (auto _ : state) {
        const uint32_t root = groel.Root().GetOID();
        groel.doc->OnCmdMsg(CommandIds::editUndo, nullptr);
        view->viewport()->repaint();
        if (groel.Root().GetOID() == root)
            std::abort();
        state.PauseTiming();
        groel.doc->OnCmdMsg(CommandIds::editRedo, nullptr);
        view->viewport()->repaint();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_UndoReplacingTheRoot)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    AttachBenchLibraries();
    AttachRendererDLL();
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
