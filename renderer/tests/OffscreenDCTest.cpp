/*
 * Tests an off-screen drawing target. It rejects zero, negative and over-16384 sizes as well as a
 * second Create. It stores four bytes a pixel with rows from the bottom. Two renderers sharing a
 * thread keep separate pictures.
 */
#include "renderer/tests/OffscreenScene.h"

#include <gtest/gtest.h>

using namespace Orlun_MolecularDataModel;
using namespace OffscreenScene;

TEST(OffscreenDC, RefusesSizesItCannotDraw)
{
    // After each failed Create there are no pixels and no context: MakeCurrent returns nonzero and
    // IsCurrent stays false.
    for (const auto& [w, h] : {std::pair{0, 10}, std::pair{10, -1}, std::pair{16385, 1}, std::pair{1, 16385}}) {
        COffscreenDC dc;
        EXPECT_FALSE(dc.Create(w, h)) << w << "x" << h;
        EXPECT_TRUE(dc.GetPixels().empty());
        EXPECT_NE(dc.MakeCurrent(), 0);
        EXPECT_FALSE(dc.IsCurrent());
    }
    COffscreenDC dc;
    EXPECT_TRUE(dc.Create(3, 2));
    EXPECT_EQ(dc.GetSize(), CSize(3, 2));
    // 3 x 2 pixels at four bytes each make 24 bytes.
    EXPECT_EQ(dc.GetPixels().size(), 3u * 2 * 4);
    EXPECT_FALSE(dc.Create(3, 2));
    EXPECT_FALSE(dc.IsDoubleBuffered());
    EXPECT_FALSE(dc.IsStereo());
    EXPECT_EQ(dc.GetColorBits(), 24);
    EXPECT_EQ(dc.GetDepthBits(), 24);
    EXPECT_NE(dc.GetProcAddress("glBegin"), nullptr);
}

TEST(OffscreenDC, RowsRunFromTheBottomUp)
{
    Scene scene(20, 10);
    DisplayList3D list;
    // The top of the view: y from 2.5 to 5 units.
    const Point3d n(0, 0, 1);
    list.Add(TrianglePrimitive(Point3d(-10, 2.5, 0), Point3d(10, 2.5, 0), Point3d(10, 5, 0), n, Color::Red(), 1));
    list.Add(TrianglePrimitive(Point3d(-10, 2.5, 0), Point3d(10, 5, 0), Point3d(-10, 5, 0), n, Color::Red(), 1));
    scene.renderer.Render(&list);
    const std::vector<uint8_t>& pixels = scene.dc.GetPixels();
    // Buffer row 9 is the window's top, so byte 4 * (20 * 9 + 5) is red while row 0, the bottom,
    // stays black; At flips rows back.
    EXPECT_NE(pixels[4 * (20 * 9 + 5)], 0);
    EXPECT_EQ(pixels[4 * 5], 0);
    EXPECT_NE(scene.At(5, 0).r, 0);
}

// Renderers on two targets share the thread: each draws into its own picture.
TEST(OffscreenDC, TwoTargetsKeepTheirOwnPictures)
{
    Scene first(16, 16);
    Scene second(16, 16);
    first.renderer.SetBkColor(Color(255, 0, 0));
    second.renderer.SetBkColor(Color(0, 255, 0));
    first.renderer.Clear();
    second.renderer.Clear();
    // Rendering the first target makes only its context current, yet the second keeps its green
    // clear.
    first.renderer.Render(nullptr);
    EXPECT_EQ(first.At(3, 3), (Pixel{255, 0, 0}));
    EXPECT_EQ(second.At(3, 3), (Pixel{0, 255, 0}));
    EXPECT_TRUE(first.dc.IsCurrent());
    EXPECT_FALSE(second.dc.IsCurrent());
}
