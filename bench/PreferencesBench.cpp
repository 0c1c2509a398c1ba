// Preferences and the Enter Command box, on the offscreen platform with a
// temporary XDG_CONFIG_HOME:
//     build/bin/PreferencesBench --benchmark_repetitions=5
// Targets: ReadRegistry and WriteRegistry with full histories within 5 ms
// each; ParseOption within 1 us; Apply of the example line on GroEL-GroES
// (1aon) to the shown result within 0.3 s, the results field's share within
// 20 ms.

#include "AttachBenchLibraries.h"

#include "app/shell/ApplicationServices.h"
#include "app/shell/CEnterCommandDlg.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/CViewerOptions.h"
#include "app/shell/CommandRegistry.h"
#include "app/shell/RegisterFileFormats.h"
#include "app/shell/ScriptCommandTable.h"
#include "app/shell/SettingsProfile.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QPlainTextEdit>
#include <QSettings>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

using namespace Orlun_MolecularDataModel;

namespace {

const char* const groel = ZYL_SOURCE_DIR "/datamodel/tests/data/pdb/1aon.pdb";

// Needs XDG_CONFIG_HOME set, which main does before any benchmark runs, so every profile lands in
// the temporary folder main makes.
std::string ProfilePath()
{
    return (std::filesystem::path(std::getenv("XDG_CONFIG_HOME")) / "Norvane" / "Calyxor.ini").string();
}

// Gives the command and URL histories the same ten distinct lines each, so WriteRegistry has
// histories to write and ReadRegistry has histories to read back.
void FullHistories()
{
    std::vector<std::string> history;
    for (int i = 0; i < 10; ++i)
        history.push_back("getproperty atom label=\"*\":index=? " + std::to_string(i));
    SetCommandHistory(history);
    SetUrlHistory(history);
}

void BM_WriteRegistry(benchmark::State& state)
{
    FullHistories();
    // Each iteration opens the INI file anew and calls sync(), so the timing includes writing to
    // disk, not only filling QSettings.
    for (auto _ : state) {
        QSettings settings(QString::fromStdString(ProfilePath()), QSettings::IniFormat);
        SettingsProfile profile(settings);
        CViewerOptions().WriteRegistry(profile, "Settings");
        settings.sync();
    }
}
BENCHMARK(BM_WriteRegistry)->Unit(benchmark::kMillisecond);

void BM_ReadRegistry(benchmark::State& state)
{
    FullHistories();
    {
        QSettings settings(QString::fromStdString(ProfilePath()), QSettings::IniFormat);
        SettingsProfile profile(settings);
        CViewerOptions().WriteRegistry(profile, "Settings");
    }
    for (auto _ : state) {
        QSettings settings(QString::fromStdString(ProfilePath()), QSettings::IniFormat);
        CViewerOptions().ReadRegistry(SettingsProfile(settings), "Settings");
    }
}
BENCHMARK(BM_ReadRegistry)->Unit(benchmark::kMillisecond);

void BM_ParseOption(benchmark::State& state)
{
    CViewerOptions options;
    // DoNotOptimize keeps the parsed result alive, so the call is not dropped from the loop.
    for (auto _ : state)
        benchmark::DoNotOptimize(options.ParseOption("Stereo Separation Factor", " 2.5 "));
}
BENCHMARK(BM_ParseOption);

// Apply of the example line on 1aon, the result shown; the field's share is
// timed apart.
void BM_EnterCommandApply(benchmark::State& state)
{
    MoleculeIO io;
    // The formats are registered into io before the document is built on it and asked to open the
    // PDB file.
    RegisterFileFormats(io);
    CViewerDoc doc(io);
    if (!doc.OnOpenDocument(groel)) {
        state.SkipWithError("1aon.pdb did not open");
        return;
    }
    // The lambda holds doc by reference, so the source is cleared at the end, before doc is
    // destroyed.
    CEnterCommandDlg::SetDocumentSource([&doc] { return &doc; });
    CEnterCommandDlg* dialog = CEnterCommandDlg::ShowEnterCommandDialog(true);
    std::string shown;
    for (auto _ : state) {
        dialog->commandBox()->setEditText(CEnterCommandDlg::exampleCommand);
        // Processing events after Apply keeps drawing the result into the field inside the timed
        // iteration.
        dialog->OnApply();
        QApplication::processEvents();
    }
    // Read once after the loop; the byte count shows that a result reached the field.
    shown = dialog->resultsField()->toPlainText().toStdString();
    state.counters["shown bytes"] = static_cast<double>(shown.size());
    dialog->close();
    // Runs pending deferred deletions now, so any deleteLater posted by closing the dialog happens
    // before the next benchmark.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    CEnterCommandDlg::SetDocumentSource(nullptr);
}
// Fixed at three iterations, each applying the command to the whole 1aon document.
BENCHMARK(BM_EnterCommandApply)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_ResultsField(benchmark::State& state)
{
    CEnterCommandDlg* dialog = CEnterCommandDlg::ShowEnterCommandDialog(true);
    // A result of the size 1aon gives, cut as the box cuts it.
    std::string result;
    for (int i = 0; result.size() < 1500000; ++i)
        result += "index " + std::to_string(i) + "\r\n";
    for (auto _ : state) {
        // CutResult is inside the loop, so its cost counts toward the field's share.
        dialog->resultsField()->setPlainText(QString::fromStdString(CEnterCommandDlg::CutResult(result)));
        QApplication::processEvents();
    }
    dialog->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_ResultsField)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv)
{
    // The offscreen platform must be set before QApplication is built, so that no display is
    // needed.
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    char folder[] = "/tmp/zyl-prefs-XXXXXX";
    // mkdtemp replaces the XXXXXX in place; on failure it returns null and the program exits with
    // 1.
    if (mkdtemp(folder) == nullptr)
        return 1;
    setenv("XDG_CONFIG_HOME", folder, 1);
    AttachBenchLibraries();
    QApplication application(argc, argv);
    RegisterScriptCommands(*CommandRegistry::GetCommandRegistry());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Removes the temporary folder, with the profile written into it, after all benchmarks.
    std::filesystem::remove_all(folder);
    return 0;
}
