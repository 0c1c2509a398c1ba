#include "core/LightSource.h"

#include "platform/CArchive.h"
#include "platform/CException.h"
#include "platform/CMemFile.h"

#include <gtest/gtest.h>

#include <vector>

using namespace Orlun_MolecularDataModel;

namespace {

std::vector<uint8_t> Store(LightSource light, uint32_t schema)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        ar.SetObjectSchema(schema);
        light.Serialize(ar);
    }
    return file.GetData();
}

void ExpectLight(const LightSource& l, const Point3d& position, const Color& color, bool enabled)
{
    EXPECT_EQ(l.GetPosition().GetX(), position.GetX());
    EXPECT_EQ(l.GetPosition().GetY(), position.GetY());
    EXPECT_EQ(l.GetPosition().GetZ(), position.GetZ());
    EXPECT_EQ(l.GetColor(), color);
    EXPECT_EQ(l.GetEnabled(), enabled);
}

const LightSource sample(Point3d(1.0, 2.0, -0.5), Color(10, 20, 30, 40), true);

} // namespace

TEST(LightSource, DefaultIsAlongZWhiteAndOff)
{
    ExpectLight(LightSource(), Point3d(0.0, 0.0, 1.0), Color::White(), false);
}

TEST(LightSource, StoredFormAtSchema8)
{
    const std::vector<uint8_t> golden = {
        10,   20, 30, 40,         // colour word, A kept
        0,    0,  0x80, 0x3F,     // 1.0f
        0,    0,  0,    0x40,     // 2.0f
        0,    0,  0,    0xBF,     // -0.5f
        1,                        // enabled
    };
    EXPECT_EQ(Store(sample, 8), golden);

    CMemFile file(golden);
    CArchive ar(&file, CArchive::load);
    ar.SetObjectSchema(8);
    LightSource read;
    read.Serialize(ar);
    ExpectLight(read, sample.GetPosition(), sample.GetColor(), true);
    EXPECT_EQ(ar.GetBytesLeft(), 0u);
}

TEST(LightSource, AnyNonZeroEnabledByteIsTrue)
{
    std::vector<uint8_t> bytes = Store(sample, 8);
    bytes.back() = 0x7F;
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    ar.SetObjectSchema(8);
    LightSource read;
    read.Serialize(ar);
    EXPECT_TRUE(read.GetEnabled());
}

TEST(LightSource, OldSchemaReadsNothing)
{
    CMemFile file(Store(sample, 8));
    CArchive ar(&file, CArchive::load);
    ar.SetObjectSchema(6);
    LightSource read;
    read.Serialize(ar);
    ExpectLight(read, Point3d(0.0, 0.0, 1.0), Color::White(), false);
    EXPECT_EQ(ar.GetBytesLeft(), 17u);
}

TEST(LightSource, UnsetSchemaReadsBackWhatItWrote)
{
    // With the schema unset the position goes as three doubles.
    const std::vector<uint8_t> bytes = Store(sample, CArchive::schemaUnset);
    ASSERT_EQ(bytes.size(), 4u + 24u + 1u);
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    LightSource read;
    read.Serialize(ar);
    ExpectLight(read, sample.GetPosition(), sample.GetColor(), true);
    EXPECT_EQ(ar.GetBytesLeft(), 0u);
}

TEST(LightSource, ShortReadThrowsAndKeepsTheLight)
{
    std::vector<uint8_t> bytes = Store(sample, 8);
    bytes.pop_back();
    CMemFile file(bytes);
    CArchive ar(&file, CArchive::load);
    ar.SetObjectSchema(8);
    LightSource read;
    EXPECT_THROW(read.Serialize(ar), CArchiveException);
    ExpectLight(read, Point3d(0.0, 0.0, 1.0), Color::White(), false);
}
