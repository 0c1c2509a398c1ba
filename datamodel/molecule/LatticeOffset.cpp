/*
 * Implements the 16-bit cell offset. Every path that stores a component goes through Low16:
 * setting by int, conversion from a point, arithmetic, negation and reading from an archive.
 * Values therefore wrap rather than overflow. Point conversion first clamps each coordinate into
 * int range with Truncate, then keeps the low 16 bits.
 */
#include "datamodel/molecule/LatticeOffset.h"

#include "core/Point3d.h"
#include "platform/CArchive.h"

#include <cmath>
#include <limits>

namespace Orlun_MolecularDataModel {

namespace {

int16_t Low16(int value)
{
    // Keeps the low 16 bits: 65537 becomes 1, and 32768 becomes -32768.
    return static_cast<int16_t>(value);
}

// Truncates toward zero. A coordinate beyond the int range (or not a number)
// cannot name a cell; it is clamped so that the conversion stays defined.
int Truncate(double value)
{
    if (std::isnan(value))
        return 0;
    // The comparison is made in double before the cast, because converting an out-of-range double
    // to int is undefined; 3e9 gives INT_MAX, whose low 16 bits are -1.
    if (value <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (value >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(value);
}

} // namespace

LatticeOffset::LatticeOffset(int i, int j, int k)
{
    Set(i, j, k);
}

LatticeOffset& LatticeOffset::operator=(const Point3d& p)
{
    Set(Truncate(p.GetX()), Truncate(p.GetY()), Truncate(p.GetZ()));
    return *this;
}

void LatticeOffset::Set(int i, int j, int k)
{
    m_offset[0] = Low16(i);
    m_offset[1] = Low16(j);
    m_offset[2] = Low16(k);
}

void LatticeOffset::SetAt(int index, int value)
{
    if (index >= 0 && index < 3)
        m_offset[index] = Low16(value);
}

int LatticeOffset::GetAt(int index) const
{
    return index >= 0 && index < 3 ? m_offset[index] : 0;
}

void LatticeOffset::Get(int* i, int* j, int* k) const
{
    *i = m_offset[0];
    *j = m_offset[1];
    *k = m_offset[2];
}

LatticeOffset LatticeOffset::operator+(const LatticeOffset& other) const
{
    LatticeOffset sum(*this);
    sum += other;
    return sum;
}

LatticeOffset LatticeOffset::operator-(const LatticeOffset& other) const
{
    LatticeOffset difference(*this);
    difference -= other;
    return difference;
}

LatticeOffset& LatticeOffset::operator+=(const LatticeOffset& other)
{
    for (int n = 0; n < 3; ++n)
        m_offset[n] = Low16(m_offset[n] + other.m_offset[n]);
    return *this;
}

LatticeOffset& LatticeOffset::operator-=(const LatticeOffset& other)
{
    for (int n = 0; n < 3; ++n)
        m_offset[n] = Low16(m_offset[n] - other.m_offset[n]);
    return *this;
}

void LatticeOffset::Negate()
{
    for (int16_t& c : m_offset)
        c = Low16(-c);
}

void LatticeOffset::Clear()
{
    Set(0, 0, 0);
}

bool LatticeOffset::IsSame(const LatticeOffset& other) const
{
    return m_offset[0] == other.m_offset[0] && m_offset[1] == other.m_offset[1] &&
           m_offset[2] == other.m_offset[2];
}

bool LatticeOffset::IsOpposite(const LatticeOffset& other) const
{
    // (1, -2, 0) is opposite to (-1, 2, 0), and the home cell is opposite to itself.
    LatticeOffset negated(other);
    negated.Negate();
    return IsSame(negated);
}

bool LatticeOffset::IsSame(int v) const
{
    return m_offset[0] == v && m_offset[1] == v && m_offset[2] == v;
}

bool LatticeOffset::IsHigher(int v) const
{
    // Every component must pass, so (1, 2, 0) is neither higher nor lower than 0; the two tests
    // are not complements.
    return m_offset[0] > v && m_offset[1] > v && m_offset[2] > v;
}

bool LatticeOffset::IsLower(int v) const
{
    return m_offset[0] < v && m_offset[1] < v && m_offset[2] < v;
}

bool LatticeOffset::IsPeriodic() const
{
    return m_offset[0] != 0 || m_offset[1] != 0 || m_offset[2] != 0;
}

void LatticeOffset::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        for (int16_t c : m_offset)
            ar << static_cast<int32_t>(c);
    } else {
        int32_t stored[3];
        ar >> stored[0] >> stored[1] >> stored[2];
        // Set keeps the low 16 bits, so a stored value outside the int16 range wraps on reading.
        Set(stored[0], stored[1], stored[2]);
    }
}

} // namespace Orlun_MolecularDataModel
