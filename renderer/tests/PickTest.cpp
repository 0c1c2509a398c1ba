// Picking: the rectangle pick in OpenGL's selection mode, and the lasso and
// software rectangle picks by pick dots. Expected hits come from the scene's
// geometry: 201 x 201 pixels for 10 units, model (x, y) on window
// (100.5 + 20.1 x, 100.5 - 20.1 y).

#include "core/Random.h"
#include "renderer/tests/OffscreenScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

using namespace Orlun_MolecularDataModel;
using namespace OffscreenScene;

namespace {

constexpr int pickSceneSize = 201;
constexpr double pickPixelsPerUnit = pickSceneSize / 10.0;
const Color colour(100, 60, 20);

double PickWindowX(double x)
{
    return pickSceneSize / 2.0 + x * pickPixelsPerUnit;
}

double WindowY(double y)
{
    return pickSceneSize / 2.0 - y * pickPixelsPerUnit;
}

// The square of 2 tolerance pixels around the window point of model (x, y),
// as a view grows a click.
CRect Click(double x, double y, int tolerance = 2)
{
    const int cx = static_cast<int>(PickWindowX(x));
    const int cy = static_cast<int>(WindowY(y));
    return CRect(cx - tolerance, cy - tolerance, cx + tolerance, cy + tolerance);
}

// A renderer that draws everything when it picks.
class UnculledRenderer : public CRenderWGL {
public:
    UnculledRenderer() { SetPickCulling(false); }
};

} // namespace

TEST(Pick, EmptySpaceAndIdentifierZeroGiveNothing)
{
    Scene scene(pickSceneSize, pickSceneSize);
    DisplayList3D list;
    list.Add(SpherePrimitive(Point3d(0, 0, 0), 1.0, colour, 0));
    list.Add(SpherePrimitive(Point3d(3, 3, 0), 1.0, colour, 3));
    OIDArray oids = {42};
    EXPECT_EQ(scene.renderer.Pick(list, Click(0, 0), oids), 0);
    EXPECT_TRUE(oids.empty());
    EXPECT_EQ(scene.renderer.Pick(list, Click(-3, 3), oids), 0);
    EXPECT_EQ(scene.renderer.Pick(list, Click(3, 3), oids), 1);
    EXPECT_EQ(oids, OIDArray{3});
    // A click of no extent is the pixel under it, not the whole view.
    EXPECT_EQ(scene.renderer.Pick(list, Click(-3, 3, 0), oids), 0);
    EXPECT_EQ(scene.renderer.Pick(list, Click(3, 3, 0), oids), 1);
    EXPECT_EQ(scene.Error(), GLenum(GL_NO_ERROR));
}

// An atom's sphere and its label carry its identifier: a click on both
// returns it twice, repeats kept.
TEST(Pick, SphereAndLabelTwice)
{
    Scene scene(pickSceneSize, pickSceneSize);
    DisplayList3D list;
    list.Add(SpherePrimitive(Point3d(0, 0, 0), 1.0, colour, 5));
    list.Add(Text3DPrimitive("X", Point3d(0, 0, 0), 1.5, Color::White(), TextPrimitive::Helvetica, 24, 5));
    OIDArray oids;
    EXPECT_EQ(scene.renderer.Pick(list, Click(0.3, 0.3), oids), 2);
    EXPECT_EQ(oids, (OIDArray{5, 5}));
    // Beside the sphere the label alone: its letter is about 2.6 units tall.
    EXPECT_EQ(scene.renderer.Pick(list, Click(1.2, 1.5), oids), 1);
    EXPECT_EQ(oids, OIDArray{5});
}

