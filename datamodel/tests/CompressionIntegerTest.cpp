/*
 * Writes 32-bit signed and unsigned values through CompressionInteger into a CArchive and compares
 * the result with a fixed byte sequence for each value. It then reads those bytes back through the
 * matching reader and expects the same value. A further test feeds a hand-written byte sequence
 * for a small value to check that reading accepts that form, and feeds a truncated copy to check
 * that the read throws CArchiveException.
 */
#include "datamodel/objects/CompressionInteger.h"
#include "platform/CArchive.h"
#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

// One table row: the value to write and the exact bytes that writing it must produce.
struct Case {
    int64_t value;
    std::vector<uint8_t> bytes;
};

TEST(CompressionInteger, SignedValues)
{
    const Case cases[] = {
        {0, {0x00}},
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00, 0x00, 0x00}},
        {1000, {0xFF, 0xE8, 0x03, 0x00, 0x00}},
        {-1, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
        {INT32_MIN, {0xFF, 0x00, 0x00, 0x00, 0x80}},
    };
    for (const Case& c : cases) {
        // The value is narrowed to int32_t so the signed Write overload is chosen; INT32_MIN and
        // -1 fit exactly.
        const auto value = static_cast<int32_t>(c.value);
        const auto bytes = ArchiveBytes::Store([&](CArchive& ar) { CompressionInteger::Write(value, ar); });
        EXPECT_EQ(bytes, c.bytes) << c.value;
        ArchiveBytes::Load(bytes, [&](CArchive& ar) { EXPECT_EQ(CompressionInteger::ReadInteger(ar), value); });
    }
}

TEST(CompressionInteger, UnsignedValues)
{
    const Case cases[] = {
        {254, {0xFE}},
        {255, {0xFF, 0xFF, 0x00, 0x00, 0x00}},
        {1000, {0xFF, 0xE8, 0x03, 0x00, 0x00}},
        {0xFFFFFFFF, {0xFF, 0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const Case& c : cases) {
        // The cast picks the unsigned overload; 0xFFFFFFFF is the largest value the row can carry.
        const auto value = static_cast<uint32_t>(c.value);
        const auto bytes = ArchiveBytes::Store([&](CArchive& ar) { CompressionInteger::Write(value, ar); });
        EXPECT_EQ(bytes, c.bytes) << c.value;
        ArchiveBytes::Load(bytes, [&](CArchive& ar) { EXPECT_EQ(CompressionInteger::ReadUnsignedInteger(ar), value); });
    }
}

TEST(CompressionInteger, ReadsTheLongFormOfSmallValuesAndFailsWhenCut)
{
    const std::vector<uint8_t> longFive{0xFF, 0x05, 0x00, 0x00, 0x00};
    // The bytes are written by hand rather than produced by Write, so only the reader accepts this
    // form of 5.
    ArchiveBytes::Load(longFive, [](CArchive& ar) { EXPECT_EQ(CompressionInteger::ReadInteger(ar), 5); });

    const std::vector<uint8_t> cut{0xFF, 0x05, 0x00};
    // Dropping the last bytes must throw instead of returning a partial value.
    EXPECT_THROW(ArchiveBytes::Load(cut, [](CArchive& ar) { CompressionInteger::ReadInteger(ar); }),
                 CArchiveException);
}

} // namespace
} // namespace Orlun_MolecularDataModel
