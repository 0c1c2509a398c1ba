/*
 * Converts view settings between the object, an archive stream and a fixed 296-byte little-endian
 * settings block, and keeps light indices in range. The archive path writes the background colour,
 * then a light count followed by each light, then the scalar fields, the matrix and the depth
 * adjustments. Reading follows the same order into a copy, which replaces the object only at the
 * end. The block path puts each field at a constant offset through byte-wise helpers, so the
 * layout does not depend on host byte order. Every flag that is read is forced to 0 or 1.
 */
#include "core/GraphicsAttributes.h"

#include "platform/CArchive.h"

#include <bit>

namespace Orlun_MolecularDataModel {

namespace {

// Offsets of the settings block.
constexpr size_t blockViewSize = 8;
// The 8 bytes before blockViewSize are never written, so they stay 0 from the block's fill.
constexpr size_t blockQuality = 12;
constexpr size_t blockProjection = 16;
constexpr size_t blockLights = 20;
// Light i starts at 20 + 24 * i, so light 3 spans bytes 92..115 and the fog word follows at 116.
constexpr size_t blockLightSize = 24;
// Within one light: 4 bytes that carry nothing, then these.
constexpr size_t blockLightPosition = 4;
constexpr size_t blockLightColor = 16;
// The enabled flag is a single byte, so bytes 21..23 of each light stay 0.
constexpr size_t blockLightEnabled = 20;
constexpr size_t blockFog = 116;
constexpr size_t blockStereo = 120;
constexpr size_t blockStereoAngle = 124;
constexpr size_t blockStereoSeparation = 128;
constexpr size_t blockStereoSkew = 132;
constexpr size_t blockPerspectiveAngle = 136;
constexpr size_t blockBkColor = 140;
constexpr size_t blockLineWidth = 144;
constexpr size_t blockFontScale = 148;
constexpr size_t blockFastRender = 152;
constexpr size_t blockZFarAdj = 156;
// Bytes 164..167 stay 0, so the sixteen matrix doubles start 8-aligned at 168 and end at 296.
constexpr size_t blockZNearAdj = 160;
constexpr size_t blockMatrix = 168;
// These checks tie the offsets to numLights and settingsBlockSize: changing either without moving
// the later offsets stops compilation.
static_assert(blockLights + GraphicsAttributes::numLights * blockLightSize == blockFog);
static_assert(blockMatrix + 16 * sizeof(double) == GraphicsAttributes::settingsBlockSize);

// Least significant byte first, whatever the host's byte order; the vector is indexed unchecked,
// so 4 bytes must exist from at.
void PutU32(std::vector<uint8_t>& block, size_t at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        block[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void PutU64(std::vector<uint8_t>& block, size_t at, uint64_t v)
{
    for (int i = 0; i < 8; ++i)
        block[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void PutInt(std::vector<uint8_t>& block, size_t at, int32_t v)
{
    PutU32(block, at, static_cast<uint32_t>(v));
}

// The float's bit pattern is copied unchanged, so infinities and NaN payloads round-trip; no
// numeric conversion happens.
void PutFloat(std::vector<uint8_t>& block, size_t at, float v)
{
    PutU32(block, at, std::bit_cast<uint32_t>(v));
}

// Inverse of PutU32, with byte at + 0 the lowest: bytes 78 56 34 12 give 0x12345678.
uint32_t GetU32(const std::vector<uint8_t>& block, size_t at)
{
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i)
        v |= static_cast<uint32_t>(block[at + i]) << (8 * i);
    return v;
}

uint64_t GetU64(const std::vector<uint8_t>& block, size_t at)
{
    uint64_t v = 0;
    for (int i = 0; i < 8; ++i)
        v |= static_cast<uint64_t>(block[at + i]) << (8 * i);
    return v;
}

// The 32 bits are taken as two's complement, so bytes FF FF FF FF read as -1.
int32_t GetInt(const std::vector<uint8_t>& block, size_t at)
{
    return static_cast<int32_t>(GetU32(block, at));
}

float GetFloat(const std::vector<uint8_t>& block, size_t at)
{
    return std::bit_cast<float>(GetU32(block, at));
}

// Any nonzero word becomes 1, so a stored 2 or -1 reads as set and the members only ever hold 0 or
// 1.
int32_t Flag(int32_t v)
{
    return v != 0 ? 1 : 0;
}

// Colour, position and enabled byte in the schema-7 form, with a Point3d of
// floats: the smallest a stored light can be.
constexpr uint64_t minimumStoredLightSize = 4 + 3 * sizeof(float) + 1;

} // namespace

GraphicsAttributes::GraphicsAttributes()
    : m_viewSize(18.0f), m_quality(0), m_projection(0), m_fog(0), m_stereo(0), m_stereoAngle(3.5f),
      m_stereoSeparationFactor(1.0f), m_stereoSkewFactor(1.0f), m_perspectiveAngle(45.0f), m_bkColor(Color::Black()),
      m_lineWidth(1.6f), m_fontScale(1.0f), m_fastRender(1), m_zFarAdj(0.0f), m_zNearAdj(0.0f)
{
}

// Returns a copy, so an out-of-range index yields a fresh default light and never touches the
// array.
LightSource GraphicsAttributes::GetLight(int i) const
{
    if (i < 0 || i >= numLights)
        return LightSource();
    return m_lights[i];
}

void GraphicsAttributes::SetLight(int i, const LightSource& light)
{
    if (i >= 0 && i < numLights)
        m_lights[i] = light;
}

void GraphicsAttributes::Serialize(CArchive& ar)
{
    if (ar.IsStoring()) {
        m_bkColor.Serialize(ar);
        // Always numLights when writing; readers accept other counts, which is why the count
        // precedes the lights.
        ar << static_cast<int32_t>(numLights);
        for (LightSource& light : m_lights)
            light.Serialize(ar);
        // The stereo factors follow fastRender, not the stereo angle; the loading branch must list
        // the fields in exactly this order.
        ar << m_viewSize << m_quality << m_projection << m_fog << m_stereo << m_stereoAngle << m_perspectiveAngle
           << m_lineWidth << m_fontScale << m_fastRender << m_stereoSeparationFactor << m_stereoSkewFactor;
        ar << m_matrix;
        ar << m_zFarAdj << m_zNearAdj;
        return;
    }

    // Working on a copy is what lets a throw part-way leave *this untouched; below schema 7 only
    // the colour is read and every other field keeps its current value.
    GraphicsAttributes read(*this);
    read.m_bkColor.Serialize(ar);
    // Unsigned: the unset schema (all bits set) reads on.
    if (ar.GetObjectSchema() >= 7) {
        int32_t count;
        ar >> count;
        // A negative count is rejected before it can serve as a loop bound or a size.
        if (count < 0)
            ar.ThrowArchiveException(CArchiveException::badIndex);
        // Asks the archive to ensure that count lights of at least 17 bytes each remain, before
        // any light is read.
        ar.EnsureBytesLeft(static_cast<uint64_t>(count), minimumStoredLightSize);
        LightSource dropped;
        for (int32_t i = 0; i < count; ++i)
            (i < numLights ? read.m_lights[i] : dropped).Serialize(ar);
        ar >> read.m_viewSize >> read.m_quality >> read.m_projection >> read.m_fog >> read.m_stereo >>
            read.m_stereoAngle >> read.m_perspectiveAngle >> read.m_lineWidth >> read.m_fontScale >>
            read.m_fastRender >> read.m_stereoSeparationFactor >> read.m_stereoSkewFactor;
        ar >> read.m_matrix;
        ar >> read.m_zFarAdj >> read.m_zNearAdj;
        // The stored flags may hold any 32-bit value; normalising keeps the 0-or-1 rule of the
        // members.
        read.m_fog = Flag(read.m_fog);
        read.m_stereo = Flag(read.m_stereo);
        read.m_fastRender = Flag(read.m_fastRender);
    }
    *this = read;
}

std::vector<uint8_t> GraphicsAttributes::GetSettingsBlock() const
{
    // Zero-filled first, so every byte no Put call reaches stays 0.
    std::vector<uint8_t> block(settingsBlockSize, 0);
    PutFloat(block, blockViewSize, m_viewSize);
    PutInt(block, blockQuality, m_quality);
    PutInt(block, blockProjection, m_projection);
    for (int i = 0; i < numLights; ++i) {
        const size_t at = blockLights + i * blockLightSize;
        // Positions take three 4-byte floats at offsets 4, 8 and 12 within the light.
        float xyz[3];
        m_lights[i].GetPosition().GetXYZ(xyz[0], xyz[1], xyz[2]);
        for (int k = 0; k < 3; ++k)
            PutFloat(block, at + blockLightPosition + 4 * k, xyz[k]);
        // The colour is the single word GetRGB returns; SetSettingsBlock rebuilds it through the
        // Color constructor.
        PutU32(block, at + blockLightColor, m_lights[i].GetColor().GetRGB());
        block[at + blockLightEnabled] = m_lights[i].GetEnabled() ? 1 : 0;
    }
    PutInt(block, blockFog, m_fog);
    PutInt(block, blockStereo, m_stereo);
    PutFloat(block, blockStereoAngle, m_stereoAngle);
    PutFloat(block, blockStereoSeparation, m_stereoSeparationFactor);
    PutFloat(block, blockStereoSkew, m_stereoSkewFactor);
    PutFloat(block, blockPerspectiveAngle, m_perspectiveAngle);
    PutU32(block, blockBkColor, m_bkColor.GetRGB());
    PutFloat(block, blockLineWidth, m_lineWidth);
    PutFloat(block, blockFontScale, m_fontScale);
    PutInt(block, blockFastRender, m_fastRender);
    PutFloat(block, blockZFarAdj, m_zFarAdj);
    PutFloat(block, blockZNearAdj, m_zNearAdj);
    // Each double is stored as its 64-bit pattern, entry k of m_matrix at 168 + 8 * k.
    for (int k = 0; k < 16; ++k)
        PutU64(block, blockMatrix + 8 * k, std::bit_cast<uint64_t>(m_matrix[k]));
    return block;
}

bool GraphicsAttributes::SetSettingsBlock(const std::vector<uint8_t>& block)
{
    // Checked before any field is touched, so a wrong-length block changes nothing; after this
    // every value is taken as stored.
    if (block.size() != settingsBlockSize)
        return false;
    m_viewSize = GetFloat(block, blockViewSize);
    m_quality = GetInt(block, blockQuality);
    m_projection = GetInt(block, blockProjection);
    for (int i = 0; i < numLights; ++i) {
        const size_t at = blockLights + i * blockLightSize;
        const float xyz[3] = {GetFloat(block, at + blockLightPosition), GetFloat(block, at + blockLightPosition + 4),
                              GetFloat(block, at + blockLightPosition + 8)};
        // Each light is rebuilt whole, and any nonzero enabled byte means on.
        m_lights[i] = LightSource(Point3d(xyz), Color(GetU32(block, at + blockLightColor)),
                                  block[at + blockLightEnabled] != 0);
    }
    m_fog = Flag(GetInt(block, blockFog));
    m_stereo = Flag(GetInt(block, blockStereo));
    m_stereoAngle = GetFloat(block, blockStereoAngle);
    m_stereoSeparationFactor = GetFloat(block, blockStereoSeparation);
    m_stereoSkewFactor = GetFloat(block, blockStereoSkew);
    m_perspectiveAngle = GetFloat(block, blockPerspectiveAngle);
    m_bkColor = Color(GetU32(block, blockBkColor));
    m_lineWidth = GetFloat(block, blockLineWidth);
    m_fontScale = GetFloat(block, blockFontScale);
    m_fastRender = Flag(GetInt(block, blockFastRender));
    m_zFarAdj = GetFloat(block, blockZFarAdj);
    m_zNearAdj = GetFloat(block, blockZNearAdj);
    double values[16];
    for (int k = 0; k < 16; ++k)
        values[k] = std::bit_cast<double>(GetU64(block, blockMatrix + 8 * k));
    m_matrix.Set(values);
    return true;
}

} // namespace Orlun_MolecularDataModel
