/*
 * Tests Point3d, which stores three floats in one contiguous block: construction, indexing,
 * guarded division, the sum-of-differences Compare, cross products and normals, angles and signed
 * dihedrals, distances and projections onto lines and planes, axis rotations, random vectors,
 * archive width by schema, and text input and output that ignores the locale. Dihedrals are
 * checked against a local atan2 reference, and AngleDifference folds away whole-turn differences.
 * The random tests seed their own generators and restore the default seed afterwards.
 */
#include "core/Point3d.h"

#include "core/Random.h"
#include "platform/CArchive.h"
#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iomanip>
#include <limits>
#include <locale>
#include <sstream>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// The default tolerance of 1e-6 allows for the float rounding of stored coordinates.
void ExpectPoint(const Point3d& p, double x, double y, double z, double tol = 1e-6)
{
    EXPECT_NEAR(p.GetX(), x, tol);
    EXPECT_NEAR(p.GetY(), y, tol);
    EXPECT_NEAR(p.GetZ(), z, tol);
}

std::vector<uint8_t> Store(const Point3d& p, uint32_t schema)
{
    return ArchiveBytes::Store([&](CArchive& ar) { ar << p; }, schema);
}

Point3d Load(const std::vector<uint8_t>& bytes, uint32_t schema)
{
    // Preset to 9s so that a load which leaves a coordinate unwritten shows up.
    Point3d p(9.0, 9.0, 9.0);
    ArchiveBytes::Load(bytes, [&](CArchive& ar) { p.Serialize(ar); }, schema);
    return p;
}

// The textbook dihedral: atan2(|b2| b1 . (b2 x b3), (b1 x b2) . (b2 x b3)).
double ReferenceDihedral(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& d)
{
    auto cross = [](const double* u, const double* v, double* out) {
        out[0] = u[1] * v[2] - u[2] * v[1];
        out[1] = u[2] * v[0] - u[0] * v[2];
        out[2] = u[0] * v[1] - u[1] * v[0];
    };
    auto dot = [](const double* u, const double* v) { return u[0] * v[0] + u[1] * v[1] + u[2] * v[2]; };
    const double b1[3] = {b.GetX() - a.GetX(), b.GetY() - a.GetY(), b.GetZ() - a.GetZ()};
    const double b2[3] = {c.GetX() - b.GetX(), c.GetY() - b.GetY(), c.GetZ() - b.GetZ()};
    const double b3[3] = {d.GetX() - c.GetX(), d.GetY() - c.GetY(), d.GetZ() - c.GetZ()};
    double n1[3], n2[3];
    cross(b1, b2, n1);
    cross(b2, b3, n2);
    // The factor converts radians to degrees, and atan2 keeps the sign across the full -180..180
    // range.
    return std::atan2(std::sqrt(dot(b2, b2)) * dot(b1, n2), dot(n1, n2)) * 57.29577951308232;
}

// Angles a half-turn apart in sign only (180 and -180) are the same angle.
double AngleDifference(double a, double b)
{
    // remainder folds into -180..180, so 180 against -180 gives remainder(360, 360) = 0.
    return std::remainder(a - b, 360.0);
}

// A numeric format with a decimal comma.
struct CommaDecimal : std::numpunct<char> {
    char do_decimal_point() const override { return ','; }
};

} // namespace

TEST(Point3dTest, StoresSinglePrecision)
{
    Point3d p;
    p.SetX(0.1);
    // 0.1 is kept as the nearest float and widened back to double on read.
    EXPECT_EQ(p.GetX(), 0.10000000149011612);

    float x, y, z;
    Point3d(0.1, -2.5, 1e-3).GetXYZ(x, y, z);
    EXPECT_EQ(x, 0.1f);
    EXPECT_EQ(y, -2.5f);
    EXPECT_EQ(z, 1e-3f);

    // The three floats are handed on as a contiguous triple.
    static_assert(sizeof(Point3d) == 3 * sizeof(float));
    const Point3d q(1.0, 2.0, 3.0);
    const float* f = q;
    EXPECT_EQ(f[0], 1.0f);
    EXPECT_EQ(f[1], 2.0f);
    EXPECT_EQ(f[2], 3.0f);
}

