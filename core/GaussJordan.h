#pragma once
// Inversion of a small row-major matrix by Gauss-Jordan elimination with partial
// pivoting, shared by the 3x3 and 4x4 matrices.

#include <cmath>
#include <utility>

namespace Orlun_MolecularDataModel::GaussJordan {

// Relative size, against the magnitudes it was computed from, below which a
// pivot is taken for a zero that rounding left behind.
constexpr double pivotResidue = 8.0 * 2.220446049250313e-16;

// Inverts the n x n matrix m in place; false, with m unchanged, when it is singular.
template <int n>
bool Invert(double* m)
{
    double a[n * n];
    double inv[n * n];
    // A bound of the magnitudes that went into each element of a: a pivot within
    // rounding of its bound is the residue of an exact zero (as for the rows
    // 1 2 3, 4 5 6, 7 8 9), and the matrix is singular.
    double bound[n * n];
    for (int k = 0; k < n * n; ++k) {
        a[k] = m[k];
        inv[k] = k % (n + 1) == 0 ? 1.0 : 0.0;
        bound[k] = std::fabs(m[k]);
    }
    for (int i = 0; i < n; ++i) {
        int pivot = i;
        for (int r = i + 1; r < n; ++r)
            if (std::fabs(a[n * r + i]) > std::fabs(a[n * pivot + i]))
                pivot = r;
        const double p = a[n * pivot + i];
        if (p == 0.0 || std::fabs(p) <= pivotResidue * bound[n * pivot + i])
            return false;
        if (pivot != i)
            for (int j = 0; j < n; ++j) {
                std::swap(a[n * i + j], a[n * pivot + j]);
                std::swap(inv[n * i + j], inv[n * pivot + j]);
                std::swap(bound[n * i + j], bound[n * pivot + j]);
            }
        if (p != 1.0)
            for (int j = 0; j < n; ++j) {
                a[n * i + j] /= p;
                inv[n * i + j] /= p;
                bound[n * i + j] /= std::fabs(p);
            }
        for (int r = 0; r < n; ++r) {
            const double f = a[n * r + i];
            if (r == i || f == 0.0)
                continue;
            for (int j = 0; j < n; ++j) {
                a[n * r + j] -= f * a[n * i + j];
                inv[n * r + j] -= f * inv[n * i + j];
                bound[n * r + j] += std::fabs(f) * bound[n * i + j];
            }
        }
    }
    for (int k = 0; k < n * n; ++k)
        m[k] = inv[k];
    return true;
}

} // namespace Orlun_MolecularDataModel::GaussJordan
