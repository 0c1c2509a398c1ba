/*
 * Implements a 2-D point of doubles: component arithmetic, lengths and distances, rotation in
 * degrees, the angle between three points, and archive and text streaming. The compound operators
 * do the work, and the binary operators copy their left operand and apply one, so the zero-divisor
 * rule of division holds for both. Rotate reads one file-scope cache of the last angle's sine and
 * cosine, shared by every point. The archive form is always x then y.
 */
#include "core/Point2d.h"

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

constexpr double degreesToRadians = 0.017453292519943295;
constexpr double radiansToDegrees = 57.29577951308232;
// 2^-23, below which a length product counts as zero in Angle.
constexpr double angleEpsilon = 1.1920928955078125e-7;
constexpr double floatMax = std::numeric_limits<float>::max();

// Sine and cosine of the last angle given to Rotate.
struct RotationCache {
    // The starting angle and its values agree (sin 180° is 0 and cos 180° is -1), so the cache is
    // valid before any Update.
    double angle = 180.0;
    double sine = 0.0;
    double cosine = -1.0;

    void Update(double newAngle)
    {
        // Only a changed angle is recomputed, so rotating many points by one angle computes the
        // sine and cosine once.
        if (newAngle != angle) {
            angle = newAngle;
            sine = std::sin(newAngle * degreesToRadians);
            cosine = std::cos(newAngle * degreesToRadians);
        }
    }
};
RotationCache rotationCache;

} // namespace

const Point2d Point2d::origin(0.0, 0.0);
const Point2d Point2d::iVector(1.0, 0.0);
const Point2d Point2d::jVector(0.0, 1.0);
const Point2d Point2d::minimum(-floatMax, -floatMax);
const Point2d Point2d::maximum(floatMax, floatMax);

// Delegating to the default constructor first leaves (0, 0) when values is null.
Point2d::Point2d(const double* const values) : Point2d()
{
    if (values) {
        x = values[0];
        y = values[1];
    }
}

Point2d::Point2d(const Point3d& p) : x(p.GetX()), y(p.GetY()) {}

Point2d::Point2d(std::istream& is) : Point2d()
{
    is >> *this;
}

Point2d::Point2d(CArchive& ar) : Point2d()
{
    ar >> *this;
}

void Point2d::GetXY(double& px, double& py) const
{
    px = x;
    py = y;
}

void Point2d::GetXY(float& px, float& py) const
{
    px = static_cast<float>(x);
    py = static_cast<float>(y);
}

Point2d& Point2d::SetX(double v)
{
    x = v;
    return *this;
}

Point2d& Point2d::SetY(double v)
{
    y = v;
    return *this;
}

Point2d& Point2d::SetXY(double px, double py)
{
    x = px;
    y = py;
    return *this;
}

Point2d& Point2d::SetXY(const Point3d& p)
{
    return SetXY(p.GetX(), p.GetY());
}

double& Point2d::operator[](int i)
{
    return i == 1 ? y : x;
}

const double& Point2d::operator[](int i) const
{
    return i == 1 ? y : x;
}

Point2d& Point2d::operator+=(const Point2d& p)
{
    return SetXY(x + p.x, y + p.y);
}

Point2d& Point2d::operator-=(const Point2d& p)
{
    return SetXY(x - p.x, y - p.y);
}

Point2d& Point2d::operator*=(const Point2d& p)
{
    return SetXY(x * p.x, y * p.y);
}

Point2d& Point2d::operator*=(double v)
{
    return SetXY(x * v, y * v);
}

Point2d& Point2d::operator/=(const Point2d& p)
{
    // Both components must be nonzero: dividing (4, 6) by (2, 0) leaves (4, 6) rather than
    // changing x alone.
    if (p.x != 0.0 && p.y != 0.0)
        SetXY(x / p.x, y / p.y);
    return *this;
}

Point2d& Point2d::operator/=(double v)
{
    if (v != 0.0)
        SetXY(x / v, y / v);
    return *this;
}

Point2d Point2d::Direction(const Point2d& p) const
{
    return p - *this;
}

double Point2d::Dot(const Point2d& p) const
{
    return x * p.x + y * p.y;
}

double Point2d::Distance2(const Point2d& p) const
{
    return (p - *this).SumSquares();
}

double Point2d::Distance(const Point2d& p) const
{
    return std::sqrt(Distance2(p));
}

double Point2d::Length2() const
{
    return x * x + y * y;
}

double Point2d::SumSquares() const
{
    return Length2();
}

double Point2d::Length() const
{
    return std::sqrt(Length2());
}

Point2d Point2d::MidPoint(const Point2d& p) const
{
    return (*this + p) * 0.5;
}