TEST(Point3dTest, ConstructionAndConstants)
{
    ExpectPoint(Point3d(static_cast<const double*>(nullptr)), 0, 0, 0, 0);
    ExpectPoint(Point3d(static_cast<const float*>(nullptr)), 0, 0, 0, 0);
    const double d[3] = {1.0, 2.0, 3.0};
    ExpectPoint(Point3d(d), 1, 2, 3, 0);

    EXPECT_EQ(Point3d::minimum.GetY(), -static_cast<double>(std::numeric_limits<float>::max()));
    EXPECT_EQ(Point3d::maximum.GetZ(), static_cast<double>(std::numeric_limits<float>::max()));
    ExpectPoint(Point3d::kVector, 0, 0, 1, 0);
}

TEST(Point3dTest, IndexOutsideTheRangeAddressesX)
{
    Point3d p(1.0, 2.0, 3.0);
    EXPECT_EQ(p[1], 2.0f);
    EXPECT_EQ(p[2], 3.0f);
    // Indices 3 and -1 both alias x, and writing through them changes x.
    EXPECT_EQ(&p[3], &p[0]);
    EXPECT_EQ(&p[-1], &p[0]);
    p[-1] = 7.0f;
    EXPECT_EQ(p.GetX(), 7.0);
}

TEST(Point3dTest, DivisionByZeroLeavesTheValue)
{
    const Point3d p(1.0, 2.0, 3.0);
    // A zero in any divisor component returns the dividend unchanged, and the same holds in place
    // with /=.
    EXPECT_EQ(p / Point3d(1.0, 0.0, 1.0), p);
    EXPECT_EQ(p / 0.0, p);
    ExpectPoint(p / Point3d(1.0, 4.0, 2.0), 1, 0.5, 1.5, 0);
    ExpectPoint(p / 2.0, 0.5, 1, 1.5, 0);
    Point3d q = p;
    q /= Point3d(2.0, 2.0, 0.0);
    EXPECT_EQ(q, p);
}

TEST(Point3dTest, CompareSumsAbsoluteDifferences)
{
    const Point3d a(0.0, 0.0, 0.0);
    const Point3d b(0.1, 0.1, 0.1);
    // The Euclidean distance (0.17) is within 0.25, the sum (0.3) is not.
    EXPECT_FALSE(Compare(a, b, 0.25));
    EXPECT_TRUE(Compare(a, b, 0.31));
    EXPECT_TRUE(a == Point3d(0.0, 0.0, 0.0));
    // Equality is exact, and 1e-30 is representable as a float, so these points differ.
    EXPECT_TRUE(a != Point3d(0.0, 0.0, 1e-30));
}

TEST(Point3dTest, CrossOfParallelVectorsFallsBackToNormal)
{
    const Point3d expected(0.0, 0.70710677, 0.70710677);
    // Parallel vectors give a zero product, so a unit perpendicular is returned instead, with
    // components 1/sqrt(2) rounded to float.
    EXPECT_EQ(Point3d(1.0, 0.0, 0.0).Cross(Point3d(2.0, 0.0, 0.0)), expected);
    EXPECT_EQ(CrossProduct(Point3d(1.0, 0.0, 0.0), Point3d(2.0, 0.0, 0.0)), expected);
    Point3d out;
    CrossProduct(Point3d(1.0, 0.0, 0.0), Point3d(2.0, 0.0, 0.0), out);
    EXPECT_EQ(out, expected);

    // A non-zero product is returned as it is.
    EXPECT_EQ(Point3d::iVector.Cross(Point3d::jVector), Point3d::kVector);
    CrossProduct(Point3d::jVector, Point3d::iVector, out);
    // Reversing the operands flips the sign: j x i = -k.
    EXPECT_EQ(out, -Point3d::kVector);
}

