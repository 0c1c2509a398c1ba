#pragma once
// Runs a stretch of code with the core's default generator seeded from a
// command's own seed, so that a command run again (undo replay, a copy) draws
// the same values. The previous default state comes back when the scope ends.

#include "core/Random.h"

#include <cstdint>

class SeededRandom {
public:
    explicit SeededRandom(uint32_t seed)
        : m_previous(Orlun_MolecularDataModel::RandomInteger::SetDefaultSeed(seed))
    {
    }
    ~SeededRandom() { Orlun_MolecularDataModel::RandomInteger::SetDefaultSeed(m_previous); }

    SeededRandom(const SeededRandom&) = delete;
    SeededRandom& operator=(const SeededRandom&) = delete;

private:
    uint32_t m_previous;
};
