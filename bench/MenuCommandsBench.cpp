// The menus' states and two selection commands with GroEL-GroES (1aon) open,
// on the offscreen platform:
//     build/bin/MenuCommandsBench --benchmark_repetitions=5
// Targets: every menu item's and toolbar button's state on an idle turn
// without a change within 0.5 ms, after a change within 10 ms; Select >
// Parent with every CA selected within 20 ms; Invert Set within 50 ms.
// bench/menu_commands_peers.py times PyMOL's select("byres name CA") beside it.

#include "FlipSelection.h"
#include "OffscreenBenchMain.h"

#include "app/shell/CCmdTarget.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/DocTemplate.h"
#include "app/shell/DocumentMenuIds.h"
#include "app/shell/RegisterFileFormats.h"
#include "commands/CmdSelect.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/molecule/Bond.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "datamodel/objects/TreeWalks.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"

#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>
#include <set>

using namespace Orlun_MolecularDataModel;
namespace Ids = DocumentMenuIds;

namespace {

const char* const groel = ZYL_SOURCE_DIR "/datamodel/tests/data/pdb/1aon.pdb";

// A view that draws nothing and hands the commands to its document, as the
// 3-D view does with those it does not serve itself.
class RoutingView : public QWidget, public CCmdTarget {
public:
    explicit RoutingView(CViewerDoc& doc) : m_doc(doc) {}
    bool OnCmdMsg(unsigned id, CCmdUI* ui) override { return m_doc.OnCmdMsg(id, ui); }

private:
    CViewerDoc& m_doc;
};

// 1aon in a window of the main frame, with every CA atom listed.
struct Session {
    Session()
        : docTemplate(999, "Bench", [](CViewerDoc& doc) {
              auto* view = new RoutingView(doc);
              return DocTemplate::View{view, view};
          })
    {
        RegisterFileFormats(io);
        frame = std::make_unique<CMainFrame>();
        frame->show();
        doc = docTemplate.OpenDocumentFile(groel, io, *frame->GetMdiArea());
        if (doc == nullptr)
            std::abort();
        DescendentIterator atoms(doc->GetChemDoc().GetTreeRoot(), Atom::classType, false);
        while (Object* atom = atoms.GetNext()) {
            if (atom->GetLabel() == "CA")
                ca.Add(atom);
        }
    }
    ~Session()
    {
        docTemplate.CloseAllDocuments();
        frame.reset();
    }
    void SelectCA()
    {
        CmdSelect select(ca, 0, 0);
        if (!doc->ExecuteCommand(&select))
            std::abort();
    }

    MoleculeIO io;
    DocTemplate docTemplate;
    std::unique_ptr<CMainFrame> frame;
    CViewerDoc* doc = nullptr;
    OrdCollection ca;
};

void BM_MenuStatesIdle(benchmark::State& state)
{
    Session session;
    session.SelectCA();
    session.frame->UpdateAllCommandUI();
    for (auto _ : state)
        session.frame->UpdateAllCommandUI();
}
BENCHMARK(BM_MenuStatesIdle)->Unit(benchmark::kMicrosecond);

// A change of the selection (not timed), then the document's update and every
// item's state.
void BM_MenuStatesAfterChange(benchmark::State& state)
{
    Session session;
    session.SelectCA();
    Object* atom = session.ca.GetAt(0);
    const long walks = GetTreeWalkCount();
    for (auto _ : state) {
        state.PauseTiming();
        FlipSelection(*atom);
        state.ResumeTiming();
        session.doc->UpdateDocument(0);
        session.frame->UpdateAllCommandUI();
    }
    // What the states cost apart from the machine's load: walks of the tree.
    state.counters["walks"] = static_cast<double>(GetTreeWalkCount() - walks) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_MenuStatesAfterChange)->Unit(benchmark::kMillisecond);

void BM_SelectParentOfEveryCA(benchmark::State& state)
{
    Session session;
    for (auto _ : state) {
        state.PauseTiming();
        session.SelectCA();
        state.ResumeTiming();
        session.frame->RunCommand(Ids::selectParent);
    }
    // Each residue once: the topmost selection is the CAs' parents, beside
    // the bonds between residues, which follow their atoms.
    std::set<Object*> parents;
    for (int i = 0; i < session.ca.GetSize(); ++i)
        parents.insert(session.ca.GetAt(i)->GetParent());
    OrdCollection topmost;
    session.doc->GetChemDoc().GetTreeRoot()->GetSelectionSet(topmost, TreeRoot::topmostObjects);
    std::set<Object*> selected;
    for (int i = 0; i < topmost.GetSize(); ++i) {
        if (!topmost.GetAt(i)->IsA(Bond::classType))
            selected.insert(topmost.GetAt(i));
    }
    if (selected != parents)
        state.SkipWithError("the selection is not the CAs' residues");
    state.counters["residues"] = static_cast<double>(parents.size());
}
BENCHMARK(BM_SelectParentOfEveryCA)->Unit(benchmark::kMillisecond);

void BM_InvertSetOfEveryCA(benchmark::State& state)
{
    Session session;
    for (auto _ : state) {
        state.PauseTiming();
        session.SelectCA();
        state.ResumeTiming();
        session.frame->RunCommand(Ids::selectInvert);
    }
}
BENCHMARK(BM_InvertSetOfEveryCA)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
