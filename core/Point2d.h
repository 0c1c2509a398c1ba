#pragma once
// A 2-D point of two doubles in screen space, the sibling of Point3d for
// overlay shapes and annotations. Angles are in degrees.

#include "core/Point3d.h"

#include <iosfwd>
#include <vector>

class CArchive;

namespace Orlun_MolecularDataModel {

class Point2d {
public:
    using Array = std::vector<Point2d>;

    static const Point2d origin;
    static const Point2d iVector;
    static const Point2d jVector;
    // The most negative and the largest float widened to double.
    static const Point2d minimum;
    static const Point2d maximum;

    Point2d() : x(0.0), y(0.0) {}
    Point2d(double px, double py) : x(px), y(py) {}
    // Two values from an array; (0, 0) for a null pointer.
    explicit Point2d(const double* const values);
    // x and y of the 3-D point.
    explicit Point2d(const Point3d& p);
    // Reads the text form; stays (0, 0) when the read fails.
    explicit Point2d(std::istream& is);
    explicit Point2d(CArchive& ar);

    operator double*() { return &x; }
    operator const double*() const { return &x; }

    double GetX() const { return x; }
    double GetY() const { return y; }
    void GetXY(double& px, double& py) const;
    void GetXY(float& px, float& py) const;

    Point2d& SetX(double v);
    Point2d& SetY(double v);
    Point2d& SetXY(double px, double py);
    Point2d& SetXY(const Point3d& p);

    // 0 and 1 address x and y; any other index addresses x.
    double& operator[](int i);
    const double& operator[](int i) const;

    Point2d& operator+=(const Point2d& p);
    Point2d& operator-=(const Point2d& p);
    Point2d& operator*=(const Point2d& p);
    Point2d& operator*=(double v);
    // Division leaves the point unchanged when a divisor component is zero.
    Point2d& operator/=(const Point2d& p);
    Point2d& operator/=(double v);

    Point2d Direction(const Point2d& p) const; // p - this
    double Dot(const Point2d& p) const;
    double Distance2(const Point2d& p) const;
    double Distance(const Point2d& p) const;
    double Length2() const;
    double SumSquares() const;
    double Length() const;
    Point2d MidPoint(const Point2d& p) const;
    double Sum() const;
    double SumPowers(unsigned int n) const;

    // Component-wise maximum and minimum with p, in place.
    Point2d& Maximum(const Point2d& p);
    Point2d& Minimum(const Point2d& p);
    // Scales to length len; unchanged when the length is 0 or already len.
    void ChangeLength(double len);
    void Normalize();
    // Rotation in the plane by an angle in degrees.
    void Rotate(double angle);

    // Always two doubles, whatever the object schema.
    void Serialize(CArchive& ar);

private:
    double x;
    double y;
};

Point2d operator+(const Point2d& a, const Point2d& b);
Point2d operator-(const Point2d& a, const Point2d& b);
Point2d operator*(const Point2d& a, const Point2d& b);
Point2d operator*(const Point2d& a, double v);
Point2d operator*(double v, const Point2d& a);
Point2d operator/(const Point2d& a, const Point2d& b);
Point2d operator/(const Point2d& a, double v);
Point2d operator+(const Point2d& a);
Point2d operator-(const Point2d& a);
// Equality within the smallest normal float, in effect exact.
int operator==(const Point2d& a, const Point2d& b);
int operator!=(const Point2d& a, const Point2d& b);

// Angle at b in degrees, 0 .. 180.
double Angle(const Point2d& a, const Point2d& b, const Point2d& c);

CArchive& operator<<(CArchive& ar, const Point2d& p);
CArchive& operator>>(CArchive& ar, Point2d& p);
// Text form: "x y" with the stream's format, or each value in the stream's
// field width when one is set. Reading changes the point only when both
// values were read.
std::ostream& operator<<(std::ostream& os, const Point2d& p);
std::istream& operator>>(std::istream& is, Point2d& p);

} // namespace Orlun_MolecularDataModel
