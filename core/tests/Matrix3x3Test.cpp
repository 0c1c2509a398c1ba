/*
 * Unit tests for Matrix3x3, which acts on row vectors: p * m applies m, so in a product the left
 * factor acts first. The helpers compare matrices entry by entry, compute an independent Rodrigues
 * turn and a determinant, and check for a proper rotation; kSample is the shared input for most
 * tests. Beyond construction and arithmetic, the tests pin down several edge behaviours: clamped
 * element access, out-of-range axes giving the identity, division by zero being ignored, and
 * failed inversion or reading leaving the matrix as it was. Archive and text forms are checked by
 * round trips.
 */
#include "core/Matrix3x3.h"

#include "core/Random.h"
#include "platform/CArchive.h"
#include "platform/CException.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/PointExpectations.h"
#include "tests/support/RandomPoints.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Reads every entry through Get(i, j) so a failure names the element; a tolerance of 0.0 demands
// exact equality.
void ExpectMatrixNear(const Matrix3x3& actual, const Matrix3x3& expected, double tol)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_NEAR(actual.Get(i, j), expected.Get(i, j), tol) << "element (" << i << ", " << j << ")";
}

using PointExpectations::ExpectPointNear;

// Rodrigues' formula for the right-handed turn of p about the unit vector u.
Point3d RodriguesTurn(const Point3d& p, const Point3d& u, double degrees)
{
    // The formula expects u to have unit length, so callers normalize it. For p = (1, 0, 0), u =
    // (0, 0, 1) and 90 degrees: dot = 0 and u x p = (0, 1, 0), so the result is (0, 1, 0), a
    // counter-clockwise quarter turn about z.
    const double t = degrees * M_PI / 180.0;
    const double c = std::cos(t), s = std::sin(t);
    const double px = p.GetX(), py = p.GetY(), pz = p.GetZ();
    const double ux = u.GetX(), uy = u.GetY(), uz = u.GetZ();
    const double dot = ux * px + uy * py + uz * pz;
    const double cx = uy * pz - uz * py, cy = uz * px - ux * pz, cz = ux * py - uy * px;
    return Point3d(px * c + cx * s + ux * dot * (1 - c), py * c + cy * s + uy * dot * (1 - c),
                   pz * c + cz * s + uz * dot * (1 - c));
}

// Cofactor expansion along row 0; for kSample it gives 1*(50-48) - 2*(40-42) + 3*(32-35) = -3.
double Determinant(const Matrix3x3& m)
{
    return m.Get(0, 0) * (m.Get(1, 1) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 1)) -
           m.Get(0, 1) * (m.Get(1, 0) * m.Get(2, 2) - m.Get(1, 2) * m.Get(2, 0)) +
           m.Get(0, 2) * (m.Get(1, 0) * m.Get(2, 1) - m.Get(1, 1) * m.Get(2, 0));
}

void ExpectProperRotation(const Matrix3x3& m, double tol)
{
    Matrix3x3 mt = m;
    mt.Transpose();
    ExpectMatrixNear(m * mt, Matrix3x3(Matrix3x3::IdentityMatrix), tol);
    EXPECT_NEAR(Determinant(m), 1.0, tol);
}

// Neither symmetric nor singular (determinant -3), so transposes, products and inverses are told
// apart; the same matrix with 9 in the last place is singular and appears among the singular
// cases.
const Matrix3x3 kSample(1, 2, 3, 4, 5, 6, 7, 8, 10);

} // namespace

TEST(Matrix3x3Test, ConstructorsAndTags)
{
    const Matrix3x3 zero;
    const Matrix3x3 identity(Matrix3x3::IdentityMatrix);
    Matrix3x3 null(Matrix3x3::NullMatrix);
    for (int k = 0; k < 9; ++k) {
        EXPECT_EQ(zero[k], 0.0);
        EXPECT_EQ(null[k], 0.0);
        // Storage is row-major with nine entries, so the diagonal sits at k = 0, 4 and 8, the
        // indices where k % 4 == 0.
        EXPECT_EQ(identity[k], k % 4 == 0 ? 1.0 : 0.0);
    }
    const double values[9] = {1, 2, 3, 4, 5, 6, 7, 8, 10};
    // The array constructor and Get(out) both use the same row-major order, so the values
    // round-trip exactly.
    ExpectMatrixNear(Matrix3x3(values), kSample, 0.0);
    double out[9];
    kSample.Get(out);
    for (int k = 0; k < 9; ++k)
        EXPECT_EQ(out[k], values[k]);
    EXPECT_EQ(kSample.Get(1, 2), 6.0); // row-major: (i, j) at 3i + j
}

