#include "renderer/tests/OffscreenScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;
using namespace OffscreenScene;

namespace {

constexpr int size = 201;

// A square of two triangles facing the viewer at depth z, from -h to h.
void AddSquare(DisplayList3D& list, double x0, double x1, double y0, double y1, double z, const Color& c)
{
    const Point3d n(0, 0, 1);
    list.Add(TrianglePrimitive(Point3d(x0, y0, z), Point3d(x1, y0, z), Point3d(x1, y1, z), n, c, 1));
    list.Add(TrianglePrimitive(Point3d(x0, y0, z), Point3d(x1, y1, z), Point3d(x0, y1, z), n, c, 1));
}

// A list of every kind the renderer draws.
void FillEveryKind(DisplayList3D& list, bool withCallout = true)
{
    const Color c(100, 150, 200);
    const Color glass(100, 150, 200, 90);
    list.Add(LinePrimitive(Point3d(-4, -4, 0), Point3d(4, -4, 0), c, 1, 1));
    list.Add(DashedLinePrimitive(Point3d(-4, 4, 0), Point3d(4, 4, 0), c, 1, 4, true, 2));
    list.Add(DotPrimitive(Point3d(0, 4.5, 0), c, 2, 3));
    list.Add(ArcPrimitive(Point3d(0, 0, 0), Point3d(0, 0, 1), Point3d(4.5, 0, 0), 180.0, 20, c, 1, 4));
    list.Add(Rect2DPrimitive(Point3d(-4, 0, 0), c, 4, 4, 5));
    list.Add(Text3DPrimitive("label", Point3d(1, 1, 1), c, 6));
    list.Add(SpherePrimitive(Point3d(-2, 0, 0), 1.0, c, 7));
    list.Add(SpherePrimitive(Point3d(2, 0, 0), 1.0, glass, 8));
    list.Add(EllipsoidPrimitive(Point3d(0, 2, 0), Point3d(1, 0.5, 0.5), Matrix4x4(Matrix4x4::IdentityMatrix), c, 9));
    list.Add(EllipsoidPrimitive(Point3d(0, -2, 0), Point3d(1, 0.5, 0.5), Matrix4x4(Matrix4x4::IdentityMatrix), glass, 10));
    list.Add(CylinderPrimitive(Point3d(-3, -3, 0), c, Point3d(3, 3, 0), Color(200, 0, 0), 0.3, 11));
    list.Add(CylinderPrimitive(Point3d(-3, 3, 0), glass, Point3d(3, -3, 0), glass, 0.3, 12));
    list.Add(ConePrimitive(Point3d(3, 1, 0), Point3d(3, 3, 1), c, 0.5, 13));
    list.Add(TrianglePrimitive(Point3d(-1, -1, -1), Point3d(1, -1, -1), Point3d(0, 1, -1), Point3d(0, 0, 1), c, 14));
    const TriangleMeshPrimitive::VertexArray vertices = {
        VertexNormal(Point3d(-1, -4, 0), Point3d(0, 0, 1), c), VertexNormal(Point3d(1, -4, 0), Point3d(0, 0, 1), glass),
        VertexNormal(Point3d(0, -3, 0), Point3d(0, 0, 1), c)};
    TriangleMeshPrimitive mesh(vertices, {TriangleIndex(0, 1, 2)}, 15);
    mesh.SetTwoSided(true);
    list.Add(mesh);
    if (withCallout)
        list.Add(TextCalloutPrimitive(Point3d(1, 2, 0), 50.0f, false, "note", TextPrimitive::Helvetica, 10,
                                      Point2d(0, 0), true, c, 1, false, c, 16));
}

} // namespace

// Linear fog from 0.2 V to 1.2 V of eye distance, towards the background.
TEST(Frame, FogFollowsTheEyeDistance)
{
    Scene scene(size, size);
    scene.renderer.SetFog(1);
    scene.renderer.SetBkColor(Color(0, 0, 250));
    DisplayList3D list;
    const Color c(100, 60, 20);
    AddSquare(list, -4, -1, -2, 2, 0.0, c);
    AddSquare(list, 1, 4, -2, 2, -3.0, c);
    scene.renderer.Render(&list);
    // The model centre lies V / 2 = 5 in front of the eye-space origin.
    for (const auto& [x, z] : {std::pair{50, 0.0}, std::pair{150, -3.0}}) {
        const double distance = 5 - z;
        const double f = (12 - distance) / (12 - 2);
        const auto mix = [f](double lit, double fog) { return f * lit + (1 - f) * fog; };
        ExpectPixelNear(scene.At(x, 100), mix(100 + 127.5, 0), mix(60 + 127.5, 0), mix(20 + 127.5, 250), 1.5);
    }
}

