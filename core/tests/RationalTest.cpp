/*
 * Tests a fraction type whose numerator and denominator are 16-bit: values are reduced with the
 * sign on the numerator, while a zero part is kept as given. A value that does not fit becomes the
 * nearest fraction whose parts both have magnitude at most 32767. Arithmetic, comparisons,
 * conversion to double, text reading and writing, and the two-byte-per-part archive form are
 * checked against tables of exact parts. A brute-force search over every allowed denominator
 * checks random overflowing products for nearness.
 */
#include "core/Rational.h"

#include "core/Random.h"
#include "platform/CArchive.h"
#include "platform/CException.h"
#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cfloat>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Compares stored parts rather than values, so 0/5 and 0/1 count as different.
void ExpectParts(const Rational& r, int n, int d)
{
    EXPECT_EQ(r.GetNumerator(), n);
    EXPECT_EQ(r.GetDenominator(), d);
}

// |h/k - p/q| compared across as |h q - k p| * k' (all denominators positive).
int64_t ScaledError(int64_t h, int64_t k, int64_t p, int64_t q)
{
    // The true error is this value over k·q; with h/k = 1/2 and p/q = 1/3 it gives |3 − 2| = 1,
    // the error being 1/6.
    return std::llabs(h * q - k * p);
}

// True when h/k is at least as near to p/q as every fraction with both parts
// of magnitude at most 32767.
bool IsNearest(int64_t h, int64_t k, int64_t p, int64_t q)
{
    // Candidate numerators take the target's sign.
    const int64_t sign = p < 0 ? -1 : 1;
    // Only the nearest numerator for each denominator can beat h/k, so one candidate per
    // denominator is enough.
    for (int64_t kk = 1; kk <= 32767; ++kk) {
        // The nearest numerator for this denominator, within the limit.
        int64_t hh = (2 * std::llabs(p) * kk + q) / (2 * q);
        // Capping at 32767 keeps the candidate inside the allowed range for large targets.
        if (hh > 32767)
            hh = 32767;
        hh *= sign;
        // Cross-multiplying by the other denominator compares the two errors without division;
        // products stay near 2^60 and fit in int64. Ties are allowed, and only a strictly nearer
        // candidate fails.
        if (ScaledError(hh, kk, p, q) * k < ScaledError(h, k, p, q) * kk)
            return false;
    }
    return true;
}

} // namespace

TEST(RationalTest, NormalForm)
{
    struct Case {
        int n, d;
        int numerator, denominator;
    };
    // Reduction divides by the common factor and moves the sign up: −12/18 shares 6 and becomes
    // −2/3. −40000/3 ≈ −13333.33 cannot keep denominator 3; −26667/2 = −13333.5 is off by 1/6,
    // nearer than −13333/1.
    const Case cases[] = {
        {0, 1, 0, 1},
        {2, 4, 1, 2},
        {2, -4, -1, 2},
        {-3, -6, 1, 2},
        {4, 4, 1, 1},
        {6, -1, -6, 1},
        {-12, 18, -2, 3},
        // A zero part is kept as given.
        {0, 5, 0, 5},
        {0, -5, 0, -5},
        {3, 0, 3, 0},
        {-3, 0, -3, 0},
        // Reduction runs on the full values: these fit once reduced.
        {131072, 262144, 1, 2},
        {-65536, 65536, -1, 1},
        // What does not fit becomes the nearest value that does, never a zero
        // denominator.
        {-32768, -1, 32767, 1},
        {40000, 1, 32767, 1},
        {-40000, 3, -26667, 2},
        {1, 40000, 1, 32767},
        {0, 65536, 0, 1},
        {70000, 0, 32767, 0},
    };
    // Each failure is labelled with its input by the trace.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + "/" + std::to_string(c.d));
        ExpectParts(Rational(c.n, c.d), c.numerator, c.denominator);
    }
}

TEST(RationalTest, SettersKeepTheOtherPart)
{
    Rational r(1, 3);
    r.SetNumerator(2);
    ExpectParts(r, 2, 3);
    // With the kept numerator 2, the new denominator gives 2/−4, which reduces to −1/2.
    r.SetDenominator(-4);
    ExpectParts(r, -1, 2);
}

