/*
 * Builds smooth polylines through guide points in two ways. GetCubicSpline fills a 4 x 4 basis for
 * the spline type, together with the sampled parameters in m_alpha. This rebuild happens only on
 * the first call after a setter raises m_recalcMatrix. It then slides a four-point window along
 * the input and evaluates each coordinate through Matrix. GetHermiteSpline derives one tangent per
 * guide point and can smooth the guide points in place. It then hands each consecutive pair to
 * Hermite1to4, which writes into the presized output.
 */
#include "core/Spline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace Orlun_MolecularDataModel {

namespace {

// The Hermite polynomial with the linear term of the t0 coefficient given
// apart, so that a segment's end can take it as exactly 1.
Point3d Hermite(const Point3d& p0, const Point3d& p1, const Point3d& t0, const Point3d& t1, double t, double linear)
{
    const double t2 = t * t;
    const double t3 = t2 * t;
    return (2.0 * t3 - 3.0 * t2 + 1.0) * p0 + (-2.0 * t3 + 3.0 * t2) * p1 + (t3 - 2.0 * t2 + linear) * t0 +
           (t3 - t2) * t1;
}

} // namespace

Spline::Spline(SplineType type) : m_type(type), m_tension(type == CardinalSpline ? 0.5 : 1.0) {}

void Spline::SetTension(double tension)
{
    m_tension = tension;
    // The setters only raise the flag; the matrix and m_alpha are rebuilt on the next
    // GetCubicSpline call.
    m_recalcMatrix = true;
}

void Spline::SetBias(double bias)
{
    m_bias = bias;
    m_recalcMatrix = true;
}

void Spline::SetGranularity(int granularity)
{
    m_granularity = granularity;
    m_recalcMatrix = true;
}

void Spline::GetBetaMatrix()
{
    // Bias as beta1, tension as beta2.
    const double b = m_bias;
    const double t = m_tension;
    const double b2 = b * b;
    const double b3 = b2 * b;
    // Every entry is divided by delta; with bias 0 and tension 1, delta is 0 + 0 + 0 + 1 + 2 = 3.
    const double delta = 2.0 * b3 + 4.0 * b2 + 4.0 * b + t + 2.0;
    const double rows[4][4] = {
        {-2.0 * b3, 2.0 * (t + b3 + b2 + b), -2.0 * (t + b2 + b + 1.0), 2.0},
        {6.0 * b3, -3.0 * (t + 2.0 * b3 + 2.0 * b2), 3.0 * (t + 2.0 * b2), 0.0},
        {-6.0 * b3, 6.0 * (b3 - b), 6.0 * b, 0.0},
        {2.0 * b3, t + 4.0 * (b2 + b), 2.0, 0.0},
    };
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m_matrix[r][c] = rows[r][c] / delta;
}

void Spline::GetCardinalMatrix()
{
    const double t = m_tension;
    const double rows[4][4] = {
        {-t, 2.0 - t, t - 2.0, t},
        {2.0 * t, t - 3.0, 3.0 - 2.0 * t, -t},
        {-t, 0.0, t, 0.0},
        {0.0, 1.0, 0.0, 0.0},
    };
    // The last row (0, 1, 0, 0) puts t = 0 on the second point, and the column sums (0, 0, 1, 0)
    // put t = 1 on the third, so each window's curve runs from q1 to q2.
    std::copy(&rows[0][0], &rows[0][0] + 16, &m_matrix[0][0]);
}

void Spline::GetBsplineMatrix()
{
    const double t = m_tension;
    // With the default tension 1, b is 1/6 and the rows form the uniform cubic B-spline basis; for
    // example, the last row becomes (1/6, 4/6, 1/6, 0).
    const double b = t / 6.0;
    const double rows[4][4] = {
        {-b, (12.0 - 9.0 * t) / 6.0, (9.0 * t - 12.0) / 6.0, b},
        {3.0 * b, (12.0 * t - 18.0) / 6.0, (18.0 - 15.0 * t) / 6.0, 0.0},
        {-3.0 * b, 0.0, 3.0 * b, 0.0},
        {b, (6.0 - 2.0 * t) / 6.0, b, 0.0},
    };
    std::copy(&rows[0][0], &rows[0][0] + 16, &m_matrix[0][0]);
}

double Spline::Matrix(double a, double b, double c, double d, double t) const
{
    const double powers[4] = {t * t * t, t * t, t, 1.0};
    double sum = 0.0;
    for (int r = 0; r < 4; ++r)
        sum += powers[r] * (m_matrix[r][0] * a + m_matrix[r][1] * b + m_matrix[r][2] * c + m_matrix[r][3] * d);
    return sum;
}

