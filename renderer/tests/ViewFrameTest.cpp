/*
 * Checks the numbers a ViewFrame derives from a ViewState: viewing distance, near and far planes,
 * half extents at the model centre and at the near plane, the stereo eye shift and skew, and the
 * projection and window matrices. Each test builds a state with View, builds a frame from it with
 * a fog flag and an eye, then compares the getters with values worked out by hand. Some tests also
 * push points through the projection with Project.
 */
#include "renderer/ViewFrame.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Orlun_MolecularDataModel;

namespace {

// Every test starts from this state. Projection 1 gives the perspective numbers below and 0 the
// orthographic ones. The identity model matrix means the frame sees the view's own space.
ViewState View(int projection, double viewSize, int w, int h)
{
    ViewState v;
    v.projection = projection;
    v.viewSize = viewSize;
    v.windowSize = CSize(w, h);
    v.modelMatrix.SetIdentity();
    return v;
}

// Converts degrees to radians for std::tan. The tests take the half angle of the unset perspective
// angle as 22.5 degrees.
double Degrees(double d)
{
    return d * M_PI / 180;
}

// A point of the view's own space (model centre at z = -V/2) through the
// projection and its perspective divide, as normalised device coordinates.
Point3d Project(const ViewFrame& f, double x, double y, double z)
{
    return Point3d(x, y, z) * f.GetProjection();
}

} // namespace

TEST(ViewFrame, PerspectiveNumbers)
{
    const ViewFrame f(View(1, 10, 800, 600), false, ViewFrame::Centre);
    // Half the view size over the tangent of the half angle is the eye's distance from the model
    // centre: 5 / tan 22.5° = 12.0711.
    const double l = 5 / std::tan(Degrees(22.5));
    EXPECT_NEAR(f.GetViewingDistance(), l, 1e-9);
    EXPECT_NEAR(l, 12.0711, 1e-4);
    // The near plane is a half depth in front of the centre, at 7.0711, and the far plane a half
    // depth behind, at 17.0711. Without adjustments the near plane equals N0.
    EXPECT_NEAR(f.GetN0(), l - 5, 1e-9);
    EXPECT_NEAR(f.GetNear(), l - 5, 1e-9);
    EXPECT_NEAR(f.GetFar(), l + 5, 1e-9);
    // The smaller window side, 600, spans the view size, so Y is 5 and X is 5 × 800 / 600 =
    // 6.6667.
    EXPECT_NEAR(f.GetX(), 10.0 * 800 / 600 / 2, 1e-9);
    EXPECT_NEAR(f.GetY(), 5.0, 1e-9);
    // By similar triangles, the half extents at the near plane shrink by near over distance,
    // 7.0711 / 12.0711.
    EXPECT_NEAR(f.GetXn(), f.GetX() * (l - 5) / l, 1e-9);
    EXPECT_NEAR(f.GetYn(), 5 * (l - 5) / l, 1e-9);
    EXPECT_FALSE(f.IsDegenerate());
    // The front and the back of the model's depth span are the near and far
    // planes: the projection holds the move by -N0.
    EXPECT_NEAR(Project(f, 0, 0, 0).GetZ(), -1.0, 1e-6);
    EXPECT_NEAR(Project(f, 0, 0, -10).GetZ(), 1.0, 1e-6);
    // The half extents at the model centre reach the edges.
    EXPECT_NEAR(Project(f, f.GetX(), f.GetY(), -5).GetX(), 1.0, 1e-6);
    EXPECT_NEAR(Project(f, f.GetX(), f.GetY(), -5).GetY(), 1.0, 1e-6);
}

TEST(ViewFrame, WideAngleKeepsTheNearPlaneInFront)
{
    ViewState v = View(1, 10, 100, 100);
    v.perspectiveAngle = 160;
    const ViewFrame f(v, false, ViewFrame::Centre);
    // The half angle is 80°, so the distance is 0.8816. Subtracting 5 would put the near plane
    // 4.12 behind the eye, and N0 is held at 0.1 instead.
    EXPECT_NEAR(f.GetViewingDistance(), 5 / std::tan(Degrees(80)), 1e-9);
    EXPECT_NEAR(f.GetViewingDistance(), 0.8816, 1e-4);
    EXPECT_EQ(f.GetN0(), 0.1);
}