TEST(Point3dTest, NormalIsAUnitPerpendicular)
{
    const double third = 1.0 / std::sqrt(3.0);
    // A zero vector has no perpendicular, so the result is the unit diagonal (1, 1, 1) / sqrt(3).
    ExpectPoint(Point3d().Normal(), third, third, third);
    ExpectPoint(Normal(Point3d::zero), third, third, third);

    for (const Point3d& p : {Point3d(3.0, -1.0, 2.0), Point3d(0.0, 2.0, 5.0), Point3d(0.0, 0.0, -4.0)}) {
        const Point3d n = p.Normal();
        EXPECT_NEAR(n.Length(), 1.0, 1e-6);
        // The tolerance is looser because the dot product scales n's float error by p's length,
        // which reaches about 5.4 here.
        EXPECT_NEAR(n.Dot(p), 0.0, 1e-5);
    }
    // Plane through three points: (b - a) x (c - b).
    ExpectPoint(Normal(Point3d(0, 0, 0), Point3d(2, 0, 0), Point3d(2, 3, 0)), 0, 0, 1);
}

TEST(Point3dTest, ChangeLengthAndNormalize)
{
    ExpectPoint(Normalize(Point3d(3.0, 0.0, 4.0)), 0.6, 0, 0.8);
    // Length 5 rescaled to 10 gives (6, 0, 8); 1e-5 allows for float rounding at magnitude 8.
    ExpectPoint(ChangeLength(Point3d(3.0, 0.0, 4.0), 10.0), 6, 0, 8, 1e-5);
    Point3d zero;
    zero.Normalize();
    EXPECT_EQ(zero, Point3d::zero);
}

TEST(Point3dTest, SumPowersUsesTheAbsoluteExponent)
{
    const Point3d p(1.0, 2.0, 3.0);
    EXPECT_DOUBLE_EQ(p.SumPowers(2), 14.0);
    // A negative exponent uses its absolute value: 1 + 8 + 27 = 36.
    EXPECT_DOUBLE_EQ(SumPowers(p, -3), 36.0);
}

TEST(Point3dTest, Angle)
{
    const Point3d o;
    EXPECT_DOUBLE_EQ(Angle(o, o, o), 90.0);
    EXPECT_DOUBLE_EQ(Angle(Point3d::iVector, o, Point3d::jVector), 90.0);
    EXPECT_DOUBLE_EQ(Angle(Point3d::iVector, o, -Point3d::iVector), 180.0);
    EXPECT_DOUBLE_EQ(Angle(Point3d(2, 0, 0), o, Point3d(5, 0, 0)), 0.0);
    EXPECT_NEAR(Angle(Point3d(1, 0, 0), o, Point3d(1, 1, 0)), 45.0, 1e-5);
}

TEST(Point3dTest, DihedralSigns)
{
    const Point3d a(1, 0, 0), b(0, 0, 0), c(0, 1, 0);
    struct Case {
        Point3d d;
        double expected;
    };
    // a lies along x and the b-c axis along y. A d on a's side gives 0 and one on the opposite
    // side gives 180, while d's z sets the sign, with positive z giving a negative angle.
    for (const Case& t : {Case{Point3d(1, 1, 0), 0.0}, Case{Point3d(-1, 1, 0), 180.0},
                          Case{Point3d(0, 1, 1), -90.0}, Case{Point3d(0, 1, -1), 90.0},
                          Case{Point3d(1, 1, 1), -45.0}, Case{Point3d(1, 1, -1), 45.0},
                          Case{Point3d(-1, 1, 1), -135.0}, Case{Point3d(-1, 1, -1), 135.0}}) {
        EXPECT_NEAR(Dihedral(a, b, c, t.d), t.expected, 1e-5) << t.d;
        EXPECT_NEAR(Torsion(a, b, c, t.d), t.expected, 1e-5) << t.d;
        // The reference may report -180 where Dihedral reports 180, so the two are compared modulo
        // 360.
        EXPECT_NEAR(AngleDifference(Dihedral(a, b, c, t.d), ReferenceDihedral(a, b, c, t.d)), 0.0, 1e-5) << t.d;
    }
}

