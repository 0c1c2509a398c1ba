/*
 * Checks GraphicsAttributes defaults, light indexing, its archive form at schema 8 byte for byte,
 * reading under schema 6 and the unset schema, stored light counts other than four, rejection of
 * bad input without change, and the 296-byte settings block in both directions. StatedBytes builds
 * the expected streams by hand, lowest byte first. Tail appends the fields that follow the lights,
 * so tests can write any light count before it. The ArchiveBytes helpers run a Serialize call to
 * produce bytes, or read bytes back and report how many were left unread.
 */
#include "core/GraphicsAttributes.h"

#include "platform/CArchive.h"
#include "platform/CException.h"
#include "tests/support/ArchiveBytes.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

// Little-endian bytes in the order the test states them.
struct StatedBytes {
    std::vector<uint8_t> data;
    // Low byte first, so 0x04030201 gives the bytes 01 02 03 04.
    StatedBytes& U32(uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            data.push_back(static_cast<uint8_t>(v >> (8 * i)));
        return *this;
    }
    StatedBytes& I32(int32_t v) { return U32(static_cast<uint32_t>(v)); }
    StatedBytes& F(float v) { return U32(std::bit_cast<uint32_t>(v)); }
    // The low 32 bits go first, then the high, so all eight bytes run least significant first.
    StatedBytes& D(double v)
    {
        const uint64_t bits = std::bit_cast<uint64_t>(v);
        U32(static_cast<uint32_t>(bits));
        return U32(static_cast<uint32_t>(bits >> 32));
    }
    StatedBytes& B(uint8_t v)
    {
        data.push_back(v);
        return *this;
    }
    // A light as the archive stores it: colour word, position as three floats, then a single
    // enabled byte, 17 bytes in all.
    StatedBytes& Light(const LightSource& l)
    {
        U32(l.GetColor().GetRGB());
        F(static_cast<float>(l.GetPosition().GetX()));
        F(static_cast<float>(l.GetPosition().GetY()));
        F(static_cast<float>(l.GetPosition().GetZ()));
        return B(l.GetEnabled() ? 1 : 0);
    }
};

uint32_t U32At(const std::vector<uint8_t>& b, size_t at)
{
    // The top byte is widened to uint32_t before the 24-bit shift, because as an int a byte of
    // 0x80 or more would shift into the sign bit.
    return b[at] | b[at + 1] << 8 | b[at + 2] << 16 | static_cast<uint32_t>(b[at + 3]) << 24;
}

float FloatAt(const std::vector<uint8_t>& b, size_t at)
{
    return std::bit_cast<float>(U32At(b, at));
}

double DoubleAt(const std::vector<uint8_t>& b, size_t at)
{
    // Joins two little-endian words, low word first, into a double's bits.
    return std::bit_cast<double>(U32At(b, at) | static_cast<uint64_t>(U32At(b, at + 4)) << 32);
}

LightSource SampleLight(int i)
{
    // Values differ per index; lights 0 and 2 are enabled, and 1 and 3 are not.
    return LightSource(Point3d(i + 0.5, -i - 1.0, 2.0 * i), Color(10 * i, 20 + i, 30 + i, 40 + i), i % 2 == 0);
}

// Every field away from its default, and no two alike where their order could be confused.
GraphicsAttributes Sample()
{
    GraphicsAttributes a;
    // Every value stored as a float here is exact in float, so round trips compare equal.
    a.SetViewSize(12.5);
    a.SetQuality(2);
    a.SetProjection(1);
    for (int i = 0; i < 4; ++i)
        a.SetLight(i, SampleLight(i));
    a.SetFog(true);
    a.SetStereo(true);
    a.SetStereoAngle(-4.25);
    a.SetStereoSeparationFactor(1.5);
    a.SetStereoSkewFactor(0.75);
    a.SetPerspectiveAngle(30.0);
    a.SetBkColor(Color(1, 2, 3, 4));
    a.SetLineWidth(2.5);
    a.SetFontScale(1.25);
    a.SetFastRender(false);
    a.SetZFarAdj(10.0f);
    a.SetZNearAdj(-5.0f);
    // Matrix entries 0.5, 1.0, ... 8.0 are all distinct, so any misplaced entry shows.
    double m[16];
    for (int k = 0; k < 16; ++k)
        m[k] = 0.5 * (k + 1);
    a.SetMatrix(Matrix4x4(m));
    return a;
}

