/*
 * Checks LightSource's default state and its archive form at schema 8: the colour word, the
 * position as three floats and one enabled byte, 17 bytes. It also checks that schema 6 reads
 * nothing, that the unset schema stores the position as doubles and round-trips, and that a short
 * read throws and leaves the light unchanged.
 */
#include "core/LightSource.h"

#include "platform/CArchive.h"
#include "platform/CException.h"
#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

std::vector<uint8_t> Store(LightSource light, uint32_t schema)
{
    return ArchiveBytes::Store([&](CArchive& ar) { light.Serialize(ar); }, schema);
}

// Reads into light and returns the bytes left unread.
uint64_t Load(const std::vector<uint8_t>& bytes, uint32_t schema, LightSource& light)
{
    return ArchiveBytes::Load(bytes, [&](CArchive& ar) { light.Serialize(ar); }, schema);
}

void ExpectLight(const LightSource& l, const Point3d& position, const Color& color, bool enabled)
{
    EXPECT_EQ(l.GetPosition().GetX(), position.GetX());
    EXPECT_EQ(l.GetPosition().GetY(), position.GetY());
    EXPECT_EQ(l.GetPosition().GetZ(), position.GetZ());
    EXPECT_EQ(l.GetColor(), color);
    EXPECT_EQ(l.GetEnabled(), enabled);
}

// Its coordinates are exact in float, so they survive the 4-byte form unchanged.
const LightSource sample(Point3d(1.0, 2.0, -0.5), Color(10, 20, 30, 40), true);

} // namespace

TEST(LightSource, DefaultIsAlongZWhiteAndOff)
{
    ExpectLight(LightSource(), Point3d(0.0, 0.0, 1.0), Color::White(), false);
}

TEST(LightSource, StoredFormAtSchema8)
{
    // The colour bytes go in component order, then each float least significant byte first.
    const std::vector<uint8_t> golden = {
        10,   20, 30, 40,         // colour word, A kept
        0,    0,  0x80, 0x3F,     // 1.0f
        0,    0,  0,    0x40,     // 2.0f
        0,    0,  0,    0xBF,     // -0.5f
        1,                        // enabled
    };
    EXPECT_EQ(Store(sample, 8), golden);

    LightSource read;
    const uint64_t left = Load(golden, 8, read);
    ExpectLight(read, sample.GetPosition(), sample.GetColor(), true);
    EXPECT_EQ(left, 0u);
}

TEST(LightSource, AnyNonZeroEnabledByteIsTrue)
{
    std::vector<uint8_t> bytes = Store(sample, 8);
    // The enabled byte is the last one stored.
    bytes.back() = 0x7F;
    LightSource read;
    Load(bytes, 8, read);
    EXPECT_TRUE(read.GetEnabled());
}

TEST(LightSource, OldSchemaReadsNothing)
{
    LightSource read;
    const uint64_t left = Load(Store(sample, 8), 6, read);
    ExpectLight(read, Point3d(0.0, 0.0, 1.0), Color::White(), false);
    // All 17 bytes stay unread and the light keeps its defaults.
    EXPECT_EQ(left, 17u);
}

TEST(LightSource, UnsetSchemaReadsBackWhatItWrote)
{
    // With the schema unset the position goes as three doubles.
    const std::vector<uint8_t> bytes = Store(sample, CArchive::schemaUnset);
    // The colour word, three 8-byte doubles and the enabled byte.
    ASSERT_EQ(bytes.size(), 4u + 24u + 1u);
    LightSource read;
    const uint64_t left = Load(bytes, CArchive::schemaUnset, read);
    ExpectLight(read, sample.GetPosition(), sample.GetColor(), true);
    EXPECT_EQ(left, 0u);
}

TEST(LightSource, ShortReadThrowsAndKeepsTheLight)
{
    std::vector<uint8_t> bytes = Store(sample, 8);
    // Drops the enabled byte, so the read runs one byte short.
    bytes.pop_back();
    LightSource read;
    EXPECT_THROW(Load(bytes, 8, read), CArchiveException);
    ExpectLight(read, Point3d(0.0, 0.0, 1.0), Color::White(), false);
}
