/*
 * Tests a random integer generator whose state steps as state × 1103515245 + 12345 modulo 2^32 and
 * whose draws lie in 0 .. 32767, together with a uniform and a normal sequence that turn those
 * draws into doubles. A sequence built without a generator draws from a shared default one; the
 * default's seed is swapped and restored around each test that touches it. Copies of a sequence
 * share its generator, so their draws interleave in one stream. A scripted subclass feeds chosen
 * integers through the sequences to pin down exact edge cases.
 */
#include "core/Random.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Collects n draws in call order, so two vectors compare equal only if the streams match draw for
// draw.
std::vector<int> Draw(RandomInteger& g, int n)
{
    std::vector<int> values;
    for (int i = 0; i < n; ++i)
        values.push_back(g());
    return values;
}

// Restores the default generator so that tests do not see each other's draws.
class DefaultSeedScope {
public:
    // SetDefaultSeed hands back the default generator's previous next seed; the destructor puts it
    // back, so later tests start from the same default state.
    explicit DefaultSeedScope(uint32_t seed) : m_saved(RandomInteger::SetDefaultSeed(seed)) {}
    ~DefaultSeedScope() { RandomInteger::SetDefaultSeed(m_saved); }

private:
    uint32_t m_saved;
};

// Returns scripted values on a scale of 0 .. 4.
class ScriptedInteger : public RandomInteger {
public:
    explicit ScriptedInteger(std::vector<int> values) : m_values(std::move(values)) {}
    // The sequences scale draws by this maximum, so scripted values 0 .. 4 stand for the whole
    // range.
    int GetMaximumValue() const override { return 4; }

private:
    // at() throws std::out_of_range once the script runs out, so a sequence that needs more draws
    // than were scripted fails the test.
    int CalcRandomNumber(uint32_t&) override { return m_values.at(m_next++); }

    std::vector<int> m_values;
    size_t m_next = 0;
};

} // namespace

TEST(RandomIntegerTest, SeedOneGivesTheFixedSequence)
{
    RandomInteger g(1);
    // Outputs never exceed 32767, the reported maximum.
    EXPECT_EQ(Draw(g, 6), (std::vector<int>{16838, 5758, 10113, 17515, 31051, 5627}));
    EXPECT_EQ(g.GetMaximumValue(), 32767);
    EXPECT_EQ(g.GetFirstSeed(), 1u);
}

TEST(RandomIntegerTest, StateWrapsAt32Bits)
{
    RandomInteger g(0xFFFFFFFFu);
    EXPECT_EQ(Draw(g, 3), (std::vector<int>{15929, 4409, 9862}));
    // 0xFFFFFFFF * 1103515245 + 12345, modulo 2^32.
    RandomInteger h(0xFFFFFFFFu);
    h();
    // The product is formed in 64 bits and cast down to get the wrapped state expected after one
    // draw.
    EXPECT_EQ(h.GetNextSeed(), static_cast<uint32_t>(0xFFFFFFFFull * 1103515245ull + 12345ull));
}

TEST(RandomIntegerTest, ResetAndSeedsRepeatTheSequence)
{
    RandomInteger g(42);
    const std::vector<int> first = Draw(g, 5);
    g.Reset();
    EXPECT_EQ(Draw(g, 5), first);

    g.Reset();
    Draw(g, 2);
    // The copy takes g's state after two draws; setting g's next seed to its own value changes
    // nothing, so both give the same next three draws.
    RandomInteger copy(g);
    g.SetNextSeed(g.GetNextSeed());
    EXPECT_EQ(Draw(g, 3), Draw(copy, 3));
    EXPECT_EQ(copy.GetFirstSeed(), 42u);
}

