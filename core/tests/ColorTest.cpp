/*
 * Tests Color, four bytes R, G, B and A with setters from integers, floats, text and a packed
 * word. The float setters truncate the value × 255 and keep only the low eight bits, and the
 * byte-to-float getters must round-trip every byte. The binary scaling operators return A = 0, the
 * compound ones keep A, and division by zero leaves the colour as it was. The text tests cover
 * names and number triples in SetRGB, stream input and output independent of the stream's locale,
 * and Serialize as one four-byte word through CArchive.
 */
#include "core/Color.h"

#include "platform/CArchive.h"
#include "platform/CException.h"
#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <bit>
#include <locale>
#include <sstream>
#include <string>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

std::vector<uint8_t> StoredBytes(const Color& c)
{
    // Unpacks in R, G, B, A order, so a failed comparison shows which byte differs, A included.
    return {c.GetR(), c.GetG(), c.GetB(), c.GetA()};
}

// Groups every digit with '.', so that a number written through the stream's
// own locale would come out as "2.5.5".
struct DigitGrouping : std::numpunct<char> {
    char do_thousands_sep() const override { return '.'; }
    // A grouping of "\1" puts a separator after every single digit.
    std::string do_grouping() const override { return "\1"; }
};

} // namespace

TEST(Color, ParseTable)
{
    struct Case {
        Color before;
        std::string text;
        Color after;
    };
    // start has a nonzero A and distinct RGB bytes, so the table can tell a name (A reset to 0)
    // from three numbers (A kept) and from rejected text (colour unchanged).
    const Color start(10, 20, 30, 100);
    // Text after the third integer is ignored, but a missing third number, commas, a letter, or an
    // embedded NUL before the third number leave the colour untouched; integers too large for any
    // integer type still clamp to 255 or 0. Only the spelling "grey" is accepted.
    const Case cases[] = {
        // Names: any case, whole text only; the whole colour becomes the name, A = 0.
        {start, "yellow", Color(255, 255, 0, 0)},
        {start, "YELLOW", Color(255, 255, 0, 0)},
        {start, "YeLLoW", Color(255, 255, 0, 0)},
        {start, "black", Color(0, 0, 0, 0)},
        {start, "red", Color(255, 0, 0, 0)},
        {start, "green", Color(0, 255, 0, 0)},
        {start, "blue", Color(0, 0, 255, 0)},
        {start, "magenta", Color(255, 0, 255, 0)},
        {start, "cyan", Color(0, 255, 255, 0)},
        {start, "white", Color(255, 255, 255, 0)},
        {start, "grey", Color(127, 127, 127, 0)},
        {start, "gray", start},
        {start, "purple", start},
        {start, "selected", start},
        {start, "yellow ", start},
        {start, " red", start},
        {start, "", start},
        // Three integers, each clamped, A kept.
        {start, "300 -5 128", Color(255, 0, 128, 100)},
        {start, "1 2 3", Color(1, 2, 3, 100)},
        {start, " 4\t5\n6 and more", Color(4, 5, 6, 100)},
        {start, "+7 8 9", Color(7, 8, 9, 100)},
        {start, "99999999999999999999 0 -99999999999999999999", Color(255, 0, 0, 100)},
        {start, "1 2", start},
        {start, "1,2,3", start},
        {start, "1 2 x", start},
        {start, std::string("1 2\0 3", 6), start},
    };
    for (const Case& c : cases) {
        // Each case starts from its own copy of before, so rejected text shows up as an unchanged
        // colour whose A is still 100.
        Color color = c.before;
        color.SetRGB(c.text);
        EXPECT_EQ(StoredBytes(color), StoredBytes(c.after)) << '"' << c.text << '"';
    }
}

TEST(Color, FloatToByteTruncatesAndWraps)
{
    struct Case {
        float in;
        int out;
    };
    // 0.5 × 255 = 127.5 gives 127 and 0.25 × 255 = 63.75 gives 63; 2.0 gives 510, whose low byte
    // is 254, and -0.5 gives -127.5, truncated to -127, whose low byte is 129.
    const Case cases[] = {
        {0.0f, 0}, {0.5f, 127}, {1.0f, 255}, {0.25f, 63},
        // No clamping: the low eight bits of the truncated product.
        {2.0f, 254}, {-0.5f, 129},
    };
    for (const Case& c : cases) {
        Color color;
        color.SetR(c.in);
        EXPECT_EQ(color.GetR(), c.out) << c.in;
    }
    Color mixed;
    mixed.SetRGB(0.5f, 1.0f, 0.0f);
    EXPECT_EQ(StoredBytes(mixed), (std::vector<uint8_t>{127, 255, 0, 0}));
}

TEST(Color, ByteToFloatUsesTheSinglePrecisionConstant)
{
    // Pins the exact single-precision bits of byte 1 as a float, so any change in the rounding of
    // the conversion shows up here.
    EXPECT_EQ(std::bit_cast<uint32_t>(Color(1, 0, 0).GetRFloat()), 0x3B808081u);
    EXPECT_EQ(Color(255, 0, 0).GetRFloat(), 1.0f);
    // Every byte survives the float round trip and scaling by 1.
    for (int b = 0; b < 256; ++b) {
        const Color c(b, b, b, 5);
        // The four-float constructor must give back every byte including A, while multiplying by
        // 1.0 keeps RGB but yields A = 0.
        EXPECT_EQ(Color(c.GetRFloat(), c.GetGFloat(), c.GetBFloat(), c.GetAFloat()), c) << b;
        EXPECT_EQ(c * 1.0, Color(b, b, b, 0)) << b;
    }
}

