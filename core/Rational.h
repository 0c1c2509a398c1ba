#pragma once
// An exact small fraction of two 16-bit parts, for charges such as -1/2 or
// 1/3. Values are kept in normal form: the sign on the numerator and the
// fraction reduced, except that a zero numerator or a zero denominator is
// kept as given (0/5 stays 0/5, 3/0 stays 3/0). A zero denominator is the
// result of dividing by zero and reads as +-DBL_MAX.

#include <cstdint>
#include <iosfwd>
#include <string>

class CArchive;

namespace Orlun_MolecularDataModel {

class Rational {
public:
    Rational(int n = 0, int d = 1) { SetFraction(n, d); }

    // Stores n/d in normal form. The reduction runs on the full values, so a
    // result whose reduced parts fit in 16 bits is exact; one that does not fit
    // is replaced by the nearest fraction whose parts do, never by a zero
    // denominator.
    void SetFraction(int n, int d);
    void SetNumerator(int n) { SetFraction(n, m_denominator); }
    void SetDenominator(int d) { SetFraction(m_numerator, d); }

    int GetNumerator() const { return m_numerator; }
    int GetDenominator() const { return m_denominator; }
    void GetFraction(short& n, short& d) const;
    void GetFraction(int& n, int& d) const;
    void GetFraction(long& n, long& d) const;

    // numerator / denominator; +-1.7976931348623157e308 for a zero denominator,
    // negative only for a negative numerator.
    double CalcValue() const;
    operator double() const { return CalcValue(); }

    Rational& operator+=(const Rational& b);
    Rational& operator-=(const Rational& b);
    Rational& operator*=(const Rational& b);
    Rational& operator/=(const Rational& b);

    // True for zero: a zero numerator over a non-zero denominator.
    bool operator!() const { return m_numerator == 0 && m_denominator != 0; }
    Rational operator+() const { return *this; }
    // A negated copy; the operand is left as it was.
    Rational operator-() const;

    // "n/d".
    std::string String() const;

private:
    // Stores the normal form of n/d, computed without overflow.
    void Store(int64_t n, int64_t d);

    int16_t m_numerator = 0;
    int16_t m_denominator = 1;
};

Rational operator+(const Rational& a, const Rational& b);
Rational operator-(const Rational& a, const Rational& b);
Rational operator*(const Rational& a, const Rational& b);
Rational operator/(const Rational& a, const Rational& b);

// Comparisons by value, whatever the signs of the stored parts; a zero
// denominator compares as the value CalcValue gives it.
bool operator==(const Rational& a, const Rational& b);
bool operator!=(const Rational& a, const Rational& b);
bool operator<(const Rational& a, const Rational& b);
bool operator<=(const Rational& a, const Rational& b);
bool operator>(const Rational& a, const Rational& b);
bool operator>=(const Rational& a, const Rational& b);

// Text form "n/d"; with a field width set, each of n, '/' and d fills one
// field of that width. Reading takes "n / d" (blanks allowed around the '/');
// anything else sets the fail state and leaves the value unchanged.
std::ostream& operator<<(std::ostream& os, const Rational& r);
std::istream& operator>>(std::istream& is, Rational& r);

// Numerator and denominator as two little-endian 16-bit integers.
CArchive& operator<<(CArchive& ar, const Rational& r);
CArchive& operator>>(CArchive& ar, Rational& r);

} // namespace Orlun_MolecularDataModel