// Planes fixed to the viewer stay put when the model turns; planes of the
// model turn with it.
TEST(Frame, ClipPlaneTypesAfterATurn)
{
    // A quarter turn about z: model x points up the screen.
    const Matrix4x4 turn(0, 1, 0, 0, -1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1);
    for (auto type : {CRender3D::FixedToViewer, CRender3D::MovesWithModel}) {
        Scene scene(size, size);
        scene.renderer.SetModelMatrix(&turn);
        scene.renderer.SetClipPlane(3, Plane(Point3d(0, 0, 0), Point3d(1, 0, 0)));
        scene.renderer.SetClipPlaneType(3, type);
        scene.renderer.SetClipPlaneEnabled(3, 1);
        DisplayList3D list;
        AddSquare(list, -6, 6, -6, 6, 0.0, Color(100, 60, 20));
        scene.renderer.Render(&list);
        const bool viewer = type == CRender3D::FixedToViewer;
        // Kept: the right half (x >= 0 on screen) or the upper half.
        EXPECT_EQ(IsLit(scene.At(150, 100).r, 0, 0), true) << type;
        EXPECT_EQ(IsLit(scene.At(50, 100).r, 0, 0), !viewer) << type;
        EXPECT_EQ(IsLit(scene.At(100, 50).r, 0, 0), true) << type;
        EXPECT_EQ(IsLit(scene.At(100, 150).r, 0, 0), viewer) << type;
        EXPECT_NEAR(scene.CountLit(), size * size / 2.0, size) << type;
    }
}

// Two half-width views: the right one turned about the vertical axis, each
// clipped to its own half.
TEST(Frame, SideBySideHalvesClippedAndTurned)
{
    Scene scene(200, 100);
    scene.renderer.SetStereo(1);
    scene.renderer.SetStereoAngle(60.0f);
    scene.renderer.SetQuality(7);
    DisplayList3D list;
    // Each half shows 10 units in 100 pixels, its centre at x = 50 or 150.
    list.Add(SpherePrimitive(Point3d(2, 3, 0), 1.0, Color(100, 60, 20), 1));
    list.Add(SpherePrimitive(Point3d(5, -2, 0), 2.0, Color(100, 60, 20), 2));
    scene.renderer.Render(&list);
    const auto litAt = [&](int x, int y) { return IsLit(scene.At(x, y).r, 0, 0); };
    // The small sphere, 10 pixels round on row 20: at x = 2 on the left, at
    // 2 cos 60 = 1 turned on the right.
    EXPECT_TRUE(litAt(50 + 20, 20));
    EXPECT_TRUE(litAt(150 + 10, 20));
    EXPECT_FALSE(litAt(150 + 10 + 12, 20));
    // The large one, 20 pixels round on row 70, reaches over the left
    // half's edge, which cuts it; turned it lies at 150 + 25.
    EXPECT_TRUE(litAt(99, 70));
    for (int x = 100; x < 150; ++x)
        EXPECT_FALSE(litAt(x, 70)) << x;
    EXPECT_TRUE(litAt(175, 70));
    EXPECT_EQ(scene.Error(), GLenum(GL_NO_ERROR));
}

