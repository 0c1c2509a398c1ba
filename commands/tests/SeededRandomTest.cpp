/*
 * Checks that SeededRandom(42) makes Point3d::Random repeat its draw in each scope and puts
 * RandomInteger's default seed back when the scope ends.
 */
#include "commands/SeededRandom.h"
#include "core/Point3d.h"

#include <gtest/gtest.h>

using namespace Orlun_MolecularDataModel;

TEST(SeededRandom, DrawsTheSameWithinTheScopeAndRestoresTheDefaultAfter)
{
    const uint32_t before = RandomInteger::GetDefaultSeed();
    Point3d first;
    {
        SeededRandom seeded(42);
        first = Point3d::Random();
    }
    EXPECT_EQ(RandomInteger::GetDefaultSeed(), before);
    {
        SeededRandom seeded(42);
        EXPECT_EQ(Point3d::Random(), first);
    }
    EXPECT_EQ(RandomInteger::GetDefaultSeed(), before);
}
