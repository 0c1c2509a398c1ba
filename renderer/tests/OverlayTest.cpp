// The 2-D overlay: shapes in overlay pixels (origin at the view centre, y
// up), texts placed through the overlay transform, the word-wrapping text
// boxes and the callouts' leader lines.

#include "renderer/tests/OffscreenScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;
using namespace OffscreenScene;

namespace {

const Color red(255, 0, 0);
const Color green(0, 200, 0);
const Color blue(0, 0, 200);
const Color yellow(255, 255, 0);

int CountColor(const Scene& scene, const Color& c)
{
    return scene.Count([&c](const Pixel& p) { return p == Pixel{c.GetR(), c.GetG(), c.GetB()}; });
}

} // namespace

TEST(Overlay, RectanglesFillAndOutlineInEitherOrientation)
{
    for (const auto& [origin, size] : {std::pair{Point2d(-50, -30), Point2d(80, 40)},
                                       std::pair{Point2d(30, 10), Point2d(-80, -40)}}) {
        Scene scene(200, 200);
        // Lines keep their exact colour in the fast mode, without smoothing.
    DisplayList3D list;
    list.SetRenderMode(DisplayList3D::Fast);
        list.Add(RectanglePrimitive(size, origin, true, red, 1, true, blue, 1));
        scene.renderer.Render(&list);
        // 80 x 40 pixels, the outline along their edges.
        EXPECT_NEAR(CountColor(scene, blue) + CountColor(scene, red), 80 * 40, 2 * (80 + 40) + 4);
        EXPECT_NEAR(CountColor(scene, red), 2 * (80 + 40), 8);
        // Overlay (-10, -10) is window (90, 110).
        EXPECT_EQ(scene.At(90, 110), (Pixel{0, 0, 200}));
        EXPECT_EQ(scene.At(90, 60), (Pixel{0, 0, 0}));
    }
}

// Ellipses keep their corners at any zoom: the area is pi a b.
TEST(Overlay, EllipseAreaAtEveryViewSize)
{
    for (const float viewSize : {10.0f, 1000.0f}) {
        Scene scene(200, 200);
        scene.renderer.SetViewSize(viewSize);
        DisplayList3D list;
        list.Add(EllipsePrimitive(Point2d(60, 30), Point2d(10, -5), false, red, 1, true, green, 1));
        list.Add(EllipsePrimitive(Point2d(3, 2), Point2d(-80, 80), false, red, 1, true, blue, 2));
        scene.renderer.Render(&list);
        EXPECT_NEAR(CountColor(scene, green), std::numbers::pi * 60 * 30, 0.015 * std::numbers::pi * 60 * 30)
            << viewSize;
        EXPECT_GT(CountColor(scene, blue), 10) << viewSize;
        // Centred on its origin: overlay (10, -5) is window (110, 105).
        EXPECT_EQ(scene.At(110, 105), (Pixel{0, 200, 0}));
        EXPECT_EQ(scene.At(110 + 62, 105), (Pixel{0, 0, 0}));
        EXPECT_EQ(scene.At(110, 105 + 32), (Pixel{0, 0, 0}));
    }
}

TEST(Overlay, LineSegmentsAndPolylines)
{
    Scene scene(200, 200);
    // Lines keep their exact colour in the fast mode, without smoothing.
    DisplayList3D list;
    list.SetRenderMode(DisplayList3D::Fast);
    list.Add(LineSegmentPrimitive(Point2d(-50, 40), Point2d(50, 40), red, 3, 1));
    // Through pixel centres: overlay -59.5 is the middle of window column 40.
    list.Add(PolylinePrimitive(Point2d::Array{Point2d(-59.5, -19.5), Point2d(-59.5, -59.5), Point2d(20.5, -59.5)},
                               green, 1, 2));
    // Never given its points: nothing.
    list.Add(LineSegmentPrimitive(blue, 5, 3));
    scene.renderer.Render(&list);
    // Overlay y 40 is window row 60; 100 pixels long, 3 wide.
    EXPECT_NEAR(CountColor(scene, red), 100 * 3, 6);
    for (int x = 52; x < 148; ++x)
        EXPECT_EQ(scene.At(x, 60), (Pixel{255, 0, 0})) << x;
    EXPECT_NEAR(CountColor(scene, green), 40 + 80, 3);
    EXPECT_EQ(scene.At(40, 140), (Pixel{0, 200, 0}));
    EXPECT_EQ(CountColor(scene, blue), 0);
}

