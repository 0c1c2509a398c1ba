#pragma once
// A monitor's on/off setting: its stored byte and the texts that set it.

#include "datamodel/objects/Object.h"
#include "platform/CArchive.h"

#include <cctype>
#include <cstdint>
#include <string>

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

// A text starting with y or Y, or "true" in any case.
inline bool ReadsAsTrue(const std::string& value)
{
    return (!value.empty() && std::tolower(static_cast<unsigned char>(value[0])) == 'y') ||
           Object::EqualsNoCase(value, "true");
}

} // namespace Orlun_MolecularDataModel
