/*
 * Tests LatticeOffset, a triple of integer components kept to 16 bits. The tests cover comparison
 * with another offset or with one value, the zero (non-periodic) state, assignment from a point,
 * componentwise arithmetic, indexed access and archive storage. Store and Load pass an offset
 * through an archive, and ExpectOffset checks all three components at once. The table-driven tests
 * check each relation in both directions and against its operator form, so the named method and
 * the operator must agree.
 */
#include "datamodel/molecule/LatticeOffset.h"

#include "core/Point3d.h"
#include "platform/CArchive.h"
#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

void ExpectOffset(const LatticeOffset& offset, int i, int j, int k)
{
    // The 99 seeds make a component that Get leaves unwritten fail the check instead of passing by
    // accident.
    int a = 99, b = 99, c = 99;
    offset.Get(&a, &b, &c);
    EXPECT_EQ(a, i);
    EXPECT_EQ(b, j);
    EXPECT_EQ(c, k);
}

// The lambda captures the by-value parameter by reference, so the caller's offset is never
// touched.
std::vector<uint8_t> Store(LatticeOffset offset)
{
    return ArchiveBytes::Store([&](CArchive& ar) { offset.Serialize(ar); });
}

LatticeOffset Load(const std::vector<uint8_t>& bytes)
{
    // Starting from 7,7,7 makes any component that Serialize does not overwrite show up in the
    // checks.
    LatticeOffset offset(7, 7, 7);
    ArchiveBytes::Load(bytes, [&](CArchive& ar) { offset.Serialize(ar); });
    return offset;
}

} // namespace

TEST(LatticeOffset, ComparisonTable)
{
    struct Case {
        LatticeOffset a;
        LatticeOffset b;
        bool same;
        bool opposite;
    };
    // Opposite means b is the negation of a. (0,0,0) is both same and opposite to itself, being
    // its own negation. (2,3,4) against (-2,-3,5) is neither, because the third component is 5,
    // not -4.
    const Case cases[] = {
        {{1, 0, -1}, {0, 0, 0}, false, false},
        {{1, 0, -1}, {-1, 0, 1}, false, true},
        {{0, 0, 0}, {0, 0, 0}, true, true},
        {{2, 3, 4}, {2, 3, 4}, true, false},
        {{2, 3, 4}, {-2, -3, 5}, false, false},
        {{0, 5, 0}, {0, -5, 0}, false, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.a.IsSame(c.b), c.same) << c.a.GetAt(0) << c.a.GetAt(1) << c.a.GetAt(2);
        EXPECT_EQ(c.b.IsSame(c.a), c.same);
        EXPECT_EQ(c.a.IsOpposite(c.b), c.opposite) << c.a.GetAt(0) << c.a.GetAt(1) << c.a.GetAt(2);
        EXPECT_EQ(c.b.IsOpposite(c.a), c.opposite);
    }
}

TEST(LatticeOffset, ComparisonWithOneValue)
{
    struct Case {
        LatticeOffset offset;
        int v;
        bool same;
        bool higher;
        bool lower;
    };
    // A single value compares against all three components: same only if all equal it, higher only
    // if all exceed it, lower only if all fall below it. So (2,3,4) against 2 is none of the
    // three, since 2 is not above 2. Likewise (1,0,1) against 0 is none, since its middle 0 is
    // equal.
    const Case cases[] = {
        {{2, 3, 4}, 1, false, true, false},
        {{2, 3, 4}, 2, false, false, false},
        {{2, 3, 4}, 5, false, false, true},
        {{-1, -1, -1}, 0, false, false, true},
        {{-1, -1, -1}, -1, true, false, false},
        {{0, 0, 0}, 0, true, false, false},
        {{1, 0, 1}, 0, false, false, false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.offset.IsSame(c.v), c.same) << c.v;
        EXPECT_EQ(c.offset == c.v, c.same) << c.v;
        EXPECT_EQ(c.offset.IsHigher(c.v), c.higher) << c.v;
        EXPECT_EQ(c.offset > c.v, c.higher) << c.v;
        EXPECT_EQ(c.offset.IsLower(c.v), c.lower) << c.v;
        EXPECT_EQ(c.offset < c.v, c.lower) << c.v;
    }
}

TEST(LatticeOffset, PeriodicWhenAnyComponentIsNotZero)
{
    EXPECT_FALSE(LatticeOffset().IsPeriodic());
    EXPECT_TRUE(LatticeOffset(1, 0, -1).IsPeriodic());
    EXPECT_TRUE(LatticeOffset(0, 0, 1).IsPeriodic());
    LatticeOffset offset(3, -2, 1);
    // Clear must bring the offset back to the all-zero, non-periodic state of the default
    // constructor.
    offset.Clear();
    EXPECT_FALSE(offset.IsPeriodic());
}

