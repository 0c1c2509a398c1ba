// The dialogs on the offscreen platform with a temporary XDG_CONFIG_HOME:
//     build/bin/DialogBench --benchmark_repetitions=5
// Targets: each dialog shown within 50 ms; 1,000 placements loaded and saved
// within 5 ms each; Define of chain A of GroEL-GroES (1aon) within 20 ms;
// Open Location of 1aon from a local HTTP server within 1.2 times the opening
// by path (Paste From Location beside it, which also records its undo
// step). bench/dialog_peers.py times PyMOL beside it.

#include "app/dialogs/CEditGroupDlg.h"
#include "app/dialogs/COpenLocationDlg.h"
#include "app/dialogs/CSaveChangesDlg.h"
#include "app/dialogs/CSmartDialog.h"
#include "app/dialogs/CSmartPropSheet.h"
#include "app/dialogs/CTipDlg.h"
#include "app/shell/ApplicationServices.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/RegisterFileFormats.h"
#include "commands/CmdSelect.h"
#include "datamodel/molecule/Chain.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"
#include "import/tests/ScriptedPeer.h"
#include "bench/OffscreenBenchMain.h"

#include <QApplication>
#include <QComboBox>
#include <QSettings>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

using namespace Orlun_MolecularDataModel;

namespace {

const char* const groel = ZYL_SOURCE_DIR "/datamodel/tests/data/pdb/1aon.pdb";
const char* const orc = ZYL_SOURCE_DIR "/datamodel/tests/data/pdb/1orc.pdb";

MoleculeIO& IO()
{
    static MoleculeIO io;
    // The comma expression runs RegisterFileFormats only on the first call, so every document in
    // these benchmarks shares one registry that already holds the formats.
    static const bool registered = (RegisterFileFormats(io), true);
    (void)registered;
    return io;
}

// Shows the dialog, lets it lay out and paint, and hides it.
void ShowOnce(QDialog& dialog)
{
    dialog.show();
    QApplication::processEvents();
    dialog.hide();
}

// A bare page built with 0, offered to the property sheet in the default case of BM_ShowDialog.
class Page : public CSmartPropPage {
public:
    Page() : CSmartPropPage(0) {}
};

void BM_ShowDialog(benchmark::State& state)
{
    CViewerDoc doc(IO());
    if (!doc.OnOpenDocument(orc))
        std::abort();
    // The pages are made once, before the loop, so a run times the sheet and its layout rather
    // than building its pages.
    Page pages[3];
    for (auto _ : state) {
        std::unique_ptr<QDialog> dialog;
        // DenseRange(0, 4) gives ranges 0 to 4: 0 to 3 pick a single dialog, and 4 falls to the
        // default, a sheet built with 132 and the three pages.
        switch (state.range(0)) {
        case 0: dialog = std::make_unique<CEditGroupDlg>(&doc, nullptr); break;
        case 1: dialog = std::make_unique<CSaveChangesDlg>("1orc.pdb has been modified. Save the changes?"); break;
        case 2: dialog = std::make_unique<COpenLocationDlg>(&doc, nullptr); break;
        case 3: dialog = std::make_unique<CTipDlg>(); break;
        default: {
            auto sheet = std::make_unique<CSmartPropSheet>(132, nullptr, 0, &doc);
            for (Page& page : pages)
                sheet->AddPageIfApplicable(&page);
            dialog = std::move(sheet);
        }
        }
        ShowOnce(*dialog);
    }
}
BENCHMARK(BM_ShowDialog)->Unit(benchmark::kMillisecond)->DenseRange(0, 4);

// Each i gives a placement named "Dialog" plus i, for example i = 5 gives "Dialog5" with {5, 6,
// 305, 205}, so 1,000 distinct entries are stored.
void StoreThousandPlacements()
{
    for (int i = 0; i < 1000; ++i)
        CSmartDialog::StorePlacement("Dialog" + std::to_string(i), {i, i + 1, i + 300, i + 200});
}

void BM_SavePlacements(benchmark::State& state)
{
    StoreThousandPlacements();
    for (auto _ : state) {
        // Load and save use the same format, scope and names, so loading reads the file that
        // saving writes.
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Norvane", "Calyxor");
        CSmartDialog::SaveDialogPositions(settings);
        // The sync puts the write to the file inside the timed run, not just the change to the
        // in-memory settings.
        settings.sync();
    }
}
BENCHMARK(BM_SavePlacements)->Unit(benchmark::kMillisecond);

void BM_LoadPlacements(benchmark::State& state)
{
    // Saved once before the loop so there is something to load; the inner scope destroys that
    // QSettings, which writes it out before the first load.
    StoreThousandPlacements();
    {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Norvane", "Calyxor");
        CSmartDialog::SaveDialogPositions(settings);
    }
    for (auto _ : state) {
        QSettings settings(QSettings::IniFormat, QSettings::UserScope, "Norvane", "Calyxor");
        CSmartDialog::LoadDialogPositions(settings);
    }
}
BENCHMARK(BM_LoadPlacements)->Unit(benchmark::kMillisecond);

void BM_DefineChainA(benchmark::State& state)
{
    CViewerDoc doc(IO());
    if (!doc.OnOpenDocument(groel))
        std::abort();
    // The walk keeps the first chain whose label begins with "A"; CmdSelect then selects it
    // through the document so the dialog defines a group from that selection.
    DescendentIterator chains(doc.GetChemDoc().GetTreeRoot(), Chain::classType, false);
    Object* chainA = chains.GetNext();
    while (chainA != nullptr && chainA->GetLabel().rfind("A", 0) != 0)
        chainA = chains.GetNext();
    CmdSelect select(chainA, 0, 0);
    if (!doc.ExecuteCommand(&select))
        std::abort();
    // Every yes/no question is answered yes so OnDefine never waits on a prompt; the hook is
    // cleared after the loop.
    SetYesNoHook([](const std::string&) { return true; });
    for (auto _ : state) {
        CEditGroupDlg dialog(&doc, nullptr);
        dialog.GetNameBox()->setEditText("g");
        dialog.OnDefine();
    }
    SetYesNoHook(nullptr);
}
BENCHMARK(BM_DefineChainA)->Unit(benchmark::kMillisecond);

std::string FileText(const char* path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

void BM_OpenByPath(benchmark::State& state)
{
    for (auto _ : state) {
        CViewerDoc doc(IO());
        if (!doc.OnOpenDocument(groel))
            std::abort();
    }
}
BENCHMARK(BM_OpenByPath)->Unit(benchmark::kMillisecond);

const std::string& Served()
{
    // Read from disk once and kept, so each served request costs no file read.
    static const std::string body = FileText(groel);
    return body;
}

// Opens (range 0: a new document, as the application does) or pastes
// (range 1: into an empty document, undoable) 1aon from a local server.
void BM_OpenLocation(benchmark::State& state)
{
    const bool paste = state.range(0) == 1;
    std::unique_ptr<CViewerDoc> opened;
    // The opener stands in for the application's opening of a URL and keeps the last document in
    // opened, which is released untimed after each run.
    COpenLocationDlg::SetDocumentOpener([&opened](const std::string& url) {
        opened = std::make_unique<CViewerDoc>(IO());
        return opened->OnOpenDocument(url);
    });
    for (auto _ : state) {
        // The server, the target document and the dialog are set up untimed; only OnOK, which
        // fetches and then opens or pastes, is measured.
        state.PauseTiming();
        ScriptedPeer peer({[](PeerConnection& c) {
            c.ReadHeader();
            c.Send("HTTP/1.0 200 OK\r\nContent-Length: " + std::to_string(Served().size()) + "\r\n\r\n" + Served());
        }});
        CViewerDoc target(IO());
        // A null document makes the dialog open a new one through the opener; the empty target
        // makes it paste into that document instead.
        COpenLocationDlg dialog(paste ? &target : nullptr, nullptr);
        dialog.GetUrlBox()->setEditText(QString::fromStdString("http://127.0.0.1:" + std::to_string(peer.Port()) +
                                                               "/1aon.pdb"));
        state.ResumeTiming();
        dialog.OnOK();
        state.PauseTiming();
        // A refused or failed fetch aborts the run rather than being reported as a fast one.
        if (dialog.result() != QDialog::Accepted)
            std::abort();
        // The server thread is joined outside the timing once it has sent its single response.
        peer.Join();
        opened.reset();
        state.ResumeTiming();
    }
    COpenLocationDlg::SetDocumentOpener(nullptr);
}
BENCHMARK(BM_OpenLocation)->Unit(benchmark::kMillisecond)->Arg(0)->Arg(1);

} // namespace

int main(int argc, char** argv)
{
    return RunOffscreenBenchmarks(argc, argv);
}
