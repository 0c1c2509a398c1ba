// The import library's random sequence, against a 64-bit recomputation of
// its recurrence.

#include "import/formats/RandomState.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

namespace Orlun_MolecularDataModel {

namespace {

// Recomputes one step of the recurrence in 64 bits; the mask keeps the low 31 bits, so every state
// lies between 0 and 0x7FFFFFFF whatever the sign of the input, as with the seed -7 below.
int64_t NextState(int64_t state)
{
    return (12345 - state * 1043968403) & 0x7FFFFFFF;
}

constexpr int draws = 10000;

TEST(RandomState, FirstStateFromTheDefaultSeed)
{
    RandomState random;
    // The default seed is 333, and the first draw must move it to 250885122.
    EXPECT_EQ(random.GetState(), 333);
    random.randomDouble();
    EXPECT_EQ(random.GetState(), 250885122);
}

TEST(RandomState, DoublesFollowTheRecurrence)
{
    RandomState random(-7);
    int64_t state = -7;
    for (int i = 0; i < draws; ++i) {
        state = NextState(state);
        const double value = random.randomDouble();
        ASSERT_EQ(random.GetState(), state) << "draw " << i;
        // state % 16777215 lies in 0..16777214, so dividing by 16777214 gives values from 0 up to
        // exactly 1, which is why the upper check is inclusive.
        ASSERT_DOUBLE_EQ(value, static_cast<double>(state % 16777215) / 16777214.0);
        ASSERT_GE(value, 0.0);
        ASSERT_LE(value, 1.0);
    }
}

TEST(RandomState, IntegersFollowTheRecurrenceForEveryBound)
{
    for (const int bound : {1, 7, 1000, -5, INT_MAX, INT_MIN}) {
        RandomState random;
        int64_t state = 333;
        // Negative bounds are expected to draw as their magnitude; negating in 64 bits keeps
        // INT_MIN from overflowing, giving 2147483648.
        const int64_t magnitude = bound < 0 ? -static_cast<int64_t>(bound) : bound;
        for (int i = 0; i < draws; ++i) {
            state = NextState(state);
            const int value = random.randomInt(bound);
            // The draw uses the state shifted right by 13 bits, so with bound 1 every value is 0.
            ASSERT_EQ(value, (state >> 13) % magnitude) << "bound " << bound << " draw " << i;
            ASSERT_GE(value, 0);
            ASSERT_LT(value, magnitude);
        }
    }
}

TEST(RandomState, BoundZeroAnswersZeroWithoutAdvancing)
{
    RandomState random(99);
    EXPECT_EQ(random.randomInt(0), 0);
    EXPECT_EQ(random.GetState(), 99);
}

TEST(RandomState, CopiesContinueTheSameSequence)
{
    RandomState first;
    first.randomInt(10);
    RandomState second(first);
    RandomState third(5);
    third = first;
    for (int i = 0; i < 100; ++i) {
        const double value = first.randomDouble();
        EXPECT_EQ(second.randomDouble(), value);
        EXPECT_EQ(third.randomDouble(), value);
    }
}

// The two draws are virtual, so that a user's generator can take their place.
class FixedState : public RandomState {
public:
    double randomDouble() override { return 0.5; }
    int randomInt(int) override { return 3; }
};

TEST(RandomState, DrawsAreVirtual)
{
    FixedState fixed;
    RandomState& random = fixed;
    EXPECT_EQ(random.randomDouble(), 0.5);
    EXPECT_EQ(random.randomInt(10), 3);
}

} // namespace

} // namespace Orlun_MolecularDataModel
