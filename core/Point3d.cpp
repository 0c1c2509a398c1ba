/*
 * Implements the 3-D point whose three components are stored as floats. Most arithmetic runs in
 * double on the widened components and stores its result through SetXYZ, which rounds each value
 * to float. The free operators and helpers copy an operand and reuse the member operators.
 * Distances to lines and planes, projections, angles and dihedrals are built on Dot, SumSquares
 * and cross products. Cross falls back on Normal, so a parallel or zero pair yields a unit
 * perpendicular rather than a zero vector. The three axis rotations share one file-level cache of
 * the last angle's sine and cosine, and archive and text streaming choose their format at call
 * time.
 */
#include "core/Point3d.h"

#include "core/Random.h"
#include "platform/CArchive.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <limits>
#include <locale>
#include <ostream>

namespace Orlun_MolecularDataModel {

namespace {

// Every public angle in this file is in degrees; these factors convert only around the
// trigonometric calls.
constexpr double degreesToRadians = 0.017453292519943295;
constexpr double radiansToDegrees = 57.29577951308232;
// 2^-23, below which a length product counts as zero in the angle functions.
constexpr double angleEpsilon = 1.1920928955078125e-7;
// The largest finite float, so minimum and maximum below hold the extreme values a stored
// component can take.
constexpr float floatMax = std::numeric_limits<float>::max();

// Sine and cosine of the last angle, shared by the three axis rotations.
struct RotationCache {
    // Starts at 180 degrees with its exact sine 0 and cosine -1, so the three fields agree even
    // before the first Update.
    double angle = 180.0;
    double sine = 0.0;
    double cosine = -1.0;

