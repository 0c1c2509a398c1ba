/*
 * Implements the 15-bit linear congruential generator and the uniform and normal sequences that
 * turn its integers into doubles. Sequences built without a generator bind to this file's default
 * generator, seeded with 1. Every draw through them advances that one shared state, which the
 * static seed functions read and set.
 */
#include "core/Random.h"

#include <cmath>

namespace Orlun_MolecularDataModel {

namespace {
// Lives from library load to unload.
RandomInteger defaultGenerator(1);
} // namespace

RandomInteger::RandomInteger(uint32_t seed) : m_firstSeed(seed), m_nextSeed(seed) {}

RandomInteger::~RandomInteger() = default;

int RandomInteger::operator()()
{
    return CalcRandomNumber(m_nextSeed);
}

int RandomInteger::GetMaximumValue() const
{
    return 0x7fff;
}

int RandomInteger::CalcRandomNumber(uint32_t& s)
{
    // Unsigned arithmetic wraps modulo 2^32, and the value is bits 16 to 30 of the new state; from
    // seed 1 the state becomes 1103527590 and the value 16838.
    s = s * 1103515245u + 12345u;
    return static_cast<int>((s >> 16) & 0x7fffu);
}

uint32_t RandomInteger::GetDefaultSeed()
{
    return defaultGenerator.GetNextSeed();
}

uint32_t RandomInteger::SetDefaultSeed(uint32_t seed)
{
    const uint32_t previous = defaultGenerator.GetNextSeed();
    defaultGenerator.SetNextSeed(seed);
    return previous;
}

RandomSequence::~RandomSequence() = default;

UniformRandomSequence::UniformRandomSequence(double low, double high)
    : UniformRandomSequence(defaultGenerator, low, high)
{
}

UniformRandomSequence::UniformRandomSequence(RandomInteger& generator, double low, double high)
    : m_generator(&generator), m_high(high), m_low(low)
{
}

double UniformRandomSequence::operator()()
{
    const double c = (*m_generator)();
    const double m = m_generator->GetMaximumValue();
    // c = 0 gives low and c = maximum gives high; with -1 .. 1 and c = 16838 the result is about
    // 0.0277.
    return c * (m_high - m_low) / m + m_low;
}

NormalRandomSequence::NormalRandomSequence(double mean, double sd)
    : NormalRandomSequence(defaultGenerator, mean, sd)
{
}

NormalRandomSequence::NormalRandomSequence(RandomInteger& generator, double mean, double sd)
    : m_uniform(generator, 0.0, 1.0), m_mean(mean), m_sd(sd)
{
}

double NormalRandomSequence::operator()()
{
    double u;
    double s;
    do {
        u = 2.0 * m_uniform() - 1.0;
        const double v = 2.0 * m_uniform() - 1.0;
        s = v * v + u * u;
        // s = 0 would give 0 * infinity; it cannot occur with the 15-bit
        // generator but can with one whose maximum value is even.
    } while (s > 1.0 || s == 0.0);
    // Only u is scaled, so each call consumes at least two uniform draws and returns a single
    // deviate.
    return u * std::sqrt(-2.0 * std::log(s) / s) * m_sd + m_mean;
}

} // namespace Orlun_MolecularDataModel
