#pragma once
// Test support: a point compared coordinate by coordinate, so that a failure
// names the coordinate that is off.

#include "core/Point3d.h"

#include <gtest/gtest.h>

namespace PointExpectations {

inline void ExpectPointNear(const Orlun_MolecularDataModel::Point3d& actual,
                            const Orlun_MolecularDataModel::Point3d& expected, double tol = 1e-6)
{
    EXPECT_NEAR(actual.GetX(), expected.GetX(), tol);
    EXPECT_NEAR(actual.GetY(), expected.GetY(), tol);
    EXPECT_NEAR(actual.GetZ(), expected.GetZ(), tol);
}

} // namespace PointExpectations
