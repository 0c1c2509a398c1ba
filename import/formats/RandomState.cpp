#include "import/formats/RandomState.h"

namespace Orlun_MolecularDataModel {

void RandomState::Advance()
{
    // Unsigned, so that the product wraps as intended instead of overflowing.
    const uint32_t next = (12345u - static_cast<uint32_t>(m_state) * 1043968403u) & 0x7FFFFFFFu;
    m_state = static_cast<int32_t>(next);
}

double RandomState::randomDouble()
{
    Advance();
    return (m_state % 16777215) * (1.0 / 16777214.0);
}

int RandomState::randomInt(int n)
{
    if (n == 0)
        return 0;
    Advance();
    // The dividend is at most 2^18 - 1, so the C++ remainder (the sign of the
    // dividend) lies in 0 .. |n| - 1 even for a negative n or INT_MIN.
    return (m_state >> 13) % n;
}

} // namespace Orlun_MolecularDataModel