TEST(Point3dTest, DihedralAgreesWithTheAtan2Formula)
{
    // The fixed seed keeps the 200 quadruples repeatable, and 1e-3 allows for float coordinates
    // spread over -5..5.
    RandomInteger g(2024);
    UniformRandomSequence s(g, -5.0, 5.0);
    for (int i = 0; i < 200; ++i) {
        const Point3d a = Point3d::Random(s), b = Point3d::Random(s), c = Point3d::Random(s), d = Point3d::Random(s);
        EXPECT_NEAR(AngleDifference(Dihedral(a, b, c, d), ReferenceDihedral(a, b, c, d)), 0.0, 1e-3)
            << a << " / " << b << " / " << c << " / " << d;
    }
}

TEST(Point3dTest, DistanceToLine)
{
    const Point3d a(1, 1, 0), b(3, 1, 0);
    EXPECT_NEAR(Point3d(2, 4, 0).DistanceToLine(a, b), 3.0, 1e-6);
    // The 2 suffix gives the squared distance. (-7, 1, 2) lies beyond a but is 2 off the unbounded
    // line, so the result is 4.
    EXPECT_NEAR(DistanceToLine2(Point3d(-7, 1, 2), a, b), 4.0, 1e-6);
    // On the line, and beyond its ends.
    EXPECT_EQ(Point3d(2, 1, 0).DistanceToLine2(a, b), 0.0);
    // The line is unbounded, so a point on it past b is at distance 0.
    EXPECT_EQ(Point3d(10, 1, 0).DistanceToLine2(a, b), 0.0);
    // Coincident line points.
    EXPECT_EQ(Point3d(5, 5, 5).DistanceToLine(a, a), 0.0);
}

TEST(Point3dTest, DistanceToPlaneAndSide)
{
    // The plane passes through a, with its normal toward up. A point on the plane reports side -1,
    // and the 2-suffixed form is squared, so a point 2 below gives 4.
    const Point3d a(0, 0, 1), up(0, 0, 2);
    int side = 0;
    EXPECT_EQ(Point3d(4, 5, 1).DistanceToPlane2(a, up, side), 0.0);
    EXPECT_EQ(side, -1);
    EXPECT_NEAR(DistanceToPlane(Point3d(4, 5, 4), a, up, side), 3.0, 1e-6);
    EXPECT_EQ(side, 1);
    EXPECT_NEAR(Point3d(4, 5, -1).DistanceToPlane2(a, up, side), 4.0, 1e-6);
    EXPECT_EQ(side, -1);
}

TEST(Point3dTest, DegenerateNormalGivesDistanceZeroOnTheMinusSide)
{
    const Point3d p(4, 5, 6), a(1, 1, 1);
    // The sentinels prove that side and dist are written. Passing a as both arguments leaves no
    // normal direction, which gives distance 0, side -1 and the point itself as its projection.
    int side = 12345;
    EXPECT_EQ(p.DistanceToPlane2(a, a, side), 0.0);
    EXPECT_EQ(side, -1);

    side = 12345;
    double dist = 99.0;
    EXPECT_EQ(p.ProjectToPlane(a, a, dist, side), p);
    EXPECT_EQ(dist, 0.0);
    EXPECT_EQ(side, -1);
}