TEST(Matrix3x3Test, ElementAccessClampsAndSetIgnoresOutOfRange)
{
    Matrix3x3 m = kSample;
    // Indices are clamped into 0..2 rather than rejected: (5, -1) yields a reference to element
    // (2, 0), and (-3, 7) reads (0, 2), which holds 3.
    EXPECT_EQ(&m(5, -1), &m(2, 0));
    EXPECT_EQ(m(-3, 7), 3.0);
    // Set with an index out of range changes nothing, as the exact comparison on the next lines
    // shows.
    m.Set(3, 0, 1.0);
    m.Set(0, -1, 1.0);
    ExpectMatrixNear(m, kSample, 0.0);
    m.Set(2, 1, -4.0);
    EXPECT_EQ(m.Get(2, 1), -4.0);
}

TEST(Matrix3x3Test, AxisRotationsIncludingTheOppositeYSign)
{
    struct Case {
        Axis axis;
        Point3d in;
        Point3d out;
    };
    const Case cases[] = {
        {X, Point3d(0, 1, 0), Point3d(0, 0, 1)},
        {Y, Point3d(1, 0, 0), Point3d(0, 0, 1)},
        {Z, Point3d(1, 0, 0), Point3d(0, 1, 0)},
        {Z, Point3d(0, 0, 5), Point3d(0, 0, 5)},
    };
    // Each case is a quarter turn: X takes y to z, Y takes x to z, Z takes x to y, and a point on
    // the axis stays put.
    for (const Case& c : cases)
        ExpectPointNear(c.in * Matrix3x3(c.axis, 90), c.out, 1e-7);

    // The Y rotation turns opposite to Point3d and to the rotation about (0, 1, 0).
    Point3d p(1, 0, 0);
    // Point3d::RotateAboutY and the rotation about direction (0, 1, 0) both send x to -z, whereas
    // Matrix3x3(Y, 90) sends it to +z.
    p.RotateAboutY(90);
    ExpectPointNear(p, Point3d(0, 0, -1), 1e-7);
    ExpectPointNear(Point3d(1, 0, 0) * Matrix3x3(Point3d(0, 1, 0), 90), Point3d(0, 0, -1), 1e-7);
    // The length of the direction is ignored: (0, 0, 3) and (2, 0, 0) give the same matrices as
    // the Z and X axis constants.
    ExpectMatrixNear(Matrix3x3(Point3d(0, 0, 3), 33), Matrix3x3(Z, 33), 1e-7);
    ExpectMatrixNear(Matrix3x3(Point3d(2, 0, 0), 33), Matrix3x3(X, 33), 1e-7);

    Matrix3x3 other = kSample;
    // An Axis value outside X, Y and Z replaces every entry of kSample with the identity.
    other.SetRotation(static_cast<Axis>(3), 45);
    ExpectMatrixNear(other, Matrix3x3(Matrix3x3::IdentityMatrix), 0.0);
}

TEST(Matrix3x3Test, RotationAboutDirectionMatchesRodrigues)
{
    // A fixed seed keeps the trials repeatable. Axes are scaled by 3 so they are not unit vectors,
    // and angles range over -360 to 360 degrees.
    RandomInteger gen(11);
    UniformRandomSequence s(gen, -1, 1);
    for (int trial = 0; trial < 20; ++trial) {
        const Point3d axis = RandomPoints::Next(s) * 3.0;
        const double degrees = 360.0 * s();
        const Matrix3x3 m(axis, degrees);
        ExpectProperRotation(m, 1e-6);
        const Point3d p = RandomPoints::Next(s);
        ExpectPointNear(p * m, RodriguesTurn(p, Normalize(axis), degrees), 1e-5);
    }
}

