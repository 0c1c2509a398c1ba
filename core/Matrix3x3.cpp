/*
 * Implements a 3x3 double matrix kept as nine row-major entries, with arithmetic and builders for
 * rotations, scales and reflections. Points are row vectors, so p * m applies m and a * b applies
 * a first. The rotation builders take their sine and cosine from one function-static cached angle.
 * A Givens-rotation singular value decomposition feeds the principal-axis analysis behind the
 * line, plane and planarity fits. A separate plane-by-plane rotation search superposes one point
 * set on another, and archive and stream operators carry the nine entries in index order.
 */
#include "core/Matrix3x3.h"

#include "core/GaussJordan.h"
#include "core/Matrix4x4.h"
#include "platform/CArchive.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>
#include <utility>

namespace Orlun_MolecularDataModel {

namespace {

// pi / 180 and 180 / pi.
constexpr double kDegToRad = 0.017453292519943295;
constexpr double kRadToDeg = 57.29577951308232;

// Plenty for a 3x3 bidiagonal, which converges in a handful of steps; the cap
// only guards against input on which the steps never settle.
constexpr int kMaxSvdSteps = 1000;

// Superposition: a plane is turned while its residual angle exceeds about
// this many radians.
constexpr double kFitTolerance = 1e-9;
constexpr int kMaxFitSteps = 100000;

// Used by operator(), which clamps out-of-range indices rather than rejecting them: (5, -1)
// reaches entry (2, 0). Set(i, j, value) instead ignores such indices.
int Clamp3(int i)
{
    return std::clamp(i, 0, 2);
}

// One-entry cache of the last angle, shared by every rotation builder of both
// matrix classes (Matrix4x4 builds its rotations through these).
void SinCos(double degrees, double& sine, double& cosine)
{
    // The seed is a consistent entry for 180 degrees, so a first call with exactly 180 returns
    // sine 0 and cosine -1 without computing them. After that, sin and cos run only when the angle
    // changes.
    static double lastDegrees = 180.0;
    static double lastSine = 0.0;
    static double lastCosine = -1.0;
    if (degrees != lastDegrees) {
        lastDegrees = degrees;
        lastSine = std::sin(degrees * kDegToRad);
        lastCosine = std::cos(degrees * kDegToRad);
    }
    sine = lastSine;
    cosine = lastCosine;
}

} // namespace

Matrix3x3::Matrix3x3() : m_m{}
{
}

Matrix3x3::Matrix3x3(Initialization init)
{
    if (init == IdentityMatrix)
        SetIdentity();
    else if (init == NullMatrix)
        SetNull();
}

Matrix3x3::Matrix3x3(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
                     double m21, double m22)
    : m_m{m00, m01, m02, m10, m11, m12, m20, m21, m22}
{
}

Matrix3x3::Matrix3x3(const double* values)
{
    Set(values);
}

Matrix3x3::Matrix3x3(Axis axis, double degrees)
{
    SetRotation(axis, degrees);
}

Matrix3x3::Matrix3x3(const Point3d& direction, double degrees)
{
    SetRotation(direction, degrees);
}

Matrix3x3::Matrix3x3(const Point3d& from, const Point3d& to)
{
    SetRotation(from, to);
}

double& Matrix3x3::operator()(int i, int j)
{
    return m_m[3 * Clamp3(i) + Clamp3(j)];
}

const double& Matrix3x3::operator()(int i, int j) const
{
    return m_m[3 * Clamp3(i) + Clamp3(j)];
}

void Matrix3x3::Set(int i, int j, double value)
{
    if (i >= 0 && i < 3 && j >= 0 && j < 3)
        m_m[3 * i + j] = value;
}

void Matrix3x3::Get(double* values) const
{
    std::copy(m_m, m_m + 9, values);
}

void Matrix3x3::Set(const double* values)
{
    std::copy(values, values + 9, m_m);
}

void Matrix3x3::Set(double m00, double m01, double m02, double m10, double m11, double m12, double m20,
                    double m21, double m22)
{
    *this = Matrix3x3(m00, m01, m02, m10, m11, m12, m20, m21, m22);
}

Matrix3x3& Matrix3x3::operator=(const Matrix4x4& m)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m_m[3 * i + j] = m.Get(i, j);
    return *this;
}