TEST(Overlay, TrackBallCircle)
{
    Scene scene(200, 200);
    // Lines keep their exact colour in the fast mode, without smoothing.
    DisplayList3D list;
    list.SetRenderMode(DisplayList3D::Fast);
    scene.renderer.Render(&list);
    EXPECT_EQ(scene.CountLit(), 0);
    scene.renderer.SetTrackBallRadius(60);
    scene.renderer.Render(&list);
    int far = 0;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (scene.At(x, y) == (Pixel{0, 180, 0}))
                far += std::fabs(std::hypot(x + 0.5 - 100, y + 0.5 - 100) - 60) > 3 ? 1 : 0;
    // A ring of lines 4 pixels wide across their major axis: on average
    // 4 x 2 sqrt(2) / pi across the ring.
    const double ring = 2 * std::numbers::pi * 60 * 4 * 2 * std::numbers::sqrt2 / std::numbers::pi;
    EXPECT_NEAR(scene.Count([](const Pixel& p) { return p == Pixel{0, 180, 0}; }), ring, 0.03 * ring);
    EXPECT_EQ(far, 0);
}

// The origin of a text string is its top left, in 2-D view coordinates:
// the model's turn does not move it.
TEST(Overlay, TextStringsStayPutWhenTheModelTurns)
{
    Scene scene(200, 200);
    DisplayList3D list;
    list.Add(TextStringPrimitive("Hello", TextPrimitive::Helvetica, 16, Point2d(-2, 2), false, yellow, 1, true, blue,
                                 1));
    scene.renderer.Render(&list);
    const std::vector<uint8_t> straight = scene.dc.GetPixels();
    const Matrix4x4 turn(Point3d(0, 1, 0), 50.0);
    scene.renderer.SetModelMatrix(&turn);
    scene.renderer.Render(&list);
    EXPECT_EQ(scene.dc.GetPixels(), straight);
    // View (-2, 2) is window (60, 60), 20 pixels a unit; the filled box
    // spans the text's ascent and descent below it.
    int top = 200, left = 200, bottom = -1;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (scene.At(x, y) == (Pixel{0, 0, 200}) || scene.At(x, y) == (Pixel{255, 255, 0})) {
                top = std::min(top, y);
                left = std::min(left, x);
                bottom = std::max(bottom, y);
            }
    const int height = scene.renderer.GetBitmapAscent(1, 16) + scene.renderer.GetBitmapDescent(1, 16);
    EXPECT_NEAR(top, 60, 1);
    EXPECT_NEAR(left, 60, 1);
    EXPECT_NEAR(bottom - top + 1, height, 1);
    EXPECT_GT(CountColor(scene, yellow), 50);
}

namespace {

// The layout of text boxes, reachable from the tests.
class LayoutRenderer : public CRenderWGL {
public:
    using CRenderGL::Text2DBox;
};

struct Layout {
    Point2d lo;
    Point2d hi;
};

} // namespace

// Courier at 12 points: every character 10 pixels wide.
TEST(Overlay, TextBoxWordWrap)
{
    BasicScene<LayoutRenderer> scene(8, 8);
    LayoutRenderer& r = scene.renderer;
    ASSERT_NE(r.CreateBitmapFont(3, 12), 0u);
    Point2d lo, hi;
    r.BitmapStringRectangle(3, 12, "a", lo, hi);
    ASSERT_EQ(hi.GetX(), 10);
    const double ascent = r.GetBitmapAscent(3, 12);
    const double descent = r.GetBitmapDescent(3, 12);
    const double line = r.GetBitmapHeight(3, 12);
    const auto layout = [&](const std::string& text, double width) {
        Layout l;
        r.Text2DBox(Point2d(0, 0), text, 0, 3, 12, Color::White(), width, false, l.lo, l.hi);
        return l;
    };
    struct Case {
        const char* text;
        double width;
        int lines;
        double right;
    };
    for (const Case& c : {
             // Each word with its blank is 50 wide: the third passes 100.
             Case{"aaaa bbbb cccc", 100, 2, 100},
             Case{"aaaa bbbb cccc", 150, 1, 150},
             // Too wide for any line: it stands alone, on the first line.
             Case{"wwwwwwwwwwww x", 100, 2, 130},
             Case{"x wwwwwwwwwwww", 100, 2, 130},
             // Two newlines: two line heights down; a blank before the
             // newline keeps the next word on the line.
             Case{"aa\n\nbb", 100, 3, 30},
             Case{"aa \nbb", 100, 1, 60},
             Case{"aa\r\nbb", 100, 2, 30},
         }) {
        const Layout l = layout(c.text, c.width);
        EXPECT_EQ(l.lo.GetX(), 0) << c.text;
        EXPECT_EQ(l.lo.GetY(), -ascent - (c.lines - 1) * line - descent) << c.text << " at " << c.width;
        EXPECT_EQ(l.hi.GetX(), c.right) << c.text << " at " << c.width;
        EXPECT_EQ(l.hi.GetY(), 0) << c.text;
    }
    // An empty box is one line high and the whole width.
    const Layout empty = layout("", 120);
    EXPECT_EQ(empty.lo.GetY(), -line);
    EXPECT_EQ(empty.hi.GetX(), 120);
}

