// Two documents switched by each road a user has: after every switch the
// screen shows the active view's own molecule at once, as its framebuffer
// holds it, not black and not the other document's.

#include "app/shell/ApplicationServices.h"
#include "app/shell/CChildFrame.h"
#include "app/shell/CMainFrame.h"
#include "app/shell/CViewerApp.h"
#include "app/shell/CViewerView.h"
#include "app/shell/tests/ClickPaths.h"
#include "app/shell/tests/SettleEvents.h"

#include <QAction>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPixmap>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include <string>

namespace {

const std::string molecule01W = ZYL_MDL_DIR "/01W_ideal.sdf";
const std::string caffeine = ZYL_XYZ_DIR "/caffeine.xyz";

enum class Road { windowMenu, recentFile, activeSubWindow, ctrlTab, closeTop };

// Gives each parameter's suffix in the test name, so every string has to be a valid gtest name
// (letters, digits and underscores only) and differ from the others.
const char* RoadName(Road road)
{
    switch (road) {
    case Road::windowMenu: return "WindowMenu";
    case Road::recentFile: return "RecentFile";
    case Road::activeSubWindow: return "SetActiveSubWindow";
    case Road::ctrlTab: return "CtrlTab";
    case Road::closeTop: return "CloseTheTopWindow";
    }
    // Reached only for a value outside the enumerators listed above.
    return "";
}

// Captures what the screen actually shows under the widget, found by its global corner, not what
// the widget would render by itself. The RGB32 conversion puts it in the same format as the
// framebuffer image it is compared with.
QImage ViewOnScreen(const QWidget& view)
{
    const QPoint corner = view.mapToGlobal(QPoint(0, 0));
    return view.screen()
        ->grabWindow(0, corner.x(), corner.y(), view.width(), view.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Counts every pixel that is not pure black, so an all-black view gives 0. For example, a 400 by
// 300 view whose molecule covers 2% of it gives about 2400 lit pixels.
int LitPixels(const QImage& picture)
{
    int lit = 0;
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            lit += qGray(picture.pixel(x, y)) > 0 ? 1 : 0;
    return lit;
}

// For images of different sizes this returns both areas added together, so a size mismatch can
// never count as a match. For example, 400 by 300 against 400 by 299 gives 120000 + 119600 =
// 239600. The 0xFFFFFF mask drops the top byte, so only the colour channels are compared.
int DifferingPixels(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return a.width() * a.height() + b.width() * b.height();
    int differing = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            differing += (a.pixel(x, y) & 0xFFFFFF) != (b.pixel(x, y) & 0xFFFFFF) ? 1 : 0;
    return differing;
}

// Two documents open, each in a window of its own, the second on top.
class TwoDocuments : public testing::Test {
protected:
    TwoDocuments()
    {
        // Closes documents left over from earlier tests, so that the active frame is always one of
        // these two.
        CloseAll();
        m_first = Open(molecule01W);
        // Maximised, as the first window opens; the next one takes its place.
        if (CChildFrame* frame = Frame().GetActiveFrame())
            frame->showMaximized();
        // Opened last, so its window is the active one when a test starts.
        m_second = Open(caffeine);
    }
    ~TwoDocuments() override { CloseAll(); }

    static CMainFrame& Frame() { return *GetApp()->GetMainFrame(); }
    static void CloseAll()
    {
        for (CViewerDoc* doc : GetApp()->GetDocuments())
            doc->OnCloseDocument();
        SettleEvents(100);
    }
    // The wait lets the new window show and paint before anything is read from the screen.
    static CViewerDoc* Open(const std::string& path)
    {
        CViewerDoc* doc = GetApp()->OpenDocumentFile(path);
        SettleEvents(200);
        return doc;
    }
    // Clicks the item of the menu whose text ends with name.
    static void ClickMenuItem(const QString& title, const QString& name)
    {
        // The leading :: calls the helper from ClickPaths, not this member. Requiring a space
        // before name allows a prefix in front of it but rejects text that merely ends in the same
        // letters.
        ASSERT_TRUE(::ClickMenuItem(*Frame().menuBar(), title,
                                    [&name](const QAction& item) { return item.text().endsWith(" " + name); }))
            << title.toStdString() << " > " << name.toStdString();
    }
    static QString FileName(const std::string& path) { return QFileInfo(QString::fromStdString(path)).fileName(); }

    // Brings doc to the front by the road.
    void SwitchTo(Road road, CViewerDoc*& doc, const std::string& path)
    {
        switch (road) {
        case Road::windowMenu:
            ClickMenuItem("&Window", QString::fromStdString(doc->GetTitle()));
            break;
        case Road::recentFile:
            ClickMenuItem("&File", FileName(path));
            break;
        case Road::activeSubWindow:
            Frame().GetMdiArea()->setActiveSubWindow(FrameOf(*doc));
            break;
        // With just two windows, moving on by Ctrl+Tab must land on doc, which the test then
        // asserts.
        case Road::ctrlTab: {
            QWidget* focus = Frame().GetActiveFrame()->widget();
            QTest::keyPress(focus, Qt::Key_Control);
            QTest::keyClick(focus, Qt::Key_Tab, Qt::ControlModifier);
            QTest::keyRelease(focus, Qt::Key_Control);
            break;
        }
        case Road::closeTop:
            // The window above doc goes, and doc takes its place; a closed
            // doc is opened again, on top.
            if (doc == nullptr) {
                doc = GetApp()->OpenDocumentFile(path);
            } else {
                (doc == m_first ? m_second : m_first) = nullptr;
                Frame().GetActiveFrame()->close();
                SettleEvents(100);
                // Restores the maximised layout the fixture started with.
                if (CChildFrame* below = Frame().GetActiveFrame())
                    below->showMaximized();
            }
            break;
        }
        SettleEvents(100);
    }
    static QMdiSubWindow* FrameOf(CViewerDoc& doc)
    {
        for (QMdiSubWindow* window : Frame().GetMdiArea()->subWindowList()) {
            auto* frame = dynamic_cast<CChildFrame*>(window);
            if (frame != nullptr && frame->GetDocument() == &doc)
                return frame;
        }
        return nullptr;
    }

    // Waits for the screen to show the active view's own picture; the
    // pixels still differing when the time is up.
    static int DifferingFromItsOwnPicture(CViewerView& view, int& lit)
    {
        // The view's own rendering is the reference the screen must match; its lit count is handed
        // back through lit.
        const QImage own = view.grabFramebuffer().convertToFormat(QImage::Format_RGB32);
        lit = LitPixels(own);
        int differing = 0;
        QElapsedTimer waited;
        waited.start();
        // Polls for up to 3000 ms, processing events on each pass. A late repaint still passes,
        // while one that never comes returns the pixels still wrong.
        do {
            QApplication::processEvents();
            differing = DifferingPixels(ViewOnScreen(view), own);
        } while (differing != 0 && waited.elapsed() < 3000);
        return differing;
    }

    CViewerDoc* m_first = nullptr;
    CViewerDoc* m_second = nullptr;
};

class ViewSwitch : public TwoDocuments, public testing::WithParamInterface<Road> {};

TEST_P(ViewSwitch, EachSwitchShowsTheActiveMoleculeAtOnce)
{
    ASSERT_NE(m_first, nullptr);
    ASSERT_NE(m_second, nullptr);
    const Road road = GetParam();
    // Starts at -1 so that turn 0's count can never equal it.
    int litBefore = -1;
    for (int turn = 0; turn < 10; ++turn) {
        // Even turns bring the first document forward and odd turns the second. The second starts
        // on top, so every turn is a real switch.
        const bool first = turn % 2 == 0;
        CViewerDoc*& doc = first ? m_first : m_second;
        SwitchTo(road, doc, first ? molecule01W : caffeine);
        ASSERT_NE(doc, nullptr) << "turn " << turn;
        ASSERT_EQ(Frame().GetActiveDocument(), doc) << "turn " << turn;
        auto* view = dynamic_cast<CViewerView*>(Frame().GetActiveFrame()->widget());
        ASSERT_NE(view, nullptr);
        int lit = 0;
        EXPECT_EQ(DifferingFromItsOwnPicture(*view, lit), 0) << "turn " << turn;
        // A molecule, and not the one drawn before.
        EXPECT_GT(lit, 500) << "turn " << turn;
        EXPECT_NE(lit, litBefore) << "turn " << turn;
        litBefore = lit;
    }
}

// The user drags a window's border up to its title bar and back down.
TEST_F(TwoDocuments, WindowShrunkToItsTitleBarShowsItsMoleculeWhenGrownAgain)
{
    CChildFrame* frame = Frame().GetActiveFrame();
    ASSERT_NE(frame, nullptr);
    auto* view = dynamic_cast<CViewerView*>(frame->widget());
    ASSERT_NE(view, nullptr);
    // Leaves the maximised state so that setGeometry and the resizes take effect.
    frame->showNormal();
    frame->setGeometry(20, 20, 400, 300);
    SettleEvents(100);
    for (int turn = 0; turn < 3; ++turn) {
        // A height of 0 shrinks the frame to its title bar.
        frame->resize(400, 0);
        SettleEvents(100);
        frame->resize(400, 300);
        SettleEvents(100);
        int lit = 0;
        EXPECT_EQ(DifferingFromItsOwnPicture(*view, lit), 0) << "turn " << turn;
        EXPECT_GT(lit, 500) << "turn " << turn;
    }
}

// One instance of ViewSwitch for each Road, each named by RoadName.
INSTANTIATE_TEST_SUITE_P(Roads, ViewSwitch,
                         testing::Values(Road::windowMenu, Road::recentFile, Road::activeSubWindow, Road::ctrlTab,
                                         Road::closeTop),
                         [](const testing::TestParamInfo<Road>& info) { return RoadName(info.param); });

} // namespace
