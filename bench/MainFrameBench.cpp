// The main window on the offscreen platform:
//     build/bin/MainFrameBench --benchmark_repetitions=5
// Targets: the main window with its menus and toolbars shown within 150 ms;
// an idle update of the selection pane and every item within 0.5 ms with
// GroEL-GroES (1aon) open and selected; full screen on and off within 100 ms
// each with four windows.

#include "AttachBenchLibraries.h"

#include "app/shell/CMainFrame.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/DocTemplate.h"
#include "app/shell/RegisterFileFormats.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"
#include "renderer/AttachRendererDLL.h"

#include <QApplication>
#include <QSettings>
#include <QTemporaryDir>
#include <QWidget>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

using namespace Orlun_MolecularDataModel;

namespace {

const char* const groel = ZYL_SOURCE_DIR "/datamodel/tests/data/pdb/1aon.pdb";

// Documents in windows of plain widgets: the drawing is not measured here.
struct Session {
    Session() : docTemplate(999, "Bench", [](CViewerDoc&) { return DocTemplate::View{new QWidget, nullptr}; })
    {
        RegisterFileFormats(io);
        frame = std::make_unique<CMainFrame>();
        frame->show();
    }
    ~Session()
    {
        docTemplate.CloseAllDocuments();
        frame.reset();
    }
    CViewerDoc* Open(const char* path) { return docTemplate.OpenDocumentFile(path, io, *frame->GetMdiArea()); }

    MoleculeIO io;
    DocTemplate docTemplate;
    std::unique_ptr<CMainFrame> frame;
};

void BM_ShowMainFrame(benchmark::State& state)
{
    QTemporaryDir folder;
    QSettings settings(folder.filePath("profile.ini"), QSettings::IniFormat);
    for (auto _ : state) {
        CMainFrame frame;
        frame.LoadLayout(settings);
        frame.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(frame.isVisible());
    }
}
BENCHMARK(BM_ShowMainFrame)->Unit(benchmark::kMillisecond);

void BM_IdleUpdateWithGroel(benchmark::State& state)
{
    Session session;
    CViewerDoc* doc = session.Open(groel);
    if (doc == nullptr)
        std::abort();
    doc->GetChemDoc().GetTreeRoot()->GetChild(0)->Select(true);
    doc->UpdateDocument(0);
    for (auto _ : state)
        session.frame->UpdateAllCommandUI();
}
BENCHMARK(BM_IdleUpdateWithGroel)->Unit(benchmark::kMicrosecond);

void BM_FullScreenOnAndOff(benchmark::State& state)
{
    Session session;
    const char* const files[] = {"1orc.pdb", "1d66.pdb", "1hpv.pdb", "2jo4.pdb"};
    for (const char* file : files) {
        if (session.Open((std::string(ZYL_SOURCE_DIR "/datamodel/tests/data/pdb/") + file).c_str()) == nullptr)
            std::abort();
    }
    for (auto _ : state) {
        session.frame->ToggleFullScreen();
        QCoreApplication::processEvents();
        session.frame->ToggleFullScreen();
        QCoreApplication::processEvents();
    }
    // Each toggle.
    state.SetItemsProcessed(2 * state.iterations());
}
BENCHMARK(BM_FullScreenOnAndOff)->Unit(benchmark::kMillisecond);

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
