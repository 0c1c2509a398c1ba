// The 3-D view in a window: update hints, picking, the spin and the
// animation transport, and printing to a PDF file.

#include "app/shell/ApplicationServices.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CViewerDoc.h"
#include "app/shell/CViewerStereoView.h"
#include "app/shell/CViewerView.h"
#include "app/shell/CommandIds.h"
#include "app/shell/MessageBox.h"
#include "app/shell/RegisterFileFormats.h"
#include "app/shell/RenderToBitmap.h"
#include "app/shell/tests/FocusView.h"
#include "commands/CmdDelete.h"
#include "datamodel/molecule/Animation.h"
#include "datamodel/molecule/Atom.h"
#include "datamodel/objects/ChemDoc.h"
#include "datamodel/objects/DescendentIterator.h"
#include "datamodel/objects/TreeRoot.h"
#include "import/formats/Importer.h"
#include "import/formats/MoleculeIO.h"
#include "renderer/CRenderWGL.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPrinter>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace Orlun_MolecularDataModel;

namespace {

// Opens structures from the test data in a view inside a main window and checks the view's update
// hints, picking, off-screen rendering, animation transport, spin, a stereo view and printing.
// Open registers the file formats on the fixture's MoleculeIO, reads the file into a CViewerDoc,
// and puts a new CViewerView maximized in the frame's MDI area with the focus, which the tick and
// spin checks rely on. TearDown destroys the frame before the document and switches animation
// import off again. ViewerPrintTest adds a temporary PDF path and collects messages through the
// message hook, putting back the hooks and the memory source afterwards.
class ViewerViewTest : public testing::Test {
protected:
    // A document read from a file of the test data, shown in a window that
    // has the focus.
    CViewerView* Open(const std::string& name)
    {
        // The document is built on io; io is declared before doc, so it is destroyed after it.
        RegisterFileFormats(io);
        doc = std::make_unique<CViewerDoc>(io);
        EXPECT_TRUE(doc->OnOpenDocument(std::string(ZYL_PDB_DIR) + "/" + name));
        frame = std::make_unique<CMainFrame>();
        // The MDI area reparents the raw view, so destroying the frame also destroys the view.
        auto* view = new CViewerView(*doc);
        frame->GetMdiArea()->addSubWindow(view)->showMaximized();
        frame->show();
        QApplication::setActiveWindow(frame.get());
        FocusView(view);
        return view;
    }
    void TearDown() override
    {
        // The frame and its views go first, while the document they show still exists.
        frame.reset();
        doc.reset();
        // Importing an animation is a static switch, so some tests turn it on and it is always
        // turned off here.
        Importer::SetCreateAnimation(false);
    }

