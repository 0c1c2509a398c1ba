/*
 * Builds a matrix whose columns are the cell vectors from lattice lengths and angles, and recovers
 * lengths and angles from three vectors. There are two layouts for three-dimensional cells and one
 * for planar cells. The helpers snap rounding residue to exact zeros, clamp values before square
 * roots and arc cosines, and take dot products in double precision.
 */
#include "datamodel/crystal/CellUtil.h"

#include <algorithm>
#include <cmath>

namespace Orlun_MolecularDataModel::CellUtil {

namespace {

constexpr double epsilon = 1.1920929e-7;
constexpr double degreesToRadians = 0.017453292519943295;
constexpr double radiansToDegrees = 57.29577951308232;

// Exact zeros where rounding leaves a residue (cos 90 is 6e-17, not 0).
double Snap(double v)
{
    return std::fabs(v) < epsilon ? 0.0 : v;
}

// Three vectors, each given as x, y, z in double precision.
struct Vector {
    double x, y, z;
};

Matrix3x3 Columns(const Vector& a, const Vector& b, const Vector& c)
{
    // The arguments run row by row, so a, b and c end up as the columns, with each entry passed
    // through Snap.
    return Matrix3x3(Snap(a.x), Snap(b.x), Snap(c.x), Snap(a.y), Snap(b.y), Snap(c.y), Snap(a.z), Snap(b.z),
                     Snap(c.z));
}

// The root of a square that rounding may have pushed below 0.
double RootOfSquare(double square)
{
    return std::sqrt(std::max(square, 0.0));
}

double Norm(const Point3d& p)
{
    // The components are widened to double before they are multiplied.
    return std::sqrt(double(p.GetX()) * p.GetX() + double(p.GetY()) * p.GetY() + double(p.GetZ()) * p.GetZ());
}

double Dot(const Point3d& p, const Point3d& q)
{
    return double(p.GetX()) * q.GetX() + double(p.GetY()) * q.GetY() + double(p.GetZ()) * q.GetZ();
}

double AngleBetween(const Point3d& p, const Point3d& q, double lengthP, double lengthQ)
{
    // Clamping keeps acos defined when rounding pushes the cosine just past 1 or -1, as it can for
    // two parallel vectors.
    return std::acos(std::clamp(Dot(p, q) / (lengthP * lengthQ), -1.0, 1.0)) * radiansToDegrees;
}

} // namespace

Matrix3x3 MakeCellMatrix(double a, double b, double c, double alpha, double beta, double gamma,
                         CellOrientation orientation)
{
    const double cosAlpha = std::cos(alpha * degreesToRadians);
    const double sinAlpha = std::sin(alpha * degreesToRadians);
    const double cosBeta = std::cos(beta * degreesToRadians);
    const double cosGamma = std::cos(gamma * degreesToRadians);
    const double sinGamma = std::sin(gamma * degreesToRadians);
    if (orientation == AAlongX) {
        const double cx = c * cosBeta;
        // From c·b = bc cos alpha with b = (b cos gamma, b sin gamma, 0). For 90-degree angles, cx
        // and cy are about 6e-17·c until Columns snaps them.
        const double cy = c * (cosAlpha - cosBeta * cosGamma) / sinGamma;
        // The z component fills out c's length. It becomes 0 when angles that close no cell, or
        // rounding, make the square negative.
        return Columns({a, 0, 0}, {b * cosGamma, b * sinGamma, 0}, {cx, cy, RootOfSquare(c * c - cx * cx - cy * cy)});
    }
    if (orientation == CAlongZ) {
        // From a·c = ac cos beta and a·b = ab cos gamma, with b = (0, b sin alpha, b cos alpha)
        // and c along z.
        const double ay = a * (cosGamma - cosAlpha * cosBeta) / sinAlpha;
        const double az = a * cosBeta;
        return Columns({RootOfSquare(a * a - ay * ay - az * az), ay, az}, {0, b * sinAlpha, b * cosAlpha},
                       {0, 0, c});
    }
    // Any other orientation, DefaultOrientation and PlaneUAlongX included, gets a
    // default-constructed matrix.
    return Matrix3x3();
}

Matrix3x3 MakeCellMatrix2d(double u, double v, double theta, CellOrientation orientation)
{
    if (orientation != PlaneUAlongX)
        return Matrix3x3();
    const double radians = theta * degreesToRadians;
    // v x u for u along x and v in the xy-plane points down z.
    return Columns({u, 0, 0}, {v * std::cos(radians), v * std::sin(radians), 0}, {0, 0, -1});
}

bool CellParametersFromVectors(const Point3d* vectors, double* lengths, double* angles)
{
    double found[3];
    for (int i = 0; i < 3; ++i) {
        found[i] = Norm(vectors[i]);
        // The test is written as "not >=" so that a NaN length also fails. Returning here leaves
        // the outputs unwritten.
        if (!(found[i] >= epsilon))
            return false;
    }
    // The order is alpha (b with c), beta (a with c), gamma (a with b). Lengths are copied only
    // after all three angles are found.
    angles[0] = AngleBetween(vectors[1], vectors[2], found[1], found[2]);
    angles[1] = AngleBetween(vectors[0], vectors[2], found[0], found[2]);
    angles[2] = AngleBetween(vectors[0], vectors[1], found[0], found[1]);
    for (int i = 0; i < 3; ++i)
        lengths[i] = found[i];
    return true;
}

} // namespace Orlun_MolecularDataModel::CellUtil
