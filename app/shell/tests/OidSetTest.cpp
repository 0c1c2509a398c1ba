// The identifier set against std::set over long runs of inserts and erases,
// for identifiers in one dense run (as a model's objects), spread out and at
// the top of the range: erasing must keep every other entry findable.

#include "app/shell/OidSet.h"
#include "core/Random.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>

using Orlun_MolecularDataModel::RandomInteger;

namespace {

struct KeyRange {
    const char* name;
    uint32_t first;
    uint32_t stride;
    int count;
};

const KeyRange keyRanges[] = {
    {"a dense run", 1000, 1, 3000},
    {"a power-of-two stride", 64, 1024, 3000},
    {"a few keys", 1, 7, 20},
    {"the top of the range", 4294967295u - 7 * 2999, 7, 3000},
};

TEST(OidSet, AgreesWithAnOrderedSetThroughInsertsAndErases)
{
    for (const KeyRange& range : keyRanges) {
        RandomInteger random(12345);
        OidSet set;
        std::set<uint32_t> expected;
        for (int step = 0; step < 20000; ++step) {
            const uint32_t oid = range.first + range.stride * static_cast<uint32_t>(random() % range.count);
            // Inserts lead in the first half, erases in the second.
            const bool insert = random() % 100 < (step < 10000 ? 70 : 30);
            if (insert) {
                set.Insert(oid);
                expected.insert(oid);
            } else {
                set.Erase(oid);
                expected.erase(oid);
            }
            ASSERT_EQ(set.size(), expected.size()) << range.name << ", step " << step;
        }
        for (int i = 0; i < range.count; ++i) {
            const uint32_t oid = range.first + range.stride * static_cast<uint32_t>(i);
            EXPECT_EQ(set.Contains(oid), expected.count(oid) != 0) << range.name << ", " << oid;
        }
        EXPECT_EQ(expected.empty(), set.Any() == 0) << range.name;
        if (!expected.empty()) {
            EXPECT_EQ(expected.count(set.Any()), 1U) << range.name;
        }
        set.clear();
        EXPECT_EQ(set.size(), 0U);
        EXPECT_FALSE(set.Contains(range.first));
        EXPECT_EQ(set.Any(), 0U);
    }
}

} // namespace
