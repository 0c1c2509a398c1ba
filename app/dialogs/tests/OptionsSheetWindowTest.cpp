// Both forms of the options sheet on a real display: every page grabbed to a
// PNG beside the test's output, of a usable size with its texts whole, and a
// real drag on the Lighting page turning light 1 in the record.

#include "app/dialogs/CLightDirectionCtrl.h"
#include "app/dialogs/COptionsGeneralPage.h"
#include "app/dialogs/COptionsGraphicsPage.h"
#include "app/dialogs/COptionsImportPage.h"
#include "app/dialogs/COptionsLightingPage.h"
#include "app/dialogs/COptionsSheet.h"
#include "app/dialogs/COptionsStereoPage.h"
#include "app/dialogs/COptionsStylesPage.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/CViewerOptions.h"
#include "app/shell/RegisterFileFormats.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"
#include "renderer/CRenderWGL.h"

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QMouseEvent>
#include <QTabWidget>
#include <QWindow>

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace Orlun_MolecularDataModel;

namespace {

// Runs the event loop for the whole interval in slices of at most 10 ms, so pending layout, paint
// and timer events are handled before the test inspects widgets. It does not return early when the
// queue is empty.
void Settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < milliseconds)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
}

// The sheet and its pages, in the order the program offers them.
struct OptionsSheetWindow {
    // The sheet gets 133 when there is a document and 217 when there is not. Every page shares the
    // same document pointer and record, so an edit on any page lands in the record the test reads
    // back. The Lighting page is offered only when a document exists.
    OptionsSheetWindow(CViewerDoc* doc, CViewerOptions& record)
        : sheet(doc != nullptr ? 133 : 217, &record), graphics(doc, &record), general(doc, &record),
          stereo(doc, &record), lighting(doc, &record), styles(doc, &record), import(doc, &record)
    {
        for (COptionsPage* page : std::initializer_list<COptionsPage*>{&graphics, &general, &stereo})
            sheet.AddPageIfApplicable(page);
        if (doc != nullptr)
            sheet.AddPageIfApplicable(&lighting);
        sheet.AddPageIfApplicable(&styles);
        sheet.AddPageIfApplicable(&import);
    }
    // Pages are declared after the sheet, so they are destroyed before it. The sheet is told to
    // drop the pages it added while all of them still exist.
    ~OptionsSheetWindow() { sheet.RemoveAddedPages(); }

    // Waits up to 5 s for the native window to be exposed, then settles for 50 ms. A timeout does
    // not fail here; the later size and grab checks are left to catch it.
    void Show()
    {
        sheet.show();
        QElapsedTimer timer;
        timer.start();
        while (!sheet.windowHandle()->isExposed() && timer.elapsed() < 5000)
            QApplication::processEvents(QEventLoop::AllEvents, 10);
        Settle(50);
    }

    COptionsSheet sheet;
    COptionsGraphicsPage graphics;
    COptionsGeneralPage general;
    COptionsStereoPage stereo;
    COptionsLightingPage lighting;
    COptionsStylesPage styles;
    COptionsImportPage import;
};

class OptionsSheetWindows : public testing::Test {
protected:
    // The PDB file is loaded once per test. EXPECT rather than ASSERT lets a failed load go on,
    // but the document-backed pass then works on an empty document.
    OptionsSheetWindows()
    {
        RegisterFileFormats(io);
        doc = std::make_unique<CViewerDoc>(io);
        EXPECT_TRUE(doc->OnOpenDocument(ZYL_PDB_DIR "/1orc.pdb"));
    }
    MoleculeIO io;
    std::unique_ptr<CViewerDoc> doc;
};

} // namespace

