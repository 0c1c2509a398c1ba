/*
 * Checks the settings CRenderWGL keeps and how it guards them. The tests cover its defaults, the
 * clamping of angles and sizes, the handling of out-of-range light and clip-plane indices, the
 * stereo flags and the viewing distance. They also check which GraphicsAttributes fields it
 * applies and how the background colour reads back. Further tests show that a non-zero error code
 * blocks drawing and setters, what works before Create, and what Create accepts. Most tests use a
 * bare renderer with no context. The rest use the Scene's renderer, or Create a ReportingRenderer
 * on the Scene's device context so its pixels can be compared.
 */
#include "renderer/tests/OffscreenScene.h"

#include <gtest/gtest.h>

using namespace Orlun_MolecularDataModel;
using namespace OffscreenScene;

namespace {

// Counts the reports, as the application's message box would show them.
class ReportingRenderer : public CRenderWGL {
public:
    // Counts the renderer's calls on an error being set; the error test shows it is called only on
    // a change from zero.
    void ReportError() override { ++reports; }
    int reports = 0;
};

} // namespace

TEST(RendererState, Defaults)
{
    CRenderWGL r;
    EXPECT_EQ(r.GetMaxLights(), 4);
    EXPECT_EQ(r.GetMaxClipPlanes(), 6);
    EXPECT_EQ(r.GetViewSize(), 10.0f);
    EXPECT_EQ(r.GetPerspectiveAngle(), 45.0f);
    EXPECT_EQ(r.GetLineWidth(), 1.6f);
    EXPECT_EQ(r.GetFontScale(), 1.0f);
    EXPECT_EQ(r.GetQuality(), 0);
    EXPECT_EQ(r.GetProjection(), CRender3D::Orthographic);
    EXPECT_EQ(r.GetStereoAngle(), 3.5f);
    EXPECT_EQ(r.GetStereoSeparationAdjFactor(), 1.0f);
    EXPECT_EQ(r.GetStereoSkewAdjFactor(), 1.0f);
    EXPECT_EQ(r.GetZNearAdj(), 0.0f);
    EXPECT_EQ(r.GetZFarAdj(), 0.0f);
    EXPECT_EQ(r.GetFog(), 0);
    EXPECT_EQ(r.GetStereo(), 0);
    EXPECT_EQ(r.GetHardwareStereo(), 0);
    EXPECT_EQ(r.GetWindowSize(), CSize(1, 1));
    EXPECT_EQ(r.GetError(), 0);
    EXPECT_EQ(r.IsDoubleBuffered(), 0);
    EXPECT_EQ(r.IsHardwareStereoAvailable(), 0);
    Matrix4x4 model(Matrix4x4::IdentityMatrix);
    // The out-parameter starts as identity and comes back all zeros, so GetModelMatrix copies a
    // zero matrix before any model matrix is set.
    r.GetModelMatrix(&model);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(model[k], 0.0);
    // Each of the four lights starts disabled, white and at (0, 0, 1).
    for (int i = 0; i < 4; ++i) {
        EXPECT_FALSE(r.GetLight(i).GetEnabled());
        EXPECT_EQ(r.GetLight(i).GetColor(), Color::White());
        EXPECT_EQ(r.GetLight(i).GetPosition(), Point3d(0, 0, 1));
    }
    for (int i = 0; i < 6; ++i) {
        EXPECT_EQ(r.GetClipPlaneEnabled(i), 0);
        EXPECT_EQ(r.GetClipPlaneType(i), CRender3D::FixedToViewer);
    }
    // CRenderWGL counts as a CRender3D and as a CRender, while GetRuntimeClass names only its own
    // class.
    EXPECT_TRUE(r.IsKindOf(&CRender3D::runtimeClass));
    EXPECT_TRUE(r.IsKindOf(&CRender::runtimeClass));
    EXPECT_EQ(r.GetRuntimeClass(), &CRenderWGL::runtimeClass);
}

