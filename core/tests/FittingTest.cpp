/*
 * Tests principal component analysis, best-fitting line and plane, planarity and least-squares
 * superposition against reference answers worked out independently here. JacobiEigen diagonalises
 * a symmetric matrix, and HornFit feeds it the 4 x 4 matrix built from the cross-covariance of two
 * centred point sets, taking the top eigenvector as the best rotation. Random clouds come from a
 * seeded RandomInteger and are stretched per axis, then rotated and shifted, so each case repeats
 * exactly. Axes are compared through Sine or AbsCos because an eigenvector's sign is arbitrary.
 */
#include "core/Matrix3x3.h"

#include "core/Random.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// ---- Independent reference solutions ----

// Eigenvalues and unit eigenvectors (columns of vectors) of a symmetric n x n
// matrix by cyclic Jacobi rotations, sorted by decreasing eigenvalue.
void JacobiEigen(std::vector<std::vector<double>> a, std::vector<double>& values,
                 std::vector<std::vector<double>>& vectors)
{
    // The matrix is taken by value and reduced in place; vectors starts as the identity and
    // accumulates every rotation, so its columns end as the eigenvectors.
    const size_t n = a.size();
    vectors.assign(n, std::vector<double>(n, 0.0));
    for (size_t i = 0; i < n; ++i)
        vectors[i][i] = 1.0;
    // At most 100 sweeps; the loop stops early once the squared off-diagonal sum drops below
    // 1e-30.
    for (int sweep = 0; sweep < 100; ++sweep) {
        double off = 0.0;
        for (size_t p = 0; p < n; ++p)
            for (size_t q = p + 1; q < n; ++q)
                off += a[p][q] * a[p][q];
        if (off < 1e-30)
            break;
        for (size_t p = 0; p < n; ++p)
            for (size_t q = p + 1; q < n; ++q) {
                // An entry that is already zero needs no rotation, and skipping it keeps theta's
                // denominator non-zero.
                if (a[p][q] == 0.0)
                    continue;
                // theta fixes the rotation that zeroes a[p][q]; t is the smaller root of t*t +
                // 2*theta*t - 1 = 0, so the angle stays within 45 degrees, and c and s are its
                // cosine and sine.
                const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
                const double t = (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1.0));
                const double c = 1.0 / std::sqrt(t * t + 1.0), s = t * c;
                // Columns p and q are rotated, then rows p and q, which forms J^T A J and keeps a
                // symmetric.
                for (size_t k = 0; k < n; ++k) {
                    const double akp = a[k][p], akq = a[k][q];
                    a[k][p] = c * akp - s * akq;
                    a[k][q] = s * akp + c * akq;
                }
                for (size_t k = 0; k < n; ++k) {
                    const double apk = a[p][k], aqk = a[q][k];
                    a[p][k] = c * apk - s * aqk;
                    a[q][k] = s * apk + c * aqk;
                }
                // The same rotation carried onto the eigenvector columns.
                for (size_t k = 0; k < n; ++k) {
                    const double vkp = vectors[k][p], vkq = vectors[k][q];
                    vectors[k][p] = c * vkp - s * vkq;
                    vectors[k][q] = s * vkp + c * vkq;
                }
            }
    }
    // Sorts column indices by diagonal value, largest first; diagonals 1, 3, 2 give the order 1,
    // 2, 0.
    std::vector<size_t> order(n);
    for (size_t i = 0; i < n; ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&a](size_t x, size_t y) { return a[x][x] > a[y][y]; });
    values.resize(n);
    std::vector<std::vector<double>> sorted(n, std::vector<double>(n));
    // values and the columns of vectors are permuted together, so column c still belongs to
    // values[c].
    for (size_t c = 0; c < n; ++c) {
        values[c] = a[order[c]][order[c]];
        for (size_t r = 0; r < n; ++r)
            sorted[r][c] = vectors[r][order[c]];
    }
    vectors = sorted;
}

struct Rotation {
    double m[3][3]; // column-vector convention: p' = m p
};

// The rotation of a unit quaternion (w, x, y, z).
Rotation FromQuaternion(double w, double x, double y, double z)
{
    // Normalising first lets any non-zero (w, x, y, z) stand for a rotation, which RandomRotation
    // relies on.
    const double n = std::sqrt(w * w + x * x + y * y + z * z);
    w /= n, x /= n, y /= n, z /= n;
    // The unit quaternion's rotation matrix; (0, 0, 0, 1) gives diag(-1, -1, 1), a half turn about
    // z.
    return Rotation{{{w * w + x * x - y * y - z * z, 2 * (x * y - w * z), 2 * (x * z + w * y)},
                     {2 * (y * x + w * z), w * w - x * x + y * y - z * z, 2 * (y * z - w * x)},
                     {2 * (z * x - w * y), 2 * (z * y + w * x), w * w - x * x - y * y + z * z}}};
}