void ExpectSameLight(const LightSource& a, const LightSource& b)
{
    EXPECT_EQ(a.GetPosition().GetX(), b.GetPosition().GetX());
    EXPECT_EQ(a.GetPosition().GetY(), b.GetPosition().GetY());
    EXPECT_EQ(a.GetPosition().GetZ(), b.GetPosition().GetZ());
    EXPECT_EQ(a.GetColor(), b.GetColor());
    EXPECT_EQ(a.GetEnabled(), b.GetEnabled());
}

void ExpectSame(const GraphicsAttributes& a, const GraphicsAttributes& b)
{
    EXPECT_EQ(a.GetViewSize(), b.GetViewSize());
    EXPECT_EQ(a.GetQuality(), b.GetQuality());
    EXPECT_EQ(a.GetProjection(), b.GetProjection());
    for (int i = 0; i < 4; ++i)
        ExpectSameLight(a.GetLight(i), b.GetLight(i));
    EXPECT_EQ(a.GetFog(), b.GetFog());
    EXPECT_EQ(a.GetStereo(), b.GetStereo());
    EXPECT_EQ(a.GetStereoAngle(), b.GetStereoAngle());
    EXPECT_EQ(a.GetStereoSeparationFactor(), b.GetStereoSeparationFactor());
    EXPECT_EQ(a.GetStereoSkewFactor(), b.GetStereoSkewFactor());
    EXPECT_EQ(a.GetPerspectiveAngle(), b.GetPerspectiveAngle());
    EXPECT_EQ(a.GetBkColor(), b.GetBkColor());
    EXPECT_EQ(a.GetLineWidth(), b.GetLineWidth());
    EXPECT_EQ(a.GetFontScale(), b.GetFontScale());
    EXPECT_EQ(a.GetFastRender(), b.GetFastRender());
    EXPECT_EQ(a.GetZFarAdj(), b.GetZFarAdj());
    EXPECT_EQ(a.GetZNearAdj(), b.GetZNearAdj());
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(a.GetMatrix()[k], b.GetMatrix()[k]) << k;
}

std::vector<uint8_t> Store(GraphicsAttributes a, uint32_t schema)
{
    return ArchiveBytes::Store([&](CArchive& ar) { a.Serialize(ar); }, schema);
}

// Reads into a and returns the bytes left unread.
uint64_t Load(const std::vector<uint8_t>& bytes, uint32_t schema, GraphicsAttributes& a)
{
    return ArchiveBytes::Load(bytes, [&](CArchive& ar) { a.Serialize(ar); }, schema);
}

// The fields after the lights, in their stored order.
StatedBytes& Tail(StatedBytes& b, const GraphicsAttributes& a)
{
    // Quality, projection and the two flags go as 32-bit ints, the angles and sizes as floats
    // narrowed from double, and the matrix as 16 doubles; the background and lights are written
    // before this.
    b.F(static_cast<float>(a.GetViewSize())).I32(a.GetQuality()).I32(a.GetProjection());
    b.I32(a.GetFog()).I32(a.GetStereo()).F(static_cast<float>(a.GetStereoAngle()));
    b.F(static_cast<float>(a.GetPerspectiveAngle())).F(static_cast<float>(a.GetLineWidth()));
    b.F(static_cast<float>(a.GetFontScale())).I32(a.GetFastRender());
    b.F(static_cast<float>(a.GetStereoSeparationFactor())).F(static_cast<float>(a.GetStereoSkewFactor()));
    for (int k = 0; k < 16; ++k)
        b.D(a.GetMatrix()[k]);
    return b.F(a.GetZFarAdj()).F(a.GetZNearAdj());
}

} // namespace

TEST(GraphicsAttributes, Defaults)
{
    const GraphicsAttributes a;
    EXPECT_EQ(a.GetViewSize(), 18.0);
    EXPECT_EQ(a.GetStereoAngle(), 3.5);
    EXPECT_EQ(a.GetPerspectiveAngle(), 45.0);
    // The default line width is 1.6 as a float, widened, not the double 1.6.
    EXPECT_EQ(a.GetLineWidth(), static_cast<double>(1.6f));
    EXPECT_TRUE(a.GetFastRender());
    EXPECT_FALSE(a.GetFog());
    EXPECT_EQ(a.GetBkColor(), Color::Black());
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(a.GetMatrix()[k], 0.0);
    ExpectSameLight(a.GetLight(0), LightSource());
}

