#pragma once
// GroEL-GroES (1aon, 58,870 atoms) as lines, fitted, in a 3-D view of the
// given size inside the main window, with the focus: what the window
// benchmarks draw and pick in. Made once; RunBenchmarks is the benchmark's
// main and resets the frame before the application goes.

#include "AttachBenchLibraries.h"

#include "app/shell/CMainFrame.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/CViewerView.h"
#include "app/shell/RegisterFileFormats.h"
#include "commands/CmdDisplayStyleAtom.h"
#include "commands/CmdFitView.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"
#include "renderer/AttachRendererDLL.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

struct GroelWindow {
    Orlun_MolecularDataModel::MoleculeIO io;
    std::unique_ptr<CViewerDoc> doc;
    std::unique_ptr<CMainFrame> frame;
    CViewerView* view = nullptr;

    // A benchmark without its window measures nothing: a failure stops.
    static GroelWindow& Open(int width, int height)
    {
        using namespace Orlun_MolecularDataModel;
        // Made in place: the document keeps a reference to the registry.
        static GroelWindow& window = *[width, height] {
            auto* w = new GroelWindow;
            RegisterFileFormats(w->io);
            w->doc = std::make_unique<CViewerDoc>(w->io);
            if (!w->doc->OnOpenDocument(ZYL_SOURCE_DIR "/datamodel/tests/data/pdb/1aon.pdb"))
                std::abort();
            const std::unique_ptr<Command> lines(CmdDisplayStyleAtom::Create("Line"));
            CmdFitView fit;
            if (!w->doc->ExecuteCommand(lines.get(), false, false) || !w->doc->ExecuteCommand(&fit, false, false))
                std::abort();
            w->frame = std::make_unique<CMainFrame>();
            w->view = new CViewerView(*w->doc);
            w->frame->GetMdiArea()->addSubWindow(w->view)->showNormal();
            w->view->setFixedSize(width, height);
            w->frame->resize(width + 100, height + 100);
            w->frame->show();
            QApplication::setActiveWindow(w->frame.get());
            w->view->setFocus();
            QElapsedTimer waited;
            waited.start();
            while ((!w->view->isValid() || !w->view->hasFocus()) && waited.elapsed() < 10000)
                QApplication::processEvents();
            if (!w->view->isValid())
                std::abort();
            w->view->repaint();
            return w;
        }();
        return window;
    }

    // The benchmarks run in an application with every library attached, in
    // the window of width x height; the window goes before the application.
    static int RunBenchmarks(int argc, char** argv, int width, int height)
    {
        setenv("LP_NUM_THREADS", "2", 0);
        QApplication app(argc, argv);
        AttachBenchLibraries();
        AttachRendererDLL();
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        Open(width, height).frame.reset();
        return 0;
    }
};