TEST(RendererState, BoundsAndIndices)
{
    CRenderWGL r;
    // The angle is held to 5 to 160 degrees: 2 reads back as 5 and 170 as 160, while 60 is kept.
    r.SetPerspectiveAngle(2.0f);
    EXPECT_EQ(r.GetPerspectiveAngle(), 5.0f);
    r.SetPerspectiveAngle(170.0f);
    EXPECT_EQ(r.GetPerspectiveAngle(), 160.0f);
    r.SetPerspectiveAngle(60.0f);
    EXPECT_EQ(r.GetPerspectiveAngle(), 60.0f);

    r.SetWindowSize(400, 300);
    // A size with a zero or negative side is ignored, and the last good size, 400 × 300, stays.
    for (const CSize& bad : {CSize(0, 300), CSize(400, 0), CSize(-1, 5)}) {
        r.SetWindowSize(bad);
        EXPECT_EQ(r.GetWindowSize(), CSize(400, 300));
    }

    const LightSource red(Point3d(1, 0, 0), Color::Red(), true);
    r.SetLight(0, red);
    // Indices 7 and -1 lie outside the four lights and change nothing.
    r.SetLight(7, LightSource(Point3d(0, 1, 0), Color::Blue(), true));
    r.SetLight(-1, LightSource(Point3d(0, 1, 0), Color::Blue(), true));
    // Reads outside the range give back light 0: the red colour and position (1, 0, 0) set there.
    EXPECT_EQ(r.GetLight(7).GetColor(), Color::Red());
    EXPECT_EQ(r.GetLight(-3).GetPosition(), Point3d(1, 0, 0));
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(r.GetLight(i).GetEnabled());

    r.SetClipPlane(0, Plane(Point3d(0, 0, 1), Point3d(0, 0, 2)));
    r.SetClipPlane(6, Plane(Point3d(1, 1, 1), Point3d(1, 0, 0)));
    r.SetClipPlaneEnabled(2, 5);
    r.SetClipPlaneEnabled(6, 1);
    r.SetClipPlaneType(2, CRender3D::MovesWithModel);
    r.SetClipPlaneType(-1, CRender3D::MovesWithModel);
    double a, b, c, d;
    // Plane 6 is out of range, so reading index 9 gives plane 0, whose c and d are 2 and -2.
    r.GetClipPlane(9).GetABCD(a, b, c, d);
    EXPECT_EQ(c, 2.0);
    EXPECT_EQ(d, -2.0);
    // An enabled value of 5 reads back as 1; indices 6 and -1 neither store nor return anything.
    EXPECT_EQ(r.GetClipPlaneEnabled(2), 1);
    EXPECT_EQ(r.GetClipPlaneEnabled(-1), 0);
    EXPECT_EQ(r.GetClipPlaneEnabled(6), 0);
    EXPECT_EQ(r.GetClipPlaneType(2), CRender3D::MovesWithModel);
    EXPECT_EQ(r.GetClipPlaneType(6), CRender3D::FixedToViewer);
    EXPECT_EQ(r.GetClipPlaneType(0), CRender3D::FixedToViewer);
}

TEST(RendererState, StereoFlags)
{
    CRenderWGL r;
    // Any non-zero value is stored as 1.
    r.SetStereo(2);
    EXPECT_EQ(r.GetStereo(), 1);
    r.SetHardwareStereo(1);
    // Hardware stereo hides the software flag: it reads 0 while hardware is on and 1 again once it
    // is off, so the flag is kept underneath.
    EXPECT_EQ(r.GetStereo(), 0);
    EXPECT_EQ(r.GetHardwareStereo(), 1);
    r.SetHardwareStereo(0);
    EXPECT_EQ(r.GetStereo(), 1);
    r.SetStereo(0);
    EXPECT_EQ(r.GetStereo(), 0);
}

TEST(RendererState, ViewingDistance)
{
    CRenderWGL r;
    // The distance is half the view size over the tangent of half the angle: 5 / tan 22.5° ≈ 12.07
    // by default, and 10 / tan 45° = 10 for a view of 20 at 90 degrees.
    EXPECT_NEAR(r.GetViewingDistance(), 5.0 / std::tan(22.5 * M_PI / 180), 1e-5);
    r.SetViewSize(20.0f);
    r.SetPerspectiveAngle(90.0f);
    EXPECT_NEAR(r.GetViewingDistance(), 10.0, 1e-5);
}