TEST(Matrix3x3Test, RotationFromVectorToVector)
{
    Matrix3x3 m;
    // Turning (1, 0, 0) onto (0, 1, 0) is the quarter turn about z.
    m.SetRotation(Point3d(1, 0, 0), Point3d(0, 1, 0));
    ExpectMatrixNear(m, Matrix3x3(Z, 90), 1e-7);

    m = kSample;
    // Parallel vectors of different length need no turn and give the exact identity, as does a
    // zero "from" vector below.
    m.SetRotation(Point3d(1, 0, 0), Point3d(2, 0, 0));
    ExpectMatrixNear(m, Matrix3x3(Matrix3x3::IdentityMatrix), 0.0);

    m = kSample;
    m.SetRotation(Point3d(0, 0, 0), Point3d(0, 1, 0));
    ExpectMatrixNear(m, Matrix3x3(Matrix3x3::IdentityMatrix), 0.0);

    // Opposite vectors: a half turn about (1, 0, 0).Normal().
    m.SetRotation(Point3d(1, 0, 0), Point3d(-1, 0, 0));
    // The axis of this half turn is perpendicular to (1, 0, 0), so it stays fixed while (1, 0, 0)
    // flips; the tolerance absorbs the rounding of the 1/sqrt(2) literal.
    const Point3d axis(0, 0.70710677, 0.70710677);
    ExpectPointNear(axis * m, axis, 1e-6);
    ExpectPointNear(Point3d(1, 0, 0) * m, Point3d(-1, 0, 0), 1e-6);
    ExpectProperRotation(m, 1e-6);

    RandomInteger gen(5);
    UniformRandomSequence s(gen, -1, 1);
    for (int trial = 0; trial < 20; ++trial) {
        // The "to" vector is scaled by 4, so only its direction may matter; the image of
        // normalized "from" must equal normalized "to".
        const Point3d from = RandomPoints::Next(s), to = RandomPoints::Next(s) * 4.0;
        m.SetRotation(from, to);
        ExpectProperRotation(m, 1e-6);
        ExpectPointNear(Normalize(from) * m, Normalize(to), 1e-5);
        // The turn is about from x to, which stays put.
        const Point3d n = Normalize(CrossProduct(from, to));
        ExpectPointNear(n * m, n, 1e-5);
    }
}

TEST(Matrix3x3Test, FrameFromDirectionCarriesZOntoIt)
{
    // The cases cover d already along z, d in the xy-plane, and arbitrary directions; each must
    // give a proper rotation taking z onto d's direction.
    const Point3d dirs[] = {Point3d(0, 0, 1), Point3d(1, 2, 3), Point3d(-4, 0.5, 0), Point3d(0.123456, 0.789123, 0.601701)};
    for (const Point3d& d : dirs) {
        Matrix3x3 m;
        m.SetRotation(d);
        ExpectProperRotation(m, 1e-6);
        ExpectPointNear(Point3d(0, 0, 1) * m, Normalize(d), 1e-6);
    }
}

TEST(Matrix3x3Test, ProductAppliesLeftFactorFirst)
{
    const Matrix3x3 a(X, 90), b(Z, 90);
    const Point3d p(0, 1, 0);
    // p A = (0, 0, 1), then B leaves it; p B = (-1, 0, 0), then A leaves it.
    ExpectPointNear(p * (a * b), Point3d(0, 0, 1), 1e-7);
    ExpectPointNear(p * (b * a), Point3d(-1, 0, 0), 1e-7);
    Matrix3x3 c = a;
    c *= b;
    ExpectMatrixNear(c, a * b, 0.0);
    // An ordinary product C(i, j) = sum over k of A(i, k) B(k, j): row 0 is (1 + 2*3, 2*1, 0) =
    // (7, 2, 0).
    ExpectMatrixNear(Matrix3x3(1, 2, 0, 0, 1, 0, 0, 0, 1) * Matrix3x3(1, 0, 0, 3, 1, 0, 0, 0, 1),
                     Matrix3x3(7, 2, 0, 3, 1, 0, 0, 0, 1), 0.0);
    // Rotate, the returning Transform and the in-place Transform on a non-const point all agree
    // exactly with p * a.
    ExpectPointNear(a.Rotate(p), p * a, 0.0);
    ExpectPointNear(a.Transform(p), p * a, 0.0);
    Point3d q = p;
    a.Transform(q);
    ExpectPointNear(q, p * a, 0.0);
}

