#pragma once
// A set of object identifiers (never 0) in one open-addressed table. The
// selection counts add or drop an identifier for each change of a
// selection that may span most of a large model, where a node-based set's
// allocation per entry is what costs.

#include <cstddef>
#include <cstdint>
#include <vector>

class OidSet {
public:
    std::size_t size() const { return m_size; }
    bool Contains(uint32_t oid) const { return m_size != 0 && m_slots[SlotOf(oid)] == oid; }
    void Insert(uint32_t oid);
    void Erase(uint32_t oid);
    void clear();
    // Some member; 0 when empty.
    uint32_t Any() const;

private:
    std::size_t Home(uint32_t oid) const;
    // Where oid is, or the empty slot that ends its run.
    std::size_t SlotOf(uint32_t oid) const;
    void Grow();

    // A power of two in size, at most half full; 0 marks an empty slot.
    std::vector<uint32_t> m_slots;
    std::size_t m_size = 0;
    int m_shift = 64;
};
