#pragma once
// 3x3 rotation matrix of doubles, row-major, for row vectors: p' = p M, and
// p A B applies A first. Angles are in degrees. The point-set fits (principal
// axes, best line and plane, planarity, least-squares superposition) live here
// because they are built on it.

#include "core/Point3d.h"

#include <iosfwd>

class CArchive;

namespace Orlun_MolecularDataModel {

enum Axis { X = 0, Y = 1, Z = 2 };

class Matrix4x4;

class Matrix3x3 {
public:
    enum Initialization { IdentityMatrix, NullMatrix, UninitializedMatrix };

    // All zeros, not the identity.
    Matrix3x3();
    explicit Matrix3x3(Initialization init);
    Matrix3x3(double m00, double m01, double m02, double m10, double m11, double m12, double m20, double m21,
              double m22);
    // Nine doubles in row order.
    explicit Matrix3x3(const double* values);
    Matrix3x3(Axis axis, double degrees);
    Matrix3x3(const Point3d& direction, double degrees);
    Matrix3x3(const Point3d& from, const Point3d& to);

    operator double*() { return m_m; }
    operator const double*() const { return m_m; }
    // The pointer conversion would otherwise compare addresses.
    bool operator==(const Matrix3x3&) const = delete;

    // Indices are clamped into 0..2.
    double& operator()(int i, int j);
    const double& operator()(int i, int j) const;
    // Unchecked: callers pass valid indices.
    double Get(int i, int j) const { return m_m[3 * i + j]; }
    // Ignored when an index is out of range.
    void Set(int i, int j, double value);
    void Get(double* values) const;
    void Set(const double* values);
    void Set(double m00, double m01, double m02, double m10, double m11, double m12, double m20, double m21,
             double m22);

    Matrix3x3& operator=(const Matrix4x4& m);

    Matrix3x3& operator+=(const Matrix3x3& b);
    Matrix3x3& operator-=(const Matrix3x3& b);
    // this = this x b
    Matrix3x3& operator*=(const Matrix3x3& b);
    Matrix3x3& operator*=(double factor);
    // A zero divisor leaves the matrix unchanged.
    Matrix3x3& operator/=(double divisor);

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
    // About a coordinate axis. The Y rotation turns opposite to
    // Point3d::RotateAboutY and to the rotation about (0, 1, 0).
    void SetRotation(Axis axis, double degrees);
    // Right-handed rotation about the direction.
    void SetRotation(const Point3d& direction, double degrees);
    // The rotation turning from onto to.
    void SetRotation(const Point3d& from, const Point3d& to);
    // A frame whose rows carry the z axis onto the direction.
    void SetRotation(const Point3d& direction);

    Point3d Rotate(const Point3d& p) const;
    void Rotate(Point3d& p) const;
    Point3d Transform(const Point3d& p) const;
    void Transform(Point3d& p) const;

    // Nine doubles in row order, whatever the archive's schema.
    void Serialize(CArchive& ar);
    // Fixed-point, width 10, one row per line.
    void Print(std::ostream& os) const;

    // Centre, unit principal axes in decreasing order of spread, and the
    // largest extent of the points on each side of each axis (all >= 0).
    static void PCA(const Point3d::Array& points, Point3d& centre, Point3d& axis1, Point3d& axis2,
                    Point3d& axis3, double& pos1, double& neg1, double& pos2, double& neg2, double& pos3,
                    double& neg3);
    static void BestFittingLine(const Point3d::Array& points, Point3d& end1, Point3d& end2);
    // The rectangle around the points in the plane of the first two axes.
    static void BestFittingPlane(const Point3d::Array& points, Point3d corners[4]);

private:
    // M = U S V, keeping only U and the singular values s (descending).
    static void SVD(const Matrix3x3& m, Matrix3x3& u, double s[3]);
    // Implicit-shift QR steps on the upper bidiagonal b until it is diagonal.
    static void SVDiag(Matrix3x3& b, Matrix3x3& u);
    // Rotation from the left on rows i and k of b, accumulated into u.
    static void PreGiv(Matrix3x3& b, Matrix3x3& u, int i, int k, double c, double s);
    // Rotation from the right on columns i and k of b.
    static void PosGiv(Matrix3x3& b, int i, int k, double c, double s);
    // The rotation (c, s) that turns (a, b) into (r, 0).
    static void ComGiv(double a, double b, double& c, double& s);

    double m_m[9];
};

Matrix3x3 operator+(const Matrix3x3& a, const Matrix3x3& b);
Matrix3x3 operator-(const Matrix3x3& a, const Matrix3x3& b);
Matrix3x3 operator*(const Matrix3x3& a, const Matrix3x3& b);
Matrix3x3 operator*(const Matrix3x3& m, double factor);
Matrix3x3 operator*(double factor, const Matrix3x3& m);
Matrix3x3 operator/(const Matrix3x3& m, double divisor);
Point3d operator*(const Point3d& p, const Matrix3x3& m);

CArchive& operator<<(CArchive& ar, const Matrix3x3& m);
CArchive& operator>>(CArchive& ar, Matrix3x3& m);
// Row order on one line: with a field width each element gets it, otherwise
// each element is followed by a blank.
std::ostream& operator<<(std::ostream& os, const Matrix3x3& m);
// The matrix changes only when all nine reads succeed.
std::istream& operator>>(std::istream& is, Matrix3x3& m);

// 1 when the points lie within tolerance of their best plane, on the side
// toward which the third principal axis points; always 1 for 2 points or fewer.
int IsPlanar(const Point3d::Array& points, double tolerance);
// Moves points by the rigid motion that best superposes moving onto the first
// moving.size() points of target.
void RMSBestFit(const Point3d::Array& moving, const Point3d::Array& target, Point3d::Array& points);

} // namespace Orlun_MolecularDataModel