TEST(GraphicsAttributes, LightIndexOutsideTheFour)
{
    GraphicsAttributes a = Sample();
    // Indices 4 and -1 read back as a default light, and writing to them changes nothing.
    ExpectSameLight(a.GetLight(4), LightSource());
    ExpectSameLight(a.GetLight(-1), LightSource());
    a.SetLight(4, LightSource(Point3d(9, 9, 9), Color::Red(), true));
    a.SetLight(-1, LightSource(Point3d(9, 9, 9), Color::Red(), true));
    ExpectSame(a, Sample());
}

TEST(GraphicsAttributes, StoredFormAtSchema8)
{
    const GraphicsAttributes a = Sample();
    StatedBytes expected;
    // The background Color(1, 2, 3, 4) goes as the word 0x04030201, then the light count 4.
    expected.U32(0x04030201).I32(4);
    for (int i = 0; i < 4; ++i)
        expected.Light(SampleLight(i));
    Tail(expected, a);
    const std::vector<uint8_t> stored = Store(a, 8);
    EXPECT_EQ(stored, expected.data);

    GraphicsAttributes read;
    EXPECT_EQ(Load(stored, 8, read), 0u);
    ExpectSame(read, a);

    GraphicsAttributes defaults = Sample();
    // Loading defaults over a fully changed object must overwrite every field.
    EXPECT_EQ(Load(Store(GraphicsAttributes(), 8), 8, defaults), 0u);
    ExpectSame(defaults, GraphicsAttributes());
}

TEST(GraphicsAttributes, Schema6ReadsOnlyTheBackground)
{
    GraphicsAttributes read;
    const std::vector<uint8_t> stored = Store(Sample(), 8);
    // Schema 6 takes only the 4-byte background word and leaves the rest unread.
    EXPECT_EQ(Load(stored, 6, read), stored.size() - 4);
    GraphicsAttributes expected;
    expected.SetBkColor(Color(1, 2, 3, 4));
    ExpectSame(read, expected);
}

TEST(GraphicsAttributes, UnsetSchemaReadsBackWhatItWrote)
{
    const std::vector<uint8_t> stored = Store(Sample(), CArchive::schemaUnset);
    GraphicsAttributes read;
    EXPECT_EQ(Load(stored, CArchive::schemaUnset, read), 0u);
    ExpectSame(read, Sample());
}

TEST(GraphicsAttributes, ExtraLightsAreReadAndDropped)
{
    const GraphicsAttributes a = Sample();
    StatedBytes stored;
    // A stored count of 5: the fifth light is consumed so that the tail still lines up, then
    // dropped.
    stored.U32(0x04030201).I32(5);
    for (int i = 0; i < 5; ++i)
        stored.Light(SampleLight(i));
    Tail(stored, a);
    GraphicsAttributes read;
    EXPECT_EQ(Load(stored.data, 8, read), 0u);
    ExpectSame(read, a);

    // Fewer than four replace only the first ones.
    StatedBytes two;
    // Two stored lights replace lights 0 and 1; light 2 keeps its default.
    two.U32(0x04030201).I32(2).Light(SampleLight(0)).Light(SampleLight(1));
    Tail(two, a);
    GraphicsAttributes partial;
    EXPECT_EQ(Load(two.data, 8, partial), 0u);
    ExpectSameLight(partial.GetLight(1), SampleLight(1));
    ExpectSameLight(partial.GetLight(2), LightSource());
}

TEST(GraphicsAttributes, BadInputThrowsAndChangesNothing)
{
    const std::vector<uint8_t> good = Store(Sample(), 8);
    std::vector<std::vector<uint8_t>> bad;
    // Short by one byte, then cut at 30 bytes, which is the 8 header bytes, one light and 5 bytes
    // into the next.
    bad.emplace_back(good.begin(), good.end() - 1);
    bad.emplace_back(good.begin(), good.begin() + 30);
    // A negative count, and one far larger than the bytes that follow could hold.
    for (int32_t count : {-1, 0x7FFFFFFF}) {
        StatedBytes b;
        b.U32(0x04030201).I32(count);
        Tail(b, Sample());
        bad.push_back(b.data);
    }
    for (const std::vector<uint8_t>& bytes : bad) {
        GraphicsAttributes read;
        EXPECT_THROW(Load(bytes, 8, read), CArchiveException) << bytes.size();
        // A failed load must leave the object as it was.
        ExpectSame(read, GraphicsAttributes());
    }
}

