#pragma once
// A set of object identifiers (never 0) as a bitmap in pages of 32768 bits.
// The selection counts add or drop an identifier for each change of a
// selection that may span most of a large model; identifiers are handed out
// in order, so a model's objects share a few pages and each test is a bit in
// memory the cache already holds.

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

class OidSet {
public:
    std::size_t size() const { return m_size; }
    bool Contains(uint32_t oid) const
    {
        const std::size_t page = oid >> pageBits;
        return page < m_pages.size() && m_pages[page] != nullptr &&
               (m_pages[page]->words[WordOf(oid)] & BitOf(oid)) != 0;
    }
    void Insert(uint32_t oid);
    void Erase(uint32_t oid);
    void clear();
    // Some member; 0 when empty.
    uint32_t Any() const;

private:
    static constexpr unsigned pageBits = 15;
    static constexpr std::size_t wordsPerPage = (std::size_t{1} << pageBits) / 64;
    static std::size_t WordOf(uint32_t oid) { return (oid >> 6) & (wordsPerPage - 1); }
    static uint64_t BitOf(uint32_t oid) { return uint64_t{1} << (oid & 63); }

    struct Page {
        std::array<uint64_t, wordsPerPage> words{};
        std::size_t count = 0;
    };
    // Indexed by oid >> pageBits; a page goes when its last member does.
    std::vector<std::unique_ptr<Page>> m_pages;
    std::size_t m_size = 0;
};