    MoleculeIO io;
    std::unique_ptr<CViewerDoc> doc;
    std::unique_ptr<CMainFrame> frame;
};

TEST_F(ViewerViewTest, HintsRefreshWhatTheyName)
{
    CViewerView* view = Open("1orc.pdb");
    ASSERT_NE(view->GetRenderer(), nullptr);
    ASSERT_FALSE(view->GetFullList().IsEmpty());
    ChemDoc& chemDoc = doc->GetChemDoc();

    // The sender is skipped.
    view->OnUpdate(view, 0);
    // Hint 0 from anyone else empties the list, as the last step shows, so a full list means the
    // call from the view itself did nothing.
    EXPECT_FALSE(view->GetFullList().IsEmpty());
    // 2 takes the view size and keeps the lists.
    const float lineWidth = view->GetRenderer()->GetLineWidth();
    chemDoc.SetViewSize(33.0);
    chemDoc.SetLineWidth(lineWidth + 2);
    // The view size of 33 is copied, but the line width that was raised by 2 stays at the
    // renderer's old value.
    view->OnUpdate(nullptr, 2);
    EXPECT_FALSE(view->GetFullList().IsEmpty());
    EXPECT_FLOAT_EQ(view->GetRenderer()->GetViewSize(), 33.0f);
    EXPECT_FLOAT_EQ(view->GetRenderer()->GetLineWidth(), lineWidth);
    // 4 re-applies every setting.
    view->OnUpdate(nullptr, 4);
    EXPECT_FLOAT_EQ(view->GetRenderer()->GetLineWidth(), lineWidth + 2);
    EXPECT_FALSE(view->GetFullList().IsEmpty());
    // 0 refreshes all.
    chemDoc.SetViewSize(44.0);
    chemDoc.SetFontScale(2.0);
    // Hint 0 empties the display list so that it is rebuilt, and takes the view size of 44 and the
    // font scale of 2.
    view->OnUpdate(nullptr, 0);
    EXPECT_TRUE(view->GetFullList().IsEmpty());
    EXPECT_FLOAT_EQ(view->GetRenderer()->GetViewSize(), 44.0f);
    EXPECT_FLOAT_EQ(view->GetRenderer()->GetFontScale(), 2.0f);
}

TEST_F(ViewerViewTest, PickNearestPrefersTheAtomNearestOnScreen)
{
    CViewerView* view = Open("1orc.pdb");
    DescendentIterator atoms(doc->GetChemDoc().GetTreeRoot(), Atom::classType, false);
    int checked = 0;
    int nearest = 0;
    while (Object* atom = atoms.GetNext()) {
        // At most 40 atoms are checked.
        if (++checked > 40)
            break;
        Point3d screen = static_cast<Geometric*>(atom)->GetXYZ();
        // The projection to window coordinates is done with the view's context current.
        view->makeCurrent();
        view->GetRenderer()->ModelToScreen(screen);
        view->doneCurrent();
        unsigned id = 0;
        // Picks within 4 pixels of the atom's projected position; a miss fails the test at once.
        ASSERT_TRUE(view->PickNearest(static_cast<int>(screen.GetX()), static_cast<int>(screen.GetY()), 4, id));
        // The bonds there are hit too; an atom wins, the one under the pointer
        // unless another one projects onto the same pixel.
        const Base* picked = Base::GetObject(id);
        ASSERT_NE(picked, nullptr);
        EXPECT_TRUE(picked->IsA(Atom::classType));
        nearest += id == atom->GetOID() ? 1 : 0;
    }
    // At least 30 of the 40 picks must return the very atom projected there.
    EXPECT_GE(nearest, 30);

    // Starts at 1, so the check below shows that a miss writes 0.
    unsigned none = 1;
    EXPECT_FALSE(view->PickNearest(-50, -50, 2, none));
    EXPECT_EQ(none, 0u);
}

TEST_F(ViewerViewTest, AnOffScreenPictureIsTheWindowsFrame)
{
    CViewerView* view = Open("1orc.pdb");
    // Converted to 24-bit RGB to match the depth the off-screen picture is rendered with.
    const QImage frame = view->grabFramebuffer().convertToFormat(QImage::Format_RGB888);
    const int size[2] = {frame.width(), frame.height()};
    QImage picture;
    ASSERT_TRUE(RenderToBitmap(doc->GetChemDoc(), picture, size, 24));
    ASSERT_EQ(picture.size(), frame.size());
    int model = 0;
    int different = 0;
    for (int y = 0; y < size[1]; ++y)
        for (int x = 0; x < size[0]; ++x) {
            const QRgb a = frame.pixel(x, y);
            const QRgb b = picture.pixel(x, y);
            // The top-left pixel is taken as background, so every other colour counts as part of
            // the model.
            model += a != frame.pixel(0, 0) ? 1 : 0;
            // A pixel counts as different when any channel differs by more than 8.
            different += std::abs(qRed(a) - qRed(b)) > 8 || std::abs(qGreen(a) - qGreen(b)) > 8 ||
                                 std::abs(qBlue(a) - qBlue(b)) > 8
                             ? 1
                             : 0;
        }
    // For a 400 by 300 view, more than 2400 pixels must show the model, and no more than a
    // twentieth of those may differ between the two pictures.
    EXPECT_GT(model, size[0] * size[1] / 50);
    // The same scene from the same settings; edges may be smoothed apart.
    EXPECT_LT(different, model / 20) << different << " of " << model;
}

// Collects each Animation a walk of the document's tree finds, in walk order; an empty result
// means the document has none.
std::vector<Animation*> Animations(CViewerDoc& doc)
{
    std::vector<Animation*> found;
    DescendentIterator walk(doc.GetChemDoc().GetTreeRoot(), Animation::classType, false);
    while (Object* object = walk.GetNext())
        found.push_back(static_cast<Animation*>(object));
    return found;
}

TEST_F(ViewerViewTest, TransportWrapsAndKeepsItsLimits)
{
    // Set before the file is read, so the import makes an animation.
    Importer::SetCreateAnimation(true);
    CViewerView* view = Open("2jo4.pdb");
    const std::vector<Animation*> animations = Animations(*doc);
    ASSERT_EQ(animations.size(), 1u);
    Animation& animation = *animations[0];
    ASSERT_EQ(animation.GetNumFrames(), 10);
    bool enabled = false;
    bool checked = false;

    // Fast Forward goes to the last position, 9; a step forward from there wraps to 0, and a step
    // back from 0 wraps to 9.
    ASSERT_TRUE(view->OnCmdMsg(CViewerView::idFastForward));
    EXPECT_EQ(animation.FindFramePosition(animation.GetIndexedFrame()), 9);
    view->OnCmdMsg(CViewerView::idStepForward);
    EXPECT_EQ(animation.FindFramePosition(animation.GetIndexedFrame()), 0);
    view->OnCmdMsg(CViewerView::idStepBack);
    EXPECT_EQ(animation.FindFramePosition(animation.GetIndexedFrame()), 9);

    // Slow Down doubles below 2000 only; Speed Up is offered above 60.
    for (int i = 0; i < 10; ++i)
        view->OnCmdMsg(CViewerView::idSlowDown);
    // Only six of the ten presses double the interval, 55, 110, 220, 440, 880, 1760, 3520; at 3520
    // no further doubling happens, and 3520 is 55 times 64.
    EXPECT_EQ(view->GetAnimationInterval(), 55 * 64);
    view->OnUpdateCmdUI(CViewerView::idSlowDown, enabled, checked);
    EXPECT_FALSE(enabled);
    // Six halvings bring 3520 back to 55, and at 55 Speed Up is no longer offered.
    for (int i = 0; i < 6; ++i)
        view->OnCmdMsg(CViewerView::idSpeedUp);
    EXPECT_EQ(view->GetAnimationInterval(), 55);
    view->OnUpdateCmdUI(CViewerView::idSpeedUp, enabled, checked);
    EXPECT_FALSE(enabled);

    // Running: ticks step while the view has the focus, and never without it.
    view->OnCmdMsg(CViewerView::idStart);
    EXPECT_TRUE(view->IsAnimating());
    // Start rewinds to the first frame.
    EXPECT_EQ(animation.FindFramePosition(animation.GetIndexedFrame()), 0);
    view->OnUpdateCmdUI(CViewerView::idStepForward, enabled, checked);
    // Single steps are disabled while the animation runs.
    EXPECT_FALSE(enabled);
    view->AnimationTick(0);
    EXPECT_EQ(animation.FindFramePosition(animation.GetIndexedFrame()), 1);
    // Speeding up a running animation keeps the timer's minimum.
    view->OnCmdMsg(CViewerView::idSpeedUp);
    // The interval is already at 55, so it does not drop lower while the animation runs.
    EXPECT_EQ(view->GetAnimationInterval(), 55);
    view->clearFocus();
    // Without the focus, the tick leaves the frame at 1.
    view->AnimationTick(0);
    EXPECT_EQ(animation.FindFramePosition(animation.GetIndexedFrame()), 1);
    view->OnCmdMsg(CViewerView::idStop);
    EXPECT_FALSE(view->IsAnimating());
}

// The animation items follow the document's animation as a walk of its tree
// finds it, when one is deleted and when the deletion is undone.
TEST_F(ViewerViewTest, AnimationItemsFollowTheTreeAcrossChanges)
{
    Importer::SetCreateAnimation(true);
    CViewerView* view = Open("2jo4.pdb");
    // Every animation command must be claimed by the view, and it must be enabled exactly when a
    // walk of the tree finds an animation.
    const auto expectWalkedStates = [&](const char* when) {
        const bool animation = !Animations(*doc).empty();
        for (unsigned id : {CViewerView::idAnimate, CViewerView::idStart, CViewerView::idStepForward,
                            CViewerView::idStepBack, CViewerView::idRewind, CViewerView::idFastForward,
                            CViewerView::idSlowDown}) {
            bool enabled = false;
            bool checked = false;
            ASSERT_TRUE(view->OnUpdateCmdUI(id, enabled, checked));
            EXPECT_EQ(enabled, animation) << id << " " << when;
        }
    };
    ASSERT_FALSE(Animations(*doc).empty());
    expectWalkedStates("when read");
    // Deletes the objects of the animation class type through the document's command processor, so
    // the deletion can be undone.
    CmdDelete remove(Animation::classType);
    ASSERT_TRUE(doc->ExecuteCommand(&remove));
    ASSERT_TRUE(Animations(*doc).empty());
    expectWalkedStates("after the deletion");
    // The undo goes through the document's command routing and puts the animation back into the
    // tree.
    ASSERT_TRUE(doc->OnCmdMsg(CommandIds::editUndo, nullptr));
    ASSERT_FALSE(Animations(*doc).empty());
    expectWalkedStates("after its undo");
}

TEST_F(ViewerViewTest, TenSpinTicksUndoAsOneStep)
{
    CViewerView* view = Open("1orc.pdb");
    // The spin moves only a focused view, so the focus is required here.
    ASSERT_TRUE(view->hasFocus());
    const std::size_t entries = doc->GetProcessor().UndoEntries().size();
    const Matrix4x4 before = *doc->GetChemDoc().GetMatrix();
    // Spinning on, ten ticks, then spinning off must give a single undo entry.
    view->ToggleSpin();
    for (int i = 0; i < 10; ++i)
        view->SpinTick(0);
    view->ToggleSpin();
    EXPECT_FALSE(view->IsSpinning());
    EXPECT_EQ(doc->GetProcessor().UndoEntries().size(), entries + 1);
    ASSERT_TRUE(doc->GetProcessor().Undo());
    // After the undo, all 16 cells of the 4 by 4 matrix match the saved one within 1e-6.
    for (int cell = 0; cell < 16; ++cell)
        EXPECT_NEAR(doc->GetChemDoc().GetMatrix()->Get(cell / 4, cell % 4), before.Get(cell / 4, cell % 4), 1e-6);

    // Without the focus the spin stands still.
    view->clearFocus();
    // No tick moves the model, so no undo entry is added.
    view->ToggleSpin();
    view->SpinTick(0);
    view->ToggleSpin();
    EXPECT_EQ(doc->GetProcessor().UndoEntries().size(), entries);
}

TEST_F(ViewerViewTest, AStereoViewShowsItsOwnDocumentInPerspective)
{
    Open("1orc.pdb");
    // Both documents start at projection 0; opening the stereo view must switch only its own
    // document to 1.
    doc->GetChemDoc().SetProjection(0);
    CViewerDoc other(io);
    ASSERT_TRUE(other.OnOpenDocument(ZYL_PDB_DIR "/1hpv.pdb"));
    other.GetChemDoc().SetProjection(0);
    auto* stereo = new CViewerStereoView(other);
    QMdiSubWindow* child = frame->GetMdiArea()->addSubWindow(stereo);
    child->show();
    QElapsedTimer waited;
    waited.start();
    // Waits up to ten seconds, handling events, until the view's GL context is initialized.
    while (!stereo->isValid() && waited.elapsed() < 10000)
        QApplication::processEvents();
    ASSERT_TRUE(stereo->isValid());
    EXPECT_EQ(other.GetChemDoc().GetProjection(), 1);
    EXPECT_EQ(doc->GetChemDoc().GetProjection(), 0);
    // The process-wide switches are as they were.
    EXPECT_EQ(CRenderWGL::GetEnableHardwareStereo(), 0);
    bool enabled = true;
    bool checked = true;
    // The stereo view claims the split-screen item but leaves it disabled and unchecked.
    EXPECT_TRUE(stereo->OnUpdateCmdUI(CViewerView::idSplitScreenStereo, enabled, checked));
    EXPECT_FALSE(enabled);
    EXPECT_FALSE(checked);
    // The view goes before its document.
    delete child;
}

class ViewerPrintTest : public ViewerViewTest {
protected:
    void SetUp() override
    {
        // The process id in the name keeps test runs running at the same time from sharing one
        // file.
        path = (std::filesystem::temp_directory_path() / ("zyl-print-" + std::to_string(getpid()) + ".pdf")).string();
        // The previous hook is kept so that TearDown can put it back.
        previousHook = SetMessageHook([this](const std::string& text) { messages.push_back(text); });
    }
    void TearDown() override
    {
        SetMessageHook(previousHook);
        // The memory source and the yes/no hook are reset, since some tests replace them.
        SetAvailableMemorySource(nullptr);
        SetYesNoHook(nullptr);
        std::filesystem::remove(path);
        ViewerViewTest::TearDown();
    }
    void PrintTo(QPrinter& printer) const
    {
        // With PDF output and a file name set, printing writes the file with no dialog.
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(QString::fromStdString(path));
    }

