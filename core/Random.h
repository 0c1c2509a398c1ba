#pragma once
// Reproducible pseudo-random numbers: a linear congruential generator of
// 15-bit integers and the sequences of doubles drawn from it. Sequences built
// without a generator of their own share one default generator, seeded with 1
// when the library loads, so every run draws the same values unless it is
// reseeded.

#include <cstdint>

namespace Orlun_MolecularDataModel {

class RandomInteger {
public:
    explicit RandomInteger(uint32_t seed = 1);
    virtual ~RandomInteger();

    // The next value, 0 .. GetMaximumValue().
    int operator()();
    virtual int GetMaximumValue() const;

    uint32_t GetFirstSeed() const { return m_firstSeed; }
    uint32_t GetNextSeed() const { return m_nextSeed; }
    void SetNextSeed(uint32_t seed) { m_nextSeed = seed; }
    // Starts the sequence again from the first seed.
    void Reset() { m_nextSeed = m_firstSeed; }

    // The default generator's next seed.
    static uint32_t GetDefaultSeed();
    // Sets the default generator's next seed; returns the previous one.
    static uint32_t SetDefaultSeed(uint32_t seed);

private:
    // Advances the state s (modulo 2^32) and returns the value drawn from it.
    virtual int CalcRandomNumber(uint32_t& s);

    uint32_t m_firstSeed;
    uint32_t m_nextSeed;
};

class RandomSequence {
public:
    virtual ~RandomSequence();
    virtual double operator()() = 0;
};

// Values in the closed range low .. high in steps of (high - low) / maximum.
// Copies share the generator, which is not owned.
class UniformRandomSequence : public RandomSequence {
public:
    explicit UniformRandomSequence(double low = 0.0, double high = 1.0);
    UniformRandomSequence(RandomInteger& generator, double low, double high);

    double operator()() override;

private:
    RandomInteger* m_generator;
    double m_high;
    double m_low;
};

// Normal deviates by the polar method, one value per call.
class NormalRandomSequence : public RandomSequence {
public:
    explicit NormalRandomSequence(double mean = 0.0, double sd = 1.0);
    NormalRandomSequence(RandomInteger& generator, double mean, double sd);

    double operator()() override;

private:
    UniformRandomSequence m_uniform;
    double m_mean;
    double m_sd;
};

} // namespace Orlun_MolecularDataModel
