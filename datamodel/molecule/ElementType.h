#pragma once
// The element of an atom, by its atomic number: 0 is the unknown element,
// 1 hydrogen, and so on up to 103 lawrencium. Callers name elements by number
// (ElementType(8) is oxygen); any int converts, and lookups of a number that
// no element has give the unknown element.

#include <cstdint>

namespace Orlun_MolecularDataModel {

enum ElementType : int32_t {
    UnknownElement = 0,
    LastBuiltInElement = 103,
};

} // namespace Orlun_MolecularDataModel
