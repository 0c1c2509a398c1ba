/*
 * Implements the 4x4 row-vector matrix by acting directly on the sixteen row-major doubles in m_m,
 * with the inversion handed to GaussJordan. Every rotation setter builds a Matrix3x3 and places it
 * through SetBlock, which resets row 3 and column 3 before the block is copied in. Point3d values
 * go through the free operator*, which divides by the homogeneous weight. Archive and stream input
 * read all values into a local buffer before storing any, so a failed stream read leaves the
 * matrix as it was.
 */
#include "core/Matrix4x4.h"

#include "core/GaussJordan.h"
#include "platform/CArchive.h"

#include <algorithm>
#include <cmath>
#include <istream>
#include <ostream>
#include <utility>

namespace Orlun_MolecularDataModel {

namespace {

// Below this homogeneous weight the point has no finite image.
constexpr double kMinWeight = 2.220446049250313e-16;

int Clamp4(int i)
{
    // An out-of-range index is pulled to the nearest edge: (5, -1) reaches element (3, 0), that is
    // m_m[12].
    return std::clamp(i, 0, 3);
}

} // namespace

Matrix4x4::Matrix4x4() : m_m{}
{
}

// With UninitializedMatrix neither branch runs and m_m keeps indeterminate values until the caller
// sets them.
Matrix4x4::Matrix4x4(Initialization init)
{
    if (init == IdentityMatrix)
        SetIdentity();
    else if (init == NullMatrix)
        SetNull();
}

Matrix4x4::Matrix4x4(double m00, double m01, double m02, double m03, double m10, double m11, double m12,
                     double m13, double m20, double m21, double m22, double m23, double m30, double m31,
                     double m32, double m33)
    : m_m{m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33}
{
}

Matrix4x4::Matrix4x4(const double* values)
{
    Set(values);
}

Matrix4x4::Matrix4x4(Axis axis, double degrees)
{
    SetRotation(axis, degrees);
}

Matrix4x4::Matrix4x4(const Point3d& direction, double degrees)
{
    SetRotation(direction, degrees);
}

Matrix4x4::Matrix4x4(const Point3d& from, const Point3d& to)
{
    SetRotation(from, to);
}

Matrix4x4::Matrix4x4(const Point3d& direction, const Point3d& point, double degrees)
{
    SetRotation(direction, point, degrees);
}

double& Matrix4x4::operator()(int i, int j)
{
    return m_m[4 * Clamp4(i) + Clamp4(j)];
}

const double& Matrix4x4::operator()(int i, int j) const
{
    return m_m[4 * Clamp4(i) + Clamp4(j)];
}

void Matrix4x4::Set(int i, int j, double value)
{
    if (i >= 0 && i < 4 && j >= 0 && j < 4)
        m_m[4 * i + j] = value;
}

void Matrix4x4::Get(double* values) const
{
    std::copy(m_m, m_m + 16, values);
}

void Matrix4x4::Set(const double* values)
{
    std::copy(values, values + 16, m_m);
}

void Matrix4x4::Set(double m00, double m01, double m02, double m03, double m10, double m11, double m12,
                    double m13, double m20, double m21, double m22, double m23, double m30, double m31,
                    double m32, double m33)
{
    *this = Matrix4x4(m00, m01, m02, m03, m10, m11, m12, m13, m20, m21, m22, m23, m30, m31, m32, m33);
}

Matrix4x4& Matrix4x4::operator=(const Matrix3x3& m)
{
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            m_m[4 * i + j] = m.Get(i, j);
    // A weight of 0 would send every point to Point3d::maximum.
    m_m[15] = 1.0;
    return *this;
}

Matrix4x4& Matrix4x4::operator+=(const Matrix4x4& b)
{
    for (int k = 0; k < 16; ++k)
        m_m[k] += b.m_m[k];
    return *this;
}

Matrix4x4& Matrix4x4::operator-=(const Matrix4x4& b)
{
    for (int k = 0; k < 16; ++k)
        m_m[k] -= b.m_m[k];
    return *this;
}

Matrix4x4& Matrix4x4::operator*=(const Matrix4x4& b)
{
    // r starts at zero from the default constructor, so the sums can accumulate into it. Writing
    // into a separate matrix keeps the rows of this intact while they are still being read, which
    // also covers m *= m.
    Matrix4x4 r;
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            for (int k = 0; k < 4; ++k)
                r.m_m[4 * i + j] += m_m[4 * i + k] * b.m_m[4 * k + j];
    return *this = r;
}

Matrix4x4& Matrix4x4::operator*=(double factor)
{
    for (double& v : m_m)
        v *= factor;
    return *this;
}

Matrix4x4& Matrix4x4::operator/=(double divisor)
{
    if (divisor != 0.0)
        for (double& v : m_m)
            v /= divisor;
    return *this;
}

void Matrix4x4::Transpose()
{
    for (int i = 0; i < 4; ++i)
        for (int j = i + 1; j < 4; ++j)
            std::swap(m_m[4 * i + j], m_m[4 * j + i]);
}

bool Matrix4x4::Invert()
{
    return GaussJordan::Invert<4>(m_m);
}

void Matrix4x4::SetIdentity()
{
    // SetScale clears every element before writing the diagonal, so this gives an exact identity
    // whatever the previous contents.
    SetScale(1.0);
}

void Matrix4x4::SetNull()
{
    std::fill(m_m, m_m + 16, 0.0);
}

void Matrix4x4::SetScale(double s)
{
    SetScale(s, s, s);
}

void Matrix4x4::SetScale(double sx, double sy, double sz)
{
    SetNull();
    m_m[0] = sx;
    m_m[5] = sy;
    m_m[10] = sz;
    m_m[15] = 1.0;
}

void Matrix4x4::SetScale(const Point3d& s)
{
    SetScale(s.GetX(), s.GetY(), s.GetZ());
}

void Matrix4x4::SetReflection(Axis axis)
{
    SetIdentity();
    // The diagonal element of row i sits at 5 * i: Y gives m_m[5], which is (1, 1).
    if (axis >= X && axis <= Z)
        m_m[5 * axis] = -1.0;
}

void Matrix4x4::SetBlock(const Matrix3x3& m)
{
    // Without this reset, row 3 and column 3 would keep any earlier translation and projective
    // terms, because the Matrix3x3 assignment writes only the block and (3, 3).
    SetIdentity();
    *this = m;
}

void Matrix4x4::SetRotation(Axis axis, double degrees)
{
    SetBlock(Matrix3x3(axis, degrees));
}

void Matrix4x4::SetRotation(const Point3d& direction, double degrees)
{
    SetBlock(Matrix3x3(direction, degrees));
}

void Matrix4x4::SetRotation(const Point3d& from, const Point3d& to)
{
    SetBlock(Matrix3x3(from, to));
}

void Matrix4x4::SetRotation(const Point3d& direction)
{
    Matrix3x3 frame;
    frame.SetRotation(direction);
    SetBlock(frame);
}

void Matrix4x4::SetRotation(const Point3d& direction, const Point3d& point, double degrees)
{
    SetRotation(direction, degrees);
    // t = p - p R keeps the point fixed.
    const double p[3] = {point.GetX(), point.GetY(), point.GetZ()};
    // Column j of the translation is p[j] minus p times column j of the block. A 180 degree turn
    // about (0, 0, 1) gives the block diag(-1, -1, 1). For point (1, 0, 0), pR is (-1, 0, 0), so t
    // is (2, 0, 0), and the point maps to pR + t = (1, 0, 0) again.
    for (int j = 0; j < 3; ++j)
        m_m[12 + j] = p[j] - (p[0] * m_m[j] + p[1] * m_m[4 + j] + p[2] * m_m[8 + j]);
}

void Matrix4x4::SetTranslation(double x, double y, double z)
{
    SetIdentity();
    m_m[12] = x;
    m_m[13] = y;
    m_m[14] = z;
}

void Matrix4x4::SetTranslation(const Point3d& t)
{
    SetTranslation(t.GetX(), t.GetY(), t.GetZ());
}

Point3d Matrix4x4::GetTranslation() const
{
    return Point3d(m_m[12], m_m[13], m_m[14]);
}

void Matrix4x4::GetTranslation(Point3d& t) const
{
    t = GetTranslation();
}

Point3d Matrix4x4::Rotate(const Point3d& p) const
{
    const double x = p.GetX(), y = p.GetY(), z = p.GetZ();
    return Point3d(x * m_m[0] + y * m_m[4] + z * m_m[8], x * m_m[1] + y * m_m[5] + z * m_m[9],
                   x * m_m[2] + y * m_m[6] + z * m_m[10]);
}

void Matrix4x4::Rotate(Point3d& p) const
{
    // The cast selects the const overload that returns a value; without it the call would resolve
    // to this overload and recurse.
    p = Rotate(static_cast<const Point3d&>(p));
}

Point3d Matrix4x4::Transform(const Point3d& p) const
{
    return p * *this;
}

void Matrix4x4::Transform(Point3d& p) const
{
    p = p * *this;
}

void Matrix4x4::Serialize(CArchive& ar)
{
    if (ar.IsLoading())
        ar >> *this;
    else
        ar << *this;
}

void Matrix4x4::Print(std::ostream& os) const
{
    // The fixed-point flag stays set on the stream after the call. The width lasts for one
    // insertion only, so it is set again for each element.
    os.setf(std::ios::fixed, std::ios::floatfield);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) {
            os.width(10);
            os << m_m[4 * i + j];
        }
        os << std::endl;
    }
}