double Point2d::Sum() const
{
    return x + y;
}

double Point2d::SumPowers(unsigned int n) const
{
    // An n of 0 gives 2 for any point, since pow returns 1 even for 0 to the power 0.
    return std::pow(x, n) + std::pow(y, n);
}

Point2d& Point2d::Maximum(const Point2d& p)
{
    x = std::max(x, p.x);
    y = std::max(y, p.y);
    return *this;
}

Point2d& Point2d::Minimum(const Point2d& p)
{
    x = std::min(x, p.x);
    y = std::min(y, p.y);
    return *this;
}

void Point2d::ChangeLength(double len)
{
    const double a = Length();
    // The a > 0 test leaves the zero vector unchanged rather than dividing by zero; (3, 4) with
    // len 10 scales by 2 to (6, 8).
    if (a != len && a > 0.0)
        *this *= len / a;
}

void Point2d::Normalize()
{
    ChangeLength(1.0);
}

void Point2d::Rotate(double angle)
{
    // Multiples of 360, 0 and -360 included, return before the cache is touched, so they neither
    // rotate the point nor replace the cached angle.
    if (std::fmod(angle, 360.0) == 0.0)
        return;
    rotationCache.Update(angle);
    const double s = rotationCache.sine, c = rotationCache.cosine;
    // A positive angle turns counterclockwise: (1, 0) rotated by 90 becomes about (0, 1).
    SetXY(x * c - y * s, y * c + x * s);
}

void Point2d::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        ar >> *this;
    else
        ar << *this;
}

Point2d operator+(const Point2d& a, const Point2d& b)
{
    Point2d r(a);
    return r += b;
}

Point2d operator-(const Point2d& a, const Point2d& b)
{
    Point2d r(a);
    return r -= b;
}

Point2d operator*(const Point2d& a, const Point2d& b)
{
    Point2d r(a);
    return r *= b;
}

Point2d operator*(const Point2d& a, double v)
{
    Point2d r(a);
    return r *= v;
}

Point2d operator*(double v, const Point2d& a)
{
    Point2d r(a);
    return r *= v;
}

Point2d operator/(const Point2d& a, const Point2d& b)
{
    Point2d r(a);
    return r /= b;
}

Point2d operator/(const Point2d& a, double v)
{
    Point2d r(a);
    return r /= v;
}

Point2d operator+(const Point2d& a)
{
    return a;
}

Point2d operator-(const Point2d& a)
{
    return Point2d(-a.GetX(), -a.GetY());
}

int operator==(const Point2d& a, const Point2d& b)
{
    // The sum of both absolute differences, not each one alone, is compared with the smallest
    // normal float.
    const double tol = std::numeric_limits<float>::min();
    return std::fabs(a.GetX() - b.GetX()) + std::fabs(a.GetY() - b.GetY()) <= tol;
}

int operator!=(const Point2d& a, const Point2d& b)
{
    return !(a == b);
}

double Angle(const Point2d& a, const Point2d& b, const Point2d& c)
{
    const Point2d u = a - b;
    const Point2d v = c - b;
    const double dot = u.Dot(v);
    // When q is at most angleEpsilon, the unnormalised dot serves as the cosine: if a equals b, u
    // is zero, dot is 0 and the angle comes out as 90.
    const double q = u.SumSquares() * v.SumSquares();
    double cosine = dot;
    if (q > angleEpsilon)
        cosine = std::clamp(dot / std::sqrt(q), -1.0, 1.0);
    return std::acos(cosine) * radiansToDegrees;
}

CArchive& operator<<(CArchive& ar, const Point2d& p)
{
    return ar << p.GetX() << p.GetY();
}

CArchive& operator>>(CArchive& ar, Point2d& p)
{
    double x, y;
    ar >> x >> y;
    p.SetXY(x, y);
    return ar;
}

std::ostream& operator<<(std::ostream& os, const Point2d& p)
{
    NumberText::ClassicLocaleScope classic(os);
    // Writing x resets the field width to zero, so the width is saved first and set again for y;
    // with no width, a single space separates the values.
    const std::streamsize width = os.width();
    os << p.GetX();
    if (width < 1)
        os << ' ';
    else
        os.width(width);
    return os << p.GetY();
}

std::istream& operator>>(std::istream& is, Point2d& p)
{
    NumberText::ClassicLocaleScope classic(is);
    double x, y;
    // A failed read of x leaves p as it was.
    if (!(is >> x))
        return is;
    // A value ending the input sets eof, not a failure: the read still counts.
    if (is >> y)
        p.SetXY(x, y);
    return is;
}

} // namespace Orlun_MolecularDataModel