// Two passes: a default record with no document (so no Lighting tab), then a record loaded from
// the open document.
TEST_F(OptionsSheetWindows, EveryPageGrabbedWhole)
{
    for (const bool withDocument : {false, true}) {
        CViewerOptions record;
        if (withDocument)
            record.LoadFromDocument(doc->GetChemDoc());
        else
            record.LoadFromDefaults();
        OptionsSheetWindow window(withDocument ? doc.get() : nullptr, record);
        window.Show();
        QTabWidget* tabs = window.sheet.GetTabWidget();
        for (int i = 0; i < tabs->count(); ++i) {
            tabs->setCurrentIndex(i);
            Settle(50);
            // The tab text is lowercased and its spaces become dashes. For example, a tab named
            // "Import Options" in the first pass saves as "default-options-import-options.png".
            const std::string name = std::string(withDocument ? "options-" : "default-options-") +
                                     tabs->tabText(i).replace(' ', '-').toLower().toStdString();
            SCOPED_TRACE(name);
            EXPECT_TRUE(window.sheet.grab().save(QString::fromStdString(ZYL_OUTPUT_DIR "/" + name + ".png")));
            // The whole sheet must fit between 200x100 and 1024x768 on every page.
            const QSize size = window.sheet.size();
            EXPECT_GE(size.width(), 200);
            EXPECT_GE(size.height(), 100);
            EXPECT_LE(size.width(), 1024);
            EXPECT_LE(size.height(), 768);
            // A visible label that does not wrap must be at least as wide as its text. '&' is
            // removed because it marks a mnemonic and is not drawn. Wrapping labels are skipped
            // since they may break across lines.
            for (const QLabel* label : window.sheet.findChildren<QLabel*>()) {
                if (label->isVisible() && !label->wordWrap()) {
                    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text().remove('&')))
                        << label->text().toStdString();
                }
            }
            // The same width check applies to buttons. Buttons with no text, such as icon-only
            // ones, are skipped.
            for (const QAbstractButton* button : window.sheet.findChildren<QAbstractButton*>()) {
                if (button->isVisible() && !button->text().isEmpty()) {
                    EXPECT_GE(button->width(), button->fontMetrics().horizontalAdvance(button->text().remove('&')))
                        << button->text().toStdString();
                }
            }
        }
    }
}

TEST_F(OptionsSheetWindows, DraggingLightOneTurnsItInTheRecord)
{
    CViewerOptions record;
    record.LoadFromDocument(doc->GetChemDoc());
    // Light 1 starts enabled and pointing straight along +y. The drag is judged by how far it
    // moves the light out of that axis into z.
    record.options.SetLightEnabled(0, true);
    record.options.SetLightingDirection(0, Point3d(0, 1, 0));
    OptionsSheetWindow window(doc.get(), record);
    window.Show();
    window.sheet.GetTabWidget()->setCurrentWidget(&window.lighting);
    CLightDirectionCtrl* control = window.lighting.GetLightControl();
    QElapsedTimer timer;
    timer.start();
    // The control's renderer exists only after its GL context has initialised. The loop waits up
    // to 5 s, then the assertion stops the test if it never appeared.
    while (control->GetRenderer() == nullptr && timer.elapsed() < 5000)
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    ASSERT_NE(nullptr, control->GetRenderer());
    Settle(50);
    const QImage picture = control->grabFramebuffer();
    EXPECT_TRUE(picture.save(ZYL_OUTPUT_DIR "/options-light-control.png"));

    // ModelToScreen overwrites stem with its screen position. The press therefore lands on the
    // projected point 1.7 units up the y axis, and the drag moves 40 px straight down from there.
    Point3d stem(0, 1.7, 0);
    control->GetRenderer()->ModelToScreen(stem);
    const QPointF from(stem.GetX(), stem.GetY());
    const QPointF to = from + QPointF(0, 40);
    QMouseEvent press(QEvent::MouseButtonPress, from, control->mapToGlobal(from), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(control, &press);
    // During the move the button is NoButton while the held-buttons mask is LeftButton, matching a
    // real drag.
    QMouseEvent move(QEvent::MouseMove, to, control->mapToGlobal(to), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(control, &move);
    QMouseEvent release(QEvent::MouseButtonRelease, to, control->mapToGlobal(to), Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(control, &release);
    Settle(50);

    // Requiring |z| above 0.3 shows the direction left the y axis. An enabled Apply button shows
    // the sheet registered the record as changed.
    const Point3d turned = record.options.GetLightingDirection(0);
    EXPECT_GT(std::fabs(turned.GetZ()), 0.3) << turned.GetX() << " " << turned.GetY() << " " << turned.GetZ();
    EXPECT_TRUE(window.sheet.GetApplyButton()->isEnabled());
}