Matrix3x3& Matrix3x3::operator+=(const Matrix3x3& b)
{
    for (int k = 0; k < 9; ++k)
        m_m[k] += b.m_m[k];
    return *this;
}

Matrix3x3& Matrix3x3::operator-=(const Matrix3x3& b)
{
    for (int k = 0; k < 9; ++k)
        m_m[k] -= b.m_m[k];
    return *this;
}

// r starts at zero and this matrix is overwritten only at the end, so the operand entries stay
// intact during the sum, even when b is this matrix.
Matrix3x3& Matrix3x3::operator*=(const Matrix3x3& b)
{
    Matrix3x3 r;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            for (int k = 0; k < 3; ++k)
                r.m_m[3 * i + j] += m_m[3 * i + k] * b.m_m[3 * k + j];
    return *this = r;
}

Matrix3x3& Matrix3x3::operator*=(double factor)
{
    for (double& v : m_m)
        v *= factor;
    return *this;
}

Matrix3x3& Matrix3x3::operator/=(double divisor)
{
    // A zero divisor leaves the matrix unchanged.
    if (divisor != 0.0)
        for (double& v : m_m)
            v /= divisor;
    return *this;
}

void Matrix3x3::Transpose()
{
    // Row-major indices 1/3, 2/6 and 5/7 are the pairs (0,1)/(1,0), (0,2)/(2,0) and (1,2)/(2,1);
    // the diagonal 0, 4, 8 stays.
    std::swap(m_m[1], m_m[3]);
    std::swap(m_m[2], m_m[6]);
    std::swap(m_m[5], m_m[7]);
}

bool Matrix3x3::Invert()
{
    return GaussJordan::Invert<3>(m_m);
}

void Matrix3x3::SetIdentity()
{
    SetScale(1.0);
}

void Matrix3x3::SetNull()
{
    std::fill(m_m, m_m + 9, 0.0);
}

void Matrix3x3::SetScale(double s)
{
    SetScale(s, s, s);
}

void Matrix3x3::SetScale(double sx, double sy, double sz)
{
    Set(sx, 0.0, 0.0, 0.0, sy, 0.0, 0.0, 0.0, sz);
}

void Matrix3x3::SetScale(const Point3d& s)
{
    SetScale(s.GetX(), s.GetY(), s.GetZ());
}

void Matrix3x3::SetReflection(Axis axis)
{
    SetIdentity();
    // Index 4 * axis is entry (axis, axis) of the row-major array; an axis outside X..Z leaves the
    // identity.
    if (axis >= X && axis <= Z)
        m_m[4 * axis] = -1.0;
}

void Matrix3x3::SetRotation(Axis axis, double degrees)
{
    SetIdentity();
    if (axis < X || axis > Z)
        return;
    double s, c;
    SinCos(degrees, s, c);
    // The two axes of the plane of rotation, in order; for Y this gives the
    // sign that turns opposite to the right-handed rotation about (0, 1, 0).
    const int a = axis == X ? 1 : 0;
    const int b = axis == Z ? 1 : 2;
    // With row vectors, Z and 90 degrees give rows (c, s, 0) and (-s, c, 0), so (1, 0, 0) maps to
    // about (0, 1, 0).
    m_m[3 * a + a] = c;
    m_m[3 * a + b] = s;
    m_m[3 * b + a] = -s;
    m_m[3 * b + b] = c;
}

