/*
 * Checks that a plane from a point and a normal keeps the normal unscaled as a, b, c, with d =
 * -(normal · point).
 */
#include "core/Plane.h"

#include <gtest/gtest.h>

using namespace Orlun_MolecularDataModel;

TEST(Plane, FromPointAndUnnormalisedNormal)
{
    struct Case {
        Point3d point, normal;
        double a, b, c, d;
    };
    const Case cases[] = {
        {Point3d(0, 0, 2), Point3d(0, 0, 3), 0, 0, 3, -6},
        {Point3d(1, 1, 1), Point3d(1, 2, 2), 1, 2, 2, -5},
        {Point3d(0, 0, 0), Point3d(0, 0, 0), 0, 0, 0, 0},
    };
    for (const Case& k : cases) {
        double a, b, c, d;
        Plane(k.point, k.normal).GetABCD(a, b, c, d);
        EXPECT_EQ(a, k.a);
        EXPECT_EQ(b, k.b);
        EXPECT_EQ(c, k.c);
        EXPECT_EQ(d, k.d);
    }

    // Preset to ones so the check shows that a default plane writes zeros to all four outputs.
    double a = 1, b = 1, c = 1, d = 1;
    Plane().GetABCD(a, b, c, d);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 0.0);
    EXPECT_EQ(c, 0.0);
    EXPECT_EQ(d, 0.0);
}
