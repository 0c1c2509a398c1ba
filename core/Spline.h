#pragma once
// Smooth polylines through a row of guide points, for ribbons and tubes:
// uniform cubic curves from a 4 x 4 basis matrix (beta-spline, cardinal spline
// or B-spline), and Hermite curves with tangents taken from the guide points.
// Each spline keeps its own basis, rebuilt when its parameters change.

#include "core/Point3d.h"

#include <vector>

namespace Orlun_MolecularDataModel {

class Spline {
public:
    enum SplineType { BetaSpline = 0, CardinalSpline = 1, BSpline = 2, NoSpline = 3 };

    // Granularity 6, bias 0, tension 1 (0.5 for a cardinal spline).
    explicit Spline(SplineType type);

    void SetTension(double tension);
    void SetBias(double bias);
    void SetGranularity(int granularity);
    int GetGranularity() const { return m_granularity; }

    // out receives granularity points per window of four consecutive guide
    // points (none for fewer than four guide points). A spline of no type gives
    // (guide points + 2) x granularity zero points. Returns 1.
    int GetCubicSpline(const Point3d::Array& in, Point3d::Array& out);

    // Writes a Hermite curve through the first count guide points, perSegment
    // points per segment with neighbouring segments sharing their joint, and
    // returns the number of points written: (count - 1) x (perSegment - 1) + 1,
    // or 0 when count or perSegment is below 2. out is sized to (guide points)
    // x (perSegment + 1). before and after, when given, fix the end tangents.
    // smooth passes of (1, 2, 1) / 4 averaging move the inner guide points
    // themselves. scale is the length of the tangents.
    int GetHermiteSpline(Point3d::Array& guide, int count, Point3d::Array& out, const Point3d* before,
                         const Point3d* after, int smooth, int perSegment, double scale);

    // The cubic Hermite polynomial at t: p0 at t = 0, p1 at t = 1.
    static Point3d HermiteSingle(const Point3d& p0, const Point3d& p1, const Point3d& t0, const Point3d& t1,
                                 double t);

protected:
    // [t^3, t^2, t, 1] M [a, b, c, d]^T for one coordinate.
    double Matrix(double a, double b, double c, double d, double t) const;
    void GetBetaMatrix();
    void GetCardinalMatrix();
    void GetBsplineMatrix();
    // Writes n points of the segment p0 .. p1 from out[start] on.
    static void Hermite1to4(const Point3d& p0, const Point3d& p1, const Point3d& t0, const Point3d& t1,
                            Point3d::Array& out, int start, int n);

private:
    SplineType m_type;
    int m_granularity = 6;
    double m_tension;
    double m_bias = 0.0;

    // The basis M (rows for t^3, t^2, t and 1) and the curve parameters of one
    // segment, valid while m_recalcMatrix is false.
    double m_matrix[4][4] = {};
    std::vector<double> m_alpha;
    bool m_recalcMatrix = true;
};

} // namespace Orlun_MolecularDataModel
