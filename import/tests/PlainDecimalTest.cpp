// The readers' fast path for plain decimals gives exactly what a full parse
// gives, and leaves every other form to it.

#include "import/formats/PlainDecimal.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

using Orlun_MolecularDataModel::ReadPlainDecimal;

// The reference parse. from_chars leaves value untouched when it fails, so text that does not
// parse gives 0.
double FullParse(const std::string& text)
{
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// Compares doubles by their bits, so 0 and -0 count as different, and so does any difference in
// the last bit.
uint64_t Bits(double value)
{
    uint64_t bits = 0;
    std::memcpy(&bits, &value, sizeof bits);
    return bits;
}

TEST(PlainDecimalTest, SameBitsAsAFullParse)
{
    for (const std::string text : {"0", "-0", "-0.0000", "1.5", "-12.345", "0.1", "0.3", "123456789012345",
                                   "1.23456789012345", "-999999.999999999", "0.00000000000001", "7.0", "00012.50"})
    {
        const std::optional<double> plain = ReadPlainDecimal(text);
        ASSERT_TRUE(plain.has_value()) << text;
        EXPECT_EQ(Bits(*plain), Bits(FullParse(text))) << text;
    }
}

TEST(PlainDecimalTest, LeavesOtherFormsToTheFullParse)
{
    // Fifteen digits go the short way ("123456789012345" above), but sixteen ("1234567890123456",
    // "1.234567890123456") are left to the full parse.
    for (const std::string text : {"", "-", ".5", "5.", "+1.0", "1e5", "1.0E-3", " 1.0", "1.0 ", "1.2.3", "--1",
                                   "1234567890123456", "1.234567890123456", "nan", "inf", "0x10"})
        EXPECT_FALSE(ReadPlainDecimal(text).has_value()) << text;
}

// Every value of a coordinate column's step, as files write them.
TEST(PlainDecimalTest, EveryFourDecimalNumberUpToTenParsesExactly)
{
    // Covers -10.0000 to 10.0000 in steps of 0.0001. Adding 10000 and dropping the first digit
    // pads the fraction to four places: i = -5 gives "-0." plus "10005".substr(1), which is
    // "-0.0005".
    for (int i = -100000; i <= 100000; ++i) {
        const std::string text = (i < 0 ? "-" : "") + std::to_string(std::abs(i) / 10000) + "." +
                                 std::to_string(10000 + std::abs(i) % 10000).substr(1);
        ASSERT_EQ(Bits(*ReadPlainDecimal(text)), Bits(FullParse(text))) << text;
    }
}

} // namespace
