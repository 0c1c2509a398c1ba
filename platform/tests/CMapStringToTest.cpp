/*
 * Checks CMapStringTo's hash and the iteration order that follows from it; Keys collects keys in
 * the order ForEach visits them. The hash starts at 0 and becomes h * 33 + byte for each byte. A
 * key falls in bucket hash mod table size. Buckets are walked in ascending order, and each bucket
 * lists its newest key first.
 */
#include "platform/CMapStringTo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::string> Keys(const CMapStringTo<int>& map)
{
    std::vector<std::string> keys;
    map.ForEach([&](const std::string& key, const int&) { keys.push_back(key); });
    return keys;
}

TEST(CMapStringTo, HashIsTimes33PlusByte)
{
    EXPECT_EQ(CMapStringTo<int>::HashKey(""), 0u);
    EXPECT_EQ(CMapStringTo<int>::HashKey("A"), 65u);
    // "A" hashes to 65 and "AB" to 65 * 33 + 66 = 2211.
    EXPECT_EQ(CMapStringTo<int>::HashKey("AB"), 65u * 33 + 66);
    // 32-bit wrap-around and bytes above 127 taken unsigned.
    EXPECT_EQ(CMapStringTo<int>::HashKey("\xff\xff\xff\xff\xff\xff\xff"),
              [] {
                  uint32_t h = 0;
                  for (int i = 0; i < 7; ++i)
                      h = h * 33 + 255;
                  return h;
              }());
}

TEST(CMapStringTo, IteratesBucketsAscendingNewestFirst)
{
    // With 17 buckets: "A" (65) -> 14, "B" -> 15, "C" -> 16, "R" (82) -> 14, "b" (98) -> 13.
    CMapStringTo<int> map;
    for (const char* key : {"A", "B", "C", "R", "b"})
        map[key] = 1;
    // Bucket 13 holds "b", bucket 14 holds "R" before the older "A", then come buckets 15 and 16.
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"b", "R", "A", "B", "C"}));

    // Replacing a value keeps the position; removing unlinks only that key.
    map["A"] = 2;
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"b", "R", "A", "B", "C"}));
    EXPECT_TRUE(map.RemoveKey("R"));
    EXPECT_FALSE(map.RemoveKey("R"));
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"b", "A", "B", "C"}));
    int value = 0;
    EXPECT_TRUE(map.Lookup("A", value));
    EXPECT_EQ(value, 2);
    EXPECT_EQ(map.GetCount(), 4u);
}

TEST(CMapStringTo, TableSizeChangesTheOrder)
{
    CMapStringTo<int> map;
    map.InitHashTable(3);
    for (const char* key : {"A", "B", "C"}) // 65 % 3 = 2, 66 % 3 = 0, 67 % 3 = 1
        map[key] = 1;
    EXPECT_EQ(Keys(map), (std::vector<std::string>{"B", "C", "A"}));
    // The table already holds entries, so the call leaves the 3 buckets in place.
    map.InitHashTable(17); // ignored while not empty
    EXPECT_EQ(map.GetHashTableSize(), 3u);
}

} // namespace