// A marker is hit at its point: a click on it, or a rectangle over several,
// which come in list order.
TEST(Pick, MarkersAtTheirPoints)
{
    Scene scene(pickSceneSize, pickSceneSize);
    DisplayList3D list;
    list.Add(Rect2DPrimitive(Point3d(-3, 0, 0), colour, 5, 5, 1));
    list.Add(Rect2DPrimitive(Point3d(0, 0, 0), colour, 5, 5, 2));
    list.Add(Rect2DPrimitive(Point3d(3, 0, 0), colour, 5, 5, 3));
    list.Add(Rect2DPrimitive(Point3d(0, 3, 0), colour, 5, 5, 4));
    OIDArray oids;
    scene.renderer.Pick(list, Click(0, 0), oids);
    EXPECT_EQ(oids, OIDArray{2});
    scene.renderer.Pick(list, Click(3, 0), oids);
    EXPECT_EQ(oids, OIDArray{3});
    scene.renderer.Pick(list, Click(1.5, 0), oids);
    EXPECT_TRUE(oids.empty());
    const CRect band(static_cast<int>(PickWindowX(-4)), static_cast<int>(WindowY(1)), static_cast<int>(PickWindowX(4)),
                     static_cast<int>(WindowY(-1)));
    scene.renderer.Pick(list, band, oids);
    EXPECT_EQ(oids, (OIDArray{1, 2, 3}));
}

// A bond drawn as one line with an identifier for each end: each half is
// its end's.
TEST(Pick, TwoIdentifierLinePicksByHalf)
{
    Scene scene(pickSceneSize, pickSceneSize);
    DisplayList3D list;
    list.Add(LinePrimitive(Point3d(-4, 0, 0), Point3d(4, 0, 0), colour, 1, 1, 2));
    OIDArray oids;
    scene.renderer.Pick(list, Click(-2, 0), oids);
    EXPECT_EQ(oids, OIDArray{1});
    scene.renderer.Pick(list, Click(2, 0), oids);
    EXPECT_EQ(oids, OIDArray{2});
    scene.renderer.Pick(list, Click(0, 0), oids);
    EXPECT_EQ(oids, (OIDArray{1, 2}));
}

// A surface carrying an identifier for each vertex names each triangle by
// its first corner's; one without them is named by its own.
TEST(Pick, MeshTrianglesByTheirFirstCorner)
{
    Scene scene(pickSceneSize, pickSceneSize);
    const Point3d n(0, 0, 1);
    const TriangleMeshPrimitive::VertexArray square = {
        VertexNormal(Point3d(-4, -4, 0), n, colour), VertexNormal(Point3d(4, -4, 0), n, colour),
        VertexNormal(Point3d(4, 4, 0), n, colour), VertexNormal(Point3d(-4, 4, 0), n, colour)};
    // Lower right (corner 1 first) and upper left (corner 3 first).
    const TriangleMeshPrimitive::TriangleArray halves = {TriangleIndex(1, 2, 0), TriangleIndex(3, 0, 2)};
    DisplayList3D perVertex;
    perVertex.Add(TriangleMeshPrimitive(square, halves, OIDArray{10, 11, 12, 13}));
    DisplayList3D whole;
    whole.Add(TriangleMeshPrimitive(square, halves, 20));
    OIDArray oids;
    scene.renderer.Pick(perVertex, Click(2, -2), oids);
    EXPECT_EQ(oids, OIDArray{11});
    scene.renderer.Pick(perVertex, Click(-2, 2), oids);
    EXPECT_EQ(oids, OIDArray{13});
    scene.renderer.Pick(whole, Click(-2, 2), oids);
    EXPECT_EQ(oids, OIDArray{20});
}

// More hits than the first selection buffer holds: the pick is made again
// with room for all of them.
TEST(Pick, OverflowPicksAgainWithRoomForAll)
{
    Scene scene(pickSceneSize, pickSceneSize);
    DisplayList3D list;
    OIDArray expected;
    for (unsigned int id = 1; id <= 1200; ++id) {
        list.Add(SpherePrimitive(Point3d(0, 0, 0.001 * id), 0.5, colour, id));
        expected.push_back(id);
    }
    OIDArray oids;
    EXPECT_EQ(scene.renderer.Pick(list, Click(0, 0), oids), 1200);
    EXPECT_EQ(oids, expected);
}

// Side-by-side stereo picks in the left view.
TEST(Pick, SideBySidePicksTheLeftView)
{
    Scene scene(200, 100);
    scene.renderer.SetStereo(1);
    DisplayList3D list;
    // Each half shows 10 units in 100 pixels: x = 2.5 is at 75 on the left
    // and about 175 on the right.
    list.Add(SpherePrimitive(Point3d(2.5, 0, 0), 0.5, colour, 1));
    OIDArray oids;
    EXPECT_EQ(scene.renderer.Pick(list, CRect(73, 48, 77, 52), oids), 1);
    EXPECT_EQ(scene.renderer.Pick(list, CRect(173, 48, 177, 52), oids), 0);
}

