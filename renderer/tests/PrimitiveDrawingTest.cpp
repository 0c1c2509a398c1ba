/*
 * Draws each kind of display-list primitive into a 201-pixel off-screen Scene and checks the lit
 * pixels against sizes worked out from the scale of 20.1 pixels per model unit. LitRuns and
 * LitInColumn scan one row or one column with IsLit. WindowX turns a model coordinate into a
 * window coordinate, so expectations can be written in model units. Each test builds its own
 * Scene, fills a DisplayList3D, renders, and reads the pixels back, often ending with a check that
 * OpenGL reported no error. Loops over projections or dash starts make a fresh Scene on each pass,
 * so no state carries over between passes.
 */
#include "renderer/tests/OffscreenScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Orlun_MolecularDataModel;
using namespace OffscreenScene;

namespace {

// 201 pixels for 10 units: model (0, 0, 0) is the centre of pixel (100, 100).
constexpr int drawingSceneSize = 201;
// 201 / 10 = 20.1, so a length of 2 units spans 40.2 pixels; tolerances of a pixel or so absorb
// the rounding this leaves.
constexpr double pixelsPerUnit = drawingSceneSize / 10.0;

// Adds the scaled coordinate to 100.5, the centre of pixel 100: WindowX(-4) = 100.5 - 80.4 = 20.1.
// Rows run downwards, so a model y of 2 falls on row WindowX(-2) = 60.3, which is how the dot test
// uses it.
double WindowX(double modelX)
{
    return drawingSceneSize / 2.0 + modelX * pixelsPerUnit;
}

// The lit runs of a row, as [first, last] pixel columns.
std::vector<std::pair<int, int>> LitRuns(const Scene& scene, int row)
{
    std::vector<std::pair<int, int>> runs;
    for (int x = 0; x < scene.Width(); ++x) {
        const Pixel p = scene.At(x, row);
        if (!IsLit(p.r, p.g, p.b))
            continue;
        // A lit column extends the last run only when that run ended in the column just before;
        // otherwise it starts a new one-pixel run. Lit columns 3, 4, 5 and 9 give [3, 5] and [9,
        // 9]. A row with nothing lit gives an empty vector, so callers assert the run count before
        // indexing.
        if (!runs.empty() && runs.back().second == x - 1)
            runs.back().second = x;
        else
            runs.emplace_back(x, x);
    }
    return runs;
}

// Counts every lit pixel down the column, whether or not they touch, so a column crossing two
// separate shapes adds both.
int LitInColumn(const Scene& scene, int column)
{
    int n = 0;
    for (int y = 0; y < scene.Height(); ++y) {
        const Pixel p = scene.At(column, y);
        n += IsLit(p.r, p.g, p.b) ? 1 : 0;
    }
    return n;
}

} // namespace

// With the model moved far from the origin, as fitting a structure does, an
// orthographic half tube still faces the viewer and shows its full width.
TEST(PrimitiveDrawing, TubeWidthIsTheDiameterFarFromTheOrigin)
{
    Scene scene(drawingSceneSize, drawingSceneSize);
    Matrix4x4 model;
    // The endpoints below are offset by the opposite amount, so after translation the tube runs
    // from (-3, 0, 0) to (3, 0, 0) about the origin.
    model.SetTranslation(30, 20, 3);
    scene.renderer.SetModelMatrix(&model);
    DisplayList3D list;
    list.Add(CylinderPrimitive(Point3d(-33, -20, -3), Color(100, 60, 20), Point3d(-27, -20, -3),
                               Color(100, 60, 20), 1.0, 1));
    scene.renderer.Render(&list);
    // Column 100 crosses the tube's middle; radius 1.0 gives a diameter of 2 units, 40.2 pixels,
    // within one pixel.
    EXPECT_NEAR(LitInColumn(scene, 100), 2 * pixelsPerUnit, 1.0);
    EXPECT_EQ(scene.Error(), GLenum(GL_NO_ERROR));
}

