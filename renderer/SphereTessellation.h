#pragma once
// The unit sphere of n slices and m stacks: the vectors
// v(j, i) = (cos(2 pi j / n) sin(pi i / m), sin(2 pi j / n) sin(pi i / m), cos(pi i / m))
// for j = 0 .. n - 1 and i = 1 .. m - 1, computed once, and the triangles
// of the caps and bands that join them.

#include "core/Color.h"

#include <vector>

class TriangleBatch;

class SphereTessellation {
public:
    SphereTessellation(int slices, int stacks);

    int GetSlices() const { return m_slices; }
    int GetStacks() const { return m_stacks; }
    // v(j, i) as three doubles.
    const double* Get(int j, int i) const { return &m_vectors[3 * ((i - 1) * m_slices + j)]; }

    // A sphere with its +z pole at the top: the top cap fan, for a whole
    // sphere the bottom cap fan, then the bands from the top down to the
    // equator (half) or to the bottom cap (whole). Each vertex is
    // centre + radius v with the normal v.
    void AddSphere(TriangleBatch& batch, const double centre[3], double radius,
                   const Orlun_MolecularDataModel::Color& color, bool whole) const;

private:
    int m_slices;
    int m_stacks;
    std::vector<double> m_vectors;
};
