// The binding to targets: the switches, the buffering and acceleration each
// kind of target gets, the 8-bit palette, the pictures in memory and the
// error hook.

#include "renderer/tests/OffscreenScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

using namespace Orlun_MolecularDataModel;
using namespace OffscreenScene;

namespace {

// A window as the binding sees one: double-buffered, maybe stereo, drawn
// through an off-screen context.
class WindowLikeDC : public COffscreenDC {
public:
    bool IsMemory() const override { return false; }
    bool IsDoubleBuffered() const override { return true; }
    bool IsStereo() const override { return stereo; }
    bool SwapBuffers() override { return ++swaps > 0; }
    bool stereo = false;
    int swaps = 0;
};

// Restores the process-wide switches after a test.
struct Switches {
    Switches() : acceleration(CRenderWGL::GetDisableAcceleration()), stereo(CRenderWGL::GetEnableHardwareStereo()) {}
    ~Switches()
    {
        CRenderWGL::SetDisableAcceleration(acceleration);
        CRenderWGL::SetEnableHardwareStereo(stereo);
    }
    int acceleration;
    int stereo;
};

} // namespace

TEST(WGLBinding, SwitchesStartWithSoftwareAndNoStereo)
{
    EXPECT_EQ(CRenderWGL::GetDisableAcceleration(), 1);
    EXPECT_EQ(CRenderWGL::GetEnableHardwareStereo(), 0);
}

TEST(WGLBinding, WindowsFollowTheSwitchesPicturesAreSoftwareAndSingleBuffered)
{
    Switches keep;
    for (const int disable : {1, 0}) {
        CRenderWGL::SetDisableAcceleration(disable);
        WindowLikeDC window;
        ASSERT_TRUE(window.Create(16, 16));
        CRenderWGL view;
        ASSERT_EQ(view.Create(&window, 1, 0, 24, 16), 1);
        EXPECT_EQ(view.IsDoubleBuffered(), 1);
        EXPECT_EQ(view.GetIsHardwareAccelerated(), disable == 0 ? 1 : 0);
        EXPECT_EQ(view.GetPalette(), nullptr);
        view.Render(nullptr);
        EXPECT_EQ(window.swaps, 1);

        COffscreenDC memory;
        ASSERT_TRUE(memory.Create(16, 16, 24));
        CRenderWGL picture;
        ASSERT_EQ(picture.Create(&memory, 1, 0, 0, 16), 1);
        EXPECT_EQ(picture.IsDoubleBuffered(), 0);
        EXPECT_EQ(picture.GetIsHardwareAccelerated(), 0);
        EXPECT_EQ(picture.IsHardwareStereoAvailable(), 0);
    }
}

// Stereo is offered only by a double-buffered stereo format, and drawn only
// when the context really has it.
TEST(WGLBinding, StereoOnlyWhereTheContextHasIt)
{
    WindowLikeDC window;
    ASSERT_TRUE(window.Create(16, 16));
    EXPECT_EQ(CRenderWGL::IsHardwareStereoAvailable(&window), 0);
    window.stereo = true;
    EXPECT_EQ(CRenderWGL::IsHardwareStereoAvailable(&window), 1);
    EXPECT_EQ(CRenderWGL::IsHardwareStereoAvailable(nullptr), 0);
    CRenderWGL r;
    ASSERT_EQ(r.Create(&window, 1, 0, 24, 16), 1);
    EXPECT_EQ(r.IsHardwareStereoAvailable(), 1);
    // The off-screen context behind it has no stereo buffers.
    EXPECT_EQ(r.GetHardwareStereo(), 0);
}

namespace {

// The 3-3-2 levels: the nearest of 2^bits evenly spaced values.
int Level(int value, int bits)
{
    const int top = (1 << bits) - 1;
    return static_cast<int>(std::lround(value * top / 255.0));
}

int Component(int level, int bits)
{
    return static_cast<int>(std::lround(level * 255.0 / ((1 << bits) - 1)));
}

} // namespace

// An 8-bit picture gets the 3-3-2 palette, the system's colours in 12
// entries, as its colour table, and its pixels index it.
TEST(WGLBinding, EightBitPicturesIndexThe332Palette)
{
    COffscreenDC dc;
    ASSERT_TRUE(dc.Create(20, 10, 8));
    CRenderWGL r;
    ASSERT_EQ(r.Create(&dc, 0, 0, 0, 16), 1);
    ASSERT_NE(r.GetPalette(), nullptr);
    const std::vector<PALETTEENTRY>& palette = r.GetPalette()->GetEntries();
    ASSERT_EQ(palette.size(), 256u);
    const std::vector<std::pair<int, PALETTEENTRY>> system = {
        {3, {128, 0, 0, 0}},       {24, {0, 128, 0, 0}},       {27, {128, 128, 0, 0}},    {64, {0, 0, 128, 0}},
        {67, {128, 0, 128, 0}},    {88, {0, 128, 128, 0}},     {173, {192, 192, 192, 0}}, {181, {192, 220, 192, 0}},
        {236, {166, 202, 240, 0}}, {247, {255, 251, 240, 0}}, {164, {160, 160, 164, 0}}, {91, {128, 128, 128, 0}}};
    for (int i = 0; i < 256; ++i) {
        PALETTEENTRY expected{static_cast<uint8_t>(Component(i & 7, 3)), static_cast<uint8_t>(Component(i >> 3 & 7, 3)),
                              static_cast<uint8_t>(Component(i >> 6, 2)), 0};
        for (const auto& [index, entry] : system)
            if (index == i)
                expected = entry;
        EXPECT_EQ(palette[i], expected) << i;
    }
    EXPECT_EQ(dc.GetColorTable().GetEntries(), palette);

    r.SetWindowSize(20, 10);
    const Color c(200, 100, 50);
    r.SetBkColor(c);
    r.Render(nullptr);
    const std::vector<uint8_t> bits = dc.GetBitmapBits();
    // 20 pixels a row, already a multiple of 4 bytes.
    ASSERT_EQ(bits.size(), 20u * 10);
    const int index = Level(200, 3) | Level(100, 3) << 3 | Level(50, 2) << 6;
    for (const uint8_t pixel : bits)
        ASSERT_EQ(pixel, index);
    EXPECT_NEAR(palette[index].peRed, 200, 19);
    EXPECT_NEAR(palette[index].peGreen, 100, 19);
    EXPECT_NEAR(palette[index].peBlue, 50, 43);
}