TEST(PrimitiveDrawing, BicolouredTubeChangesColourAtItsMidpoint)
{
    Scene scene(drawingSceneSize, drawingSceneSize);
    DisplayList3D list;
    list.Add(CylinderPrimitive(Point3d(-3, 0, 0), Color(255, 0, 0), Point3d(3, 0, 0), Color(0, 0, 255), 0.5, 1));
    scene.renderer.Render(&list);
    // Row 100 lies on the tube's axis and must be one unbroken run from red to blue.
    const auto runs = LitRuns(scene, 100);
    ASSERT_EQ(runs.size(), 1u);
    int lastRed = -1;
    for (int x = runs[0].first; x <= runs[0].second; ++x)
        if (scene.At(x, 100).r > scene.At(x, 100).b)
            lastRed = x;
    // Adding 0.5 takes the last column that is redder than blue to its pixel centre, which is
    // compared with the projected midpoint, about 100.5.
    EXPECT_NEAR(lastRed + 0.5, scene.ToScreen(Point3d(0, 0, 0)).GetX(), 1.0);
    // Two pixels in from each end, the run must still show that end's own colour strongly.
    EXPECT_GT(scene.At(runs[0].first + 2, 100).r, 100);
    EXPECT_GT(scene.At(runs[0].second - 2, 100).b, 100);
}

// Dashes on alternate equal intervals: from end to end, or between gaps.
TEST(PrimitiveDrawing, DashedLineRuns)
{
    for (bool startBlank : {false, true}) {
        Scene scene(drawingSceneSize, drawingSceneSize);
        DisplayList3D list;
        list.SetRenderMode(DisplayList3D::Fast);
        list.Add(DashedLinePrimitive(Point3d(-4, 0, 0), Point3d(4, 0, 0), Color(255, 255, 0), 1, 3, startBlank, 1));
        scene.renderer.Render(&list);
        const auto runs = LitRuns(scene, 100);
        ASSERT_EQ(runs.size(), 3u) << startBlank;
        // Three dashes and the two gaps between them make 5 equal intervals; starting blank adds a
        // gap at each end, making 7.
        const int intervals = startBlank ? 7 : 5;
        // The 8-unit line is 160.8 pixels, so an interval is 32.16 pixels, or about 22.97 when
        // starting blank.
        const double step = 8.0 * pixelsPerUnit / intervals;
        for (int k = 0; k < 3; ++k) {
            // Dash k fills interval 2k, or 2k + 1 after a leading gap. With 5 intervals, dash 1
            // starts near 20.1 + 2 × 32.16 = 84.4.
            const int interval = startBlank ? 2 * k + 1 : 2 * k;
            EXPECT_NEAR(runs[k].first, WindowX(-4) + interval * step, 1.0) << startBlank << " dash " << k;
            // The run's last lit column plus one is the dash's right edge, compared with the end
            // of its interval.
            EXPECT_NEAR(runs[k].second + 1, WindowX(-4) + (interval + 1) * step, 1.0) << startBlank << " dash " << k;
        }
        // In fast mode the first pixel of a dash has the exact colour, with no blending at its
        // edge.
        EXPECT_EQ(scene.At(runs[0].first, 100), (Pixel{255, 255, 0}));
    }
}

// The fast mode draws lines one pixel wide; the full picture in the line
// width, here 1.6 and smoothed.
TEST(PrimitiveDrawing, FastLinesAreOnePixelWide)
{
    Scene scene(drawingSceneSize, drawingSceneSize);
    DisplayList3D list;
    list.SetRenderMode(DisplayList3D::Fast);
    list.Add(LinePrimitive(Point3d(-4, 0, 0), Point3d(4, 0, 0), Color(0, 255, 0), 5, 1));
    scene.renderer.Render(&list);
    // Column 100 crosses the horizontal line at its middle, so one lit pixel there means a width
    // of one.
    EXPECT_EQ(LitInColumn(scene, 100), 1);
    EXPECT_EQ(scene.At(100, 100), (Pixel{0, 255, 0}));
    // The same list is drawn again in normal mode on the same scene; the wider, smoothed line
    // lights at least two pixels of the column.
    list.SetRenderMode(DisplayList3D::Normal);
    scene.renderer.Render(&list);
    EXPECT_GE(LitInColumn(scene, 100), 2);
}

