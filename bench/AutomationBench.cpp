// The automation objects on the program's own application, run by hand under
// a display of its own:
//     xvfb-run -a -s "-screen 0 1024x768x24" build/bin/AutomationBench --benchmark_repetitions=5
// Targets: NumberOfObjects("Atom") on GroEL-GroES (1aon, 58,870 atoms) within
// 1.5 ms, aim 0.75 (asked again, and after a change); the collection's Count and Item with 20 documents open
// within 20 us; DoCommand adds at most 5 us to the line it runs (beside
// RunCommandLine of the same line); an automation object at most 200 bytes.
// PyMOL beside it: bench/automation_peers.py.

#include "AttachBenchLibraries.h"
#include "HeapCounter.h"

#include "app/shell/CViewerApp.h"
#include "app/shell/CViewerCommandLineInfo.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/automation/Automation.h"
#include "app/shell/automation/IDocEnum.h"
#include "app/shell/automation/IDocument.h"
#include "app/shell/automation/IGLView.h"
#include "renderer/AttachRendererDLL.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

namespace {

const std::string pdbDir = ZYL_SOURCE_DIR "/datamodel/tests/data/pdb/";

CViewerApp* app = nullptr;

void Settle()
{
    for (int i = 0; i < 20; ++i)
        QCoreApplication::processEvents();
}

void CloseAll()
{
    for (CViewerDoc* doc : app->GetDocuments()) {
        doc->SetModifiedFlag(false);
        doc->OnCloseDocument();
    }
    Settle();
}

std::shared_ptr<IDocEnum> Documents(const std::shared_ptr<IViewer>& viewer)
{
    std::shared_ptr<IDocEnum> documents;
    if (viewer->GetDocuments(documents) != AutomationResult::Ok)
        std::abort();
    return documents;
}

std::shared_ptr<IDocument> Open(IDocEnum& documents, const std::string& file)
{
    std::shared_ptr<IDocument> document;
    if (documents.Open(pdbDir + file, document) != AutomationResult::Ok || document == nullptr)
        std::abort();
    Settle();
    return document;
}

// Asked again of an unchanged document (0), or after each change (1), when
// the tree is walked.
void BM_NumberOfAtomsInGroel(benchmark::State& state)
{
    const std::shared_ptr<IViewer> viewer = CreateViewer();
    const std::shared_ptr<IDocument> groel = Open(*Documents(viewer), "1aon.pdb");
    CViewerDoc* doc = app->GetDocuments().front();
    int count = 0;
    for (auto _ : state) {
        if (state.range(0) == 1) {
            state.PauseTiming();
            doc->CountSelection();
            state.ResumeTiming();
        }
        groel->GetNumberOfObjects("Atom", count);
        benchmark::DoNotOptimize(count);
    }
    if (count != 58870)
        state.SkipWithError("not every atom counted");
    CloseAll();
}
BENCHMARK(BM_NumberOfAtomsInGroel)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Twenty documents open: Count (0) or Item (1), each bringing the collection
// up to date.
void BM_CollectionOfTwenty(benchmark::State& state)
{
    const std::shared_ptr<IViewer> viewer = CreateViewer();
    const std::shared_ptr<IDocEnum> documents = Documents(viewer);
    for (int i = 0; i < 20; ++i) {
        std::shared_ptr<IDocument> added;
        if (documents->Add(added) != AutomationResult::Ok)
            std::abort();
    }
    Settle();
    int count = 0;
    short index = 0;
    std::shared_ptr<IDocument> item;
    for (auto _ : state) {
        if (state.range(0) == 0) {
            documents->GetCount(count);
            benchmark::DoNotOptimize(count);
        } else {
            documents->Item(index, item);
            index = static_cast<short>((index + 1) % 20);
        }
    }
    documents->GetCount(count);
    if (count != 20)
        state.SkipWithError("not twenty documents");
    CloseAll();
}
BENCHMARK(BM_CollectionOfTwenty)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// One line through DoCommand (0) or the document's RunCommandLine (1): the
// difference is what the object adds. A query on an empty document keeps the
// line short beside what is measured.
void BM_DoCommandOverLine(benchmark::State& state)
{
    const std::shared_ptr<IViewer> viewer = CreateViewer();
    std::shared_ptr<IDocument> document;
    if (Documents(viewer)->Add(document) != AutomationResult::Ok)
        std::abort();
    Settle();
    CViewerDoc* doc = app->GetDocuments().front();
    const std::string line = "getpropertyvalue Atom id=1 : XYZ";
    std::string info;
    for (auto _ : state) {
        if (state.range(0) == 0)
            document->DoCommand(line, info);
        else
            info = doc->RunCommandLine(line.c_str());
        benchmark::DoNotOptimize(info);
    }
    CloseAll();
}
BENCHMARK(BM_DoCommandOverLine)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// Heap bytes a document object (with its place in the collection) and a view
// object take, each with its shared count.
void BM_ObjectBytes(benchmark::State& state)
{
    const std::shared_ptr<IViewer> viewer = CreateViewer();
    const std::shared_ptr<IDocEnum> documents = Documents(viewer);
    std::shared_ptr<IDocument> document;
    if (documents->Add(document) != AutomationResult::Ok)
        std::abort();
    Settle();
    size_t documentBytes = 0;
    size_t viewBytes = 0;
    for (auto _ : state) {
        // A new application object makes the document object anew.
        const std::shared_ptr<IViewer> fresh = CreateViewer();
        const std::shared_ptr<IDocEnum> collection = Documents(fresh);
        int count = 0;
        const size_t before = HeapCounter::heapBytes;
        collection->GetCount(count);
        const size_t afterDocument = HeapCounter::heapBytes;
        std::shared_ptr<IDocument> made;
        collection->Item(0, made);
        std::shared_ptr<IGLView> view;
        made->Get3DView(view);
        documentBytes = afterDocument - before;
        viewBytes = HeapCounter::heapBytes - afterDocument;
    }
    state.counters["document_B"] = static_cast<double>(documentBytes);
    state.counters["view_B"] = static_cast<double>(viewBytes);
    CloseAll();
}
BENCHMARK(BM_ObjectBytes)->Iterations(10);

} // namespace

int main(int argc, char** argv)
{
    setenv("LP_NUM_THREADS", "2", 0);
    // The settings go to a folder of this run.
    std::string config = (std::filesystem::temp_directory_path() / "zyl-bench-XXXXXX").string();
    if (::mkdtemp(config.data()) == nullptr)
        return 1;
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    AttachBenchLibraries();
    AttachRendererDLL();
    {
        CViewerApp application(argc, argv);
        app = &application;
        if (!application.InitInstance(CViewerCommandLineInfo()))
            return 1;
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        CloseAll();
    }
    std::filesystem::remove_all(config);
    return 0;
}