    std::string path;
    MessageHook previousHook;
    std::vector<std::string> messages;
};

TEST_F(ViewerPrintTest, ThePageHoldsThePicture)
{
    CViewerView* view = Open("1orc.pdb");
    QPrinter printer(QPrinter::HighResolution);
    PrintTo(printer);
    ASSERT_TRUE(view->OnPrint(printer));
    // A page with a picture, not an empty page.
    ASSERT_TRUE(std::filesystem::exists(path));
    // A page with a rendered picture must be over 10000 bytes and contain a PDF image object.
    EXPECT_GT(std::filesystem::file_size(path), 10000u);
    std::ifstream in(path, std::ios::binary);
    const std::string pdf((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_NE(pdf.find("/Subtype /Image"), std::string::npos);
}

TEST_F(ViewerPrintTest, TheMemoryGuardRefuses)
{
    CViewerView* view = Open("1orc.pdb");
    // Reports only 1024 as available, so the memory guard asks, and the hook answers no.
    SetAvailableMemorySource([] { return 1024.0; });
    std::string asked;
    SetYesNoHook([&](const std::string& text) {
        asked = text;
        return false;
    });
    QPrinter printer(QPrinter::HighResolution);
    PrintTo(printer);
    EXPECT_FALSE(view->OnPrint(printer));
    // An rfind at position 0 checks that the question starts with this text.
    EXPECT_EQ(asked.rfind("Printing an image of the size you specified", 0), 0u);
    // The refusal happens before anything is written.
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ViewerPrintTest, SettingsSurviveAFailedPicture)
{
    CViewerView* view = Open("1orc.pdb");
    ChemDoc& chemDoc = doc->GetChemDoc();
    chemDoc.SetLineWidth(2.0);
    chemDoc.SetFontScale(1.5);
    // Answering yes lets the large picture be attempted.
    SetYesNoHook([](const std::string&) { return true; });
    SetPrintQuality(2);
    // Far beyond the largest picture the renderer draws.
    QPrinter printer(QPrinter::HighResolution);
    PrintTo(printer);
    // At 50000 dots per inch, the page asks for a picture far larger than the renderer can draw.
    printer.setResolution(50000);
    EXPECT_FALSE(view->OnPrint(printer));
    SetPrintQuality(0);
    // The line width and font scale changed for the print are restored even though it failed.
    EXPECT_FLOAT_EQ(chemDoc.GetLineWidth(), 2.0f);
    EXPECT_FLOAT_EQ(chemDoc.GetFontScale(), 1.5f);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_NE(messages[0].find("nothing was printed"), std::string::npos);
}

TEST_F(ViewerPrintTest, ACollapsedWindowPrintsNothing)
{
    CViewerView* view = Open("1orc.pdb");
    // Taken out of the maximized state, so the size below applies.
    view->parentWidget()->showNormal();
    view->resize(0, 0);
    view->setMinimumSize(0, 0);
    view->setFixedSize(0, 0);
    QPrinter printer(QPrinter::HighResolution);
    PrintTo(printer);
    // A view with no area is refused with a single message, and no file is written.
    EXPECT_FALSE(view->OnPrint(printer));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_FALSE(std::filesystem::exists(path));
}

} // namespace