    void Update(double newAngle)
    {
        // Recomputes only when the angle changes, so rotating many points by the same angle calls
        // sin and cos once.
        if (newAngle != angle) {
            angle = newAngle;
            sine = std::sin(newAngle * degreesToRadians);
            cosine = std::cos(newAngle * degreesToRadians);
        }
    }
};
RotationCache rotationCache;

// Shared by both CArchive operators so that writing and reading pick the same width for the same
// schema; a mismatch would misalign every later field in the archive.
bool WritesDoubles(const CArchive& ar)
{
    const uint32_t schema = ar.GetObjectSchema();
    return schema == CArchive::schemaUnset || schema < 7;
}

} // namespace

const Point3d Point3d::origin(0.0, 0.0, 0.0);
const Point3d Point3d::zero(0.0, 0.0, 0.0);
const Point3d Point3d::iVector(1.0, 0.0, 0.0);
const Point3d Point3d::jVector(0.0, 1.0, 0.0);
const Point3d Point3d::kVector(0.0, 0.0, 1.0);
const Point3d Point3d::minimum(-floatMax, -floatMax, -floatMax);
const Point3d Point3d::maximum(floatMax, floatMax, floatMax);

// Delegates to the default constructor so a null pointer leaves zeros; otherwise it reads
// values[0] to values[2] and rounds each to float through SetXYZ.
Point3d::Point3d(const double* const values) : Point3d()
{
    if (values)
        SetXYZ(values[0], values[1], values[2]);
}

// Copies without any conversion, since the source values are already float.
Point3d::Point3d(const float* const values) : Point3d()
{
    if (values) {
        x = values[0];
        y = values[1];
        z = values[2];
    }
}

void Point3d::GetXYZ(double& px, double& py, double& pz) const
{
    px = x;
    py = y;
    pz = z;
}

void Point3d::GetXYZ(float& px, float& py, float& pz) const
{
    px = x;
    py = y;
    pz = z;
}

Point3d& Point3d::SetX(double v)
{
    x = static_cast<float>(v);
    return *this;
}

Point3d& Point3d::SetY(double v)
{
    y = static_cast<float>(v);
    return *this;
}

Point3d& Point3d::SetZ(double v)
{
    z = static_cast<float>(v);
    return *this;
}

// Most of this file stores through here: each double is cast to float, so for example 0.1 is
// stored as about 0.100000001.
Point3d& Point3d::SetXYZ(double px, double py, double pz)
{
    x = static_cast<float>(px);
    y = static_cast<float>(py);
    z = static_cast<float>(pz);
    return *this;
}

Point3d& Point3d::SetXYZ(const Point3d& p)
{
    *this = p;
    return *this;
}

float& Point3d::operator[](int i)
{
    switch (i) {
    case 1:
        return y;
    case 2:
        return z;
    default:
        return x;
    }
}

const float& Point3d::operator[](int i) const
{
    switch (i) {
    case 1:
        return y;
    case 2:
        return z;
    default:
        return x;
    }
}

// Adds in double on the widened floats, then rounds once on store.
Point3d& Point3d::operator+=(const Point3d& p)
{
    return SetXYZ(GetX() + p.GetX(), GetY() + p.GetY(), GetZ() + p.GetZ());
}

Point3d& Point3d::operator-=(const Point3d& p)
{
    return SetXYZ(GetX() - p.GetX(), GetY() - p.GetY(), GetZ() - p.GetZ());
}

Point3d& Point3d::operator*=(const Point3d& p)
{
    return SetXYZ(GetX() * p.GetX(), GetY() * p.GetY(), GetZ() * p.GetZ());
}

// Adds v to every component: (1, 2, 3) += 1 gives (2, 3, 4).
Point3d& Point3d::operator+=(double v)
{
    return SetXYZ(GetX() + v, GetY() + v, GetZ() + v);
}

Point3d& Point3d::operator-=(double v)
{
    return SetXYZ(GetX() - v, GetY() - v, GetZ() - v);
}

Point3d& Point3d::operator*=(double v)
{
    return SetXYZ(GetX() * v, GetY() * v, GetZ() * v);
}

Point3d& Point3d::operator/=(const Point3d& p)
{
    // Tests the stored floats, so (2, 4, 6) /= (1, 0, 2) leaves (2, 4, 6) unchanged rather than
    // dividing the other two axes.
    if (p.x != 0.0f && p.y != 0.0f && p.z != 0.0f)
        SetXYZ(GetX() / p.GetX(), GetY() / p.GetY(), GetZ() / p.GetZ());
    return *this;
}

Point3d& Point3d::operator/=(double v)
{
    if (v != 0.0)
        SetXYZ(GetX() / v, GetY() / v, GetZ() / v);
    return *this;
}

// Sum of absolute differences: (0, 0, 0) against (0.1, 0.1, 0.1) gives about 0.3, so it fails tol
// 0.25 although each axis differs by only 0.1.
bool Point3d::Compare(const Point3d& p, double tol) const
{
    return std::fabs(GetX() - p.GetX()) + std::fabs(GetY() - p.GetY()) + std::fabs(GetZ() - p.GetZ()) <= tol;
}

Point3d Point3d::Direction(const Point3d& p) const
{
    return p - *this;
}

double Point3d::Dot(const Point3d& p) const
{
    return GetX() * p.GetX() + GetY() * p.GetY() + GetZ() * p.GetZ();
}

Point3d Point3d::Cross(const Point3d& p) const
{
    // Right-handed product computed in double; i x j gives k.
    const Point3d c(GetY() * p.GetZ() - GetZ() * p.GetY(), GetZ() * p.GetX() - GetX() * p.GetZ(),
                    GetX() * p.GetY() - GetY() * p.GetX());
    if (c.x != 0.0f || c.y != 0.0f || c.z != 0.0f)
        return c;
    // Parallel or null vectors: any perpendicular will do.
    return Normal();
}

Point3d Point3d::MidPoint(const Point3d& p) const
{
    return (*this + p) * 0.5;
}

double Point3d::Sum() const
{
    return GetX() + GetY() + GetZ();
}

double Point3d::SumSquares() const
{
    return GetX() * GetX() + GetY() * GetY() + GetZ() * GetZ();
}

double Point3d::Length2() const
{
    return SumSquares();
}

double Point3d::Length() const
{
    return std::sqrt(SumSquares());
}

// Uses |n|, so n = -2 behaves like 2: (1, -2, 3) gives 1 + 4 + 9 = 14.
double Point3d::SumPowers(int n) const
{
    const double e = std::abs(n);
    return std::pow(GetX(), e) + std::pow(GetY(), e) + std::pow(GetZ(), e);
}

double Point3d::Distance2(const Point3d& p) const
{
    return (p - *this).SumSquares();
}

double Point3d::Distance(const Point3d& p) const
{
    return std::sqrt(Distance2(p));
}

double Point3d::DistanceToLine2(const Point3d& a, const Point3d& b) const
{
    const Point3d u = a - b;
    const double u2 = u.SumSquares();
    // Points closer than about 0.001 give no direction, and every point is then reported as lying
    // on the line.
    if (u2 <= 1e-6)
        return 0.0;
    // ((p - a) x u) x u, as a plain cross product: Cross() would turn the zero
    // product of a point on the line into a unit vector.
    const Point3d w = *this - a;
    // Since w x u is perpendicular to u, |(w x u) x u| = |w x u| |u|, so dividing by |u|^4 leaves
    // the squared distance; a = 0, b = (2, 0, 0) and the point (1, 3, 0) give 144 / 16 = 9.
    const double ux = u.GetX(), uy = u.GetY(), uz = u.GetZ();
    const double cx = w.GetY() * uz - w.GetZ() * uy;
    const double cy = w.GetZ() * ux - w.GetX() * uz;
    const double cz = w.GetX() * uy - w.GetY() * ux;
    const double rx = cy * uz - cz * uy;
    const double ry = cz * ux - cx * uz;
    const double rz = cx * uy - cy * ux;
    return (rx * rx + ry * ry + rz * rz) / (u2 * u2);
}

double Point3d::DistanceToLine(const Point3d& a, const Point3d& b) const
{
    return std::sqrt(DistanceToLine2(a, b));
}

double Point3d::DistanceToPlane2(const Point3d& a, const Point3d& b, int& side) const
{
    const Point3d n = b - a;
    const double n2 = n.SumSquares();
    if (n2 <= 1e-6) {
        // No plane: report the point as lying on it.
        side = -1;
        return 0.0;
    }
    // The signed projection onto n, not yet divided by |n|. With a = 0, b = (0, 0, 2) and the
    // point (1, 1, 3): s = 6, n2 = 4, so the result is 9 (distance 3) and side is +1.
    const double s = (*this - a).Dot(n);
    side = s > 0.0 ? 1 : -1;
    return s * s / n2;
}

double Point3d::DistanceToPlane(const Point3d& a, const Point3d& b, int& side) const
{
    return std::sqrt(DistanceToPlane2(a, b, side));
}

Point3d Point3d::ProjectToLine(const Point3d& a, const Point3d& b) const
{
    // The offset along the line is |p - a| times the cosine of the angle at a. With a = 0, b = (2,
    // 0, 0) and the point (1, 1, 0): r = sqrt 2 and the angle is 45, giving (1, 0, 0). An obtuse
    // angle gives a negative cosine and lands behind a.
    const double r = (*this - a).Length();
    const double theta = Orlun_MolecularDataModel::Angle(b, a, *this);
    return a + Orlun_MolecularDataModel::Normalize(b - a) * (r * std::cos(theta * degreesToRadians));
}

Point3d Point3d::ProjectToPlane(const Point3d& a, const Point3d& b, double& dist, int& side) const
{
    dist = DistanceToPlane(a, b, side);
    // Shifts the point along b - a by the distance found above, with side setting the direction;
    // dist and side keep the values DistanceToPlane gave them.
    return *this - (b - a) * (side * dist);
}

Point3d Point3d::ProjectToPlane(const Point3d& a, const Point3d& b, float& dist, int& side) const
{
    // Runs the double overload and narrows only the reported distance.
    double d = 0.0;
    const Point3d result = ProjectToPlane(a, b, d, side);
    dist = static_cast<float>(d);
    return result;
}

Point3d& Point3d::Maximum(const Point3d& p)
{
    // Compares the stored floats directly; (1, 5, 2) with (3, 0, 2) gives (3, 5, 2).
    x = std::max(x, p.x);
    y = std::max(y, p.y);
    z = std::max(z, p.z);
    return *this;
}

Point3d& Point3d::Minimum(const Point3d& p)
{
    x = std::min(x, p.x);
    y = std::min(y, p.y);
    z = std::min(z, p.z);
    return *this;
}

Point3d Point3d::Normal() const
{
    double nx = 1.0, ny = 1.0, nz = 1.0;
    // Solves n · this = 0 with two components of n fixed at 1, dividing by the first non-zero
    // component. For (2, 1, 1), n = (-1, 1, 1) before normalising, and 2(-1) + 1 + 1 = 0.
    if (x != 0.0f)
        nx = -(GetY() + GetZ()) / GetX();
    else if (y != 0.0f)
        ny = -(GetX() + GetZ()) / GetY();
    else if (z != 0.0f)
        nz = -(GetX() + GetY()) / GetZ();
    Point3d n(nx, ny, nz);
    return n.Normalize();
}

Point3d& Point3d::Normalize()
{
    return ChangeLength(1.0);
}

Point3d& Point3d::ChangeLength(double len)
{
    const double a = Length();
    // A zero vector stays zero, and a negative len reverses the direction; (3, 4, 0) with len 10
    // scales by 10 / 5 to (6, 8, 0).
    if (a != len && a > 0.0)
        *this *= len / a;
    return *this;
}

Point3d& Point3d::RotateAboutX(double angle)
{
    // A zero angle returns before touching the shared cache.
    if (angle == 0.0)
        return *this;
    // The cache is file-wide and shared by all three axes, so its values are read straight after
    // Update.
    rotationCache.Update(angle);
    const double s = rotationCache.sine, c = rotationCache.cosine;
    return SetXYZ(GetX(), GetY() * c - GetZ() * s, GetY() * s + GetZ() * c);
}

Point3d& Point3d::RotateAboutY(double angle)
{
    if (angle == 0.0)
        return *this;
    rotationCache.Update(angle);
    const double s = rotationCache.sine, c = rotationCache.cosine;
    return SetXYZ(GetX() * c + GetZ() * s, GetY(), GetZ() * c - GetX() * s);
}

Point3d& Point3d::RotateAboutZ(double angle)
{
    if (angle == 0.0)
        return *this;
    rotationCache.Update(angle);
    const double s = rotationCache.sine, c = rotationCache.cosine;
    // (1, 0, 0) rotated 90 degrees about z gives (0, 1, 0), apart from cos 90 evaluating to about
    // 6e-17.
    return SetXYZ(GetX() * c - GetY() * s, GetX() * s + GetY() * c, GetZ());
}

Point3d Point3d::Random(RandomSequence& s)
{
    // Drawn in the order x, y, z.
    const double px = s();
    // Separate statements fix the draw order; as constructor arguments the three calls could run
    // in any order.
    const double py = s();
    const double pz = s();
    return Point3d(px, py, pz);
}

Point3d Point3d::Random()
{
    // Draws from the shared default generator, so each call advances it by three values.
    UniformRandomSequence s(-1.0, 1.0);
    return Random(s).Normalize();
}

Point3d& Point3d::Randomize(RandomSequence& s)
{
    // The length is taken before the draw replaces the point, then restored by ChangeLength.
    const double length = Length();
    *this = Random(s);
    if (length > 0.0)
        ChangeLength(length);
    return *this;
}

Point3d& Point3d::Randomize()
{
    UniformRandomSequence s(-1.0, 1.0);
    return Randomize(s);
}

void Point3d::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        ar >> *this;
    else
        ar << *this;
}

