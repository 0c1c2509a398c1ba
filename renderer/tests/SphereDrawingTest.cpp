#include "renderer/tests/OffscreenScene.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Orlun_MolecularDataModel;
using namespace OffscreenScene;

namespace {

// 201 pixels for 10 units: the model centre falls on the centre of pixel
// (100, 100).
constexpr int sphereSceneSize = 201;
constexpr double spherePixelsPerUnit = sphereSceneSize / 10.0;
const Color sphereColour(100, 60, 20);

DisplayList3D& OneSphere(DisplayList3D& list, double radius, const Color& c)
{
    list.Add(SpherePrimitive(Point3d(0, 0, 0), radius, c, 1));
    return list;
}

struct Level {
    int quality;
    bool fast;
    int slices;
};

} // namespace

// An opaque sphere's outline in orthographic projection is its
// tessellation's equator: the regular polygon inscribed in the circle.
TEST(SphereDrawing, OutlineIsTheLevelsInscribedPolygon)
{
    for (const Level& level :
         {Level{0, true, 6}, Level{0, false, 10}, Level{1, false, 16}, Level{2, false, 24}, Level{7, false, 48}}) {
        Scene scene(sphereSceneSize, sphereSceneSize);
        scene.renderer.SetQuality(level.quality);
        DisplayList3D list;
        list.SetRenderMode(level.fast ? DisplayList3D::Fast : DisplayList3D::Normal);
        scene.renderer.Render(&OneSphere(list, 4.0, sphereColour));
        const double r = 4.0 * spherePixelsPerUnit;
        const double n = level.slices;
        const double polygon = n / 2 * r * r * std::sin(2 * M_PI / n);
        EXPECT_NEAR(scene.CountLit(), polygon, 0.01 * polygon) << level.slices << " slices";
        double x, y;
        scene.LitCentroid(x, y);
        const Point3d centre = scene.ToScreen(Point3d(0, 0, 0));
        EXPECT_NEAR(x, centre.GetX(), 0.5);
        EXPECT_NEAR(y, centre.GetY(), 0.5);
    }
}

// Facing the light and the viewer: global ambient 0.2 c, diffuse 0.8 c and
// specular 0.5, clamped. The finest level keeps Gouraud's error small.
TEST(SphereDrawing, CentreIsAmbientDiffuseAndSpecular)
{
    Scene scene(sphereSceneSize, sphereSceneSize);
    scene.renderer.SetQuality(3);
    DisplayList3D list;
    scene.renderer.Render(&OneSphere(list, 4.0, sphereColour));
    const auto lit = [](int c) { return std::min(255.0, 0.2 * c + 0.8 * c + 0.5 * 255); };
    ExpectPixelNear(scene.At(100, 100), lit(100), lit(60), lit(20), 5);
    EXPECT_EQ(scene.Error(), GLenum(GL_NO_ERROR));
}

TEST(SphereDrawing, AwayFromTheLightOnlyAmbient)
{
    Scene scene(sphereSceneSize, sphereSceneSize);
    scene.renderer.SetLight(0, LightSource(Point3d(1, 0, 0), Color::White(), true));
    DisplayList3D list;
    scene.renderer.Render(&OneSphere(list, 4.0, sphereColour));
    // Near the rim opposite the light every corner's normal turns away.
    const int rim = static_cast<int>(100 - 0.95 * 4.0 * spherePixelsPerUnit);
    ExpectPixelNear(scene.At(rim, 100), 0.2 * 100, 0.2 * 60, 0.2 * 20, 1);
    // The lit side is brighter.
    EXPECT_GT(scene.At(200 - rim, 100).r, 60);
}

TEST(SphereDrawing, AllLightsOffLeavesTheGlobalAmbient)
{
    Scene scene(sphereSceneSize, sphereSceneSize);
    scene.renderer.SetLight(0, LightSource());
    DisplayList3D list;
    scene.renderer.Render(&OneSphere(list, 4.0, sphereColour));
    for (const auto& [x, y] : {std::pair{100, 100}, std::pair{40, 100}, std::pair{100, 150}})
        ExpectPixelNear(scene.At(x, y), 0.2 * 100, 0.2 * 60, 0.2 * 20, 1);
}

// A transparent colour of alpha a is blended with opacity a / 255.
TEST(SphereDrawing, TransparentBlendsByAlpha)
{
    Scene scene(sphereSceneSize, sphereSceneSize);
    scene.renderer.SetLight(0, LightSource());
    scene.renderer.SetBkColor(Color(0, 0, 200));
    DisplayList3D list;
    scene.renderer.Render(&OneSphere(list, 4.0, Color(255, 255, 255, 102)));
    const double alpha = 102 / 255.0;
    const double front = 0.2 * 255;
    ExpectPixelNear(scene.At(100, 100), alpha * front, alpha * front, alpha * front + (1 - alpha) * 200, 1.5);

    // The fast mode does not blend.
    list.SetRenderMode(DisplayList3D::Fast);
    scene.renderer.Render(&list);
    ExpectPixelNear(scene.At(100, 100), front, front, front, 1);
}

// In perspective the outline lies between the circle of the radius at the
// centre's depth and the circle where the lines from the eye touch the
// sphere.
TEST(SphereDrawing, PerspectiveOutlineBetweenCentreAndTangentCircles)
{
    Scene scene(sphereSceneSize, sphereSceneSize);
    scene.renderer.SetProjection(CRender3D::Perspective);
    scene.renderer.SetQuality(7);
    DisplayList3D list;
    scene.renderer.Render(&OneSphere(list, 2.0, sphereColour));
    const double r = 2.0 * spherePixelsPerUnit;
    const double eyeDistance = 5 / std::tan(22.5 * M_PI / 180);
    const double tangent = eyeDistance * eyeDistance / (eyeDistance * eyeDistance - 4.0);
    EXPECT_GT(scene.CountLit(), 0.99 * 24 * r * r * std::sin(2 * M_PI / 48));
    EXPECT_LT(scene.CountLit(), 1.01 * M_PI * r * r * tangent);
}
