/*
 * Unit tests for Matrix4x4, a homogeneous transform on row vectors: p * m uses row 3 as the
 * translation and column 3 as the weight w, then divides by w. A weight of zero yields
 * Point3d::maximum, while Rotate uses only the upper-left 3x3 block. Assignment between Matrix4x4
 * and Matrix3x3 copies that block, and the rotations must match Matrix3x3 exactly. Inversion,
 * archive form and text form follow the same rules as Matrix3x3: failures leave the matrix
 * unchanged.
 */
#include "core/Matrix4x4.h"

#include "core/Random.h"
#include "platform/CArchive.h"
#include "tests/support/ArchiveBytes.h"
#include "tests/support/PointExpectations.h"
#include "tests/support/RandomPoints.h"

#include <gtest/gtest.h>

#include <sstream>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

void ExpectMatrixNear(const Matrix4x4& actual, const Matrix4x4& expected, double tol)
{
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            EXPECT_NEAR(actual.Get(i, j), expected.Get(i, j), tol) << "element (" << i << ", " << j << ")";
}

using PointExpectations::ExpectPointNear;

// Compares coordinates exactly, including the Point3d::maximum sentinel.
void ExpectPointEq(const Point3d& actual, const Point3d& expected)
{
    EXPECT_EQ(actual.GetX(), expected.GetX());
    EXPECT_EQ(actual.GetY(), expected.GetY());
    EXPECT_EQ(actual.GetZ(), expected.GetZ());
}

const Matrix4x4 kIdentity(Matrix4x4::IdentityMatrix);

} // namespace

TEST(Matrix4x4Test, DefaultIsZeroAndMapsEveryPointToMaximum)
{
    // The default matrix is all zero, so w is zero for every point and every point maps to
    // Point3d::maximum.
    const Matrix4x4 zero;
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(zero[k], 0.0);
    ExpectPointEq(Point3d(1, 2, 3) * zero, Point3d::maximum);
    ExpectPointEq(zero.Transform(Point3d(1, 2, 3)), Point3d::maximum);
    ExpectPointEq(Point3d(1, 2, 3) * kIdentity, Point3d(1, 2, 3));
    EXPECT_EQ(kIdentity.Get(3, 3), 1.0);
    EXPECT_EQ(kIdentity.Get(2, 3), 0.0);
}

TEST(Matrix4x4Test, ElementAccessClampsAndSetIgnoresOutOfRange)
{
    Matrix4x4 m(kIdentity);
    // Indices are clamped into 0..3, so (9, -2) refers to element (3, 0), and Set with a 4 changes
    // nothing.
    EXPECT_EQ(&m(9, -2), &m(3, 0));
    m.Set(4, 0, 7.0);
    m.Set(0, 4, 7.0);
    ExpectMatrixNear(m, kIdentity, 0.0);
    m.Set(3, 2, 7.0);
    EXPECT_EQ(m[14], 7.0); // row-major: (i, j) at 4i + j
}

TEST(Matrix4x4Test, TranslationMovesTransformButNotRotate)
{
    Matrix4x4 m;
    // Even from the zero matrix the result has weight 1, since the origin lands exactly on (1, 2,
    // 3); both GetTranslation forms read the translation back.
    m.SetTranslation(1, 2, 3);
    ExpectPointEq(m.Transform(Point3d(0, 0, 0)), Point3d(1, 2, 3));
    ExpectPointEq(m.Rotate(Point3d(0, 0, 0)), Point3d(0, 0, 0));
    ExpectPointEq(m.GetTranslation(), Point3d(1, 2, 3));
    Point3d t;
    m.GetTranslation(t);
    ExpectPointEq(t, Point3d(1, 2, 3));

    // Rotate uses the upper-left block only, also ignoring the projective column.
    Matrix4x4 r(Z, 90);
    // Element (3, 0) is a translation and (0, 3) is the projective column; Rotate must ignore
    // both.
    r.Set(3, 0, 5.0);
    r.Set(0, 3, 2.0);
    Point3d p(1, 0, 0);
    r.Rotate(p);
    ExpectPointNear(p, Point3d(0, 1, 0), 1e-7);
}

TEST(Matrix4x4Test, HomogeneousWeightDividesAndVanishingWeightGivesMaximum)
{
    Matrix4x4 m(kIdentity);
    // With w = 2, the point (2, 4, 6) divides down to (1, 2, 3).
    m.Set(3, 3, 2.0);
    ExpectPointEq(Point3d(2, 4, 6) * m, Point3d(1, 2, 3));
    // w = x m(0, 3) + m(3, 3) = 0 for x = -2.
    m.Set(0, 3, 1.0);
    ExpectPointEq(Point3d(-2, 4, 6) * m, Point3d::maximum);
    // Here w = 2*1 + 2 = 4, so (2, 4, 6) becomes (0.5, 1, 1.5).
    ExpectPointEq(Point3d(2, 4, 6) * m, Point3d(0.5, 1, 1.5));
}

