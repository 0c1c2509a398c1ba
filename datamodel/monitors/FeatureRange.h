#pragma once
// The bounds of the range features (distance, angle, dihedral): the "Range"
// text, two numbers with one word between them such as "2.5 - 3.5", and the
// bounds' place in the stored forms after those of the monitor.

#include "datamodel/objects/Base.h"
#include "datamodel/objects/ObjectProperty.h"
#include "datamodel/objects/Storage.h"
#include "platform/CArchive.h"

#include <string>

namespace Orlun_MolecularDataModel::FeatureRange {

// The smaller number into lower, the larger into upper; false, changing
// nothing, unless the text gives a finite number, a word and a finite number.
bool Read(const std::string& text, float& lower, float& upper);

// The "Range" property showing text, readable and writable.
ObjectProperty Property(const std::string& text);

// The two bounds of the object form, after the monitor's.
void Serialize(CArchive& ar, float& lower, float& upper);

// The keyed form: the monitor's entries (passOn) and the two bound keys.
template <typename PassOn>
void GetSetKeyed(CArchive& ar, int mode, int& index, const std::string& key, Storage* storage,
                 const char* lowerKey, const char* upperKey, float& lower, float& upper, PassOn passOn)
{
    if (mode == Base::modeCount) {
        passOn();
        index += 2;
    } else if (mode == Base::modeValue && ar.IsStoring()) {
        passOn();
        Storage::WriteProperty(ar, index, lowerKey, Storage::FloatStorage, lower);
        Storage::WriteProperty(ar, index, upperKey, Storage::FloatStorage, upper);
    } else if (mode == Base::modeValue && key == lowerKey) {
        lower = storage->GetNumber<float>();
    } else if (mode == Base::modeValue && key == upperKey) {
        upper = storage->GetNumber<float>();
    } else {
        passOn();
    }
}

} // namespace Orlun_MolecularDataModel::FeatureRange
