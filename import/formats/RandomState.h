#pragma once
// A small reproducible generator that the import library offers its users: a
// 31-bit linear congruential sequence with a fixed default seed.

#include <cstdint>

namespace Orlun_MolecularDataModel {

class RandomState {
public:
    RandomState() = default;
    explicit RandomState(int seed) : m_state(seed) {}
    RandomState(const RandomState& other) = default;
    RandomState& operator=(const RandomState& other) = default;
    virtual ~RandomState() = default;

    // Advances and answers (state mod 16777215) / 16777214: 0 to 1 inclusive.
    virtual double randomDouble();
    // Advances and answers (state >> 13) modulo |n|: 0 to |n| - 1. For n = 0
    // the answer is 0 and the sequence stays where it is.
    virtual int randomInt(int n);

    int GetState() const { return m_state; }

private:
    // state = (12345 - state * 1043968403) & 0x7FFFFFFF with a wrapping
    // 32-bit product.
    void Advance();

    int32_t m_state = 333;
};

} // namespace Orlun_MolecularDataModel
