// The Display Style sheet on a real display: every page of a 1d66.pdb
// document, with a label and a surface added, grabbed to a PNG beside the
// test's output, of a usable size and its texts whole.

#include "app/dialogs/CAtomStylePage.h"
#include "app/dialogs/CCellStylePage.h"
#include "app/dialogs/CDisplayStyleSheet.h"
#include "app/dialogs/CDnaRnaStylePage.h"
#include "app/dialogs/CLabelStylePage.h"
#include "app/dialogs/CProteinStylePage.h"
#include "app/dialogs/CSurfaceStylePage.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/RegisterFileFormats.h"
#include "datamodel/graphics/ScreenAnnotation.h"
#include "datamodel/graphics/SolidSurface.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/OrdCollection.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QTabWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <string>

using namespace Orlun_MolecularDataModel;

namespace {

// Pumps the event loop in 10 ms slices until the widget has a native window that is exposed and at
// least the given time has passed, with a 5000 ms cap so a display that never exposes the window
// cannot hang the test; with 50, the loop runs at least 50 ms even when the window is exposed at
// once.
void Settle(QWidget& widget, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while ((widget.windowHandle() == nullptr || !widget.windowHandle()->isExposed() ||
            timer.elapsed() < milliseconds) &&
           timer.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

} // namespace

TEST(DisplayStyleSheetWindow, EveryPageGrabbedWhole)
{
    MoleculeIO io;
    RegisterFileFormats(io);
    CViewerDoc doc(io);
    // ASSERT ends the test if the file does not load, since everything below walks its tree.
    ASSERT_TRUE(doc.OnOpenDocument(ZYL_PDB_DIR "/1d66.pdb"));
    TreeRoot* root = doc.GetChemDoc().GetTreeRoot();
    // A screen annotation and a solid surface are added so that, together with the file's own
    // contents, all six pages pass AddPageIfApplicable, as the count check below requires.
    new ScreenAnnotation(root);
    OrdCollection atoms;
    // The surface is built over a one-atom collection: the first atom met in a walk of the tree.
    DescendentIterator first(root, Atom::classType, false);
    atoms.Add(first.GetNext());
    new SolidSurface(root, atoms);

    // The pages are declared before the sheet, so the sheet is destroyed before the pages it holds
    // pointers to.
    CAtomStylePage atom;
    CLabelStylePage label;
    CProteinStylePage protein;
    CDnaRnaStylePage dna;
    CCellStylePage cell;
    CSurfaceStylePage surface;
    CDisplayStyleSheet sheet(CDisplayStyleSheet::captionId, nullptr, 0, &doc);
    for (CDisplayStylePage* page : std::vector<CDisplayStylePage*>{&atom, &label, &protein, &dna, &cell, &surface})
        sheet.AddPageIfApplicable(page);
    ASSERT_EQ(sheet.GetTabWidget()->count(), 6);
    // The sheet is shown once, before the loop, so every tab is laid out on a real window.
    sheet.show();
    for (int tab = 0; tab < sheet.GetTabWidget()->count(); ++tab) {
        sheet.GetTabWidget()->setCurrentIndex(tab);
        // Settling after each switch gives the new page time to be laid out and painted before it
        // is grabbed.
        Settle(sheet, 50);
        std::string name = sheet.GetTabWidget()->tabText(tab).toStdString();
        // A '/' in the tab text would otherwise turn part of the file name into a directory.
        std::erase(name, '/');
        EXPECT_TRUE(sheet.grab().save(QString::fromStdString(ZYL_OUTPUT_DIR "/display-style-" + name + ".png")));
        EXPECT_GE(sheet.width(), 200) << name;
        EXPECT_GE(sheet.height(), 100) << name;
        EXPECT_LE(sheet.width(), 1024) << name;
        EXPECT_LE(sheet.height(), 768) << name;
        QWidget* page = sheet.GetTabWidget()->widget(tab);
        // Each visible label must be at least as wide as its text's horizontal advance, so no text
        // is clipped; hidden labels are skipped because their size does not reflect what is drawn.
        for (const QLabel* text : page->findChildren<QLabel*>()) {
            if (text->isVisible()) {
                EXPECT_GE(text->width(), text->fontMetrics().horizontalAdvance(text->text())) << text->text().toStdString();
            }
        }
        // Buttons with empty text are skipped; their width has no text to compare against.
        for (const QAbstractButton* button : page->findChildren<QAbstractButton*>()) {
            if (button->isVisible() && !button->text().isEmpty()) {
                EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text()))
                    << button->text().toStdString();
            }
        }
    }
    sheet.hide();
}
