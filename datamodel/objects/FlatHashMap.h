#pragma once
// A map from nonzero keys (object identifiers, pointers) to values in one
// array, open addressing with linear probing: the tables that a copy or a
// read of a large tree fills with one entry per object, where a node-based
// map spends most of its time allocating. Never iterated, so no order that
// depends on addresses can be seen.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace Orlun_MolecularDataModel {

template <typename Key, typename Value>
class FlatHashMap {
public:
    FlatHashMap() : m_slots(initialSlots) {}

    // Null when key is not in the map; zero (which marks an empty slot) never is.
    const Value* Find(Key key) const
    {
        if (key == Key{})
            return nullptr;
        for (size_t i = SlotOf(key);; i = (i + 1) & (m_slots.size() - 1)) {
            const Slot& slot = m_slots[i];
            if (slot.key == key)
                return &slot.value;
            if (slot.key == Key{})
                return nullptr;
        }
    }

    // Adds key, or gives it the new value. key must not be zero.
    void Set(Key key, Value value)
    {
        if (2 * (m_size + 1) > m_slots.size())
            Grow();
        Slot& slot = m_slots[Probe(key)];
        if (slot.key == Key{}) {
            slot.key = key;
            ++m_size;
        }
        slot.value = value;
    }

private:
    struct Slot {
        Key key{};
        Value value{};
    };
    static constexpr size_t initialSlots = 1024;

    size_t SlotOf(Key key) const
    {
        uint64_t bits = 0;
        if constexpr (std::is_pointer_v<Key>)
            bits = reinterpret_cast<uintptr_t>(key) >> 4; // allocations are aligned
        else
            bits = static_cast<uint64_t>(key);
        return static_cast<size_t>(bits * 0x9E3779B97F4A7C15ull >> 20) & (m_slots.size() - 1);
    }

    // The slot of key, or the empty one where it would go.
    size_t Probe(Key key) const
    {
        size_t i = SlotOf(key);
        while (m_slots[i].key != key && m_slots[i].key != Key{})
            i = (i + 1) & (m_slots.size() - 1);
        return i;
    }

    void Grow()
    {
        std::vector<Slot> old(2 * m_slots.size());
        old.swap(m_slots);
        for (const Slot& slot : old)
            if (slot.key != Key{})
                m_slots[Probe(slot.key)] = slot;
    }

    std::vector<Slot> m_slots;
    size_t m_size = 0;
};

} // namespace Orlun_MolecularDataModel
