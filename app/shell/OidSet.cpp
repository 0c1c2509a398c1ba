#include "app/shell/OidSet.h"

void OidSet::Insert(uint32_t oid)
{
    if ((m_size + 1) * 2 > m_slots.size())
        Grow();
    uint32_t& slot = m_slots[SlotOf(oid)];
    if (slot == oid)
        return;
    slot = oid;
    ++m_size;
}

void OidSet::Erase(uint32_t oid)
{
    if (m_size == 0)
        return;
    std::size_t hole = SlotOf(oid);
    if (m_slots[hole] != oid)
        return;
    // The entries after it in its run move back into the hole where their
    // own probe passes it, so that no run is broken.
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t next = (hole + 1) & mask; m_slots[next] != 0; next = (next + 1) & mask) {
        const std::size_t home = Home(m_slots[next]);
        if (((next - home) & mask) >= ((next - hole) & mask)) {
            m_slots[hole] = m_slots[next];
            hole = next;
        }
    }
    m_slots[hole] = 0;
    --m_size;
}

void OidSet::clear()
{
    m_slots.clear();
    m_size = 0;
    m_shift = 64;
}

uint32_t OidSet::Any() const
{
    if (m_size != 0)
        for (const uint32_t oid : m_slots)
            if (oid != 0)
                return oid;
    return 0;
}

std::size_t OidSet::Home(uint32_t oid) const
{
    // Identifiers come in runs: multiplying spreads them over the table.
    return static_cast<std::size_t>((uint64_t{oid} * 0x9E3779B97F4A7C15ull) >> m_shift);
}

std::size_t OidSet::SlotOf(uint32_t oid) const
{
    const std::size_t mask = m_slots.size() - 1;
    std::size_t slot = Home(oid);
    while (m_slots[slot] != 0 && m_slots[slot] != oid)
        slot = (slot + 1) & mask;
    return slot;
}

void OidSet::Grow()
{
    std::vector<uint32_t> old(m_slots.empty() ? 16 : m_slots.size() * 2, 0);
    old.swap(m_slots);
    m_shift = 64;
    for (std::size_t size = m_slots.size(); size > 1; size /= 2)
        --m_shift;
    m_size = 0;
    for (const uint32_t oid : old)
        if (oid != 0)
            Insert(oid);
}
