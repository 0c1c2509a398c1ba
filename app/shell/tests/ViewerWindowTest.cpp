// A document opened into the main window: its view's first frame shows the
// molecule.

#include "app/shell/CMainFrame.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/CViewerView.h"
#include "app/shell/RegisterFileFormats.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QImage>

#include <gtest/gtest.h>

namespace {

TEST(ViewerWindow, FirstFrameOf1hpvShowsTheModel)
{
    Orlun_MolecularDataModel::MoleculeIO io;
    RegisterFileFormats(io);
    CViewerDoc doc(io);
    ASSERT_TRUE(doc.OnOpenDocument(ZYL_PDB_DIR "/1hpv.pdb"));
    CMainFrame frame;
    CViewerView* view = frame.OpenView(doc, "1hpv.pdb");
    frame.show();
    QElapsedTimer waited;
    waited.start();
    while (!view->isValid() && waited.elapsed() < 10000)
        QApplication::processEvents();
    ASSERT_TRUE(view->isValid());

    const QImage picture = view->grabFramebuffer();
    ASSERT_FALSE(picture.isNull());
    const QRgb background = picture.pixel(0, 0);
    int model = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            model += picture.pixel(x, y) != background ? 1 : 0;
    // A fitted protein covers a good part of the view.
    EXPECT_GT(model, picture.width() * picture.height() / 20) << picture.width() << "x" << picture.height();
}

} // namespace