// Rotates p about the origin, then adds t.
Point3d Apply(const Rotation& r, const Point3d& p, const Point3d& t)
{
    double out[3];
    for (int i = 0; i < 3; ++i)
        out[i] = r.m[i][0] * p.GetX() + r.m[i][1] * p.GetY() + r.m[i][2] * p.GetZ() + t[i];
    return Point3d(out[0], out[1], out[2]);
}

Point3d Centroid(const Point3d::Array& points)
{
    double sum[3] = {0, 0, 0};
    for (const Point3d& p : points)
        for (int i = 0; i < 3; ++i)
            sum[i] += p[i];
    const double n = static_cast<double>(points.size());
    return Point3d(sum[0] / n, sum[1] / n, sum[2] / n);
}

// Least-squares superposition by Horn's quaternion method: the moving points
// carried onto the target.
Point3d::Array HornFit(const Point3d::Array& moving, const Point3d::Array& target)
{
    // Both sets are centred on their own centroids and s sums a[i] * b[j] over the pairs; the loop
    // runs over moving, so target needs at least as many points.
    const Point3d cm = Centroid(moving), ct = Centroid(target);
    double s[3][3] = {};
    for (size_t k = 0; k < moving.size(); ++k) {
        const Point3d a = moving[k] - cm, b = target[k] - ct;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                s[i][j] += a[i] * b[j];
    }
    const double xx = s[0][0], xy = s[0][1], xz = s[0][2], yx = s[1][0], yy = s[1][1], yz = s[1][2];
    const double zx = s[2][0], zy = s[2][1], zz = s[2][2];
    // Horn's symmetric 4 x 4 matrix; its eigenvector of largest eigenvalue is the best-fitting
    // unit quaternion (w, x, y, z).
    const std::vector<std::vector<double>> n = {
        {xx + yy + zz, yz - zy, zx - xz, xy - yx},
        {yz - zy, xx - yy - zz, xy + yx, zx + xz},
        {zx - xz, xy + yx, -xx + yy - zz, yz + zy},
        {xy - yx, zx + xz, yz + zy, -xx - yy + zz},
    };
    std::vector<double> values;
    std::vector<std::vector<double>> vectors;
    JacobiEigen(n, values, vectors);
    // Column 0 holds that eigenvector because JacobiEigen sorts by decreasing eigenvalue.
    const Rotation r = FromQuaternion(vectors[0][0], vectors[1][0], vectors[2][0], vectors[3][0]);
    Point3d::Array out;
    for (const Point3d& p : moving)
        out.push_back(Apply(r, p - cm, ct));
    return out;
}

// ---- Helpers ----

Point3d::Array RandomPoints(RandomInteger& gen, size_t count, double scaleX, double scaleY, double scaleZ)
{
    // Each point takes three draws, x then y then z, so the cloud depends only on the generator's
    // seed; the per-axis scales give the cloud unequal spreads.
    UniformRandomSequence s(gen, -1, 1);
    Point3d::Array points;
    for (size_t k = 0; k < count; ++k) {
        const double x = s(), y = s(), z = s();
        points.emplace_back(x * scaleX, y * scaleY, z * scaleZ);
    }
    return points;
}

Rotation RandomRotation(RandomInteger& gen)
{
    UniformRandomSequence s(gen, -1, 1);
    // Four draws make a quaternion, which FromQuaternion normalises.
    const double w = s(), x = s(), y = s(), z = s();
    return FromQuaternion(w, x, y, z);
}

Point3d::Array Moved(const Point3d::Array& points, const Rotation& r, const Point3d& t)
{
    Point3d::Array out;
    for (const Point3d& p : points)
        out.push_back(Apply(r, p, t));
    return out;
}

// Largest distance between points at the same index; b must be at least as long as a.
double MaxDeviation(const Point3d::Array& a, const Point3d::Array& b)
{
    double worst = 0.0;
    for (size_t k = 0; k < a.size(); ++k)
        worst = std::max(worst, a[k].Distance(b[k]));
    return worst;
}