Point3d operator+(const Point3d& a, const Point3d& b)
{
    // Copies a and reuses the compound operator, so binary results round exactly as the in-place
    // forms do.
    Point3d r(a);
    return r += b;
}

Point3d operator-(const Point3d& a, const Point3d& b)
{
    Point3d r(a);
    return r -= b;
}

Point3d operator*(const Point3d& a, const Point3d& b)
{
    Point3d r(a);
    return r *= b;
}

Point3d operator*(const Point3d& a, double v)
{
    Point3d r(a);
    return r *= v;
}

Point3d operator*(double v, const Point3d& a)
{
    Point3d r(a);
    return r *= v;
}

Point3d operator/(const Point3d& a, const Point3d& b)
{
    Point3d r(a);
    return r /= b;
}

Point3d operator/(const Point3d& a, double v)
{
    Point3d r(a);
    return r /= v;
}

Point3d operator+(const Point3d& a)
{
    return a;
}

Point3d operator-(const Point3d& a)
{
    return Point3d(-a.GetX(), -a.GetY(), -a.GetZ());
}

bool operator==(const Point3d& a, const Point3d& b)
{
    return a.Compare(b, std::numeric_limits<float>::min());
}

bool operator!=(const Point3d& a, const Point3d& b)
{
    return !(a == b);
}

