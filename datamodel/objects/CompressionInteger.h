#pragma once
// The compressed integers of the keyed form: 0 to 254 as one byte, anything else
// as the byte 0xFF and the value as int32 (so -1 is FF FF FF FF FF).

#include <cstdint>

class CArchive;

namespace Orlun_MolecularDataModel {

class CompressionInteger {
public:
    static void Write(int32_t value, CArchive& ar);
    static void Write(uint32_t value, CArchive& ar);
    static int32_t ReadInteger(CArchive& ar);
    static uint32_t ReadUnsignedInteger(CArchive& ar);
};

} // namespace Orlun_MolecularDataModel