// The centre, three axes and, for each axis, how far the points reach on its positive and negative
// sides.
struct PcaResult {
    Point3d centre, axes[3];
    double pos[3], neg[3];
};

// centreIn only seeds r.centre; PcaComputesCentreFromZeroWhateverTheCallerPasses expects PCA to
// replace it.
PcaResult RunPca(const Point3d::Array& points, const Point3d& centreIn = Point3d())
{
    PcaResult r;
    r.centre = centreIn;
    Matrix3x3::PCA(points, r.centre, r.axes[0], r.axes[1], r.axes[2], r.pos[0], r.neg[0], r.pos[1], r.neg[1],
                   r.pos[2], r.neg[2]);
    return r;
}

// Sine of the angle between two directions (CrossProduct would replace an
// exactly zero product by a normal).
double Sine(const Point3d& a, const Point3d& b)
{
    // The components of the cross product a x b, written out.
    const double x = a[1] * b[2] - a[2] * b[1], y = a[2] * b[0] - a[0] * b[2], z = a[0] * b[1] - a[1] * b[0];
    // The length of a x b is |a||b| sin, so dividing by both lengths leaves the sine; 0 means
    // parallel or antiparallel.
    return std::sqrt(x * x + y * y + z * z) / (a.Length() * b.Length());
}

double AbsCos(const Point3d& a, const Point3d& b)
{
    // The absolute value lets an axis pointing the opposite way still score 1.
    return std::fabs(a.Dot(b)) / (a.Length() * b.Length());
}

} // namespace

// ---- Principal components ----

TEST(FittingTest, PcaOfCrossShape)
{
    // Spread is 1 each way along x, 0.5 along y and none along z, so the axes are expected in the
    // order x, y, z with those extents.
    const Point3d::Array points = {Point3d(-1, 0, 0), Point3d(1, 0, 0), Point3d(0, 0.5, 0), Point3d(0, -0.5, 0)};
    const PcaResult r = RunPca(points);
    EXPECT_NEAR(r.centre.Length(), 0.0, 1e-7);
    EXPECT_NEAR(AbsCos(r.axes[0], Point3d(1, 0, 0)), 1.0, 1e-7);
    EXPECT_NEAR(AbsCos(r.axes[1], Point3d(0, 1, 0)), 1.0, 1e-7);
    EXPECT_NEAR(AbsCos(r.axes[2], Point3d(0, 0, 1)), 1.0, 1e-7);
    EXPECT_NEAR(r.pos[0], 1.0, 1e-6);
    EXPECT_NEAR(r.neg[0], 1.0, 1e-6);
    EXPECT_NEAR(r.pos[1], 0.5, 1e-6);
    EXPECT_NEAR(r.neg[1], 0.5, 1e-6);
    EXPECT_NEAR(r.pos[2], 0.0, 1e-7);
    EXPECT_NEAR(r.neg[2], 0.0, 1e-7);
}

TEST(FittingTest, PcaAxesMatchSymmetricEigenDecomposition)
{
    struct Case {
        uint32_t seed;
        size_t count;
        double sx, sy, sz;
    };
    // Counts and stretches vary per case; in the last, the third axis rests on a spread of only
    // about 0.01.
    const Case cases[] = {
        {1, 20, 4.0, 2.0, 0.5},
        {2, 7, 1.0, 3.0, 2.0},
        {3, 50, 5.0, 0.2, 1.0},
        {4, 12, 2.0, 1.0, 0.01}, // nearly planar
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.seed);
        RandomInteger gen(c.seed);
        // Rotating and shifting by (10, -5, 3) keeps the axes off the coordinate directions and
        // the centre away from the origin.
        const Point3d::Array points =
            Moved(RandomPoints(gen, c.count, c.sx, c.sy, c.sz), RandomRotation(gen), Point3d(10, -5, 3));

        const Point3d mean = Centroid(points);
        // The scatter matrix is not divided by the count, and it has the same eigenvectors as the
        // covariance.
        std::vector<std::vector<double>> scatter(3, std::vector<double>(3, 0.0));
        for (const Point3d& p : points)
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    scatter[i][j] += (p[i] - mean[i]) * (p[j] - mean[j]);
        std::vector<double> values;
        std::vector<std::vector<double>> vectors;
        JacobiEigen(scatter, values, vectors);

        const PcaResult r = RunPca(points);
        EXPECT_LT(r.centre.Distance(mean), 1e-5);
        for (int k = 0; k < 3; ++k) {
            SCOPED_TRACE(k);
            // Column k of the sorted reference is the k-th axis by decreasing spread.
            const Point3d expected(vectors[0][k], vectors[1][k], vectors[2][k]);
            EXPECT_NEAR(r.axes[k].Length(), 1.0, 1e-6);
            EXPECT_LT(Sine(r.axes[k], expected), 1e-5);
            // Extents along the axis as PCA orients it.
            double pos = 0.0, neg = 0.0;
            for (const Point3d& p : points) {
                const double along = (p - mean).Dot(r.axes[k]);
                // Both extents start at zero and keep the largest reach on each side of the
                // centre.
                pos = std::max(pos, along);
                neg = std::max(neg, -along);
            }
            EXPECT_NEAR(r.pos[k], pos, 1e-4);
            EXPECT_NEAR(r.neg[k], neg, 1e-4);
        }
    }
}

