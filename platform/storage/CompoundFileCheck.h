#pragma once
// Checks the structure of a compound file before libgsf parses it, so that
// file-controlled structure never reaches the library unchecked: the header,
// the sector allocation tables, every sector chain (none may loop or leave
// the file), the directory tree (every entry reached once, indices in range)
// and the mini stream (every mini sector inside it); every entry of the
// allocation tables, on a chain or not, names a sector or is a mark. A
// stream whose length claims more than its sector chain holds is damage as
// well, so that no reader is led to expect more bytes than the file has.

#include <cstdint>
#include <span>

namespace CompoundFileCheck {

// The signature the file begins with.
inline constexpr uint8_t signature[8] = {0xD0, 0xCF, 0x11, 0xE0, 0xA1, 0xB1, 0x1A, 0xE1};

bool HasSignature(std::span<const uint8_t> bytes);
// True when the bytes are a compound file whose structure is sound.
bool IsSound(std::span<const uint8_t> bytes);

} // namespace CompoundFileCheck