TEST(Matrix4x4Test, AssignedFromMatrix3x3TransformsToARealPoint)
{
    Matrix4x4 m;
    // Assigning onto the zero matrix leaves element (3, 3) at 1, so Transform yields a real point
    // rather than the maximum.
    m = Matrix3x3(Z, 90);
    EXPECT_EQ(m.Get(3, 3), 1.0);
    ExpectPointNear(m.Transform(Point3d(1, 0, 0)), Point3d(0, 1, 0), 1e-7);

    // The rest of row 3 and column 3 keep their values.
    Matrix4x4 t;
    t.SetTranslation(1, 2, 3);
    t.Set(1, 3, 0.5);
    t = Matrix3x3(Matrix3x3::IdentityMatrix);
    ExpectPointEq(t.GetTranslation(), Point3d(1, 2, 3));
    EXPECT_EQ(t.Get(1, 3), 0.5);

    Matrix3x3 block;
    // The reverse assignment takes exactly the upper-left block of the 4x4 rotation.
    block = Matrix4x4(X, 30);
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            EXPECT_EQ(block.Get(i, j), Matrix3x3(X, 30).Get(i, j));
}

TEST(Matrix4x4Test, RotationsMatchMatrix3x3WithUnitWeight)
{
    const Point3d dir(1, -2, 0.5);
    Matrix4x4 frame;
    frame.SetRotation(dir);
    Matrix3x3 frame3;
    frame3.SetRotation(dir);
    Matrix4x4 expectedFrame;
    // Each expected matrix is the Matrix3x3 result placed onto the identity, so rotations must
    // leave translation and weight at their identity values; the comparison is exact.
    expectedFrame.SetIdentity();
    expectedFrame = frame3;

    Matrix4x4 fromTo;
    fromTo.SetRotation(Point3d(1, 0, 0), Point3d(0, 0, 2));
    Matrix4x4 expectedFromTo(kIdentity);
    expectedFromTo = Matrix3x3(Point3d(1, 0, 0), Point3d(0, 0, 2));

    Matrix4x4 aboutDir(dir, 40);
    Matrix4x4 expectedAboutDir(kIdentity);
    expectedAboutDir = Matrix3x3(dir, 40);

    Matrix4x4 aboutY(Y, 25);
    Matrix4x4 expectedAboutY(kIdentity);
    expectedAboutY = Matrix3x3(Y, 25);

    ExpectMatrixNear(frame, expectedFrame, 0.0);
    ExpectMatrixNear(fromTo, expectedFromTo, 0.0);
    ExpectMatrixNear(aboutDir, expectedAboutDir, 0.0);
    ExpectMatrixNear(aboutY, expectedAboutY, 0.0);
}

TEST(Matrix4x4Test, RotationAboutAxisThroughPointKeepsThePoint)
{
    RandomInteger gen(21);
    UniformRandomSequence s(gen, -3, 3);
    for (int trial = 0; trial < 10; ++trial) {
        const Point3d axis = RandomPoints::Next(s), point = RandomPoints::Next(s), q = RandomPoints::Next(s);
        const double degrees = 60.0 * s();
        // The turn is about the line along axis through point, so that point is fixed.
        const Matrix4x4 m(axis, point, degrees);
        ExpectPointNear(point * m, point, 1e-5);
        // Same as moving the point to the origin, turning, and moving back.
        Matrix4x4 toOrigin, back;
        toOrigin.SetTranslation(-point);
        back.SetTranslation(point);
        // Because the left factor acts first, this shifts the point to the origin, turns, then
        // shifts back.
        const Matrix4x4 composed = toOrigin * Matrix4x4(axis, degrees) * back;
        ExpectPointNear(q * m, q * composed, 1e-5);
    }
}

TEST(Matrix4x4Test, ProductAppliesLeftFactorFirst)
{
    Matrix4x4 t;
    t.SetTranslation(1, 0, 0);
    const Matrix4x4 r(Z, 90);
    // The origin is moved to (1, 0, 0) and then turned to (0, 1, 0); in the reverse order the turn
    // leaves the origin alone, and the shift takes it to (1, 0, 0).
    ExpectPointNear(Point3d(0, 0, 0) * (t * r), Point3d(0, 1, 0), 1e-7);
    ExpectPointNear(Point3d(0, 0, 0) * (r * t), Point3d(1, 0, 0), 1e-7);
    Matrix4x4 c = t;
    c *= r;
    ExpectMatrixNear(c, t * r, 0.0);
}

TEST(Matrix4x4Test, ElementwiseArithmeticScaleReflectionAndTranspose)
{
    Matrix4x4 m(kIdentity);
    ExpectMatrixNear((m + m) - m, m, 0.0);
    ExpectMatrixNear(3.0 * m, m * 3.0, 0.0);
    // Division by zero, with / or /=, is ignored as in Matrix3x3.
    ExpectMatrixNear(m / 0.0, m, 0.0);
    m /= 0.0;
    ExpectMatrixNear(m, kIdentity, 0.0);

    // Uniform scaling keeps the weight at 1, so (1, 2, 3) maps to (2, 4, 6) exactly.
    m.SetScale(2.0);
    EXPECT_EQ(m.Get(3, 3), 1.0);
    ExpectPointEq(Point3d(1, 2, 3) * m, Point3d(2, 4, 6));
    m.SetReflection(Z);
    ExpectPointEq(Point3d(1, 2, 3) * m, Point3d(1, 2, -3));

    m.SetTranslation(1, 2, 3);
    // Transposing moves the translation from row 3 into column 3, so (2, 3) now holds 3 and (3, 2)
    // holds 0.
    m.Transpose();
    EXPECT_EQ(m.Get(2, 3), 3.0);
    EXPECT_EQ(m.Get(3, 2), 0.0);
}