void Matrix3x3::SetRotation(const Point3d& direction, double degrees)
{
    const Point3d u = Normalize(direction);
    const double x = u.GetX(), y = u.GetY(), z = u.GetZ();
    double s, c;
    SinCos(degrees, s, c);
    // A rotation about a unit axis, transposed for row vectors. For direction (0, 0, 1) it reduces
    // to the Z rotation, with rows (c, s, 0), (-s, c, 0), (0, 0, 1).
    const double t = 1.0 - c;
    Set(x * x + (1.0 - x * x) * c, x * y * t + z * s, x * z * t - y * s,
        x * y * t - z * s, y * y + (1.0 - y * y) * c, y * z * t + x * s,
        x * z * t + y * s, y * z * t - x * s, z * z + (1.0 - z * z) * c);
}

void Matrix3x3::SetRotation(const Point3d& from, const Point3d& to)
{
    // l is zero when either vector has zero length; then, as for equal vectors, the identity
    // stays.
    const double l = from.Length() * to.Length();
    SetIdentity();
    if (l == 0.0 || from == to)
        return;
    // Cross() replaces an exactly zero product by a normal, so test the raw one.
    const double fx = from.GetX(), fy = from.GetY(), fz = from.GetZ();
    const double tx = to.GetX(), ty = to.GetY(), tz = to.GetZ();
    const bool parallel = fy * tz - fz * ty == 0.0 && fz * tx - fx * tz == 0.0 && fx * ty - fy * tx == 0.0;
    const double dot = from.Dot(to);
    // Vectors pointing the same way, such as (1, 0, 0) and (2, 0, 0), need no turn. Opposite ones
    // get a half turn about a normal of from, since their cross product gives no axis.
    if (parallel) {
        if (dot > 0.0)
            return;
        SetRotation(from.Normal(), 180.0);
        return;
    }
    const Point3d axis = from.Cross(to);
    // atan2 of the scaled sine and cosine gives the angle between the vectors, 0..180 degrees. For
    // (1, 0, 0) to (0, 1, 0) the axis is (0, 0, 1) and the angle is 90, which carries from onto
    // the direction of to.
    SetRotation(axis, std::atan2(axis.Length() / l, dot / l) * kRadToDeg);
}

void Matrix3x3::SetRotation(const Point3d& direction)
{
    // Builds a right-handed orthonormal frame whose third row is the unit direction, so (0, 0, 1)
    // as a row vector maps to d. Row a comes from crossing d with a fixed helper vector, and b = a
    // x d completes the frame.
    const Point3d d = Normalize(direction);
    const Point3d h(0.123456f, 0.789123f, 0.601701f);
    const Point3d a = Normalize(CrossProduct(d, h));
    const Point3d b = CrossProduct(a, d);
    Set(b.GetX(), b.GetY(), b.GetZ(), a.GetX(), a.GetY(), a.GetZ(), d.GetX(), d.GetY(), d.GetZ());
}

Point3d Matrix3x3::Rotate(const Point3d& p) const
{
    return p * *this;
}

void Matrix3x3::Rotate(Point3d& p) const
{
    p = p * *this;
}

Point3d Matrix3x3::Transform(const Point3d& p) const
{
    return p * *this;
}

void Matrix3x3::Transform(Point3d& p) const
{
    p = p * *this;
}

void Matrix3x3::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        ar >> *this;
    else
        ar << *this;
}

void Matrix3x3::Print(std::ostream& os) const
{
    // The fixed format stays set on the stream after this call; the width covers one value only,
    // so it is set before each entry.
    os.setf(std::ios::fixed, std::ios::floatfield);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            os.width(10);
            os << m_m[3 * i + j];
        }
        os << std::endl;
    }
}

// ---- Singular value decomposition (Golub-Kahan with Givens rotations) ----

