// Markers and texts are drawn as batched rectangles in window pixels; these
// tests hold them to the pixels that OpenGL's own bitmap calls from the same
// raster positions give, drawn into a second picture of the same frame:
// placement to the pixel, depth against what the frame drew, no fog, clip
// planes and the view's edges deciding through the raster position alone.

#include "core/Random.h"
#include "renderer/GlyphAtlas.h"
#include "renderer/tests/OffscreenScene.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;
using namespace OffscreenScene;

namespace {

constexpr int sceneWidth = 240;
constexpr int sceneHeight = 180;

struct Setting {
    const char* name;
    CRender3D::Projection projection;
    bool fog;
    bool clipPlane;
};

void Configure(Scene& scene, const Setting& setting)
{
    CRenderWGL& r = scene.renderer;
    r.SetViewSize(12.0f);
    r.SetProjection(setting.projection);
    r.SetFog(setting.fog ? 1 : 0);
    const Matrix4x4 turn(Point3d(1, 2, 0), 25.0);
    r.SetModelMatrix(&turn);
    if (setting.clipPlane) {
        r.SetClipPlane(0, Plane(Point3d(1.5, 0, 0), Point3d(-1, 0.2, 0)));
        r.SetClipPlaneEnabled(0, 1);
    }
}

// A lit sphere in front of some markers and labels, and a line through them.
void AddBackdrop(DisplayList3D& list)
{
    list.Add(SpherePrimitive(Point3d(0.5, 0, 1), 2.0, Color(0, 90, 200), 1));
    list.Add(LinePrimitive(Point3d(-7, -4, 0), Point3d(7, 4, 0), Color(90, 90, 90), 1, 2));
}

// Uniform values in 0 .. 1 from a seed.
class Draws {
public:
    explicit Draws(uint32_t seed) : m_generator(seed), m_unit(m_generator, 0.0, 1.0) {}
    double operator()() { return m_unit(); }

private:
    RandomInteger m_generator;
    UniformRandomSequence m_unit;
};

Point3d RandomPoint(Draws& draw)
{
    // Some beyond the view's edges, some in front of or behind the sphere.
    return Point3d(draw() * 16 - 8, draw() * 12 - 6, draw() * 8 - 4);
}

Color RandomColor(Draws& draw)
{
    const auto component = [&draw] { return 40 + static_cast<int>(draw() * 215); };
    return Color(component(), component(), component());
}

std::vector<uint8_t> Pixels(const Scene& scene)
{
    return scene.dc.GetPixels();
}

void CallText(GLFunctions& gl, unsigned int base, std::string_view text)
{
    gl.ListBase(base);
    gl.CallLists(static_cast<GLsizei>(text.size()), GL_UNSIGNED_BYTE, text.data());
    gl.ListBase(0);
}

int Differences(const std::vector<uint8_t>& a, const std::vector<uint8_t>& b)
{
    int n = 0;
    for (std::size_t i = 0; i + 3 < a.size(); i += 4)
        n += std::memcmp(&a[i], &b[i], 3) != 0 ? 1 : 0;
    return n;
}

// One frame of the backdrop and what add puts in the list; another of the
// backdrop alone, then the bitmap calls of call made after it with the
// 3-D pass set up again, unlit; and the backdrop's own frame.
struct FramePair {
    std::vector<uint8_t> batched;
    std::vector<uint8_t> called;
    std::vector<uint8_t> backdrop;
};

FramePair DrawBoth(const Setting& setting, const std::function<void(DisplayList3D&)>& add,
                   const std::function<void(Scene&)>& call)
{
    FramePair frames;
    DisplayList3D backdrop;
    AddBackdrop(backdrop);
    Scene scene(sceneWidth, sceneHeight);
    Configure(scene, setting);
    scene.renderer.Render(&backdrop);
    frames.backdrop = Pixels(scene);
    Point3d any;
    scene.renderer.ModelToScreen(any);
    scene.gl.Viewport(0, 0, scene.Width(), scene.Height());
    scene.gl.Disable(GL_LIGHTING);
    call(scene);
    scene.gl.Finish();
    frames.called = Pixels(scene);

    DisplayList3D list;
    AddBackdrop(list);
    add(list);
    scene.renderer.Render(&list);
    frames.batched = Pixels(scene);
    EXPECT_EQ(scene.Error(), GLenum(GL_NO_ERROR));
    return frames;
}

const Setting settings[] = {
    {"perspective", CRender3D::Perspective, false, false},
    {"orthographic", CRender3D::Orthographic, false, false},
    {"fog", CRender3D::Perspective, true, false},
    {"clip plane", CRender3D::Orthographic, false, true},
};

} // namespace