TEST(Color, ScalingWrapsAroundAndKeepsOrDropsA)
{
    const Color c(200, 100, 50, 9);
    // 200 × 2 = 400 wraps to 144, and 100 and 50 double to 200 and 100; the binary operators
    // return A = 0, while *= and /= below keep the 9.
    EXPECT_EQ(StoredBytes(c * 2.0), (std::vector<uint8_t>{144, 200, 100, 0}));
    EXPECT_EQ(StoredBytes(c * 2.0f), (std::vector<uint8_t>{144, 200, 100, 0}));
    EXPECT_EQ(StoredBytes(c / 2.0f), (std::vector<uint8_t>{100, 50, 25, 0}));
    // A huge factor stays defined: the product is a multiple of 256.
    EXPECT_EQ(StoredBytes(c * 1e20), (std::vector<uint8_t>{0, 0, 0, 0}));

    Color scaled = c;
    scaled *= 2.0;
    EXPECT_EQ(StoredBytes(scaled), (std::vector<uint8_t>{144, 200, 100, 9}));
    scaled = c;
    scaled /= 2.0;
    EXPECT_EQ(StoredBytes(scaled), (std::vector<uint8_t>{100, 50, 25, 9}));

    // Dividing by zero returns the colour unchanged, A included, for the double and float
    // operators and for /=.
    EXPECT_EQ(c / 0.0, c);
    EXPECT_EQ(c / 0.0f, c);
    scaled = c;
    scaled /= 0.0;
    EXPECT_EQ(scaled, c);
}

TEST(Color, WordFormsAndComparison)
{
    // The word's lowest byte becomes R, so 0x04030201 gives R 1, G 2, B 3, A 4. GetRGB returns the
    // whole word, while the uint32 conversion drops A and gives 0x030201.
    const Color c(0x04030201u);
    EXPECT_EQ(StoredBytes(c), (std::vector<uint8_t>{1, 2, 3, 4}));
    EXPECT_EQ(c.GetRGB(), 0x04030201u);
    EXPECT_EQ(static_cast<uint32_t>(c), 0x030201u);

    // operator== compares A even though the uint32 conversion ignores it.
    EXPECT_FALSE(Color(255, 0, 0, 7) == Color(255, 0, 0, 0));
    EXPECT_TRUE(Color(255, 0, 0, 7) != Color(255, 0, 0, 0));
    EXPECT_EQ(static_cast<uint32_t>(Color(255, 0, 0, 7)), 255u);
    EXPECT_EQ(static_cast<uint32_t>(Color(255, 0, 0, 0)), 255u);

    // The three-component setters keep A; the int forms keep the low byte.
    Color k(1, 2, 3, 77);
    // 300 keeps only its low byte, 300 - 256 = 44, and A stays 77.
    k.SetRGB(300, 20, 30);
    EXPECT_EQ(StoredBytes(k), (std::vector<uint8_t>{44, 20, 30, 77}));
}

TEST(Color, TextForms)
{
    EXPECT_EQ(Color::Yellow().GetRGBString(), "255 255 0");
    EXPECT_EQ(Color(1, 2, 3, 4).GetRGBString(), "1 2 3");

    std::ostringstream plain;
    // operator<< writes all four bytes separated by spaces, while GetRGBString writes only three.
    plain << Color(1, 2, 3, 4);
    EXPECT_EQ(plain.str(), "1 2 3 4");

    std::ostringstream wide;
    wide.width(3);
    wide << Color(1, 2, 3, 4);
    // With width 3, the expected text has R, G and B each right-aligned in three places and A
    // appended directly after.
    EXPECT_EQ(wide.str(), "  1  2  34");

    std::istringstream good("10 20 300 40");
    Color read(5, 6, 7, 8);
    good >> read;
    // Reading takes four integers and keeps each low byte, so 300 becomes 44.
    EXPECT_EQ(StoredBytes(read), (std::vector<uint8_t>{10, 20, 44, 40}));

    std::istringstream bad("10 20 x 40");
    bad >> read;
    EXPECT_TRUE(bad.fail());
    // When parsing fails, the stream's fail bit is set and the colour keeps the bytes it had
    // before.
    EXPECT_EQ(StoredBytes(read), (std::vector<uint8_t>{10, 20, 44, 40}));
}

TEST(Color, StreamFormIgnoresTheStreamLocale)
{
    std::ostringstream os;
    // A number formatted through this locale would be split into grouped digits; the expected
    // plain text shows that Color's output does not depend on the imbued locale.
    os.imbue(std::locale(std::locale::classic(), new DigitGrouping));
    os << Color(255, 128, 0, 200);
    EXPECT_EQ(os.str(), "255 128 0 200");
}

TEST(Color, SerializeIsOneLittleEndianWord)
{
    const std::vector<uint8_t> stored = ArchiveBytes::Store([](CArchive& ar) { Color(1, 2, 3, 4).Serialize(ar); });
    // Serialize stores R, G, B, A as consecutive bytes, which is the word 0x04030201 in
    // little-endian order.
    EXPECT_EQ(stored, (std::vector<uint8_t>{1, 2, 3, 4}));

    Color c;
    ArchiveBytes::Load(stored, [&](CArchive& ar) { c.Serialize(ar); });
    EXPECT_EQ(c, Color(1, 2, 3, 4));

    Color kept(9, 9, 9, 9);
    // Three bytes are too short for the word, so loading throws CArchiveException and the target
    // keeps its old value.
    EXPECT_THROW(ArchiveBytes::Load({1, 2, 3}, [&](CArchive& ar) { kept.Serialize(ar); }), CArchiveException);
    EXPECT_EQ(kept, Color(9, 9, 9, 9));
}