// A 24-bit picture: blue, green, red, each row padded to 4 bytes, the
// bottom row first.
TEST(WGLBinding, TwentyFourBitPicturesAreBottomUpBgr)
{
    COffscreenDC dc;
    ASSERT_TRUE(dc.Create(3, 2, 24));
    CRenderWGL r;
    ASSERT_EQ(r.Create(&dc, 0, 0, 0, 16), 1);
    EXPECT_EQ(r.GetPalette(), nullptr);
    r.SetWindowSize(3, 2);
    const Matrix4x4 identity(Matrix4x4::IdentityMatrix);
    r.SetModelMatrix(&identity);
    r.SetBkColor(Color(10, 20, 30));
    DisplayList3D list;
    // The top row (y > 0) red.
    const Point3d n(0, 0, 1);
    list.Add(TrianglePrimitive(Point3d(-10, 0, 0), Point3d(10, 0, 0), Point3d(10, 10, 0), n, Color::Red(), 1));
    list.Add(TrianglePrimitive(Point3d(-10, 0, 0), Point3d(10, 10, 0), Point3d(-10, 10, 0), n, Color::Red(), 1));
    r.SetLight(0, LightSource(Point3d(0, 0, 1), Color::White(), true));
    r.Render(&list);
    const std::vector<uint8_t> bits = dc.GetBitmapBits();
    ASSERT_EQ(bits.size(), 2u * 12);
    EXPECT_EQ(std::vector<uint8_t>(bits.begin(), bits.begin() + 9), (std::vector<uint8_t>{30, 20, 10, 30, 20, 10, 30, 20, 10}));
    // Lit red: ambient and diffuse fill red, the 0.5 specular adds half to each.
    EXPECT_EQ(bits[12 + 2], 255);
    EXPECT_NEAR(bits[12 + 1], 127.5, 1);
    EXPECT_NEAR(bits[12 + 0], 127.5, 1);
}

// A picture larger than the context can draw is refused with nothing
// written; so is a depth no bitmap has.
TEST(WGLBinding, OversizePicturesFailWithNothingWritten)
{
    for (const auto& [w, h, bits] : {std::tuple{20000, 10, 24}, std::tuple{10, 20000, 8}, std::tuple{10, 10, 16}}) {
        COffscreenDC dc;
        EXPECT_FALSE(dc.Create(w, h, bits));
        EXPECT_TRUE(dc.GetPixels().empty());
        EXPECT_TRUE(dc.GetBitmapBits().empty());
        CRenderWGL r;
        EXPECT_EQ(r.Create(&dc, 0, 0, 0, 16), 0);
        EXPECT_EQ(r.GetPalette(), nullptr);
    }
}

namespace {

class RefusingBindingDC : public COffscreenDC {
public:
    int MakeCurrent() override { return refuse != 0 ? refuse : COffscreenDC::MakeCurrent(); }
    bool IsCurrent() const override { return false; }
    int refuse = 0;
};

} // namespace

// A failed switch sets its code and tells the user once per new code; a
// successful one clears it.
TEST(WGLBinding, FailedSwitchesReportEachNewCodeOnce)
{
    std::vector<std::pair<std::string, std::string>> shown;
    CRenderWGL::SetErrorHook([&shown](const std::string& title, const std::string& text) {
        shown.emplace_back(title, text);
    });
    RefusingBindingDC dc;
    ASSERT_TRUE(dc.Create(8, 8));
    CRenderWGL r;
    ASSERT_EQ(r.Create(&dc, 0, 0, 0, 16), 1);
    dc.refuse = 2004;
    r.MakeCurrent(true);
    r.MakeCurrent(true);
    EXPECT_EQ(r.GetError(), 2004);
    dc.refuse = 7;
    r.MakeCurrent(true);
    EXPECT_EQ(r.GetError(), 7);
    dc.refuse = 0;
    r.MakeCurrent(true);
    EXPECT_EQ(r.GetError(), 0);
    dc.refuse = 7;
    r.MakeCurrent(true);
    const std::vector<std::pair<std::string, std::string>> expected = {
        {"Error", "WGL Error Code 2004"}, {"Error", "WGL Error Code 7"}, {"Error", "WGL Error Code 7"}};
    EXPECT_EQ(shown, expected);
    CRenderWGL::SetErrorHook(nullptr);
    // Without a hook nothing is shown, and nothing fails.
    dc.refuse = 9;
    r.MakeCurrent(true);
    EXPECT_EQ(r.GetError(), 9);
    dc.refuse = 0;
}
