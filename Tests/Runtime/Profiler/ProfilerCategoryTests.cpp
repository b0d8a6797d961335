/*
 * Checks the profiler's built-in category table through its lookup functions: names, colours,
 * packed colour values and the answers for an index outside it. Selected rows are compared with
 * literal values, while the packing rule is checked over the whole table.
 */
#include "Runtime/Profiler/ProfilerCategory.h"
#include <gtest/gtest.h>
#include <cstring>

namespace
{
// Expected values for one category, with the index stored explicitly because the rows skip some
// categories.
struct CategoryRow
{
    uint16_t index;
    const char* name;
    uint8_t r, g, b, a;
};

// Rows where name or colour stand out, plus both ends of the table.
const CategoryRow kRows[] = {
    {0, "Render", 123, 158, 5, 255},
    {1, "Scripts", 52, 136, 167, 255},
    {2, "Managed Jobs", 52, 136, 167, 255},
    {3, "Blaze Jobs", 52, 136, 167, 255},
    {5, "Physics", 204, 112, 0, 255},
    {6, "Animation", 90, 178, 188, 255},
    {11, "Gi", 136, 40, 7, 255},
    {14, "Other", 122, 123, 30, 255},
    {15, "GC", 114, 104, 12, 255},
    {16, "VSync", 197, 162, 6, 255},
    {17, "Overhead", 122, 123, 30, 255},
    {21, "NativeMem", 178, 25, 76, 255},
    {22, "Internal", 100, 100, 100, 191},
    {23, "FileIO", 122, 123, 30, 255},
    {24, "UI Layout", 97, 73, 133, 255},
    {25, "UI Render", 97, 73, 133, 255},
    {27, "Build Interface", 78, 201, 176, 255},
    {28, "Input", 78, 201, 240, 255},
};
} // namespace

TEST(ProfilerCategory, NamesAndColoursFollowTheTable)
{
    for (const CategoryRow& row : kRows)
    {
        SCOPED_TRACE(row.name);
        // A missing name ends the test here, before it is compared as a string.
        ASSERT_NE(GetProfilerCategoryName(row.index), nullptr);
        EXPECT_STREQ(GetProfilerCategoryName(row.index), row.name);
        const ProfilerCategoryColor color = GetProfilerCategoryColor(row.index);
        EXPECT_EQ(color.r, row.r);
        EXPECT_EQ(color.g, row.g);
        EXPECT_EQ(color.b, row.b);
        EXPECT_EQ(color.a, row.a);
    }
}

TEST(ProfilerCategory, PackedValueIsRedFirst)
{
    // Red sits in the top byte and alpha in the lowest: 123, 158, 5, 255 are 7B, 9E, 05, FF in
    // hexadecimal. Internal, with its alpha of 191, ends in BF and shows that alpha is not simply
    // assumed to be 255.
    EXPECT_EQ(GetProfilerCategoryInfo(kProfilerCategoryRender)->colorValue, 0x7B9E05FFu);
    EXPECT_EQ(GetProfilerCategoryInfo(kProfilerCategoryInternal)->colorValue, 0x646464BFu);
    for (uint16_t i = 0; i < kProfilerCategoryCount; ++i)
    {
        const ProfilerCategoryInfo* info = GetProfilerCategoryInfo(i);
        ASSERT_NE(info, nullptr);
        // The channels are widened before shifting, because a byte promotes to signed int and a
        // value of 128 or more shifted by 24 would not fit.
        const uint32_t packed = (uint32_t(info->color.r) << 24) | (uint32_t(info->color.g) << 16) |
                                (uint32_t(info->color.b) << 8) | info->color.a;
        EXPECT_EQ(info->colorValue, packed) << info->name;
    }
}

TEST(ProfilerCategory, EnumNamesMatchIndices)
{
    // Marker records store these numbers as their category, so a shifted enum would file markers
    // under the wrong name.
    EXPECT_EQ(kProfilerCategoryRender, 0);
    EXPECT_EQ(kProfilerCategoryOverhead, 17);
    EXPECT_EQ(kProfilerCategoryInternal, 22);
    EXPECT_EQ(kProfilerCategoryInput, 28);
    EXPECT_STREQ(GetProfilerCategoryName(kProfilerCategoryUILayout), "UI Layout");
}

TEST(ProfilerCategory, IndexOutsideTheTableAnswersNothing)
{
    // The last category is 28, so 29 is the first index outside, and 0xFFFF is the largest the
    // type can hold.
    for (uint16_t index : {uint16_t(29), uint16_t(30), uint16_t(0xFFFF)})
    {
        EXPECT_EQ(GetProfilerCategoryInfo(index), nullptr);
        EXPECT_EQ(GetProfilerCategoryName(index), nullptr);
        const ProfilerCategoryColor color = GetProfilerCategoryColor(index);
        // The combined value is 0 only if all four channels are 0.
        EXPECT_EQ(color.r | color.g | color.b | color.a, 0);
    }
}