TEST(RationalTest, Arithmetic)
{
    struct Case {
        Rational a;
        char op;
        Rational b;
        int numerator, denominator;
    };
    // 1/2 − 1/2 is 0 over 2·2 = 4, left unreduced; 1/256 + 1/256 is 512/65536, beyond 16 bits
    // until reduced to 1/128; 1/200 · 1/200 = 1/40000 rounds to 1/32767.
    const Case cases[] = {
        {{1, 2}, '+', {1, 3}, 5, 6},
        {{1, 2}, '-', {1, 3}, 1, 6},
        {{2, 3}, '*', {3, 4}, 1, 2},
        {{-1, 2}, '/', {-1, 4}, 2, 1},
        // The zero numerator is stored as is.
        {{1, 2}, '-', {1, 2}, 0, 4},
        // Dividing by zero gives a zero denominator.
        {{1, 2}, '/', {0, 1}, 1, 0},
        // The product of the denominators overflows 16 bits, the result does not.
        {{1, 256}, '+', {1, 256}, 1, 128},
        {{300, 256}, '*', {256, 300}, 1, 1},
        // Results beyond 16 bits round to the nearest representable value.
        {{1, 200}, '*', {1, 200}, 1, 32767},
        {{30000, 1}, '+', {30000, 1}, 32767, 1},
        {{-30000, 1}, '-', {30000, 1}, -32767, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.String() + " " + c.op + " " + c.b.String());
        Rational result;
        switch (c.op) {
        case '+':
            result = c.a + c.b;
            break;
        case '-':
            result = c.a - c.b;
            break;
        case '*':
            result = c.a * c.b;
            break;
        default:
            result = c.a / c.b;
            break;
        }
        ExpectParts(result, c.numerator, c.denominator);
    }

    Rational compound(1, 2);
    compound += Rational(1, 4);
    ExpectParts(compound, 3, 4);
    // 3/4 · 4/3 = 12/12, which reduces to 1/1.
    compound *= Rational(4, 3);
    ExpectParts(compound, 1, 1);
}

TEST(RationalTest, OverflowingResultsAreTheNearestRepresentableFraction)
{
    RandomInteger generator(7);
    // Magnitudes run 0 .. 32767; denominators are kept at least 1 and positive, and only
    // numerators may take a sign from a second draw.
    auto part = [&generator](bool positive) {
        const int magnitude = generator();
        const bool negative = !positive && (generator() & 1) != 0;
        return negative ? -magnitude : std::max(magnitude, 1);
    };
    for (int i = 0; i < 40; ++i) {
        // Products of two parts need at most about 30 bits, so int64 holds p·r and q·s exactly.
        const int64_t p = part(false), q = part(true), r = part(false), s = part(true);
        SCOPED_TRACE(std::to_string(p) + "/" + std::to_string(q) + " * " + std::to_string(r) + "/" +
                     std::to_string(s));
        const Rational product = Rational(static_cast<int>(p), static_cast<int>(q)) *
                                 Rational(static_cast<int>(r), static_cast<int>(s));
        // Positive denominators on input give a positive denominator in the product.
        ASSERT_GT(product.GetDenominator(), 0);
        // Zero products are left out of the nearness check.
        if (p * r == 0)
            continue;
        EXPECT_TRUE(IsNearest(product.GetNumerator(), product.GetDenominator(), p * r, q * s));
    }
}

TEST(RationalTest, Comparisons)
{
    struct Case {
        Rational a, b;
        int order; // -1, 0, 1 as a is below, equal to, above b
    };
    // Order goes by value: zero over any denominator is zero, and n/0 ranks beyond every finite
    // value on the side of n's sign, with 1/0 equal to 2/0.
    const Case cases[] = {
        {{1, 3}, {1, 2}, -1},
        {{2, 4}, {1, 2}, 0},
        {{-1, 2}, {1, 3}, -1},
        // Zero over a negative denominator is zero.
        {{0, -5}, {1, 2}, -1},
        {{0, -5}, {-1, 2}, 1},
        {{0, -5}, {0, 1}, 0},
        {{0, 5}, {0, 1}, 0},
        // A zero denominator compares as the value it shows.
        {{1, 0}, {32767, 1}, 1},
        {{-1, 0}, {-32768, 1}, -1},
        {{1, 0}, {2, 0}, 0},
        {{-1, 0}, {1, 0}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a.String() + " vs " + c.b.String());
        // All six operators are checked against one order per case, so they cannot disagree.
        EXPECT_EQ(c.a == c.b, c.order == 0);
        EXPECT_EQ(c.a != c.b, c.order != 0);
        EXPECT_EQ(c.a < c.b, c.order < 0);
        EXPECT_EQ(c.a <= c.b, c.order <= 0);
        EXPECT_EQ(c.a > c.b, c.order > 0);
        EXPECT_EQ(c.a >= c.b, c.order >= 0);
    }
}

TEST(RationalTest, NotIsTrueForZeroOnly)
{
    // The zero test needs a zero numerator over a nonzero denominator; 0/0 is not zero.
    EXPECT_TRUE(!Rational(0, 5));
    EXPECT_TRUE(!Rational(0, -5));
    EXPECT_FALSE(!Rational(0, 0));
    EXPECT_FALSE(!Rational(1, 2));
}

TEST(RationalTest, UnaryMinusReturnsANegatedCopy)
{
    Rational v(1, 2);
    const Rational negated = -v;
    ExpectParts(v, 1, 2);
    ExpectParts(negated, -1, 2);
    ExpectParts(-Rational(0, -5), 0, 5);
    ExpectParts(-Rational(3, 0), -3, 0);
    // 32768 does not fit, so the negation becomes the nearest value, 32767/1.
    ExpectParts(-Rational(-32768, 1), 32767, 1);
    ExpectParts(+v, 1, 2);
}