TEST(RandomIntegerTest, SetDefaultSeedReturnsThePreviousNextSeed)
{
    DefaultSeedScope scope(7);
    EXPECT_EQ(RandomInteger::GetDefaultSeed(), 7u);
    EXPECT_EQ(RandomInteger::SetDefaultSeed(1), 7u);

    // Sequences without a generator of their own draw from the default one.
    UniformRandomSequence s(0.0, 32767.0);
    // The default was reseeded to 1, so this sequence repeats RandomInteger(1)'s first draws, and
    // the default state has moved on afterwards.
    EXPECT_EQ(s(), 16838.0);
    EXPECT_EQ(s(), 5758.0);
    EXPECT_NE(RandomInteger::GetDefaultSeed(), 1u);
}

TEST(UniformRandomSequenceTest, EndsOfTheRangeAreReachedExactly)
{
    // Seeds whose next state has the top bits 0 and 0x7fff.
    RandomInteger g(0);
    UniformRandomSequence s(g, -1.0, 1.0);
    // The lowest and highest possible draws map onto -1.0 and 1.0 exactly, with no rounding short
    // of the ends.
    g.SetNextSeed(4235699843u);
    EXPECT_EQ(s(), -1.0);
    g.SetNextSeed(2433918595u);
    EXPECT_EQ(s(), 1.0);
}

TEST(UniformRandomSequenceTest, CopiesShareTheGenerator)
{
    RandomInteger g(1);
    UniformRandomSequence s(g, 0.0, 32767.0);
    UniformRandomSequence copy(s);
    // s and copy pull from g in turn, so the third value is the third draw, 10113.
    EXPECT_EQ(s(), 16838.0);
    EXPECT_EQ(copy(), 5758.0);
    EXPECT_EQ(s(), 10113.0);
}

TEST(NormalRandomSequenceTest, SeedOneGivesTheFixedDeviates)
{
    RandomInteger g(1);
    NormalRandomSequence s(g, 0.0, 1.0);
    EXPECT_DOUBLE_EQ(s(), 0.056183875494638796);
    EXPECT_DOUBLE_EQ(s(), -1.9127111879231924);
    EXPECT_DOUBLE_EQ(s(), 0.7376944217128044);
}

TEST(NormalRandomSequenceTest, ZeroDeviationGivesTheMean)
{
    // With zero deviation every value equals the mean, whatever the draws.
    NormalRandomSequence s(5.0, 0.0);
    for (int i = 0; i < 100; ++i)
        EXPECT_EQ(s(), 5.0);
}

TEST(NormalRandomSequenceTest, MeanAndDeviationAreApplied)
{
    RandomInteger g(3);
    NormalRandomSequence s(g, 10.0, 2.0);
    const int n = 20000;
    double sum = 0.0, sum2 = 0.0;
    for (int i = 0; i < n; ++i) {
        const double v = s();
        sum += v;
        sum2 += v * v;
    }
    const double mean = sum / n;
    EXPECT_NEAR(mean, 10.0, 0.05);
    // Sample deviation as sqrt(mean of squares minus squared mean); 20000 draws keep both
    // estimates within 0.05.
    EXPECT_NEAR(std::sqrt(sum2 / n - mean * mean), 2.0, 0.05);
}

TEST(NormalRandomSequenceTest, ZeroRadiusPairIsRejected)
{
    // On a scale of 0 .. 4, the pair (2, 2) is u = v = 0; the next pair
    // (3, 2) is u = 0.5, v = 0.
    ScriptedInteger g({2, 2, 3, 2});
    // Draws map as 2x/4 − 1: (2, 2) gives u = v = 0, a zero radius whose log is infinite, so the
    // pair is dropped; (3, 2) gives u = 0.5, v = 0, radius s = 0.25, and the value u·sqrt(−2 ln s
    // / s).
    NormalRandomSequence s(g, 0.0, 1.0);
    const double value = s();
    EXPECT_TRUE(std::isfinite(value));
    EXPECT_DOUBLE_EQ(value, 0.5 * std::sqrt(-2.0 * std::log(0.25) / 0.25));
}
