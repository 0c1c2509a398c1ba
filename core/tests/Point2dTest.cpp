/*
 * Tests Point2d as a pair of doubles: construction, out-of-range indexing, division that skips
 * zero divisors, lengths, angles, rotation, a 16-byte archive form at every schema, and
 * space-separated text input and output. Each test builds its own points, so none depends on
 * another or on shared state.
 */
#include "core/Point2d.h"

#include "platform/CArchive.h"
#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iomanip>
#include <sstream>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// A tolerance of 1e-12 is near-exact because Point2d keeps doubles, unlike the float-backed
// Point3d.
void ExpectPoint(const Point2d& p, double x, double y, double tol = 1e-12)
{
    EXPECT_NEAR(p.GetX(), x, tol);
    EXPECT_NEAR(p.GetY(), y, tol);
}

} // namespace

TEST(Point2dTest, KeepsDoublePrecisionAndDropsZ)
{
    Point2d p;
    p.SetX(0.1);
    EXPECT_EQ(p.GetX(), 0.1);
    EXPECT_EQ(Point2d(Point3d(1.0, 2.0, 3.0)), Point2d(1.0, 2.0));
    // A null array gives the origin rather than being read.
    EXPECT_EQ(Point2d(static_cast<const double*>(nullptr)), Point2d::origin);
    EXPECT_EQ(Point2d::minimum.GetX(), -3.4028234663852886e38);
    EXPECT_EQ(Point2d::maximum.GetY(), 3.4028234663852886e38);

    // Indices outside 0..1 alias x rather than reaching past the pair.
    EXPECT_EQ(&p[5], &p[0]);
    EXPECT_EQ(&p[-1], &p[0]);
    EXPECT_EQ(&p[1], static_cast<double*>(p) + 1);
}

TEST(Point2dTest, DivisionByZeroLeavesTheValue)
{
    const Point2d p(3.0, 4.0);
    // One zero component is enough to return the whole dividend, so (3, 4) / (0, 2) stays (3, 4),
    // not (3, 2).
    EXPECT_EQ(p / Point2d(0.0, 2.0), p);
    EXPECT_EQ(p / 0.0, p);
    ExpectPoint(p / Point2d(3.0, 2.0), 1.0, 2.0);
    ExpectPoint(p / 2.0, 1.5, 2.0);
}

TEST(Point2dTest, LengthsAndAngle)
{
    Point2d p(3.0, 4.0);
    EXPECT_EQ(p.Length(), 5.0);
    // 3^3 + 4^3 = 27 + 64 = 91.
    EXPECT_EQ(p.SumPowers(3), 91.0);
    // Rescaling length 5 to 10 doubles each coordinate.
    p.ChangeLength(10.0);
    ExpectPoint(p, 6.0, 8.0);
    Point2d zero;
    zero.Normalize();
    EXPECT_EQ(zero, Point2d::origin);

    const Point2d o;
    EXPECT_DOUBLE_EQ(Angle(o, o, o), 90.0);
    EXPECT_DOUBLE_EQ(Angle(Point2d::iVector, o, Point2d::jVector), 90.0);
    EXPECT_NEAR(Angle(Point2d(1, 0), o, Point2d(-1, 1)), 135.0, 1e-12);
}

TEST(Point2dTest, Rotate)
{
    Point2d p(1.0, 0.0);
    p.Rotate(90.0);
    ExpectPoint(p, 0.0, 1.0);
    p.Rotate(-90.0);
    ExpectPoint(p, 1.0, 0.0);

    // Whole turns change nothing, bit for bit.
    const Point2d q(0.3, -0.7);
    // Uses EXPECT_EQ rather than a tolerance, so any rounding from sine and cosine fails the
    // check.
    for (double angle : {0.0, 360.0, -720.0}) {
        Point2d r = q;
        r.Rotate(angle);
        EXPECT_EQ(r.GetX(), q.GetX());
        EXPECT_EQ(r.GetY(), q.GetY());
    }
}

TEST(Point2dTest, ArchiveIsTwoDoublesWhateverTheSchema)
{
    const Point2d p(0.1, -7.25);
    for (uint32_t schema : {CArchive::schemaUnset, 6u, 8u}) {
        const std::vector<uint8_t> bytes = ArchiveBytes::Store([&](CArchive& ar) { ar << p; }, schema);
        EXPECT_EQ(bytes.size(), 16u);

        ArchiveBytes::Load(
            bytes,
            [](CArchive& ar) {
                const Point2d back(ar);
                EXPECT_EQ(back.GetX(), 0.1);
                EXPECT_EQ(back.GetY(), -7.25);
            },
            schema);
    }

    Point2d q;
    // Twelve bytes are four short of the two doubles, so the load throws.
    EXPECT_THROW(ArchiveBytes::Load(std::vector<uint8_t>(12, 0), [&](CArchive& ar) { q.Serialize(ar); }),
                 CArchiveException);
}

TEST(Point2dTest, TextForm)
{
    std::ostringstream plain;
    plain << Point2d(1.5, -2.0);
    EXPECT_EQ(plain.str(), "1.5 -2");

    std::ostringstream wide;
    wide << std::setw(5) << Point2d(1.0, 2.0);
    // The width applies to each coordinate, not only the first.
    EXPECT_EQ(wide.str(), "    1    2");

    // The last value may end the input.
    std::istringstream in("3 4");
    Point2d p;
    in >> p;
    ExpectPoint(p, 3.0, 4.0);
    std::istringstream again("5 6");
    ExpectPoint(Point2d(again), 5.0, 6.0);

    std::istringstream half("7 x");
    half >> p;
    ExpectPoint(p, 3.0, 4.0);
    std::istringstream none("x");
    EXPECT_EQ(Point2d(none), Point2d::origin);
}
