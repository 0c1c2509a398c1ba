#pragma once
// A map keyed by text that iterates in the class library's order: the hash of a
// key is h = h * 33 + byte over its bytes (32-bit, from 0), the bucket is the
// hash modulo the table size, buckets are visited in ascending order, and within
// a bucket the newest entry comes first. Results that list such a map depend on
// this order, so it is reproduced exactly.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

template <typename Value>
class CMapStringTo {
public:
    explicit CMapStringTo(unsigned hashTableSize = 17) : m_hashTableSize(hashTableSize == 0 ? 1 : hashTableSize) {}
    CMapStringTo(const CMapStringTo&) = delete;
    CMapStringTo& operator=(const CMapStringTo&) = delete;

    static uint32_t HashKey(const std::string& key)
    {
        uint32_t hash = 0;
        for (unsigned char c : key)
            hash = (hash << 5) + hash + c;
        return hash;
    }

    // Sets the bucket count; only while the map is empty (as the class library does).
    void InitHashTable(unsigned size)
    {
        if (m_count == 0 && size > 0) {
            m_hashTableSize = size;
            m_buckets.clear();
        }
    }
    unsigned GetHashTableSize() const { return m_hashTableSize; }

    size_t GetCount() const { return m_count; }
    bool IsEmpty() const { return m_count == 0; }

    Value* Find(const std::string& key)
    {
        if (m_buckets.empty())
            return nullptr;
        for (Node* node = m_buckets[Bucket(key)].get(); node != nullptr; node = node->next.get())
            if (node->key == key)
                return &node->value;
        return nullptr;
    }
    const Value* Find(const std::string& key) const { return const_cast<CMapStringTo*>(this)->Find(key); }

    bool Lookup(const std::string& key, Value& value) const
    {
        const Value* found = Find(key);
        if (found == nullptr)
            return false;
        value = *found;
        return true;
    }

    // The value under key, a new default value at the head of its bucket when missing.
    Value& operator[](const std::string& key)
    {
        if (Value* found = Find(key))
            return *found;
        if (m_buckets.empty())
            m_buckets.resize(m_hashTableSize);
        auto& head = m_buckets[Bucket(key)];
        auto node = std::make_unique<Node>();
        node->key = key;
        node->next = std::move(head);
        head = std::move(node);
        ++m_count;
        return head->value;
    }

    void SetAt(const std::string& key, Value value) { (*this)[key] = std::move(value); }

    bool RemoveKey(const std::string& key)
    {
        if (m_buckets.empty())
            return false;
        for (std::unique_ptr<Node>* link = &m_buckets[Bucket(key)]; *link; link = &(*link)->next) {
            if ((*link)->key == key) {
                *link = std::move((*link)->next);
                --m_count;
                return true;
            }
        }
        return false;
    }

    void RemoveAll()
    {
        // Unlink chains one node at a time so that long chains do not recurse.
        for (auto& head : m_buckets)
            while (head)
                head = std::move(head->next);
        m_buckets.clear();
        m_count = 0;
    }

    ~CMapStringTo() { RemoveAll(); }

    // Calls f(key, value) for every entry in iteration order.
    template <typename F>
    void ForEach(F&& f) const
    {
        for (const auto& head : m_buckets)
            for (const Node* node = head.get(); node != nullptr; node = node->next.get())
                f(node->key, node->value);
    }
    template <typename F>
    void ForEach(F&& f)
    {
        for (auto& head : m_buckets)
            for (Node* node = head.get(); node != nullptr; node = node->next.get())
                f(node->key, node->value);
    }

private:
    struct Node {
        std::string key;
        Value value{};
        std::unique_ptr<Node> next;
    };

    size_t Bucket(const std::string& key) const { return HashKey(key) % m_hashTableSize; }

    unsigned m_hashTableSize;
    size_t m_count = 0;
    std::vector<std::unique_ptr<Node>> m_buckets;
};