void Matrix3x3::ComGiv(double a, double b, double& c, double& s)
{
    // Finds c and s with c * c + s * s = 1 and -s * a + c * b = 0, so the rotation folds b into a.
    // Dividing the smaller value by the larger avoids squaring large values. For a = 3, b = 4: r =
    // 0.75, s = 0.8, c = 0.6, and the pair becomes (5, 0).
    if (b == 0.0) {
        c = 1.0;
        s = 0.0;
    } else if (std::fabs(b) <= std::fabs(a)) {
        const double r = b / a;
        c = 1.0 / std::sqrt(1.0 + r * r);
        s = c * r;
    } else {
        const double r = a / b;
        s = 1.0 / std::sqrt(1.0 + r * r);
        c = s * r;
    }
}

void Matrix3x3::PreGiv(Matrix3x3& b, Matrix3x3& u, int i, int k, double c, double s)
{
    // b = G b and u = u G^T keep u b unchanged.
    for (int j = 0; j < 3; ++j) {
        const double bi = b.m_m[3 * i + j], bk = b.m_m[3 * k + j];
        b.m_m[3 * i + j] = c * bi + s * bk;
        b.m_m[3 * k + j] = -s * bi + c * bk;
        const double ui = u.m_m[3 * j + i], uk = u.m_m[3 * j + k];
        u.m_m[3 * j + i] = c * ui + s * uk;
        u.m_m[3 * j + k] = -s * ui + c * uk;
    }
}

// Rotates columns i and k from the right. This factor is not accumulated, so SVD returns only u
// and the singular values.
void Matrix3x3::PosGiv(Matrix3x3& b, int i, int k, double c, double s)
{
    for (int r = 0; r < 3; ++r) {
        const double bi = b.m_m[3 * r + i], bk = b.m_m[3 * r + k];
        b.m_m[3 * r + i] = c * bi + s * bk;
        b.m_m[3 * r + k] = -s * bi + c * bk;
    }
}

void Matrix3x3::SVDiag(Matrix3x3& b, Matrix3x3& u)
{
    for (int step = 0; step < kMaxSvdSteps; ++step) {
        double sum = 0.0;
        for (double v : b.m_m)
            sum += std::fabs(v);
        // Superdiagonal entries below 1e-4 times the mean absolute entry are zeroed: for entries
        // summing to 9, tol is 1e-4. A zero matrix gives tol 0, and every zero entry still counts
        // as negligible.
        const double tol = 1e-4 * sum / 9.0;
        // Written as "not greater" so that a value that is not a number deflates.
        auto negligible = [tol](double v) { return !(std::fabs(v) > tol); };

        for (int i = 0; i < 2; ++i)
            if (negligible(b.Get(i, i + 1)))
                b.m_m[3 * i + i + 1] = 0.0;
        // The unreduced block p..q at the bottom.
        int q = 2;
        // q drops past zero superdiagonals from the bottom, and q 0 means b is diagonal. p then
        // climbs to the top of the coupled block that ends at q.
        while (q > 0 && b.Get(q - 1, q) == 0.0)
            --q;
        if (q == 0)
            return;
        int p = q - 1;
        while (p > 0 && b.Get(p - 1, p) != 0.0)
            --p;

        // A zero diagonal element: clear its row by rotations from the left,
        // which splits the block.
        bool split = false;
        for (int i = p; i < q && !split; ++i) {
            if (!negligible(b.Get(i, i)))
                continue;
            // Each left rotation with row j zeroes (i, j) and moves its value into row j. The
            // fill-in at (i, j + 1) is cleared by the next rotation, and the explicit zero lets
            // the next step see the split.
            b.m_m[4 * i] = 0.0;
            for (int j = i + 1; j <= q; ++j) {
                double c, s;
                ComGiv(b.Get(j, j), b.Get(i, j), c, s);
                PreGiv(b, u, j, i, c, s);
                b.m_m[3 * i + j] = 0.0;
            }
            split = true;
        }
        if (split)
            continue;

        // Wilkinson shift from the trailing 2x2 block of b^T b.
        const double dm = b.Get(q - 1, q - 1), dn = b.Get(q, q), em = b.Get(q - 1, q);
        // el is zero when the block is only the two trailing rows.
        const double el = q - 2 >= p ? b.Get(q - 2, q - 1) : 0.0;
        const double t11 = dm * dm + el * el, t12 = dm * em, t22 = dn * dn + em * em;
        double mu = t22;
        if (t12 != 0.0) {
            const double delta = 0.5 * (t11 - t22);
            const double root = std::sqrt(delta * delta + t12 * t12);
            // mu is the eigenvalue of that 2x2 nearer to t22. The sign choice adds like-signed
            // terms, so the denominator does not cancel. With t12 = 0 the 2x2 is diagonal and t22
            // itself is taken.
            mu = t22 - t12 * t12 / (delta + (delta >= 0.0 ? root : -root));
        }

        // Chase the bulge down the block.
        double y = b.Get(p, p) * b.Get(p, p) - mu;
        // With y above, these are the first two entries of the first column of b^T b - mu I, and
        // they fix the first right rotation.
        double z = b.Get(p, p) * b.Get(p, p + 1);
        for (int k = p; k < q; ++k) {
            double c, s;
            ComGiv(y, z, c, s);
            // The right rotation on columns k, k + 1 creates a bulge at (k + 1, k). The left
            // rotation removes it and pushes a new one to (k, k + 2) for the next k. The explicit
            // zeros drop rounding left in cleared places.
            PosGiv(b, k, k + 1, c, s);
            if (k > p)
                b.m_m[3 * (k - 1) + k + 1] = 0.0;
            ComGiv(b.Get(k, k), b.Get(k + 1, k), c, s);
            PreGiv(b, u, k, k + 1, c, s);
            b.m_m[3 * (k + 1) + k] = 0.0;
            if (k + 1 < q) {
                y = b.Get(k, k + 1);
                z = b.Get(k, k + 2);
            }
        }
    }
}