TEST(Matrix3x3Test, ElementwiseArithmeticAndZeroDivisor)
{
    const Matrix3x3 ones(1, 1, 1, 1, 1, 1, 1, 1, 1);
    ExpectMatrixNear(kSample + ones - ones, kSample, 0.0);
    ExpectMatrixNear(2.0 * kSample, kSample * 2.0, 0.0);
    ExpectMatrixNear((kSample * 4.0) / 4.0, kSample, 0.0);
    // Addition is elementwise: element (2, 2) of kSample is 10, plus 1 gives 11.
    EXPECT_EQ((kSample + ones).Get(2, 2), 11.0);
    // Dividing by zero, with / or /=, returns the matrix unchanged rather than producing
    // infinities.
    ExpectMatrixNear(kSample / 0.0, kSample, 0.0);
    Matrix3x3 m = kSample;
    m /= 0.0;
    ExpectMatrixNear(m, kSample, 0.0);
    m.Transpose();
    EXPECT_EQ(m.Get(0, 2), 7.0);
    EXPECT_EQ(m.Get(2, 0), 3.0);
}

TEST(Matrix3x3Test, ScaleAndReflection)
{
    Matrix3x3 m;
    // SetScale puts the point's components on the diagonal; SetReflection negates the chosen axis,
    // and an invalid axis gives the identity.
    m.SetScale(Point3d(2, 3, 4));
    ExpectPointNear(Point3d(1, 1, 1) * m, Point3d(2, 3, 4), 0.0);
    m.SetReflection(Y);
    ExpectPointNear(Point3d(1, 2, 3) * m, Point3d(1, -2, 3), 0.0);
    m.SetReflection(static_cast<Axis>(-1));
    ExpectMatrixNear(m, Matrix3x3(Matrix3x3::IdentityMatrix), 0.0);
}

TEST(Matrix3x3Test, InvertRoundTripAndExactDiagonal)
{
    // Powers of two have exact reciprocals, so the inverse is compared with tolerance 0.
    Matrix3x3 d(2, 0, 0, 0, 4, 0, 0, 0, 8);
    ASSERT_TRUE(d.Invert());
    ExpectMatrixNear(d, Matrix3x3(0.5, 0, 0, 0, 0.25, 0, 0, 0, 0.125), 0.0);

    // A zero leading element forces a row exchange.
    const Matrix3x3 needsPivot(0, 1, 2, 1, 0, 3, 4, -3, 8);
    RandomInteger gen(3);
    UniformRandomSequence s(gen, -5, 5);
    for (int trial = 0; trial < 10; ++trial) {
        Matrix3x3 m = needsPivot;
        // Trial 0 uses the pivot case; the other trials fill all nine entries from the seeded
        // sequence in -5..5, and each inverse is checked on both sides.
        if (trial > 0)
            for (int k = 0; k < 9; ++k)
                m[k] = s();
        Matrix3x3 inv = m;
        ASSERT_TRUE(inv.Invert());
        ExpectMatrixNear(m * inv, Matrix3x3(Matrix3x3::IdentityMatrix), 1e-9);
        ExpectMatrixNear(inv * m, Matrix3x3(Matrix3x3::IdentityMatrix), 1e-9);
    }

    // Tiny elements are not taken for rounding residues: a row or a column of
    // small scale still inverts.
    const Matrix3x3 smallScale[] = {
        Matrix3x3(1e-20, 0, 0, 0, 1, 0, 0, 0, 1),
        Matrix3x3(1, 1e-20, 0, 1, 2e-20, 0, 0, 0, 1),
    };
    // Both cases have determinant 1e-20, so inversion must not treat small pivots as zero.
    for (const Matrix3x3& m : smallScale) {
        Matrix3x3 inv = m;
        ASSERT_TRUE(inv.Invert());
        ExpectMatrixNear(m * inv, Matrix3x3(Matrix3x3::IdentityMatrix), 1e-9);
    }
}

