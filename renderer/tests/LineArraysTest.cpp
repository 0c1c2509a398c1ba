// Lines, dashes and dots drawn from the arrays the renderer keeps per list:
// a changed list shows its change at the next frame, the picture keeps the
// list's order and colours, and picking still names each line.

#include "renderer/tests/OffscreenScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

using namespace Orlun_MolecularDataModel;
using namespace OffscreenScene;

namespace {

// 201 pixels for 10 units: model (x, y) on window (100.5 + 20.1 x, 100.5 - 20.1 y).
constexpr int linesSceneSize = 201;
const Color lineRed(255, 0, 0);
const Color lineGreen(0, 255, 0);
const Color lineBlue(0, 0, 255);

int LinesSceneRow(double modelY)
{
    return static_cast<int>(linesSceneSize / 2.0 - modelY * linesSceneSize / 10.0);
}

bool RowHas(const Scene& scene, int row, const Pixel& colour)
{
    for (int x = 0; x < scene.Width(); ++x)
        if (scene.At(x, row) == colour)
            return true;
    return false;
}

LinePrimitive HorizontalLine(double y, const Color& colour)
{
    return LinePrimitive(Point3d(-4, y, 0), Point3d(4, y, 0), colour, 1, 1);
}

} // namespace

// The arrays of the last frame must never stand in for a list that changed
// since, in place or by being another list.
TEST(LineArrays, ChangedListShowsItsChangeAtTheNextFrame)
{
    struct Case {
        std::string name;
        std::function<DisplayList3D&(DisplayList3D& drawn, std::unique_ptr<DisplayList3D>& other)> change;
        bool redStays;
    };
    const Case cases[] = {
        {"cleared and refilled",
         [](DisplayList3D& drawn, std::unique_ptr<DisplayList3D>&) -> DisplayList3D& {
             drawn.Clear();
             drawn.Add(HorizontalLine(3, lineGreen));
             return drawn;
         },
         false},
        {"appended to",
         [](DisplayList3D& drawn, std::unique_ptr<DisplayList3D>&) -> DisplayList3D& {
             drawn.Add(HorizontalLine(3, lineGreen));
             return drawn;
         },
         true},
        {"another list of as many lines",
         [](DisplayList3D&, std::unique_ptr<DisplayList3D>& other) -> DisplayList3D& {
             other = std::make_unique<DisplayList3D>();
             other->SetRenderMode(DisplayList3D::Fast);
             other->Add(HorizontalLine(3, lineGreen));
             return *other;
         },
         false},
    };
    for (const Case& c : cases) {
        Scene scene(linesSceneSize, linesSceneSize);
        DisplayList3D list;
        list.SetRenderMode(DisplayList3D::Fast);
        list.Add(HorizontalLine(0, lineRed));
        scene.renderer.Render(&list);
        ASSERT_TRUE(RowHas(scene, LinesSceneRow(0), Pixel{255, 0, 0})) << c.name;

        std::unique_ptr<DisplayList3D> other;
        scene.renderer.Render(&c.change(list, other));
        EXPECT_TRUE(RowHas(scene, LinesSceneRow(3), Pixel{0, 255, 0})) << c.name;
        EXPECT_EQ(RowHas(scene, LinesSceneRow(0), Pixel{255, 0, 0}), c.redStays) << c.name;
    }
}

