#include "datamodel/objects/PagedOIDTable.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace Orlun_MolecularDataModel {
namespace {

// Identifiers at the edges of the pages of both sizes in use, far apart, and
// the smallest and the largest.
const std::vector<uint32_t> pagedTableOIDs = {
    0, 1, 1023, 1024, 1025, 2047, 65535, 65536, 1'000'000, 1'000'001, 0xFFFFFFFEu, 0xFFFFFFFFu};
// Their neighbours, which hold nothing.
const std::vector<uint32_t> pagedTableUnsetOIDs = {
    2, 1022, 1026, 2046, 2048, 65534, 65537, 999'999, 1'000'002, 0xFFFFFFFDu};

// A value for each identifier that is never the empty one.
uint64_t PagedTableValue(uint32_t oid)
{
    return uint64_t(oid) + 1;
}

template <typename Table, typename Value>
void ExpectPagedTableHoldsListedValues(const Table& table, Value (*valueOf)(uint32_t))
{
    for (uint32_t oid : pagedTableOIDs)
        EXPECT_EQ(table.Find(oid), valueOf(oid)) << oid;
    for (uint32_t oid : pagedTableUnsetOIDs)
        EXPECT_EQ(table.Find(oid), Value{}) << oid;
    EXPECT_EQ(table.Size(), pagedTableOIDs.size());
}

TEST(PagedOIDTable, ValuesByIdentifierThroughInsertSetEraseAndClear)
{
    PagedOIDTable<uint64_t, 1024> table;
    for (uint32_t oid : pagedTableOIDs)
        EXPECT_EQ(table.Find(oid), 0u) << oid;

    for (uint32_t oid : pagedTableOIDs)
        EXPECT_TRUE(table.Insert(oid, PagedTableValue(oid))) << oid;
    ExpectPagedTableHoldsListedValues(table, PagedTableValue);

    // Insert keeps the value held, Set replaces it.
    for (uint32_t oid : pagedTableOIDs) {
        EXPECT_FALSE(table.Insert(oid, 7)) << oid;
        table.Set(oid, PagedTableValue(oid) * 2);
    }
    for (uint32_t oid : pagedTableOIDs)
        EXPECT_EQ(table.Find(oid), PagedTableValue(oid) * 2) << oid;
    EXPECT_EQ(table.Size(), pagedTableOIDs.size());

    // Emptied pages are freed and made again on the next write.
    for (uint32_t oid : pagedTableOIDs)
        table.Erase(oid);
    table.Erase(5);
    EXPECT_EQ(table.Size(), 0u);
    for (uint32_t oid : pagedTableOIDs) {
        EXPECT_EQ(table.Find(oid), 0u) << oid;
        table.Set(oid, PagedTableValue(oid));
    }
    ExpectPagedTableHoldsListedValues(table, PagedTableValue);

    table = {};
    EXPECT_EQ(table.Size(), 0u);
    for (uint32_t oid : pagedTableOIDs)
        EXPECT_EQ(table.Find(oid), 0u) << oid;
    for (uint32_t oid : pagedTableOIDs)
        EXPECT_TRUE(table.Insert(oid, PagedTableValue(oid))) << oid;
    ExpectPagedTableHoldsListedValues(table, PagedTableValue);
}

bool PagedTableMark(uint32_t)
{
    return true;
}

TEST(PagedOIDTable, BitsByIdentifierThroughInsertAndClear)
{
    PagedOIDTable<bool, 1u << 16> marks;
    for (uint32_t oid : pagedTableOIDs)
        EXPECT_TRUE(marks.Insert(oid, true)) << oid;
    for (uint32_t oid : pagedTableOIDs)
        EXPECT_FALSE(marks.Insert(oid, true)) << oid;
    ExpectPagedTableHoldsListedValues(marks, PagedTableMark);

    marks = {};
    EXPECT_EQ(marks.Size(), 0u);
    for (uint32_t oid : pagedTableOIDs)
        EXPECT_FALSE(marks.Find(oid)) << oid;
    for (uint32_t oid : pagedTableOIDs)
        EXPECT_TRUE(marks.Insert(oid, true)) << oid;
    ExpectPagedTableHoldsListedValues(marks, PagedTableMark);
}

} // namespace
} // namespace Orlun_MolecularDataModel
