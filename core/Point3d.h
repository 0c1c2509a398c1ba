#pragma once
// A 3-D point or vector: three single-precision floats behind a
// double-precision interface. Values are rounded to float when stored;
// arithmetic runs in double on the widened floats. Angles are in degrees.

#include <iosfwd>
#include <vector>

class CArchive;

namespace Orlun_MolecularDataModel {

class RandomSequence;

class Point3d {
public:
    using Array = std::vector<Point3d>;
    // Tag for the constructor that leaves the floats unset.
    enum UninitializedPoint { Uninitialized };

    static const Point3d origin;
    static const Point3d zero;
    static const Point3d iVector;
    static const Point3d jVector;
    static const Point3d kVector;
    // The most negative and the largest float in all three components.
    static const Point3d minimum;
    static const Point3d maximum;

    Point3d() : x(0.0f), y(0.0f), z(0.0f) {}
    explicit Point3d(UninitializedPoint) {}
    Point3d(double px, double py, double pz)
        : x(static_cast<float>(px)), y(static_cast<float>(py)), z(static_cast<float>(pz))
    {
    }
    // Three values from an array; (0, 0, 0) for a null pointer.
    explicit Point3d(const double* const values);
    explicit Point3d(const float* const values);

    // The stored floats as a triple.
    operator float*() { return &x; }
    operator const float*() const { return &x; }

    double GetX() const { return x; }
    double GetY() const { return y; }
    double GetZ() const { return z; }
    void GetXYZ(double& px, double& py, double& pz) const;
    void GetXYZ(float& px, float& py, float& pz) const;

    Point3d& SetX(double v);
    Point3d& SetY(double v);
    Point3d& SetZ(double v);
    Point3d& SetXYZ(double px, double py, double pz);
    Point3d& SetXYZ(const Point3d& p);

    // 0, 1, 2 address x, y, z; any other index addresses x.
    float& operator[](int i);
    const float& operator[](int i) const;

    Point3d& operator+=(const Point3d& p);
    Point3d& operator-=(const Point3d& p);
    Point3d& operator*=(const Point3d& p);
    Point3d& operator+=(double v);
    Point3d& operator-=(double v);
    Point3d& operator*=(double v);
    // Division leaves the point unchanged when a divisor component is zero.
    Point3d& operator/=(const Point3d& p);
    Point3d& operator/=(double v);

    // True when the sum of the absolute component differences is at most tol.
    bool Compare(const Point3d& p, double tol) const;

    Point3d Direction(const Point3d& p) const; // p - this
    double Dot(const Point3d& p) const;
    // this x p; when that is exactly zero, Normal() of this point.
    Point3d Cross(const Point3d& p) const;
    Point3d MidPoint(const Point3d& p) const;
    double Sum() const;
    double SumSquares() const;
    double Length2() const;
    double Length() const;
    double SumPowers(int n) const;
    double Distance2(const Point3d& p) const;
    double Distance(const Point3d& p) const;

    // Distance to the infinite line through a and b (0 when a and b coincide).
    double DistanceToLine2(const Point3d& a, const Point3d& b) const;
    double DistanceToLine(const Point3d& a, const Point3d& b) const;
    // Distance to the plane through a with normal b - a; side is +1 above the
    // plane and -1 on or below it, and also -1 when the normal is degenerate.
    double DistanceToPlane2(const Point3d& a, const Point3d& b, int& side) const;
    double DistanceToPlane(const Point3d& a, const Point3d& b, int& side) const;
    Point3d ProjectToLine(const Point3d& a, const Point3d& b) const;
    Point3d ProjectToPlane(const Point3d& a, const Point3d& b, double& dist, int& side) const;
    Point3d ProjectToPlane(const Point3d& a, const Point3d& b, float& dist, int& side) const;

    // Component-wise maximum and minimum with p, in place.
    Point3d& Maximum(const Point3d& p);
    Point3d& Minimum(const Point3d& p);