TEST(ViewFrame, DepthAdjustmentsArePercentOfTheRange)
{
    ViewState v = View(1, 10, 100, 100);
    const double n0 = 5 / std::tan(Degrees(22.5)) - 5;
    v.zNearAdj = 10;
    // Adjustments are percents of the depth span, here the view size 10. So +10 moves the near
    // plane 1 away from the eye, and -10 moves it 1 nearer.
    EXPECT_NEAR(ViewFrame(v, false, 0).GetNear(), n0 + 1, 1e-9);
    v.zNearAdj = -10;
    EXPECT_NEAR(ViewFrame(v, false, 0).GetNear(), n0 - 1, 1e-9);
    v.zNearAdj = 0;
    v.zFarAdj = 20;
    // A far adjustment of 20 pulls the far plane 2 towards the eye, from n0 + 10 to n0 + 8.
    EXPECT_NEAR(ViewFrame(v, false, 0).GetFar(), n0 + 10 - 2, 1e-9);
}

TEST(ViewFrame, SmallerWindowDimensionSpansTheViewSize)
{
    EXPECT_NEAR(ViewFrame(View(0, 10, 800, 600), false, 0).GetX(), 6.6667, 1e-4);
    EXPECT_NEAR(ViewFrame(View(0, 10, 800, 600), false, 0).GetY(), 5.0, 1e-12);
    EXPECT_NEAR(ViewFrame(View(0, 10, 300, 600), false, 0).GetX(), 5.0, 1e-12);
    EXPECT_NEAR(ViewFrame(View(0, 10, 300, 600), false, 0).GetY(), 10.0, 1e-12);
    ViewState sideBySide = View(0, 10, 800, 600);
    sideBySide.stereo = true;
    // Side by side halves the width to 400, which is now the smaller side. So X is 5 and Y is 5 ×
    // 600 / 400 = 7.5.
    const ViewFrame f(sideBySide, false, 0);
    EXPECT_NEAR(f.GetX(), 5.0, 1e-12);
    EXPECT_NEAR(f.GetY(), 7.5, 1e-12);
    // The window matrix puts the centre of the left half at w / 4.
    const Point3d centre = Point3d(0, 0, 0) * f.GetWindowMatrix();
    EXPECT_NEAR(centre.GetX(), 200.0, 1e-9);
    EXPECT_NEAR(centre.GetY(), 300.0, 1e-9);
}

TEST(ViewFrame, OnePixelSideBySideKeepsAView)
{
    ViewState v = View(0, 10, 1, 50);
    v.stereo = true;
    // Halving a width of 1 in integers would give 0. The view keeps 1 pixel, so its extents stay
    // finite.
    EXPECT_EQ(v.GetViewWidth(), 1);
    const ViewFrame f(v, false, 0);
    EXPECT_FALSE(f.IsDegenerate());
    EXPECT_TRUE(std::isfinite(f.GetX()) && std::isfinite(f.GetY()));
}

TEST(ViewFrame, OrthographicDepthRange)
{
    // Without fog, a view up to 150 gets a 150-unit range centred on the model centre at 5,
    // running from -70 to 80. With fog the range is the model's own depth, 0 to 10.
    const ViewFrame noFog(View(0, 10, 100, 100), false, 0);
    EXPECT_NEAR(noFog.GetNear(), -70.0, 1e-12);
    EXPECT_NEAR(noFog.GetFar(), 80.0, 1e-12);
    const ViewFrame fog(View(0, 10, 100, 100), true, 0);
    EXPECT_NEAR(fog.GetNear(), 0.0, 1e-12);
    EXPECT_NEAR(fog.GetFar(), 10.0, 1e-12);
    // A view larger than 150 keeps its own depth.
    const ViewFrame large(View(0, 200, 100, 100), false, 0);
    EXPECT_NEAR(large.GetNear(), 0.0, 1e-12);
    EXPECT_NEAR(large.GetFar(), 200.0, 1e-12);
    ViewState adjusted = View(0, 10, 100, 100);
    adjusted.zNearAdj = 10;
    // The near adjustment counts against the 150-unit span, so 10 percent moves the near plane 15.
    EXPECT_NEAR(ViewFrame(adjusted, false, 0).GetNear(), -70.0 + 15, 1e-12);
}

