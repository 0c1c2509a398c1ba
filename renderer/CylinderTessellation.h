#pragma once
// The unit circle of n sides, (cos(2 pi j / n), sin(2 pi j / n)) for
// j = 0 .. n - 1, computed once, and the tubes and cones built on it. A
// frame places them: a matrix whose rows are the local x, y and z axes in
// model space and, last, the local origin.

#include "core/Color.h"
#include "core/Matrix4x4.h"

#include <vector>

class TriangleBatch;

class CylinderTessellation {
public:
    explicit CylinderTessellation(int sides);

    int GetSides() const { return m_sides; }

    // The side of a tube of the radius from z = 0 to z = length, with the
    // outward normals. A half tube covers the angles 0 to pi, the local +y
    // side; a whole one goes round.
    void AddTube(TriangleBatch& batch, const Orlun_MolecularDataModel::Matrix4x4& frame, double radius,
                 double length, bool half, const Orlun_MolecularDataModel::Color& color) const;
    // The side of a cone from a base of the radius at z = 0 to its tip at
    // z = height, open at the base. The tip takes the normal halfway
    // between the two sides that meet there.
    void AddCone(TriangleBatch& batch, const Orlun_MolecularDataModel::Matrix4x4& frame, double radius,
                 double height, const Orlun_MolecularDataModel::Color& color) const;

private:
    int m_sides;
    // cos and sin of each angle 2 pi j / n, then of each halfway angle.
    std::vector<double> m_circle;
    std::vector<double> m_halfway;
};
