#pragma once
// How cell vectors are laid into Cartesian space, and the conversions between
// lattice parameters and cell vectors that the cells and the skewed grids share.

#include "core/Matrix3x3.h"
#include "core/Point3d.h"

#include <cstdint>

namespace Orlun_MolecularDataModel::CellUtil {

// 0 means the cell's default layout.
enum CellOrientation : int32_t {
    DefaultOrientation = 0,
    // u along x, v in the xy-plane (two-dimensional cells).
    PlaneUAlongX = 3,
    // c along z, b in the yz-plane.
    CAlongZ = 15,
    // a along x, b in the xy-plane.
    AAlongX = 18,
};

// The cell vectors a, b, c as the columns of the result, for orientation 18 or
// 15 (any other gives the zero matrix). Angles in degrees; components smaller
// than single-precision epsilon become exactly 0.
Matrix3x3 MakeCellMatrix(double a, double b, double c, double alpha, double beta, double gamma,
                         CellOrientation orientation);
// u, v and the unit normal of v x u as the columns, for orientation 3 (any
// other gives the zero matrix).
Matrix3x3 MakeCellMatrix2d(double u, double v, double theta, CellOrientation orientation);
// Lengths and angles (degrees) of three cell vectors; false, changing nothing,
// when a vector is shorter than single-precision epsilon.
bool CellParametersFromVectors(const Point3d* vectors, double* lengths, double* angles);

} // namespace Orlun_MolecularDataModel::CellUtil
