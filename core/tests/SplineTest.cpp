/*
 * Tests Spline, which builds cubic curves (B-spline, cardinal and beta) from guide points and
 * joins Hermite segments between them. Guide points come from seeded random clouds in [-5, 5], so
 * every run sees the same input. Cubic takes the spline by value, so each curve is built on a
 * copy, and it checks that GetCubicSpline reports 1. The cubic tests check point counts, default
 * settings, exact points at the start of each window and that setters take effect; the Hermite
 * tests check end points, joints, tangents, smoothing of the guide and the counts returned for too
 * little input.
 */
#include "core/Spline.h"

#include "tests/support/RandomPoints.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

void ExpectPoint(const Point3d& p, const Point3d& expected, double tol = 1e-5)
{
    EXPECT_NEAR(p.GetX(), expected.GetX(), tol);
    EXPECT_NEAR(p.GetY(), expected.GetY(), tol);
    EXPECT_NEAR(p.GetZ(), expected.GetZ(), tol);
}

void ExpectSamePoints(const Point3d::Array& a, const Point3d::Array& b)
{
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectPoint(a[i], b[i], 1e-6);
    }
}

Point3d::Array Guide(uint32_t seed, int count)
{
    return RandomPoints::Cloud(seed, count, -5.0, 5.0);
}

Point3d::Array Cubic(Spline spline, const Point3d::Array& guide)
{
    Point3d::Array out;
    EXPECT_EQ(spline.GetCubicSpline(guide, out), 1);
    return out;
}

Spline WithTension(Spline::SplineType type, double tension)
{
    Spline spline(type);
    spline.SetTension(tension);
    return spline;
}

} // namespace

TEST(SplineTest, Defaults)
{
    const Point3d::Array guide = Guide(1, 6);
    // For every type the default bias gives the same curve as an explicit bias of 0, and
    // granularity defaults to 6.
    for (const Spline::SplineType type : {Spline::BetaSpline, Spline::CardinalSpline, Spline::BSpline}) {
        SCOPED_TRACE(type);
        const Spline spline(type);
        EXPECT_EQ(spline.GetGranularity(), 6);
        Spline unbiased(type);
        unbiased.SetBias(0.0);
        ExpectSamePoints(Cubic(spline, guide), Cubic(unbiased, guide));
    }
    // The default tension is 0.5 for the cardinal spline and 1.0 for the B- and beta splines.
    ExpectSamePoints(Cubic(Spline(Spline::CardinalSpline), guide),
                     Cubic(WithTension(Spline::CardinalSpline, 0.5), guide));
    ExpectSamePoints(Cubic(Spline(Spline::BSpline), guide), Cubic(WithTension(Spline::BSpline, 1.0), guide));
    ExpectSamePoints(Cubic(Spline(Spline::BetaSpline), guide), Cubic(WithTension(Spline::BetaSpline, 1.0), guide));
}

TEST(SplineTest, CubicPointCounts)
{
    struct Case {
        int guidePoints, granularity;
        size_t points;
    };
    // n guide points at granularity g give (n - 3) * g points, e.g. 7 points at 4 give 4 windows
    // of 4 = 16; fewer than 4 points or a granularity of 0 or less gives none.
    const Case cases[] = {{0, 6, 0}, {3, 6, 0}, {4, 6, 6}, {7, 6, 24}, {7, 4, 16}, {5, 0, 0}, {5, -2, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.guidePoints << " guide points, granularity " << c.granularity);
        Spline spline(Spline::BSpline);
        spline.SetGranularity(c.granularity);
        // out starts with three points, so the size check also shows that old contents are
        // replaced, not appended to.
        Point3d::Array out(3);
        EXPECT_EQ(spline.GetCubicSpline(Guide(2, c.guidePoints), out), 1);
        EXPECT_EQ(out.size(), c.points);
    }
}

TEST(SplineTest, NoSplineGivesZeroPoints)
{
    Spline spline(Spline::NoSpline);
    Point3d::Array out{Point3d(1.0, 2.0, 3.0)};
    EXPECT_EQ(spline.GetCubicSpline(Guide(3, 5), out), 1);
    // A NoSpline spline replaces the output with 42 zero points whatever the guide holds.
    ASSERT_EQ(out.size(), 42u);
    for (const Point3d& p : out)
        EXPECT_EQ(p, Point3d::zero);
}