TEST(FittingTest, PcaComputesCentreFromZeroWhateverTheCallerPasses)
{
    // The centroid of these three points is (2, 2, 1).
    const Point3d::Array points = {Point3d(1, 1, 1), Point3d(3, 1, 1), Point3d(2, 4, 1)};
    const PcaResult fresh = RunPca(points, Point3d(0, 0, 0));
    const PcaResult stale = RunPca(points, Point3d(100, -50, 7));
    EXPECT_NEAR(fresh.centre.Distance(Point3d(2, 2, 1)), 0.0, 1e-6);
    EXPECT_NEAR(stale.centre.Distance(Point3d(2, 2, 1)), 0.0, 1e-6);
    for (int k = 0; k < 3; ++k) {
        // Exact equality, so the passed centre must leave no trace in the extents.
        EXPECT_EQ(stale.pos[k], fresh.pos[k]);
        EXPECT_EQ(stale.neg[k], fresh.neg[k]);
    }
}

TEST(FittingTest, PcaOfDegenerateInputs)
{
    // With no points, the axes are expected to stay the coordinate axes and every extent to be
    // zero.
    const PcaResult empty = RunPca(Point3d::Array());
    EXPECT_EQ(empty.axes[0], Point3d(1, 0, 0));
    EXPECT_EQ(empty.axes[1], Point3d(0, 1, 0));
    EXPECT_EQ(empty.axes[2], Point3d(0, 0, 1));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(empty.pos[k], 0.0);
        EXPECT_EQ(empty.neg[k], 0.0);
    }

    // Four copies of one point: that point is exactly the centre, the axes stay unit length and
    // nothing extends along them.
    const PcaResult same = RunPca(Point3d::Array(4, Point3d(1, 2, 3)));
    EXPECT_EQ(same.centre, Point3d(1, 2, 3));
    for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(same.axes[k].Length(), 1.0, 1e-6);
        EXPECT_EQ(same.pos[k], 0.0);
    }

    // Points on a line: the first axis is the line, the others see no extent.
    const Point3d::Array line = {Point3d(0, 0, 0), Point3d(1, 2, 2), Point3d(3, 6, 6), Point3d(-2, -4, -4)};
    // The points sit at t = 0, 1, 3, -2 along (1, 2, 2), whose length is 3; the span from t = -2
    // to t = 3 is 5 * 3 = 15.
    const PcaResult onLine = RunPca(line);
    EXPECT_NEAR(AbsCos(onLine.axes[0], Point3d(1, 2, 2)), 1.0, 1e-6);
    EXPECT_NEAR(onLine.pos[0] + onLine.neg[0], 15.0, 1e-5);
    EXPECT_NEAR(onLine.pos[1] + onLine.neg[1], 0.0, 1e-5);
    EXPECT_NEAR(onLine.pos[2] + onLine.neg[2], 0.0, 1e-5);
}

TEST(FittingTest, PcaOfNonFiniteInputTerminates)
{
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // An infinity, a NaN and coordinates whose squares reach 1e60; only that both calls return is
    // checked, not their results.
    for (const Point3d& bad : {Point3d(inf, 0, 0), Point3d(nan, 1, 2), Point3d(1e30, -1e30, 1e30)}) {
        const Point3d::Array points = {Point3d(0, 0, 0), Point3d(1, 2, 3), bad, Point3d(-1, 0.5, 2)};
        RunPca(points); // must return
        IsPlanar(points, 0.1);
    }
}

// ---- Best line, best plane, planarity ----

