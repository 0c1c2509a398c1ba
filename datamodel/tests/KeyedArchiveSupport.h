#pragma once
// Helpers for the tests of the keyed form: writing an object to bytes, reading
// bytes back, and telling whether objects made in between are still alive.

#include "datamodel/objects/Base.h"
#include "platform/CArchive.h"
#include "tests/support/ArchiveBytes.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace Orlun_MolecularDataModel::KeyedTest {

using ArchiveBytes::Bytes;

inline Bytes WriteKeyed(Base& root)
{
    return ArchiveBytes::Store([&](CArchive& ar) { Base::WriteProperties(ar, root); }, 8);
}

inline Base* ReadKeyed(const Bytes& bytes)
{
    Base* root = nullptr;
    ArchiveBytes::Load(bytes, [&](CArchive& ar) { root = Base::ReadProperties(ar); }, 8);
    return root;
}

// The identifier the next object will get.
inline uint32_t NextOID()
{
    return Base().GetOID() + 1;
}

// The objects made since from (a NextOID result) that are still alive.
inline int AliveSince(uint32_t from)
{
    const uint32_t to = NextOID();
    int alive = 0;
    for (uint32_t oid = from; oid < to; ++oid)
        if (Base::GetObject(oid) != nullptr)
            ++alive;
    return alive;
}

// The keyed form's compressed unsigned integer, written out independently.
inline Bytes Compressed(uint32_t value)
{
    if (value < 0xFF)
        return {static_cast<uint8_t>(value)};
    return {0xFF, static_cast<uint8_t>(value), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value >> 16),
            static_cast<uint8_t>(value >> 24)};
}

inline Bytes Text(const std::string& text)
{
    Bytes bytes(text.size() + 1);
    bytes[0] = static_cast<uint8_t>(text.size());
    std::copy(text.begin(), text.end(), bytes.begin() + 1);
    return bytes;
}

inline Bytes Int32(int32_t value)
{
    const auto u = static_cast<uint32_t>(value);
    return {static_cast<uint8_t>(u), static_cast<uint8_t>(u >> 8), static_cast<uint8_t>(u >> 16),
            static_cast<uint8_t>(u >> 24)};
}

inline Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

inline size_t Count(const Bytes& bytes, const Bytes& pattern)
{
    size_t count = 0;
    for (auto it = bytes.begin();; ++it) {
        it = std::search(it, bytes.end(), pattern.begin(), pattern.end());
        if (it == bytes.end())
            return count;
        ++count;
    }
}

inline size_t Find(const Bytes& bytes, const Bytes& pattern, size_t from = 0)
{
    auto it = std::search(bytes.begin() + static_cast<std::ptrdiff_t>(from), bytes.end(), pattern.begin(),
                          pattern.end());
    return it == bytes.end() ? std::string::npos : static_cast<size_t>(it - bytes.begin());
}

} // namespace Orlun_MolecularDataModel::KeyedTest