TEST(SplineTest, BSplineOnAStraightLine)
{
    // Guide points 2 apart along a line: the curve stays on it, 2/6 apart.
    const Point3d start(1.0, -2.0, 0.5);
    // The step has length (2/3) * sqrt(1 + 4 + 4) = 2.
    const Point3d step = Point3d(1.0, 2.0, 2.0) * (2.0 / 3.0);
    Point3d::Array guide;
    for (int i = 0; i < 6; ++i)
        guide.push_back(start + step * i);
    const Point3d::Array out = Cubic(Spline(Spline::BSpline), guide);
    // Six guide points give 3 windows of 6 points each.
    ASSERT_EQ(out.size(), 18u);
    for (size_t i = 0; i < out.size(); ++i) {
        SCOPED_TRACE(i);
        // On a line (Q0 + 4 Q1 + Q2) / 6 equals Q1, so point 0 sits at start + step and point 6 at
        // start + 2 step, the next guide point.
        ExpectPoint(out[i], start + step * (1.0 + i / 6.0));
    }
}

TEST(SplineTest, FirstPointsOfTheWindows)
{
    const Point3d::Array guide = Guide(4, 6);
    // The B-spline starts each window at (Q0 + 4 Q1 + Q2) / 6.
    const Point3d::Array bspline = Cubic(Spline(Spline::BSpline), guide);
    // The cardinal spline passes through the guide points.
    const Point3d::Array cardinal = Cubic(Spline(Spline::CardinalSpline), guide);
    for (size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        // Window k begins at out[k * 6] and is built from guide points k to k + 3.
        ExpectPoint(bspline[k * 6], (guide[k] + 4.0 * guide[k + 1] + guide[k + 2]) / 6.0);
        ExpectPoint(cardinal[k * 6], guide[k + 1]);
    }
}

TEST(SplineTest, BetaSplineWithUnitBiasAndNoTensionIsTheBSpline)
{
    Spline beta(Spline::BetaSpline);
    beta.SetBias(1.0);
    beta.SetTension(0.0);
    const Point3d::Array guide = Guide(5, 7);
    // Bias 1 and tension 0 reduce the beta basis to the uniform B-spline basis.
    ExpectSamePoints(Cubic(beta, guide), Cubic(Spline(Spline::BSpline), guide));
}

TEST(SplineTest, SettersRebuildTheBasis)
{
    const Point3d::Array guide = Guide(6, 6);
    Spline spline(Spline::CardinalSpline);
    // The first call fixes a curve at the default tension; the later calls must then see the new
    // tension and granularity, not a basis kept from before.
    Cubic(spline, guide);
    Point3d::Array out;
    spline.SetTension(0.2);
    spline.GetCubicSpline(guide, out);
    ExpectSamePoints(out, Cubic(WithTension(Spline::CardinalSpline, 0.2), guide));
    spline.SetGranularity(3);
    spline.GetCubicSpline(guide, out);
    // Six guide points at granularity 3 give 3 windows of 3 = 9 points.
    EXPECT_EQ(out.size(), 9u);
}

TEST(SplineTest, InterleavedSplinesStayIndependent)
{
    // Each output is checked against what its own basis gives at the start of
    // every window, and against its own granularity.
    const Point3d::Array guide = Guide(7, 8);
    // Two splines of different type and granularity alternate on one output vector for two rounds,
    // so any state carried between calls or shared between the objects would show as wrong points
    // or sizes.
    Spline bspline(Spline::BSpline);
    Spline cardinal(Spline::CardinalSpline);
    cardinal.SetGranularity(9);
    Point3d::Array out;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        bspline.GetCubicSpline(guide, out);
        // Eight guide points give 5 windows.
        ASSERT_EQ(out.size(), 5u * 6u);
        for (size_t k = 0; k < 5; ++k)
            ExpectPoint(out[k * 6], (guide[k] + 4.0 * guide[k + 1] + guide[k + 2]) / 6.0);
        cardinal.GetCubicSpline(guide, out);
        ASSERT_EQ(out.size(), 5u * 9u);
        for (size_t k = 0; k < 5; ++k)
            ExpectPoint(out[k * 9], guide[k + 1]);
    }
}

TEST(SplineTest, HermiteSingleMeetsItsEnds)
{
    const Point3d p0(1.0, 2.0, 3.0), p1(-4.0, 0.5, 2.0), t0(3.0, -1.0, 0.0), t1(0.0, 2.0, 1.0);
    // At t = 0 and t = 1 the curve meets p0 and p1 whatever the tangents are.
    ExpectPoint(Spline::HermiteSingle(p0, p1, t0, t1, 0.0), p0);
    ExpectPoint(Spline::HermiteSingle(p0, p1, t0, t1, 1.0), p1);
    // The middle: (p0 + p1) / 2 + (t0 - t1) / 8.
    ExpectPoint(Spline::HermiteSingle(p0, p1, t0, t1, 0.5), (p0 + p1) * 0.5 + (t0 - t1) * 0.125);
}