TEST(PrimitiveDrawing, MarkerIsAtMostEightPixelsEachWay)
{
    Scene scene(drawingSceneSize, drawingSceneSize);
    DisplayList3D list;
    list.Add(Rect2DPrimitive(Point3d(0, 0, 0), Color(200, 100, 0), 20, 3, 1));
    scene.renderer.Render(&list);
    // The marker's first size, 20, is held to 8 pixels while 3 stays as given, giving 8 × 3 = 24
    // pixels, each in the exact colour with no smoothing.
    EXPECT_EQ(scene.CountLit(), 8 * 3);
    EXPECT_EQ(scene.Count([](const Pixel& p) { return p == Pixel{200, 100, 0}; }), 8 * 3);
    double x, y;
    // The marker is centred on the projected origin, the centre of pixel (100, 100).
    scene.LitCentroid(x, y);
    EXPECT_NEAR(x, 100.5, 1.0);
    EXPECT_NEAR(y, 100.5, 1.0);
}

TEST(PrimitiveDrawing, DotsAndArcs)
{
    Scene scene(drawingSceneSize, drawingSceneSize);
    DisplayList3D list;
    list.SetRenderMode(DisplayList3D::Fast);
    list.Add(DotPrimitive(Point3d(-2, 2, 0), Color(0, 0, 255), 9, 1));
    list.Add(ArcPrimitive(Point3d(0, 0, 0), Point3d(0, 0, 1), Point3d(3, 0, 0), 90.0, 30, Color(255, 0, 0), 4, 2));
    scene.renderer.Render(&list);
    // The dot at model (-2, 2) lands on column and row 60, from WindowX(-2) = 60.3 truncated; in
    // fast mode it is a single pixel of its exact colour.
    EXPECT_EQ(scene.At(static_cast<int>(WindowX(-2)), static_cast<int>(WindowX(-2))), (Pixel{0, 0, 255}));
    EXPECT_EQ(scene.Count([](const Pixel& p) { return p == Pixel{0, 0, 255}; }), 1);
    // A one-pixel line covers max(|dx|, |dy|) pixels: a quarter circle of
    // radius r, 2 r sin 45 degrees.
    const int arc = scene.Count([](const Pixel& p) { return p.r == 255; });
    // A radius of 3 units is 60.3 pixels, so √2 × 60.3 ≈ 85.3 red pixels are expected, within two.
    EXPECT_NEAR(arc, std::sqrt(2.0) * 3 * pixelsPerUnit, 2);
}

// Triangles use the opaque rule whatever their alpha.
TEST(PrimitiveDrawing, TriangleIsOpaqueAndLit)
{
    Scene scene(drawingSceneSize, drawingSceneSize);
    // The blue background makes blending visible: an opaque triangle leaves no trace of it in the
    // blue channel.
    scene.renderer.SetBkColor(Color(0, 0, 200));
    DisplayList3D list;
    list.Add(TrianglePrimitive(Point3d(-3, -3, 0), Point3d(3, -3, 0), Point3d(0, 3, 0), Point3d(0, 0, 1),
                               Color(100, 60, 20, 50), 1));
    // Row 110 is about half a unit below the centre, inside the triangle. Each channel reads c +
    // 127.5, so blue is 147.5 rather than a mix with the background's 200.
    scene.renderer.Render(&list);
    // Facing the light: 0.2 c + 0.8 c + 0.5 specular.
    ExpectPixelNear(scene.At(100, 110), 100 + 127.5, 60 + 127.5, 20 + 127.5, 1);
    const double area = 0.5 * 6 * 6 * pixelsPerUnit * pixelsPerUnit;
    // Only the triangle has red, so red pixels measure its area: half of 6 × 6 units is 18 square
    // units, 18 × 404.01 ≈ 7272 pixels, within 1%.
    EXPECT_NEAR(scene.Count([](const Pixel& p) { return p.r > 0; }), area, 0.01 * area);
}