    // A unit vector perpendicular to this one; (1, 1, 1) normalised for zero.
    Point3d Normal() const;
    Point3d& Normalize();
    // Scales to length len; unchanged when the length is 0 or already len.
    Point3d& ChangeLength(double len);

    Point3d& RotateAboutX(double angle);
    Point3d& RotateAboutY(double angle);
    Point3d& RotateAboutZ(double angle);

    // Three successive draws of s as x, y, z.
    static Point3d Random(RandomSequence& s);
    // A random unit vector from the default generator.
    static Point3d Random();
    // A new direction from three draws, keeping the length (raw draws for zero).
    Point3d& Randomize(RandomSequence& s);
    Point3d& Randomize();

    // Three doubles below object schema 7 (or unset), three floats from 7 on.
    void Serialize(CArchive& ar);

private:
    float x;
    float y;
    float z;
};

Point3d operator+(const Point3d& a, const Point3d& b);
Point3d operator-(const Point3d& a, const Point3d& b);
Point3d operator*(const Point3d& a, const Point3d& b);
Point3d operator*(const Point3d& a, double v);
Point3d operator*(double v, const Point3d& a);
Point3d operator/(const Point3d& a, const Point3d& b);
Point3d operator/(const Point3d& a, double v);
Point3d operator+(const Point3d& a);
Point3d operator-(const Point3d& a);
// Equality within the smallest normal float, in effect exact.
bool operator==(const Point3d& a, const Point3d& b);
bool operator!=(const Point3d& a, const Point3d& b);

bool Compare(const Point3d& a, const Point3d& b, double tol);
Point3d Direction(const Point3d& a, const Point3d& b); // b - a
double DotProduct(const Point3d& a, const Point3d& b);
Point3d CrossProduct(const Point3d& a, const Point3d& b);
// out = a x b, replaced by a.Normal() when it equals zero.
void CrossProduct(const Point3d& a, const Point3d& b, Point3d& out);
Point3d MidPoint(const Point3d& a, const Point3d& b);
double Sum(const Point3d& p);
double SumSquares(const Point3d& p);
double Length2(const Point3d& p);
double Length(const Point3d& p);
double SumPowers(const Point3d& p, int n);
double Distance2(const Point3d& a, const Point3d& b);
double Distance(const Point3d& a, const Point3d& b);
double DistanceToLine2(const Point3d& p, const Point3d& a, const Point3d& b);
double DistanceToLine(const Point3d& p, const Point3d& a, const Point3d& b);
double DistanceToPlane2(const Point3d& p, const Point3d& a, const Point3d& b, int& side);
double DistanceToPlane(const Point3d& p, const Point3d& a, const Point3d& b, int& side);
Point3d ProjectToLine(const Point3d& p, const Point3d& a, const Point3d& b);
Point3d ProjectToPlane(const Point3d& p, const Point3d& a, const Point3d& b, double& dist, int& side);
Point3d ProjectToPlane(const Point3d& p, const Point3d& a, const Point3d& b, float& dist, int& side);
Point3d Normal(const Point3d& p);
// Unit normal of the plane through a, b, c: (b - a) x (c - b) normalised.
Point3d Normal(const Point3d& a, const Point3d& b, const Point3d& c);
Point3d Normalize(const Point3d& p);
Point3d ChangeLength(const Point3d& p, double len);

// Angle at b in degrees, 0 .. 180.
double Angle(const Point3d& a, const Point3d& b, const Point3d& c);
// Signed dihedral angle about b-c in degrees, -180 .. 180.
double Dihedral(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& d);
double Torsion(const Point3d& a, const Point3d& b, const Point3d& c, const Point3d& d);

CArchive& operator<<(CArchive& ar, const Point3d& p);
CArchive& operator>>(CArchive& ar, Point3d& p);
// Text form: "x y z" with the stream's format, or each value in the stream's
// field width when one is set. Reading changes the point only when all three
// values were read.
std::ostream& operator<<(std::ostream& os, const Point3d& p);
std::istream& operator>>(std::istream& is, Point3d& p);

} // namespace Orlun_MolecularDataModel
