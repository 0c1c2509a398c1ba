#pragma once
// A monitor's on/off setting: its stored byte.

#include "platform/CArchive.h"

#include <cstdint>

namespace Orlun_MolecularDataModel {

// Writes flag as 0 or 1, or reads it back: any byte but 0 sets it.
inline void SerializeFlag(CArchive& ar, bool& flag)
{
    if (ar.IsStoring()) {
        ar << static_cast<uint8_t>(flag);
        return;
    }
    uint8_t stored = 0;
    ar >> stored;
    flag = stored != 0;
}

} // namespace Orlun_MolecularDataModel
