#pragma once
// The "Range" text of the range features: two numbers with one word between
// them, such as "2.5 - 3.5".

#include <string>

namespace Orlun_MolecularDataModel::FeatureRange {

// The smaller number into lower, the larger into upper; false, changing
// nothing, unless the text gives a finite number, a word and a finite number.
bool Read(const std::string& text, float& lower, float& upper);

} // namespace Orlun_MolecularDataModel::FeatureRange