void Matrix3x3::SVD(const Matrix3x3& m, Matrix3x3& u, double s[3])
{
    Matrix3x3 b = m;
    // u gathers every left rotation applied to b.
    u.SetIdentity();
    // Bidiagonalise: clear column 0 below the diagonal, then (0, 2), then (2, 1).
    double c, sn;
    ComGiv(b.Get(1, 0), b.Get(2, 0), c, sn);
    PreGiv(b, u, 1, 2, c, sn);
    b.m_m[6] = 0.0;
    ComGiv(b.Get(0, 0), b.Get(1, 0), c, sn);
    PreGiv(b, u, 0, 1, c, sn);
    b.m_m[3] = 0.0;
    // Right rotations touch only columns 1 and 2, so the zeros in column 0 survive. The last left
    // rotation touches only rows 1 and 2, so (0, 2) stays zero.
    ComGiv(b.Get(0, 1), b.Get(0, 2), c, sn);
    PosGiv(b, 1, 2, c, sn);
    b.m_m[2] = 0.0;
    ComGiv(b.Get(1, 1), b.Get(2, 1), c, sn);
    PreGiv(b, u, 1, 2, c, sn);
    b.m_m[7] = 0.0;

    SVDiag(b, u);

    // Absolute values are taken, since a negative diagonal sign can be moved into the right
    // factor, which is not kept.
    for (int i = 0; i < 3; ++i)
        s[i] = std::fabs(b.Get(i, i));
    // Descending order; exchanging two columns of u flips one of them so that
    // u keeps its orientation.
    for (int pass = 0; pass < 2; ++pass)
        for (int i = 0; i < 2; ++i)
            if (s[i] < s[i + 1]) {
                // Two passes sort three values: {1, 3, 2} becomes {3, 1, 2}, then {3, 2, 1}.
                std::swap(s[i], s[i + 1]);
                for (int r = 0; r < 3; ++r) {
                    const double ui = u.m_m[3 * r + i];
                    u.m_m[3 * r + i] = u.m_m[3 * r + i + 1];
                    u.m_m[3 * r + i + 1] = -ui;
                }
            }
}