TEST(FittingTest, BestFittingLineSpansTheExtremePoints)
{
    // All four points lie on one line in z = 0, with (-1, 0, 0) and (5, 3, 0) at its ends.
    const Point3d::Array points = {Point3d(1, 1, 0), Point3d(5, 3, 0), Point3d(3, 2, 0), Point3d(-1, 0, 0)};
    Point3d end1, end2;
    Matrix3x3::BestFittingLine(points, end1, end2);
    // The ends may come back in either order, so the one nearer (5, 3, 0) is matched to it first.
    const bool forward = end1.Distance(Point3d(5, 3, 0)) < end2.Distance(Point3d(5, 3, 0));
    EXPECT_LT((forward ? end1 : end2).Distance(Point3d(5, 3, 0)), 1e-5);
    EXPECT_LT((forward ? end2 : end1).Distance(Point3d(-1, 0, 0)), 1e-5);
}

TEST(FittingTest, BestFittingPlaneGivesTheRectangleCornersInOrder)
{
    // A 4 x 2 rectangle in the plane z = 1, with interior points.
    const Point3d::Array points = {Point3d(0, 0, 1), Point3d(4, 0, 1), Point3d(4, 2, 1), Point3d(0, 2, 1),
                                   Point3d(1, 1, 1), Point3d(3, 1, 1)};
    Point3d corners[4];
    Matrix3x3::BestFittingPlane(points, corners);
    const Point3d expected[4] = {Point3d(0, 0, 1), Point3d(4, 0, 1), Point3d(4, 2, 1), Point3d(0, 2, 1)};
    // Each true corner must be matched by some returned corner, whatever the order.
    for (const Point3d& e : expected) {
        double nearest = 1e9;
        for (const Point3d& c : corners)
            nearest = std::min(nearest, c.Distance(e));
        EXPECT_LT(nearest, 1e-5);
    }
    // In order around the rectangle: the sides alternate long and short.
    EXPECT_NEAR(corners[0].Distance(corners[1]), 4.0, 1e-5);
    EXPECT_NEAR(corners[1].Distance(corners[2]), 2.0, 1e-5);
    EXPECT_NEAR(corners[2].Distance(corners[3]), 4.0, 1e-5);
    EXPECT_NEAR(corners[3].Distance(corners[0]), 2.0, 1e-5);
}

TEST(FittingTest, IsPlanar)
{
    // Fewer than three points count as planar even with zero tolerance, and three points always
    // lie in one plane.
    EXPECT_EQ(IsPlanar(Point3d::Array(), 0.0), 1);
    EXPECT_EQ(IsPlanar({Point3d(0, 0, 0), Point3d(1, 5, 9)}, 0.0), 1);
    EXPECT_EQ(IsPlanar({Point3d(0, 0, 0), Point3d(1, 5, 9), Point3d(-3, 2, 7)}, 0.001), 1);

    const double h = std::sqrt(2.0 / 3.0);
    // A regular tetrahedron with unit edges; the apex stands sqrt(2/3), about 0.82, above the
    // base.
    const Point3d::Array tetrahedron = {Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0.5, std::sqrt(0.75), 0),
                                        Point3d(0.5, std::sqrt(0.75) / 3.0, h)};
    EXPECT_EQ(IsPlanar(tetrahedron, 0.1), 0);

    // A ring puckered by +-0.05 is planar within 0.1 but not within 0.01.
    Point3d::Array ring;
    for (int k = 0; k < 6; ++k)
        ring.emplace_back(std::cos(k * M_PI / 3), std::sin(k * M_PI / 3), k % 2 ? 0.05 : -0.05);
    EXPECT_EQ(IsPlanar(ring, 0.1), 1);
    EXPECT_EQ(IsPlanar(ring, 0.01), 0);
}

// ---- Least-squares superposition ----