TEST(RationalTest, CalcValue)
{
    EXPECT_DOUBLE_EQ(Rational(1, 4).CalcValue(), 0.25);
    EXPECT_DOUBLE_EQ(static_cast<double>(Rational(-2, 3)), -2.0 / 3.0);
    // A zero denominator gives ±DBL_MAX by the numerator's sign, and 0/0 gives DBL_MAX;
    // 1.7976931348623157e308 is DBL_MAX written out.
    EXPECT_EQ(Rational(1, 0).CalcValue(), DBL_MAX);
    EXPECT_EQ((Rational(1, 2) / Rational(0, 1)).CalcValue(), 1.7976931348623157e308);
    EXPECT_EQ(Rational(-1, 0).CalcValue(), -DBL_MAX);
    EXPECT_EQ(Rational(0, 0).CalcValue(), DBL_MAX);
}

TEST(RationalTest, GetFraction)
{
    const Rational r(-3, 4);
    short sn, sd;
    int in, id;
    long ln, ld;
    // Each overload hands back the same parts in its own integer width.
    r.GetFraction(sn, sd);
    r.GetFraction(in, id);
    r.GetFraction(ln, ld);
    EXPECT_EQ(sn, -3);
    EXPECT_EQ(sd, 4);
    EXPECT_EQ(in, -3);
    EXPECT_EQ(id, 4);
    EXPECT_EQ(ln, -3);
    EXPECT_EQ(ld, 4);
}

TEST(RationalTest, TextForms)
{
    EXPECT_EQ(Rational(-1, 2).String(), "-1/2");
    EXPECT_EQ(Rational(3, 1).String(), "3/1");
    EXPECT_EQ(Rational(0, 5).String(), "0/5");

    std::ostringstream plain;
    plain << Rational(-12345, 2);
    EXPECT_EQ(plain.str(), "-12345/2");
    std::ostringstream wide;
    wide << std::setw(3) << Rational(1, 2) << '|';
    // The width applies to the numerator, the slash and the denominator alike: "  1", "  /", "
    // 2".
    EXPECT_EQ(wide.str(), "  1  /  2|");
}

TEST(RationalTest, ReadsText)
{
    struct Case {
        const char* text;
        bool ok;
        int numerator, denominator;
    };
    // A failed read leaves 7/9 in place; 40000 exceeds the 16-bit range, so that read fails as
    // well.
    const Case cases[] = {
        {"3 / 4", true, 3, 4},
        {"3/4", true, 3, 4},
        {"-2/-4", true, 1, 2},
        {"6/-1", true, -6, 1},
        {"3 4", false, 7, 9},
        {"3/", false, 7, 9},
        {"x/4", false, 7, 9},
        {"3/x", false, 7, 9},
        {"40000/1", false, 7, 9},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::istringstream in(c.text);
        Rational r(7, 9);
        in >> r;
        EXPECT_EQ(!in.fail(), c.ok);
        ExpectParts(r, c.numerator, c.denominator);
    }

    // The character that is not a '/' is left to the next read.
    std::istringstream in("3 4");
    Rational r;
    in >> r;
    // Clearing the fail state lets the 4 that was left unread be taken by the next read.
    in.clear();
    int next = 0;
    in >> next;
    EXPECT_EQ(next, 4);
}

TEST(RationalTest, ArchiveForm)
{
    const std::vector<uint8_t> stored =
        ArchiveBytes::Store([](CArchive& ar) { ar << Rational(-1, 2) << Rational(0, -5); }, 3);
    EXPECT_EQ(stored, (std::vector<uint8_t>{0xFF, 0xFF, 0x02, 0x00, 0x00, 0x00, 0xFB, 0xFF}));

    Rational a, b;
    ArchiveBytes::Load(stored, [&](CArchive& ar) { ar >> a >> b; });
    ExpectParts(a, -1, 2);
    ExpectParts(b, 0, -5);
}

TEST(RationalTest, ReadingGoesThroughTheNormalForm)
{
    // -32768 / -1 as stored parts: the positive value does not fit, so it is
    // the nearest one that does.
    Rational a, b;
    // 0x8000 and 0xFFFF are −32768 and −1; the second pair, 2/4, reduces to 1/2.
    ArchiveBytes::Load({0x00, 0x80, 0xFF, 0xFF, 0x02, 0x00, 0x04, 0x00}, [&](CArchive& ar) { ar >> a >> b; });
    ExpectParts(a, 32767, 1);
    ExpectParts(b, 1, 2);
}

TEST(RationalTest, ShortArchiveThrows)
{
    Rational r(5, 7);
    // Three bytes cannot hold two two-byte parts, so loading throws and r keeps 5/7.
    EXPECT_THROW(ArchiveBytes::Load({0x01, 0x00, 0x02}, [&](CArchive& ar) { ar >> r; }), CArchiveException);
    ExpectParts(r, 5, 7);
}
