/*
 * Checks a map keyed by integers or pointers: Set stores a value or replaces the one held, and
 * Find returns a pointer to the stored value, or null for a key never set.
 */
#include "datamodel/objects/FlatHashMap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

using Orlun_MolecularDataModel::FlatHashMap;

// Identifiers as files hold them: dense runs, far-apart ones and the top of
// the range, enough of them to grow the table several times.
TEST(FlatHashMap, FindsEveryKeyAfterGrowing)
{
    std::vector<uint32_t> keys;
    for (uint32_t k = 1; k <= 20000; ++k)
        keys.push_back(k);
    for (uint32_t k = 1; k <= 5000; ++k)
        keys.push_back(k * 65536u + 7u);
    keys.push_back(UINT32_MAX);
    FlatHashMap<uint32_t, uint32_t> map;
    for (uint32_t key : keys)
        map.Set(key, key ^ 0x5A5A5A5Au);
    for (uint32_t key : keys) {
        const uint32_t* value = map.Find(key);
        ASSERT_NE(value, nullptr) << key;
        EXPECT_EQ(*value, key ^ 0x5A5A5A5Au) << key;
    }
    // 20001 lies one past the dense run, and 65536 is k * 65536 without the 7, so neither was set.
    EXPECT_EQ(map.Find(20001u), nullptr);
    EXPECT_EQ(map.Find(65536u), nullptr);
}

TEST(FlatHashMap, ZeroIsNeverFoundAndSetReplaces)
{
    FlatHashMap<uint32_t, uint32_t> map;
    EXPECT_EQ(map.Find(0u), nullptr);
    map.Set(9u, 1u);
    map.Set(9u, 2u);
    EXPECT_EQ(*map.Find(9u), 2u);
    EXPECT_EQ(map.Find(0u), nullptr);
}

TEST(FlatHashMap, PointerKeys)
{
    std::vector<int> objects(3000);
    FlatHashMap<const int*, int> map;
    for (size_t i = 0; i < objects.size(); ++i)
        map.Set(&objects[i], static_cast<int>(i));
    for (size_t i = 0; i < objects.size(); ++i)
        ASSERT_EQ(*map.Find(&objects[i]), static_cast<int>(i));
    EXPECT_EQ(map.Find(nullptr), nullptr);
}
