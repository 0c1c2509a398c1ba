/*
 * A paged bitmap of identifiers. Insert grows the page vector and creates a page on first use, and
 * Erase frees a page when its count drops to zero, so m_size always equals the sum of the page
 * counts.
 */
#include "app/shell/OidSet.h"

void OidSet::Insert(uint32_t oid)
{
    const std::size_t page = oid >> pageBits;
    if (page >= m_pages.size())
        m_pages.resize(page + 1);
    if (m_pages[page] == nullptr)
        m_pages[page] = std::make_unique<Page>();
    uint64_t& word = m_pages[page]->words[WordOf(oid)];
    // An identifier already present returns here, so each one is counted only once.
    if ((word & BitOf(oid)) != 0)
        return;
    word |= BitOf(oid);
    ++m_pages[page]->count;
    ++m_size;
}

void OidSet::Erase(uint32_t oid)
{
    if (!Contains(oid))
        return;
    std::unique_ptr<Page>& page = m_pages[oid >> pageBits];
    page->words[WordOf(oid)] &= ~BitOf(oid);
    if (--page->count == 0)
        page.reset();
    --m_size;
}

void OidSet::clear()
{
    m_pages.clear();
    m_size = 0;
}

uint32_t OidSet::Any() const
{
    for (std::size_t page = 0; page < m_pages.size(); ++page) {
        if (m_pages[page] == nullptr)
            continue;
        for (std::size_t word = 0; word < wordsPerPage; ++word)
            if (const uint64_t bits = m_pages[page]->words[word]; bits != 0)
                return static_cast<uint32_t>((page << pageBits) + word * 64 + static_cast<unsigned>(__builtin_ctzll(bits)));
    }
    return 0;
}