TEST(BitmapCall, MarkersHaveTheBitmapsPixels)
{
    // Odd, even, over eight and thin markers.
    const int sizes[][2] = {{5, 5}, {4, 4}, {20, 20}, {8, 3}, {1, 1}, {7, 2}};
    const std::array<GLubyte, 64> ones = [] {
        std::array<GLubyte, 64> bits{};
        bits.fill(0xFF);
        return bits;
    }();
    for (const Setting& setting : settings) {
        Draws random(17);
        std::vector<Rect2DPrimitive> markers;
        for (int i = 0; i < 400; ++i) {
            const auto& size = sizes[i % std::size(sizes)];
            markers.emplace_back(RandomPoint(random), RandomColor(random), size[0], size[1], i + 1);
        }
        const FramePair frames = DrawBoth(
            setting,
            [&](DisplayList3D& list) {
                for (const Rect2DPrimitive& marker : markers)
                    list.Add(marker);
            },
            [&](Scene& called) {
                for (const Rect2DPrimitive& marker : markers) {
                    const int w = std::min(marker.GetWidth(), 8);
                    const int h = std::min(marker.GetHeight(), 8);
                    called.gl.Color3ub(marker.GetColor().GetR(), marker.GetColor().GetG(), marker.GetColor().GetB());
                    called.gl.RasterPos3fv(marker.GetCoord());
                    called.gl.Bitmap(w, h, w / 2.0f, h / 2.0f, 0.0f, 0.0f, ones.data());
                }
            });
        EXPECT_EQ(Differences(frames.batched, frames.called), 0) << setting.name;
        // Markers were drawn, and some hidden.
        EXPECT_GT(Differences(frames.batched, frames.backdrop), 1000) << setting.name;
    }
}

TEST(BitmapCall, LabelsHaveTheGlyphsPixels)
{
    const char* texts[] = {"C", "N", "CA", "Fe", "OXT", "Hello, world", "g_j|"};
    // Two size buckets and the three families.
    const int sizes[] = {8, 16};
    for (const Setting& setting : settings) {
        Draws random(5);
        std::vector<Text3DPrimitive> labels;
        for (int i = 0; i < 120; ++i)
            labels.emplace_back(texts[i % std::size(texts)], RandomPoint(random), 0.0, RandomColor(random),
                                static_cast<TextPrimitive::FontFamily>(1 + i % 3), sizes[i % 2], i + 1);
        const FramePair frames = DrawBoth(
            setting,
            [&](DisplayList3D& list) {
                for (const Text3DPrimitive& label : labels)
                    list.Add(label);
            },
            [&](Scene& called) {
                for (const Text3DPrimitive& label : labels) {
                    const unsigned int base = called.renderer.CreateBitmapFont(label.GetFontFamily(), label.GetSize());
                    called.gl.Color3ub(label.GetColor().GetR(), label.GetColor().GetG(), label.GetColor().GetB());
                    called.gl.RasterPos3fv(label.GetPosition());
                    CallText(called.gl, base, label.GetText());
                }
            });
        EXPECT_EQ(Differences(frames.batched, frames.called), 0) << setting.name;
        EXPECT_GT(Differences(frames.batched, frames.backdrop), 500) << setting.name;
    }
}

// Screen-space texts: the overlay's pixel units, over whatever the frame drew.
TEST(BitmapCall, AnnotationTextsHaveTheGlyphsPixels)
{
    Draws random(9);
    std::vector<Text3DPrimitive> annotations;
    // Texts drawn as one strip, and one too long for a strip, drawn a glyph
    // at a time.
    const std::string longText(90, 'W');
    for (int i = 0; i < 40; ++i) {
        Text3DPrimitive text(i == 7 ? longText.c_str() : "Quick jumpy Fox, 12.5",
                             Point3d(random() * 300 - 150, random() * 220 - 110, 0.0),
                             0.0, RandomColor(random), static_cast<TextPrimitive::FontFamily>(1 + i % 3),
                             i % 2 == 0 ? 8 : 24, i + 1);
        text.SetIsAnnotation(true);
        annotations.push_back(text);
    }
    Scene batched(sceneWidth, sceneHeight);
    DisplayList3D list;
    AddBackdrop(list);
    for (const Text3DPrimitive& text : annotations)
        list.Add(text);
    batched.renderer.Render(&list);

    Scene called(sceneWidth, sceneHeight);
    DisplayList3D backdrop;
    AddBackdrop(backdrop);
    called.renderer.Render(&backdrop);
    // The frame leaves the last overlay's projection and model-view.
    GLFunctions& gl = called.gl;
    gl.Disable(GL_LIGHTING);
    gl.Disable(GL_DEPTH_TEST);
    for (const Text3DPrimitive& text : annotations) {
        const unsigned int base = called.renderer.CreateBitmapFont(text.GetFontFamily(), text.GetSize());
        gl.Color3ub(text.GetColor().GetR(), text.GetColor().GetG(), text.GetColor().GetB());
        gl.RasterPos2d(text.GetPosition().GetX(), text.GetPosition().GetY());
        CallText(gl, base, text.GetText());
    }
    gl.Finish();

    EXPECT_EQ(Differences(Pixels(batched), Pixels(called)), 0);
    EXPECT_EQ(batched.Error(), GLenum(GL_NO_ERROR));
}

// A font too large for one texture is drawn glyph by glyph from its lists.
TEST(BitmapCall, AFontTooLargeForAnAtlasStillDraws)
{
    Scene scene(400, 300);
    scene.renderer.SetFontScale(20.0f);
    ASSERT_NE(scene.renderer.CreateBitmapFont(1, 24), 0u);
    EXPECT_EQ(scene.renderer.GetGlyphAtlas(1, 24), nullptr);
    DisplayList3D list;
    Text3DPrimitive text("W", Point3d(-150, -100, 0), 0.0, Color(255, 255, 0), TextPrimitive::Helvetica, 24, 1);
    text.SetIsAnnotation(true);
    list.Add(text);
    scene.renderer.Render(&list);
    EXPECT_GT(scene.Count([](const Pixel& p) { return p == Pixel{255, 255, 0}; }), 10000);
}