TEST(Matrix4x4Test, InvertRoundTripAndSingularDetection)
{
    RandomInteger gen(8);
    UniformRandomSequence s(gen, -2, 2);
    // All sixteen entries come from the seeded sequence in -2..2.
    for (int trial = 0; trial < 10; ++trial) {
        Matrix4x4 m;
        for (int k = 0; k < 16; ++k)
            m[k] = s();
        Matrix4x4 inv = m;
        ASSERT_TRUE(inv.Invert());
        ExpectMatrixNear(m * inv, kIdentity, 1e-9);
    }

    // A rigid motion is undone by its inverse.
    Matrix4x4 motion(Point3d(1, 1, 0), Point3d(2, -1, 4), 70);
    Matrix4x4 undo = motion;
    ASSERT_TRUE(undo.Invert());
    ExpectPointNear(Point3d(0.5, 3, -2) * motion * undo, Point3d(0.5, 3, -2), 1e-5);

    // Reciprocals of powers of two are exact, so the comparison uses tolerance 0.
    Matrix4x4 diag(2, 0, 0, 0, 0, 4, 0, 0, 0, 0, 8, 0, 0, 0, 0, 16);
    ASSERT_TRUE(diag.Invert());
    ExpectMatrixNear(diag, Matrix4x4(0.5, 0, 0, 0, 0, 0.25, 0, 0, 0, 0, 0.125, 0, 0, 0, 0, 0.0625), 0.0);

    Matrix4x4 zeroColumn(kIdentity);
    zeroColumn.Set(2, 2, 0.0);
    const Matrix4x4 original = zeroColumn;
    // A zero diagonal element leaves column 2 all zero; the failed inversion must leave the matrix
    // unchanged.
    EXPECT_FALSE(zeroColumn.Invert());
    ExpectMatrixNear(zeroColumn, original, 0.0);
    Matrix4x4 zero;
    EXPECT_FALSE(zero.Invert());

    // Singular, but elimination leaves a rounding residue for a pivot.
    Matrix4x4 residue(1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0, 0, 0, 0, 1);
    const Matrix4x4 residueOriginal = residue;
    EXPECT_FALSE(residue.Invert());
    ExpectMatrixNear(residue, residueOriginal, 0.0);
}

TEST(Matrix4x4Test, ArchiveFormIsSixteenDoublesWhateverTheSchema)
{
    Matrix4x4 m(Point3d(1, 2, 3), Point3d(4, 5, 6), 33);
    // A nonzero projective element makes sure all sixteen values round-trip, not just an affine
    // part.
    m.Set(0, 3, 0.25);
    for (uint32_t schema : {CArchive::schemaUnset, 8u}) {
        const std::vector<uint8_t> stored = ArchiveBytes::Store([&](CArchive& ar) { ar << m; }, schema);
        // Sixteen doubles at eight bytes each, whatever the schema.
        ASSERT_EQ(stored.size(), 128u);
        Matrix4x4 back;
        ArchiveBytes::Load(stored, [&](CArchive& ar) { back.Serialize(ar); }, schema);
        ExpectMatrixNear(back, m, 0.0);
    }
}

TEST(Matrix4x4Test, TextFormsRoundTripAndRejectShortInput)
{
    std::ostringstream plain;
    plain << kIdentity;
    // As in Matrix3x3, each element is followed by a space when no width is set.
    EXPECT_EQ(plain.str(), "1 0 0 0 0 1 0 0 0 0 1 0 0 0 0 1 ");

    std::stringstream both;
    both.precision(17);
    const Matrix4x4 m(Point3d(0, 1, 1), Point3d(3, 0, 0), 12);
    both << m;
    Matrix4x4 back;
    both >> back;
    ExpectMatrixNear(back, m, 0.0);

    // Only fifteen numbers are present, so the read fails and every entry keeps its value.
    std::istringstream shortText("1 0 0 0 0 1 0 0 0 0 1 0 0 0 0");
    Matrix4x4 unchanged = m;
    shortText >> unchanged;
    ExpectMatrixNear(unchanged, m, 0.0);

    std::ostringstream printed;
    // Four rows of four fixed-point fields, each of width 10 with six decimals.
    kIdentity.Print(printed);
    EXPECT_EQ(printed.str(), "  1.000000  0.000000  0.000000  0.000000\n"
                             "  0.000000  1.000000  0.000000  0.000000\n"
                             "  0.000000  0.000000  1.000000  0.000000\n"
                             "  0.000000  0.000000  0.000000  1.000000\n");
}