TEST(GraphicsAttributes, SettingsBlockLayout)
{
    const GraphicsAttributes a = Sample();
    const std::vector<uint8_t> block = a.GetSettingsBlock();
    // 296 bytes: fields up to offset 168, then the 16 matrix doubles.
    ASSERT_EQ(block.size(), 296u);
    EXPECT_EQ(U32At(block, 0), 0u);
    EXPECT_EQ(U32At(block, 4), 0u);
    EXPECT_EQ(FloatAt(block, 8), 12.5f);
    EXPECT_EQ(U32At(block, 12), 2u);
    EXPECT_EQ(U32At(block, 16), 1u);
    for (int i = 0; i < 4; ++i) {
        // Each light takes 24 bytes from offset 20: a zero word, the x, y and z floats, the RGB
        // word and an enabled word.
        const size_t at = 20 + 24 * i;
        const LightSource l = SampleLight(i);
        EXPECT_EQ(U32At(block, at), 0u);
        EXPECT_EQ(FloatAt(block, at + 4), static_cast<float>(l.GetPosition().GetX()));
        EXPECT_EQ(FloatAt(block, at + 8), static_cast<float>(l.GetPosition().GetY()));
        EXPECT_EQ(FloatAt(block, at + 12), static_cast<float>(l.GetPosition().GetZ()));
        EXPECT_EQ(U32At(block, at + 16), l.GetColor().GetRGB());
        EXPECT_EQ(U32At(block, at + 20), l.GetEnabled() ? 1u : 0u);
    }
    // After the lights the order differs from the archive: fog, stereo, stereo angle, separation,
    // skew, perspective angle, background, line width, font scale, fast render, far and near
    // adjustments, then a zero word.
    EXPECT_EQ(U32At(block, 116), 1u);
    EXPECT_EQ(U32At(block, 120), 1u);
    EXPECT_EQ(FloatAt(block, 124), -4.25f);
    EXPECT_EQ(FloatAt(block, 128), 1.5f);
    EXPECT_EQ(FloatAt(block, 132), 0.75f);
    EXPECT_EQ(FloatAt(block, 136), 30.0f);
    EXPECT_EQ(U32At(block, 140), 0x04030201u);
    EXPECT_EQ(FloatAt(block, 144), 2.5f);
    EXPECT_EQ(FloatAt(block, 148), 1.25f);
    EXPECT_EQ(U32At(block, 152), 0u);
    EXPECT_EQ(FloatAt(block, 156), 10.0f);
    EXPECT_EQ(FloatAt(block, 160), -5.0f);
    EXPECT_EQ(U32At(block, 164), 0u);
    for (int k = 0; k < 16; ++k)
        EXPECT_EQ(DoubleAt(block, 168 + 8 * k), 0.5 * (k + 1)) << k;
}

TEST(GraphicsAttributes, SettingsBlockReadsBack)
{
    GraphicsAttributes read;
    EXPECT_TRUE(read.SetSettingsBlock(Sample().GetSettingsBlock()));
    ExpectSame(read, Sample());

    // The words that carry nothing are ignored; any non-zero flag is true.
    std::vector<uint8_t> block = GraphicsAttributes().GetSettingsBlock();
    // Bytes 0, 5, 20 and 165 fall inside the zero words at 0, 4, 20 and 164.
    block[0] = block[5] = block[20] = block[165] = 0xAB;
    block[40] = 0x7F;       // light 0's enabled byte
    // The top byte of the fog word, which makes the word 0x80000000.
    block[116 + 3] = 0x80;  // fog
    GraphicsAttributes flags;
    flags.SetSettingsBlock(block);
    EXPECT_TRUE(flags.GetLight(0).GetEnabled());
    EXPECT_TRUE(flags.GetFog());
    // The block came from defaults, so the view size stays 18.
    EXPECT_EQ(flags.GetViewSize(), 18.0);

    // Only exactly 296 bytes are accepted; any other size returns false and leaves the object
    // unchanged.
    for (size_t size : {0u, 295u, 297u}) {
        GraphicsAttributes kept = Sample();
        EXPECT_FALSE(kept.SetSettingsBlock(std::vector<uint8_t>(size, 0)));
        ExpectSame(kept, Sample());
    }
}