// ---- Fits ----

void Matrix3x3::PCA(const Point3d::Array& points, Point3d& centre, Point3d& axis1, Point3d& axis2,
                    Point3d& axis3, double& pos1, double& neg1, double& pos2, double& neg2, double& pos3,
                    double& neg3)
{
    // Centroid of the points; an empty array leaves it at the origin.
    double mean[3] = {0.0, 0.0, 0.0};
    for (const Point3d& p : points)
        for (int k = 0; k < 3; ++k)
            mean[k] += p[k];
    if (!points.empty())
        for (double& v : mean)
            v /= static_cast<double>(points.size());
    centre = Point3d(mean[0], mean[1], mean[2]);

    // A sum, not a mean, of outer products of the deviations; scaling does not change the axes.
    // The SVD of this symmetric matrix gives its eigenvectors as the columns of u, largest spread
    // first.
    Matrix3x3 scatter;
    for (const Point3d& p : points) {
        const double d[3] = {p[0] - mean[0], p[1] - mean[1], p[2] - mean[2]};
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                scatter.m_m[3 * i + j] += d[i] * d[j];
    }

    Matrix3x3 u;
    double s[3];
    // An empty array or identical points give a zero scatter. SVD then returns the identity, so
    // the axes are x, y, z with zero extents.
    SVD(scatter, u, s);

    Point3d* axes[3] = {&axis1, &axis2, &axis3};
    double* pos[3] = {&pos1, &pos2, &pos3};
    double* neg[3] = {&neg1, &neg2, &neg3};
    for (int k = 0; k < 3; ++k) {
        // Column k of u is axis k. pos and neg are the largest distances of any point from the
        // centre along +axis and -axis, never below 0. Points (0,0,0) and (2,0,0) give centre
        // (1,0,0), axis1 along x, and pos1 = neg1 = 1.
        const double a[3] = {u.Get(0, k), u.Get(1, k), u.Get(2, k)};
        *axes[k] = Point3d(a[0], a[1], a[2]);
        *pos[k] = 0.0;
        *neg[k] = 0.0;
        for (const Point3d& p : points) {
            const double along = (p[0] - mean[0]) * a[0] + (p[1] - mean[1]) * a[1] + (p[2] - mean[2]) * a[2];
            *pos[k] = std::max(*pos[k], along);
            *neg[k] = std::max(*neg[k], -along);
        }
    }
}

void Matrix3x3::BestFittingLine(const Point3d::Array& points, Point3d& end1, Point3d& end2)
{
    Point3d centre, axis1, axis2, axis3;
    double pos1, neg1, pos2, neg2, pos3, neg3;
    PCA(points, centre, axis1, axis2, axis3, pos1, neg1, pos2, neg2, pos3, neg3);
    // The ends are the extreme projections on the main axis. For the two points above they are
    // (2,0,0) and (0,0,0), in an order set by the sign of the axis.
    end1 = centre + axis1 * pos1;
    end2 = centre - axis1 * neg1;
}

void Matrix3x3::BestFittingPlane(const Point3d::Array& points, Point3d corners[4])
{
    Point3d centre, axis1, axis2, axis3;
    double pos1, neg1, pos2, neg2, pos3, neg3;
    PCA(points, centre, axis1, axis2, axis3, pos1, neg1, pos2, neg2, pos3, neg3);
    // A rectangle in the plane of the first two axes, reaching the extreme projections on each,
    // with corners taken in turn around it.
    corners[0] = centre + axis1 * pos1 + axis2 * pos2;
    corners[1] = centre - axis1 * neg1 + axis2 * pos2;
    corners[2] = centre - axis1 * neg1 - axis2 * neg2;
    corners[3] = centre + axis1 * pos1 - axis2 * neg2;
}