TEST(FittingTest, RmsBestFitSimpleCases)
{
    // RMSBestFit finds the transform that takes the first array onto the second and applies it in
    // place to the third.
    const Point3d::Array moving = {Point3d(0, 0, 0), Point3d(1, 0, 0), Point3d(0, 2, 0), Point3d(0, 0, 3)};

    Point3d::Array points = moving;
    // Fitting a set onto itself must leave it where it is.
    RMSBestFit(moving, moving, points);
    EXPECT_LT(MaxDeviation(points, moving), 1e-6);

    Point3d::Array shifted;
    for (const Point3d& p : moving)
        shifted.push_back(p + Point3d(1, 2, 3));
    // The target is moving shifted by (1, 2, 3), so (5, 5, 5) must land on (6, 7, 8).
    points = {Point3d(5, 5, 5)};
    RMSBestFit(moving, shifted, points);
    EXPECT_LT(points[0].Distance(Point3d(6, 7, 8)), 1e-5);

    // One point: a pure translation of every point of the third array.
    points = {Point3d(0, 0, 0), Point3d(1, 1, 1)};
    // Only the target's first point pairs with (1, 0, 0), giving the shift (2, 3, 3): (0, 0, 0)
    // goes to (2, 3, 3) and (1, 1, 1) to (3, 4, 4), exactly.
    RMSBestFit({Point3d(1, 0, 0)}, {Point3d(3, 3, 3), Point3d(9, 9, 9)}, points);
    EXPECT_EQ(points[0], Point3d(2, 3, 3));
    EXPECT_EQ(points[1], Point3d(3, 4, 4));

    // Nothing to fit, or a target too short to pair with: nothing moves.
    points = moving;
    // An empty moving set, then a two-point target for four moving points; both calls must leave
    // points untouched, which is checked exactly.
    RMSBestFit(Point3d::Array(), shifted, points);
    RMSBestFit(moving, Point3d::Array(shifted.begin(), shifted.begin() + 2), points);
    EXPECT_EQ(MaxDeviation(points, moving), 0.0);
}

TEST(FittingTest, RmsBestFitSuperposesRotatedAndTranslatedCopies)
{
    for (uint32_t seed = 1; seed <= 30; ++seed) {
        SCOPED_TRACE(seed);
        RandomInteger gen(seed);
        // Point counts run from 4 to 12 as seed % 9 varies.
        const Point3d::Array moving = RandomPoints(gen, 4 + seed % 9, 5.0, 3.0, 2.0);
        const Point3d::Array target = Moved(moving, RandomRotation(gen), Point3d(seed, -2.0, 0.5 * seed));
        Point3d::Array points = moving;
        RMSBestFit(moving, target, points);
        EXPECT_LT(MaxDeviation(points, target), 1e-4);
    }
}

TEST(FittingTest, RmsBestFitUndoesHalfTurns)
{
    // Symmetric about the coordinate axes, so a half turn about one of them
    // leaves every plane's cross term zero.
    const Point3d::Array box = {Point3d(3, 0, 0), Point3d(-3, 0, 0), Point3d(0, 2, 0),
                                Point3d(0, -2, 0), Point3d(0, 0, 1), Point3d(0, 0, -1)};
    RandomInteger gen(77);
    const Point3d::Array general = RandomPoints(gen, 10, 4.0, 2.0, 1.0);
    // Half turns about z and about x on the symmetric box, then a half turn about (1, 2, 3) and
    // one close to a half turn about y on a general cloud.
    const struct {
        const Point3d::Array* moving;
        Rotation r;
    } cases[] = {
        {&box, FromQuaternion(0, 0, 0, 1)},
        {&box, FromQuaternion(0, 1, 0, 0)},
        {&general, FromQuaternion(0, 1, 2, 3)},
        {&general, FromQuaternion(0.01, 0, 1, 0)},
    };
    for (const auto& c : cases) {
        const Point3d::Array target = Moved(*c.moving, c.r, Point3d(1, 2, 3));
        Point3d::Array points = *c.moving;
        RMSBestFit(*c.moving, target, points);
        EXPECT_LT(MaxDeviation(points, target), 1e-4);
    }
}

TEST(FittingTest, RmsBestFitAgreesWithQuaternionSolutionOnNoisyData)
{
    for (uint32_t seed = 100; seed < 110; ++seed) {
        SCOPED_TRACE(seed);
        RandomInteger gen(seed);
        const Point3d::Array moving = RandomPoints(gen, 15, 6.0, 4.0, 3.0);
        Point3d::Array target = Moved(moving, RandomRotation(gen), Point3d(-4, 1, 7));
        // Noise at scale 0.3 per axis means no exact fit exists, so the result is checked against
        // HornFit's least-squares answer rather than against the target.
        const Point3d::Array noise = RandomPoints(gen, target.size(), 0.3, 0.3, 0.3);
        for (size_t k = 0; k < target.size(); ++k)
            target[k] += noise[k];

        Point3d::Array points = moving;
        RMSBestFit(moving, target, points);
        EXPECT_LT(MaxDeviation(points, HornFit(moving, target)), 1e-3);
    }
}