TEST(Point3dTest, Projections)
{
    const Point3d a(0, 0, 1), up(0, 0, 2);
    int side = 0;
    double dist = 0.0;
    ExpectPoint(Point3d(4, 5, 4).ProjectToPlane(a, up, dist, side), 4, 5, 1, 1e-6);
    EXPECT_NEAR(dist, 3.0, 1e-6);
    EXPECT_EQ(side, 1);
    float fdist = 0.0f;
    // The float overload of dist gets the same value, since (4, 5, -2) is 3 below z = 1.
    ExpectPoint(ProjectToPlane(Point3d(4, 5, -2), a, up, fdist, side), 4, 5, 1, 1e-6);
    EXPECT_NEAR(fdist, 3.0f, 1e-6f);
    EXPECT_EQ(side, -1);

    // Projection is onto the extended line: (2, 4, 7) lands at (2, 1, 0), and (-2, 3, 0), behind
    // a, lands at (-2, 1, 0) without clamping.
    ExpectPoint(ProjectToLine(Point3d(2, 4, 7), Point3d(1, 1, 0), Point3d(3, 1, 0)), 2, 1, 0, 1e-5);
    // Behind a: the cosine turns negative.
    ExpectPoint(Point3d(-2, 3, 0).ProjectToLine(Point3d(1, 1, 0), Point3d(3, 1, 0)), -2, 1, 0, 1e-5);
}

TEST(Point3dTest, RotationsAboutTheAxes)
{
    ExpectPoint(Point3d(1, 0, 0).RotateAboutZ(90.0), 0, 1, 0);
    ExpectPoint(Point3d(0, 1, 0).RotateAboutX(90.0), 0, 0, 1);
    // About y the sign is x' = x c + z s.
    ExpectPoint(Point3d(1, 0, 0).RotateAboutY(90.0), 0, 0, -1);
    ExpectPoint(Point3d(0, 0, 1).RotateAboutY(90.0), 1, 0, 0);
    // The shared cache must follow a change of angle.
    ExpectPoint(Point3d(1, 0, 0).RotateAboutZ(180.0), -1, 0, 0);
    ExpectPoint(Point3d(1, 0, 0).RotateAboutZ(-90.0), 0, -1, 0);

    const Point3d p(0.3, -1.7, 2.9);
    Point3d q = p;
    // Zero angles must leave the point unchanged bit for bit, compared with EXPECT_EQ.
    q.RotateAboutX(0.0).RotateAboutY(0.0).RotateAboutZ(0.0);
    EXPECT_EQ(q, p);
}

TEST(Point3dTest, RandomizeKeepsTheLength)
{
    RandomInteger g(5);
    UniformRandomSequence s(g, -1.0, 1.0);
    // h is seeded like g, so raw replays the draws that s hands to Randomize. The second check
    // shows that each call consumes exactly three draws.
    RandomInteger h(5);
    UniformRandomSequence raw(h, -1.0, 1.0);

    Point3d zero;
    // A zero point has no length to keep, so it takes the three draws as they are.
    zero.Randomize(s);
    const double x = raw(), y = raw(), z = raw();
    EXPECT_EQ(zero, Point3d(x, y, z));

    Point3d p(0.0, 3.0, 4.0);
    p.Randomize(s);
    // (0, 3, 4) has length 5, and the fresh random direction is rescaled to that length.
    EXPECT_NEAR(p.Length(), 5.0, 1e-5);
    const double x2 = raw(), y2 = raw(), z2 = raw();
    const Point3d expected = ChangeLength(Point3d(x2, y2, z2), 5.0);
    ExpectPoint(p, expected.GetX(), expected.GetY(), expected.GetZ(), 1e-5);
}

TEST(Point3dTest, RandomDrawsAUnitVectorFromTheDefaultGenerator)
{
    // SetDefaultSeed returns the previous seed, which is restored below so other tests see an
    // unchanged default generator.
    const uint32_t saved = RandomInteger::SetDefaultSeed(11);
    const Point3d p = Point3d::Random();
    RandomInteger::SetDefaultSeed(11);
    const Point3d q = Point3d::Random();
    RandomInteger::SetDefaultSeed(saved);

    EXPECT_EQ(p, q);
    EXPECT_NEAR(p.Length(), 1.0, 1e-6);
    RandomInteger g(11);
    UniformRandomSequence s(g, -1.0, 1.0);
    // Random() matches a draw over -1..1 from a generator with the same seed, then normalised.
    EXPECT_EQ(p, Normalize(Point3d::Random(s)));
}

