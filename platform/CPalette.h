#pragma once
// A logical palette: the colours that the indices of an 8-bit picture stand
// for, as the class library's palette object holds them.

#include <cstdint>
#include <utility>
#include <vector>

struct PALETTEENTRY {
    uint8_t peRed = 0;
    uint8_t peGreen = 0;
    uint8_t peBlue = 0;
    uint8_t peFlags = 0;

    bool operator==(const PALETTEENTRY&) const = default;
};

class CPalette {
public:
    CPalette() = default;
    explicit CPalette(std::vector<PALETTEENTRY> entries) : m_entries(std::move(entries)) {}

    int GetEntryCount() const { return static_cast<int>(m_entries.size()); }
    const std::vector<PALETTEENTRY>& GetEntries() const { return m_entries; }

private:
    std::vector<PALETTEENTRY> m_entries;
};