int IsPlanar(const Point3d::Array& points, double tolerance)
{
    // Two points or fewer always count as planar; otherwise the positive extent along the axis of
    // least spread is compared with tolerance.
    if (points.size() <= 2)
        return 1;
    Point3d centre, axis1, axis2, axis3;
    double pos1, neg1, pos2, neg2, pos3, neg3;
    Matrix3x3::PCA(points, centre, axis1, axis2, axis3, pos1, neg1, pos2, neg2, pos3, neg3);
    return pos3 <= tolerance ? 1 : 0;
}

void RMSBestFit(const Point3d::Array& moving, const Point3d::Array& target, Point3d::Array& points)
{
    const size_t n = moving.size();
    // moving and the first n target points are paired by index, and points, which may be another
    // array, receives the fitted transform. An empty moving set or a short target changes nothing.
    if (n < 1 || target.size() < n)
        return;
    if (n == 1) {
        const Point3d shift = target[0] - moving[0];
        for (Point3d& p : points)
            p += shift;
        return;
    }

    double sumM[3] = {0.0, 0.0, 0.0}, sumT[3] = {0.0, 0.0, 0.0};
    for (size_t k = 0; k < n; ++k)
        for (int i = 0; i < 3; ++i) {
            sumM[i] += moving[k][i];
            sumT[i] += target[k][i];
        }
    const Point3d cM(sumM[0] / n, sumM[1] / n, sumM[2] / n);
    const Point3d cT(sumT[0] / n, sumT[1] / n, sumT[2] / n);

    // r sums the outer products of paired deviations, with moving on the rows and target on the
    // columns.
    double r[3][3] = {};
    for (size_t k = 0; k < n; ++k) {
        const Point3d dm = moving[k] - cM, dt = target[k] - cT;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j)
                r[i][j] += dm[i] * dt[j];
    }

    // Maximise the trace of U R by rotations in the coordinate planes (2, 1),
    // (0, 2), (1, 0) in turn, until a whole pass rotates nothing. Each step
    // only optimises its own plane, so sets that are nearly flat or nearly a
    // line converge slowly: the tolerance is tight enough for an exact copy to
    // land within rounding of its target and the step limit is far beyond
    // what ordinary sets need.
    double u[3][3] = {{1.0, 0.0, 0.0}, {0.0, 1.0, 0.0}, {0.0, 0.0, 1.0}};
    bool rotatedInPass = false;
    for (int step = 0; step < kMaxFitSteps; ++step) {
        // a = 0, 1, 2 picks the planes (k, e) = (2, 1), (0, 2), (1, 0). Each a = 0 starts a pass,
        // and the exit test there applies only from step 6. So at least two full passes run, and
        // then a pass that turned nothing ends the loop.
        const int a = step % 3;
        if (a == 0) {
            if (step >= 6 && !rotatedInPass)
                break;
            rotatedInPass = false;
        }
        const int e = (a + 1) % 3;
        const int k = 3 - a - e;
        // Turning by the angle with cosine gamma / g and sine sigma / g raises r[k][k] + r[e][e]
        // from gamma to g. For example, gamma 3 and sigma 4 give g 5, and gamma -1 with sigma 0
        // gives a half turn that takes -1 to 1.
        const double sigma = r[k][e] - r[e][k];
        const double gamma = r[k][k] + r[e][e];
        const double g = std::sqrt(sigma * sigma + gamma * gamma);
        // A negative gamma means the plane sits near its worst turn: it must
        // be turned even when sigma is small (a half turn has sigma 0).
        if (g == 0.0 || (std::fabs(sigma) <= kFitTolerance * std::fabs(gamma) && gamma >= 0.0))
            continue;
        // The same turn is applied to the rows of r and u, so u accumulates every turn and r stays
        // equal to u times the starting correlation.
        for (double(*m)[3] : {r, u})
            for (int j = 0; j < 3; ++j) {
                const double mk = m[k][j], me = m[e][j];
                m[k][j] = (gamma * mk - sigma * me) / g;
                m[e][j] = (sigma * mk + gamma * me) / g;
            }
        rotatedInPass = true;
    }

    // t = cT - U cM carries the moving centroid onto the target one; here u acts on column
    // vectors, unlike the row-vector products of the class.
    double t[3];
    for (int j = 0; j < 3; ++j)
        t[j] = cT[j] - (u[j][0] * cM[0] + u[j][1] * cM[1] + u[j][2] * cM[2]);
    for (Point3d& p : points) {
        const double x = p[0], y = p[1], z = p[2];
        p = Point3d(u[0][0] * x + u[0][1] * y + u[0][2] * z + t[0], u[1][0] * x + u[1][1] * y + u[1][2] * z + t[1],
                    u[2][0] * x + u[2][1] * y + u[2][2] * z + t[2]);
    }
}