namespace {

// Records the leader lines the callouts draw.
class LeaderRenderer : public CRenderWGL {
public:
    std::vector<LineSegmentPrimitive> segments;

protected:
    void LineSegment(const LineSegmentPrimitive& segment) override
    {
        segments.push_back(segment);
        CRenderWGL::LineSegment(segment);
    }
};

} // namespace

// A 400 x 200 window, 20 pixels a unit; the box's top left at the view
// centre, 100 pixels wide.
TEST(Overlay, CalloutLeaderGoesToTheNearestCorner)
{
    struct Case {
        Point3d location;
        bool leader;
        Point2d corner;
    };
    BasicScene<LeaderRenderer> scene(400, 200);
    LeaderRenderer& r = scene.renderer;
    r.CreateBitmapFont(1, 12);
    const double bottom = -(r.GetBitmapAscent(1, 12) + r.GetBitmapDescent(1, 12));
    for (const Case& c : {
             // Inside the box.
             Case{Point3d(2.5, -0.25, 0), false, Point2d()},
             // Right of it, just above the middle: the top right corner.
             Case{Point3d(7.5, 0.1, 0), true, Point2d(100, 0)},
             // Right of it, below: the bottom right corner.
             Case{Point3d(7.5, -2, 0), true, Point2d(100, bottom)},
             // Left, level with the top: the top left corner.
             Case{Point3d(-4, 0, 0), true, Point2d(0, 0)},
         }) {
        DisplayList3D list;
        list.Add(TextCalloutPrimitive(c.location, 100.0f, false, "note", TextPrimitive::Helvetica, 12, Point2d(0, 0),
                                      true, red, 2, false, blue, 9));
        r.segments.clear();
        r.Render(&list);
        ASSERT_EQ(r.segments.size(), c.leader ? 1u : 0u) << c.location;
        if (!c.leader)
            continue;
        const LineSegmentPrimitive& leader = r.segments[0];
        EXPECT_NEAR(leader.GetPoints()[0].GetX(), c.location.GetX() * 20, 1e-3);
        EXPECT_NEAR(leader.GetPoints()[0].GetY(), c.location.GetY() * 20, 1e-3);
        EXPECT_EQ(leader.GetPoints()[1], c.corner) << c.location;
        EXPECT_EQ(leader.GetColor(), red);
        EXPECT_EQ(leader.GetWidth(), 2);
        EXPECT_EQ(leader.GetID(), 9u);
    }
}

// A filled box covers its laid-out lines; its handle sits at the top right.
// Courier at 12 points, 10 pixels a character.
TEST(Overlay, TextBoxFillAndHandle)
{
    Scene scene(200, 200);
    DisplayList3D list;
    // View (-4, 4) is overlay (-80, 80), window (20, 20); 120 pixels wide:
    // two words of 50 on a line.
    list.Add(TextBoxPrimitive(120.0f, true, "aaaa bbbb cccc", TextPrimitive::Courier, 12, Point2d(-4, 4), false,
                              yellow, 1, true, blue, 1));
    scene.renderer.Render(&list);
    int top = 200, left = 200, right = -1, bottom = -1;
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (scene.At(x, y) == (Pixel{0, 0, 200})) {
                top = std::min(top, y);
                left = std::min(left, x);
                right = std::max(right, x);
                bottom = std::max(bottom, y);
            }
    EXPECT_NEAR(left, 20, 1);
    EXPECT_NEAR(top, 20, 1);
    EXPECT_NEAR(right, 20 + 120, 1);
    // Two lines: the ascent, a line and the descent.
    const int height =
        scene.renderer.GetBitmapAscent(3, 12) + scene.renderer.GetBitmapHeight(3, 12) + scene.renderer.GetBitmapDescent(3, 12);
    EXPECT_NEAR(bottom - top + 1, height, 1);
    EXPECT_GT(CountColor(scene, yellow), 100);
    // The 5 x 5 handle, centred on the top right corner, reaches above the box.
    EXPECT_EQ(scene.At(140, 18), (Pixel{255, 255, 0}));
    EXPECT_EQ(scene.At(140, 15), (Pixel{0, 0, 0}));
    EXPECT_EQ(scene.At(145, 18), (Pixel{0, 0, 0}));
}
