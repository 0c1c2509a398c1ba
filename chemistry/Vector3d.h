#pragma once
// A 3-D vector of doubles: the force field's working positions and forces.
// Point3d keeps floats, whose rounding (a millionth of an angstrom at 10 A)
// is far coarser than the steps of a minimisation and its gradients.

#include "core/Point3d.h"

#include <cmath>

namespace Orlun_MolecularDataModel {

struct Vector3d {
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;

    Vector3d() = default;
    Vector3d(double px, double py, double pz) : x(px), y(py), z(pz) {}
    explicit Vector3d(const Point3d& p) : x(p.GetX()), y(p.GetY()), z(p.GetZ()) {}
    Point3d ToPoint() const { return Point3d(x, y, z); }

    Vector3d& operator+=(const Vector3d& v)
    {
        x += v.x;
        y += v.y;
        z += v.z;
        return *this;
    }
    Vector3d& operator-=(const Vector3d& v)
    {
        x -= v.x;
        y -= v.y;
        z -= v.z;
        return *this;
    }
    double Length2() const { return x * x + y * y + z * z; }
    double Length() const { return std::sqrt(Length2()); }
};

inline Vector3d operator+(const Vector3d& a, const Vector3d& b)
{
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}

inline Vector3d operator-(const Vector3d& a, const Vector3d& b)
{
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}

inline Vector3d operator*(double s, const Vector3d& v)
{
    return {s * v.x, s * v.y, s * v.z};
}

inline double Dot(const Vector3d& a, const Vector3d& b)
{
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

inline Vector3d Cross(const Vector3d& a, const Vector3d& b)
{
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}

} // namespace Orlun_MolecularDataModel