bool Compare(const Point3d& a, const Point3d& b, double tol)
{
    return a.Compare(b, tol);
}

Point3d Direction(const Point3d& a, const Point3d& b)
{
    return a.Direction(b);
}

double DotProduct(const Point3d& a, const Point3d& b)
{
    return a.Dot(b);
}

Point3d CrossProduct(const Point3d& a, const Point3d& b)
{
    return a.Cross(b);
}

void CrossProduct(const Point3d& a, const Point3d& b, Point3d& out)
{
    // Same product as Cross, but the zero test goes through operator==. A result whose components
    // sum in magnitude to at most the smallest normal float also falls back on a.Normal().
    out.SetXYZ(a.GetY() * b.GetZ() - a.GetZ() * b.GetY(), a.GetZ() * b.GetX() - a.GetX() * b.GetZ(),
               a.GetX() * b.GetY() - a.GetY() * b.GetX());
    if (out == Point3d::zero)
        out = a.Normal();
}

Point3d MidPoint(const Point3d& a, const Point3d& b)
{
    return a.MidPoint(b);
}

double Sum(const Point3d& p)
{
    return p.Sum();
}

double SumSquares(const Point3d& p)
{
    return p.SumSquares();
}

double Length2(const Point3d& p)
{
    return p.Length2();
}