// ---- Free operators ----

Matrix3x3 operator+(const Matrix3x3& a, const Matrix3x3& b)
{
    Matrix3x3 r = a;
    return r += b;
}

Matrix3x3 operator-(const Matrix3x3& a, const Matrix3x3& b)
{
    Matrix3x3 r = a;
    return r -= b;
}

Matrix3x3 operator*(const Matrix3x3& a, const Matrix3x3& b)
{
    Matrix3x3 r = a;
    // p * (a * b) equals (p * a) * b, so a acts first.
    return r *= b;
}

Matrix3x3 operator*(const Matrix3x3& m, double factor)
{
    Matrix3x3 r = m;
    return r *= factor;
}

Matrix3x3 operator*(double factor, const Matrix3x3& m)
{
    return m * factor;
}

Matrix3x3 operator/(const Matrix3x3& m, double divisor)
{
    // A zero divisor returns an unchanged copy, through operator/=.
    Matrix3x3 r = m;
    return r /= divisor;
}

Point3d operator*(const Point3d& p, const Matrix3x3& m)
{
    const double x = p.GetX(), y = p.GetY(), z = p.GetZ();
    // Row vector times matrix: component j is x * m(0, j) + y * m(1, j) + z * m(2, j).
    return Point3d(x * m.Get(0, 0) + y * m.Get(1, 0) + z * m.Get(2, 0),
                   x * m.Get(0, 1) + y * m.Get(1, 1) + z * m.Get(2, 1),
                   x * m.Get(0, 2) + y * m.Get(1, 2) + z * m.Get(2, 2));
}

CArchive& operator<<(CArchive& ar, const Matrix3x3& m)
{
    // Nine doubles in m[k] order; operator>> reads them back in the same order.
    for (int k = 0; k < 9; ++k)
        ar << m[k];
    return ar;
}

CArchive& operator>>(CArchive& ar, Matrix3x3& m)
{
    // Read fully before storing, so a short archive leaves the matrix as it was.
    double values[9];
    for (double& v : values)
        ar >> v;
    m.Set(values);
    return ar;
}

std::ostream& operator<<(std::ostream& os, const Matrix3x3& m)
{
    // The stream width resets after each output, so the width in force on entry is reapplied to
    // every entry. With no width set, entries are separated by spaces, including one after the
    // last.
    const std::streamsize width = os.width();
    for (int k = 0; k < 9; ++k) {
        if (width != 0) {
            os.width(width);
            os << m[k];
        } else {
            os << m[k] << ' ';
        }
    }
    return os;
}

std::istream& operator>>(std::istream& is, Matrix3x3& m)
{
    // A failed extraction returns before Set, so the matrix keeps its values and the stream's fail
    // state reports the failure.
    double values[9] = {};
    for (double& v : values)
        if (!(is >> v))
            return is;
    m.Set(values);
    return is;
}

} // namespace Orlun_MolecularDataModel