TEST(RendererState, GraphicsAttributesApplyAllButWidthScaleAndDepth)
{
    Scene scene(8, 8);
    CRenderWGL& r = scene.renderer;
    // Set on the renderer first, the line width, font scale and z adjustments must survive the
    // attributes' values of 9.
    r.SetLineWidth(3.0f);
    r.SetFontScale(2.0f);
    r.SetZNearAdj(5.0f);
    r.SetZFarAdj(-5.0f);
    GraphicsAttributes ga;
    ga.SetBkColor(Color(10, 20, 30));
    ga.SetFog(true);
    ga.SetLight(2, LightSource(Point3d(0, 1, 0), Color::Green(), true));
    Matrix4x4 m(Z, 30.0);
    ga.SetMatrix(m);
    ga.SetPerspectiveAngle(70.0);
    ga.SetProjection(1);
    ga.SetQuality(3);
    ga.SetStereoAngle(6.0);
    ga.SetStereoSeparationFactor(2.0);
    ga.SetStereoSkewFactor(0.5);
    ga.SetStereo(true);
    ga.SetViewSize(42.0);
    ga.SetLineWidth(9.0);
    ga.SetFontScale(9.0);
    ga.SetZNearAdj(9.0f);
    ga.SetZFarAdj(9.0f);
    r.SetGraphicsAttributes(ga);

    EXPECT_EQ(r.GetBkColor(), Color(10, 20, 30));
    EXPECT_EQ(r.GetFog(), 1);
    EXPECT_EQ(r.GetLight(2).GetColor(), Color::Green());
    // Light 0, unset in the attributes, ends disabled, so the attributes' lights replace the
    // renderer's.
    EXPECT_FALSE(r.GetLight(0).GetEnabled());
    Matrix4x4 model;
    r.GetModelMatrix(&model);
    // A 30-degree turn about z puts sin 30° = 0.5 at element (0, 1) of the model matrix.
    EXPECT_NEAR(model(0, 1), std::sin(30 * M_PI / 180), 1e-12);
    EXPECT_EQ(r.GetPerspectiveAngle(), 70.0f);
    EXPECT_EQ(r.GetProjection(), CRender3D::Perspective);
    EXPECT_EQ(r.GetQuality(), 3);
    EXPECT_EQ(r.GetStereoAngle(), 6.0f);
    EXPECT_EQ(r.GetStereoSeparationAdjFactor(), 2.0f);
    EXPECT_EQ(r.GetStereoSkewAdjFactor(), 0.5f);
    EXPECT_EQ(r.GetStereo(), 1);
    EXPECT_EQ(r.GetViewSize(), 42.0f);
    EXPECT_EQ(r.GetLineWidth(), 3.0f);
    EXPECT_EQ(r.GetFontScale(), 2.0f);
    EXPECT_EQ(r.GetZNearAdj(), 5.0f);
    EXPECT_EQ(r.GetZFarAdj(), -5.0f);
}

TEST(RendererState, BackgroundReadsBackTruncatedWithAlphaZero)
{
    Scene scene(4, 4);
    // Every third value from 0 to 255 comes back with its colour channels unchanged and alpha 0 in
    // place of the 77 set.
    for (int v = 0; v < 256; v += 3) {
        scene.renderer.SetBkColor(Color(v, 255 - v, v / 2, 77));
        const Color back = scene.renderer.GetBkColor();
        EXPECT_EQ(back, Color(v, 255 - v, v / 2, 0)) << v;
    }
    scene.renderer.SetBkColor(Color(128, 64, 32));
    scene.renderer.Clear();
    // Clear fills the target with the background colour.
    EXPECT_EQ(scene.At(2, 2), (Pixel{128, 64, 32}));
}