TEST(Frame, EveryKindInEveryModeLeavesNoError)
{
    Scene scene(120, 90);
    scene.renderer.SetClipPlaneEnabled(0, 1);
    scene.renderer.SetClipPlane(0, Plane(Point3d(0, 0, -3), Point3d(0, 0, 1)));
    DisplayList3D list;
    FillEveryKind(list);
    for (int mode = 0; mode < 6; ++mode) {
        scene.renderer.SetProjection(mode % 2 == 0 ? CRender3D::Orthographic : CRender3D::Perspective);
        scene.renderer.SetFog(mode / 2 == 1);
        scene.renderer.SetStereo(mode >= 2);
        scene.renderer.SetHardwareStereo(mode >= 4);
        list.SetRenderMode(DisplayList3D::Normal);
        scene.renderer.Render(&list);
        EXPECT_GT(scene.CountLit(), 500) << mode;
        EXPECT_EQ(scene.Error(), GLenum(GL_NO_ERROR)) << mode;
        list.SetRenderMode(DisplayList3D::Fast);
        scene.renderer.Render(&list);
        EXPECT_EQ(scene.Error(), GLenum(GL_NO_ERROR)) << mode;
    }
}
TEST(Frame, NullListOrEmptyViewGivesAClearedFrame)
{
    Scene scene(40, 30);
    scene.renderer.SetBkColor(Color(9, 8, 7));
    DisplayList3D list;
    // The callout's outlined box, on the overlay, shows whatever the model.
    FillEveryKind(list, false);
    scene.renderer.Render(&list);
    scene.renderer.Render(nullptr);
    EXPECT_EQ(scene.Count([](const Pixel& p) { return p == Pixel{9, 8, 7}; }), 40 * 30);
    scene.renderer.SetViewSize(0.0f);
    scene.renderer.Render(&list);
    EXPECT_EQ(scene.Count([](const Pixel& p) { return p == Pixel{9, 8, 7}; }), 40 * 30);
    // A model matrix never set maps everything to nothing.
    scene.renderer.SetViewSize(10.0f);
    const Matrix4x4 unset;
    scene.renderer.SetModelMatrix(&unset);
    for (auto projection : {CRender3D::Orthographic, CRender3D::Perspective}) {
        scene.renderer.SetProjection(projection);
        scene.renderer.Render(&list);
        EXPECT_EQ(scene.Count([](const Pixel& p) { return p == Pixel{9, 8, 7}; }), 40 * 30);
    }
    EXPECT_EQ(scene.Error(), GLenum(GL_NO_ERROR));
}

namespace {

// A target whose context can be made to refuse the switch.
class RefusingDC : public COffscreenDC {
public:
    int MakeCurrent() override { return refuse ? 1400 : COffscreenDC::MakeCurrent(); }
    bool refuse = false;
};

} // namespace

// A refused switch leaves another context current: the frame is skipped,
// the error code set, and a later switch clears it.
TEST(Frame, RefusedSwitchSkipsTheFrame)
{
    RefusingDC dc;
    ASSERT_TRUE(dc.Create(20, 20));
    CRenderWGL r;
    ASSERT_EQ(r.Create(&dc, 0, 0, 24, 16), 1);
    r.SetWindowSize(20, 20);
    r.SetBkColor(Color(0, 0, 255));
    r.Render(nullptr);
    const std::vector<uint8_t> before = dc.GetPixels();

    Scene other(20, 20);
    other.renderer.SetBkColor(Color(255, 0, 0));
    other.renderer.Render(nullptr);
    dc.refuse = true;
    r.SetBkColor(Color(0, 255, 0));
    EXPECT_EQ(r.GetError(), 1400);
    r.SetError(0);
    const Matrix4x4 identity(Matrix4x4::IdentityMatrix);
    r.SetModelMatrix(&identity);
    DisplayList3D list;
    AddSquare(list, -6, 6, -6, 6, 0.0, Color(0, 255, 0));
    r.Render(&list);
    EXPECT_EQ(r.GetError(), 1400);
    EXPECT_EQ(dc.GetPixels(), before);
    // Nothing went to the context that was current instead.
    EXPECT_EQ(other.At(10, 10), (Pixel{255, 0, 0}));

    dc.refuse = false;
    Point3d p(0, 0, 0);
    r.ModelToScreen(p);
    EXPECT_EQ(r.GetError(), 0);
    r.Render(nullptr);
    EXPECT_EQ(dc.GetPixels(), before);
}

TEST(Frame, CalloutsTakeTheWindowPositionOfTheirLocation)
{
    Scene scene(300, 200);
    const Matrix4x4 turn(Point3d(0, 1, 1), 25.0);
    scene.renderer.SetModelMatrix(&turn);
    DisplayList3D list;
    FillEveryKind(list);
    scene.renderer.Render(&list);
    const Point3d expected = scene.ToScreen(list.GetTextCallout(0).GetLocation());
    EXPECT_NEAR(list.GetTextCallout(0).GetLocation2d().GetX(), expected.GetX(), 1e-3);
    EXPECT_NEAR(list.GetTextCallout(0).GetLocation2d().GetY(), expected.GetY(), 1e-3);
}

