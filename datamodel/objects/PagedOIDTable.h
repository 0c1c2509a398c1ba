#pragma once
// A table from object identifiers to values, in pages of consecutive
// identifiers. Identifiers are handed out in order from 1, so those of one
// document lie close together: a look-up is two array steps that stay in a few
// pages, where a hash table's slots would be scattered over megabytes. A page
// is made on the first write of one of its identifiers; a table of bool keeps a
// bit per identifier. Assigning {} empties the table and gives its memory back.

#include <array>
#include <bitset>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <vector>

namespace Orlun_MolecularDataModel {

template <typename T, uint32_t pageSize>
class PagedOIDTable {
public:
    // The empty value (null, false, 0) when oid holds none.
    T Find(uint32_t oid) const
    {
        const size_t pageIndex = oid / pageSize;
        if (pageIndex >= m_pages.size() || m_pages[pageIndex] == nullptr)
            return T{};
        return m_pages[pageIndex]->entries[oid % pageSize];
    }

    // Gives oid a value (not the empty one) unless it holds one; false then.
    bool Insert(uint32_t oid, T value)
    {
        Page& page = PageOf(oid);
        auto&& entry = page.entries[oid % pageSize];
        if (entry != T{})
            return false;
        entry = value;
        ++page.used;
        ++m_size;
        return true;
    }

    // Gives oid a value (not the empty one), over the one it holds.
    void Set(uint32_t oid, T value)
    {
        Page& page = PageOf(oid);
        auto&& entry = page.entries[oid % pageSize];
        if (entry == T{}) {
            ++page.used;
            ++m_size;
        }
        entry = value;
    }

    // Empties oid's entry. A page left empty is freed, except the last one: the
    // next identifiers go there, and a run of short-lived objects would free it
    // and make it again for every one.
    void Erase(uint32_t oid)
    {
        const size_t pageIndex = oid / pageSize;
        if (pageIndex >= m_pages.size() || m_pages[pageIndex] == nullptr)
            return;
        Page& page = *m_pages[pageIndex];
        auto&& entry = page.entries[oid % pageSize];
        if (entry == T{})
            return;
        entry = T{};
        --m_size;
        if (--page.used == 0 && pageIndex + 1 != m_pages.size())
            m_pages[pageIndex].reset();
    }

    // How many identifiers hold a value.
    size_t Size() const { return m_size; }

private:
    using Entries = std::conditional_t<std::is_same_v<T, bool>, std::bitset<pageSize>, std::array<T, pageSize>>;
    struct Page {
        Entries entries{};
        uint32_t used = 0; // entries that hold a value
    };

    Page& PageOf(uint32_t oid)
    {
        const size_t pageIndex = oid / pageSize;
        if (pageIndex >= m_pages.size())
            m_pages.resize(pageIndex + 1);
        std::unique_ptr<Page>& page = m_pages[pageIndex];
        if (page == nullptr)
            page = std::make_unique<Page>();
        return *page;
    }

    std::vector<std::unique_ptr<Page>> m_pages; // by oid / pageSize, null until written
    size_t m_size = 0;
};

} // namespace Orlun_MolecularDataModel
