#include "app/dialogs/CLightDirectionCtrl.h"

#include "app/shell/CMouseTool.h"
#include "core/LightSource.h"
#include "core/Matrix4x4.h"
#include "renderer/COffscreenDC.h"
#include "renderer/CRenderWGL.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

void ExpectNear(const Point3d& expected, const Point3d& actual)
{
    EXPECT_NEAR(expected.GetX(), actual.GetX(), 1e-4);
    EXPECT_NEAR(expected.GetY(), actual.GetY(), 1e-4);
    EXPECT_NEAR(expected.GetZ(), actual.GetZ(), 1e-4);
}

struct DragCase {
    int width, height, x, y, xl, yl;
    unsigned flags;
    Point3d angles;
};

} // namespace

TEST(LightDirectionTurning, DragsGiveTheTrackSurfaceAngles)
{
    const unsigned shift = CMouseTool::shiftKey;
    const std::vector<DragCase> cases = {
        {200, 200, 150, 100, 100, 100, 0, Point3d(0, -50, 0)},   // 50 px right
        {200, 200, 100, 150, 100, 100, 0, Point3d(50, 0, 0)},    // 50 px down
        {200, 200, 100, 150, 150, 100, shift, Point3d(0, 0, -90)}, // a quarter turn
        {200, 200, 150, 100, 100, 150, shift, Point3d(0, 0, 90)},
        {200, 200, 105, 100, 100, 150, shift, Point3d(0, 0, 0)}, // within 10 px of the centre
        {1, 1, 50, 0, 0, 0, 0, Point3d(0, 0, 0)},                // too small to tell
        {1, 1, 50, 0, 0, 0, shift, Point3d(0, 0, 0)},
    };
    for (const DragCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << "x" << c.height << " " << c.xl << "," << c.yl << " to " << c.x
                                        << "," << c.y << " flags " << c.flags);
        ExpectNear(c.angles, CLightDirectionCtrl::DragAngles(c.width, c.height, c.x, c.y, c.xl, c.yl, c.flags));
    }
}

TEST(LightDirectionTurning, TurnsAboutXThenYThenZ)
{
    const Point3d direction(0.2, -0.5, 0.8);
    const Point3d angles(30, -50, 70);
    // Row vectors: the product applies x first.
    const Matrix4x4 product = Matrix4x4(X, 30) * Matrix4x4(Y, -50) * Matrix4x4(Z, 70);
    ExpectNear(product.Rotate(direction), CLightDirectionCtrl::TurnDirection(direction, angles));
    // Another order gives another direction.
    const Matrix4x4 reversed = Matrix4x4(Z, 70) * Matrix4x4(Y, -50) * Matrix4x4(X, 30);
    EXPECT_GT((reversed.Rotate(direction) - CLightDirectionCtrl::TurnDirection(direction, angles)).Length(), 0.1);
    // A quarter turn about y takes +z into the x axis.
    const Point3d turned = CLightDirectionCtrl::TurnDirection(Point3d(0, 0, 1), Point3d(0, 90, 0));
    EXPECT_NEAR(std::fabs(turned.GetX()), 1.0, 1e-6);
    EXPECT_NEAR(turned.GetZ(), 0.0, 1e-6);
}

TEST(LightDirectionTurning, ZeroAndNonFiniteDirectionsAreDrawnAlongZ)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    for (const Point3d& direction : {Point3d(0, 0, 0), Point3d(nan, 0, 1), Point3d(inf, 1, 0)})
        ExpectNear(Point3d(0, 0, 1), CLightDirectionCtrl::DrawnDirection(direction));
    ExpectNear(Point3d(0.6, 0, 0.8), CLightDirectionCtrl::DrawnDirection(Point3d(3, 0, 4)));
}

