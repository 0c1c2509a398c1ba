// The numeric fields of PDB records: hybrid-36 both ways, the hexadecimal
// that some writers go on with, coordinates and fixed-point numbers.

#include "import/formats/PdbFields.h"
#include "platform/NumberText.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel {

namespace {

using PdbFields::NumberSequence;
using PdbFields::ReadCoordinates;
using PdbFields::ReadHybrid36;
using PdbFields::ReadNumber;
using PdbFields::SplitResidueLabel;
using PdbFields::WriteFixed;
using PdbFields::WriteHybrid36;

TEST(PdbFields, Hybrid36ReadsAndWritesBothWays)
{
    struct Case {
        int value;
        size_t width;
        const char* text;
    };
    const Case cases[] = {
        {1, 5, "    1"},      {99999, 5, "99999"},  {100000, 5, "A0000"}, {100001, 5, "A0001"},
        {100036, 5, "A0010"}, {43770015, 5, "ZZZZZ"}, {43770016, 5, "a0000"}, {-9999, 5, "-9999"},
        {9999, 4, "9999"},    {10000, 4, "A000"},   {-999, 4, "-999"},    {2436111, 4, "zzzz"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(WriteHybrid36(c.value, c.width), std::optional<std::string>(c.text));
        EXPECT_EQ(ReadHybrid36(c.text, c.width), c.value);
    }
    EXPECT_EQ(WriteHybrid36(2436112, 4), std::nullopt);
    EXPECT_EQ(WriteHybrid36(-1000, 4), std::nullopt);
    for (const char* bad : {"", "    ", "12a4", "A00", "A0 00", "1.5", "Aa000"})
        EXPECT_EQ(ReadHybrid36(bad, 5), std::nullopt) << bad;
}

TEST(PdbFields, SerialsGoOnInHexadecimalOnlyAfterAFullField)
{
    // As a writer past 99,999 atoms does it, then a new model from 1.
    NumberSequence serials(5);
    const std::vector<std::pair<const char*, int>> run = {
        {"99998", 99998}, {"99999", 99999}, {"186a0", 100000}, {"186a1", 100001},
        {"186ff", 100095}, {"18700", 100096}, {"18701", 100097}, {"    1", 1}, {"    2", 2}};
    for (const auto& [field, value] : run)
        EXPECT_EQ(serials.Read(field), value) << field;

    // A field equal to the full one stays decimal; hybrid-36 stays hybrid-36.
    NumberSequence residues(4);
    EXPECT_EQ(residues.Read("9999"), 9999);
    EXPECT_EQ(residues.Read("9999"), 9999);
    EXPECT_EQ(residues.Read("A000"), 10000);
    EXPECT_EQ(residues.Read("A001"), 10001);
    NumberSequence decimals(4);
    EXPECT_EQ(decimals.Read("  12"), 12);
    EXPECT_EQ(decimals.Read("  1a"), std::nullopt);
}

TEST(PdbFields, CoordinatesReadFromFixedColumnsOrThreeWords)
{
    const std::string prefix = "ATOM      1  N   ALA A   1    ";
    struct Case {
        std::string fields;
        std::optional<Point3d> expected;
    };
    const Case cases[] = {
        {"  11.104   6.134  -6.504", Point3d(11.104, 6.134, -6.504)},
        // Touching fields of a wide structure.
        {"-123.456-100.000-999.999", Point3d(-123.456, -100.0, -999.999)},
        // A column to the left, with a blank after each.
        {" -4.164   0.462   0.807 ", Point3d(-4.164, 0.462, 0.807)},
        {"     nan   1.000   2.000", std::nullopt},
        {"   1.000     inf   2.000", std::nullopt},
        {"   1.0x0   2.000   3.000", std::nullopt},
        {"   1e300   2.000   3.000", std::nullopt},
        {"   1.000   2.000", std::nullopt},
        {"   1.000   2.000   3.000   4.0", Point3d(1.0, 2.0, 3.0)},
        {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fields);
        const std::optional<Point3d> read = ReadCoordinates(prefix + c.fields);
        ASSERT_EQ(read.has_value(), c.expected.has_value());
        if (read) {
            EXPECT_FLOAT_EQ(read->GetX(), c.expected->GetX());
            EXPECT_FLOAT_EQ(read->GetY(), c.expected->GetY());
            EXPECT_FLOAT_EQ(read->GetZ(), c.expected->GetZ());
        }
    }
    EXPECT_EQ(ReadNumber(" 0x10 "), std::nullopt);
    EXPECT_EQ(ReadNumber("  1.5e2"), 150.0);
}

TEST(PdbFields, NumbersReadAsStrtodReadsThem)
{
    struct Case {
        const char* field;
        std::optional<double> expected;
    };
    const Case cases[] = {
        {" 20.00", 20.0},   {"  0.5", 0.5},     {"-0.25 ", -0.25},  {".5", 0.5},         {"7.", 7.0},
        {"+1.25", 1.25},    {"+-1", std::nullopt}, {"--1", std::nullopt}, {"1e-400", 0.0}, {"-1e-400", 0.0},
        {"1e400", std::nullopt}, {"1.5.2", std::nullopt}, {"1e", std::nullopt}, {"-", std::nullopt},
        {".", std::nullopt}, {"1 2", std::nullopt}, {"", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        EXPECT_EQ(ReadNumber(c.field), c.expected);
    }
}

// Plain decimals take a shorter way than other forms: each must still give
// exactly the double that strtod gives, to the last bit, whatever its digits.
TEST(PdbFields, PlainDecimalsReadToTheSameBitsAsStrtod)
{
    const auto expectSameBits = [](const std::string& text) {
        const std::optional<double> read = ReadNumber(text);
        ASSERT_TRUE(read.has_value()) << text;
        const double expected = std::strtod(text.c_str(), nullptr);
        ASSERT_EQ(std::bit_cast<uint64_t>(*read), std::bit_cast<uint64_t>(expected)) << text;
    };
    // Every decimal count with digits spread over the whole range, signs and
    // leading zeros as fixed fields write them.
    for (int decimals = 0; decimals <= 15; ++decimals) {
        for (uint64_t digits = 7, step = 1; digits < 1000000000000000; digits += step, step = step * 3 + 1) {
            std::string text = std::to_string(digits);
            if (decimals > 0) {
                text.insert(0, std::string(static_cast<size_t>(std::max<int>(0, decimals + 1 - static_cast<int>(text.size()))), '0'));
                text.insert(text.size() - static_cast<size_t>(decimals), ".");
            }
            expectSameBits(text);
            expectSameBits("-" + text);
        }
    }
    for (const char* text : {"0.000", "-0.000", "999999999999999", "0.000000000000001", "9999999999999999",
                             "0.1000000000000001", "-123.4560000000000001", "1.7976931348623157"})
        expectSameBits(text);
}

// The forms the short way leaves to the full parse, and the edges of the short
// way itself: each reads to strtod's bits, or to nothing.
TEST(PdbFields, NumbersBesideThePlainDecimalsReadAsStrtodReadsThem)
{
    struct Case {
        const char* field;
        bool reads;
    };
    const Case cases[] = {
        // Exponents.
        {"1.5e2", true}, {" -1.25E-1", true}, {"1e5", true}, {"2.5e+3 ", true},
        // More digits than the short way takes, before and after the point.
        {"1234567890123456", true}, {"0.12345678901234567", true}, {"-1234567.123456789", true},
        {"123456789012345678901", true}, {"0.000000000000000000000000123", true},
        // Signs, and no digits on one side of the point.
        {"+1.5", true}, {"-0.0", true}, {"-0", true}, {"12", true}, {"-7", true}, {"7.", true},
        {".5", true}, {"-.5", true}, {"+-1", false}, {"--1", false}, {"1.5-", false}, {"-", false},
        // Blanks inside, words, and what is no number at all.
        {"1 .5", false}, {"- 1.5", false}, {"1. 5", false}, {"nan", false}, {"NaN", false}, {"inf", false},
        {"-inf", false}, {"1.2.3", false}, {".", false}, {"1,5", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        const std::optional<double> read = ReadNumber(c.field);
        ASSERT_EQ(read.has_value(), c.reads);
        if (read) {
            EXPECT_EQ(std::bit_cast<uint64_t>(*read), std::bit_cast<uint64_t>(std::strtod(c.field, nullptr)));
        }
    }
}

TEST(PdbFields, FixedNumbersGiveUpDecimalsBeforeTheirWidth)
{
    EXPECT_EQ(WriteFixed(1.5, 8, 3), "   1.500");
    EXPECT_EQ(WriteFixed(-1234.5678, 8, 3), "-1234.57");
    EXPECT_EQ(WriteFixed(123456.7, 8, 3), "123456.7");
    EXPECT_EQ(WriteFixed(-9999999.4, 8, 3), "-9999999");
    EXPECT_EQ(WriteFixed(123456789.0, 8, 3), std::nullopt);
    EXPECT_EQ(WriteFixed(std::numeric_limits<double>::quiet_NaN(), 8, 3), std::nullopt);
    EXPECT_EQ(WriteFixed(1e300, 8, 3), std::nullopt);
}

// Fixed fields round as printf's %f does in the C locale, halves included
// (an exact binary half goes to the even digit, a near one by its true value).
TEST(PdbFields, FixedNumbersRoundAsPrintfRoundsThem)
{
    std::vector<double> values = {0.0, -0.0, 0.0005, 0.0015, 0.0025, 2.5, 3.5, -2.5, 0.125, 0.375, -0.0004,
                                  1.0005, 999.9995, 9999.9995, -999.9995, 12.3456789, 1e-7, 4096.0625};
    for (double value = -4321.0987; value < 4321.0; value += 37.0013)
        values.push_back(value);
    for (double value : values) {
        for (int decimals : {0, 2, 3}) {
            const std::string printed = NumberText::Format("%8.*f", decimals, value);
            if (printed.size() != 8)
                continue;
            const std::optional<std::string> written = WriteFixed(value, 8, decimals);
            ASSERT_TRUE(written.has_value()) << printed;
            EXPECT_EQ(*written, printed) << value << " with " << decimals;
        }
    }
}

TEST(PdbFields, ResidueLabelsSplitIntoNameAndNumber)
{
    struct Case {
        const char* label;
        int number;
        const char* name;
        const char* numberText;
    };
    const Case cases[] = {
        {"ALA52A", 52, "ALA", "52A"},     {"MG550", 550, "MG", "550"},       {"DG12", 12, "DG", "12"},
        {"HOH-3", -3, "HOH", "-3"},       {"Ligand", 1, "Ligand", ""},      {"TIP32710", 10000, "TIP3", "2710"},
        {"TIP33cac", 15532, "TIP3", "3cac"}, {"TIP3A000", 10000, "TIP3", "A000"}, {"SER7", 99, "SER", "7"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SplitResidueLabel(c.label, c.number), std::make_pair(std::string(c.name), std::string(c.numberText)))
            << c.label;
}

} // namespace

} // namespace Orlun_MolecularDataModel
