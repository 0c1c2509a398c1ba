/*
 * Writes 0 to 254 as one byte and other values as the marker 0xFF followed by four bytes; the
 * readers return the first byte unless it is the marker.
 */
#include "datamodel/objects/CompressionInteger.h"

#include "platform/CArchive.h"

namespace Orlun_MolecularDataModel {

namespace {

constexpr uint8_t longForm = 0xFF;

} // namespace

void CompressionInteger::Write(int32_t value, CArchive& ar)
{
    // 255 cannot go as one byte, since it would read back as the marker; negatives always take
    // five bytes.
    if (value >= 0 && value < longForm)
        ar << static_cast<uint8_t>(value);
    else
        ar << longForm << value;
}

void CompressionInteger::Write(uint32_t value, CArchive& ar)
{
    if (value < longForm)
        ar << static_cast<uint8_t>(value);
    else
        ar << longForm << value;
}

int32_t CompressionInteger::ReadInteger(CArchive& ar)
{
    uint8_t first = 0;
    ar >> first;
    if (first != longForm)
        return first;
    int32_t value = 0;
    ar >> value;
    return value;
}

uint32_t CompressionInteger::ReadUnsignedInteger(CArchive& ar)
{
    uint8_t first = 0;
    ar >> first;
    if (first != longForm)
        return first;
    uint32_t value = 0;
    ar >> value;
    return value;
}

} // namespace Orlun_MolecularDataModel