TEST(RendererState, ErrorCodeBlocksDrawingAndSettersUntilCleared)
{
    Scene scene(16, 16);
    ReportingRenderer r;
    ASSERT_EQ(r.Create(&scene.dc, 0, 0, 24, 16), 1);
    r.SetWindowSize(16, 16);
    const Matrix4x4 identity(Matrix4x4::IdentityMatrix);
    r.SetModelMatrix(&identity);
    r.SetBkColor(Color(0, 0, 255));
    r.Clear();
    // This snapshot of the blue-cleared target is the state every blocked call must leave alone.
    const std::vector<uint8_t> before = scene.dc.GetPixels();

    r.SetError(5);
    // Setting the same code again does not report a second time.
    r.SetError(5);
    EXPECT_EQ(r.reports, 1);
    EXPECT_EQ(r.GetError(), 5);
    r.SetBkColor(Color(255, 0, 0));
    r.SetWindowSize(8, 8);
    GraphicsAttributes ga;
    ga.SetViewSize(99.0);
    r.SetGraphicsAttributes(ga);
    DisplayList3D list;
    list.Add(TrianglePrimitive(Point3d(-9, -9, 0), Point3d(9, -9, 0), Point3d(0, 9, 0), Point3d(0, 0, 1),
                               Color::Green(), 1));
    r.Render(&list);
    r.Clear();
    // While the code is set, the setters, Render and Clear change nothing: the pixels, the 16 × 16
    // size and the view size of 10 all stay.
    EXPECT_EQ(scene.dc.GetPixels(), before);
    EXPECT_EQ(r.GetWindowSize(), CSize(16, 16));
    EXPECT_EQ(r.GetViewSize(), 10.0f);

    r.SetError(0);
    // After the code is cleared to 0, a new non-zero code reports again.
    r.SetError(7);
    EXPECT_EQ(r.reports, 2);
    r.SetError(0);
    r.Render(&list);
    // With the code cleared, the green triangle reaches the target, and no further report is made.
    EXPECT_NE(scene.dc.GetPixels(), before);
    EXPECT_EQ(r.reports, 2);
}

TEST(RendererState, NothingTouchesGLBeforeCreate)
{
    CRenderWGL r;
    DisplayList3D list;
    list.Add(SpherePrimitive(Point3d(0, 0, 0), 1.0, Color::Red(), 1));
    // Without a context, Render and Clear do nothing and set no error, yet the background colour
    // is still stored.
    r.Render(&list);
    r.Clear();
    r.SetBkColor(Color(40, 50, 60));
    EXPECT_EQ(r.GetBkColor(), Color(40, 50, 60));
    EXPECT_EQ(r.GetError(), 0);
    // The mapping needs no context: the model centre is the window centre.
    r.SetWindowSize(200, 100);
    const Matrix4x4 identity(Matrix4x4::IdentityMatrix);
    r.SetModelMatrix(&identity);
    Point3d p(0, 0, 0);
    // ModelToScreen succeeds without a context and maps the origin to the window centre, (100, 50)
    // for 200 × 100.
    EXPECT_EQ(r.ModelToScreen(p), 1);
    EXPECT_NEAR(p.GetX(), 100.0, 1e-4);
    EXPECT_NEAR(p.GetY(), 50.0, 1e-4);
    EXPECT_EQ(r.SwapBuffers(), 0);
}

TEST(RendererState, CreateNeedsOneTargetOnce)
{
    COffscreenDC dc;
    ASSERT_TRUE(dc.Create(4, 4));
    CRenderWGL r;
    // Create fails on a null target and on a device context that has not been created.
    EXPECT_EQ(r.Create(nullptr, 0, 0, 24, 16), 0);
    COffscreenDC uncreated;
    EXPECT_EQ(r.Create(&uncreated, 0, 0, 24, 16), 0);
    // The first Create on a ready target succeeds; a second one, with any arguments, returns 0.
    EXPECT_EQ(r.Create(&dc, 1, 0, 24, 16), 1);
    // The off-screen target has one buffer.
    EXPECT_EQ(r.IsDoubleBuffered(), 0);
    // The off-screen target is neither double buffered nor hardware accelerated, yet SwapBuffers
    // still returns 1.
    EXPECT_EQ(r.GetIsHardwareAccelerated(), 0);
    EXPECT_EQ(r.SwapBuffers(), 1);
    EXPECT_EQ(r.Create(&dc, 0, 0, 24, 16), 0);
}