// Cones show both faces: the outline of a cone seen from the side is the
// triangle of its base diameter and height.
TEST(PrimitiveDrawing, ConeOutline)
{
    Scene scene(drawingSceneSize, drawingSceneSize);
    DisplayList3D list;
    // The cone runs from its base at y = -2 to its tip at y = 2 with a base radius of 2.0, so from
    // the side it is a triangle 4 wide and 4 high.
    list.Add(ConePrimitive(Point3d(0, -2, 0), Point3d(0, 2, 0), Color(100, 60, 20, 128), 2.0, 1));
    scene.renderer.Render(&list);
    const double area = 0.5 * 4 * 4 * pixelsPerUnit * pixelsPerUnit;
    // 8 square units is 8 × 404.01 ≈ 3232 pixels.
    EXPECT_NEAR(scene.CountLit(), area, 0.02 * area);
    // Opaque whatever the alpha: nothing of the background shows through.
    scene.renderer.SetBkColor(Color(0, 0, 255));
    scene.renderer.Render(&list);
    // Pixel (100, 100) is inside the cone; a blue channel below 255 shows that the cone's colour
    // covers it.
    EXPECT_LT(scene.At(100, 100).b, 255);
}

TEST(PrimitiveDrawing, EllipsoidExtents)
{
    Scene scene(drawingSceneSize, drawingSceneSize);
    DisplayList3D list;
    const Matrix4x4 turn(Z, 90.0);
    // Radii (3, 1, 1) centred at (1, 0, 0); the 90-degree turn about z puts the long semi-axis
    // along y.
    list.Add(EllipsoidPrimitive(Point3d(1, 0, 0), Point3d(3, 1, 1), turn, Color(100, 60, 20), 1));
    scene.renderer.SetQuality(7);
    scene.renderer.Render(&list);
    // Turned a quarter about z: 2 wide and 6 high, centred on (1, 0).
    const auto runs = LitRuns(scene, 100);
    ASSERT_EQ(runs.size(), 1u);
    // Row 100 crosses 2 units, 40.2 pixels, centred on WindowX(1) = 120.6.
    EXPECT_NEAR(runs[0].second + 1 - runs[0].first, 2 * pixelsPerUnit, 2.0);
    EXPECT_NEAR((runs[0].first + runs[0].second + 1) / 2.0, WindowX(1), 1.0);
    // Column 120, through the centre, crosses the 6-unit height, 120.6 pixels.
    EXPECT_NEAR(LitInColumn(scene, static_cast<int>(WindowX(1))), 6 * pixelsPerUnit, 2.0);
}

TEST(PrimitiveDrawing, MeshSolidAndWire)
{
    const TriangleMeshPrimitive::VertexArray vertices = {
        VertexNormal(Point3d(-3, -3, 0), Point3d(0, 0, 1), Color(200, 0, 0)),
        VertexNormal(Point3d(3, -3, 0), Point3d(0, 0, 1), Color(200, 0, 0)),
        VertexNormal(Point3d(3, 3, 0), Point3d(0, 0, 1), Color(200, 0, 0)),
        VertexNormal(Point3d(-3, 3, 0), Point3d(0, 0, 1), Color(200, 0, 0)),
    };
    // The last triangle names a corner that does not exist.
    const TriangleMeshPrimitive::TriangleArray triangles = {TriangleIndex(0, 1, 2), TriangleIndex(0, 2, 3),
                                                            TriangleIndex(0, 2, 9)};
    Scene scene(drawingSceneSize, drawingSceneSize);
    // Switching light 0 off leaves only the global ambient, so the centre reads 0.2 × 200 = 40
    // red.
    scene.renderer.SetLight(0, LightSource());
    DisplayList3D list;
    list.Add(TriangleMeshPrimitive(vertices, triangles, 1));
    scene.renderer.Render(&list);
    const double square = 6 * 6 * pixelsPerUnit * pixelsPerUnit;
    // The 6-unit square is 36 × 404.01 ≈ 14544 pixels, within 1%; the bad triangle adds nothing to
    // that count and no OpenGL error.
    EXPECT_NEAR(scene.CountLit(), square, 0.01 * square);
    ExpectPixelNear(scene.At(100, 100), 0.2 * 200, 0, 0, 1);

    DisplayList3D wire;
    wire.SetRenderMode(DisplayList3D::Fast);
    TriangleMeshPrimitive outline(vertices, triangles, 1);
    outline.SetRepresentation(LitPrimitive::Wire);
    wire.Add(outline);
    scene.renderer.Render(&wire);
    // Unlit edges in the vertices' colour, the inside empty.
    EXPECT_EQ(scene.At(100, static_cast<int>(WindowX(3))), (Pixel{200, 0, 0}));
    // Pixel (120, 60) is near model (1, 2), inside the upper triangle but off every edge,
    // including the diagonal y = x.
    EXPECT_EQ(scene.At(120, 60), (Pixel{0, 0, 0}));
    // The bound, 36 × 20.1 = 723.6, leaves room for one-pixel edges around and across the square
    // but is far below the filled 14544.
    EXPECT_LT(scene.CountLit(), 6 * 6 * pixelsPerUnit);
    EXPECT_EQ(scene.Error(), GLenum(GL_NO_ERROR));
}