namespace {

// A renderer with lights but no target: enough for lists and picks.
class LightList : public testing::Test {
protected:
    LightList()
    {
        renderer.SetWindowSize(200, 200);
        renderer.SetViewSize(5.0f);
        renderer.SetProjection(CRender3D::Orthographic);
        const Matrix4x4 identity(Matrix4x4::IdentityMatrix);
        renderer.SetModelMatrix(&identity);
        renderer.SetLight(0, LightSource(Point3d(0, 0, 0), Color(255, 0, 0), true));
        renderer.SetLight(1, LightSource(Point3d(1, 0, 0), Color(0, 0, 255), false));
        renderer.SetLight(2, LightSource(Point3d(0, 2, 0), Color(0, 255, 0), true));
        renderer.SetLight(3, LightSource(Point3d(-1, 0, 0), Color(9, 9, 9), false));
    }
    // Where the model point lands in the window.
    CPoint Screen(const Point3d& p)
    {
        Point3d q = p;
        renderer.ModelToScreen(q);
        return CPoint(static_cast<int>(std::lround(q.GetX())), static_cast<int>(std::lround(q.GetY())));
    }

    CRenderWGL renderer;
    DisplayList3D list;
};

} // namespace

TEST_F(LightList, HoldsTheSphereAndEachLitLight)
{
    CLightDirectionCtrl::BuildDisplayList(renderer, true, list);
    ASSERT_EQ(1, list.GetNumTransparentSpheres());
    const SpherePrimitive& sphere = list.GetTransparentSphere(0);
    EXPECT_EQ(1000u, sphere.GetID());
    EXPECT_EQ(1.0, sphere.GetRadius());
    EXPECT_EQ(191, sphere.GetColor().GetA());
    EXPECT_GT(sphere.GetColor().GetB(), sphere.GetColor().GetR());

    struct Expected {
        unsigned id;
        Point3d p;
        Color color;
        const char* label;
    };
    // Light 0's zero direction is drawn along +z.
    const Expected lit[] = {{5000, Point3d(0, 0, 1.5), Color(255, 0, 0), "1"},
                            {5002, Point3d(0, 1.5, 0), Color(0, 255, 0), "3"}};
    ASSERT_EQ(2, list.GetNumCones());
    ASSERT_EQ(2, list.GetNumOpaqueCylinders());
    ASSERT_EQ(2, list.GetNumText3D());
    for (int k = 0; k < 2; ++k) {
        SCOPED_TRACE(lit[k].id);
        const ConePrimitive& cone = list.GetCone(k);
        EXPECT_EQ(lit[k].id, cone.GetID());
        ExpectNear(lit[k].p, cone.GetBase());
        ExpectNear(lit[k].p * 0.75, cone.GetTip());
        EXPECT_NEAR(0.15, cone.GetRadius(), 1e-6);
        EXPECT_EQ(lit[k].color, cone.GetColor());
        const CylinderPrimitive& stem = list.GetOpaqueCylinder(k);
        EXPECT_EQ(lit[k].id, stem.GetID());
        ExpectNear(lit[k].p, stem.GetEnd1());
        ExpectNear(lit[k].p * 1.3, stem.GetEnd2());
        EXPECT_NEAR(0.09, stem.GetRadius(), 1e-6);
        EXPECT_EQ(lit[k].color, stem.GetColor2());
        const Text3DPrimitive& label = list.GetText3D(k);
        EXPECT_EQ(lit[k].id, label.GetID());
        EXPECT_EQ(std::string(lit[k].label), label.GetText());
        ExpectNear(lit[k].p * 1.4, label.GetPosition());
        EXPECT_EQ(Color(0, 255, 0), label.GetColor());
    }

    CLightDirectionCtrl::BuildDisplayList(renderer, false, list);
    EXPECT_EQ(0, list.GetNumText3D());
    EXPECT_EQ(2, list.GetNumCones());
}

TEST_F(LightList, PicksTheNearestLitLightAndNeverTheSphere)
{
    const CPoint stem = Screen(Point3d(0, 1.5 * 1.15, 0));
    EXPECT_EQ(2, CLightDirectionCtrl::PickLight(renderer, stem.x, stem.y, 4));
    EXPECT_EQ(2, CLightDirectionCtrl::PickLight(renderer, stem.x + 4, stem.y, 2));
    // Light 0 points at the viewer: its cone covers the centre.
    const CPoint centre = Screen(Point3d(0, 0, 0));
    EXPECT_EQ(0, CLightDirectionCtrl::PickLight(renderer, centre.x, centre.y, 1));
    // The sphere alone, and where the light that is off would be.
    const CPoint sphere = Screen(Point3d(-0.6, -0.6, 0));
    EXPECT_EQ(-1, CLightDirectionCtrl::PickLight(renderer, sphere.x, sphere.y, 4));
    const CPoint off = Screen(Point3d(1.7, 0, 0));
    EXPECT_EQ(-1, CLightDirectionCtrl::PickLight(renderer, off.x, off.y, 4));
}