TEST(SplineTest, HermiteSegmentsShareTheirJoints)
{
    Spline spline(Spline::BSpline);
    Point3d::Array guide = {Point3d(0.0, 0.0, 0.0), Point3d(1.0, 1.0, 0.0), Point3d(2.0, 0.0, 0.5)};
    const Point3d::Array original = guide;
    Point3d::Array out;
    // Three guide points with 5 points per segment return 9 points: 5 for the first segment and 4
    // more for the second, whose first point is the shared joint. The vector holds 18 entries,
    // more than the count returned, and with 0 as the sixth argument the guide points are left
    // unchanged.
    EXPECT_EQ(spline.GetHermiteSpline(guide, 3, out, nullptr, nullptr, 0, 5, 1.0), 9);
    EXPECT_EQ(out.size(), 18u);
    EXPECT_EQ(guide, original);
    ExpectPoint(out[0], guide[0]);
    // A segment of 5 points spans 4 steps, so guide points land at 0, 4 and 8.
    ExpectPoint(out[4], guide[1]);
    ExpectPoint(out[8], guide[2]);
}

TEST(SplineTest, HermiteEndTangentsAndScale)
{
    // Two guide points along x; before and after turn the end tangents to +y
    // and -y, with no side normals to turn them further.
    Spline spline(Spline::BSpline);
    Point3d::Array guide = {Point3d(0.0, 0.0, 0.0), Point3d(1.0, 0.0, 0.0)};
    const Point3d before(0.0, -1.0, 0.0), after(1.0, -1.0, 0.0);
    const double scale = 2.0;
    Point3d::Array out;
    // Two guide points with 5 points per segment return 5.
    ASSERT_EQ(spline.GetHermiteSpline(guide, 2, out, &before, &after, 0, 5, scale), 5);
    // out[1] lies a quarter of the way along, since 5 points span 4 steps.
    const double t = 0.25;
    const double h10 = t * t * t - 2 * t * t + t;
    const double h11 = t * t * t - t * t;
    const double h01 = -2 * t * t * t + 3 * t * t;
    // The end tangents lie along y, so x gets only the h01 term, 0.15625, while y takes the
    // tangent terms h10 - h11 = 0.140625 + 0.046875 = 0.1875, scaled by scale.
    ExpectPoint(out[1], Point3d(h01, 0.9816 * scale * (h10 - h11), 0.0));
}

TEST(SplineTest, HermiteSmoothingMovesTheInnerGuidePoints)
{
    Spline spline(Spline::BSpline);
    Point3d::Array guide = {Point3d(0.0, 0.0, 0.0), Point3d(1.0, 2.0, 0.0), Point3d(2.0, -2.0, 0.0),
                            Point3d(3.0, 0.0, 1.0)};
    const Point3d::Array original = guide;
    Point3d::Array out;
    // Four guide points at 4 points per segment return 3 segments * 3 steps + 1 = 10; the 1 in the
    // sixth argument smooths the guide before the curve is built.
    ASSERT_EQ(spline.GetHermiteSpline(guide, 4, out, nullptr, nullptr, 1, 4, 1.0), 10);
    ExpectPoint(guide[0], original[0]);
    ExpectPoint(guide[1], (original[0] + 2.0 * original[1] + original[2]) / 4.0);
    // Each inner point becomes (previous + 2 * itself + next) / 4 taken from the original
    // neighbours, not from ones already moved, and the end points stay put.
    ExpectPoint(guide[2], (original[1] + 2.0 * original[2] + original[3]) / 4.0);
    ExpectPoint(guide[3], original[3]);
    for (int i = 0; i < 4; ++i)
        ExpectPoint(out[static_cast<size_t>(3 * i)], guide[static_cast<size_t>(i)]);
}

TEST(SplineTest, HermiteWithTooFewPointsWritesNothing)
{
    struct Case {
        int guidePoints, count, perSegment, result;
    };
    // Fewer than 2 guide points, a count below 2 or fewer than 2 points per segment return 0.
    const Case cases[] = {
        {0, 0, 5, 0},  {1, 1, 5, 0}, {3, -1, 5, 0}, {3, 1, 5, 0}, {3, 3, 1, 0}, {3, 3, 0, 0}, {3, 3, -4, 0},
        // A count beyond the guide points uses the points there are.
        {3, 10, 5, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.guidePoints << " guide points, count " << c.count << ", "
                                        << c.perSegment << " per segment");
        Spline spline(Spline::BSpline);
        Point3d::Array guide = Guide(8, c.guidePoints);
        Point3d::Array out;
        EXPECT_EQ(spline.GetHermiteSpline(guide, c.count, out, nullptr, nullptr, 2, c.perSegment, 1.0), c.result);
        // Every entry past the count returned must be zero.
        for (int i = c.result; i < static_cast<int>(out.size()); ++i)
            EXPECT_EQ(out[static_cast<size_t>(i)], Point3d::zero);
    }
}