// Inputs without a shape draw nothing and leave OpenGL without error.
TEST(PrimitiveDrawing, DegenerateInputsDrawNothing)
{
    for (int projection : {0, 1}) {
        Scene scene(drawingSceneSize, drawingSceneSize);
        scene.renderer.SetProjection(static_cast<CRender3D::Projection>(projection));
        DisplayList3D list;
        const Point3d p(1, 1, 1);
        // Each primitive here lacks a shape: zero-length tubes in one colour, two colours and
        // transparent; a zero-length cone; a zero-radius sphere; dashed lines with 0 and -3
        // dashes; rectangles with a zero or negative size; an empty mesh; and a mesh whose one
        // triangle names indices -1 and 3 of a single vertex.
        list.Add(CylinderPrimitive(p, Color(200, 0, 0), p, Color(200, 0, 0), 1.0, 1));
        list.Add(CylinderPrimitive(p, Color(200, 0, 0), p, Color(0, 200, 0), 1.0, 2));
        list.Add(CylinderPrimitive(p, Color(200, 0, 0, 100), p, Color(200, 0, 0, 100), 1.0, 3));
        list.Add(ConePrimitive(p, p, Color(200, 0, 0), 1.0, 4));
        list.Add(SpherePrimitive(p, 0.0, Color(200, 0, 0), 5));
        list.Add(DashedLinePrimitive(Point3d(-4, 0, 0), Point3d(4, 0, 0), Color(255, 255, 0), 1, 0, false, 6));
        list.Add(DashedLinePrimitive(Point3d(-4, 0, 0), Point3d(4, 0, 0), Color(255, 255, 0), 1, -3, true, 7));
        list.Add(Rect2DPrimitive(p, Color(200, 0, 0), 0, 5, 8));
        list.Add(Rect2DPrimitive(p, Color(200, 0, 0), 5, -1, 9));
        list.Add(TriangleMeshPrimitive());
        const TriangleMeshPrimitive::VertexArray one = {VertexNormal(p, p, Color(200, 0, 0))};
        list.Add(TriangleMeshPrimitive(one, {TriangleIndex(0, -1, 3)}, 10));
        scene.renderer.Render(&list);
        EXPECT_EQ(scene.CountLit(), 0) << projection;
        EXPECT_EQ(scene.Error(), GLenum(GL_NO_ERROR)) << projection;
    }
}

// A tube seen end-on, in either projection, has its side edge-on to the
// viewer: nothing of it faces the eye and nothing is drawn.
TEST(PrimitiveDrawing, TubeAlongTheLineOfSight)
{
    for (int projection : {0, 1}) {
        Scene scene(drawingSceneSize, drawingSceneSize);
        scene.renderer.SetProjection(static_cast<CRender3D::Projection>(projection));
        DisplayList3D list;
        list.Add(CylinderPrimitive(Point3d(0, 0, -2), Color(200, 0, 0), Point3d(0, 0, 2), Color(200, 0, 0), 1.0, 1));
        scene.renderer.Render(&list);
        // Fewer than 2 × 20.1 = 40.2 lit pixels allows a sliver at the rim but rules out a drawn
        // side.
        EXPECT_LT(scene.CountLit(), 2 * pixelsPerUnit) << projection;
        EXPECT_EQ(scene.Error(), GLenum(GL_NO_ERROR)) << projection;
    }
}