namespace {

// The control drawing into a 200 x 200 picture.
class LightControl : public testing::Test {
protected:
    LightControl()
    {
        auto target = std::make_unique<COffscreenDC>();
        EXPECT_TRUE(target->Create(200, 200));
        dc = target.get();
        control = std::make_unique<CLightDirectionCtrl>(nullptr, std::move(target));
        control->resize(200, 200);
        control->SetDirectionChangedHandler([this](int light) { changes.push_back(light); });
        control->Paint();
    }
    // The pixel at (x, y) from the top left: red, green, blue.
    std::array<int, 3> Pixel(CPoint at) const
    {
        const uint8_t* p = &dc->GetPixels()[4 * (static_cast<size_t>(199 - at.y) * 200 + at.x)];
        return {p[0], p[1], p[2]};
    }
    CPoint Screen(const Point3d& p)
    {
        Point3d q = p;
        control->GetRenderer()->ModelToScreen(q);
        return CPoint(static_cast<int>(std::lround(q.GetX())), static_cast<int>(std::lround(q.GetY())));
    }

    COffscreenDC* dc = nullptr;
    std::unique_ptr<CLightDirectionCtrl> control;
    std::vector<int> changes;
};

} // namespace

TEST_F(LightControl, StartsWithLightOneOnAndTheOthersOff)
{
    ASSERT_NE(nullptr, control->GetRenderer());
    EXPECT_TRUE(control->IsLightEnabled(0));
    for (int i = 1; i < 4; ++i)
        EXPECT_FALSE(control->IsLightEnabled(i));
    EXPECT_EQ(0xFFFFFFu, control->GetLightColor(2));
    float x = 9, y = 9, z = 9;
    control->GetLightDirection(2, &x, &y, &z);
    EXPECT_EQ(1.0f, x);
    EXPECT_EQ(1.0f, y);
    EXPECT_EQ(1.0f, z);
}

TEST_F(LightControl, DrawsTheSphereAndEachLitLightInItsColour)
{
    control->SetLightColor(0, 0x0000FF);
    control->SetLightDirection(0, 1, 0, 0);
    control->SetLightEnabled(1, true);
    control->SetLightColor(1, 0x00FF00);
    control->SetLightDirection(1, 0, 1, 0);
    control->SetLightColor(2, 0xFF0000); // off: not drawn
    control->SetLightDirection(2, -1, 0, 0);

    const auto sphere = Pixel(Screen(Point3d(0.3, -0.5, 0)));
    EXPECT_GT(sphere[2], sphere[0] + 30);
    EXPECT_GT(sphere[2], sphere[1] + 30);
    const auto red = Pixel(Screen(Point3d(1.7, 0, 0)));
    EXPECT_GT(red[0], 150);
    EXPECT_LT(red[1], red[0] / 2);
    EXPECT_LT(red[2], red[0] / 2);
    const auto green = Pixel(Screen(Point3d(0, 1.7, 0)));
    EXPECT_GT(green[1], 150);
    EXPECT_LT(green[0], green[1] / 2);
    const auto background = Pixel(Screen(Point3d(-1.7, 0, 0)));
    EXPECT_LT(background[2], 50);
}