TEST(Matrix3x3Test, InvertReportsSingularAndLeavesMatrixUnchanged)
{
    const Matrix3x3 singular[] = {
        Matrix3x3(1, 0, 3, 4, 0, 6, 7, 0, 9), // zero column
        Matrix3x3(1, 2, 3, 2, 4, 6, 0, 0, 1), // one row twice another
        Matrix3x3(),
        // Singular, but elimination leaves a rounding residue for the last pivot.
        Matrix3x3(1, 2, 3, 4, 5, 6, 7, 8, 9),
        Matrix3x3(1.7061612816468159, 0, 0, 7.8788597086414107, 0.55795108908177937, -1.7306755156475511,
                  -7.5450748619346868, 0, 0),
    };
    // Every case must fail to invert and leave the matrix exactly as it was. The last case is
    // singular because rows 0 and 2 have only their first entry nonzero.
    for (const Matrix3x3& original : singular) {
        Matrix3x3 m = original;
        EXPECT_FALSE(m.Invert());
        ExpectMatrixNear(m, original, 0.0);
    }
}

TEST(Matrix3x3Test, ArchiveFormIsNineDoublesWhateverTheSchema)
{
    // The schema does not change the stored size: 72 bytes, eight per double.
    for (uint32_t schema : {CArchive::schemaUnset, 0u, 8u}) {
        const std::vector<uint8_t> stored = ArchiveBytes::Store(
            [](CArchive& ar) {
                Matrix3x3 m = kSample;
                m.Serialize(ar);
            },
            schema);
        ASSERT_EQ(stored.size(), 72u);
        Matrix3x3 back;
        ArchiveBytes::Load(stored, [&](CArchive& ar) { back.Serialize(ar); }, schema);
        ExpectMatrixNear(back, kSample, 0.0);
    }
}

TEST(Matrix3x3Test, ShortArchiveThrowsAndLeavesMatrixUnchanged)
{
    const std::vector<uint8_t> eightDoubles = ArchiveBytes::Store([](CArchive& ar) {
        for (int k = 0; k < 8; ++k)
            ar << 1.0;
    });
    Matrix3x3 m = kSample;
    // Only eight of the nine doubles are present, so reading throws CArchiveException and m keeps
    // every value of kSample.
    EXPECT_THROW(ArchiveBytes::Load(eightDoubles, [&](CArchive& ar) { ar >> m; }), CArchiveException);
    ExpectMatrixNear(m, kSample, 0.0);
}

TEST(Matrix3x3Test, TextWriteWithAndWithoutWidth)
{
    std::ostringstream plain;
    plain << Matrix3x3(1, 2, 3, 4, 5, 6, 7, 8, 9.5);
    // Without a width, each element is followed by one space, trailing space included.
    EXPECT_EQ(plain.str(), "1 2 3 4 5 6 7 8 9.5 ");

    std::ostringstream wide;
    // The stream width applies to each element, and then no separating space is written.
    wide.width(4);
    wide << Matrix3x3(1, 2, 3, 4, 5, 6, 7, 8, 9);
    EXPECT_EQ(wide.str(), "   1   2   3   4   5   6   7   8   9");
}

TEST(Matrix3x3Test, TextReadChangesMatrixOnlyWhenAllNineRead)
{
    std::istringstream good("1 2 3 4 5 6 7 8 10");
    Matrix3x3 m;
    good >> m;
    ExpectMatrixNear(m, kSample, 0.0);

    // Round trip through the written form.
    std::stringstream both;
    // Seventeen significant digits let every double read back exactly.
    both.precision(17);
    const Matrix3x3 r(Point3d(1, 2, 3), 37);
    both << r;
    Matrix3x3 back;
    both >> back;
    ExpectMatrixNear(back, r, 0.0);

    // Short, non-numeric and empty input each set failbit and leave all nine entries untouched.
    for (const char* text : {"1 2 3 4 5 6 7 8", "1 2 x 4 5 6 7 8 9", ""}) {
        std::istringstream bad(text);
        Matrix3x3 unchanged = kSample;
        bad >> unchanged;
        EXPECT_TRUE(bad.fail()) << text;
        ExpectMatrixNear(unchanged, kSample, 0.0);
    }
}

TEST(Matrix3x3Test, PrintWritesFixedRowsOfWidthTen)
{
    std::ostringstream os;
    // Print writes each row as three fixed-point fields of width 10 with six decimals, and leaves
    // the stream in fixed mode.
    Matrix3x3(Matrix3x3::IdentityMatrix).Print(os);
    const std::string row = "  1.000000  0.000000  0.000000\n";
    EXPECT_EQ(os.str().substr(0, row.size()), row);
    EXPECT_EQ(os.str().size(), 3 * row.size());
    EXPECT_TRUE(os.flags() & std::ios::fixed);
}
