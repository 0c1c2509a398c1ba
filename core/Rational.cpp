/*
 * Implements a fraction held as two 16-bit parts. Every arithmetic result and every value set
 * through SetFraction goes through Store. Store works in 64-bit, moves the sign to the numerator
 * and reduces by the greatest common divisor. When a part still does not fit, it substitutes the
 * nearest fraction that does. A zero denominator is kept as a signed infinity with a clamped
 * numerator, which CalcValue and Compare treat as ±DBL_MAX. Text and archive writing emit the
 * parts as stored.
 */
#include "core/Rational.h"

#include "platform/CArchive.h"
#include "platform/NumberText.h"

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <istream>
#include <locale>
#include <numeric>
#include <ostream>

namespace Orlun_MolecularDataModel {

namespace {

// Bounds both parts once the sign has moved to the numerator; FitsPart also lets a numerator reach
// INT16_MIN.
constexpr int64_t partMax = INT16_MAX;

bool FitsPart(int64_t v)
{
    return v >= INT16_MIN && v <= INT16_MAX;
}

int16_t ClampPart(int64_t v)
{
    return static_cast<int16_t>(std::clamp<int64_t>(v, INT16_MIN, INT16_MAX));
}

// The fraction h/k nearest to p/q (p, q > 0) with h and k at most partMax:
// the last continued-fraction convergent within the limit or the largest
// semiconvergent after it, whichever is nearer.
void NearestFraction(int64_t p, int64_t q, int64_t& h, int64_t& k)
{
    // h0/k0 and h1/k1 are the two previous convergents, seeded 0/1 and 1/0 as the recurrence
    // needs.
    int64_t h0 = 0, k0 = 1, h1 = 1, k1 = 0;
    int64_t a = p, b = q;
    while (b != 0) {
        const int64_t term = a / b;
        const int64_t h2 = term * h1 + h0;
        const int64_t k2 = term * k1 + k0;
        // The next convergent no longer fits, so s is the largest multiple of the last convergent
        // that keeps both parts within partMax. For 1/40000, the convergent 0/1 fits and the next
        // would be 1/40000; s = 32767 yields 1/32767, which is nearer than 0/1.
        if (h2 > partMax || k2 > partMax) {
            const int64_t s = std::min(h1 != 0 ? (partMax - h0) / h1 : term, k1 != 0 ? (partMax - k0) / k1 : term);
            const int64_t hs = h0 + s * h1;
            const int64_t ks = k0 + s * k1;
            // |h/k - p/q| = |h q - k p| / (k q): compare the numerators across.
            const bool semiconvergentNearer =
                k1 == 0 || (s > 0 && std::llabs(hs * q - ks * p) * k1 < std::llabs(h1 * q - k1 * p) * ks);
            // k1 == 0 means no convergent fits yet, as for 100000/3, where the semiconvergent
            // 32767/1 is the only choice.
            h = semiconvergentNearer ? hs : h1;
            k = semiconvergentNearer ? ks : k1;
            return;
        }
        h0 = h1;
        k0 = k1;
        h1 = h2;
        k1 = k2;
        const int64_t r = a - term * b;
        a = b;
        b = r;
    }
    // The expansion ended, so the exact fraction fits and is returned.
    h = h1;
    k = k1;
}

int ThreeWay(double a, double b)
{
    return a < b ? -1 : (b < a ? 1 : 0);
}

// -1, 0 or 1 as a is below, equal to or above b.
int Compare(const Rational& a, const Rational& b)
{
    // A zero denominator compares by CalcValue, so 5/0 equals 7/0 and ranks above any finite
    // value.
    if (a.GetDenominator() == 0 || b.GetDenominator() == 0)
        return ThreeWay(a.CalcValue(), b.CalcValue());
    // Only a zero numerator can sit over a negative denominator, but cross
    // multiplication needs both denominators positive.
    int64_t an = a.GetNumerator(), ad = a.GetDenominator();
    int64_t bn = b.GetNumerator(), bd = b.GetDenominator();
    if (ad < 0) {
        an = -an;
        ad = -ad;
    }
    if (bd < 0) {
        bn = -bn;
        bd = -bd;
    }
    // Each part is at most 2^15 in size, so the cross products fit easily in int64; 1/3 against
    // 1/2 gives 2 < 3, hence -1.
    const int64_t left = an * bd;
    const int64_t right = bn * ad;
    return left < right ? -1 : (right < left ? 1 : 0);
}

} // namespace

void Rational::SetFraction(int n, int d)
{
    Store(n, d);
}

void Rational::Store(int64_t n, int64_t d)
{
    // The sign of n survives clamping, so 40000/0 becomes 32767/0.
    if (d == 0) {
        m_numerator = ClampPart(n);
        m_denominator = 0;
        return;
    }
    if (n == 0) {
        m_numerator = 0;
        // Zero keeps its denominator when that fits, so 0/-5 stays 0/-5; an oversized denominator
        // becomes 1.
        m_denominator = static_cast<int16_t>(FitsPart(d) ? d : 1);
        return;
    }
    if (d < 0) {
        n = -n;
        d = -d;
    }
    // Reduces to lowest terms; -6/-4 first becomes 6/4 and then 3/2.
    const int64_t divisor = std::gcd(n, d);
    n /= divisor;
    d /= divisor;
    // d is positive here, so only its upper bound needs checking. A numerator out of range is
    // approximated by its magnitude and then given its sign back.
    if (!FitsPart(n) || d > partMax) {
        int64_t h, k;
        NearestFraction(std::llabs(n), d, h, k);
        n = n < 0 ? -h : h;
        d = k;
    }
    m_numerator = static_cast<int16_t>(n);
    m_denominator = static_cast<int16_t>(d);
}

void Rational::GetFraction(short& n, short& d) const
{
    n = m_numerator;
    d = m_denominator;
}

void Rational::GetFraction(int& n, int& d) const
{
    n = m_numerator;
    d = m_denominator;
}

void Rational::GetFraction(long& n, long& d) const
{
    n = m_numerator;
    d = m_denominator;
}

double Rational::CalcValue() const
{
    // Zero over zero counts as +DBL_MAX.
    if (m_denominator == 0)
        return m_numerator < 0 ? -DBL_MAX : DBL_MAX;
    return static_cast<double>(m_numerator) / m_denominator;
}

Rational& Rational::operator+=(const Rational& b)
{
    const int64_t p = m_numerator, q = m_denominator, r = b.m_numerator, s = b.m_denominator;
    // Every product of two 16-bit parts fits in int64; 1/2 + 1/3 stores 5/6.
    Store(q * r + s * p, q * s);
    return *this;
}

Rational& Rational::operator-=(const Rational& b)
{
    const int64_t p = m_numerator, q = m_denominator, r = b.m_numerator, s = b.m_denominator;
    Store(s * p - q * r, q * s);
    return *this;
}

Rational& Rational::operator*=(const Rational& b)
{
    const int64_t p = m_numerator, q = m_denominator, r = b.m_numerator, s = b.m_denominator;
    Store(p * r, s * q);
    return *this;
}

Rational& Rational::operator/=(const Rational& b)
{
    const int64_t p = m_numerator, q = m_denominator, r = b.m_numerator, s = b.m_denominator;
    // Dividing by a zero fraction gives denominator 0, stored as an infinity with the sign of p *
    // s; 1/2 divided by 0/1 becomes 1/0.
    Store(p * s, r * q);
    return *this;
}

Rational Rational::operator-() const
{
    Rational negated;
    // A negative denominator occurs only with a zero numerator, so flipping it keeps the value
    // zero. Otherwise the numerator is negated, and -(-32768/1) goes through Store's
    // nearest-fraction path to 32767/1.
    if (m_denominator < 0)
        negated.Store(m_numerator, -static_cast<int64_t>(m_denominator));
    else
        negated.Store(-static_cast<int64_t>(m_numerator), m_denominator);
    return negated;
}

std::string Rational::String() const
{
    return std::to_string(m_numerator) + '/' + std::to_string(m_denominator);
}

Rational operator+(const Rational& a, const Rational& b)
{
    Rational result(a);
    return result += b;
}

Rational operator-(const Rational& a, const Rational& b)
{
    Rational result(a);
    return result -= b;
}

Rational operator*(const Rational& a, const Rational& b)
{
    Rational result(a);
    return result *= b;
}

Rational operator/(const Rational& a, const Rational& b)
{
    Rational result(a);
    return result /= b;
}

bool operator==(const Rational& a, const Rational& b)
{
    return Compare(a, b) == 0;
}

bool operator!=(const Rational& a, const Rational& b)
{
    return Compare(a, b) != 0;
}

bool operator<(const Rational& a, const Rational& b)
{
    return Compare(a, b) < 0;
}

bool operator<=(const Rational& a, const Rational& b)
{
    return Compare(a, b) <= 0;
}

bool operator>(const Rational& a, const Rational& b)
{
    return Compare(a, b) > 0;
}

bool operator>=(const Rational& a, const Rational& b)
{
    return Compare(a, b) >= 0;
}

std::ostream& operator<<(std::ostream& os, const Rational& r)
{
    // The width applies to numerator, slash and denominator in turn, since the stream resets it
    // after each insertion; width 3 writes 3/4 as "  3  /  4".
    const std::streamsize width = os.width();
    const std::string numerator = std::to_string(r.GetNumerator());
    const std::string denominator = std::to_string(r.GetDenominator());
    if (width < 1) {
        os << numerator << '/' << denominator;
    } else {
        os << numerator;
        os.width(width);
        os << '/';
        os.width(width);
        os << denominator;
    }
    return os;
}

std::istream& operator>>(std::istream& is, Rational& r)
{
    NumberText::ClassicLocaleScope classic(is);
    short numerator;
    char separator;
    // Whitespace is skipped before each part, so "3 / 4" reads as well as "3/4"; a failed read
    // leaves r unchanged.
    if (!(is >> numerator >> separator))
        return is;
    if (separator != '/') {
        // Any other character is pushed back before failing, so the caller can still see what
        // followed the numerator.
        is.putback(separator);
        is.setstate(std::ios::failbit);
        return is;
    }
    short denominator;
    // Goes through SetFraction, so "2/4" is stored as 1/2.
    if (is >> denominator)
        r.SetFraction(numerator, denominator);
    return is;
}

CArchive& operator<<(CArchive& ar, const Rational& r)
{
    return ar << static_cast<int16_t>(r.GetNumerator()) << static_cast<int16_t>(r.GetDenominator());
}

CArchive& operator>>(CArchive& ar, Rational& r)
{
    int16_t numerator, denominator;
    ar >> numerator >> denominator;
    // Loading goes through SetFraction, so an archived pair is normalised like any other value.
    r.SetFraction(numerator, denominator);
    return ar;
}

} // namespace Orlun_MolecularDataModel
