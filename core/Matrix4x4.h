#pragma once
// 4x4 model matrix of doubles, row-major, for row vectors: a point is
// (x, y, z, 1), the translation lives in row 3 and column 3 holds the
// projective terms. Angles are in degrees.

#include "core/Matrix3x3.h"
#include "core/Point3d.h"

#include <iosfwd>

class CArchive;

namespace Orlun_MolecularDataModel {

class Matrix4x4 {
public:
    enum Initialization { IdentityMatrix, NullMatrix, UninitializedMatrix };

    // All zeros, not the identity: it maps every point to Point3d::maximum.
    Matrix4x4();
    explicit Matrix4x4(Initialization init);
    Matrix4x4(double m00, double m01, double m02, double m03, double m10, double m11, double m12, double m13,
              double m20, double m21, double m22, double m23, double m30, double m31, double m32, double m33);
    // Sixteen doubles in row order.
    explicit Matrix4x4(const double* values);
    Matrix4x4(Axis axis, double degrees);
    Matrix4x4(const Point3d& direction, double degrees);
    Matrix4x4(const Point3d& from, const Point3d& to);
    Matrix4x4(const Point3d& direction, const Point3d& point, double degrees);

    operator double*() { return m_m; }
    operator const double*() const { return m_m; }
    // The pointer conversion would otherwise compare addresses.
    bool operator==(const Matrix4x4&) const = delete;

    // Indices are clamped into 0..3.
    double& operator()(int i, int j);
    const double& operator()(int i, int j) const;
    // Unchecked: callers pass valid indices.
    double Get(int i, int j) const { return m_m[4 * i + j]; }
    // Ignored when an index is out of range.
    void Set(int i, int j, double value);
    void Get(double* values) const;
    void Set(const double* values);
    void Set(double m00, double m01, double m02, double m03, double m10, double m11, double m12, double m13,
             double m20, double m21, double m22, double m23, double m30, double m31, double m32, double m33);

    // The upper-left block becomes m and (3, 3) becomes 1; the rest of row 3
    // and column 3 keep their values.
    Matrix4x4& operator=(const Matrix3x3& m);

    Matrix4x4& operator+=(const Matrix4x4& b);
    Matrix4x4& operator-=(const Matrix4x4& b);
    // this = this x b
    Matrix4x4& operator*=(const Matrix4x4& b);
    Matrix4x4& operator*=(double factor);
    // A zero divisor leaves the matrix unchanged.
    Matrix4x4& operator/=(double divisor);

    void Transpose();
    // Returns false and leaves the matrix unchanged when it is singular.
    bool Invert();
    void SetIdentity();
    void SetNull();
    void SetScale(double s);
    void SetScale(double sx, double sy, double sz);
    void SetScale(const Point3d& s);
    // -1 on the diagonal element of the axis; any other value gives the identity.
    void SetReflection(Axis axis);
    // The rotations of Matrix3x3 in the upper-left block, 1 at (3, 3).
    void SetRotation(Axis axis, double degrees);
    void SetRotation(const Point3d& direction, double degrees);
    void SetRotation(const Point3d& from, const Point3d& to);
    void SetRotation(const Point3d& direction);
    // Rotation about the line through point along direction.
    void SetRotation(const Point3d& direction, const Point3d& point, double degrees);
    void SetTranslation(double x, double y, double z);
    void SetTranslation(const Point3d& t);
    Point3d GetTranslation() const;
    void GetTranslation(Point3d& t) const;

    // The upper-left block only: translation and projective terms are ignored.
    Point3d Rotate(const Point3d& p) const;
    void Rotate(Point3d& p) const;
    // The full homogeneous transform; Point3d::maximum when the weight vanishes.
    Point3d Transform(const Point3d& p) const;
    void Transform(Point3d& p) const;

    // Sixteen doubles in row order, whatever the archive's schema.
    void Serialize(CArchive& ar);
    // Fixed-point, width 10, one row per line.
    void Print(std::ostream& os) const;

private:
    void SetBlock(const Matrix3x3& m);

    double m_m[16];
};

Matrix4x4 operator+(const Matrix4x4& a, const Matrix4x4& b);
Matrix4x4 operator-(const Matrix4x4& a, const Matrix4x4& b);
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Matrix4x4 operator*(const Matrix4x4& m, double factor);
Matrix4x4 operator*(double factor, const Matrix4x4& m);
Matrix4x4 operator/(const Matrix4x4& m, double divisor);
Point3d operator*(const Point3d& p, const Matrix4x4& m);

CArchive& operator<<(CArchive& ar, const Matrix4x4& m);
CArchive& operator>>(CArchive& ar, Matrix4x4& m);
// Row order on one line: with a field width each element gets it, otherwise
// each element is followed by a blank.
std::ostream& operator<<(std::ostream& os, const Matrix4x4& m);
// The matrix changes only when all sixteen reads succeed.
std::istream& operator>>(std::istream& is, Matrix4x4& m);

} // namespace Orlun_MolecularDataModel
