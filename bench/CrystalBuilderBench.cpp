// The Crystal Builder on GroEL-GroES (1aon, 58,870 atoms, P 21 21 2) on the
// offscreen platform:
//     build/bin/CrystalBuilderBench --benchmark_repetitions=5
// Targets: the sheet made, its pages read from the cell and shown within
// 30 ms; a new space group applied from its page (the command, its undo
// record and the build) within the whole build's 0.8 s of CellBuildBench.

#include "app/dialogs/CCrystalBuilder.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/RegisterFileFormats.h"
#include "chemistry/AttachChemistryDLL.h"
#include "commands/AttachCmdDLL.h"
#include "core/AttachCoreDLL.h"
#include "datamodel/objects/AttachDataModelDLL.h"
#include "import/formats/AttachImportDLL.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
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
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    std::string folder = (std::filesystem::temp_directory_path() / "zyl-crystal-bench-XXXXXX").string();
    if (::mkdtemp(folder.data()) == nullptr)
        return 1;
    setenv("XDG_CONFIG_HOME", folder.c_str(), 1);
    AttachCoreDLL();
    AttachDataModelDLL();
    AttachChemistryDLL();
    AttachImportDLL();
    AttachCmdDLL();
    {
        QApplication application(argc, argv);
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        delete &Groel();
    }
    std::filesystem::remove_all(folder);
    return 0;
}