TEST(LatticeOffset, AssigningAPointTruncatesTowardZero)
{
    struct Case {
        Point3d p;
        int i, j, k;
    };
    // Truncation is toward zero, not floor: -1.9 gives -1 and -2.5 gives -2. In the last row,
    // 65537 keeps 0x0001, so 1, and -65536 keeps 0x0000, so 0. 32768 is 0x8000, which reads back
    // as -32768.
    const Case cases[] = {
        {{1.9, -1.9, 0.5}, 1, -1, 0},
        {{-0.99, 0.99, 2.0}, 0, 0, 2},
        {{-3.0, 3.5, -2.5}, -3, 3, -2},
        // Beyond 16 bits only the low 16 bits are kept, as for any int setter.
        {{65537.0, -65536.0, 32768.0}, 1, 0, -32768},
    };
    for (const Case& c : cases) {
        LatticeOffset offset(9, 9, 9);
        offset = c.p;
        ExpectOffset(offset, c.i, c.j, c.k);
    }
}

TEST(LatticeOffset, AssigningAnOutOfRangePointStaysDefined)
{
    LatticeOffset offset;
    // 1e30 clamps to 0x7FFFFFFF, whose low 16 bits 0xFFFF read as -1. -1e30 clamps to 0x80000000,
    // whose low 16 bits are 0. NaN is expected to land on 0.
    offset = Point3d(1e30, -1e30, std::numeric_limits<double>::quiet_NaN());
    // Clamped to the int range first, then the low 16 bits.
    ExpectOffset(offset, -1, 0, 0);
}

TEST(LatticeOffset, ArithmeticIsComponentwiseAndWrapsAt16Bits)
{
    const LatticeOffset a(1, -2, 3);
    const LatticeOffset b(4, 5, -6);
    ExpectOffset(a + b, 5, 3, -3);
    ExpectOffset(a - b, -3, -7, 9);
    LatticeOffset c = a;
    c += b;
    ExpectOffset(c, 5, 3, -3);
    c -= b;
    ExpectOffset(c, 1, -2, 3);
    c.Negate();
    ExpectOffset(c, -1, 2, -3);

    // 32767 + 1 is 0x8000, which wraps to -32768.
    ExpectOffset(LatticeOffset(32767, 0, 0) + LatticeOffset(1, 0, 0), -32768, 0, 0);
    LatticeOffset lowest(-32768, 0, 0);
    // Negating -32768 gives 32768, which wraps back to -32768.
    lowest.Negate();
    ExpectOffset(lowest, -32768, 0, 0);
    // 70000 - 65536 = 4464, -70000 wraps to -4464, and 65535 is 0xFFFF, which reads as -1: the
    // constructor keeps only 16 bits as well.
    ExpectOffset(LatticeOffset(70000, -70000, 65535), 4464, -4464, -1);
}

TEST(LatticeOffset, SetAtAndGetAtAddressTheThreeComponents)
{
    LatticeOffset offset;
    offset.SetAt(0, 4);
    offset.SetAt(1, -5);
    offset.SetAt(2, 6);
    ExpectOffset(offset, 4, -5, 6);
    EXPECT_EQ(offset.GetAt(1), -5);
    // Indices that name no component change nothing and read 0.
    offset.SetAt(3, 100);
    offset.SetAt(-1, 100);
    ExpectOffset(offset, 4, -5, 6);
    EXPECT_EQ(offset.GetAt(3), 0);
    EXPECT_EQ(offset.GetAt(-1), 0);
}

TEST(LatticeOffset, StoredAsThreeSignExtendedInt32)
{
    const std::vector<uint8_t> bytes = Store(LatticeOffset(-1, 2, 0));
    // Each component takes four little-endian bytes, and -1 is sign-extended to FF FF FF FF.
    const std::vector<uint8_t> expected{0xFF, 0xFF, 0xFF, 0xFF, 0x02, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(bytes, expected);
    ExpectOffset(Load(bytes), -1, 2, 0);
}

TEST(LatticeOffset, ReadingKeepsTheLow16Bits)
{
    // 0x00010002, 0xFFFF8000, 0x00000003
    const std::vector<uint8_t> bytes{0x02, 0x00, 0x01, 0x00, 0x00, 0x80, 0xFF, 0xFF, 0x03, 0, 0, 0};
    // 0x00010002 keeps 0x0002, so 2. 0xFFFF8000 keeps 0x8000, so -32768. The high halves are
    // dropped, not range-checked.
    ExpectOffset(Load(bytes), 2, -32768, 3);
}

TEST(LatticeOffset, ShortInputThrows)
{
    // Ten bytes, two short of the twelve that three components need, so the third read fails.
    const std::vector<uint8_t> bytes{0x01, 0, 0, 0, 0x02, 0, 0, 0, 0x03, 0};
    LatticeOffset offset(7, 8, 9);
    EXPECT_THROW(ArchiveBytes::Load(bytes, [&](CArchive& ar) { offset.Serialize(ar); }), CArchiveException);
    // The two components read before the failure must not have been stored either: a failed load
    // leaves the whole offset as it was.
    ExpectOffset(offset, 7, 8, 9);
}