TEST(Point3dTest, ArchiveWidthFollowsTheObjectSchema)
{
    const Point3d p(0.1, -2.5, 3e10);
    struct Case {
        uint32_t schema;
        size_t bytes;
    };
    // Unset and schemas below 7 write three doubles (24 bytes), while 7 and up write three floats
    // (12). Both forms load back to the same point, since doubles hold the floats exactly.
    for (const Case& t : {Case{CArchive::schemaUnset, 24}, Case{0, 24}, Case{6, 24}, Case{7, 12}, Case{8, 12}}) {
        const std::vector<uint8_t> bytes = Store(p, t.schema);
        EXPECT_EQ(bytes.size(), t.bytes) << t.schema;
        EXPECT_EQ(Load(bytes, t.schema), p) << t.schema;
    }

    // Little-endian floats at schema 8, doubles of the stored floats when unset.
    const std::vector<uint8_t> floats = Store(p, 8);
    ASSERT_EQ(floats.size(), 12u);
    float f;
    std::memcpy(&f, floats.data(), 4);
    EXPECT_EQ(f, 0.1f);
    const std::vector<uint8_t> doubles = Store(p, CArchive::schemaUnset);
    ASSERT_EQ(doubles.size(), 24u);
    double d;
    // Offset 16 is the third double, z, widened from the stored float.
    std::memcpy(&d, doubles.data() + 16, 8);
    EXPECT_EQ(d, static_cast<double>(3e10f));
}

TEST(Point3dTest, ShortArchiveThrows)
{
    std::vector<uint8_t> bytes = Store(Point3d(1, 2, 3), 8);
    bytes.pop_back();
    EXPECT_THROW(Load(bytes, 8), CArchiveException);
    // A 12-byte float form read as unset expects 24 bytes and runs out.
    EXPECT_THROW(Load(Store(Point3d(1, 2, 3), 8), CArchive::schemaUnset), CArchiveException);
}

TEST(Point3dTest, TextForm)
{
    std::ostringstream plain;
    plain << Point3d(1, 2, 3);
    EXPECT_EQ(plain.str(), "1 2 3");

    std::ostringstream wide;
    wide << std::setw(4) << Point3d(1, 2, 3) << '|';
    // setw applies to every coordinate and is used up before the '|'.
    EXPECT_EQ(wide.str(), "   1   2   3|");

    std::istringstream in("1.5 -2 3e2");
    Point3d p;
    EXPECT_TRUE(in >> p);
    ExpectPoint(p, 1.5, -2, 300, 0);

    // A failed read keeps the point.
    std::istringstream bad("4 5 x");
    // The third value fails, and p keeps all three old coordinates, including those read before
    // the failure.
    EXPECT_FALSE(bad >> p);
    ExpectPoint(p, 1.5, -2, 300, 0);
}

TEST(Point3dTest, TextFormIgnoresTheStreamLocale)
{
    const std::locale comma(std::locale::classic(), new CommaDecimal);
    std::ostringstream out;
    out.imbue(comma);
    out << Point3d(1.5, 2, 3) << ' ' << 0.5;
    // The point is written with '.', while the plain double after it follows the comma locale.
    EXPECT_EQ(out.str(), "1.5 2 3 0,5");

    std::istringstream in("0.25 1.5 2");
    in.imbue(comma);
    Point3d p;
    EXPECT_TRUE(in >> p);
    // Input is parsed with '.' despite the comma locale.
    ExpectPoint(p, 0.25, 1.5, 2, 0);
}