namespace {

// The distance from a point to the rectangle [left, right] x [top, bottom].
double DistanceToRect(double x, double y, const CRect& r)
{
    const double dx = std::max({r.left - x, 0.0, x - r.right});
    const double dy = std::max({r.top - y, 0.0, y - r.bottom});
    return std::hypot(dx, dy);
}

} // namespace

// Orthographic scenes of random spheres: a rectangle hits the spheres whose
// disc on the screen meets it, give or take a pixel.
TEST(Pick, RandomScenesHitTheDiscsThatMeetTheRectangle)
{
    RandomInteger generator(7);
    UniformRandomSequence unit(generator, 0.0, 1.0);
    Scene scene(pickSceneSize, pickSceneSize);
    scene.renderer.SetQuality(7);
    int checked = 0;
    for (int round = 0; round < 6; ++round) {
        DisplayList3D list;
        struct Disc {
            double x, y, r;
        };
        std::vector<Disc> discs;
        for (unsigned int id = 1; id <= 60; ++id) {
            const double x = -4.5 + 9 * unit(), y = -4.5 + 9 * unit(), z = -3 + 6 * unit(), r = 0.05 + 0.55 * unit();
            list.Add(SpherePrimitive(Point3d(x, y, z), r, colour, id));
            discs.push_back({PickWindowX(x), WindowY(y), r * pickPixelsPerUnit});
        }
        for (int pick = 0; pick < 8; ++pick) {
            const int left = static_cast<int>(180 * unit()), top = static_cast<int>(180 * unit());
            const CRect rect(left, top, left + 1 + static_cast<int>(30 * unit()), top + 1 + static_cast<int>(30 * unit()));
            OIDArray oids;
            scene.renderer.Pick(list, rect, oids);
            EXPECT_TRUE(std::is_sorted(oids.begin(), oids.end()));
            for (unsigned int id = 1; id <= discs.size(); ++id) {
                const Disc& d = discs[id - 1];
                const double gap = DistanceToRect(d.x, d.y, rect) - d.r;
                const bool hit = std::find(oids.begin(), oids.end(), id) != oids.end();
                if (gap < -1.0) {
                    EXPECT_TRUE(hit) << "sphere " << id << " round " << round << " pick " << pick;
                    ++checked;
                } else if (gap > 1.0) {
                    EXPECT_FALSE(hit) << "sphere " << id << " round " << round << " pick " << pick;
                }
            }
        }
    }
    EXPECT_GT(checked, 30);
}

// Skipping what lies outside the pick volume changes nothing: the same
// identifiers in the same order, for every kind of 3-D primitive.
TEST(Pick, CullingKeepsEveryHitInOrder)
{
    RandomInteger generator(11);
    UniformRandomSequence unit(generator, -4.5, 4.5);
    BasicScene<UnculledRenderer> unculled(pickSceneSize, pickSceneSize);
    Scene scene(pickSceneSize, pickSceneSize);
    const Matrix4x4 turn(Point3d(1, 2, 0.5), 35.0);
    for (CRenderGL* r : {static_cast<CRenderGL*>(&unculled.renderer), static_cast<CRenderGL*>(&scene.renderer)}) {
        r->SetModelMatrix(&turn);
        r->SetProjection(CRender3D::Perspective);
    }
    DisplayList3D list;
    const auto at = [&] { return Point3d(unit(), unit(), unit() / 2); };
    unsigned int id = 1;
    for (int i = 0; i < 30; ++i) {
        const Point3d a = at();
        list.Add(SpherePrimitive(a, 0.3, colour, id++));
        list.Add(CylinderPrimitive(a, colour, at(), Color::Red(), 0.1, id++));
        list.Add(LinePrimitive(a, at(), colour, 1, id, id + 1));
        id += 2;
        list.Add(DotPrimitive(at(), colour, 1, id++));
        list.Add(Rect2DPrimitive(at(), colour, 5, 5, id++));
        list.Add(ConePrimitive(at(), at(), colour, 0.2, id++));
        list.Add(TrianglePrimitive(a, at(), at(), Point3d(0, 0, 1), colour, id++));
        list.Add(EllipsoidPrimitive(at(), Point3d(0.5, 0.2, 0.1), Matrix4x4(Matrix4x4::IdentityMatrix), colour, id++));
    }
    const Point3d n(0, 0, 1);
    TriangleMeshPrimitive mesh({VertexNormal(at(), n, colour), VertexNormal(at(), n, colour), VertexNormal(at(), n, colour)},
                               {TriangleIndex(0, 1, 2)}, OIDArray{id, id + 1, id + 2});
    mesh.SetTwoSided(true);
    list.Add(mesh);
    UniformRandomSequence pixel(generator, 0.0, 190.0);
    int hits = 0;
    for (int pick = 0; pick < 24; ++pick) {
        const int left = static_cast<int>(pixel()), top = static_cast<int>(pixel());
        const CRect rect(left, top, left + 1 + pick % 12, top + 1 + pick % 9);
        OIDArray culled, all;
        scene.renderer.Pick(list, rect, culled);
        unculled.renderer.Pick(list, rect, all);
        EXPECT_EQ(culled, all) << pick;
        hits += static_cast<int>(all.size());
    }
    EXPECT_GT(hits, 20);
}