TEST_F(LightControl, DraggingALightTurnsItAndSignalsOnceOnRelease)
{
    control->SetLightDirection(0, 0, 1, 0);
    const CPoint stem = Screen(Point3d(0, 1.7, 0));
    control->OnLButtonDown(stem.x, stem.y);
    EXPECT_EQ(0, control->GetDraggedLight());
    control->OnMouseMove(CMouseTool::leftButton, stem.x, stem.y + 50);
    EXPECT_TRUE(changes.empty());
    control->OnLButtonUp();
    EXPECT_EQ(std::vector<int>{0}, changes);
    float x = 0, y = 0, z = 0;
    control->GetLightDirection(0, &x, &y, &z);
    // 50 px down in 200 turns 50 degrees about x.
    ExpectNear(CLightDirectionCtrl::TurnDirection(Point3d(0, 1, 0), Point3d(50, 0, 0)), Point3d(x, y, z));
    EXPECT_NEAR(std::cos(50 * M_PI / 180), y, 1e-4);
    // The index stays until the next press.
    EXPECT_EQ(0, control->GetDraggedLight());

    // +z, 50 px right: -50 degrees about y.
    control->SetLightDirection(0, 0, 0, 1);
    const CPoint centre = Screen(Point3d(0, 0, 0));
    control->OnLButtonDown(centre.x, centre.y);
    control->OnMouseMove(CMouseTool::leftButton, centre.x + 50, centre.y);
    control->OnLButtonUp();
    control->GetLightDirection(0, &x, &y, &z);
    ExpectNear(CLightDirectionCtrl::TurnDirection(Point3d(0, 0, 1), Point3d(0, -50, 0)), Point3d(x, y, z));
    EXPECT_NEAR(std::cos(50 * M_PI / 180), z, 1e-4);
    EXPECT_EQ(2u, changes.size());
}

TEST_F(LightControl, PressesOnTheSphereOrAnOffLightTakeNothing)
{
    control->SetLightDirection(2, 1, 0, 0); // off
    for (const Point3d& p : {Point3d(0.3, -0.5, 0), Point3d(1.7, 0, 0)}) {
        const CPoint at = Screen(p);
        control->OnLButtonDown(at.x, at.y);
        EXPECT_EQ(-1, control->GetDraggedLight());
        control->OnMouseMove(CMouseTool::leftButton, at.x + 40, at.y + 40);
        control->OnLButtonUp();
    }
    EXPECT_TRUE(changes.empty());
    float x = 0, y = 0, z = 0;
    control->GetLightDirection(2, &x, &y, &z);
    EXPECT_EQ(Point3d(1, 0, 0), Point3d(x, y, z));
}

TEST_F(LightControl, BadIndexesAndNullOutputsChangeNothing)
{
    for (int i : {-1, 4}) {
        control->SetLightEnabled(i, true);
        control->SetLightColor(i, 0x123456);
        control->SetLightDirection(i, 1, 2, 3);
        EXPECT_FALSE(control->IsLightEnabled(i));
        EXPECT_EQ(0u, control->GetLightColor(i));
        float x = 7, y = 7, z = 7;
        control->GetLightDirection(i, &x, &y, &z);
        EXPECT_EQ(7.0f, x + y + z - 14.0f);
    }
    float x = 7, y = 7;
    control->GetLightDirection(0, &x, &y, nullptr);
    EXPECT_EQ(7.0f, x);
    EXPECT_EQ(7.0f, y);
    EXPECT_EQ(0xFFFFFFu, control->GetLightColor(0));
}

TEST(LightControlWithoutTarget, StaysEmptyAndTriesAgainAtNextUse)
{
    auto target = std::make_unique<COffscreenDC>(); // no context yet
    COffscreenDC* dc = target.get();
    CLightDirectionCtrl control(nullptr, std::move(target));
    control.resize(200, 200);
    int created = 0;
    control.SetRendererCreatedHandler([&created] { ++created; });
    control.SetLightEnabled(1, true);
    control.Paint();
    EXPECT_EQ(nullptr, control.GetRenderer());
    EXPECT_FALSE(control.IsLightEnabled(0));
    EXPECT_EQ(0u, control.GetLightColor(0));
    float x = 7, y = 7, z = 7;
    control.GetLightDirection(0, &x, &y, &z);
    EXPECT_EQ(7.0f, x);
    control.OnLButtonDown(100, 100);
    EXPECT_EQ(-1, control.GetDraggedLight());
    EXPECT_EQ(0, created);

    ASSERT_TRUE(dc->Create(200, 200));
    EXPECT_TRUE(control.IsLightEnabled(0));
    EXPECT_NE(nullptr, control.GetRenderer());
    EXPECT_EQ(1, created);
}