TEST(ViewFrame, StereoEyesShiftAndSkew)
{
    ViewState v = View(1, 10, 800, 600);
    v.hardwareStereo = true;
    // Both eyes share one state; only the eye argument differs.
    const ViewFrame left(v, false, ViewFrame::Left);
    const ViewFrame right(v, false, ViewFrame::Right);
    EXPECT_NEAR(left.GetXn(), 3.9052, 1e-4);
    // The eye shift is a thirtieth of the near half width, 3.9052 / 30 = 0.1302, and the skew is a
    // sixtieth, 0.0651.
    EXPECT_NEAR(left.GetEyeShift(), left.GetXn() / 30, 1e-12);
    EXPECT_NEAR(left.GetEyeShift(), 0.1302, 1e-4);
    EXPECT_NEAR(left.GetSkew(), left.GetXn() / 60, 1e-12);
    EXPECT_NEAR(left.GetSkew(), 0.0651, 1e-4);
    // The two eyes see the model centre on opposite sides, by the same amount.
    const double xl = Project(left, 0, 0, -5).GetX();
    const double xr = Project(right, 0, 0, -5).GetX();
    EXPECT_GT(std::fabs(xl), 1e-3);
    EXPECT_NEAR(xl, -xr, 1e-6);
    // Negative factors count by their size.
    v.stereoSeparationFactor = -2;
    // A factor of -2 gives twice the shift of the unset factor.
    EXPECT_NEAR(ViewFrame(v, false, ViewFrame::Left).GetEyeShift(), 2 * left.GetEyeShift(), 1e-12);
}

TEST(ViewFrame, ViewsWithoutExtentOrDepthAreDegenerate)
{
    // A zero or negative view size leaves no extent, whatever the projection or fog.
    EXPECT_TRUE(ViewFrame(View(0, 0, 100, 100), false, 0).IsDegenerate());
    EXPECT_TRUE(ViewFrame(View(1, 0, 100, 100), false, 0).IsDegenerate());
    EXPECT_TRUE(ViewFrame(View(0, -5, 100, 100), true, 0).IsDegenerate());
    ViewState meeting = View(0, 10, 100, 100);
    // Orthographically, the near plane moves in 75 from -70 to 5 and the far plane moves in 75
    // from 80 to 5, so the two planes meet.
    meeting.zNearAdj = 50;
    meeting.zFarAdj = 50;
    EXPECT_TRUE(ViewFrame(meeting, false, 0).IsDegenerate());
    ViewState behind = View(1, 10, 100, 100);
    // The perspective near plane moves 20 towards the eye from 7.07 and ends behind it. Such a
    // frame's projection is all zeros.
    behind.zNearAdj = -200;
    const ViewFrame f(behind, false, 0);
    EXPECT_TRUE(f.IsDegenerate());
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(f.GetProjection()[k], 0.0);
}

TEST(ViewFrame, PixelProjectionIsOneUnitAPixel)
{
    // A point a quarter of the width right and a quarter of the height below the origin lands at
    // (0.5, -0.5) whatever the size. One unit is one pixel, which is two over the size in device
    // coordinates.
    for (const auto& [a, b] : {std::pair{800.0, 600.0}, std::pair{300.0, 500.0}, std::pair{64.0, 64.0}}) {
        const Point3d p = Point3d(a / 4, -b / 4, 0) * ViewFrame::PixelProjection(a, b);
        EXPECT_NEAR(p.GetX(), 0.5, 1e-9);
        EXPECT_NEAR(p.GetY(), -0.5, 1e-9);
    }
}