namespace {

// Records each overlay call and whether depth test and fog were on.
class RecordingRenderer : public CRenderWGL {
public:
    explicit RecordingRenderer(COffscreenDC& dc)
        : isEnabled(reinterpret_cast<GLboolean (*)(GLenum)>(dc.GetProcAddress("glIsEnabled")))
    {
    }

    std::vector<std::string> calls;
    bool depthOrFogInOverlay = false;

protected:
    void Text3D(const Text3DPrimitive& t) override { calls.push_back(std::string("Text3D ") + t.GetText()); }
    void Text2D(const Text3DPrimitive& t) override { Overlay(std::string("Text2D ") + t.GetText()); }
    void LineSegment(const LineSegmentPrimitive&) override { Overlay("LineSegment"); }
    void Polyline(const PolylinePrimitive&) override { Overlay("Polyline"); }
    void Rectangle(const RectanglePrimitive&) override { Overlay("Rectangle"); }
    void Ellipse(const EllipsePrimitive&) override { Overlay("Ellipse"); }
    void TextString(const TextStringPrimitive&, const Matrix4x4&, const Matrix4x4&) override { Overlay("TextString"); }
    void TextBox(const TextBoxPrimitive&, Point2d&, Point2d&, const Matrix4x4&, const Matrix4x4&) override
    {
        Overlay("TextBox");
    }
    void TextCallout(const TextCalloutPrimitive&, const Matrix4x4&, const Matrix4x4&) override
    {
        Overlay("TextCallout");
    }
    void TrackBall() override { Overlay("TrackBall"); }

private:
    void Overlay(const std::string& call)
    {
        calls.push_back(call);
        depthOrFogInOverlay = depthOrFogInOverlay || isEnabled(GL_DEPTH_TEST) || isEnabled(GL_FOG);
    }

    GLboolean (*isEnabled)(GLenum);
};

} // namespace

TEST(Frame, OverlayKindsInOrderWithoutDepthOrFog)
{
    COffscreenDC dc;
    ASSERT_TRUE(dc.Create(100, 100));
    RecordingRenderer r(dc);
    ASSERT_EQ(r.Create(&dc, 0, 0, 24, 16), 1);
    const Matrix4x4 identity(Matrix4x4::IdentityMatrix);
    r.SetModelMatrix(&identity);
    r.SetFog(1);
    r.SetStereo(1);
    DisplayList3D list;
    Text3DPrimitive note("note", Point3d(5, 5, 0), Color::White(), 1);
    note.SetIsAnnotation(true);
    list.Add(TextCalloutPrimitive(1));
    list.Add(TextBoxPrimitive(1));
    list.Add(TextStringPrimitive(1));
    list.Add(EllipsePrimitive());
    list.Add(RectanglePrimitive());
    list.Add(PolylinePrimitive(Point2d::Array{Point2d(0, 0), Point2d(1, 1)}, Color::White(), 1, 1));
    list.Add(LineSegmentPrimitive(Point2d(0, 0), Point2d(1, 1), Color::White(), 1, 1));
    list.Add(note);
    list.Add(Text3DPrimitive("label", Point3d(0, 0, 0), Color::White(), 1));
    r.Render(&list);
    const std::vector<std::string> pass = {"Text2D note", "LineSegment", "Polyline", "Rectangle", "Ellipse",
                                           "TextString", "TextBox", "TextCallout", "TrackBall"};
    std::vector<std::string> expected = {"Text3D label"};
    expected.insert(expected.end(), pass.begin(), pass.end());
    expected.push_back("Text3D label");
    expected.insert(expected.end(), pass.begin(), pass.end());
    EXPECT_EQ(r.calls, expected);
    EXPECT_FALSE(r.depthOrFogInOverlay);
    // The overlay's attribute groups are restored after it.
    dc.MakeCurrent();
    EXPECT_TRUE(reinterpret_cast<GLboolean (*)(GLenum)>(dc.GetProcAddress("glIsEnabled"))(GL_DEPTH_TEST));
}