double Length(const Point3d& p)
{
    return p.Length();
}

double SumPowers(const Point3d& p, int n)
{
    return p.SumPowers(n);
}

double Distance2(const Point3d& a, const Point3d& b)
{
    return a.Distance2(b);
}

double Distance(const Point3d& a, const Point3d& b)
{
    return a.Distance(b);
}

double DistanceToLine2(const Point3d& p, const Point3d& a, const Point3d& b)
{
    return p.DistanceToLine2(a, b);
}

double DistanceToLine(const Point3d& p, const Point3d& a, const Point3d& b)
{
    return p.DistanceToLine(a, b);
}

double DistanceToPlane2(const Point3d& p, const Point3d& a, const Point3d& b, int& side)
{
    return p.DistanceToPlane2(a, b, side);
}

double DistanceToPlane(const Point3d& p, const Point3d& a, const Point3d& b, int& side)
{
    return p.DistanceToPlane(a, b, side);
}

Point3d ProjectToLine(const Point3d& p, const Point3d& a, const Point3d& b)
{
    return p.ProjectToLine(a, b);
}

Point3d ProjectToPlane(const Point3d& p, const Point3d& a, const Point3d& b, double& dist, int& side)
{
    return p.ProjectToPlane(a, b, dist, side);
}

Point3d ProjectToPlane(const Point3d& p, const Point3d& a, const Point3d& b, float& dist, int& side)
{
    return p.ProjectToPlane(a, b, dist, side);
}

Point3d Normal(const Point3d& p)
{
    return p.Normal();
}

Point3d Normal(const Point3d& a, const Point3d& b, const Point3d& c)
{
    // Cross already replaces a zero product, so collinear a, b, c still yield a unit vector,
    // perpendicular to b - a.
    return (b - a).Cross(c - b).Normalize();
}