// Flat shading gives a line its second end's colour; where lines, dashes
// and dots meet at one depth, the first drawn in list order keeps the pixel.
TEST(LineArrays, ListOrderAndEndColours)
{
    Scene scene(linesSceneSize, linesSceneSize);
    DisplayList3D list;
    list.SetRenderMode(DisplayList3D::Fast);
    list.Add(LinePrimitive(Point3d(-4, 0, 0), lineRed, Point3d(4, 0, 0), lineBlue, 1, 1));
    list.Add(LinePrimitive(Point3d(0, -4, 0), Point3d(0, 4, 0), lineGreen, 1, 2));
    list.Add(DashedLinePrimitive(Point3d(-4, 2, 0), Point3d(4, 2, 0), lineGreen, 1, 1, false, 3));
    list.Add(DotPrimitive(Point3d(-2, 2, 0), lineRed, 1, 4));
    scene.renderer.Render(&list);

    const int centre = LinesSceneRow(0);
    EXPECT_FALSE(RowHas(scene, centre, Pixel{255, 0, 0}));
    EXPECT_EQ(scene.At(50, centre), (Pixel{0, 0, 255}));
    EXPECT_EQ(scene.At(100, centre), (Pixel{0, 0, 255}));
    // The dash, drawn before the dot at the same depth, keeps its pixels.
    const int dashRow = LinesSceneRow(2);
    EXPECT_FALSE(RowHas(scene, dashRow, Pixel{255, 0, 0}));
    EXPECT_EQ(scene.At(100, dashRow), (Pixel{0, 255, 0}));
    EXPECT_EQ(scene.Error(), GLenum(GL_NO_ERROR));
}

// A pick after a frame draws the same list again, each line under its name.
TEST(LineArrays, PickAfterAFrameNamesEachHalf)
{
    Scene scene(linesSceneSize, linesSceneSize);
    DisplayList3D list;
    list.Add(LinePrimitive(Point3d(-4, 0, 0), Point3d(4, 0, 0), lineRed, 1, 1, 2));
    list.Add(DotPrimitive(Point3d(2, 2, 0), lineRed, 1, 3));
    scene.renderer.Render(&list);
    const int row = LinesSceneRow(0);
    OIDArray oids;
    scene.renderer.Pick(list, CRect(38, row - 2, 42, row + 2), oids);
    EXPECT_EQ(oids, OIDArray{1});
    scene.renderer.Pick(list, CRect(158, row - 2, 162, row + 2), oids);
    EXPECT_EQ(oids, OIDArray{2});
    const int dotRow = LinesSceneRow(2);
    scene.renderer.Pick(list, CRect(138, dotRow - 2, 142, dotRow + 2), oids);
    EXPECT_EQ(oids, OIDArray{3});
    scene.renderer.Render(&list);
    EXPECT_TRUE(RowHas(scene, row, Pixel{255, 0, 0}));
}

// A large list is drawn in batches: the lines on either side of a batch's
// end, the last line and the last dot all reach the picture.
TEST(LineArrays, ListsLongerThanABatchAreDrawnWhole)
{
    // 16384 vertices a batch: line 8191 ends the first, line 8192 starts the second.
    constexpr int lines = 9001;
    constexpr int dots = 17001;
    const struct {
        int index;
        double y;
        Color colour;
        Pixel pixel;
    } marked[] = {
        {8191, 2, lineBlue, Pixel{0, 0, 255}},
        {8192, 3, lineRed, Pixel{255, 0, 0}},
        {lines - 1, -3, Color(255, 255, 0), Pixel{255, 255, 0}},
    };
    Scene scene(linesSceneSize, linesSceneSize);
    DisplayList3D list;
    list.SetRenderMode(DisplayList3D::Fast);
    for (int i = 0; i < lines; ++i) {
        LinePrimitive line = HorizontalLine(0, lineGreen);
        for (const auto& mark : marked)
            if (mark.index == i)
                line = HorizontalLine(mark.y, mark.colour);
        list.Add(line);
    }
    for (int i = 0; i < dots - 1; ++i)
        list.Add(DotPrimitive(Point3d(0, -1, 0), lineGreen, 1, 1));
    list.Add(DotPrimitive(Point3d(0, -4, 0), lineRed, 1, 1));
    scene.renderer.Render(&list);

    for (const auto& mark : marked)
        EXPECT_TRUE(RowHas(scene, LinesSceneRow(mark.y), mark.pixel)) << "line " << mark.index;
    EXPECT_TRUE(RowHas(scene, LinesSceneRow(-4), Pixel{255, 0, 0}));
    EXPECT_EQ(scene.Error(), GLenum(GL_NO_ERROR));
}
