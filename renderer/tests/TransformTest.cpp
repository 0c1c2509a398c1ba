#include "renderer/tests/OffscreenScene.h"
#include "tests/support/PointExpectations.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Orlun_MolecularDataModel;
using namespace OffscreenScene;
using PointExpectations::ExpectPointNear;

namespace {

// A turned and shifted model, as a view holds after fitting.
Matrix4x4 TurnedModel()
{
    Matrix4x4 m(Point3d(1, 2, 3), 40.0);
    Matrix4x4 shift;
    shift.SetTranslation(0.5, -1.0, 2.0);
    return m * shift;
}

} // namespace

TEST(Transform, OrthographicPixelsFromClosedForm)
{
    Scene scene(400, 200);
    // 200 pixels span 10 units: 20 pixels a unit, y down, centre (200, 100).
    const Point3d p = scene.ToScreen(Point3d(3, 2, 0));
    EXPECT_NEAR(p.GetX(), 200 + 3 * 20, 1e-3);
    EXPECT_NEAR(p.GetY(), 100 - 2 * 20, 1e-3);
    // Depth: the point lies 5 in front of the view's origin; without fog
    // the ortho range runs from near -70 to far 80.
    const double eyeZ = -5.0, n = -70.0, f = 80.0;
    EXPECT_NEAR(p.GetZ(), (-2 * eyeZ - (f + n)) / (f - n), 1e-5);
}

TEST(Transform, PerspectiveSpansTheViewAtTheModelCentre)
{
    Scene scene(300, 300);
    scene.renderer.SetProjection(CRender3D::Perspective);
    EXPECT_NEAR(scene.ToScreen(Point3d(5, -5, 0)).GetX(), 300.0, 1e-3);
    EXPECT_NEAR(scene.ToScreen(Point3d(5, -5, 0)).GetY(), 300.0, 1e-3);
    // The front and back of the model's span are the near and far planes.
    EXPECT_NEAR(scene.ToScreen(Point3d(0, 0, 5)).GetZ(), -1.0, 1e-5);
    EXPECT_NEAR(scene.ToScreen(Point3d(0, 0, -5)).GetZ(), 1.0, 1e-5);
    // Nearer points spread further from the centre.
    EXPECT_GT(scene.ToScreen(Point3d(1, 0, 2)).GetX(), scene.ToScreen(Point3d(1, 0, -2)).GetX());
}

TEST(Transform, RoundTripsAndDepthGrowsAway)
{
    for (int projection : {0, 1}) {
        Scene scene(320, 240);
        scene.renderer.SetProjection(static_cast<CRender3D::Projection>(projection));
        const Matrix4x4 model = TurnedModel();
        scene.renderer.SetModelMatrix(&model);
        for (const Point3d& p : {Point3d(0, 0, 0), Point3d(1.5, -2, 0.5), Point3d(-3, 1, -2)}) {
            Point3d q = scene.ToScreen(p);
            EXPECT_EQ(scene.renderer.ScreenToModel(q), 1);
            ExpectPointNear(q, p, 1e-3);
        }
        // Along the line of sight (the view's -z, taken back into the model).
        Matrix4x4 inverse = model;
        ASSERT_TRUE(inverse.Invert());
        const Point3d away = inverse.Rotate(Point3d(0, 0, -1));
        double previous = -2.0;
        for (int k = -3; k <= 3; ++k) {
            const double depth = scene.ToScreen(Point3d(0.3, 0.2, 0.1) + away * k).GetZ();
            EXPECT_GT(depth, previous) << projection << " " << k;
            previous = depth;
        }
    }
}

TEST(Transform, SideBySideMapsIntoTheLeftHalf)
{
    Scene scene(400, 200);
    scene.renderer.SetStereo(1);
    const Point3d centre = scene.ToScreen(Point3d(0, 0, 0));
    EXPECT_NEAR(centre.GetX(), 100.0, 1e-3);
    EXPECT_NEAR(centre.GetY(), 100.0, 1e-3);
    // Each half is 200 x 200 pixels for 10 units.
    EXPECT_NEAR(scene.ToScreen(Point3d(5, 0, 0)).GetX(), 200.0, 1e-3);
}

TEST(Transform, OverlayCoordinatesIgnoreTheModel)
{
    Scene scene(400, 200);
    const Matrix4x4 model = TurnedModel();
    scene.renderer.SetModelMatrix(&model);
    scene.renderer.SetProjection(CRender3D::Perspective);
    Point3d p(2, 1, 7);
    EXPECT_EQ(scene.renderer.ModelToScreen2d(p), 1);
    ExpectPointNear(p, Point3d(200 + 2 * 20, 100 - 1 * 20, 0), 1e-3);
    EXPECT_EQ(scene.renderer.ScreenToModel2d(p), 1);
    ExpectPointNear(p, Point3d(2, 1, 0), 1e-5);
}

TEST(Transform, NoInverseLeavesThePoint)
{
    Scene scene(100, 100);
    const Matrix4x4 unset;
    scene.renderer.SetModelMatrix(&unset);
    Point3d p(10, 20, 0.5);
    EXPECT_EQ(scene.renderer.ScreenToModel(p), 0);
    EXPECT_EQ(p, Point3d(10, 20, 0.5));

    const Matrix4x4 identity(Matrix4x4::IdentityMatrix);
    scene.renderer.SetModelMatrix(&identity);
    scene.renderer.SetViewSize(0.0f);
    EXPECT_EQ(scene.renderer.ScreenToModel(p), 0);
    EXPECT_EQ(scene.renderer.ScreenToModel2d(p), 0);
    EXPECT_EQ(p, Point3d(10, 20, 0.5));
    EXPECT_EQ(scene.Error(), GLenum(GL_NO_ERROR));
}