namespace {

// The winding number of the closed polygon around (x, y).
int WindingNumber(const std::vector<CPoint>& polygon, double x, double y)
{
    int winding = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const CPoint& a = polygon[i];
        const CPoint& b = polygon[(i + 1) % polygon.size()];
        const double side = (b.x - a.x) * (y - a.y) - (x - a.x) * (b.y - a.y);
        if (a.y <= y && b.y > y && side > 0)
            ++winding;
        else if (a.y > y && b.y <= y && side < 0)
            --winding;
    }
    return winding;
}

double DistanceToSegment(const CPoint& a, const CPoint& b, double x, double y)
{
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double t = std::clamp(((x - a.x) * dx + (y - a.y) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
    return std::hypot(a.x + t * dx - x, a.y + t * dy - y);
}

// A five-pointed star drawn in one stroke: its core is wound twice.
std::vector<CPoint> Pentagram(double cx, double cy, double radius)
{
    std::vector<CPoint> star;
    for (int k = 0; k < 5; ++k) {
        const double angle = -M_PI / 2 + k * 4 * M_PI / 5;
        star.emplace_back(static_cast<int>(std::lround(cx + radius * std::cos(angle))),
                          static_cast<int>(std::lround(cy + radius * std::sin(angle))));
    }
    return star;
}

} // namespace

// The lasso covers by the non-zero winding rule: a pentagram's core is in.
TEST(Pick, LassoFollowsTheWindingNumber)
{
    Scene scene(pickSceneSize, pickSceneSize);
    DisplayList3D list;
    struct Dot {
        double x, y;
    };
    std::vector<Dot> dots;
    unsigned int id = 1;
    for (int i = -20; i <= 20; ++i)
        for (int j = -20; j <= 20; ++j, ++id) {
            list.Add(SpherePrimitive(Point3d(0.23 * i, 0.23 * j, 0), 0.05, colour, id));
            dots.push_back({PickWindowX(0.23 * i), WindowY(0.23 * j)});
        }
    const std::vector<CPoint> star = Pentagram(100, 100, 90);
    OIDArray oids;
    scene.renderer.Pick(list, CRect(0, 0, pickSceneSize, pickSceneSize), star, oids);
    int inside = 0, core = 0;
    for (unsigned int k = 1; k <= dots.size(); ++k) {
        // The mask pixel the dot falls on, tested at its centre.
        const double x = std::floor(dots[k - 1].x) + 0.5, y = std::floor(dots[k - 1].y) + 0.5;
        double edge = 1e9;
        for (std::size_t e = 0; e < star.size(); ++e)
            edge = std::min(edge, DistanceToSegment(star[e], star[(e + 1) % star.size()], x, y));
        if (edge < 1.5)
            continue;
        const int winding = WindingNumber(star, x, y);
        const bool picked = std::find(oids.begin(), oids.end(), k) != oids.end();
        EXPECT_EQ(picked, winding != 0) << "dot " << k << " at " << x << ", " << y;
        inside += winding != 0 ? 1 : 0;
        core += std::abs(winding) == 2 ? 1 : 0;
    }
    EXPECT_GT(inside, 100);
    EXPECT_GT(core, 20);
    EXPECT_TRUE(std::is_sorted(oids.begin(), oids.end()));
}

// The lasso appends; consecutive dots of one object count once.
TEST(Pick, LassoAppendsAndMergesRepeats)
{
    Scene scene(pickSceneSize, pickSceneSize);
    DisplayList3D list;
    list.Add(LinePrimitive(Point3d(-1, 0, 0), Point3d(1, 0, 0), colour, 1, 7));
    list.Add(SpherePrimitive(Point3d(0, 1, 0), 0.2, colour, 8));
    list.Add(SpherePrimitive(Point3d(0, -1, 0), 0.2, colour, 7));
    list.Add(SpherePrimitive(Point3d(4, 4, 0), 0.2, colour, 9));
    const std::vector<CPoint> square = {CPoint(40, 40), CPoint(160, 40), CPoint(160, 160), CPoint(40, 160)};
    OIDArray oids = {999};
    EXPECT_EQ(scene.renderer.Pick(list, CRect(0, 0, pickSceneSize, pickSceneSize), square, oids), 4);
    EXPECT_EQ(oids, (OIDArray{999, 7, 8, 7}));
    // The software rectangle pick appends by the same rule.
    EXPECT_EQ(scene.renderer.CRender3D::Pick(list, CRect(40, 40, 160, 160), oids), 7);
    EXPECT_EQ(oids, (OIDArray{999, 7, 8, 7, 7, 8, 7}));
}

// A dot half a pixel above the window is not in it, however the lasso
// covers the window.
TEST(Pick, DotsJustOutsideTheWindowAreNotLassoed)
{
    Scene scene(pickSceneSize, pickSceneSize);
    DisplayList3D list;
    // Window y -0.5, window x -0.5, and window y 0.5, inside.
    list.Add(SpherePrimitive(Point3d(0, 101.0 / pickPixelsPerUnit, 0), 0.01, colour, 1));
    list.Add(SpherePrimitive(Point3d(-101.0 / pickPixelsPerUnit, 0, 0), 0.01, colour, 2));
    list.Add(SpherePrimitive(Point3d(0, 100.0 / pickPixelsPerUnit, 0), 0.01, colour, 3));
    const std::vector<CPoint> all = {CPoint(0, 0), CPoint(pickSceneSize, 0), CPoint(pickSceneSize, pickSceneSize), CPoint(0, pickSceneSize)};
    OIDArray oids;
    scene.renderer.Pick(list, CRect(0, 0, pickSceneSize, pickSceneSize), all, oids);
    EXPECT_EQ(oids, OIDArray{3});
}

// A text box counts as lassoed by its origin moved right by its box width
// times the font scale.
TEST(Pick, TextBoxesAreLassoedAtTheirScaledWidth)
{
    Scene scene(pickSceneSize, pickSceneSize);
    DisplayList3D list;
    // View (-4, 0) is window (20.1, 100.5).
    list.Add(TextBoxPrimitive(50.0f, false, "box", TextPrimitive::Helvetica, 12, Point2d(-4, 0), false,
                              Color::White(), 1, false, colour, 4));
    const std::vector<CPoint> around120 = {CPoint(110, 90), CPoint(130, 90), CPoint(130, 110), CPoint(110, 110)};
    OIDArray oids;
    scene.renderer.SetFontScale(2.0f);
    EXPECT_EQ(scene.renderer.Pick(list, CRect(0, 0, pickSceneSize, pickSceneSize), around120, oids), 1);
    EXPECT_EQ(oids, OIDArray{4});
    oids.clear();
    scene.renderer.SetFontScale(1.0f);
    EXPECT_EQ(scene.renderer.Pick(list, CRect(0, 0, pickSceneSize, pickSceneSize), around120, oids), 0);
}

TEST(Pick, NothingWhileTheErrorCodeIsSet)
{
    Scene scene(pickSceneSize, pickSceneSize);
    DisplayList3D list;
    list.Add(SpherePrimitive(Point3d(0, 0, 0), 1.0, colour, 1));
    scene.renderer.SetError(3);
    OIDArray oids = {5};
    EXPECT_EQ(scene.renderer.Pick(list, Click(0, 0), oids), 0);
    EXPECT_EQ(oids, OIDArray{5});
    scene.renderer.SetError(0);
    EXPECT_EQ(scene.renderer.Pick(list, Click(0, 0), oids), 1);
}