Matrix4x4 operator+(const Matrix4x4& a, const Matrix4x4& b)
{
    Matrix4x4 r = a;
    return r += b;
}

Matrix4x4 operator-(const Matrix4x4& a, const Matrix4x4& b)
{
    Matrix4x4 r = a;
    return r -= b;
}

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b)
{
    Matrix4x4 r = a;
    return r *= b;
}

Matrix4x4 operator*(const Matrix4x4& m, double factor)
{
    Matrix4x4 r = m;
    return r *= factor;
}

Matrix4x4 operator*(double factor, const Matrix4x4& m)
{
    return m * factor;
}

Matrix4x4 operator/(const Matrix4x4& m, double divisor)
{
    Matrix4x4 r = m;
    return r /= divisor;
}

Point3d operator*(const Point3d& p, const Matrix4x4& m)
{
    const double x = p.GetX(), y = p.GetY(), z = p.GetZ();
    // The weight is the point's product with column 3. For the identity, or any matrix whose
    // column 3 is (0, 0, 0, 1), it is 1 and the division does nothing.
    const double w = x * m.Get(0, 3) + y * m.Get(1, 3) + z * m.Get(2, 3) + m.Get(3, 3);
    // The negated comparison also catches a NaN weight, which would fail a plain fabs(w) <=
    // kMinWeight test.
    if (!(std::fabs(w) > kMinWeight))
        return Point3d::maximum;
    double r[3];
    for (int j = 0; j < 3; ++j)
        r[j] = (x * m.Get(0, j) + y * m.Get(1, j) + z * m.Get(2, j) + m.Get(3, j)) / w;
    return Point3d(r[0], r[1], r[2]);
}

CArchive& operator<<(CArchive& ar, const Matrix4x4& m)
{
    // m[k] indexes through the conversion to const double*, so this writes the raw row-major
    // order.
    for (int k = 0; k < 16; ++k)
        ar << m[k];
    return ar;
}

CArchive& operator>>(CArchive& ar, Matrix4x4& m)
{
    // Read fully before storing, so a short archive leaves the matrix as it was.
    double values[16];
    for (double& v : values)
        ar >> v;
    m.Set(values);
    return ar;
}

std::ostream& operator<<(std::ostream& os, const Matrix4x4& m)
{
    const std::streamsize width = os.width();
    for (int k = 0; k < 16; ++k) {
        // Because the width lapses after one insertion, the stream's width is read once and
        // applied again to each element. Without a width, the last element is still followed by a
        // blank.
        if (width != 0) {
            os.width(width);
            os << m[k];
        } else {
            os << m[k] << ' ';
        }
    }
    return os;
}

std::istream& operator>>(std::istream& is, Matrix4x4& m)
{
    double values[16] = {};
    for (double& v : values)
        if (!(is >> v))
            return is;
    m.Set(values);
    return is;
}

} // namespace Orlun_MolecularDataModel
