/*
 * Checks that a lookup compares the whole 128-bit key, that entry counts are summed, and that an
 * empty table gives null and zero.
 */
#include <gtest/gtest.h>
#include "Runtime/Camera/LightingDataTable.h"

TEST(LightingDataTable, EntriesAreFoundByTheirWholeKeyAndTheirCountsAddUp)
{
    // Keys 1 and 3 share a half with key 2; key 1 is listed twice, the first one wins.
    const LightingDataEntry entries[] = {
        {0, 4, Hash128(1, 7)}, {4, 2, Hash128(1, 8)}, {6, 5, Hash128(2, 7)}, {11, 1, Hash128(1, 7)}};
    const LightingDataTable table = {entries, 4};
    EXPECT_EQ(&entries[0], FindLightingDataEntry(table, Hash128(1, 7)));
    EXPECT_EQ(&entries[1], FindLightingDataEntry(table, Hash128(1, 8)));
    EXPECT_EQ(&entries[2], FindLightingDataEntry(table, Hash128(2, 7)));
    // Both halves occur in the table, but never in the same entry.
    EXPECT_EQ(nullptr, FindLightingDataEntry(table, Hash128(2, 8)));
    // 4 + 2 + 5 + 1 = 12, so the repeated key's entry counts too.
    EXPECT_EQ(12u, SumLightingDataCounts(table));
    const LightingDataTable empty = {nullptr, 0};
    EXPECT_EQ(nullptr, FindLightingDataEntry(empty, Hash128(1, 7)));
    EXPECT_EQ(0u, SumLightingDataCounts(empty));
}