Point3d Normalize(const Point3d& p)
{
    Point3d r(p);
    return r.Normalize();
}

Point3d ChangeLength(const Point3d& p, double len)
{
    Point3d r(p);
    return r.ChangeLength(len);
}

double Angle(const Point3d& a, const Point3d& b, const Point3d& c)
{
    const Point3d u = a - b;
    const Point3d v = c - b;
    const double dot = u.Dot(v);
    // q is |u|^2 |v|^2. At or below angleEpsilon one leg is nearly zero, and the raw dot product
    // stands in for the cosine. That product is no larger than sqrt(q), about 3.5e-4, so the
    // result is close to 90 degrees.
    const double q = u.SumSquares() * v.SumSquares();
    double cosine = dot;
    if (q > angleEpsilon)
        cosine = std::clamp(dot / std::sqrt(q), -1.0, 1.0);
    return std::acos(cosine) * radiansToDegrees;
}

double Dihedral(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& d)
{
    const Point3d v = c - b;
    // p and q are normals of the planes through a, b, c and b, c, d; CrossProduct substitutes a
    // perpendicular when three points are collinear.
    const Point3d p = CrossProduct(a - b, v);
    const Point3d q = CrossProduct(b - c, d - c);
    const double dot = p.Dot(q);
    const double length = q.Length() * p.Length();
    double cosine;
    // When either normal is too short, the angle is taken as 0 if the dot product reaches
    // angleEpsilon and 90 otherwise.
    if (length >= angleEpsilon)
        cosine = dot / length;
    else
        cosine = dot >= angleEpsilon ? 1.0 : 0.0;
    const double angle = std::acos(std::clamp(cosine, -1.0, 1.0)) * radiansToDegrees;
    const Point3d m = CrossProduct(p, q);
    // The sign says whether p x q points along c - b. For a = (1, 0, 0), b = 0, c = (0, 0, 1), d =
    // (0, 1, 1): p = (0, -1, 0) and q = (1, 0, 0), so the cosine is 0; p x q = (0, 0, 1), giving
    // +90.
    return v.Dot(m) >= 0.0 ? angle : -angle;
}

double Torsion(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& d)
{
    return Dihedral(a, b, c, d);
}

CArchive& operator<<(CArchive& ar, const Point3d& p)
{
    if (WritesDoubles(ar)) {
        // GetX, GetY and GetZ return double, so this branch writes three doubles; the other branch
        // narrows to float first.
        ar << p.GetX() << p.GetY() << p.GetZ();
    } else {
        float x, y, z;
        p.GetXYZ(x, y, z);
        ar << x << y << z;
    }
    return ar;
}

CArchive& operator>>(CArchive& ar, Point3d& p)
{
    if (WritesDoubles(ar)) {
        double x, y, z;
        ar >> x >> y >> z;
        p.SetXYZ(x, y, z);
    } else {
        float xyz[3];
        ar >> xyz[0] >> xyz[1] >> xyz[2];
        // The float array constructor copies the read values without further rounding.
        p = Point3d(xyz);
    }
    return ar;
}

std::ostream& operator<<(std::ostream& os, const Point3d& p)
{
    // Declared before any insertion and kept to the end of the function, so its scope covers all
    // three values.
    NumberText::ClassicLocaleScope classic(os);
    const std::streamsize width = os.width();
    if (width < 1) {
        os << p.GetX() << ' ' << p.GetY() << ' ' << p.GetZ();
    } else {
        os << p.GetX();
        // Standard streams reset the width to 0 after each formatted insertion, so it is set again
        // before y and z.
        os.width(width);
        os << p.GetY();
        os.width(width);
        os << p.GetZ();
    }
    return os;
}

std::istream& operator>>(std::istream& is, Point3d& p)
{
    NumberText::ClassicLocaleScope classic(is);
    double x, y, z;
    // All three doubles must be read, or the point keeps its old value; the values are rounded to
    // float on store.
    if (is >> x >> y >> z)
        p.SetXYZ(x, y, z);
    return is;
}

} // namespace Orlun_MolecularDataModel