int Spline::GetCubicSpline(const Point3d::Array& in, Point3d::Array& out)
{
    const size_t n = in.size();
    // A negative granularity counts as 0, which produces no points.
    const size_t g = static_cast<size_t>(std::max(m_granularity, 0));
    switch (m_type) {
    case BetaSpline:
    case CardinalSpline:
    case BSpline:
        break;
    default:
        // Points for an unknown type are default points; for example, 5 guide points at
        // granularity 6 give (5 + 2) x 6 = 42 of them.
        out.assign((n + 2) * g, Point3d());
        return 1;
    }
    if (m_recalcMatrix) {
        if (m_type == BetaSpline)
            GetBetaMatrix();
        else if (m_type == CardinalSpline)
            GetCardinalMatrix();
        else
            GetBsplineMatrix();
        // m_alpha holds i / g for i from 0 to g - 1, so t = 1 is never sampled; with g = 4 the
        // values are 0, 0.25, 0.5 and 0.75.
        m_alpha.resize(g);
        for (size_t i = 0; i < g; ++i)
            m_alpha[i] = static_cast<double>(i) / static_cast<double>(g);
        m_recalcMatrix = false;
    }
    out.clear();
    // Fewer than four guide points leave out empty, and the function still returns 1.
    if (n < 4)
        return 1;
    // One window of four guide points per segment, each inside the row.
    out.reserve((n - 3) * g);
    // Six guide points give windows at k = 0, 1 and 2, so 3 x g points, matching the reserve.
    for (size_t k = 0; k + 3 < n; ++k) {
        const Point3d& q0 = in[k];
        const Point3d& q1 = in[k + 1];
        const Point3d& q2 = in[k + 2];
        const Point3d& q3 = in[k + 3];
        for (const double t : m_alpha) {
            out.emplace_back(Matrix(q0.GetX(), q1.GetX(), q2.GetX(), q3.GetX(), t),
                             Matrix(q0.GetY(), q1.GetY(), q2.GetY(), q3.GetY(), t),
                             Matrix(q0.GetZ(), q1.GetZ(), q2.GetZ(), q3.GetZ(), t));
        }
    }
    return 1;
}

Point3d Spline::HermiteSingle(const Point3d& p0, const Point3d& p1, const Point3d& t0, const Point3d& t1, double t)
{
    // Passing t itself as the linear term gives the plain Hermite polynomial.
    return Hermite(p0, p1, t0, t1, t, t);
}

void Spline::Hermite1to4(const Point3d& p0, const Point3d& p1, const Point3d& t0, const Point3d& t1,
                         Point3d::Array& out, int start, int n)
{
    for (int i = 0; i < n; ++i) {
        // t runs from 0 to exactly 1 in n - 1 steps, so n must be at least 2, which
        // GetHermiteSpline ensures.
        const double t = static_cast<double>(i) / (n - 1);
        // At t = 1 the t0 weight 1 - 2 + linear becomes exactly 0, and the p0 and t1 weights are
        // also 0, so the segment's last point is p1 itself.
        const double linear = std::fabs(t - 1.0) < 0.001 ? 1.0 : t;
        out[static_cast<size_t>(start + i)] = Hermite(p0, p1, t0, t1, t, linear);
    }
}

int Spline::GetHermiteSpline(Point3d::Array& guide, int count, Point3d::Array& out, const Point3d* before,
                             const Point3d* after, int smooth, int perSegment, double scale)
{
    // out is sized and reset before any early return, so its size is guide points x (perSegment +
    // 1) even when nothing is written.
    out.assign(guide.size() * static_cast<size_t>(std::max(perSegment + 1, 0)), Point3d());
    // Each segment needs its two ends, and every guide point read must exist.
    count = static_cast<int>(std::min<size_t>(static_cast<size_t>(std::max(count, 0)), guide.size()));
    if (count < 2 || perSegment < 2)
        return 0;

    // p aliases guide, so the smoothing below moves the caller's points.
    Point3d::Array& p = guide;
    const int m = count - 1;
    Point3d::Array d(static_cast<size_t>(count));
    Point3d::Array w(static_cast<size_t>(count));
    Point3d::Array t(static_cast<size_t>(count));
    for (int i = 1; i < m; ++i) {
        d[i] = p[i + 1] - p[i - 1];
        w[i] = (p[i] - p[i - 1]).Cross(p[i + 1] - p[i]);
    }
    // Without a before point, the start direction is the first chord minus 0.3 of the second
    // point's central difference; with one, it runs from before to the first guide point. The end
    // uses the mirrored rule.
    d[0] = before ? p[0] - *before : (p[1] - p[0]) - 0.3 * d[1];
    w[0] = w[1];
    d[m] = after ? *after - p[m] : (p[m] - p[m - 1]) - 0.3 * d[m - 1];
    w[m] = w[m - 1];
    // The direction turned by 11 degrees toward -W, W being perpendicular to it.
    const double floatScale = static_cast<float>(scale);
    for (int i = 0; i < count; ++i) {
        d[i].Normalize();
        w[i].Normalize();
        t[i] = (0.9816 * d[i] - 0.1908 * w[i]) * floatScale;
    }

    // When smoothing is on, the tilted tangents are replaced by central differences of the
    // smoothed points. An end tangent keeps its earlier value only when before or after was given,
    // and all tangents are then rescaled to length scale.
    if (smooth != 0) {
        Point3d::Array smoothed(static_cast<size_t>(count));
        // All new values of a pass are computed before any is written, so each pass reads only the
        // previous pass's points; the two end points never move.
        for (int pass = 0; pass < smooth; ++pass) {
            for (int i = 1; i < m; ++i)
                smoothed[i] = (p[i - 1] + 2.0 * p[i] + p[i + 1]) / 4.0;
            for (int i = 1; i < m; ++i)
                p[i] = smoothed[i];
        }
        for (int i = 1; i < m; ++i)
            t[i] = p[i + 1] - p[i - 1];
        if (!before)
            t[0] = p[1] - p[0];
        if (!after)
            t[m] = p[m] - p[m - 1];
        for (int i = 0; i < count; ++i)
            t[i].Normalize() *= scale;
    }

    int start = 0;
    for (int i = 0; i < m; ++i) {
        Hermite1to4(p[i], p[i + 1], t[i], t[i + 1], out, start, perSegment);
        // Adjacent segments overlap by one point, because the next segment's first point
        // overwrites this one's last. With count 3 and perSegment 5, the starts are 0 and 4, and 4
        // + 5 = 9 = 2 x 4 + 1 points are returned.
        start += i < m - 1 ? perSegment - 1 : perSegment;
    }
    return start;
}

} // namespace Orlun_MolecularDataModel
